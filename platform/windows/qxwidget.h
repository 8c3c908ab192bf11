// For Qt applications that host the controls: the one place where both worlds
// meet. A parentless control's widget goes into any Qt layout; the layout then
// sizes the control, Qt's input and focus reach it, and deleting the widget's
// Qt parent frees the control (freeing the control takes the widget out of the
// layout).
#pragma once

class QWidget;
class TWinControl;

// The QWidget behind the control's window (created on first use).
QWidget* QXWidget(TWinControl* Control);

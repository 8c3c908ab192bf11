// What every standard control drawn by a Qt widget shares with the others.
#pragma once

class QPalette;
class QWidget;

// Prepares the widget of a standard control before the platform adopts it:
// the pointer's moves reach the control's input (so its hint shows after the
// application's pause, as an owner-drawn control's does) and end there, as a
// window's mouse messages never travel on to its parent; and once disabled it
// draws greyed as the classic look does, grey text on a grey edit background,
// whatever text and background colours the control's font and colour give it.
void PrepareNativeWidget(QWidget* Widget);

// Gives a palette the system's grey for the roles a disabled control draws
// with; false when it had them already.
bool GreyWhenDisabled(QPalette& Palette);

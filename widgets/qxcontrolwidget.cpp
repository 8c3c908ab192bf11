/*
 * Hosts a platform control inside a QWidget and keeps the two in step. Control events become Qt
 * signals through the lambdas of `linkEvents()`, while state changes run both ways:
 * `controlChanged()` carries them from the control to the widget, and `changeEvent()`, `event()`
 * and `setVisible()` carry them back. The shared flag `FSyncing` stops a change from echoing
 * between the sides. `releaseControl()` ends the link and must run before the object's event
 * targets disappear. The rest converts colours, fonts, dates, hex data and images between the two
 * worlds.
 */
#include "qxcomponents/widgets/qxcontrolwidget.h"

#include "filer/filer_props.h"
#include "graphics/imagelist.h"
#include "windows/controls.h"
#include "windows/qxwidget.h"

#include <cmath>
#include <QEvent>
#include <QVBoxLayout>

// `Control` must not be null: its size is read in the initialiser list and kept in `FDefaultSize`
// before any layout can alter it.
QXControlWidget::QXControlWidget(TWinControl* Control, QWidget* Parent)
    : QWidget(Parent), FWinControl(Control), FInner(QXWidget(Control)), FDefaultSize(Control->GetWidth(), Control->GetHeight()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The control's widget becomes our child: deleting us frees the control.
    QWidget* inner = FInner;
    layout->addWidget(inner);
    // Goes through our own setter, so the Qt focus policy is derived from the control's tab stop
    // at once.
    setTabStop(Control->GetTabStop());
    setFocusProxy(inner);
    setToolTip(toQString(Control->GetHint()));
    // Only a control that is also a `QXControlLink` can report its changes back; for others the
    // cast gives null and `controlChanged()` is not called from there.
    if (auto* link = dynamic_cast<QXControlLink*>(Control)) link->FLinkedWidget = this;
    linkEvents();
    // The control's font, as Qt widgets have theirs.
    FSyncing = true;
    // Without the flag, `changeEvent()` would take this for a font set by the user and write it
    // back to the control.
    setFont(toQFont(Control->GetFont()));
    FSyncing = false;
}

namespace {
// The bits are carried over unchanged, so both shift-state types must give each flag the same bit
// position.
QXControlWidget::TShiftState ShiftOf(TShiftState Shift) { return QXControlWidget::TShiftState::fromInt(int(Shift.Bits())); }
QPoint PointOf(TPoint P) { return QPoint(P.X, P.Y); }
}  // namespace

// Runs once from the constructor. The lambdas capture `this`, so they must not fire after the
// widget is gone. Arguments passed by address live only for the duration of the event, and a
// queued slot would come too late to use them.
void QXControlWidget::linkEvents() {
    TWinControl* c = FWinControl;
    // Converted by number, so the two button enumerations must keep the same order.
    auto button = [](::TMouseButton B) { return TMouseButton(B); };
    c->SetOnClick([this](TObject*) { emit click(); });
    c->SetOnDblClick([this](TObject*) { emit dblClick(); });
    c->SetOnMouseDown([this, button](TObject*, ::TMouseButton B, ::TShiftState S, int X, int Y) {
        emit mouseDown(button(B), ShiftOf(S), X, Y);
    });
    c->SetOnMouseMove([this](TObject*, ::TShiftState S, int X, int Y) { emit mouseMove(ShiftOf(S), X, Y); });
    c->SetOnMouseUp([this, button](TObject*, ::TMouseButton B, ::TShiftState S, int X, int Y) {
        emit mouseUp(button(B), ShiftOf(S), X, Y);
    });
    c->SetOnMouseWheel([this](TObject*, ::TShiftState S, int Delta, TPoint P, bool& Handled) {
        emit mouseWheel(ShiftOf(S), Delta, PointOf(P), &Handled);
    });
    c->SetOnMouseWheelDown(
        [this](TObject*, ::TShiftState S, TPoint P, bool& Handled) { emit mouseWheelDown(ShiftOf(S), PointOf(P), &Handled); });
    c->SetOnMouseWheelUp(
        [this](TObject*, ::TShiftState S, TPoint P, bool& Handled) { emit mouseWheelUp(ShiftOf(S), PointOf(P), &Handled); });
    // The signal offers an `int`, so the key is copied out and narrowed back to 16 bits
    // afterwards. A slot that sets 65 to 0 makes the control see 0.
    c->SetOnKeyDown([this](TObject*, uint16_t& Key, ::TShiftState S) {
        int key = Key;
        emit keyDown(&key, ShiftOf(S));
        Key = uint16_t(key);
    });
    c->SetOnKeyUp([this](TObject*, uint16_t& Key, ::TShiftState S) {
        int key = Key;
        emit keyUp(&key, ShiftOf(S));
        Key = uint16_t(key);
    });
    // The byte is shown to slots as the Latin-1 character of the same value. A replacement outside
    // Latin-1 has no such byte and arrives as 0.
    c->SetOnKeyPress([this](TObject*, char& Key) {
        QChar key = QChar::fromLatin1(Key);
        emit keyPress(&key);
        // A byte that is part of a longer character stays unless rewritten.
        if (key != QChar::fromLatin1(Key)) Key = char(key.toLatin1());
    });
    c->SetOnEnter([this](TObject*) { emit enter(); });
    c->SetOnExit([this](TObject*) { emit exit(); });
    c->SetOnContextPopup([this](TObject*, TPoint P, bool& Handled) { emit contextPopup(PointOf(P), &Handled); });
    c->SetOnCanResize([this](TObject*, int& W, int& H, bool& Resize) { emit canResize(&W, &H, &Resize); });
    c->SetOnConstrainedResize(
        [this](TObject*, int& MinW, int& MinH, int& MaxW, int& MaxH) { emit constrainedResize(&MinW, &MinH, &MaxW, &MaxH); });
    // The address of the control's own pointer is passed, so a slot can put a drag object of its
    // choice there.
    c->SetOnStartDrag([this](TObject*, TDragObject*& Object) { emit startDrag(&Object); });
    c->SetOnDragDrop([this](TObject*, TObject* Source, int X, int Y) { emit dragDrop(Source, X, Y); });
    c->SetOnEndDrag([this](TObject*, TObject* Target, int X, int Y) { emit endDrag(Target, X, Y); });
    // A control with a drag-over handler takes what is dragged over it.
    linkWhileConnected(&QXControlWidget::dragOver, &TControl::GetOnDragOver, &TControl::SetOnDragOver,
                       TDragOverEvent([this](TObject*, TObject* Source, int X, int Y, ::TDragState State, bool& Accept) {
                           emit dragOver(Source, X, Y, TDragState(State), &Accept);
                       }));
}

// `releaseControl()` clears the pointer first, so messages sent while the control is being
// destroyed end here.
void QXControlLink::controlMessage(uint32_t Msg) {
    if (FLinkedWidget) FLinkedWidget->controlChanged(Msg);
}

namespace {
// The control's standard cursors and the Qt shapes they show as.
struct TCursorShape {
    TCursor Cursor;
    Qt::CursorShape Shape;
};
// Read in both directions, with the first match winning. Each cursor and each shape must therefore
// appear once, or the later entry could not be reached from the repeated side.
constexpr TCursorShape kCursorShapes[] = {
    {crArrow, Qt::ArrowCursor},          {crNone, Qt::BlankCursor},         {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},          {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor},   {crSizeWE, Qt::SizeHorCursor},     {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},       {crDrag, Qt::DragMoveCursor},      {crNo, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},        {crVSplit, Qt::SplitVCursor},      {crMultiDrag, Qt::DragCopyCursor},
    {crAppStart, Qt::BusyCursor},        {crHelp, Qt::WhatsThisCursor},     {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
};

TCursor ControlCursor(const QCursor& Cursor) {
    for (const TCursorShape& c : kCursorShapes)
        if (c.Shape == Cursor.shape()) return c.Cursor;
    // Shapes with no entry, such as the open hand or a bitmap cursor, fall back to the control's
    // default.
    return crDefault;
}

Qt::CursorShape CursorShape(TCursor Cursor) {
    // Kept out of the table because its shape already belongs to `crNo`. The way back is therefore
    // not exact: `crNoDrop` shows as the forbidden shape, and that shape converts to `crNo`.
    if (Cursor == crNoDrop) return Qt::ForbiddenCursor;
    for (const TCursorShape& c : kCursorShapes)
        if (c.Cursor == Cursor) return c.Shape;
    return Qt::ArrowCursor;
}
}  // namespace

// The direction from control to widget. Messages that arrive during a sync are dropped, since they
// are the control's answer to a value the widget has just written.
void QXControlWidget::controlChanged(uint32_t Msg) {
    if (FSyncing || !FWinControl) return;
    FSyncing = true;
    switch (Msg) {
    case CM_FONTCHANGED: setFont(toQFont(FWinControl->GetFont())); break;
    case CM_ENABLEDCHANGED: setEnabled(FWinControl->GetEnabled()); break;
    // The base version is enough here: our override adds nothing but writing the value to the
    // control, which already has it.
    case CM_VISIBLECHANGED: QWidget::setVisible(FWinControl->GetVisible()); break;
    case CM_CURSORCHANGED:
        // The default cursor is unset, not set to an arrow, so the widget goes back to inheriting
        // its parent's cursor.
        if (FWinControl->GetCursor() == crDefault) unsetCursor();
        else setCursor(CursorShape(FWinControl->GetCursor()));
        break;
    default: break;
    }
    FSyncing = false;
}

// The direction from widget to control, for enabled state and font. `WA_SetFont` is on when a font
// was set on this widget itself, so a font merely inherited from a parent is not copied to the
// control. The base handler runs in every case.
void QXControlWidget::changeEvent(QEvent* Event) {
    if (FWinControl && !FSyncing) {
        FSyncing = true;
        // Only the widget's own state: a disabled parent disables the inner
        // widget through Qt, not the control's Enabled.
        if (Event->type() == QEvent::EnabledChange) FWinControl->SetEnabled(!testAttribute(Qt::WA_ForceDisabled));
        else if (Event->type() == QEvent::FontChange && testAttribute(Qt::WA_SetFont)) assignFont(FWinControl->GetFont(), font());
        FSyncing = false;
    }
    QWidget::changeEvent(Event);
}

// Passes on the requested value and not `isVisible()`, which would still be false under a parent
// that has not been shown yet. The flag keeps the control's `CM_VISIBLECHANGED` from coming back
// as a second change.
void QXControlWidget::setVisible(bool Visible) {
    QWidget::setVisible(Visible);
    if (FWinControl && !FSyncing) {
        FSyncing = true;
        FWinControl->SetVisible(Visible);
        FSyncing = false;
    }
}

// Does nothing when a derived destructor has already released the control.
QXControlWidget::~QXControlWidget() { releaseControl(); }

// These accessors forward to the control, which holds the only copy of each value. They use
// `FWinControl` unchecked, so they may be called only before `releaseControl()`. Enumerations
// cross by number, so the order of each widget enum must match the platform one.
int QXControlWidget::tag() const { return FWinControl->GetTag(); }
void QXControlWidget::setTag(int Value) { FWinControl->SetTag(Value); }
bool QXControlWidget::parentColor() const { return FWinControl->GetParentColor(); }
void QXControlWidget::setParentColor(bool Value) { FWinControl->SetParentColor(Value); }
bool QXControlWidget::parentFont() const { return FWinControl->GetParentFont(); }
void QXControlWidget::setParentFont(bool Value) { FWinControl->SetParentFont(Value); }
bool QXControlWidget::showHint() const { return FWinControl->GetShowHint(); }
void QXControlWidget::setShowHint(bool Value) { FWinControl->SetShowHint(Value); }
bool QXControlWidget::parentShowHint() const { return FWinControl->GetParentShowHint(); }
void QXControlWidget::setParentShowHint(bool Value) { FWinControl->SetParentShowHint(Value); }
bool QXControlWidget::ctl3D() const { return FWinControl->GetCtl3D(); }
void QXControlWidget::setCtl3D(bool Value) { FWinControl->SetCtl3D(Value); }
bool QXControlWidget::parentCtl3D() const { return FWinControl->GetParentCtl3D(); }
void QXControlWidget::setParentCtl3D(bool Value) { FWinControl->SetParentCtl3D(Value); }
QXControlWidget::TBiDiMode QXControlWidget::biDiMode() const { return TBiDiMode(FWinControl->GetBiDiMode()); }
void QXControlWidget::setBiDiMode(TBiDiMode Value) { FWinControl->SetBiDiMode(::TBiDiMode(Value)); }
bool QXControlWidget::parentBiDiMode() const { return FWinControl->GetParentBiDiMode(); }
void QXControlWidget::setParentBiDiMode(bool Value) { FWinControl->SetParentBiDiMode(Value); }
bool QXControlWidget::tabStop() const { return FWinControl->GetTabStop(); }
QCursor QXControlWidget::dragCursor() const { return QCursor(CursorShape(FWinControl->GetDragCursor())); }
// Reading and writing back can change the value: a drag cursor of `crNoDrop` reads as the
// forbidden shape and is written as `crNo`.
void QXControlWidget::setDragCursor(const QCursor& Value) { FWinControl->SetDragCursor(ControlCursor(Value)); }
QXControlWidget::TDragKind QXControlWidget::dragKind() const { return TDragKind(FWinControl->GetDragKind()); }
void QXControlWidget::setDragKind(TDragKind Value) { FWinControl->SetDragKind(::TDragKind(Value)); }
bool QXControlWidget::dockSite() const { return FWinControl->GetDockSite(); }
void QXControlWidget::setDockSite(bool Value) { FWinControl->SetDockSite(Value); }
bool QXControlWidget::useDockManager() const { return FWinControl->GetUseDockManager(); }
void QXControlWidget::setUseDockManager(bool Value) { FWinControl->SetUseDockManager(Value); }
QXControlWidget::TImeMode QXControlWidget::imeMode() const { return TImeMode(FWinControl->GetImeMode()); }
void QXControlWidget::setImeMode(TImeMode Value) { FWinControl->SetImeMode(::TImeMode(Value)); }
QString QXControlWidget::imeName() const { return toQString(FWinControl->GetImeName()); }
void QXControlWidget::setImeName(const QString& Value) { FWinControl->SetImeName(toStdString(Value)); }
QXControlWidget::TDragMode QXControlWidget::dragMode() const { return TDragMode(FWinControl->GetDragMode()); }
void QXControlWidget::setDragMode(TDragMode Value) { FWinControl->SetDragMode(::TDragMode(Value)); }

// The tab stop has no counterpart of its own in Qt, so it is mirrored in the focus policy:
// `StrongFocus` takes both Tab and clicks, while `ClickFocus` leaves the widget out of the Tab
// order but still clickable.
void QXControlWidget::setTabStop(bool Value) {
    FWinControl->SetTabStop(Value);
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool QXControlWidget::event(QEvent* Event) {
    // Reported as handled, so QWidget does not pop up its own tooltip; the text reaches the
    // control as its hint instead.
    if (Event->type() == QEvent::ToolTip) return true;
    if (Event->type() == QEvent::ToolTipChange && FWinControl) FWinControl->SetHint(toStdString(toolTip()));
    if (Event->type() == QEvent::CursorChange && FWinControl && !FSyncing) {
        FSyncing = true;
        // `WA_SetCursor` tells a cursor set on this widget from an inherited one. After
        // `unsetCursor()` the control returns to `crDefault` and does not freeze the parent's
        // cursor as its own.
        FWinControl->SetCursor(testAttribute(Qt::WA_SetCursor) ? ControlCursor(cursor()) : crDefault);
        FSyncing = false;
    }
    return QWidget::event(Event);
}

// May be called repeatedly: a null `FInner` marks the work as done. The order matters. The link is
// cleared while `FWinControl` can still be cast, and both pointers are null before the delete, so
// Qt events raised by the destruction find no control to write to.
void QXControlWidget::releaseControl() {
    if (!FInner) return;
    QWidget* inner = FInner;
    FInner = nullptr;
    if (auto* link = dynamic_cast<QXControlLink*>(FWinControl)) link->FLinkedWidget = nullptr;
    FWinControl = nullptr;
    delete inner;
}

// Red is in the low byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. `ColorToRGB` runs
// first because a system colour holds no usable components.
QColor QXControlWidget::toQColor(TColor Color) {
    const int32_t rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The inverse of `toQColor()`. Other colour models are converted to RGB first, and alpha is
// dropped.
TColor QXControlWidget::toTColor(const QColor& Color, TColor Current) {
    const QColor rgb = Color.toRgb();
    const TColor value = TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
    // The resolved colour of the current value (a system colour, say) keeps it.
    if (ColorToRGB(Current) == int32_t(value)) return Current;
    return value;
}

QFont QXControlWidget::toQFont(const TFont* Font) {
    QFont f(toQString(Font->GetName()));
    // The sign is dropped, so -13 and 13 both give 13 pixels. A height of 0 leaves the size that
    // QFont chose.
    const int height = Font->GetHeight();
    if (height != 0) f.setPixelSize(std::abs(height));
    const TFontStyles style = Font->GetStyle();
    f.setBold(style.Contains(fsBold));
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    return f;
}

void QXControlWidget::assignFont(TFont* Font, const QFont& Value) {
    Font->SetName(toStdString(Value.family()));
    // A QFont sized in points reports a pixel size of -1, so exactly one of the two units is used.
    // Pixels are stored as a negative height, which lets -13 survive the trip through `toQFont()`.
    if (Value.pixelSize() > 0) Font->SetHeight(-Value.pixelSize());
    else if (Value.pointSize() > 0) Font->SetSize(Value.pointSize());
    TFontStyles style;
    if (Value.bold()) style.Include(fsBold);
    if (Value.italic()) style.Include(fsItalic);
    if (Value.underline()) style.Include(fsUnderline);
    if (Value.strikeOut()) style.Include(fsStrikeOut);
    Font->SetStyle(style);
}

namespace {
// Day 0 of TDateTime.
const QDate kEpoch(1899, 12, 30);
}  // namespace

// Rounds down to the whole day, so the time of day is ignored: 1.75 gives 31 December 1899.
QDate QXControlWidget::toQDate(TDateTime D) { return kEpoch.addDays(qint64(std::floor(D))); }

TDateTime QXControlWidget::toTDate(QDate D) { return TDateTime(kEpoch.daysTo(D)); }

// The part after the day is scaled to milliseconds: 1.75 leaves 0.75, or 64,800,000 ms, which is
// 18:00. Rounding hides the small errors of the floating-point fraction, and because the result is
// added to midnight, a fraction that rounds up to a full day moves on to the next date.
QDateTime QXControlWidget::toQDateTime(TDateTime D) {
    const double day = std::floor(D);
    const qint64 msecs = qint64(std::llround((D - day) * 86400000.0));
    return QDateTime(toQDate(D), QTime(0, 0)).addMSecs(msecs);
}

// The reverse sum: 31 December 1899 at 18:00 is 1 + 64,800,000 / 86,400,000 = 1.75.
TDateTime QXControlWidget::toTDateTime(const QDateTime& D) {
    return toTDate(D.date()) + D.time().msecsSinceStartOfDay() / 86400000.0;
}

// Two upper-case digits per byte, so the bytes 10 and 255 become "0AFF".
QString QXControlWidget::toHex(const QByteArray& Bytes) { return QString::fromLatin1(Bytes.toHex().toUpper()); }

// Spaces and line breaks are allowed anywhere. Other characters are refused here because
// `QByteArray::fromHex()` would skip them silently and return shifted data.
QByteArray QXControlWidget::fromHex(const QString& Hex) {
    QByteArray digits;
    digits.reserve(Hex.size());
    for (QChar c : Hex) {
        if (c.isSpace()) continue;
        if (!isxdigit(c.unicode()) || c.unicode() > 0x7F) throw EConvertError("Invalid hexadecimal data");
        digits.append(char(c.unicode()));
    }
    // A byte needs two digits, so "0A F" is refused for its odd count of three.
    if (digits.size() % 2) throw EConvertError("Invalid hexadecimal data");
    return QByteArray::fromHex(digits);
}

// Looks up the property by its published name and writes the declared default through the first
// setter it has: ordinal, string, then floating point. An unknown name or a property without a
// default leaves the control as it is.
void QXControlWidget::resetPublished(const char* Name) {
    const TPropInfo* info = GetPropInfo(FWinControl, Name);
    if (!info || !info->HasDefault) return;
    if (info->SetOrd) info->SetOrd(FWinControl, info->DefaultOrd);
    else if (info->SetStr) info->SetStr(FWinControl, info->DefaultStr);
    else if (info->SetFloat) info->SetFloat(FWinControl, info->DefaultFloat);
}


void QXControlWidget::connectNotify(const QMetaMethod& Signal) {
    QWidget::connectNotify(Signal);
    connectionsChanged(Signal, 1);
}

void QXControlWidget::disconnectNotify(const QMetaMethod& Signal) {
    QWidget::disconnectNotify(Signal);
    connectionsChanged(Signal, -1);
}

// Keeps the count behind `linkWhileConnected()`: a handler sits on the control just while its
// signal has a listener. With two connections made and then removed, the count runs 1, 2, 1, 0;
// the handler is installed at the first step and taken off at the last. Signals without an entry
// in the list are ignored.
void QXControlWidget::connectionsChanged(const QMetaMethod& Signal, int Delta) {
    for (TConnectedLink& l : FConnectedLinks) {
        if (l.Signal != Signal) continue;
        l.Connections = std::max(0, l.Connections + Delta);
        // Checked after counting, so late disconnections still update the count but touch no
        // control.
        if (!FWinControl) return;
        const bool on = l.Connections > 0;
        // A handler that code has set directly on the control is not replaced, and since `Linked`
        // then stays false, it is not removed later either.
        if (on != l.Linked && (l.Linked || !l.IsSet())) {
            l.Linked = on;
            l.Link(on);
        }
        return;
    }
}

namespace {
// Swaps the byte order: QRgb keeps red above green and blue, while TColor keeps it lowest.
TColor ColorOf(QRgb Rgb) { return TColor(qRed(Rgb) | (qGreen(Rgb) << 8) | (qBlue(Rgb) << 16)); }
}  // namespace

QImage QXControlWidget::toQImage(const TBitmap* Bitmap) {
    // A missing or empty bitmap becomes a null image, which `assignImage()` turns back into a 0 by
    // 0 bitmap.
    if (!Bitmap || Bitmap->GetEmpty()) return QImage();
    QImage image(Bitmap->GetWidth(), Bitmap->GetHeight(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int32_t c = ColorToRGB(Bitmap->GetPixel(x, y));
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

void QXControlWidget::assignImage(TBitmap* Bitmap, const QImage& Image) {
    if (Image.isNull()) {
        Bitmap->SetSize(0, 0);
        return;
    }
    // This format stores colours not multiplied by alpha, so half-transparent pixels keep their
    // full colour. The alpha itself is not carried over; `makeImageList()` expresses it through a
    // mask.
    const QImage rgb = Image.convertToFormat(QImage::Format_ARGB32);
    Bitmap->SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) Bitmap->SetPixel(x, y, ColorOf(rgb.pixel(x, y)));
}

// The first image sets the size of the list, or 16 by 16 when there is none; later images are not
// scaled here. The list is returned without being attached to the control, so the caller still has
// to set it.
TCustomImageList* QXControlWidget::makeImageList(const QList<QImage>& images) {
    const QSize size = images.isEmpty() ? QSize(16, 16) : images.first().size();
    auto* list = new TImageList(FWinControl, size.width(), size.height());
    for (const QImage& image : images) {
        TBitmap picture, mask;
        assignImage(&picture, image);
        // The list's mask: white where the image is mostly transparent.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        mask.SetSize(argb.width(), argb.height());
        // The cut is at half opacity: alpha 127 gives white and 128 gives black.
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) mask.SetPixel(x, y, qAlpha(argb.pixel(x, y)) < 128 ? clWhite : clBlack);
        list->Add(&picture, &mask);
    }
    return list;
}

// The common ground of the controls' Qt widgets: a QWidget that owns one
// control, created parentless and embedded as the widget's only child, so that
// Qt layouts, focus and ownership reach it like any other child widget.
#pragma once

#include "core/streams.h"
#include "core/sysutils.h"
#include "graphics/graphics.h"
#include "graphics/imagelist.h"
#include "windows/dragdrop.h"
#include "windows/messages.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaMethod>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class TCanvas;
class TWinControl;
class TPersistent;
class QXControlWidget;

// Tells the widget when the control's font, cursor, enabled or visible state
// changes, so that QWidget's own properties of those names follow it.
class QXControlLink {
public:
    virtual ~QXControlLink() = default;
    QXControlWidget* FLinkedWidget = nullptr;

protected:
    void controlMessage(uint32_t Msg);
};

// A control created for a widget: the control as it is, linked back.
template <class C>
class QXLinked : public C, public QXControlLink {
public:
    using C::C;
    void WndProc(TMessage& Message) override {
        C::WndProc(Message);
        controlMessage(Message.Msg);
    }
};

class QXControlWidget : public QWidget {
    Q_OBJECT
    // Published by every control.
    Q_PROPERTY(int tag READ tag WRITE setTag RESET resetTag)
    Q_PROPERTY(bool parentColor READ parentColor WRITE setParentColor RESET resetParentColor)
    Q_PROPERTY(bool parentFont READ parentFont WRITE setParentFont RESET resetParentFont)
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)
    Q_PROPERTY(bool parentShowHint READ parentShowHint WRITE setParentShowHint RESET resetParentShowHint)
    Q_PROPERTY(bool ctl3D READ ctl3D WRITE setCtl3D)
    Q_PROPERTY(bool parentCtl3D READ parentCtl3D WRITE setParentCtl3D RESET resetParentCtl3D)
    /// Whether Tab stops at the control; the widget's focus policy follows.
    Q_PROPERTY(bool tabStop READ tabStop WRITE setTabStop)
    /// Reading order and alignment of the control's text; taken from the
    /// parent control while `parentBiDiMode` is set.
    Q_PROPERTY(TBiDiMode biDiMode READ biDiMode WRITE setBiDiMode)
    Q_PROPERTY(bool parentBiDiMode READ parentBiDiMode WRITE setParentBiDiMode RESET resetParentBiDiMode)
    /// The cursor of the platform's own drags over the control (Qt's drags
    /// keep Qt's cursors).
    Q_PROPERTY(QCursor dragCursor READ dragCursor WRITE setDragCursor RESET resetDragCursor)
    Q_PROPERTY(TDragKind dragKind READ dragKind WRITE setDragKind RESET resetDragKind)
    /// Kept for form files: the platform docks nothing.
    Q_PROPERTY(bool dockSite READ dockSite WRITE setDockSite RESET resetDockSite)
    Q_PROPERTY(bool useDockManager READ useDockManager WRITE setUseDockManager RESET resetUseDockManager)
    /// Kept for form files: input methods are Qt's.
    Q_PROPERTY(TImeMode imeMode READ imeMode WRITE setImeMode RESET resetImeMode)
    Q_PROPERTY(QString imeName READ imeName WRITE setImeName RESET resetImeName)
public:
    enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
    Q_ENUM(TBiDiMode)
    enum TMouseButton { mbLeft, mbRight, mbMiddle };
    Q_ENUM(TMouseButton)
    enum TShiftStateItem {
        ssShift = 1 << 0,
        ssAlt = 1 << 1,
        ssCtrl = 1 << 2,
        ssLeft = 1 << 3,
        ssRight = 1 << 4,
        ssMiddle = 1 << 5,
        ssDouble = 1 << 6
    };
    Q_DECLARE_FLAGS(TShiftState, TShiftStateItem)
    Q_FLAG(TShiftState)
    enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
    Q_ENUM(TDragState)
    enum TDragMode { dmManual, dmAutomatic };
    Q_ENUM(TDragMode)
    enum TDragKind { dkDrag, dkDock };
    Q_ENUM(TDragKind)
    enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                    imSHanguel, imHanguel };
    Q_ENUM(TImeMode)

    ~QXControlWidget() override;

    int tag() const;
    void setTag(int Value);
    void resetTag() { resetPublished("Tag"); }
    bool parentColor() const;
    void setParentColor(bool Value);
    void resetParentColor() { resetPublished("ParentColor"); }
    bool parentFont() const;
    void setParentFont(bool Value);
    void resetParentFont() { resetPublished("ParentFont"); }
    bool showHint() const;
    void setShowHint(bool Value);
    bool parentShowHint() const;
    void setParentShowHint(bool Value);
    void resetParentShowHint() { resetPublished("ParentShowHint"); }
    bool ctl3D() const;
    void setCtl3D(bool Value);
    bool parentCtl3D() const;
    void setParentCtl3D(bool Value);
    void resetParentCtl3D() { resetPublished("ParentCtl3D"); }
    bool tabStop() const;
    void setTabStop(bool Value);
    TBiDiMode biDiMode() const;
    void setBiDiMode(TBiDiMode Value);
    bool parentBiDiMode() const;
    void setParentBiDiMode(bool Value);
    void resetParentBiDiMode() { resetPublished("ParentBiDiMode"); }
    QCursor dragCursor() const;
    void setDragCursor(const QCursor& Value);
    void resetDragCursor() { resetPublished("DragCursor"); }
    TDragKind dragKind() const;
    void setDragKind(TDragKind Value);
    void resetDragKind() { resetPublished("DragKind"); }
    bool dockSite() const;
    void setDockSite(bool Value);
    void resetDockSite() { resetPublished("DockSite"); }
    bool useDockManager() const;
    void setUseDockManager(bool Value);
    void resetUseDockManager() { resetPublished("UseDockManager"); }
    TImeMode imeMode() const;
    void setImeMode(TImeMode Value);
    void resetImeMode() { resetPublished("ImeMode"); }
    QString imeName() const;
    void setImeName(const QString& Value);
    void resetImeName() { resetPublished("ImeName"); }
    // Whether the platform's drag starts by itself on a press: the property
    // `dragMode` of each widget whose control publishes it.
    TDragMode dragMode() const;
    void setDragMode(TDragMode Value);
    void resetDragMode() { resetPublished("DragMode"); }

    // The control's default size, as it has it when created.
    QSize sizeHint() const override { return FDefaultSize; }
    QSize minimumSizeHint() const override { return QSize(16, 16); }

    // Qt values from and to the platform's. A system colour reads as the
    // colour it resolves to; writing that same colour back keeps the system
    // colour, so a round trip through Qt leaves clBtnFace as it was.
    static QColor toQColor(TColor Color);
    static TColor toTColor(const QColor& Color, TColor Current);
    static QString toQString(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }
    static std::string toStdString(const QString& S) { return S.toUtf8().toStdString(); }
    // A font's face, pixel height and styles; its colour stays the control's.
    static QFont toQFont(const TFont* Font);
    static void assignFont(TFont* Font, const QFont& Value);
    static QRect toQRect(const TRect& R) { return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1)); }
    static TRect toTRect(const QRect& R) { return TRect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height()); }
    static QDate toQDate(TDateTime D);
    static TDateTime toTDate(QDate D);
    static QDateTime toQDateTime(TDateTime D);
    // A bitmap's pixels; an empty bitmap is a null image.
    static QImage toQImage(const TBitmap* Bitmap);
    static void assignImage(TBitmap* Bitmap, const QImage& Image);
    static TDateTime toTDateTime(const QDateTime& D);
    // Raw stream bytes as the hexadecimal digits a form file writes, and back;
    // anything that is not pairs of hexadecimal digits raises EConvertError.
    static QString toHex(const QByteArray& Bytes);
    static QByteArray fromHex(const QString& Hex);

    /// An image list made of `images`, each cut or padded to the size of the
    /// first, transparent where a pixel is more than half transparent; owned
    /// by this widget's control. Give it to an image list property (`smallImages`, `images`).
    TCustomImageList* makeImageList(const QList<QImage>& images);

Q_SIGNALS:
    // Every control's own input, focus and drag events; positions are in the
    // control's client coordinates.
    /// The control was clicked, or double-clicked.
    void click();
    void dblClick();
    /// A mouse button went down or up, or the pointer moved.
    void mouseDown(QXControlWidget::TMouseButton button, QXControlWidget::TShiftState shift, int x, int y);
    void mouseMove(QXControlWidget::TShiftState shift, int x, int y);
    void mouseUp(QXControlWidget::TMouseButton button, QXControlWidget::TShiftState shift, int x, int y);
    /// The wheel turned (`mousePos` on the screen); a slot connected directly
    /// that sets `*handled` keeps the control from scrolling.
    void mouseWheel(QXControlWidget::TShiftState shift, int wheelDelta, QPoint mousePos, bool* handled);
    void mouseWheelDown(QXControlWidget::TShiftState shift, QPoint mousePos, bool* handled);
    void mouseWheelUp(QXControlWidget::TShiftState shift, QPoint mousePos, bool* handled);
    /// A key went down or up: a slot connected directly may change `*key`
    /// (a virtual key code), 0 swallowing it.
    void keyDown(int* key, QXControlWidget::TShiftState shift);
    void keyUp(int* key, QXControlWidget::TShiftState shift);
    /// A character was typed: a slot connected directly may change `*key`,
    /// a null character swallowing it.
    void keyPress(QChar* key);
    /// The control got or lost the focus.
    void enter();
    void exit();
    /// The right button was released at `mousePos`; `*handled = true` keeps
    /// the popup menu away.
    void contextPopup(QPoint mousePos, bool* handled);
    /// Before the control is sized: a slot may change the new size, or set
    /// `*resize` to false to refuse it.
    void canResize(int* newWidth, int* newHeight, bool* resize);
    /// The size limits while the control is sized; a slot may change them.
    void constrainedResize(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight);
    /// A drag of the control begins: a slot may hand it a drag object.
    void startDrag(TDragObject** dragObject);
    /// Something is dragged over the control: a slot connected directly
    /// sets `*accept` (it starts true). Unconnected, the control takes
    /// nothing but what it takes itself.
    void dragOver(TObject* source, int x, int y, QXControlWidget::TDragState state, bool* accept);
    /// Something was dropped on the control.
    void dragDrop(TObject* source, int x, int y);
    /// The control's own drag ended, on `target` (null: nowhere).
    void endDrag(TObject* target, int x, int y);

protected:
    QXControlWidget(TWinControl* Control, QWidget* Parent);

    // toolTip is the control's Hint; the control shows it in its own hint
    // window (when ShowHint is set), so Qt's tool tip stays away. font,
    // cursor, enabled and visible are the control's, both ways.
    bool event(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
public:
    void setVisible(bool Visible) override;
protected:

    // A collection's "Data" stream, and reading one into it. A stream the
    // collection refuses (cut short, corrupt) raises its error and leaves the
    // collection as it was.
    template <class C>
    static QByteArray writeCollection(C* Collection) {
        TMemoryStream stream;
        Collection->WriteData(&stream);
        return QByteArray(reinterpret_cast<const char*>(stream.Memory()), qsizetype(stream.GetSize()));
    }
    template <class C>
    static void readCollection(C* Collection, const QByteArray& Bytes) {
        const QByteArray previous = writeCollection(Collection);
        try {
            readStream(Collection, Bytes);
        } catch (...) {
            readStream(Collection, previous);
            throw;
        }
    }

    // Sets a published property of the control back to its declared default.
    void resetPublished(const char* Name);

    // An event whose handler changes what the control does by being there
    // (custom drawing, a hint window): the control gets Handler only while a
    // slot is connected to Signal, so unconnected it works as it does alone.
    // A handler set on the control directly is left alone.
    template <class W, class... A, class C, class E>
    void linkWhileConnected(void (W::*Signal)(A...), E (C::*Get)() const, void (C::*Set)(E), E Handler) {
        C* control = static_cast<C*>(FWinControl);
        FConnectedLinks.push_back({QMetaMethod::fromSignal(Signal), 0, false,
                                   [control, Get] { return bool((control->*Get)()); },
                                   [control, Set, Handler](bool On) { (control->*Set)(On ? Handler : E()); }});
    }
    // Qt calls these with its connection lock held, so connections are
    // counted here rather than asked of isSignalConnected().
    void connectNotify(const QMetaMethod& Signal) override;
    void disconnectNotify(const QMetaMethod& Signal) override;
    // Frees the control while the widget is still whole: a subclass calls it
    // first in its destructor, so that events the control fires as it goes
    // (deletions, a last change) reach a complete object.
    void releaseControl();

    TWinControl* FWinControl;

private:
    friend class QXControlLink;
    // The events every control has, as the signals above.
    void linkEvents();
    // The control's state changed: QWidget's own property follows.
    void controlChanged(uint32_t Msg);

    template <class C>
    static void readStream(C* Collection, const QByteArray& Bytes) {
        TMemoryStream stream;
        stream.Write(Bytes.constData(), int32_t(Bytes.size()));
        stream.Seek(0, soBeginning);
        Collection->ReadData(&stream);
    }

    struct TConnectedLink {
        QMetaMethod Signal;
        int Connections;
        bool Linked;  // the control's handler is ours
        std::function<bool()> IsSet;
        std::function<void(bool)> Link;
    };
    void connectionsChanged(const QMetaMethod& Signal, int Delta);
    std::vector<TConnectedLink> FConnectedLinks;

    QWidget* FInner;
    QSize FDefaultSize;
    // Set while one side copies a state to the other, so it does not echo.
    bool FSyncing = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QXControlWidget::TShiftState)

// Accessors forwarding one published property of the control, Qt-typed.
#define QX_WIDGET_INT(get, set, reset, Name)                          \
    int get() const { return control()->Get##Name(); }                \
    void set(int Value) { control()->Set##Name(Value); }              \
    void reset() { resetPublished(#Name); }
#define QX_WIDGET_BOOL(get, set, reset, Name)                         \
    bool get() const { return control()->Get##Name(); }               \
    void set(bool Value) { control()->Set##Name(Value); }             \
    void reset() { resetPublished(#Name); }
#define QX_WIDGET_COLOR(get, set, reset, Name)                        \
    QColor get() const { return toQColor(control()->Get##Name()); }   \
    void set(const QColor& Value) { control()->Set##Name(toTColor(Value, control()->Get##Name())); } \
    void reset() { resetPublished(#Name); }
#define QX_WIDGET_STRING(get, set, reset, Name)                       \
    QString get() const { return toQString(control()->Get##Name()); } \
    void set(const QString& Value) { control()->Set##Name(toStdString(Value)); } \
    void reset() { resetPublished(#Name); }
// QtType is the widget's Q_ENUM, declared with the same values in the same order.
#define QX_WIDGET_ENUM(QtType, CtlType, get, set, reset, Name)           \
    QtType get() const { return QtType(control()->Get##Name()); }        \
    void set(QtType Value) { control()->Set##Name(CtlType(Value)); }     \
    void reset() { resetPublished(#Name); }
// QtFlags is the widget's Q_FLAG, whose bit n is the set's element n.
#define QX_WIDGET_SET(QtFlags, CtlSet, get, set, reset, Name)                                      \
    QtFlags get() const { return QtFlags::fromInt(int(control()->Get##Name().Bits())); }           \
    void set(QtFlags Value) { control()->Set##Name(CtlSet::FromBits(uint64_t(uint32_t(Value.toInt())))); } \
    void reset() { resetPublished(#Name); }
// An image list the control draws from, not owned by it; set in code.
#define QX_WIDGET_IMAGES(get, set, Name)                                      \
    TCustomImageList* get() const { return control()->Get##Name(); }          \
    void set(TCustomImageList* Value) { control()->Set##Name(Value); }
#define QX_WIDGET_FONT(get, set, Name)                              \
    QFont get() const { return toQFont(control()->Get##Name()); }   \
    void set(const QFont& Value) { assignFont(control()->Get##Name(), Value); }

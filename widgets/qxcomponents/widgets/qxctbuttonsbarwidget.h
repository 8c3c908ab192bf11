// The letter buttons of a contacts table as a Qt widget.
#pragma once

#include "qxcomponents/widgets/qxcontrolwidget.h"
#include "qxctbuttonsbar.h"

#include <QPointer>

class QXContactsTableWidget;

/// A bar of letter buttons that moves its contacts table to the first card
/// under the letter clicked.
class QXCTButtonsBarWidget : public QXControlWidget {
    Q_OBJECT
public:
    enum TQXCTBarAlignment { baHorizontal, baVertical };
    Q_ENUM(TQXCTBarAlignment)

    Q_PROPERTY(TDragMode dragMode READ dragMode WRITE setDragMode RESET resetDragMode)
    Q_PROPERTY(TQXCTBarAlignment barAlignment READ barAlignment WRITE setBarAlignment RESET resetBarAlignment)
    Q_PROPERTY(int buttonWidth READ buttonWidth WRITE setButtonWidth RESET resetButtonWidth)
    Q_PROPERTY(int buttonHeight READ buttonHeight WRITE setButtonHeight RESET resetButtonHeight)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth RESET resetBorderWidth)
    Q_PROPERTY(QColor buttonColor READ buttonColor WRITE setButtonColor RESET resetButtonColor)
    Q_PROPERTY(bool show123Button READ show123Button WRITE setShow123Button RESET resetShow123Button)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    /// The table the buttons move: the `objectName` of a QXContactsTableWidget
    /// in the same window, looked up when set and whenever the bar is shown.
    Q_PROPERTY(QString contactsTable READ contactsTable WRITE setContactsTable)

    explicit QXCTButtonsBarWidget(QWidget* parent = nullptr);
    ~QXCTButtonsBarWidget() override;

    /// The control, for everything the properties do not cover.
    TQXCTButtonsBar* control() const { return static_cast<TQXCTButtonsBar*>(FWinControl); }

    QX_WIDGET_ENUM(TQXCTBarAlignment, ::TQXCTBarAlignment, barAlignment, setBarAlignment, resetBarAlignment, BarAlignment)
    QX_WIDGET_INT(buttonWidth, setButtonWidth, resetButtonWidth, ButtonWidth)
    QX_WIDGET_INT(buttonHeight, setButtonHeight, resetButtonHeight, ButtonHeight)
    QX_WIDGET_INT(borderWidth, setBorderWidth, resetBorderWidth, BorderWidth)
    QX_WIDGET_COLOR(buttonColor, setButtonColor, resetButtonColor, ButtonColor)
    QX_WIDGET_BOOL(show123Button, setShow123Button, resetShow123Button, Show123Button)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)
    QString contactsTable() const { return FContactsTableName; }
    void setContactsTable(const QString& Name);
    /// Links the table directly (its `objectName` becomes the property's value).
    void setContactsTable(QXContactsTableWidget* Table);
    QXContactsTableWidget* contactsTableWidget() const { return FContactsTable; }

Q_SIGNALS:
    /// A button was clicked: its index and its caption.
    void buttonClick(int buttonIndex, QString buttonCaption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void resolveContactsTable(bool Unlink);
    void link(QXContactsTableWidget* Table);

    QString FContactsTableName;
    QPointer<QXContactsTableWidget> FContactsTable;
};

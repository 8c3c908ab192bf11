// The contacts table as a Qt widget.
#pragma once

#include "qxcomponents/widgets/qxcontrolwidget.h"
#include "qxcontactstable.h"

/// Contact cards in columns, with selection, column sizing and in-place
/// editing of a card's lines.
///
/// The control itself is `control()`; its cards are stored in `data` as the
/// hexadecimal digits of their stream, the way a form keeps them. Cards are
/// named by their index in the table's items.
class QXContactsTableWidget : public QXControlWidget {
    Q_OBJECT
public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    Q_PROPERTY(TDragMode dragMode READ dragMode WRITE setDragMode RESET resetDragMode)
    Q_PROPERTY(bool customDrawing READ customDrawing WRITE setCustomDrawing RESET resetCustomDrawing)
    Q_PROPERTY(int itemLineHeight READ itemLineHeight WRITE setItemLineHeight RESET resetItemLineHeight)
    Q_PROPERTY(int captionHeight READ captionHeight WRITE setCaptionHeight RESET resetCaptionHeight)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor RESET resetCaptionColor)
    /// The columns' width; `columnSized` reports the user's sizing.
    Q_PROPERTY(int columnWidth READ columnWidth WRITE setColumnWidth RESET resetColumnWidth NOTIFY columnSized)
    Q_PROPERTY(int itemTextWidth READ itemTextWidth WRITE setItemTextWidth RESET resetItemTextWidth)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth RESET resetBorderWidth)
    Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(QString noItemsText READ noItemsText WRITE setNoItemsText)
    Q_PROPERTY(bool showDividers READ showDividers WRITE setShowDividers RESET resetShowDividers)
    Q_PROPERTY(QColor dividersColor READ dividersColor WRITE setDividersColor RESET resetDividersColor)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor RESET resetSelectionColor)
    Q_PROPERTY(QColor selectionTextColor READ selectionTextColor WRITE setSelectionTextColor RESET resetSelectionTextColor)
    Q_PROPERTY(bool allowSizing READ allowSizing WRITE setAllowSizing RESET resetAllowSizing)
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection RESET resetHideSelection)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool customSort READ customSort WRITE setCustomSort)
    Q_PROPERTY(bool rightClickSelect READ rightClickSelect WRITE setRightClickSelect RESET resetRightClickSelect)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(int maxItemHintWidth READ maxItemHintWidth WRITE setMaxItemHintWidth RESET resetMaxItemHintWidth)
    Q_PROPERTY(bool itemsHints READ itemsHints WRITE setItemsHints)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor)
    /// The selected card's index, -1 for none.
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY change STORED false)
    /// The cards: the "Data" stream as hexadecimal digits.
    Q_PROPERTY(QString data READ data WRITE setData)

    Q_PROPERTY(QFont captionFont READ captionFont WRITE setCaptionFont)
    explicit QXContactsTableWidget(QWidget* parent = nullptr);
    ~QXContactsTableWidget() override;

    /// The control, for everything the properties do not cover.
    TQXContactsTable* control() const { return static_cast<TQXContactsTable*>(FWinControl); }

    QX_WIDGET_FONT(captionFont, setCaptionFont, CaptionFont)

    QX_WIDGET_BOOL(customDrawing, setCustomDrawing, resetCustomDrawing, CustomDrawing)
    QX_WIDGET_INT(itemLineHeight, setItemLineHeight, resetItemLineHeight, ItemLineHeight)
    QX_WIDGET_INT(captionHeight, setCaptionHeight, resetCaptionHeight, CaptionHeight)
    QX_WIDGET_COLOR(captionColor, setCaptionColor, resetCaptionColor, CaptionColor)
    QX_WIDGET_INT(columnWidth, setColumnWidth, resetColumnWidth, ColumnWidth)
    QX_WIDGET_INT(itemTextWidth, setItemTextWidth, resetItemTextWidth, ItemTextWidth)
    QX_WIDGET_INT(borderWidth, setBorderWidth, resetBorderWidth, BorderWidth)
    QX_WIDGET_ENUM(TBorderStyle, ::TBorderStyle, borderStyle, setBorderStyle, resetBorderStyle, BorderStyle)
    QX_WIDGET_STRING(noItemsText, setNoItemsText, resetNoItemsText, NoItemsText)
    QX_WIDGET_BOOL(showDividers, setShowDividers, resetShowDividers, ShowDividers)
    QX_WIDGET_COLOR(dividersColor, setDividersColor, resetDividersColor, DividersColor)
    QX_WIDGET_COLOR(selectionColor, setSelectionColor, resetSelectionColor, SelectionColor)
    QX_WIDGET_COLOR(selectionTextColor, setSelectionTextColor, resetSelectionTextColor, SelectionTextColor)
    QX_WIDGET_BOOL(allowSizing, setAllowSizing, resetAllowSizing, AllowSizing)
    QX_WIDGET_BOOL(hideSelection, setHideSelection, resetHideSelection, HideSelection)
    QX_WIDGET_BOOL(sorted, setSorted, resetSorted, Sorted)
    QX_WIDGET_BOOL(customSort, setCustomSort, resetCustomSort, CustomSort)
    QX_WIDGET_BOOL(rightClickSelect, setRightClickSelect, resetRightClickSelect, RightClickSelect)
    QX_WIDGET_BOOL(readOnly, setReadOnly, resetReadOnly, ReadOnly)
    QX_WIDGET_INT(maxItemHintWidth, setMaxItemHintWidth, resetMaxItemHintWidth, MaxItemHintWidth)
    QX_WIDGET_BOOL(itemsHints, setItemsHints, resetItemsHints, ItemsHints)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)
    int selected() const;
    void setSelected(int Index);

    QString data() const { return toHex(collectionData()); }
    void setData(const QString& Hex) { setCollectionData(fromHex(Hex)); }
    /// The cards' "Data" stream, raw.
    QByteArray collectionData() const;
    void setCollectionData(const QByteArray& Bytes);

Q_SIGNALS:
    /// The selection moved to the card `item` (-1: none).
    void change(int item);
    /// Before the selection moves to `item`; a slot connected directly may
    /// set `*allowChange` to false to keep it where it is.
    void changing(int item, bool* allowChange);
    /// The user sized the columns: their new width.
    void columnSized(int newSize);
    /// Before a card's line is edited in place; `*canEdit = false` refuses.
    void editingSubItem(int item, int subItem, bool* canEdit);
    /// A card's edited line; a slot may change `*newText`.
    void editedSubItem(int item, int subItem, QString* newText);
    /// A card is about to be freed (still at its index).
    void deletion(int item);
    /// With `customSort` on, the order of two cards: a slot connected
    /// directly sets `*compareResult` (negative, zero, positive; it starts
    /// at zero). The control sorts its own way until a slot is connected.
    void sortItems(int item1, int item2, int* compareResult);
    /// With `customDrawing` on, a card's height: a slot connected directly
    /// may change `*itemHeight`. Unconnected, cards keep their own heights.
    void itemHeight(int item, int* itemHeight);
    /// Before a card's hint shows: a slot connected directly may change the
    /// text, its width, or set `*showHint` to false.
    void itemHint(int item, QString* itemHint, int* maxWidth, bool* showHint);
    /// With `customDrawing` on, a slot connected to this draws the card in
    /// `rect` on `canvas` instead of the table. Unconnected, the table draws it.
    void drawItem(TCanvas* canvas, int item, QRect rect);
};

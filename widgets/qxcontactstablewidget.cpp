/*
 * Puts a contacts table control behind a Qt widget. The constructor hands a new control to the
 * base class, then gives its events lambdas that emit the widget's signals, with every item turned
 * into its index. Values that a slot may answer travel as pointers to the control's own variables
 * or to a local copy that is written back after the emit. Selection and stored data go straight to
 * the control, so the widget keeps no copy of either.
 */
#include "qxcomponents/widgets/qxcontactstablewidget.h"

namespace {
// No item becomes -1, the same value `selected()` returns when nothing is selected.
int IndexOf(TQXContactsTableItem* Item) { return Item ? Item->GetIndex() : -1; }
}  // namespace

QXContactsTableWidget::QXContactsTableWidget(QWidget* parent)
    : QXControlWidget(new QXLinked<TQXContactsTable>(nullptr), parent) {
    TQXContactsTable* table = control();
    table->SetOnChange([this](TObject*, TQXContactsTableItem* Item) { emit change(IndexOf(Item)); });
    // `&Allow` points at a variable of the running event, so a slot can answer through it only
    // while the emit lasts, which means a direct connection.
    table->SetOnChanging(
        [this](TObject*, TQXContactsTableItem* Item, bool& Allow) { emit changing(IndexOf(Item), &Allow); });
    table->SetOnColumnSized([this](TObject*, int NewSize) { emit columnSized(NewSize); });
    table->SetOnEditingSubItem([this](TObject*, TQXContactsTableItem* Item, int SubItem, bool& CanEdit) {
        emit editingSubItem(IndexOf(Item), SubItem, &CanEdit);
    });
    table->SetOnDeletion([this](TObject*, TQXContactsTableItem* Item) { emit deletion(IndexOf(Item)); });
    table->SetOnItemHint([this](TObject*, TQXContactsTableItem* Item, std::string& Hint, int& MaxWidth, bool& Show) {
        QString text = toQString(Hint);
        emit itemHint(IndexOf(Item), &text, &MaxWidth, &Show);
        if (text != toQString(Hint)) Hint = toStdString(text);
    });
    table->SetOnEditedSubItem([this](TObject*, TQXContactsTableItem* Item, int SubItem, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedSubItem(IndexOf(Item), SubItem, &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(NewText)) NewText = toStdString(text);
    });
    // The sort, height and drawing events change how the table works by
    // being there.
    using C = TQXContactsTable;
    linkWhileConnected(&QXContactsTableWidget::sortItems, &C::GetOnSortItems, &C::SetOnSortItems,
                       TQXCTSortItemsEvent([this](TObject*, TQXContactsTableItem* A, TQXContactsTableItem* B,
                                                  int& Result) { emit sortItems(IndexOf(A), IndexOf(B), &Result); }));
    linkWhileConnected(&QXContactsTableWidget::itemHeight, &C::GetOnItemHeight, &C::SetOnItemHeight,
                       TQXCTItemHeightEvent([this](TObject*, TQXContactsTableItem* Item, int& Height) {
                           emit itemHeight(IndexOf(Item), &Height);
                       }));
    linkWhileConnected(&QXContactsTableWidget::drawItem, &C::GetOnDrawItem, &C::SetOnDrawItem,
                       TQXCTItemDrawEvent([this](TObject*, TCanvas* Canvas, TQXContactsTableItem* Item, TRect R) {
                           emit drawItem(Canvas, IndexOf(Item), toQRect(R));
                       }));
}

// Released here and not left to the base destructor: the event lambdas hold this class's `this`,
// so the control must go while this part of the object still exists. The base destructor's own
// call then finds nothing to do.
QXContactsTableWidget::~QXContactsTableWidget() { releaseControl(); }

int QXContactsTableWidget::selected() const { return IndexOf(control()->GetSelected()); }

// An index outside the list clears the selection: with 3 items, 0 to 2 select and both -1 and 3
// clear. `setSelected(selected())` therefore works with no selection too.
void QXContactsTableWidget::setSelected(int Index) {
    TQXContactsTableItems* items = control()->GetItems();
    control()->SetSelected(Index >= 0 && Index < items->GetCount() ? items->GetItemFromIndex(Index) : nullptr);
}

QByteArray QXContactsTableWidget::collectionData() const { return writeCollection(control()->GetItems()); }

void QXContactsTableWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetItems(), Bytes); }

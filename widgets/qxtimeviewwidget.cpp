#include "qxcomponents/widgets/qxtimeviewwidget.h"

QXTimeViewWidget::QXTimeViewWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXTimeView>(nullptr), parent) {
    TQXTimeView* view = control();
    view->SetOnSelectionChanged([this](TObject*, TDateTime Start, TDateTime End) {
        emit selectionChanged(toQDateTime(Start), toQDateTime(End));
    });
    view->SetOnAllDaySelectionChanged([this](TObject*, TDateTime Start, TDateTime End) {
        emit allDaySelectionChanged(toQDateTime(Start), toQDateTime(End));
    });
    view->SetOnItemClick([this](TObject*, TQXTimeViewItem* Item) { emit itemClick(Item); });
    view->SetOnItemDblClick([this](TObject*, TQXTimeViewItem* Item) { emit itemDblClick(Item); });
    view->SetOnEditingItem([this](TObject*, TQXTimeViewItem* Item, bool& CanEdit) { emit editingItem(Item, &CanEdit); });
    view->SetOnEditedItem([this](TObject*, TQXTimeViewItem* Item, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedItem(Item, &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(NewText)) NewText = toStdString(text);
    });
    view->SetOnDeletion([this](TObject*, TQXTimeViewItem* Item) { emit deletion(Item); });
    view->SetOnCreateOnType([this](TObject*, TDateTime Start, TDateTime End, bool AllDay, bool& Allow) {
        emit createOnType(toQDateTime(Start), toQDateTime(End), AllDay, &Allow);
    });
    view->SetOnCreatedOnType([this](TObject*, TQXTimeViewItem* Item) { emit createdOnType(Item); });
    view->SetOnGetEditRect([this](TObject*, TQXTimeviewDay* Day, TQXTimeViewItem* Item, TRect& R) {
        QRect rect = toQRect(R);
        emit getEditRect(Day, Item, &rect);
        R = toTRect(rect);
    });
    view->SetOnNewDay([this](TObject*, TQXTimeviewDay* Day) { emit newDay(Day); });
    view->SetOnChangeBeginWork([this](TObject*, TQXTimeviewDay* Day) { emit changeBeginWork(Day); });
    view->SetOnChangeEndWork([this](TObject*, TQXTimeviewDay* Day) { emit changeEndWork(Day); });
    view->SetOnTimeScaleChanged([this](TObject*) { emit timeScaleChanged(); });
}

QXTimeViewWidget::~QXTimeViewWidget() { releaseControl(); }

QByteArray QXTimeViewWidget::collectionData() const { return writeCollection(control()->GetItems()); }

void QXTimeViewWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetItems(), Bytes); }

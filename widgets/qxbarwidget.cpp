#include "qxcomponents/widgets/qxbarwidget.h"

QXBarWidget::QXBarWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXBar>(nullptr), parent) {
    TQXBar* bar = control();
    auto groupIndex = [](TQXBarGroup* Group) { return Group ? Group->GetIndex() : -1; };
    bar->SetOnItemClick([this](TObject*, TQXBarItem* Item) {
        emit itemClick(Item->GetGroup() ? Item->GetGroup()->GetIndex() : -1, Item->GetIndex());
    });
    bar->SetOnGroupClick([this, groupIndex](TObject*, TQXBarGroup* Group) { emit groupClick(groupIndex(Group)); });
    bar->SetOnGroupCanClick(
        [this, groupIndex](TObject*, TQXBarGroup* Group, bool& Allow) { emit groupCanClick(groupIndex(Group), &Allow); });
    bar->SetOnEditingItem([this](TObject*, TQXBarItem* Item, bool& CanEdit) {
        emit editingItem(Item->GetGroup() ? Item->GetGroup()->GetIndex() : -1, Item->GetIndex(), &CanEdit);
    });
    bar->SetOnEditedItem([this](TObject*, TQXBarItem* Item, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedItem(Item->GetGroup() ? Item->GetGroup()->GetIndex() : -1, Item->GetIndex(), &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(NewText)) NewText = toStdString(text);
    });
    bar->SetOnEditingGroup(
        [this, groupIndex](TObject*, TQXBarGroup* Group, bool& CanEdit) { emit editingGroup(groupIndex(Group), &CanEdit); });
    bar->SetOnEditedGroup([this, groupIndex](TObject*, TQXBarGroup* Group, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedGroup(groupIndex(Group), &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(NewText)) NewText = toStdString(text);
    });
}

QXBarWidget::~QXBarWidget() { releaseControl(); }

QByteArray QXBarWidget::collectionData() const { return writeCollection(control()->GetGroups()); }

void QXBarWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetGroups(), Bytes); }

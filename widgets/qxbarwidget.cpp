/*
 * Wraps a TQXBar as a Qt widget by turning the control's events into signals. The constructor
 * installs one handler per event, which replaces groups and items by their indexes and converts
 * strings and rectangles to Qt types. Where an event expects an answer, the signal carries a
 * pointer that is valid only while the handler runs, so the slot must be connected directly. The
 * collection methods carry the groups to and from bytes for the data property.
 */
#include "qxcomponents/widgets/qxbarwidget.h"

QXBarWidget::QXBarWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXBar>(nullptr), parent) {
    TQXBar* bar = control();
    // An event without a group reports index -1.
    auto groupIndex = [](TQXBarGroup* Group) { return Group ? Group->GetIndex() : -1; };
    // The item itself must not be null here; only its group may be, which gives -1.
    bar->SetOnItemClick([this](TObject*, TQXBarItem* Item) {
        emit itemClick(Item->GetGroup() ? Item->GetGroup()->GetIndex() : -1, Item->GetIndex());
    });
    bar->SetOnGroupClick([this, groupIndex](TObject*, TQXBarGroup* Group) { emit groupClick(groupIndex(Group)); });
    // The pointer leads straight to the control's own variable, so what a slot writes is the
    // answer without copying back.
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
    auto itemGroup = [](TQXBarItem* Item) { return Item->GetGroup() ? Item->GetGroup()->GetIndex() : -1; };
    // Passes the object itself. A queued slot would get the pointer after the group is gone.
    bar->SetOnGroupDeletion([this](TObject*, TQXBarGroup* Group) { emit groupDeletion(Group); });
    bar->SetOnItemDeletion([this](TObject*, TQXBarItem* Item) { emit itemDeletion(Item); });
    bar->SetOnNextButtonClick(
        [this, groupIndex](TObject*, TQXBarGroup* Group, int& Start) { emit nextButtonClick(groupIndex(Group), &Start); });
    bar->SetOnPrevButtonClick(
        [this, groupIndex](TObject*, TQXBarGroup* Group, int& Start) { emit prevButtonClick(groupIndex(Group), &Start); });
    // The slot edits a Qt copy, which is then always written back, changed or not.
    bar->SetOnGetItemEditRect([this, itemGroup](TObject*, TQXBarItem* Item, TRect& R) {
        QRect rect = toQRect(R);
        emit getItemEditRect(itemGroup(Item), Item->GetIndex(), &rect);
        R = toTRect(rect);
    });
    bar->SetOnGetGroupEditRect([this, groupIndex](TObject*, TQXBarGroup* Group, TRect& R) {
        QRect rect = toQRect(R);
        emit getGroupEditRect(groupIndex(Group), &rect);
        R = toTRect(rect);
    });
    bar->SetOnEditingGroup(
        [this, groupIndex](TObject*, TQXBarGroup* Group, bool& CanEdit) { emit editingGroup(groupIndex(Group), &CanEdit); });
    bar->SetOnEditedGroup([this, groupIndex](TObject*, TQXBarGroup* Group, std::string& NewText) {
        QString text = toQString(NewText);
        emit editedGroup(groupIndex(Group), &text);
        // Bytes that are no UTF-8 stay as they were unless a slot rewrote them.
        if (text != toQString(NewText)) NewText = toStdString(text);
    });
    // Linked apart from the other events because a drawing handler replaces the bar's own
    // painting: it should be in place only while a slot is connected.
    linkWhileConnected(&QXBarWidget::drawGroupCaption, &TQXBar::GetOnDrawGroupCaption, &TQXBar::SetOnDrawGroupCaption,
                       TQXBGroupCaptionDrawEvent([this, groupIndex](TObject*, TCanvas* Canvas, TQXBarGroup* Group,
                                                                    const TRect& R, ::TQXBGroupState State) {
                           // The cast goes by value, so both enums must list the states in the
                           // same order.
                           emit drawGroupCaption(Canvas, groupIndex(Group), toQRect(R), TQXBGroupState(State));
                       }));
    linkWhileConnected(
        &QXBarWidget::drawGroup, &TQXBar::GetOnDrawGroup, &TQXBar::SetOnDrawGroup,
        TQXBGroupDrawEvent([this, groupIndex](TObject*, TCanvas* Canvas, TQXBarGroup* Group, const TRect& R) {
            emit drawGroup(Canvas, groupIndex(Group), toQRect(R));
        }));
}

// Done here, not left to the base class, because the handlers capture this object and emit its
// signals.
QXBarWidget::~QXBarWidget() { releaseControl(); }

QByteArray QXBarWidget::collectionData() const { return writeCollection(control()->GetGroups()); }

// Reads into the groups object the control already has; setData() comes here after decoding the
// digits.
void QXBarWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetGroups(), Bytes); }

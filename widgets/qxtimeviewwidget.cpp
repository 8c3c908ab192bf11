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

    auto mode = [](::TQXTVDragMode Mode) { return TQXTVDragMode(Mode); };
    view->SetOnDragBeginWork([this, mode](TObject*, TQXTimeviewDay* Day, ::TQXTVDragMode Mode) { emit dragBeginWork(Day, mode(Mode)); });
    view->SetOnDragEndWork([this, mode](TObject*, TQXTimeviewDay* Day, ::TQXTVDragMode Mode) { emit dragEndWork(Day, mode(Mode)); });
    view->SetOnDragItemStart([this, mode](TObject*, TQXTimeViewItem* Item, ::TQXTVDragMode Mode) { emit dragItemStart(Item, mode(Mode)); });
    view->SetOnDragItemEnd([this, mode](TObject*, TQXTimeViewItem* Item, ::TQXTVDragMode Mode) { emit dragItemEnd(Item, mode(Mode)); });
    view->SetOnDragItem([this, mode](TObject*, TQXTimeViewItem* Item, ::TQXTVDragMode Mode) { emit dragItem(Item, mode(Mode)); });
    view->SetOnDragItemToAllDay([this](TObject*, TQXTimeViewItem* Item, bool& CanDrag) { emit dragItemToAllDay(Item, &CanDrag); });
    view->SetOnDragItemFromAllDay([this](TObject*, TQXTimeViewItem* Item, bool& CanDrag) { emit dragItemFromAllDay(Item, &CanDrag); });

    // Drawing and hint events change what the planner does by being there.
    using C = TQXTimeView;
    linkWhileConnected(&QXTimeViewWidget::drawCaption, &C::GetOnDrawCaption, &C::SetOnDrawCaption,
                       TQXTVDrawCaptionEvent([this](TObject*, TCanvas* Canvas, const TRect& R, TQXTimeviewDay* Day) {
                           emit drawCaption(Canvas, toQRect(R), Day);
                       }));
    linkWhileConnected(&QXTimeViewWidget::drawItem, &C::GetOnDrawItem, &C::SetOnDrawItem,
                       TQXTVDrawItemEvent([this](TObject*, TCanvas* Canvas, TQXTimeViewItem* Item, const TRect& R) {
                           emit drawItem(Canvas, Item, toQRect(R));
                       }));
    linkWhileConnected(&QXTimeViewWidget::drawRuler, &C::GetOnDrawRuler, &C::SetOnDrawRuler,
                       TQXTVDrawRulerEvent([this](TObject*, TCanvas* Canvas, const TRect& R, int YOffset) {
                           emit drawRuler(Canvas, toQRect(R), YOffset);
                       }));
    linkWhileConnected(&QXTimeViewWidget::drawDay, &C::GetOnDrawDay, &C::SetOnDrawDay,
                       TQXTVDrawDayEvent([this](TObject*, TCanvas* Canvas, TQXTimeviewDay* Day, const TRect& R, int YOffset) {
                           emit drawDay(Canvas, Day, toQRect(R), YOffset);
                       }));
    linkWhileConnected(&QXTimeViewWidget::drawTopSpace, &C::GetOnDrawTopSpace, &C::SetOnDrawTopSpace,
                       TQXTVDrawTopSpaceEvent([this](TObject*, TCanvas* Canvas, TQXTimeviewDay* Day, const TRect& R) {
                           emit drawTopSpace(Canvas, Day, toQRect(R));
                       }));

    // A hint's text, handed to a slot and back.
    auto hintText = [](std::string& Hint, const std::function<void(QString*)>& Emit) {
        QString text = toQString(Hint);
        Emit(&text);
        if (text != toQString(Hint)) Hint = toStdString(text);
    };
    auto timeOf = [](TTime T) { return toQDateTime(T).time(); };
    linkWhileConnected(&QXTimeViewWidget::selectionHint, &C::GetOnSelectionHint, &C::SetOnSelectionHint,
                       TQXTVSelectionHintEvent([this, hintText](TObject*, TDateTime Start, TDateTime End, std::string& Hint, int& Width) {
                           hintText(Hint, [&](QString* t) { emit selectionHint(toQDateTime(Start), toQDateTime(End), t, &Width); });
                       }));
    linkWhileConnected(&QXTimeViewWidget::allDaySelectionHint, &C::GetOnAllDaySelectionHint, &C::SetOnAllDaySelectionHint,
                       TQXTVSelectionHintEvent([this, hintText](TObject*, TDateTime Start, TDateTime End, std::string& Hint, int& Width) {
                           hintText(Hint, [&](QString* t) { emit allDaySelectionHint(toQDateTime(Start), toQDateTime(End), t, &Width); });
                       }));
    linkWhileConnected(&QXTimeViewWidget::beginWorkDragHint, &C::GetOnBeginWorkDragHint, &C::SetOnBeginWorkDragHint,
                       TQXTVWorkingHoursDragHintEvent([this, hintText, timeOf](TObject*, TTime Start, TTime End, TQXTimeviewDay* Day,
                                                                               std::string& Hint, int& Width) {
                           hintText(Hint, [&](QString* t) { emit beginWorkDragHint(timeOf(Start), timeOf(End), Day, t, &Width); });
                       }));
    linkWhileConnected(&QXTimeViewWidget::endWorkDragHint, &C::GetOnEndWorkDragHint, &C::SetOnEndWorkDragHint,
                       TQXTVWorkingHoursDragHintEvent([this, hintText, timeOf](TObject*, TTime Start, TTime End, TQXTimeviewDay* Day,
                                                                               std::string& Hint, int& Width) {
                           hintText(Hint, [&](QString* t) { emit endWorkDragHint(timeOf(Start), timeOf(End), Day, t, &Width); });
                       }));
    using ItemHint = void (QXTimeViewWidget::*)(TQXTimeViewItem*, QDateTime, QDateTime, QString*, int*);
    auto itemHint = [this, hintText](ItemHint Signal) {
        return TQXTVItemDragHintEvent([this, hintText, Signal](TObject*, TQXTimeViewItem* Item, TDateTime Start,
                                                               TDateTime End, std::string& Hint, int& Width) {
            hintText(Hint, [&](QString* t) { (this->*Signal)(Item, toQDateTime(Start), toQDateTime(End), t, &Width); });
        });
    };
    linkWhileConnected(&QXTimeViewWidget::itemStartDragHint, &C::GetOnItemStartDragHint, &C::SetOnItemStartDragHint,
                       itemHint(&QXTimeViewWidget::itemStartDragHint));
    linkWhileConnected(&QXTimeViewWidget::itemEndDragHint, &C::GetOnItemEndDragHint, &C::SetOnItemEndDragHint,
                       itemHint(&QXTimeViewWidget::itemEndDragHint));
    linkWhileConnected(&QXTimeViewWidget::itemDragHint, &C::GetOnItemDragHint, &C::SetOnItemDragHint,
                       itemHint(&QXTimeViewWidget::itemDragHint));
}

void QXTimeViewWidget::setItemsAboveMark(const QImage& Value) {
    TBitmap b;
    assignImage(&b, Value);
    control()->SetItemsAboveMark(Value.isNull() ? nullptr : &b);
}

void QXTimeViewWidget::setItemsBelowMark(const QImage& Value) {
    TBitmap b;
    assignImage(&b, Value);
    control()->SetItemsBelowMark(Value.isNull() ? nullptr : &b);
}

QXTimeViewWidget::~QXTimeViewWidget() { releaseControl(); }

QByteArray QXTimeViewWidget::collectionData() const { return writeCollection(control()->GetItems()); }

void QXTimeViewWidget::setCollectionData(const QByteArray& Bytes) { readCollection(control()->GetItems(), Bytes); }

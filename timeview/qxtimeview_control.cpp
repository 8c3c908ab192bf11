// The view: construction and destruction, item references, repaint requests
// and the published property table.
#include "qxtimeview.h"

#include <cmath>

TQXTimeView::TQXTimeView(TComponent* AOwner) : TCustomControl(AOwner) {
    FItems = std::make_unique<TQXTimeViewItems>(this);
    FDate = Date();
    auto* day = new TQXTimeviewDay(this);
    day->FDate = FDate;
    FDays.push_back(day);
    FDaysAsRange = true;
    SetBounds(GetLeft(), GetTop(), 100, 100);
}

TQXTimeView::~TQXTimeView() {
    // Handlers run while the items go: nothing is laid out or painted now.
    Destroying();
    FItems.reset();
    FreeDays();
}

void TQXTimeView::Loaded() {
    TCustomControl::Loaded();
    CalcDisplay();
    UpdateVScrollBar();
    Invalidate();
}

void TQXTimeView::Invalidate() {
    if (!Live() || (FItems && FItems->GetUpdateCount() > 0)) return;
    TCustomControl::Invalidate();
}

void TQXTimeView::CalcDisplay() {}

void TQXTimeView::UpdateVScrollBar() {}

bool TQXTimeView::EditItem(TQXTimeViewItem*, TQXTimeviewDay*) { return false; }

void TQXTimeView::HideItemEditor(bool) {}

void TQXTimeView::ItemColorChanged(TQXTimeViewItem*) {}

bool TQXTimeView::HasImage(int) const { return false; }

void TQXTimeView::Delete(TQXTimeViewItem* Item) {
    if (FOnDeletion) FOnDeletion(this, Item);
}

bool TQXTimeView::Owns(const TQXTimeViewItem* Item) const {
    return Item && Item->FOwner == FItems.get() && Item->FAttached && !Item->FDestroying;
}

void TQXTimeView::SetSelectedItem(TQXTimeViewItem* Value) {
    // Only this view's own items: another's could go without telling it.
    if (Value && !Owns(Value)) return;
    if (FSelectedItem == Value) return;
    FSelectedItem = Value;
    Invalidate();
}

void TQXTimeView::ForgetItem(TQXTimeViewItem* Item) {
    if (FSelectedItem == Item) SetSelectedItem(nullptr);
}

void TQXTimeView::ForgetDay(TQXTimeviewDay*) {}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXTimeView, TCustomControl) {
    P.Float("Date", &TQXTimeView::GetDate, &TQXTimeView::SetDate);
    P.Int("DaysCount", &TQXTimeView::GetDaysCount, &TQXTimeView::SetDaysCount, 1);
    P.Int("MinWorkingHours", &TQXTimeView::GetMinWorkingHours, &TQXTimeView::SetMinWorkingHours, 30);
    P.Event("OnNewDay", &TQXTimeView::GetOnNewDay, &TQXTimeView::SetOnNewDay);
    P.Event("OnChangeBeginWork", &TQXTimeView::GetOnChangeBeginWork, &TQXTimeView::SetOnChangeBeginWork);
    P.Event("OnChangeEndWork", &TQXTimeView::GetOnChangeEndWork, &TQXTimeView::SetOnChangeEndWork);
    P.Event("OnDeletion", &TQXTimeView::GetOnDeletion, &TQXTimeView::SetOnDeletion);
    // After the view's own properties: the items read from a form land in
    // the days the properties above have built.
    P.Object("Items", &TQXTimeView::GetItems);
}

QX_PUBLISHED(TQXTimeViewItems, TPersistent) {}

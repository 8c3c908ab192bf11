/*
 * Keeps a list of page controls and shows the one at the page index while the others stay hidden.
 * Pages register themselves: giving a page a notebook as parent ends in PageAdded, and reparenting
 * or freeing it ends in PageRemoved, so the list follows the controls. The string list adapter
 * stores no captions; it reads them from the pages and creates or frees pages when lines are
 * edited. Outside loading and destruction, a change to the list or the index ends in ShowActive.
 * Loaded then settles the index that a form file stored.
 */
#include "stdctrls/notebook.h"

#include "filer/filer.h"

#include <algorithm>

// ---------------------------------------------------------------- TPage

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetAlign(alClient);
    // Hidden until ShowActive picks it, so a page added behind the active one does not appear.
    SetVisible(false);
}

TPage::~TPage() {
    // The page takes itself off the list, which is why the adapter can free pages with FreeObject
    // alone. PageRemoved erases the pointer before it calls ShowActive, so the half-destroyed page
    // is not touched again.
    if (FNotebook) FNotebook->PageRemoved(this);
    FNotebook = nullptr;
}

void TPage::SetParent(TWinControl* AParent) {
    TNotebook* now = dynamic_cast<TNotebook*>(AParent);
    // A parent that is not a notebook leaves now null, so the page just leaves its old notebook
    // here and joins none below.
    if (FNotebook && FNotebook != now) {
        TNotebook* old = FNotebook;
        FNotebook = nullptr;
        old->PageRemoved(this);
    }
    TCustomControl::SetParent(AParent);
    // Joining waits for the base call because PageAdded may show the page at once, and by then it
    // needs its parent.
    if (now && FNotebook != now) {
        FNotebook = now;
        now->PageAdded(this);
    }
}

void TPage::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(GetClientRect());
}

void TPage::CMTextChanged(TMessage& Message) { TCustomControl::CMTextChanged(Message); }

// ---------------------------------------------------------------- TNotebook

// The page captions, live.
class TNotebook::TPageAccess : public TStrings {
public:
    explicit TPageAccess(TNotebook* Notebook) : FNotebook(Notebook) {}
    int GetCount() const override { return FNotebook->PageCount(); }
    std::string Get(int Index) const override { return Page(Index)->GetCaption(); }
    void Put(int Index, const std::string& S) override { Page(Index)->SetCaption(S); }
    void Insert(int Index, const std::string& S) override {
        // An index equal to the count is allowed and appends.
        if (Index < 0 || Index > GetCount()) Error(Index);
        FNotebook->NewPage(Index, S);
    }
    void Delete(int Index) override { FreeObject(Page(Index)); }
    void Clear() override {
        while (FNotebook->PageCount() > 0) FreeObject(FNotebook->FPageList.back());
    }
    void Exchange(int Index1, int Index2) override {
        // These two calls are made for their range checks, before either slot changes. The page
        // index is a position and stays put, so swapping the active slot brings the other page
        // into view.
        Page(Index1);
        Page(Index2);
        std::swap(FNotebook->FPageList[size_t(Index1)], FNotebook->FPageList[size_t(Index2)]);
        FNotebook->ShowActive();
    }
private:
    TPage* Page(int Index) const {
        if (Index < 0 || Index >= GetCount()) Error(Index);
        return FNotebook->FPageList[size_t(Index)];
    }
    TNotebook* FNotebook;
};

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner), FAccess(std::make_unique<TPageAccess>(this)) {
    SetBounds(0, 0, 150, 150);
    // A form file brings its own pages; anything else starts with one.
    if (!AOwner || !AOwner->IsLoading()) NewPage(0, "Default");
}

TNotebook::~TNotebook() {
    // The pages belong to the notebook whoever owns them.
    std::vector<TPage*> pages = std::move(FPageList);
    FPageList.clear();
    // With the link cut, the page destructors skip PageRemoved, and no neighbour is shown while
    // the notebook is going away.
    for (TPage* p : pages) p->FNotebook = nullptr;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) FreeObject(*it);
}

TStrings* TNotebook::GetPages() { return FAccess.get(); }

void TNotebook::SetPages(TStrings* Value) { FAccess->Assign(Value); }

TPage* TNotebook::GetPage(int Index) const {
    if (Index < 0 || Index >= PageCount()) TList::Error(Index);
    return FPageList[size_t(Index)];
}

TPage* TNotebook::NewPage(int Index, const std::string& Caption) {
    // Pages live with the notebook's other controls, so form files write them.
    auto* page = new TPage(Owner() ? Owner() : this);
    try {
        page->SetCaption(Caption);
        page->SetParent(this);
    } catch (...) {
        // If the page had already joined, its destructor also takes it off the list.
        FreeObject(page);
        throw;
    }
    // SetParent appended it; move it where it was asked for.
    auto it = std::find(FPageList.begin(), FPageList.end(), page);
    if (it != FPageList.end()) {
        FPageList.erase(it);
        // The clamp counts the pages without the new one: with three others, 3 appends and 7 is
        // treated as 3.
        FPageList.insert(FPageList.begin() + std::clamp(Index, 0, int(FPageList.size())), page);
    }
    ShowActive();
    return page;
}

void TNotebook::PageAdded(TPage* Page) {
    FPageList.push_back(Page);
    // The first page becomes the active one, but an index stored earlier by a form file is kept.
    if (FPageIndex < 0) FPageIndex = 0;
    ShowActive();
}

// Keeps the same page active where it can. With index 2 of three pages, removing page 0 gives
// index 1, which is still the same page. Removing the active last page falls back to the one
// before it, and removing an active middle page keeps the index, so its successor shows.
void TNotebook::PageRemoved(TPage* Page) {
    auto it = std::find(FPageList.begin(), FPageList.end(), Page);
    if (it == FPageList.end()) return;
    int index = int(it - FPageList.begin());
    FPageList.erase(it);
    if (FPageList.empty()) FPageIndex = -1;
    else if (index < FPageIndex || FPageIndex >= PageCount()) FPageIndex = std::max(0, FPageIndex - 1);
    ShowActive();
}

void TNotebook::ShowActive() {
    if (IsLoading()) return;
    for (int i = 0; i < PageCount(); ++i)
        if (i != FPageIndex) FPageList[size_t(i)]->SetVisible(false);
    if (FPageIndex >= 0 && FPageIndex < PageCount()) {
        TPage* p = FPageList[size_t(FPageIndex)];
        p->SetVisible(true);
        p->BringToFront();
    }
}

void TNotebook::SetPageIndex(int Value) {
    if (IsLoading()) {
        FPageIndex = Value;  // the pages come later in the form file
        return;
    }
    // Setting the current index again fires no event. Adding or removing pages may also change
    // what shows, but those paths call ShowActive and not PageChanged.
    if (Value < 0 || Value >= PageCount() || Value == FPageIndex) return;
    FPageIndex = Value;
    ShowActive();
    PageChanged();
}

std::string TNotebook::GetActivePage() const {
    return FPageIndex >= 0 && FPageIndex < PageCount() ? FPageList[size_t(FPageIndex)]->GetCaption() : std::string();
}

void TNotebook::SetActivePage(const std::string& Value) {
    for (int i = 0; i < PageCount(); ++i)
        if (SameText(FPageList[size_t(i)]->GetCaption(), Value)) {
            SetPageIndex(i);
            return;
        }
}

void TNotebook::PageChanged() {
    if (FOnPageChanged) FOnPageChanged(this);
}

void TNotebook::Loaded() {
    TCustomControl::Loaded();
    if (PageCount() == 0) NewPage(0, "Default");
    // The index was stored unchecked while loading, so 4 with three pages becomes 0.
    if (FPageIndex < 0 || FPageIndex >= PageCount()) FPageIndex = 0;
    ShowActive();
}

void TNotebook::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    // Pages in page order, then whatever else the notebook holds.
    for (TPage* p : FPageList)
        if (p->Owner() == Root) Proc(p);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Pages were handed over by the loop above. The owner test leaves out controls that belong
        // to another root.
        if (!dynamic_cast<TPage*>(c) && c->Owner() == Root) Proc(c);
    }
}

namespace {
const std::vector<std::string> kAlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
}  // namespace

QX_PUBLISHED(TPage, TCustomControl) {
    P.Enum("Align", kAlignNames, &TPage::GetAlign, &TPage::SetAlign, alClient);
    P.String("Caption", &TPage::GetCaption, &TPage::SetCaption, std::string());
    // The notebook decides which page shows.
    P.Bool("Visible", &TPage::GetVisible, &TPage::SetVisible).Stored([](TPage*) { return false; });
}

QX_PUBLISHED(TNotebook, TCustomControl) {
    P.String("ActivePage", &TNotebook::GetActivePage, &TNotebook::SetActivePage).Stored([](TNotebook*) {
        return false;
    });
    P.Int("PageIndex", &TNotebook::GetPageIndex, &TNotebook::SetPageIndex, 0);
    // Pages are written as the notebook's children.
    P.Object("Pages", &TNotebook::GetPages).Stored([](TNotebook*) { return false; });
    P.Event("OnPageChanged", &TNotebook::GetOnPageChanged, &TNotebook::SetOnPageChanged);
}

/*
 * Puts menus, a component palette, an alignment bar and an inspector around the form of one design
 * session. User actions go from the window to the session or its designer, and the designer
 * answers through the hooks AttachDesigner sets, which refresh the inspector, the captions and the
 * enabled states. Undo, redo, paste and opening a file can replace the designed form, so the
 * inspector is emptied before them and the hooks are set again after them. Commands that start on
 * the designed form itself come back as posted messages through WndProc. The grid settings live in
 * the window and are handed to each designer it attaches.
 */
#include "designerwindow.h"

#include "designsession.h"
#include "design/clipboard.h"
#include "graphics/imagelist.h"
#include "inspector.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/menus.h"
#include "stdctrls/notebook.h"
#include "stdctrls/toolbar.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Pairs of a description and its pattern, shared by the open and the save dialog.
const char* const kFormFilter = "Form files (*.form)|*.form|All files (*.*)|*";
// A shortcut pressed on the designed form, run once its key event is over:
// an undo replaces the form that had the key.
constexpr uint32_t CM_FORMSHORTCUT = WM_USER + 201;
// A command of the form's context menu, run once the menu's click is over
// (a paste replaces the form that was right-clicked): cut, copy, paste.
constexpr uint32_t CM_FORMCOMMAND = WM_USER + 202;
// Travels as the WParam of CM_FORMCOMMAND.
enum { fcCut, fcCopy, fcPaste };

struct TAlignWay {
    TDesignAlign How;
    const char* Caption;
};
// The Align menu, the tool bar and the form's context menu are all built by walking this table.
// Its order counts: BuildAlignBar puts a gap before daSameWidth and before daSpaceAcross, so the
// ways of one group must stay together. A new way also needs a case in DrawAlignPicture.
const TAlignWay kAlignWays[] = {
    {daLefts, "Align &Lefts"},           {daRights, "Align &Rights"},
    {daTops, "Align &Tops"},             {daBottoms, "Align &Bottoms"},
    {daCentresAcross, "Align &Centres Across"}, {daCentresDown, "Align Centres &Down"},
    {daSameWidth, "Same &Width"},        {daSameHeight, "Same &Height"},
    {daSpaceAcross, "Space Evenly &Across"}, {daSpaceDown, "Space Evenly D&own"}};

// Turns a menu caption into a hint: "Align &Lefts" becomes "Align Lefts". Each ampersand goes, so
// a doubled one would not survive as a character.
std::string WithoutAccelerator(std::string S) {
    S.erase(std::remove(S.begin(), S.end(), '&'), S.end());
    return S;
}

// A tool bar picture of an alignment: the line the controls meet at (dark)
// and the controls (blue), on a 16 x 16 square.
void DrawAlignPicture(TDesignAlign How, TBitmap* Picture) {
    Picture->SetSize(16, 16);
    TCanvas* c = Picture->GetCanvas();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, 16, 16));
    std::vector<TRect> lines, boxes;
    switch (How) {
    // Rectangles are left, top, right, bottom. Here the line runs from x 2 to 3 and both boxes
    // begin at 3, so they touch it without covering it.
    case daLefts: lines = {{2, 1, 3, 15}}; boxes = {{3, 3, 13, 6}, {3, 9, 9, 12}}; break;
    case daRights: lines = {{13, 1, 14, 15}}; boxes = {{3, 3, 13, 6}, {7, 9, 13, 12}}; break;
    case daTops: lines = {{1, 2, 15, 3}}; boxes = {{3, 3, 6, 13}, {9, 3, 12, 9}}; break;
    case daBottoms: lines = {{1, 13, 15, 14}}; boxes = {{3, 3, 6, 13}, {9, 7, 12, 13}}; break;
    case daCentresAcross: lines = {{7, 1, 8, 15}}; boxes = {{2, 3, 13, 6}, {4, 9, 11, 12}}; break;
    case daCentresDown: lines = {{1, 7, 15, 8}}; boxes = {{3, 2, 6, 13}, {9, 4, 12, 11}}; break;
    case daSameWidth: lines = {{2, 1, 3, 15}, {13, 1, 14, 15}}; boxes = {{3, 3, 13, 6}, {3, 9, 13, 12}}; break;
    case daSameHeight: lines = {{1, 2, 15, 3}, {1, 13, 15, 14}}; boxes = {{3, 3, 6, 13}, {9, 3, 12, 13}}; break;
    // Spacing has no line to meet at: three boxes 3 wide with gaps of 2 between them, 1 to 4, 6 to
    // 9 and 11 to 14.
    case daSpaceAcross: boxes = {{1, 4, 4, 12}, {6, 4, 9, 12}, {11, 4, 14, 12}}; break;
    case daSpaceDown: boxes = {{4, 1, 12, 4}, {4, 6, 12, 9}, {4, 11, 12, 14}}; break;
    }
    c->GetBrush()->SetColor(TColor(0x00C08040));
    for (const TRect& r : boxes) c->FillRect(r);
    // The lines come after the boxes because in the two centring pictures they cross them and
    // would be painted over.
    c->GetBrush()->SetColor(clBlack);
    for (const TRect& r : lines) c->FillRect(r);
}

}  // namespace

// The order of the steps counts. Each aligned strip takes its Top from the one built before it, so
// palette, alignment bar and label follow each other; the inspector then fills what is left.
// UpdateAlignment needs both the menu items and the bar's buttons.
TDesignerWindow::TDesignerWindow(TComponent* AOwner) : TForm(AOwner) {
    SetPosition(poDesigned);
    // Lets the window's KeyDown see a key before the focused control does, which
    // ForwardDesignerKey depends on.
    SetKeyPreview(true);
    SetBounds(8, 8, 340, 640);
    SetCaption("qxdesign");
    BuildMenu();
    BuildPalette();
    BuildAlignBar();
    FSelectionLabel = new TLabel(this);
    FSelectionLabel->SetParent(this);
    FSelectionLabel->SetTop(FAlignBar->GetTop() + FAlignBar->GetHeight());
    FSelectionLabel->SetAlign(alTop);
    FSelectionLabel->SetCaption(" ");
    FInspector = new TInspector(this);
    FInspector->SetParent(this);
    FInspector->SetAlign(alClient);
    UpdateAlignment();
}

TDesignerWindow::~TDesignerWindow() {
    // The designer must not call back into a window that is going away.
    if (FSession && FSession->GetDesigner()) {
        // The hooks AttachDesigner sets capture this window; one added there needs its line here.
        FSession->GetDesigner()->OnSelectionChanged = nullptr;
        FSession->GetDesigner()->OnModified = nullptr;
        FSession->GetDesigner()->OnDropped = nullptr;
        FSession->GetDesigner()->OnBoundsChanging = nullptr;
        FSession->GetDesigner()->OnShortCut = nullptr;
        FSession->GetDesigner()->OnContextMenu = nullptr;
    }
    // The close handler captures the window as well, and the session's form may outlive it.
    if (FSession && FSession->GetForm()) FSession->GetForm()->SetOnCloseQuery(nullptr);
}

void TDesignerWindow::BuildMenu() {
    auto* menu = new TMainMenu(this);
    // A null ShortCut or an empty Action leaves that part of the item unset, as for the separators
    // and the top-level menus. The window owns the items.
    auto item = [this](TMenuItem* Parent, const std::string& Caption, const char* ShortCut,
                       std::function<void()> Action) {
        auto* i = new TMenuItem(this);
        i->SetCaption(Caption);
        if (ShortCut) i->SetShortCut(TextToShortCut(ShortCut));
        if (Action) i->SetOnClick([Action](TObject*) { Action(); });
        Parent->Add(i);
        return i;
    };
    TMenuItem* file = item(menu->GetItems(), "&File", nullptr, nullptr);
    FOpenItem = item(file, "&Open...", "Ctrl+O", [this] { OpenFile(); });
    FSaveItem = item(file, "&Save", "Ctrl+S", [this] { SaveFile(); });
    FSaveAsItem = item(file, "Save &As...", nullptr, [this] { SaveFileAs(); });
    item(file, "-", nullptr, nullptr);
    // Goes through CloseQuery, so unsaved changes are asked about first.
    FExitItem = item(file, "E&xit", nullptr, [this] { Close(); });
    TMenuItem* edit = item(menu->GetItems(), "&Edit", nullptr, nullptr);
    FUndoItem = item(edit, "&Undo", "Ctrl+Z", [this] { Undo(); });
    FRedoItem = item(edit, "&Redo", "Ctrl+Y", [this] { Redo(); });
    item(edit, "-", nullptr, nullptr);
    item(edit, "Cu&t", "Ctrl+X", [this] { CutSelection(); });
    item(edit, "&Copy", "Ctrl+C", [this] { CopySelection(); });
    item(edit, "&Paste", "Ctrl+V", [this] { PasteSelection(); });
    TMenuItem* align = item(menu->GetItems(), "&Align", nullptr, nullptr);
    for (const TAlignWay& way : kAlignWays) {
        // Copied so that the handler, which lives longer than the loop, holds its own value.
        const TDesignAlign h = way.How;
        FAlignItems[h] = item(align, way.Caption, nullptr, [this, h] { AlignSelection(h); });
    }
    TMenuItem* options = item(menu->GetItems(), "&Options", nullptr, nullptr);
    FShowGridItem = item(options, "Show &Grid", nullptr, [this] { SetShowGrid(!FShowGrid); });
    // The members are read when the item is clicked, so the toggle works on the current state and
    // keeps the grid size.
    FSnapItem = item(options, "&Snap to Grid", nullptr, [this] { SetGrid(FGridSize, !FSnap); });
    item(options, "-", nullptr, nullptr);
    // The ampersand before the number makes its first digit the accelerator: 4, 8 and 1, which do
    // not clash.
    for (int size : {4, 8, 16}) {
        FGridItems[size] = item(options, "Grid of &" + IntToStr(size) + " Pixels", nullptr,
                                [this, size] { SetGrid(size, FSnap); });
        FGridItems[size]->SetRadioItem(true);
    }
    SetMenu(menu);
    // These calls put the starting values into the check marks and captions. SetSession has not
    // run yet, so there is no designer to tell.
    SetGrid(FGridSize, FSnap);
    SetShowGrid(FShowGrid);
    UpdateEditMenu();
}

// The palette is read once, here. Classes registered after the window is built get no button, so
// the packages have to be loaded before it.
void TDesignerWindow::BuildPalette() {
    // Pages keep their order; a picture a class, in one list for all pages.
    auto* images = new TImageList(this);
    images->SetWidth(24);
    images->SetHeight(24);
    FTabs = new TToolBar(this);
    FTabs->SetParent(this);
    FTabs->SetAlign(alTop);
    FTabs->SetShowCaptions(true);
    FTabs->SetButtonWidth(96);
    FTabs->SetButtonHeight(22);
    FTabs->SetHeight(24);
    FPages = new TNotebook(this);
    FPages->SetParent(this);
    FPages->SetAlign(alTop);
    FPages->SetHeight(34);
    // Aligned controls stack in creation order: the pages go under the tabs.
    FPages->SetTop(FTabs->GetTop() + FTabs->GetHeight());

    const std::vector<std::string> pages = PalettePages();
    TStringList names;
    for (const std::string& p : pages) names.Add(p);
    // The notebook still gets one page when nothing is registered, so ShowPalettePage(0) below has
    // a page to show. The loop over pages then makes no tabs.
    if (pages.empty()) names.Add("(no components)");
    FPages->SetPages(&names);
    const std::vector<TPaletteEntry> entries = PaletteEntries();
    for (size_t p = 0; p < pages.size(); ++p) {
        auto* tab = new TToolButton(this);
        tab->SetParent(FTabs);
        tab->SetCaption(pages[p]);
        tab->SetStyle(tbsCheck);
        // Grouped check buttons act as tabs: pressing one lets the others up.
        tab->SetGrouped(true);
        tab->SetDown(p == 0);
        tab->SetOnClick([this, p](TObject*) { ShowPalettePage(int(p)); });
        auto* bar = new TToolBar(this);
        // The notebook was given the names in the order of pages, so p is the index of the same
        // page in both.
        bar->SetParent(FPages->GetPage(int(p)));
        bar->SetAlign(alClient);
        bar->SetImages(images);
        bar->SetButtonWidth(30);
        bar->SetButtonHeight(30);
        for (const TPaletteEntry& e : entries) {
            // Entries are passed over once for each page, which keeps their own order within it.
            if (e.Page != pages[p]) continue;
            TBitmap picture;
            GetPalettePicture(e.ClassName, &picture);
            auto* button = new TToolButton(this);
            button->SetParent(bar);
            button->SetStyle(tbsCheck);
            // Add returns the picture's place in the shared list, and that number is what ties the
            // button to its picture.
            button->SetImageIndex(images->Add(&picture));
            button->SetHint(e.ClassName);
            button->SetShowHint(true);
            button->SetOnClick([this, button](TObject*) { PaletteClick(button); });
            // Two maps for the two directions: PaletteClick goes from button to class,
            // PaletteButton from class to button. A class listed on two pages gets two buttons,
            // and the second map keeps the later one.
            FPaletteClasses[button] = e.ClassName;
            FPaletteButtons[e.ClassName] = button;
        }
    }
    ShowPalettePage(0);
}

void TDesignerWindow::BuildAlignBar() {
    auto* images = new TImageList(this);
    images->SetWidth(16);
    images->SetHeight(16);
    FAlignBar = new TToolBar(this);
    FAlignBar->SetParent(this);
    FAlignBar->SetAlign(alTop);
    FAlignBar->SetImages(images);
    FAlignBar->SetButtonWidth(23);
    FAlignBar->SetButtonHeight(22);
    FAlignBar->SetHeight(24);
    FAlignBar->SetTop(FPages->GetTop() + FPages->GetHeight());
    // The bar lays its buttons out by their Left: each new one goes last.
    int last = 0;
    for (const TAlignWay& way : kAlignWays) {
        // Copied for the handler below.
        const TDesignAlign h = way.How;
        // The lining up, the sizes and the spacing each a group of their own.
        if (h == daSameWidth || h == daSpaceAcross) {
            auto* gap = new TToolButton(this);
            gap->SetStyle(tbsSeparator);
            // Steps of 100 give an order, not final positions: six buttons at 100 to 600, a gap at
            // 700, the sizes at 800 and 900, a gap at 1000, the spacing at 1100 and 1200. Realign
            // then packs them. Left is set before the parent, so a button already has its place in
            // the order when it joins the bar.
            gap->SetLeft(last += 100);
            gap->SetParent(FAlignBar);
        }
        TBitmap picture;
        DrawAlignPicture(h, &picture);
        auto* button = new TToolButton(this);
        button->SetLeft(last += 100);
        button->SetParent(FAlignBar);
        button->SetImageIndex(images->Add(&picture));
        button->SetHint(WithoutAccelerator(way.Caption));
        button->SetShowHint(true);
        button->SetOnClick([this, h](TObject*) { AlignSelection(h); });
        FAlignButtons[h] = button;
    }
    FAlignBar->Realign();
}

// Says whether the selection is large enough for this way. Selected things that are not controls,
// and the form itself, do not count.
bool TDesignerWindow::CanAlign(TDesignAlign How) const {
    if (!FSession || !FSession->GetDesigner()) return false;
    TComponent* root = FSession->GetDesigner()->GetRoot();
    size_t controls = 0;
    for (TPersistent* p : FSession->GetDesigner()->GetSelections())
        if (auto* c = dynamic_cast<TControl*>(p); c && c != root) ++controls;
    // Lining up needs a second control to line up with. Spacing needs a third, since two controls
    // have a single gap and nothing to even out.
    return controls >= (How == daSpaceAcross || How == daSpaceDown ? 3u : 2u);
}

void TDesignerWindow::AlignSelection(TDesignAlign How) {
    // Checked again here, because a caller need not have come through a disabled item or button.
    // CanAlign also proves that session and designer exist.
    if (CanAlign(How)) FSession->GetDesigner()->AlignSelection(How);
}

// Has to run whenever the selection changes; ShowSelection does that.
void TDesignerWindow::UpdateAlignment() {
    for (const TAlignWay& way : kAlignWays) {
        const bool can = CanAlign(way.How);
        FAlignItems[way.How]->SetEnabled(can);
        if (FAlignBar) FAlignButtons[way.How]->SetEnabled(can);
    }
}

// Called through the designer's OnContextMenu hook, which AttachDesigner sets, so a session with a
// form is there. Builds the menu afresh on each call, from the control clicked, the selection and
// the clipboard of that moment.
void TDesignerWindow::FormContextMenu(TControl* Target, TPoint Screen) {
    THostDesigner* designer = FSession->GetDesigner();
    TComponent* root = designer->GetRoot();
    // The chosen item runs before Popup returns: the menu lives no longer.
    TPopupMenu menu(nullptr);
    auto item = [&menu](TMenuItem* Parent, const std::string& Caption, bool Enabled, std::function<void()> Action) {
        auto* i = new TMenuItem(&menu);
        i->SetCaption(Caption);
        i->SetEnabled(Enabled);
        if (Action) i->SetOnClick([Action](TObject*) { Action(); });
        Parent->Add(i);
        return i;
    };
    TMenuItem* items = menu.GetItems();
    // The component editor's verbs first; it lives while the menu is up.
    std::unique_ptr<TComponentEditor> editor;
    // The form itself gets no verbs, nor does a null Target, for which the cast gives null.
    if (auto* c = dynamic_cast<TComponent*>(Target); c && c != root) editor = CreateComponentEditor(c, designer);
    const int verbs = editor ? editor->GetVerbCount() : 0;
    for (int i = 0; i < verbs; ++i) {
        // The handler holds a plain pointer; it stays good because editor is destroyed after Popup
        // has returned.
        TComponentEditor* e = editor.get();
        item(items, e->GetVerb(i), true, [e, i] { e->ExecuteVerb(i); });
    }
    if (verbs > 0) item(items, "-", true, nullptr);
    // Cut and Copy need at least one selected component that the form owns. The form itself, or an
    // object that is no component, does not enable them.
    bool selected = false;
    for (TPersistent* p : designer->GetSelections())
        if (auto* c = dynamic_cast<TComponent*>(p); c && c != root && c->Owner() == root) selected = true;
    // A paste goes into the container right-clicked (or the form), on the grid there.
    TWinControl* into = static_cast<TWinControl*>(static_cast<TCustomForm*>(root));
    // The control clicked takes the paste if it can hold controls and exactly one thing is
    // selected. Otherwise the form takes it.
    if (auto* w = dynamic_cast<TWinControl*>(Target);
        w && w != into && designer->GetSelections().size() == 1 && w->GetControlStyle().Contains(csAcceptsControls))
        into = w;
    const TPoint at = into->ScreenToClient(Screen);
    // Kept in a member because the posted paste is handled after this method, with its locals, is
    // gone. The point is turned into the container's own coordinates first, so that it snaps to
    // the grid there.
    FPasteAt = TPoint(designer->Snap(at.X, true), designer->Snap(at.Y, true));
    item(items, "Cu&t", selected, [this] { PostMessage(this, CM_FORMCOMMAND, fcCut, 0); });
    item(items, "&Copy", selected, [this] { PostMessage(this, CM_FORMCOMMAND, fcCopy, 0); });
    // Any text enables the item. Whether it describes components shows when PasteSelection tries
    // it.
    item(items, "&Paste", !GetClipboardText().empty(), [this] { PostMessage(this, CM_FORMCOMMAND, fcPaste, 0); });
    item(items, "-", true, nullptr);
    TMenuItem* align = item(items, "&Align", true, nullptr);
    for (const TAlignWay& way : kAlignWays) {
        const TDesignAlign h = way.How;
        item(align, way.Caption, CanAlign(h), [this, h] { AlignSelection(h); });
    }
    menu.Popup(Screen.X, Screen.Y);
}

// Changing the page also disarms the chosen class; otherwise the next press on the form would drop
// a class whose button is out of sight.
void TDesignerWindow::ShowPalettePage(int Index) {
    FPages->SetPageIndex(Index);
    ReleasePalette();
}

// Null for a class that has no button.
TToolButton* TDesignerWindow::PaletteButton(const std::string& ClassName) const {
    auto it = FPaletteButtons.find(ClassName);
    return it == FPaletteButtons.end() ? nullptr : it->second;
}

void TDesignerWindow::PaletteClick(TToolButton* Button) {
    // A check button is down once clicked: that class drops with the next
    // press on the form; clicked again, it lets go.
    const bool armed = Button->GetDown();
    ReleasePalette();
    // Without a designer there is nothing to arm, and the button stays up.
    if (!armed || !FSession || !FSession->GetDesigner()) return;
    Button->SetDown(true);
    FSession->GetDesigner()->ArmDrop(FPaletteClasses[Button]);
}

void TDesignerWindow::ReleasePalette() {
    for (auto& [button, name] : FPaletteClasses) button->SetDown(false);
    // An empty class name takes the armed drop back. The OnDropped hook comes here too, so one
    // click on the palette is good for one drop.
    if (FSession && FSession->GetDesigner()) FSession->GetDesigner()->ArmDrop({});
}

// The session is not owned and must outlive the window, whose destructor still reaches into it. It
// must not be null.
void TDesignerWindow::SetSession(TDesignSession* Session) {
    FSession = Session;
    if (!FSession->HasForm()) {
        FSession->NewForm("TForm1", "Form1");
        // A new form opens beside the designer window.
        FSession->GetForm()->SetBounds(GetLeft() + GetWidth() + 8, GetTop(), 480, 360);
        // Making and placing the blank form is not the user's change. Without these two calls,
        // closing an untouched form would ask about saving, and Undo would have something to take
        // back.
        FSession->GetDesigner()->ResetModified();
        FSession->ClearUndo();
    }
    AttachDesigner();
}

// Stores the values even without a designer, because AttachDesigner hands them to the next one.
// The marks on the sizes are set by comparing: only the item whose size equals Size is checked.
void TDesignerWindow::SetGrid(int Size, bool Snap) {
    FGridSize = Size;
    FSnap = Snap;
    FSnapItem->SetChecked(Snap);
    for (auto& [size, i] : FGridItems) i->SetChecked(size == Size);
    if (FSession && FSession->GetDesigner()) {
        FSession->GetDesigner()->SetGridSize(Size);
        FSession->GetDesigner()->SetSnapToGrid(Snap);
    }
}

void TDesignerWindow::SetShowGrid(bool Show) {
    FShowGrid = Show;
    FShowGridItem->SetChecked(Show);
    if (FSession && FSession->GetDesigner()) FSession->GetDesigner()->SetShowGrid(Show);
}

// An empty name from the session means there is nothing to undo or redo, so it both disables the
// item and leaves its caption bare. A name is appended: "Paste" would give "&Undo Paste".
void TDesignerWindow::UpdateEditMenu() {
    const std::string undo = FSession ? FSession->UndoName() : std::string();
    const std::string redo = FSession ? FSession->RedoName() : std::string();
    FUndoItem->SetCaption(undo.empty() ? "&Undo" : "&Undo " + undo);
    FUndoItem->SetEnabled(!undo.empty());
    FRedoItem->SetCaption(redo.empty() ? "&Redo" : "&Redo " + redo);
    FRedoItem->SetEnabled(!redo.empty());
}

void TDesignerWindow::WndProc(TMessage& Message) {
    if (Message.Msg == CM_FORMSHORTCUT) {
        // The shift state was packed into LParam as bits by the OnShortCut hook and is unpacked
        // here. IsShortCut then looks the key up as if it had been pressed in this window.
        IsShortCut(uint16_t(Message.WParam), TShiftState::FromBits(uint64_t(Message.LParam)));
        return;
    }
    // Tab, Escape and the arrows reach the window as dialog keys first.
    if (Message.Msg == CM_DIALOGKEY &&
        ForwardDesignerKey(uint16_t(Message.WParam), TShiftState::FromBits(uint64_t(Message.LParam)))) {
        // A non-zero result reports the dialog key as handled, so it does not also move the focus
        // or press a button here.
        Message.Result = 1;
        return;
    }
    if (Message.Msg == CM_FORMCOMMAND) {
        switch (Message.WParam) {
        case fcCut: CutSelection(); break;
        case fcCopy: CopySelection(); break;
        // The place was worked out when the context menu opened. The Edit menu's Paste passes
        // none.
        case fcPaste: PasteSelection(FPasteAt); break;
        default: break;
        }
        return;
    }
    TForm::WndProc(Message);
}

// Gives the designed form a key pressed in this window, and returns whether it did. A false return
// leaves the key to its usual handling here.
bool TDesignerWindow::ForwardDesignerKey(uint16_t Key, TShiftState Shift) {
    if (!FSession || !FSession->GetForm()) return false;
    // Any other key stays in this window.
    static const uint16_t designerKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_TAB, VK_DELETE, VK_ESCAPE};
    if (std::find(std::begin(designerKeys), std::end(designerKeys), Key) == std::end(designerKeys)) return false;
    // Where the window's own control takes the key, it keeps it: typing in
    // the inspector's value, and its plain Up and Down between rows.
    TControl* focused = ::FindControl(GetFocus());
    // While the value edit or its list has the focus, it keeps all of these keys, Tab, Escape and
    // Delete included.
    if (focused && (focused == FInspector->GetValueEdit() || focused == FInspector->GetValueList())) return false;
    const bool modified = Shift.Contains(ssCtrl) || Shift.Contains(ssShift);
    // With Ctrl or Shift held, Up and Down still go to the form.
    if (focused == FInspector && (Key == VK_UP || Key == VK_DOWN) && !modified) return false;
    // Perform calls the form's message handling directly, so the key has been dealt with on
    // return. LParam carries the shift bits, not the flags of a keyboard message.
    FSession->GetForm()->Perform(WM_KEYDOWN, Key, intptr_t(Shift.Bits()));
    return true;
}

void TDesignerWindow::KeyDown(uint16_t& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // Comes after the inherited handling: if that has set Key to 0, it is no longer among the
    // designer's keys and is not forwarded. Clearing it here keeps the focused control from acting
    // on it as well.
    if (ForwardDesignerKey(Key, Shift)) Key = 0;
}

// Connects the window again after undo, redo or paste. False for Place keeps the session's
// selection and leaves the window where it is; ShowSelection then refills the inspector, which the
// caller emptied.
void TDesignerWindow::Reattach() {
    AttachDesigner(false);
    ShowSelection();
    UpdateEditMenu();
}

bool TDesignerWindow::Undo() {
    // An empty name means nothing to undo. Leaving now matters, because the steps below empty the
    // inspector.
    if (!FSession || FSession->UndoName().empty()) return false;
    // The inspector lets go of the old form's objects before they go.
    FInspector->Inspect(nullptr, nullptr);
    FSession->Undo();
    Reattach();
    return true;
}

bool TDesignerWindow::Redo() {
    if (!FSession || FSession->RedoName().empty()) return false;
    // Emptied first for the same reason as in Undo.
    FInspector->Inspect(nullptr, nullptr);
    FSession->Redo();
    Reattach();
    return true;
}

// Ctrl+X is a menu shortcut, so it arrives here even while text is being edited in the inspector.
// The edit is asked first; without that, the shortcut would cut components instead of the selected
// text.
bool TDesignerWindow::CutSelection() {
    if (TEdit* edit = FInspector->GetValueEdit(); edit->GetVisible() && edit->Focused()) {
        SetClipboardText(edit->GetSelText());
        edit->SetSelText({});
        return true;
    }
    try {
        FSession->Cut();
    } catch (const EDesignError&) {
        return false;  // nothing selected
    }
    return true;
}

bool TDesignerWindow::CopySelection() {
    if (TEdit* edit = FInspector->GetValueEdit(); edit->GetVisible() && edit->Focused()) {
        SetClipboardText(edit->GetSelText());
        return true;
    }
    try {
        FSession->Copy();
    } catch (const EDesignError&) {
        return false;
    }
    return true;
}

// At is the top left for the copies; without it the session chooses the place. As with Cut, an
// inspector edit that has the focus takes the text itself.
bool TDesignerWindow::PasteSelection(std::optional<TPoint> At) {
    if (TEdit* edit = FInspector->GetValueEdit(); edit->GetVisible() && edit->Focused()) {
        edit->SetSelText(GetClipboardText());
        return true;
    }
    FInspector->Inspect(nullptr, nullptr);
    bool pasted = true;
    try {
        FSession->Paste(At);
    } catch (const EDesignError&) {
        // Text that is no components is no error of the user's form.
        pasted = false;
    }
    // Runs after a refused paste too, because the inspector has been emptied by then and must be
    // filled again.
    Reattach();
    return pasted;
}

// Must run each time the session may have a new form or designer. Place selects the form and moves
// the window beside it, which suits a form just opened but would lose the selection after an undo.
void TDesignerWindow::AttachDesigner(bool Place) {
    THostDesigner* designer = FSession->GetDesigner();
    designer->SetGridSize(FGridSize);
    designer->SetSnapToGrid(FSnap);
    designer->SetShowGrid(FShowGrid);
    designer->OnSelectionChanged = [this] { ShowSelection(); };
    designer->OnModified = [this] {
        FInspector->UpdateValues();
        ShowSelectionName();  // a rename shows at once
        UpdateCaption();
        UpdateEditMenu();
    };
    // The window's shortcuts work on the designed form too.
    designer->OnShortCut = [this](uint16_t Key, TShiftState Shift) {
        // The hook answers true before the key has been looked up, since IsShortCut runs when the
        // message arrives.
        PostMessage(this, CM_FORMSHORTCUT, Key, intptr_t(Shift.Bits()));
        return true;
    };
    designer->OnDropped = [this] { ReleasePalette(); };
    designer->OnContextMenu = [this](TControl* Target, TPoint Screen) { FormContextMenu(Target, Screen); };
    // Left, Top, Width and Height follow a drag as it goes.
    designer->OnBoundsChanging = [this] { FInspector->UpdateValues(); };
    TForm* form = FSession->GetForm();
    // Closing the designed form's window is closing the designer.
    form->SetOnCloseQuery([this](TObject*, bool& CanClose) {
        // The designed form never closes by itself. The request is turned into closing this
        // window, whose CloseQuery asks about unsaved changes.
        CanClose = false;
        Close();
    });
    // Comes after the hooks are set, so that ShowSelection can hear of the new selection.
    if (Place) designer->SelectComponent(form);
    form->ShowDesigned();
    if (Place) PlaceBesideForm();
    UpdateCaption();
    UpdateEditMenu();
}

void TDesignerWindow::PlaceBesideForm() {
    // The form stays where its file puts it; the window moves to its left
    // when there is room, else to its right, else to the screen's side with
    // more room.
    const TForm* form = FSession->GetForm();
    const int gap = 8, w = GetWidth(), sw = Screen->GetWidth(), sh = Screen->GetHeight();
    const int formLeft = form->GetLeft(), formRight = form->GetLeft() + form->GetWidth();
    int left = 0;
    // With the window 340 wide on a screen of 1920: a form at 400 puts it at 400 - 8 - 340 = 52. A
    // form from 100 to 580 leaves no room on its left, so it goes to 588. A form from 100 to 1800
    // leaves neither side enough; 120 on the right is more than 100, so it goes to 1920 - 340 =
    // 1580 and overlaps.
    if (formLeft - gap - w >= 0) left = formLeft - gap - w;
    else if (formRight + gap + w <= sw) left = formRight + gap;
    else left = formLeft >= sw - formRight ? 0 : sw - w;
    // The inner max keeps the upper limit from falling below 0, which clamp does not allow. On a
    // screen lower than the window the top becomes 0.
    const int top = std::clamp(form->GetTop(), 0, std::max(0, sh - GetHeight()));
    SetBounds(left, top, w, GetHeight());
}

void TDesignerWindow::ShowSelection() {
    const std::vector<TPersistent*> selection = FSession->GetDesigner()->GetSelections();
    // Goes first, because ShowSelectionName reads the instance from the inspector.
    FInspector->Inspect(FSession->GetDesigner(), selection);
    ShowSelectionName();
    UpdateAlignment();
}

void TDesignerWindow::ShowSelectionName() {
    TPersistent* shown = FInspector->GetInstance();
    const size_t count = FSession && FSession->GetDesigner() ? FSession->GetDesigner()->GetSelections().size() : 0;
    // Several components show their number, one shows as "Button1: TButton". An empty inspector
    // leaves the label blank.
    if (shown && count > 1) FSelectionLabel->SetCaption(IntToStr(int(count)) + " components selected");
    else FSelectionLabel->SetCaption(shown ? shown->GetNamePath() + ": " + shown->ClassName() : std::string(" "));
}

// Gives "qxdesign - Form1 (main.form) *": the file part appears once the form has a file name, the
// star while there are unsaved changes.
void TDesignerWindow::UpdateCaption() {
    std::string caption = "qxdesign - " + FSession->GetForm()->GetName();
    if (!FSession->GetFileName().empty()) caption += " (" + FSession->GetFileName() + ")";
    if (FSession->GetModified()) caption += " *";
    SetCaption(caption);
}

// True means the caller may go on and let the current form go. It asks only when there are
// changes.
bool TDesignerWindow::ConfirmDiscard() {
    if (!FSession || !FSession->GetModified()) return true;
    const std::string name = FSession->GetFileName().empty() ? FSession->GetForm()->GetName() : FSession->GetFileName();
    switch (MessageDlg("Save changes to " + name + "?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0)) {
    // A save that fails, or whose file dialog is cancelled, returns false and so stops the closing
    // or opening that asked.
    case mrYes: return SaveFile();
    case mrNo: return true;
    default: return false;
    }
}

bool TDesignerWindow::OpenFile() {
    if (!ConfirmDiscard()) return false;
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Open form");
    dialog.SetFilter(kFormFilter);
    dialog.SetOptions({ofHideReadOnly, ofFileMustExist, ofPathMustExist, ofEnableSizing});
    if (!dialog.Execute()) return false;
    // The inspector lets go of the old form's objects before they go.
    FInspector->Inspect(nullptr, nullptr);
    try {
        FSession->OpenForm(dialog.GetFileName());
    } catch (const std::exception& e) {
        MessageDlg(dialog.GetFileName() + ": " + e.what(), mtError, {mbOK}, 0);
        // The inspector was emptied before the attempt, so after a failure it is filled again from
        // the session's designer.
        ShowSelection();
        return false;
    }
    AttachDesigner();
    return true;
}

bool TDesignerWindow::SaveFile() {
    // A form without a file name has to be given one first. SaveFileAs does the whole save in that
    // case.
    if (FSession->GetFileName().empty()) return SaveFileAs();
    try {
        FSession->Save(FSession->GetFileName());
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, {mbOK}, 0);
        // The message has told the user; false tells ConfirmDiscard that the changes are not on
        // disk.
        return false;
    }
    UpdateCaption();
    return true;
}

bool TDesignerWindow::SaveFileAs() {
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("Save form as");
    dialog.SetFilter(kFormFilter);
    // Added to a name typed without an extension, so that the file matches the filter.
    dialog.SetDefaultExt("form");
    dialog.SetFileName(FSession->GetFileName());
    dialog.SetOptions({ofHideReadOnly, ofOverwritePrompt, ofPathMustExist, ofEnableSizing});
    if (!dialog.Execute()) return false;
    try {
        FSession->Save(dialog.GetFileName());
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, {mbOK}, 0);
        return false;
    }
    // Read again because the file name and the mark for changes may both differ after the save.
    UpdateCaption();
    return true;
}

// The question comes first, and a Cancel there ends the matter before the inherited check is
// reached.
bool TDesignerWindow::CloseQuery() { return ConfirmDiscard() && TForm::CloseQuery(); }

// Session must live until this returns, because the window's destructor, which runs as Run ends,
// still clears its hooks in it.
int RunDesignerWindow(TDesignSession& Session) {
    TDesignerWindow* window = nullptr;
    Application->CreateForm(window);
    // Before Run, so that the window has its form and hooks when the first message is handled.
    window->SetSession(&Session);
    // Run frees the application's forms as it ends, the window with them.
    Application->Run();
    return 0;
}

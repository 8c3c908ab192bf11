// The designer window: the component palette (a tab a page, a button a
// component with its picture: click it, then the form, to drop one), the
// object inspector of the selection, and the File menu. The designed form
// is a window of its own, in design mode, with grab handles, a grid and the
// designer's keys; the Edit menu undoes and redoes each change.
#pragma once

#include "design/formdesigner.h"
#include "windows/forms.h"

#include <map>
#include <optional>
#include <string>

class TDesignSession;
class TInspector;
class TLabel;
class TMenuItem;
class TNotebook;
class TToolBar;
class TToolButton;

class TDesignerWindow : public TForm {
    QX_CLASS(TDesignerWindow)
public:
    explicit TDesignerWindow(TComponent* AOwner);
    ~TDesignerWindow() override;

    // Designs the session's form, or a new one when it has none.
    void SetSession(TDesignSession* Session);
    TDesignSession* GetSession() const { return FSession; }

    // The palette button of a class; none when the palette lacks it.
    TToolButton* PaletteButton(const std::string& ClassName) const;
    TToolBar* GetPaletteTabs() const { return FTabs; }
    TNotebook* GetPalettePages() const { return FPages; }
    TInspector* GetInspector() const { return FInspector; }
    TLabel* GetSelectionLabel() const { return FSelectionLabel; }
    TMenuItem* GetOpenItem() const { return FOpenItem; }
    TMenuItem* GetSaveItem() const { return FSaveItem; }
    TMenuItem* GetSaveAsItem() const { return FSaveAsItem; }
    TMenuItem* GetExitItem() const { return FExitItem; }
    TMenuItem* GetUndoItem() const { return FUndoItem; }
    TMenuItem* GetRedoItem() const { return FRedoItem; }
    TMenuItem* GetAlignItem(TDesignAlign How) const { return FAlignItems.at(How); }
    // The alignment tool bar: a button an alignment, with its name as hint.
    TToolBar* GetAlignBar() const { return FAlignBar; }
    TToolButton* GetAlignButton(TDesignAlign How) const { return FAlignButtons.at(How); }
    // Lining up takes two selected controls, spacing them evenly three.
    bool CanAlign(TDesignAlign How) const;
    void AlignSelection(TDesignAlign How);
    TMenuItem* GetSnapItem() const { return FSnapItem; }
    TMenuItem* GetShowGridItem() const { return FShowGridItem; }
    // Options: the grid's step and whether moves and sizes snap to it; kept
    // for every form the window designs.
    void SetGrid(int Size, bool Snap);
    void SetShowGrid(bool Show);

    // Edit menu: false when there was nothing to do.
    bool Undo();
    bool Redo();
    // The selected components through the system clipboard; in the
    // inspector's value edit, its text.
    bool CutSelection();
    bool CopySelection();
    // At: where the copies' top left lands on the container pasted into.
    bool PasteSelection(std::optional<TPoint> At = std::nullopt);

    // File menu. Each is false when nothing happened (cancelled or failed).
    bool OpenFile();
    bool SaveFile();
    bool SaveFileAs();
    // A modified form asks to be saved first: Yes saves, No discards,
    // Cancel (or a failed save) keeps it open; false then.
    bool ConfirmDiscard();
    // Closing the window asks the same.
    bool CloseQuery() override;

protected:
    void WndProc(TMessage& Message) override;
    // The designer's keys pressed in this window go to the designed form.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    void BuildMenu();
    void UpdateEditMenu();
    // After an undo or a redo, the form is a new one.
    void Reattach();
    void BuildPalette();
    void BuildAlignBar();
    // A designer's key pressed in this window, run on the designed form;
    // false when it is not one or the focused control here takes it.
    bool ForwardDesignerKey(uint16_t Key, TShiftState Shift);
    // Enables what the selection allows: the Align menu and tool bar.
    void UpdateAlignment();
    // The form's context menu: the component editor's verbs, the clipboard
    // and the alignments; a paste lands at the point right-clicked.
    void FormContextMenu(TControl* Target, TPoint Screen);
    void ShowPalettePage(int Index);
    void PaletteClick(TToolButton* Button);
    void ReleasePalette();
    void AttachDesigner(bool Place = true);
    void ShowSelection();
    void ShowSelectionName();
    void UpdateCaption();
    // Puts the window beside the designed form, not over it.
    void PlaceBesideForm();

    TDesignSession* FSession = nullptr;
    TToolBar* FTabs = nullptr;
    TNotebook* FPages = nullptr;
    TInspector* FInspector = nullptr;
    TLabel* FSelectionLabel = nullptr;
    TMenuItem *FOpenItem = nullptr, *FSaveItem = nullptr, *FSaveAsItem = nullptr, *FExitItem = nullptr;
    TMenuItem *FUndoItem = nullptr, *FRedoItem = nullptr;
    std::map<TDesignAlign, TMenuItem*> FAlignItems;
    TToolBar* FAlignBar = nullptr;
    std::map<TDesignAlign, TToolButton*> FAlignButtons;
    TPoint FPasteAt;
    TMenuItem* FSnapItem = nullptr;
    TMenuItem* FShowGridItem = nullptr;
    std::map<int, TMenuItem*> FGridItems;
    int FGridSize = 8;
    bool FSnap = true;
    bool FShowGrid = true;
    std::map<TToolButton*, std::string> FPaletteClasses;
    std::map<std::string, TToolButton*> FPaletteButtons;
};

// Shows the designer window on the session's form and runs until it closes;
// returns the program's exit status.
int RunDesignerWindow(TDesignSession& Session);

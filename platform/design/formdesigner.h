// The form designer of one form: selection, dropping and deleting
// components, the mouse of a designed form (select, move, double click, verbs)
// and the modified notice.
#pragma once

#include "design/designintf.h"
#include "windows/forms.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Lining up a selection of controls with its first one, or spacing them.
enum TDesignAlign { daLefts, daRights, daTops, daBottoms, daCentresAcross, daCentresDown, daSameWidth,
                    daSameHeight, daSpaceAcross, daSpaceDown };

// The eight grab handles around a selected control, clockwise from the top left.
enum TGrabPosition { gpTopLeft, gpTop, gpTopRight, gpRight, gpBottomRight, gpBottom, gpBottomLeft, gpLeft };

class TFormDesigner : public IDesigner {
public:
    // Puts Root in design mode and becomes its designer.
    explicit TFormDesigner(TCustomForm* Root);
    ~TFormDesigner() override;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // IDesignerNotify. A form being read is not modified by its reading.
    void Modified() override;
    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
    void PaintGrid(TCanvas* Canvas) override;

    // IDesigner.
    void SelectComponent(TPersistent* Instance) override;
    std::vector<TPersistent*> GetSelections() override { return FSelection; }
    TComponent* GetRoot() override { return FRoot; }
    TComponent* CreateComponent(const std::string& ClassName, TWinControl* Parent, const TRect& Bounds) override;
    void DeleteSelection() override;

    // Several selected at once; the first is the one the inspector shows.
    void SetSelection(const std::vector<TPersistent*>& Instances);
    // Shift+click: adds Instance, or takes it out when it is selected.
    void ToggleSelection(TPersistent* Instance);
    bool IsSelected(TPersistent* Instance) const;

    // Moves and sizes snap to a grid of this step unless Ctrl is held.
    int GetGridSize() const { return FGridSize; }
    void SetGridSize(int Value);
    bool GetSnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool Value) { FSnapToGrid = Value; }
    // Value to the nearest step of the grid when Snapping and snapping is on.
    int Snap(int Value, bool Snapping) const;
    // The grid's dots on the form, a point at every step from its origin.
    bool GetShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    // Gives a designed control new bounds, never below 1 x 1, and keeps its
    // handles on it; the change counts as one only once Modified is called.
    void SetControlBounds(TControl* Control, TRect Bounds);
    // The arrow keys: moves the selected controls by DX, DY, or with Size
    // moves their right and bottom edges.
    void NudgeSelection(int DX, int DY, bool Size);
    // Aligns the selected controls with the first one selected (spacing
    // keeps the outermost two where they are); one change.
    void AlignSelection(TDesignAlign How);
    // Tab: the control after the selected one in creation order (the first
    // after the last).
    void SelectNextControl(bool Forward = true);
    // Escape: the parent of the selected control.
    void SelectParent();
    // The rubber band: selects the controls of Parent (the form or a
    // control that holds others) that Band, in Parent's client area,
    // touches; Parent itself when it touches none.
    void SelectTouched(TWinControl* Parent, const TRect& Band);
    // A handle of a selected control; none when it is not selected.
    TControl* GrabHandle(TControl* Control, TGrabPosition Position) const;

    // The name a new component of the class gets: the class without its T
    // and the first number free on the form ("QXBar1").
    std::string UniqueName(const std::string& ClassName) const;
    int GetModifiedCount() const { return FModifiedCount; }
    // What the next Modified did, for an undo history ("Move QXBar1"); taken
    // by it. Without one, a change is named after the selection.
    void SetStepName(const std::string& Name) { FStepName = Name; }
    std::string TakeStepName();
    void ResetModified() { FModifiedCount = 0; }

    // A key the designer has no use for (Ctrl+Z ...): a window's menu may.
    std::function<bool(uint16_t Key, TShiftState Shift)> OnShortCut;
    // Heard by a designer window.
    std::function<void()> OnModified;
    std::function<void()> OnSelectionChanged;
    // While a drag moves or sizes a control, at each step; Modified follows at its end.
    std::function<void()> OnBoundsChanging;

    class TGrabHandle;

private:
    friend class TGrabHandle;
    // The component a message of Sender stands for: Sender or its nearest
    // parent that the form owns.
    TControl* Designed(TControl* Sender) const;
    void PopupVerbs(TComponent* Component, TPoint Screen);
    void Forget(TPersistent* Instance);
    void SelectionChanged();
    // Puts the handles around each selected control (after it moved or sized).
    void PlaceHandles();
    std::vector<TControl*> SelectedControls() const;

    class TWatch;
    TCustomForm* FRoot;
    std::vector<TPersistent*> FSelection;
    std::unique_ptr<TWatch> FWatch;
    int FModifiedCount = 0;
    std::string FStepName;
    // A press the control itself takes (its design hit test said so): the
    // moves and the release that follow go to it too.
    TControl* FPassing = nullptr;
    // A press that selected a control: moving drags it.
    TControl* FMoving = nullptr;
    TPoint FMoveFrom;
    TRect FMoveStart;
    std::vector<std::pair<TControl*, TRect>> FMoveStarts;
    bool FMoved = false;
    int FGridSize = 8;
    bool FSnapToGrid = true;
    bool FShowGrid = true;
    struct THandles {
        TControl* Control;
        std::array<TGrabHandle*, 8> Handles{};
    };
    std::vector<THandles> FHandles;
    // A press on the form (or Ctrl and a press in a container) drags a band.
    TWinControl* FBanding = nullptr;
    TPoint FBandFrom;
    std::array<TControl*, 4> FBand{};
    void ShowBand(const TRect& Screen);
    void HideBand();
};

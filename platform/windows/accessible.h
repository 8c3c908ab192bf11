// What an owner-drawn control tells assistive technology about its parts: a
// tree of nodes in the platform's own terms, built on request from the
// control's current state. The platform turns it into the desktop's
// accessibility objects, so the controls never see the toolkit underneath.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <string>
#include <vector>

class TWinControl;

enum TAccessRole {
    arClient,       // the control itself when nothing more specific fits
    arGrouping,
    arButton,
    arPageTabList,
    arPageTab,
    arList,
    arListItem,
    arTable,
    arCell,
    arColumn,
    arTree,
    arTreeItem,
    arStaticText,
};

using TAccessStates = uint32_t;
constexpr TAccessStates asSelected = 1u << 0;
constexpr TAccessStates asSelectable = 1u << 1;
constexpr TAccessStates asFocused = 1u << 2;
constexpr TAccessStates asFocusable = 1u << 3;
constexpr TAccessStates asChecked = 1u << 4;
constexpr TAccessStates asCheckable = 1u << 5;
constexpr TAccessStates asExpanded = 1u << 6;
constexpr TAccessStates asCollapsed = 1u << 7;
constexpr TAccessStates asExpandable = 1u << 8;
constexpr TAccessStates asInvisible = 1u << 9;
constexpr TAccessStates asUnavailable = 1u << 10;
constexpr TAccessStates asPressed = 1u << 11;

struct TAccessNode {
    TAccessRole Role = arClient;
    std::string Name;
    std::string Description;
    std::string Value;
    TRect Bounds{0, 0, 0, 0};  // client coordinates of the control
    TAccessStates States = 0;
    int Level = 0;  // depth of a tree item, 1 for a root; 0 elsewhere
    std::vector<TAccessNode> Children;

    TAccessNode& Add(TAccessRole ARole, std::string AName, const TRect& ABounds, TAccessStates AStates = 0) {
        Children.push_back(TAccessNode{ARole, std::move(AName), {}, {}, ABounds, AStates, 0, {}});
        return Children.back();
    }
};

// The place of a part in its control's tree: child indexes from the root.
using TAccessPath = std::vector<int>;

enum TAccessEvent { aeFocus, aeSelection, aeStateChanged, aeNameChanged, aeReorder };

// Tells assistive technology (when any listens) that a part changed; an
// empty path is the control itself.
void NotifyAccessible(TWinControl* Control, TAccessEvent Event, const TAccessPath& Path = {});

// After input reached an owner-drawn window, or when a change that input
// started ends later (an animated switch's last frame): tells assistive
// technology (when any listens) which of its parts took the focus or the
// selection since it was last told.
void AccessibleInputDone(TWinControl* Window);

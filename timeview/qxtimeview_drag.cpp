// Dragging from the zones: working-hours lines, item edges and whole items.
#include "qxtimeview.h"

bool TQXTimeView::HandleOperation(int, int) { return false; }

void TQXTimeView::BeginWorkDrag(bool) {}

void TQXTimeView::BeginEdgeDrag(bool) {}

void TQXTimeView::BeginItemDrag() {
    FDraggingItemBody = true;
    FEditPending = false;
    KillEditTimer();
}

void TQXTimeView::EndEdgeAndWorkDrags() {}

void TQXTimeView::ForgetDraggedItem(TQXTimeViewItem*) {}

void TQXTimeView::ForgetDraggedDay(TQXTimeviewDay*) {}

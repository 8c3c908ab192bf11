/*
 * Builds the bars that the tests work on: a hosted bar has its animation turned off and is then
 * filled, with item captions restarting at "I0" in each group.
 */
#include "bartest.h"

void Fill(TQXBar* Bar, int Groups, int ItemsPerGroup) {
    for (int g = 0; g < Groups; ++g) {
        TQXBarGroup* group = Bar->GetGroups()->Add("G" + std::to_string(g));
        for (int i = 0; i < ItemsPerGroup; ++i) group->GetItems()->Add("I" + std::to_string(i), i);
    }
}

THosted<TQXBar> MakeBar(int ClientWidth, int ClientHeight, int Groups, int ItemsPerGroup) {
    THosted<TQXBar> h = Host<TQXBar>(ClientWidth, ClientHeight);
    h->SetName("Bar1");
    h->SetAnimationStyle(asNone);
    Fill(h.Control, Groups, ItemsPerGroup);
    return h;
}

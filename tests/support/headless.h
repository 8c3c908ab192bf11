// While it lives, dialogs and modal forms answer from TDialogAnswers' queue
// instead of showing (nothing queued: cancelled); the queue starts and ends
// empty.
#pragma once

#include "stdctrls/dialogs.h"

struct THeadlessDialogs {
    THeadlessDialogs() {
        TDialogAnswers::Clear();
        TDialogAnswers::SetHeadless(true);
    }
    ~THeadlessDialogs() {
        TDialogAnswers::Clear();
        TDialogAnswers::SetHeadless(false);
    }
    THeadlessDialogs(const THeadlessDialogs&) = delete;
    THeadlessDialogs& operator=(const THeadlessDialogs&) = delete;
};

#include "core/threads.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

const std::thread::id gMainThreadId = std::this_thread::get_id();

struct SyncRequest {
    TThreadMethod Method;
    std::exception_ptr Error;
    bool Done = false;
};

std::mutex gSyncMutex;
std::condition_variable gSyncQueued;  // a request was queued, or a thread finished
std::condition_variable gSyncDone;    // a request ran
std::deque<SyncRequest*> gSyncQueue;
std::function<void()> gWakeMainThread;
std::atomic<int> gRunning{0};  // threads started whose Execute has not returned

}  // namespace

int RunningThreadCount() { return gRunning.load(); }

struct TThread::State {
    std::thread Worker;
    // Held by Start while it publishes Worker; the worker takes it before its
    // first step, so a run that ends (and frees the object) at once still
    // finds the thread published.
    std::mutex StartLock;
    std::atomic<bool> Terminated{false};
    std::atomic<bool> Finished{false};
    bool Started = false;
};

void SetWakeMainThread(std::function<void()> Wake) {
    std::lock_guard<std::mutex> lock(gSyncMutex);
    gWakeMainThread = std::move(Wake);
}

bool TThread::IsMainThread() { return std::this_thread::get_id() == gMainThreadId; }

bool CheckSynchronize(int TimeoutMs) {
    if (!TThread::IsMainThread()) return false;
    std::unique_lock<std::mutex> lock(gSyncMutex);
    if (gSyncQueue.empty() && TimeoutMs > 0)
        gSyncQueued.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [] { return !gSyncQueue.empty(); });
    if (gSyncQueue.empty()) return false;
    while (!gSyncQueue.empty()) {
        SyncRequest* req = gSyncQueue.front();
        gSyncQueue.pop_front();
        lock.unlock();
        try {
            req->Method();
        } catch (...) {
            req->Error = std::current_exception();
        }
        lock.lock();
        req->Done = true;
        gSyncDone.notify_all();
    }
    return true;
}

void TThread::Synchronize(TThread*, const TThreadMethod& Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    SyncRequest req;
    req.Method = Method;
    std::function<void()> wake;
    {
        std::unique_lock<std::mutex> lock(gSyncMutex);
        gSyncQueue.push_back(&req);
        wake = gWakeMainThread;
    }
    gSyncQueued.notify_all();
    if (wake) wake();
    {
        std::unique_lock<std::mutex> lock(gSyncMutex);
        gSyncDone.wait(lock, [&] { return req.Done; });
    }
    if (req.Error) std::rethrow_exception(req.Error);
}

TThread::TThread(bool CreateSuspended) : FState(std::make_shared<State>()) {
    if (!CreateSuspended) Start();
}

TThread::~TThread() {
    if (FState->Started && FState->Worker.joinable()) {
        if (FState->Worker.get_id() == std::this_thread::get_id()) {
            FState->Worker.detach();  // freeing itself at the end of its run
        } else {
            Terminate();
            WaitFor();
        }
    }
}

void TThread::Start() {
    if (FState->Started) return;
    std::shared_ptr<State> state = FState;
    std::lock_guard<std::mutex> published(state->StartLock);
    ++gRunning;
    state->Worker = std::thread([this, state] {
        { std::lock_guard<std::mutex> wait(state->StartLock); }
        Run();
    });
    state->Started = true;
}

void TThread::Run() {
    std::shared_ptr<State> state = FState;
    try {
        Execute();
    } catch (...) {
        // An exception escaping Execute ends the thread; nothing to report it to.
    }
    if (OnTerminate) {
        try {
            Synchronize(this, [this] { OnTerminate(this); });
        } catch (...) {
        }
    }
    bool freeSelf = FreeOnTerminate;
    if (freeSelf) delete this;  // the destructor detaches the worker
    {
        std::lock_guard<std::mutex> lock(gSyncMutex);
        state->Finished = true;
    }
    --gRunning;
    gSyncQueued.notify_all();
}

void TThread::Terminate() { FState->Terminated = true; }
bool TThread::GetTerminated() const { return FState->Terminated; }
bool TThread::GetFinished() const { return FState->Finished; }

int TThread::WaitFor() {
    if (!FState->Started) return ReturnValue;
    if (FState->Worker.get_id() == std::this_thread::get_id())
        throw EThread("Thread cannot wait for itself");
    if (IsMainThread()) {
        // Serve the thread's synchronised calls while waiting, or the two would
        // wait for each other forever.
        while (!FState->Finished) {
            CheckSynchronize(0);
            std::unique_lock<std::mutex> lock(gSyncMutex);
            gSyncQueued.wait_for(lock, std::chrono::milliseconds(5),
                                 [&] { return !gSyncQueue.empty() || FState->Finished.load(); });
        }
    }
    if (FState->Worker.joinable()) FState->Worker.join();
    return ReturnValue;
}

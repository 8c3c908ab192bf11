// Worker threads and the calls they run synchronised with the user-interface
// thread.
#pragma once

#include "core/classes.h"

#include <functional>
#include <memory>

using TThreadMethod = std::function<void()>;

// A worker thread. Created suspended or running; Execute runs on the worker.
// Synchronize runs a call on the user-interface thread and waits for it.
class TThread : public TObject {
    QX_CLASS(TThread)
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    void Start();
    void Resume() { Start(); }
    void Terminate();
    bool GetTerminated() const;
    bool GetFinished() const;
    // Waits for Execute to return, serving the thread's synchronised calls
    // meanwhile when called on the user-interface thread. Returns ReturnValue.
    int WaitFor();

    bool FreeOnTerminate = false;
    int ReturnValue = 0;
    TNotifyEvent OnTerminate;

    // Runs Method on the user-interface thread; blocks until it has run.
    // Exceptions it raises are raised again in the calling thread.
    static void Synchronize(TThread* Thread, const TThreadMethod& Method);
    static bool IsMainThread();
protected:
    virtual void Execute() = 0;
    void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
    bool Terminated() const { return GetTerminated(); }
private:
    struct State;
    void Run();
    std::shared_ptr<State> FState;
};

// Runs the synchronised calls that worker threads are waiting on. Returns true
// when at least one ran. Waits up to TimeoutMs for a request when none is queued.
bool CheckSynchronize(int TimeoutMs = 0);
// How many worker threads are running (started, their Execute not yet
// returned and their end not yet told).
int RunningThreadCount();
// Lets the application's event loop learn that a synchronised call is waiting.
void SetWakeMainThread(std::function<void()> Wake);

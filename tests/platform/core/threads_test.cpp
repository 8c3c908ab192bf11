/*
 * Checks worker threads that hand work to the main thread. Threads are created suspended and run
 * from Start; Synchronize blocks the worker until the main thread, inside WaitFor or
 * CheckSynchronize, has run the passed function. That handover lets workers and tests share plain
 * vectors without a lock. Threads on the stack are waited for, while those that free themselves
 * are created on the heap and must not be touched after Start.
 */
#include "core/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TCounter : public TThread {
public:
    // The base is built before N and Log, so it must start suspended: a running worker could read
    // them before they are set.
    explicit TCounter(int n, std::vector<int>* log) : TThread(true), N(n), Log(log) {}
    int N;
    std::vector<int>* Log;
    std::atomic<int> WorkerCalls{0};
protected:
    void Execute() override {
        for (int i = 0; i < N && !Terminated(); ++i) {
            // The worker waits here until the call has been run, so the captured this and i stay
            // valid and Log is used by one thread at a time.
            Synchronize([this, i] {
                EXPECT_TRUE(TThread::IsMainThread());
                Log->push_back(i);
            });
            ++WorkerCalls;
        }
        // WaitFor hands this value to the caller.
        ReturnValue = 42;
    }
};

class TSelfFreeing : public TThread {
public:
    // The flag is set before Start, since the worker may be done before the creator could set it
    // afterwards.
    explicit TSelfFreeing(std::atomic<bool>* freed) : TThread(true), Freed(freed) { FreeOnTerminate = true; }
    ~TSelfFreeing() override { *Freed = true; }
    std::atomic<bool>* Freed;
protected:
    void Execute() override {}
};

class TThrowing : public TThread {
public:
    TThrowing() : TThread(true) {}
    bool Caught = false;
protected:
    void Execute() override {
        try {
            // The exception is thrown on the main thread and has to be carried back into this
            // worker for the handler below to see it.
            Synchronize([] { throw EConvertError("boom"); });
        } catch (const EConvertError& e) {
            Caught = e.Message() == "boom";
        }
    }
};

}  // namespace

TEST(Thread, SynchronisedCallsRunOnTheMainThreadInOrder) {
    std::vector<int> log;
    TCounter t(300, &log);
    t.Start();
    EXPECT_EQ(t.WaitFor(), 42);  // serves the synchronised calls while waiting
    ASSERT_EQ(log.size(), 300u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(log[size_t(i)], i);
}

TEST(Thread, MainThreadWaitingDoesNotDeadlockWithABlockedWorker) {
    std::vector<int> log;
    TCounter t(1, &log);
    t.Start();
    // Give the worker time to block inside Synchronize before waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The main thread has served no calls while it slept, so the entry cannot be there yet.
    EXPECT_EQ(log.size(), 0u);
    t.WaitFor();
    EXPECT_EQ(log.size(), 1u);
}

TEST(Thread, CheckSynchronizeServesWaitingWorkers) {
    std::vector<int> log;
    TCounter t(3, &log);
    t.Start();
    // A deadline turns a lost call into a failed check instead of a test that hangs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log.size() < 3 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(10);
    EXPECT_EQ(log.size(), 3u);
    // t is a local, so its worker has to be finished before it goes out of scope.
    t.WaitFor();
}

TEST(Thread, TerminateStopsTheLoop) {
    std::vector<int> log;
    TCounter t(1000000, &log);
    t.Start();
    while (log.size() < 5) CheckSynchronize(10);
    t.Terminate();
    EXPECT_TRUE(t.GetTerminated());
    // The worker tests Terminated before each round, but it may still be blocked in a Synchronize
    // call; WaitFor serves that call so that the loop can reach the test.
    t.WaitFor();
    EXPECT_LT(log.size(), 1000000u);
}

TEST(Thread, FreeOnTerminateFreesItself) {
    std::atomic<bool> freed{false};
    auto* t = new TSelfFreeing(&freed);
    t->Start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!freed && std::chrono::steady_clock::now() < deadline) CheckSynchronize(5);
    EXPECT_TRUE(freed);
}

namespace {
class TShortLived : public TThread {
public:
    explicit TShortLived(std::atomic<int>* freed) : TThread(true), Freed(freed) { FreeOnTerminate = true; }
    ~TShortLived() override { ++*Freed; }
    std::atomic<int>* Freed;
protected:
    void Execute() override {}
};
}  // namespace

// A worker that is done and freed before Start returns must find the object
// whole: Start publishes the thread before the worker takes its first step.
TEST(Thread, StartOfAWorkerThatFreesItselfAtOnce) {
    // The race is between Start returning and the object's deletion, a very short moment, hence
    // the many tries.
    constexpr int kThreads = 20000;
    std::atomic<int> freed{0};
    for (int i = 0; i < kThreads; ++i) (new TShortLived(&freed))->Start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (freed < kThreads && std::chrono::steady_clock::now() < deadline) CheckSynchronize(5);
    EXPECT_EQ(freed, kThreads);
}

TEST(Thread, ExceptionInSynchronisedCallReachesTheWorker) {
    TThrowing t;
    t.Start();
    t.WaitFor();
    // A plain bool is enough because it is read after WaitFor has returned.
    EXPECT_TRUE(t.Caught);
}

TEST(Thread, OnTerminateRunsOnTheMainThread) {
    std::vector<int> log;
    // With a count of 0 the worker makes no Synchronize call, so the OnTerminate handler is the
    // one thing left for the main thread to run.
    TCounter t(0, &log);
    bool ran = false;
    t.OnTerminate = [&](TObject*) { ran = TThread::IsMainThread(); };
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(ran);
}

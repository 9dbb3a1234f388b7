// The worker-thread base of the player, and the stop request that every wait of a run honours.
// Stopping is cooperative: a stop request wakes every wait on the thread's stop event and the
// run body winds down by itself; no thread is ever ended from outside.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A stop request that wakes every wait made on it. Any thread may request or wait.
class CStopEvent {
public:
    // Wakes the waiters of an event so that they check their conditions again; it may be kept
    // (by a queued task, say) longer than the event itself lives.
    class Waker {
    public:
        void Wake() const;

    private:
        friend class CStopEvent;
        struct State;
        explicit Waker(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    CStopEvent();
    CStopEvent(const CStopEvent&) = delete;
    CStopEvent& operator=(const CStopEvent&) = delete;

    void Request();
    void Clear();
    bool IsRequested() const;
    // The request as a flag, for work that looks at it between every two steps (a script run);
    // it lives as long as the event.
    const std::atomic<bool>& RequestFlag() const;

    // Waits the time, or less when the stop is requested meanwhile. A negative time is taken
    // as 0: a count read as unsigned would otherwise wait for ever. Returns false when the
    // stop was requested (before or during the wait).
    bool Sleep(int milliseconds) const;
    // Waits until the condition holds (checked after every wake) or a stop is requested;
    // false in the second case. Whoever makes the condition true wakes the event.
    bool WaitUntil(const std::function<bool()>& condition) const;
    void Wake() const { GetWaker().Wake(); }
    Waker GetWaker() const { return Waker(m_state); }

    // An event nobody requests: for waits made outside of a run (the dialogs' tests).
    static const CStopEvent& Never();

private:
    std::shared_ptr<Waker::State> m_state;
};

// Runs Run on a thread of its own, one run at a time. The thread is made at the first start (or
// by Prepare, before it) and then waits for the next one: a start costs a wake-up instead of a
// new thread, which is what a pad press waits for before its first key.
class CThread {
public:
    // How long Stop waits for the run body to return.
    static constexpr int kStopWaitMs = 3000;

    CThread() = default;
    // A derived class stops its run in its own destructor, before its members go; this one
    // ends the waiting thread.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts Run on the thread, stopping a previous run first; false when no thread could be
    // made. The thread counts as running from before the run starts until Run has returned.
    virtual bool Start();
    // Makes the thread ahead of the first start and has it run PrepareRun, so that the first
    // start costs no more than the next ones; false when no thread could be made. Nothing
    // happens once the thread is there. A start made meanwhile runs when PrepareRun returns.
    bool Prepare();
    // Requests the stop, wakes every wait of the run and waits up to kStopWaitMs for Run to
    // return; true when it has. A run that takes longer is left to finish on its own (its
    // waits end at once now) and is waited for by Join, the next Start or the destructor.
    virtual bool Stop();
    // Waits until the run, and PrepareRun, have ended (at once when neither runs).
    void Join();

    // The running test of the dispatch: a plain read, any thread.
    bool IsRunning() const { return m_bRunning.load(); }
    // Waits up to the time for the run to end; true when the time ran out while it still ran.
    bool WaitWhileRunning(int milliseconds);

    const CStopEvent& StopEvent() const { return m_StopEvent; }

protected:
    // The thread's body. Every wait in it goes through StopEvent(), and work that cannot
    // wait on it (a script run) checks it often.
    virtual void Run() = 0;
    // Runs on the thread once, before its first run: what every run needs and can be had ahead
    // of it (connections, say). A derived class joins the thread before its members go.
    virtual void PrepareRun() {}

private:
    // Makes the thread, under m_endLock; false when it could not be made.
    bool MakeThread();
    void ThreadEntry();
    // Waits until the run has ended, but not for PrepareRun.
    void WaitForRunEnd();

    std::atomic<bool> m_bRunning = false;
    CStopEvent m_StopEvent;
    std::mutex m_endLock;
    std::condition_variable m_ended;
    std::condition_variable m_startRequested;
    bool m_bStartRequested = false;  // under m_endLock
    bool m_bQuit = false;            // under m_endLock: the thread ends
    bool m_bPreparing = false;       // under m_endLock: PrepareRun has not returned yet
    std::thread m_hThread;  // last: it goes first
};

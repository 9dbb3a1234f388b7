#include "core/engine/Thread.h"

#include <algorithm>
#include <chrono>
#include <system_error>

struct CStopEvent::Waker::State {
    std::atomic<bool> requested = false;
    std::mutex lock;
    std::condition_variable wake;
};

void CStopEvent::Waker::Wake() const
{
    // Taking the lock orders the wake after a waiter's check of its condition.
    { std::lock_guard lock(m_state->lock); }
    m_state->wake.notify_all();
}

CStopEvent::CStopEvent()
    : m_state(std::make_shared<Waker::State>())
{
}

void CStopEvent::Request()
{
    {
        std::lock_guard lock(m_state->lock);
        m_state->requested = true;
    }
    m_state->wake.notify_all();
}

void CStopEvent::Clear()
{
    std::lock_guard lock(m_state->lock);
    m_state->requested = false;
}

bool CStopEvent::IsRequested() const
{
    return m_state->requested.load();
}

const std::atomic<bool>& CStopEvent::RequestFlag() const { return m_state->requested; }

bool CStopEvent::Sleep(int milliseconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    std::unique_lock lock(m_state->lock);
    return !m_state->wake.wait_until(lock, deadline, [this] { return m_state->requested.load(); });
}

bool CStopEvent::WaitUntil(const std::function<bool()>& condition) const
{
    std::unique_lock lock(m_state->lock);
    m_state->wake.wait(lock, [&] { return m_state->requested.load() || condition(); });
    return !m_state->requested.load();
}

const CStopEvent& CStopEvent::Never()
{
    static const CStopEvent never;
    return never;
}

CThread::~CThread()
{
    if (!m_hThread.joinable())
        return;
    m_StopEvent.Request();
    {
        std::lock_guard lock(m_endLock);
        m_bQuit = true;
    }
    m_startRequested.notify_all();
    m_hThread.join();
}

bool CThread::Start()
{
    if (IsRunning())
        Stop();
    WaitForRunEnd();
    m_StopEvent.Clear();
    // Marked running before the thread exists, so that a run that ends at once can never
    // leave the mark behind.
    m_bRunning = true;
    {
        std::lock_guard lock(m_endLock);
        m_bStartRequested = true;
        if (!m_hThread.joinable()) {
            if (MakeThread())
                return true;
            m_bStartRequested = false;
            m_bRunning = false;
            return false;
        }
    }
    // Woken after the lock is free, so that the thread runs at once instead of waiting for it.
    m_startRequested.notify_one();
    return true;
}

bool CThread::Prepare()
{
    std::lock_guard lock(m_endLock);
    return m_hThread.joinable() || MakeThread();
}

bool CThread::MakeThread()
{
    try {
        m_bPreparing = true;
        m_hThread = std::thread(&CThread::ThreadEntry, this);
    } catch (const std::system_error&) {
        m_bPreparing = false;
        return false;
    }
    return true;
}

bool CThread::Stop()
{
    m_StopEvent.Request();
    if (WaitWhileRunning(kStopWaitMs))
        return false;
    WaitForRunEnd();
    return true;
}

bool CThread::WaitWhileRunning(int milliseconds)
{
    std::unique_lock lock(m_endLock);
    return !m_ended.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)),
                             [this] { return !m_bRunning.load(); });
}

void CThread::ThreadEntry()
{
    PrepareRun();
    std::unique_lock lock(m_endLock);
    m_bPreparing = false;
    m_ended.notify_all();
    for (;;) {
        m_startRequested.wait(lock, [this] { return m_bStartRequested || m_bQuit; });
        // A start not yet taken when the object goes is not run: the derived part is gone.
        if (m_bQuit)
            return;
        m_bStartRequested = false;
        lock.unlock();
        Run();
        lock.lock();
        m_bRunning = false;
        m_ended.notify_all();
    }
}

void CThread::WaitForRunEnd()
{
    std::unique_lock lock(m_endLock);
    m_ended.wait(lock, [this] { return !m_bRunning.load(); });
}

void CThread::Join()
{
    std::unique_lock lock(m_endLock);
    m_ended.wait(lock, [this] { return !m_bRunning.load() && !m_bPreparing; });
}

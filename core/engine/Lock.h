// A holder of one mutex. The main dialog keeps one around its script interpreter, which serves
// one run at a time: the player tries it before a Script command, and the script editor holds
// it while it runs a script.
#pragma once

#include <mutex>

class CLock {
public:
    CLock() = default;
    virtual ~CLock() = default;
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    // The names of a standard lockable, so that std::unique_lock and std::lock_guard take it.
    void lock();
    bool try_lock();
    void unlock();

private:
    std::mutex m_hLock;
};

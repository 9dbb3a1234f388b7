// Reads a picture file on a thread of its own and hands the picture to the user-interface
// thread, so that a window waiting for a large picture keeps answering while it is decoded. The
// thread touches no window: the picture travels through the UI dispatcher, and the picture of a
// read that was given up (the loader went, or started another read) never arrives.
#pragma once

#include "core/imaging/QuickBitmap.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

class CPictureLoader {
public:
    // Runs on the UI thread with the picture read, which it may take over; an empty bitmap when
    // the file could not be read or decoded.
    using Receiver = std::function<void(CQuickBitmap& picture)>;

    CPictureLoader() = default;
    ~CPictureLoader();
    CPictureLoader(const CPictureLoader&) = delete;
    CPictureLoader& operator=(const CPictureLoader&) = delete;

    // UI thread, with the UI dispatcher installed. Gives up the read under way, if any, and
    // starts reading the file.
    void Start(const std::filesystem::path& path, Receiver receiver);
    // UI thread. Gives up the read under way: its picture is never handed over. Returns once its
    // thread has ended, which it does before the next row it would decode or convert.
    void Abandon();

private:
    // The receiver of the read under way. The task that hands the picture over holds it weakly:
    // once the read is given up, the task finds nothing and drops the picture.
    std::shared_ptr<Receiver> m_receiver;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

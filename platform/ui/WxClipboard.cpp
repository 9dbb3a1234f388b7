#include "platform/ui/WxClipboard.h"

#include "platform/files/TextEncoding.h"
#include "platform/system/MessageWindow.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/thread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// What a worker thread waits for. Shared with the queued call, which may still run after the
// worker gave up waiting.
struct PendingCall {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<std::string> result;
};

// While the clipboard is open; wx needs the Close() on every path.
class OpenClipboard {
public:
    OpenClipboard() : m_open(wxTheClipboard->Open()) {}
    ~OpenClipboard()
    {
        if (m_open)
            wxTheClipboard->Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

std::optional<std::string> ReadClipboardText()
{
    OpenClipboard clipboard;
    if (!clipboard.IsOpen())
        return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    return WideToNarrow(data.GetText().ToStdWstring());
}

// The text travels back as "1" for success, nothing for failure.
std::optional<std::string> WriteClipboardText(const std::string& text)
{
    OpenClipboard clipboard;
    if (!clipboard.IsOpen())
        return std::nullopt;
    if (!wxTheClipboard->SetData(new wxTextDataObject(wxString(NarrowToWide(text)))))
        return std::nullopt;
    // Keeps the text on the clipboard after the program has ended, where a clipboard manager runs.
    wxTheClipboard->Flush();
    return std::string("1");
}

constexpr std::chrono::milliseconds kShutDownPoll(50);

}  // namespace

WxClipboard::WxClipboard(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit) {}

std::optional<std::string> WxClipboard::GetText()
{
    return OnUiThread(&ReadClipboardText);
}

bool WxClipboard::SetText(const std::string& text)
{
    return OnUiThread([text] { return WriteClipboardText(text); }).has_value();
}

std::optional<std::string> WxClipboard::OnUiThread(std::function<std::optional<std::string>()> work) const
{
    if (wxIsMainThread())
        return work();
    if (!wxTheApp || IsShuttingDown())
        return std::nullopt;

    auto call = std::make_shared<PendingCall>();
    wxTheApp->CallAfter([call, work = std::move(work)] {
        std::optional<std::string> result = work();
        std::lock_guard lock(call->mutex);
        call->result = std::move(result);
        call->done = true;
        call->answered.notify_all();
    });

    const auto deadline = std::chrono::steady_clock::now() + m_timeLimit;
    std::unique_lock lock(call->mutex);
    while (!call->done && !IsShuttingDown()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        call->answered.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, kShutDownPoll));
    }
    return call->done ? call->result : std::nullopt;
}

}  // namespace platform

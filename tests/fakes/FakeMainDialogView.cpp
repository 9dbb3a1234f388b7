#include "tests/fakes/FakeMainDialogView.h"

#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowMessages.h"
#include "platform/system/MessageWindow.h"

int FakeGridList::AddRow(int image, std::uint32_t colour, const std::wstring& text1, const std::wstring& text2,
                         const std::wstring& text3, const std::wstring& text4, const std::wstring& text5, int indent)
{
    rows.push_back(Row {image, colour, {text1, text2, text3, text4, text5}, indent});
    return static_cast<int>(rows.size()) - 1;
}

void FakeGridList::ResetContent()
{
    rows.clear();
    selection = -1;
}

std::wstring FakeGridList::GetRowText5(int row) const
{
    if (row < 0 || row >= GetCount())
        return L"";
    return rows[row].text[4];
}

void FakeMainDialogView::ExchangeCheck(int controlId, int& value, bool saveAndValidate)
{
    if (saveAndValidate)
        value = checks[controlId];
    else
        checks[controlId] = value ? 1 : 0;
}

namespace {

std::wstring WithTime(const wchar_t* entry, std::uint32_t userTime)
{
    return userTime ? entry + (L":" + std::to_wstring(userTime)) : entry;
}

}  // namespace

void FakeMainDialogView::ShowWindow(ShowCommand command, std::uint32_t userTime)
{
    minimised = command == ShowCommand::Minimize;
    if (!minimised)
        foreground = true;
    log.push_back(minimised ? L"Minimize" : WithTime(L"Restore", userTime));
}

bool FakeMainDialogView::CreateTrayIcon(const std::wstring& tooltip, int iconId, int menuId, int defaultItem)
{
    trayIcons.push_back({tooltip, iconId, menuId, defaultItem});
    return trayAvailable;
}

void FakeMainDialogView::HideToTray()
{
    visible = false;
    foreground = false;
    log.push_back(L"HideToTray");
}

void FakeMainDialogView::RestoreFromTray(std::uint32_t userTime)
{
    visible = true;
    foreground = true;
    minimised = false;
    log.push_back(WithTime(L"RestoreFromTray", userTime));
}

void FakeMainDialogView::CompleteStartup(const std::wstring& startupId)
{
    if (!startupId.empty())
        log.push_back(L"CompleteStartup:" + startupId);
}

void FakeMainDialogView::ShowTrayBalloon(const std::wstring& title, const std::wstring& text, int seconds)
{
    log.push_back(L"Balloon:" + title + L":" + text + L":" + std::to_wstring(seconds));
}

MessageBoxAnswer FakeMainDialogView::MessageBox(const std::wstring& text, MessageBoxButtons)
{
    messageBoxTexts.push_back(text);
    if (messageBoxAnswers.empty())
        return MessageBoxAnswer::No;
    const MessageBoxAnswer answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
}

namespace {

// The next answer the test queued; cancelled when none is left.
std::optional<std::wstring> NextAnswer(std::deque<std::optional<std::wstring>>& answers)
{
    if (answers.empty())
        return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<std::wstring> FakeMainDialogView::RunFileDialog(const FileDialogRequest& request)
{
    fileDialogRequests.push_back(request);
    return NextAnswer(fileDialogAnswers);
}

std::optional<std::wstring> FakeMainDialogView::EditSysExText(const std::wstring& text)
{
    sysExTexts.push_back(text);
    return NextAnswer(sysExAnswers);
}

namespace {

class FakeMonitor final : public MonitorView {
public:
    FakeMonitor(int& open, std::vector<std::wstring>& devices, std::vector<std::wstring>& lines)
        : m_open(open), m_devices(devices), m_lines(lines)
    {
        ++m_open;
    }
    ~FakeMonitor() override { --m_open; }
    void ShowLines(const std::wstring& deviceId, const std::wstring& valueLine, const std::wstring& kind) override
    {
        m_lines.push_back(deviceId + L"|" + valueLine + L"|" + kind);
    }
    void ShowDevice(const std::wstring& deviceId) override { m_devices.push_back(deviceId); }

private:
    int& m_open;
    std::vector<std::wstring>& m_devices;
    std::vector<std::wstring>& m_lines;
};

class FakeRecordingWindow final : public RecordingView {
public:
    explicit FakeRecordingWindow(int& open) : m_open(open) { ++m_open; }
    ~FakeRecordingWindow() override { --m_open; }

private:
    int& m_open;
};

class FakeOsd final : public OsdView {
public:
    explicit FakeOsd(std::vector<std::wstring>& shown) : m_shown(shown) {}
    void ShowText(const std::wstring& text, OsdStyle style) override
    {
        m_shown.push_back(style == OsdStyle::Preview ? L"preview:" + text : text);
    }

private:
    std::vector<std::wstring>& m_shown;
};

}  // namespace

std::unique_ptr<MonitorView> FakeMainDialogView::CreateMonitor()
{
    ++monitorsMade;
    return std::make_unique<FakeMonitor>(monitorsOpen, monitorDevices, monitorLines);
}

std::unique_ptr<RecordingView> FakeMainDialogView::CreateRecordingDlg()
{
    ++recordersMade;
    return std::make_unique<FakeRecordingWindow>(recordersOpen);
}

std::unique_ptr<OsdView> FakeMainDialogView::CreateOsd()
{
    if (osdFails)
        return nullptr;
    return std::make_unique<FakeOsd>(osdTexts);
}

namespace {

// The "Key Input" dialog while it is open: a trigger ends it with IDOK.
class FakeKeyInputDlg final : public platform::MessageWindow {
public:
    explicit FakeKeyInputDlg(std::vector<int>& learned) : m_learned(learned) {}
    int result = IDCANCEL;

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override
    {
        if (message.id == WM_LEARNED_TRIGGER) {
            m_learned.push_back(static_cast<int>(message.wParam));
            result = IDOK;
        }
        return 0;
    }

private:
    std::vector<int>& m_learned;
};

}  // namespace

int FakeMainDialogView::RunKeyInputDlg(const std::wstring& prompt, const std::wstring& hint,
                                        platform::MessageWindow*& learnDialog)
{
    keyInputTexts.push_back(prompt + L"|" + hint);
    FakeKeyInputDlg dialog(learnedTriggers);
    learnDialog = &dialog;
    if (!keyInputActions.empty()) {
        const auto action = std::move(keyInputActions.front());
        keyInputActions.pop_front();
        action();
    }
    learnDialog = nullptr;
    keyInputResults.push_back(dialog.result);
    return dialog.result;
}

std::optional<DefinedShortcut> FakeMainDialogView::DefineShortcut(const ShortcutRequest& request)
{
    shortcutRequests.push_back(request);
    if (shortcutAnswers.empty())
        return std::nullopt;
    auto answer = shortcutAnswers.front();
    shortcutAnswers.pop_front();
    return answer;
}

void FakeMainDialogView::EditMacro(const MacroEditRequest& request)
{
    editMacroRequests.push_back(request);
    if (onEditMacro)
        onEditMacro(request);
}

// The main dialog's window for engine tests: controls that keep what they are given, window
// states as flags, and message boxes and file dialogs answered from queues the test fills.
// What the dialog did to the window is also logged in order ("HideToTray", "Beep", ...).
#pragma once

#include "core/engine/MainDialogView.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeGridList final : public GridListView {
public:
    struct Row {
        int image;
        std::uint32_t colour;
        std::wstring text[5];
        int indent;
    };

    GridListLayout GetLayout() const override { return layout; }
    void SetLayout(const GridListLayout& newLayout) override { layout = newLayout; }
    int AddRow(int image, std::uint32_t colour, const std::wstring& text1, const std::wstring& text2,
               const std::wstring& text3, const std::wstring& text4, const std::wstring& text5, int indent) override;
    void ResetContent() override;
    int GetCount() const override { return static_cast<int>(rows.size()); }
    int GetCurSel() const override { return selection; }
    void SetCurSel(int row) override { selection = row; }
    void SetTopIndex(int row) override { topIndex = row; }
    std::wstring GetRowText5(int row) const override;
    // As a font of fixed pitch would measure it, cell insets included.
    int CellWidthFor(const std::wstring& text) const override { return static_cast<int>(text.size()) * 7 + 10; }

    GridListLayout layout;
    std::vector<Row> rows;
    int selection = -1;
    int topIndex = 0;
};

class FakeControl final : public ControlView {
public:
    void EnableWindow(bool enable) override { enabled = enable; }
    bool IsWindowEnabled() const override { return enabled; }
    void SetWindowText(const std::wstring& newText) override { text = newText; }
    std::wstring GetWindowText() const override { return text; }
    void SetFocus() override { ++focused; }

    bool enabled = true;
    int focused = 0;  // how often it was given the focus
    std::wstring text;
};

class FakeMainDialogView final : public MainDialogView {
public:
    GridListView& GridList(int controlId) override { return lists[controlId]; }
    ControlView& Control(int controlId) override { return controls[controlId]; }
    void ExchangeCheck(int controlId, int& value, bool saveAndValidate) override;
    int MenuFontHeight() const override { return menuFontHeight; }

    void SetWindowText(const std::wstring& text) override { caption = text; }
    void SetIcons(int bigIconId, int smallIconId) override { icons = {bigIconId, smallIconId}; }
    void AppendSystemMenuItem(int command, const std::wstring& text) override { systemMenu[command] = text; }
    bool IsWindowVisible() const override { return visible; }
    bool IsForegroundWindow() override { return foreground; }
    // Logs "Minimize", "Restore", and "Restore:<time>" for a user's action with its own time.
    void ShowWindow(ShowCommand command, std::uint32_t userTime) override;
    void EndDialog(int result) override { endResult = result; }

    bool CreateTrayIcon(const std::wstring& tooltip, int iconId, int menuId, int defaultItem) override;
    void HideToTray() override;
    void RestoreFromTray(std::uint32_t userTime) override;
    void CompleteStartup(const std::wstring& startupId) override;
    void ShowTrayBalloon(const std::wstring& title, const std::wstring& text, int seconds) override;

    void MessageBeep() override { log.push_back(L"Beep"); }
    MessageBoxAnswer MessageBox(const std::wstring& text, MessageBoxButtons buttons) override;
    std::optional<std::wstring> RunFileDialog(const FileDialogRequest& request) override;
    std::optional<std::wstring> EditSysExText(const std::wstring& text) override;
    void ShowAboutBox() override { log.push_back(L"About"); }
    std::unique_ptr<MonitorView> CreateMonitor() override;
    std::unique_ptr<RecordingView> CreateRecordingDlg() override;
    std::unique_ptr<OsdView> CreateOsd() override;
    bool IsControlKeyDown() const override { return controlKeyDown; }
    int RunKeyInputDlg(const std::wstring& prompt, const std::wstring& hint,
                        platform::MessageWindow*& learnDialog) override;
    std::optional<DefinedShortcut> DefineShortcut(const ShortcutRequest& request) override;
    void EditMacro(const MacroEditRequest& request) override;

    FakeGridList& List(int controlId) { return lists[controlId]; }

    std::map<int, FakeGridList> lists;
    std::map<int, FakeControl> controls;
    std::map<int, int> checks;
    int menuFontHeight = 12;
    std::wstring caption;
    std::pair<int, int> icons {0, 0};
    std::map<int, std::wstring> systemMenu;

    bool trayAvailable = true;
    struct TrayIconRequest {
        std::wstring tooltip;
        int iconId = 0;
        int menuId = 0;
        int defaultItem = 0;
    };
    std::vector<TrayIconRequest> trayIcons;

    bool visible = true;
    bool foreground = true;
    bool minimised = false;
    std::optional<int> endResult;
    std::vector<std::wstring> log;  // "HideToTray", "Minimize", "Restore", "Beep", "Balloon:<title>:<text>", ...

    std::deque<MessageBoxAnswer> messageBoxAnswers;  // MessageBoxAnswer::No when empty
    std::vector<std::wstring> messageBoxTexts;
    std::deque<std::optional<std::wstring>> fileDialogAnswers;  // cancelled when empty
    std::vector<FileDialogRequest> fileDialogRequests;

    int monitorsOpen = 0;  // monitors made and not yet destroyed
    int monitorsMade = 0;
    std::vector<std::wstring> monitorDevices;  // what the monitors were asked to show, in order
    std::vector<std::wstring> monitorLines;    // "<device id>|<value line>|<kind>", in order

    int recordersOpen = 0;  // recorder windows made and not yet destroyed
    int recordersMade = 0;
    std::vector<std::wstring> osdTexts;  // what the on-screen display showed: "<text>" or "preview:<text>"
    bool osdFails = false;                // the display's window cannot be made
    bool controlKeyDown = false;

    std::deque<std::optional<std::wstring>> sysExAnswers;  // cancelled when empty
    std::vector<std::wstring> sysExTexts;                   // the texts the SysEx dialog was given

    // The "Key Input" dialog: each opening runs the next action while the dialog is the learn
    // target (a test feeds MIDI there); with none left the user cancels at once.
    std::deque<std::function<void()>> keyInputActions;
    std::vector<std::wstring> keyInputTexts;  // "<prompt>|<second line>" of every opening
    std::vector<int> learnedTriggers;         // WM_LEARNED_TRIGGER codes the dialogs received
    std::vector<int> keyInputResults;         // IDOK (a trigger arrived) or IDCANCEL, per opening

    std::deque<std::optional<DefinedShortcut>> shortcutAnswers;  // cancelled when empty
    std::vector<ShortcutRequest> shortcutRequests;

    // The macro editor: every opening, and what the "user" does in it.
    std::vector<MacroEditRequest> editMacroRequests;
    std::function<void(const MacroEditRequest&)> onEditMacro;
};

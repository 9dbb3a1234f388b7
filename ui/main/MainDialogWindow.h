// The main window: dialog template 102 built with the owner-drawn lists and captions, the
// notification-area icon, and one event table that hands every control event to the engine's
// CPadwrightDlg. The window is the dialog's MainDialogView; the logic stays in the engine.
#pragma once

#include "core/engine/MainDialogView.h"
#include "platform/ui/TrayIcon.h"

#include <wx/dialog.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CGridListBox;
class CPadwrightDlg;
class wxEventLoopBase;

class MainDialogWindow : public wxDialog, public MainDialogView {
public:
    // Builds the window and its controls and attaches it to the dialog; nothing is shown yet.
    explicit MainDialogWindow(CPadwrightDlg& dlg);
    ~MainDialogWindow() override;

    // Runs the dialog's start-up, then shows the window unless it is to stay hidden.
    bool StartDialog();
    // The result the dialog ended with, once it has ended.
    std::optional<int> GetEndResult() const { return m_endResult; }
    // Detaches the window from the dialog after the dialog's own clean-up, and destroys it.
    void DestroyDialog();

    // The whole life of the main dialog: window, start-up, the event loop until the dialog
    // ends, destruction. Returns the result it ended with.
    static int RunModal(CPadwrightDlg& dlg);
    // The program's event loop, run until the dialog has ended and every window opened above
    // this one has closed again; returns the result the dialog ended with.
    int RunLoop();

    bool Show(bool show = true) override;

    // MainDialogView
    GridListView& GridList(int controlId) override;
    ControlView& Control(int controlId) override;
    void ExchangeCheck(int controlId, int& value, bool saveAndValidate) override;
    int MenuFontHeight() const override;
    void SetWindowText(const std::wstring& caption) override;
    void SetIcons(int bigIconId, int smallIconId) override;
    void AppendSystemMenuItem(int command, const std::wstring& text) override;
    bool IsWindowVisible() const override;
    bool IsForegroundWindow() override;
    void ShowWindow(ShowCommand command, std::uint32_t userTime) override;
    void EndDialog(int result) override;
    bool CreateTrayIcon(const std::wstring& tooltip, int iconId, int menuId, int defaultItem) override;
    void HideToTray() override;
    void RestoreFromTray(std::uint32_t userTime) override;
    void CompleteStartup(const std::wstring& startupId) override;
    void ShowTrayBalloon(const std::wstring& title, const std::wstring& text, int seconds) override;
    void MessageBeep() override;
    MessageBoxAnswer MessageBox(const std::wstring& text, MessageBoxButtons buttons) override;
    std::optional<std::wstring> RunFileDialog(const FileDialogRequest& request) override;
    std::optional<std::wstring> EditSysExText(const std::wstring& text) override;
    void ShowAboutBox() override;
    std::unique_ptr<MonitorView> CreateMonitor() override;
    std::unique_ptr<RecordingView> CreateRecordingDlg() override;
    std::unique_ptr<OsdView> CreateOsd() override;
    bool IsControlKeyDown() const override;
    int RunKeyInputDlg(const std::wstring& prompt, const std::wstring& hint,
                        platform::MessageWindow*& learnDialog) override;
    std::optional<DefinedShortcut> DefineShortcut(const ShortcutRequest& request) override;
    void EditMacro(const MacroEditRequest& request) override;

private:
    class GridListAdapter;
    class ControlAdapter;

    // One line of the event table: the engine's handler of a command or list event.
    template <void (CPadwrightDlg::*Handler)()>
    void Forward(wxCommandEvent&)
    {
        (m_dlg.*Handler)();
    }

    void OnCloseWindow(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAboutCommand(wxCommandEvent& event);

    // Dialogs of the window belong to it while it shows; while it is hidden they stand alone.
    wxWindow* DialogParent();

    CPadwrightDlg& m_dlg;
    bool m_attached = false;  // the dialog knows this window as its view
    std::map<int, std::unique_ptr<GridListAdapter>> m_lists;
    std::map<int, std::unique_ptr<ControlAdapter>> m_controls;
    std::vector<std::pair<int, std::wstring>> m_systemMenu;
    platform::TrayIcon m_trayIcon;
    std::optional<int> m_endResult;
    wxEventLoopBase* m_loop = nullptr;  // while RunLoop runs it

    wxDECLARE_EVENT_TABLE();
};

// What the engine's main dialog needs of its window: the controls it fills and reads, the
// window's states, the notification-area icon, message boxes and file dialogs, and the child
// windows it opens. The real window implements it with the toolkit; engine tests use a fake.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMacro;

namespace platform {
class MessageWindow;
}

// The public settings of an owner-drawn grid list that its owner sets after construction.
struct GridListLayout {
    static constexpr int MaxColumns = 10;

    int columnCount = 4;
    std::array<int, MaxColumns> columnWidth = {18, 400, 200, 20, 100, 100, 100, 100, 100, 100};
    int greyed = 0;      // the one-row header strip above a list
    int rowNumbers = 0;  // column 0 shows the 1-based row number
};

// One owner-drawn grid list of the window. Colours are 0x00BBGGRR, 0 = the default background.
class GridListView {
public:
    virtual ~GridListView() = default;

    virtual GridListLayout GetLayout() const = 0;
    virtual void SetLayout(const GridListLayout& layout) = 0;
    // Appends a row and returns its index; a first text "#H#" marks a header row, "#@#" a grey
    // row; the fifth text is never drawn.
    virtual int AddRow(int image, std::uint32_t colour, const std::wstring& text1, const std::wstring& text2,
                       const std::wstring& text3, const std::wstring& text4, const std::wstring& text5,
                       int indent) = 0;
    virtual void ResetContent() = 0;
    // Rows added between these two count into the list's scroll range at the end only, which
    // makes filling a long list many times faster (see GridListFill).
    virtual void BeginFill() {}
    virtual void EndFill() {}
    virtual int GetCount() const = 0;
    // The selected row, -1 for none.
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int row) = 0;
    // Scrolls the list so that the row is the first one shown.
    virtual void SetTopIndex(int row) = 0;
    // "" for a bad index, -1 included.
    virtual std::wstring GetRowText5(int row) const = 0;
    // The width a column needs to show the text whole in one of its cells.
    virtual int CellWidthFor(const std::wstring& text) const = 0;
};

// A list filled in one go: the rows added while it lasts count into the list at its end.
class GridListFill {
public:
    explicit GridListFill(GridListView& list) : m_list(list) { m_list.BeginFill(); }
    ~GridListFill() { m_list.EndFill(); }
    GridListFill(const GridListFill&) = delete;
    GridListFill& operator=(const GridListFill&) = delete;

private:
    GridListView& m_list;
};

// Any other control of the window: a button or a check box.
class ControlView {
public:
    virtual ~ControlView() = default;

    virtual void EnableWindow(bool enable) = 0;
    virtual bool IsWindowEnabled() const = 0;
    virtual void SetWindowText(const std::wstring& text) = 0;
    virtual std::wstring GetWindowText() const = 0;
    virtual void SetFocus() = 0;
};

// The MIDI monitor window while it is open. Destroying the object closes its window.
class MonitorView {
public:
    virtual ~MonitorView() = default;

    virtual void ShowLines(const std::wstring& deviceId, const std::wstring& valueLine, const std::wstring& kind) = 0;
    virtual void ShowDevice(const std::wstring& deviceId) = 0;
};

// The quick-macro recorder's window and the on-screen display, while they exist. Destroying the
// object closes its window.
class RecordingView {
public:
    virtual ~RecordingView() = default;
};

// How the on-screen display shows a text: a macro's name or a script's text, or the name of a
// macro whose pad was touched too lightly to run it.
enum class OsdStyle { Normal, Preview };

class OsdView {
public:
    virtual ~OsdView() = default;

    virtual void ShowText(const std::wstring& text, OsdStyle style) = 0;
};

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Ok, Yes, No };

enum class ShowCommand { Minimize, Restore };

enum class FileDialogKind { Save, Open };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::wstring title;
    std::wstring folder;            // where the dialog starts
    std::wstring fileName;          // the name it offers
    std::wstring filter;            // "Description (*.ext)|*.ext||"
    std::wstring defaultExtension;  // as the filter writes it: "*.ext"
    bool mustExist = true;          // Open: only a file that exists can be chosen
    // The filter's first entry shows programs, the files that may be run whatever their names
    // (programs here carry no extension); its pattern is not used.
    bool firstFilterPrograms = false;

    // A request whose dialog starts in the per-user sub-folder ("Sets", "Macros", ...).
    static FileDialogRequest InUserFolder(FileDialogKind kind, std::wstring title, const std::wstring& subFolder,
                                          std::wstring fileName, std::wstring filter, std::wstring defaultExtension);
};

// What the macro editor is opened with: the macro it changes in place and what it shows of it.
struct MacroEditRequest {
    CMacro* macro = nullptr;
    std::wstring triggerLabel;  // the display name of the macro's device
    std::wstring deviceId;
    int outputPort = -1;        // the MIDI output device of the macro's device; -1 for none
    bool scriptMode = false;    // the editor adds a Script command and opens the script editor
};

// What the "Define Shortcut" dialog is opened with.
struct ShortcutRequest {
    std::wstring triggerText;  // "Note: 36" form
    std::wstring deviceName;
    bool hideEditMacro = false;  // no "or Edit Macro ..." button
};

// A shortcut the "Define Shortcut" dialog ended with OK: the key and modifiers as a Keyboard
// Shortcut command stores them (virtualKey 0 when no key was pressed) and their text.
struct DefinedShortcut {
    int virtualKey = 0;
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
    int win = 0;
    std::wstring text;
    bool editMacroRequested = false;  // ended with "or Edit Macro ..."
};

class MainDialogView {
public:
    virtual ~MainDialogView() = default;

    // Controls by template id.
    virtual GridListView& GridList(int controlId) = 0;
    virtual ControlView& Control(int controlId) = 0;
    // Moves a check box's state (0 or 1) into the value, or the value into the check box.
    virtual void ExchangeCheck(int controlId, int& value, bool saveAndValidate) = 0;
    // Height of the menu font in pixels; list columns scale with it.
    virtual int MenuFontHeight() const = 0;

    virtual void SetWindowText(const std::wstring& caption) = 0;
    virtual void SetIcons(int bigIconId, int smallIconId) = 0;
    // Adds a separator and the command to the window's menu.
    virtual void AppendSystemMenuItem(int command, const std::wstring& text) = 0;
    virtual bool IsWindowVisible() const = 0;
    // The window is active and in front, with every window it opened on the screen: none of
    // them left minimised alone.
    virtual bool IsForegroundWindow() = 0;
    // Minimize: to the task bar. Restore: back on the screen with the windows it opened, in front
    // and active, for the user's action at `userTime`, which the desktop weighs against the
    // focus it gave last: the action's time on the display's clock, 0 for an action the display
    // did not see (a pad, the notification area's menu, a start from a terminal), which counts as now.
    virtual void ShowWindow(ShowCommand command, std::uint32_t userTime = 0) = 0;
    // Ends the dialog's loop with the result; the window is destroyed afterwards.
    virtual void EndDialog(int result) = 0;

    // The notification-area icon with its menu; false when the desktop has no notification area.
    virtual bool CreateTrayIcon(const std::wstring& tooltip, int iconId, int menuId, int defaultItem) = 0;
    // Hidden: only the icon (or a second start) brings the window back.
    virtual void HideToTray() = 0;
    // Shown, active and in front, as ShowWindow's Restore.
    virtual void RestoreFromTray(std::uint32_t userTime = 0) = 0;
    // A later start that a launcher gave the startup id has been answered: the launcher stops
    // showing that a program is starting. Nothing for an empty id.
    virtual void CompleteStartup(const std::wstring& startupId) = 0;
    virtual void ShowTrayBalloon(const std::wstring& title, const std::wstring& text, int seconds) = 0;

    virtual void MessageBeep() = 0;
    virtual MessageBoxAnswer MessageBox(const std::wstring& text, MessageBoxButtons buttons) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::wstring> RunFileDialog(const FileDialogRequest& request) = 0;
    // The System Exclusive text as the user edited it, or nothing when the user cancelled.
    virtual std::optional<std::wstring> EditSysExText(const std::wstring& text) = 0;
    virtual void ShowAboutBox() = 0;
    // Null when the monitor cannot be made.
    virtual std::unique_ptr<MonitorView> CreateMonitor() = 0;
    // The recorder's window, shown; its Stop button sends WM_STOP_RECORDING to the dialog the
    // view belongs to. Null when it cannot be made.
    virtual std::unique_ptr<RecordingView> CreateRecordingDlg() = 0;
    // Null when the display cannot be made.
    virtual std::unique_ptr<OsdView> CreateOsd() = 0;
    // Whether a Control key is held down now.
    virtual bool IsControlKeyDown() const = 0;

    // Runs the "Key Input" dialog modally with the instruction and the second line. While it is
    // open, the dialog is the learn target: learnDialog holds it, so that the MIDI dispatch's
    // WM_LEARNED_TRIGGER ends it; learnDialog is null again when this returns. IDOK when a
    // trigger ended it, IDCANCEL for Cancel and the close box.
    virtual int RunKeyInputDlg(const std::wstring& prompt, const std::wstring& hint,
                                platform::MessageWindow*& learnDialog) = 0;
    // Runs the "Define Shortcut" dialog; nothing when it was cancelled.
    virtual std::optional<DefinedShortcut> DefineShortcut(const ShortcutRequest& request) = 0;
    // Runs the macro editor modally on the macro, which it changes in place.
    virtual void EditMacro(const MacroEditRequest& request) = 0;
};

// The program's main dialog as the engine sees it: the owner of the engine's state (the
// interpreter, the three device sets, the macro run slots, the trigger-learning state, the open
// MIDI input ports) and the handlers of everything the main window and other threads ask of it.
// Its window is a MainDialogView that attaches itself before OnInitDialog; the dialog is also
// a message window, so MIDI input and the player thread reach it by message.
//
// The class is split by responsibility: PadwrightDlg.cpp (members, start-up, destruction,
// message routing), PadwrightDlgShell.cpp (notification area, timers, wake-up, hiding and
// showing, about box, monitor, options, closing), PadwrightDlgSetFiles.cpp (the macro set
// files), PadwrightDlgLists.cpp (the macro list and the list headers), PadwrightDlgDevices.cpp
// (MIDI ports and device management), PadwrightDlgLeds.cpp (pad lights and System Exclusive),
// PadwrightDlgDispatch.cpp (MIDI events), PadwrightDlgPlayer.cpp (the player thread),
// PadwrightDlgRecorder.cpp (the quick-macro recorder), PadwrightDlgOsd.cpp (the on-screen
// display's messages), PadwrightDlgLearn.cpp (learning a trigger, the frame of the creating
// flows), PadwrightDlgFlows.cpp (the creating flows of the macro list), PadwrightDlgMacroEdits.cpp
// (remap, locate, edit, delete), PadwrightDlgEditHold.cpp (what waits while the macro editor
// is open) and PadwrightDlgHooks.cpp (the parts still to come).
#pragma once

#include "core/engine/Lock.h"
#include "core/engine/MacroRunContext.h"
#include "core/model/MacroSet.h"
#include "core/engine/MainDialogView.h"
#include "core/engine/Thread.h"
#include "platform/system/MessageWindow.h"
#include "platform/x11/RawKeyRecorder.h"
#include "script/interpreter/Basic.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace midi {
class CMIDIInDevice;
}

namespace platform {
class MidiOutput;
class MidiService;
class Profile;
}  // namespace platform

// Timers of the main dialog; each is killed when it fires.
constexpr int TIMER_BRING_TO_FRONT = 2;
constexpr int TIMER_HIDE_AT_START = 3;

// What a window's Enter and Esc, and the two ways of closing, end the dialog with.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The window menu's close command: the close box and the window manager's close request.
constexpr int SC_CLOSE = 0xF060;

inline constexpr wchar_t kMainDialogCaption[] = L"Padwright v2.30";
inline constexpr wchar_t kSettingsFileName[] = L"settings.ini";
// The profile section of the main dialog's options.
inline constexpr wchar_t kSettingsSection[] = L"Settings";

// The services of the desktop the dialog works with; the application passes the real ones.
struct MainDialogServices {
    platform::Profile& profile;
    platform::MidiService& midi;  // outlives the dialog
    // The desktop each macro run acts on, made on the player thread; the X display's when empty.
    std::function<std::unique_ptr<MacroDesktop>()> createMacroDesktop = {};
    // Keys pressed anywhere on the desktop, read only while the quick-macro recorder runs; the
    // X display's when empty.
    std::function<std::unique_ptr<platform::RawKeyRecorder>()> createKeyRecorder = {};
};

// A trigger code as the lists show it: "Note: %d", "CTRL: %d" or "OFF: %d".
std::wstring FormatTriggerLabel(int trigger);

// The dialog is also the player thread: its Run performs the macros of the run slots.
class CPadwrightDlg : public platform::MessageWindow, public CThread {
public:
    explicit CPadwrightDlg(MainDialogServices services);
    ~CPadwrightDlg() override;
    // The MIDI ports, for the script editor's SendMIDI test sends.
    platform::MidiService& GetMidiService() const { return m_services.midi; }

    // ---- The window -------------------------------------------------------------------------
    // The window attaches itself once its controls exist, and detaches before it goes.
    void AttachView(MainDialogView& view);
    void DetachView();
    // Moves the check boxes' states into the members (true) or the members into the check boxes.
    void UpdateData(bool saveAndValidate);
    void DoDataExchange(bool saveAndValidate);
    // The start-up sequence; the window shows itself afterwards unless m_bHideAtStart is set.
    bool OnInitDialog();
    // While the window is to stay hidden at start, requests to show it are turned down.
    void OnWindowPosChanging(bool& show) const;
    // Key messages are swallowed while a trigger is being learned.
    bool PreTranslateMessage() const { return m_bSwallowKeys != 0; }
    void OnDestroy();

    // ---- Notification area, timers, showing and closing (PadwrightDlgShell.cpp) ------------
    void OnSysCommand(int command);
    void OnBnClickedMinimizeToTray();
    void OnTrayShow();
    void ShowTrayBalloon(const std::wstring& text);
    void OnBnClickedMonitor();
    void OnBnClickedStartMinimized();
    void OnBnClickedRunAtStart();
    void OnBnClickedShowMacroName();
    void OnClose();
    void OnCancel();
    void OnOK() {}
    void OnBnClickedQuit();

    // ---- Macro set files (PadwrightDlgSetFiles.cpp) ------------------------------------------
    // Writes the macro set to "settings.ini"; false when it could not be written. The first
    // failure after a save that worked tells the user (once the caller has returned); the
    // failures after it do not.
    bool SaveSettingsFile();
    void OnBnClickedSaveSet();
    void OnBnClickedLoadSet();

    // ---- Lists (PadwrightDlgLists.cpp) --------------------------------------------------------
    void FillMacroList();
    void UpdateMacroButtons();
    void OnLbnSelchangeMacroList();

    // ---- MIDI ports and devices (PadwrightDlgDevices.cpp) ------------------------------------
    // Lists the ports into the two connected sets, then opens the inputs and refreshes the pads.
    void EnumerateMidiDevices(int force);
    // Binds every active device to its connected input port (none while it is disabled) and
    // reopens the inputs when forced or when a binding changed.
    void OpenMidiInputs(int force);
    void CloseMidiInputs();
    void FillDeviceLists();
    // For messages: the identifier's name part and a checksum of the rest, "Name (XXXX)".
    static std::wstring MakeDeviceDisplayName(const std::wstring& deviceId);
    void OnBnClickedRescan();
    void OnBnClickedAddToActive();
    void OnBnClickedRemapDevice();
    void OnBnClickedDisableDevice();
    void OnBnClickedRemoveDevice();
    void OnLbnSelchangeActiveDevices();
    void OnLbnDblclkActiveDevices();
    void OnLbnDblclkConnectedDevices();

    // ---- Pad lights and System Exclusive (PadwrightDlgLeds.cpp) ------------------------------
    // The macro's pad colour, or its pad off, to its device.
    void SendMacroLed(CMacro* macro);
    void AllLedsOff();
    // The System Exclusive message, then the pad colours, to every lit device.
    void RefreshLeds();
    // True only when the message was sent.
    bool SendSysEx(CMacroDevice* device, const std::wstring& text);
    // A new note macro on a known controller gets the colour that suits it, and lights.
    void ApplyControllerLedDefault(const std::wstring& deviceId, CMacro* macro);
    void OnBnClickedRefreshLed();
    void OnBnClickedSysEx();

    // ---- The quick-macro recorder (PadwrightDlgRecorder.cpp) ---------------------------------
    // Starts recording into the quick macro (over again when it records already); the caller
    // sets or clears m_pRecordingTarget first.
    void StartRecorder();
    // Ends the recording and hands it to the target; nothing when not recording.
    void StopRecorder();

    // ---- Learning a trigger (PadwrightDlgLearn.cpp) ------------------------------------------
    struct LearnedTrigger {
        std::wstring deviceId;
        int trigger = 0;
        int value = 0;
    };
    // Sets the learn flags and runs the "Key Input" dialog as the learn target; the trigger it
    // learned, or nothing (cancelled, or an event of no active device). The flags stay set:
    // the flow clears them with ClearLearnMode on every path.
    std::optional<LearnedTrigger> RunLearnDialog(const std::wstring& prompt, const std::wstring& hint);
    void ClearLearnMode();
    // Opens the macro editor on the macro, which it changes in place.
    void EditMacro(CMacro* macro, bool scriptMode);

    // ---- The macro editor's hold (PadwrightDlgEditHold.cpp) ----------------------------------
    // While the macro editor holds a macro, nothing may free it or its commands under it: a set
    // swap or load and the recorder's hand-over to its target wait until the hold ends, and
    // then happen (after the handler that ran the editor has finished); removing its device,
    // deleting or remapping it, and a second editor are refused.
    void HoldMacroForEditor(CMacro* macro);
    void ReleaseMacroFromEditor();
    bool IsMacroHeldByEditor() const { return m_pEditedMacro != nullptr; }
    int64_t OnEditorReleased(const platform::WindowMessage& message);

    // ---- Macro list flows (PadwrightDlgFlows.cpp, PadwrightDlgMacroEdits.cpp) -----------------
    void OnBnClickedAddShortcut();
    void OnBnClickedAddMacro();
    void OnBnClickedAddRecording();
    void OnBnClickedAddScript();
    void OnBnClickedEdit();
    void OnLbnDblclkMacroList();
    void OnBnClickedDelete();
    void OnBnClickedRemapMacro();
    void OnBnClickedLocate();
    void OnBnClickedSaveQuickMacroToKey();
    void OnBnClickedSetRecordKey();
    void OnBnClickedSetPlayKey();
    void OnBnClickedSetInterfaceKey();

    // ---- Messages from other threads and windows ---------------------------------------------
    int64_t OnWakeup(const platform::WindowMessage& message);
    int64_t OnMonitorClosed(const platform::WindowMessage& message);
    int64_t OnLoadSwapSet(const platform::WindowMessage& message);
    int64_t OnShowNotice(const platform::WindowMessage& message);
    int64_t OnMidiShortMessage(const platform::WindowMessage& message);
    // The trigger dispatch of one short message from the input port with that number. Virtual
    // so that tests and measurements can see what reaches it.
    virtual void DispatchMidiMessage(std::uint32_t shortMessage, int portIndex);
    // A port or device came or went; wParam = the kind of change.
    int64_t OnDeviceChange(const platform::WindowMessage& message);
    int64_t OnStopRecording(const platform::WindowMessage& message);
    int64_t OnStartRecording(const platform::WindowMessage& message);
    int64_t OnShowOsd(const platform::WindowMessage& message);
    int64_t OnShowOsdPreview(const platform::WindowMessage& message);
    // A key the recorder read: wParam = its virtual key, lParam = the modifiers held.
    int64_t OnInput(const platform::WindowMessage& message);

    // The path of the macro set file: "settings.ini" in the per-user "Settings" folder.
    static std::wstring SettingsFilePath();

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override;
    void OnTimer(int id) override;
    // The player (PadwrightDlgPlayer.cpp).
    void Run() override;
    void PrepareRun() override;

private:
    MainDialogView& View() const;
    void LayOutLists();
    // Hides the window to the notification area (or, where there is none, minimises it) and
    // tells the user with a balloon.
    void HideToTray(const std::wstring& balloonText);
    // Shows the window again for the user's action at `userTime` (see MainDialogView::ShowWindow):
    // at once out of the notification area, or in front 200 ms later.
    void ShowAgain(std::uint32_t userTime);
    // Start-up: loads "settings.ini" when it exists; a file that cannot be read whole is kept
    // aside under a new name and the macros read whole from it are loaded. True when a set
    // was loaded.
    bool LoadSettingsFile();
    // Writes "settings.ini"; empty when it was written, otherwise why not.
    std::wstring WriteSettingsFile();
    // Start-up: the temporary files of saves killed half-way, in the per-user folders.
    void RemoveLeftoversOfInterruptedSaves();
    // A damaged user function library is reported and kept aside.
    void CheckFunctionLibrary();
    // A message box shown once the current handler has returned: a thread waiting for the
    // handler (the player, during a set swap) goes on at once.
    void TellUserLater(const std::wstring& text);
    // Writes a value of the "Settings" section to the profile; says so when it cannot.
    void WriteProfileSetting(const wchar_t* name, int value);
    void WriteProfileSetting(const wchar_t* name, const std::wstring& value);
    // Puts a set read from a file in place of the macro set: the old set's pad lights go off,
    // the inputs are opened for the new one and the lists show it; with `save` it also becomes
    // "settings.ini". While the macro editor holds a macro this waits until it lets go.
    void ReplaceMacroSet(CMacroSet& loaded, bool save);
    // Hands the quick macro's commands to the recording target, or removes a target that got
    // none; waits while the macro editor holds a macro.
    void HandOverRecording();
    // The set a Swap Macro Set command names becomes the macro set and "settings.ini".
    void LoadSwapSet(const std::wstring& path);

    // The MIDI service's reports of ports coming and going arrive as WM_DEVICECHANGE.
    void RegisterDeviceNotification();
    void UnregisterDeviceNotification();
    // After a device action: ports and inputs anew, both lists, the macro list, the set saved.
    void RefreshAfterDeviceEdit();
    void ShowDeviceInMonitor(const GridListView& list);
    // The device's output port, opened for one operation; null when there is none or it cannot
    // be opened.
    std::unique_ptr<platform::MidiOutput> OpenDeviceOutput(const std::wstring& deviceId);

    // MIDI events (PadwrightDlgDispatch.cpp).
    void DispatchControlChange(const std::wstring& deviceId, int controller, int value);
    void DispatchNoteOn(const std::wstring& deviceId, int note, int velocity);
    void StartNoteOnMacro(const std::wstring& deviceId, int trigger, int velocity);
    void DispatchRelease(const std::wstring& deviceId, int note, int velocity);
    void StartReleaseMacro(const std::wstring& deviceId, int note, int velocity);
    // A line in the monitor while it is open; the value is kept as the last value shown.
    void ShowMonitorLine(const std::wstring& deviceId, int value, const std::wstring& line, const std::wstring& kind);
    // Fills the learned fields and tells the learning dialog.
    void LearnTrigger(const std::wstring& deviceId, int trigger, int value);
    // The output port of a run started by the device: the connected output with its identifier,
    // or also its output twin's; -1 for none.
    int FindRunOutputDevice(const std::wstring& deviceId, bool orOutputTwin) const;
    // Makes the slot a run of the macro (the current slot clears the pending one first).
    void CopyMacroToSlot(CMacro& slot, CMacro& macro, int value, int trigger, bool keyOffRun, int outputDevice);

    // The player (PadwrightDlgPlayer.cpp).
    // The player's desktop connections, made at the first use; the player thread only.
    MacroDesktop& PlayerDesktop();
    // Plays the quick macro after a run that asked for it, and has a swapped set loaded.
    void FinishRun(MacroRunContext& context, int result);
    // Stops the player thread before anything it uses goes away.
    void StopPlayer();

    // The recorder (PadwrightDlgRecorder.cpp): makes the object that reads keys while recording.
    void RegisterRawKeyboardInput();

    // The creating flows (PadwrightDlgLearn.cpp): what a flow does when the learned trigger
    // has a macro already on its device.
    enum class AssignedTrigger {
        OpenExisting,       // says so, then opens that macro in the editor
        AskToOpenExisting,  // asks whether to open it
        Refill,             // says so; the list is refilled and the set saved
        Refuse,             // says so, nothing more
    };
    enum class LearnOutcome {
        Nothing,   // nothing learned, or a device that is not active: the closing step follows
        Assigned,  // the trigger was taken and the flow's branch for it has run: the flow ends
        Free,      // a free trigger of an active device: the flow goes on
    };
    struct LearnResult {
        LearnOutcome outcome = LearnOutcome::Nothing;
        LearnedTrigger learned;
        CMacroDevice* device = nullptr;
    };
    LearnResult LearnFreeTrigger(const std::wstring& prompt, const std::wstring& hint, AssignedTrigger whenAssigned);
    // A new macro on the learned device with the defaults of a learned trigger.
    CMacro* CreateLearnedMacro(const LearnResult& result, const std::wstring& name);
    // The closing step of every learn flow: focus to the active devices, the flags cleared,
    // the list refilled and the set saved.
    void FinishLearnFlow();
    void AssignInternalFunction(int kind, const std::wstring& what, const std::wstring& name);
    // The macro of the list's selected row, or null.
    CMacro* GetSelectedMacro() const;

    // The on-screen display, made on first use (PadwrightDlgOsd.cpp).
    OsdView* Osd();

    MainDialogServices m_services;
    MainDialogView* m_pView = nullptr;
    // The macro editor's hold, and what waits for its end: the last set swapped or loaded, and
    // the recording target with a copy of what was recorded for it.
    CMacro* m_pEditedMacro = nullptr;
    std::unique_ptr<CMacroSet> m_pWaitingSet;
    bool m_bWaitingSetSaves = false;
    CMacro* m_pWaitingTarget = nullptr;
    std::unique_ptr<CMacro> m_pWaitingRecording;
    // Cleared when a damaged "settings.ini" could not be kept aside: it is then never written
    // over, so that nothing of it is lost.
    bool m_bMayWriteSettingsFile = true;
    // A save of "settings.ini" failed and the user was told; cleared by the next save that works.
    bool m_bSaveFailureTold = false;
    // The constructor loaded the user function library; start-up reports a library file that
    // is there but did not load.
    bool m_bLibraryLoaded = false;

public:
    // ---- The engine's state, in the order the parts of the engine rely on ------------------
    CBasic m_Basic;                     // the one top-level interpreter: macro runs and the script editor
    int m_bLearnMode = 0;               // trigger learning: the dispatch starts no macro
    int m_bSwallowKeys = 0;             // set and cleared together with m_bLearnMode
    platform::MessageWindow* m_pLearnDialog = nullptr;  // receives WM_LEARNED_TRIGGER; owned elsewhere
    std::wstring m_strLearnedDeviceId;  // empty = nothing learned
    int m_nLearnedTrigger = 0;
    int m_nLearnedValue = 0;
    bool m_bTrayIconCreated = false;    // the icon itself belongs to the window
    std::unique_ptr<RecordingView> m_pRecordingDlg;  // while recording
    std::unique_ptr<MonitorView> m_pMonitorDlg;      // while the monitor is open
    std::unique_ptr<OsdView> m_pOsdWnd;              // made on first use
    std::vector<std::unique_ptr<midi::CMIDIInDevice>> m_OpenInputs;  // never holds null
    int m_nLastValue = 0;               // data value of the last event the dispatch stored
    int m_bHideAtStart = 0;             // the window stays hidden until the start-up hide has run
    std::uint32_t m_nBringToFrontTime = 0;  // the user's action TIMER_BRING_TO_FRONT answers
    CMacroSet m_MacroSet;               // the active devices with their macros: what the set files hold
    CMacroSet m_ConnectedInputs;        // the connected MIDI input ports
    CMacroSet m_ConnectedOutputs;       // the connected MIDI output ports
    CMacro m_CurrentMacro;              // the slot the player runs
    CMacro m_PendingMacro;              // the single pending run
    int m_bRestoreAfterRecording = 0;
    CMacro m_QuickMacro;
    CMacro m_QuickMacroBackup;
    CMacro* m_pRecordingTarget = nullptr;  // receives the recording; owned by the set
    int m_bCloseRequested = 0;          // only a close request lets OnCancel end the dialog
    std::wstring m_strSysex;            // the user's System Exclusive text
    // Controls, bound by DoDataExchange; they belong to the window.
    GridListView* m_ConnectedDeviceList = nullptr;  // 1008
    GridListView* m_ActiveDeviceList = nullptr;     // 1010
    GridListView* m_MacroList = nullptr;            // 1012
    GridListView* m_MacroListHeader = nullptr;      // 1013
    GridListView* m_ConnectedListHeader = nullptr;  // 1017
    GridListView* m_ActiveListHeader = nullptr;     // 1018
    int m_bStartHidden = 0;                         // check box 1031
    ControlView* m_btnEdit = nullptr;               // 1015
    ControlView* m_btnDelete = nullptr;             // 1016
    ControlView* m_btnRemap = nullptr;              // 1020
    int m_bRunAtStart = 0;                          // check box 1045
    std::atomic<int> m_bShowOsd = 0;                // check box 1007; the player reads it
    ControlView* m_btnDisable = nullptr;            // 1011
    // The interpreter serves one run at a time: the script editor holds this while it runs a
    // script, and a macro's Script command is skipped while it is held.
    CLock m_BasicLock;
    // Reads keys only between StartRecorder and StopRecorder.
    std::unique_ptr<platform::RawKeyRecorder> m_pKeyRecorder;
    // The player's desktop connections, opened as the MIDI inputs open (the keyboard's) or at
    // their first use, and kept for the next runs, so a pad press does not wait for a new
    // connection. Only the player thread uses it, one run at
    // a time; it goes after the player has stopped.
    std::unique_ptr<MacroDesktop> m_pPlayerDesktop;
};

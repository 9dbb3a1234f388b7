// A macro: an ordered list of commands bound to one trigger of a device, with its name, its
// threshold and pad-colour options. The main dialog also keeps run slots of this type (current,
// pending, quick macro and its backup); the player thread reads those only through CopyFrom,
// which runs under g_csMacroLock.
#pragma once

#include "core/model/MacroCommand.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

// Written after the commands of every macro; any other value ends an older, shorter record.
constexpr int MACRO_ARCHIVE_MARK = 254;

// Trigger codes: a note number for Note On, these offsets plus the controller number for a
// Control Change and plus the note number for a release macro.
constexpr int TRIGGER_CC_OFFSET = 1000;
constexpr int TRIGGER_NOTE_OFF_OFFSET = 2000;

// The label of the macro block that starts the release part of a macro.
inline constexpr wchar_t kKeyOffLabel[] = L"KEY_OFF";

// Modifier keys held when a key is recorded: 32768 for a key that is down, 0 otherwise.
struct HeldModifiers {
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
    int win = 0;  // the left Windows key
};

class CMacro {
public:
    CMacro() = default;
    ~CMacro();
    // Copies are made only through CopyFrom and SetCommands.
    CMacro(const CMacro&) = delete;
    CMacro& operator=(const CMacro&) = delete;

    // Clears ready, deletes every command and clears keyOff; ready stays 0.
    void DeleteCommands();
    // Appends a command with the defaults and returns it.
    CMacroCommand* AddCommand();
    // Deletes the command when this macro holds it; false when it does not.
    bool RemoveCommand(const CMacroCommand* command);
    std::wstring GetName() const { return name; }
    // Kind of the first command; CMD_KEYBOARD_SHORTCUT for a macro without commands.
    int GetFirstCommandKind() const;
    // Sets keyOff from the commands (a macro block labelled exactly "KEY_OFF") and returns it.
    int UpdateKeyOffFlag();
    // Makes this macro a run copy of the source, under g_csMacroLock: name, trigger, its text,
    // threshold, light touch, set colour and colour code, and copies of the commands. The pad
    // channel, the recording-target flag and the run fields stay this macro's own.
    void CopyFrom(const CMacro& source, bool keyOffRun);
    // Replaces the commands by copies of the source's, under g_csMacroLock; keyOff becomes 0
    // and is not worked out again. Every other field stays.
    void SetCommands(const CMacro& source);
    // Appends the keyboard-shortcut command of one recorded key press (delay 10 ms); the
    // modifier keys and the application key are not recorded on their own.
    void AddKeyStroke(int virtualKey, const HeldModifiers& held);
    // Stores or loads the macro record; also the whole content of a single-macro file.
    void Serialize(platform::Archive& ar);

    std::vector<std::unique_ptr<CMacroCommand>> commands;  // never holds null
    std::wstring name;         // a leading "." keeps it off the screen while the macro runs
    int trigger = 0;           // trigger code
    int threshold = 0;         // lowest velocity or controller value that runs the macro
    std::wstring triggerText;  // "Note: %d", "CTRL: %d" or "OFF: %d"
    int isRecordingTarget = 0; // waits for the next quick-macro recording
    // The event that started a run: data value, note or controller code, output port for the
    // script's MIDI (-1 none). Written by the user-interface thread, read by the player.
    std::atomic<int> runValue{-1};
    std::atomic<int> runTrigger{-1};
    std::atomic<int> runOutputDevice{-1};
    int lightTouch = 0;        // a Note On below the threshold previews the name
    int padColourChannel = 0;  // 0 = MIDI channel 1
    int setPadColour = 0;
    int padColourCode = 3;     // velocity of the pad-colour Note On
    // In a set: the macro has a release part. In a run slot: the run is a release run. The
    // player reads it of the pending slot while the user-interface thread may refill that slot.
    std::atomic<int> keyOff{0};
    // 0 while the command list is being replaced and after DeleteCommands.
    std::atomic<int> ready{1};

private:
    // Appends copies of the source's commands.
    void AppendCopiesOf(const CMacro& source);
};

// The rule for a release part: the block's label is exactly "KEY_OFF".
bool IsKeyOffBlock(const CMacroCommand& command);

// One step of a macro: a key combination, a pause, a click, text to type, a program or page to
// open, an internal function, a set swap, a script with its compiled token list, a macro block
// label or a window to activate. The executor carries the steps out; the editors change them
// in place; the macro files store them.
#pragma once

#include "platform/files/CompactText.h"
#include "script/tokens/StoredTokenList.h"

#include <string>

namespace platform {
class Archive;
}

// Command kinds, as the macro files store them.
enum : int {
    CMD_KEYBOARD_SHORTCUT = 0,    // virtualKey with shift/ctrl/alt/win; delayMs between down and up
    CMD_PAUSE = 1,                // delayMs
    CMD_MOUSE_CLICK = 2,          // (x, y); alt = right button; delayMs = time held
    CMD_TYPE_TEXT = 3,            // text; delayMs after each character
    CMD_RUN_APPLICATION = 4,      // text = program or document; delayMs before opening
    CMD_OPEN_PAGE_OR_FOLDER = 5,  // text = web address or folder; delayMs before opening
    CMD_RECORD_QUICK_MACRO = 6,
    CMD_PLAY_QUICK_MACRO = 7,
    CMD_SHOW_INTERFACE = 8,
    CMD_SWAP_MACRO_SET = 9,       // text = path of a macro set file
    CMD_SCRIPT = 10,              // text = source; scriptTokens = its compiled token list
    CMD_MACRO_BLOCK = 11,         // text = block label; "KEY_OFF" starts the release part
    CMD_ACTIVATE_WINDOW = 12,     // text; x = by process file name; y = maximise; delayMs before
    CMD_MATCH_AND_CLICK = 13,     // text = anchor image name; (x, y) offset; alt = right button
};

// Written after the text of every command; older files have 0 there and end the record.
constexpr int COMMAND_ARCHIVE_MARK = 255;

class CMacroCommand {
public:
    CMacroCommand() = default;
    // Copies are made only through CopyFrom, which knows which parts a copy takes.
    CMacroCommand(const CMacroCommand&) = delete;
    CMacroCommand& operator=(const CMacroCommand&) = delete;

    // Takes every stored field of the source, and its token list when it is a Script command.
    void CopyFrom(const CMacroCommand& source);

    // Stores or loads the command record. A record whose mark is 0 or below ends after the
    // mark (the older form: no token list, no end value).
    void Serialize(platform::Archive& ar);

    // The one-line text of the command lists.
    std::wstring GetDescription() const;

    int kind = CMD_KEYBOARD_SHORTCUT;
    int delayMs = 100;
    StoredTokenList scriptTokens;  // empty except for a Script command
    int virtualKey = 0;            // 0 = no key
    // Modifiers: 0 off, 2 the right-hand key, any other value the key (the recorder stores
    // 32768). For the two click kinds a non-zero alt means the right mouse button.
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
    int win = 0;                   // any non-zero value: the left Windows key
    // Not stored: set on a copy of a Match and Click command, whose anchor file still belongs
    // to the original as well, so that its next capture writes a file of its own. It sits in
    // the room the numbers before it leave: a set holds thousands of commands.
    bool anchorCopied = false;
    platform::CompactText text;  // a script's source is long: it is kept compact
    int x = 0;
    int y = 0;
};

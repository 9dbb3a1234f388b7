// The text of a SendKeyStroke call ("ALT CTRL K", "shift 0x22", "RALT 2 HOLD") read into its
// modifier and timing words and its key. Macro runs and the script editor's test runs read it
// with this one parser, so a text that runs in the editor runs the same way from a pad.
#pragma once

#include <string>

struct KeyStrokeSpec {
    bool shift = false;  // "SHIFT", unless "RSHIFT" is there too
    bool ctrl = false;
    bool alt = false;
    bool win = false;
    bool rightShift = false;
    bool rightCtrl = false;
    bool rightAlt = false;
    bool hold = false;     // press only
    bool release = false;  // release only
    bool pause = false;    // 100 ms after
    // What is left once the words are taken out, trimmed; empty when the text names no key.
    std::string keyName;
    // Its virtual-key code; 0 when there is no key name or it names no key.
    int virtualKey = 0;

    bool NamesUnknownKey() const { return !keyName.empty() && virtualKey == 0; }
    // Shift, Ctrl, Alt or Win: the right-hand modifiers do not count.
    bool HasLeftModifier() const { return shift || ctrl || alt || win; }
};

// The words are found anywhere in the upper-cased text, so "CTRL+C" leaves "+C" as the key
// name; a plus sign is no separator.
KeyStrokeSpec ParseKeyStrokeSpec(std::string text);

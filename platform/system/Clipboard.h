// The desktop clipboard as the script built-ins GetClipboardText and SetClipboardText see it:
// plain text in, plain text out. The interpreter is given one by its host; without one the
// clipboard reads as empty and writes go nowhere.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard's text as narrow UTF-8; nothing when it holds no text or cannot be read.
    virtual std::optional<std::string> GetText() = 0;
    // Puts the text on the clipboard in place of what it held; false when that failed.
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace platform

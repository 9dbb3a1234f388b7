// A clipboard for tests that lives in memory; it can also play a clipboard that cannot be
// reached.
#pragma once

#include "platform/system/Clipboard.h"

class MemoryClipboard final : public platform::Clipboard {
public:
    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;

    std::optional<std::string> m_text;  // nothing: the clipboard holds no text
    bool m_available = true;            // false: every access fails
    int m_setCount = 0;                 // successful SetText calls
};

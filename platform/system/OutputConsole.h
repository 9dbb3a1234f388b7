// The colour output console the interpreter writes its output, warnings, errors and pause
// texts to. The script editor's console implements it; macro runs have none.
#pragma once

#include <string>

namespace platform {

class OutputConsole {
public:
    virtual ~OutputConsole() = default;

    // False once the console's window is gone; nothing is written to it then.
    virtual bool IsAlive() const = 0;
    // Continues the last line unless m_bLineComplete is set, starts a further line at every
    // line feed in the text, and then keeps endLine as the new m_bLineComplete.
    virtual void AddText(std::wstring text, bool endLine) = 0;
    // The status line below the last line; it is not one of the lines.
    virtual void SetStatusText(std::wstring text) = 0;

    // Set when the next text must start a new line. The interpreter sets it itself before a
    // text that has to begin a line of its own.
    bool m_bLineComplete = true;
};

}  // namespace platform

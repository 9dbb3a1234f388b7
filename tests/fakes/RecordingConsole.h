// An output console for tests that keeps its lines and status text as the editor's console
// would show them: a text continues the last line unless that line was completed, and every
// line feed starts a further line. Texts stay narrow UTF-8 for easy comparison.
#pragma once

#include "platform/system/OutputConsole.h"

#include <string>
#include <vector>

class RecordingConsole final : public platform::OutputConsole {
public:
    bool IsAlive() const override { return m_alive; }
    void AddText(std::wstring text, bool endLine) override;
    void SetStatusText(std::wstring text) override;

    // Lines with the colour escapes taken out ("\a12,01Script" gives "Script").
    std::vector<std::string> PlainLines() const;
    static std::string StripColours(const std::string& text);

    std::vector<std::string> m_lines;  // as written, colour escapes included
    std::string m_status;
    bool m_alive = true;
};

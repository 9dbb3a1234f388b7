// A script run for tests: an interpreter on a fake clock with a recording console, and short
// ways to run a text, resume it, and read back what it left.
#pragma once

#include "script/interpreter/Basic.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/RecordingConsole.h"

#include <memory>
#include <string>
#include <vector>

namespace basictest {

class ScriptRun {
public:
    ScriptRun() { m_basic.m_pOutputWnd = &m_console; }

    // A fresh run as the script editor makes it: Reset, then Run.
    void Start(const std::string& script, std::vector<int> breakLines = {}, bool step = false)
    {
        m_text = script;
        m_breakLines = std::move(breakLines);
        m_basic.Reset();
        std::string text = m_text;
        m_basic.Run(text, m_pump, &m_breakLines, false, step);
    }

    void Resume(bool step = false)
    {
        std::string text = m_text;
        m_basic.Run(text, m_pump, &m_breakLines, true, step);
    }

    int Kind() const { return m_basic.m_LastError.kind; }
    int Line() const { return m_basic.m_LastError.line; }
    std::string Message() const { return m_basic.m_LastError.message; }
    std::string PlainMessage() const { return RecordingConsole::StripColours(Message()); }

    const _Variable* Find(const std::string& name) const
    {
        return m_basic.m_Variables.Find(name);
    }
    // The typed text of a variable ("<int>4"), or "missing".
    std::string Typed(const std::string& name) const
    {
        const _Variable* value = Find(name);
        return value ? value->FormatTyped() : "missing";
    }

    // Console lines without colour escapes, less the ">Script Started" that opens every run.
    std::vector<std::string> Output() const
    {
        std::vector<std::string> lines = m_console.PlainLines();
        if (!lines.empty() && lines.front() == ">Script Started")
            lines.erase(lines.begin());
        return lines;
    }

    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    RecordingConsole m_console;
    CBasic m_basic{m_clock};
    BasicEventPump m_pump;
    std::string m_text;
    std::vector<int> m_breakLines;
};

}  // namespace basictest

#include "core/model/MacroCommand.h"

#include "core/model/KeyDisplayNames.h"
#include "platform/files/UserDiffData.h"
#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

#include <cwctype>

namespace {

std::wstring Formatted(const char* format, int a) { return platform::NarrowToWide(platform::CFormat(format, a)); }

std::wstring Formatted(const char* format, int a, int b)
{
    return platform::NarrowToWide(platform::CFormat(format, a, b));
}

// The first `limit` characters and "..." when the text is longer.
std::wstring Shortened(const std::wstring& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) + L"..." : text;
}

// The file name at the end of a path; nothing for a text that is not a path at all.
std::wstring FileNameOfPath(const std::wstring& path)
{
    return path.find_first_of(L"/\\") == std::wstring::npos ? std::wstring() : GetFileNamePart(path);
}

std::wstring ModifierWord(int state, const wchar_t* right, const wchar_t* any)
{
    if (state == 0)
        return {};
    return state == 2 ? right : any;
}

std::wstring ShortcutDescription(const CMacroCommand& command)
{
    std::wstring text = ModifierWord(command.ctrl, L"Right Control + ", L"Control + ") +
                        ModifierWord(command.alt, L"Right Alt + ", L"Alt + ") +
                        ModifierWord(command.shift, L"Right Shift + ", L"Shift + ") +
                        (command.win != 0 ? L"Win + " : L"");
    if (command.virtualKey != 0)
        return text + GetKeyDisplayName(command.virtualKey & 0xFF);
    return text.empty() ? L"<empty>" : text;
}

// The head of a script: its first line, within the first 60 characters, without the blanks
// and comment slashes and stars it starts with.
constexpr std::size_t kScriptHeadLength = 60;

std::wstring ScriptHead(std::wstring head)
{
    std::size_t start = 0;
    while (start < head.size() && std::iswspace(head[start]))
        ++start;
    head.erase(0, start);
    if (const std::size_t lineEnd = head.find(L'\n'); lineEnd != std::wstring::npos)
        head.erase(lineEnd);
    head.erase(0, head.find_first_not_of(L"/*"));
    return head;
}

}  // namespace

void CMacroCommand::CopyFrom(const CMacroCommand& source)
{
    kind = source.kind;
    delayMs = source.delayMs;
    virtualKey = source.virtualKey;
    shift = source.shift;
    ctrl = source.ctrl;
    alt = source.alt;
    win = source.win;
    text = source.text;
    x = source.x;
    y = source.y;
    if (source.kind == CMD_SCRIPT)
        scriptTokens.CopyListFrom(source.scriptTokens);
    anchorCopied = source.kind == CMD_MATCH_AND_CLICK;
}

std::wstring CMacroCommand::GetDescription() const
{
    switch (kind) {
    case CMD_KEYBOARD_SHORTCUT:
        return ShortcutDescription(*this);
    case CMD_PAUSE:
        return Formatted("Pause %dms", delayMs);
    case CMD_MOUSE_CLICK:
        return Formatted("Click at (%d,%d)", x, y);
    case CMD_TYPE_TEXT:
        return Shortened(text, 20);
    case CMD_RUN_APPLICATION:
        return L"Run: " + FileNameOfPath(text);
    case CMD_OPEN_PAGE_OR_FOLDER:
        return Shortened(text, 30);
    case CMD_RECORD_QUICK_MACRO:
        return L"Fn: Record Quick Macro";
    case CMD_PLAY_QUICK_MACRO:
        return L"Fn: Play Quick Macro";
    case CMD_SHOW_INTERFACE:
        return L"Fn: Show Interface";
    case CMD_SWAP_MACRO_SET:
        return L"Swap: " + FileNameOfPath(text);
    case CMD_SCRIPT:
        return L"Script: " + ScriptHead(text.WidePrefix(kScriptHeadLength));
    case CMD_MACRO_BLOCK:
        return L"Macro Block: " + text.Wide();
    case CMD_ACTIVATE_WINDOW:
        return L"Activate: " + text.Wide();
    case CMD_MATCH_AND_CLICK:
        return Formatted("Match and Click (%d,%d)", x, y);
    default:
        return {};
    }
}

// print, println and trace, and the text form of an array they print.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/BasicArrayNames.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kPrintArrayLimit = 101;

bool IsLineMarker(int tok) { return tok == KW_BREAKPOINT_ON || tok == KW_BREAKPOINT_OFF; }

// trace colours: each tag in every occurrence, in this order.
constexpr std::pair<const char*, const char*> kTraceColourTags[] = {
    {"<!>", "\a04,00"}, {"<R>", "\a04,01"}, {"<P>", "\a13,01"}, {"<G>", "\a09,01"}, {"<C>", "\a10,01"},
    {"<Y>", "\a08,01"}, {"<E>", "\a00,04"}, {"<B>", "\a12,01"}, {"<W>", "\a00,01"},
};

void ReplaceAll(std::string& text, const std::string& tag, const std::string& replacement)
{
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + replacement.size()))
        text.replace(at, tag.size(), replacement);
}

// Appends what print shows of an array element, its text at the pace's rate.
void AppendElementText(std::string& out, const _Variable& value, TextPace& pace)
{
    if (!value.bInitialised) {
        out += "#NULL#";
    } else if (value.type == VAR_STRING) {
        out += '"';
        pace.Append(out, value.text);
        out += '"';
    } else if (value.IsRef()) {
        out += "<*ref>";
        pace.Append(out, value.text);
    } else {
        out += value.Format();
    }
}

}  // namespace

std::string CBasic::FormatArrayValues(const std::string& arrayName, int limit, std::size_t room)
{
    const std::string base = ArrayBaseName(arrayName);
    // The names first, the texts after the walk, a long one copied at the pace of the run.
    std::vector<std::pair<std::uint32_t, std::string>> items;
    bool cut = false;
    std::uint64_t size = 0;
    for (const auto& [key, value] : std::as_const(m_Variables)) {
        if (!IsArrayElementOf(key, base))
            continue;
        if (static_cast<int>(items.size()) == limit + 1) {
            cut = true;
            break;
        }
        // The first index orders the items, compared unsigned: negative indices come last.
        const int index = platform::ParseIntSaturating(std::string_view(key).substr(base.size() + 1));
        items.emplace_back(static_cast<std::uint32_t>(index), key);
        size += value.text.size() + 64;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    TextPace::Reserve(text, std::min<std::uint64_t>(size + 10, room));
    text = cut ? "[...." : "[";
    LongWork work(*this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (text.size() >= room) {
            // The whole text would not be UTF-8 when a value left out is not, and a reader of its
            // start decodes it by the whole: a byte that is never UTF-8 says so in its place.
            for (; i < items.size(); ++i) {
                const _Variable* value = m_Variables.Find(items[i].second);
                if (value && !platform::IsValidUtf8(value->text)) {
                    text += '\xFF';
                    break;
                }
            }
            return text;
        }
        if (i > 0)
            text += ',';
        if (const _Variable* value = m_Variables.Find(items[i].second))
            AppendElementText(text, *value, work);
    }
    text += cut ? "....]" : "]";
    return text;
}

std::string CBasic::PrintValueText(const _Variable& value)
{
    return value.IsRef() ? FormatArrayValues(value.text, kPrintArrayLimit) : value.Format();
}

// The items of print, println or trace up to the end of the list; endToken receives what ended
// it (the end of the line or text, else or endif).
std::string CBasic::CollectPrintItems(const char* statement, bool mayBeEmpty, int* endToken)
{
    SetLineEnds(true);
    std::string text;
    for (;;) {
        int tok = Next();
        if (mayBeEmpty && (tok == TT_EOL || tok == TT_EOF)) {
            *endToken = tok;
            return text;
        }
        if (tok == TT_STRING) {
            text += TokenString();
        } else {
            PushBack();
            _Variable item;
            EvalExpression(item);
            text += PrintValueText(item);
            // A printed array result is used up like an assigned one, so that the next
            // implicit array does not find its elements.
            DeleteIfTempArray(&item);
        }
        tok = Next();
        if (tok == ',')
            continue;
        if (tok == TT_EOL || tok == TT_EOF || tok == KW_ELSE || tok == KW_ENDIF) {
            *endToken = tok;
            return text;
        }
        const std::string name(statement);
        if (tok == '"')
            Fail(name + ", mismatch with '\"'");
        if (IsLineMarker(tok))
            Fail(name + ", expecting more parameters, check for missing \" or ) ");
        Fail(name + ", multiple parameters must have ',' between them.");
    }
}

void CBasic::FinishPrintList(int endToken)
{
    SetLineEnds(false);
    if (endToken == KW_ENDIF)
        ExecEndif();
    else if (endToken == KW_ELSE)
        ExecElse();
}

void CBasic::ExecPrint(bool bLineEnd)
{
    int endToken = TT_EOL;
    const std::string text = CollectPrintItems("print", bLineEnd, &endToken);
    OutputText(text, bLineEnd, false);
    m_strOutput += text;
    if (bLineEnd)
        m_strOutput += "\r\n";
    FinishPrintList(endToken);
}

void CBasic::ExecTrace()
{
    int endToken = TT_EOL;
    std::string text = CollectPrintItems("trace", false, &endToken);
    for (const auto& [tag, colour] : kTraceColourTags)
        ReplaceAll(text, tag, colour);
    OutputText("\a12,01" + text, true, true);
    FinishPrintList(endToken);
}

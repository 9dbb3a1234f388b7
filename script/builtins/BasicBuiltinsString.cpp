// Built-ins of texts and the text routines behind them, which the element-wise engine shares.
// Lengths, positions and counts are in bytes; searches that ignore case lower-case both sides.
#include "script/builtins/BasicBuiltins.h"

#include "platform/files/TextEncoding.h"
#include "script/interpreter/TempArrayFill.h"
#include "script/support/RegexMatch.h"

#include <algorithm>
#include <cstdint>
#include <locale.h>
#include <new>
#include <vector>
#include <wctype.h>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The case tables of Unicode; without them only ASCII letters change case.
locale_t CaseLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

std::size_t SequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

std::size_t EncodedLength(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char32_t Decode(std::string_view bytes)
{
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    char32_t c = static_cast<unsigned char>(bytes[0]) & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return c;
}

void Encode(char32_t c, char* out, std::size_t length)
{
    static constexpr unsigned char kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(kLeadMarks[length] | c);
}

template <typename MapAscii, typename MapWide>
std::string ChangeCase(std::string_view text, MapAscii mapAscii, MapWide mapWide, TextPace* pace)
{
    std::string out = pace ? pace->Copy(text) : std::string(text);
    const bool wide = CaseLocale() && platform::IsValidUtf8(text);
    std::size_t counted = 0;
    for (std::size_t i = 0; i < out.size();) {
        if (pace && i - counted >= TextPace::kPiece) {
            pace->Step(i - counted);
            counted = i;
        }
        const unsigned char lead = static_cast<unsigned char>(out[i]);
        if (lead < 0x80 || !wide) {
            out[i] = mapAscii(out[i]);
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        const char32_t c = Decode(std::string_view(out).substr(i, length));
        const char32_t mapped = static_cast<char32_t>(mapWide(static_cast<wint_t>(c), CaseLocale()));
        if (mapped != c && EncodedLength(mapped) == length)
            Encode(mapped, &out[i], length);
        i += length;
    }
    return out;
}

// The characters of a text, each as its bytes: UTF-8 sequences when the text is valid UTF-8,
// else single bytes.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> characters;
    const bool utf8 = platform::IsValidUtf8(text);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8 ? SequenceLength(static_cast<unsigned char>(text[i])) : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Hands the tokens of Tokenize, runs of bytes that are not delimiters, to take in order while it
// answers true. Nothing is gathered on the way: a long text of short tokens holds many of them.
template <typename Take>
void ForEachToken(std::string_view text, std::string_view delimiters, Take take)
{
    if (delimiters.empty()) {
        if (!text.empty())
            take(text);
        return;
    }
    std::size_t at = text.find_first_not_of(delimiters);
    while (at != std::string_view::npos) {
        const std::size_t end = text.find_first_of(delimiters, at);
        if (!take(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)))
            return;
        at = end == std::string_view::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

// An element of the array that Tokenize and RegexSearch give: a string marked initialised.
_Variable TextElement(std::string text)
{
    _Variable element;
    element.type = VAR_STRING;
    element.text = std::move(text);
    element.bInitialised = 1;
    return element;
}

// The text with each piece that find gives (from a position on) replaced by newPart, the search
// going on after the piece. Built in one pass: a text with many pieces takes time in proportion to
// its length, where replacing them in place one by one moves the rest of the text every time. The
// pieces are counted first, so that the result is made once at its full size, which may be far
// beyond the text's, and then filled at the pace's rate.
template <typename FindFrom>
std::string ReplacePieces(std::string& text, std::size_t pieceSize, const std::string& newPart, FindFrom find,
                          TextPace& pace)
{
    const std::size_t first = find(0);
    if (first == std::string::npos)
        return std::move(text);
    std::uint64_t pieces = 0;
    for (std::size_t at = first, from = 0; at != std::string::npos; at = find(from)) {
        pace.Step(at - from);
        ++pieces;
        from = at + pieceSize;
    }
    const std::uint64_t kept = text.size() - pieces * pieceSize;
    if (!newPart.empty() && pieces > (UINT64_MAX - kept) / newPart.size())
        throw std::bad_alloc();
    std::string out;
    TextPace::Reserve(out, kept + pieces * newPart.size());
    const std::string_view whole = text;
    std::size_t from = 0;
    for (std::size_t at = first; at != std::string::npos; at = find(from)) {
        pace.Append(out, whole.substr(from, at - from));
        pace.Append(out, newPart);
        from = at + pieceSize;
    }
    pace.Append(out, whole.substr(from));
    return out;
}

[[noreturn]] void FailWithTypes(CBasic& basic, const std::string& message, const BuiltInCall& call)
{
    basic.RaiseError(BASIC_ERR_SCRIPT, message + call.args[0].FormatTyped() + "," + call.args[1].FormatTyped());
}

}  // namespace

// ---- Text routines ----------------------------------------------------------------------------------

std::string LowerCased(std::string_view text, TextPace* pace)
{
    return ChangeCase(
        text, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }, ::towlower_l,
        pace);
}

std::string UpperCased(std::string_view text, TextPace* pace)
{
    return ChangeCase(
        text, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }, ::towupper_l,
        pace);
}

std::string LeftPart(const std::string& text, int count)
{
    return (count > 0 && static_cast<std::size_t>(count) < text.size()) ? text.substr(0, count) : text;
}

std::string RightPart(const std::string& text, int count)
{
    return (count > 0 && static_cast<std::size_t>(count) < text.size()) ? text.substr(text.size() - count) : text;
}

std::string MidPart(const std::string& text, int position, int count)
{
    if (position < 0 || static_cast<std::size_t>(position) >= text.size())
        return {};
    return count < 1 ? text.substr(position) : text.substr(position, count);
}

int FindNoCase(const std::string& text, const std::string& part)
{
    const std::size_t at = LowerCased(text).find(LowerCased(part));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int FindOneOfNoCase(const std::string& text, const std::string& set)
{
    const std::string lowerText = LowerCased(text);
    const std::string lowerSet = LowerCased(set);
    // Sorted, so that a long set costs a search per character and not a walk.
    std::vector<std::string_view> members = Characters(lowerSet);
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    std::size_t position = 0;
    for (const std::string_view character : Characters(lowerText)) {
        if (std::binary_search(members.begin(), members.end(), character))
            return static_cast<int>(position);
        position += character.size();
    }
    return -1;
}

std::string ReplaceAll(std::string text, const std::string& oldPart, const std::string& newPart, TextPace& pace)
{
    if (oldPart.empty())
        return text;
    return ReplacePieces(
        text, oldPart.size(), newPart, [&](std::size_t from) { return text.find(oldPart, from); }, pace);
}

std::string ReversedText(std::string text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

std::string CharAt(const std::string& text, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= text.size())
        return {};
    return text.substr(position, 1);
}

std::string WithCharAt(std::string text, const std::string& character, int position)
{
    if (position >= 0 && static_cast<std::size_t>(position) < text.size() && !character.empty())
        text[position] = character[0];
    return text;
}

std::string DeletePart(std::string text, int position, int count)
{
    if (count <= 0)
        return text;
    const std::size_t n = static_cast<std::size_t>(count);
    if (position < 0)
        return n >= text.size() ? std::string() : text.substr(0, text.size() - n);
    if (static_cast<std::size_t>(position) < text.size())
        text.erase(position, n);
    return text;
}

std::string InsertPart(const std::string& text, int position, const std::string& inserted, TextPace& pace)
{
    const std::size_t at = position < 0 ? 0 : std::min<std::size_t>(position, text.size());
    const std::string_view whole = text;
    std::string out;
    TextPace::Reserve(out, std::uint64_t{text.size()} + inserted.size());
    pace.Append(out, whole.substr(0, at));
    pace.Append(out, inserted);
    pace.Append(out, whole.substr(at));
    return out;
}

std::string TrimmedText(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string FirstNumberRun(const std::string& text)
{
    const auto first = std::find_if(text.begin(), text.end(), CBasic::IsDigitChar);
    return std::string(first, std::find_if_not(first, text.end(), CBasic::IsDigitChar));
}

std::string LastNumberRun(const std::string& text)
{
    const auto last = std::find_if(text.rbegin(), text.rend(), CBasic::IsDigitChar);
    const auto first = std::find_if_not(last, text.rend(), CBasic::IsDigitChar);
    return std::string(first.base(), last.base());
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && LowerCased(a) == LowerCased(b);
}

std::string ExtractNth(const std::string& text, const std::string& start, const std::string& end, int k)
{
    if (start.empty() || end.empty())
        k = 0;
    std::string_view rest = text;
    for (int number = 0;; ++number) {
        const std::string_view found = CBasic::ExtractBetween(rest, start, end);
        if (found.empty() || number == k)
            return std::string(found);
    }
}

std::string CBasic::ReplaceNoCase(std::string text, std::string oldPart, std::string newPart, TextPace& pace)
{
    if (oldPart.empty())
        return text;
    // Found in a lower-cased copy (of the same length), taken from the text: the rest of the text
    // keeps its case.
    const std::string lower = LowerCased(text, &pace);
    const std::string lowerOld = LowerCased(oldPart, &pace);
    return ReplacePieces(
        text, oldPart.size(), newPart, [&](std::size_t from) { return lower.find(lowerOld, from); }, pace);
}

std::string CBasic::ExtractBetween(std::string& source, std::string start, std::string end)
{
    std::string_view rest = source;
    std::string found(ExtractBetween(rest, start, end));
    source.erase(0, source.size() - rest.size());
    return found;
}

std::string_view CBasic::ExtractBetween(std::string_view& source, std::string_view start, std::string_view end)
{
    std::string_view found;
    if (!start.empty()) {
        const std::size_t at = source.find(start);
        if (at != std::string_view::npos) {
            source.remove_prefix(at + start.size());
            found = source;
        }
    }
    if (end.empty())
        return found;
    const std::size_t at = source.find(end);
    if (at == std::string_view::npos)
        return {};
    found = source.substr(0, at);
    source.remove_prefix(at + end.size());
    return found;
}

int CBasic::ReverseFind(const std::string& text, const std::string& part)
{
    // An empty part would be found at every position without moving on.
    if (part.empty() || part.size() > text.size())
        return -1;
    int last = -1;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t at = text.find(part, from);
        if (at == std::string::npos)
            break;
        last = static_cast<int>(at);
        from = at + part.size();
    }
    return last;
}

bool CBasic::IsNumeric(std::string text) { return std::all_of(text.begin(), text.end(), IsDigitChar); }

bool CBasic::IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// ---- Handlers ---------------------------------------------------------------------------------------

void BuiltInLeft(CBasic&, BuiltInCall& call)
{
    SetString(call.out, LeftPart(call.args[0].text, IntegerValue(call.args[1])));
}

void BuiltInRight(CBasic&, BuiltInCall& call)
{
    SetString(call.out, RightPart(call.args[0].text, IntegerValue(call.args[1])));
}

void BuiltInMid(CBasic&, BuiltInCall& call)
{
    SetString(call.out, MidPart(call.args[0].text, IntegerValue(call.args[1]), IntegerValue(call.args[2])));
}

void BuiltInLength(CBasic&, BuiltInCall& call) { SetInt(call.out, static_cast<int>(call.args[0].text.size())); }

void BuiltInMakeUpper(CBasic& basic, BuiltInCall& call)
{
    CBasic::LongWork work(basic);
    SetString(call.out, UpperCased(call.args[0].text, &work));
}

void BuiltInMakeLower(CBasic& basic, BuiltInCall& call)
{
    CBasic::LongWork work(basic);
    SetString(call.out, LowerCased(call.args[0].text, &work));
}

void BuiltInFind(CBasic&, BuiltInCall& call) { SetInt(call.out, FindNoCase(call.args[0].text, call.args[1].text)); }

void BuiltInFindOneOf(CBasic&, BuiltInCall& call)
{
    SetInt(call.out, FindOneOfNoCase(call.args[0].text, call.args[1].text));
}

void BuiltInReverseFind(CBasic&, BuiltInCall& call)
{
    SetInt(call.out, CBasic::ReverseFind(LowerCased(call.args[0].text), LowerCased(call.args[1].text)));
}

void BuiltInReplace(CBasic& basic, BuiltInCall& call)
{
    CBasic::LongWork work(basic);
    SetString(call.out, ReplaceAll(std::move(call.args[0].text), call.args[1].text, call.args[2].text, work));
}

void BuiltInReplaceNoCase(CBasic& basic, BuiltInCall& call)
{
    CBasic::LongWork work(basic);
    SetString(call.out,
              CBasic::ReplaceNoCase(std::move(call.args[0].text), call.args[1].text, call.args[2].text, work));
}

void BuiltInReverse(CBasic&, BuiltInCall& call) { SetString(call.out, ReversedText(call.args[0].text)); }

void BuiltInGetCharAt(CBasic&, BuiltInCall& call)
{
    SetString(call.out, CharAt(call.args[0].text, TruncatedValue(call.args[1])));
}

void BuiltInSetCharAt(CBasic&, BuiltInCall& call)
{
    SetString(call.out, WithCharAt(call.args[0].text, call.args[1].text, TruncatedValue(call.args[2])));
}

void BuiltInTokenize(CBasic& basic, BuiltInCall& call)
{
    const int k = IntegerValue(call.args[2]);
    CBasic::LongWork work(basic);
    if (k == -1) {
        TempArrayFill tokens(basic.m_Variables, TempArrayFill::ElementName);
        ForEachToken(call.args[0].text, call.args[1].text, [&](std::string_view token) {
            tokens.Store(TextElement(work.Copy(token)));
            return true;
        });
        SetTempArrayResult(call.out);
        return;
    }
    std::string found;
    int index = 0;
    // A negative index other than -1 finds nothing.
    if (k >= 0)
        ForEachToken(call.args[0].text, call.args[1].text, [&](std::string_view token) {
        if (index++ < k) {
            work.Step();
            return true;
        }
        found = work.Copy(token);
        return false;
    });
    SetString(call.out, std::move(found));
}

void BuiltInExtract(CBasic& basic, BuiltInCall& call)
{
    _Variable* args = call.args;
    if (args[0].IsRef()) {
        if (args[1].IsRef() || args[2].IsRef() || args[3].IsRef())
            basic.RaiseError(BASIC_ERR_SCRIPT,
                             "Extract with array syntax: array[] = Extract(assay[], sStart, sEnd, nPos) or array[] = "
                             "Extract(sSting, start[], end[], pos[])");
        const int count = basic.ApplyFunctionToArray(args[0].text, 22, &args[1], &args[2], &args[3]);
        SetTempArrayResult(call.out);
        call.out.iValue = count;
        return;
    }
    if (args[1].IsRef()) {
        const int count = basic.ApplyFunctionToArray(args[1].text, 23, &args[0], &args[2], &args[3]);
        SetTempArrayResult(call.out);
        call.out.iValue = count;
        return;
    }
    if (args[2].IsRef() || args[3].IsRef())
        basic.RaiseError(BASIC_ERR_SCRIPT, "Wrong use of normal and array parameters in a function.");
    SetString(call.out, ExtractNth(args[0].text, args[1].text, args[2].text, IntegerValue(args[3])));
}

void BuiltInDelete(CBasic&, BuiltInCall& call)
{
    SetString(call.out, DeletePart(call.args[0].text, call.args[1].iValue, call.args[2].iValue));
}

void BuiltInInsert(CBasic& basic, BuiltInCall& call)
{
    CBasic::LongWork work(basic);
    SetString(call.out, InsertPart(call.args[0].text, call.args[1].iValue, call.args[2].text, work));
}

void BuiltInEquals(CBasic& basic, BuiltInCall& call)
{
    if (call.args[0].type != VAR_STRING || call.args[1].type != VAR_STRING)
        FailWithTypes(basic, "Both parameters in 'Equals' must be string", call);
    SetInt(call.out, EqualsNoCase(call.args[0].text, call.args[1].text) ? 1 : 0);
}

void BuiltInIsNumeric(CBasic&, BuiltInCall& call) { SetInt(call.out, CBasic::IsNumeric(call.args[0].text) ? 1 : 0); }

void BuiltInFindNumbers(CBasic&, BuiltInCall& call) { SetString(call.out, FirstNumberRun(call.args[0].text)); }

void BuiltInReverseFindNumbers(CBasic&, BuiltInCall& call) { SetString(call.out, LastNumberRun(call.args[0].text)); }

void BuiltInTrim(CBasic&, BuiltInCall& call) { SetString(call.out, TrimmedText(call.args[0].text)); }

void BuiltInRegexMatch(CBasic& basic, BuiltInCall& call)
{
    if (call.args[1].IsRef())
        FailWithTypes(basic, "The second parameter in RegexMatch must be string", call);
    if (basic.ArrayFunctionIfArray(call.out, call.args[0], 36, &call.args[1], nullptr, nullptr))
        return;
    std::string error;
    const int matched = RegexMatchString(call.args[0].text, call.args[1].text, error);
    if (matched < 0)
        basic.RaiseError(BASIC_ERR_SCRIPT, "Regex Error: " + error);
    SetInt(call.out, matched);
}

void BuiltInRegexSearch(CBasic& basic, BuiltInCall& call)
{
    if (call.args[0].type != VAR_STRING || call.args[1].type != VAR_STRING)
        FailWithTypes(basic, "Both parameters in 'RegexSearch' must be string", call);
    // Each match is stored as it is found: a long text can match many times over.
    CBasic::LongWork work(basic);
    TempArrayFill matches(basic.m_Variables, TempArrayFill::ElementName);
    std::string error;
    const auto store = [&](std::string_view match) {
        work.Step(match.size());
        matches.Store(TextElement(platform::WideToNarrow(platform::NarrowToWide(match))));
    };
    if (RegexSearchEach(call.args[0].text, call.args[1].text, store, error) < 0)
        basic.RaiseError(BASIC_ERR_SCRIPT, "Regex Error: " + error);
    if (matches.Count() == 0)
        matches.Store(TextElement(std::string()));
    SetTempArrayResult(call.out);
}

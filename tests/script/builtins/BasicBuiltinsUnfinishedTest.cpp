// Built-ins that store their result in the temporary array a piece at a time (Tokenize,
// RegexSearch, ARRAY and the element-wise forms), and the operators and the conditional operator
// applied to whole arrays, that end part-way, by an error, a terminate request, the host's stop
// or the time limit: the run ends with its message, and nothing of the result is left in the
// variables or shown in the variables view; an element the call had replaced is there again as
// it was.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

using basictest::ScriptRun;

namespace {

constexpr char kTerminated[] = "Script has been terminated";
constexpr char kTimedOut[] = "Loop Timeout reached 5000 ms (set in SETTIMEOUT_MS) - Infinite Loop?";

// s holds 2^14 tokens "a" (ending in a comma) once the loop is done, s21 2^21.
constexpr char kTokens14[] = "s = 'a,'\nfor i = 1 to 14\ns = s + s\nnext i\n";
constexpr char kTokens21[] = "s = 'a,'\nfor i = 1 to 21\ns = s + s\nnext i\n";

// What ends the run once the sign shows.
enum class Ending { Terminate, Stop, TimeLimit };

struct UnfinishedCase {
    const char* what;
    // Made go = 1 just before the statement that fails; the ending, where there is one, comes
    // once the element named by sign holds signValue (or is there at all, for nullptr).
    std::string script;
    const char* sign;
    const char* signValue;
    // The message the run ends with (its start, for the regular-expression engine's messages).
    const char* message;
    // What the temporary array holds after the run: its count and each value it holds.
    const char* temp;
    Ending ending = Ending::Terminate;
};

void PrintTo(const UnfinishedCase& c, std::ostream* os) { *os << c.what; }

// "none", or the number of elements of "_TEMP_" and the typed values among them (the start of
// a long one).
std::string TempArrayHolds(const ScriptRun& run)
{
    std::size_t count = 0;
    std::set<std::string> values;
    for (const auto& [name, value] : run.m_basic.m_Variables) {
        if (name.rfind("_TEMP_[", 0) == 0) {
            ++count;
            values.insert(value.FormatTyped().substr(0, 40));
        }
    }
    if (count == 0)
        return "none";
    std::string text = std::to_string(count) + " of";
    for (const std::string& value : values)
        text += " " + value;
    return text;
}

bool ViewShows(CBasic& basic, const std::wstring& start)
{
    std::vector<std::wstring> rows;
    basic.FillVariableForDisplay(&rows);
    return std::any_of(rows.begin(), rows.end(), [&](const std::wstring& row) { return row.rfind(start, 0) == 0; });
}

class BasicBuiltInUnfinished : public ::testing::TestWithParam<UnfinishedCase> {};

TEST_P(BasicBuiltInUnfinished, LeavesNoPartOfItsResult)
{
    const UnfinishedCase& c = GetParam();
    ScriptRun run;
    std::atomic<bool> stop{false};
    run.m_basic.ShareStopRequest(&stop);
    bool requested = false;
    if (c.sign) {
        run.m_pump = [&] {
            if (requested || !run.Find("go"))
                return false;
            const _Variable* sign = run.Find(c.sign);
            if (sign && (!c.signValue || sign->FormatTyped() == c.signValue)) {
                requested = true;
                if (c.ending == Ending::Terminate)
                    run.m_basic.Terminate();
                else if (c.ending == Ending::Stop)
                    stop = true;
                else
                    run.m_clock->Advance(60'000);
            }
            return false;
        };
    }
    run.Start(c.script);
    EXPECT_EQ(run.PlainMessage().rfind(c.message, 0), 0u) << run.PlainMessage();
    EXPECT_EQ(requested, c.sign != nullptr) << "the request never went out";
    EXPECT_EQ(TempArrayHolds(run), c.temp);
    EXPECT_EQ(run.Typed("r[0]"), "missing");
    EXPECT_EQ(ViewShows(run.m_basic, L"_TEMP_"), std::string(c.temp) != "none");
}

// 2^7 x and no y: the pattern's nested repeats try every way to split them before the engine
// gives up on the search as too complex, after it found "ab" three times.
// a[] holds the 2^14 tokens of kTokens14.
constexpr char kArrayA[] = "a[] = Tokenize(s, ',', -1)\ngo = 1\n";

const std::string kCatastrophic = "x = 'x'\nfor i = 1 to 7\nx = x + x\nnext i\nt = 'ab ab ab ' + x\ngo = 1\n";

const UnfinishedCase kUnfinished[] = {
    {"RegexSearch that fails after its first matches",
     kCatastrophic + "r[] = RegexSearch(t, 'ab|(x+x+)+y')", nullptr, nullptr, "Regex Error: ", "none"},
    {"RegexSearch ended by a terminate request", std::string(kTokens21) + "go = 1\nr[] = RegexSearch(s, 'a')",
     "_TEMP_[0]", "<string>'a'", kTerminated, "none"},
    {"Tokenize ended by a terminate request", std::string(kTokens21) + "go = 1\nr[] = Tokenize(s, ',', -1)",
     "_TEMP_[0]", "<string>'a'", kTerminated, "none"},
    {"ARRAY of a long text ended by a terminate request",
     "s = 'abcdefgh'\nfor i = 1 to 13\ns = s + s\nnext i\ngo = 1\nr[] = ARRAY(0, 2500, s)", "_TEMP_[0]", nullptr,
     kTerminated, "none"},
    {"ARRAY that grows too large", "b[] = {1, 2}\ngo = 1\nr[] = ARRAY(0, 2000, b[])", nullptr, nullptr,
     "The multi-dimensional array is too large. This error shows after 50^2 array size", "none"},
    {"MakeUpper of an array ended by a terminate request",
     std::string(kTokens14) + "a[] = Tokenize(s, ',', -1)\ngo = 1\nr[] = MakeUpper(a[])", "_TEMP_[0]",
     "<string>'A'", kTerminated, "none"},
    // The argument is the temporary array itself: the results that replaced its first elements
    // give way to them again.
    {"MakeUpper of the temporary array ended by a terminate request",
     std::string(kTokens14) + "go = 1\nr[] = MakeUpper(Tokenize(s, ',', -1))", "_TEMP_[0]", "<string>'A'",
     kTerminated, "16384 of <string>'a'"},
    {"An operator over an array ended by the time limit", std::string(kTokens14) + kArrayA + "r[] = a[] + 'x'",
     "_TEMP_[0]", "<string>'ax'", kTimedOut, "none", Ending::TimeLimit},
    {"An operator over an array ended by the host's stop", std::string(kTokens14) + kArrayA + "r[] = a[] + 'x'",
     "_TEMP_[0]", "<string>'ax'", kTerminated, "none", Ending::Stop},
    {"A comparison of two arrays ended by a terminate request",
     std::string(kTokens14) + kArrayA + "r[] = a[] == a[]", "_TEMP_[0]", "<int>1", kTerminated, "none"},
    {"The conditional over an array ended by a terminate request", std::string(kTokens14) + kArrayA + "r[] = a[] ? 1 : 2",
     "_TEMP_[0]", "<int>1", kTerminated, "none"},
    // The second operation walks the first one's result in the temporary array and replaces it.
    {"An operator over the temporary array ended by the time limit",
     std::string(kTokens14) + kArrayA + "r[] = !(a[] == a[])", "_TEMP_[0]", "<int>0", kTimedOut, "16384 of <int>1",
     Ending::TimeLimit},
    {"The conditional over the temporary array ended by the host's stop",
     std::string(kTokens14) + kArrayA + "r[] = (a[] + 'x') ? 1 : 2", "_TEMP_[0]", "<int>1", kTerminated,
     "16384 of <string>'ax'", Ending::Stop},
};
INSTANTIATE_TEST_SUITE_P(Endings, BasicBuiltInUnfinished, ::testing::ValuesIn(kUnfinished));

}  // namespace

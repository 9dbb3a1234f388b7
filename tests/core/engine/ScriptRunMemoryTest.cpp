// Runs that build millions of small values give the memory they let go of back to the system
// once they end, on the player thread and in the script editor's run alike, however they end:
// ended, ended by an error, terminated or stopped while a built-in fills its result, and a run
// after one that left its values in the table. Nothing here hands memory back by hand: what the
// process holds after the run is what the program kept. Each runs in a child process of its own.
#include "tests/core/engine/GrowingRunFixture.h"

#include <malloc.h>

#include <ostream>

namespace {

using growingrun::Clock;
using growingrun::Host;
using growingrun::Request;

// Every run grows by the fixture's 128 MB, and a terminate request or a stop goes out then: a run
// that ends before fails the test. What the process may still hold after the run over what it
// held before: the text the tokens are cut from (16 MB at most) and what the allocator may keep.
constexpr std::uint64_t kLeftOver = std::uint64_t{48} << 20;

// s holds 2^N tokens "a", each followed by a comma: 2^21 make 96 MB of elements a copy, and as
// many matches of "a".
std::string Tokens(int doublings)
{
    return "SETTIMEOUT_MS = -1\ns = 'a,'\nfor i = 1 to " + std::to_string(doublings) + "\n  s = s + s\nnext i\n";
}

struct MemoryCase {
    const char* ending;
    std::string script;
    Request request;
    // The start of the message the run ends with ("" for a run that ended well).
    const char* message;
    // Run after the script, when not empty.
    const char* next;
    Host host;
};

void PrintTo(const MemoryCase& c, std::ostream* out)
{
    *out << c.ending << (c.host == Host::Player ? " on the player thread" : " in the script editor");
}

std::vector<MemoryCase> MemoryCases()
{
    const MemoryCase endings[] = {
        // The text kept is made after the elements: the heap cannot shrink past it by itself.
        {"ended after it let go of its elements",
         Tokens(21) + "r[] = Tokenize(s, ',', -1)\nkept = Left(s, 70001)\nr[] = {}\n",
         Request::None, "", "", Host::Player},
        // 2^7 x and no y: the nested repeats try every way to split them, until the engine gives
        // the search up as too complex, long after the last "a" was stored.
        {"ended by an error in a search that had stored its matches",
         Tokens(22) + "x = 'x'\nfor i = 1 to 7\n  x = x + x\nnext i\nr[] = RegexSearch(s + x, 'a|(x+x+)+y')\n",
         Request::None, "Regex Error: ", "", Host::Player},
        {"terminated while Tokenize stored", Tokens(23) + "r[] = Tokenize(s, ',', -1)\n", Request::Terminate,
         "Script has been terminated", "", Host::Player},
        {"stopped while Tokenize stored", Tokens(23) + "r[] = Tokenize(s, ',', -1)\n", Request::Stop,
         "Script has been terminated", "", Host::Player},
        {"the run after one that kept its elements", Tokens(21) + "r[] = Tokenize(s, ',', -1)\n", Request::None, "",
         "x = 1", Host::Player},
    };
    std::vector<MemoryCase> cases;
    for (const Host host : {Host::Player, Host::Editor}) {
        for (MemoryCase c : endings) {
            // The editor has no stop of the player's.
            if (host == Host::Editor && c.request == Request::Stop)
                continue;
            c.host = host;
            cases.push_back(c);
        }
    }
    return cases;
}

class ScriptRunMemory : public growingrun::GrowingRunTest, public testing::WithParamInterface<MemoryCase> {};

TEST_P(ScriptRunMemory, GivesWhatTheRunLetGoOfBackOnceItEnds)
{
    const MemoryCase& c = GetParam();
    const auto part = [&]() -> std::string {
        // What other code of the process let go of before goes back first: the base is what it holds.
        malloc_trim(0);
        const std::optional<Clock::duration> grew = RunGrowing(c.host, c.script, c.request);
        const std::uint64_t before = base;
        const std::string message = basic.GetErrorMessage();
        if (!grew)
            return "the run ended before it had grown: " + message;
        if (*c.message ? message.rfind(c.message, 0) != 0 : !message.empty())
            return "the run ended with: " + message;
        if (*c.next) {
            RunGrowing(c.host, c.next, Request::None);
            if (!basic.GetErrorMessage().empty())
                return "the next run ended with: " + basic.GetErrorMessage();
        }
        return growingrun::HeldOver(before, kLeftOver);
    };
    growingrun::ExpectInChildOf4GB(part);
}

INSTANTIATE_TEST_SUITE_P(Endings, ScriptRunMemory, testing::ValuesIn(MemoryCases()));

}  // namespace

// Runs every script under cases/ and compares what it did with the expectations written in
// its own comments:
//   // expect: <console line>       every console line after ">Script Started", in order,
//                                   colour escapes removed (the last is the end or error line)
//   // expect kind: <n>             the kind of the last error (-1 for a clean end)
//   // expect var: <name> <typed>   a variable's typed text, such as <int>4
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path CasesFolder() { return PADWRIGHT_SCRIPT_CASES_DIR; }

// A case is a script file of the folder, named by its file name without the extension.
struct ScriptCase {
    std::string name;
};

// The name stands for the case in test names and failure lines.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

std::vector<ScriptCase> Cases()
{
    std::vector<ScriptCase> cases;
    for (const auto& entry : fs::directory_iterator(CasesFolder())) {
        if (entry.path().extension() == ".script")
            cases.push_back({entry.path().stem().string()});
    }
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cases;
}

struct Expectations {
    std::vector<std::string> lines;
    std::optional<int> kind;
    std::vector<std::pair<std::string, std::string>> variables;
};

Expectations ReadExpectations(const std::string& script)
{
    Expectations expected;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        const auto take = [&](const std::string& tag, std::string* rest) {
            const std::size_t at = line.find(tag);
            if (at == std::string::npos)
                return false;
            *rest = line.substr(at + tag.size());
            return true;
        };
        std::string rest;
        if (take("// expect: ", &rest)) {
            expected.lines.push_back(rest);
        } else if (take("// expect kind: ", &rest)) {
            expected.kind = std::stoi(rest);
        } else if (take("// expect var: ", &rest)) {
            const std::size_t blank = rest.find(' ');
            expected.variables.emplace_back(rest.substr(0, blank), rest.substr(blank + 1));
        }
    }
    return expected;
}

class BasicScriptCase : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BasicScriptCase, DoesWhatItsCommentsExpect)
{
    std::ifstream file(CasesFolder() / (GetParam().name + ".script"), std::ios::binary);
    ASSERT_TRUE(file) << GetParam().name;
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Expectations expected = ReadExpectations(script);

    basictest::ScriptRun run;
    run.Start(script);
    EXPECT_EQ(run.Output(), expected.lines);
    if (expected.kind) {
        EXPECT_EQ(run.Kind(), *expected.kind);
    }
    for (const auto& [name, typed] : expected.variables)
        EXPECT_EQ(run.Typed(name), typed) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicScriptCase, ::testing::ValuesIn(Cases()));

}  // namespace

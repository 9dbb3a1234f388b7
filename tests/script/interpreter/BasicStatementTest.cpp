// Statements: the failures of every statement with their kind, line, value and message; the
// nesting limits of gosub and for; the pre-scan; assignments with their conversions; the
// special variables, terminate, throw and declare.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <memory>

using basictest::ScriptRun;

namespace {

struct FailureCase {
    const char* script;
    int kind;
    int line;
    int value;
    const char* message;  // without colour escapes
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.script; }

const FailureCase kFailures[] = {
    // for and next.
    {"for i = 1 to 3 step 0\nnext i", 1, 1, -1, "The value of step in 'for-next' loop is zero - infinity loop"},
    {"for i = 1.5 to 3\nnext i", 1, 1, -1, "for-next Syntax error, expecting integer value:  'to'"},
    {"for i = 1 to 3 print i\nnext i", 1, 1, -1, "Expecting assign operation: 'i = ... '"},
    {"for i = 1 to 2\nnext j", 1, 2, -1, "for-next mismatch: j doesn't match the initial variable: i"},
    {"for 1 = 1 to 2", 1, 1, -1, "'for'- 'next' Syntax error. Expecting Variable: 1.000000"},
    {"for i 1 to 2", 1, 1, -1, "'for'- 'next' Syntax error, expecting '='"},
    {"for i = 1 3", 1, 1, -1, "'for'- 'next' Syntax error, expecting 'to': 3.000000"},
    {"for i = 1 to 'x'\nnext i", 1, 1, -1, "'for'- 'next' Syntax error, expecting integer value after 'to': EOL"},
    {"for i = 1 to 3 stop 2", 1, 1, -1, "'for'- 'next' Syntax error, unknown command after 'to': stop"},
    {"for i = 1 to 3 step 1 2\nnext i", 1, 1, -1,
     "'for - to - step ' Syntax error, too many parameters after 'step': 2.000000"},
    {"for i = 3 to 1\nprint i", 1, 2, -1, "'for'- 'next' Syntax error, No matching next"},
    {"next i", 1, 1, -1, "Too many 'next' commands for too few 'for'"},
    {"x = 1\nbreak\nx = 2", 1, 2, -1, "Break error: break not used inside a loop or missing matching 'next'"},
    {"x = 1\ncontinue\nx = 2", 1, 2, -1,
     "Continue error: continue not used inside a loop or missing matching 'next'"},
    {"break\nnext i", 1, 2, -1, "No matching for - next ???"},
    // if and else.
    {"if 1 = 1 then\nendif", 1, 1, -1, "Syntax error. Use '==' as 'is equal' operand, not '='"},
    {"if 1\nendif", 1, 1, -1, "'if statement': Missing 'then'"},
    {"if 0 then\nx = 1", 1, 2, 1,
     "'Reached end [from line 1] while looking for matching 'endif' (Every 'if' needs one 'endif')"},
    {"if 0 then\nif 1 then\nif 1 then\nendif", 1, 4, 1,
     "'Reached end [from line 1] with mismatched if-endif pairs (Found more 'if' than 'endif')"},
    {"if 1 then\nx = 1\nelse\nx = 2", 1, 4, 3,
     "'Reached end [from line 3] while looking for matching 'endif' (Every 'if' needs one 'endif')"},
    // Labels, goto, gosub, return.
    {"goto nowhere", 1, 1, -1, "GOTO the specified label is not found: nowhere"},
    {"goto 5", 1, 1, -1, "GOTO needs a label"},
    {"first: second:\ngoto second", 1, 2, -1, "GOTO the specified label is not found: second"},
    {"start:\nprintln 1\nstart:", 1, 3, 1, "Label Already defined: start"},
    {"gosub 1", 1, 1, -1, "GOSUB needs a label"},
    {"gosub nowhere", 1, 1, -1, "GOSUB can't find the label: nowhere"},
    {"x = 1\nreturn", 1, 2, -1, "Return found while not in subroutine: Did you forgot to put END in the main program?"},
    // Function declarations.
    {"x = 1\nfunction f()\nreturn 1", 1, 2, -1, "Missing 'end' of main script before function declaration"},
    {"end\nfunction f(a b)\nreturn", 1, 2, -1, "Expecting closing ')' for function declaration"},
    {"end\nfunction f a", 1, 2, -1, "Expecting '(' in function declaration"},
    {"end\nfunction f(a,b,c,d,e,f,g,h,i,j)", 1, 2, -1, "Function definition has too many arguments!"},
    {"end\nfunction f()\nreturn\nfunction f()", 1, 4, 2, "Function already defined: f"},
    // Word statements and assignments.
    {"a = 1; b = 2", 1, 1, -1, "Unexpected parameter: b"},
    {"x = 1 (", 1, 1, -1, "Unexpected '(',  Misspelled or non-existing function name?"},
    {"f(1)", 1, 1, -1, "Expecting 'variable = f ( 1 ) '"},
    {"x", 1, 1, -1, "Expecting assign operation: 'x = ... '"},
    {"a[] = 5", 1, 1, -1, "Assigning non-array value to an array: '<array>a[] = <int>5' "},
    {"r = {1, 2}", 1, 1, -1,
     "You can't create a new reference to expression or function return. Did you mean  'r[ ] = ...'  instead?"},
    {"a[0] = 1\nx = 5\nx = a[]", 1, 3, -1,
     "Wrong use of arrays[ ] assignment. Assigning array to a variable 'x<int>5' not a reference or array[]: <int>5"},
    {"step = 2", 1, 1, -1, "'step' used outside 'for' loop"},
    {"for i = 1 to 3\nstep = 0\nnext i", 1, 2, -1,
     "The value of 'step' was assigned value of 0 in 'for-next' loop - infinity loop"},
    {"for i = 1 to 3\nstep = 1.5\nnext i", 1, 2, -1, "'step' can be assigned only integer values: step = <float>1.500000"},
    {"throw", 3, 1, -1, "User error"},
    {"throw 42", 3, 1, -1, "User error: 42"},
    {"throw 16777217", 3, 1, -1, "User error: 16777216"},
    {"throw 'bad ' + 'input'", 3, 1, -1, "User error: bad input"},
    {"#const 5 3", 1, 1, -1, "Wrong use of #const, expecting string identifier "},
    {"declare 5 as INTEGER", 1, 1, -1, "'declare' Syntax error. Expecting Variable: 5.000000"},
    {"declare x", 1, 1, -1, "'declare' Syntax error, expecting keyword 'as'"},
    {"declare x is INTEGER", 1, 1, -1, "'declare' Syntax error, expecting keyword 'as' instead:  is"},
    {"declare x as NUMBER", 1, 1, -1,
     "'declare' Syntax error, expecting 'INTEGER','FLOAT','STRING' or 'REFERENCE' not: NUMBER"},
    {"declare x as INTEGER y", 1, 1, -1,
     "'declare' Too many parameters. Syntax: declare <variable> as INTEGER | FLOAT | STRING"},
    // Output statements.
    {"print \"a\" + 1", 1, 1, -1, "print, multiple parameters must have ',' between them."},
    {"println \"a\" \"b\"", 1, 1, -1, "print, multiple parameters must have ',' between them."},
    {"print", 1, 1, -1, "Syntax error. Expecting number, string or variable, not: EOF"},
    {"print 1,\nx = 1", 1, 1, -1, "Syntax error. Expecting number, string or variable, not: EOL"},
    {"trace", 1, 1, -1, "Syntax error. Expecting number, string or variable, not: EOF"},
    {"trace 'a' 'b'", 1, 1, -1, "trace, multiple parameters must have ',' between them."},
    // Tokens that begin no statement.
    {"x = 1\n5", 0, 2, -1, "Unexpected command 5.000000"},
    {"then", 0, 1, -1, "Unexpected command  'then'"},
    {"'text'", 0, 1, -1, "Unexpected command text"},
    {"=", 0, 1, -1, "Unexpected command '='"},
};

class BasicStatementFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BasicStatementFailure, StopsTheRunWithKindLineValueAndMessage)
{
    const FailureCase& c = GetParam();
    ScriptRun run;
    run.Start(c.script);
    EXPECT_EQ(run.Kind(), c.kind);
    EXPECT_EQ(run.Line(), c.line);
    EXPECT_EQ(run.m_basic.m_nErrorLine, c.line);
    EXPECT_EQ(run.m_basic.m_nErrorValue, c.value);
    EXPECT_EQ(run.PlainMessage(), c.message);
    EXPECT_FALSE(run.m_basic.m_bRunning);
}

INSTANTIATE_TEST_SUITE_P(Table, BasicStatementFailure, ::testing::ValuesIn(kFailures));

// ---- Nesting limits ---------------------------------------------------------------------------

std::string NestedGosubs(int depth)
{
    return "#const LIMIT " + std::to_string(depth) +
           "\nd = 0\ngosub down\nend\ndown:\nd = d + 1\nif d < LIMIT then\ngosub down\nendif\nreturn";
}

std::string NestedFors(int depth)
{
    std::string script;
    for (int i = 0; i < depth; ++i)
        script += "for v" + std::to_string(i) + " = 1 to 1\n";
    script += "inner = 1\n";
    for (int i = depth - 1; i >= 0; --i)
        script += "next v" + std::to_string(i) + "\n";
    return script;
}

TEST(BasicStatementNesting, FiveHundredGosubsWorkAndTheNextFails)
{
    ScriptRun run;
    run.Start(NestedGosubs(500));
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("d"), "<int>500");

    run.Start(NestedGosubs(501));
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.PlainMessage(), "Maximum 500 recursive levels reached in GOSUB");
    EXPECT_EQ(run.Line(), 8);
}

TEST(BasicStatementNesting, FiveHundredForLoopsWorkAndTheNextFails)
{
    ScriptRun run;
    run.Start(NestedFors(500));
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("inner"), "<int>1");
    EXPECT_EQ(run.Typed("v0"), "<int>2");

    run.Start(NestedFors(501));
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.PlainMessage(), "Maximum 500 nested loops reached");
    EXPECT_EQ(run.Line(), 501);
}

// ---- Pre-scan ----------------------------------------------------------------------------------

TEST(BasicStatementPreScan, RegistersFunctionsWithTheirParameters)
{
    ScriptRun run;
    run.Start("x = 1\nend\nfunction f(a,)\nreturn a\nfunction g(p, q)\nreturn");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    const CBasic::_RecursiveFunction& f = run.m_basic.m_Functions.at("f");
    EXPECT_EQ(f.nParams, 1);
    EXPECT_EQ(f.paramNames[0], "a");
    EXPECT_EQ(f.line, 3);
    const CBasic::_RecursiveFunction& g = run.m_basic.m_Functions.at("g");
    EXPECT_EQ(g.nParams, 2);
    EXPECT_EQ(g.paramNames[1], "q");
    // The body starts with the marker of the line after the declaration.
    EXPECT_EQ(run.m_basic.m_Tokenizer.m_Tokens[g.position].type, KW_BREAKPOINT_OFF);
}

TEST(BasicStatementPreScan, ADuplicateLabelStopsTheRunBeforeAnythingRuns)
{
    ScriptRun run;
    run.Start("println 'ran'\nstart:\nstart:");
    EXPECT_EQ(run.Output(), std::vector<std::string>{">Error on line: 3 - Label Already defined: start"});
}

// ---- Assignments -------------------------------------------------------------------------------

struct AssignmentCase {
    const char* script;
    const char* typed;    // of x afterwards
    const char* warning;  // part of the one warning written, or "" for none
};

void PrintTo(const AssignmentCase& c, std::ostream* os) { *os << c.script; }

const AssignmentCase kAssignments[] = {
    {"x = 5\nx = '12abc'", "<int>12", "Auto Type conversion was applied: int  x  = VAL(string)   Check for errors."},
    {"x = 5\nx = 'abc'", "<int>0", "Auto Type conversion was applied: int"},
    {"x = 5\nx = 2.5", "<float>2.500000", "Auto Re-assigning  x  from int to float to avoid loss of data."},
    {"x = 1.5\nx = '2.5e1'", "<float>25.000000", "Auto Type conversion was applied: float  x  = VAL (string)"},
    {"x = 1.5\nx = 3", "<float>3.000000", ""},
    {"x = 's'\nx = 16777217", "<string>'16777217'", "Auto Type conversion was applied: string  x  = STR(int)"},
    {"x = 's'\nx = 1.5", "<string>'1.500000'", "= STR(float)"},
    {"x = 5\nx = 's' + 't'", "<int>0", "= VAL(string)"},
    {"r = a[]\nx = 1", "<int>1", "The Array  a[]  was used without being initialized first."},
    {"declare x as FLOAT\nx = 1", "<int>1", ""},
    {"declare x as STRING", "<string>''", ""},
    {"declare x as REFERENCE", "<*ref>'_TEMP_[]'", ""},
    {"y = x\nx = 'a'", "<string>'a'", " x  was used without being initialized first."},
};

class BasicAssignment : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(BasicAssignment, ConvertsToTheTypeOfAnInitialisedVariable)
{
    const AssignmentCase& c = GetParam();
    ScriptRun run;
    run.Start(c.script);
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("x"), c.typed);
    if (!*c.warning) {
        EXPECT_EQ(run.m_basic.m_nWarnings, 0);
        return;
    }
    ASSERT_EQ(run.m_basic.m_nWarnings, 1);
    EXPECT_NE(run.Output().front().find(c.warning), std::string::npos) << run.Output().front();
}

INSTANTIATE_TEST_SUITE_P(Table, BasicAssignment, ::testing::ValuesIn(kAssignments));

TEST(BasicAssignmentRecord, KeepsTheLastValueAndTargetAndMarksTargetsInitialised)
{
    ScriptRun run;
    run.Start("declare d as INTEGER\na[2][3] = 'x'\nd = 4");
    EXPECT_EQ(run.m_basic.LastAssignedName(), "d");
    EXPECT_EQ(run.m_basic.m_LastAssigned.FormatTyped(), "<int>4");
    EXPECT_TRUE(run.Find("d")->bInitialised);
    EXPECT_EQ(run.Typed("a[2][3]"), "<string>'x'");
    // An element of one index, stored the second time its line runs as well as the first.
    run.Start("for i = 1 to 2\nb[i + 6] = i\nnext i");
    EXPECT_EQ(run.m_basic.LastAssignedName(), "b[8]");
}

TEST(BasicSpecialVariables, StepChangesTheInnermostLoop)
{
    ScriptRun run;
    run.Start("for i = 1 to 10\nprint i, ' '\nif i == 3 then\nstep = 2\nendif\nnext i");
    EXPECT_EQ(run.Output().front(), "1 2 3 5 7 9 ");
    EXPECT_EQ(run.Typed("i"), "<int>11");
}

TEST(BasicSpecialVariables, SetTheLimitOutputAndMidiValue)
{
    ScriptRun run;
    run.Start("print 'kept'\nOUTPUT = 'replaced'\nMIDIvalue = 2.9\nSETTIMEOUT_MS = 20000");
    EXPECT_EQ(run.m_basic.m_strOutput, "replaced");
    EXPECT_EQ(run.m_basic.m_nMIDIValue, 2);
    EXPECT_EQ(run.m_basic.m_nTimeout, 20000u);
    EXPECT_EQ(run.Find("OUTPUT"), nullptr);
}

TEST(BasicOutputText, PrintAndPrintlnFillOutputTraceDoesNot)
{
    ScriptRun run;
    run.Start("print 'a'\nprintln 'b'\ntrace 'c'\nprintln 1, 2");
    EXPECT_EQ(run.m_basic.m_strOutput, "ab\r\n12\r\n");
    EXPECT_EQ(run.m_console.m_lines[2], "\a12,01c");
}

TEST(BasicOutputText, LongArraysAreCutAfter102Items)
{
    ScriptRun run;
    run.Start("for i = 1 to 150\na[i] = i\nnext i\nprintln a[]\nfor i = 1 to 102\nb[i] = 0\nnext i\nprintln b[]");
    const std::vector<std::string> lines = run.Output();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 5), "[....");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 5), "....]");
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 101);
    EXPECT_EQ(lines[1].substr(0, 3), "[0,");
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 101);
}

TEST(BasicTerminateStatement, EndsTheRunNormally)
{
    ScriptRun run;
    run.Start("println 'a'\nterminate\nprintln 'b'");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.Output(), (std::vector<std::string>{"a", ">Terminate called on line :2", ">Script Ended OK"}));
}

TEST(BasicEndStatement, EndsInTheMiddleAndKeepsGlobals)
{
    ScriptRun run;
    run.Start("GLBseen = 3\nend\nGLBseen = 4");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.m_basic.m_GlobalStore.at("GLBseen").FormatTyped(), "<int>3");
}

}  // namespace

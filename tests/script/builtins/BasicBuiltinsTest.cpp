// Built-in functions: each one's scalar results, its element-wise form over an array, the
// argument parsers' messages, the named values, RND from its initial seeds, ARRAY's limits and
// the clipboard.
#include "tests/fakes/MemoryClipboard.h"
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

using basictest::ScriptRun;

namespace {

// The typed value of r after "r = <expression>", or the error that ended the run.
std::string Evaluate(const std::string& expression)
{
    ScriptRun run;
    run.Start("r = " + expression);
    if (run.Kind() != BASIC_ERR_NONE)
        return "error: " + run.PlainMessage();
    return run.Typed("r");
}

// The elements of r[] after the script, in index order, as print shows them.
std::string ArrayResult(const std::string& script)
{
    ScriptRun run;
    run.Start(script);
    if (run.Kind() != BASIC_ERR_NONE)
        return "error: " + run.PlainMessage();
    return run.m_basic.FormatArrayValues("r[]", 1000);
}

struct ScalarCase {
    const char* expression;
    const char* typed;
};

void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.expression; }

class BasicScalarBuiltIn : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(BasicScalarBuiltIn, GivesItsValue)
{
    EXPECT_EQ(Evaluate(GetParam().expression), GetParam().typed);
}

const ScalarCase kNumbers[] = {
    {"INT(-2.7)", "<int>-2"},
    {"INT('5')", "<int>0"},
    {"INT(16777217)", "<int>16777216"},
    {"FLT(3)", "<float>3.000000"},
    {"CHAR(65)", "<string>'A'"},
    {"CHAR(-65)", "<string>'A'"},
    {"CHAR(321)", "<string>'B'"},
    {"Length(CHAR(255))", "<int>1"},
    {"ASC('')", "<int>0"},
    {"ASC('A')", "<int>65"},
    {"ASC(CHAR(200))", "<int>-56"},
    {"STR(1.5)", "<string>'1.500000'"},
    {"STR(16777217)", "<string>'16777216'"},
    {"VAL('12abc')", "<int>12"},
    {"VAL('2.50')", "<float>2.500000"},
    {"VAL('3.0')", "<int>3"},
    {"VAL('1e3')", "<float>1000.000000"},
    {"VAL('1e-1')", "<float>0.100000"},
    {"VAL('abc')", "<int>0"},
    {"Format(7, 3)", "<string>'007'"},
    {"Format(1234, 2)", "<string>'1234'"},
    {"Format('42', 5)", "<string>'00042'"},
    {"Format(-7.9, 4)", "<string>'-007'"},
    {"Format(5, -3)", "<string>'5  '"},
    // Integer text beyond the range saturates; a width beyond reason is capped.
    {"Format('99999999999', 1)", "<string>'2147483647'"},
    {"Format('-99999999999', 1)", "<string>'-2147483648'"},
    {"Length(Format(1, 2000000000))", "<int>65536"},
    {"ABS(-3)", "<int>3"},
    {"ABS(-2.5)", "<float>2.500000"},
    {"SIN(-1) == SIN(1)", "<int>1"},
    {"COS(0)", "<float>1.000000"},
    {"MIN(3, 7)", "<int>3"},
    {"MIN(3, 7.5)", "<float>3.000000"},
    {"MIN(2, 1.5)", "<float>1.500000"},
    {"MAX(2, 1.5)", "<float>2.000000"},
    {"MAX('a', -1)", "<float>0.000000"},
    {"RGB(300, -5, 128)", "<int>8388863"},
    {"GetRValue(1193046)", "<int>86"},
    {"GetGValue(1193046)", "<int>52"},
    {"GetBValue(1193046)", "<int>18"},
    {"hex2dec('0x1A')", "<int>26"},
    {"hex2dec('001A')", "<int>26"},
    {"hex2dec('xff')", "<int>255"},
    {"hex2dec('ffffffff')", "<int>-1"},
    {"hex2dec('zz')", "<int>0"},
    {"hex2dec('')", "<int>0"},
    {"dec2hex(255)", "<string>'ff'"},
    {"dec2hex(-1)", "<string>'ffffffff'"},
    {"BASE64('', ENCODE)", "<string>''"},
    {"BASE64('abc', ENCODE)", "<string>'YWJj'"},
    {"BASE64('YWJj', DECODE)", "<string>'abc'"},
    {"BASE64('YWJj', 7)", "<string>'WVdKag=='"},
    {"BASE64('AEE=', DECODE)", "<string>''"},
    {"BASE64('not base64!', DECODE)", "<string>''"},
    {"TYPE(5)", "<int>0"},
    {"FIRST(5)", "<int>0"},
    {"LAST(5)", "<int>-1"},
    {"INT_MAX", "<int>2147483647"},
    {"NOTE_ON + NOTE_OFF", "<int>272"},
    {"M_PI", "<float>3.141593"},
    {"INTEGER + FLOAT + STRING + REFERENCE", "<int>5"},
    {"ENCODE - DECODE", "<int>1"},
    {"MIDIvalue", "<int>0"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, BasicScalarBuiltIn, ::testing::ValuesIn(kNumbers));

const ScalarCase kTexts[] = {
    {"Left('abc', 2)", "<string>'ab'"},
    {"Left('abc', 0)", "<string>'abc'"},
    {"Left('abc', 5)", "<string>'abc'"},
    {"Right('abc', 2)", "<string>'bc'"},
    {"Right('abc', -1)", "<string>'abc'"},
    {"Mid('abcdef', 2, 0)", "<string>'cdef'"},
    {"Mid('abcdef', 2, 2)", "<string>'cd'"},
    {"Mid('abc', 3, 1)", "<string>''"},
    {"Mid('abc', -1, 1)", "<string>''"},
    {"Length('h\xC3\xA9')", "<int>3"},
    {"MakeUpper('ab\xC3\xA9z')", "<string>'AB\xC3\x89Z'"},
    {"MakeLower('AB\xC3\x89Z')", "<string>'ab\xC3\xA9z'"},
    {"Find('Hello', 'LL')", "<int>2"},
    {"Find('abc', '')", "<int>0"},
    {"Find('abc', 'x')", "<int>-1"},
    {"Find('\xC3\x84pfel \xC3\xA4', '\xC3\xA4')", "<int>0"},
    {"FindOneOf('abc', '')", "<int>-1"},
    {"FindOneOf('abcd', 'DC')", "<int>2"},
    {"FindOneOf('\xC3\xA9t\xC3\xA8', '\xC3\xA8')", "<int>3"},
    {"ReverseFind('a.b.c', '.')", "<int>3"},
    {"ReverseFind('ab', 'abc')", "<int>-1"},
    {"ReverseFind('aaa', 'aa')", "<int>0"},
    {"ReverseFind('abc', '')", "<int>-1"},
    {"Replace('aXbx', 'x', '-')", "<string>'aXb-'"},
    {"Replace('abc', '', '-')", "<string>'abc'"},
    {"Replace('aa', 'a', 'aa')", "<string>'aaaa'"},
    {"ReplaceNoCase('aXbx', 'x', '-')", "<string>'a-b-'"},
    {"ReplaceNoCase('ab', 'a', 'aa')", "<string>'aab'"},
    {"ReplaceNoCase('abc', '', 'z')", "<string>'abc'"},
    {"ReplaceNoCase('One TWO two', 'two', '2')", "<string>'One 2 2'"},
    {"Reverse('abc')", "<string>'cba'"},
    {"GetCharAt('abc', 1)", "<string>'b'"},
    {"GetCharAt('abc', 3)", "<string>''"},
    {"SetCharAt('abc', 'Z', 1)", "<string>'aZc'"},
    {"SetCharAt('abc', '', 1)", "<string>'abc'"},
    {"SetCharAt('abc', 'Z', 9)", "<string>'abc'"},
    {"Delete('abcdef', 1, 2)", "<string>'adef'"},
    {"Delete('abcdef', -1, 2)", "<string>'abcd'"},
    {"Delete('abc', 0, 0)", "<string>'abc'"},
    {"Delete('abc', -1, 9)", "<string>''"},
    {"Delete('abc', 2, 9)", "<string>'ab'"},
    {"Insert('abc', 1, 'XY')", "<string>'aXYbc'"},
    {"Insert('abc', 99, 'Z')", "<string>'abcZ'"},
    {"Insert('abc', -4, 'Z')", "<string>'Zabc'"},
    {"Equals('ABC', 'abc')", "<int>1"},
    {"Equals('abc', 'abcd')", "<int>0"},
    {"IsNumeric('')", "<int>1"},
    {"IsNumeric('007')", "<int>1"},
    {"IsNumeric(' 7')", "<int>0"},
    {"IsNumeric('12.5')", "<int>0"},
    {"FindNumbers('abc12de345')", "<string>'12'"},
    {"ReverseFindNumbers('abc12de345')", "<string>'345'"},
    {"FindNumbers('x1.25')", "<string>'1'"},
    {"ReverseFindNumbers('x1.25')", "<string>'25'"},
    {"FindNumbers('none')", "<string>''"},
    {"Trim(' \\t a b \\r\\n')", "<string>'a b'"},
    {"Tokenize('a,,b,c', ',', 1)", "<string>'b'"},
    {"Tokenize('a,b', ',', 5)", "<string>''"},
    {"Tokenize('a b', '', 0)", "<string>'a b'"},
    {"Tokenize(',a', ',', -2)", "<string>''"},
    {"Extract('some<a>text</a>here', '<a>', '</a>', 0)", "<string>'text'"},
    {"Extract('some<a>text</a>here', '<a>', '</a>', 1)", "<string>''"},
    {"Extract('<a>1</a><a>2</a>', '<a>', '</a>', 1)", "<string>'2'"},
    {"Extract('x</a>y', '<a>', '</a>', 0)", "<string>'x'"},
    {"Extract('<a>1', '<a>', '</a>', 0)", "<string>''"},
    {"Extract('<a>1</a><a>2</a>', '<a>', '', 1)", "<string>'1</a><a>2</a>'"},
    {"RegexMatch('abc', 'a.c')", "<int>1"},
    {"RegexMatch('abcd', 'a.c')", "<int>0"},
};
INSTANTIATE_TEST_SUITE_P(Texts, BasicScalarBuiltIn, ::testing::ValuesIn(kTexts));

struct ArrayCase {
    const char* script;
    const char* elements;  // r[] as print shows it
};

void PrintTo(const ArrayCase& c, std::ostream* os) { *os << c.script; }

class BasicArrayBuiltIn : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(BasicArrayBuiltIn, WorksElementByElement)
{
    EXPECT_EQ(ArrayResult(GetParam().script), GetParam().elements);
}

const ArrayCase kArrayForms[] = {
    {"a[] = {1.9, -2.5, '7'}\nr[] = INT(a[])", "[1,-2,0]"},
    {"a[] = {3, 'x'}\nr[] = FLT(a[])", "[3.000000,0.000000]"},
    {"a[] = {65, 255, 256, -65}\nr[] = ASC(CHAR(a[]))", "[65,0,1,65]"},
    {"a[] = {'A', 5, ''}\nr[] = ASC(a[])", "[65,53,0]"},
    {"a[] = {16777217, 1.5, 'x'}\nr[] = STR(a[])", "[\"16777216\",\"1.500000\",\"x\"]"},
    {"a[] = {'1.5', '2'}\nr[] = VAL(a[])", "[1.500000,2.000000]"},
    {"a[] = {'2', '1.5'}\nr[] = VAL(a[])", "[2,1]"},
    {"a[] = {7, '42'}\nr[] = Format(a[], 3)", "[\"007\",\"042\"]"},
    {"a[] = {-3, -2.5, '-4x'}\nr[] = ABS(a[])", "[3,2.500000,-4]"},
    {"a[] = {-1}\nr[] = SIN(a[]) == SIN(1)", "[1]"},
    {"a[] = {1, 5, 2.5}\nr[] = MIN(a[], 2)", "[1,2,2.000000]"},
    {"a[] = {1, 5}\nb[] = {4, 3}\nr[] = MAX(a[], b[])", "[4.000000,5.000000]"},
    {"a[] = {'Abc', 'xbz'}\nr[] = Find(a[], 'B')", "[1,1]"},
    {"a[] = {'abc'}\nr[] = Find(a[], '')", "[0]"},
    {"a[] = {'abc', 'de'}\nr[] = Left(a[], 0)", "[\"abc\",\"de\"]"},
    {"a[] = {'abc', 'de'}\nr[] = Left(a[], 99)", "[\"abc\",\"de\"]"},
    {"a[] = {'abc', 'de'}\nn[] = {1, 1}\nr[] = Right(a[], n[])", "[\"c\",\"e\"]"},
    {"a[] = {'abc'}\nr[] = Mid(a[], -1, 2)", "[\"\"]"},
    {"a[] = {'abc', 1}\nr[] = Length(a[])", "[3,1]"},
    {"a[] = {'aB'}\nr[] = MakeUpper(a[]) + MakeLower(a[])", "[\"ABab\"]"},
    {"a[] = {'abc'}\nr[] = FindOneOf(a[], 'XC')", "[2]"},
    {"a[] = {'a.b.c', 'aaa', 'x'}\nr[] = ReverseFind(a[], '.')", "[3,-1,-1]"},
    {"a[] = {'abc'}\nr[] = ReverseFind(a[], '')", "[-1]"},
    {"a[] = {'aXbx'}\nr[] = Replace(a[], 'x', '-') + ReplaceNoCase(a[], 'x', '-')", "[\"aXb-a-b-\"]"},
    {"a[] = {'abc'}\nr[] = Reverse(a[])", "[\"cba\"]"},
    {"a[] = {'abc', 'de'}\nr[] = GetCharAt(a[], 2)", "[\"c\",\"\"]"},
    {"a[] = {'abc', 'de'}\nr[] = SetCharAt(a[], 'Z', 1)", "[\"aZc\",\"dZ\"]"},
    {"a[] = {'abcdef', 'xyz'}\nr[] = Delete(a[], -1, 2)", "[\"abcd\",\"x\"]"},
    {"a[] = {'abc'}\nr[] = Insert(a[], 1, '-')", "[\"a-bc\"]"},
    {"a[] = {'  x ', 'y'}\nr[] = Trim(a[])", "[\"x\",\"y\"]"},
    {"a[] = {'a1b22', 'none'}\nr[] = FindNumbers(a[]) + ReverseFindNumbers(a[])", "[\"122\",\"\"]"},
    {"a[] = {'12', '1.5', 7, 2.5}\nr[] = IsNumeric(a[])", "[1,0,1,0]"},
    {"a[] = {'ABC', 'x'}\nr[] = Equals(a[], 'abc')", "[1,0]"},
    {"a[] = {'<b>1</b><b>2</b>', '<b>3</b>'}\nr[] = Extract(a[], '<b>', '</b>', 1)", "[\"2\",\"\"]"},
    {"s[] = {'<a>', '<b>'}\nr[] = Extract('<a>1</a><b>2</a>', s[], '</a>', 0)", "[\"1\",\"2\"]"},
    {"a[] = {'abc', 'x'}\nr[] = RegexMatch(a[], '[a-c]+')", "[1,0]"},
    {"a[] = {5, 5}\nr[] = RND(a[], 5)", "[4,4]"},
    {"r[] = ARRAY(3, 1, 0)", "[]"},
    {"r[] = ARRAY(1, 3, 'x')", "[\"x\",\"x\",\"x\"]"},
    {"r[] = Tokenize('x;y;', ';', -1)", "[\"x\",\"y\"]"},
    {"r[] = RegexSearch('a1b22', '[0-9]+')", "[\"1\",\"22\"]"},
    {"r[] = RegexSearch('abc', '[0-9]+')", "[\"\"]"},
};
INSTANTIATE_TEST_SUITE_P(Arrays, BasicArrayBuiltIn, ::testing::ValuesIn(kArrayForms));

struct FailureCase {
    const char* script;
    int line;
    const char* message;  // without colour escapes
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.script; }

class BasicBuiltInFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BasicBuiltInFailure, EndsTheRunWithItsMessage)
{
    ScriptRun run;
    run.Start(GetParam().script);
    EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(run.Line(), GetParam().line);
    EXPECT_EQ(run.PlainMessage(), GetParam().message);
}

const FailureCase kFailures[] = {
    {"x = 1\nr = Left('abc')", 2, "Expecting ','\nThis function needs 2 parameters"},
    {"r = Left('abc', 1, 2)", 1, "Missing end of function ')' !"},
    {"r = Left 'abc'", 1, "Expecting '(' after function call, not: abc"},
    {"r = GetTickCount(1)", 1, "This function has 0 parameters, expecting end of function ') ' !"},
    {"r = GetTime", 1, "Expecting '(' after function call: EOF"},
    {"r = RND 5", 1, "Expecting '(' after function call, not: 5.000000"},
    {"r = RND(1, 2, 3)", 1, "Expecting ')' not: ',' This function needs one or two parameters"},
    {"r = MIN({1, 2}, {3, 4})", 1,
     "Too many implicit arrays as arguments inside single function. Assign the arguments to array variables first"},
    {"b[] = {1}\nr = Left('abc', b[])", 2, "Wrong use of normal and array parameters in a function."},
    {"b[] = {1}\nr = RND(5, b[])", 2, "Wrong use of normal and array parameters in a function."},
    {"b[] = {1}\nr = Extract('x', 'a', b[], 0)", 2, "Wrong use of normal and array parameters in a function."},
    {"b[] = {1}\nr[] = Extract(b[], b[], 'x', 0)", 2,
     "Extract with array syntax: array[] = Extract(assay[], sStart, sEnd, nPos) or array[] = Extract(sSting, "
     "start[], end[], pos[])"},
    {"r = step", 1, "'step' used outside 'for' loop"},
    {"r = Equals(1, 'a')", 1, "Both parameters in 'Equals' must be string<int>1,<string>'a'"},
    {"r[] = RegexSearch('a', 2)", 1, "Both parameters in 'RegexSearch' must be string<string>'a',<int>2"},
    {"b[] = {1}\nr = RegexMatch('a', b[])", 2,
     "The second parameter in RegexMatch must be string<string>'a',<*ref>'b[]'"},
    {"b[] = {1, 2}\nr[] = ARRAY(0, 2000, b[])", 2,
     "The multi-dimensional array is too large. This error shows after 50^2 array size"},
};
INSTANTIATE_TEST_SUITE_P(Messages, BasicBuiltInFailure, ::testing::ValuesIn(kFailures));

// Replacing each of millions of pieces of a text, and looking for any of a long set of
// characters, go once over the text: replaced in place one by one, every piece moved the rest of
// the text, and such a call ran for hours with no way for a stop to end it.
TEST(BasicBuiltIns, ManyPiecesOfALongTextAreReplacedInOnePass)
{
    ScriptRun run;
    run.Start("s = 'a'\nfor i = 1 to 22\ns = s + s\nnext i\nz = 'b'\nfor i = 1 to 16\nz = z + z\nnext i\n"
              "t = Replace(s, 'a', 'bb')\nu = ReplaceNoCase(t, 'B', 'c')\nlengths = Length(t) + Length(u)\n"
              "first = Left(u, 3)\nm = Left(s, 1048576)\nnone = FindOneOf(m, z)\nlast = FindOneOf(m + 'B', z)");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("lengths"), "<int>" + std::to_string(2 * (1 << 23)));
    EXPECT_EQ(run.Typed("first"), "<string>'ccc'");
    EXPECT_EQ(run.Typed("none"), "<int>-1");
    EXPECT_EQ(run.Typed("last"), "<int>" + std::to_string(1 << 20));
}

// Splitting a text into millions of elements is long work that looks at the run's requests as
// it goes: a terminate request that comes once the first elements are made ends the run before
// the rest are.
TEST(BasicBuiltIns, ALongTokenizeIsEndedByATerminateRequest)
{
    constexpr std::size_t kElements = std::size_t{1} << 21;
    constexpr std::size_t kScriptVariables = 3;  // s, i and go
    ScriptRun run;
    std::size_t variablesWhenSeen = 0;
    run.m_pump = [&run, &variablesWhenSeen] {
        const std::size_t variables = run.m_basic.m_Variables.size();
        if (variablesWhenSeen == 0 && run.Find("go") && variables > kScriptVariables) {
            variablesWhenSeen = variables;
            run.m_basic.Terminate();
        }
        return false;
    };
    run.Start("s = 'a,'\nfor i = 1 to 21\ns = s + s\nnext i\ngo = 1\nf = FIRST(Tokenize(s, ',', -1))\nafter = 1");
    EXPECT_EQ(run.PlainMessage(), "Script has been terminated");
    EXPECT_EQ(run.Line(), 6);
    EXPECT_LT(variablesWhenSeen, kElements) << "the request was seen only once the split was done";
}

TEST(BasicBuiltIns, RegexErrorsFailScalarsAndWarnOnceForArrays)
{
    ScriptRun scalar;
    scalar.Start("r = RegexMatch('a', '(')");
    EXPECT_EQ(scalar.Kind(), BASIC_ERR_SCRIPT);
    EXPECT_EQ(scalar.PlainMessage().rfind("Regex Error: ", 0), 0u) << scalar.PlainMessage();

    ScriptRun elements;
    elements.Start("a[] = {'x', 'y', 'z'}\nr[] = RegexMatch(a[], '(')");
    EXPECT_EQ(elements.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(elements.m_basic.m_nWarnings, 1);
    // The walk ends at the first element: one result, -1.
    EXPECT_EQ(elements.m_basic.FormatArrayValues("r[]", 10), "[-1]");
}

TEST(BasicBuiltIns, RndDrawsFromTheInitialSeeds)
{
    // The fake clock's calendar time is 0, which leaves the generator's initial words.
    ScriptRun run;
    run.Start("a = RND(100)\nb = RND(100)\nc = RND(100)\nd = RND(1)\ne = RND(0)\nf = RND(5, 5)");
    EXPECT_EQ(run.Typed("a"), "<int>19");
    EXPECT_EQ(run.Typed("b"), "<int>54");
    EXPECT_EQ(run.Typed("c"), "<int>93");
    EXPECT_EQ(run.Typed("d"), "<int>0");
    EXPECT_EQ(run.Typed("e"), "<int>-1");
    EXPECT_EQ(run.Typed("f"), "<int>4");

    // The state runs on from run to run; RND(1, 7) stays within 1 to 6.
    run.Start("lo = 7\nhi = 0\nfor i = 1 to 500\nx = RND(1, 7)\nlo = MIN(lo, x)\nhi = MAX(hi, x)\nnext i");
    EXPECT_EQ(run.Typed("lo"), "<int>1");
    EXPECT_EQ(run.Typed("hi"), "<int>6");
}

TEST(BasicBuiltIns, ArrayMakesRowsAndStopsAtItsLimits)
{
    ScriptRun run;
    run.Start("r[] = ARRAY(0, 1, {7, 8})\nn = LAST(r[])");
    EXPECT_EQ(run.Typed("r[0][0]"), "<int>7");
    EXPECT_EQ(run.Typed("r[0][1]"), "<int>8");
    EXPECT_EQ(run.Typed("r[1][0]"), "<int>7");
    EXPECT_EQ(run.Typed("r[1][1]"), "<int>8");
    EXPECT_EQ(run.Typed("n"), "<int>1");

    // Too long a range is cut to 2501 elements with a warning.
    ScriptRun cut;
    cut.Start("r[] = ARRAY(0, 5000, 0)\nn = LAST(r[])\nm = FIRST(r[])");
    EXPECT_EQ(cut.Typed("n"), "<int>2500");
    EXPECT_EQ(cut.Typed("m"), "<int>0");
    EXPECT_EQ(cut.Output().front(), ">Warning at line 1 : Maximum array size you can create with MakeArray is 2500");

    // The length of a range wider than the int range is counted in 64 bits: cut, not empty.
    ScriptRun wide;
    wide.Start("r[] = ARRAY(-2147483520, 2147483520, 1)\nn = LAST(r[]) - FIRST(r[])");
    EXPECT_EQ(wide.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(wide.Typed("n"), "<int>2500");
}

TEST(BasicBuiltIns, TypeTellsAssignedValuesApart)
{
    ScriptRun run;
    run.Start("x = 5\nf = 1.5\ns = 'a'\na[] = {1}\ndeclare d as INTEGER\n"
              "tx = TYPE(x)\ntf = TYPE(f)\nts = TYPE(s)\nta = TYPE(a[])\ntd = TYPE(d)\nte = TYPE(a[0])");
    EXPECT_EQ(run.Typed("tx"), "<int>1");
    EXPECT_EQ(run.Typed("tf"), "<int>2");
    EXPECT_EQ(run.Typed("ts"), "<int>3");
    EXPECT_EQ(run.Typed("ta"), "<int>-1");
    EXPECT_EQ(run.Typed("td"), "<int>0");
    EXPECT_EQ(run.Typed("te"), "<int>1");
}

TEST(BasicBuiltIns, StepReadsTheInnermostLoop)
{
    ScriptRun run;
    run.Start("for i = 0 to 10 step 2\nfor j = 0 to 1\ninner = step\nnext j\nouter = step\nnext i");
    EXPECT_EQ(run.Typed("inner"), "<int>1");
    EXPECT_EQ(run.Typed("outer"), "<int>2");
}

TEST(BasicBuiltIns, TickCountCountsFromTheInterpretersStart)
{
    ScriptRun run;
    run.m_clock->Advance(1500);
    run.Start("t = GetTickCount()\ne = TimeElapsed(t - 20)\nw = TimeElapsed(INT_MAX - 5)");
    EXPECT_EQ(run.Typed("t"), "<int>1500");
    EXPECT_EQ(run.Typed("e"), "<int>20");
    // The count passed INT_MAX and began again since the earlier reading.
    EXPECT_EQ(run.Typed("w"), "<int>1505");
}

TEST(BasicBuiltIns, TimeAndDateComeFromTheLocalClock)
{
    ScriptRun run;
    run.Start("t = GetTime()\nd = GetDate()");
    const std::tm now = run.m_clock->LocalTime();
    char time[16];
    char date[16];
    std::strftime(time, sizeof time, "%H:%M", &now);
    std::strftime(date, sizeof date, "%m/%d/%Y", &now);
    EXPECT_EQ(run.Typed("t"), "<string>'" + std::string(time) + "'");
    EXPECT_EQ(run.Typed("d"), "<string>'" + std::string(date) + "'");
}

TEST(BasicBuiltIns, SlidersGetIdsInOrder)
{
    ScriptRun run;
    run.Start("a = DefineSlider(1, 2, 3, 4)\nb = DefineSliderY(5, 6.9, 7, 8)");
    EXPECT_EQ(run.Typed("a"), "<int>0");
    EXPECT_EQ(run.Typed("b"), "<int>1");
    ASSERT_EQ(run.m_basic.m_Sliders.size(), 2u);
    const CBasic::_SliderSet& second = run.m_basic.m_Sliders[1];
    EXPECT_EQ(second.x, 5);
    EXPECT_EQ(second.y, 6);
    EXPECT_EQ(second.width, 7);
    EXPECT_EQ(second.height, 8);
    EXPECT_EQ(second.vertical, 1);
}

TEST(BasicBuiltIns, ClipboardThroughTheHostsClipboard)
{
    MemoryClipboard clipboard;
    clipboard.m_text = "held";
    ScriptRun run;
    run.m_basic.m_pClipboard = &clipboard;
    run.Start("before = GetClipboardText()\nempty = SetClipboardText('')\nkept = GetClipboardText()\n"
              "set = SetClipboardText('new')\nafter = GetClipboardText()\nSetClipboardText('statement')");
    EXPECT_EQ(run.Typed("before"), "<string>'held'");
    EXPECT_EQ(run.Typed("empty"), "<string>''");
    EXPECT_EQ(run.Typed("kept"), "<string>'held'");
    EXPECT_EQ(run.Typed("set"), "<string>'new'");
    EXPECT_EQ(run.Typed("after"), "<string>'new'");
    EXPECT_EQ(clipboard.m_text, "statement");
    EXPECT_EQ(clipboard.m_setCount, 2);

    // No clipboard, or one that cannot be reached: empty text, nothing set, no error.
    clipboard.m_available = false;
    run.Start("r = GetClipboardText()\ns = SetClipboardText('x')");
    EXPECT_EQ(run.Typed("r"), "<string>''");
    EXPECT_EQ(run.Typed("s"), "<string>'x'");
    run.m_basic.m_pClipboard = nullptr;
    run.Start("r = GetClipboardText()");
    EXPECT_EQ(run.Typed("r"), "<string>''");
}

TEST(BasicBuiltIns, AScriptFunctionHidesABuiltInAndABuiltInHidesAHostFunction)
{
    ScriptRun run;
    run.m_basic.AddFunction("MAX", 2, [](std::string, _Variable* result, _Variable*, _Variable*, _Variable*,
                                         _Variable*, CBasic*) {
        result->type = VAR_INT;
        result->iValue = -99;
    });
    run.Start("a = MIN(1, 2)\nb = MAX(1, 2)\nend\nfunction MIN(x, y)\nreturn 42");
    EXPECT_EQ(run.Typed("a"), "<int>42");
    EXPECT_EQ(run.Typed("b"), "<int>2");
}

}  // namespace

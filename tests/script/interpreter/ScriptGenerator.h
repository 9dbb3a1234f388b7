// Writes valid scripts from a seed, so that a test can run each one both ways (the fast paths and
// the plain path of the interpreter) and compare everything they leave. The scripts mix integers,
// floats, strings and arrays; constants defined on some passes and some calls only, and changed
// between calls (0.0 to -0.0 among them); functions called again and again with arguments of
// changing types, calling one another and the library; locals, globals and errors that come only
// on a late pass; locals and local arrays made on some calls only and read on every call, before
// they are set too; a function that calls itself (deeper than calls may go, now and then), a
// subroutine reached by gosub, loops left by break and stepped by continue. Nearly everything
// stands inside a loop of at least three passes, so that every expression is met often enough to
// be compiled and remembered. The array d starts as numbers spread over more than one page and
// changes type now and then: texts put into it late, whole-array operations that turn it into
// strings and back, resize it or copy it, and calls that take it. Built-ins are called with values
// and with whole arrays, a host
// function is called, the words a run keeps as its settings (OUTPUT, MIDIvalue) are written and
// read, and now and then a constant takes the name of a variable that the code reads and writes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace basictest {

class ScriptGenerator {
public:
    explicit ScriptGenerator(std::uint32_t seed) : m_random(seed) {}

    // The functions of a library that the program may call: lib0 (one parameter) and lib1 (two).
    // The host adds HostAdd(x, y), the sum of two whole numbers.
    static std::string LibrarySource()
    {
        return "end\n"
               "function lib0(x)\n"
               "if x == 2 then\n"
               "#const LK 4\n"
               "endif\n"
               "return lib1(x, LK) + 1\n"
               "function lib1(x, y)\n"
               "return x * 10 + y\n";
    }

    std::string Program()
    {
        m_text.clear();
        m_functionCount = Pick(1, 3);
        m_parameterCounts.clear();
        for (int f = 0; f < m_functionCount; ++f)
            m_parameterCounts.push_back(Pick(0, 3));
        // The function that calls itself comes last and takes the depth left and a value.
        m_bRecursion = Chance(40);
        m_parameterCounts.push_back(2);
        // So does fv, which keeps to values and locals and calls itself too.
        m_bLocals = Chance(60);
        m_parameterCounts.push_back(2);
        m_bSubroutine = Chance(40);
        m_bInSubroutine = false;

        // Without globals a call whose arguments are plain values takes them into the places the
        // last call left; the pass number then travels as the first argument.
        m_bGlobals = Chance(60);
        m_strGlobal = m_bGlobals ? "GLB" : "LOC";
        m_scope = Scope::Main;
        m_function = -1;
        Line("n0 = " + std::to_string(Pick(0, 9)));
        Line("n1 = " + std::to_string(Pick(1, 5)));
        Line("x0 = " + FloatLiteral());
        Line("s0 = " + StringLiteral());
        Line(m_strGlobal + "a = " + std::to_string(Pick(1, 9)));
        Line("a[0] = 1");
        Line("a[1] = " + FloatLiteral());
        Line("a[2] = " + StringLiteral());
        Line("d[0] = 1");
        Line("d[1400] = " + FloatLiteral());
        if (Chance(50))
            Line("#const K0 " + ConstantValue());
        // Calls between constants defined at the top level, outside any loop.
        if (Chance(50)) {
            for (int call = 0; call < 3; ++call) {
                Line("i = " + std::to_string(call + 1));
                if (m_bGlobals)
                    Line("GLBc = i");
                Line("r" + std::to_string(call) + " = " + Call(0));
                Line("#const " + DefinedConstantName() + " " + ConstantValue());
            }
        }
        const int passes = Pick(3, 5);
        Line("for i = 1 to " + std::to_string(passes));
        ++m_indent;
        if (m_bGlobals)
            Line("GLBc = i");
        Statements(Pick(4, 9));
        // Two calls in a row: the second finds the places the first left.
        if (m_bLocals) {
            Line("r6 = fv(i, " + NumberLeaf() + ")");
            Line("r7 = fv(i, " + NumberLeaf() + ")");
        }
        --m_indent;
        Line("next i");
        Line("println \"end \", n0, \" \", x0, \" \", s0, \" \", " + m_strGlobal + "a, \" \", a[]");
        Line("end");
        if (m_bSubroutine) {
            m_bInSubroutine = true;
            Line("sub0:");
            ++m_indent;
            Statements(Pick(1, 3));
            --m_indent;
            Line("return");
            m_bInSubroutine = false;
        }

        m_scope = Scope::Function;
        for (int f = 0; f < m_functionCount; ++f) {
            m_function = f;
            std::string header = "function f" + std::to_string(f) + "(";
            for (int p = 0; p < m_parameterCounts[f]; ++p)
                header += (p ? ", p" : "p") + std::to_string(p);
            Line(header + ")");
            ++m_indent;
            Line("t0 = " + std::to_string(Pick(0, 3)));
            Statements(Pick(2, 5));
            const int ending = Pick(0, 9);
            if (ending == 0)
                Line("return");
            else if (ending == 1 && Chance(40))
                Line("return {(" + Expression(1, Type::Number) + "), (" + Expression(1, Type::Any) + ")}");
            else if (ending != 2 || Chance(50))
                Line("return " + Expression(2, Type::Any));
            --m_indent;
        }
        if (m_bRecursion) {
            m_function = m_functionCount;
            Line("function fr(p0, p1)");
            ++m_indent;
            Statements(Pick(0, 2));
            Line("if p0 > 0 then");
            ++m_indent;
            Line("t1 = fr(p0 - 1, " + Expression(1, Type::Any) + ")");
            Line("return t1");
            --m_indent;
            Line("endif");
            Line("return " + Expression(1, Type::Any));
            --m_indent;
        }
        if (m_bLocals) {
            // Its calls find the places of the last call's parameters, and none of its locals.
            m_function = m_functionCount + 1;
            Line("function fv(p0, p1)");
            ++m_indent;
            Line("t0 = " + NumberLeaf());
            for (int n = Pick(1, 3); n > 0; --n)
                LocalWork();
            if (Chance(50)) {
                Line("if p0 > 1 then");
                ++m_indent;
                Line("t1 = fv(p0 - 1, " + NumberLeaf() + ")");
                --m_indent;
                Line("endif");
            }
            Line("return " + Expression(1, Type::Any));
            --m_indent;
        }
        return m_text;
    }

private:
    enum class Scope { Main, Function };
    enum class Type { Number, String, Any };

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    template <typename T>
    const T& OneOf(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
    }

    void Line(const std::string& text) { m_text += std::string(static_cast<std::size_t>(m_indent) * 2, ' ') + text + "\n"; }

    std::string FloatLiteral() { return OneOf<std::string>({"1.5", "0.25", "2.0", "0.0", "-0.0", "3.75", "-2.5"}); }
    std::string StringLiteral() { return OneOf<std::string>({"\"ab\"", "\"x\"", "\"\"", "'Qz'", "\"12\""}); }
    std::string ConstantValue()
    {
        return Chance(10) ? "\"k\"" : OneOf<std::string>({"0.0", "-0.0", "5", "-1", "2.5", "0"});
    }
    std::string ConstantName() { return "K" + std::to_string(Pick(0, 3)); }
    // A name for a #const: now and then one that the code also reads and writes as a variable.
    std::string DefinedConstantName()
    {
        if (Chance(8))
            return OneOf<std::string>({"r5", "u", "t1", "n9", "s0"});
        return ConstantName();
    }

    // The variables a statement may assign to where it stands.
    std::string Target()
    {
        std::vector<std::string> names = {"n0", "n1", "x0", "s0", m_strGlobal + "a", m_strGlobal + "b", "r5"};
        if (m_scope == Scope::Function)
            names = {"t0", "t1", m_strGlobal + "a", m_strGlobal + "b", "u"};
        if (Chance(25))
            return "a[" + Index() + "]";
        if (Chance(5))
            return "g[" + Index() + "][" + Index() + "]";
        return OneOf(names);
    }

    // a[0] and a[1] hold numbers, a[2] a string and a[3] nothing at first; an index that moves
    // with the pass meets the string late.
    std::string Index()
    {
        if (Chance(85))
            return OneOf<std::string>({"0", "1", "0", "1", "3"});
        if (Chance(50))
            return "2";
        return Pass() + " % 3";
    }

    // An index of d: now on its first page, now on a later one.
    std::string FarIndex() { return OneOf<std::string>({"0", "1", "1400", Pass() + " * 700"}); }

    std::string NumberLeaf()
    {
        std::vector<std::string> leaves = {"1", "2", "7", "0", FloatLiteral(), ConstantName(), "a[" + Index() + "]",
                                           m_strGlobal + "a", m_strGlobal + "b", "g[1][" + Index() + "]",
                                           "d[" + FarIndex() + "]"};
        if (Chance(5))
            return OneOf<std::string>({"INT_MAX", "M_PI", "Length(OUTPUT)", "LAST(a[])", "FIRST(b[])", "MIDIvalue",
                                        "RND(7)", "HostAdd(" + m_strGlobal + "a, 2)"});
        if (m_scope == Scope::Main) {
            for (const char* name : {"i", "n0", "n1", "x0", "i", "n0"})
                leaves.emplace_back(name);
        } else {
            for (const char* name : {"t0", "t1", "t0", "v0"})
                leaves.emplace_back(name);
            for (int p = 0; p < m_parameterCounts[static_cast<std::size_t>(m_function)]; ++p)
                leaves.push_back("p" + std::to_string(p));
        }
        return OneOf(leaves);
    }

    std::string StringLeaf()
    {
        std::vector<std::string> leaves = {StringLiteral(), "a[2]", "STR(" + NumberLeaf() + ")"};
        if (m_scope == Scope::Main)
            leaves.emplace_back("s0");
        else
            leaves.emplace_back("u");
        return OneOf(leaves);
    }

    // A call of a function that the code standing here may call without recursing for ever: the
    // main program any function and the library (which a function's own code does not reach), a
    // function only those after it.
    std::string Call(int depth)
    {
        if (m_bRecursion && m_function < m_functionCount && Chance(20))
            return "fr(" + Operand(depth + 1) + ", " + Argument(depth) + ")";
        const int first = m_scope == Scope::Main ? 0 : m_function + 1;
        if (first >= m_functionCount && m_scope == Scope::Function)
            return NumberLeaf();
        if (first >= m_functionCount || (m_scope == Scope::Main && Chance(15))) {
            if (Chance(50))
                return "lib0(" + Argument(depth) + ")";
            return "lib1(" + Argument(depth) + ", " + Argument(depth) + ")";
        }
        const int f = Pick(first, m_functionCount - 1);
        std::string call = "f" + std::to_string(f) + "(";
        // Now and then one argument too few, for the warning.
        int count = m_parameterCounts[static_cast<std::size_t>(f)];
        if (count > 0 && Chance(5))
            --count;
        for (int p = 0; p < count; ++p)
            call += (p ? ", " : "") + (p == 0 && !m_bGlobals ? Pass() : Argument(depth));
        return call + ")";
    }

    // An argument whose type changes from call to call.
    std::string Argument(int depth)
    {
        const std::string pass = Pass();
        switch (Pick(0, 11)) {
        case 0:
            return "(" + pass + " == 2 ? " + StringLeaf() + " : " + NumberLeaf() + ")";
        case 1:
        case 2:
            return "(" + pass + " > 2 ? " + FloatLiteral() + " : " + NumberLeaf() + ")";
        case 3:
            return OneOf<std::string>({"a[]", "d[]"});
        default:
            return Expression(depth + 1, Type::Any);
        }
    }

    std::string Expression(int depth, Type type)
    {
        if (type == Type::Any)
            type = Chance(75) ? Type::Number : Type::String;
        if (depth >= 3 || Chance(30))
            return type == Type::Number ? NumberLeaf() : StringLeaf();
        if (type == Type::String) {
            switch (Pick(0, 4)) {
            case 0:
                return StringLeaf() + " + " + Expression(depth + 1, Type::String);
            case 1:
                return "Left(" + StringLeaf() + ", " + NumberLeaf() + ")";
            case 2:
                return OneOf<std::string>({"MakeUpper(", "Trim(", "Reverse("}) + StringLeaf() + ")";
            case 3:
                return Call(depth);
            default:
                return "(" + ConditionText(depth) + " ? " + StringLeaf() + " : " + Expression(depth + 1, Type::Any) + ")";
            }
        }
        switch (Pick(0, 12)) {
        case 0:
            return "-" + Operand(depth);
        case 1:
            return OneOf<std::string>({"!", "~"}) + Operand(depth);
        case 2:
            return Call(depth);
        case 3:
            return "(" + ConditionText(depth) + " ? " + Expression(depth + 1, Type::Any) + " : " +
                   Expression(depth + 1, Type::Number) + ")";
        case 4:
            if (Chance(20))
                return OneOf<std::string>({"Find(", "Equals("}) + StringLeaf() + ", " + StringLeaf() + ")";
            return OneOf<std::string>({"ABS(", "INT(", "Length(", "FLT(", "VAL(", "TYPE("}) + Operand(depth) + ")";
        case 5:
            return "MIN(" + Operand(depth) + ", " + Operand(depth) + ")";
        case 6:
            // Now and then a zero on the right ends the run, often on a late pass.
            if (Chance(20))
                return Operand(depth) + OneOf<std::string>({" / ", " % "}) + Operand(depth);
            return Operand(depth) + OneOf<std::string>({" / ", " % "}) + OneOf<std::string>({"2", "3", "(" + Pass() + " + 1)"});
        case 7:
            return Operand(depth) + OneOf<std::string>({" << ", " >> ", " ^ ", " ^ "}) + OneOf<std::string>({"1", "2", "3"});
        default:
            return Operand(depth) +
                   OneOf<std::string>({" + ", " - ", " * ", " + ", " - ", " < ", " == ", " != ", " >= ", " & ", " | "}) +
                   Operand(depth);
        }
    }

    std::string Operand(int depth)
    {
        if (Chance(60))
            return NumberLeaf();
        return "(" + Expression(depth + 1, Type::Number) + ")";
    }

    std::string ConditionText(int depth)
    {
        if (Chance(15))
            return StringLeaf() + OneOf<std::string>({" == ", " < ", " != "}) + StringLeaf();
        return Operand(depth) + OneOf<std::string>({" > ", " == ", " < ", " != "}) + Operand(depth);
    }

    // The number of the main loop's pass, where the code stands.
    std::string Pass() const
    {
        if (m_scope == Scope::Main)
            return "i";
        if (m_bGlobals)
            return "GLBc";
        return m_parameterCounts[static_cast<std::size_t>(m_function)] > 0 ? "p0" : "t0";
    }

    void Statements(int count)
    {
        for (int n = 0; n < count; ++n)
            Statement(0);
    }

    // Work on the array d.
    void ArrayWork()
    {
        switch (Pick(0, 5)) {
        case 0: {
            // Filled in a loop: elements made by a compiled assignment, over more than one page.
            const std::string counter = m_bInSubroutine ? "mw" : "w";
            Line("for " + counter + " = 0 to " + std::to_string(Pick(1, 4)));
            ++m_indent;
            std::string index = counter + " * " + OneOf<std::string>({"1", "7", "700"});
            if (Chance(40))
                index += " + " + Pass();
            Line("d[" + index + "] = " + Expression(1, Chance(80) ? Type::Number : Type::Any));
            --m_indent;
            Line("next " + counter);
            return;
        }
        case 1:
            // A text that comes late, into a number (which keeps the text) or a new element.
            Line("if " + Pass() + " == " + std::to_string(Pick(2, 3)) + " then");
            ++m_indent;
            Line("d[" + FarIndex() + "] = " + StringLeaf());
            --m_indent;
            Line("endif");
            return;
        case 2:
            Line("d[] = " + OneOf<std::string>({"STR(d[])", "VAL(d[])", "INT(d[])", "d[] + 1", "d[] * " + NumberLeaf(),
                                                "ARRAY(0, " + std::to_string(Pick(0, 3)) + ", " + FloatLiteral() + ")",
                                                "{" + NumberLeaf() + ", " + StringLeaf() + "}", "{}"}));
            return;
        case 3:
            Line("e[] = d[]");
            Line("e[" + FarIndex() + "] = " + Expression(1, Type::Any));
            Line("println e[], \" \", LAST(e[])");
            return;
        case 4:
            Line("d[" + FarIndex() + "] = d[" + FarIndex() + "] " + OneOf<std::string>({"+", "-", "*"}) + " " +
                 Operand(1));
            return;
        default:
            Line("println d[], \" \", FIRST(d[]), \" \", LAST(d[])");
            return;
        }
    }

    // In a function: locals made on some calls only and read on every call, read before the line
    // that sets them, and elements of a local array made on some calls only.
    void LocalWork()
    {
        const std::string local = "v" + std::to_string(Pick(0, 1));
        switch (Pick(0, 2)) {
        case 0:
            Line("if " + Pass() + " == " + std::to_string(Pick(1, 3)) + " then");
            ++m_indent;
            Line(local + " = " + Expression(1, Type::Any));
            --m_indent;
            Line("endif");
            Line("println \"v \", " + local);
            return;
        case 1:
            // Read before it is set, and read again once it is, where the next call reads it first.
            Line("for lk = 1 to 2");
            ++m_indent;
            Line("println \"v \", " + local);
            Line(local + " = " + Expression(1, Type::Any));
            --m_indent;
            Line("next lk");
            return;
        default:
            Line("if " + Pass() + " != " + std::to_string(Pick(1, 3)) + " then");
            ++m_indent;
            Line("lv[" + Pass() + "] = " + Expression(1, Type::Any));
            --m_indent;
            Line("endif");
            Line("println lv[]");
            return;
        }
    }

    void Statement(int nesting)
    {
        switch (Pick(0, 17)) {
        case 0:
        case 1:
        case 2:
        case 3:
            Line(Target() + " = " + Expression(0, Type::Any));
            return;
        case 4:
            // In parentheses: a string literal that opens an item ends it.
            Line("println (" + Expression(0, Type::Any) + "), \" \", (" + Expression(1, Type::Any) + ")");
            return;
        case 5:
            // A constant defined on some passes or calls only, and read right after.
            Line("if " + Pass() + " == " + std::to_string(Pick(1, 3)) + " then");
            ++m_indent;
            Line("#const " + DefinedConstantName() + " " + ConstantValue());
            --m_indent;
            Line("endif");
            Line("println \"k \", " + ConstantName());
            return;
        case 6:
            if (nesting < 2) {
                Line("if " + ConditionText(1) + " then");
                ++m_indent;
                Statement(nesting + 1);
                --m_indent;
                if (Chance(50)) {
                    Line("else");
                    ++m_indent;
                    Statement(nesting + 1);
                    --m_indent;
                }
                Line("endif");
                return;
            }
            [[fallthrough]];
        case 7:
            Line(Target() + " = " + Call(0));
            return;
        case 8:
            if (m_bSubroutine && !m_bInSubroutine && m_scope == Scope::Main && Chance(30)) {
                Line("gosub sub0");
                return;
            }
            if (Chance(30) && (m_scope == Scope::Main || m_function + 1 < m_functionCount))
                Line(Call(0));
            else
                Line("println \"c \", " + Call(0));
            return;
        case 9:
            // An error that only a late pass meets.
            if (Chance(40)) {
                Line("if " + Pass() + " == " + std::to_string(Pick(2, 4)) + " then");
                ++m_indent;
                Line(OneOf<std::string>({"n9 = 1 / (" + Pass() + " - " + Pass() + ")", "throw \"late\"",
                                         "q = \"s\" - 1", "n9 = a[7] + \"x\""}));
                --m_indent;
                Line("endif");
                return;
            }
            if (Chance(40)) {
                Line("c[] = " + OneOf<std::string>({"ABS(a[])", "STR(a[])", "MakeUpper(a[])", "MAX(a[], " + NumberLeaf() + ")",
                                                    "Left(a[], " + NumberLeaf() + ")", "INT(b[])"}));
                Line("println c[]");
                return;
            }
            Line("c[] = a[] " + OneOf<std::string>({"+", "*", "-"}) + " " + NumberLeaf());
            return;
        case 10:
            Line("b[] = {" + NumberLeaf() + ", " + StringLeaf() + ", " + FloatLiteral() + "}");
            Line("println b[]");
            return;
        case 11:
            if (nesting < 2) {
                // Each depth has a loop variable of its own, so that no loop restarts another.
                // The subroutine, reached from inside these loops, counts with loop variables of
                // its own.
                const std::string counter = std::string(m_bInSubroutine ? "m" : "") + (nesting == 0 ? "j" : "k");
                Line("for " + counter + " = 1 to " + std::to_string(Pick(1, 3)));
                ++m_indent;
                Statement(nesting + 1);
                if (Chance(40)) {
                    Line("if " + ConditionText(1) + " then");
                    ++m_indent;
                    Line(Chance(50) ? "break" : "continue");
                    --m_indent;
                    Line("endif");
                    Statement(nesting + 1);
                }
                --m_indent;
                Line("next " + counter);
                return;
            }
            [[fallthrough]];
        case 12:
            // The words that a run reads back as its own settings.
            if (Chance(10)) {
                Line(OneOf<std::string>({"OUTPUT = " + StringLeaf(), "MIDIvalue = " + NumberLeaf()}));
                return;
            }
            Line(m_strGlobal + OneOf<std::string>({"a", "b"}) + " = " + Expression(1, Type::Number));
            return;
        case 13:
            Line("a[" + Index() + "] = " + Expression(1, Type::Any));
            return;
        case 14:
        case 15:
            ArrayWork();
            return;
        case 16:
            if (m_scope == Scope::Function) {
                LocalWork();
                return;
            }
            [[fallthrough]];
        default:
            Line("println " + OneOf<std::string>({"a[]", "K0", "K1", "K2", "K3", m_strGlobal + "b", "r0"}));
            return;
        }
    }

    std::mt19937 m_random;
    std::string m_text;
    int m_indent = 0;
    Scope m_scope = Scope::Main;
    int m_function = -1;
    int m_functionCount = 0;
    std::vector<int> m_parameterCounts;
    bool m_bGlobals = true;
    bool m_bRecursion = false;     // fr, the function that calls itself, is there
    bool m_bLocals = false;        // fv, the function of values and locals, is there
    bool m_bSubroutine = false;    // sub0, the subroutine, is there
    bool m_bInSubroutine = false;  // the statements being written are the subroutine's
    std::string m_strGlobal = "GLB";  // the prefix of the two shared variables
};

}  // namespace basictest

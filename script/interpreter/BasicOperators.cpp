// The binary operators of the evaluator: type rules, wrap-around integer and single-precision
// float arithmetic, string concatenation and comparison, shifts, and the hand-over to the
// element-wise engine when an operand is an array.
#include "script/interpreter/Basic.h"

#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/NumberOperators.h"

#include <algorithm>

using namespace scriptmath;

namespace {

// A number that was never stored anywhere and holds nothing: 'abc' + 0 reads as text.
bool IsUndefinedNumber(const _Variable& value)
{
    return !value.bInitialised && value.iValue == 0 && value.fValue == 0.0f;
}

const char* OperatorText(int op)
{
    switch (op) {
    case '+':
        return "+";
    case '-':
        return "-";
    case '*':
        return "*";
    case '/':
        return "/";
    case '%':
        return "%";
    case '^':
        return "^";
    case '&':
        return "&";
    case '|':
        return "|";
    case '<':
        return "<";
    case '>':
        return ">";
    case OP_GE:
        return ">=";
    case OP_LE:
        return "<=";
    case OP_EQ:
        return "==";
    case OP_NE:
        return "!=";
    case OP_SHL:
        return "'<<'";
    case OP_SHR:
        return "'>>'";
    default:
        return "?";
    }
}

const char* ComparisonMismatchMessage(int op)
{
    switch (op) {
    case '<':
        return "Comparing '<' numbers and strings. ";
    case '>':
        return "Comparing '>' numbers and strings.";
    case OP_GE:
        return "Comparing '>=' numbers and strings. ";
    case OP_LE:
        return "Comparing '<=' numbers and strings. ";
    case OP_EQ:
        return "Comparing '==' numbers and strings. ";
    default:
        return "Comparing '!=' numbers and strings.";
    }
}

}  // namespace

std::string CBasic::FormatOperands(const _Variable& left, const std::string& opText, const _Variable& right) const
{
    return "\a08,04" + ArrayDisplayName(left.FormatTyped()) + " " + opText + " " +
           ArrayDisplayName(right.FormatTyped());
}

void CBasic::ReportArrayOperation(int code, const std::string& example)
{
    switch (code) {
    case 1:
        Warning("Unsupported operation inside array: mixing strings and numbers: " + example);
        break;
    case 2:
        Warning("Unsupported operation inside array: no such string operator: " + example);
        break;
    case 3:
        Warning("A division by zero was caught inside array operation: " + example);
        break;
    case 4:
        Warning("Unsupported bitshift operation: " + example);
        break;
    default:
        break;
    }
}

void CBasic::ApplyOperator(int op, _Variable& left, _Variable& right)
{
    if (ApplyNumberOperator(op, left, right))
        return;
    if (left.IsRef() && right.IsRef() && left.text == right.text && left.text == kTempArrayRef)
        Fail("The array operation is too complex for a single line - you need to break it down.");

    if (op == '^' && right.type != VAR_INT)
        Fail("After operator \a08,04'^'\a00,04 must be integer number: " + FormatOperands(left, "^", right));
    if (op == OP_SHL || op == OP_SHR) {
        ApplyShift(op, left, right);
        return;
    }
    if (left.IsRef() || (op != '^' && right.IsRef())) {
        std::string example;
        ReportArrayOperation(ArrayOperation(&left, &right, op, &example), example);
        return;
    }
    switch (op) {
    case '<':
    case '>':
    case OP_GE:
    case OP_LE:
    case OP_EQ:
    case OP_NE:
        ApplyComparison(op, left, right);
        return;
    case '&':
    case '|':
        if (left.type == VAR_STRING || right.type == VAR_STRING) {
            const std::string ops = FormatOperands(left, OperatorText(op), right);
            if (op == '&')
                Fail("One of the parameters in BOOLEAN '\a08,04AND\a00,04' expression is string: " + ops);
            Fail("One of the parameters in BOOLEAN 'OR' expression is string." + ops);
        }
        {
            const int l = FloatToInt(left.GetFloat());
            const int r = FloatToInt(right.GetFloat());
            left.type = VAR_INT;
            left.iValue = op == '&' ? (l & r) : (l | r);
        }
        return;
    default:
        ApplyArithmetic(op, left, right);
        return;
    }
}

void CBasic::ApplyComparison(int op, _Variable& left, _Variable& right)
{
    bool holds;
    if (IsNumber(left) && IsNumber(right)) {
        // Compared as floats: 16777217 == 16777216. A NaN makes every relation false but "!=".
        holds = RelationHolds(op, left.GetFloat(), right.GetFloat());
    } else if (left.type == VAR_STRING && right.type == VAR_STRING) {
        // Byte by byte as unsigned bytes, which keeps UTF-8 text in code point order.
        holds = RelationHolds(op, left.text.compare(right.text), 0);
    } else {
        Fail(ComparisonMismatchMessage(op) + FormatOperands(left, OperatorText(op), right));
    }
    left.type = VAR_INT;
    left.iValue = holds ? 1 : 0;
}

void CBasic::ApplyShift(int op, _Variable& left, _Variable& right)
{
    const std::string opText = OperatorText(op);
    if (left.IsRef()) {
        if (right.type != VAR_INT)
            Fail("Bitshift array operand error: " + FormatOperands(left, opText, right) + " Right side must be integer");
        std::string example;
        ReportArrayOperation(ArrayOperation(&left, &right, op, &example), example);
        return;
    }
    if (left.type != VAR_INT || right.type != VAR_INT)
        Fail("Bitshift operand error: " + FormatOperands(left, opText, right) +
             " \a07,01 Expression and Operand must be integer");
    int value = left.iValue;
    int count = right.iValue;
    if (count < 0) {
        Warning("Bitshift with negative operand is unsupported: " + FormatOperands(left, opText, right) +
                " \a07,01 Changing to positive");
        value = WrapAbs(value);
        count = WrapAbs(count);
    }
    if (count > 32) {
        Warning("Bitshift was capped to max 32 bits in integer: " + FormatOperands(left, opText, right));
        count = 32;
    }
    left.iValue = op == OP_SHL ? ShiftLeft(value, count) : ShiftRight(value, count);
}

namespace {

// "*", "/" and "^" have no meaning for text; they fail like "-" and "%" do.
[[noreturn]] void FailTextArithmetic(CBasic& basic, int op, const std::string& ops, bool bothStrings)
{
    const char* verb = op == '*' ? "Multiplying" : op == '/' ? "Dividing" : "Raising to a power";
    if (bothStrings)
        basic.RaiseError(BASIC_ERR_SCRIPT, std::string("Type mismatch: ") + verb + " strings! " + ops);
    basic.RaiseError(BASIC_ERR_SCRIPT, std::string("Type mismatch: ") + verb + " numerical and string values " + ops);
}

}  // namespace

void CBasic::JoinText(std::string& left, const std::string& right)
{
    const std::uint64_t size = std::uint64_t{left.size()} + right.size();
    if (size < TextPace::kPiece || left.capacity() >= size) {
        m_TextPace.Append(left, right);
        return;
    }
    // Made anew, as the string itself would grow (doubling), but a piece at a time.
    std::string joined;
    TextPace::Reserve(joined, std::max<std::uint64_t>(size, std::uint64_t{2} * left.capacity()));
    m_TextPace.Append(joined, left);
    m_TextPace.Append(joined, right);
    left = std::move(joined);
}

void CBasic::ApplyArithmetic(int op, _Variable& left, _Variable& right)
{
    const bool leftString = left.type == VAR_STRING;
    const bool rightString = right.type == VAR_STRING;
    if (leftString || rightString) {
        // The operands' text is only for the message of a failure: joining two strings must
        // not pay for it.
        const auto ops = [&] { return FormatOperands(left, OperatorText(op), right); };
        switch (op) {
        case '+':
            if (leftString && rightString) {
                JoinText(left.text, right.text);
                AfterLongText(left.text);
            } else if (leftString) {
                if (!IsUndefinedNumber(right))
                    Fail("Type mismatch: Adding string and numerical value: " + ops());
                Warning(" \a08,01string\a07,01 + \a15,01<undefined>\a07,01, forcing expression to evaluate as "
                        "\a08,01string");
                left.bInitialised = 1;
            } else {
                if (!IsUndefinedNumber(left))
                    Fail("Type mismatch: Adding numerical value and string: " + ops());
                Warning(" \a15,01<undefined>\a07,01 + \a08,01string\a07,01, forcing expression to evaluate as "
                        "\a08,01string");
                left.type = VAR_STRING;
                left.text = right.text;
                left.bInitialised = 1;
            }
            return;
        case '-':
            if (leftString && rightString)
                Fail("Type mismatch: Subtracting strings! " + ops());
            Fail("Type mismatch: Subtracting numerical and string values " + ops());
        case '%':
            Fail("Operator '%' works only on integer numbers! " + ops());
        default:
            FailTextArithmetic(*this, op, ops(), leftString && rightString);
        }
    }

    if (op == '^') {
        // An exponent of 0 counts as 1, a negative one leaves the base as it is.
        if (left.type == VAR_INT)
            left.iValue = PowerInt(left.iValue, right.iValue);
        else
            left.fValue = PowerFloat(left.fValue, right.iValue);
        return;
    }
    if (left.type == VAR_INT && right.type == VAR_INT) {
        if (!IntArithmetic(op, left.iValue, right.iValue, left.iValue) && (op == '/' || op == '%'))
            Fail("Division by zero: " + FormatOperands(left, OperatorText(op), right));
        return;
    }
    if (op == '%')
        Fail("Operator '%' works only on integer numbers! " + FormatOperands(left, "%", right));
    const float l = left.GetFloat();
    const float r = right.GetFloat();
    if (op == '/' && r == 0.0f)
        Fail("Division by zero: " + FormatOperands(left, "/", right));
    left.type = VAR_FLOAT;
    switch (op) {
    case '+':
        left.fValue = l + r;
        return;
    case '-':
        left.fValue = l - r;
        return;
    case '*':
        left.fValue = l * r;
        return;
    default:
        left.fValue = l / r;
        return;
    }
}

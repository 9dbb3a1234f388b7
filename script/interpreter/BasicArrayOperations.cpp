// Operators and the conditional operator applied to whole arrays: each element of the driving
// array is paired with the element of the same indices of the other operand (or with a scalar)
// and the results go into "_TEMP_[]" under the driving element's index groups, taken back when
// the operation does not finish.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/TempArrayFill.h"

#include <utility>
#include <vector>

using namespace scriptmath;

namespace {

// Failed pairs of one operation: how many, the kind of the latest, and an example.
struct FailureRecord {
    int count = 0;
    int code = 0;
    std::string example;

    void Add(int kind, const std::string& what)
    {
        ++count;
        code = kind;
        example = platform::CFormat("(%d times), Ex: ", count) + what;
    }
};

void SetInt(_Variable& result, int value)
{
    result.type = VAR_INT;
    result.iValue = value;
}

// An arithmetic result: a float when either operand is one, else the float truncated, so
// integer arithmetic here passes through single precision.
void SetArithmetic(_Variable& result, float value, bool asFloat)
{
    if (asFloat) {
        result.type = VAR_FLOAT;
        result.fValue = value;
    } else {
        SetInt(result, FloatToInt(value));
    }
}

}  // namespace

int CBasic::ArrayOperation(_Variable* left, _Variable* right, int op, std::string* example)
{
    const bool leftDrives = left->IsRef();
    if (!leftDrives && !right->IsRef())
        return 100;
    const _Variable& driving = leftDrives ? *left : *right;
    const _Variable& partner = leftDrives ? *right : *left;
    const std::string base = ArrayBaseName(driving.text);

    FailureRecord failures;
    _Variable other;
    LongWork longWork(*this);
    ElementCopies elements = CopyElementsOf(base, longWork);
    TempArrayFill results(m_Variables, TempArrayFill::AfterElements(elements, base.size()));
    for (auto& [key, element] : elements) {
        longWork.Step(element.text.size());
        if (!GetElementArgValue(results.NextName(), &partner, &other)) {
            results.Store(std::move(element));
            continue;
        }
        const _Variable& l = leftDrives ? element : other;
        const _Variable& r = leftDrives ? other : element;
        const auto failPair = [&](int kind) {
            failures.Add(kind, l.FormatTyped() + " " + TokenClassName(op) + " " + r.FormatTyped());
        };

        _Variable result;
        if (element.type == VAR_STRING && other.type == VAR_STRING) {
            if (op == '+') {
                result.type = VAR_STRING;
                result.text = l.text + r.text;
            } else if (IsComparisonOperator(op)) {
                SetInt(result, RelationHolds(op, l.text.compare(r.text), 0));
            } else {
                failPair(2);
                result = element;
            }
        } else if (element.type == VAR_STRING || other.type == VAR_STRING) {
            failPair(1);
            result = element;
        } else {
            const float lNumber = l.GetFloat();
            const float rNumber = r.GetFloat();
            const bool asFloat = element.type == VAR_FLOAT || other.type == VAR_FLOAT;
            switch (op) {
            case '+':
                SetArithmetic(result, lNumber + rNumber, asFloat);
                break;
            case '-':
                SetArithmetic(result, lNumber - rNumber, asFloat);
                break;
            case '*':
                SetArithmetic(result, lNumber * rNumber, asFloat);
                break;
            case '/':
                if (rNumber == 0.0f) {
                    failPair(3);
                    SetArithmetic(result, 0.0f, asFloat);
                } else {
                    SetArithmetic(result, lNumber / rNumber, asFloat);
                }
                break;
            case '%': {
                const int divisor = FloatToInt(rNumber);
                if (divisor == 0) {
                    failPair(3);
                    SetArithmetic(result, 0.0f, asFloat);
                } else {
                    const int remainder = RemainderInt(FloatToInt(lNumber), divisor);
                    if (asFloat)
                        SetArithmetic(result, static_cast<float>(remainder), true);
                    else
                        SetInt(result, remainder);
                }
                break;
            }
            case '^':
                // The array is always the left operand here and the exponent an integer.
                if (element.type == VAR_FLOAT) {
                    result.type = VAR_FLOAT;
                    result.fValue = PowerFloat(element.fValue, other.GetInt());
                } else {
                    SetInt(result, IntThroughFloat(PowerInt(element.GetInt(), other.GetInt())));
                }
                break;
            case '&':
                SetInt(result, FloatToInt(lNumber) & FloatToInt(rNumber));
                break;
            case '|':
                SetInt(result, FloatToInt(lNumber) | FloatToInt(rNumber));
                break;
            case '!':
                SetInt(result, FloatToInt(element.GetFloat()) == 0 ? 1 : 0);
                break;
            case '~':
                SetInt(result, ~FloatToInt(element.GetFloat()));
                break;
            case OP_SHL:
            case OP_SHR: {
                const int count = other.GetInt();
                const std::string operands = FormatOperands(element, op == OP_SHL ? " << " : " >> ", other);
                if (count < 0)
                    failures.Add(4, "The right operand should be positive: " + operands);
                else if (count > 32)
                    failures.Add(4, "Can't bitshift more than 32 bits in integer: " + operands);
                int magnitude = WrapAbs(count);
                if (magnitude > 32 || magnitude < 0)
                    magnitude = 32;
                const int value = WrapAbs(element.GetInt());
                SetInt(result, op == OP_SHL ? ShiftLeft(value, magnitude) : ShiftRight(value, magnitude));
                break;
            }
            default:
                if (IsComparisonOperator(op))
                    SetInt(result, RelationHolds(op, lNumber, rNumber));
                break;
            }
        }
        result.bInitialised = 1;
        results.Store(std::move(result));
    }
    left->type = VAR_REFERENCE;
    left->text = kTempArrayRef;
    if (example)
        *example = failures.example;
    return failures.code;
}

int CBasic::ArrayConditional(_Variable* condition, _Variable* valueIfTrue, _Variable* valueIfFalse)
{
    const std::string base = ArrayBaseName(condition->text);
    int count = 0;
    _Variable chosen;
    LongWork longWork(*this);
    const ElementCopies elements = CopyElementsOf(base, longWork);
    TempArrayFill results(m_Variables, TempArrayFill::AfterElements(elements, base.size()));
    for (const auto& [key, element] : elements) {
        longWork.Step(element.text.size());
        // Unlike the scalar form, a negative integer and a float below 1.0 count as false.
        bool isTrue = false;
        if (element.type == VAR_INT)
            isTrue = element.iValue > 0;
        else if (element.type == VAR_FLOAT)
            isTrue = element.fValue >= 1.0f;
        else if (element.type == VAR_STRING)
            isTrue = !element.text.empty();
        if (GetElementArgValue(results.NextName(), isTrue ? valueIfTrue : valueIfFalse, &chosen)) {
            results.Store(std::move(chosen));
            ++count;
        } else {
            results.Store(_Variable());
        }
    }
    condition->type = VAR_REFERENCE;
    condition->text = kTempArrayRef;
    return count;
}

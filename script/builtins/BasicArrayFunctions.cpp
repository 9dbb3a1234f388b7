// The element-wise engine behind every built-in called with an array: one walk of the array,
// one result per element, written into "_TEMP_[]" under the element's own index groups. Other
// arguments are taken per element: a scalar as it is, an array by its element with the same
// indices ("paired"), or, where the operation says so, as passed.
#include "script/builtins/BasicBuiltins.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/TempArrayFill.h"
#include "script/support/RegexMatch.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Operation codes, as the built-in table passes them.
enum ArrayCode {
    kVal = 0, kStr = 1, kFormat = 2, kFind = 3, kLeft = 4, kRight = 5, kMid = 6, kLength = 7, kMakeUpper = 8,
    kMakeLower = 9, kMin = 10, kMax = 11, kAbs = 12, kSin = 13, kCos = 14, kFindOneOf = 15, kReverseFind = 16,
    kReplace = 17, kReplaceNoCase = 18, kReverse = 19, kGetCharAt = 20, kSetCharAt = 21, kExtractText = 22,
    kExtractStart = 23, kDelete = 24, kInsert = 25, kTrim = 26, kFindNumbers = 27, kReverseFindNumbers = 28,
    kIsNumeric = 29, kEquals = 30, kInt = 31, kFlt = 32, kAsc = 33, kChar = 34, kRnd = 35, kRegexMatch = 36,
};

// An element's whole number: its number truncated, through single precision.
int WholeNumber(const _Variable& element) { return TruncatedValue(element); }

}  // namespace

int CBasic::ApplyFunctionToArray(const std::string& arrayName, int code, _Variable* arg2, _Variable* arg3,
                                 _Variable* arg4)
{
    const std::string base = ArrayBaseName(arrayName);
    // The elements are taken first: the results may go into the very array being walked.
    LongWork longWork(*this);
    const ElementCopies elements = CopyElementsOf(base, longWork);

    // An argument the operation takes as passed, the same for every element.
    const auto passed = [this](const _Variable* argument) -> const _Variable& {
        if (!argument)
            RaiseError(BASIC_ERR_SCRIPT, "Function is not implemented ");
        return *argument;
    };

    // Each result goes under "_TEMP_" with the indices of the element it came from.
    TempArrayFill results(m_Variables, TempArrayFill::AfterElements(elements, base.size()));
    int count = 0;
    int valType = -2;  // VAL decides the type once, at the first element
    for (const auto& [name, element] : elements) {
        ++count;
        const std::string& key = results.NextName();
        const std::string formatted = element.type == VAR_STRING ? std::string() : element.Format();
        const std::string& work = element.type == VAR_STRING ? element.text : formatted;
        _Variable result;
        if (element.type == VAR_STRING) {
            result.iValue = ParseLong(work);
            result.fValue = ParseFloat(work);
        }

        switch (code) {
        case kVal:
            if (valType == -2)
                valType = work.find('.') != std::string::npos ? VAR_FLOAT : VAR_INT;
            result.type = valType;
            result.iValue = ParseLong(work);
            result.fValue = ParseFloat(work);
            break;
        case kStr:
            if (element.type == VAR_INT)
                SetString(result, std::to_string(WholeNumber(element)));
            else if (element.type == VAR_FLOAT)
                SetString(result, platform::FormatFixed(element.fValue));
            else
                SetString(result, element.text);
            break;
        case kFormat:
            FormatZeroPadded(result, element, passed(arg2));
            break;
        case kFind:
            SetInt(result, FindNoCase(work, GetElementArgString(key, arg2)));
            break;
        case kLeft:
            SetString(result, LeftPart(work, GetElementArgInt(key, arg2)));
            break;
        case kRight:
            SetString(result, RightPart(work, GetElementArgInt(key, arg2)));
            break;
        case kMid:
            SetString(result, MidPart(work, GetElementArgInt(key, arg2), GetElementArgInt(key, arg3)));
            break;
        case kLength:
            SetInt(result, static_cast<int>(work.size()));
            break;
        case kMakeUpper:
            SetString(result, UpperCased(work, &longWork));
            break;
        case kMakeLower:
            SetString(result, LowerCased(work, &longWork));
            break;
        case kMin:
        case kMax: {
            const bool smaller = code == kMin;
            if (element.type == VAR_INT && passed(arg2).type == VAR_INT) {
                const int a = GetElementArgInt(key, arg2);
                const int e = WholeNumber(element);
                SetInt(result, (smaller ? a < e : a > e) ? a : e);
            } else {
                const float a = GetElementArgFloat(key, arg2);
                const float e = NumericValue(element);
                SetFloat(result, (smaller ? a < e : a > e) ? a : e);
            }
            break;
        }
        case kAbs:
            if (element.type == VAR_INT)
                SetInt(result, scriptmath::WrapAbs(WholeNumber(element)));
            else if (element.type == VAR_FLOAT)
                SetFloat(result, std::fabs(element.fValue));
            else if (element.type == VAR_REFERENCE)
                SetInt(result, 0);
            break;
        case kSin:
            SetFloat(result, std::sin(std::fabs(NumericValue(element))));
            break;
        case kCos:
            SetFloat(result, std::cos(std::fabs(NumericValue(element))));
            break;
        case kFindOneOf:
            SetInt(result, FindOneOfNoCase(work, GetElementArgString(key, arg2)));
            break;
        case kReverseFind:
            SetInt(result, ReverseFind(LowerCased(work), LowerCased(GetElementArgString(key, arg2))));
            break;
        case kReplace:
            SetString(result,
                      ReplaceAll(work, GetElementArgString(key, arg2), GetElementArgString(key, arg3), longWork));
            break;
        case kReplaceNoCase:
            SetString(result, ReplaceNoCase(work, GetElementArgString(key, arg2), GetElementArgString(key, arg3),
                                            longWork));
            break;
        case kReverse:
            SetString(result, ReversedText(work));
            break;
        case kGetCharAt:
            SetString(result, CharAt(work, GetElementArgInt(key, arg2)));
            break;
        case kSetCharAt:
            SetString(result, WithCharAt(work, GetElementArgString(key, arg2), GetElementArgInt(key, arg3)));
            break;
        case kExtractText:
            SetString(result, ExtractNth(work, passed(arg2).text, passed(arg3).text, TruncatedValue(passed(arg4))));
            break;
        case kExtractStart:
            SetString(result,
                      ExtractNth(passed(arg2).text, work, GetElementArgString(key, arg3), GetElementArgInt(key, arg4)));
            break;
        case kDelete:
            SetString(result, DeletePart(work, GetElementArgInt(key, arg2), GetElementArgInt(key, arg3)));
            break;
        case kInsert:
            SetString(result, InsertPart(work, GetElementArgInt(key, arg2), GetElementArgString(key, arg3), longWork));
            break;
        case kTrim:
            SetString(result, TrimmedText(work));
            break;
        case kFindNumbers:
            SetString(result, FirstNumberRun(work));
            break;
        case kReverseFindNumbers:
            SetString(result, LastNumberRun(work));
            break;
        case kIsNumeric:
            SetInt(result, IsNumeric(work) ? 1 : 0);
            break;
        case kEquals:
            SetInt(result, EqualsNoCase(work, GetElementArgString(key, arg2)) ? 1 : 0);
            break;
        case kInt:
            SetInt(result, WholeNumber(element));
            break;
        case kFlt:
            SetFloat(result, NumericValue(element));
            break;
        case kAsc:
            SetInt(result, FirstByteCode(work));
            break;
        case kChar:
            SetString(result, CharFromCode(WholeNumber(element)));
            break;
        case kRnd:
            SetInt(result, DrawRandom(*this, WholeNumber(element), GetElementArgInt(key, arg2)));
            break;
        case kRegexMatch: {
            std::string error;
            const int matched = RegexMatchString(work, passed(arg2).text, error);
            SetInt(result, matched);
            if (matched < 0) {
                // A pattern that does not compile fails for every element alike: once is enough.
                Warning("Regex Error: " + error);
                result.bInitialised = 1;
                results.Store(std::move(result));
                return count;
            }
            break;
        }
        default:
            RaiseError(BASIC_ERR_SCRIPT, "Function is not implemented ");
        }
        result.bInitialised = 1;
        longWork.Step(result.text.size());
        results.Store(std::move(result));
    }
    return count;
}

// Arrays as families of variables: a[3] and a[1][2] are elements of a, a[] designates the whole
// array, and "_TEMP_", "_TEMP2_" and "_NULL_" are the interpreter's own. Every whole-array
// operation walks the variable map once. Walks first collect what they found and only then
// write, so that entries made by the operation itself are never part of the walk.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"

#include <utility>
#include <vector>

bool CBasic::IsArrayName(const std::string& name)
{
    return name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0;
}

std::string CBasic::ArrayDisplayName(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == ']') {
            shown += "[...]";
            ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

bool CBasic::IsTempArray(const std::string& name) { return name == kTempArrayRef; }

int CBasic::DeleteIfTempArray(const _Variable* value)
{
    if (!value || !value->IsRef() || !IsTempArray(value->text))
        return 0;
    return DeleteArray(kTempArrayRef);
}

int CBasic::DeleteArray(const std::string& name)
{
    const std::string base = ArrayBaseName(name);
    LongWork longWork(*this);
    std::deque<std::string> doomed;
    for (const auto& [key, value] : std::as_const(m_Variables)) {
        longWork.Step();
        if (value.IsRef() && value.text == name) {
            Warning("Auto-destroying reference: \a08,01 " + key);
            doomed.push_back(key);
        } else if (IsArrayElementOf(key, base)) {
            doomed.push_back(key);
        }
    }
    for (const std::string& key : doomed) {
        if (key.empty())
            continue;
        // Giving back a long text's memory takes a while too.
        const _Variable* doomedValue = m_Variables.Find(key);
        const std::size_t bytes = doomedValue ? doomedValue->text.capacity() : 0;
        m_Variables.erase(key);
        longWork.Step(bytes);
    }
    if (!doomed.empty())
        ForgetVariableSlots();
    return static_cast<int>(doomed.size());
}

bool CBasic::ArrayExists(const std::string& name) const
{
    const std::string base = ArrayBaseName(name);
    for (const auto& [key, value] : m_Variables) {
        if ((value.IsRef() && value.text == name) || IsArrayElementOf(key, base))
            return true;
    }
    return false;
}

int CBasic::CopyArray(const std::string& destination, const std::string& source)
{
    const std::string destinationBase = ArrayBaseName(destination);
    const std::string sourceBase = ArrayBaseName(source);
    if (sourceBase == "_NULL_") {
        DeleteArray(destinationBase);
        return 0;
    }
    // a[1][] = a[] writes elements of a itself: the source is taken whole before anything is
    // written, so each of its elements is copied exactly once.
    LongWork longWork(*this);
    ElementCopies copies = CopyElementsOf(sourceBase, longWork);
    for (auto& [key, value] : copies) {
        longWork.Step();
        value.bInitialised = 1;
        m_Variables.Set(destinationBase + key.substr(sourceBase.size()), std::move(value));
    }
    return static_cast<int>(copies.size());
}

CBasic::ElementCopies CBasic::CopyElementsOf(const std::string& base, LongWork& work)
{
    // The names first, the values after the walk: a value is copied from where it is now.
    ElementCopies elements;
    for (const auto& entry : std::as_const(m_Variables)) {
        work.Step();
        if (IsArrayElementOf(entry.first, base))
            elements.emplace_back(entry.first, _Variable());
    }
    for (auto& [key, value] : elements) {
        work.Step();
        if (const _Variable* found = m_Variables.Find(key))
            value.CopyFrom(*found, 0, &work);
    }
    return elements;
}

void CBasic::GetArrayBounds(const std::string& name, int* lowest, int* highest) const
{
    const std::string base = ArrayBaseName(name);
    int low = 2147483647;
    int high = -2147483647 - 1;
    for (const auto& [key, value] : m_Variables) {
        if (!IsArrayElementOf(key, base))
            continue;
        // Between the first "[" and the last "]": a two-dimensional element gives its first index.
        const int index = platform::ParseIntSaturating(
            std::string_view(key).substr(base.size() + 1, key.size() - base.size() - 2));
        if (index < low)
            low = index;
        if (index > high)
            high = index;
    }
    *lowest = low == 2147483647 ? 0 : low;
    *highest = high == -2147483647 - 1 ? -1 : high;
}

bool CBasic::LookupParallelElement(const std::string& elementKey, const std::string& otherName, _Variable* out) const
{
    const std::size_t bracket = elementKey.find('[');
    const std::string_view indexPart =
        bracket == std::string::npos ? std::string_view(elementKey) : std::string_view(elementKey).substr(bracket);
    std::string key = indexPart.size() >= 3 && indexPart.back() == ']' ? ArrayBaseName(otherName) : otherName;
    key += indexPart;
    const auto found = m_Variables.find(key);
    if (found == m_Variables.end())
        return false;
    *out = found->second;
    return true;
}

// ---- Arguments of element-wise operations --------------------------------------------------------

namespace {
constexpr char kMissingArgument[] = "Function is not implemented ";
}

float CBasic::GetElementArgFloat(const std::string& key, const _Variable* argument)
{
    if (!argument)
        Fail(kMissingArgument);
    if (!argument->IsRef())
        return argument->GetFloat();
    _Variable element;
    return LookupParallelElement(key, argument->text, &element) ? element.GetFloat() : 0.0f;
}

int CBasic::GetElementArgInt(const std::string& key, const _Variable* argument)
{
    return scriptmath::FloatToInt(GetElementArgFloat(key, argument));
}

std::string CBasic::GetElementArgString(const std::string& key, const _Variable* argument)
{
    if (!argument)
        Fail(kMissingArgument);
    if (!argument->IsRef())
        return argument->text;
    _Variable element;
    return LookupParallelElement(key, argument->text, &element) ? element.text : std::string();
}

bool CBasic::GetElementArgValue(const std::string& key, const _Variable* argument, _Variable* out)
{
    if (!argument || !out)
        Fail(kMissingArgument);
    if (argument->IsRef()) {
        if (!LookupParallelElement(key, argument->text, out))
            return false;
    } else {
        *out = *argument;
    }
    out->bInitialised = 1;
    return true;
}

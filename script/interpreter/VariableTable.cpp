#include "script/interpreter/VariableTable.h"

#include <charconv>
#include <stdexcept>
#include <utility>

VariableTable::VariableTable(const VariableTable& other)
    : m_Named(other.m_Named),
      m_ArrayPositions(other.m_ArrayPositions),
      m_nElements(other.m_nElements),
      m_nNamedWithGlobalPrefix(other.m_nNamedWithGlobalPrefix),
      m_bNumberPages(other.m_bNumberPages)
{
    m_Arrays.reserve(other.m_Arrays.size());
    for (const auto& array : other.m_Arrays) {
        auto copy = std::make_unique<PagedArray>();
        copy->base = array->base;
        copy->count = array->count;
        for (const auto& page : array->pages)
            copy->pages.push_back(page ? std::make_unique<VariablePage>(*page) : nullptr);
        m_Arrays.push_back(std::move(copy));
    }
}

VariableTable& VariableTable::operator=(const VariableTable& other)
{
    if (this != &other)
        *this = VariableTable(other);
    return *this;
}

void VariableTable::clear()
{
    m_Named.clear();
    m_nNamedWithGlobalPrefix = 0;
    ClearElements();
}

void VariableTable::ClearAndShrink()
{
    const bool numberPages = m_bNumberPages;
    *this = VariableTable();
    m_bNumberPages = numberPages;
}

void VariableTable::ClearElements()
{
    m_Arrays.clear();
    m_ArrayPositions.clear();
    m_nElements = 0;
    m_nLastArray = static_cast<std::size_t>(-1);
}

void VariableTable::KeepOnly(std::span<_Variable* const> kept)
{
    if (!m_Arrays.empty())
        ClearElements();
    for (auto named = m_Named.begin(); named != m_Named.end();) {
        if (std::find(kept.begin(), kept.end(), &named->second) != kept.end()) {
            ++named;
            continue;
        }
        if (StartsWithGlobalPrefix(named->first))
            --m_nNamedWithGlobalPrefix;
        named = m_Named.erase(named);
    }
}

bool VariableTable::SplitPagedName(std::string_view name, std::string_view* base, std::uint32_t* index)
{
    if (name.size() < 4 || name.back() != ']')
        return false;
    const std::size_t open = name.find('[');
    if (open == 0 || open == std::string_view::npos)
        return false;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    // At most eight digits: every index below kMaxPagedIndex, none that overflows.
    if (digits.empty() || digits.size() > 8 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value >= kMaxPagedIndex)
        return false;
    *base = name.substr(0, open);
    *index = value;
    return true;
}

std::string VariableTable::ElementName(const std::string& base, std::uint32_t index)
{
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, index);
    std::string name;
    name.reserve(base.size() + 2 + static_cast<std::size_t>(written.ptr - digits));
    name += base;
    name += '[';
    name.append(digits, written.ptr);
    name += ']';
    return name;
}

VariableTable::PagedArray* VariableTable::FindOtherArray(std::string_view base, std::size_t* position)
{
    const auto found = m_ArrayPositions.find(std::string(base));
    if (found == m_ArrayPositions.end())
        return nullptr;
    m_nLastArray = found->second;
    if (position)
        *position = found->second;
    return m_Arrays[found->second].get();
}

VariablePage* VariableTable::FindPage(const PagedArray& array, std::uint32_t index)
{
    const std::size_t page = index / kPageSize;
    if (page >= array.pages.size() || !array.pages[page] || !array.pages[page]->Has(index % kPageSize))
        return nullptr;
    return array.pages[page].get();
}

VariablePage* VariableTable::FindPage(std::string_view base, int index)
{
    if (!IsPagedElement(base, index))
        return nullptr;
    const PagedArray* array = FindArray(base);
    return array ? FindPage(*array, static_cast<std::uint32_t>(index)) : nullptr;
}

bool VariableTable::CopyElement(std::string_view base, int index, _Variable& out, std::size_t roomToGrow,
                                TextPace* pace)
{
    const VariablePage* page = FindPage(base, index);
    if (!page)
        return false;
    page->CopyTo(static_cast<std::size_t>(index) % kPageSize, out, roomToGrow, pace);
    return true;
}


bool VariableTable::HasNameWithGlobalPrefix() const
{
    if (m_nNamedWithGlobalPrefix > 0)
        return true;
    // An element's name starts with its array's.
    for (const auto& array : m_Arrays) {
        if (array->count > 0 && StartsWithGlobalPrefix(array->base))
            return true;
    }
    return false;
}

_Variable* VariableTable::Find(std::string_view name)
{
    std::string_view base;
    std::uint32_t index = 0;
    if (SplitPagedName(name, &base, &index)) {
        const PagedArray* array = FindArray(base);
        VariablePage* page = array ? FindPage(*array, index) : nullptr;
        return page ? &page->Whole(index % kPageSize) : nullptr;
    }
    const auto found = m_Named.find(std::string(name));
    return found == m_Named.end() ? nullptr : &found->second;
}

_Variable& VariableTable::FindOrAdd(std::string_view name, bool* added)
{
    if (added)
        *added = false;
    std::string_view base;
    std::uint32_t index = 0;
    if (!SplitPagedName(name, &base, &index)) {
        const auto [found, made] = m_Named.try_emplace(std::string(name));
        if (made && StartsWithGlobalPrefix(name))
            ++m_nNamedWithGlobalPrefix;
        if (added)
            *added = made;
        return found->second;
    }
    _Variable* value = nullptr;
    const bool made =
        AddElement(base, index, [&](VariablePage& page, std::size_t slot) { value = &page.Whole(slot); });
    if (added)
        *added = made;
    return *value;
}

void VariableTable::AssignElement(std::string_view base, std::uint32_t index, _Variable& value)
{
    AddElement(base, index, [&](VariablePage& page, std::size_t slot) { page.TakeAssigned(slot, value); });
}

void VariableTable::Set(std::string_view name, _Variable value)
{
    std::string_view base;
    std::uint32_t index = 0;
    if (SplitPagedName(name, &base, &index))
        AddElement(base, index, [&](VariablePage& page, std::size_t slot) { page.Assign(slot, std::move(value)); });
    else if (m_Named.insert_or_assign(std::string(name), std::move(value)).second && StartsWithGlobalPrefix(name))
        ++m_nNamedWithGlobalPrefix;
}

bool VariableTable::Exchange(std::string_view name, _Variable& value)
{
    std::string_view base;
    std::uint32_t index = 0;
    if (SplitPagedName(name, &base, &index)) {
        bool held = false;
        AddElement(base, index, [&](VariablePage& page, std::size_t slot) {
            held = page.Has(slot);
            if (held)
                std::swap(page.Whole(slot), value);
            else
                page.Assign(slot, std::move(value));
        });
        return held;
    }
    bool added = false;
    _Variable& stored = FindOrAdd(name, &added);
    if (added) {
        stored = std::move(value);
        return false;
    }
    std::swap(stored, value);
    return true;
}

template <typename Store>
bool VariableTable::AddElement(std::string_view base, std::uint32_t index, Store store)
{
    PagedArray* array = FindArray(base);
    if (!array) {
        m_ArrayPositions.emplace(std::string(base), m_Arrays.size());
        m_nLastArray = m_Arrays.size();
        array = m_Arrays.emplace_back(std::make_unique<PagedArray>()).get();
        array->base = std::string(base);
    }
    const std::size_t pageNumber = index / kPageSize;
    if (pageNumber >= array->pages.size())
        array->pages.resize(pageNumber + 1);
    std::unique_ptr<VariablePage>& page = array->pages[pageNumber];
    if (!page)
        page = std::make_unique<VariablePage>(m_bNumberPages);
    const std::size_t slot = index % kPageSize;
    store(*page, slot);
    if (!page->Add(slot))
        return false;
    ++array->count;
    ++m_nElements;
    return true;
}

VariableTable::iterator VariableTable::find(const std::string& name)
{
    std::string_view base;
    std::uint32_t index = 0;
    if (!SplitPagedName(name, &base, &index)) {
        const auto found = m_Named.find(name);
        return found == m_Named.end() ? end() : iterator(this, found);
    }
    std::size_t position = 0;
    const PagedArray* array = FindArray(base, &position);
    if (!array || !FindPage(*array, index))
        return end();
    return iterator(this, position, index);
}

VariableTable::const_iterator VariableTable::find(const std::string& name) const
{
    return const_cast<VariableTable*>(this)->find(name);
}

_Variable& VariableTable::at(const std::string& name)
{
    _Variable* value = Find(name);
    if (!value)
        throw std::out_of_range("no variable " + name);
    return *value;
}

const _Variable& VariableTable::at(const std::string& name) const { return const_cast<VariableTable*>(this)->at(name); }

std::pair<VariableTable::iterator, bool> VariableTable::emplace(const std::string& name, _Variable value)
{
    iterator found = find(name);
    if (found != end())
        return {found, false};
    Set(name, std::move(value));
    return {find(name), true};
}

std::size_t VariableTable::erase(const std::string& name)
{
    std::string_view base;
    std::uint32_t index = 0;
    if (!SplitPagedName(name, &base, &index)) {
        const std::size_t erased = m_Named.erase(name);
        if (erased != 0 && StartsWithGlobalPrefix(name))
            --m_nNamedWithGlobalPrefix;
        return erased;
    }
    std::size_t position = 0;
    PagedArray* array = FindArray(base, &position);
    VariablePage* page = array ? FindPage(*array, index) : nullptr;
    if (!page)
        return 0;
    page->Remove(index % kPageSize);
    --m_nElements;
    if (--array->count == 0)
        RemoveArray(position);
    return 1;
}

void VariableTable::RemoveArray(std::size_t position)
{
    // The last array takes the place of the removed one.
    m_ArrayPositions.erase(m_Arrays[position]->base);
    if (position + 1 != m_Arrays.size()) {
        m_Arrays[position] = std::move(m_Arrays.back());
        m_ArrayPositions[m_Arrays[position]->base] = position;
    }
    m_Arrays.pop_back();
    m_nLastArray = static_cast<std::size_t>(-1);
}

// The variables of a run by name, used like a map from name to value. An element a[n] of a
// one-dimensional array, its index written as the interpreter writes one (digits without sign
// or leading zero, below kMaxPagedIndex), is kept in pages of its array instead of a node of its
// own (a VariablePage: numbers in 9 bytes, other values whole): it costs its value and a bit, and
// a lookup goes to its page by index, so the cost per element stays the same however large the
// array grows. Every other name lives in a hash map.
// Which of the two holds a name is invisible to users of the table: each name is in one place,
// and walks see both. A value handed out stays where it is until it is erased; reading through
// the members that copy an element, read it at its place or walk a constant table leaves its
// page as it is, and what an iterator of a constant table shows of an element lasts while it
// stands there.
#pragma once

#include "script/interpreter/Variable.h"
#include "script/interpreter/VariablePage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class VariableTable {
    using NamedMap = std::unordered_map<std::string, _Variable>;
    static constexpr std::size_t kPageSize = VariablePage::kSize;

    struct PagedArray {
        std::string base;
        std::vector<std::unique_ptr<VariablePage>> pages;
        std::size_t count = 0;
    };

public:
    // An index from which on elements go to the hash map, so that one element far out does not
    // make pages for all before it.
    static constexpr std::uint32_t kMaxPagedIndex = 1u << 24;

    // What a walk or a find shows: a name and its value.
    template <bool Const>
    struct Entry {
        const std::string& first;
        std::conditional_t<Const, const _Variable, _Variable>& second;
    };

    template <bool Const>
    class Iterator {
        using Table = std::conditional_t<Const, const VariableTable, VariableTable>;
        using NamedIterator = std::conditional_t<Const, NamedMap::const_iterator, NamedMap::iterator>;

    public:
        struct Arrow {
            Entry<Const> entry;
            const Entry<Const>* operator->() const { return &entry; }
        };

        Iterator() = default;
        // A mutable iterator passes for a constant one.
        template <bool OtherConst, typename = std::enable_if_t<Const && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other)
            : m_pTable(other.m_pTable), m_named(other.m_named), m_nArray(other.m_nArray), m_nIndex(other.m_nIndex)
        {
        }

        Entry<Const> operator*() const
        {
            if (m_nArray == kInNamed)
                return {m_named->first, m_named->second};
            const PagedArray& array = *m_pTable->m_Arrays[m_nArray];
            m_strName = ElementName(array.base, m_nIndex);
            VariablePage& page = *array.pages[m_nIndex / kPageSize];
            if constexpr (Const)
                return {m_strName, page.View(m_nIndex % kPageSize, m_value)};
            else
                return {m_strName, page.Whole(m_nIndex % kPageSize)};
        }
        Arrow operator->() const { return Arrow{**this}; }
        Iterator& operator++()
        {
            if (m_nArray == kInNamed) {
                ++m_named;
                if (m_named != m_pTable->m_Named.end())
                    return *this;
                m_nArray = 0;
                m_nIndex = 0;
            } else {
                ++m_nIndex;
            }
            SettleOnElement();
            return *this;
        }
        bool operator==(const Iterator& other) const
        {
            return m_nArray == other.m_nArray && (m_nArray == kInNamed ? m_named == other.m_named
                                                                       : m_nIndex == other.m_nIndex);
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        friend class VariableTable;
        template <bool>
        friend class Iterator;
        static constexpr std::size_t kInNamed = static_cast<std::size_t>(-1);

        Iterator(Table* table, NamedIterator named) : m_pTable(table), m_named(named)
        {
            if (m_named == m_pTable->m_Named.end()) {
                m_nArray = 0;
                SettleOnElement();
            }
        }
        Iterator(Table* table, std::size_t array, std::uint32_t index)
            : m_pTable(table), m_nArray(array), m_nIndex(index)
        {
        }
        // Moves on to the first element present from here, or to the end.
        void SettleOnElement()
        {
            const auto& arrays = m_pTable->m_Arrays;
            for (; m_nArray < arrays.size(); ++m_nArray, m_nIndex = 0) {
                const PagedArray& array = *arrays[m_nArray];
                for (std::size_t page = m_nIndex / kPageSize; page < array.pages.size(); ++page) {
                    const VariablePage* found = array.pages[page].get();
                    for (std::size_t slot = m_nIndex % kPageSize; found && slot < kPageSize; ++slot) {
                        if (found->Has(slot)) {
                            m_nIndex = static_cast<std::uint32_t>(page * kPageSize + slot);
                            return;
                        }
                    }
                    m_nIndex = static_cast<std::uint32_t>((page + 1) * kPageSize);
                }
            }
            m_nIndex = 0;
        }

        Table* m_pTable = nullptr;
        NamedIterator m_named{};
        std::size_t m_nArray = kInNamed;  // an index into m_Arrays; its size at the end
        std::uint32_t m_nIndex = 0;
        mutable std::string m_strName;  // the name of the element shown last
        mutable _Variable m_value;      // its value, where its page keeps numbers
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    VariableTable() = default;
    VariableTable(const VariableTable& other);
    VariableTable& operator=(const VariableTable& other);
    VariableTable(VariableTable&&) noexcept = default;
    VariableTable& operator=(VariableTable&&) noexcept = default;

    iterator begin() { return iterator(this, m_Named.begin()); }
    iterator end() { return iterator(this, m_Arrays.size(), 0); }
    const_iterator begin() const { return const_iterator(this, m_Named.begin()); }
    const_iterator end() const { return const_iterator(this, m_Arrays.size(), 0); }

    // Whether new pages start keeping numbers (the default) or whole values.
    void SetNumberPages(bool numbers) { m_bNumberPages = numbers; }

    std::size_t size() const { return m_Named.size() + m_nElements; }
    bool empty() const { return size() == 0; }
    // Erases every name; the room made for as many stays for the next ones.
    void clear();
    // Erases every name and gives back the room made for them: the hash map's buckets, as many as
    // the most names it ever held, stay through a clear.
    void ClearAndShrink();
    // Erases every name but the plain ones whose values are among kept (as Find handed them
    // out): those stay where they are. Every element goes.
    void KeepOnly(std::span<_Variable* const> kept);

    // The value of that name, or null.
    _Variable* Find(std::string_view name);
    const _Variable* Find(std::string_view name) const { return const_cast<VariableTable*>(this)->Find(name); }
    // The element base[index] read as out.CopyFrom(value, roomToGrow) reads it, when the pages
    // hold it; false, with out as it was, when it is not there or is not kept in pages.
    bool CopyElement(std::string_view base, int index, _Variable& out, std::size_t roomToGrow, TextPace* pace);
    // Where the pages keep an element, to read it and then write it while nothing else changes
    // the table; false when they do not hold it.
    class ElementPlace {
    public:
        ElementPlace() = default;
        ElementPlace(VariablePage* page, std::size_t slot) : m_pPage(page), m_nSlot(slot) {}
        explicit operator bool() const { return m_pPage != nullptr; }
        // The value as it stands: the value itself, or scratch made to hold it.
        const _Variable& View(_Variable& scratch) const { return m_pPage->View(m_nSlot, scratch); }
        // Stores what an assignment stores (_Variable::TakeAssigned).
        void TakeAssigned(_Variable& value) { m_pPage->TakeAssigned(m_nSlot, value); }

    private:
        VariablePage* m_pPage = nullptr;
        std::size_t m_nSlot = 0;
    };
    ElementPlace FindElementPlace(std::string_view base, int index)
    {
        VariablePage* page = FindPage(base, index);
        return page ? ElementPlace(page, static_cast<std::size_t>(index) % kPageSize) : ElementPlace();
    }
    // The start of the names of global variables.
    static constexpr std::string_view kGlobalPrefix = "GLB";
    static bool StartsWithGlobalPrefix(std::string_view name)
    {
        return name.substr(0, kGlobalPrefix.size()) == kGlobalPrefix;
    }
    // A global variable's name: longer than the prefix and starting with it (the elements of a
    // global array are globals one by one).
    static bool IsGlobalName(std::string_view name)
    {
        return name.size() > kGlobalPrefix.size() && StartsWithGlobalPrefix(name);
    }
    // Whether any name, element names included, starts with kGlobalPrefix: at once where no array
    // has a name that does, however many variables there are.
    bool HasNameWithGlobalPrefix() const;
    // Whether base[index] would be kept in pages, so that the element members answer for it alone.
    static bool IsPagedElement(std::string_view base, int index)
    {
        // Names are short: a plain loop costs less than a call of memchr.
        return index >= 0 && static_cast<std::uint32_t>(index) < kMaxPagedIndex && !base.empty() &&
               std::none_of(base.begin(), base.end(), [](char c) { return c == '['; });
    }
    // The value of that name, made as a default value when there is none (then added is set).
    _Variable& FindOrAdd(std::string_view name, bool* added = nullptr);
    // Stores what an assignment stores (_Variable::TakeAssigned) into base[index], where
    // IsPagedElement holds, made when it is not there.
    void AssignElement(std::string_view base, std::uint32_t index, _Variable& value);
    // (*this)[name] = value.
    void Set(std::string_view name, _Variable value);
    // Stores value under the name in one lookup and hands back in value what the name held: true
    // when it was there, false (value then as it was) when the name is new.
    bool Exchange(std::string_view name, _Variable& value);

    iterator find(const std::string& name);
    const_iterator find(const std::string& name) const;
    std::size_t count(const std::string& name) const { return find(name) == end() ? 0 : 1; }
    // Throws std::out_of_range when there is no such name, as a map does.
    _Variable& at(const std::string& name);
    const _Variable& at(const std::string& name) const;
    _Variable& operator[](const std::string& name) { return FindOrAdd(name); }
    std::pair<iterator, bool> emplace(const std::string& name, _Variable value);
    std::size_t erase(const std::string& name);
    // Calls visit(name, value) for every name that starts with the prefix (which holds no
    // '['), without walking the elements of other arrays. visit must not add or erase names.
    template <typename Visit>
    void ForEachStartingWith(std::string_view prefix, Visit visit)
    {
        VisitStartingWith(*this, prefix, visit);
    }
    template <typename Visit>
    void ForEachStartingWith(std::string_view prefix, Visit visit) const
    {
        VisitStartingWith(*this, prefix, visit);
    }
    void erase(const_iterator position) { erase(std::string((*position).first)); }

private:
    template <typename Table, typename Visit>
    static void VisitStartingWith(Table& table, std::string_view prefix, Visit& visit)
    {
        for (auto& [name, value] : table.m_Named) {
            if (std::string_view(name).substr(0, prefix.size()) == prefix)
                visit(name, value);
        }
        for (std::size_t array = 0; array < table.m_Arrays.size(); ++array) {
            if (std::string_view(table.m_Arrays[array]->base).substr(0, prefix.size()) != prefix)
                continue;
            Iterator<std::is_const_v<Table>> element(&table, array, 0);
            for (element.SettleOnElement(); element.m_nArray == array; ++element) {
                const auto entry = *element;
                visit(entry.first, entry.second);
            }
        }
    }
    // Where a paged element lives: its array's base name and its index.
    static bool SplitPagedName(std::string_view name, std::string_view* base, std::uint32_t* index);
    static std::string ElementName(const std::string& base, std::uint32_t index);
    // The array of that base, or null; its place in m_Arrays in *position.
    PagedArray* FindArray(std::string_view base, std::size_t* position = nullptr)
    {
        if (m_nLastArray < m_Arrays.size() && SameShortText(m_Arrays[m_nLastArray]->base, base)) {
            if (position)
                *position = m_nLastArray;
            return m_Arrays[m_nLastArray].get();
        }
        return FindOtherArray(base, position);
    }
    // The same for any but the array found last.
    PagedArray* FindOtherArray(std::string_view base, std::size_t* position);
    // Names are short: a plain loop costs less than a call of memcmp.
    static bool SameShortText(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    // The page that holds base[index] when it is there; the element's slot is index % kPageSize.
    static VariablePage* FindPage(const PagedArray& array, std::uint32_t index);
    VariablePage* FindPage(std::string_view base, int index);
    // Stores into base[index] by store(page, slot), its array and page made when they are not
    // there, and marks the element there only then: making room for a value (a page that starts
    // to keep whole values) can run out of memory, and an element marked first would stay with a
    // default value. True when the element is new.
    template <typename Store>
    bool AddElement(std::string_view base, std::uint32_t index, Store store);
    void RemoveArray(std::size_t position);
    void ClearElements();

    NamedMap m_Named;
    std::vector<std::unique_ptr<PagedArray>> m_Arrays;  // in the order they were made
    std::unordered_map<std::string, std::size_t> m_ArrayPositions;  // base name to place in m_Arrays
    std::size_t m_nElements = 0;
    // The number of names in m_Named that start with kGlobalPrefix.
    std::size_t m_nNamedWithGlobalPrefix = 0;
    bool m_bNumberPages = true;
    // The array found last: runs mostly touch one array many times in a row.
    std::size_t m_nLastArray = static_cast<std::size_t>(-1);
};

// A table of names (constants, script, library or host functions) that carries a version: every
// change gives it a version no table has had before, and taking another table's entries takes
// that table's version too, so that two tables of the same version hold the same entries. Every
// change also counts in a count its owner keeps for all its tables, so that what the owner learnt
// while the count stood still (which words are plain) holds exactly as long as the count stands.
// Reading goes through const members only, and every member that may change an entry counts as a
// change.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

template <typename Map>
class VersionedTable {
public:
    using key_type = typename Map::key_type;
    using mapped_type = typename Map::mapped_type;
    using value_type = typename Map::value_type;
    using const_iterator = typename Map::const_iterator;

    // changes: the owner's count of changes of its tables; it must outlive the table.
    explicit VersionedTable(std::uint64_t& changes) : m_pChanges(&changes) {}
    VersionedTable(const VersionedTable&) = delete;
    // Takes the entries and the version of the other table; the owner stays this table's.
    VersionedTable& operator=(const VersionedTable& other)
    {
        m_entries = other.m_entries;
        m_nVersion = other.m_nVersion;
        ++*m_pChanges;
        return *this;
    }
    VersionedTable& operator=(Map entries)
    {
        m_entries = std::move(entries);
        Touch();
        return *this;
    }

    std::uint64_t Version() const { return m_nVersion; }

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator find(const key_type& key) const { return m_entries.find(key); }
    const mapped_type& at(const key_type& key) const { return m_entries.at(key); }
    std::size_t count(const key_type& key) const { return m_entries.count(key); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The entry may be written through the reference right away: the change is counted already.
    mapped_type& operator[](const key_type& key)
    {
        Touch();
        return m_entries[key];
    }
    void clear()
    {
        if (m_entries.empty())
            return;
        m_entries.clear();
        Touch();
    }

private:
    static std::uint64_t NewVersion()
    {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    void Touch()
    {
        m_nVersion = NewVersion();
        ++*m_pChanges;
    }

    Map m_entries;
    std::uint64_t m_nVersion = NewVersion();
    std::uint64_t* m_pChanges;
};

// The language catalogue beside the script text: the statements and built-in functions of
// Vexlo Script in six coloured groups, each entry with its syntax line, a one-line description
// and, for some, an example that a double click inserts. Documentation only: nothing in the
// interpreter reads it.
#pragma once

#include <cstdint>
#include <span>

inline constexpr std::uint32_t CATALOGUE_HEADER_COLOR = 0xDEDEDE;

struct CatalogueEntry {
    const wchar_t* syntax;
    const wchar_t* description;
    const wchar_t* example;  // "" when the entry has none
};

struct CatalogueGroup {
    const wchar_t* title;
    std::uint32_t colour;  // 0x00BBGGRR of the group's entries
    std::span<const CatalogueEntry> entries;
};

// The six groups in the order the list shows them.
std::span<const CatalogueGroup> LanguageCatalogue();

// What a double click on an entry puts into the script: its example, or its syntax when it has
// none.
const wchar_t* CatalogueInsertText(const CatalogueEntry& entry);

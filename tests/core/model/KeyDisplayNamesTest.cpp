// Key names of the virtual-key codes that macro files store.
#include "core/model/KeyDisplayNames.h"

#include <gtest/gtest.h>

TEST(KeyDisplayName, NamesKeysByTheirVirtualKeyCode)
{
    struct Case {
        int virtualKey;
        const wchar_t* name;
    };
    const Case cases[] = {
        {12, L"Clear"},        {13, L"Enter"},        {27, L"Esc"},          {32, L"Space"},
        {33, L"Page Up"},      {37, L"Left"},         {46, L"Delete"},       {'0', L"0"},
        {'Z', L"Z"},           {91, L"Left Windows"}, {96, L"Num 0"},        {105, L"Num 9"},
        {111, L"Num /"},       {112, L"F1"},          {123, L"F12"},         {124, L"F13"},
        {135, L"F24"},         {163, L"Right Ctrl"},  {165, L"Right Alt"},   {186, L";"},
        {220, L"\\"},          {232, L"0x00E8"},      {0, L"0x0000"},        {255, L"0x00FF"},
        // Only the low 8 bits count.
        {0x100 + 'A', L"A"},   {-1, L"0x00FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKeyDisplayName(c.virtualKey), c.name) << c.virtualKey;
}

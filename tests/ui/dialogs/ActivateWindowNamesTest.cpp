// How the Activate Window dialog shows the names of the open windows.
#include "ui/dialogs/ActivateWindowDlg.h"

#include <gtest/gtest.h>

namespace {

TEST(ActivateWindowNames, NamesAreCleanedForTheList)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"untitled - notepad", L"notepad"},
        {L"report (2).txt [read only] - editor", L"report .txt editor"},
        {L"*new file - editor", L"new file editor"},
        {L"a (b (c) d) e", L"a d) e"},         // only the first piece, to its first closing mark
        {L"open (no close", L"open (no close"},
        {L"a|b--c", L"a b c"},
        {L"  lots     of   blanks  ", L"lots of blanks"},
        {L"", L""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(CActivateWindowDlg::CleanWindowName(name), shown) << testing::PrintToString(std::wstring(name));
}

}  // namespace

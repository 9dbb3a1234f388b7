// The window list of a desktop with a window manager: windows of this test program found by a
// part of their title and by their class, owned dialogs named by their owner, minimised
// windows listed, and activation, restoring and maximising as the window manager does them.
#include "platform/x11/WindowList.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

// After the test framework: the X headers define None and Bool as macros.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace {

platform::WindowId XidOf(wxWindow* window)
{
    return gdk_x11_window_get_xid(gtk_widget_get_window(window->GetHandle()));
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

std::vector<platform::WindowInfo> WithTitlePart(const std::vector<platform::WindowInfo>& windows, const std::wstring& part)
{
    std::vector<platform::WindowInfo> found;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(found),
                 [&](const platform::WindowInfo& info) { return Lower(info.title).find(part) != std::wstring::npos; });
    return found;
}

class EwmhWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_windows = platform::CreateWindowList();
        ASSERT_TRUE(m_windows);
        m_alpha = new wxFrame(nullptr, wxID_ANY, L"Alpha Notes – Grüße", wxPoint(50, 50), wxSize(300, 200));
        m_beta = new wxFrame(nullptr, wxID_ANY, "Beta Viewer", wxPoint(400, 50), wxSize(300, 200));
        m_alpha->Show();
        m_beta->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            return WithTitlePart(m_windows->ListWindows(), L"alpha notes").size() == 1
                && WithTitlePart(m_windows->ListWindows(), L"beta viewer").size() == 1;
        }));
    }

    void TearDown() override
    {
        m_alpha->Destroy();
        m_beta->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return !wxTopLevelWindows.Find(m_alpha) && !wxTopLevelWindows.Find(m_beta); }));
    }

    platform::WindowInfo Find(const std::wstring& titlePart)
    {
        const auto found = WithTitlePart(m_windows->ListWindows(), titlePart);
        return found.empty() ? platform::WindowInfo{} : found.front();
    }

    std::unique_ptr<platform::WindowList> m_windows;
    wxFrame* m_alpha = nullptr;
    wxFrame* m_beta = nullptr;
};

TEST_F(EwmhWindowsTest, ListsWindowsWithTitleClassAndProgram)
{
    const platform::WindowInfo alpha = Find(L"alpha notes");
    EXPECT_EQ(alpha.window, XidOf(m_alpha));
    EXPECT_EQ(alpha.root, alpha.window);
    EXPECT_EQ(alpha.title, L"Alpha Notes – Grüße");
    EXPECT_FALSE(alpha.minimised);
    EXPECT_EQ(std::filesystem::path(alpha.programPath), std::filesystem::read_symlink("/proc/self/exe"));

    // "*|class": every window of the class, whatever its title.
    ASSERT_FALSE(alpha.className.empty());
    const auto windows = m_windows->ListWindows();
    std::vector<platform::WindowId> ofClass;
    for (const platform::WindowInfo& info : windows) {
        if (Lower(info.className) == Lower(alpha.className))
            ofClass.push_back(info.window);
    }
    EXPECT_EQ(ofClass.size(), 2u);
    EXPECT_NE(std::find(ofClass.begin(), ofClass.end(), XidOf(m_beta)), ofClass.end());
}

TEST_F(EwmhWindowsTest, ActivatesAWindowAndListsItOnTop)
{
    for (wxFrame* frame : {m_alpha, m_beta, m_alpha}) {
        ASSERT_TRUE(m_windows->ActivateWindow(XidOf(frame)));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->IsActive(); })) << frame->GetTitle();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return m_windows->ListWindows().front().window == XidOf(frame); }));
    }
}

TEST_F(EwmhWindowsTest, NamesAnOwnedDialogByItsOwner)
{
    auto* dialog = new wxDialog(m_alpha, wxID_ANY, "Find and Replace", wxPoint(100, 300), wxSize(200, 100));
    dialog->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const auto windows = m_windows->ListWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [&](const platform::WindowInfo& info) { return info.window == XidOf(dialog); });
    }));

    const auto windows = m_windows->ListWindows();
    const auto entry = std::find_if(windows.begin(), windows.end(),
                                    [&](const platform::WindowInfo& info) { return info.window == XidOf(dialog); });
    EXPECT_EQ(entry->root, XidOf(m_alpha));
    EXPECT_EQ(entry->title, L"Alpha Notes – Grüße");
    EXPECT_TRUE(WithTitlePart(windows, L"find and replace").empty());
    dialog->Destroy();
}

TEST_F(EwmhWindowsTest, ListsMinimisedWindowsAndRestoresThem)
{
    m_alpha->Iconize(true);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Find(L"alpha notes").minimised; }));

    m_windows->RestoreWindow(XidOf(m_alpha));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !Find(L"alpha notes").minimised && !m_alpha->IsIconized(); }));
}

TEST_F(EwmhWindowsTest, MaximisesAWindow)
{
    m_windows->MaximiseWindow(XidOf(m_beta));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_beta->IsMaximized(); }));
}

TEST_F(EwmhWindowsTest, RefusesAWindowThatIsGone)
{
    const platform::WindowId gone = XidOf(m_beta);
    wxFrame* const destroyed = m_beta;
    m_beta->Destroy();
    m_beta = new wxFrame(nullptr, wxID_ANY, "Beta again");
    // Gone once the toolkit has deleted it and the server has destroyed its window.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(destroyed); }));
    gdk_display_sync(gdk_display_get_default());
    EXPECT_FALSE(m_windows->ActivateWindow(gone));
    m_windows->RestoreWindow(gone);
    m_windows->MaximiseWindow(gone);
    EXPECT_EQ(Find(L"alpha notes").window, XidOf(m_alpha));
}

}  // namespace

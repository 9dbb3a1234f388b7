// The output console on screen: created in place of its placeholder, its colours, the status
// line and the end cursor as painted, a line selected by a click, and the copy commands.
#include "editor/console/OutputColorCode.h"
#include "editor/console/OutputWnd.h"
#include "platform/ui/WxClipboard.h"
#include "script/interpreter/Basic.h"
#include "tests/support/PointerInput.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace {

using testsupport::InkColour;
using testsupport::IsNear;
using testsupport::PixelAt;

constexpr uint32_t Background = 0x202020;

class OutputWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Console", wxPoint(40, 40), wxSize(700, 300));
        auto* panel = new wxPanel(frame);
        placeholder = new wxStaticText(panel, 1053, "", wxPoint(10, 20), wxSize(600, 200));
        console = new COutputWnd;
        ASSERT_EQ(console->CreateInPlace(placeholder, panel), 1);
    }
    void TearDown() override
    {
        frame->Destroy();
        testsupport::PumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }

    wxImage Render() const
    {
        return testsupport::RenderToImage(console->GetClientSize(), [&](wxDC& dc) { console->PaintTo(dc); });
    }
    // The line's band, counted from the top, when everything fits.
    wxRect LineBand(int line) const
    {
        return wxRect(0, line * console->GetLineHeight(), console->GetClientSize().x, console->GetLineHeight());
    }

    wxFrame* frame = nullptr;
    wxStaticText* placeholder = nullptr;
    COutputWnd* console = nullptr;
};

TEST_F(OutputWndTest, TakesThePlaceholdersPlace)
{
    EXPECT_EQ(console->GetId(), IDC_OUTPUT_WINDOW);
    EXPECT_EQ(console->GetName(), "Output Window");
    EXPECT_EQ(console->GetPosition(), wxPoint(10, 20));
    EXPECT_EQ(console->GetSize(), wxSize(600, 200));
    EXPECT_FALSE(placeholder->IsShown());
    EXPECT_TRUE(console->IsShown());
    EXPECT_TRUE(console->IsAlive());
}

TEST_F(OutputWndTest, PaintsColoursStatusLineAndCursor)
{
    // No lines: not even the status line is drawn.
    console->SetStatusText(L"\a00,04Break Point on line: 3");
    wxImage image = Render();
    EXPECT_EQ(InkColour(image, wxRect(console->GetClientSize()), Background), Background);

    console->AddText(L">\a12,01blue text", true);
    console->AddText(L"\a04,15red on silver\a99 still red", true);
    console->AddText(L"plain white", true);
    console->m_bCursorOn = true;
    image = Render();
    EXPECT_TRUE(IsNear(InkColour(image, wxRect(20, LineBand(0).y, 200, LineBand(0).height), Background), 0xC8756E));
    // The background of an escape is drawn behind its characters only.
    EXPECT_GT(testsupport::CountPixels(image, LineBand(1), 0xC0C0C0), 20);
    EXPECT_EQ(PixelAt(image, console->GetClientSize().x - 2, LineBand(1).y + 2), Background);
    EXPECT_TRUE(IsNear(InkColour(image, wxRect(4, LineBand(1).y, 300, LineBand(1).height), 0xC0C0C0), 0x0000FF));
    EXPECT_TRUE(IsNear(InkColour(image, LineBand(2), Background), 0xFFFFFF));
    // The end cursor after the last line, the status line under it in white on red.
    EXPECT_GT(testsupport::CountPixels(image, LineBand(2), 0xA15F49), 8 * (console->GetLineHeight() - 1));
    EXPECT_GT(testsupport::CountPixels(image, LineBand(3), 0x0000FF), 20);

    console->ClearStatusText();
    console->m_bCursorOn = false;
    image = Render();
    EXPECT_EQ(testsupport::CountPixels(image, LineBand(2), 0xA15F49), 0);
    EXPECT_EQ(InkColour(image, LineBand(3), Background), Background);
}

TEST_F(OutputWndTest, AClickSelectsALineThatCopiesAsPlainText)
{
    for (const wchar_t* line : {L">\a12,01first", L">second", L">\a07,01third"})
        console->AddText(line, true);
    frame->Show();
    ASSERT_TRUE(testsupport::WaitUntilPlaced(console));

    wxUIActionSimulator sim;
    const int height = console->GetLineHeight();
    console->Update();
    ASSERT_TRUE(testsupport::ClickAt(sim, console, wxPoint(50, height + height / 2)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return console->m_nSelectedLine >= 0; }, testsupport::InputWaitMs));
    EXPECT_EQ(console->m_nSelectedLine, 1);
    EXPECT_GT(testsupport::CountPixels(Render(), LineBand(1), 0x7B5229), 100);

    console->CopySelectedLine();
    EXPECT_EQ(platform::WxClipboard().GetText(), "second");
    console->CopyAll();
    EXPECT_EQ(platform::WxClipboard().GetText(), "first\r\nsecond\r\nthird\r\n");

    console->AddText(L"more", true);
    EXPECT_EQ(console->m_nSelectedLine, -1);
    console->CopySelectedLine();  // nothing selected: the clipboard keeps its text
    EXPECT_EQ(platform::WxClipboard().GetText(), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(OutputWndTest, AScriptRunPrintsIntoTheConsole)
{
    // The interpreter writes through its console interface; this is the console on screen.
    CBasic basic;
    basic.m_pOutputWnd = console;
    basic.Reset();
    const std::string original = "println \"one\"\nprint \"two\"\nprintln \" and more\"\nx = 1\nprintln x\n";
    const std::vector<int> breakLines{3};  // 0-based: "x = 1"
    std::string script = original;  // the run may change its copy
    basic.Run(script, [] { return wxYield(); }, &breakLines, false, false);
    EXPECT_EQ(basic.m_LastError.kind, BASIC_BREAK_POINT);
    std::vector<std::wstring> plain;
    for (const std::wstring& line : console->GetLines())
        plain.push_back(PlainOutputLine(line));
    EXPECT_EQ(plain, (std::vector<std::wstring>{L"Script Started", L"one", L"two and more"}));
    EXPECT_EQ(PlainOutputLine(console->GetStatusText()), L" Break Point on line: 4 ");
    const wxImage image = Render();
    EXPECT_GT(testsupport::CountPixels(image, LineBand(3), 0x0000FF), 20);  // white on red

    std::string rest = original;
    basic.Run(rest, [] { return wxYield(); }, &breakLines, true, false);
    EXPECT_EQ(basic.m_LastError.kind, BASIC_ERR_NONE);
    const auto& lines = console->GetLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(PlainOutputLine(lines[lines.size() - 2]), L"1");
    EXPECT_EQ(PlainOutputLine(lines.back()), L"Script Ended OK");
}

TEST_F(OutputWndTest, ScrollsByOneLineAndKeepsTheStatusLineUnderTheBottomLine)
{
    auto scroll = [&](wxEventType type, int position = 0) {
        wxScrollWinEvent event(type, position, wxVERTICAL);
        console->GetEventHandler()->ProcessEvent(event);
        return console->GetBottomLine();
    };
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_TOP), -1);  // empty: stays -1
    for (int i = 0; i < 40; ++i)
        console->AddText(L"line " + std::to_wstring(i), true);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_PAGEUP), 38);  // a page is one line
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEUP), 37);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEDOWN), 38);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_THUMBTRACK, 10), 10);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_THUMBTRACK, 99), 39);  // clamped
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_TOP), 0);
    EXPECT_EQ(scroll(wxEVT_SCROLLWIN_LINEUP), 0);
    scroll(wxEVT_SCROLLWIN_THUMBTRACK, 20);

    // Scrolled up, the status line still sits right under the bottom line, at the window's foot.
    console->SetStatusText(L"\a00,04paused");
    const wxImage image = Render();
    const int foot = console->GetClientSize().y - console->GetLineHeight();
    EXPECT_GT(testsupport::CountPixels(image, wxRect(0, foot, 200, console->GetLineHeight()), 0x0000FF), 20);

    console->AddText(L"new", true);  // output always shows the newest line
    EXPECT_EQ(console->GetBottomLine(), 40);
}

TEST_F(OutputWndTest, KeepsTheNewestLineAtTheBottom)
{
    for (int i = 0; i < 600; ++i)
        console->AddText(L"line " + std::to_wstring(i), true);
    EXPECT_EQ(console->GetLines().size(), 500u);
    EXPECT_EQ(console->GetBottomLine(), 499);
    console->Clear();
    EXPECT_EQ(console->GetBottomLine(), -1);
    EXPECT_TRUE(console->GetLines().empty());
}

}  // namespace

// The script text control as the user meets it: break points toggled by clicks in the margin
// and kept on their line numbers while typing, the colours of the shipped settings on screen,
// and links followed with Ctrl and a click.
#include "editor/text/RichTextFormat.h"
#include "editor/text/ScriptTextCtrl.h"
#include "platform/ui/WxClipboard.h"
#include "res/TextResources.h"
#include "tests/fakes/FakeLauncher.h"
#include "tests/support/PointerInput.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <random>

namespace {

using testsupport::InkColour;
using testsupport::IsNear;
using testsupport::PixelAt;

constexpr const char* Script =
    "// a comment\n"
    "print \"some text\"\n"
    "for i = 1 to 3\n"
    "  print i\n"
    "next\n"
    "// see http://example.org/help\n";

class ScriptTextCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Script", wxPoint(30, 30), wxSize(700, 400));
        text = new CScriptTextCtrl(frame, 1);
        text->SetEditFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE)));
        text->LoadSettingsFromText(*FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS));
        auto launcher = std::make_unique<FakeLauncher>();
        launches = launcher.get();
        text->SetLauncher(std::move(launcher));
        text->SetScriptText(Script);
        text->m_bHideBreakpoints = false;
        frame->Show();
        ASSERT_TRUE(testsupport::WaitUntilPlaced(text));
    }
    void TearDown() override
    {
        frame->Destroy();
        testsupport::PumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }

    // Client point in the middle of a line's height, at x.
    wxPoint OnLine(int x, int line) const
    {
        return wxPoint(x, text->PointFromPosition(text->PositionFromLine(line)).y + text->TextHeight(line) / 2);
    }
    std::vector<int> Breakpoints() const
    {
        std::vector<int> lines{99};
        text->GetBreakpointLines(lines);
        return lines;
    }
    bool Click(int x, int line, testsupport::Clicks clicks = testsupport::Clicks::Single)
    {
        return testsupport::ClickAt(sim, text, OnLine(x, line), clicks);
    }
    wxImage Screen() const
    {
        text->Refresh();
        text->Update();
        return testsupport::GrabScreen(wxRect(text->GetScreenPosition(), text->GetClientSize()));
    }

    wxFrame* frame = nullptr;
    CScriptTextCtrl* text = nullptr;
    FakeLauncher* launches = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(ScriptTextCtrlTest, ClicksInTheMarginToggleBreakPoints)
{
    EXPECT_EQ(Breakpoints(), std::vector<int>{});
    ASSERT_TRUE(Click(15, 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{2}; }, testsupport::InputWaitMs));
    EXPECT_TRUE(text->HasMarker(2, MARKER_BREAKPOINT_COLOR));
    EXPECT_EQ(text->GetCurrentLine(), 2);

    // x = 16 is the line numbers' margin; the next click shows the event has been handled.
    ASSERT_TRUE(Click(16, 3));
    ASSERT_TRUE(Click(0, 4));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{2, 4}; }, testsupport::InputWaitMs));

    // A double click toggles three times: once in all.
    ASSERT_TRUE(Click(5, 1, testsupport::Clicks::Double));
    ASSERT_TRUE(Click(5, 4));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{1, 2}; }, testsupport::InputWaitMs));
    EXPECT_FALSE(text->HasMarker(4, MARKER_BREAKPOINT_COLOR));

    // Hidden break points stay, and clicks change nothing.
    text->m_bHideBreakpoints = true;
    ASSERT_TRUE(Click(5, 3));
    ASSERT_TRUE(Click(200, 5));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return text->GetCurrentLine() == 5; }, testsupport::InputWaitMs));
    text->m_bHideBreakpoints = false;
    ASSERT_TRUE(Click(5, 0));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Breakpoints() == std::vector<int>{0, 1, 2}; }, testsupport::InputWaitMs));
}

TEST_F(ScriptTextCtrlTest, TypingAboveABreakPointKeepsItsLineNumber)
{
    text->GotoLine(3);
    ASSERT_EQ(text->ToggleBreakpoint(), 1);
    text->SetFocus();
    text->GotoPos(0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return text->HasFocus(); }, testsupport::InputWaitMs));
    sim.Text("x = 1");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return text->GetLineCount() == 8; }, testsupport::InputWaitMs));
    EXPECT_EQ(text->GetLine(0), "x = 1\n");
    EXPECT_EQ(Breakpoints(), std::vector<int>{3});
    // The pale line colour moves with its text; the square stays on line 3.
    EXPECT_TRUE(text->HasMarker(4, MARKER_BREAKPOINT_COLOR));
    EXPECT_FALSE(text->HasMarker(3, MARKER_BREAKPOINT_COLOR));
    const wxImage screen = Screen();
    EXPECT_EQ(PixelAt(screen, 8, OnLine(0, 3).y), 0x0000FFu);
    EXPECT_NE(PixelAt(screen, 8, OnLine(0, 4).y), 0x0000FFu);

    // Deleting the break point's line keeps the break point.
    text->DeleteRange(text->PositionFromLine(3), text->PositionFromLine(4) - text->PositionFromLine(3));
    EXPECT_EQ(Breakpoints(), std::vector<int>{3});
    EXPECT_TRUE(text->HasMarker(3, MARKER_BREAKPOINT));

    // Switching one off on the stop line takes the stop colour, not the stop square.
    text->ToggleMarker(3, MARKER_STOP_LINE);
    text->SetLineColor(3, 0x7575FF, MARKER_STOP_LINE_COLOR, 2);
    text->GotoLine(3);
    EXPECT_EQ(text->ToggleBreakpoint(), 0);
    EXPECT_FALSE(text->HasMarker(3, MARKER_STOP_LINE_COLOR));
    EXPECT_TRUE(text->HasMarker(3, MARKER_STOP_LINE));
    EXPECT_FALSE(text->RemoveBreakpoint(3));
}

TEST_F(ScriptTextCtrlTest, ShowsTheSettingsColoursAndTheSquares)
{
    text->GotoLine(2);
    text->ToggleBreakpoint();
    text->GotoLine(4);
    text->ToggleMarker(4, MARKER_STOP_LINE);
    text->m_bHideBreakpoints = true;  // the stop square shows all the same
    ASSERT_TRUE(testsupport::PumpUntil([&] { return PixelAt(Screen(), 8, OnLine(0, 4).y) == 0x0000BEu; }, testsupport::InputWaitMs));
    EXPECT_NE(PixelAt(Screen(), 8, OnLine(0, 2).y), 0x0000FFu);
    text->m_bHideBreakpoints = false;
    const wxImage screen = Screen();
    EXPECT_EQ(PixelAt(screen, 8, OnLine(0, 2).y), 0x0000FFu);
    // The stop square is as large as a break point's, not a dot.
    const auto marginCell = [&](int line) {
        const int top = text->PointFromPosition(text->PositionFromLine(line)).y;
        return wxRect(0, top, MARKER_MARGIN_WIDTH, text->TextHeight(line));
    };
    const int breakpointSquare = testsupport::CountPixels(screen, marginCell(2), 0x0000FFu);
    EXPECT_GE(breakpointSquare, 25);
    EXPECT_EQ(testsupport::CountPixels(screen, marginCell(4), 0x0000BEu), breakpointSquare);

    // Ink of the text between two positions on a line.
    auto ink = [&](int line, int from, int to) {
        const int start = text->PositionFromLine(line);
        const wxPoint left = text->PointFromPosition(start + from);
        const wxPoint right = text->PointFromPosition(start + to);
        const wxRect rect(left.x, left.y, right.x - left.x, text->TextHeight(line));
        // The break-point line has its own background.
        return InkColour(screen, rect, PixelAt(screen, right.x + 2, left.y + 1));
    };
    EXPECT_TRUE(IsNear(ink(0, 0, 12), 0x008000));   // comment: dark green
    EXPECT_TRUE(IsNear(ink(1, 0, 5), 0xFF0000));    // print: blue
    EXPECT_TRUE(IsNear(ink(1, 6, 17), 0x0000FF));   // the string: red
    EXPECT_TRUE(IsNear(ink(2, 0, 3), 0xFF0000));    // for
    EXPECT_TRUE(IsNear(ink(2, 4, 5), 0x000000));    // i: plain
    EXPECT_EQ(PixelAt(screen, text->GetClientSize().x - 30, OnLine(0, 2).y), BREAKPOINT_LINE_COLOR);
}

TEST_F(ScriptTextCtrlTest, CtrlAndAClickFollowALink)
{
    const int start = text->PositionFromLine(5) + 10;
    EXPECT_EQ(text->LinkAt(start), "http://example.org/help");
    EXPECT_FALSE(text->LinkAt(text->PositionFromLine(5) + 2));
    const wxPoint point = text->PointFromPosition(start);
    ASSERT_TRUE(testsupport::PointAt(sim, text, wxPoint(point.x + 2, point.y + text->TextHeight(5) / 2)));
    // Resting over the link shows its tip.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return text->CallTipActive(); }, testsupport::InputWaitMs));
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !launches->calls.empty(); }, testsupport::InputWaitMs));
    EXPECT_EQ(launches->calls.at(0).kind, FakeLaunchCall::Kind::Open);
    EXPECT_EQ(launches->calls.at(0).target, "http://example.org/help");
}

TEST_F(ScriptTextCtrlTest, CopiesCarryRichTextUpToTheirLimit)
{
    const wxDataFormat rtf("text/rtf");
    auto richText = [&]() -> std::string {
        wxClipboardLocker clipboard;
        wxCustomDataObject data(rtf);
        if (!wxTheClipboard->IsSupported(rtf) || !wxTheClipboard->GetData(data))
            return "";
        return std::string(static_cast<const char*>(data.GetData()), data.GetSize());
    };

    // Ctrl+C on a selection: the coloured keyword in the rich text, the plain text beside it.
    text->SetFocus();
    text->SetSelection(text->PositionFromLine(1), text->PositionFromLine(1) + 5);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return text->HasFocus(); }, testsupport::InputWaitMs));
    sim.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !richText().empty(); }, testsupport::InputWaitMs));
    EXPECT_NE(richText().find("\\red0\\green0\\blue255;}\n\\f0"), std::string::npos) << richText();
    EXPECT_NE(richText().find("\\cf1 print}"), std::string::npos) << richText();
    EXPECT_EQ(platform::WxClipboard().GetText(), "print");

    text->SetScriptText(wxString(MAX_RICH_TEXT_COPY + 1, 'a'));
    text->SetSelection(0, MAX_RICH_TEXT_COPY);
    text->Copy();
    const std::string copied = richText();
    EXPECT_TRUE(copied.ends_with(" " + std::string(MAX_RICH_TEXT_COPY, 'a') + "}")) << copied.substr(0, 100);
    text->SetSelection(0, MAX_RICH_TEXT_COPY + 1);
    text->Copy();
    EXPECT_EQ(richText(), "");
    EXPECT_EQ(platform::WxClipboard().GetText()->size(), MAX_RICH_TEXT_COPY + 1);

    // Cut of nothing deletes nothing.
    text->SetSelection(3, 3);
    text->Cut();
    EXPECT_EQ(text->GetLength(), static_cast<int>(MAX_RICH_TEXT_COPY + 1));
}

TEST_F(ScriptTextCtrlTest, KeepsLineFeedsAndFoldsBlocks)
{
    text->SetScriptText("a\r\nb\rc\n");
    EXPECT_EQ(text->GetText(), "a\nb\nc\n");
    text->SetScriptText(Script);
    text->UpdateOutline();
    EXPECT_TRUE(text->GetFoldLevel(2) & wxSTC_FOLDLEVELHEADERFLAG);
    EXPECT_EQ(text->GetLastChild(2, -1), 4);
    EXPECT_FALSE(text->GetFoldLevel(1) & wxSTC_FOLDLEVELHEADERFLAG);

    // A click in the fold margin collapses the block; another opens it again.
    const int foldX = text->GetMarginWidth(0) + text->GetMarginWidth(1) + text->GetMarginWidth(2) / 2;
    ASSERT_TRUE(Click(foldX, 2));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !text->GetFoldExpanded(2); }, testsupport::InputWaitMs));
    EXPECT_FALSE(text->GetLineVisible(3));
    EXPECT_TRUE(text->GetLineVisible(5));
    // Editing above it re-parses the outline; the block stays collapsed.
    text->InsertText(0, "x = 0\n");
    text->UpdateOutline();
    EXPECT_FALSE(text->GetFoldExpanded(3));
    EXPECT_FALSE(text->GetLineVisible(4));
    ASSERT_TRUE(Click(foldX, 3));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return text->GetFoldExpanded(3) && text->GetLineVisible(4); }, testsupport::InputWaitMs));
}

// The sideways scroll range follows the widest line through any edit: after each of a run of
// generated edits (lines typed, joined, split and removed, undone and redone, a new text, the
// view scrolled to the bar's end, the zoom and the font changed) on lines short and long, of
// tabs, wide and narrow letters and characters beyond ASCII, it is what measuring every line
// gives, never narrower than the view, and the view is never left scrolled past it.
TEST_F(ScriptTextCtrlTest, TheScrollRangeIsTheWidestLineAfterAnyEdit)
{
    std::mt19937 random(7);
    const auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    const std::vector<std::string> characters{"a", "b", " ", "\t", "W", "i", ".", "\xC3\xA9", "\xE2\x86\x92"};
    const auto someText = [&] {
        std::string piece;
        for (int part = upTo(3); part >= 0; --part) {
            // A run of one character, or of characters mixed, up to some 400 of them.
            const bool mixed = upTo(1) == 0;
            std::string character = characters[upTo(static_cast<int>(characters.size()) - 1)];
            for (int count = upTo(upTo(1) == 0 ? 40 : 400); count > 0; --count)
                piece += mixed ? characters[upTo(static_cast<int>(characters.size()) - 1)] : character;
            piece += upTo(2) == 0 ? "\n" : "";
        }
        return piece;
    };
    const wxFont fonts[] = {wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE)), wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)),
                            wxFont(wxFontInfo(13).Family(wxFONTFAMILY_ROMAN).Bold())};
    const auto lineStartX = [&] { return text->PointFromPosition(0).x; };
    const auto viewWidth = [&] {
        return text->GetClientSize().x - (lineStartX() + text->GetXOffset()) - text->GetMarginRight();
    };
    // Once the change is done: the range against every line measured.
    const auto rangeIsWidestLine = [&]() -> testing::AssertionResult {
        wxTheApp->ProcessPendingEvents();
        int widest = 0;
        for (int line = 0; line < text->GetLineCount(); ++line)
            widest = std::max(widest, text->PointFromPosition(text->GetLineEndPosition(line)).x - lineStartX());
        const int view = viewWidth();
        if (text->GetScrollWidth() != std::max(widest, view) || text->GetXOffset() > text->GetScrollWidth() - view)
            return testing::AssertionFailure() << "range " << text->GetScrollWidth() << ", widest line " << widest
                                               << ", view " << view << ", scrolled " << text->GetXOffset();
        return testing::AssertionSuccess();
    };

    // Lines of as many bytes in other letters are not taken for one another, whichever is wider
    // and once the last is gone.
    std::string arrows, accents;
    for (int count = 0; count < 200; ++count)
        arrows += "\xE2\x86\x92";
    for (int count = 0; count < 300; ++count)
        accents += "\xC3\xA9";
    text->SetScriptText(wxString::FromUTF8(arrows + "\nx\n" + accents));
    ASSERT_TRUE(rangeIsWidestLine());
    text->DeleteRange(text->GetLineEndPosition(1), text->GetLength() - text->GetLineEndPosition(1));
    ASSERT_TRUE(rangeIsWidestLine());

    for (int edit = 0; edit < 400; ++edit) {
        const int length = text->GetLength();
        const int at = text->PositionBefore(text->PositionAfter(upTo(length)));  // a character's start
        switch (upTo(8)) {
        case 0:
        case 1: text->InsertText(at, wxString::FromUTF8(someText())); break;
        case 2: text->DeleteRange(at, text->PositionBefore(std::min(at + upTo(200), length)) - at); break;
        case 3: text->Undo(); break;
        case 4: text->Redo(); break;
        case 5: text->SetXOffset(std::max(0, text->GetScrollWidth() - viewWidth())); break;  // the bar at its end
        case 6: text->SetZoom(upTo(6) - 2); break;
        case 7: text->SetEditFont(fonts[upTo(2)]); break;
        default: text->SetScriptText(wxString::FromUTF8(someText())); break;
        }
        SCOPED_TRACE(edit);
        ASSERT_TRUE(rangeIsWidestLine());
    }
}

}  // namespace

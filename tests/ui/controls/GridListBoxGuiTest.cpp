// The grid list's drawing, checked on its pixels: colour rules, selection, header and grey rows,
// greyed strips, the column-2 cell colour, "[...]" shortening and the grid; then clicks.
#include "tests/support/PointerInput.h"
#include "tests/support/WxTestMain.h"
#include "tests/support/RenderedPixels.h"
#include "ui/controls/GridListBox.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

using testsupport::Clicks;
using testsupport::CountPixels;
using testsupport::InkColour;
using testsupport::IsNear;
using testsupport::PixelAt;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
constexpr int Width = 400;
constexpr int Height = 120;

// Columns: 0 = [0, 18), 1 = [18, 118), 2 = [118, 238), 3 = [238, 338).
class GridListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(50, 50), wxSize(Width + 40, Height + 40));
        // On a panel: a frame would stretch its only child over its whole client area.
        auto* panel = new wxPanel(frame);
        list = new CGridListBox(panel, wxID_ANY, wxPoint(0, 0), wxSize(Width, Height));
        const int widths[] = {18, 100, 120, 100};
        std::copy(std::begin(widths), std::end(widths), list->columnWidth);
        list->columnCount = 4;
    }
    void TearDown() override
    {
        const wxWeakRef<wxFrame> closing(frame);
        frame->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !closing; }));
    }

    int Add(uint32_t colour, const std::wstring& text1, const std::wstring& text2 = L"",
            const std::wstring& text3 = L"", int indent = 0)
    {
        return list->AddRow(-1, colour, text1, text2, text3, L"", L"", indent);
    }

    wxImage Render() const
    {
        return testsupport::RenderToImage(list->GetClientSize(), [&](wxDC& dc) { list->PaintTo(dc); });
    }

    int RowTop(int row) const { return row * list->rowHeight; }

    // The text area of a cell: below the row's top line and above its grid line.
    wxRect Cell(int row, int left, int right) const
    {
        return wxRect(left + 1, RowTop(row) + 1, right - left - 2, list->rowHeight - 3);
    }

    wxFrame* frame = nullptr;
    CGridListBox* list = nullptr;
};

TEST_F(GridListBoxTest, RowHeightFollowsTheMenuFont)
{
    EXPECT_EQ(list->rowHeight, 17);
}

TEST_F(GridListBoxTest, BackgroundAndTextColourRules)
{
    struct Case {
        uint32_t colour;
        bool selected;
        uint32_t fill;
        uint32_t text;
    };
    const Case cases[] = {
        {0, false, White, Black},
        {0, true, 0xE99856, White},
        {0x808080, false, 0x808080, Black},  // mean 128: light
        {0x7F7F7F, false, 0x7F7F7F, White},  // mean 127: dark
        {0x808080, true, 0x626262, Black},   // darkened by 30, text from the undarkened colour
        {0x10C820, true, 0x00AA02, White},   // channels stop at 0
    };
    list->selectionFrame = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << test.colour << (test.selected ? " selected" : ""));
        list->ResetContent();
        Add(test.colour, L"HTEL", L"");
        list->SetSelection(test.selected ? 0 : wxNOT_FOUND);
        const wxImage image = Render();
        EXPECT_EQ(PixelAt(image, 300, RowTop(0) + 5), test.fill);
        EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 18, 118), test.fill), test.text));
    }
}

TEST_F(GridListBoxTest, SelectedColouredRowIsFramedUnlessFrameIsOffOrItIsAHeaderRow)
{
    Add(0x3070B0, L"framed");
    list->SetSelection(0);
    wxImage image = Render();
    const int top = RowTop(0);
    const int bottom = top + list->rowHeight - 1;
    EXPECT_EQ(PixelAt(image, 0, top + 5), Black);
    EXPECT_EQ(PixelAt(image, Width - 1, top + 5), Black);
    EXPECT_EQ(PixelAt(image, 300, top), Black);
    EXPECT_EQ(PixelAt(image, 300, bottom - 1), Black) << "the frame's bottom is one pixel up";
    EXPECT_EQ(PixelAt(image, 300, bottom), 0xC0C0C0u) << "the grid line stays below the frame";
    EXPECT_EQ(PixelAt(image, 300, top + 1), 0x5898D8u) << "inner frame: each channel raised by 40";
    EXPECT_EQ(PixelAt(image, 300, top + 5), 0x125292u) << "fill: each channel lowered by 30";

    list->selectionFrame = 0;
    image = Render();
    EXPECT_EQ(PixelAt(image, 300, top), 0x125292u);

    list->selectionFrame = 1;
    list->ResetContent();
    Add(0x3070B0, GRID_HEADER_ROW_MARK, L"Header");
    list->SetSelection(0);
    EXPECT_EQ(PixelAt(Render(), 300, top), 0x125292u);

    list->ResetContent();
    Add(0, L"plain");
    list->SetSelection(0);
    EXPECT_EQ(PixelAt(Render(), 300, top), 0xE99856u) << "an uncoloured selected row has no frame";
}

TEST_F(GridListBoxTest, OnlyTheExactMarksMakeHeaderAndGreyRows)
{
    list->rowNumbers = 1;
    Add(0, GRID_HEADER_ROW_MARK, L"Header text that runs over the columns");
    Add(0, GRID_GREY_ROW_MARK, L"HTEL grey");
    Add(0, L"#H# ", L"");
    Add(0, L"#H", L"");
    const wxImage image = Render();

    // Header row: the text runs from the row's left, with no grid lines in the row.
    EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 0, 18), White), Black));
    EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 118, 238), White), Black));
    EXPECT_EQ(PixelAt(image, 18, RowTop(0) + 8), White);
    EXPECT_EQ(PixelAt(image, 118, RowTop(1) - 1), White) << "no bottom grid line in a header row";

    // Grey row: the mark is hidden, the row number and other texts are grey.
    EXPECT_EQ(InkColour(image, Cell(1, 18, 118), White), White);
    EXPECT_TRUE(IsNear(InkColour(image, Cell(1, 118, 238), White), 0xAAAAAA, 0x10));
    EXPECT_TRUE(IsNear(InkColour(image, Cell(1, 0, 18), White), 0xAAAAAA, 0x10));

    // Near misses are ordinary rows showing their first text.
    for (const int row : {2, 3}) {
        EXPECT_TRUE(IsNear(InkColour(image, Cell(row, 18, 118), White), Black)) << row;
        EXPECT_EQ(PixelAt(image, 18, RowTop(row) + 8), 0xC0C0C0u) << row;
    }
}

TEST_F(GridListBoxTest, GreyedStripIsGreyWithBlackTextAndDarkColumnLines)
{
    list->greyed = 1;
    Add(0, L"HTEL");
    Add(0, GRID_GREY_ROW_MARK, L"HTEL");
    const wxImage image = Render();
    EXPECT_EQ(PixelAt(image, 300, RowTop(0) + 5), 0xC8C8C8u);
    EXPECT_EQ(PixelAt(image, 18, RowTop(0) + 5), 0x808080u);
    EXPECT_EQ(PixelAt(image, 300, RowTop(1) - 1), 0xC8C8C8u) << "no row lines in a greyed strip";
    EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 18, 118), 0xC8C8C8), Black));
    EXPECT_TRUE(IsNear(InkColour(image, Cell(1, 118, 238), 0xC8C8C8), Black)) << "grey rows are black in a greyed strip";
    EXPECT_EQ(PixelAt(image, 18, Height - 5), 0x808080u) << "the column lines run on below the rows";
}

TEST_F(GridListBoxTest, ColumnTwoCellColourAndIndent)
{
    Add(0x204060, L"a");
    list->SetRowColour2(0, 0xA0C0E0);
    Add(0x204060, L"b", L"", L"", 1);
    list->SetRowColour2(1, 0xA0C0E0);
    Add(0x204060, L"c");  // colour2 equal to colour: no cell of its own
    wxImage image = Render();
    EXPECT_EQ(PixelAt(image, 200, RowTop(0) + 5), 0x6080A0u) << "average of the two colours";
    EXPECT_EQ(PixelAt(image, 300, RowTop(0) + 5), 0x204060u);
    EXPECT_EQ(PixelAt(image, 200, RowTop(2) + 5), 0x204060u);
    // An indented row starts 20 pixels in; its column-2 cell stays where the columns are.
    EXPECT_EQ(PixelAt(image, 10, RowTop(1) + 5), White);
    EXPECT_EQ(PixelAt(image, 25, RowTop(1) + 5), 0x204060u);
    EXPECT_EQ(PixelAt(image, 120, RowTop(1) + 5), 0x6080A0u);

    list->selectionFrame = 0;
    list->SetSelection(0);
    image = Render();
    EXPECT_EQ(PixelAt(image, 200, RowTop(0) + 5), 0x82A2C2u) << "selected: colour2 darkened by 30";

    list->columnCount = 3;
    EXPECT_EQ(PixelAt(Render(), 200, RowTop(2) + 5), 0x204060u);
}

TEST_F(GridListBoxTest, BracketShorteningInColumnTwo)
{
    constexpr uint32_t BoxFill = 0xD3BEB5;
    constexpr uint32_t MarkText = 0xFFC59D;
    const wxRect box(219, 1, 20, list->rowHeight - 2);          // the cell's last 20 pixels
    const wxRect mark(205, 1, 14, list->rowHeight - 3);         // where "[ ]" goes
    const wxRect afterShortText(160, 1, 44, list->rowHeight - 3);  // between "Name" and the mark
    auto rowBox = [&](const wxRect& rect, int row) { return wxRect(rect.x, rect.y + RowTop(row), rect.width, rect.height); };

    list->shortenBrackets = 1;
    Add(0, L"", L"Name [...] tail text");
    Add(0, L"", L"[...] opens the text");
    Add(0, L"", L"[a] then [...]");
    Add(0, L"", L"A much longer name that fills [...]");
    const wxImage image = Render();

    // Cut before the first bracket, then the box with "..." and the "[ ]" mark.
    EXPECT_GT(CountPixels(image, rowBox(box, 0), BoxFill), 100);
    EXPECT_TRUE(IsNear(InkColour(image, rowBox(mark, 0), White), MarkText, 0x20));
    EXPECT_EQ(InkColour(image, rowBox(afterShortText, 0), White), White) << "the tail is cut off";
    // Opening with "[...]": whole, no box.
    EXPECT_EQ(CountPixels(image, rowBox(box, 1), BoxFill), 0);
    EXPECT_TRUE(IsNear(InkColour(image, rowBox(afterShortText, 1), White), Black));
    // Opening with another bracket: whole, with the box.
    EXPECT_GT(CountPixels(image, rowBox(box, 2), BoxFill), 100);
    // A text that reaches the mark's place gets the box but no mark.
    EXPECT_GT(CountPixels(image, rowBox(box, 3), BoxFill), 100);
    EXPECT_FALSE(IsNear(InkColour(image, rowBox(mark, 3), White), MarkText, 0x20)) << "black text, no mark";

    list->shortenBrackets = 0;
    EXPECT_EQ(CountPixels(Render(), rowBox(box, 0), BoxFill), 0);
}

// A cell shows whatever a variable or a name holds: "&&" is one "&", a single "&" underlines the
// character after it, and any further single "&" is left out as the first is.
TEST_F(GridListBoxTest, ACellWithManyAmpersandsShowsAsItsMarksSay)
{
    Add(0, L"", L"a&b&c & d&&e");
    Add(0, L"", L"a&bc  d&&e");
    const wxImage image = Render();
    const wxRect cell = Cell(0, 118, 238);
    const wxImage many = image.GetSubImage(cell);
    const wxImage one = image.GetSubImage(wxRect(cell.x, cell.y + RowTop(1), cell.width, cell.height));
    EXPECT_TRUE(std::equal(many.GetData(), many.GetData() + cell.width * cell.height * 3, one.GetData()));
    EXPECT_NE(InkColour(image, cell, White), White);
}

TEST_F(GridListBoxTest, TextsBeyondTheColumnCountRunAcrossTheRow)
{
    list->columnCount = 3;
    Add(0, L"", L"", L"HTEL third");
    const wxImage image = Render();
    EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 0, 18), White), Black)) << "from the row's left edge";
    EXPECT_EQ(InkColour(image, Cell(0, 238, 338), White), White);
}

TEST_F(GridListBoxTest, RowNumbersImagesAndTheGridBelowTheRows)
{
    list->rowNumbers = 1;
    wxBitmap red(16, 16, 24);
    {
        wxMemoryDC dc(red);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    list->imageList.Create(16, 16, false);
    list->imageList.Add(red);
    Add(0, L"numbered");
    list->AddRow(0, 0, L"with image", L"", L"", L"", L"", 0);
    wxImage image = Render();
    EXPECT_TRUE(IsNear(InkColour(image, Cell(0, 0, 18), White), Black));
    EXPECT_EQ(InkColour(image, Cell(1, 0, 18), White), White) << "no image until the owner says it has them";

    list->hasImages = 1;
    image = Render();
    EXPECT_EQ(PixelAt(image, 8, RowTop(1) + 9), 0x0000FFu) << "a 16-pixel image is centred in 18";
    EXPECT_EQ(PixelAt(image, 8, RowTop(1) + 0), White);

    EXPECT_EQ(PixelAt(image, 18, Height - 3), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(image, 337, Height - 3), White);
    EXPECT_EQ(PixelAt(image, 338, Height - 3), 0xC0C0C0u);
}

TEST_F(GridListBoxTest, RowTextsAndRecords)
{
    Add(0, L"one", L"two", L"three");
    list->AddRow(-1, 0, L"a", L"b", L"c", L"d", L"device#0001", 0);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetRowText1(0), L"one");
    EXPECT_EQ(list->GetRowText3(0), L"three");
    EXPECT_EQ(list->GetRowText5(1), L"device#0001");
    for (const int bad : {-1, 2, 1000})
        EXPECT_EQ(list->GetRowText2(bad), L"") << bad;
    list->SetRowColour2(7, 0x123456);  // out of range: nothing happens

    // Text 5 is never drawn.
    EXPECT_EQ(InkColour(Render(), wxRect(339, RowTop(1) + 1, 60, 14), White), White);

    list->DeleteRowData();
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetRowText1(0), L"");
    EXPECT_EQ(InkColour(Render(), Cell(0, 18, 118), White), White);

    list->SetSelection(1);
    list->ResetContent();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(list->AddRow(-1, 0, L"x", L"", L"", L"", L"", 0), 0);
}

TEST_F(GridListBoxTest, ClicksSelectRowsAndRecordTheColumn)
{
    for (int row = 0; row < 3; ++row)
        Add(0, L"row");
    int selections = 0;
    int doubleClicks = 0;
    list->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { ++selections; });
    list->Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent&) { ++doubleClicks; });
    frame->Show();
    ASSERT_TRUE(testsupport::WaitUntilPlaced(list));

    wxUIActionSimulator sim;
    // Clicks once the pointer is over the row there, and waits until the click was handled.
    auto clickAt = [&](int x, int row, Clicks clicks = Clicks::Single) {
        testsupport::EventSeen<wxMouseEvent> releases(list, wxEVT_LEFT_UP);
        ASSERT_TRUE(testsupport::ClickAt(sim, list, wxPoint(x, RowTop(row) + 8), clicks));
        ASSERT_TRUE(releases.WaitFor(clicks == Clicks::Double ? 2 : 1));
    };
    const struct {
        int x;
        int row;
        int column;
    } cases[] = {{5, 0, 0}, {17, 1, 0}, {18, 2, 1}, {200, 0, 2}, {337, 1, 3}, {380, 2, 3}};
    for (const auto& test : cases) {
        clickAt(test.x, test.row);
        EXPECT_EQ(list->clickedColumn, test.column) << test.x;
        EXPECT_EQ(list->GetSelection(), test.row) << test.x;
    }
    EXPECT_EQ(selections, 6);

    clickAt(50, 1, Clicks::Double);
    EXPECT_EQ(doubleClicks, 1);

    list->columnCount = 0;
    clickAt(50, 0);
    EXPECT_EQ(list->clickedColumn, -1);
}

TEST_F(GridListBoxTest, TheWindowShowsWhatItPaints)
{
    Add(0, L"plain", L"HTEL");
    Add(0x3070B0, L"coloured");
    list->SetSelection(1);
    frame->Show();
    const wxImage painted = Render();
    int differing = -1;
    // Shown, placed by the window manager and painted.
    testsupport::PumpUntil([&] {
        if (!frame->IsShownOnScreen())
            return false;
        const wxImage screen = testsupport::GrabScreen(wxRect(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize()));
        differing = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                differing += PixelAt(screen, x, y) != PixelAt(painted, x, y);
        }
        return differing == 0;
    });
    EXPECT_EQ(differing, 0);
}

}  // namespace

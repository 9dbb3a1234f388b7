// The main window's template built into a real dialog: every control at its place in pixels,
// of the right kind and with its text, and a screenshot of the result.
#include "platform/ui/DialogUnits.h"
#include "res/MainDialogTemplate.h"
#include "tests/support/WxTestMain.h"
#include "tests/support/RenderedPixels.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/HeadStatic.h"
#include "ui/controls/OwnerDrawnControls.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Dialog units to pixels at 96 dpi, worked out by hand: 6 pixels per 4 units across and 13 per
// 8 down, halves rounded up.
int ExpectedX(int units) { return (units * 6 * 2 + 4) / 8; }
int ExpectedY(int units) { return (units * 13 * 2 + 8) / 16; }

class MainDialogTemplateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(platform::DisplayScale(), 1.0) << "the expected pixels assume a 96 dpi display";
        dialog = new wxDialog;
        ASSERT_TRUE(platform::CreateDialogFromTemplate(*dialog, nullptr, MainDialogTemplate,
                                                       OwnerDrawnControls(MainDialogCaptionIds)));
    }
    void TearDown() override { dialog->Destroy(); }

    template <class Control>
    Control* Find(int id)
    {
        return dynamic_cast<Control*>(platform::FindTemplateControl(*dialog, id));
    }

    wxDialog* dialog = nullptr;
};

TEST_F(MainDialogTemplateTest, HandWorkedRectanglesOfSomeControls)
{
    EXPECT_EQ(dialog->GetClientSize(), wxSize(860, 410));
    EXPECT_EQ(platform::FindTemplateControl(*dialog, IDC_CONNECTED_DEVICE_LIST)->GetRect(), wxRect(11, 52, 401, 65));
    EXPECT_EQ(platform::FindTemplateControl(*dialog, IDC_MACRO_LIST)->GetRect(), wxRect(425, 50, 300, 219));
    EXPECT_EQ(platform::FindTemplateControl(*dialog, IDC_MINIMIZE_TO_TRAY)->GetRect(), wxRect(729, 374, 120, 23));
}

TEST_F(MainDialogTemplateTest, EveryControlSitsAtItsRectangle)
{
    EXPECT_EQ(MainDialogTemplate.controls.size(), 39u);
    for (const auto& control : MainDialogTemplate.controls) {
        SCOPED_TRACE(control.id);
        wxWindow* window = platform::FindTemplateControl(*dialog, control.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetRect(), wxRect(ExpectedX(control.x), ExpectedY(control.y), ExpectedX(control.cx),
                                            ExpectedY(control.cy)));
    }
}

TEST_F(MainDialogTemplateTest, ControlsHaveTheirKindsTextsAndStates)
{
    for (const int id : MainDialogCaptionIds) {
        auto* caption = Find<CHeadStatic>(id);
        ASSERT_NE(caption, nullptr) << id;
        EXPECT_EQ(caption->alignVariant, id == IDC_CONNECTED_DEVICES_CAPTION ? 1 : 0) << id;
    }
    EXPECT_EQ(Find<CHeadStatic>(IDC_MACROS_CAPTION)->GetLabel(), "Macros");
    for (const int id : {IDC_CONNECTED_LIST_HEADER, IDC_CONNECTED_DEVICE_LIST, IDC_ACTIVE_LIST_HEADER,
                         IDC_ACTIVE_DEVICE_LIST, IDC_MACRO_LIST_HEADER, IDC_MACRO_LIST})
        EXPECT_NE(Find<CGridListBox>(id), nullptr) << id;
    EXPECT_EQ(Find<wxCheckBox>(IDC_RUN_AT_START)->GetLabel(), "Run at Login");
    EXPECT_EQ(Find<wxButton>(IDC_SAVE_QUICK_MACRO_TO_KEY)->GetLabel(), "Save QM to Key");
    EXPECT_FALSE(Find<wxButton>(IDC_SET_INTERFACE_KEY)->IsShown());
    EXPECT_TRUE(Find<wxButton>(IDC_QUIT)->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Padwright");
}

// Fills the lists the way the main window lays them out, so that the screenshot shows the look.
void FillForScreenshot(wxDialog& dialog)
{
    auto list = [&](int id) { return dynamic_cast<CGridListBox*>(platform::FindTemplateControl(dialog, id)); };
    for (const int id : {IDC_MACRO_LIST, IDC_MACRO_LIST_HEADER}) {
        list(id)->columnCount = 4;
        const int widths[] = {18, 100, 60, 140};
        std::copy(std::begin(widths), std::end(widths), list(id)->columnWidth);
    }
    list(IDC_MACRO_LIST)->rowNumbers = 1;
    list(IDC_MACRO_LIST_HEADER)->greyed = 1;
    list(IDC_MACRO_LIST_HEADER)->AddRow(-1, 0, L"Name", L"Trigger", L"Device", L"", L"", 0);
    list(IDC_MACRO_LIST)->AddRow(-1, 0, L"Copy", L"Note: 36", L"Pad Controller", L"", L"", 0);
    list(IDC_MACRO_LIST)->AddRow(-1, 0, L"Paste", L"Note: 37", L"Pad Controller", L"", L"", 0);
    list(IDC_MACRO_LIST)->AddRow(-1, 0xC0C0C0, L"Volume", L"CTRL: 7", L"Knob Box", L"", L"", 0);
    list(IDC_MACRO_LIST)->SetSelection(1);
    for (const int id : {IDC_CONNECTED_DEVICE_LIST, IDC_ACTIVE_DEVICE_LIST, IDC_CONNECTED_LIST_HEADER,
                         IDC_ACTIVE_LIST_HEADER}) {
        list(id)->columnCount = 3;
        const int widths[] = {18, 270, 100};
        std::copy(std::begin(widths), std::end(widths), list(id)->columnWidth);
    }
    list(IDC_ACTIVE_DEVICE_LIST)->rowNumbers = 1;
    for (const int id : {IDC_CONNECTED_LIST_HEADER, IDC_ACTIVE_LIST_HEADER}) {
        list(id)->greyed = 1;
        list(id)->AddRow(-1, 0, L"Device", L"ID", L"", L"", L"", 0);
    }
    list(IDC_CONNECTED_DEVICE_LIST)->AddRow(-1, 0, L"Pad Controller", L"#0001000200AB", L"", L"", L"", 0);
    list(IDC_ACTIVE_DEVICE_LIST)->AddRow(-1, 0, L"Pad Controller", L"#0001000200AB", L"", L"", L"", 0);
}

TEST_F(MainDialogTemplateTest, Screenshot)
{
    FillForScreenshot(*dialog);
    dialog->Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog->IsShownOnScreen(); }));

    // Once both caption colours are on screen where the window manager put the dialog, it has
    // painted itself there.
    const auto clientNow = [&] { return wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize()); };
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        const wxImage shown = testsupport::GrabScreen(clientNow());
        return testsupport::CountPixels(shown, wxRect(0, 0, clientNow().width, 30), 0x8080C0) > 100
               && testsupport::CountPixels(shown, wxRect(0, 0, clientNow().width, 30), 0xE99856) > 100;
    }));
    const wxRect client(clientNow());
    const wxImage shot = testsupport::GrabScreen(client);
    // The captions are on screen in their colours: proof that the grab shows the dialog.
    EXPECT_GT(testsupport::CountPixels(shot, wxRect(0, 0, client.width, 30), 0x8080C0), 100);
    EXPECT_GT(testsupport::CountPixels(shot, wxRect(0, 0, client.width, 30), 0xE99856), 100);

    wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(shot.SaveFile("main-dialog-template.png", wxBITMAP_TYPE_PNG));
    // Refreshing the picture kept with the sources is asked for explicitly.
    if (const char* write = std::getenv("PADWRIGHT_WRITE_FIXTURES"); write && *write == '1') {
        const std::filesystem::path source = std::getenv("PADWRIGHT_SOURCE_DIR");
        ASSERT_TRUE(shot.SaveFile((source / "tests/fixtures/main-dialog-template.png").string(), wxBITMAP_TYPE_PNG));
    }
}

}  // namespace

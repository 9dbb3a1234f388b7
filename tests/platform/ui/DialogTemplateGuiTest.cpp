// The template builder with every kind of control, and the data exchange over its controls,
// driven as a person uses a dialog.
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using platform::ControlKind;
using platform::ControlStyle;
using platform::ControlTemplate;

constexpr ControlTemplate TestControls[] = {
    {100, ControlKind::Static, L"&Name:", 7, 7, 40, 8, ControlStyle::Right},
    {101, ControlKind::Edit, L"", 50, 5, 60, 12, ControlStyle::Number},
    {102, ControlKind::Edit, L"first\nsecond", 7, 20, 103, 30, ControlStyle::MultiLine | ControlStyle::ReadOnly},
    {103, ControlKind::CheckBox, L"Check", 7, 55, 60, 10},
    {104, ControlKind::RadioButton, L"One", 7, 68, 40, 10, ControlStyle::Group},
    {105, ControlKind::RadioButton, L"Two", 50, 68, 40, 10},
    {106, ControlKind::GroupBox, L"Group", 120, 5, 100, 60},
    {107, ControlKind::ListBox, L"", 125, 15, 90, 45, ControlStyle::Sort | ControlStyle::VScroll},
    {108, ControlKind::ComboBox, L"", 7, 82, 80, 60, ControlStyle::DropDownList},
    {109, ControlKind::Picture, L"", 100, 82, 20, 20},
    {110, ControlKind::Edit, L"locked", 125, 82, 60, 12, ControlStyle::Disabled},
    {111, ControlKind::ListBox, L"", 125, 100, 90, 20, ControlStyle::OwnerDraw | ControlStyle::Hidden},
    {1, ControlKind::PushButton, L"OK", 7, 120, 50, 14, ControlStyle::DefaultButton},
    {2, ControlKind::PushButton, L"Cancel", 62, 120, 50, 14},
};
constexpr platform::DialogTemplate TestTemplate = {200, L"Every Kind", 230, 140, platform::DialogStyle::SystemMenu,
                                                   TestControls};

class DialogTemplateTest : public testing::Test {
protected:
    void Build(const platform::ControlFactory& factory = {})
    {
        dialog = new wxDialog;
        ASSERT_TRUE(platform::CreateDialogFromTemplate(*dialog, nullptr, TestTemplate, factory));
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(dialog); }));
    }

    template <class Control>
    Control* Find(int id)
    {
        return dynamic_cast<Control*>(platform::FindTemplateControl(*dialog, id));
    }

    void ShowAndSettle()
    {
        dialog->Show();
        ASSERT_TRUE(testsupport::WaitUntilReadyForInput(*dialog));
    }

    // Clicks the control's middle once the pointer is over it, and waits until the click has
    // given it the focus.
    void ClickOn(wxWindow& window)
    {
        wxUIActionSimulator sim;
        ASSERT_TRUE(testsupport::ClickAt(sim, &window, wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2)));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == &window; }));
    }

    wxDialog* dialog = nullptr;
};

TEST_F(DialogTemplateTest, EveryKindBecomesItsControlInTableOrder)
{
    Build();
    EXPECT_NE(Find<wxStaticText>(100), nullptr);
    EXPECT_TRUE(Find<wxStaticText>(100)->HasFlag(wxALIGN_RIGHT));
    EXPECT_FALSE(Find<wxTextCtrl>(101)->IsMultiLine());
    EXPECT_TRUE(Find<wxTextCtrl>(102)->IsMultiLine());
    EXPECT_FALSE(Find<wxTextCtrl>(102)->IsEditable());
    EXPECT_EQ(Find<wxTextCtrl>(102)->GetValue(), "first\nsecond");
    EXPECT_NE(Find<wxCheckBox>(103), nullptr);
    EXPECT_TRUE(Find<wxRadioButton>(104)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(Find<wxRadioButton>(105)->HasFlag(wxRB_GROUP));
    EXPECT_NE(Find<wxStaticBox>(106), nullptr);
    EXPECT_TRUE(Find<wxComboBox>(108)->HasFlag(wxCB_READONLY));
    EXPECT_NE(Find<wxStaticBitmap>(109), nullptr);
    EXPECT_FALSE(Find<wxTextCtrl>(110)->IsEnabled());
    EXPECT_NE(Find<wxListBox>(111), nullptr) << "without a factory an owner-drawn list stays a plain one";
    EXPECT_FALSE(Find<wxListBox>(111)->IsShown());

    // Ids 1 and 2 are the dialog's OK and Cancel.
    EXPECT_EQ(Find<wxButton>(1)->GetId(), wxID_OK);
    EXPECT_EQ(Find<wxButton>(2)->GetId(), wxID_CANCEL);
    EXPECT_EQ(dialog->GetDefaultItem(), Find<wxButton>(1));

    std::vector<int> order;
    for (const wxWindow* child : dialog->GetChildren())
        order.push_back(child->GetId());
    EXPECT_EQ(order, (std::vector<int> {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, wxID_OK, wxID_CANCEL}));
    EXPECT_EQ(Find<wxButton>(2)->GetFont().GetFaceName(), "Liberation Sans");
    EXPECT_EQ(dialog->GetTitle(), "Every Kind");
}

TEST_F(DialogTemplateTest, FactoryReplacesControlsAtTheirRectangles)
{
    std::vector<int> asked;
    Build([&](wxWindow* parent, int windowId, const ControlTemplate& control, const wxRect& pixels) -> wxWindow* {
        asked.push_back(control.id);
        if (!control.Has(ControlStyle::OwnerDraw))
            return nullptr;
        return new wxPanel(parent, windowId, pixels.GetPosition(), pixels.GetSize());
    });
    EXPECT_EQ(asked.size(), std::size(TestControls));
    auto* replaced = Find<wxPanel>(111);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetRect(), platform::DialogUnitsToPixels(wxRect(125, 100, 90, 20)));
    EXPECT_FALSE(replaced->IsShown()) << "the template's style still applies to a replaced control";
    EXPECT_NE(Find<wxButton>(wxID_OK), nullptr);
}

TEST_F(DialogTemplateTest, OkAndCancelEndTheModalDialog)
{
    for (const int id : {1, 2}) {
        Build();
        // Clicked once the dialog is shown and placed; a dialog the click missed is ended by
        // the driver, and the test fails instead of hanging.
        testsupport::ModalDriver driver([&, id](wxDialog&) {
            wxWindow* button = platform::FindTemplateControl(*dialog, id);
            wxUIActionSimulator sim;
            EXPECT_TRUE(testsupport::ClickAt(sim, button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2)));
        });
        EXPECT_EQ(dialog->ShowModal(), platform::ControlWindowId(id));
        EXPECT_TRUE(driver.Done());
        dialog->Destroy();
        dialog = nullptr;
    }
}

TEST_F(DialogTemplateTest, DigitsOnlyEditTakesNoLetters)
{
    Build();
    ShowAndSettle();
    auto* edit = Find<wxTextCtrl>(101);
    ClickOn(*edit);
    wxUIActionSimulator().Text("4a2");
    // The letter is refused on its way; the digits after it show that it has been handled.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return edit->GetValue() == "42"; })) << edit->GetValue();
}

TEST_F(DialogTemplateTest, ExchangeWritesOnlyChangedTextsAndRaisesNoChangeEvents)
{
    Build();
    ShowAndSettle();
    auto* edit = Find<wxTextCtrl>(101);
    int changes = 0;
    edit->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });

    std::wstring value = L"12";
    platform::ExchangeText(*edit, value, platform::Exchange::ToWindow);
    EXPECT_EQ(edit->GetValue(), "12");
    edit->SetInsertionPoint(1);
    platform::ExchangeText(*edit, value, platform::Exchange::ToWindow);
    EXPECT_EQ(edit->GetInsertionPoint(), 1) << "an equal text is not written again";
    EXPECT_EQ(changes, 0);

    // What the user types comes back.
    ClickOn(*edit);
    edit->SetInsertionPointEnd();
    wxUIActionSimulator().Text("3");
    EXPECT_TRUE(testsupport::PumpUntil([&] { return edit->GetValue() == "123"; }));
    EXPECT_EQ(changes, 1);
    platform::ExchangeText(*edit, value, platform::Exchange::FromWindow);
    EXPECT_EQ(value, L"123");

    std::wstring label = L"&Title:";
    platform::ExchangeText(*Find<wxStaticText>(100), label, platform::Exchange::ToWindow);
    label.clear();
    platform::ExchangeText(*Find<wxStaticText>(100), label, platform::Exchange::FromWindow);
    EXPECT_EQ(label, L"&Title:");
}

TEST_F(DialogTemplateTest, ExchangeOfCheckBoxesAndRadioButtons)
{
    Build();
    ShowAndSettle();
    auto* check = Find<wxCheckBox>(103);
    int clicks = 0;
    check->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++clicks; });

    int value = 1;
    platform::ExchangeCheck(*check, value, platform::Exchange::ToWindow);
    EXPECT_TRUE(check->GetValue());
    EXPECT_EQ(clicks, 0);

    ClickOn(*check);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return clicks == 1; }));
    platform::ExchangeCheck(*check, value, platform::Exchange::FromWindow);
    EXPECT_EQ(value, 0);

    int second = 1;
    platform::ExchangeCheck(*Find<wxRadioButton>(105), second, platform::Exchange::ToWindow);
    int first = -1;
    platform::ExchangeCheck(*Find<wxRadioButton>(104), first, platform::Exchange::FromWindow);
    EXPECT_EQ(first, 0);
}

TEST_F(DialogTemplateTest, ExchangeOfNumbersRadioIndexesAndComboIndexes)
{
    Build();
    ShowAndSettle();
    auto* edit = Find<wxTextCtrl>(101);
    int number = -12;
    EXPECT_TRUE(platform::ExchangeInt(*edit, number, platform::Exchange::ToWindow));
    EXPECT_EQ(edit->GetValue(), "-12");
    edit->ChangeValue(" 345 ");
    EXPECT_TRUE(platform::ExchangeInt(*edit, number, platform::Exchange::FromWindow));
    EXPECT_EQ(number, 345);

    // Bad input is told, keeps the value and puts the user back in the field.
    edit->ChangeValue("12x");
    bool accepted = true;
    wxTEST_DIALOG(accepted = platform::ExchangeInt(*edit, number, platform::Exchange::FromWindow),
                  wxExpectModal<wxMessageDialog>(wxOK).Describe("Please enter an integer."));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(number, 345);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    unsigned count = 5;
    edit->ChangeValue("-1");
    wxTEST_DIALOG(accepted = platform::ExchangeUnsigned(*edit, count, platform::Exchange::FromWindow),
                  wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(count, 5u);

    // Radio buttons 104 and 105 are one group.
    int radio = 1;
    platform::ExchangeRadio(*Find<wxRadioButton>(104), radio, platform::Exchange::ToWindow);
    EXPECT_TRUE(Find<wxRadioButton>(105)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(104)->GetValue());
    Find<wxRadioButton>(104)->SetValue(true);
    platform::ExchangeRadio(*Find<wxRadioButton>(104), radio, platform::Exchange::FromWindow);
    EXPECT_EQ(radio, 0);

    auto* combo = Find<wxComboBox>(108);
    combo->Append("first");
    combo->Append("second");
    int row = 1;
    platform::ExchangeComboIndex(*combo, row, platform::Exchange::ToWindow);
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->SetSelection(0);
    platform::ExchangeComboIndex(*combo, row, platform::Exchange::FromWindow);
    EXPECT_EQ(row, 0);
}

}  // namespace

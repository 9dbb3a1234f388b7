#include "ui/macro-editor/CommandDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "core/model/MacroFile.h"
#include "platform/files/Archive.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/TemplateFit.h"
#include "res/CommandDialogTemplate.h"
#include "res/CommandMenu.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/HeadStatic.h"
#include "ui/controls/OwnerDrawnControls.h"
#include "ui/macro-editor/CommandImages.h"
#include "ui/macro-editor/CommandPanel.h"
#include "ui/macro-editor/NumberField.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// The macro editor's message routing, in the order the editor lists its handlers.
// clang-format off
wxBEGIN_EVENT_TABLE(CCommandDlg, wxDialog)
    EVT_LISTBOX(IDC_COMMAND_LIST, CCommandDlg::OnLbnSelchangeCommandList)
    EVT_LISTBOX_DCLICK(IDC_COMMAND_LIST, CCommandDlg::OnLbnDblclkCommandList)
    EVT_BUTTON(IDC_ADD_COMMAND, CCommandDlg::OnBnClickedAddCommand)
    EVT_BUTTON(IDC_DELETE_COMMAND, CCommandDlg::OnBnClickedDeleteCommand)
    EVT_BUTTON(IDC_EDIT_COMMAND, CCommandDlg::OnBnClickedEditCommand)
    EVT_TEXT(IDC_DELAY, CCommandDlg::OnEnChangeDelay)
    EVT_BUTTON(IDC_COMMAND_OK, CCommandDlg::OnBnClickedOk)
    EVT_BUTTON(IDC_COMMAND_CANCEL, CCommandDlg::OnBnClickedCancel)
    EVT_BUTTON(IDC_EXPORT, CCommandDlg::OnBnClickedExport)
    EVT_BUTTON(IDC_IMPORT, CCommandDlg::OnBnClickedImport)
    EVT_BUTTON(IDC_UP, CCommandDlg::OnBnClickedUp)
    EVT_BUTTON(IDC_DOWN, CCommandDlg::OnBnClickedDown)
    EVT_CHECKBOX(IDC_LIGHT_TOUCH, CCommandDlg::OnBnClickedLightTouch)
    EVT_CHECKBOX(IDC_SET_PAD_COLOUR, CCommandDlg::OnBnClickedSetPadColour)
    EVT_COMBOBOX(IDC_PAD_CHANNEL, CCommandDlg::OnCbnSelchangePadChannel)
    EVT_TEXT(IDC_PAD_COLOUR_CODE, CCommandDlg::OnEnChangePadColourCode)
    EVT_CHECKBOX(IDC_RIGHT_CLICK, CCommandDlg::OnBnClickedRightClick)
    EVT_TIMER(TIMER_EDIT_SCRIPT_AT_OPEN, CCommandDlg::OnTimer)
    EVT_TIMER(TIMER_SEND_PAD_COLOUR, CCommandDlg::OnTimer)
    EVT_CHAR_HOOK(CCommandDlg::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr int kScriptAtOpenMs = 300;
constexpr int kPadColourDelayMs = 300;

// Controller and release triggers have no pad to colour; release triggers have no velocity.
constexpr unsigned kFirstControllerTrigger = TRIGGER_CC_OFFSET;
constexpr unsigned kFirstReleaseTrigger = TRIGGER_NOTE_OFF_OFFSET;

// The controls that belong to a pad's colour and light.
constexpr int kPadControls[] = {IDC_LIGHT_TOUCH, IDC_SET_PAD_COLOUR, IDC_PAD_COLOUR_CODE,
                                IDC_PAD_CHANNEL, IDC_CHANNEL_LABEL,  IDC_COLOUR_CODE_LABEL};

template <class Control>
Control* ControlOf(const wxWindow& dialog, int id)
{
    return dynamic_cast<Control*>(platform::FindTemplateControl(dialog, id));
}

platform::ControlFactory CommandDialogControls()
{
    platform::ControlFactory ownerDrawn = OwnerDrawnControls(CommandDialogCaptionIds);
    return [ownerDrawn](wxWindow* parent, int windowId, const platform::ControlTemplate& control,
                        const wxRect& pixels) -> wxWindow* {
        // The right-click box has its text left of the box.
        if (control.id == IDC_RIGHT_CLICK)
            return new wxCheckBox(parent, windowId, control.text, pixels.GetPosition(), pixels.GetSize(),
                                  wxALIGN_RIGHT);
        return ownerDrawn(parent, windowId, control, pixels);
    };
}

std::wstring BackupPath()
{
    return CUserDiffData(L"Padwright", L"Temp").GetDataPath(L"current.macro");
}

}  // namespace

CCommandDlg::CCommandDlg()
    : m_ScriptTimer(this, TIMER_EDIT_SCRIPT_AT_OPEN)
    , m_PadColourTimer(this, TIMER_SEND_PAD_COLOUR)
{
    for (const CommandMenuBitmap& entry : CommandMenuBitmaps)
        m_MenuBitmaps.AddMenuBitmap(entry.bitmap, entry.command);
}

CCommandDlg::~CCommandDlg() = default;

int CCommandDlg::DoModal(wxWindow* parent)
{
    if (!Create(parent) || !OnInitDialog())
        return wxID_CANCEL;
    if (m_pMainDlg)
        m_pMainDlg->HoldMacroForEditor(m_pMacro);
    const int result = ShowModal();
    m_ScriptTimer.Stop();
    m_PadColourTimer.Stop();
    if (m_pMainDlg)
        m_pMainDlg->ReleaseMacroFromEditor();
    return result;
}

bool CCommandDlg::Create(wxWindow* parent)
{
    if (!platform::CreateDialogFromTemplate(*this, parent, CommandDialogTemplate, CommandDialogControls()))
        return false;
    auto* channels = ControlOf<wxComboBox>(*this, IDC_PAD_CHANNEL);
    for (int channel = 1; channel <= PAD_CHANNEL_COUNT; ++channel)
        channels->Append(wxString::Format("CH %d", channel));
    platform::FitControlText(*channels);
    // Enter does nothing; only Esc and the close box end the dialog without its buttons.
    SetAffirmativeId(wxID_NONE);
    return true;
}

void CCommandDlg::DoDataExchange(bool saveAndValidate, bool& valid)
{
    using platform::Exchange;
    const Exchange direction = saveAndValidate ? Exchange::FromWindow : Exchange::ToWindow;
    auto text = [&](int id, std::wstring& value) { platform::ExchangeText(*platform::FindTemplateControl(*this, id), value, direction); };
    auto check = [&](int id, int& value) { platform::ExchangeCheck(*platform::FindTemplateControl(*this, id), value, direction); };
    auto number = [&](int id, int& value, NumberField field) {
        if (valid && !ExchangeNumber(*platform::FindTemplateControl(*this, id), value, direction, field))
            valid = false;
    };

    m_CommandList = ControlOf<CGridListBox>(*this, IDC_COMMAND_LIST);
    text(IDC_COMMAND_TEXT, m_strCommandText);
    text(IDC_TRIGGER_LABEL, m_strTriggerLabel);
    text(IDC_MACRO_NAME, m_strName);
    number(IDC_DELAY, m_nDelayMs, NumberField::Unsigned);
    m_DelayLabel = ControlOf<wxStaticText>(*this, IDC_DELAY_LABEL);
    m_CommandHeader = ControlOf<CHeadStatic>(*this, IDC_COMMAND_HEADER);
    m_EditCommandButton = ControlOf<wxButton>(*this, IDC_EDIT_COMMAND);
    m_TriggerCaption = ControlOf<CHeadStatic>(*this, IDC_TRIGGER_CAPTION);
    m_SequenceCaption = ControlOf<CHeadStatic>(*this, IDC_SEQUENCE_CAPTION);
    m_AddCommandButton = ControlOf<wxButton>(*this, IDC_ADD_COMMAND);
    m_DelayEdit = ControlOf<wxTextCtrl>(*this, IDC_DELAY);
    m_CommandTextEdit = ControlOf<wxTextCtrl>(*this, IDC_COMMAND_TEXT);
    m_MsLabel = ControlOf<wxStaticText>(*this, IDC_MS_LABEL);
    m_DeleteButton = ControlOf<wxButton>(*this, IDC_DELETE_COMMAND);
    m_DescriptionText = ControlOf<wxStaticText>(*this, IDC_DESCRIPTION);
    number(IDC_THRESHOLD, m_nThreshold, NumberField::MidiByte);
    check(IDC_LIGHT_TOUCH, m_bLightTouch);
    number(IDC_PAD_COLOUR_CODE, m_nPadColourCode, NumberField::MidiByte);
    check(IDC_SET_PAD_COLOUR, m_bSetPadColour);
    m_PadChannelCombo = ControlOf<wxComboBox>(*this, IDC_PAD_CHANNEL);
    if (saveAndValidate)
        m_nPadColourChannel = m_PadChannelCombo->GetSelection();
    else if (m_PadChannelCombo->GetSelection() != m_nPadColourChannel)
        m_PadChannelCombo->SetSelection(m_nPadColourChannel);
    m_PadColourEdit = ControlOf<wxTextCtrl>(*this, IDC_PAD_COLOUR_CODE);
    m_SetPadColourCheck = ControlOf<wxCheckBox>(*this, IDC_SET_PAD_COLOUR);
    m_LightTouchCheck = ControlOf<wxCheckBox>(*this, IDC_LIGHT_TOUCH);
    m_ThresholdEdit = ControlOf<wxTextCtrl>(*this, IDC_THRESHOLD);
    m_ColourCodeLabel = ControlOf<wxStaticText>(*this, IDC_COLOUR_CODE_LABEL);
    m_ChannelLabel = ControlOf<wxStaticText>(*this, IDC_CHANNEL_LABEL);
    m_RightClickCheck = ControlOf<wxCheckBox>(*this, IDC_RIGHT_CLICK);
    check(IDC_RIGHT_CLICK, m_bRightClick);
}

bool CCommandDlg::UpdateData(bool saveAndValidate)
{
    bool valid = true;
    DoDataExchange(saveAndValidate, valid);
    return valid;
}

bool CCommandDlg::OnInitDialog()
{
    m_strDeviceName = m_strTriggerLabel;
    m_strTriggerLabel = m_pMacro->triggerText + L" on " + m_strDeviceName;
    m_strName = m_pMacro->name;
    // A file may hold any number here; the fields show what a MIDI data byte can be.
    m_nThreshold = ClampToMidiByte(m_pMacro->threshold);
    m_bLightTouch = m_pMacro->lightTouch;
    m_bSetPadColour = m_pMacro->setPadColour;
    m_nPadColourCode = ClampToMidiByte(m_pMacro->padColourCode);
    m_nPadColourChannel = std::clamp(m_pMacro->padColourChannel, 0, PAD_CHANNEL_COUNT - 1);
    UpdateData(false);

    // The backup is written as the macro is now; Cancel reads it back from memory.
    m_Backup = MacroFileBytes(*m_pMacro);
    WriteMacroFile(BackupPath(), *m_pMacro);

    // Widths are given for a 12-pixel menu font and grow with it, as the list does.
    const double scale = platform::MenuFontHeight() / 12.0;
    const int widths[] = {18, 200, 200, 20};
    m_CommandList->columnCount = 2;
    for (int column = 0; column < 4; ++column)
        m_CommandList->columnWidth[column] = static_cast<int>(widths[column] * scale);
    m_CommandList->hasImages = CreateCommandImageList(m_CommandList->imageList) ? 1 : 0;

    m_nNewCommandKind = 0;
    if (m_bScriptMode) {
        m_nNewCommandKind = CMD_SCRIPT;
        CMacroCommand* script = m_pMacro->AddCommand();
        script->text.clear();
        script->kind = CMD_SCRIPT;
    }

    FillCommandList();
    if (m_CommandList->GetCount() > 0)
        m_CommandList->SetSelection(0);
    UpdateCommandPanel();
    SelectionChanged();

    const unsigned trigger = static_cast<unsigned>(m_pMacro->trigger);
    if (trigger >= kFirstControllerTrigger) {
        m_pMacro->setPadColour = 0;
        m_bSetPadColour = 0;
        UpdateData(false);
        for (int id : kPadControls)
            platform::FindTemplateControl(*this, id)->Disable();
    }
    if (trigger >= kFirstReleaseTrigger)
        m_ThresholdEdit->Disable();

    if (m_bScriptMode)
        m_ScriptTimer.Start(kScriptAtOpenMs);
    return true;
}

void CCommandDlg::FillCommandList()
{
    m_CommandList->ResetContent();
    m_CommandRows.clear();
    bool inBlock = false;
    bool hasInternalFunction = false;
    for (const auto& command : m_pMacro->commands) {
        const int kind = command->kind;
        const bool isBlock = kind == CMD_MACRO_BLOCK;
        m_CommandRows.push_back(command.get());
        const int image = FindCommandKindPanel(kind) ? kind : -1;
        m_CommandList->AddRow(image, CommandRowColour(*command, *m_pMacro), command->GetDescription(), L"", L"", L"",
                              L"", inBlock && !isBlock ? 1 : 0);
        inBlock = inBlock || isBlock;
        hasInternalFunction = hasInternalFunction || kind == CMD_RECORD_QUICK_MACRO ||
                              kind == CMD_PLAY_QUICK_MACRO || kind == CMD_SHOW_INTERFACE;
    }
    // An internal function must stay the only command of its macro.
    m_AddCommandButton->Enable(!hasInternalFunction);
}

void CCommandDlg::OnLbnSelchangeCommandList(wxCommandEvent&)
{
    SelectionChanged();
}

void CCommandDlg::SelectionChanged()
{
    UpdateData(true);
    const int row = m_CommandList->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_CommandRows.size())) {
        m_pSelectedCommand = nullptr;
    } else {
        CMacroCommand* command = m_CommandRows[static_cast<std::size_t>(row)];
        m_nSelectedKind = command->kind;
        m_strCommandText = command->GetDescription();
        m_nDelayMs = command->delayMs;
        m_pSelectedCommand = command;
        if (command->kind == CMD_MOUSE_CLICK || command->kind == CMD_MATCH_AND_CLICK)
            m_bRightClick = command->alt ? 1 : 0;
        UpdateData(false);
    }
    UpdateCommandPanel();
}

void CCommandDlg::UpdateCommandPanel()
{
    m_CommandHeader->colour = kPanelHeaderColour;
    m_RightClickCheck->Hide();
    m_DescriptionText->Hide();
    const bool selected = m_pSelectedCommand != nullptr;
    m_DeleteButton->Enable(selected);
    if (!selected) {
        for (wxWindow* control : {static_cast<wxWindow*>(m_DelayLabel), static_cast<wxWindow*>(m_EditCommandButton),
                                  static_cast<wxWindow*>(m_CommandTextEdit), static_cast<wxWindow*>(m_DelayEdit),
                                  static_cast<wxWindow*>(m_MsLabel)})
            control->Hide();
        m_CommandHeader->SetLabel("Empty");
        m_CommandHeader->Refresh();
        return;
    }
    m_CommandTextEdit->Show();
    const CommandKindPanel* panel = FindCommandKindPanel(m_pSelectedCommand->kind);
    const bool delayRow = panel && panel->delayCaption;
    for (wxWindow* control : {static_cast<wxWindow*>(m_DelayLabel), static_cast<wxWindow*>(m_DelayEdit),
                              static_cast<wxWindow*>(m_MsLabel)})
        control->Show(delayRow);
    if (delayRow) {
        m_DelayLabel->SetLabel(panel->delayCaption);
        platform::FitControlText(*m_DelayLabel);
    }
    m_EditCommandButton->Show(panel && panel->editCaption);
    if (panel && panel->editCaption) {
        m_EditCommandButton->SetLabel(panel->editCaption);
        platform::FitControlText(*m_EditCommandButton);
    }
    if (panel) {
        m_CommandHeader->colour = panel->headerColour;
        m_CommandHeader->SetLabel(panel->headerText);
        m_DescriptionText->SetLabel(panel->description);
        m_DescriptionText->Show();
        if (panel->rightClick) {
            m_RightClickCheck->SetLabel("Send Right Click");
            platform::FitControlText(*m_RightClickCheck);
            m_RightClickCheck->Show();
        }
    }
    // The description field always shows the command itself.
    platform::ExchangeText(*m_CommandTextEdit, m_strCommandText, platform::Exchange::ToWindow);
    m_CommandHeader->Refresh();
}

void CCommandDlg::RefillAndSelect(int row)
{
    FillCommandList();
    if (row >= 0 && row < m_CommandList->GetCount())
        m_CommandList->SetSelection(row);
    else
        m_CommandList->SetSelection(wxNOT_FOUND);
    SelectionChanged();
}

void CCommandDlg::OnEnChangeDelay(wxCommandEvent&)
{
    const int delay = WToI(m_DelayEdit->GetValue().ToStdWstring());
    m_nDelayMs = delay;
    if (!m_pSelectedCommand)
        return;
    m_pSelectedCommand->delayMs = delay;
    // The row keeps its old text until the list is next filled.
    if (m_pSelectedCommand->kind == CMD_PAUSE) {
        m_strCommandText = m_pSelectedCommand->GetDescription();
        platform::ExchangeText(*m_CommandTextEdit, m_strCommandText, platform::Exchange::ToWindow);
    }
}

void CCommandDlg::CopyOptionsToMacro()
{
    m_pMacro->lightTouch = m_bLightTouch;
    m_pMacro->name = m_strName;
    m_pMacro->threshold = m_nThreshold;
    m_pMacro->setPadColour = m_bSetPadColour;
    m_pMacro->padColourCode = m_nPadColourCode;
    m_pMacro->padColourChannel = m_nPadColourChannel;
}

void CCommandDlg::OnBnClickedLightTouch(wxCommandEvent&)
{
    UpdateData(true);
    if (m_nThreshold == 0) {
        m_nThreshold = 40;
        UpdateData(false);
    }
    CopyOptionsToMacro();
}

void CCommandDlg::OnBnClickedSetPadColour(wxCommandEvent&)
{
    UpdateData(true);
    CopyOptionsToMacro();
    if (m_pMainDlg)
        m_pMainDlg->SendMacroLed(m_pMacro);
}

void CCommandDlg::OnCbnSelchangePadChannel(wxCommandEvent& event)
{
    OnBnClickedSetPadColour(event);
}

void CCommandDlg::OnEnChangePadColourCode(wxCommandEvent&)
{
    m_nPadColourCode = ClampToMidiByte(WToI(m_PadColourEdit->GetValue().ToStdWstring()));
    // Sent once the user has stopped typing, not once per digit.
    m_PadColourTimer.StartOnce(kPadColourDelayMs);
}

void CCommandDlg::OnBnClickedRightClick(wxCommandEvent&)
{
    UpdateData(true);
    if (m_pSelectedCommand &&
        (m_pSelectedCommand->kind == CMD_MOUSE_CLICK || m_pSelectedCommand->kind == CMD_MATCH_AND_CLICK))
        m_pSelectedCommand->alt = m_bRightClick;
}

void CCommandDlg::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == TIMER_SEND_PAD_COLOUR) {
        m_pMacro->setPadColour = m_bSetPadColour;
        m_pMacro->padColourChannel = m_nPadColourChannel;
        m_pMacro->padColourCode = m_nPadColourCode;
        if (m_pMainDlg)
            m_pMainDlg->SendMacroLed(m_pMacro);
        return;
    }
    m_ScriptTimer.Stop();
    if (m_CommandList->GetSelection() >= 0 && !m_CommandRows.empty())
        EditScript(m_CommandRows.front());
}

void CCommandDlg::OnBnClickedOk(wxCommandEvent&)
{
    if (!UpdateData(true))
        return;
    CopyOptionsToMacro();
    if (m_pMacro->commands.empty()) {
        if (MessageBox(L"You didn't enter any macro commands.\nThis Macro is empty.\r\nContinue?",
                       wxYES_NO | wxICON_QUESTION) != wxID_YES)
            return;
        m_pMacro->name = L"<empty>";
    }
    if (!UpdateData(true))
        return;
    EndModal(wxID_OK);
}

void CCommandDlg::OnBnClickedCancel(wxCommandEvent&)
{

    try {
        platform::Archive backup(m_Backup, platform::WideToNarrow(BackupPath()));
        m_pMacro->Serialize(backup);
    } catch (const platform::ArchiveException&) {
        // Our own bytes: they always read back whole.
    }
    // The rows pointed at the commands just replaced: the dialog ends without reading its
    // fields again, so nothing can keep it open over them.
    m_CommandRows.clear();
    m_pSelectedCommand = nullptr;
    EndModal(wxID_OK);
}

void CCommandDlg::OnCharHook(wxKeyEvent& event)
{
    // Esc ends the dialog as its close box does: the macro keeps what was done to it.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}

int CCommandDlg::MessageBox(const std::wstring& text, long style)
{
    wxMessageDialog box(this, text, "Padwright", style);
    return box.ShowModal();
}

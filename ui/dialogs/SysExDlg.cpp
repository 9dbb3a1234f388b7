#include "ui/dialogs/SysExDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "platform/ui/DataExchange.h"
#include "res/MonitorDialogTemplate.h"

namespace {

constexpr const wchar_t* kExample =
    L"Launchpad mini MK3 User layout:\r\n"
    L"0xF0,0x00,0x20,0x29,0x02,0x0D,0x00,0x06,0xF7\r\n"
    L"\r\n"
    L"Launchpad PRO MK3 Custom layout (Page 8):\r\n"
    L"0xF0,0x00,0x20,0x29,0x02,0x0E,0x00,0x03,0x07,0x00,0xF7";

}  // namespace

int CSysExDlg::DoModal(wxWindow* parent)
{
    if (!platform::CreateDialogFromTemplate(*this, parent, SysExDialogTemplate))
        return IDCANCEL;
    Bind(wxEVT_BUTTON, &CSysExDlg::OnOk, this, wxID_OK);
    OnInitDialog();
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

bool CSysExDlg::OnInitDialog()
{
    m_strExample = kExample;
    DoDataExchange(false);
    return true;
}

void CSysExDlg::DoDataExchange(bool saveAndValidate)
{
    const auto direction = saveAndValidate ? platform::Exchange::FromWindow : platform::Exchange::ToWindow;
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_SYSEX_EXAMPLE), m_strExample, direction);
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_SYSEX_TEXT), m_strSysEx, direction);
}

void CSysExDlg::OnOk(wxCommandEvent&)
{
    DoDataExchange(true);
    EndModal(wxID_OK);
}

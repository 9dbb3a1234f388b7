// The main window's list layout, the macro list and the trigger labels it shows.
#include "core/engine/PadwrightDlg.h"

#include <cstdlib>
#include <string>

namespace {

// Row colours of the macro list (0x00BBGGRR); a later rule of MacroRowColour wins.
constexpr std::uint32_t kEmptyNameColour = 0xDEDEDE;
constexpr std::uint32_t kReleaseColour = 0xFFDEDE;
constexpr std::uint32_t kRecordQuickMacroColour = 0xDAC2FF;
constexpr std::uint32_t kPlayQuickMacroColour = 0xC4FFC2;
constexpr std::uint32_t kShowInterfaceColour = 0xFFD6D0;
constexpr std::uint32_t kSwapMacroSetColour = 0xFFC9E9;
constexpr std::uint32_t kDisabledColour = 0xC0C0C0;

std::uint32_t MacroRowColour(const CMacro& macro, const CMacroDevice& device)
{
    std::uint32_t colour = 0;
    if (macro.name == L"<empty>")
        colour = kEmptyNameColour;
    if (macro.triggerText.starts_with(L"OFF:"))
        colour = kReleaseColour;
    switch (macro.GetFirstCommandKind()) {
    case CMD_RECORD_QUICK_MACRO: colour = kRecordQuickMacroColour; break;
    case CMD_PLAY_QUICK_MACRO: colour = kPlayQuickMacroColour; break;
    case CMD_SHOW_INTERFACE: colour = kShowInterfaceColour; break;
    case CMD_SWAP_MACRO_SET: colour = kSwapMacroSetColour; break;
    default: break;
    }
    if (device.disabled)
        colour = kDisabledColour;
    return colour;
}

// The count and all the column widths of one list, taken over by another.
void CopyColumns(const GridListLayout& from, GridListLayout& to)
{
    to.columnCount = from.columnCount;
    to.columnWidth = from.columnWidth;
}

void AddHeaderRow(GridListView& header, const std::wstring& text1, const std::wstring& text2,
                  const std::wstring& text3)
{
    header.AddRow(-1, 0, text1, text2, text3, L"", L"", 0);
}

}  // namespace

std::wstring FormatTriggerLabel(int trigger)
{
    if (trigger < TRIGGER_CC_OFFSET)
        return L"Note: " + std::to_wstring(trigger);
    if (trigger >= TRIGGER_NOTE_OFF_OFFSET)
        return L"OFF: " + std::to_wstring(trigger - TRIGGER_NOTE_OFF_OFFSET);
    return L"CTRL: " + std::to_wstring(trigger - TRIGGER_CC_OFFSET);
}

void CPadwrightDlg::LayOutLists()
{
    // Widths are given for a 12-pixel menu font and grow with it.
    const double scale = std::abs(View().MenuFontHeight()) / 12.0;
    const auto scaled = [scale](int width) { return static_cast<int>(width * scale); };

    GridListLayout macros = m_MacroList->GetLayout();
    macros.columnCount = 4;
    macros.columnWidth[0] = scaled(18);
    macros.columnWidth[1] = scaled(100);
    macros.columnWidth[2] = scaled(60);
    macros.columnWidth[3] = scaled(140);
    macros.rowNumbers = 1;
    m_MacroList->SetLayout(macros);

    GridListLayout macroHeader = m_MacroListHeader->GetLayout();
    CopyColumns(macros, macroHeader);
    macroHeader.greyed = 1;
    m_MacroListHeader->SetLayout(macroHeader);
    AddHeaderRow(*m_MacroListHeader, L"Name", L"Trigger", L"Device");

    GridListLayout connected = m_ConnectedDeviceList->GetLayout();
    connected.columnCount = 3;
    connected.columnWidth[0] = scaled(18);
    connected.columnWidth[1] = scaled(270);
    connected.columnWidth[2] = scaled(100);
    m_ConnectedDeviceList->SetLayout(connected);

    GridListLayout active = m_ActiveDeviceList->GetLayout();
    CopyColumns(connected, active);
    active.rowNumbers = 1;
    m_ActiveDeviceList->SetLayout(active);

    for (GridListView* header : {m_ConnectedListHeader, m_ActiveListHeader}) {
        GridListLayout layout = header->GetLayout();
        CopyColumns(connected, layout);
        layout.greyed = 1;
        header->SetLayout(layout);
        AddHeaderRow(*header, L"Device", L"ID", L"");
    }
}

void CPadwrightDlg::FillMacroList()
{
    m_MacroList->ResetContent();
    {
        const GridListFill fill(*m_MacroList);
        for (const auto& device : m_MacroSet.devices) {
            for (const auto& macro : device->macros) {
                m_MacroList->AddRow(-1, MacroRowColour(*macro, *device), macro->name, macro->triggerText,
                                    device->displayName2, L"", L"", 0);
            }
        }
    }
    UpdateMacroButtons();
}

void CPadwrightDlg::UpdateMacroButtons()
{
    const bool selected = m_MacroList->GetCurSel() >= 0;
    for (ControlView* button : {m_btnEdit, m_btnDelete, m_btnRemap})
        button->EnableWindow(selected);
}

void CPadwrightDlg::OnLbnSelchangeMacroList()
{
    UpdateMacroButtons();
}

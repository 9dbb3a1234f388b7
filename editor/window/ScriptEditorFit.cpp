// The script editor in less room than its template asks for, as on a small screen or at a large
// font: the text and the catalogue, and the console and the variables, give up room, each down
// to the least that keeps it usable, and the tab strip, the assignment box and the buttons move
// along with them, so that the whole window lies in the work area with every button in it.
// Only where even that is too large does the panel scroll.
#include "editor/window/ScriptEditor.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/PaneFit.h"
#include "res/ScriptEditorTemplate.h"

#include <wx/settings.h>

#include <numeric>

namespace {

// Across, the panes are the text's column and then the catalogue's; down, the text beside the
// catalogue and then the console beside the variables.
constexpr platform::PaneAnchors kAnchors[] = {
    {IDC_SCRIPT_TEXT_PLACEHOLDER, 0, 1, 0, 1},
    {IDC_CATALOGUE_LIST, 1, 2, 0, 1},
    {IDC_TAB_STRIP_PLACEHOLDER, 0, 1, 1, 1},
    {IDC_OUTPUT_PLACEHOLDER, 0, 1, 1, 2},
    {IDC_VARIABLE_LIST, 1, 2, 1, 2},
    {IDC_VARIABLE_ASSIGN, 1, 2, 2, 2},
    {IDC_RUN_SCRIPT, 0, 0, 2, 2},
    {IDC_TERMINATE, 0, 0, 2, 2},
    {IDC_OPEN_SAVE_FOLDER, 0, 0, 2, 2},
    {1, 2, 2, 2, 2},
    {2, 2, 2, 2, 2},
};

// The least each pane keeps, in dialog units: about forty characters and eight lines of the
// text, the syntax and the start of the description in the catalogue, four lines of the console
// and three rows of the variables.
constexpr int kTextWidthUnits = 200;
constexpr int kCatalogueWidthUnits = 120;
constexpr int kTextHeightUnits = 80;
constexpr int kConsoleHeightUnits = 40;

int Sum(const std::vector<int>& losses) { return std::accumulate(losses.begin(), losses.end(), 0); }

}  // namespace

void CScriptEditor::FitOnScreen(wxScrolled<wxPanel>& panel, const wxSize& templateSize)
{
    const wxSize room = platform::ClientRoom(*this, m_pParent);
    if (templateSize.x <= room.x && templateSize.y <= room.y)
        return;

    const auto control = [&panel](int id) { return platform::FindTemplateControl(panel, id); };
    const wxRect text = control(IDC_SCRIPT_TEXT_PLACEHOLDER)->GetRect();
    const platform::ShrinkingPane across[] = {
        {text.width, platform::DialogXToPixels(kTextWidthUnits)},
        {control(IDC_CATALOGUE_LIST)->GetSize().x, platform::DialogXToPixels(kCatalogueWidthUnits)},
    };
    const platform::ShrinkingPane down[] = {
        {text.height, platform::DialogYToPixels(kTextHeightUnits)},
        {control(IDC_OUTPUT_PLACEHOLDER)->GetSize().y, platform::DialogYToPixels(kConsoleHeightUnits)},
    };
    const std::vector<int> lossesAcross = platform::PaneLosses(across, templateSize.x - room.x);
    const std::vector<int> lossesDown = platform::PaneLosses(down, templateSize.y - room.y);
    for (const platform::PaneAnchors& anchors : kAnchors) {
        wxWindow* moved = control(anchors.id);
        moved->SetSize(platform::MovedByPanes(moved->GetRect(), anchors, lossesAcross, lossesDown));
    }
    const wxSize laidOut = templateSize - wxSize(Sum(lossesAcross), Sum(lossesDown));
    if (laidOut.x <= room.x && laidOut.y <= room.y) {
        SetClientSize(laidOut);
        return;
    }

    panel.SetVirtualSize(laidOut);
    panel.SetScrollRate(platform::DialogXToPixels(4), platform::DialogYToPixels(8));
    // Room for the scroll bar of the direction that scrolls, so that the other one need not.
    const int barWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int barHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    wxSize client = laidOut;
    if (client.y > room.y)
        client.x += barWidth;
    if (client.x > room.x)
        client.y += barHeight;
    SetClientSize(std::min(client.x, room.x), std::min(client.y, room.y));
}

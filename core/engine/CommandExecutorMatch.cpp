// Match and Click: finds the anchor picture a user captured earlier on a fresh picture of the
// screen and clicks at an offset from where it lies.
#include "core/engine/CommandExecutor.h"

#include "core/imaging/ISImageEx.h"
#include "core/model/MacroCommand.h"
#include "core/imaging/MatchTemplate.h"
#include "platform/x11/ScreenGrab.h"
#include "platform/files/FileIo.h"
#include "platform/files/PngCodec.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"

bool GrabScreen(MacroRunContext& context, CISImageEx& image)
{
    if (!context.Sleep(100))
        return false;
    platform::ScreenGrab* screen = context.desktop.Screen();
    if (!screen)
        return false;
    std::optional<platform::RgbPicture> picture = screen->GrabScreen();
    return picture && image.SetFromPicture(std::move(*picture)) == CISImageEx::kResultOk && image.HasPixels();
}

void ExecuteMatchAndClick(MacroRunContext& context, const CMacroCommand& command)
{
    if (command.text.empty())
        return;
    // Only the file name counts: an anchor is always read from the per-user "Match" folder.
    const std::wstring path = CUserDiffData(L"Padwright", L"Match").GetDataPath(command.text);
    if (!FileExists(path))
        return;
    const auto file = platform::ReadWholeFile(platform::WideToNarrow(path), CISImageEx::kMaxImageFileBytes);
    const auto size = file ? platform::ReadPngSize(*file) : std::nullopt;
    if (!size)
        return;
    CISImageEx screen;
    if (!GrabScreen(context, screen))
        return;
    // An anchor larger than the screen can never be found. Its pixels are not even decoded: a
    // small file may claim a huge size, and decoding it would cost gigabytes on every run.
    if (size->width > screen.m_nWidth || size->height > screen.m_nHeight)
        return;
    // A stop of the run gives the decode up between two rows: a large anchor takes a while.
    CISImageEx anchor;
    if (anchor.ReadFromSource(*file, &context.stop.RequestFlag()) != CISImageEx::kResultOk || !anchor.HasPixels())
        return;
    const MatchRect found = MatchTemplate(screen.Pixels(), screen.m_nWidth, screen.m_nHeight, anchor.Pixels(),
                                          anchor.m_nWidth, anchor.m_nHeight, false);
    if (found.IsEmpty())
        return;
    ClickAt(context, {found.left + command.x, found.top + command.y}, command.alt != 0, command.delayMs);
}

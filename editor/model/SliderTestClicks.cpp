#include "editor/model/SliderTestClicks.h"

#include "core/engine/CommandExecutor.h"
#include "core/engine/Thread.h"

void ClickSliderTestPoints(platform::KeyboardInput& input, const std::array<platform::ScreenPoint, 3>& points)
{
    const CStopEvent& noStop = CStopEvent::Never();
    const platform::ScreenPoint saved = input.GetCursorPosition();
    for (const platform::ScreenPoint& point : points) {
        SendMouseClickAt(input, point, 20, noStop);
        noStop.Sleep(100);
    }
    SendMouseMoveTo(input, saved);
}

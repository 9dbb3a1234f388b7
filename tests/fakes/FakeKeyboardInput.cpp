#include "tests/fakes/FakeKeyboardInput.h"

void FakeKeyboardInput::SendKeys(std::span<const platform::KeyRecord> records, const std::function<bool()>&)
{
    FakeInputCall call;
    call.kind = FakeInputCall::Kind::Keys;
    call.keys.assign(records.begin(), records.end());
    calls.push_back(std::move(call));
    ++keyBatches;
}

platform::TypingEnd FakeKeyboardInput::TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                                                const std::function<bool()>&)
{
    FakeInputCall call;
    call.kind = FakeInputCall::Kind::Text;
    calls.push_back(call);
    for (const wchar_t character : text) {
        calls.back().text += character;
        if (afterEachCharacter && !afterEachCharacter())
            return platform::TypingEnd::Stopped;
    }
    return typingEnd;
}

void FakeKeyboardInput::MoveMouse(platform::ScreenPoint point)
{
    FakeInputCall call;
    call.kind = FakeInputCall::Kind::MouseMove;
    call.point = point;
    calls.push_back(call);
    cursor = point;
}

void FakeKeyboardInput::SendMouseButton(platform::MouseButton button, platform::KeyDirection direction)
{
    FakeInputCall call;
    call.kind = FakeInputCall::Kind::MouseButton;
    call.button = button;
    call.direction = direction;
    calls.push_back(call);
}

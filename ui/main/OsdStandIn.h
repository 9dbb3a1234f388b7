// Stands in for the on-screen display until its own window is written: it keeps, in order,
// every text the main dialog asked it to show, so that the messages that carry the texts can
// be followed end to end.
#pragma once

#include "core/engine/MainDialogView.h"

#include <string>
#include <vector>

class OsdStandIn final : public OsdView {
public:
    struct Shown {
        std::wstring text;
        OsdStyle style;
    };

    void ShowText(const std::wstring& text, OsdStyle style) override { shown.push_back({text, style}); }

    std::vector<Shown> shown;
};

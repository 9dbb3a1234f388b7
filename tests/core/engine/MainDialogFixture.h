// The engine's main dialog on a fake window, a manual UI thread, profile values in memory and a
// temporary home folder.
#pragma once

#include "core/engine/PadwrightDlg.h"
#include "platform/midi/VirtualMidiService.h"
#include "res/MainDialogIds.h"
#include "tests/fakes/ArchiveBytes.h"
#include "tests/fakes/FakeMainDialogView.h"
#include "tests/fakes/FakeProfile.h"
#include "tests/fakes/ManualUiDispatcher.h"
#include "tests/fakes/UserFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

inline platform::WindowMessage Message(int id, std::wstring text = {})
{
    platform::WindowMessage message;
    message.id = id;
    message.text = std::move(text);
    return message;
}

class MainDialogTest : public testing::Test, protected UserFiles {
protected:
    // Makes the dialog (or a test's subclass of it) and runs its start-up on the fake window.
    template <class Dialog = CPadwrightDlg>
    void Start()
    {
        dlg = std::make_unique<Dialog>(MainDialogServices {profile, midi});
        dlg->AttachView(view);
        ASSERT_TRUE(dlg->OnInitDialog());
    }

    FakeGridList& MacroList() { return view.List(IDC_MACRO_LIST); }

    ManualUiDispatcher ui;
    FakeProfile profile;
    platform::VirtualMidiService midi;
    FakeMainDialogView view;
    std::unique_ptr<CPadwrightDlg> dlg;  // last: it goes first
};

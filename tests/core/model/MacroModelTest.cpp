// The macro model: command descriptions, release parts, copies into run slots and the set's
// lookups.
#include "core/model/MacroLock.h"
#include "core/model/MacroSet.h"
#include "script/tokens/LineMarkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

namespace {

CMacroCommand* AddCommand(CMacro& macro, int kind, const std::wstring& text = L"")
{
    CMacroCommand* command = macro.AddCommand();
    command->kind = kind;
    command->text = text;
    return command;
}

CMacro* AddMacro(CMacroDevice& device, int trigger, const std::wstring& name, bool releasePart = false)
{
    CMacro* macro = device.AddMacro();
    macro->trigger = trigger;
    macro->name = name;
    if (releasePart) {
        AddCommand(*macro, CMD_MACRO_BLOCK, L"KEY_OFF");
        macro->UpdateKeyOffFlag();
    }
    return macro;
}

CMacroDevice* AddDevice(CMacroSet& set, const std::wstring& id, const std::wstring& name = L"Pad")
{
    return set.AddOrUpdateDevice(id, name, -1);
}

}  // namespace

TEST(MacroModel, NewRecordsHaveTheirDefaults)
{
    CMacroCommand command;
    EXPECT_EQ(command.kind, CMD_KEYBOARD_SHORTCUT);
    EXPECT_EQ(command.delayMs, 100);
    EXPECT_EQ(command.virtualKey + command.shift + command.ctrl + command.alt + command.win + command.x + command.y, 0);
    EXPECT_TRUE(command.scriptTokens.Tokenizer().m_Tokens.empty());

    const CMacro macro;
    EXPECT_EQ(macro.padColourCode, 3);
    EXPECT_EQ(macro.runValue, -1);
    EXPECT_EQ(macro.runTrigger, -1);
    EXPECT_EQ(macro.runOutputDevice, -1);
    EXPECT_EQ(macro.ready, 1);
    EXPECT_EQ(macro.keyOff, 0);

    const CMacroDevice device;
    EXPECT_EQ(device.displayName, L"Keyboard 0");
    EXPECT_EQ(device.reserved2, -1);
    EXPECT_EQ(device.deviceIndex, -1);
}

TEST(MacroModel, DescriptionsFollowTheCommandKind)
{
    struct Case {
        int kind;
        const wchar_t* text;
        int virtualKey, shift, ctrl, alt, win;
        const wchar_t* description;
    };
    const std::wstring longScript = std::wstring(58, L' ') + L"abcd";
    const Case cases[] = {
        {CMD_KEYBOARD_SHORTCUT, L"", 'A', 1, 2, 0, 0, L"Right Control + Shift + A"},
        {CMD_KEYBOARD_SHORTCUT, L"", 46, 2, 32768, 2, 1, L"Control + Right Alt + Right Shift + Win + Delete"},
        {CMD_KEYBOARD_SHORTCUT, L"", 0x100 + 124, 0, 0, 0, 0, L"F13"},
        {CMD_KEYBOARD_SHORTCUT, L"", 0, 0, 0, 0, 0, L"<empty>"},
        {CMD_KEYBOARD_SHORTCUT, L"", 0, 0, 0, 32768, 0, L"Alt + "},
        {CMD_TYPE_TEXT, L"exactly twenty chars", 0, 0, 0, 0, 0, L"exactly twenty chars"},
        {CMD_TYPE_TEXT, L"twenty-one characters", 0, 0, 0, 0, 0, L"twenty-one character..."},
        {CMD_RUN_APPLICATION, L"notepad.exe", 0, 0, 0, 0, 0, L"Run: "},
        {CMD_RUN_APPLICATION, L"C:\\Windows\\notepad.exe", 0, 0, 0, 0, 0, L"Run: notepad.exe"},
        {CMD_RUN_APPLICATION, L"/usr/bin/gedit", 0, 0, 0, 0, 0, L"Run: gedit"},
        {CMD_OPEN_PAGE_OR_FOLDER, L"https://example.org/a/long/page/name", 0, 0, 0, 0, 0,
         L"https://example.org/a/long/pag..."},
        {CMD_OPEN_PAGE_OR_FOLDER, L"/home/me", 0, 0, 0, 0, 0, L"/home/me"},
        {CMD_RECORD_QUICK_MACRO, L"", 0, 0, 0, 0, 0, L"Fn: Record Quick Macro"},
        {CMD_PLAY_QUICK_MACRO, L"", 0, 0, 0, 0, 0, L"Fn: Play Quick Macro"},
        {CMD_SHOW_INTERFACE, L"", 0, 0, 0, 0, 0, L"Fn: Show Interface"},
        {CMD_SWAP_MACRO_SET, L"/home/me/Documents/Padwright/Sets/live.kbset", 0, 0, 0, 0, 0, L"Swap: live.kbset"},
        {CMD_SWAP_MACRO_SET, L"live.kbset", 0, 0, 0, 0, 0, L"Swap: "},
        {CMD_SCRIPT, L"", 0, 0, 0, 0, 0, L"Script: "},
        {CMD_SCRIPT, L"  \t// Volume up\r\nSendKeyStroke(175)", 0, 0, 0, 0, 0, L"Script:  Volume up\r"},
        {CMD_SCRIPT, L"/** header */\nx = 1", 0, 0, 0, 0, 0, L"Script:  header */"},
        {CMD_SCRIPT, L"x = 1 // no comment at the start", 0, 0, 0, 0, 0, L"Script: x = 1 // no comment at the start"},
        {CMD_SCRIPT, longScript.c_str(), 0, 0, 0, 0, 0, L"Script: ab"},
        {CMD_MACRO_BLOCK, L"KEY_OFF", 0, 0, 0, 0, 0, L"Macro Block: KEY_OFF"},
        {CMD_ACTIVATE_WINDOW, L"gedit", 0, 0, 0, 0, 0, L"Activate: gedit"},
        {14, L"unknown", 0, 0, 0, 0, 0, L""},
    };
    for (const Case& c : cases) {
        CMacroCommand command;
        command.kind = c.kind;
        command.text = c.text;
        command.virtualKey = c.virtualKey;
        command.shift = c.shift;
        command.ctrl = c.ctrl;
        command.alt = c.alt;
        command.win = c.win;
        EXPECT_EQ(command.GetDescription(), c.description) << c.kind << " " << std::wstring(c.text).size();
    }

    CMacroCommand numbers;
    numbers.x = -5;
    numbers.y = 1080;
    numbers.delayMs = 250;
    const std::pair<int, const wchar_t*> numbered[] = {
        {CMD_PAUSE, L"Pause 250ms"}, {CMD_MOUSE_CLICK, L"Click at (-5,1080)"}, {CMD_MATCH_AND_CLICK, L"Match and Click (-5,1080)"}};
    for (const auto& [kind, description] : numbered) {
        numbers.kind = kind;
        EXPECT_EQ(numbers.GetDescription(), description);
    }
}

TEST(MacroModel, OnlyAnExactKeyOffBlockMarksAReleasePart)
{
    struct Case {
        int kind;
        const wchar_t* text;
        int keyOff;
    };
    const Case cases[] = {
        {CMD_MACRO_BLOCK, L"KEY_OFF", 1},
        {CMD_MACRO_BLOCK, L"key_off", 0},
        {CMD_MACRO_BLOCK, L"KEY_OFF ", 0},
        {CMD_MACRO_BLOCK, L"Intro", 0},
        {CMD_TYPE_TEXT, L"KEY_OFF", 0},
    };
    for (const Case& c : cases) {
        CMacro macro;
        AddCommand(macro, CMD_PAUSE);
        AddCommand(macro, c.kind, c.text);
        EXPECT_EQ(macro.UpdateKeyOffFlag(), c.keyOff) << c.text;
        EXPECT_EQ(macro.keyOff, c.keyOff) << c.text;
    }
}

TEST(MacroModel, CommandListOperations)
{
    CMacro macro;
    EXPECT_EQ(macro.GetFirstCommandKind(), CMD_KEYBOARD_SHORTCUT);
    CMacroCommand* first = AddCommand(macro, CMD_PAUSE);
    CMacroCommand* second = AddCommand(macro, CMD_MACRO_BLOCK, L"KEY_OFF");
    EXPECT_EQ(macro.GetFirstCommandKind(), CMD_PAUSE);

    CMacroCommand stranger;
    EXPECT_FALSE(macro.RemoveCommand(&stranger));
    EXPECT_TRUE(macro.RemoveCommand(first));
    ASSERT_EQ(macro.commands.size(), 1u);
    EXPECT_EQ(macro.commands[0].get(), second);

    macro.UpdateKeyOffFlag();
    macro.DeleteCommands();
    EXPECT_TRUE(macro.commands.empty());
    EXPECT_EQ(macro.keyOff, 0);
    EXPECT_EQ(macro.ready, 0);
    AddCommand(macro, CMD_PAUSE);
    EXPECT_EQ(macro.ready, 0) << "adding a command does not make the list ready";
}

TEST(MacroModel, CopyFromMakesADeepRunCopyAndKeepsTheSlotsOwnFields)
{
    CMacro source;
    source.name = L".quiet";
    source.trigger = 1007;
    source.triggerText = L"CTRL: 7";
    source.threshold = 64;
    source.lightTouch = 1;
    source.setPadColour = 1;
    source.padColourCode = 45;
    source.padColourChannel = 9;
    source.isRecordingTarget = 1;
    CMacroCommand* script = AddCommand(source, CMD_SCRIPT, L"x = 1");
    script->scriptTokens.Tokenizer().Compile(InsertLineMarkers("x = 1", {}));
    CMacroCommand* key = AddCommand(source, CMD_KEYBOARD_SHORTCUT);
    key->virtualKey = 'C';
    key->ctrl = 2;
    key->delayMs = 30;
    AddCommand(source, CMD_MACRO_BLOCK, L"KEY_OFF");

    CMacro slot;
    slot.padColourChannel = 2;
    slot.runValue = 99;
    AddCommand(slot, CMD_PAUSE);
    slot.CopyFrom(source, true);

    EXPECT_EQ(slot.name, L".quiet");
    EXPECT_EQ(slot.trigger, 1007);
    EXPECT_EQ(slot.triggerText, L"CTRL: 7");
    EXPECT_EQ(slot.threshold, 64);
    EXPECT_EQ(slot.lightTouch, 1);
    EXPECT_EQ(slot.setPadColour, 1);
    EXPECT_EQ(slot.padColourCode, 45);
    EXPECT_EQ(slot.padColourChannel, 2);
    EXPECT_EQ(slot.isRecordingTarget, 0);
    EXPECT_EQ(slot.runValue, 99);
    EXPECT_EQ(slot.keyOff, 1);
    EXPECT_EQ(slot.ready, 1);

    ASSERT_EQ(slot.commands.size(), 3u);
    CMacroCommand& copiedScript = *slot.commands[0];
    EXPECT_EQ(copiedScript.text, L"x = 1");
    EXPECT_EQ(copiedScript.scriptTokens.Tokenizer().m_bListValid, 1);
    ASSERT_EQ(copiedScript.scriptTokens.Tokenizer().m_Tokens.size(), script->scriptTokens.Tokenizer().m_Tokens.size());
    EXPECT_NE(&copiedScript.scriptTokens.Tokenizer().m_Tokens[0], &std::as_const(script->scriptTokens.Tokenizer()).m_Tokens[0]);
    const CMacroCommand& copiedKey = *slot.commands[1];
    EXPECT_EQ(copiedKey.virtualKey, 'C');
    EXPECT_EQ(copiedKey.ctrl, 2);
    EXPECT_EQ(copiedKey.delayMs, 30);

    slot.CopyFrom(source, false);
    EXPECT_EQ(slot.keyOff, 0) << "the run kind comes from the caller, not from the commands";
    source.commands.clear();
    EXPECT_EQ(slot.commands.size(), 3u);
}

TEST(MacroModel, SetCommandsReplacesOnlyTheCommandsAndClearsKeyOff)
{
    CMacro source;
    source.name = L"source";
    AddCommand(source, CMD_MACRO_BLOCK, L"KEY_OFF");
    CMacro target;
    target.name = L"target";
    target.keyOff = 1;
    target.DeleteCommands();

    target.SetCommands(source);
    EXPECT_EQ(target.name, L"target");
    ASSERT_EQ(target.commands.size(), 1u);
    EXPECT_EQ(target.commands[0]->text, L"KEY_OFF");
    EXPECT_EQ(target.keyOff, 0);
    EXPECT_EQ(target.ready, 1);

    // A caller already holding the lock (the recorder) may still call it.
    std::lock_guard lock(g_csMacroLock);
    target.SetCommands(source);
    EXPECT_EQ(target.commands.size(), 1u);
}

TEST(MacroModel, AddKeyStrokeRecordsKeysButNotLoneModifiers)
{
    CMacro quick;
    for (const int modifier : {16, 17, 18, 93})
        quick.AddKeyStroke(modifier, {});
    EXPECT_TRUE(quick.commands.empty());

    quick.AddKeyStroke('A', {.shift = 32768, .ctrl = 32768});
    quick.AddKeyStroke(91, {.win = 32768});
    ASSERT_EQ(quick.commands.size(), 2u);
    const CMacroCommand& a = *quick.commands[0];
    EXPECT_EQ(a.kind, CMD_KEYBOARD_SHORTCUT);
    EXPECT_EQ(a.virtualKey, 'A');
    EXPECT_EQ(a.delayMs, 10);
    EXPECT_EQ(a.shift, 32768);
    EXPECT_EQ(a.ctrl, 32768);
    EXPECT_EQ(a.alt, 0);
    EXPECT_EQ(a.win, 0);
    EXPECT_EQ(quick.commands[1]->win, 32768);
}

// The player copies the pending slot while the user-interface thread keeps replacing its
// commands: every copy must see one whole list or the other, never a half-built one.
TEST(MacroModel, RunCopiesNeverSeeAHalfReplacedList)
{
    CMacro shortList;
    CMacro longList;
    for (int i = 0; i < 3; ++i)
        AddCommand(shortList, CMD_PAUSE);
    for (int i = 0; i < 40; ++i)
        AddCommand(longList, CMD_PAUSE);
    CMacro slot;
    slot.SetCommands(shortList);

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread player([&] {
        CMacro copy;
        while (!stop) {
            copy.CopyFrom(slot, false);
            const std::size_t size = copy.commands.size();
            if (size != 3 && size != 40)
                ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i)
        slot.SetCommands(i % 2 ? shortList : longList);
    stop = true;
    player.join();
    EXPECT_EQ(torn, 0);
}

TEST(MacroSetLookups, DuplicateIdentifiersOnlyTheFirstEntryCounts)
{
    CMacroSet set;
    CMacroDevice* first = AddDevice(set, L"Pad#000100020003");
    auto second = std::make_unique<CMacroDevice>();
    second->deviceId = L"Pad#000100020003";
    CMacro* onlyInSecond = AddMacro(*second, 40, L"second", true);
    set.devices.push_back(std::move(second));
    CMacro* plain = AddMacro(*first, 36, L"plain");
    AddMacro(*first, 36, L"later, with release part", true);

    EXPECT_EQ(set.FindDevice(L"Pad#000100020003"), first);
    EXPECT_EQ(set.FindDevice(L"pad#000100020003"), nullptr);
    EXPECT_EQ(set.FindMacro(36, L"Pad#000100020003"), plain);
    EXPECT_EQ(set.FindMacro(40, L"Pad#000100020003"), nullptr) << "later entries are not searched";
    EXPECT_EQ(set.FindMacro(36, L"Other"), nullptr);
    // The first macro with trigger 36 has no release part, the later one has.
    EXPECT_EQ(set.FindKeyOffMacro(36, L"Pad#000100020003"), nullptr);
    EXPECT_TRUE(set.HasKeyOffMacro(36));
    EXPECT_TRUE(set.HasKeyOffMacro(40)) << "looks at every entry";
    EXPECT_FALSE(set.HasKeyOffMacro(37));
    EXPECT_EQ(set.GetDeviceIdOfMacro(onlyInSecond), L"Pad#000100020003");
}

TEST(MacroSetLookups, FindKeyOffMacroTakesTheFirstMacroWithTheTrigger)
{
    CMacroSet set;
    CMacroDevice* device = AddDevice(set, L"Pad");
    CMacro* release = AddMacro(*device, 50, L"release", true);
    AddMacro(*device, 50, L"second");
    EXPECT_EQ(set.FindKeyOffMacro(50, L"Pad"), release);
    EXPECT_EQ(set.FindKeyOffMacro(51, L"Pad"), nullptr);
}

TEST(MacroSetLookups, OutputTwinReplacesUpperCaseMidiInOnly)
{
    CMacroSet set;
    CMacroDevice* output = AddDevice(set, L"MIDIOUT2 (Launch)#000100020003");
    CMacroDevice* lower = AddDevice(set, L"midiout (x)#0");
    CMacroDevice* input = AddDevice(set, L"MIDIIN3 (Pads)#0");

    EXPECT_EQ(set.FindDeviceOrOutputTwin(L"MIDIIN2 (Launch)#000100020003"), output);
    EXPECT_EQ(set.FindDeviceOrOutputTwin(L"MIDIIN3 (Pads)#0"), input) << "the identifier itself comes first";
    EXPECT_EQ(set.FindDeviceOrOutputTwin(L"midiin (x)#0"), nullptr);
    EXPECT_NE(lower, nullptr);
    AddDevice(set, L"MIDIOUT MIDIOUT#1");
    EXPECT_NE(set.FindDeviceOrOutputTwin(L"MIDIIN MIDIIN#1"), nullptr) << "every occurrence is replaced";
}

TEST(MacroSetLookups, AddOrUpdateDeviceBindsPorts)
{
    CMacroSet set;
    CMacroDevice* pads = set.AddOrUpdateDevice(L"Pads#1", L"Pads", 3);
    EXPECT_EQ(pads->displayName, L"Pads");
    EXPECT_EQ(pads->displayName2, L"Pads");
    EXPECT_EQ(pads->deviceIndex, 3);
    pads->displayName2 = L"My pads";

    EXPECT_EQ(set.AddOrUpdateDevice(L"Pads#1", L"Renamed", 5), pads);
    EXPECT_EQ(set.devices.size(), 1u);
    EXPECT_EQ(pads->deviceIndex, 5);
    EXPECT_EQ(pads->displayName, L"Pads");
    EXPECT_EQ(pads->displayName2, L"My pads");

    set.AddOrUpdateDevice(L"Keys#2", L"Keys", 7);
    EXPECT_EQ(set.GetDeviceIdByIndex(7), L"Keys#2");
    EXPECT_EQ(set.GetDeviceIdByIndex(5), L"Pads#1");
    EXPECT_EQ(set.GetDeviceIdByIndex(-1), L"");
}

TEST(MacroSetLookups, GlobalOrderRunsThroughTheDevicesInTurn)
{
    CMacroSet set;
    CMacroDevice* a = AddDevice(set, L"A", L"First");
    AddDevice(set, L"Empty");
    CMacroDevice* b = AddDevice(set, L"B", L"Second");
    CMacro* a0 = AddMacro(*a, 1, L"a0");
    CMacro* a1 = AddMacro(*a, 2, L"a1");
    CMacro* b0 = AddMacro(*b, 1, L"b0");
    const CMacro stranger;

    const CMacro* order[] = {a0, a1, b0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set.GetMacroByGlobalIndex(i), order[i]);
        EXPECT_EQ(set.GetGlobalIndexOfMacro(order[i]), i);
    }
    EXPECT_EQ(set.GetMacroByGlobalIndex(3), nullptr);
    EXPECT_EQ(set.GetMacroByGlobalIndex(-1), nullptr);
    EXPECT_EQ(set.GetGlobalIndexOfMacro(&stranger), -1);
    EXPECT_EQ(set.GetDeviceDisplayNameOfMacro(b0), L"Second");
    EXPECT_EQ(set.GetDeviceIdOfMacro(&stranger), L"");
    EXPECT_EQ(set.GetDeviceDisplayNameOfMacro(&stranger), L"");

    set.DeleteMacro(&stranger);
    set.DeleteMacro(a0);
    EXPECT_EQ(set.GetMacroByGlobalIndex(0), a1);
    EXPECT_EQ(set.GetGlobalIndexOfMacro(b0), 1);
    EXPECT_TRUE(b->HasTrigger(1));
    EXPECT_FALSE(a->HasTrigger(1));
}

TEST(MacroSetLookups, FindMacroByFirstCommandCountsEmptyMacrosAsShortcuts)
{
    CMacroSet set;
    CMacroDevice* device = AddDevice(set, L"A");
    CMacro* empty = AddMacro(*device, 1, L"empty");
    CMacro* record = AddMacro(*device, 2, L"record");
    AddCommand(*record, CMD_RECORD_QUICK_MACRO);
    CMacro* later = AddMacro(*device, 3, L"record too");
    AddCommand(*later, CMD_RECORD_QUICK_MACRO);

    EXPECT_EQ(set.FindMacroByFirstCommand(CMD_KEYBOARD_SHORTCUT), empty);
    EXPECT_EQ(set.FindMacroByFirstCommand(CMD_RECORD_QUICK_MACRO), record);
    EXPECT_EQ(set.FindMacroByFirstCommand(CMD_SHOW_INTERFACE), nullptr);
}

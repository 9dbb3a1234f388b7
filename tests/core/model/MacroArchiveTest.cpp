// Macro files against bytes written by hand from the record layouts: the current form, the
// older forms, files that end inside a record and files whose counts lie.
#include "core/model/MacroSet.h"

#include "platform/files/Archive.h"
#include "script/tokens/LineMarkers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Builds archive bytes item by item, independently of the archive writer.
class Golden {
public:
    Golden& Raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    Golden& Int(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return *this;
    }
    // A Unicode string record of a short ASCII text: FF FE FF, one length byte, UTF-16LE.
    Golden& Text(std::string_view ascii)
    {
        Raw({0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(ascii.size())});
        return Utf16(ascii);
    }
    Golden& Utf16(std::string_view ascii)
    {
        for (const char c : ascii)
            Raw({static_cast<std::uint8_t>(c), 0x00});
        return *this;
    }
    // A narrow string record: one length byte, then the bytes.
    Golden& Narrow(std::string_view bytes)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A command record without the mark and what follows it.
    Golden& CommandHead(int kind, int delay, std::string_view text, int virtualKey = 0)
    {
        Int(kind).Int(delay).Int(virtualKey).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0);
        return Text(text);
    }
    // Remembers where a record ended, for the cut-file tests.
    Golden& End(std::vector<std::size_t>& ends)
    {
        ends.push_back(m_bytes.size());
        return *this;
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

template <typename T>
Bytes Store(T& record)
{
    Archive ar;
    record.Serialize(ar);
    return ar.Bytes();
}

template <typename T>
void Load(T& record, const Bytes& bytes)
{
    Archive ar(bytes, "test.kbset");
    record.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
}

// Two devices; the first holds a macro with a Script command carrying a two-token list and a
// KEY_OFF block, the second a macro in the current form without commands.
Bytes TwoDeviceSet(std::vector<std::size_t>* deviceEnds = nullptr)
{
    std::vector<std::size_t> ends;
    Golden g;
    g.Int(2);
    g.Text("Pads#000100020003").Text("Pads").Int(0).Int(0).Text("My Pads").Int(-1);
    g.Int(1);
    g.Text("Lights").Int(36).Int(10).Text("Note: 36").Int(2);
    g.CommandHead(CMD_SCRIPT, 100, "x").Int(COMMAND_ARCHIVE_MARK);
    g.Int(1).Int(2);
    g.Int(0).Int(1).Int(-4).Raw({0, 0, 0, 0, 0, 0, 0, 0}).Narrow("x").Int(255);
    g.Int(1).Int(1).Int(-2).Raw({0, 0, 0, 0, 0, 0, 0x14, 0x40}).Narrow("5").Int(255);
    g.Int(0);
    g.CommandHead(CMD_MACRO_BLOCK, 100, "KEY_OFF").Int(COMMAND_ARCHIVE_MARK).Int(0);
    g.Int(MACRO_ARCHIVE_MARK).Int(1).Int(1).Int(45).Int(9).Int(0);
    g.Int(0).End(ends);
    g.Text("Keys#000400050006").Text("Keys").Int(1).Int(0).Text("Keys").Int(-1);
    g.Int(1);
    g.Text("Empty").Int(1001).Int(0).Text("CTRL: 1").Int(0);
    g.Int(MACRO_ARCHIVE_MARK).Int(0).Int(0).Int(3).Int(0).Int(0);
    g.Int(0).End(ends);
    g.Int(0);
    if (deviceEnds)
        *deviceEnds = ends;
    return g.bytes();
}

}  // namespace

TEST(MacroArchive, EmptySetIsEightZeroBytes)
{
    const Bytes empty(8, 0);
    CMacroSet set;
    EXPECT_EQ(Store(set), empty);

    set.AddOrUpdateDevice(L"Old#1", L"Old", 0);
    Load(set, empty);
    EXPECT_TRUE(set.devices.empty());
}

TEST(MacroArchive, CommandRecordsInTheCurrentForm)
{
    struct Case {
        const char* what;
        int kind;
        std::string text;
        Bytes textBytes;  // the text's string record
    };
    const std::string long300(300, 'w');
    const Case cases[] = {
        {"KEY_OFF", CMD_MACRO_BLOCK, "KEY_OFF", Golden().Raw({0xFF, 0xFE, 0xFF, 0x07}).Utf16("KEY_OFF").bytes()},
        {"300 characters", CMD_TYPE_TEXT, long300, Golden().Raw({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}).Utf16(long300).bytes()},
        {"empty", CMD_PAUSE, "", {0xFF, 0xFE, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        CMacroCommand command;
        command.kind = c.kind;
        command.delayMs = 250;
        command.virtualKey = 0x41;
        command.shift = 32768;
        command.ctrl = 2;
        command.alt = 1;
        command.win = 1;
        command.x = -3;
        command.y = 700;
        command.text = std::wstring(c.text.begin(), c.text.end());

        Golden expected;
        expected.Int(c.kind).Int(250).Int(0x41).Int(32768).Int(2).Int(1).Int(1).Int(-3).Int(700);
        Bytes bytes = expected.bytes();
        bytes.insert(bytes.end(), c.textBytes.begin(), c.textBytes.end());
        const Bytes tail = Golden().Int(255).Int(0).bytes();
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        EXPECT_EQ(Store(command), bytes) << c.what;

        CMacroCommand loaded;
        Load(loaded, bytes);
        EXPECT_EQ(loaded.text, command.text) << c.what;
        EXPECT_EQ(Store(loaded), bytes) << c.what;
    }
}

TEST(MacroArchive, MacroRecordWithMarkZeroKeepsTheNewMacroPadDefaults)
{
    Golden g;
    g.Text("Old").Int(40).Int(5).Text("Note: 40").Int(1);
    g.CommandHead(CMD_MACRO_BLOCK, 100, "KEY_OFF").Int(COMMAND_ARCHIVE_MARK).Int(0);
    g.Int(0);

    CMacro macro;
    Load(macro, g.bytes());
    EXPECT_EQ(macro.name, L"Old");
    EXPECT_EQ(macro.trigger, 40);
    EXPECT_EQ(macro.threshold, 5);
    EXPECT_EQ(macro.triggerText, L"Note: 40");
    EXPECT_EQ(macro.lightTouch, 0);
    EXPECT_EQ(macro.setPadColour, 0);
    EXPECT_EQ(macro.padColourCode, 3);
    EXPECT_EQ(macro.padColourChannel, 0);
    EXPECT_EQ(macro.keyOff, 1);
    EXPECT_EQ(macro.ready, 1);

    // Written back, it carries the mark and the pad fields.
    Golden current;
    current.Text("Old").Int(40).Int(5).Text("Note: 40").Int(1);
    current.CommandHead(CMD_MACRO_BLOCK, 100, "KEY_OFF").Int(COMMAND_ARCHIVE_MARK).Int(0);
    current.Int(MACRO_ARCHIVE_MARK).Int(0).Int(0).Int(3).Int(0).Int(0);
    EXPECT_EQ(Store(macro), current.bytes());
}

TEST(MacroArchive, CommandRecordWithMarkZeroEndsAfterTheMark)
{
    Golden g;
    g.Text("Old script").Int(1005).Int(0).Text("CTRL: 5").Int(2);
    g.CommandHead(CMD_SCRIPT, 100, "print 1").Int(0);
    g.CommandHead(CMD_PAUSE, 300, "").Int(-7);
    g.Int(MACRO_ARCHIVE_MARK).Int(1).Int(0).Int(3).Int(0).Int(0);

    CMacro macro;
    Load(macro, g.bytes());
    ASSERT_EQ(macro.commands.size(), 2u);
    CMacroCommand& script = *macro.commands[0];
    EXPECT_EQ(script.text, L"print 1");
    EXPECT_EQ(script.scriptTokens.Tokenizer().m_bListValid, 0);
    EXPECT_TRUE(script.scriptTokens.Tokenizer().m_Tokens.empty());
    EXPECT_EQ(macro.commands[1]->delayMs, 300);
    EXPECT_EQ(macro.lightTouch, 1);
}

TEST(MacroArchive, NarrowStringRecordsAreReadInPlaceOfTexts)
{
    Golden g;
    g.Narrow("Caf\xE9").Int(2000 + 36).Int(0).Narrow("OFF: 36").Int(1);
    g.Int(CMD_TYPE_TEXT).Int(100).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Narrow("na\xC3\xAFve").Int(255).Int(0);
    g.Int(0);

    CMacro macro;
    Load(macro, g.bytes());
    EXPECT_EQ(macro.name, L"Caf\u00E9") << "bytes that are not UTF-8 are Windows-1252";
    EXPECT_EQ(macro.triggerText, L"OFF: 36");
    ASSERT_EQ(macro.commands.size(), 1u);
    EXPECT_EQ(macro.commands[0]->text, L"na\u00EFve");
}

TEST(MacroArchive, TwoDeviceSetWithAScriptReadsAndWritesTheSameBytes)
{
    const Bytes golden = TwoDeviceSet();
    CMacroSet set;
    Load(set, golden);

    ASSERT_EQ(set.devices.size(), 2u);
    const CMacroDevice& pads = *set.devices[0];
    EXPECT_EQ(pads.deviceId, L"Pads#000100020003");
    EXPECT_EQ(pads.displayName2, L"My Pads");
    EXPECT_EQ(pads.deviceIndex, -1);
    ASSERT_EQ(pads.macros.size(), 1u);
    const CMacro& lights = *pads.macros[0];
    EXPECT_EQ(lights.keyOff, 1);
    EXPECT_EQ(lights.padColourCode, 45);
    EXPECT_EQ(lights.padColourChannel, 9);
    const CBasicTokenizer& tokens = lights.commands[0]->scriptTokens.Tokenizer();
    EXPECT_EQ(tokens.m_bListValid, 1);
    ASSERT_EQ(tokens.m_Tokens.size(), 2u);
    EXPECT_EQ(tokens.m_Tokens[1].value, 5.0);
    EXPECT_EQ(set.devices[1]->disabled, 1);

    EXPECT_EQ(Store(set), golden);
}

TEST(MacroArchive, ACompiledScriptSurvivesAWriteAndARead)
{
    CMacroSet set;
    CMacroDevice* device = set.AddOrUpdateDevice(L"Pads#1", L"Pads", 2);
    CMacro* macro = device->AddMacro();
    CMacroCommand* script = macro->AddCommand();
    script->kind = CMD_SCRIPT;
    script->text = L"for i = 1 to 3\n  SendText(\"é\" + i)\nnext i";
    script->scriptTokens.Tokenizer().Compile(InsertLineMarkers("for i = 1 to 3\n  SendText(\"\xC3\xA9\" + i)\nnext i", {}));
    const Bytes first = Store(set);

    CMacroSet loaded;
    Load(loaded, first);
    const CBasicTokenizer& tokens = loaded.devices[0]->macros[0]->commands[0]->scriptTokens.Tokenizer();
    ASSERT_EQ(tokens.m_Tokens.size(), script->scriptTokens.Tokenizer().m_Tokens.size());
    for (std::size_t i = 0; i < tokens.m_Tokens.size(); ++i) {
        EXPECT_EQ(tokens.m_Tokens[i].type, script->scriptTokens.Tokenizer().m_Tokens[i].type) << i;
        EXPECT_EQ(tokens.m_Tokens[i].text, script->scriptTokens.Tokenizer().m_Tokens[i].text) << i;
    }
    EXPECT_EQ(Store(loaded), first);
}

TEST(MacroArchive, ASetCutShortKeepsItsCompleteDevicesAndEveryMacroReadWhole)
{
    std::vector<std::size_t> deviceEnds;
    const Bytes golden = TwoDeviceSet(&deviceEnds);
    for (std::size_t cut = 0; cut < golden.size(); ++cut) {
        CMacroSet set;
        set.AddOrUpdateDevice(L"Old#1", L"Old", 0);
        Archive ar(Bytes(golden.begin(), golden.begin() + cut), "cut.kbset");
        EXPECT_THROW(set.Serialize(ar), ArchiveException) << cut;
        std::size_t complete = 0;
        while (complete < deviceEnds.size() && deviceEnds[complete] <= cut)
            ++complete;
        // Each device holds one macro, whose record ends just before the device's end value:
        // a device cut there stays with it.
        const bool cutAfterItsMacro = complete < deviceEnds.size() && deviceEnds[complete] - 4 <= cut;
        ASSERT_EQ(set.devices.size(), complete + (cutAfterItsMacro ? 1 : 0)) << cut;
        for (const auto& device : set.devices) {
            ASSERT_EQ(device->macros.size(), 1u) << cut;
            EXPECT_EQ(device->macros[0]->ready, 1) << cut;
        }
    }
}

TEST(MacroArchive, AMacroCutShortKeepsItsCompleteCommandsAndStaysNotReady)
{
    std::vector<std::size_t> commandEnds;
    Golden g;
    g.Text("Cut").Int(36).Int(0).Text("Note: 36").Int(3);
    const std::size_t headEnd = g.bytes().size();
    g.CommandHead(CMD_TYPE_TEXT, 5, "abc").Int(COMMAND_ARCHIVE_MARK).Int(0).End(commandEnds);
    g.CommandHead(CMD_MACRO_BLOCK, 100, "KEY_OFF").Int(COMMAND_ARCHIVE_MARK).Int(0).End(commandEnds);
    g.CommandHead(CMD_PAUSE, 100, "").Int(COMMAND_ARCHIVE_MARK).Int(0).End(commandEnds);
    g.Int(MACRO_ARCHIVE_MARK).Int(0).Int(0).Int(3).Int(0).Int(0);

    for (std::size_t cut = headEnd; cut < g.bytes().size(); ++cut) {
        CMacro macro;
        Archive ar(Bytes(g.bytes().begin(), g.bytes().begin() + cut), "cut.macro");
        EXPECT_THROW(macro.Serialize(ar), ArchiveException) << cut;
        std::size_t complete = 0;
        while (complete < commandEnds.size() && commandEnds[complete] <= cut)
            ++complete;
        EXPECT_EQ(macro.commands.size(), complete) << cut;
        EXPECT_EQ(macro.ready, 0) << cut;
        EXPECT_EQ(macro.keyOff, complete >= 2 ? 1 : 0) << cut;
    }
}

// Counts and lengths that claim far more than the file holds fail at the end of the data,
// without reserving room for what the count claims.
TEST(MacroArchive, LyingCountsAndLengthsFailAtTheEndOfTheData)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"device count", Golden().Int(0x7FFFFFFF).bytes()},
        {"macro count", Golden().Int(1).Text("D").Text("D").Int(0).Int(0).Text("D").Int(-1).Int(0x7FFFFFFF).bytes()},
        {"command count",
         Golden().Int(1).Text("D").Text("D").Int(0).Int(0).Text("D").Int(-1).Int(1).Text("M").Int(1).Int(0).Text("T").Int(0x7FFFFFFF).bytes()},
        {"token count", Golden()
                            .Int(1).Text("D").Text("D").Int(0).Int(0).Text("D").Int(-1).Int(1)
                            .Text("M").Int(1).Int(0).Text("T").Int(1)
                            .CommandHead(CMD_SCRIPT, 100, "x").Int(COMMAND_ARCHIVE_MARK).Int(1).Int(0x7FFFFFFF)
                            .bytes()},
        {"32-bit text length", Golden().Int(1).Raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).bytes()},
        {"64-bit text length",
         Golden().Int(1).Raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Raw({0, 0, 0, 0, 0, 0, 0, 0x10}).bytes()},
        {"narrow text length", Golden().Int(1).Raw({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40}).bytes()},
    };
    for (const Case& c : cases) {
        CMacroSet set;
        Archive ar(c.bytes, "hostile.kbset");
        EXPECT_THROW(set.Serialize(ar), ArchiveException) << c.what;
        EXPECT_TRUE(set.devices.empty()) << c.what;
    }
}

TEST(MacroArchive, NegativeCountsReadNoRecords)
{
    CMacroSet set;
    Load(set, Golden().Int(-5).Int(0).bytes());
    EXPECT_TRUE(set.devices.empty());

    CMacro macro;
    Load(macro, Golden().Text("M").Int(1).Int(0).Text("T").Int(-1).Int(0).bytes());
    EXPECT_TRUE(macro.commands.empty());
    EXPECT_EQ(macro.ready, 1);
}

// Match and Click: the anchor comes from the per-user "Match" folder only, is looked for on a
// grab of the screen, and the click lands at the command's offset from where it was found.
#include "tests/core/engine/MacroRunFixture.h"

#include "core/imaging/ISImageEx.h"
#include "platform/files/PngCodec.h"
#include "platform/files/FileIo.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <random>
#include <sys/resource.h>

namespace {

platform::RgbPicture Noise(int width, int height, std::mt19937& random)
{
    platform::RgbPicture picture{width, height, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::uint8_t& byte : picture.pixels)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

platform::RgbPicture Cut(const platform::RgbPicture& from, int left, int top, int width, int height)
{
    platform::RgbPicture part{width, height, {}};
    for (int y = top; y < top + height; ++y) {
        const auto row = from.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * from.width + left) * 3;
        part.pixels.insert(part.pixels.end(), row, row + static_cast<std::ptrdiff_t>(width) * 3);
    }
    return part;
}

class CommandExecutorMatch : public MacroRunTest {
protected:
    void SetUp() override
    {
        std::mt19937 random(7);
        screen = Noise(320, 240, random);
        desktop.screen.screen = screen;
        desktop.input.cursor = {1, 2};
    }

    void WriteAnchor(const std::filesystem::path& path, const platform::RgbPicture& picture)
    {
        std::vector<std::uint8_t> png;
        ASSERT_EQ(platform::EncodePng(picture.pixels.data(), picture.width, picture.height, {}, png), platform::kPngOk);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(platform::WriteFileAtomically(path, png));
    }
    std::filesystem::path MatchFolder() const { return home.Path() / "Documents" / "Padwright" / "Match"; }

    CMacroCommand& AddMatch(const std::wstring& anchor, int x, int y)
    {
        CMacroCommand& command = Add(CMD_MATCH_AND_CLICK, anchor);
        command.x = x;
        command.y = y;
        return command;
    }

    testsupport::TempHome home;
    platform::RgbPicture screen;
};

TEST_F(CommandExecutorMatch, ClicksAtTheOffsetFromTheFoundAnchor)
{
    WriteAnchor(MatchFolder() / "0123456789ABCDEF0123.png", Cut(screen, 100, 200, 24, 16));
    AddMatch(L"0123456789ABCDEF0123.png", 5, 7);
    AddMatch(L"0123456789ABCDEF0123.png", -3, 2).alt = 1;
    Run();
    EXPECT_EQ(Input(), "move(105,207) L+ L- move(1,2) move(97,202) R+ R- move(1,2)");
}

TEST_F(CommandExecutorMatch, DoesNothingWithoutAUsableAnchorOrMatch)
{
    platform::RgbPicture black{24, 16, std::vector<std::uint8_t>(24 * 16 * 3, 0)};
    WriteAnchor(MatchFolder() / "elsewhere.png", black);
    WriteAnchor(home.Path() / "outside.png", Cut(screen, 10, 10, 24, 16));
    std::filesystem::create_directories(MatchFolder());
    ASSERT_TRUE(platform::WriteFileAtomically(MatchFolder() / "broken.png", {0x89, 'P', 'N', 'G'}));
    testsupport::NamedPipe pipe(MatchFolder() / "pipe.png");
    ASSERT_TRUE(pipe.Made());
    testsupport::MakeSparseFile(MatchFolder() / "huge.png", CISImageEx::kMaxImageFileBytes + 1);

    AddMatch(L"", 0, 0);
    AddMatch(L"missing.png", 0, 0);
    AddMatch(L"../outside.png", 0, 0);        // only the file name counts: not in the folder
    AddMatch(L"broken.png", 0, 0);
    AddMatch(L"pipe.png", 0, 0);              // never opened: the run would wait on it
    AddMatch(L"huge.png", 0, 0);
    AddMatch(L"elsewhere.png", 0, 0);         // not on the screen
    Run();
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(desktop.screen.grabs, 1) << "only the readable anchor needed the screen";
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

// CRC-32 of PNG chunks (the zlib polynomial), for patched fixtures.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

long PeakMemoryKilobytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(CommandExecutorMatch, AnAnchorLargerThanTheScreenIsRefusedWithoutDecodingIt)
{
    // One pixel too wide or too high for the 320 x 240 screen.
    std::mt19937 random(8);
    WriteAnchor(MatchFolder() / "wide.png", Noise(321, 10, random));
    WriteAnchor(MatchFolder() / "high.png", Noise(10, 241, random));

    // A small, well-formed file whose header claims 20000 x 20000 pixels (1.2 GB decoded).
    std::vector<std::uint8_t> png;
    const platform::RgbPicture part = Cut(screen, 100, 200, 24, 16);
    ASSERT_EQ(platform::EncodePng(part.pixels.data(), part.width, part.height, {}, png), platform::kPngOk);
    for (const int at : {16, 20}) {
        const std::uint8_t size[] = {0x00, 0x00, 0x4E, 0x20};
        std::copy(std::begin(size), std::end(size), png.begin() + at);
    }
    const std::uint32_t crc = Crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    ASSERT_EQ(platform::ReadPngSize(png)->width, 20000);
    ASSERT_TRUE(platform::WriteFileAtomically(MatchFolder() / "huge.png", png));

    AddMatch(L"wide.png", 0, 0);
    AddMatch(L"high.png", 0, 0);
    AddMatch(L"huge.png", 0, 0);
    const long before = PeakMemoryKilobytes();
    Run();
    EXPECT_EQ(Input(), "");
    EXPECT_LT(PeakMemoryKilobytes() - before, 200'000) << "the huge anchor's pixels were decoded";
}

// A stop of the run that comes while the anchor is read gives the command up: its decode stops
// before the next row, and nothing is clicked.
TEST_F(CommandExecutorMatch, AStopWhileTheAnchorIsReadClicksNothing)
{
    WriteAnchor(MatchFolder() / "a.png", Cut(screen, 100, 200, 24, 16));
    AddMatch(L"a.png", 5, 7);
    desktop.screen.onGrab = [this] { stop.Request(); };
    Run();
    EXPECT_EQ(Input(), "");
}

TEST_F(CommandExecutorMatch, AScreenThatCannotBeReadClicksNothing)
{
    WriteAnchor(MatchFolder() / "a.png", Cut(screen, 100, 200, 24, 16));
    desktop.screen.screen.reset();
    AddMatch(L"a.png", 0, 0);
    Run();
    EXPECT_EQ(Input(), "");
}

}  // namespace

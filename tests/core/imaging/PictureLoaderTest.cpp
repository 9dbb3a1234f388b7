// The picture loader on a UI thread that runs its queue when the test says: pictures arrive on
// that thread as bitmaps, and a read that was given up never hands its picture over, whether
// its thread had finished or not.
#include "core/imaging/PictureLoader.h"

#include "tests/fakes/ManualUiDispatcher.h"
#include "tests/support/PngFixture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Waits until the loaders' threads have handed that many pictures to the UI thread's queue, up to
// a minute.
bool WaitUntilQueued(ManualUiDispatcher& ui, int count = 1)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ui.Queued() < count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The bitmap's pixels as R, G, B rows top-down.
Bytes Rgb(const CQuickBitmap& bitmap)
{
    Bytes rgb(static_cast<std::size_t>(bitmap.m_nWidth) * bitmap.m_nHeight * 3);
    bitmap.ToRGB24(rgb.data(), bitmap.m_nWidth, bitmap.m_nHeight);
    return rgb;
}

class PictureLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteFixture(Path("a.png"), testsupport::Layout(3, 2, PNG_COLOR_TYPE_RGB, 8, kPixels)));
        const Bytes file = testsupport::EncodeFixture(testsupport::Layout(3, 2, PNG_COLOR_TYPE_RGB, 8, kPixels));
        std::ofstream(Path("cut.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size() - 20));
    }

    std::filesystem::path Path(const char* name) const { return folder.Path() / name; }

    // A receiver that keeps what it was handed and notes that it ran on the UI thread.
    CPictureLoader::Receiver Keep(std::vector<Bytes>& received)
    {
        return [this, &received](CQuickBitmap& picture) {
            EXPECT_TRUE(ui.IsUiThread());
            received.push_back(picture.IsEmpty() ? Bytes{} : Rgb(picture));
        };
    }

    const Bytes kPixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    testsupport::TempFolder folder;
    ManualUiDispatcher ui;
};

TEST_F(PictureLoaderTest, HandsThePictureToTheUiThreadEmptyWhenItCannotBeRead)
{
    struct Case {
        const char* file;
        Bytes expected;
    };
    const Case cases[] = {{"a.png", kPixels}, {"cut.png", {}}, {"missing.png", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<Bytes> received;
        CPictureLoader loader;
        loader.Start(Path(c.file), Keep(received));
        ASSERT_TRUE(WaitUntilQueued(ui));
        EXPECT_TRUE(received.empty()) << "handed over on the loader's thread";
        ui.RunPending();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], c.expected);
    }
}

// Given up by Abandon, by another Start, or by the loader going: the picture, already on its
// way to the UI thread, is dropped there.
TEST_F(PictureLoaderTest, AReadGivenUpNeverHandsItsPictureOver)
{
    std::vector<Bytes> given;
    std::vector<Bytes> next;
    {
        CPictureLoader loader;
        loader.Start(Path("a.png"), Keep(given));
        ASSERT_TRUE(WaitUntilQueued(ui));
        loader.Abandon();
        EXPECT_EQ(ui.RunPending(), 1);

        loader.Start(Path("a.png"), Keep(given));
        ASSERT_TRUE(WaitUntilQueued(ui));
        loader.Start(Path("a.png"), Keep(next));
        ASSERT_TRUE(WaitUntilQueued(ui, 2));
        EXPECT_EQ(ui.RunPending(), 2);

        loader.Start(Path("a.png"), Keep(given));
        ASSERT_TRUE(WaitUntilQueued(ui));
    }
    EXPECT_EQ(ui.RunPending(), 1);
    EXPECT_TRUE(given.empty()) << "a picture given up was handed over";
    EXPECT_EQ(next, std::vector<Bytes>{kPixels});
}

}  // namespace

// A Match and Click command whose anchor is a large picture, edited as a person does: the
// macro's row and Edit in the main window, the command's row and Edit in the macro editor. The
// capture window answers while the picture is read, shows the picture once it is there, and
// closes at once when it is left before.
#include "platform/files/TextEncoding.h"
#include "platform/x11/ScreenGrab.h"
#include "tests/ui/nest/NestFixture.h"

#include <png.h>

#include <cstdio>

namespace {

constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

constexpr png_uint_32 kWidth = 16384;
constexpr png_uint_32 kHeight = 8192;

// Writes the rows: yellow ones first, magenta ones after; false when libpng failed.
bool WriteRows(png_structp png, png_infop info, FILE* file, const png_byte* yellow, const png_byte* magenta)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (png_uint_32 row = 0; row < kHeight; ++row)
        png_write_row(png, row < 200 ? yellow : magenta);
    png_write_end(png, info);
    return true;
}

// A picture of 16384 x 8192 pixels, as wide as the program reads and half as high: yellow in its
// top 200 rows, magenta below. Its file is small, as its rows compress well, but it decodes to
// 403 MB, which takes seconds on any machine, and a minute on a busy one. Written row by row.
bool WriteLargePicture(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::vector<png_byte> yellow(kWidth * 3);
    std::vector<png_byte> magenta(kWidth * 3);
    for (std::size_t i = 0; i < yellow.size(); i += 3) {
        yellow[i] = yellow[i + 1] = 0xFF;
        magenta[i] = magenta[i + 2] = 0xFF;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = WriteRows(png, info, file, yellow.data(), magenta.data());
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

}  // namespace

// The window follows the pointer while the picture is still being read, the picture shows when
// it is there (larger than the screen, it is found nowhere and shown in the top left corner),
// and Esc keeps the command. Left with Esc while the picture is read, the window closes and the
// macro editor takes the input again.
TEST_F(NestTest, TheMatchAndClickEditorAnswersWhileALargePictureIsReadAndShowsItOnceRead)
{
    const std::wstring name = L"0123456789ABCDEF0123.png";
    ASSERT_TRUE(WriteLargePicture(DataFolder("Match") / platform::WideToNarrow(name)));
    CMacroCommand& match = Add(*macro, CMD_MATCH_AND_CLICK, name);
    match.x = 3;
    match.y = 4;
    struct Case {
        const char* what;
        bool waitForThePicture;
    };
    const Case cases[] = {
        {"left while the picture is read", false},
        {"left once the picture shows", true},
    };
    const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    ASSERT_TRUE(grab);
    const auto showsPicture = [&] {
        return testsupport::ScreenPixel(*grab, 300, 150) == kYellow && testsupport::ScreenPixel(*grab, 300, 600) == kMagenta;
    };
    EditFromMainWindow([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            enum class Step { Open, Moved, Answered, Left } step = Step::Open;
            bool answeredBeforeThePicture = false;
            wxTimer driver;
            driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                CCaptureWindow* capture = step == Step::Left ? nullptr : FindPickingCapture();
                if (!capture)
                    return;
                switch (step) {
                case Step::Open:
                    ASSERT_TRUE(testsupport::Xdotool("mousemove 900 700"));
                    step = Step::Moved;
                    return;
                case Step::Moved:
                    // The cross-hair follows the pointer, on the window's own thread.
                    if (capture->m_ptMouse != wxPoint(900, 700))
                        return;
                    answeredBeforeThePicture = capture->m_StoredAnchor.IsEmpty() && !showsPicture();
                    step = Step::Answered;
                    return;
                case Step::Answered:
                    if (c.waitForThePicture && !(!capture->m_StoredAnchor.IsEmpty() && showsPicture()))
                        return;
                    if (c.waitForThePicture) {
                        EXPECT_EQ(capture->m_StoredAnchor.m_nWidth, static_cast<int>(kWidth));
                        EXPECT_EQ(capture->m_StoredAnchor.m_nHeight, static_cast<int>(kHeight));
                        EXPECT_TRUE(capture->m_rcFound.IsEmpty());
                        testsupport::SaveScreenshot("capture-large-anchor.png", {0, 0, 1000, 760});
                    }
                    EXPECT_TRUE(testsupport::Xdotool("key Escape"));
                    step = Step::Left;
                    return;
                case Step::Left:
                    return;
                }
            });
            driver.Start(50);
            ClickRow(0);
            ClickIn(IDC_EDIT_COMMAND);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return step == Step::Left && editor->IsShown() && window->IsShown(); },
                                               120000));
            driver.Stop();
            EXPECT_TRUE(answeredBeforeThePicture) << "the picture was there before the window could be tried";
            ExpectTopTakesInput(*editor, {window});
        }
        ClickIn(IDC_COMMAND_OK);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->text, name);
    EXPECT_EQ(macro->commands[0]->x, 3);
    EXPECT_EQ(macro->commands[0]->y, 4);
}

#include "core/imaging/ISImageEx.h"

#include "platform/files/FileIo.h"
#include "platform/files/PixelBuffer.h"
#include "platform/files/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace {

std::optional<std::size_t> BlockBytes(int width, int height, int bitsPerPixel)
{
    if (bitsPerPixel == 1)
        return platform::PixelBufferBytes((static_cast<std::int64_t>(width) + 7) / 8, height);
    if (width < 0 || bitsPerPixel < 0)
        return std::nullopt;
    return platform::PixelBufferBytes(static_cast<std::int64_t>(width) * bitsPerPixel / 8, height);
}

}  // namespace

void CISImageEx::FreePixels()
{
    std::vector<std::uint8_t>().swap(m_Pixels);
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerPixel = 0;
    m_nPaletteCount = 0;
}

int CISImageEx::Create(int width, int height, int bitsPerPixel)
{
    FreePixels();
    const auto bytes = BlockBytes(width, height, bitsPerPixel);
    if (!bytes)
        return kResultOutOfMemory;
    try {
        m_Pixels.resize(*bytes);
    } catch (const std::bad_alloc&) {
        return kResultOutOfMemory;
    } catch (const std::length_error&) {
        return kResultOutOfMemory;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bitsPerPixel;
    m_nPaletteCount = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    return kResultOk;
}

int CISImageEx::SetFromPicture(platform::RgbPicture&& picture)
{
    const auto bytes = platform::PixelBufferBytes(picture.width, picture.height, 3);
    if (!bytes || *bytes == 0 || picture.pixels.size() != *bytes)
        return kResultNoPixels;
    m_Pixels = std::move(picture.pixels);
    m_nWidth = picture.width;
    m_nHeight = picture.height;
    m_nBitsPerPixel = 24;
    m_nPaletteCount = 0;
    picture = platform::RgbPicture{};
    return kResultOk;
}

int CISImageEx::ReadFromSource(std::span<const std::uint8_t> source, const std::atomic<bool>* stop)
{
    platform::RgbPicture picture;
    platform::PngResolution resolution;
    const int result = platform::DecodePng(source, picture, resolution, stop);
    m_nBitsPerPixel = 24;
    m_nPaletteCount = 0;
    if (result != platform::kPngOk)
        return result;
    ReadResolution(resolution.x, resolution.y, resolution.unit);
    m_nSaveResolutionUnit = m_nResolutionUnit;
    m_dSaveResolutionX = std::trunc(m_dResolutionX);
    m_dSaveResolutionY = std::trunc(m_dResolutionY);
    m_nWidth = picture.width;
    m_nHeight = picture.height;
    m_Pixels = std::move(picture.pixels);
    m_nFormat = kFormatPng;
    return kResultOk;
}

void CISImageEx::ReadResolution(double x, double y, int unit)
{
    if (unit == platform::kPngUnitMetre) {
        m_dResolutionX = x / 100;
        m_dResolutionY = y / 100;
        m_nResolutionUnit = kUnitPerCentimetre;
    } else {
        m_dResolutionX = x;
        m_dResolutionY = y;
        m_nResolutionUnit = kUnitNone;
    }
}

int CISImageEx::ReadFromFile(const std::filesystem::path& path, std::wstring* refusal, const std::atomic<bool>* stop)
{
    FreePixels();
    if (refusal)
        refusal->clear();
    if (path.empty())
        return platform::kPngCannotOpen;
    platform::FileReadError error = platform::FileReadError::Unreadable;
    const auto bytes = platform::ReadWholeFile(path, kMaxImageFileBytes, &error);
    if (!bytes) {
        if (refusal && platform::IsRefusedFile(error))
            *refusal = platform::FileReadErrorText(error, kMaxImageFileBytes);
        return platform::kPngCannotOpen;
    }
    const int result = ReadFromSource(*bytes, stop);
    if (refusal && result == platform::kPngTooLarge)
        *refusal = platform::PngTooLargeText(*platform::ReadPngSize(*bytes));
    m_strSourcePath = path;
    return result;
}

std::wstring CISImageEx::RefusalOfFile(const std::filesystem::path& path)
{
    platform::FileReadError error = platform::FileReadError::Unreadable;
    std::optional<platform::FileReader> reader = platform::FileReader::Open(path, kMaxImageFileBytes, &error);
    if (!reader)
        return platform::IsRefusedFile(error) ? platform::FileReadErrorText(error, kMaxImageFileBytes) : L"";
    // The signature and the header chunk up to the height: all that the size needs.
    std::array<std::uint8_t, 24> start{};
    std::size_t held = 0;
    while (const std::size_t got = reader->Read({start.data() + held, start.size() - held}))
        held += got;
    const auto size = platform::ReadPngSize({start.data(), held});
    return size && platform::ExceedsLargestScreen(*size) ? platform::PngTooLargeText(*size) : L"";
}

int CISImageEx::SaveToFile(const std::filesystem::path& path) const
{
    if (!HasPixels())
        return kResultNoPixels;
    // Only 24-bit images are written; they are the only kind this program makes.
    if (m_nBitsPerPixel != 24)
        return platform::kPngCannotWrite;

    // The file stores pixels per metre.
    platform::PngResolution resolution;
    if (m_nSaveResolutionUnit == kUnitPerInch)
        resolution = {m_dSaveResolutionX * 39.37, m_dSaveResolutionY * 39.37, platform::kPngUnitMetre};
    else if (m_nSaveResolutionUnit == kUnitPerCentimetre)
        resolution = {m_dSaveResolutionX * 100, m_dSaveResolutionY * 100, platform::kPngUnitMetre};

    std::vector<std::uint8_t> file;
    const int result = platform::EncodePng(m_Pixels.data(), m_nWidth, m_nHeight, resolution, file);
    if (result != platform::kPngOk)
        return result;
    return platform::WriteFileAtomically(path, file) ? kResultOk : platform::kPngCannotWrite;
}

int CISImageEx::CopyFrom(const CISImageEx& source)
{
    if (&source == this)
        return kResultOk;
    if (!source.HasPixels())
        return kResultNoPixels;
    FreePixels();
    const int result = Create(source.m_nWidth, source.m_nHeight, source.m_nBitsPerPixel);
    if (result != kResultOk)
        return result;
    std::copy_n(source.m_Pixels.begin(), std::min(m_Pixels.size(), source.m_Pixels.size()), m_Pixels.begin());
    CopyAttributes(source);
    return kResultOk;
}

void CISImageEx::CopyAttributes(const CISImageEx& source)
{
    m_nPaletteCount = source.m_nPaletteCount;
    std::copy_n(source.m_Palette.begin(), std::clamp(source.m_nPaletteCount, 0, 256), m_Palette.begin());
    m_nBitsPerPixel = source.m_nBitsPerPixel;
    m_dResolutionX = source.m_dResolutionX;
    m_dResolutionY = source.m_dResolutionY;
    m_nResolutionUnit = source.m_nResolutionUnit;
    m_strSourcePath = source.m_strSourcePath;
    m_nFormat = source.m_nFormat;
}

int CISImageEx::Fill(std::uint32_t colour)
{
    if (!HasPixels())
        return kResultNoPixels;
    // Only 24-bit pixels have a colour to fill with; other depths are left as they are.
    if (m_nBitsPerPixel != 24)
        return kResultOk;
    const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                 static_cast<std::uint8_t>(colour >> 16)};
    for (std::size_t i = 0; i + 3 <= m_Pixels.size(); i += 3)
        std::copy_n(rgb, 3, m_Pixels.begin() + static_cast<std::ptrdiff_t>(i));
    return kResultOk;
}

int CISImageEx::GetRowBytes() const
{
    switch (m_nBitsPerPixel) {
    case 1:
        return (m_nWidth + 7) / 8;
    case 8:
        return m_nWidth;
    case 24:
        return 3 * m_nWidth;
    case 32:
        return 4 * m_nWidth;
    default:
        return 0;
    }
}

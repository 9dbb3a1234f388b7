// Byte counts of pixel buffers, computed so that a size that cannot exist is an error rather
// than a wrapped-around, too-short buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// rowBytes x rows, or nothing when either is negative or the product does not fit a
// buffer this process could address.
inline std::optional<std::size_t> PixelBufferBytes(std::int64_t rowBytes, std::int64_t rows)
{
    if (rowBytes < 0 || rows < 0)
        return std::nullopt;
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(rowBytes), static_cast<std::uint64_t>(rows), &bytes)
        || bytes > static_cast<std::uint64_t>(PTRDIFF_MAX))
        return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

// A picture of width x height pixels of bytesPerPixel bytes each, rows without padding.
inline std::optional<std::size_t> PixelBufferBytes(int width, int height, int bytesPerPixel)
{
    if (width < 0 || bytesPerPixel < 0)
        return std::nullopt;
    return PixelBufferBytes(static_cast<std::int64_t>(width) * bytesPerPixel, height);
}

}  // namespace platform

// PNG files written with libpng's own writer, independent of the codec under test: a layout
// (size, colour type, bit depth, the rows as the file stores them, palette, transparency,
// resolution, interlacing) and the file's bytes.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace testsupport {

using PngBytes = std::vector<std::uint8_t>;

struct PngLayout {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    PngBytes rows;  // all rows, packed as the file stores them
    std::vector<png_color> palette;
    PngBytes transparency;  // tRNS entries of a palette
    std::optional<png_color_16> transparentColour;
    std::optional<std::array<png_uint_32, 3>> physical;  // x, y, unit
    bool interlaced = false;
};

inline PngLayout Layout(int width, int height, int colourType, int bitDepth, PngBytes rows,
                        std::vector<png_color> palette = {}, PngBytes transparency = {},
                        std::optional<png_color_16> transparentColour = {})
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = colourType;
    layout.bitDepth = bitDepth;
    layout.rows = std::move(rows);
    layout.palette = std::move(palette);
    layout.transparency = std::move(transparency);
    layout.transparentColour = transparentColour;
    return layout;
}

inline PngLayout Interlaced(PngLayout layout)
{
    layout.interlaced = true;
    return layout;
}

// The file's bytes; empty when libpng refused the layout.
inline PngBytes EncodeFixture(const PngLayout& layout)
{
    PngBytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const std::size_t rowBytes = layout.rows.size() / layout.height;
    std::vector<png_const_bytep> rows;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(layout.rows.data() + y * rowBytes);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(
            png, &file,
            [](png_structp png, png_bytep data, png_size_t count) {
                auto* out = static_cast<PngBytes*>(png_get_io_ptr(png));
                out->insert(out->end(), data, data + count);
            },
            [](png_structp) {});
        png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                     layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!layout.palette.empty())
            png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
        if (!layout.transparency.empty() || layout.transparentColour)
            png_set_tRNS(png, info, layout.transparency.data(), static_cast<int>(layout.transparency.size()),
                         layout.transparentColour ? &*layout.transparentColour : nullptr);
        if (layout.physical)
            png_set_pHYs(png, info, (*layout.physical)[0], (*layout.physical)[1], static_cast<int>((*layout.physical)[2]));
        png_write_info(png, info);
        png_write_image(png, const_cast<png_bytepp>(rows.data()));
        png_write_end(png, info);
    } else {
        file.clear();
    }
    png_destroy_write_struct(&png, &info);
    return file;
}

inline bool WriteFixture(const std::filesystem::path& path, const PngLayout& layout)
{
    const PngBytes bytes = EncodeFixture(layout);
    FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace testsupport

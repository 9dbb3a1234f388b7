#include "platform/midi/SoundCardUsbIds.h"

#include <fstream>
#include <optional>
#include <string>

namespace platform {

namespace {

// A sysfs id file holds four hexadecimal digits and a line end.
std::optional<std::uint16_t> ReadHexId(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string text;
    if (!(in >> text) || text.empty() || text.size() > 4)
        return std::nullopt;
    std::size_t used = 0;
    try {
        const unsigned long value = std::stoul(text, &used, 16);
        if (used != text.size())
            return std::nullopt;
        return static_cast<std::uint16_t>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

UsbIds ReadSoundCardUsbIds(int card, const std::filesystem::path& sysfsRoot)
{
    // "device" links to the card's USB interface; its parent folder is the USB device itself.
    // The path is left to the kernel to resolve, so ".." applies to the link's target.
    const std::filesystem::path usbDevice =
        sysfsRoot / "class" / "sound" / ("card" + std::to_string(card)) / "device" / "..";
    const auto vendor = ReadHexId(usbDevice / "idVendor");
    const auto product = ReadHexId(usbDevice / "idProduct");
    if (!vendor || !product)
        return {};
    return {*product, *vendor};
}

}  // namespace platform

// The USB ids of the device a sound card belongs to, read from sysfs. They stay the same when
// the device is unplugged and plugged in again, while card and client numbers may not.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

struct UsbIds {
    std::uint16_t productId = 0;
    std::uint16_t vendorId = 0;
};

// Both 0 when the card is no USB device (or sysfs cannot tell). sysfsRoot is "/sys" but for tests.
UsbIds ReadSoundCardUsbIds(int card, const std::filesystem::path& sysfsRoot = "/sys");

}  // namespace platform

#include "core/midi/MidiDeviceId.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

namespace midi {

std::wstring MakeDeviceId(const platform::MidiPortInfo& port)
{
    return platform::NarrowToWide(port.name) +
           platform::NarrowToWide(platform::CFormat("#%04X%04X%04X", unsigned{port.productId}, unsigned{port.vendorId},
                                                    unsigned{port.portNumber}));
}

}  // namespace midi

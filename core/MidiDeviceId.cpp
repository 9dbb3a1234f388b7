#include "core/MidiDeviceId.h"

#include "platform/NumberText.h"
#include "platform/TextEncoding.h"

namespace midi {

std::wstring MakeDeviceId(const platform::MidiPortInfo& port)
{
    return platform::NarrowToWide(port.name) +
           platform::NarrowToWide(platform::CFormat("#%04X%04X%04X", unsigned{port.productId}, unsigned{port.vendorId},
                                                    unsigned{port.portNumber}));
}

}  // namespace midi

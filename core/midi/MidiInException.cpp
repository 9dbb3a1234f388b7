#include "core/midi/MidiInException.h"

#include <cstring>

namespace midi {

CMIDIInException::CMIDIInException(std::string_view errorText) noexcept
{
    std::size_t length = std::min(errorText.size(), sizeof m_errorText - 1);
    // Never cut a UTF-8 character in two: back up over its continuation bytes.
    if (length < errorText.size())
        while (length > 0 && (static_cast<unsigned char>(errorText[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(m_errorText, errorText.data(), length);
    m_errorText[length] = '\0';
}

const char* CMIDIInEventFailure::what() const noexcept
{
    return "Unable to create a signalling event for CMIDIInDevice object.";
}

}  // namespace midi

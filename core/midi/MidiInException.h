// The failures of MIDI input ports. Both derive from std::exception, so the callers that open
// and close ports catch them together and drop them.
#pragma once

#include <exception>
#include <string_view>

namespace midi {

// Carries the MIDI system's text for the failure, at most 127 bytes of it.
class CMIDIInException : public std::exception {
public:
    explicit CMIDIInException(std::string_view errorText) noexcept;
    const char* what() const noexcept override { return m_errorText; }

private:
    // Held in place, so copying the exception while it is thrown cannot fail.
    char m_errorText[128];
};

// A port could not make its signalling event. Ports here are signalled through the MIDI
// service, which needs no event of their own, so no constructor raises it at present.
class CMIDIInEventFailure : public std::exception {
public:
    const char* what() const noexcept override;
};

}  // namespace midi

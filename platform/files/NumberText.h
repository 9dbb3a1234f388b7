// Number text that does not depend on the user's locale: the program's files and the script
// language always write "1.500000", never "1,500000", whatever the desktop's language.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting in the C locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string CFormatV(const char* format, va_list args);

// "%f" of the value: six digits after the point.
std::string FormatFixed(double value);

// The value of leading decimal text as strtod reads it in the C locale: leading blanks,
// a sign, digits, a fraction and an exponent; nullopt when no digits start the text.
std::optional<double> ParseDouble(std::string_view text);

// Leading decimal integer text as the Windows runtime's atoi reads it: leading blanks,
// a sign, digits; values beyond the int range saturate at INT_MIN or INT_MAX; 0 when no
// digits start the text.
int ParseIntSaturating(std::string_view text);

}  // namespace platform

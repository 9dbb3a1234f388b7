// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks) behind the script's
// BASE64 function.
#pragma once

#include <string>
#include <string_view>

class TextPace;

std::string Base64Encode(std::string_view bytes);

// Decodes from the start up to the first "=" or the first character outside the alphabet
// (a blank, a line break, ...); what follows is ignored. Complete groups of four characters
// give three bytes, a final two or three give one or two, a single leftover gives nothing.
std::string Base64Decode(std::string_view text);

// Whether the text, trimmed of white space at both ends, is a whole number of groups of four
// alphabet characters with at most three "=" at the end. The empty text is valid.
bool IsBase64(std::string_view text);

// The character's value (its place in the alphabet), or -1.
int Base64CharIndex(char c);

// Direction 0 or -1 decodes: the trimmed text when it is valid Base64, up to the first zero
// byte of the result, else the empty text. Any other direction encodes the text's bytes. The
// result is made a piece at a time at the pace's rate.
std::string ConvertBase64(std::string_view text, int direction, TextPace& pace);

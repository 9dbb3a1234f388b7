#include "script/interpreter/TextPace.h"

#include <new>

void TextPace::Reserve(std::string& out, std::uint64_t size)
{
    if (size > out.max_size())
        throw std::bad_alloc();
    out.reserve(static_cast<std::size_t>(size));
}

std::string TextPace::Copy(std::string_view text, std::size_t roomToGrow)
{
    std::string copy;
    Reserve(copy, std::uint64_t{text.size()} + roomToGrow);
    Append(copy, text);
    return copy;
}

// Long texts built or copied a piece at a time, with the work counted as it goes, so that whoever
// builds one can look at what the run was asked meanwhile: writing memory that is new to the
// process costs several milliseconds a megabyte on these machines, and one text can take seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TextPace {
public:
    // The bytes appended between two counts, and the length from which a copy is made in pieces.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    // Counts one step of work that handled so many bytes.
    virtual void Step(std::size_t bytes) = 0;

    // Appends part to out a piece at a time, each piece counted. out is given its room first
    // (Reserve): growing on the way would copy all of it again in one go.
    void Append(std::string& out, std::string_view part)
    {
        while (part.size() > kPiece) {
            out.append(part.data(), kPiece);
            part.remove_prefix(kPiece);
            Step(kPiece);
        }
        out.append(part);
        Step(part.size());
    }

    // Gives out room for size bytes in all. A size no text can have fails as any allocation that
    // cannot be met does (std::bad_alloc), which ends the run with its out-of-memory error.
    static void Reserve(std::string& out, std::uint64_t size);

    // A copy of the text, made in pieces when it is long, with room to grow after it.
    std::string Copy(std::string_view text, std::size_t roomToGrow = 0);

protected:
    ~TextPace() = default;
};

// Counts nothing: for texts made where no run can be ended.
class UncountedPace final : public TextPace {
public:
    void Step(std::size_t) override {}
};

#include "script/support/RegexMatch.h"

#include "platform/files/TextEncoding.h"
#include "script/regex/RegexEngine.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

constexpr char kLibraryName[] = "libpadwright_regex.so";

struct RegexLibrary {
    decltype(&PadwrightRegexMatch) match = nullptr;
    decltype(&PadwrightRegexSearch) search = nullptr;
    std::string failure;  // why it could not be opened, when it could not
};

// The folder of the code this is linked into: the program's library, or a test program.
std::filesystem::path FolderOfThisCode()
{
    Dl_info info {};
    if (!::dladdr(reinterpret_cast<void*>(&FolderOfThisCode), &info) || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Beside this code first, then wherever the dynamic linker looks for this code's libraries.
RegexLibrary Open(const char* fileName)
{
    RegexLibrary library;
    void* handle = ::dlopen((FolderOfThisCode() / fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        library.match = reinterpret_cast<decltype(library.match)>(::dlsym(handle, "PadwrightRegexMatch"));
        library.search = reinterpret_cast<decltype(library.search)>(::dlsym(handle, "PadwrightRegexSearch"));
    }
    if (!library.match || !library.search) {
        const char* reason = ::dlerror();
        library.failure = std::string("regular expressions are not available: ") + (reason ? reason : fileName);
    }
    return library;
}

const RegexLibrary& Library()
{
    static const RegexLibrary library = Open(kLibraryName);
    return library;
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

void PrepareRegularExpressions()
{
    Library();
}

std::string RegexLibraryFailure(const char* fileName)
{
    return Open(fileName).failure;
}

int RegexMatchString(std::string_view text, std::string_view pattern, std::string& error)
{
    const RegexLibrary& library = Library();
    if (!library.match) {
        error = library.failure;
        return -1;
    }
    return library.match(UpToZero(text), UpToZero(pattern), error);
}

int RegexSearchStrings(std::string_view text, std::string_view pattern, std::vector<std::wstring>& matches,
                       std::string& error)
{
    matches.clear();
    const RegexLibrary& library = Library();
    if (!library.search) {
        error = library.failure;
        return -1;
    }
    std::vector<std::string> found;
    const int count = library.search(UpToZero(text), UpToZero(pattern), found, error);
    for (const std::string& match : found)
        matches.push_back(platform::NarrowToWide(match));
    return count;
}

// The two entry points of the regular-expression library (RegexEngine.cpp), looked up by name
// when the program opens it. Texts and patterns are taken whole; see script/support/RegexMatch.h
// for what the results mean.
#pragma once

#include <string>
#include <string_view>
#include <vector>

extern "C" {

__attribute__((visibility("default"))) int PadwrightRegexMatch(std::string_view text, std::string_view pattern,
                                                               std::string& error);

__attribute__((visibility("default"))) int PadwrightRegexSearch(std::string_view text, std::string_view pattern,
                                                                std::vector<std::string>& matches, std::string& error);
}

// The Vexlo Script side of the yabasic comparisons: runs a script file once in a fresh
// interpreter, as yabasic runs its .yab file, so that both are measured as whole processes
// (bench/compare/side-by-side). Prints the named variables' values at the end, or the error.
//   compare_RunScript file.vxs [variable...]
#include "script/interpreter/Basic.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: compare_RunScript file.vxs [variable...]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    CBasic basic;
    basic.Run(script, nullptr, nullptr, false, false);
    if (basic.m_LastError.kind != BASIC_ERR_NONE) {
        std::fprintf(stderr, "line %d: %s\n", basic.m_LastError.line, basic.m_LastError.message.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const auto found = basic.m_Variables.find(argv[i]);
        if (found != basic.m_Variables.end())
            std::printf("%s=%d\n", argv[i], found->second.iValue);
    }
    return 0;
}

// The benchmarks' command lines: flags that each take one value. A flag without its value
// (the last argument), an unknown argument or a value that is not a number where one is
// wanted is refused with the usage line on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

class BenchArgs {
public:
    explicit BenchArgs(const char* usage) : mUsage(usage) {}

    // Reads argv into the values of the known flags; false, after printing the usage line,
    // when anything is wrong.
    bool Read(int argc, char** argv, const std::map<std::string, std::string*>& flags) const {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const auto flag = flags.find(arg);
            if (flag == flags.end()) return Refuse(("unknown argument " + arg).c_str());
            if (i + 1 >= argc) return Refuse((arg + " needs a value").c_str());
            *flag->second = argv[++i];
        }
        return true;
    }

    // The whole text as a whole number of at least `least`; false, after the usage line,
    // for anything else.
    bool ToCount(const std::string& flag, const std::string& text, long least, long& out) const {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || value < least)
            return Refuse((flag + " takes a whole number from " + std::to_string(least) + " up").c_str());
        out = value;
        return true;
    }

    bool Refuse(const char* why) const {
        std::fprintf(stderr, "%s\nusage: %s\n", why, mUsage);
        return false;
    }

private:
    const char* mUsage;
};

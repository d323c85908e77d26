// Inputs no fuzzer makes: nesting tens of thousands of levels deep and files of megabytes
// (libFuzzer's inputs stay small). They are made in memory from a harness's seeds, by the
// seed's kind: an XML seed gets its attribute values grown to megabytes (picture names
// among them) and its elements copied over and over; an INI or other text seed its values
// and lines; a binary seed is repeated; and every harness gets documents of deep XML
// elements, parentheses and brackets. The replay main runs each through the harness and
// holds it to a time bound.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzzsupport {

struct HostileInput {
    std::string name;  // what the input holds, for the report
    std::string bytes;
};

// The inputs grown from the seeds; `largest` is the size a grown input reaches.
std::vector<HostileInput> MakeHostileInputs(const std::vector<std::string>& seeds, size_t largest);

}  // namespace fuzzsupport

/*
 * Writes one log line for each pair of description and name, remembering the reported pairs until
 * the program ends.
 */
#include "ui/DescribedChild.h"

#include <set>
#include <utility>

#include "core/Log.h"

void ReportMissingChild(const std::string& description, const std::string& name) {
    static std::set<std::pair<std::string, std::string>> reported;
    if (!reported.insert({description, name}).second) return;
    GetLog()->Write("missing child %s in %s", name.c_str(), description.c_str());
}

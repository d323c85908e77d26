/*
 * Keeps one process-wide table from lower-case keys to UTF-16 texts, built on the first GetTermins
 * call. Both loaders lower the key and turn '#' into a line break; LoadXml adds to the table or
 * overwrites entries, while LoadTxt empties it first. Lookups lower the key as well, so its case
 * does not matter. FilledTerm takes a term as UTF-8 and puts values into its gaps.
 */
#include "core/Termins.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "core/IniFile.h"
#include "core/Log.h"
#include "core/TextUtils.h"
#include "core/Xml.h"

static TTermins* gTermins = nullptr;

TTermins* GetTermins() {
    if (!gTermins) gTermins = new TTermins();
    return gTermins;
}

// Pointers from earlier GetTermins calls are dead after this. The reset to null lets a later call
// build a new, empty table.
void DestroyTermins() {
    delete gTermins;
    gTermins = nullptr;
}

std::string FilledTerm(const std::string& key, const std::vector<std::pair<std::string, std::string>>& gaps) {
    std::string text = WideToUtf8(GetTermins()->GetTermW(key));
    // The search goes on behind the inserted value, so a value that contains its own gap is not
    // expanded again. A later gap in the list does see the values put in before it.
    for (const auto& [gap, value] : gaps)
        for (size_t at = text.find(gap); at != std::string::npos; at = text.find(gap, at + value.size()))
            text.replace(at, gap.size(), value);
    return text;
}

std::string FilledTerm(const std::string& key, const std::string& gap, const std::string& value) {
    return FilledTerm(key, {{gap, value}});
}

TTermins* TTermins::Instance() { return GetTermins(); }

namespace {
// A '#' in a text stands for a line break.
std::string WithLineBreaks(std::string text) {
    std::replace(text.begin(), text.end(), '#', '\n');
    return text;
}
}  // namespace

bool TTermins::LoadXml(const std::string& path) {
    TiXmlElement* root = ::LoadXml(path);
    TiXmlElement* worksheet = root ? root->FirstChildElement("Worksheet") : nullptr;
    TiXmlElement* table = worksheet ? worksheet->FirstChildElement("Table") : nullptr;
    if (!table) {
        ReleaseSharedXml();
        return false;
    }
    for (TiXmlElement* row = table->FirstChildElement("Row"); row; row = row->NextSiblingElement("Row")) {
        TiXmlElement* first = row->FirstChildElement("Cell");
        if (!first) continue;
        std::string key = GetXmlText(first->FirstChildElement("Data"));
        if (key.empty()) continue;
        TiXmlElement* second = first->NextSiblingElement("Cell");
        if (!second) continue;
        std::string text = GetXmlText(second->FirstChildElement("Data"));
        if (text.empty()) {
            // Formatted text keeps its words inside ss:Data/Font.
            TiXmlElement* rich = second->FirstChildElement("ss:Data");
            if (rich) text = GetXmlText(rich->FirstChildElement("Font"));
        }
        // A repeated key keeps the text of its last row. A row whose second cell has no text still
        // gets an entry, so looking it up gives an empty text and not the key.
        mTerms[ToLower(key)] = Utf8ToWide(WithLineBreaks(text));
    }
    ReleaseSharedXml();
    return true;
}

bool TTermins::LoadTxt(const std::string& path) {
    IniFile_t ini;
    ini.Load(path);
    if (ini.GetSectionCount() == 0) {
        GetLog()->Write("termins not found %s", path.c_str());
        return false;
    }
    mTerms.clear();
    for (IniSectionIter section = ini.SectionsBegin(); section != ini.SectionsEnd(); ++section) {
        IniSection_t& keys = section.Section();
        for (IniKeyIter it = keys.Begin(); it != keys.End(); ++it) {
            std::string key = it.Key();
            if (key.empty()) continue;
            // Section names are dropped: a key present in two sections keeps the later value.
            // Bytes are widened one to one here, where LoadXml decodes UTF-8.
            mTerms[ToLower(key)] = WidenBytes(WithLineBreaks(it.Value()));
        }
    }
    return true;
}

// The pointer leads into the map, so it must not be kept across a LoadTxt, which clears the
// entries.
const std::u16string* TTermins::Find(const std::string& key) const {
    auto it = mTerms.find(ToLower(key));
    return it == mTerms.end() ? nullptr : &it->second;
}

std::string TTermins::GetTerm(const std::string& key) const {
    const std::u16string* term = Find(key);
    return term ? WideToNarrow(*term) : key;
}

std::u16string TTermins::GetTermW(const std::string& key) const {
    if (key.empty()) return std::u16string();
    const std::u16string* term = Find(key);
    return term ? *term : WidenBytes(key);
}

std::u16string TTermins::ToWide(const std::string& text) const { return WidenBytes(text); }

std::string TTermins::ToNarrow(const std::u16string& text) const { return WideToNarrow(text); }

std::vector<std::string> TTermins::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mTerms.size());
    for (const auto& entry : mTerms) keys.push_back(entry.first);
    return keys;
}

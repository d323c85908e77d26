// The table of localised texts, looked up by lower-case key; a key without an entry shows
// itself, so a missing text is visible. Filled from "termins.xml" (a spreadsheet, UTF-8)
// at start-up and refilled from "termins.txt" (INI, one byte per character) on demand.
#pragma once

#include <map>
#include <string>
#include <vector>

class TTermins {
public:
    static TTermins* Instance();

    // Adds the rows of the first worksheet (key, text); false when the file or its table is missing.
    bool LoadXml(const std::string& path);
    // Replaces the whole table by every key of the INI file; a missing or empty file is
    // logged and changes nothing.
    bool LoadTxt(const std::string& path);

    // The term, or the key itself (unchanged) when there is none; "" for a term holding a
    // character above 255.
    std::string GetTerm(const std::string& key) const;
    // The term, or the key widened byte by byte when there is none.
    std::u16string GetTermW(const std::string& key) const;
    // Narrow text of the user's code page to wide text; on this platform that is Latin-1,
    // one character per byte.
    std::u16string ToWide(const std::string& text) const;
    std::string ToNarrow(const std::u16string& text) const;

    size_t Count() const { return mTerms.size(); }
    // Every key of the table (lower case), in order.
    std::vector<std::string> Keys() const;

private:
    const std::u16string* Find(const std::string& key) const;

    std::map<std::string, std::u16string> mTerms;
};

TTermins* GetTermins();
void DestroyTermins();

// The term (UTF-8) with every occurrence of each named gap ("{name}", "{n}") replaced by its
// value, gap by gap in the order given.
std::string FilledTerm(const std::string& key, const std::vector<std::pair<std::string, std::string>>& gaps);
std::string FilledTerm(const std::string& key, const std::string& gap, const std::string& value);

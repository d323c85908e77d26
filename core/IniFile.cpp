#include "core/IniFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/File.h"
#include "core/TextUtils.h"

namespace {
std::string TrimmedSpaces(std::string text) { return TrimSpaces(&text[0]); }
}  // namespace

void IniSection_t::GetString(const std::string& key, const char* def, std::string& out) const {
    auto it = mEntries.find(key);
    if (it != mEntries.end())
        out = it->second.mValue;
    else
        out = def ? def : "";
}

int IniSection_t::GetInt(const std::string& key, int def) const {
    auto it = mEntries.find(key);
    return it == mEntries.end() ? def : std::atoi(it->second.mValue.c_str());
}

float IniSection_t::GetFloat(const std::string& key, float def) const {
    auto it = mEntries.find(key);
    return it == mEntries.end() ? def : static_cast<float>(std::atof(it->second.mValue.c_str()));
}

uint32_t IniSection_t::GetHex(const std::string& key, uint32_t def) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) return def;
    const std::string& value = it->second.mValue;
    if (value.size() < 2) return 0;
    return static_cast<uint32_t>(std::strtoul(value.c_str() + 1, nullptr, 16));
}

void IniSection_t::SetString(const std::string& key, const std::string& value) { mEntries[key].mValue = value; }

bool IniFile_t::Load(const std::string& path, bool clear) {
    TFile file(path.c_str(), "rb");
    if (!file.IsOpen()) return false;
    int32_t size = file.GetSize();
    std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    bool read = size > 0 && file.Read(bytes.data(), size) == 1;
    file.Close();
    Parse(read ? bytes.data() : nullptr, read ? bytes.size() : 0, clear);
    return true;
}

void IniFile_t::Parse(const char* bytes, size_t length, bool clear) {
    if (clear) mSections.clear();
    if (!bytes || length == 0) return;
    // The text stops at a zero byte; the appended CRLF ends the last line.
    std::string text(bytes, strnlen(bytes, length));
    text += "\r\n";
    IniSection_t* current = nullptr;
    std::string comment;
    size_t start = 0;
    size_t end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        ParseLine(text.substr(start, end - start), current, comment);
        start = end + 2;
    }
}

void IniFile_t::ParseLine(const std::string& line, IniSection_t*& current, std::string& comment) {
    if (!line.empty() && line[0] == ';') {
        comment += line;
        comment += "\r\n";
        return;
    }
    if (!line.empty() && line[0] == '[') {
        size_t close = line.find(']', 1);
        std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        current = &mSections[name];
        if (!comment.empty()) current->mComment = comment;
        comment.clear();
        return;
    }
    if (!current) return;  // key lines before the first header are dropped
    size_t eq = line.find('=');
    if (eq != std::string::npos) {
        IniEntry_t& entry = current->mEntries[TrimmedSpaces(line.substr(0, eq))];
        entry.mValue = line.substr(eq + 1);
        if (!comment.empty()) entry.mComment = comment;
    } else {
        std::string key = TrimmedSpaces(line);
        if (!key.empty()) current->SetString(key, std::string());
    }
    comment.clear();
}

// The INI reader: sections of key=value lines with ';' comment lines, loaded whole through
// the engine's file object. Lines end only at CRLF. Sections and keys iterate in byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct IniEntry_t {
    std::string mValue;
    std::string mComment;
};

class IniSection_t;

class IniKeyIter {
public:
    using Base = std::map<std::string, IniEntry_t>::const_iterator;
    IniKeyIter() = default;
    explicit IniKeyIter(Base it) : mIt(it) {}
    IniKeyIter& operator++() {
        ++mIt;
        return *this;
    }
    bool operator==(const IniKeyIter& other) const { return mIt == other.mIt; }
    bool operator!=(const IniKeyIter& other) const { return mIt != other.mIt; }
    const char* Key() const { return mIt->first.c_str(); }
    const std::string& Value() const { return mIt->second.mValue; }

private:
    Base mIt;
};

class IniSection_t {
public:
    // The value, or def when the key is absent (a present empty value is returned as it is).
    void GetString(const std::string& key, const char* def, std::string& out) const;
    // atoi / atof of the value; def only when the key is absent.
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    // Present whatever its value, empty included.
    bool HasKey(const std::string& key) const { return mEntries.find(key) != mEntries.end(); }
    // The value after its first character (a '#' or similar mark) read as hexadecimal;
    // def only when the key is absent.
    uint32_t GetHex(const std::string& key, uint32_t def) const;
    void SetString(const std::string& key, const std::string& value);
    IniKeyIter Find(const std::string& key) const { return IniKeyIter(mEntries.find(key)); }
    IniKeyIter Begin() const { return IniKeyIter(mEntries.begin()); }
    IniKeyIter End() const { return IniKeyIter(mEntries.end()); }
    size_t GetKeyCount() const { return mEntries.size(); }

    std::map<std::string, IniEntry_t> mEntries;
    std::string mComment;
};

class IniSectionIter {
public:
    using Base = std::map<std::string, IniSection_t>::iterator;
    IniSectionIter() = default;
    explicit IniSectionIter(Base it) : mIt(it) {}
    IniSectionIter& operator++() {
        ++mIt;
        return *this;
    }
    bool operator==(const IniSectionIter& other) const { return mIt == other.mIt; }
    bool operator!=(const IniSectionIter& other) const { return mIt != other.mIt; }
    const char* Name() const { return mIt->first.c_str(); }
    IniSection_t& Section() const { return mIt->second; }

private:
    Base mIt;
};

class IniFile_t {
public:
    IniFile_t() = default;
    virtual ~IniFile_t() = default;

    // Reads the file and parses it; a file that does not open changes nothing (false).
    bool Load(const std::string& path, bool clear = true);
    // Parses text (up to length bytes or a zero byte); clear removes the old sections first.
    void Parse(const char* bytes, size_t length, bool clear = true);

    // The section of that name, inserted empty when missing.
    IniSection_t& GetSection(const std::string& name) { return mSections[name]; }
    IniSectionIter FindSection(const std::string& name) { return IniSectionIter(mSections.find(name)); }
    IniSectionIter SectionsBegin() { return IniSectionIter(mSections.begin()); }
    IniSectionIter SectionsEnd() { return IniSectionIter(mSections.end()); }
    size_t GetSectionCount() const { return mSections.size(); }

private:
    void ParseLine(const std::string& line, IniSection_t*& current, std::string& comment);

    std::map<std::string, IniSection_t> mSections;
};

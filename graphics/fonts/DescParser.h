// The reader of the font descriptor language: cuts a file into commands, splits each into
// single values and nested lists, keeps the table of named definitions and hands every
// command to the subclass that interprets it. It knows no font command itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DataElement {
public:
    enum Kind : uint8_t { kSingle = 0, kList = 1 };

    explicit DataElement(uint8_t kind) : mKind(kind) {}
    virtual ~DataElement() = default;
    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;

    // A deep copy owned by the caller.
    virtual DataElement* Duplicate() const { return nullptr; }
    bool IsList() const { return mKind == kList; }

    uint8_t mKind;
};

class SingleDataElementW : public DataElement {
public:
    SingleDataElementW() : DataElement(kSingle) {}
    explicit SingleDataElementW(std::u16string text) : DataElement(kSingle), mText(std::move(text)) {}
    DataElement* Duplicate() const override { return new SingleDataElementW(mText); }

    std::u16string mText;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(kList) {}
    ~ListDataElement() override { Clear(); }
    DataElement* Duplicate() const override;
    // Deletes the own items, then appends a copy of each of the other's.
    void Assign(const ListDataElement& other);
    void Clear();
    size_t Size() const { return mItems.size(); }
    DataElement* At(size_t i) const { return mItems[i]; }

    std::vector<DataElement*> mItems;
};

// A number-like or quoted token: first character a digit, '-', '+' or a quote.
bool IsLiteralToken(const std::u16string& token);
// Drops the enclosing quotes of a quoted token; a doubled quote inside stays as one.
std::u16string Unquote(const std::u16string& token);
// A single element as stored, a list as "(a, b, ...)".
std::u16string DataElementToText(const DataElement* element);
// How many list levels element holds: 0 for a single value, 1 for a flat list.
int NestingDepth(const DataElement* element);

class DescParserW {
public:
    enum Flags : uint8_t {
        kSemicolonEndsCommand = 1,
        kFirstColumnEndsCommand = 2,
    };

    // Lists nest by recursion (reading, copying, deleting): a file of nothing but '(' or a
    // chain of definitions that each wrap the previous one must not exhaust the stack. Neither
    // a command's lists nor a stored definition go deeper than this.
    static constexpr int kMaxNesting = 64;

    DescParserW() = default;
    virtual ~DescParserW();
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;

    // Stores the message and fails; subclasses may keep nothing.
    virtual bool Error(const std::u16string& message);
    // The definition of the name (case-insensitive for a..z), owned by the table; null when none.
    virtual DataElement* GetDefine(const std::u16string& name) const;
    virtual bool HandleCommand(ListDataElement& elements) = 0;

    // Reads and runs the whole file; false when it cannot be opened or a command fails
    // (the commands before the failing one stay applied, the rest is never read).
    bool ParseFile(const std::string& path);
    bool RunCommand(const std::u16string& text);
    // Appends the elements of text to target, continuing at *position when given.
    bool Tokenize(const std::u16string& text, ListDataElement& target, bool inList, size_t* position = nullptr);
    // Fills target with a copy of source whose quoted tokens are unquoted and whose names
    // are replaced by their definitions.
    bool Resolve(const ListDataElement& source, ListDataElement& target);

    const std::u16string& GetErrorText() const { return mErrorText; }
    int32_t GetCommandLine() const { return mCommandLine; }

protected:
    // Takes ownership of value, replacing (and deleting) an earlier definition of the name.
    void SetDefine(const std::u16string& name, DataElement* value);
    void RemoveDefine(const std::u16string& name);
    // Shared by the readers: "Unable to Dereference "name"".
    bool DereferenceError(const std::u16string& name);

public:
    uint8_t mFlags = 0;
    std::u16string mErrorText;
    int32_t mCommandLine = 0;
    std::u16string mCommandText;
    std::map<std::u16string, DataElement*> mDefines;

private:
    struct CommandState;
    // Cuts the decoded text into commands and runs each (a wide text's 0xFFFF also ends one).
    bool RunCommands(const std::u16string& units, bool wide);
    // One character of a command: quotes, escapes and the ';' that may end it.
    bool AddCommandChar(CommandState& state, char16_t ch);
    bool EndCommand(CommandState& state);
};

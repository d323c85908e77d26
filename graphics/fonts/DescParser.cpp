/*
 * Cuts a descriptor file into commands and turns each into a tree of single values and lists.
 * ParseFile decodes the bytes and RunCommands walks the characters, with CommandState tracking
 * line starts, comments and quotes while mCommandText collects the command. EndCommand passes that
 * text to RunCommand, which tokenizes it and calls the subclass's HandleCommand. Tokens keep their
 * quotes until Resolve or Unquote removes them, because the quotes are what tells a literal from
 * the name of a definition. A failure travels up as false and stops the reading, with its message
 * left in mErrorText.
 */
#include "graphics/fonts/DescParser.h"

#include <algorithm>
#include <cstdio>

#include "core/File.h"
#include "core/Log.h"
#include "core/TextUtils.h"

namespace {

bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// The file's bytes; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    TFile file;
    if (!file.Open(path, false)) return false;
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof(block), file.GetHandle())) > 0) bytes.append(block, got);
    file.Close();
    return true;
}

// A byte-order mark selects UTF-16 in either byte order (wide is then set); anything else is
// read one byte per character, with no decoding at all.
std::u16string DecodeText(const std::string& bytes, bool& wide) {
    std::u16string units;
    const bool little = bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE;
    const bool big = bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF;
    wide = little || big;
    if (wide) {
        // A dangling odd byte at the end is a failed read: it ends the text.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
            // The bytes 41 04 give 0x0441 in little-endian order and 0x4104 in big-endian order.
            units += char16_t(little ? (a | (b << 8)) : ((a << 8) | b));
        }
    } else {
        units.reserve(bytes.size());
        // The cast through uint8_t stops sign extension where char is signed: byte 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        for (char c : bytes) units += char16_t(uint8_t(c));
    }
    return units;
}

}  // namespace

// Nested lists copy themselves through the same virtual call, so the result shares no element with
// this list and either can be deleted first.
DataElement* ListDataElement::Duplicate() const {
    auto* copy = new ListDataElement();
    copy->mItems.reserve(mItems.size());
    for (const DataElement* item : mItems) copy->mItems.push_back(item->Duplicate());
    return copy;
}

void ListDataElement::Assign(const ListDataElement& other) {
    // Clear runs before the copying, so a list assigned to itself would delete the items it is
    // about to read.
    if (&other == this) return;
    Clear();
    for (const DataElement* item : other.mItems) mItems.push_back(item->Duplicate());
}

void ListDataElement::Clear() {
    for (DataElement* item : mItems) delete item;
    mItems.clear();
}

// Only the first character decides, so 1x and -abc count as literals too; an empty token does not.
bool IsLiteralToken(const std::u16string& token) {
    if (token.empty()) return false;
    char16_t c = token[0];
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || IsQuote(c);
}

// With 'it''s' the opening quote goes, the first of the inner pair goes, the second stays because
// a quote precedes it, and the closing one goes, leaving it's. The other kind of quote is plain
// text here.
std::u16string Unquote(const std::u16string& token) {
    if (token.empty() || !IsQuote(token[0])) return token;
    const char16_t quote = token[0];
    std::u16string out;
    out.reserve(token.size());
    for (size_t i = 0; i < token.size(); ++i) {
        // The first quote of every run goes: the enclosing ones vanish, '' keeps one.
        if (token[i] == quote && (i == 0 || token[i - 1] != quote)) continue;
        out += token[i];
    }
    return out;
}

// A list of a and an inner list of b and c gives "(a, (b, c))"; a null element gives empty text
// and an empty list "()".
std::u16string DataElementToText(const DataElement* element) {
    if (!element) return std::u16string();
    if (!element->IsList()) return static_cast<const SingleDataElementW*>(element)->mText;
    const auto* list = static_cast<const ListDataElement*>(element);
    std::u16string out = u"(";
    for (size_t i = 0; i < list->mItems.size(); ++i) {
        if (i) out += u", ";
        out += DataElementToText(list->mItems[i]);
    }
    out += u")";
    return out;
}

int NestingDepth(const DataElement* element) {
    if (!element || !element->IsList()) return 0;
    int deepest = 0;
    for (const DataElement* item : static_cast<const ListDataElement*>(element)->mItems)
        deepest = std::max(deepest, NestingDepth(item));
    return deepest + 1;
}

// ---------------------------------------------------------------------------------------

// Where the reader stands while it cuts the text into commands.
struct DescParserW::CommandState {
    // What a character at the start of a line is.
    enum LineStart { kTaken, kEndsCommand, kCommandChar };

    bool singleQuote = false;
    bool doubleQuote = false;
    // Set by a backslash inside quotes until the next character has been read.
    bool escape = false;
    bool atLineStart = true;
    bool indented = false;
    bool comment = false;
    int32_t lines = 0;  // line ends read so far; not reset between commands

    // The line counter runs through the whole text, so it alone outlives a command. Everything
    // else returns to its default, including atLineStart: after a ';' the rest of the line is
    // treated as a fresh one, and in "A; # note" the '#' opens a comment.
    void Reset() {
        const int32_t kept = lines;
        *this = CommandState();
        lines = kept;
    }
    void NewLine() {
        ++lines;
        atLineStart = true;
        indented = false;
    }
    // Inside a comment: everything up to the line's end is dropped.
    void SkipComment(char16_t ch) {
        if (ch != 10) return;
        NewLine();
        comment = false;
    }
    // Indentation and empty lines are taken here; a character in the first column ends the
    // command before it when the flag asks for it, and '#' there opens a comment.
    LineStart AtLineStart(char16_t ch, bool firstColumnEnds, bool commandEmpty) {
        if (ch == u' ' || ch == u'\t') {
            indented = true;
            return kTaken;
        }
        if (ch == 10) {
            // A line end taken here never reaches AddCommandChar, so it has to be counted on the
            // spot.
            ++lines;
            return kTaken;
        }
        atLineStart = false;
        // The test for an empty command is what lets RunCommands offer the same character twice:
        // the second time there is nothing left to end.
        if (firstColumnEnds && !indented && !commandEmpty) return kEndsCommand;
        if (ch == u'#') {
            comment = true;
            return kTaken;
        }
        return kCommandChar;
    }
};

DescParserW::~DescParserW() {
    for (auto& entry : mDefines) delete entry.second;
    mDefines.clear();
}

bool DescParserW::Error(const std::u16string& message) {
    mErrorText = message;
    return false;
}

DataElement* DescParserW::GetDefine(const std::u16string& name) const {
    auto it = mDefines.find(ToUpperW(name));
    return it == mDefines.end() ? nullptr : it->second;
}

void DescParserW::SetDefine(const std::u16string& name, DataElement* value) {
    // The old value is deleted before the new one is stored, so value must be a separate element
    // and never the one already in the table.
    RemoveDefine(name);
    mDefines[ToUpperW(name)] = value;
}

void DescParserW::RemoveDefine(const std::u16string& name) {
    auto it = mDefines.find(ToUpperW(name));
    if (it == mDefines.end()) return;
    delete it->second;
    mDefines.erase(it);
}

bool DescParserW::DereferenceError(const std::u16string& name) {
    return Error(u"Unable to Dereference \"" + name + u"\"");
}

bool DescParserW::EndCommand(CommandState& state) {
    // With nothing collected the state is left as it is, so stray separators cost nothing.
    if (mCommandText.empty()) return true;
    if (!RunCommand(mCommandText)) return false;
    mCommandText.clear();
    state.Reset();
    return true;
}

bool DescParserW::ParseFile(const std::string& path) {
    // Emptied before the file is opened, so that a failed open leaves no message; FontData::Load
    // tells the two kinds of failure apart by this.
    mErrorText.clear();
    mCommandLine = 0;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        GetLog()->Write("error load font file %s", path.c_str());
        return false;
    }
    bool wide = false;
    const std::u16string units = DecodeText(bytes, wide);
    const bool ok = RunCommands(units, wide);
    mCommandText.clear();
    // The line number is gone once this returns. A subclass that wants it for a report has to take
    // it in Error, while the command is still running.
    mCommandLine = 0;
    return ok;
}

bool DescParserW::RunCommands(const std::u16string& units, bool wide) {
    CommandState state;
    size_t i = 0;
    while (i < units.size()) {
        const char16_t ch = units[i];
        // Tested before comments and quotes, so the mark ends a pending command even in the middle
        // of either.
        if (wide && ch == 0xFFFF) {
            ++i;
            if (!EndCommand(state)) return false;
            continue;
        }
        // Carriage returns are dropped wherever they stand, so CR LF reads as a single line end
        // and only LF counts lines.
        if (ch == 13) {
            ++i;
            continue;
        }
        if (state.comment) {
            ++i;
            state.SkipComment(ch);
            continue;
        }
        if (state.atLineStart) {
            const auto start = state.AtLineStart(ch, (mFlags & kFirstColumnEndsCommand) != 0, mCommandText.empty());
            if (start == CommandState::kTaken) {
                ++i;
                continue;
            }
            if (start == CommandState::kEndsCommand) {
                // This character opens the next command: it is read again with fresh state.
                if (!EndCommand(state)) return false;
                continue;
            }
        }
        ++i;
        if (!AddCommandChar(state, ch)) return false;
    }
    // The last command needs no terminator: the end of the text runs whatever has been collected.
    return EndCommand(state);
}

bool DescParserW::AddCommandChar(CommandState& state, char16_t ch) {
    if (ch == 10) state.NewLine();
    if (state.escape) {
        state.escape = false;
        if (mCommandText.empty()) mCommandLine = state.lines + 1;
        // The backslash stays in the text because Tokenize reads the escape again and drops it
        // there. At this stage the escape only keeps an escaped quote from closing the string.
        mCommandText += u'\\';
        mCommandText += ch;
        return true;
    }
    const bool quoted = state.singleQuote || state.doubleQuote;
    if (quoted && ch == u'\\') {
        state.escape = true;
        return true;
    }
    // A quote of one kind inside the other is ordinary text, and a ';' inside either does not end
    // the command.
    if (ch == u'\'' && !state.doubleQuote) {
        state.singleQuote = !state.singleQuote;
    } else if (ch == u'"' && !state.singleQuote) {
        state.doubleQuote = !state.doubleQuote;
    } else if (ch == u';' && !quoted && (mFlags & kSemicolonEndsCommand)) {
        return EndCommand(state);
    }
    if (mCommandText.empty()) mCommandLine = state.lines + 1;
    mCommandText += ch;
    return true;
}

bool DescParserW::RunCommand(const std::u16string& text) {
    // The elements live only for this call and are deleted on return, so HandleCommand must copy
    // whatever it wants to keep.
    ListDataElement elements;
    if (!Tokenize(text, elements, false)) return false;
    // Text made up only of separators yields no element and counts as success.
    if (elements.mItems.empty()) return true;
    if (elements.mItems[0]->IsList()) return Error(u"Missing Command");
    return HandleCommand(elements);
}

bool DescParserW::Tokenize(const std::u16string& text, ListDataElement& target, bool inList, size_t* position) {
    // Counts the Tokenize calls now on this thread's stack; the guard takes one off again on each
    // way out, errors included.
    static thread_local int depth = 0;
    struct DepthGuard {
        DepthGuard() { ++depth; }
        ~DepthGuard() { --depth; }
    } guard;

    size_t start = 0;
    // A nested call advances the caller's own position, so after the ')' the outer call goes on
    // right behind the list.
    size_t& pos = position ? *position : start;
    // The token being built, already owned by target; null means the next character starts a new
    // one.
    SingleDataElementW* token = nullptr;
    bool escape = false, singleQuote = false, doubleQuote = false;
    auto append = [&](char16_t c) {
        if (!token) {
            token = new SingleDataElementW();
            target.mItems.push_back(token);
        }
        token->mText += c;
    };

    while (pos < text.size()) {
        const char16_t ch = text[pos++];
        if (escape) {
            escape = false;
            append(ch);
            continue;
        }
        if (ch == u'\\') {
            escape = true;
            continue;
        }
        if (ch == u'\'' && !doubleQuote) {
            singleQuote = !singleQuote;
            // Quotes go into the token. A doubled quote closes and reopens the string with no
            // separator between, so 'it''s' stays one token.
            append(ch);
            continue;
        }
        if (ch == u'"' && !singleQuote) {
            doubleQuote = !doubleQuote;
            append(ch);
            continue;
        }
        if (singleQuote || doubleQuote) {
            append(ch);
            continue;
        }
        if (ch == u')') {
            if (inList) return true;
            return Error(u"Unexpected List End");
        }
        if (ch == u'(') {
            // The outermost call counts as 1, so 63 lists can be open at once and one more '('
            // fails. So does a '(' directly behind a word, as in a(b).
            if (token || depth >= kMaxNesting) return Error(u"Unexpected List Start");
            auto* list = new ListDataElement();
            if (!Tokenize(text, *list, true, &pos)) {
                // The list has not been handed to target yet, so it must be deleted here, along
                // with what was read into it.
                delete list;
                return false;
            }
            target.mItems.push_back(list);
            continue;
        }
        if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u',') {
            // A comma separates just as a blank does, and a run of separators makes no empty
            // element: "a, b" and "a b" read alike.
            token = nullptr;
            continue;
        }
        append(ch);
    }
    // Quotes are checked before the list, since an open quote swallows the ')' that would have
    // closed it.
    if (singleQuote) return Error(u"Unterminated Single Quotes");
    if (doubleQuote) return Error(u"Unterminated Double Quotes");
    if (inList) return Error(u"Unterminated List");
    return true;
}

bool DescParserW::Resolve(const ListDataElement& source, ListDataElement& target) {
    // source must not be target, as this would delete the items to be read. After a failure target
    // holds what was resolved so far.
    target.Clear();
    for (const DataElement* item : source.mItems) {
        if (item->IsList()) {
            auto* list = new ListDataElement();
            // Handed over before it is filled, so target frees the partial list if the inner call
            // fails.
            target.mItems.push_back(list);
            if (!Resolve(*static_cast<const ListDataElement*>(item), *list)) return false;
            continue;
        }
        const std::u16string& text = static_cast<const SingleDataElementW*>(item)->mText;
        if (!text.empty() && IsQuote(text[0])) {
            target.mItems.push_back(new SingleDataElementW(Unquote(text)));
        } else if (IsLiteralToken(text)) {
            target.mItems.push_back(new SingleDataElementW(text));
        } else if (const DataElement* define = GetDefine(text)) {
            // The definition is copied as stored, without another look-up. With W defined as (1
            // 2), the list (W 'a' 3) becomes ((1, 2), a, 3).
            target.mItems.push_back(define->Duplicate());
        } else {
            return DereferenceError(text);
        }
    }
    return true;
}

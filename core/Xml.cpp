#include "core/Xml.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/File.h"
#include "core/Log.h"
#include "core/TextUtils.h"

TiXmlDocument* gSharedXmlDocument = nullptr;

namespace {

// TinyXML steps over a multi-byte UTF-8 character whole (up to four bytes) even when the
// text ends inside it, and then goes on reading past the terminating zero into whatever
// memory follows. So the parser gets a copy of the text that ends at its first zero byte
// and is followed by more zero bytes than such a step can cross. Line ends become "\n" on
// the way, as TinyXML's own file loader does.
constexpr size_t kParserOverrun = 8;

// The largest description read: the largest shipped one is a few tens of kilobytes, and
// a file hundreds of times that size is no description but a broken (or hostile) file,
// whose objects, pictures and log lines would keep a load busy for minutes.
constexpr int32_t kLargestXmlFile = 8 << 20;

// Skips from i past the first occurrence of end; the text's length when it never comes.
size_t SkipPast(const std::vector<char>& text, size_t i, const char* end) {
    const size_t n = std::strlen(end);
    for (; i + n <= text.size(); ++i)
        if (std::memcmp(text.data() + i, end, n) == 0) return i + n;
    return text.size();
}

bool StartsWith(const std::vector<char>& text, size_t i, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return i + n <= text.size() && std::memcmp(text.data() + i, prefix, n) == 0;
}

// TinyXML reads an element's children by recursion, one level of the stack per level of
// nesting, so a document nested deep enough overflows the stack. This walks the text as
// the parser will, counting open elements, and gives the 1-based line of the first element
// deeper than the bound, or 0 when none is. It may count an element the parser would
// refuse anyway; it never misses one that the parser would descend into: an element opens
// at '<' followed by a letter, '_' or a byte from 127 up (the parser takes those for
// letters); comments, character data, declarations and other "<!" and "<?" nodes nest
// nothing; quoted attribute values may hold '>' and "/>".
int FindTooDeepElement(const std::vector<char>& text, int deepest) {
    int depth = 0;
    int line = 1;
    size_t i = 0;
    const auto countLines = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < text.size(); ++k)
            if (text[k] == '\n') ++line;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c != '<') {
            if (c == '\n') ++line;
            ++i;
            continue;
        }
        size_t end = i + 1;
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (StartsWith(text, i, "<!--")) {
            end = SkipPast(text, i + 4, "-->");
        } else if (StartsWith(text, i, "<![CDATA[")) {
            end = SkipPast(text, i + 9, "]]>");
        } else if (next == '/') {
            end = SkipPast(text, i + 2, ">");
            if (depth > 0) --depth;
        } else if (std::isalpha(next) || next == '_' || next >= 0x7F) {
            // An element's start tag: it ends at the first '>' outside quotes.
            char quote = 0;
            for (end = i + 1; end < text.size(); ++end) {
                const char t = text[end];
                if (quote) {
                    if (t == quote) quote = 0;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '>') {
                    break;
                }
            }
            const bool empty = end < text.size() && text[end - 1] == '/';
            if (end < text.size()) ++end;
            if (!empty && ++depth > deepest) return line;
        } else {
            // "<?...>", "<!DOCTYPE ...>" and anything else the parser keeps as an unknown node.
            end = SkipPast(text, i + 1, ">");
        }
        countLines(i, end);
        i = end;
    }
    return 0;
}

bool ParseXmlBytes(TiXmlDocument& doc, const std::vector<char>& bytes, int& tooDeepLine) {
    std::vector<char> text;
    text.reserve(bytes.size() + kParserOverrun);
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            text.push_back(bytes[i]);
        }
    }
    tooDeepLine = FindTooDeepElement(text, kDeepestXmlNesting);
    if (tooDeepLine > 0) return false;
    text.insert(text.end(), kParserOverrun, '\0');
    doc.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

}  // namespace

TiXmlElement* LoadXmlDocument(const std::string& path, TiXmlDocument*& doc) {
    doc = new TiXmlDocument(path);
    TFile file(path.c_str(), "rb");
    bool loaded = false;
    int tooDeepLine = 0;
    int32_t tooLarge = 0;
    if (file.IsOpen() && file.GetSize() > kLargestXmlFile) {
        tooLarge = file.GetSize();
    } else if (file.IsOpen()) {
        const int32_t size = file.GetSize();
        std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (size >= 0 && (size == 0 || file.Read(bytes.data(), size) == 1))
            loaded = ParseXmlBytes(*doc, bytes, tooDeepLine);
        else
            doc->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    } else {
        doc->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    }
    if (loaded) return doc->RootElement();
    // A file refused for its size or nesting is there and may even be well formed: its one
    // line says why it was refused. A file missing or malformed gets the two lines every
    // reader's failure has always had.
    if (tooLarge > 0) {
        const std::string size = tooLarge == TFile::kLargestSize ? FormatString("%d bytes or more", tooLarge)
                                                                 : FormatString("%d bytes", tooLarge);
        GetLog()->Write("description %s refused: it is %s, larger than any description (%d bytes)", path.c_str(),
                        size.c_str(), kLargestXmlFile);
    } else if (tooDeepLine > 0) {
        GetLog()->Write("description %s refused: its elements nest deeper than %d levels, from line %d",
                        path.c_str(), kDeepestXmlNesting, tooDeepLine);
    } else {
        GetLog()->Write("File not found %s error=%s line = %d", path.c_str(), doc->ErrorDesc(), doc->ErrorRow() + 1);
        GetLog()->Write("File not found %s ", path.c_str());
    }
    delete doc;
    doc = nullptr;
    return nullptr;
}

TiXmlElement* LoadXml(const std::string& path) {
    ReleaseSharedXml();
    return LoadXmlDocument(path, gSharedXmlDocument);
}

void ReleaseSharedXml() {
    delete gSharedXmlDocument;
    gSharedXmlDocument = nullptr;
}

std::string GetXmlString(const TiXmlElement* element, const char* name, const std::string& def) {
    if (!element || !name) return def;
    const char* value = element->Attribute(name);
    return value ? std::string(value) : def;
}

namespace {
// The text of name, else of alt; "" when both are absent or empty.
std::string NumberText(const TiXmlElement* element, const char* name, const char* alt) {
    std::string text = GetXmlString(element, name);
    if (text.empty() && alt && *alt) text = GetXmlString(element, alt);
    return text;
}
}  // namespace

int GetXmlInt(const TiXmlElement* element, const char* name, int def, const char* alt) {
    std::string text = NumberText(element, name, alt);
    return text.empty() ? def : std::atoi(text.c_str());
}

int GetXmlPlace(const TiXmlElement* element, const char* name, int def) {
    const std::string text = NumberText(element, name, nullptr);
    if (text.empty()) return def;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < -kFarthestXmlPlace) return -kFarthestXmlPlace;
    if (value > kFarthestXmlPlace) return kFarthestXmlPlace;
    return static_cast<int>(value);
}

float GetXmlFloat(const TiXmlElement* element, const char* name, float def, const char* alt) {
    std::string text = NumberText(element, name, alt);
    return text.empty() ? def : static_cast<float>(std::atof(text.c_str()));
}

bool GetXmlBool(const TiXmlElement* element, const char* name, bool def, const char* alt) {
    std::string text = NumberText(element, name, alt);
    if (text.empty()) return def;
    return text == "1" || text == "true";
}

int ScanInts(const char* text, const char* sep, int* out, int count) {
    const char* p = text;
    int read = 0;
    while (read < count) {
        if (read > 0) {
            // Like scanf: a blank in the separator matches any run of blanks, anything else itself.
            for (const char* s = sep; *s; ++s) {
                if (std::isspace(static_cast<unsigned char>(*s))) {
                    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
                } else if (*p == *s) {
                    ++p;
                } else {
                    return read;
                }
            }
        }
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p) return read;
        out[read++] = static_cast<int>(value);
        p = end;
    }
    return read;
}

bool GetXmlRect(const TiXmlElement* element, const char* name, int out[4], const char* sep) {
    std::string text = GetXmlString(element, name);
    if (text.empty()) return false;
    return ScanInts(text.c_str(), sep ? sep : "", out, 4) == 4;
}

ColorF GetXmlColor(const TiXmlElement* element, const char* name, const ColorF& def) {
    std::string text = GetXmlString(element, name);
    if (text.empty()) return def;
    int v[4] = {0, 0, 0, 0};
    if (ScanInts(text.c_str(), ".", v, 4) == 4) return ColorF{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text.c_str(), &end, 16);
    if (end == text.c_str()) return def;
    uint32_t value = static_cast<uint32_t>(parsed);
    ColorF color;
    color.b = (value & 0xFF) / 255.0f;
    color.g = ((value >> 8) & 0xFF) / 255.0f;
    color.r = ((value >> 16) & 0xFF) / 255.0f;
    color.a = (value >> 24) ? (value >> 24) / 255.0f : 1.0f;
    return color;
}

void GetXmlList(const TiXmlElement* element, const char* name, char sep, std::vector<std::string>& out) {
    SplitString(GetXmlString(element, name).c_str(), sep, out);
}

std::string GetXmlText(const TiXmlElement* element) {
    if (!element) return std::string();
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText()) return std::string();
    return first->Value();
}

void GetXmlChildren(const TiXmlElement* element, const char* name, std::vector<TiXmlElement*>& out) {
    if (!element || !name) return;
    for (const TiXmlElement* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        out.push_back(const_cast<TiXmlElement*>(child));
}

namespace {
// Calls add(x text, y text) for every "x,y" piece of the ';'-separated attribute.
template <typename Add>
void ForEachPair(const TiXmlElement* element, const char* name, Add add) {
    std::vector<std::string> pieces;
    SplitString(GetXmlString(element, name).c_str(), ';', pieces);
    std::vector<std::string> parts;
    for (const std::string& piece : pieces) {
        SplitString(piece.c_str(), ',', parts);
        if (parts.size() >= 2) add(parts[0], parts[1]);
    }
}
}  // namespace

void GetXmlPoints(const TiXmlElement* element, const char* name, std::vector<IntPoint>& out) {
    ForEachPair(element, name, [&out](const std::string& x, const std::string& y) {
        out.push_back(IntPoint{std::atoi(x.c_str()), std::atoi(y.c_str())});
    });
}

void GetXmlFloatPairs(const TiXmlElement* element, const char* name, std::vector<FloatPair>& out) {
    ForEachPair(element, name, [&out](const std::string& x, const std::string& y) {
        out.push_back(FloatPair{static_cast<float>(std::atof(x.c_str())), static_cast<float>(std::atof(y.c_str()))});
    });
}

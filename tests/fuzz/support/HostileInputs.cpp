#include "HostileInputs.h"

#include <algorithm>
#include <cstring>

namespace fuzzsupport {

namespace {

constexpr int kDeepLevels = 40000;

enum class SeedKind { kXml, kIni, kText, kBinary };

// Where the document starts: harnesses whose first byte picks a reader keep it in front.
size_t XmlStart(const std::string& seed) {
    const size_t lt = seed.find('<');
    return lt != std::string::npos && lt <= 4 ? lt : std::string::npos;
}

SeedKind KindOf(const std::string& seed) {
    if (XmlStart(seed) != std::string::npos) return SeedKind::kXml;
    const size_t probe = std::min<size_t>(seed.size(), 4096);
    size_t printable = 0;
    for (size_t i = 0; i < probe; ++i) {
        const unsigned char c = static_cast<unsigned char>(seed[i]);
        if (c == '\n' || c == '\r' || c == '\t' || (c >= 32 && c < 127)) ++printable;
    }
    if (probe == 0 || printable * 10 < probe * 9) return SeedKind::kBinary;
    return seed.find('[') != std::string::npos && seed.find('=') != std::string::npos ? SeedKind::kIni
                                                                                      : SeedKind::kText;
}

// text repeated until it is `size` bytes long (cut there).
std::string Grow(const std::string& text, size_t size) {
    if (text.empty()) return std::string(size, 'x');
    std::string out;
    out.reserve(size);
    while (out.size() < size) out.append(text, 0, std::min(text.size(), size - out.size()));
    return out;
}

// Every attribute value of the XML grown to share `total` bytes: picture names, ids and
// numbers of megabytes.
std::string GrowXmlValues(const std::string& seed, size_t total) {
    std::vector<std::pair<size_t, size_t>> values;  // start, length of each quoted value
    bool inTag = false;
    for (size_t i = 0; i < seed.size(); ++i) {
        const char c = seed[i];
        if (!inTag) {
            if (c == '<' && i + 1 < seed.size() && seed[i + 1] != '!' && seed[i + 1] != '?') inTag = true;
            continue;
        }
        if (c == '>') {
            inTag = false;
        } else if (c == '"' || c == '\'') {
            const size_t end = seed.find(c, i + 1);
            if (end == std::string::npos) break;
            values.emplace_back(i + 1, end - i - 1);
            i = end;
        }
    }
    if (values.empty()) return std::string();
    const size_t each = std::max<size_t>(total / values.size(), 64);
    std::string out;
    size_t at = 0;
    for (const auto& [start, length] : values) {
        out.append(seed, at, start - at);
        out += Grow(seed.substr(start, length), each);
        at = start + length;
    }
    out.append(seed, at, std::string::npos);
    return out;
}

// The root's content copied until the document is `size` bytes: thousands of objects,
// entries or frames where the seed had a few.
std::string RepeatXmlContent(const std::string& seed, size_t size) {
    const size_t start = XmlStart(seed);
    size_t open = seed.find('<', start);
    // The root is the first element that is not a declaration, comment or doctype.
    while (open != std::string::npos && open + 1 < seed.size() && (seed[open + 1] == '?' || seed[open + 1] == '!'))
        open = seed.find('<', open + 1);
    if (open == std::string::npos) return std::string();
    const size_t rootEnd = seed.find('>', open);
    const size_t close = seed.rfind("</");
    if (rootEnd == std::string::npos || close == std::string::npos || close <= rootEnd) return std::string();
    const std::string content = seed.substr(rootEnd + 1, close - rootEnd - 1);
    if (content.empty()) return std::string();
    const std::string head = seed.substr(0, rootEnd + 1);
    const std::string tail = seed.substr(close);
    return head + Grow(content, size - std::min(size, head.size() + tail.size())) + tail;
}

// Every "key=value" line's value grown to share `total` bytes.
std::string GrowLineValues(const std::string& seed, size_t total) {
    std::vector<std::string> lines;
    size_t valued = 0;
    for (size_t at = 0; at <= seed.size();) {
        size_t end = seed.find('\n', at);
        if (end == std::string::npos) end = seed.size();
        lines.push_back(seed.substr(at, end - at));
        if (lines.back().find('=') != std::string::npos) ++valued;
        at = end + 1;
    }
    if (valued == 0) return std::string();
    const size_t each = std::max<size_t>(total / valued, 64);
    std::string out;
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            out += line;
        else
            out += line.substr(0, eq + 1) + Grow(line.substr(eq + 1), each);
        out += '\n';
    }
    return out;
}

std::string Nested(const char* open, const char* close, int levels) {
    std::string out;
    out.reserve((std::strlen(open) + std::strlen(close)) * static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) out += open;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
}

}  // namespace

std::vector<HostileInput> MakeHostileInputs(const std::vector<std::string>& seeds, size_t largest) {
    std::vector<HostileInput> inputs;
    auto add = [&inputs](const std::string& name, std::string bytes) {
        if (!bytes.empty()) inputs.push_back(HostileInput{name, std::move(bytes)});
    };
    // Deep nesting, the same for every harness; harnesses that pick a reader by the first
    // byte get it once for each of a few first bytes.
    for (const char* first : {"", "\x01", "\x02"}) {
        const std::string f = first;
        const std::string label = f.empty() ? "" : " after byte " + std::to_string(static_cast<int>(f[0]));
        add("XML " + std::to_string(kDeepLevels) + " elements deep" + label,
            f + "<?xml version=\"1.0\"?>" + Nested("<object type=\"image\">", "</object>", kDeepLevels));
        add("200000 nested parentheses" + label, f + "Define A " + Nested("(", ")", 200000) + ";");
        add("200000 nested brackets" + label, f + "[Main]\nX=" + Nested("[", "]", 200000) + "\n");
    }
    // Just inside the XML bound: scene objects nested as deep as a room may hold them, so
    // that every reader walking an object tree (loading, binding, finding, saving) recurses
    // that far.
    const std::string object = "<object id=\"o\" type=\"image\" name=\"rooms/map/cloud\">";
    add("room with objects nested 250 deep",
        "<room><Common name=\"deep\"/><Objects>" + Nested(object.c_str(), "</object>", 250) + "</Objects></room>");
    // The largest seed of each kind, grown.
    std::vector<const std::string*> chosen(4, nullptr);
    for (const std::string& seed : seeds) {
        const std::string*& slot = chosen[static_cast<size_t>(KindOf(seed))];
        if (!slot || seed.size() > slot->size()) slot = &seed;
    }
    const std::string mb = std::to_string(largest >> 20) + " MB";
    if (const std::string* xml = chosen[static_cast<size_t>(SeedKind::kXml)]) {
        add("XML with every attribute value grown, " + mb + " in all", GrowXmlValues(*xml, largest));
        add("XML with its root's content repeated to " + mb, RepeatXmlContent(*xml, largest));
    }
    for (SeedKind kind : {SeedKind::kIni, SeedKind::kText}) {
        if (const std::string* text = chosen[static_cast<size_t>(kind)]) {
            const std::string what = kind == SeedKind::kIni ? "INI" : "text";
            add(what + " with every value grown, " + mb + " in all", GrowLineValues(*text, largest));
            add(what + " repeated to " + mb, Grow(*text + "\n", largest));
        }
    }
    if (const std::string* binary = chosen[static_cast<size_t>(SeedKind::kBinary)]) {
        add("binary seed repeated to " + mb, Grow(*binary, largest));
        add("binary seed followed by " + mb + " of 0xFF", *binary + std::string(largest, '\xFF'));
    }
    return inputs;
}

}  // namespace fuzzsupport

/*
 * Converts between byte strings, UTF-8 and UTF-16, takes paths apart and joins them, and parses
 * and formats numbers and text. The helpers in the unnamed namespace hold the shared rules:
 * DecodeUtf8 and AppendUtf8 handle one character each for the two Unicode conversions, the parser
 * templates serve both character widths, and LastSeparator lets the path functions accept either
 * slash. No state is kept between calls. Most functions return a new string, but TrimSpaces writes
 * into the caller's buffer, and SplitString and the parsers fill an out argument.
 */
#include "core/TextUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Position of the later of the last '/' and the last '\\', or npos.
size_t LastSeparator(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t back = path.rfind('\\');
    // npos is the largest size_t, so it has to be sorted out before the comparison, or a missing
    // separator would win.
    if (slash == std::string::npos) return back;
    if (back == std::string::npos) return slash;
    return slash > back ? slash : back;
}

// Only the colon at index 1 is tested, whatever character stands before it.
bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

// Appends the UTF-8 form of a code point, unless it would pass the byte limit.
bool AppendUtf8(std::string& out, uint32_t cp) {
    char buf[4];
    size_t n;
    if (cp < 0x80) {
        buf[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        buf[0] = char(0xC0 | (cp >> 6));
        buf[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        // For example U+20AC: the top four bits give E2, the middle six 82 and the low six AC.
        buf[0] = char(0xE0 | (cp >> 12));
        buf[1] = char(0x80 | ((cp >> 6) & 0x3F));
        buf[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        buf[0] = char(0xF0 | (cp >> 18));
        buf[1] = char(0x80 | ((cp >> 12) & 0x3F));
        buf[2] = char(0x80 | ((cp >> 6) & 0x3F));
        buf[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    // The limit is tested for the whole sequence before anything is appended, so the output cannot
    // end inside a character.
    if (out.size() + n > kMaxUtf8Bytes) return false;
    out.append(buf, n);
    return true;
}

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there do not form one (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& cp) {
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t len;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out as lead bytes because they could only start overlong forms of values
    // below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
        // After E0 a second byte below A0 would encode a value under 0x800, an overlong form;
        // after ED one above 9F would encode a surrogate.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
        // After F0 a second byte below 90 would encode a value under 0x10000; after F4 one above
        // 8F would pass U+10FFFF.
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read. The caller
    // keeps i inside the text, so the subtraction cannot wrap.
    if (text.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        uint8_t b = byte(i + k);
        uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        // Each following byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

template <typename Char>
bool ParseIntT(const std::basic_string<Char>& text, int& out) {
    // Set first, so that each failing return below leaves 0 behind.
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative) i = 1;
    bool hex = false;
    // Unsigned so that overflow wraps without being undefined.
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        Char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = uint32_t(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = uint32_t(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = uint32_t(c - 'A' + 10);
        } else if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
            // The x counts at index 1 alone and after nothing but a zero or the sign: "0x1F" gives
            // 31 and "-x1F" gives -31, while "-0x1F" fails because its x is at index 2.
            hex = true;
            continue;
        } else {
            return false;
        }
        value = value * (hex ? 16u : 10u) + digit;
    }
    // Negating the unsigned value lets "-2147483648" through: 0x80000000 is its own negative and
    // converts to the lowest int.
    if (negative) value = 0u - value;
    out = int32_t(value);
    return true;
}

// Whole digits build up by tens, then each fraction digit is added with a weight that shrinks
// tenfold. "-2.5" goes 2, then 2 + 5 * 0.1, and the sign is applied at the end.
template <typename Char>
bool ParseFloatT(const std::basic_string<Char>& text, float& out) {
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative) i = 1;
    float value = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        Char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + float(c - '0');
    }
    // Just one '.' is skipped; a second one fails the digit test in the loop below.
    if (i < text.size()) ++i;  // the '.'
    float scale = 0.1f;
    for (; i < text.size(); ++i) {
        Char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value + float(c - '0') * scale;
        scale = scale / 10;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

std::u16string WidenBytes(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // The step through uint8_t keeps a byte above 0x7F from being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (char c : text) out.push_back(char16_t(uint8_t(c)));
    return out;
}

std::string WideToNarrow(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0xFF) return std::string();
        out.push_back(char(c));
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementChar;
        }
        if (!AppendUtf8(out, cp)) break;
    }
    return out;
}

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp;
        size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            // DecodeUtf8 may have left a partial value in cp, so it is overwritten. Moving on by a
            // single byte gives the following bytes their own chance: C3 41 becomes U+FFFD and
            // then 'A'.
            cp = kReplacementChar;
            len = 1;
        }
        size_t units = cp >= 0x10000 ? 2 : 1;
        if (out.size() + units > kMaxUtf16Units) break;
        if (units == 2) {
            // The reverse of the pairing in WideToUtf8: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give D83D and lower ten DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::u16string ToUpperW(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return out;
}

bool StrEquals(const char* a, const char* b) {
    // With at least one null, comparing the pointers is true just when both are null, and strcmp
    // is never handed a null.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

// The text must be writable. The result points into the same buffer, past any leading spaces, so
// it may differ from the pointer the caller has to free.
char* TrimSpaces(char* text) {
    if (!text || !*text) return text;
    char* start = text;
    while (*start == ' ') ++start;
    if (!*start) return start;
    // start is at a character other than a space here, so the text is not empty and at least that
    // character is kept.
    char* end = start + std::strlen(start) - 1;
    while (end > start && *end == ' ') *end-- = '\0';
    return start;
}

int SplitString(const char* text, char sep, std::vector<std::string>& out) {
    out.clear();
    if (!text) return 0;
    const char* piece = text;
    // Each round handles one piece, the last one ending at the terminator. " a ;; b" cut at ';'
    // has the pieces " a ", "" and " b"; "a" and "b" are kept and 2 is returned.
    while (true) {
        const char* cut = piece;
        while (*cut && *cut != sep) ++cut;
        const char* first = piece;
        const char* last = cut;
        while (first < last && *first == ' ') ++first;
        while (last > first && last[-1] == ' ') --last;
        if (first < last) out.emplace_back(first, last);
        if (!*cut) break;
        piece = cut + 1;
    }
    return int(out.size());
}

std::string GetDirectory(const std::string& path, bool withSeparator) {
    size_t s = LastSeparator(path);
    if (s == std::string::npos) return std::string();
    return path.substr(0, withSeparator ? s + 1 : s);
}

std::string GetFileBaseName(const std::string& path) {
    size_t s = LastSeparator(path);
    size_t d = path.rfind('.');
    // A dot counts only behind the last separator, so "a.b/c" gives "c". The last dot is the one
    // that cuts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty name.
    if (d != std::string::npos && (s == std::string::npos || s < d)) {
        size_t from = s == std::string::npos ? 0 : s + 1;
        return path.substr(from, d - from);
    }
    if (s == std::string::npos) return path;
    return path.substr(s + 1);
}

std::string JoinPath(const std::string& relative, const std::string& base) {
    if (HasDrive(relative)) return relative;

    char sep = '/';
    // One backslash in either path makes the whole result use backslashes; the loop at the end
    // converts the others.
    if (relative.find('\\') != std::string::npos || base.find('\\') != std::string::npos) sep = '\\';
    const char other = sep == '/' ? '\\' : '/';

    std::string dir = base;
    std::string drive;
    // The drive is set aside so that ".." segments cannot remove it.
    if (HasDrive(dir)) {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    if (!dir.empty() && !IsSeparator(dir.back())) dir += sep;

    // Resolve the leading "." and ".." segments against dir; the rest stays as written.
    std::string rest = relative;
    // Base "a/b" with "../x/y.png": dir "a/b/" shrinks to "a/", then takes "x/" and the loop ends,
    // giving "a/x/y.png". Once dir is used up the remaining segments stay in rest, so base "a"
    // with "../../x" gives "../x".
    while (!dir.empty()) {
        size_t cut = rest.find_first_of("/\\");
        if (cut == std::string::npos) break;
        std::string segment = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (segment == "..") {
            // dir ends with a separator here; its last component sits just before it.
            size_t end = dir.size() - 1;
            // With a lone separator in dir, end is 0 and end - 1 would wrap, hence the separate
            // case.
            size_t prev = end == 0 ? std::string::npos : dir.find_last_of("/\\", end - 1);
            size_t begin = prev == std::string::npos ? 0 : prev + 1;
            // A ".." at the end of dir names no folder that could be taken off, so another one is
            // added: base ".." with "../x" gives "../../x".
            if (dir.compare(begin, end - begin, "..") == 0) {
                dir += "..";
                dir += sep;
            } else {
                dir.erase(begin);
            }
        } else if (segment.empty()) {
            // An empty segment means a leading separator, which restarts at the root and keeps the
            // drive: base "C:\\a" with "\\b\\c.txt" gives "C:\\b\\c.txt".
            dir.assign(1, sep);
            break;
        } else if (segment != ".") {
            dir += segment;
            dir += sep;
            break;
        }
    }

    std::string result = drive + dir + rest;
    for (char& c : result)
        if (c == other) c = sep;
    return result;
}

bool ParseInt(const std::string& text, int& out) { return ParseIntT(text, out); }

bool ParseIntW(const std::u16string& text, int& out) { return ParseIntT(text, out); }

bool ParseFloat(const std::string& text, float& out) { return ParseFloatT(text, out); }

bool ParseFloatW(const std::u16string& text, float& out) { return ParseFloatT(text, out); }

std::string FormatStringV(const char* format, va_list args) {
    if (!format) return std::string();
    // Most texts are short: one pass into a stack buffer.
    char small[161];
    va_list copy;
    // vsnprintf uses up the va_list it is given, so each of the two passes gets its own copy of
    // args.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // Up to 160 characters fit beside the terminator; a larger n means the text in small was cut.
    if (size_t(n) < sizeof(small)) return std::string(small, size_t(n));

    // vsnprintf reported the full length: format once more into a buffer that fits it.
    std::string out(size_t(n) + 1, '\0');
    va_copy(copy, args);
    int m = std::vsnprintf(&out[0], out.size(), format, copy);
    va_end(copy);
    if (m < 0) return std::string();
    // Drops the extra place that was needed for the terminator.
    out.resize(size_t(m) < out.size() ? size_t(m) : out.size() - 1);
    return out;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatStringV(format, args);
    va_end(args);
    return out;
}

std::string FormatThousands(int value) {
    if (value < 0) return std::string();
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in "1234567" before index 1
        // (six left) and index 4 (three left). The test on i keeps "123456" from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

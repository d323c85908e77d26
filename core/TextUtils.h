// Free helpers for narrow text (byte strings), wide text (16-bit characters), file paths,
// number parsing and formatting. Pure functions over strings: no files, no logging, no locale.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// Each byte becomes one wide character of the same value; no multi-byte decoding.
std::u16string WidenBytes(const std::string& text);
// Characters 0-255 become the byte of the same value; any character above 255 makes
// the whole result "".
std::string WideToNarrow(const std::u16string& text);

// UTF-16 to UTF-8. The output stops before the character that would take it past
// kMaxUtf8Bytes bytes. A lone surrogate is written as U+FFFD.
constexpr size_t kMaxUtf8Bytes = 15999;
std::string WideToUtf8(const std::u16string& text);
// UTF-8 to UTF-16. The output stops before the character that would take it past
// kMaxUtf16Units units (a surrogate pair is never split). Each byte that does not
// start a valid sequence becomes U+FFFD.
constexpr size_t kMaxUtf16Units = 9999;
std::u16string Utf8ToWide(const std::string& text);

// Only the ASCII letters change case.
std::string ToLower(const std::string& text);
std::u16string ToUpperW(const std::u16string& text);

// Byte-for-byte equality up to the first zero byte; a null text equals only a null text.
bool StrEquals(const char* a, const char* b);

// Skips leading ' ' and cuts trailing ' ' in place by writing zero bytes. Null stays null;
// a text of spaces only is left untouched and the result points at its terminator.
char* TrimSpaces(char* text);

// Cuts text at every sep, trims ' ' around each piece and keeps the non-empty pieces.
// out is emptied first; returns the number of pieces kept.
int SplitString(const char* text, char sep, std::vector<std::string>& out);

// The part before the last '/' or '\\' (with it when withSeparator); "" without one.
std::string GetDirectory(const std::string& path, bool withSeparator);
// The file name without its folder and without its last extension.
std::string GetFileBaseName(const std::string& path);
// Joins a path written relative to the folder base, resolving its leading "." and ".."
// segments; an absolute path with a drive letter is returned unchanged.
std::string JoinPath(const std::string& relative, const std::string& base);

// Decimal integer with an optional leading '-'; "0x"/"-x" at index 1 switches to
// hexadecimal. Wraps like 32-bit arithmetic. Bad text: out = 0, false.
bool ParseInt(const std::string& text, int& out);
bool ParseIntW(const std::u16string& text, int& out);
// Plain decimal number with an optional '-' and '.'; no exponent, no spaces.
// Bad text: out = 0, false.
bool ParseFloat(const std::string& text, float& out);
bool ParseFloatW(const std::u16string& text, float& out);

// printf into a std::string of whatever length the text needs; a format error gives "".
std::string FormatStringV(const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1234567 gives "1,234,567"; 0 gives "0"; a negative value gives "".
std::string FormatThousands(int value);

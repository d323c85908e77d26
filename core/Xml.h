// Loading of XML description files through the engine's file object, and the typed
// attribute readers every description reader takes its values through. Read only.
#pragma once

#include <string>
#include <vector>

#include "core/ValueTypes.h"

class TiXmlDocument;
class TiXmlElement;

// The document of the last LoadXml; the next LoadXml replaces it.
extern TiXmlDocument* gSharedXmlDocument;

// Elements nested deeper than this are refused before parsing, as a broken file: the
// parser descends one stack level per level, and no description comes near it.
constexpr int kDeepestXmlNesting = 256;

// Loads a new document into doc (null on failure) and returns its root element.
TiXmlElement* LoadXmlDocument(const std::string& path, TiXmlDocument*& doc);
// Loads into the shared document slot; the element lives until the next LoadXml.
TiXmlElement* LoadXml(const std::string& path);
// Deletes the shared document and clears the slot.
void ReleaseSharedXml();

// The attribute's text; def when the element is null or lacks the attribute.
std::string GetXmlString(const TiXmlElement* element, const char* name, const std::string& def = std::string());
// Numbers and booleans fall back to the alternative name when the first is absent or
// empty, then to def. Booleans are true only for "1" and "true".
int GetXmlInt(const TiXmlElement* element, const char* name, int def = 0, const char* alt = nullptr);
// A place, size or offset in pixels: like GetXmlInt, but cut to +-2^24, far past any
// screen, so that the sums a widget makes of its places never leave the integer range.
constexpr int kFarthestXmlPlace = 1 << 24;
int GetXmlPlace(const TiXmlElement* element, const char* name, int def = 0);
float GetXmlFloat(const TiXmlElement* element, const char* name, float def = 0.0f, const char* alt = nullptr);
bool GetXmlBool(const TiXmlElement* element, const char* name, bool def = false, const char* alt = nullptr);
// "r.g.b.a" in 0..255, or hexadecimal AARRGGBB / RRGGBB (no alpha byte means opaque).
// Text that is neither gives def.
ColorF GetXmlColor(const TiXmlElement* element, const char* name, const ColorF& def);
// Four integers joined by sep; true only when all four were read (out is filled as far
// as the numbers go, untouched for an absent attribute).
bool GetXmlRect(const TiXmlElement* element, const char* name, int out[4], const char* sep);
// Splits the attribute at sep (pieces trimmed of spaces, empty ones dropped); out is emptied first.
void GetXmlList(const TiXmlElement* element, const char* name, char sep, std::vector<std::string>& out);
// The element's text when its first child is text, else "".
std::string GetXmlText(const TiXmlElement* element);
// Appends every child element of that name, in document order.
void GetXmlChildren(const TiXmlElement* element, const char* name, std::vector<TiXmlElement*>& out);
// "x,y;x,y;..." appended to out; a piece without both numbers is skipped.
void GetXmlPoints(const TiXmlElement* element, const char* name, std::vector<IntPoint>& out);
void GetXmlFloatPairs(const TiXmlElement* element, const char* name, std::vector<FloatPair>& out);

// Reads up to count integers joined by sep, as sscanf("%d<sep>%d...") would; returns how
// many were read.
int ScanInts(const char* text, const char* sep, int* out, int count);

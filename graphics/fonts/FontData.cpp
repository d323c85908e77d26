/*
 * Builds a font's layers and per-character data by running the commands of a descriptor. Load
 * starts the base parser, which calls HandleCommand for each command; that finds the entry in
 * kCommands, checks the element count and runs the matching method. The methods turn their
 * elements into layers, texts and numbers through the argument readers, which consult the
 * definitions where names are allowed, and then write to the layer named. Order matters: a layer
 * must exist before a command names it, and it needs its image before its image map. The first
 * command that returns false ends the reading, and what was applied up to then stays.
 */
#include "graphics/fonts/FontData.h"

#include "core/Log.h"
#include "core/TextUtils.h"
#include "graphics/fonts/MyFont.h"

namespace {

// Gives null both for a missing element and for a list, so callers need one test for either.
const SingleDataElementW* AsSingle(const DataElement* e) {
    return e && !e->IsList() ? static_cast<const SingleDataElementW*>(e) : nullptr;
}

}  // namespace

// The high byte of next picks a table and the low byte an entry: 0x0416 is entry 0x16 of table 4.
// Tables exist only where a pair was set, and a missing one means no kerning.
int8_t CharData::Kerning(char16_t next) const {
    size_t table = size_t(next >> 8);
    if (table >= mKerning.size() || !mKerning[table]) return 0;
    return (*mKerning[table])[next & 0xFF];
}

// Only the low eight bits are kept and read back as signed, so -3 stays -3 while 200 comes back as
// -56.
void CharData::SetKerning(char16_t next, int32_t value) {
    size_t table = size_t(next >> 8);
    if (table >= mKerning.size()) mKerning.resize(table + 1);
    if (!mKerning[table]) {
        mKerning[table].reset(new std::array<int8_t, 256>);
        // A new array holds indeterminate values, and Kerning reads any entry once the table
        // exists, so pairs that were never set must be made 0.
        mKerning[table]->fill(0);
    }
    (*mKerning[table])[next & 0xFF] = int8_t(uint8_t(value & 0xFF));
}

// Members are copied by name, so a setting added to FontLayer has to be added here to carry over.
// mPages is not in the list: the new layer shares the image but starts without character data.
FontLayer::FontLayer(const FontLayer& o)
    : mOwner(o.mOwner),
      mRequiredTags(o.mRequiredTags),
      mExcludedTags(o.mExcludedTags),
      mColorMult(o.mColorMult),
      mColorAdd(o.mColorAdd),
      mImage(o.mImage),
      mDrawMode(o.mDrawMode),
      mOffsetX(o.mOffsetX),
      mOffsetY(o.mOffsetY),
      mSpacing(o.mSpacing),
      mMinPointSize(o.mMinPointSize),
      mMaxPointSize(o.mMaxPointSize),
      mPointSize(o.mPointSize),
      mAscent(o.mAscent),
      mAscentPadding(o.mAscentPadding),
      mHeight(o.mHeight),
      mLineSpacingOffset(o.mLineSpacingOffset),
      mBaseOrder(o.mBaseOrder) {}

// Null means that the whole page of 256 was never created. A result does not prove that this
// character was set, since its neighbours on the page come into being with it.
CharData* FontLayer::FindChar(char16_t c) const {
    const auto& page = mPages[c >> 8];
    return page ? &page[c & 0xFF] : nullptr;
}

// Creates the page on first use, so it suits writing; FindChar looks without allocating. The
// character 0x0416 is entry 0x16 of page 4.
CharData& FontLayer::GetChar(char16_t c) {
    auto& page = mPages[c >> 8];
    if (!page) page.reset(new CharData[kPageSize]);
    return page[c & 0xFF];
}

// Works the height out afresh from all pages, so it can also shrink. A character 20 high with an
// offset of 3 counts as 23, and the result is never below 0.
void FontLayer::UpdateHeight() {
    int32_t height = 0;
    for (const auto& page : mPages) {
        if (!page) continue;
        for (int i = 0; i < kPageSize; ++i) {
            // Both come from the descriptor: their sum wraps like 32-bit arithmetic.
            const int32_t h = int32_t(uint32_t(page[i].mH) + uint32_t(page[i].mOffsetY));
            if (h > height) height = h;
        }
    }
    mHeight = height;
}

// ---------------------------------------------------------------------------------------

const FontData::Command FontData::kCommands[] = {
    {u"Define", 3, &FontData::CmdDefine},
    {u"CreateHorzSpanRectList", 4, &FontData::CmdCreateHorzSpanRectList},
    {u"SetDefaultPointSize", 2, &FontData::CmdSetDefaultPointSize},
    {u"SetCharMap", 3, &FontData::CmdSetCharMap},
    {u"CreateLayer", 2, &FontData::CmdCreateLayer},
    {u"CreateLayerFrom", 3, &FontData::CmdCreateLayerFrom},
    {u"LayerRequireTags", 3, &FontData::CmdLayerRequireTags},
    {u"LayerExcludeTags", 3, &FontData::CmdLayerExcludeTags},
    {u"LayerPointRange", 4, &FontData::CmdLayerPointRange},
    {u"LayerSetPointSize", 3, &FontData::CmdLayerSetPointSize},
    {u"LayerSetImage", 3, &FontData::CmdLayerSetImage},
    {u"LayerSetDrawMode", 3, &FontData::CmdLayerSetDrawMode},
    {u"LayerSetColorMult", 3, &FontData::CmdLayerSetColorMult},
    {u"LayerSetColorAdd", 3, &FontData::CmdLayerSetColorAdd},
    {u"LayerSetAscent", 3, &FontData::CmdLayerSetAscent},
    {u"LayerSetAscentPadding", 3, &FontData::CmdLayerSetAscentPadding},
    {u"LayerSetLineSpacingOffset", 3, &FontData::CmdLayerSetLineSpacingOffset},
    {u"LayerSetOffset", 3, &FontData::CmdLayerSetOffset},
    {u"LayerSetCharWidths", 4, &FontData::CmdLayerSetCharWidths},
    {u"LayerSetSpacing", 3, &FontData::CmdLayerSetSpacing},
    {u"LayerSetImageMap", 4, &FontData::CmdLayerSetImageMap},
    {u"LayerSetCharOffsets", 4, &FontData::CmdLayerSetCharOffsets},
    {u"LayerSetKerningPairs", 4, &FontData::CmdLayerSetKerningPairs},
    {u"LayerSetBaseOrder", 3, &FontData::CmdLayerSetBaseOrder},
    {u"LayerSetCharOrders", 4, &FontData::CmdLayerSetCharOrders},
};

FontData::FontData() {
    // Only ';' ends a command in this language, so one command may run over several lines, in the
    // first column or not.
    mFlags = kSemicolonEndsCommand;
    // Starts as the identity: a byte that SetCharMap never names maps to itself.
    for (size_t i = 0; i < mCharMap.size(); ++i) mCharMap[i] = uint8_t(i);
}

FontData::~FontData() {
    // mLayers is the owner. mLayerTable holds plain pointers and lacks a layer whose name was
    // already taken, so deleting through it would miss some.
    for (FontLayer* layer : mLayers) delete layer;
    mLayers.clear();
    mLayerTable.clear();
}

// False means only that the font was loaded before. A descriptor that fails still gives true, and
// mLoaded tells whether it was read to its end.
bool FontData::Load(const std::string& path) {
    if (mLoaded) return false;
    mCommandText.clear();
    // Set before parsing, because LoadLayerImage takes image names relative to this file's
    // directory while the commands run.
    mPath = path;
    mErrorLine = 0;
    mLoaded = ParseFile(path);
    // A file that cannot be opened was named in the log by the parser; one that cannot be
    // read leaves the font without glyphs, which text entries then refuse every key for.
    if (!mLoaded && !mErrorText.empty())
        GetLog()->Write("font file %s cannot be read: %s (the command on line %d)", path.c_str(),
                        WideToUtf8(mErrorText).c_str(), mErrorLine);
    return true;
}

bool FontData::Error(const std::u16string& message) {
    // ParseFile sets mCommandLine back to 0 before Load writes its log entry, so the line is saved
    // at the moment of the error.
    mErrorLine = mCommandLine;
    return DescParserW::Error(message);
}

bool FontData::HandleCommand(ListDataElement& elements) {
    const SingleDataElementW* name = AsSingle(elements.mItems.empty() ? nullptr : elements.mItems[0]);
    if (!name) return Error(u"Missing Command");
    const std::u16string upper = ToUpperW(name->mText);
    for (const Command& command : kCommands) {
        // Both sides are upper-cased, so command names match in either case.
        if (ToUpperW(command.name) != upper) continue;
        // The count includes the command name itself, so Define with its two arguments has 3. This
        // exact check is what allows the command methods to use a[1] up to a[3] without testing
        // the size; an entry's count must cover the highest index its method reads.
        if (elements.mItems.size() != command.elements) return Error(u"Invalid Number of Parameters");
        return (this->*command.run)(elements.mItems);
    }
    return Error(u"Unknown Command");
}

// --- argument readers -------------------------------------------------------------------

bool FontData::GetLayer(const DataElement* element, FontLayer*& out) {
    out = nullptr;
    const SingleDataElementW* single = AsSingle(element);
    if (!single) return false;
    // A layer is named directly, with no look-up among the definitions. The upper-cased key
    // matches the one AddLayer stores.
    auto it = mLayerTable.find(ToUpperW(single->mText));
    if (it == mLayerTable.end()) return Error(u"Undefined Layer");
    out = it->second;
    return true;
}

bool FontData::GetString(const DataElement* element, std::u16string& out) {
    out.clear();
    const SingleDataElementW* single = AsSingle(element);
    if (!single) return false;
    // A defined name gives its value, which has to be a single one. A word without a definition
    // stands for itself, where GetStringList would fail on it.
    if (const DataElement* define = GetDefine(single->mText)) {
        const SingleDataElementW* value = AsSingle(define);
        if (!value) return false;
        out = Unquote(value->mText);
        return true;
    }
    out = Unquote(single->mText);
    return true;
}

bool FontData::GetStringList(const DataElement* element, std::vector<std::u16string>& out) {
    out.clear();
    if (!element) return false;
    ListDataElement resolved;
    const ListDataElement* items = nullptr;
    if (element->IsList()) {
        const auto& list = *static_cast<const ListDataElement*>(element);
        const FlatList flat = ReadFlatList(list, out);
        // Both remaining outcomes are final: the texts are in out, or an undefined name has been
        // reported.
        if (flat != FlatList::kNotFlat) return flat == FlatList::kRead;
        // A list within the list, or a name standing for one: resolved as a whole, so
        // that what is reported, and in what order, is the same.
        if (!Resolve(list, resolved)) return false;
        // The inner list survives resolving, so the loop below empties out and fails. Resolving
        // first matters for the message: an undefined name anywhere in the list is reported as
        // such.
        items = &resolved;
    } else {
        const std::u16string& name = static_cast<const SingleDataElementW*>(element)->mText;
        const DataElement* define = GetDefine(name);
        if (!define) return DereferenceError(name);
        // A name has to stand for a list here; one defined as a single value is refused, not taken
        // as a list of one.
        if (!define->IsList()) return false;
        items = static_cast<const ListDataElement*>(define);
    }
    for (const DataElement* item : items->mItems) {
        const SingleDataElementW* single = AsSingle(item);
        if (!single) {
            out.clear();
            return false;
        }
        out.push_back(single->mText);
    }
    return true;
}

// kUndefined comes with the error already set. kNotFlat sets none and leaves the decision to the
// caller; in both cases out is empty again.
FontData::FlatList FontData::ReadFlatList(const ListDataElement& list, std::vector<std::u16string>& out) {
    // Most lists are of plain words and numbers: their texts are taken as resolving would
    // give them (a literal unquoted, a name as the word it was defined as), without building
    // the resolved copy first.
    out.reserve(list.mItems.size());
    for (const DataElement* item : list.mItems) {
        const SingleDataElementW* single = AsSingle(item);
        const std::u16string* text = single ? &single->mText : nullptr;
        if (!text) {
            out.clear();
            return FlatList::kNotFlat;
        }
        if (IsLiteralToken(*text)) {
            out.push_back(Unquote(*text));
            continue;
        }
        const DataElement* define = GetDefine(*text);
        if (!define) {
            out.clear();
            DereferenceError(*text);
            return FlatList::kUndefined;
        }
        const SingleDataElementW* value = AsSingle(define);
        if (!value) {
            out.clear();
            return FlatList::kNotFlat;
        }
        out.push_back(value->mText);
    }
    return FlatList::kRead;
}

// For lists whose items may be lists themselves, such as rectangles. out receives copies on either
// path, so it does not depend on the definition staying in the table.
bool FontData::GetList(const DataElement* element, ListDataElement& out) {
    out.Clear();
    if (!element) return false;
    if (element->IsList()) return Resolve(*static_cast<const ListDataElement*>(element), out);
    const DataElement* define = GetDefine(static_cast<const SingleDataElementW*>(element)->mText);
    if (!define || !define->IsList()) return false;
    out.Assign(*static_cast<const ListDataElement*>(define));
    return true;
}

bool FontData::GetIntList(const DataElement* element, std::vector<int32_t>& out) {
    return ParseList(element, out, &ParseIntW);
}

bool FontData::GetFloatList(const DataElement* element, std::vector<float>& out) {
    return ParseList(element, out, &ParseFloatW);
}

// The texts come from GetStringList, so names are already replaced by their values when the
// numbers are parsed.
template <typename T>
bool FontData::ParseList(const DataElement* element, std::vector<T>& out, bool (*parse)(const std::u16string&, T&)) {
    out.clear();
    std::vector<std::u16string> texts;
    if (!GetStringList(element, texts)) return false;
    for (const std::u16string& text : texts) {
        T value{};
        // The numbers before the first bad text stay in out.
        if (!parse(text, value)) return false;
        out.push_back(value);
    }
    return true;
}

// The number must be written out in the command: unlike GetIntList, this does not look names up.
// On failure out is 0.
bool FontData::GetInt(const DataElement* element, int32_t& out) {
    out = 0;
    const SingleDataElementW* single = AsSingle(element);
    int value = 0;
    if (!single || !ParseIntW(single->mText, value)) return false;
    out = value;
    return true;
}

bool FontData::GetLayerInt(const Args& a, FontLayer*& layer, int32_t& value) {
    // The number is not read when the layer is unknown, and value then stays unset, so callers
    // must leave before using it.
    return GetLayer(a[1], layer) && GetInt(a[2], value);
}

// --- definitions ------------------------------------------------------------------------

bool FontData::CmdDefine(const Args& a) {
    const SingleDataElementW* name = AsSingle(a[1]);
    // Resolve tests for literals before it looks up names, so a definition called 1a or 'a' could
    // never be reached through it.
    if (!name || IsLiteralToken(ToUpperW(name->mText))) return InvalidType();
    // The old value goes before the new one is read, so a definition cannot build on its earlier
    // self: "Define A (A 1);" fails on the inner A even if A was defined.
    RemoveDefine(name->mText);

    DataElement* value = nullptr;
    if (a[2]->IsList()) {
        auto* list = new ListDataElement();
        if (!Resolve(*static_cast<const ListDataElement*>(a[2]), *list)) {
            delete list;
            return false;
        }
        value = list;
    } else if (const DataElement* define = GetDefine(static_cast<const SingleDataElementW*>(a[2])->mText)) {
        // Copied, since the table deletes each entry on its own and two names must not share one
        // element.
        value = define->Duplicate();
    } else {
        // A word without a definition is kept as written, quotes included; GetString strips them
        // when it reads the value.
        value = a[2]->Duplicate();
    }
    // A list naming a definition holds a copy of it, so each such definition can be deeper
    // than the last; past the bound, copying or deleting one would run out of stack.
    if (NestingDepth(value) > kMaxNesting) {
        // A definition 64 levels deep is still accepted, but a list wrapped around it has 65 and
        // ends here.
        delete value;
        return Error(u"Definition Nested Too Deeply");
    }
    SetDefine(name->mText, value);
    return true;
}

// Splits a strip into neighbouring rectangles, one for each width. The rectangle (10 0 30 12) with
// the widths (5 7) defines the name as ((10, 0, 5, 12), (15, 0, 7, 12)). The third number must be
// present but is not used.
bool FontData::CmdCreateHorzSpanRectList(const Args& a) {
    const SingleDataElementW* name = AsSingle(a[1]);
    std::vector<int32_t> rect, widths;
    if (!name || !GetIntList(a[2], rect) || rect.size() != 4 || !GetIntList(a[3], widths)) return InvalidType();

    auto* list = new ListDataElement();
    int32_t x = rect[0];
    for (int32_t w : widths) {
        auto* item = new ListDataElement();
        // Elements hold only text, so the numbers are written in decimal and GetIntList parses
        // them again later.
        for (int32_t v : {x, rect[1], w, rect[3]}) item->mItems.push_back(new SingleDataElementW(WidenBytes(FormatString("%d", v))));
        list->mItems.push_back(item);
        // Added as unsigned because signed overflow is undefined, and the widths can be any
        // numbers the file gives.
        x = int32_t(uint32_t(x) + uint32_t(w));
    }
    SetDefine(name->mText, list);
    return true;
}

// --- font-wide commands -------------------------------------------------------------------

bool FontData::CmdSetDefaultPointSize(const Args& a) {
    int32_t value;
    if (!GetInt(a[1], value)) return InvalidType();
    mDefaultPointSize = value;
    return true;
}

bool FontData::CmdSetCharMap(const Args& a) {
    std::vector<std::u16string> from, to;
    if (!GetStringList(a[1], from) || !GetStringList(a[2], to)) return InvalidType();
    // The two lists are read in parallel, so their lengths must agree before anything is changed.
    if (from.size() != to.size()) return Mismatch();
    bool skipped = false;
    for (size_t i = 0; i < from.size(); ++i) {
        // An entry that is not exactly one character is passed over and the rest are still
        // applied. The command fails at the end, so a failure does not mean that the map is
        // unchanged.
        if (from[i].size() != 1 || to[i].size() != 1) {
            skipped = true;
            continue;
        }
        // The table is indexed by byte, so only the low byte counts on either side.
        mCharMap[from[i][0] & 0xFF] = uint8_t(to[i][0] & 0xFF);
    }
    return skipped ? InvalidType() : true;
}

bool FontData::AddLayer(const std::u16string& name, FontLayer* layer) {
    // A second layer of a taken name still draws; it just cannot be named.
    mLayers.push_back(layer);
    // emplace leaves an existing entry alone, so the name keeps meaning the first layer. Error
    // only records the message; its false is dropped and the reading goes on.
    if (!mLayerTable.emplace(ToUpperW(name), layer).second) Error(u"Layer Already Exists");
    return true;
}

bool FontData::CmdCreateLayer(const Args& a) {
    const SingleDataElementW* name = AsSingle(a[1]);
    if (!name) return InvalidType();
    return AddLayer(name->mText, new FontLayer(this));
}

bool FontData::CmdCreateLayerFrom(const Args& a) {
    const SingleDataElementW* name = AsSingle(a[1]);
    FontLayer* source = nullptr;
    if (!name || !GetLayer(a[2], source)) return InvalidType();
    // The copy constructor decides what the new layer takes over. The source is not changed, and
    // later commands on one do not alter the settings of the other.
    return AddLayer(name->mText, new FontLayer(*source));
}

// --- layer commands -----------------------------------------------------------------------

bool FontData::ReadTags(const Args& a, std::vector<std::u16string> FontLayer::*tags) {
    FontLayer* layer;
    std::vector<std::u16string> texts;
    if (!GetLayer(a[1], layer) || !GetStringList(a[2], texts)) return InvalidType();
    // Tags are added to those already there, including any that came from a copied layer; a second
    // command does not replace the first. They are stored in upper case.
    for (const std::u16string& text : texts) (layer->*tags).push_back(ToUpperW(text));
    return true;
}

bool FontData::CmdLayerRequireTags(const Args& a) { return ReadTags(a, &FontLayer::mRequiredTags); }
bool FontData::CmdLayerExcludeTags(const Args& a) { return ReadTags(a, &FontLayer::mExcludedTags); }

bool FontData::CmdLayerPointRange(const Args& a) {
    FontLayer* layer;
    int32_t low, high;
    // Both numbers are read before either is stored, so a bad second one leaves the old range
    // whole. Their order is not checked.
    if (!GetLayerInt(a, layer, low) || !GetInt(a[3], high)) return InvalidType();
    layer->mMinPointSize = low;
    layer->mMaxPointSize = high;
    return true;
}

// The member pointer names the setting to write, so the commands below differ only in the field
// they pass. A failed read leaves the field as it was.
bool FontData::SetLayerInt(const Args& a, int32_t FontLayer::*field) {
    FontLayer* layer;
    int32_t value;
    if (!GetLayerInt(a, layer, value)) return InvalidType();
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetPointSize(const Args& a) { return SetLayerInt(a, &FontLayer::mPointSize); }
bool FontData::CmdLayerSetAscent(const Args& a) { return SetLayerInt(a, &FontLayer::mAscent); }
bool FontData::CmdLayerSetAscentPadding(const Args& a) { return SetLayerInt(a, &FontLayer::mAscentPadding); }
bool FontData::CmdLayerSetLineSpacingOffset(const Args& a) { return SetLayerInt(a, &FontLayer::mLineSpacingOffset); }
bool FontData::CmdLayerSetSpacing(const Args& a) { return SetLayerInt(a, &FontLayer::mSpacing); }
bool FontData::CmdLayerSetBaseOrder(const Args& a) { return SetLayerInt(a, &FontLayer::mBaseOrder); }

bool FontData::CmdLayerSetDrawMode(const Args& a) {
    FontLayer* layer;
    int32_t value;
    if (!GetLayerInt(a, layer, value) || (value != 0 && value != 1)) return InvalidType();
    layer->mDrawMode = value;
    return true;
}

bool FontData::CmdLayerSetImage(const Args& a) {
    FontLayer* layer;
    std::u16string name;
    if (!GetLayer(a[1], layer) || !GetString(a[2], name)) return InvalidType();
    return LoadLayerImage(layer, name);
}

bool FontData::LoadLayerImage(FontLayer* layer, const std::u16string& name) {
    // The resolved path is also the key of mImages, so layers that use the same sheet share one
    // texture.
    const std::string path = JoinPath(WideToNarrow(name), GetDirectory(mPath, false));
    auto known = mImages.find(path);
    if (known != mImages.end()) {
        layer->mImage = known->second;
        return true;
    }
    // Glyph sheets are never hit-tested: no alpha map for them. (Like every picture, a
    // font's sheets are decoded when the font first draws: measuring needs only the
    // descriptor and the sheets' sizes.)
    const bool buildAlpha = BuildAlphaMaps;
    BuildAlphaMaps = false;
    RefPtr<TTexture> image = LoadTextureByName(path, false);
    // Put back before the result is tested, so a failed load does not leave the global switched
    // off for other pictures.
    BuildAlphaMaps = buildAlpha;
    if (!image) return Error(u"Failed to Load Image");
    // Reached only on success: after a failure the layer keeps its earlier image, and nothing is
    // remembered for the path.
    layer->mImage = image;
    mImages[path] = image;
    return true;
}

bool FontData::ReadColor(const Args& a, uint32_t FontLayer::*color) {
    FontLayer* layer;
    std::vector<float> rgba;
    if (!GetLayer(a[1], layer) || !GetFloatList(a[2], rgba) || rgba.size() != 4) return InvalidType();
    // The file gives red, green, blue, alpha, while the packed value has alpha on top: the bytes
    // 10, 20, 30, 40 in hexadecimal become 0x40102030.
    layer->*color = ColorByteFromFloat(rgba[3]) << 24 | ColorByteFromFloat(rgba[0]) << 16 | ColorByteFromFloat(rgba[1]) << 8 | ColorByteFromFloat(rgba[2]);
    return true;
}

bool FontData::CmdLayerSetColorMult(const Args& a) { return ReadColor(a, &FontLayer::mColorMult); }
bool FontData::CmdLayerSetColorAdd(const Args& a) { return ReadColor(a, &FontLayer::mColorAdd); }

bool FontData::CmdLayerSetOffset(const Args& a) {
    FontLayer* layer;
    std::vector<int32_t> xy;
    if (!GetLayer(a[1], layer) || !GetIntList(a[2], xy) || xy.size() != 2) return InvalidType();
    layer->mOffsetX = xy[0];
    layer->mOffsetY = xy[1];
    return true;
}

// Writes one number for each character into the chosen field. A failing result can still leave
// changes behind, because good entries are stored even when others in the list are passed over.
bool FontData::SetPerChar(const Args& a, int32_t CharData::*field) {
    FontLayer* layer;
    std::vector<std::u16string> chars;
    std::vector<int32_t> values;
    if (!GetLayer(a[1], layer) || !GetStringList(a[2], chars) || !GetIntList(a[3], values)) return InvalidType();
    if (chars.size() != values.size()) return Mismatch();
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].size() != 1) {
            skipped = true;
            continue;
        }
        // GetChar creates the page if needed, so widths and orders can be set before the layer has
        // an image.
        layer->GetChar(chars[i][0]).*field = values[i];
    }
    return skipped ? InvalidType() : true;
}

bool FontData::CmdLayerSetCharWidths(const Args& a) { return SetPerChar(a, &CharData::mWidth); }
bool FontData::CmdLayerSetCharOrders(const Args& a) { return SetPerChar(a, &CharData::mOrder); }

bool FontData::CmdLayerSetImageMap(const Args& a) {
    FontLayer* layer;
    std::vector<std::u16string> chars;
    ListDataElement rects;
    if (!GetLayer(a[1], layer) || !GetStringList(a[2], chars) || !GetList(a[3], rects)) return InvalidType();
    if (chars.size() != rects.Size()) return Mismatch();
    // The rectangles are checked against the sheet's size, so LayerSetImage has to come first for
    // this layer, unless it was copied from one that had an image.
    if (!layer->mImage) return Error(u"Layer image not set");

    // A rectangle may touch the far edge: in a sheet 64 wide, x 60 with width 4 ends at 64 and
    // fits, while width 5 does not.
    const int32_t imageW = layer->mImage->GetWidth();
    const int32_t imageH = layer->mImage->GetHeight();
    bool skipped = false;
    std::vector<int32_t> r;
    for (size_t i = 0; i < chars.size(); ++i) {
        // The rectangles had their names replaced by GetList, and GetIntList empties r each time,
        // so nothing is left over from the previous character.
        if (chars[i].size() != 1 || !GetIntList(rects.At(i), r) || r.size() != 4) {
            skipped = true;
            continue;
        }
        // 64-bit sums: a rectangle from the file must not wrap round into the image.
        if (r[0] < 0 || r[1] < 0 || int64_t(r[0]) + r[2] > imageW || int64_t(r[1]) + r[3] > imageH)
            return Error(u"Image rectangle out of bounds");
        CharData& data = layer->GetChar(chars[i][0]);
        data.mX = r[0];
        data.mY = r[1];
        data.mW = r[2];
        data.mH = r[3];
    }
    // Run once after the loop, as it goes through all pages. Passed-over entries do not prevent
    // it, but a rectangle out of bounds returns before it, with the earlier characters already
    // stored.
    layer->UpdateHeight();
    return skipped ? InvalidType() : true;
}

bool FontData::CmdLayerSetCharOffsets(const Args& a) {
    FontLayer* layer;
    std::vector<std::u16string> chars;
    ListDataElement points;
    if (!GetLayer(a[1], layer) || !GetStringList(a[2], chars) || !GetList(a[3], points)) return InvalidType();
    // Each character takes the point at the same position, so a shorter list on either side fails
    // before any offset is written.
    if (chars.size() != points.Size()) return Mismatch();
    bool skipped = false;
    std::vector<int32_t> p;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].size() != 1 || !GetIntList(points.At(i), p) || p.size() != 2) {
            skipped = true;
            continue;
        }
        // Needs neither an image nor earlier data for the character; the page is made on demand.
        CharData& data = layer->GetChar(chars[i][0]);
        data.mOffsetX = p[0];
        data.mOffsetY = p[1];
    }
    return skipped ? InvalidType() : true;
}

bool FontData::CmdLayerSetKerningPairs(const Args& a) {
    FontLayer* layer;
    std::vector<std::u16string> pairs;
    std::vector<int32_t> values;
    if (!GetLayer(a[1], layer) || !GetStringList(a[2], pairs) || !GetIntList(a[3], values)) return InvalidType();
    if (pairs.size() != values.size()) return Mismatch();
    bool skipped = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A pair is two characters written together: for AV with -2, the value is stored with A
        // and applies when V follows.
        if (pairs[i].size() != 2) {
            skipped = true;
            continue;
        }
        // Kerning belongs to characters that already have data: the first pair whose
        // leading character has none ends the command, successfully.
        if (!layer->HasPage(pairs[i][0] >> 8)) return true;
        // The check above works by page of 256, so once B has data a pair led by A passes as well,
        // and GetChar has no page to create here.
        layer->GetChar(pairs[i][0]).SetKerning(pairs[i][1], values[i]);
    }
    // Reached only when the loop runs to its end; the early return above reports success even if
    // entries were passed over before it.
    return skipped ? InvalidType() : true;
}

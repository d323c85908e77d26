// The parsed form of one font descriptor: the character map, the default point size and
// the ordered layers with their per-character data. It interprets the font commands of
// the descriptor language; measuring and drawing live in ImageFont.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/Texture.h"
#include "graphics/fonts/DescParser.h"

class FontData;

// One character of one layer: where its pixels are, how it is placed and how far it advances.
class CharData {
public:
    CharData() = default;
    virtual ~CharData() = default;
    CharData(const CharData&) = delete;
    CharData& operator=(const CharData&) = delete;

    // The signed adjustment for this character followed by next; 0 without a table.
    int8_t Kerning(char16_t next) const;
    void SetKerning(char16_t next, int32_t value);

    int32_t mX = 0, mY = 0, mW = 0, mH = 0;
    int32_t mOffsetX = 0, mOffsetY = 0;
    std::vector<std::unique_ptr<std::array<int8_t, 256>>> mKerning;
    int32_t mWidth = 0;
    int32_t mOrder = 0;
};

// One way of drawing every character (a shadow, an outline, a face); several stack.
class FontLayer {
public:
    static constexpr int kPages = 256;
    static constexpr int kPageSize = 256;

    explicit FontLayer(FontData* owner) : mOwner(owner) {}
    // Copies every field except the character data, which starts empty.
    FontLayer(const FontLayer& other);
    virtual ~FontLayer() = default;
    FontLayer& operator=(const FontLayer&) = delete;

    // The data of c, or null when its page was never allocated.
    CharData* FindChar(char16_t c) const;
    // The data of c, allocating its page when missing.
    CharData& GetChar(char16_t c);
    bool HasPage(int page) const { return page >= 0 && page < kPages && mPages[size_t(page)] != nullptr; }
    const CharData* Page(int page) const { return mPages[size_t(page)].get(); }
    // The largest glyph height plus vertical offset over every allocated entry.
    void UpdateHeight();

    FontData* mOwner;
    std::vector<std::u16string> mRequiredTags;
    std::vector<std::u16string> mExcludedTags;
    std::array<std::unique_ptr<CharData[]>, kPages> mPages;
    uint32_t mColorMult = 0xFFFFFFFFu;
    uint32_t mColorAdd = 0;
    RefPtr<TTexture> mImage;
    int32_t mDrawMode = -1;
    int32_t mOffsetX = 0, mOffsetY = 0;
    int32_t mSpacing = 0;
    int32_t mMinPointSize = -1, mMaxPointSize = -1;
    int32_t mPointSize = 0;
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mBaseOrder = 0;
};

class FontData : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Reads the descriptor once; true unless the data was already loaded, whatever the
    // parse gave (a failed parse leaves mLoaded false).
    bool Load(const std::string& path);
    bool HandleCommand(ListDataElement& elements) override;
    // The message is kept with the line of its command, for the log line of a descriptor
    // that cannot be read.
    bool Error(const std::u16string& message) override;

    // Argument readers; each clears its output first.
    bool GetLayer(const DataElement* element, FontLayer*& out);
    bool GetString(const DataElement* element, std::u16string& out);
    bool GetStringList(const DataElement* element, std::vector<std::u16string>& out);
    bool GetList(const DataElement* element, ListDataElement& out);
    // A list of single words read straight into texts; one holding a list, or a name that
    // stands for one, is left to the caller to resolve whole (out is then empty).
    enum class FlatList { kRead, kNotFlat, kUndefined };
    FlatList ReadFlatList(const ListDataElement& list, std::vector<std::u16string>& out);
    bool GetIntList(const DataElement* element, std::vector<int32_t>& out);
    bool GetFloatList(const DataElement* element, std::vector<float>& out);

    int32_t mErrorLine = 0;
    bool mLoaded = false;
    int32_t mRefCount = 0;
    int32_t mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap;
    std::map<std::string, RefPtr<TTexture>> mImages;
    std::vector<FontLayer*> mLayers;
    std::map<std::u16string, FontLayer*> mLayerTable;
    std::string mPath;

private:
    using Args = std::vector<DataElement*>;
    bool InvalidType() { return Error(u"Invalid Paramater Type"); }
    bool Mismatch() { return Error(u"List Size Mismatch"); }
    template <typename T>
    bool ParseList(const DataElement* element, std::vector<T>& out, bool (*parse)(const std::u16string&, T&));
    // A single element parsed as written: no definitions, no unquoting.
    bool GetInt(const DataElement* element, int32_t& out);
    bool GetLayerInt(const Args& a, FontLayer*& layer, int32_t& value);
    bool SetLayerInt(const Args& a, int32_t FontLayer::*field);
    bool LoadLayerImage(FontLayer* layer, const std::u16string& name);

    bool CmdDefine(const Args& a);
    bool CmdCreateHorzSpanRectList(const Args& a);
    bool CmdSetDefaultPointSize(const Args& a);
    bool CmdSetCharMap(const Args& a);
    bool CmdCreateLayer(const Args& a);
    bool CmdCreateLayerFrom(const Args& a);
    bool CmdLayerRequireTags(const Args& a);
    bool CmdLayerExcludeTags(const Args& a);
    bool CmdLayerPointRange(const Args& a);
    bool CmdLayerSetPointSize(const Args& a);
    bool CmdLayerSetImage(const Args& a);
    bool CmdLayerSetDrawMode(const Args& a);
    bool CmdLayerSetColorMult(const Args& a);
    bool CmdLayerSetColorAdd(const Args& a);
    bool CmdLayerSetAscent(const Args& a);
    bool CmdLayerSetAscentPadding(const Args& a);
    bool CmdLayerSetLineSpacingOffset(const Args& a);
    bool CmdLayerSetOffset(const Args& a);
    bool CmdLayerSetCharWidths(const Args& a);
    bool CmdLayerSetSpacing(const Args& a);
    bool CmdLayerSetImageMap(const Args& a);
    bool CmdLayerSetCharOffsets(const Args& a);
    bool CmdLayerSetKerningPairs(const Args& a);
    bool CmdLayerSetBaseOrder(const Args& a);
    bool CmdLayerSetCharOrders(const Args& a);

    bool AddLayer(const std::u16string& name, FontLayer* layer);
    bool ReadTags(const Args& a, std::vector<std::u16string> FontLayer::*tags);
    bool ReadColor(const Args& a, uint32_t FontLayer::*color);
    // Shared shape of the commands that pair a char list with an int list.
    bool SetPerChar(const Args& a, int32_t CharData::*field);

    struct Command {
        const char16_t* name;
        size_t elements;
        bool (FontData::*run)(const Args&);
    };
    static const Command kCommands[];
};

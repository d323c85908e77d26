#include "core/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <tuple>

#include "core/JpegDecoder.h"
#include "core/Log.h"
#include "core/PictureSize.h"
#include "core/PngStream.h"
#include "core/TextUtils.h"

namespace {

// One file as it lay on disk when it was read: the same path holding a new file (another
// inode, size or modification time) is another file.
struct FileIdentity {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t size;
    long long modifiedSeconds;
    long modifiedNanoseconds;

    bool operator<(const FileIdentity& o) const {
        return std::tie(device, inode, size, modifiedSeconds, modifiedNanoseconds, path) <
               std::tie(o.device, o.inode, o.size, o.modifiedSeconds, o.modifiedNanoseconds, o.path);
    }
};

std::set<FileIdentity>& FailedFiles() {
    static std::set<FileIdentity> failed;
    return failed;
}

// The pictures named in the log so far.
std::set<std::string>& LoggedPictureNames() {
    static std::set<std::string> named;
    return named;
}

uint64_t gReads = 0;

// A PNG whose chunks that make no pixel come to more than this is named in the log: its
// pixels are decoded all the same (those chunks never reach the decoder), but an editor
// writes a few kilobytes of them (a colour profile, a few words of text), and more is worth
// a look.
constexpr uint64_t kMostSkippedChunkBytes = 64 * 1024;

// An open picture file, its identity and what its header says, once it passed the checks
// every picture is held to before it is decoded.
class CheckedFile {
public:
    // Opens and checks the file; Ok() is false, with the fault logged and the file
    // remembered, when it is refused, and false silently when it failed before.
    // To be decoded, a PNG's chunks are followed to its end: a file cut short would have
    // the decoder read past its end.
    CheckedFile(const TextureLimit& limit, const std::string& name, const std::string& path, bool toDecode)
        : mName(name), mPath(path) {
        mFile = std::fopen(path.c_str(), "rb");
        struct stat info {};
        if (!mFile || fstat(fileno(mFile), &info) != 0) {
            Fail(path + " cannot be read");
            return;
        }
        mIdentity = FileIdentity{path, info.st_dev, info.st_ino, info.st_size, static_cast<long long>(info.st_mtim.tv_sec),
                                 info.st_mtim.tv_nsec};
        if (FailedFiles().count(mIdentity)) {
            Close();
            return;
        }
        ++gReads;
        mOk = Check(limit, ReadPictureHeader(mFile, mFacts));
        // Only a picture its header lets be decoded has its chunks followed: that reads each
        // chunk's length and type.
        if (mOk && toDecode && mFacts.format == PictureFormat::kPng) {
            if (std::fseek(mFile, 0, SEEK_SET) != 0) {
                Fail(path + " cannot be read");
                return;
            }
            mOk = Check(limit, ReadPictureHeader(mFile, mFacts, true));
        }
    }
    ~CheckedFile() { Close(); }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool Ok() const { return mOk; }
    const PictureFacts& Facts() const { return mFacts; }

    // The file's pixels, through the loader of its format; null (logged and remembered)
    // when they do not decode whole, to the size the header declared.
    SDL_Surface* Decode() {
        if (!mOk) return nullptr;
        if (std::fseek(mFile, 0, SEEK_SET) != 0) {
            Fail(mPath + " cannot be read");
            return nullptr;
        }
        SDL_Surface* surface = nullptr;
        if (mFacts.format == PictureFormat::kJpeg) {
            std::string fault;
            surface = DecodeJpeg(mFile, fault);
            if (!surface) {
                Fail(mPath + " " + fault);
                return nullptr;
            }
        } else {
            SDL_RWops* stream = OpenPngStream(mFile, mFacts.rowBytes);
            surface = stream ? IMG_LoadPNG_RW(stream) : nullptr;
            const PngStreamOutcome pixels = stream ? GetPngStreamOutcome(stream) : PngStreamOutcome::kNoPixelData;
            if (stream) SDL_RWclose(stream);
            if (!surface) {
                Fail(mPath + ": " + IMG_GetError());
                return nullptr;
            }
            // Decoded from its rows, but its compressed pixel data goes on past them.
            if (pixels == PngStreamOutcome::kSurplus) {
                SDL_FreeSurface(surface);
                Fail(FormatString("%s holds more compressed pixel data than its %lld x %lld pixels take (%llu bytes "
                                  "once inflated); the rest would be inflated for nothing",
                                  mPath.c_str(), static_cast<long long>(mFacts.width),
                                  static_cast<long long>(mFacts.height),
                                  static_cast<unsigned long long>(mFacts.rowBytes)));
                return nullptr;
            }
            if (mFacts.skippedChunkBytes > kMostSkippedChunkBytes) NoteSkippedChunks();
        }
        if (surface->w != mFacts.width || surface->h != mFacts.height) {
            Fail(FormatString("%s is %d x %d, its header said %lld x %lld", mPath.c_str(), surface->w, surface->h,
                              static_cast<long long>(mFacts.width), static_cast<long long>(mFacts.height)));
            SDL_FreeSurface(surface);
            return nullptr;
        }
        return surface;
    }

private:
    bool Check(const TextureLimit& limit, PictureHeader header) {
        const long long w = mFacts.width, h = mFacts.height;
        const bool jpeg = mFacts.format == PictureFormat::kJpeg;
        switch (header) {
            case PictureHeader::kUnreadable: return Fail(mPath + " cannot be read");
            case PictureHeader::kUnknownFormat: return Fail(mPath + " " + mFacts.kind + ", not a PNG or JPEG picture");
            case PictureHeader::kDamaged: return Fail(mPath + " has a broken header");
            case PictureHeader::kSize: break;
        }
        if (w <= 0 || h <= 0) return Fail(FormatString("%s is %lld x %lld, it holds no pixels", mPath.c_str(), w, h));
        const bool limited = limit.width > 0 && limit.height > 0;
        if (limited && (w > limit.width || h > limit.height))
            return Fail(FormatString("%s is %lld x %lld, larger than %s (%d x %d)", mPath.c_str(), w, h, limit.what,
                                     limit.width, limit.height));
        // Each side may be up to 2^32 - 1: their product is compared without being made.
        if (w > kMostPicturePixels / h)
            return Fail(FormatString("%s is %lld x %lld, more than the %lld pixels a picture may have", mPath.c_str(),
                                     w, h, static_cast<long long>(kMostPicturePixels)));
        if (jpeg && mFacts.channels == 4) return Fail(mPath + " is a CMYK JPEG: only grey and colour ones are shown");
        if (jpeg && mFacts.channels != 1 && mFacts.channels != 3)
            return Fail(FormatString("%s is a JPEG of %d colour channels: only grey and colour ones are shown",
                                     mPath.c_str(), mFacts.channels));
        if (mFacts.scans > kMostJpegScans)
            return Fail(FormatString("%s is a progressive JPEG of more than %d scans", mPath.c_str(), kMostJpegScans));
        if (mFacts.cutShort) return Fail(mPath + " is cut short: a chunk runs past its end");
        if (mFacts.badChunkType) return Fail(mPath + " is damaged: a chunk's type is not four letters");
        return true;
    }

    bool Fail(const std::string& why) {
        LogPictureFault(mName, why);
        if (mFile) FailedFiles().insert(mIdentity);
        Close();
        mOk = false;
        return false;
    }

    void Close() {
        if (mFile) std::fclose(mFile);
        mFile = nullptr;
    }

    // Once a run for each file.
    void NoteSkippedChunks() const {
        static std::set<FileIdentity> noted;
        if (!noted.insert(mIdentity).second) return;
        GetLog()->Write("picture %s: %s holds %llu bytes of text and other chunks that make no pixel; they were "
                        "skipped",
                        mName.c_str(), mPath.c_str(), static_cast<unsigned long long>(mFacts.skippedChunkBytes));
    }

    std::string mName;
    std::string mPath;
    std::FILE* mFile = nullptr;
    FileIdentity mIdentity{};
    PictureFacts mFacts;
    bool mOk = false;
};

}  // namespace

bool ReadPictureFileSize(const TextureLimit& limit, const std::string& name, const std::string& path,
                         int32_t& width, int32_t& height) {
    CheckedFile file(limit, name, path, false);
    if (!file.Ok()) return false;
    width = static_cast<int32_t>(file.Facts().width);
    height = static_cast<int32_t>(file.Facts().height);
    return true;
}

SDL_Surface* DecodePictureFile(const TextureLimit& limit, const std::string& name, const std::string& path) {
    CheckedFile file(limit, name, path, true);
    return file.Decode();
}

void ForgetFailedPictureFiles() {
    FailedFiles().clear();
    LoggedPictureNames().clear();
}

uint64_t PictureFileReads() { return gReads; }

void LogPictureFault(const std::string& name, const std::string& why) {
    if (name.empty() || !LoggedPictureNames().insert(name).second) return;
    GetLog()->Write("picture %s cannot be loaded: %s", name.c_str(), why.c_str());
}

#include "core/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "core/Log.h"
#include "core/TextUtils.h"
#include "core/PictureSize.h"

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

uint64_t gReads = 0;

// SDL_image's stream over an open file (which stays open). Its PNG loader does not tell
// libpng when a read comes up short, and libpng goes on with whatever its buffer held: past
// the end of a damaged file, a chunk header read again and again, for ever. Past the end
// this stream gives zeros, which no PNG reads as a chunk, and the decoder stops.
Sint64 StreamSize(SDL_RWops* stream) {
    struct stat info {};
    return fstat(fileno(static_cast<std::FILE*>(stream->hidden.unknown.data1)), &info) == 0 ? info.st_size : -1;
}
Sint64 StreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    auto* file = static_cast<std::FILE*>(stream->hidden.unknown.data1);
    const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (fseeko(file, static_cast<off_t>(offset), from) != 0) return SDL_SetError("cannot seek in the picture file");
    return static_cast<Sint64>(ftello(file));
}
size_t StreamRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    const size_t wanted = size * count;
    const size_t got = std::fread(out, 1, wanted, static_cast<std::FILE*>(stream->hidden.unknown.data1));
    if (got < wanted) std::memset(static_cast<uint8_t*>(out) + got, 0, wanted - got);
    return got / size;
}
size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }
int StreamClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}
SDL_RWops* OpenStream(std::FILE* file) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->size = StreamSize;
    stream->seek = StreamSeek;
    stream->read = StreamRead;
    stream->write = StreamWrite;
    stream->close = StreamClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = file;
    return stream;
}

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
        mOk = Check(limit, ReadPictureHeader(mFile, mFacts, toDecode));
    }
    ~CheckedFile() { Close(); }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool Ok() const { return mOk; }
    const PictureFacts& Facts() const { return mFacts; }

    // The file's pixels, through the loader of its format; null (logged and remembered)
    // when they do not decode to the size the header declared.
    SDL_Surface* Decode() {
        if (!mOk) return nullptr;
        SDL_RWops* stream = std::fseek(mFile, 0, SEEK_SET) == 0 ? OpenStream(mFile) : nullptr;
        SDL_Surface* surface = nullptr;
        if (stream) {
            surface = mFacts.format == PictureFormat::kPng ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
            SDL_RWclose(stream);
        }
        if (!surface) {
            Fail(mPath + ": " + IMG_GetError());
            return nullptr;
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
        switch (header) {
            case PictureHeader::kUnreadable: return Fail(mPath + " cannot be read");
            case PictureHeader::kUnknownFormat: return Fail(mPath + " " + mFacts.kind + ", not a PNG or JPEG picture");
            case PictureHeader::kDamaged: return Fail(mPath + " has a broken header");
            case PictureHeader::kSize: break;
        }
        if (w <= 0 || h <= 0) return Fail(FormatString("%s is %lld x %lld, it holds no pixels", mPath.c_str(), w, h));
        const bool limited = limit.width > 0 && limit.height > 0;
        if (limited && (w > limit.width || h > limit.height))
            return Fail(FormatString("%s is %lld x %lld, larger than the renderer's largest texture (%d x %d)",
                                     mPath.c_str(), w, h, limit.width, limit.height));
        if (w * h > kMostPicturePixels)
            return Fail(FormatString("%s is %lld x %lld, more than the %lld pixels a picture may have", mPath.c_str(),
                                     w, h, static_cast<long long>(kMostPicturePixels)));
        if (mFacts.scans > kMostJpegScans)
            return Fail(FormatString("%s is a progressive JPEG of more than %d scans", mPath.c_str(), kMostJpegScans));
        if (mFacts.cutShort) return Fail(mPath + " is cut short: a chunk runs past its end");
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

void ForgetFailedPictureFiles() { FailedFiles().clear(); }

uint64_t PictureFileReads() { return gReads; }

void LogPictureFault(const std::string& name, const std::string& why) {
    static std::set<std::string> named;
    if (name.empty() || !named.insert(name).second) return;
    GetLog()->Write("picture %s cannot be loaded: %s", name.c_str(), why.c_str());
}

#include "FuzzSupport.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "FakeSoundBackend.h"
#include "core/BufferBin.h"
#include "SoftwareCanvas.h"
#include "render/Display.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/sound/SoundManager.h"
#include "graphics/Texture.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

namespace {

std::string gWorkDir;
// The silent sound back end of the scene harnesses, once made.
testsupport::FakeSoundBackend* gSound = nullptr;
// Where the process started: the fuzzer reads its corpus files relative to it between inputs.
std::string gLaunchDir;

void QuietLog(void*, int, SDL_LogPriority, const char*) {}

void RemoveWorkDir() {
    if (gWorkDir.empty()) return;
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(gWorkDir, ec);
}

// Every entry of the demo asset folder appears in the work folder's assets/ as a link, so
// readers find the shipped pictures and fonts; inputs are written beside them as files.
fs::path DemoAssets() {
    const char* fromEnv = std::getenv("KM_FUZZ_ASSETS");
    return fromEnv ? fromEnv : KM_FUZZ_ASSETS_DIR;
}

void LinkDemoAssets(const fs::path& assets) {
    const fs::path demo = DemoAssets();
    std::error_code ec;
    if (!fs::is_directory(demo, ec)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(demo, ec))
        fs::create_symlink(entry.path(), assets / entry.path().filename(), ec);
}

}  // namespace

void Setup() {
    if (!gWorkDir.empty()) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    // The log goes to SDL's output too; millions of inputs would bury the fuzzer's own lines.
    if (!std::getenv("KM_FUZZ_VERBOSE")) SDL_LogSetOutputFunction(QuietLog, nullptr);

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "km-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    gWorkDir = fs::canonical(pattern, ec).string();
    std::atexit(RemoveWorkDir);
    const fs::path work(gWorkDir);
    fs::create_directories(work / "assets" / "fuzz");
    fs::create_directories(work / "data");
    LinkDemoAssets(work / "assets");
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    gLaunchDir = fs::current_path(ec).string();
    fs::current_path(work);
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraMahjong");
    GetPlatform()->CreateUserFolders();
}

void UseRenderer() {
    Setup();
    // Kept for the whole process: one window and renderer serve every input.
    static testsupport::SoftwareCanvas* canvas = new testsupport::SoftwareCanvas();
    if (!canvas->Ok()) {
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        std::abort();
    }
}

void UseSceneServices() {
    UseRenderer();
    static bool done = false;
    if (done) return;
    done = true;
    // Kept for the whole process: the audio thread still calls it while the process ends.
    gSound = new testsupport::FakeSoundBackend();
    GetSoundManager()->LoadSounds("sounds.xml");
}

void KeepLoadedPictures() {
    // Never freed: the renderer that made them lives as long.
    static auto* kept = new std::map<std::string, RefPtr<TTexture>>();
    for (const auto& [name, texture] : TextureCache()) {
        if (texture.Expired() || name.find("fuzz/") != std::string::npos || kept->count(name)) continue;
        (*kept)[name] = texture.Lock();
    }
}

SmallDrawing::SmallDrawing() {
    if (gRenderer && gRenderer->GetRenderer()) SDL_RenderSetScale(gRenderer->GetRenderer(), 0.125f, 0.125f);
}

SmallDrawing::~SmallDrawing() {
    if (gRenderer && gRenderer->GetRenderer()) SDL_RenderSetScale(gRenderer->GetRenderer(), 1.0f, 1.0f);
}

void LinkAsset(const std::string& path, const std::string& demoAsset) {
    Setup();
    const fs::path link = fs::path(gWorkDir) / "assets" / path;
    std::error_code ec;
    if (fs::is_symlink(link, ec)) return;
    fs::create_directories(link.parent_path(), ec);
    fs::create_symlink(DemoAssets() / demoAsset, link, ec);
}

Input::Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {
    Setup();
    // The engine finds "assets/" in the current folder.
    std::error_code ec;
    fs::current_path(gWorkDir, ec);
}

Input::~Input() {
    // SDL queues draws until something flushes them: done here, the queue's entries are
    // used again by the next input instead of piling up (which also made libFuzzer look
    // for a leak after every input).
    if (gRenderer && gRenderer->GetRenderer()) SDL_RenderFlush(gRenderer->GetRenderer());
    // The back end's record of what played grows with every input: only the sources still
    // in use stay.
    if (gSound) {
        gSound->Lock();
        gSound->mPlays.clear();
        for (auto it = gSound->mSources.begin(); it != gSound->mSources.end();)
            it = it->second.state == testsupport::FakeSoundBackend::kGone ? gSound->mSources.erase(it) : std::next(it);
        gSound->Unlock();
    }
    std::error_code ec;
    for (const std::string& path : mWritten) fs::remove(path, ec);
    // A new log starts with an empty file.
    DestroyLog();
    // What the reader made in the per-user folder (saves, damaged files kept aside) goes too.
    for (const fs::directory_entry& entry : fs::directory_iterator(GetPlatform()->GetUserFolder(), ec))
        fs::remove_all(entry.path(), ec);
    fs::current_path(gLaunchDir, ec);
}

std::string Input::Write(const std::string& logicalPath) const { return Write(logicalPath, mData, mSize); }

std::string Input::Write(const std::string& logicalPath, const void* bytes, size_t size) const {
    const fs::path file = fs::absolute(ResolvePath(logicalPath));
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Inputs never go through a link into the demo assets themselves.
    const std::string parent = fs::canonical(file.parent_path(), ec).string();
    if (ec || parent.compare(0, gWorkDir.size(), gWorkDir) != 0) {
        std::fprintf(stderr, "fuzz input path %s leaves the work folder\n", logicalPath.c_str());
        std::abort();
    }
    if (fs::is_symlink(file, ec)) fs::remove(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
    mWritten.push_back(file.string());
    return logicalPath;
}

uint32_t ByteReader::U32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
}

std::string ByteReader::Rest() {
    std::string rest;
    if (mPos < mSize) rest.assign(reinterpret_cast<const char*>(mData + mPos), mSize - mPos);
    mPos = mSize;
    return rest;
}

std::vector<uint8_t> SaveFileWithOneChange(ByteReader& reader, uint8_t form, std::vector<uint8_t>* saved) {
    std::vector<uint8_t> file;
    if (form & 1) {
        size_t at = reader.Byte();
        at |= static_cast<size_t>(reader.Byte()) << 8;
        const uint8_t change = reader.Byte();
        const std::string rest = reader.Rest();
        const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(rest.data()), rest.size(), 0);
        file = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
        file.insert(file.end(), rest.begin(), rest.end());
        if (saved) *saved = file;
        file[at % file.size()] ^= change;
    } else {
        const std::string rest = reader.Rest();
        file.assign(rest.begin(), rest.end());
    }
    return file;
}

}  // namespace fuzzsupport

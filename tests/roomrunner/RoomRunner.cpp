// The room runner: loads a room file through the real factories and room classes, shows
// it, plays a small script against it at the fixed 16 ms frame step, and prints one trace
// line per step list the room runs, per sound played or stopped and per scene event
// posted. With --expect it compares the trace with a file and fails on a difference; with
// --png it writes the last frame drawn. The script language is described in README.md.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseUserInfo.h"
#include "core/BufferBin.h"
#include "core/Platform.h"
#include "core/Ticks.h"
#include "core/ValueTypes.h"
#include "core/sound/SoundBackend.h"
#include "core/sound/SoundManager.h"
#include "render/CanvasTarget.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"
#include "graphics/FaderShadow.h"
#include "graphics/StaticImage.h"
#include "mahjong/EffectHint.h"
#include "scene/Executers.h"
#include "scene/Factories.h"
#include "scene/Object.h"
#include "scene/Pocket.h"
#include "scene/Room.h"
#include "scene/SceneEvents.h"
#include "scene/Tool.h"
#include "scene/ToolList.h"
#include "ui/MessageManager.h"

namespace {

// The same 16 ms step in two units: seconds drive the room and sound updates, kFrameMs moves the
// clock that decides which delayed events are due. Change both together, or events drift against
// the animation.
constexpr float kFrameSeconds = 0.016f;
constexpr uint32_t kFrameMs = 16;
// The window, the virtual screen and the surface for saved pictures take this size, so a saved
// picture matches the canvas pixel for pixel.
constexpr int kCanvasW = 1360;
constexpr int kCanvasH = 768;

// Holds what Trace printed, in order. CompareTrace checks it against the expected file after the
// script has ended.
std::vector<std::string> gTrace;
// Every message of the engine's log (which writes through SDL's log), kept for "log".
std::vector<std::string> gLogLines;

// Log text goes to stderr while the trace goes to stdout, so a harness can read the trace without
// log lines mixed in. A null message is kept as an empty line.
void KeepLogLine(void*, int, SDL_LogPriority, const char* message) {
    gLogLines.emplace_back(message ? message : "");
    std::fprintf(stderr, "%s\n", message ? message : "");
}

// Flushed line by line, so that a harness reading through a pipe sees progress at once and a crash
// loses no line already traced.
void Trace(const std::string& line) {
    gTrace.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Joins the references with commas, putting room and pocket in front when they are set: room "r",
// pocket "p", object "o" gives "r.p.o", and without the room "p.o". An empty list gives an empty
// string.
std::string Refs(const std::vector<ObjectRef>& refs) {
    std::string s;
    for (const ObjectRef& r : refs) {
        std::string name = r.mObject;
        if (!r.mPocket.empty()) name = r.mPocket + "." + name;
        if (!r.mRoom.empty()) name = r.mRoom + "." + name;
        s += (s.empty() ? "" : ",") + name;
    }
    return s;
}

std::string Names(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
    return s;
}

// A step may have no object behind it; the dash keeps the line's word count the same for
// comparing.
std::string IdOf(const TObject* object) { return object ? object->GetName() : std::string("-"); }

// The sound paths as the descriptions name them: "assets/sounds/hint.ogg" -> "sounds/hint".
std::string SoundName(const std::string& path) {
    std::string s = path;
    const size_t assets = s.find("assets/");
    if (assets != std::string::npos) s = s.substr(assets + 7);
    // The length test comes first because size() - 4 would wrap round on a shorter string. A path
    // that is just ".ogg" keeps its name.
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".ogg") == 0) s.resize(s.size() - 4);
    return s;
}

// Plays nothing; every play and stop becomes a trace line.
class TracingSoundBackend : public TSoundBackend {
public:
    TStreamHandle OpenStream(const std::string& path) override {
        mPaths.push_back(path);
        // The first path opened gets handle 1 and sits at mPaths[0]. Opening the same path again
        // gives a new handle.
        return static_cast<TStreamHandle>(mPaths.size());
    }
    TSourceId Play(TStreamHandle handle, bool loop, float) override {
        // An unknown handle gives source 0 and no trace line; Stop and IsPlaying accept that 0 and
        // do nothing with it.
        if (handle == 0 || handle > mPaths.size()) return 0;
        Trace("sound play " + SoundName(mPaths[handle - 1]) + (loop ? " loop" : ""));
        mSources.push_back(handle);
        mLooping.push_back(loop);
        return static_cast<TSourceId>(mSources.size());
    }
    void Stop(TSourceId source) override {
        // A source is stopped once: its entry becomes 0 below, so a second stop leaves no line. A
        // one-shot that was not stopped before still traces its stop, although IsPlaying already
        // answers false for it.
        if (source == 0 || source > mSources.size() || mSources[source - 1] == 0) return;
        Trace("sound stop " + SoundName(mPaths[mSources[source - 1] - 1]));
        mSources[source - 1] = 0;
    }
    void Pause(TSourceId, bool) override {}
    // Effects end at once: a replay of the same sound is a fresh play. A looping sound
    // plays until it is stopped.
    bool IsPlaying(TSourceId source) override {
        return source != 0 && source <= mSources.size() && mSources[source - 1] != 0 && mLooping[source - 1];
    }
    bool IsPaused(TSourceId) override { return false; }
    void SetVolume(TSourceId, float) override {}
    void CloseStream(TStreamHandle) override {}
    // Answers true until RequestStop has been called, then false for good.
    bool Update() override { return !mStop; }
    void RequestStop() override { mStop = true; }
    void Lock() override {}
    void Unlock() override {}

private:
    std::vector<std::string> mPaths;
    // Maps source - 1 to the stream handle it plays, with 0 for a stopped source. mLooping runs
    // parallel to it, so Play must push to both.
    std::vector<TStreamHandle> mSources;
    std::vector<bool> mLooping;
    std::atomic<bool> mStop{false};
};

// Set by Runner::Run before the room loads. It is null until then, so the event tracer and FindRef
// test it before use.
TRoom* gRoom = nullptr;

// Events delivered at once are traced here; delayed ones were traced when posted. Like the
// embedding game, the runner closes the open pocket when a pocket asks for it.
class EventTracer : public SceneEventListener {
public:
    void OnEvent(const std::string& name, const EventRecord& record) override {
        // The value 1 in mReserved[2] is the runner's own mark, set by TracePendingEvents. A
        // marked event already has its line with the delay, so its delivery adds none, but the
        // closepocket handling below still runs.
        if (record.mReserved[2] != 1) Trace("event " + name + " param=" + record.mParams[0]);
        if (name == "closepocket" && gRoom) gRoom->ClosePocket(false);
    }
};

// Delayed events wait in the pending list; each is traced once, when first seen there.
void TracePendingEvents() {
    // Taken by reference, because the mark must stay on the queued record: a copy would be traced
    // again at the next frame or command.
    for (EventRecord& record : gPendingEvents) {
        if (record.mReserved[2] == 1) continue;
        record.mReserved[2] = 1;
        Trace("event " + record.mName + " delay=" + std::to_string(record.mDelay) + " param=" + record.mParams[0]);
    }
}

// Looks in the named pocket if there is one, else in the room itself. The room part of a reference
// is not used, since one room is loaded at a time. Returns null when the pocket or object is not
// found.
TObject* FindRef(const ObjectRef& ref) {
    if (!gRoom) return nullptr;
    if (!ref.mPocket.empty()) {
        TPocket* pocket = gRoom->FindPocket(ref.mPocket);
        return pocket ? pocket->FindObjectByName(ref.mObject) : nullptr;
    }
    return gRoom->FindObjectByName(ref.mObject);
}

// The embedding game's part: it carries out the lists the room hands on, and traces the
// rest of what it is told.
class RunnerSpaceListener : public SpaceListener {
public:
    void UnlockObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->Unlock(); }); }
    void LockObjects(const std::vector<ObjectRef>& refs) override { Each(refs, [](TObject* o) { o->Lock(); }); }
    void ShowObjects(const std::vector<ObjectRef>& refs) override {
        Each(refs, [](TObject* o) { o->SetVisible(true); });
    }
    void HideObjects(const std::vector<ObjectRef>& refs) override {
        Each(refs, [](TObject* o) { o->SetVisible(false); });
    }
    void ActivateObjects(const std::vector<ObjectRef>& refs) override {
        Each(refs, [](TObject* o) { o->ActivateNoArgs(); });
    }
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override {
        Each(refs, [](TObject* o) { o->DeactivateNoArgs(); });
    }
    void GoToRoom(const std::string& name, TGameSpace*, bool) override { Trace("goto room " + name); }
    void GoToRoomXo(const std::string& name, TGameSpace*) override { Trace("goto roomxo " + name); }
    void OnSpaceCompleted(TGameSpace* space) override { Trace("completed " + space->GetName()); }
    void OnItemFound(TObject* object, TGameSpace*) override { Trace("found " + IdOf(object)); }
    void OnItemMissed(TObject* object, TGameSpace*) override { Trace("missed " + IdOf(object)); }

private:
    // Applies the action to the references that resolve and skips the others without a trace line,
    // so a list naming an object of another room does no harm here.
    template <typename F>
    void Each(const std::vector<ObjectRef>& refs, F f) {
        for (const ObjectRef& ref : refs) {
            // The action runs straight on the object. Going back through the room's own list
            // methods would trace the list a second time.
            if (TObject* object = FindRef(ref)) f(object);
        }
    }
};

// A room or pocket that traces every list its objects hand it before handling it.
template <typename Base>
class Traced : public Base {
public:
    // GetDottedName needs the Base:: prefix because Base is a template parameter, and names from
    // such a base are not found by plain lookup.
    std::string Who() { return Base::GetDottedName(); }
    bool OnObjectClicked(TObject* object) override {
        Trace("click " + Who() + " " + IdOf(object));
        return Base::OnObjectClicked(object);
    }
    bool OnToolApplied(TObject* object, TTool* tool, bool applied) override {
        // The line does not show whether the tool fitted: the applied flag goes to Base untraced.
        Trace("tool " + Who() + " " + IdOf(object) + " " + (tool ? tool->GetId() : std::string("-")));
        return Base::OnToolApplied(object, tool, applied);
    }
    bool OnToolsGiven(const std::vector<ToolUseRecord>& tools, TObject* object, float delay) override {
        std::string ids;
        // Only the tool ids are traced, joined by commas; the delay is passed on but not printed.
        for (const ToolUseRecord& r : tools) ids += (ids.empty() ? "" : ",") + r.mToolId;
        Trace("give " + Who() + " " + IdOf(object) + " " + ids);
        return Base::OnToolsGiven(tools, object, delay);
    }
    void UnlockObjects(const std::vector<ObjectRef>& refs) override {
        Trace("unlock " + Who() + " " + Refs(refs));
        Base::UnlockObjects(refs);
    }
    void LockObjects(const std::vector<ObjectRef>& refs) override {
        Trace("lock " + Who() + " " + Refs(refs));
        Base::LockObjects(refs);
    }
    void ShowObjects(const std::vector<ObjectRef>& refs) override {
        Trace("visible " + Who() + " " + Refs(refs));
        Base::ShowObjects(refs);
    }
    void HideObjects(const std::vector<ObjectRef>& refs) override {
        Trace("hide " + Who() + " " + Refs(refs));
        Base::HideObjects(refs);
    }
    void ActivateObjects(const std::vector<ObjectRef>& refs) override {
        Trace("activate " + Who() + " " + Refs(refs));
        Base::ActivateObjects(refs);
    }
    void DeactivateObjects(const std::vector<ObjectRef>& refs) override {
        Trace("deactivate " + Who() + " " + Refs(refs));
        Base::DeactivateObjects(refs);
    }
    void RunEffects(const std::vector<ObjectRef>& refs, TObject* object) override {
        Trace("effects " + Who() + " " + Refs(refs));
        Base::RunEffects(refs, object);
    }
    void RunEffectSets(const std::vector<ObjectRef>& refs, TObject* object) override {
        Trace("effectsets " + Who() + " " + Refs(refs));
        Base::RunEffectSets(refs, object);
    }
    void AddTasks(const std::vector<std::string>& tasks, TObject* object) override {
        Trace("tasks " + Who() + " " + Names(tasks));
        Base::AddTasks(tasks, object);
    }
    void RemoveTasks(const std::vector<std::string>& tasks, TObject* object) override {
        Trace("tasksr " + Who() + " " + Names(tasks));
        Base::RemoveTasks(tasks, object);
    }
    void OnAObjList(const std::vector<std::string>& names, TObject* object) override {
        Trace("aobj " + Who() + " " + Names(names));
        Base::OnAObjList(names, object);
    }
    void OnRObjList(const std::vector<std::string>& names, TObject* object) override {
        Trace("robj " + Who() + " " + Names(names));
        Base::OnRObjList(names, object);
    }
    void OnCObjList(const std::vector<std::string>& names, TObject* object) override {
        Trace("cobj " + Who() + " " + Names(names));
        Base::OnCObjList(names, object);
    }
    bool OnStepMessage(std::string text, TObject* object) override {
        Trace("message " + Who() + " " + IdOf(object) + " " + text);
        return Base::OnStepMessage(text, object);
    }
    // Pockets are made as Traced<TPocket>, which has this same override, so pockets inside pockets
    // are traced too. With a plain TPocket their lists would be handled without a line.
    TPocket* CreatePocket(const std::string& name, const std::string&) override {
        TPocket* pocket = new Traced<TPocket>();
        pocket->mSpaceName = name;
        pocket->SetName(name);
        return pocket;
    }
};

struct Options {
    std::string room;
    std::string script;
    std::string expect;
    std::string png;
    // Off by default: the window is then created hidden, and drawing and saving pictures still go
    // through its renderer.
    bool window = false;
};

// main changes the working folder to the runner's own, so paths from the command line must pass
// through here before that. Paths given in a script are resolved afterwards and so land beside the
// executable. If the folder cannot be read, the path is returned as it is.
std::string Absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

class Runner {
public:
    Runner(const Options& options, SDL_Renderer* renderer) : mOptions(options), mRenderer(renderer) {}

    bool Run(std::istream& script);

private:
    void Frame();
    // Draws a frame as the game's frame loop does: into the canvas through the frame
    // recorder, then into the window; with a picture it also writes the canvas there.
    bool Draw(const std::string& png = std::string());
    void DrawRoom();
    bool SavePng(const std::string& path);
    bool Command(const std::string& line, int lineNumber);
    void ReportPockets();
    // Builds the event for the mouse commands. Each carries the held tool and button 1, moves
    // included.
    SceneMouseEvent Event(int x, int y) {
        SceneMouseEvent event;
        event.mX = x;
        event.mY = y;
        event.mTool = mTool;
        event.mButton = 1;
        if (mTool) {
            // The held tool's picture is moved along with the pointer, so a frame drawn afterwards
            // shows it at the last script position.
            if (StaticImage* fly = mTool->GetFlyImage()) fly->SetPosition(static_cast<float>(x), static_cast<float>(y), false);
        }
        return event;
    }

    Options mOptions;
    SDL_Renderer* mRenderer;
    // Declared before mRoom, which keeps a pointer to it: members are destroyed in reverse order,
    // so the room goes first.
    RunnerSpaceListener mSpaceListener;
    Traced<TRoom> mRoom;
    // Borrowed from gToolList, not owned; null means an empty hand.
    TTool* mTool = nullptr;
    // The time events are delivered by, in milliseconds. It starts at the same 1000 as the tick
    // source set up in main.
    uint32_t mNow = 1000;
    int mFrame = 0;
    // Saved room states by slot name. The bytes are kept apart from the room, so slots can be
    // compared, written out or loaded in any order.
    std::map<std::string, std::vector<uint8_t>> mStates;
    // The pocket chain last traced. ReportPockets writes a line when the present chain differs
    // from it; it starts empty, so a room with no open pocket gives no line.
    std::string mOpenChain;
    bool mShadow = false;
};

// Called after a script command, not after each frame: a pocket that opens and closes again within
// one "wait" leaves no line here.
void Runner::ReportPockets() {
    std::string chain;
    // Follows open pockets inwards from the room. With pocket "desk" open and "drawer" open inside
    // it, the chain is "desk>drawer"; after both close, the line is "pocket none".
    for (TRoom* room = &mRoom; room && room->GetOpenPocket(); room = room->GetOpenPocket())
        chain += (chain.empty() ? "" : ">") + room->GetOpenPocket()->GetName();
    if (chain != mOpenChain) {
        Trace(chain.empty() ? "pocket none" : "pocket open " + chain);
        mOpenChain = chain;
    }
    bool shadow = false;
    // One shadow anywhere along the chain counts as on, so passing the shadow from a room to its
    // pocket traces nothing.
    for (TRoom* room = &mRoom; room; room = room->GetOpenPocket()) shadow = shadow || room->GetShadow();
    if (shadow != mShadow) {
        Trace(shadow ? "shadow on" : "shadow off");
        mShadow = shadow;
    }
}

// One fixed step, with no real time involved: the same script gives the same trace however fast
// the machine is. The clock moves first, so events that fall due in this step are delivered in it.
void Runner::Frame() {
    mNow += kFrameMs;
    mRoom.Update(kFrameSeconds);
    // The frame loop delivers the message hub's posts once a frame; so does the runner.
    if (TMyMessageManager* hub = FindMessageManager()) hub->Dispatch();
    GetSoundManager()->Update(kFrameSeconds);
    // Must come before the delivery below. Events posted during this step get their line and mark
    // while still queued; delivered unmarked, they would be traced in the other form, without the
    // delay.
    TracePendingEvents();
    DeliverDueEvents(mNow);
    ++mFrame;
    Draw();
}

// Drawn from back to front: each later call paints over the earlier ones.
void Runner::DrawRoom() {
    mRoom.DrawLayer0();
    mRoom.DrawLayer1();
    mRoom.DrawLayer2();
    mRoom.DrawTopImage();
}

// Returns true only when a picture was asked for and written. A plain frame, or a run without a
// renderer, returns false, which Frame ignores.
bool Runner::Draw(const std::string& png) {
    if (!mRenderer) return false;
    TCanvasTarget& canvas = GetCanvasTarget();
    bool saved = false;
    if (canvas.Begin(mRenderer)) {
        GetFrameRecorder().SetScale(mRenderer, DrawScaleX(), DrawScaleY());
        DrawRoom();
        const bool drew = canvas.Finish();
        // The picture is read back before presenting, since SavePng reads whatever target is
        // current and SDL does not promise the back buffer's contents after a present.
        if (!png.empty()) saved = SavePng(png);
        canvas.Present(drew);
    } else {
        // Without a canvas the room is drawn straight to the window, which must be cleared by hand
        // first or the last frame would show through.
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        DrawRoom();
        if (!png.empty()) saved = SavePng(png);
        SDL_RenderPresent(mRenderer);
    }
    return saved;
}

// The picture the renderer's target holds now.
bool Runner::SavePng(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // Surface and read use the same pixel format, so the bytes can be copied as they are. If the
    // read fails, no file is written; the surface is freed either way.
    bool ok = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Runs one script line. False means the line could not be understood, and Run then ends the
// script; an unknown object, tool or pocket is a normal result that is traced and lets the script
// go on.
bool Runner::Command(const std::string& line, int lineNumber) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // Blank lines and comments leave here, before the event and pocket reports at the end.
    if (verb.empty() || verb[0] == '#') return true;
    auto bad = [&](const char* why) {
        std::fprintf(stderr, "script line %d: %s: %s\n", lineNumber, why, line.c_str());
        return false;
    };
    int x = 0, y = 0;
    std::string word;
    if (verb == "down" || verb == "up" || verb == "move" || verb == "drag" || verb == "click") {
        if (!(in >> x >> y)) return bad("needs x y");
        bool taken = false;
        if (verb == "down" || verb == "click") taken = mRoom.OnMouseDown(Event(x, y));
        // A click is traced as its two halves: "click 10 20" gives "down 10 20", then "up 10 20",
        // each with its own "taken". The line comes after the room handled the press, so whatever
        // the press caused stands above it.
        if (verb == "click") Trace("down " + std::to_string(x) + " " + std::to_string(y) + (taken ? " taken" : ""));
        if (verb == "up" || verb == "click") taken = mRoom.OnMouseUp(Event(x, y));
        if (verb == "move") taken = mRoom.OnMouseMove(Event(x, y));
        if (verb == "drag") taken = mRoom.OnMouseDrag(Event(x, y));
        Trace((verb == "click" ? std::string("up") : verb) + " " + std::to_string(x) + " " + std::to_string(y) +
              (taken ? " taken" : ""));
    } else if (verb == "tool") {
        if (!(in >> word)) return bad("needs a tool id or -");
        // An unknown id also empties the hand, as FindById's result replaces the tool held before.
        mTool = word == "-" ? nullptr : gToolList.FindById(word);
        if (mTool) mTool->LoadImages();
        Trace(mTool ? "hold " + word : (word == "-" ? "hold none" : "hold " + word + " unknown"));
    } else if (verb == "activate" || verb == "lock" || verb == "unlock") {
        if (!(in >> word)) return bad("needs an object id");
        // These verbs act on the object itself, without a mouse position, so a script can reach a
        // state that would be hard to click its way to.
        TObject* object = mRoom.FindObjectByName(word);
        if (!object) {
            Trace(verb + " " + word + " unknown");
        } else {
            if (verb == "activate") object->ActivateNoArgs();
            if (verb == "lock") object->Lock();
            if (verb == "unlock") object->Unlock();
            Trace(verb + " " + word);
        }
    } else if (verb == "wait") {
        // "wait 0" is allowed: it runs no frame but still traces the number. The count runs on
        // from the start, so "wait 10" then "wait 5" trace "frame 10" and "frame 15".
        if (!(in >> x) || x < 0) return bad("needs a frame count");
        for (int i = 0; i < x; ++i) Frame();
        Trace("frame " + std::to_string(mFrame));
    } else if (verb == "save" || verb == "load") {
        if (!(in >> word)) return bad("needs a slot name");
        if (verb == "save") {
            TBufferBin buffer;
            mRoom.SaveState(buffer);
            mStates[word] = buffer.Bytes();
            // Size and checksum stand in for the bytes, so a change in the saved state shows up as
            // a difference in the expected trace.
            Trace("save " + word + " " + std::to_string(buffer.Size()) + " bytes crc " +
                  std::to_string(buffer.Checksum(0)));
        } else {
            auto it = mStates.find(word);
            // Unlike an unknown object, a missing slot is an error in the script and ends it.
            if (it == mStates.end()) return bad("no such slot");
            TBufferBin buffer;
            buffer.WriteBytes(it->second);
            std::vector<uint8_t> bytes;
            buffer.ReadBytes(bytes);
            TBufferBin state;
            for (uint8_t b : bytes) state.PutByte(b);
            // The slot stays in mStates after loading. "save a", "load a", "save b", "same a b"
            // therefore tests whether a state survives the round trip.
            mRoom.LoadState(state);
            Trace("load " + word);
        }
    } else if (verb == "write") {
        std::string file;
        // The count test must come before mStates[word] below, which would otherwise create an
        // empty slot under a mistyped name.
        if (!(in >> word >> file) || !mStates.count(word)) return bad("needs a saved slot and a file name");
        std::ofstream out(Absolute(file), std::ios::binary);
        out.write(reinterpret_cast<const char*>(mStates[word].data()), static_cast<std::streamsize>(mStates[word].size()));
        Trace("write " + word + (out ? " written" : " failed"));
    } else if (verb == "same") {
        std::string a, b;
        if (!(in >> a >> b) || !mStates.count(a) || !mStates.count(b)) return bad("needs two saved slots");
        Trace(std::string("same ") + a + " " + b + (mStates[a] == mStates[b] ? " yes" : " no"));
    } else if (verb == "hint") {
        const bool given = mRoom.ShowHint();
        TGameSpace* space = &mRoom;
        // Walks to the innermost open pocket, because the marks are read from the space the player
        // is looking at rather than from the outer room.
        while (TRoom* room = dynamic_cast<TRoom*>(space)) {
            if (!room->GetOpenPocket()) break;
            space = room->GetOpenPocket();
        }
        auto* shown = dynamic_cast<TBaseRoom*>(space);
        std::string marks;
        for (int i = 0; i < 3 && shown; ++i) {
            // Empty slots are skipped but keep their number. Marks in slots 1 and 3, the second
            // with no target, give "1=key 3=back" for an object named "key".
            if (!space->mTransientEffects[i]) continue;
            const TObject* target = shown->mHintTargets[i];
            marks += std::string(marks.empty() ? "" : " ") + std::to_string(i + 1) + "=" +
                     (target ? target->GetName() : std::string("back"));
        }
        Trace(std::string("hint ") + (given ? "given" : "none") + (marks.empty() ? "" : " " + marks));
    } else if (verb == "close" || verb == "closeall") {
        const bool answer = mRoom.ClosePocket(verb == "closeall" ? true : false);
        Trace(verb + (answer ? " true" : " false"));
    } else if (verb == "complete") {
        Trace(std::string("complete ") + (mRoom.CompleteOpenPocket(false) ? "true" : "false"));
    } else if (verb == "show") {
        // Set before Show, as in Run, so that hiding and showing again repeats the room's first
        // opening.
        mRoom.mOpen = 1;
        mRoom.Show();
        Trace("show");
    } else if (verb == "hide") {
        mRoom.Hide();
        Trace("hide");
    } else if (verb == "profile") {
        if (!(in >> word)) return bad("needs a key");
        std::string values;
        for (const UserValue& v : GetProfile()->mValues) {
            // A key may occur several times in the profile; its values are joined in their stored
            // order. No value, or a single empty one, prints as "-".
            if (v.mName == word) values += (values.empty() ? "" : ",") + v.mValue;
        }
        Trace("profile " + word + " " + (values.empty() ? "-" : values));
    } else if (verb == "log") {
        // The log lines written so far that hold the text (timings make the rest unstable).
        std::string text;
        // Takes the rest of the line, blanks included, so the text may hold several words.
        // Skipping leading blanks first keeps the space after the verb out of the search.
        std::getline(in >> std::ws, text);
        if (text.empty()) return bad("needs a text to look for");
        int found = 0;
        for (const std::string& logLine : gLogLines) {
            if (logLine.find(text) == std::string::npos) continue;
            Trace("log " + logLine);
            ++found;
        }
        if (found == 0) Trace("log none: " + text);
    } else if (verb == "where") {
        if (!(in >> word)) return bad("needs an object id");
        TObject* object = mRoom.FindObjectByName(word);
        if (!object) {
            Trace("where " + word + " unknown");
        } else {
            // Positions are cut to whole pixels, which keeps tiny float differences out of the
            // trace.
            Trace("where " + word + " " + std::to_string(TruncToInt32(object->GetX())) + " " +
                  std::to_string(TruncToInt32(object->GetY())) + (object->IsVisible() ? "" : " hidden") +
                  (object->mLocked ? " locked" : ""));
        }
    } else if (verb == "pocket") {
        if (!(in >> word)) return bad("needs a pocket name");
        TPocket* pocket = mRoom.FindPocket(word);
        if (!pocket) {
            Trace("pocket " + word + " unknown");
        } else {
            char text[160];
            // snprintf cuts the line at 159 characters, so a long pocket name shortens the text
            // instead of overrunning the buffer.
            std::snprintf(text, sizeof text, "pocket %s at %.1f %.1f scale %.2f rect %d %d %d %d", word.c_str(),
                          pocket->GetX(), pocket->GetY(), pocket->GetScaleX(), pocket->mRectX, pocket->mRectY,
                          pocket->mRectW, pocket->mRectH);
            Trace(text);
        }
    } else if (verb == "png") {
        if (!(in >> word)) return bad("needs a file name");
        // Draws the present state without a step, so taking a picture does not change the frame
        // count or what follows.
        Trace(std::string("png ") + (Draw(Absolute(word)) ? "written" : "failed"));
    } else if (verb == "pause") {
        // For desktop tests: says it is waiting, then waits for the go file.
        if (!(in >> word)) return bad("needs a go-file name");
        Draw();
        // Printed directly, not through Trace, so the pause does not become part of the trace that
        // --expect compares. The flush lets a waiting harness see it at once.
        std::printf("paused %s\n", word.c_str());
        std::fflush(stdout);
        const std::string go = Absolute(word);
        // Gives up after 60000 rounds of 5 ms, about five minutes, and the script then goes on as
        // if the file had appeared. Game time stands still meanwhile, as no Frame runs.
        for (int i = 0; i < 60000 && access(go.c_str(), F_OK) != 0; ++i) {
            // The window keeps its picture; one that lost it (exposed, mapped) gets it again.
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_WINDOWEVENT) GetCanvasTarget().NeedsPresent();
            if (mOptions.window) Draw();
            SDL_Delay(5);
        }
    } else {
        return bad("unknown command");
    }
    // Events that a command posted get their line before the next command starts, even when no
    // frame runs in between.
    TracePendingEvents();
    ReportPockets();
    return true;
}

bool Runner::Run(std::istream& script) {
    // Set before loading, so that events or references arising while the room loads can already
    // find it.
    gRoom = &mRoom;
    // A failed load does not end the run: the first trace line says "not loaded" and the script
    // still plays, so a comparison fails on that line.
    const bool loaded = mRoom.LoadFromFile(mOptions.room);
    // A room file named by its own path is traced from its "assets/" on, so that the trace
    // does not depend on where the tree lies.
    const size_t assets = mOptions.room.rfind("assets/");
    // "/t/assets/rooms/a.xml" is shown as "assets/rooms/a.xml". The search runs from the end, so a
    // folder named "assets" higher up does not count.
    const std::string shown = assets == std::string::npos ? mOptions.room : mOptions.room.substr(assets);
    Trace(std::string("room ") + shown + (loaded ? "" : " not loaded") + " objects " +
          std::to_string(mRoom.GetObjects().size()) + " pockets " + std::to_string(mRoom.GetPockets().size()));
    // Connected before Show, so that what the room hands on while opening already reaches the
    // listener.
    mRoom.SetSpaceListener(&mSpaceListener);
    mRoom.LoadTextures(0);
    mRoom.mOpen = 1;
    mRoom.Show();
    TracePendingEvents();
    std::string line;
    int lineNumber = 0;
    bool ok = true;
    while (ok && std::getline(script, line)) {
        ++lineNumber;
        // Scripts saved with Windows line ends would otherwise carry a carriage return into the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ok = Command(line, lineNumber);
    }
    // This line joins the compared trace: a run with --png needs an expected file that ends in
    // "png written".
    if (ok && !mOptions.png.empty()) Trace(std::string("png ") + (Draw(mOptions.png) ? "written" : "failed"));
    return ok;
}

// Stops at the first difference, since later lines usually differ as a result of it. An expected
// file that cannot be read counts as a failure.
bool CompareTrace(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read the expected trace %s\n", path.c_str());
        return false;
    }
    std::vector<std::string> expected;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        expected.push_back(line);
    }
    const size_t n = std::max(expected.size(), gTrace.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string want = i < expected.size() ? expected[i] : "<end>";
        const std::string got = i < gTrace.size() ? gTrace[i] : "<end>";
        if (want != got) {
            std::fprintf(stderr, "trace line %zu differs\n  expected: %s\n  got:      %s\n", i + 1, want.c_str(),
                         got.c_str());
            return false;
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: room_runner ROOMFILE [SCRIPT|-] [--expect TRACE] [--png OUT.png] [--window]\n"
                 "  ROOMFILE is resolved like every description (\"map.xml\" -> assets/map.xml);\n"
                 "  the runner works in its own folder, where the build's assets are.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, does not match here; it falls through to the
        // dash test below and prints the usage.
        if ((arg == "--expect" || arg == "--png") && i + 1 < argc) {
            (arg == "--expect" ? options.expect : options.png) = Absolute(argv[++i]);
        } else if (arg == "--window") {
            options.window = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) return Usage();
    options.room = positional[0];
    // Room files that name a path of their own stay where they are; the rest resolve
    // against the assets next to the runner.
    if (options.room.find("assets/") != std::string::npos) options.room = Absolute(options.room);
    // A lone "-" passes the option test above as a positional argument, and here it is also the
    // default: both read the script from standard input.
    options.script = positional.size() > 1 ? positional[1] : "-";
    std::unique_ptr<std::ifstream> file;
    if (options.script != "-") {
        // Opened before the working folder changes, and a missing script is reported before SDL
        // and the engine start.
        file = std::make_unique<std::ifstream>(Absolute(options.script));
        if (!*file) {
            std::fprintf(stderr, "cannot read the script %s\n", options.script.c_str());
            return 2;
        }
    }
    // Work beside the executable, as the game does, so that "assets/" is the build's.
    char self[PATH_MAX];
    // readlink adds no terminating zero, so one byte is kept back for the zero written below. If
    // the link cannot be read, the runner stays in the caller's folder.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = 0;
        std::string folder(self);
        folder.resize(folder.rfind('/'));
        if (chdir(folder.c_str()) != 0) std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    }

    // Installed before SDL_Init, so messages from start-up are kept for the "log" command too.
    SDL_LogSetOutputFunction(KeepLogLine, nullptr);
    GetPlatform()->SetCompanyName("Orvane Games");
    GetPlatform()->SetGameName("KelvaraRoomRunner");
    GetPlatform()->CreateUserFolders();
    // A test harness that stops the runner must be able to: SDL would turn SIGTERM into a
    // quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("room runner", 0, 0, kCanvasW,
                                          kCanvasH, options.window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // The canvas is the game's, drawn at its own size into the window of that size.
    gVirtualWidth = kCanvasW;
    gVirtualHeight = kCanvasH;
    // Without a window or renderer the run still goes on: drawing does nothing and picture
    // commands trace "failed", while the rest of the trace is made as usual.
    if (window) CreateRenderer(window);
    SDL_Renderer* renderer = gRenderer ? gRenderer->GetRenderer() : nullptr;
    if (renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) std::fprintf(stderr, "renderer %s\n", info.name);
    }

    uint32_t* clock = new uint32_t(1000);
    // The function holds a copy of the pointer, so the number must outlive it: the clean-up below
    // resets the tick source before deleting it.
    SetTickSource([clock] { return *clock; });
    TracingSoundBackend sound;
    // Set before the sounds are loaded, so that streams opened from then on get their handles from
    // the tracing backend.
    SetSoundBackend(&sound);
    GetSoundManager()->LoadSounds("sounds.xml");
    EventTracer events;
    gEventListener = &events;
    // Factories and executers must be in place before the runner loads its room, since the room is
    // built through them.
    CreateFactories();
    RegisterExecuters();
    // As start-up does: a room's hint marks its object with the board's hint sparkle.
    gHintMarkerMaker = [](int32_t x, int32_t y, TObject* target) -> DrawObject* { return new EffectHint(x, y, target); };

    bool ok = false;
    {
        // The inner block ends the runner, and its room with it, before the clean-up takes away
        // the tool lists, factories and sounds that the room was built with.
        auto runner = std::make_unique<Runner>(options, renderer);
        ok = runner->Run(file ? static_cast<std::istream&>(*file) : std::cin);
    }
    // A script that stopped early already counts as failed, so its trace is not compared.
    if (ok && !options.expect.empty()) ok = CompareTrace(options.expect);
    const TFrameCheck& check = GetFrameRecorder().Check();
    // The frame check is separate from the trace: when it is on, a failure there fails the run
    // even if the trace matched.
    if (check.IsOn()) {
        check.Summarise();
        if (!check.Passed()) ok = false;
    }

    DestroyEventQueue();
    DestroyToolLists();
    DestroyFactories();
    ClearExecuters();
    // The sound manager goes before the backend is unset, so that stops made while it closes still
    // have a backend to go to. The backend is a local of main and must not stay registered.
    DestroySoundManager();
    SetSoundBackend(nullptr);
    SetTickSource({});
    delete clock;
    // The renderer draws into the window and so is destroyed before it; SDL itself shuts down
    // last.
    DestroyRenderer();
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    // Exit code 0 is a pass and 1 a failed script, comparison or frame check. Wrong usage and
    // start-up trouble return 2 earlier, so a harness can tell them apart.
    return ok ? 0 : 1;
}

#include "core/FrameRecorder.h"

#include <cstring>

#include "core/Log.h"

bool TFrameRecorder::State::operator==(const State& o) const {
    return clipped == o.clipped && SDL_RectEquals(&clip, &o.clip) && SDL_RectEquals(&viewport, &o.viewport) &&
           scaleX == o.scaleX && scaleY == o.scaleY;
}

TFrameRecorder& GetFrameRecorder() {
    static TFrameRecorder recorder;
    return recorder;
}

void TFrameRecorder::ResetState() {
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

TFrameRecorder::State TFrameRecorder::ReadState() const {
    State state{};
    SDL_RenderGetClipRect(mRenderer, &state.clip);
    state.clipped = SDL_RenderIsClipEnabled(mRenderer);
    SDL_RenderGetViewport(mRenderer, &state.viewport);
    SDL_RenderGetScale(mRenderer, &state.scaleX, &state.scaleY);
    return state;
}

void TFrameRecorder::Begin(SDL_Renderer* renderer) {
    mRenderer = renderer;
    mDirect = false;
    mFlushed = false;
    mFrame.clear();
    if (!mRenderer) return;
    ResetState();
    mExpected = ReadState();
}

bool TFrameRecorder::Changed() const { return !mLastValid || mTextureChanged || mFlushed || mFrame.size() != mLast.size() ||
                                              (!mFrame.empty() && std::memcmp(mFrame.data(), mLast.data(), mFrame.size() * sizeof(Command)) != 0); }

void TFrameRecorder::Flush() {
    if (!IsRecording()) return;
    // Whatever state the frame's code has set stays as it is for the calls made from now on.
    const State current = ReadState();
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    ResetState();
    SDL_RenderClear(mRenderer);
    for (const Command& command : mFrame) Execute(command);
    SDL_RenderSetScale(mRenderer, current.scaleX, current.scaleY);
    SDL_RenderSetViewport(mRenderer, &current.viewport);
    SDL_RenderSetClipRect(mRenderer, current.clipped ? &current.clip : nullptr);
    mFrame.clear();
    mDirect = true;
    mFlushed = true;
}

bool TFrameRecorder::End(bool force) {
    if (!mRenderer) return false;
    bool drew = false;
    if (mFlushed) {
        // Drawn in part before its end and the rest as it came: it cannot be compared.
        mLastValid = false;
        drew = true;
    } else if (force || Changed()) {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        ResetState();
        SDL_RenderClear(mRenderer);
        for (const Command& command : mFrame) Execute(command);
        mLast.swap(mFrame);
        mLastValid = true;
        drew = true;
    }
    if (drew) {
        mTextureChanged = false;
        ++mFramesDrawn;
    } else {
        ++mFramesSkipped;
    }
    ResetState();
    mFrame.clear();
    mRenderer = nullptr;
    mDirect = false;
    return drew;
}

bool TFrameRecorder::StateIsOurs() {
    if (ReadState() == mExpected) return true;
    if (!mWarned) {
        GetLog()->Write("drawing state changed outside the frame recorder: such frames are drawn as they come");
        mWarned = true;
    }
    return false;
}

bool TFrameRecorder::Recorded(SDL_Renderer* renderer) {
    if (renderer != mRenderer || !IsRecording()) return false;
    if (StateIsOurs()) return true;
    Flush();
    return false;
}

TFrameRecorder::Command& TFrameRecorder::Add(Kind kind) {
    mFrame.emplace_back();
    Command& command = mFrame.back();
    std::memset(static_cast<void*>(&command), 0, sizeof(Command));
    command.kind = kind;
    return command;
}

void TFrameRecorder::CaptureTexture(Command& command, SDL_Texture* texture) {
    command.texture = texture;
    SDL_GetTextureColorMod(texture, &command.r, &command.g, &command.b);
    SDL_GetTextureAlphaMod(texture, &command.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    command.blend = static_cast<int32_t>(blend);
}

void TFrameRecorder::Execute(const Command& c) {
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
    }
    switch (c.kind) {
        case kCopy: SDL_RenderCopyF(mRenderer, c.texture, &c.rect, &c.dst); break;
        case kCopyEx:
            SDL_RenderCopyExF(mRenderer, c.texture, &c.rect, &c.dst, c.angle, &c.centre,
                              static_cast<SDL_RendererFlip>(c.flip));
            break;
        case kGeometry: SDL_RenderGeometry(mRenderer, c.texture, c.vertices, 4, c.indices, 6); break;
        case kFill:
            SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
            SDL_SetRenderDrawBlendMode(mRenderer, static_cast<SDL_BlendMode>(c.blend));
            SDL_RenderFillRect(mRenderer, &c.rect);
            break;
        case kClip: SDL_RenderSetClipRect(mRenderer, c.hasRect ? &c.rect : nullptr); break;
        case kViewport: SDL_RenderSetViewport(mRenderer, c.hasRect ? &c.rect : nullptr); break;
        case kScale: SDL_RenderSetScale(mRenderer, c.centre.x, c.centre.y); break;
    }
}

void TFrameRecorder::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!Recorded(renderer)) {
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        return;
    }
    Command& c = Add(kCopy);
    CaptureTexture(c, texture);
    c.rect = src;
    c.dst = dst;
}

void TFrameRecorder::CopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                            double angle, const SDL_FPoint& centre, SDL_RendererFlip flip) {
    if (!Recorded(renderer)) {
        SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, &centre, flip);
        return;
    }
    Command& c = Add(kCopyEx);
    CaptureTexture(c, texture);
    c.rect = src;
    c.dst = dst;
    c.angle = angle;
    c.centre = centre;
    c.flip = static_cast<int32_t>(flip);
}

void TFrameRecorder::Geometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&vertices)[4],
                              const int (&indices)[6]) {
    if (!Recorded(renderer)) {
        SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
        return;
    }
    Command& c = Add(kGeometry);
    if (texture) CaptureTexture(c, texture);
    std::memcpy(c.vertices, vertices, sizeof(c.vertices));
    std::memcpy(c.indices, indices, sizeof(c.indices));
}

void TFrameRecorder::FillRect(SDL_Renderer* renderer, const SDL_Rect& rect) {
    if (!Recorded(renderer)) {
        SDL_RenderFillRect(renderer, &rect);
        return;
    }
    Command& c = Add(kFill);
    SDL_GetRenderDrawColor(renderer, &c.r, &c.g, &c.b, &c.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    c.blend = static_cast<int32_t>(blend);
    c.rect = rect;
}

void TFrameRecorder::SetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetClipRect(renderer, rect);
    if (!recorded) return;
    Command& c = Add(kClip);
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    mExpected = ReadState();
}

void TFrameRecorder::SetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetViewport(renderer, rect);
    if (!recorded) return;
    Command& c = Add(kViewport);
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    mExpected = ReadState();
}

void TFrameRecorder::SetScale(SDL_Renderer* renderer, float x, float y) {
    const bool recorded = Recorded(renderer);
    SDL_RenderSetScale(renderer, x, y);
    if (!recorded) return;
    Command& c = Add(kScale);
    c.centre = SDL_FPoint{x, y};
    mExpected = ReadState();
}

void TFrameRecorder::TextureChanging(SDL_Texture* texture) {
    mTextureChanged = true;
    if (!IsRecording() || mFrame.empty()) return;
    for (const Command& command : mFrame) {
        if (command.texture == texture) {
            Flush();
            return;
        }
    }
}

#include "render/CanvasTarget.h"

#include <SDL.h>

#include "core/Log.h"
#include "render/Display.h"
#include "render/FrameRecorder.h"

TCanvasTarget& GetCanvasTarget() {
    static TCanvasTarget canvas;
    return canvas;
}

float DrawScaleX() { return GetCanvasTarget().DrawsCanvas() ? 1.0f : gScaleX; }
float DrawScaleY() { return GetCanvasTarget().DrawsCanvas() ? 1.0f : gScaleY; }

void TCanvasTarget::Release() {
    if (mTexture) {
        GetFrameRecorder().TextureChanging(mTexture);
        SDL_DestroyTexture(mTexture);
    }
    GetFrameRecorder().ReleaseSnapshot();
    mTexture = nullptr;
    mRenderer = nullptr;
    mWidth = mHeight = 0;
    mCopiedAtOwnSize = false;
    mDrawing = false;
    mUnavailable = false;
    mPresentPending = true;
    mSurfacePresenter.Reset();
    GetFrameRecorder().Invalidate();
}

bool TCanvasTarget::Begin(SDL_Renderer* renderer) {
    if (!renderer) return false;
    if (renderer != mRenderer) {
        Release();
        mRenderer = renderer;
        mPresentsToSurface = TSurfacePresenter::Suits(renderer);
    }
    if (mUnavailable) return false;
    // The visible part of the canvas: the crop offset comes off both sides.
    const int width = gVirtualWidth + 2 * gCanvasOffsetX, height = gVirtualHeight + 2 * gCanvasOffsetY;
    if (width <= 0 || height <= 0) return false;
    if (!mTexture || width != mWidth || height != mHeight) {
        Release();
        mRenderer = renderer;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
            mUnavailable = true;
            return false;
        }
        // The window's own pixel format, so that blending comes out as it would in the window.
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        if (format != SDL_PIXELFORMAT_UNKNOWN)
            mTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!mTexture)
            mTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!mTexture) {
            GetLog()->Write("no canvas texture (%s): drawing straight into the window", SDL_GetError());
            mUnavailable = true;
            return false;
        }
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
        mWidth = width;
        mHeight = height;
    }
    if (SDL_SetRenderTarget(renderer, mTexture) != 0) return false;
    mDrawing = true;
    GetFrameRecorder().Begin(renderer);
    GetFrameRecorder().AllowSnapshot();
    return true;
}

bool TCanvasTarget::Finish() {
    if (!mDrawing) return false;
    mDrawing = false;
    return GetFrameRecorder().End(false);
}

bool TCanvasTarget::Present(bool drew, const std::function<bool()>& beforeSend) {
    if (!mTexture) return false;
    TFrameRecorder& recorder = GetFrameRecorder();
    TFrameCheck& check = recorder.Check();
    SDL_Window* window = SDL_RenderGetWindow(mRenderer);
    if (check.IsOn()) {
        // The window's picture is checked against the canvas read here, while it is the target.
        if (mPresentPending) check.WindowLost();
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        if (!mPresentsToSurface || SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
        check.TakeCanvas(mRenderer, format);
    }
    if (!drew && !mPresentPending && !beforeSend) {
        SDL_SetRenderTarget(mRenderer, nullptr);
        if (check.IsOn() && mPresentsToSurface && window) check.CheckSurfaceWindow(SDL_GetWindowSurface(window), {});
        return false;
    }
    // Whatever is presented must be what the window showed plus the places drawn again.
    const bool whole = mPresentPending || !drew || recorder.LastDrawnWhole();
    bool askedBeforeSend = !beforeSend;
    const auto goOn = [&] {
        if (askedBeforeSend) return true;
        askedBeforeSend = true;
        return beforeSend();
    };
    // The canvas is still the target here: the window surface is filled from it.
    if (mPresentsToSurface && mSurfacePresenter.Fill(mRenderer, whole, recorder.LastDrawnAreas())) {
        if (!goOn()) {
            mSurfacePresenter.Reset();
            SDL_SetRenderTarget(mRenderer, nullptr);
            return false;
        }
        const bool presented = mSurfacePresenter.Send(mRenderer);
        SDL_SetRenderTarget(mRenderer, nullptr);
        if (presented) {
            // A picture left to the window system is not in the window surface, which the
            // next present fills whole; what the window shows then is not the surface's.
            mPresentPending = mSurfacePresenter.SentNothing();
            if (check.IsOn() && !mPresentPending)
                check.CheckSurfaceWindow(SDL_GetWindowSurface(window), mSurfacePresenter.Sent());
            return true;
        }
    }
    // A renderer that does not draw for a window surface presents the first picture as any
    // other, after the show; the picture ahead is made for the show all the same (it is
    // read back from the canvas, still the target), and let go once the show is done.
    if (!askedBeforeSend && !mPresentsToSurface && mSurfacePresenter.FillsAhead())
        mSurfacePresenter.Fill(mRenderer, true, {});
    SDL_SetRenderTarget(mRenderer, nullptr);
    const bool goesOn = goOn();
    mSurfacePresenter.Reset();
    if (!goesOn) return false;
    // One copy, scaled to the window's output when its size differs (filtered as the
    // game's textures are). At the canvas's own size every pixel lands on a texel centre,
    // where filtering gives the texel itself: nearest sampling gives the same picture and
    // spares a rasteriser without a GPU the filter's work over the whole window.
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outputW, &outputH);
    const bool sameSize = outputW == mWidth && outputH == mHeight;
    if (sameSize != mCopiedAtOwnSize) {
        SDL_SetTextureScaleMode(mTexture, sameSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        mCopiedAtOwnSize = sameSize;
    }
    mPresentPending = false;
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    if (check.IsOn()) check.CheckRenderedWindow(mRenderer, !TSurfacePresenter::Suits(mRenderer));
    SDL_RenderPresent(mRenderer);
    return true;
}

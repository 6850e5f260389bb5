#include "platform/sdl_display.h"

#include <SDL.h>

#include "platform/devices.h"
#include "platform/presentation.h"

namespace qv {

namespace {

std::string failure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Vsync paces the game only on a display that refreshes at 60 Hz; at 120 Hz or more it would
// run the game too fast, and the pacer's deadlines do better there.
bool refreshesAt60Hz(SDL_Window* window) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0) return false;
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

SDL_Rect rectOf(const Presentation& shown) { return {shown.x, shown.y, shown.width, shown.height}; }

}  // namespace

SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::openWindow(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = failure("cannot start the display");
        return false;
    }
    videoStarted_ = true;
    // Sized like the desktop as well: with no window manager to make it fullscreen (a bare X
    // server, Xvfb) the window would otherwise keep 800 x 600 while SDL draws for the whole screen.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop = {SDL_PIXELFORMAT_UNKNOWN, screenWidth, screenHeight, 0, nullptr};
    window_ = SDL_CreateWindow("Quorvalen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (window_ == nullptr) {
        reason = failure("cannot open the window");
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool SdlDisplay::openRenderer(std::string& reason) {
    const Uint32 vsyncFlag = refreshesAt60Hz(window_) ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        reason = failure("cannot start the display");
        return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                      screenHeight);
    if (frameTexture_ == nullptr) {
        reason = failure("cannot create the display's frame texture");
        return false;
    }
    SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
    return true;
}

bool SdlDisplay::fitScaledTexture(int factor) {
    if (scaledTexture_ != nullptr && scaleFactor_ == factor) return true;
    if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
    scaleFactor_ = factor;
    scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET,
                                       screenWidth * factor, screenHeight * factor);
    if (scaledTexture_ == nullptr) return false;
    SDL_SetTextureScaleMode(scaledTexture_, SDL_ScaleModeLinear);
    return true;
}

void SdlDisplay::render(const Surface& frame) {
    SDL_UpdateTexture(frameTexture_, nullptr, frame.pixels(), frame.pitch());
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const Presentation shown = presentationFor(outputWidth, outputHeight);
    // Where render targets are missing, plain nearest-neighbour is the sharpest one step can do.
    const bool twoSteps = !shown.exact() && SDL_RenderTargetSupported(renderer_) && fitScaledTexture(shown.factor);
    if (twoSteps) {
        SDL_SetRenderTarget(renderer_, scaledTexture_);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect destination = rectOf(shown);
    SDL_RenderCopy(renderer_, twoSteps ? scaledTexture_ : frameTexture_, nullptr, &destination);
}

void SdlDisplay::show() { SDL_RenderPresent(renderer_); }

void SdlDisplay::close() {
    if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
    if (frameTexture_ != nullptr) SDL_DestroyTexture(frameTexture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    scaledTexture_ = frameTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
    scaleFactor_ = 0;
}

}  // namespace qv

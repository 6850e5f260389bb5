#include "platform/sdl_display.h"

#include <SDL.h>

#include <cstring>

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

// An OpenGL renderer drawn by the processor (Mesa's llvmpipe and the like) is slower than
// drawing on the window's surface directly.
bool rasterisedBySoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int glRenderer = 0x1F01;
    const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(glRenderer)) : nullptr;
    if (name == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software", "swrast"})
        if (std::strstr(name, software) != nullptr) return true;
    return false;
}

SDL_Rect rectOf(const Presentation& shown) { return {shown.x, shown.y, shown.width, shown.height}; }

// Paints black everything of the surface around the shown rectangle.
void fillBars(SDL_Surface* output, const SDL_Rect& shown) {
    const SDL_Rect bars[] = {
        {0, 0, output->w, shown.y},
        {0, shown.y + shown.h, output->w, output->h - shown.y - shown.h},
        {0, shown.y, shown.x, shown.h},
        {shown.x + shown.w, shown.y, output->w - shown.x - shown.w, shown.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(output, &bar, 0);
}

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

bool SdlDisplay::openPresentation(std::string& reason) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (refreshesAt60Hz(window_) ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_ != nullptr && !rasterisedBySoftware(renderer_)) return openRenderer(reason);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The window's own pixels, not SDL's stand-in that draws them with a renderer again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_) == nullptr) {
        reason = failure("cannot start the display");
        return false;
    }
    return true;
}

bool SdlDisplay::openRenderer(std::string& reason) {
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
    if (renderer_ != nullptr) {
        renderWithRenderer(frame);
    } else {
        renderOnWindowSurface(frame);
    }
}

void SdlDisplay::renderWithRenderer(const Surface& frame) {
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

void SdlDisplay::renderOnWindowSurface(const Surface& frame) {
    SDL_Surface* output = SDL_GetWindowSurface(window_);
    if (output == nullptr) return;
    SDL_Rect destination = rectOf(wholeEnlargementFor(output->w, output->h));
    // The window's pixels stay as drawn, so the bars need painting only on a new surface.
    if (output != barsPaintedOn_ || output->w != barsWidth_ || output->h != barsHeight_) fillBars(output, destination);
    barsPaintedOn_ = output;
    barsWidth_ = output->w;
    barsHeight_ = output->h;
    auto* source = static_cast<SDL_Surface*>(frame.nativeHandle());
    if (destination.w == screenWidth) {
        SDL_BlitSurface(source, nullptr, output, &destination);
    } else {
        SDL_BlitScaled(source, nullptr, output, &destination);
    }
}

void SdlDisplay::show() {
    if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_UpdateWindowSurface(window_);
    }
}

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
    vsync_ = false;
    barsPaintedOn_ = nullptr;
}

}  // namespace qv

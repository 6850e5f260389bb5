#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/devices.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/canvas_gl.h"
#endif
#include "platform/sdl/video_drivers.h"
#include "window_icon_pixels.h"  // generated at build time from the sprites the installed icons show

namespace qv {

namespace {

// One line: what failed, the SDL call that failed, and SDL's reason where it gives one (some calls
// fail without one).
std::string failure(const char* what, const char* call) {
    std::string line = std::string(what) + ": " + call + " failed";
    if (const char* error = SDL_GetError(); *error != '\0') line.append(": ").append(error);
    return line;
}

// On Linux a graphics processor shows itself as a render node. Without one an OpenGL renderer could
// only be rasterised by the processor, and merely trying one maps Mesa's LLVM (tens of megabytes)
// and takes hundreds of milliseconds. Windows has no such sign: there SDL's renderers are tried, and
// the accelerated ones fail by themselves where no graphics processor draws. A web page has none
// either, and draws with its own WebGL where the browser has it (SDL's renderer would convert every
// frame on the page's one thread), else on the processor.
bool graphicsProcessorMayBePresent() {
    if (std::strcmp(SDL_GetPlatform(), "Windows") == 0) return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// The renderer the player names in SDL_RENDER_DRIVER (read by SDL, from a hint or the environment).
bool rendererNamed() {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return named != nullptr && *named != '\0';
}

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
    // Windows' own OpenGL, where no graphics driver is installed, calls itself "GDI Generic".
    for (const char* software : {"llvmpipe", "softpipe", "Software", "swrast", "GDI Generic"})
        if (std::strstr(name, software) != nullptr) return true;
    return false;
}

// The game's icon for task bars and window switchers, the same picture as the installed icons.
void setGameIcon(SDL_Window* window) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(windowIconPixels), windowIconSize, windowIconSize, 16,
                                           windowIconSize * 2, SDL_PIXELFORMAT_RGB565);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

#ifdef __EMSCRIPTEN__
// A web page's canvas is the picture: the page lays out its box, and SDL takes the box's size and
// reports each change, as for a window the player resizes. With WebGL the canvas draws itself at
// the box's device pixels, and SDL must leave its size alone. Each frame is shown by the game's own
// sleeps, which hand the page back to the browser; SDL's extra one after each frame would only
// delay the next.
Uint32 windowFlags(bool canvasGl) { return canvasGl ? 0 : SDL_WINDOW_RESIZABLE; }
void setPlatformHints() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }
// SDL's driver puts the whole canvas whatever rows changed, so only a frame like the last one would
// be saved; every frame is sent, and each presented frame reaches the page, where the tests count
// them to measure the pacing.
constexpr bool everyFrameSent = true;
bool openCanvasGl() { return canvasGl::open(screenWidth, screenHeight); }
void uploadToCanvasGl(const Surface& frame) { canvasGl::upload(frame); }
void drawOnCanvasGl() {
    const canvasGl::PixelSize size = canvasGl::pixelSize();
    const Presentation shown = presentationFor(size.width, size.height);
    canvasGl::draw(shown.x, shown.y, shown.width, shown.height);
}
bool canvasGlStale() { return canvasGl::stale(); }
#else
Uint32 windowFlags(bool) { return SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS; }
void setPlatformHints() {}
constexpr bool everyFrameSent = false;
// Only a web page has a canvas of its own.
bool openCanvasGl() { return false; }
void uploadToCanvasGl(const Surface&) {}
void drawOnCanvasGl() {}
bool canvasGlStale() { return false; }
bool canvasWiped() { return false; }
#endif

// The whole display the window is on, or an 800 x 600 one where SDL cannot tell.
SDL_Rect displayBounds(SDL_Window* window) {
    SDL_Rect bounds{0, 0, screenWidth, screenHeight};
    SDL_GetDisplayBounds(window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0, &bounds);
    return bounds;
}

// Where the channels of a 32-bit, 8-bits-a-channel pixel format sit; nothing for other formats.
std::optional<PixelLayout> layoutOf(const SDL_PixelFormat& format) {
    if (format.BytesPerPixel != 4) return std::nullopt;
    const auto byteAt = [](uint32_t mask, int shift) { return shift % 8 == 0 && mask == 0xFFu << shift; };
    if (!byteAt(format.Rmask, format.Rshift) || !byteAt(format.Gmask, format.Gshift) ||
        !byteAt(format.Bmask, format.Bshift))
        return std::nullopt;
    return PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

}  // namespace

SdlDisplay::SdlDisplay() = default;
SdlDisplay::~SdlDisplay() { close(); }

bool SdlDisplay::openWindow(std::string& reason) {
    const VideoDriverChoice choice = videoDriversFromEnvironment();
    if (choice.drivers.empty()) {
        reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    // The class X11 and the app id Wayland know the window by, which desktop entries and task
    // bars match. SDL 2.26 reads them from the environment when video starts; later SDL (and
    // SDL 2 on SDL 3) from a hint.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "quorvalen", 1);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "quorvalen", 1);
    SDL_SetHint("SDL_APP_ID", "quorvalen");
    setPlatformHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string what =
            choice.named ? "cannot start the display" : "no display: cannot open " + choice.displays;
        reason = failure(what.c_str(), "SDL_InitSubSystem(SDL_INIT_VIDEO)");
        return false;
    }
    videoStarted_ = true;
    usesCanvasGl_ = openCanvasGl();
    // Sized like the desktop as well: with no window manager to make it fullscreen (a bare X
    // server, Xvfb) the window would otherwise keep 800 x 600 while SDL draws for the whole screen.
    const SDL_Rect desktop = displayBounds(nullptr);
    window_ = SDL_CreateWindow("Quorvalen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w, desktop.h,
                               windowFlags(usesCanvasGl_));
    if (window_ == nullptr) {
        reason = failure("cannot open the window", "SDL_CreateWindow");
        return false;
    }
    setGameIcon(window_);
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool SdlDisplay::openPresentation(std::string& reason) {
    if (usesCanvasGl_) return true;
    // A renderer the player names is used as named, even one the processor rasterises.
    const bool named = rendererNamed();
    if (named || graphicsProcessorMayBePresent()) {
        createRenderer();
        if (renderer_ != nullptr && (named || !rasterisedBySoftware(renderer_))) return openRenderer(reason);
        destroyRenderer();
    }
    return openWindowSurface(reason);
}

void SdlDisplay::createRenderer() {
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | (refreshesAt60Hz(window_) ? SDL_RENDERER_PRESENTVSYNC : 0));
}

void SdlDisplay::destroyRenderer() {
    if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
    if (frameTexture_ != nullptr) SDL_DestroyTexture(frameTexture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    scaledTexture_ = frameTexture_ = nullptr;
    renderer_ = nullptr;
    scaleFactor_ = 0;
}

bool SdlDisplay::openWindowSurface(std::string& reason) {
    // The window's own pixels, not SDL's stand-in that draws them with a renderer again. X11,
    // Windows (GDI) and a web page's canvas have pixels of their own: Wayland's driver has none, and
    // there the stand-in is the only way.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "windows") == 0 ||
        std::strcmp(driver, "emscripten") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_ClearError();
    if (SDL_GetWindowSurface(window_) == nullptr) {
        reason = failure("cannot start the display", "SDL_GetWindowSurface");
        return false;
    }
    return true;
}

bool SdlDisplay::openRenderer(std::string& reason) {
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    frameTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    if (frameTexture_ == nullptr) {
        reason = failure("cannot create the display's frame texture", "SDL_CreateTexture");
        return false;
    }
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
    if (usesCanvasGl_) {
        uploadToCanvasGl(frame);
    } else if (renderer_ != nullptr) {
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
    // Sharp bilinear: nearest-neighbour up to the whole enlargement, then a smooth step down, which
    // blends only where two blocks meet. In one step: an exact enlargement with nearest-neighbour, a
    // frame made smaller smoothly, and where render targets are missing, nearest-neighbour, the
    // sharpest one step can do.
    const bool twoSteps =
        !shown.exact() && shown.factor > 1 && SDL_RenderTargetSupported(renderer_) && fitScaledTexture(shown.factor);
    const bool smoothOneStep = !shown.exact() && shown.factor == 1;
    SDL_SetTextureScaleMode(frameTexture_, smoothOneStep ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (twoSteps) {
        SDL_SetRenderTarget(renderer_, scaledTexture_);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect destination{shown.x, shown.y, shown.width, shown.height};
    SDL_RenderCopy(renderer_, twoSteps ? scaledTexture_ : frameTexture_, nullptr, &destination);
}

void SdlDisplay::renderOnWindowSurface(const Surface& frame) {
    SDL_Surface* output = SDL_GetWindowSurface(window_);
    if (output == nullptr) return;
    // The window's pixels stay as drawn, so the bars need painting only on a new surface.
    const bool newSurface = output != barsPaintedOn_ || output->w != barsWidth_ || output->h != barsHeight_;
    barsPaintedOn_ = output;
    barsWidth_ = output->w;
    barsHeight_ = output->h;
    wholeWindowDue_ = wholeWindowDue_ || newSurface;
    if (SDL_MUSTLOCK(output) && SDL_LockSurface(output) != 0) return;
    if (const std::optional<PixelLayout> layout = layoutOf(*output->format)) {
        presenter_.draw(frame, {static_cast<uint32_t*>(output->pixels), output->w, output->h, output->pitch, *layout},
                        newSurface);
    } else {
        // Any other format (a 16-bit X server, say) is drawn in 32 bits and converted by SDL.
        const int pitch = output->w * 4;
        staging_.resize(static_cast<size_t>(output->w) * output->h);
        presenter_.draw(frame, {staging_.data(), output->w, output->h, pitch, PixelLayout{}}, newSurface);
        SDL_ConvertPixels(output->w, output->h, SDL_PIXELFORMAT_ARGB8888, staging_.data(), pitch,
                          output->format->format, output->pixels, output->pitch);
    }
    if (SDL_MUSTLOCK(output)) SDL_UnlockSurface(output);
}

void SdlDisplay::show() {
    if (usesCanvasGl_) {
        drawOnCanvasGl();
    } else if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
    } else if (wholeWindowDue_ || everyFrameSent) {
        SDL_UpdateWindowSurface(window_);
        wholeWindowDue_ = false;
    } else {
        // Only the rows that changed go to the display; a frame like the last one sends nothing.
        changedRects_.clear();
        for (const Rect& r : presenter_.changed())
            changedRects_.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        if (!changedRects_.empty())
            SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(), static_cast<int>(changedRects_.size()));
    }
}

bool SdlDisplay::takeWindowEvents() {
    bool lost = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: lost = true; break;
            default: break;  // the close request among them: the game cannot be closed from outside
        }
    }
    if ((usesCanvasGl_ && canvasGlStale()) || canvasWiped()) lost = true;
    // A renderer whose textures were lost shows nothing until drawn again; one whose device was
    // lost has lost the textures themselves, and the renderer is made anew.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0) {
        if (event.type == SDL_RENDER_DEVICE_RESET && renderer_ != nullptr) renewRenderer();
        lost = true;
    }
    return lost;
}

void SdlDisplay::renewRenderer() {
    destroyRenderer();
    createRenderer();
    std::string ignored;
    if (renderer_ != nullptr && openRenderer(ignored)) return;
    // The window's own pixels show the game instead; should even they fail, nothing is left to try.
    destroyRenderer();
    static_cast<void>(openWindowSurface(ignored));
}

void SdlDisplay::showAgain(const Surface& frame) {
    // Whatever covered the window may have left its mark on the bars as well.
    barsPaintedOn_ = nullptr;
    render(frame);
    show();
}

void SdlDisplay::toggleFullscreen() {
    const SDL_Rect desktop = displayBounds(window_);
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        const WindowSize size = windowSizeFor(desktop.w, desktop.h);
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, size.width, size.height);
        SDL_SetWindowPosition(window_, desktop.x + (desktop.w - size.width) / 2,
                              desktop.y + (desktop.h - size.height) / 2);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        // Desktop-sized first, as when the window opened, for an X server without a window manager.
        SDL_SetWindowResizable(window_, SDL_FALSE);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, desktop.w, desktop.h);
        SDL_SetWindowPosition(window_, desktop.x, desktop.y);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    }
}

void SdlDisplay::close() {
    destroyRenderer();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window_ = nullptr;
    videoStarted_ = false;
    usesCanvasGl_ = false;
    vsync_ = false;
    barsPaintedOn_ = nullptr;
    wholeWindowDue_ = true;
}

}  // namespace qv

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/glass.h"
#include "platform/sdl/presentation.h"
#include "platform/sdl/processor_presenter.h"
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace qv {

// The game's window and how a finished 800 x 600 frame reaches it: fullscreen on the desktop (or,
// after Alt+Enter, a window the player can resize), at the largest 4:3 size that fits, centred
// between black bars, always crisp. With a graphics processor (or a renderer the player names in
// SDL_RENDER_DRIVER) the frame is enlarged by the smallest whole factor that reaches the final
// size with nearest-neighbour and then smoothly down to it. Without one (no render node, the dummy
// driver, a software-rasterised OpenGL such as llvmpipe under Xvfb) a smooth step on the renderer
// costs a whole frame's time, so the processor resamples the frame sharply straight onto the
// window's own pixels.
class SdlDisplay final : public FrameScreen {
public:
    SdlDisplay();  // out of line: the SDL types of its members are complete only there
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Starts video on a display the session has and opens the window titled "Quorvalen", class
    // "quorvalen", fullscreen, cursor hidden. On failure sets reason to one line; without a
    // display that line starts "no display: ".
    [[nodiscard]] bool openWindow(std::string& reason);
    // Chooses how frames are shown; vsync only where the display runs at ~60 Hz. On failure sets
    // reason to one line naming the SDL call that failed.
    [[nodiscard]] bool openPresentation(std::string& reason);
    // Draws the frame, scaled, where the next show() makes it visible.
    void render(const Surface& frame);
    void show();
    // Takes the window's events from SDL's queue (the caller pumps it): true when the window may
    // have lost what it shows, or shows it out of place. A renderer whose device was reset is made
    // anew.
    bool takeWindowEvents();
    void showAgain(const Surface& frame) override;
    void toggleFullscreen() override;
    void close();

    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }
    // True when a graphics processor scales the frames (else the processor does).
    bool usesRenderer() const { return renderer_ != nullptr; }

private:
    void createRenderer();
    [[nodiscard]] bool openRenderer(std::string& reason);
    // Releases the renderer and its textures, if any.
    void destroyRenderer();
    void renewRenderer();
    [[nodiscard]] bool openWindowSurface(std::string& reason);
    bool fitScaledTexture(int factor);
    void renderWithRenderer(const Surface& frame);
    void renderOnWindowSurface(const Surface& frame);

    bool videoStarted_ = false;
    bool usesCanvasGl_ = false;  // a web page's canvas, drawn with WebGL
    bool vsync_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;  // the frame as it is, 800 x 600
    SDL_Texture* scaledTexture_ = nullptr;  // the frame enlarged by a whole factor, nearest-neighbour
    int scaleFactor_ = 0;

    // Drawing on the window's own pixels.
    ProcessorPresenter presenter_;
    std::vector<uint32_t> staging_;  // for windows whose pixels are not 8 bits a channel
    std::vector<SDL_Rect> changedRects_;  // kept from frame to frame, so a show allocates nothing
    SDL_Surface* barsPaintedOn_ = nullptr;  // the window surface whose bars are already black
    int barsWidth_ = 0;
    int barsHeight_ = 0;
    bool wholeWindowDue_ = true;  // the next show updates the bars as well
};

}  // namespace qv

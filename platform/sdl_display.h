#pragma once
#include <string>

#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace qv {

// The game's window and how a finished 800 x 600 frame reaches it: fullscreen on the desktop,
// centred between black bars, always crisp. With a graphics processor the frame is enlarged by
// the largest whole factor with nearest-neighbour and then smoothly to fill the display's height
// at 4:3. Without one (the dummy driver, a software-rasterised OpenGL such as llvmpipe under
// Xvfb) a smooth enlargement costs a whole frame's time, so the frame is shown at the whole
// enlargement alone, straight on the window's own surface.
class SdlDisplay {
public:
    SdlDisplay() = default;
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Starts video and opens the window titled "Quorvalen", cursor hidden. On failure sets
    // reason to one line.
    bool openWindow(std::string& reason);
    // Chooses how frames are shown; vsync only where the display runs at ~60 Hz.
    bool openPresentation(std::string& reason);
    // Draws the frame, enlarged, where the next show() makes it visible.
    void render(const Surface& frame);
    void show();
    void close();

    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }
    // True when a graphics processor scales the frames (else they are drawn on the processor).
    bool usesRenderer() const { return renderer_ != nullptr; }

private:
    bool openRenderer(std::string& reason);
    bool fitScaledTexture(int factor);
    void renderWithRenderer(const Surface& frame);
    void renderOnWindowSurface(const Surface& frame);

    bool videoStarted_ = false;
    bool vsync_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;  // the frame as it is, 800 x 600
    SDL_Texture* scaledTexture_ = nullptr;  // the frame enlarged by a whole factor
    int scaleFactor_ = 0;
    SDL_Surface* barsPaintedOn_ = nullptr;  // the window surface whose bars are already black
    int barsWidth_ = 0;
    int barsHeight_ = 0;
};

}  // namespace qv

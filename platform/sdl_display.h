#pragma once
#include <string>

#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace qv {

// The game's window and how a finished 800 x 600 frame reaches it: fullscreen on the desktop,
// scaled to fill the display's height at 4:3 with black bars. The scaling stays crisp: an
// integer nearest-neighbour enlargement first, then one smooth step to the final size.
class SdlDisplay {
public:
    SdlDisplay() = default;
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Starts video and opens the window titled "Quorvalen", cursor hidden. On failure sets
    // reason to one line.
    bool openWindow(std::string& reason);
    // Creates the renderer and the frame texture; vsync only where the display runs at ~60 Hz.
    bool openRenderer(std::string& reason);
    // Draws the frame into the renderer's back buffer, scaled; shown by show().
    void render(const Surface& frame);
    void show();
    void close();

    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }

private:
    bool fitScaledTexture(int factor);

    bool videoStarted_ = false;
    bool vsync_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;  // the frame as it is, 800 x 600
    SDL_Texture* scaledTexture_ = nullptr;  // the frame enlarged by a whole factor
    int scaleFactor_ = 0;
};

}  // namespace qv

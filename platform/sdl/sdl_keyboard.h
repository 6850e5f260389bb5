#pragma once
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct _SDL_GameController;
struct _XDisplay;

namespace qv {

// The keyboard, the mouse and any game controllers, read as one key snapshot. Keys held while
// the window lacks the focus still count where the video driver is X11 and the game was built
// with X11, and on Windows: SDL forgets its key state on focus loss, so the X server's own key map,
// or the system's own state of the game's keys, is read as well. Controllers count without the
// focus there too, and on the invisible drivers.
class SdlKeyboard {
public:
    SdlKeyboard() = default;
    ~SdlKeyboard();
    SdlKeyboard(const SdlKeyboard&) = delete;
    SdlKeyboard& operator=(const SdlKeyboard&) = delete;

    // Starts event and controller handling for the window. On failure sets reason to one line.
    [[nodiscard]] bool open(SDL_Window* window, std::string& reason);
    // Fills keys from the events the caller has pumped; drops every other event left in the
    // queue, the close request among them.
    void read(KeySnapshot& keys);
    void close();

private:
    void handleDeviceEvents();
    void addSdlKeys(KeySnapshot& keys) const;
    void addServerKeys(KeySnapshot& keys) const;
    void addControllerKeys(KeySnapshot& keys) const;

    bool open_ = false;
    bool controllersStarted_ = false;
    _XDisplay* xDisplay_ = nullptr;  // SDL's own connection; not ours to close
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace qv

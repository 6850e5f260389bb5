#include <windef.h>
#include <winuser.h>

#include "platform/background_keys.h"
#include "platform/input.h"

namespace qv {

namespace {

struct GameKey {
    int virtualKey;
    uint32_t scanCode;
};
// The keys the game reads, and Alt, so that Alt+Enter stays a chord whichever window has the focus.
constexpr GameKey gameKeys[] = {
    {VK_ESCAPE, keyEscape}, {VK_RETURN, keyReturn}, {VK_SPACE, keySpace},    {VK_LEFT, keyLeft},
    {VK_RIGHT, keyRight},   {VK_LMENU, keyLeftAlt}, {VK_RMENU, keyRightAlt},
};
constexpr SHORT downNow = static_cast<SHORT>(0x8000);

}  // namespace

bool backgroundKeysAvailable() { return true; }

// The system's own state of each key, whichever window has the focus.
void addBackgroundKeys(KeySnapshot& keys) {
    for (const GameKey& key : gameKeys)
        if ((GetAsyncKeyState(key.virtualKey) & downNow) != 0) keys[key.scanCode] = 0x80;
}

}  // namespace qv

#include "platform/glass.h"

#include "platform/input.h"
#include "platform/surface.h"

namespace qv {

void Glass::keep(const Surface& frame) { keepCopy(lastFrame_, frame); }

void Glass::filterKeys(KeySnapshot& keys) {
    const bool altDown = keys[keyLeftAlt] != 0 || keys[keyRightAlt] != 0;
    const bool enterDown = keys[keyReturn] != 0;
    // Only an Enter that goes down while Alt is held: Alt pressed onto a held Enter is no chord.
    if (enterDown && !enterWasDown_ && altDown) {
        hidingEnter_ = true;
        screen_.toggleFullscreen();
        stale_ = true;
    }
    enterWasDown_ = enterDown;
    if (!enterDown) hidingEnter_ = false;
    if (hidingEnter_) keys[keyReturn] = 0;
}

void Glass::refresh() {
    if (!stale_ || !lastFrame_) return;
    stale_ = false;
    screen_.showAgain(*lastFrame_);
}

}  // namespace qv

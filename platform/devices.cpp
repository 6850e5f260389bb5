/*
 * Ties the life of the frame buffer to that of the backend's devices. Drawing and presenting are
 * valid only between a successful start and the stop.
 */
#include "platform/devices.h"

#include <memory>
#include <utility>

#include "platform/backend.h"
#include "platform/failure.h"

namespace qv {

Surface* backBuffer = nullptr;

namespace {
std::unique_ptr<Surface> ownedBackBuffer;
}

bool startDevices(SegmentSounds sounds, std::string& reason) {
    if (!backend().start(std::move(sounds), reason)) return false;
    ownedBackBuffer = Surface::create(screenWidth, screenHeight);
    // The backend already runs here, so it is stopped again and a failed start leaves nothing to
    // undo.
    if (!ownedBackBuffer) {
        backend().stop();
        return fail(reason, "cannot create the 800 x 600 back buffer");
    }
    backBuffer = ownedBackBuffer.get();
    return true;
}

void stopDevices() {
    backBuffer = nullptr;
    ownedBackBuffer.reset();
    backend().stop();
}

void presentBackBuffer() { backend().present(*backBuffer); }

void soundArrived(Segment segment, SoundData sound) {
    // The pointer doubles as the running flag.
    if (backBuffer) backend().soundArrived(segment, std::move(sound));
}

}  // namespace qv

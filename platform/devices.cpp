#include "platform/devices.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace qv {

Surface* backBuffer = nullptr;

namespace {
std::unique_ptr<Surface> ownedBackBuffer;
}

bool startDevices() {
    std::string reason;
    if (!backend().start(reason)) {
        std::fprintf(stderr, "quorvalen: %s\n", reason.c_str());
        return false;
    }
    ownedBackBuffer = Surface::create(screenWidth, screenHeight);
    if (!ownedBackBuffer) {
        std::fputs("quorvalen: cannot create the 800 x 600 back buffer\n", stderr);
        backend().stop();
        return false;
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

}  // namespace qv

#include "platform/headless/simulated_window.h"

#include <algorithm>

#include "platform/surface.h"

namespace qv {

namespace {
// What a spoiled picture holds: no frame of the game is filled with it.
constexpr uint16_t rubbish = 0xA5A5;
}  // namespace

SimulatedWindow::SimulatedWindow(HeadlessWorld& world) : world_(world), previousBackend_(installBackend(this)) {}

SimulatedWindow::~SimulatedWindow() { installBackend(previousBackend_); }

void SimulatedWindow::present(const Surface& frame) {
    glass_.keep(frame);
    showOnPicture(frame);
    world_.present(frame);
}

void SimulatedWindow::readKeyboard(KeySnapshot& keys) {
    world_.readKeyboard(keys);
    glass_.filterKeys(keys);
    glass_.refresh();
}

void SimulatedWindow::coverAndUncover() {
    if (picture_)
        std::fill(picture_->pixels(), picture_->pixels() + picture_->pitch() / 2 * picture_->height(), rubbish);
    glass_.markStale();
}

void SimulatedWindow::showAgain(const Surface& frame) {
    showOnPicture(frame);
    ++timesShownAgain_;
}

void SimulatedWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // A window that changes size starts out empty, as a real one does.
    coverAndUncover();
}

void SimulatedWindow::showOnPicture(const Surface& frame) { keepCopy(picture_, frame); }

}  // namespace qv

// The real game for the soak: the SDL machine as the game has it, with a controller that is
// plugged in and pulled out at random moments and whose buttons are pressed at random, so a soak
// reaches the controller path while its keys come from outside. Everything else is the game.
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/virtual_controller.h"

namespace {

using qv::VirtualController;

// Keyboard reads between two changes of the controller, on average: the game reads about once a
// frame in play and once a millisecond on its screens.
constexpr unsigned readsPerChange = 400;
// Back gives up the game: pressed as rarely as a real player would, so games run on.
constexpr unsigned backOdds = 50;

class PluggingMachine final : public qv::Backend {
public:
    bool start(qv::SegmentSounds sounds, std::string& reason) override {
        return machine_.start(std::move(sounds), reason);
    }
    void stop() override {
        controller_.reset();
        machine_.stop();
    }
    uint32_t ticks() override { return machine_.ticks(); }
    void sleep(uint32_t milliseconds) override { machine_.sleep(milliseconds); }
    void present(const qv::Surface& frame) override { machine_.present(frame); }
    void readKeyboard(qv::KeySnapshot& keys) override {
        if (chance_(random_) % readsPerChange == 0) change();
        machine_.readKeyboard(keys);
    }
    void cue(const qv::SoundCue& cue) override { machine_.cue(cue); }
    void soundArrived(qv::Segment segment, qv::SoundData sound) override {
        machine_.soundArrived(segment, std::move(sound));
    }

private:
    void change() {
        if (!controller_) {
            controller_ = std::make_unique<VirtualController>();
            return;
        }
        switch (chance_(random_) % 8) {
            case 0: controller_.reset(); return;  // pulled out, whatever it held
            case 1: controller_->press(VirtualController::Button::back, chance_(random_) % backOdds == 0); return;
            case 2:
                controller_->tilt(VirtualController::Axis::leftX, static_cast<int>(chance_(random_) % 65536) - 32768);
                return;
            default: {
                const VirtualController::Button buttons[] = {
                    VirtualController::Button::a, VirtualController::Button::start, VirtualController::Button::dpadLeft,
                    VirtualController::Button::dpadRight, VirtualController::Button::b};
                controller_->press(buttons[chance_(random_) % 5], chance_(random_) % 2 == 0);
            }
        }
    }

    qv::SdlBackend machine_;
    std::unique_ptr<VirtualController> controller_;
    std::mt19937 random_{std::random_device{}()};
    std::uniform_int_distribution<unsigned> chance_;
};

}  // namespace

int main() {
    PluggingMachine machine;
    qv::installBackend(&machine);
    return qv::WinMain();
}

/*
 * Plays the game's sounds through an SDL audio device whose callback pulls samples from a mixer.
 * The game's thread changes the mixer and the sounds while SDL's audio thread reads them, so both
 * cue and soundArrived hold the device lock. AudioOutput::open builds the object, opens the device
 * and starts playback before handing it over.
 */
#include <SDL.h>

#include <utility>

#include "platform/sdl/audio_output.h"
#include "platform/failure.h"
#include "platform/audio/mixer.h"

namespace qv {

namespace {

// About 12 ms at 44.1 kHz: a cue is heard within a buffer or two.
constexpr Uint16 bufferFrames = 512;

class SdlAudioOutput final : public AudioOutput {
public:
    // The mixer gets the member, since the parameter has been moved from by then; sounds_ must
    // therefore stay declared before mixer_.
    explicit SdlAudioOutput(SegmentSounds sounds) : sounds_(std::move(sounds)), mixer_(sounds_) {}
    ~SdlAudioOutput() override {
        // Without a device, tryOpenDevice has already given the audio subsystem back. Otherwise
        // closing comes first, which ends the callbacks while mixer_ still exists.
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    [[nodiscard]] bool openDevice(std::string& reason) {
        if (tryOpenDevice()) return true;
        // No sound hardware is no failure: the game runs silently on the dummy driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = tryOpenDevice();
        // Reset whether or not the dummy opened, so the override does not outlast this attempt.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) return fail(reason, std::string("cannot open the audio output: ") + SDL_GetError());
        return true;
    }

    void resume() { SDL_PauseAudioDevice(device_, 0); }

    void cue(const SoundCue& cue) override {
        SDL_LockAudioDevice(device_);
        mixer_.apply(cue);
        SDL_UnlockAudioDevice(device_);
    }

    void soundArrived(Segment segment, SoundData sound) override {
        SDL_LockAudioDevice(device_);
        // The assignment discards the old samples, so it must not overlap a mix that may be
        // reading them.
        sounds_[static_cast<size_t>(segment)] = std::move(sound);
        mixer_.arrived(segment);
        SDL_UnlockAudioDevice(device_);
    }

private:
    bool tryOpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(outputRate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = outputChannels;
        wanted.samples = bufferFrames;
        wanted.callback = &SdlAudioOutput::fill;
        wanted.userdata = this;
        // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ != 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // Runs on SDL's audio thread, under the device lock.
    static void SDLCALL fill(void* self, Uint8* stream, int length) {
        // SDL gives the length in bytes: with two channels, 2048 bytes are 2048 / 4 = 512 frames.
        const size_t frames = static_cast<size_t>(length) / (outputChannels * sizeof(int16_t));
        static_cast<SdlAudioOutput*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), frames);
    }

    SegmentSounds sounds_;
    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

bool AudioOutput::open(SegmentSounds sounds, std::unique_ptr<AudioOutput>& output, std::string& reason) {
    // Any earlier output closes its device before the new one opens, and after a failure the
    // caller holds null.
    output.reset();
    auto opened = std::make_unique<SdlAudioOutput>(std::move(sounds));
    if (!opened->openDevice(reason)) return false;
    opened->resume();
    output = std::move(opened);
    return true;
}

}  // namespace qv

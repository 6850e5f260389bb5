#include "platform/sdl/audio_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"

namespace qv {
namespace {

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (previous_.empty())
            unsetenv(name_);
        else
            setenv(name_, previous_.c_str(), 1);
    }

private:
    const char* name_;
    std::string previous_;
};

// shot1 is a distinct ramp; the others are constants that would show if they played.
std::vector<int16_t> shot1Samples() {
    std::vector<int16_t> samples;
    for (int16_t f = 0; f < 300; ++f) {
        samples.push_back(static_cast<int16_t>(1000 + 7 * f));
        samples.push_back(static_cast<int16_t>(-1000 - 7 * f));
    }
    return samples;
}

// The six sounds as the start-up check hands them over: the theme loops over its 20 frames.
SegmentSounds fixtureSounds() {
    SegmentSounds sounds;
    for (int index = 0; index < segmentCount; ++index) {
        SoundData& sound = sounds[index];
        sound.samples = static_cast<Segment>(index) == shot1Segment ? shot1Samples() : std::vector<int16_t>(40, 500);
        sound.looping = static_cast<Segment>(index) == themeSegment;
        sound.loopEnd = sound.looping ? sound.frames() : 0;
    }
    return sounds;
}

TEST(AudioOutput, PlaysTheSoundsGivenAndReadsNoFile) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    test::TempDir dir(true);  // holds no segment file
    std::string reason;
    std::unique_ptr<AudioOutput> output;
    EXPECT_TRUE(AudioOutput::open(fixtureSounds(), output, reason)) << reason;
    EXPECT_NE(output, nullptr);
}

TEST(AudioOutput, NoUsableAudioDriverFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::string reason;
    std::unique_ptr<AudioOutput> output;
    ASSERT_TRUE(AudioOutput::open(fixtureSounds(), output, reason)) << reason;
    output->cue({CueKind::playMusic, themeSegment});
    output->cue({CueKind::stopAllSound, themeSegment});
}

// The disk driver's output read through a named pipe: every read waits on the driver's thread
// writing more, so the test waits on the samples themselves, never on the clock.
class PipeReader {
public:
    explicit PipeReader(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) == 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        // Closing this end while the driver still writes must end its writes, not the test.
        previousPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
    }
    ~PipeReader() {
        close();
        std::signal(SIGPIPE, previousPipeHandler_);
    }
    bool opened() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Appends what the driver writes next; false if nothing comes within the guard against a hang.
    bool readMore(std::vector<int16_t>& samples) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) return false;
        unsigned char buffer[8192];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) return false;
        pending_.insert(pending_.end(), buffer, buffer + got);
        const size_t whole = pending_.size() / sizeof(int16_t);
        const size_t oldSize = samples.size();
        samples.resize(oldSize + whole);
        std::memcpy(samples.data() + oldSize, pending_.data(), whole * sizeof(int16_t));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(int16_t)));
        return true;
    }

private:
    int fd_ = -1;
    std::vector<unsigned char> pending_;  // an odd byte waiting for its pair
    void (*previousPipeHandler_)(int) = SIG_DFL;
};

// Where the frames of wanted begin in heard, or npos.
size_t findFrames(const std::vector<int16_t>& heard, const std::vector<int16_t>& wanted) {
    for (size_t at = 0; at + wanted.size() <= heard.size(); at += 2)
        if (std::equal(wanted.begin(), wanted.end(), heard.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    return std::string::npos;
}

TEST(AudioOutput, ACuedEffectReachesTheDevicesSamples) {
    test::TempDir dir;
    PipeReader pipe(dir.file("output.raw"));
    ASSERT_TRUE(pipe.opened());
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", dir.file("output.raw").c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // a buffer a millisecond: the samples come fast
    std::string reason;
    std::unique_ptr<AudioOutput> output;
    ASSERT_TRUE(AudioOutput::open(fixtureSounds(), output, reason)) << reason;
    output->cue({CueKind::playEffect, shot1Segment});

    // Read until the effect and some of what follows it have come out, or ten seconds of sound
    // have passed without it.
    const std::vector<int16_t> wanted = shot1Samples();
    const size_t tenSeconds = 44100 * 2 * 10;
    std::vector<int16_t> heard;
    size_t at = std::string::npos;
    while (heard.size() < tenSeconds && pipe.readMore(heard)) {
        at = findFrames(heard, wanted);
        if (at != std::string::npos && heard.size() >= at + wanted.size() + 1024) break;
    }
    pipe.close();
    output.reset();
    ASSERT_NE(at, std::string::npos) << "the effect never reached the output (" << heard.size() << " samples)";
    // Nothing else was cued: silence before the effect and after its end.
    const auto isSilent = [](int16_t sample) { return sample == 0; };
    const auto begin = heard.begin() + static_cast<std::ptrdiff_t>(at);
    EXPECT_TRUE(std::all_of(heard.begin(), begin, isSilent));
    EXPECT_TRUE(std::all_of(begin + static_cast<std::ptrdiff_t>(wanted.size()), heard.end(), isSilent));
}

TEST(AudioOutput, ASoundThatArrivesWhileItsMusicPlaysIsHeardFromWhereTheMusicStands) {
    test::TempDir dir;
    PipeReader pipe(dir.file("output.raw"));
    ASSERT_TRUE(pipe.opened());
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", dir.file("output.raw").c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    SegmentSounds sounds = fixtureSounds();
    sounds[static_cast<size_t>(themeSegment)] = SoundData{.arriving = true};
    std::string reason;
    std::unique_ptr<AudioOutput> output;
    ASSERT_TRUE(AudioOutput::open(std::move(sounds), output, reason)) << reason;
    output->cue({CueKind::playMusic, themeSegment});
    std::vector<int16_t> heard;
    while (heard.size() < 44100 && pipe.readMore(heard)) {
    }
    // The theme loops over the same ramp the shot plays.
    SoundData theme;
    theme.samples = shot1Samples();
    theme.looping = true;
    theme.loopEnd = theme.frames();
    output->soundArrived(themeSegment, theme);

    // Read until two passes of the loop have come out, or ten seconds of sound without them.
    const size_t tenSeconds = 44100 * 2 * 10;
    const auto isSilent = [](int16_t sample) { return sample == 0; };
    size_t at = std::string::npos;
    while (heard.size() < tenSeconds && pipe.readMore(heard)) {
        at = static_cast<size_t>(std::find_if_not(heard.begin(), heard.end(), isSilent) - heard.begin());
        if (at != heard.size() && heard.size() >= at + 2 * theme.samples.size()) break;
    }
    pipe.close();
    output.reset();
    ASSERT_LT(at + 2 * theme.samples.size(), heard.size())
        << "the theme was never heard (" << heard.size() << " samples)";
    EXPECT_GE(at, size_t{44100}) << "silence while the theme arrived";
    // From wherever the music stood, frame after frame of the loop, wrapping at its end.
    const auto first = std::find(theme.samples.begin(), theme.samples.end(), heard[at]) - theme.samples.begin();
    ASSERT_EQ(first % 2, 0);
    for (size_t i = 0; i < 2 * theme.samples.size(); ++i)
        ASSERT_EQ(heard[at + i], theme.samples[(static_cast<size_t>(first) + i) % theme.samples.size()])
            << "sample " << i;
}

}  // namespace
}  // namespace qv

/*
 * Turns the bytes of a RIFF WAV into stereo samples at the output rate, with an optional loop. A
 * first pass walks the chunk list and keeps views of the format, data and sampler chunks, so the
 * chunks may come in any order. The format is then checked, the data converted, and the loop
 * mapped to output frames, in that order, since each step relies on the one before. The views
 * point into the caller's bytes and copy nothing, so those bytes must outlive the read. Each step
 * reports failure by filling reason and returning false.
 */
#include "platform/audio/wav_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/audio/little_endian.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace qv {

namespace {

// Both rate limits are themselves accepted, and so is a count of exactly eight channels.
constexpr uint32_t minimumRate = 8000;
constexpr uint32_t maximumRate = 192000;
constexpr uint16_t maximumChannels = 8;
// Guards memory against absurd files: ten minutes of output.
constexpr size_t maximumOutputFrames = size_t{outputRate} * 600;

using Chunk = std::span<const uint8_t>;

// The chunks we read; the first of each id counts, the rest are skipped like unknown ones.
struct WavChunks {
    std::optional<Chunk> format;
    std::optional<Chunk> data;
    std::optional<Chunk> sampler;
};

std::string chunkName(const uint8_t* id) {
    std::string name(reinterpret_cast<const char*>(id), 4);
    // Keeps a garbled id printable in the reason. Where char is signed, bytes from 0x80 up are
    // negative and caught by the first comparison; where it is unsigned, the second catches them.
    for (char& c : name)
        if (c < 0x20 || c > 0x7E) c = '?';
    return "'" + name + "'";
}

[[nodiscard]] bool walkChunks(std::span<const uint8_t> file, WavChunks& chunks, std::string& reason) {
    const uint8_t* bytes = file.data();
    if (file.size() < 12) return fail(reason, "too short for a RIFF header");
    if (std::memcmp(bytes, "RIFF", 4) != 0) return fail(reason, "not a RIFF file");
    if (std::memcmp(bytes + 8, "WAVE", 4) != 0) return fail(reason, "not a WAVE file");
    const uint32_t riffSize = le32(bytes + 4);
    if (riffSize < 4) return fail(reason, "RIFF size too small");
    // The subtraction cannot wrap, because at least 12 bytes are known to be present.
    if (riffSize > file.size() - 8) return fail(reason, "RIFF size runs past the end of the file");
    const size_t end = size_t{8} + riffSize;  // bytes after the RIFF's own size are not ours
    size_t at = 12;
    // The pad step may carry at one past end, which also ends the loop, so end - at below is never
    // computed with at beyond end.
    while (at < end) {
        if (end - at < 8) return fail(reason, "truncated chunk header");
        const uint8_t* id = bytes + at;
        const uint32_t chunkSize = le32(bytes + at + 4);
        at += 8;
        // Compared with the bytes left rather than added to at, so even a size of 0xFFFFFFFF
        // cannot overflow.
        if (chunkSize > end - at) return fail(reason, chunkName(id) + " chunk runs past the end of the file");
        const Chunk chunk = file.subspan(at, chunkSize);
        if (std::memcmp(id, "fmt ", 4) == 0 && !chunks.format) chunks.format = chunk;
        if (std::memcmp(id, "data", 4) == 0 && !chunks.data) chunks.data = chunk;
        if (std::memcmp(id, "smpl", 4) == 0 && !chunks.sampler) chunks.sampler = chunk;
        // An odd-sized chunk is followed by a pad byte; some writers drop it after the last chunk.
        at += chunkSize + (chunkSize & 1);
    }
    if (!chunks.format) return fail(reason, "no 'fmt ' chunk");
    if (!chunks.data) return fail(reason, "no 'data' chunk");
    return true;
}

[[nodiscard]] bool parseFormat(const Chunk& chunk, SampleFormat& format, std::string& reason) {
    if (chunk.size() < 16) return fail(reason, "'fmt ' chunk too short");
    uint16_t tag = le16(chunk.data());
    if (tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
        if (chunk.size() < 40) return fail(reason, "'fmt ' chunk too short for its extension");
        // Bytes 16 to 23 hold the extension's size, valid bits and channel mask, which are not
        // checked.
        tag = le16(chunk.data() + 24);
    }
    if (tag != 1 && tag != 3) return fail(reason, "unsupported sample format " + std::to_string(tag) + " (not PCM)");
    format.encoding = tag == 3 ? SampleEncoding::ieeeFloat : SampleEncoding::pcm;
    format.channels = le16(chunk.data() + 2);
    format.rate = le32(chunk.data() + 4);
    format.bitsPerSample = le16(chunk.data() + 14);
    if (format.channels == 0 || format.channels > maximumChannels)
        return fail(reason, "unsupported channel count " + std::to_string(format.channels));
    if (format.rate < minimumRate || format.rate > maximumRate)
        return fail(reason, "unsupported sample rate " + std::to_string(format.rate) + " Hz");
    if (!isSupportedSampleLayout(format.encoding, format.bitsPerSample))
        return fail(reason, "unsupported " + std::to_string(format.bitsPerSample) + "-bit samples");
    // With channels and sample layout already accepted, this ties the file's own frame size to the
    // computed one, e.g. 2 channels of 16 bits make 4 bytes. The caller divides by that computed
    // size.
    if (le16(chunk.data() + 12) != format.bytesPerFrame())
        return fail(reason, "block size does not match the channels and sample size");
    return true;
}

// Takes the first loop of a 'smpl' chunk (frames at the source rate, end inclusive) into sound.
[[nodiscard]] bool parseLoop(const Chunk& chunk, size_t sourceFrames, uint32_t rate, SoundData& sound,
                             std::string& reason) {
    constexpr uint32_t headerSize = 36;
    constexpr uint32_t loopSize = 24;
    if (chunk.size() < headerSize) return fail(reason, "'smpl' chunk too short");
    const uint32_t loopCount = le32(chunk.data() + 28);
    // Dividing the room available avoids multiplying an untested count: a 60-byte chunk has room
    // for (60 - 36) / 24 = 1 loop.
    if (loopCount > (chunk.size() - headerSize) / loopSize) return fail(reason, "'smpl' loops run past their chunk");
    if (loopCount == 0) return true;
    const uint32_t start = le32(chunk.data() + headerSize + 8);
    const uint32_t end = le32(chunk.data() + headerSize + 12);
    if (start > end) return fail(reason, "loop ends before it starts");
    if (end >= sourceFrames) return fail(reason, "loop runs past the end of the sound");
    sound.looping = true;
    // Adding 1 makes the inclusive end exclusive: at 22050 Hz a loop from 1 to 2 ends at output
    // frame 6 and starts at 2. The clamp keeps the end within the converted sound and at least 1,
    // so loopEnd - 1 cannot wrap and the loop keeps at least one frame even when downsampling
    // brings both points together.
    sound.loopEnd = std::clamp<size_t>(outputFramePosition(uint64_t{end} + 1, rate), 1, sound.frames());
    sound.loopStart = std::min(outputFramePosition(start, rate), sound.loopEnd - 1);
    return true;
}

}  // namespace

bool readWav(std::span<const uint8_t> bytes, SoundData& sound, std::string& reason) {
    WavChunks chunks;
    SampleFormat format;
    if (!walkChunks(bytes, chunks, reason) || !parseFormat(*chunks.format, format, reason)) return false;
    const size_t sourceFrames = chunks.data->size() / format.bytesPerFrame();  // a partial last frame is dropped
    if (sourceFrames == 0) return fail(reason, "no sound data");
    // Checked before converting, so an overlong sound is refused before its output is allocated.
    if (outputFramePosition(sourceFrames, format.rate) > maximumOutputFrames)
        return fail(reason, "longer than ten minutes");
    // Built apart from sound, so a bad loop found after conversion leaves the caller's sound
    // untouched. The samples must be filled before parseLoop, which clamps to their frame count.
    SoundData result;
    result.samples = convertToOutput(chunks.data->data(), sourceFrames, format);
    if (chunks.sampler && !parseLoop(*chunks.sampler, sourceFrames, format.rate, result, reason)) return false;
    sound = std::move(result);
    return true;
}

bool loadWavFile(const std::string& path, SoundData& sound, std::string& reason) {
    std::vector<uint8_t> bytes;
    return readWholeFile(Folder(), path, maximumSoundFileBytes, bytes, reason) && readWav(bytes, sound, reason);
}

}  // namespace qv

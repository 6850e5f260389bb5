#include "platform/audio/packed_sound.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/audio/little_endian.h"
#include "platform/audio/wav_reader.h"
#include "platform/failure.h"

namespace qv {

namespace {

constexpr std::array<uint8_t, 4> magic{'Q', 'V', 'S', 'P'};
constexpr size_t headerSize = 17;  // magic, file size, bytes before the samples, sample bytes, channels
constexpr int maxOrder = 4;
constexpr int orderBits = 3;
constexpr int parameterBits = 5;
// A residual whose quotient by 2^k reaches this is stored raw, after this many ones.
constexpr uint32_t escapeQuotient = 32;
constexpr int bytesPerSample = 2;

// The fixed polynomial predictors: residual = sum of coefficient[j] * sample[t - j].
constexpr int coefficients[maxOrder + 1][maxOrder + 1] = {
    {1, 0, 0, 0, 0}, {1, -1, 0, 0, 0}, {1, -2, 1, 0, 0}, {1, -3, 3, -1, 0}, {1, -4, 6, -4, 1}};

// How a block's channels are coded: as they are, or stereo as mid (the mean) and side (the
// difference), which suits channels that are much alike.
enum class Stereo : uint8_t { leftRight, midSide };

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t zigzag(int64_t value) { return static_cast<uint32_t>(value < 0 ? -2 * value - 1 : 2 * value); }
int64_t unzigzag(uint32_t value) { return (value & 1) != 0 ? -(int64_t{value} + 1) / 2 : int64_t{value} / 2; }

// The samples as the file holds them, frame after frame.
struct Samples {
    size_t channels = 0;
    std::vector<int16_t> values;

    size_t frames() const { return channels == 0 ? 0 : values.size() / channels; }
    int32_t at(size_t c, size_t frame) const { return values[frame * channels + c]; }
};

// Channel c of frame t as the block codes it; frames before the first are silence.
int32_t codedSample(const Samples& samples, Stereo stereo, size_t c, int64_t t) {
    if (t < 0) return 0;
    const auto frame = static_cast<size_t>(t);
    if (stereo == Stereo::leftRight) return samples.at(c, frame);
    const int32_t left = samples.at(0, frame);
    const int32_t right = samples.at(1, frame);
    return c == 0 ? (left + right) >> 1 : left - right;
}

// The range a coded channel's samples keep in a sound that was 16-bit: the side, a difference of
// two samples, takes one bit more.
bool inRange(Stereo stereo, size_t c, int64_t value) {
    if (stereo == Stereo::midSide && c == 1) return value >= -65535 && value <= 65535;
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

// What the prediction of the given order misses at frame t of the coded channel.
int64_t residual(const Samples& samples, Stereo stereo, size_t c, int64_t t, int order) {
    int64_t sum = 0;
    for (int j = 0; j <= order; ++j) sum += int64_t{coefficients[order][j]} * codedSample(samples, stereo, c, t - j);
    return sum;
}

class BitWriter {
public:
    void write(uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
    }
    void writeResidual(uint32_t value, int parameter) {
        const uint32_t quotient = value >> parameter;
        if (quotient >= escapeQuotient) {
            write((uint64_t{1} << escapeQuotient) - 1, escapeQuotient);
            write(value, 32);
            return;
        }
        write(((uint64_t{1} << quotient) - 1) << 1, static_cast<int>(quotient) + 1);
        write(value & ((uint64_t{1} << parameter) - 1), parameter);
    }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t used_ = 0;
};

// Reads the bit stream through a 64-bit window, so that a residual's run of ones is counted at once:
// the page unpacks millions of them while it loads.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // False once a read would pass the end; it then reads nothing.
    bool read(int count, uint64_t& value) {
        refill();
        if (count > held_) return false;
        value = count == 0 ? 0 : window_ >> (64 - count);
        consume(count);
        return true;
    }
    bool readResidual(int parameter, uint32_t& value) {
        refill();
        // The bits below those held are zeros, so the run never passes them.
        const int ones = std::countl_one(window_);
        uint64_t low = 0;
        if (ones >= static_cast<int>(escapeQuotient)) {
            consume(static_cast<int>(escapeQuotient));
            if (!read(32, low)) return false;
            value = static_cast<uint32_t>(low);
            return true;
        }
        if (ones == held_) return false;  // the stream ended within the run
        consume(ones + 1);
        if (!read(parameter, low)) return false;
        const uint64_t whole = uint64_t(ones) << parameter | low;
        value = static_cast<uint32_t>(whole);
        return whole <= std::numeric_limits<uint32_t>::max();
    }
    // True when the stream ends within the last byte read.
    bool atEnd() const { return next_ == bytes_.size() && held_ < 8; }

private:
    void refill() {
        while (held_ <= 56 && next_ < bytes_.size()) {
            window_ |= uint64_t{bytes_[next_++]} << (56 - held_);
            held_ += 8;
        }
    }
    void consume(int count) {
        window_ = count == 64 ? 0 : window_ << count;
        held_ -= count;
    }

    std::span<const uint8_t> bytes_;
    size_t next_ = 0;
    uint64_t window_ = 0;  // the next bits, first at the top
    int held_ = 0;
};

// Where a WAV's 16-bit PCM samples lie, if it has any.
struct SampleSpan {
    size_t offset = 0;
    size_t length = 0;
    uint16_t channels = 0;
};

SampleSpan findSamples(std::span<const uint8_t> file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return {};
    uint16_t channels = 0;
    bool pcm16 = false;
    // 64-bit positions: a chunk's size may pass the end, and a 32-bit size_t with it.
    for (uint64_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = le32(file.data() + at + 4);
        const size_t payload = static_cast<size_t>(at + 8);
        const size_t available = static_cast<size_t>(std::min<uint64_t>(size, file.size() - payload));
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && available >= 16) {
            const uint8_t* format = file.data() + payload;
            channels = le16(format + 2);
            pcm16 = le16(format) == 1 && le16(format + 14) == 16;
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            if (!pcm16 || channels < 1 || channels > 2) return {};
            const size_t frameBytes = size_t{channels} * bytesPerSample;
            return {payload, available / frameBytes * frameBytes, channels};
        }
        at = payload + uint64_t{size} + (size & 1);
    }
    return {};
}

// The bits a coded channel's block takes with the given order and Rice parameter.
uint64_t costOf(const std::vector<uint32_t>& residuals, int parameter) {
    uint64_t bits = 0;
    for (uint32_t value : residuals) {
        const uint32_t quotient = value >> parameter;
        bits += quotient >= escapeQuotient ? escapeQuotient + 32 : quotient + 1 + parameter;
    }
    return bits;
}

struct ChannelCode {
    int order = 0;
    int parameter = 0;
    uint64_t bits = std::numeric_limits<uint64_t>::max();
    std::vector<uint32_t> residuals;
};

// The cheapest order and parameter for frames [start, end) of a coded channel.
ChannelCode bestCode(const Samples& samples, Stereo stereo, size_t c, size_t start, size_t end) {
    ChannelCode best;
    for (int order = 0; order <= maxOrder; ++order) {
        std::vector<uint32_t> residuals;
        uint64_t total = 0;
        for (size_t t = start; t < end; ++t) {
            residuals.push_back(zigzag(residual(samples, stereo, c, static_cast<int64_t>(t), order)));
            total += residuals.back();
        }
        // The best parameter lies near the logarithm of the mean; the neighbours are tried as well.
        int centre = 0;
        while (centre < 31 && (uint64_t{1} << (centre + 1)) * residuals.size() <= total) ++centre;
        for (int parameter = std::max(0, centre - 2); parameter <= std::min(31, centre + 2); ++parameter) {
            const uint64_t bits = costOf(residuals, parameter);
            if (bits < best.bits) best = {order, parameter, bits, residuals};
        }
    }
    return best;
}

std::vector<uint8_t> codeSamples(const Samples& samples) {
    BitWriter out;
    const size_t frames = samples.frames();
    const bool stereo = samples.channels == 2;
    for (size_t start = 0; start < frames; start += packedBlockFrames) {
        const size_t end = std::min<size_t>(frames, start + packedBlockFrames);
        std::vector<ChannelCode> chosen;
        Stereo chosenStereo = Stereo::leftRight;
        uint64_t chosenBits = std::numeric_limits<uint64_t>::max();
        for (Stereo mode : {Stereo::leftRight, Stereo::midSide}) {
            if (mode == Stereo::midSide && !stereo) break;
            std::vector<ChannelCode> codes;
            uint64_t bits = 0;
            for (size_t c = 0; c < samples.channels; ++c) {
                codes.push_back(bestCode(samples, mode, c, start, end));
                bits += codes.back().bits;
            }
            if (bits < chosenBits) {
                chosenBits = bits;
                chosenStereo = mode;
                chosen = std::move(codes);
            }
        }
        if (stereo) out.write(chosenStereo == Stereo::midSide ? 1 : 0, 1);
        for (const ChannelCode& code : chosen) {
            out.write(static_cast<uint64_t>(code.order), orderBits);
            out.write(static_cast<uint64_t>(code.parameter), parameterBits);
            for (uint32_t value : code.residuals) out.writeResidual(value, code.parameter);
        }
    }
    return std::move(out.bytes());
}

[[nodiscard]] bool decodeSamples(std::span<const uint8_t> stream, Samples& samples, std::string& reason) {
    const std::string damaged = "its samples are damaged";
    BitReader in(stream);
    const size_t frames = samples.frames();
    const bool stereo = samples.channels == 2;
    std::vector<int32_t> coded[2];
    for (size_t start = 0; start < frames; start += packedBlockFrames) {
        const size_t end = std::min<size_t>(frames, start + packedBlockFrames);
        uint64_t field = 0;
        if (stereo && !in.read(1, field)) return fail(reason, damaged);
        const Stereo mode = field == 1 ? Stereo::midSide : Stereo::leftRight;
        for (size_t c = 0; c < samples.channels; ++c) {
            uint64_t order = 0;
            uint64_t parameter = 0;
            if (!in.read(orderBits, order) || order > maxOrder || !in.read(parameterBits, parameter))
                return fail(reason, damaged);
            // The block's samples as it codes them, after those of the frames before it, which the
            // predictions start from.
            std::vector<int32_t>& channel = coded[c];
            channel.clear();
            for (int j = maxOrder; j >= 1; --j)
                channel.push_back(codedSample(samples, mode, c, static_cast<int64_t>(start) - j));
            for (size_t t = start; t < end; ++t) {
                uint32_t value = 0;
                if (!in.readResidual(static_cast<int>(parameter), value)) return fail(reason, damaged);
                int64_t sample = unzigzag(value);
                const int32_t* before = channel.data() + channel.size();
                for (int j = 1; j <= static_cast<int>(order); ++j)
                    sample -= int64_t{coefficients[order][j]} * before[-j];
                if (!inRange(mode, c, sample)) return fail(reason, damaged);
                channel.push_back(static_cast<int32_t>(sample));
            }
        }
        for (size_t t = start; t < end; ++t) {
            const size_t at = t - start + maxOrder;
            int16_t* frame = samples.values.data() + t * samples.channels;
            if (mode == Stereo::leftRight) {
                for (size_t c = 0; c < samples.channels; ++c) frame[c] = static_cast<int16_t>(coded[c][at]);
                continue;
            }
            const int32_t side = coded[1][at];
            const int32_t mid = coded[0][at] * 2 | (side & 1);
            const int32_t left = (mid + side) >> 1;
            const int32_t right = (mid - side) >> 1;
            if (!inRange(Stereo::leftRight, 0, left) || !inRange(Stereo::leftRight, 1, right))
                return fail(reason, damaged);
            frame[0] = static_cast<int16_t>(left);
            frame[1] = static_cast<int16_t>(right);
        }
    }
    if (!in.atEnd()) return fail(reason, "it goes on after its samples");
    return true;
}

}  // namespace

std::vector<uint8_t> packSound(std::span<const uint8_t> file) {
    const SampleSpan span = findSamples(file);
    const size_t frames = span.channels == 0 ? 0 : span.length / (size_t{span.channels} * bytesPerSample);
    Samples samples{span.channels, std::vector<int16_t>(frames * span.channels)};
    for (size_t i = 0; i < samples.values.size(); ++i)
        samples.values[i] = static_cast<int16_t>(le16(file.data() + span.offset + i * bytesPerSample));
    std::vector<uint8_t> packed(magic.begin(), magic.end());
    appendU32(packed, static_cast<uint32_t>(file.size()));
    appendU32(packed, static_cast<uint32_t>(span.offset));
    appendU32(packed, static_cast<uint32_t>(span.length));
    packed.push_back(static_cast<uint8_t>(span.channels));
    packed.insert(packed.end(), file.begin(), file.begin() + static_cast<ptrdiff_t>(span.offset));
    packed.insert(packed.end(), file.begin() + static_cast<ptrdiff_t>(span.offset + span.length), file.end());
    if (frames > 0) {
        const std::vector<uint8_t> coded = codeSamples(samples);
        packed.insert(packed.end(), coded.begin(), coded.end());
    }
    return packed;
}

bool unpackSound(std::span<const uint8_t> packed, std::vector<uint8_t>& file, std::string& reason) {
    if (packed.size() < headerSize || !std::equal(magic.begin(), magic.end(), packed.begin()))
        return fail(reason, "is not a packed sound");
    const uint32_t size = le32(packed.data() + 4);
    const uint32_t before = le32(packed.data() + 8);
    const uint32_t length = le32(packed.data() + 12);
    const uint8_t channels = packed[16];
    if (size > maximumSoundFileBytes)
        return fail(reason, "would unpack to more than " + std::to_string(maximumSoundFileBytes >> 20) + " MiB");
    const size_t frameBytes = size_t{channels} * bytesPerSample;
    if (uint64_t{before} + length > size || channels > 2 || (channels == 0 ? length != 0 : length % frameBytes != 0))
        return fail(reason, "its header is damaged");
    const size_t kept = size - length;
    if (packed.size() - headerSize < kept) return fail(reason, "is cut short");
    const uint8_t* keptBytes = packed.data() + headerSize;
    const std::span<const uint8_t> stream = packed.subspan(headerSize + kept);
    const size_t frames = channels == 0 ? 0 : length / frameBytes;
    Samples samples{channels, std::vector<int16_t>(frames * channels)};
    if (frames > 0 && !decodeSamples(stream, samples, reason)) return false;
    if (frames == 0 && !stream.empty()) return fail(reason, "it goes on after its samples");
    file.resize(size);
    std::copy(keptBytes, keptBytes + before, file.begin());
    uint8_t* out = file.data() + before;
    for (int16_t value : samples.values) {
        const auto sample = static_cast<uint16_t>(value);
        *out++ = static_cast<uint8_t>(sample);
        *out++ = static_cast<uint8_t>(sample >> 8);
    }
    std::copy(keptBytes + before, keptBytes + kept, out);
    return true;
}

}  // namespace qv

#include "platform/deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <span>
#include <vector>

namespace qv {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int minMatch = 3;
constexpr int maxMatch = 258;
constexpr size_t window = 32768;
constexpr int hashBits = 15;
// How many earlier places with the same three bytes a match is looked for at: enough for a picture's
// rows, few enough to stay quick.
constexpr int chainLimit = 128;
// A match this long is taken at once, without looking one byte further for a longer one.
constexpr int goodEnough = 32;
constexpr size_t tokensPerBlock = 1 << 16;

constexpr std::array<int, 29> lengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code lengths' own code lengths are stored in.
constexpr std::array<int, 19> codeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr int endOfBlock = 256;

// A literal byte (length 0) or a match of length bytes, distance bytes back.
struct Token {
    uint16_t length;
    uint16_t distance;
    unsigned char literal;
};

// The index of the last base at or below value.
template <size_t N>
int codeOf(const std::array<int, N>& bases, int value) {
    return static_cast<int>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin()) - 1;
}

// Repeats within the window, found through chains of earlier places whose next three bytes hash alike.
class Matcher {
public:
    explicit Matcher(const Bytes& raw) : raw_(raw), head_(size_t{1} << hashBits, -1), previous_(raw.size(), -1) {}

    void insert(size_t at) {
        if (at + minMatch > raw_.size()) return;
        const uint32_t hash = hashAt(at);
        previous_[at] = head_[hash];
        head_[hash] = static_cast<int32_t>(at);
    }

    // The longest earlier repeat of the bytes at at: {length, distance}, length 0 when none.
    std::pair<int, int> longest(size_t at) const {
        std::pair<int, int> best{0, 0};
        if (at + minMatch > raw_.size()) return best;
        const int most = static_cast<int>(std::min<size_t>(maxMatch, raw_.size() - at));
        int chain = chainLimit;
        for (int32_t from = head_[hashAt(at)]; from >= 0 && at - static_cast<size_t>(from) <= window && chain-- > 0;
             from = previous_[static_cast<size_t>(from)]) {
            const unsigned char* a = raw_.data() + from;
            const unsigned char* b = raw_.data() + at;
            if (a[best.first] != b[best.first]) continue;
            int length = 0;
            while (length < most && a[length] == b[length]) ++length;
            if (length > best.first) {
                best = {length, static_cast<int>(at - static_cast<size_t>(from))};
                if (length == most) break;
            }
        }
        return best.first >= minMatch ? best : std::pair<int, int>{0, 0};
    }

private:
    uint32_t hashAt(size_t at) const {
        const uint32_t three = uint32_t{raw_[at]} << 16 | uint32_t{raw_[at + 1]} << 8 | raw_[at + 2];
        return (three * 2654435761u) >> (32 - hashBits);
    }

    const Bytes& raw_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
};

// The bytes as literals and matches; a match is put off by a byte when the next byte starts a longer one.
std::vector<Token> tokensOf(const Bytes& raw) {
    std::vector<Token> tokens;
    Matcher matcher(raw);
    size_t at = 0;
    while (at < raw.size()) {
        const auto [length, distance] = matcher.longest(at);
        matcher.insert(at);
        if (length == 0 || (length < goodEnough && matcher.longest(at + 1).first > length)) {
            tokens.push_back({0, 0, raw[at]});
            ++at;
            continue;
        }
        tokens.push_back({static_cast<uint16_t>(length), static_cast<uint16_t>(distance), 0});
        for (size_t next = at + 1; next < at + static_cast<size_t>(length); ++next) matcher.insert(next);
        at += static_cast<size_t>(length);
    }
    return tokens;
}

// Huffman code lengths for the symbols' counts (unused symbols get 0), none longer than limit. At
// least two symbols get a code, so every code is complete, as decoders want.
std::vector<int> codeLengths(std::vector<uint32_t> counts, int limit) {
    int used = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](uint32_t c) { return c > 0; }));
    for (auto& count : counts) {
        if (used >= 2) break;
        if (count == 0) {
            count = 1;
            ++used;
        }
    }
    for (;;) {
        // Leaves first, then each joined pair: a node's parent always comes after it.
        std::vector<uint32_t> weight;
        std::vector<int> symbolOf;
        for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
            if (counts[symbol] == 0) continue;
            weight.push_back(counts[symbol]);
            symbolOf.push_back(static_cast<int>(symbol));
        }
        using Entry = std::pair<uint64_t, int>;  // weight, node; ties go to the earlier node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (size_t node = 0; node < weight.size(); ++node) queue.push({weight[node], static_cast<int>(node)});
        std::vector<int> parent(weight.size(), -1);
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            const int joined = static_cast<int>(parent.size());
            parent.push_back(-1);
            parent[static_cast<size_t>(a.second)] = joined;
            parent[static_cast<size_t>(b.second)] = joined;
            queue.push({a.first + b.first, joined});
        }
        std::vector<int> depth(parent.size(), 0);
        for (size_t node = parent.size() - 1; node-- > 0;) depth[node] = depth[static_cast<size_t>(parent[node])] + 1;
        std::vector<int> lengths(counts.size(), 0);
        int longest = 0;
        for (size_t leaf = 0; leaf < symbolOf.size(); ++leaf) {
            lengths[static_cast<size_t>(symbolOf[leaf])] = depth[leaf];
            longest = std::max(longest, depth[leaf]);
        }
        if (longest <= limit) return lengths;
        // Rarer symbols' counts drawn towards the common ones' until the tree is shallow enough.
        for (auto& count : counts)
            if (count > 0) count = (count + 1) / 2;
    }
}

// The canonical codes of the lengths, their bits reversed, as deflate writes a code from its top bit.
std::vector<uint32_t> canonicalCodes(const std::vector<int>& lengths) {
    std::array<uint32_t, 16> perLength{};
    for (int length : lengths) ++perLength[static_cast<size_t>(length)];
    perLength[0] = 0;
    std::array<uint32_t, 16> next{};
    for (size_t bits = 1; bits < 16; ++bits) next[bits] = (next[bits - 1] + perLength[bits - 1]) << 1;
    std::vector<uint32_t> codes(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        const uint32_t code = next[static_cast<size_t>(length)]++;
        for (int bit = 0; bit < length; ++bit) codes[symbol] |= ((code >> bit) & 1) << (length - 1 - bit);
    }
    return codes;
}

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void put(uint32_t bits, int count) {
        buffer_ |= uint64_t{bits} << filled_;
        filled_ += count;
        for (; filled_ >= 8; filled_ -= 8, buffer_ >>= 8) out_.push_back(static_cast<unsigned char>(buffer_));
    }
    void flush() {
        if (filled_ > 0) out_.push_back(static_cast<unsigned char>(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    Bytes& out_;
    uint64_t buffer_ = 0;
    int filled_ = 0;
};

struct Code {
    std::vector<int> lengths;
    std::vector<uint32_t> codes;
    explicit Code(std::vector<int> lengthsOfSymbols)
        : lengths(std::move(lengthsOfSymbols)), codes(canonicalCodes(lengths)) {}
    void put(BitWriter& bits, size_t symbol) const { bits.put(codes[symbol], lengths[symbol]); }
};

// The used part of an alphabet's lengths: up to the last symbol with a code, at least least symbols.
size_t usedPart(const std::vector<int>& lengths, size_t least) {
    size_t size = lengths.size();
    while (size > least && lengths[size - 1] == 0) --size;
    return size;
}

// Code lengths in the run-length code deflate stores them in: {symbol, extra bits' value}.
std::vector<std::pair<int, int>> runsOf(const std::vector<int>& lengths) {
    std::vector<std::pair<int, int>> runs;
    for (size_t at = 0; at < lengths.size();) {
        const int length = lengths[at];
        size_t run = 1;
        while (at + run < lengths.size() && lengths[at + run] == length) ++run;
        if (length == 0 && run >= 3) {
            run = std::min<size_t>(run, 138);
            runs.push_back(run >= 11 ? std::pair{18, static_cast<int>(run) - 11}
                                     : std::pair{17, static_cast<int>(run) - 3});
        } else if (length != 0 && run >= 4) {
            run = 1 + std::min<size_t>(run - 1, 6);
            runs.push_back({length, 0});
            runs.push_back({16, static_cast<int>(run) - 4});
        } else {
            run = 1;
            runs.push_back({length, 0});
        }
        at += run;
    }
    return runs;
}

// One block with Huffman codes made for its own tokens (RFC 1951, 3.2.7).
void putBlock(BitWriter& bits, std::span<const Token> tokens, bool last) {
    std::vector<uint32_t> literalCounts(286, 0);
    std::vector<uint32_t> distanceCounts(30, 0);
    literalCounts[endOfBlock] = 1;
    for (const Token& token : tokens) {
        if (token.length == 0) {
            ++literalCounts[token.literal];
        } else {
            ++literalCounts[static_cast<size_t>(257 + codeOf(lengthBase, token.length))];
            ++distanceCounts[static_cast<size_t>(codeOf(distanceBase, token.distance))];
        }
    }
    const Code literals(codeLengths(literalCounts, 15));
    const Code distances(codeLengths(distanceCounts, 15));
    const size_t literalsUsed = usedPart(literals.lengths, 257);
    const size_t distancesUsed = usedPart(distances.lengths, 1);
    std::vector<int> lengths(literals.lengths.begin(),
                             literals.lengths.begin() + static_cast<std::ptrdiff_t>(literalsUsed));
    lengths.insert(lengths.end(), distances.lengths.begin(),
                   distances.lengths.begin() + static_cast<std::ptrdiff_t>(distancesUsed));
    const auto runs = runsOf(lengths);
    std::vector<uint32_t> runCounts(19, 0);
    for (const auto& [symbol, extra] : runs) ++runCounts[static_cast<size_t>(symbol)];
    const Code lengthCode(codeLengths(runCounts, 7));
    std::vector<int> ordered;
    for (int symbol : codeLengthOrder) ordered.push_back(lengthCode.lengths[static_cast<size_t>(symbol)]);
    const size_t orderedUsed = usedPart(ordered, 4);

    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2);  // dynamic Huffman codes
    bits.put(static_cast<uint32_t>(literalsUsed - 257), 5);
    bits.put(static_cast<uint32_t>(distancesUsed - 1), 5);
    bits.put(static_cast<uint32_t>(orderedUsed - 4), 4);
    for (size_t i = 0; i < orderedUsed; ++i) bits.put(static_cast<uint32_t>(ordered[i]), 3);
    for (const auto& [symbol, extra] : runs) {
        lengthCode.put(bits, static_cast<size_t>(symbol));
        if (symbol == 16) bits.put(static_cast<uint32_t>(extra), 2);
        if (symbol == 17) bits.put(static_cast<uint32_t>(extra), 3);
        if (symbol == 18) bits.put(static_cast<uint32_t>(extra), 7);
    }
    for (const Token& token : tokens) {
        if (token.length == 0) {
            literals.put(bits, token.literal);
            continue;
        }
        const int lengthCodeIndex = codeOf(lengthBase, token.length);
        literals.put(bits, static_cast<size_t>(257 + lengthCodeIndex));
        bits.put(static_cast<uint32_t>(token.length - lengthBase[static_cast<size_t>(lengthCodeIndex)]),
                 lengthExtra[static_cast<size_t>(lengthCodeIndex)]);
        const int distanceCode = codeOf(distanceBase, token.distance);
        distances.put(bits, static_cast<size_t>(distanceCode));
        bits.put(static_cast<uint32_t>(token.distance - distanceBase[static_cast<size_t>(distanceCode)]),
                 distanceExtra[static_cast<size_t>(distanceCode)]);
    }
    literals.put(bits, endOfBlock);
}

uint32_t adler32(const Bytes& raw) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

Bytes zlibCompress(const Bytes& raw) {
    Bytes out = {0x78, 0xDA};  // deflate with a 32 KB window, the most compression
    const std::vector<Token> tokens = tokensOf(raw);
    BitWriter bits(out);
    size_t start = 0;
    do {
        const size_t count = std::min(tokensPerBlock, tokens.size() - start);
        putBlock(bits, std::span<const Token>(tokens).subspan(start, count), start + count == tokens.size());
        start += count;
    } while (start < tokens.size());
    bits.flush();
    const uint32_t check = adler32(raw);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(check >> shift));
    return out;
}

}  // namespace qv

/*
 * Builds a complete PNG in memory and writes it to disk in one go. Each RGB565 row is widened to
 * 8-bit RGB, run through all five filter types, and stored under the one that leaves the smallest
 * bytes. The filtered rows are compressed together into a single IDAT chunk, between the header
 * and end chunks. Nothing touches the disk until the whole picture is encoded.
 */
#include "platform/png_writer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/deflate.h"
#include "platform/rgb565.h"

namespace qv {

namespace {

using Bytes = std::vector<unsigned char>;

// The register is inverted on entry and on return, so the two cancel between calls: passing an
// earlier result as crc continues it over more data, and 0 starts afresh.
uint32_t crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Runs one byte value through eight single-bit steps, so the loop over the data needs
            // just one lookup per byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putU32BigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. type must hold at least four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putU32BigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32BigEndian(out, crc32(out.data() + typeStart, out.size() - typeStart));
}

// A row of 8-bit RGB as PNG's filter type (RFC 2083, 6) stores it: each byte less the one to the left (1), above (2),
// their mean (3) or the Paeth predictor of the three (4), or as it is (0).
unsigned char predicted(int filter, int left, int up, int upLeft) {
    switch (filter) {
        case 1: return static_cast<unsigned char>(left);
        case 2: return static_cast<unsigned char>(up);
        case 3: return static_cast<unsigned char>((left + up) / 2);
        case 4: {
            // With left 10, up 20 and upLeft 12 the estimate is 18; the distances are 8, 2 and 6,
            // so up is chosen. Ties go to left, then up, then upLeft, and a decoder has to break
            // them in the same order.
            const int estimate = left + up - upLeft;
            const int toLeft = std::abs(estimate - left);
            const int toUp = std::abs(estimate - up);
            const int toUpLeft = std::abs(estimate - upLeft);
            if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<unsigned char>(left);
            return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
        }
        default: return 0;
    }
}

constexpr int bytesPerPixel = 3;

// Takes both rows unfiltered and of equal length. The first pixel has nothing to its left, so left
// and upLeft count as 0 there.
Bytes filtered(int filter, const Bytes& row, const Bytes& above) {
    Bytes out(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int upLeft = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
        // The difference wraps modulo 256: 5 less a prediction of 10 is stored as 251, and a
        // decoder's addition wraps back to 5.
        out[i] = static_cast<unsigned char>(row[i] - predicted(filter, left, above[i], upLeft));
    }
    return out;
}

// The usual choice of filter: the one whose bytes, read as signed, lie nearest zero in sum, which
// leaves the compressor the most alike bytes.
int smallness(const Bytes& bytes) {
    int sum = 0;
    // Read as signed, 251 is -5 and adds 5, so small steps down count as little as small steps up.
    for (unsigned char byte : bytes) sum += std::abs(static_cast<signed char>(byte));
    return sum;
}

// Each scan line: the filter type that suits it best, then the row's 8-bit R, G, B so filtered.
Bytes scanLines(const uint16_t* pixels, int width, int height, int pitch) {
    Bytes raw;
    const size_t rowBytes = bytesPerPixel * static_cast<size_t>(width);
    raw.reserve(static_cast<size_t>(height) * (1 + rowBytes));
    // The first row is filtered as if a row of zeros lay above it.
    Bytes above(rowBytes, 0);
    Bytes row(rowBytes);
    for (int y = 0; y < height; ++y) {
        // pitch is in bytes, so the step to row y is taken on a byte pointer before going back to
        // 16-bit pixels.
        const auto* pixel =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const unsigned char*>(pixels) + y * pitch);
        for (int x = 0; x < width; ++x) {
            row[bytesPerPixel * x] = static_cast<unsigned char>(red8(pixel[x]));
            row[bytesPerPixel * x + 1] = static_cast<unsigned char>(green8(pixel[x]));
            row[bytesPerPixel * x + 2] = static_cast<unsigned char>(blue8(pixel[x]));
        }
        int bestFilter = 0;
        Bytes best = filtered(0, row, above);
        for (int filter = 1; filter <= 4; ++filter) {
            Bytes candidate = filtered(filter, row, above);
            // Strictly smaller, so on a tie the lower filter number stays; a black first row keeps
            // type 0.
            if (smallness(candidate) < smallness(best)) {
                best = std::move(candidate);
                bestFilter = filter;
            }
        }
        raw.push_back(static_cast<unsigned char>(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
        // The next row is predicted from the plain bytes, not the filtered ones, because a decoder
        // has restored this row by the time it needs it.
        above = row;
    }
    return raw;
}

}  // namespace

bool writePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch) {
    if (width <= 0 || height <= 0) return false;
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putU32BigEndian(header, static_cast<uint32_t>(width));
    putU32BigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit depth, truecolour, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibCompress(scanLines(pixels, width, height, pitch)));
    putChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may fail to reach the disk only then. A failed write
    // can leave a partial file at path.
    return std::fclose(file) == 0 && written;
}

}  // namespace qv

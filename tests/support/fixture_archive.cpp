/*
 * Builds image archives in memory for tests and moves bytes to and from disk. An archive is a
 * count, then for each image six 32-bit fields and its 16-bit pixels, frame after frame. The count
 * comes from the list, so a test can drop an image and still get a well-formed archive.
 */
#include "support/fixture_archive.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qv::test {

namespace {
// Low byte first on any host: 300 becomes 44, 1, 0, 0.
void putU32(std::vector<unsigned char>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
}  // namespace

std::vector<unsigned char> archiveBytes(const std::vector<FixtureImage>& images) {
    std::vector<unsigned char> out;
    putU32(out, static_cast<uint32_t>(images.size()));
    for (const FixtureImage& image : images) {
        putU32(out, image.id);
        putU32(out, image.width);
        putU32(out, image.height);
        putU32(out, static_cast<uint32_t>(image.hotX));
        putU32(out, static_cast<uint32_t>(image.hotY));
        putU32(out, image.frames);
        const size_t framePixels = size_t{image.width} * image.height;
        for (size_t i = 0; i < framePixels * image.frames; ++i) {
            // Without pixels of its own, each frame is one flat value: fill 5 with three frames
            // gives 5, 6 and 7. Given pixels must cover all frames, or at() throws.
            const uint16_t pixel = image.pixels.empty()
                                       ? static_cast<uint16_t>(image.fill + i / framePixels)
                                       : image.pixels.at(i);
            out.push_back(static_cast<unsigned char>(pixel));
            out.push_back(static_cast<unsigned char>(pixel >> 8));
        }
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> readFile(const std::string& path) {
    // A file that cannot be opened reads as empty, without an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<FixtureImage> completeFixture(uint32_t objectWidth, uint32_t objectHeight) {
    // Only images 1 to 11 take the caller's size.
    std::vector<FixtureImage> images;
    for (uint32_t id = 1; id <= 11; ++id) images.push_back({id, objectWidth, objectHeight});
    for (uint32_t id : {100u, 101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u, 200u, 201u, 400u, 401u})
        images.push_back({id, 800, 600});
    images.push_back({300, 800, 26});
    images.push_back({301, 195, 10});
    images.push_back({302, 16, 16});
    images.push_back({303, 90, 16});
    for (uint32_t id = 1000; id <= 1009; ++id) images.push_back({id, 12, 16});
    return images;
}

}  // namespace qv::test

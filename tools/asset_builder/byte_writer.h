#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Little-endian fields appended to a byte buffer: the archive and the sound files are byte formats.
class ByteWriter {
public:
    void u16(uint16_t value) { bytes_.push_back(uint8_t(value)), bytes_.push_back(uint8_t(value >> 8)); }
    void u32(uint32_t value) { u16(uint16_t(value)), u16(uint16_t(value >> 16)); }
    void tag(const char (&fourCc)[5]) { bytes_.insert(bytes_.end(), fourCc, fourCc + 4); }
    // Overwrites the 32-bit field at position, e.g. a chunk size known only at the end.
    void patchU32(size_t position, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[position + i] = uint8_t(value >> (8 * i));
    }
    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Writes the bytes to path; throws AssetError when the file cannot be written.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qv

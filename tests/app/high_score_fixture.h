#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/high_score.h"
#include "app/process_state.h"
#include "platform/files.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv::test {

using Bytes = std::vector<unsigned char>;
// The stored form of a record as the format defines it, built here independently of the game code.
inline Bytes stored(uint32_t score, double check) {
    unsigned char record[12];
    for (int i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(score >> (8 * i));
    std::memcpy(record + 4, &check, 8);  // little-endian machine
    Bytes out;
    for (unsigned char byte : record) {
        if (byte == 0x0A) out.push_back(0x0D);
        out.push_back(byte);
    }
    return out;
}

inline Bytes storedScore(uint32_t score) { return stored(score, scoreCheck(score)); }

inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each case works in a folder of its own, as the process's current folder.
class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        std::string reason;
        ASSERT_TRUE(Folder::open(dir.path(), folder, reason)) << reason;
    }
    void TearDown() override { resetProcessState(); }
    std::string file() const { return dir.file(highScoreFileName); }
    Bytes onDisk() const { return test::readFile(file()); }

    test::TempDir dir{true};  // the game's own load and save work in the current directory
    Folder folder;
};

}  // namespace qv::test

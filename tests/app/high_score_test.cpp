#include "app/high_score.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <latch>
#include <set>
#include <thread>

#include "app/process_state.h"
#include "game/game_state.h"
#include "support/fixture_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

using Bytes = std::vector<unsigned char>;
using Outcome = HighScoreOutcome;

// The stored form of a record as the format defines it, built here independently of the game code.
Bytes stored(uint32_t score, double check) {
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

Bytes storedScore(uint32_t score) { return stored(score, scoreCheck(score)); }

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A folder in memory where the system offers one (else under /tmp), removed with its contents at
// the end of the scope: every save flushes to disk, and hundreds of them on a disk take seconds.
class MemoryFolder {
public:
    MemoryFolder() {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/quorvalen-test-XXXXXX"
                                                                         : "/tmp/quorvalen-test-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
        fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~MemoryFolder() {
        close(fd);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Bytes score() const { return test::readFile(path + "/" + highScoreFileName); }

    std::string path;
    int fd = -1;
};

class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
    }
    void TearDown() override {
        close(folder);
        resetProcessState();
    }
    std::string file() const { return dir.file(highScoreFileName); }
    Bytes onDisk() const { return test::readFile(file()); }

    test::TempDir dir{true};  // the game's own load and save work in the current directory
    int folder = -1;
};

TEST_F(HighScoreTest, LoadingTableOfStoredFiles) {
    Bytes withEndMarker = storedScore(5000);
    withEndMarker[2] = 0x1A;  // a damaged byte: neither reading validates
    Bytes damaged = storedScore(5000);
    damaged.back() ^= 0x40;
    Bytes nanCheck = stored(7, std::nan(""));
    Bytes cutShort = storedScore(123456);
    cutShort.resize(6);
    Bytes trailing = storedScore(800);
    trailing.insert(trailing.end(), 100, 0x1A);

    const struct {
        const char* name;
        bool present;
        Bytes content;
        uint32_t highScore;
        Outcome outcome;
        Bytes afterwards;  // the file's bytes after loading
    } cases[] = {
        {"missing file is created with score 1", false, {}, 1, Outcome::created, storedScore(1)},
        {"0 bytes stand as the presets, untouched", true, {}, 1, Outcome::kept, {}},
        {"0x1A first stands as the presets, untouched", true, {0x1A, 1, 2, 3}, 1, Outcome::kept, {0x1A, 1, 2, 3}},
        {"a valid record", true, storedScore(5000), 5000, Outcome::kept, storedScore(5000)},
        {"bytes behind a valid record are never read", true, trailing, 800, Outcome::kept, trailing},
        {"a record holding 0x1A is taken whole", true, storedScore(0x1A00), 0x1A00, Outcome::kept, storedScore(0x1A00)},
        {"a record starting with 0x1A is taken whole", true, storedScore(0x1A), 0x1A, Outcome::kept, storedScore(0x1A)},
        {"0x1A in a damaged record: reset to 1", true, withEndMarker, 1, Outcome::reset, storedScore(1)},
        {"damaged check value is reset to 1", true, damaged, 1, Outcome::reset, storedScore(1)},
        {"NaN check value is reset to 1", true, nanCheck, 1, Outcome::reset, storedScore(1)},
        {"file cut short is reset to 1", true, cutShort, 1, Outcome::reset, storedScore(1)},
        {"score 2600 with its 0x0A stored as 0D 0A", true, storedScore(2600), 2600, Outcome::kept, storedScore(2600)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file());
        if (c.present) test::writeFile(file(), c.content);
        HighScoreRead read;
        std::string reason;
        EXPECT_TRUE(readHighScoreFile(folder, read, reason)) << c.name << ": " << reason;
        EXPECT_EQ(read.score, c.highScore) << c.name;
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(onDisk(), c.afterwards) << c.name;
    }
}

TEST_F(HighScoreTest, EveryScoreTheGameCanReachAndAwkwardBytesSurviveSaveAndRestart) {
    std::vector<uint32_t> scores = {1, 0x1A, 0x1A1A1A1A, 0x0A1A0D0A, 0x0D0A1A00, 0x0A0A0A0A, 0x0D0D0D0D, 0xFFFFFFFF};
    for (uint32_t score = 100; score <= 88100; score += 100) scores.push_back(score);
    const MemoryFolder memory;
    ASSERT_GE(memory.fd, 0);
    int storedWithEndMarker = 0;
    for (uint32_t score : scores) {
        std::string reason;
        ASSERT_TRUE(writeHighScoreFile(memory.fd, score, reason)) << score << ": " << reason;
        const Bytes saved = memory.score();
        EXPECT_EQ(saved, storedScore(score)) << score;
        storedWithEndMarker += std::count(saved.begin(), saved.end(), 0x1A) > 0;
        HighScoreRead read;
        EXPECT_TRUE(readHighScoreFile(memory.fd, read, reason)) << score << ": " << reason;
        EXPECT_EQ(read.score, score);
        EXPECT_EQ(read.outcome, Outcome::kept) << score;
        EXPECT_EQ(memory.score(), saved) << score << ": the restart changed the file";
        EXPECT_EQ(namesIn(memory.path), std::set<std::string>{highScoreFileName}) << score;
    }
    // The table only shows something if some stored forms hold the byte a text-mode read stops at.
    EXPECT_GT(storedWithEndMarker, 0);
}

TEST_F(HighScoreTest, ScoreHoldingLineFeedIsStoredWithCarriageReturn) {
    gameState.score = 2600;  // bytes 28 0A 00 00
    saveHighScore();
    const Bytes bytes = onDisk();
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0x28, 0x0D, 0x0A, 0x00, 0x00}));
}

TEST_F(HighScoreTest, SavesOnlyAStrictlyGreaterScore) {
    test::writeFile(file(), storedScore(700));
    loadHighScore();
    gameState.score = 700;
    saveHighScore();
    EXPECT_EQ(onDisk(), storedScore(700));

    std::filesystem::remove(file());
    gameState.score = 700;
    saveHighScore();
    EXPECT_FALSE(std::filesystem::exists(file())) << "an equal score writes nothing";

    gameState.score = 701;
    saveHighScore();
    EXPECT_EQ(gameState.highScore, 701u);
    EXPECT_EQ(onDisk(), storedScore(701)) << "a deleted file is written anew";
}

TEST_F(HighScoreTest, SomethingOtherThanAFileIsLeftAloneAndNamed) {
    for (const test::SpecialFile& special : test::specialFiles()) {
        std::filesystem::remove_all(file());
        test::makeSpecial(file(), special.kind);
        HighScoreRead read;
        std::string reason;
        const bool readable = readHighScoreFile(folder, read, reason);
        EXPECT_EQ(read.score, 1u) << special.name;
        if (special.kind == test::Special::danglingLink) {
            // A link to nothing is no file yet: the score goes where it points, and it stays a link.
            EXPECT_TRUE(readable) << reason;
            EXPECT_EQ(read.outcome, Outcome::created) << special.name;
            EXPECT_TRUE(std::filesystem::is_symlink(file()));
            EXPECT_EQ(onDisk(), storedScore(1));
            std::filesystem::remove(std::filesystem::read_symlink(file()));
            continue;
        }
        EXPECT_FALSE(readable) << special.name;
        EXPECT_EQ(read.outcome, Outcome::leftAlone) << special.name;
        EXPECT_EQ(reason,
                  std::string("hiscr.dat: ") + special.fault + "; the high score starts at 1 and this game will not save over it");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file())) << "the last one, a link to /dev/urandom, is still there";
}

TEST_F(HighScoreTest, AFileThatCannotBeReadIsNeverSavedOver) {
    chmod(dir.path().c_str(), 0777);
    test::writeFile(file(), storedScore(64000));
    chmod(file().c_str(), 0);
    EXPECT_TRUE(test::asUnprivilegedUser([] {
        loadHighScore();
        const bool startsAtOne = gameState.highScore == 1;
        gameState.score = 500;
        saveHighScore();
        return startsAtOne && gameState.highScore == 500;
    }));
    EXPECT_EQ(onDisk(), storedScore(64000));
}

TEST_F(HighScoreTest, SaveSetUps) {
    constexpr uint32_t score = 4200;
    const std::string victim = dir.file("victim");
    const std::string stray = file() + ".tmp";
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> check;
    } cases[] = {
        {"a file is replaced and keeps its permissions",
         [&] {
             test::writeFile(file(), storedScore(100));
             chmod(file().c_str(), 0640);
         },
         [&] {
             EXPECT_EQ(std::filesystem::status(file()).permissions(), std::filesystem::perms(0640));
             EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{highScoreFileName});
         }},
        {"links, absolute then relative across folders, stay links and their target changes",
         [&] {
             std::filesystem::create_directories(dir.file("a/b"));
             std::filesystem::create_symlink(dir.file("a/hop"), file());
             std::filesystem::create_symlink("b/best", dir.file("a/hop"));
             test::writeFile(dir.file("a/b/best"), storedScore(100));
         },
         [&] {
             EXPECT_EQ(std::filesystem::read_symlink(file()), dir.file("a/hop"));
             EXPECT_EQ(std::filesystem::read_symlink(dir.file("a/hop")), "b/best");
             EXPECT_EQ(test::readFile(dir.file("a/b/best")), storedScore(score));
             EXPECT_EQ(namesIn(dir.file("a/b")), std::set<std::string>{"best"});
         }},
        {"a stray temporary file stays as it is",
         [&] { test::writeFile(stray, {1, 2, 3}); },
         [&] { EXPECT_EQ(test::readFile(stray), (Bytes{1, 2, 3})); }},
        {"a stray temporary folder stays as it is",
         [&] { std::filesystem::create_directory(stray); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(stray)); }},
        {"a stray temporary link leads nothing to be written through it",
         [&] {
             test::writeFile(victim, {7});
             std::filesystem::create_symlink(victim, stray);
         },
         [&] {
             EXPECT_EQ(test::readFile(victim), (Bytes{7}));
             EXPECT_TRUE(std::filesystem::is_symlink(stray));
         }},
    };
    for (const auto& c : cases) {
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove_all(dir.file(name));
        c.setUp();
        std::string reason;
        EXPECT_TRUE(writeHighScoreFile(folder, score, reason)) << c.name << ": " << reason;
        EXPECT_EQ(onDisk(), storedScore(score)) << c.name;
        c.check();
    }
}

TEST_F(HighScoreTest, AFolderThatTakesNoNewFilesStillLetsItsFileBeWrittenInPlace) {
    test::writeFile(file(), storedScore(100));
    chmod(file().c_str(), 0666);
    chmod(dir.path().c_str(), 0555);
    struct stat original {};
    stat(file().c_str(), &original);
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        std::string reason;
        return writeHighScoreFile(folder, 4200, reason);
    }));
    EXPECT_EQ(onDisk(), storedScore(4200));
    struct stat now {};
    stat(file().c_str(), &now);
    EXPECT_EQ(now.st_ino, original.st_ino) << "written in place, not replaced";

    std::filesystem::remove(file());
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        std::string reason;
        return !writeHighScoreFile(folder, 4200, reason) && reason == "Permission denied";
    }));
    EXPECT_TRUE(namesIn(dir.path()).empty());
    chmod(dir.path().c_str(), 0700);
}

TEST_F(HighScoreTest, TwoSavesAtOnceBothSucceedAndLeaveOneWholeRecord) {
    const MemoryFolder memory;
    ASSERT_GE(memory.fd, 0);
    for (int round = 0; round < 200; ++round) {
        std::latch start(2);
        bool saved[2] = {false, false};
        std::string reasons[2];
        const auto save = [&](int which) {
            start.arrive_and_wait();
            saved[which] = writeHighScoreFile(memory.fd, which == 0 ? 1000 : 2000, reasons[which]);
        };
        std::thread first(save, 0);
        std::thread second(save, 1);
        first.join();
        second.join();
        ASSERT_TRUE(saved[0]) << round << ": " << reasons[0];
        ASSERT_TRUE(saved[1]) << round << ": " << reasons[1];
        const Bytes bytes = memory.score();
        ASSERT_TRUE(bytes == storedScore(1000) || bytes == storedScore(2000)) << round;
        ASSERT_EQ(namesIn(memory.path), std::set<std::string>{highScoreFileName}) << round;
    }
}

TEST_F(HighScoreTest, ASaveThatCannotHappenPrintsOneLineAndTheGameGoesOn) {
    std::filesystem::create_symlink("gone/hiscr.dat", file());  // its folder does not exist
    const std::string line = "quorvalen: hiscr.dat: cannot save the high score: No such file or directory\n";
    testing::internal::CaptureStderr();
    loadHighScore();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(gameState.highScore, 1u);

    gameState.score = 900;
    testing::internal::CaptureStderr();
    saveHighScore();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(gameState.highScore, 900u);
}

}  // namespace
}  // namespace qv

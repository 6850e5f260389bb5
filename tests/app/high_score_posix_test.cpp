/*
 * Tests loading and saving the high score against what a POSIX file system can put in the way:
 * special files, missing permissions, links, leftover temporary files and a second process saving
 * at the same moment. The tests arrange the fixture's temporary folder, call the game's functions,
 * then read the file back and often list the folder to see that nothing extra was left. Steps that
 * depend on permissions run through asUnprivilegedUser, because root is not stopped by file modes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/high_score.h"
#include "game/game_state.h"
#include "support/special_files.h"
#include "support/unprivileged.h"
#include "tests/app/high_score_fixture.h"

namespace qv {
namespace {

using Outcome = HighScoreOutcome;
using test::Bytes;
using test::HighScoreTest;
using test::namesIn;
using test::storedScore;

TEST_F(HighScoreTest, SomethingOtherThanAFileIsLeftAloneAndNamed) {
    for (const test::SpecialFile& special : test::specialFiles()) {
        // remove_all accepts a path that does not exist, and deletes a link itself rather than
        // what it points to.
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
            // The next round's remove_all would take only the link, so the target that was just
            // created is removed here.
            std::filesystem::remove(std::filesystem::read_symlink(file()));
            continue;
        }
        EXPECT_FALSE(readable) << special.name;
        EXPECT_EQ(read.outcome, Outcome::leftAlone) << special.name;
        // Only the fault in the middle differs from one kind to the next; the rest tells the
        // player that the score starts at 1 and will not be saved.
        EXPECT_EQ(reason, std::string("hiscr.dat: ") + special.fault +
                              "; the high score starts at 1 and this game will not save over it");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file())) << "the last one, a link to /dev/urandom, is still there";
}

TEST_F(HighScoreTest, AFileThatCannotBeReadIsNeverSavedOver) {
    // The open folder would let any user replace the file, so mode 0 on the file blocks reading
    // but not a replacement. What keeps the 64000 on disk has to be the game's own refusal to
    // save.
    chmod(dir.path().c_str(), 0777);
    test::writeFile(file(), storedScore(64000));
    chmod(file().c_str(), 0);
    EXPECT_TRUE(test::asUnprivilegedUser([] {
        loadHighScore();
        const bool startsAtOne = gameState.highScore == 1;
        gameState.score = 500;
        saveHighScore();
        // The score in memory still rises from 1 to 500, although nothing reaches the disk.
        return startsAtOne && gameState.highScore == 500;
    }));
    EXPECT_EQ(onDisk(), storedScore(64000));
}

TEST_F(HighScoreTest, SaveSetUps) {
    constexpr uint32_t score = 4200;
    const std::string victim = dir.file("victim");
    // A name that a save could pick for its own temporary file. The last three cases occupy it
    // with a file, a folder and a link, and the save must succeed without touching any of them.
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
             // The chain runs from the score file to a/hop and on to a/b/best. The second link is
             // relative to the folder it lies in, a, and not to the current folder, where b/best
             // does not exist.
             std::filesystem::create_directories(dir.file("a/b"));
             std::filesystem::create_symlink(dir.file("a/hop"), file());
             std::filesystem::create_symlink("b/best", dir.file("a/hop"));
             test::writeFile(dir.file("a/b/best"), storedScore(100));
         },
         [&] {
             EXPECT_EQ(std::filesystem::read_symlink(file()), dir.file("a/hop"));
             EXPECT_EQ(std::filesystem::read_symlink(dir.file("a/hop")), "b/best");
             EXPECT_EQ(test::readFile(dir.file("a/b/best")), storedScore(score));
             // A temporary file left beside the link's target would show up here.
             EXPECT_EQ(namesIn(dir.file("a/b")), std::set<std::string>{"best"});
         }},
        {"a stray temporary file stays as it is",
         [&] {
             test::writeFile(stray, {1, 2, 3});
         },
         [&] {
             EXPECT_EQ(test::readFile(stray), (Bytes{1, 2, 3}));
         }},
        {"a stray temporary folder stays as it is", [&] { std::filesystem::create_directory(stray); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(stray)); }},
        {"a stray temporary link leads nothing to be written through it",
         [&] {
             // Writing through the link would replace this 7 with a score record.
             test::writeFile(victim, {7});
             std::filesystem::create_symlink(victim, stray);
         },
         [&] {
             EXPECT_EQ(test::readFile(victim), (Bytes{7}));
             EXPECT_TRUE(std::filesystem::is_symlink(stray));
         }},
    };
    for (const auto& c : cases) {
        // namesIn returns a finished set, so deleting entries does not disturb a directory listing
        // in progress.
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
    // Without write permission on the folder no temporary file can be created or renamed in it,
    // while mode 0666 still lets anyone write to the existing file.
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
    // A replacement by rename would bring a new inode; the same number means the same file was
    // rewritten.
    EXPECT_EQ(now.st_ino, original.st_ino) << "written in place, not replaced";

    // With the file gone there is nothing to write in place, and the folder takes no new one, so
    // the save has to fail and give the system's reason.
    std::filesystem::remove(file());
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        std::string reason;
        return !writeHighScoreFile(folder, 4200, reason) && reason == "Permission denied";
    }));
    EXPECT_TRUE(namesIn(dir.path()).empty());
    chmod(dir.path().c_str(), 0700);
}

TEST_F(HighScoreTest, ASaveThatCannotHappenPrintsOneLineAndTheGameGoesOn) {
    // Unlike a dangling link whose folder exists, this one cannot be created through, so even the
    // first save of score 1 during loading fails.
    std::filesystem::create_symlink("gone/hiscr.dat", file());  // its folder does not exist
    const std::string line = "quorvalen: hiscr.dat: cannot save the high score: No such file or directory\n";
    testing::internal::CaptureStderr();
    loadHighScore();
    // Comparing the whole captured text also shows that nothing else was printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(gameState.highScore, 1u);

    // 900 beats the loaded 1, so a save is really attempted; the score in memory stays at 900
    // though the write fails.
    gameState.score = 900;
    testing::internal::CaptureStderr();
    saveHighScore();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(gameState.highScore, 900u);
}

// Two games in one folder, each its own process, save at the same moment, again and again.
TEST_F(HighScoreTest, TwoGamesSavingAtOnceLeaveOneOfTheScoresWholeAndNoTemporaryFile) {
    for (int round = 0; round < 100; ++round) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t games[2];
        for (int which = 0; which < 2; ++which) {
            games[which] = fork();
            if (games[which] == 0) {
                // A read reports the end of a pipe only when every write end is closed. A child
                // that kept its own copy open would wait for ever.
                close(start[1]);
                char go;
                // Both wait until the pipe closes, then save at once.
                const bool started = read(start[0], &go, 1) == 0;
                std::string reason;
                // _exit ends the child without running destructors or the rest of the test
                // program, so the fixture's folder is left to the parent.
                _exit(started && writeHighScoreFile(folder, which == 0 ? 1000 : 2000, reason) ? 0 : 1);
            }
        }
        close(start[0]);
        // Closing the last write end is the starting signal for both children.
        close(start[1]);
        for (pid_t game : games) {
            int status = -1;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a save failed";
        }
        const Bytes bytes = onDisk();
        // Either score may win, but a mixture of the two records or a cut one may not.
        ASSERT_TRUE(bytes == storedScore(1000) || bytes == storedScore(2000)) << "round " << round;
        ASSERT_EQ(namesIn(dir.path()), std::set<std::string>{highScoreFileName}) << "round " << round;
    }
}

}  // namespace
}  // namespace qv

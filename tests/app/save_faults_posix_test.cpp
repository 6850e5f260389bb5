// A whole game whose score cannot be saved, for each way the system can refuse it: the game says
// so in one line, keeps the old score, leaves no temporary file and ends as it always does.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/high_score.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "support/bot.h"
#include "support/child_process.h"
#include "support/fixture_archive.h"
#include "support/game_world.h"
#include "tests/app/high_score_fixture.h"

namespace qv {
namespace {

constexpr uint32_t oldScore = 100;

// What a function writes on standard error, through a pipe: a file could itself be refused.
std::string standardErrorOf(const std::function<void()>& run) {
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe)";
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    return text;
}

// The folder's mounts become this process's own, so what it mounts stays with it.
bool ownMounts() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The game's folder as a read-only mount, which the game then works in: a folder entered before
// the mount would still be the writable one beneath it.
bool readOnlyFolder(const std::string& folder) {
    return ownMounts() && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
           chdir(folder.c_str()) == 0;
}

// The score lies on a small disk that is full, through a link from the game's folder.
bool scoreOnFullDisk(const std::string& folder) {
    const std::string disk = folder + "/disk";
    std::filesystem::create_directory(disk);
    if (!ownMounts() || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
    std::filesystem::copy_file(folder + "/" + highScoreFileName, disk + "/" + highScoreFileName);
    std::filesystem::remove(folder + "/" + highScoreFileName);
    std::filesystem::create_symlink(std::string("disk/") + highScoreFileName, folder + "/" + highScoreFileName);
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    return true;
}

bool noFileSizeAllowed(const std::string&) {
    const rlimit none{0, 0};
    return setrlimit(RLIMIT_FSIZE, &none) == 0;
}

// Whether any temporary file of a save lies in folder.
bool holdsTemporary(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos) return true;
    return false;
}

TEST(SaveFaults, AScoreThatCannotBeSavedIsSaidOnceAndTheOldOneKept) {
    // Mounts need root and a system that lets a process have mounts of its own.
    const bool mountsAllowed = geteuid() == 0 && test::inChildProcess(ownMounts);
    const struct {
        const char* name;
        bool mounts;
        std::function<bool(const std::string& folder)> impose;
        const char* words;
        const char* scoreFolder;  // where the score and its temporary files lie, in the game's folder
    } cases[] = {
        {"the file-size limit", false, noFileSizeAllowed, "File too large", "."},
        {"a full disk", true, scoreOnFullDisk, "No space left on device", "disk"},
        {"a read-only filesystem", true, readOnlyFolder, "Read-only file system", "."},
    };
    for (const auto& c : cases) {
        if (c.mounts && !mountsAllowed) {
            std::printf("skipped %s: mounts of a process's own need root and user namespaces\n", c.name);
            continue;
        }
        test::GameWorld game;
        std::string reason;
        ASSERT_TRUE(writeHighScoreFile(Folder(), oldScore, reason)) << reason;
        const std::string folder = game.dir.path();
        // The fault stays in the child: the game plays there, and what it left is looked at there.
        EXPECT_TRUE(test::inChildProcess([&] {
            if (!c.impose(folder)) {
                std::fprintf(stderr, "%s: the fault could not be set up\n", c.name);
                return false;
            }
            game.world.setKeySource(test::botKeys);
            int status = -1;
            const std::string said = standardErrorOf([&] { status = WinMain(); });
            const std::string expected =
                std::string("quorvalen: hiscr.dat: cannot save the high score: ") + c.words + "\n";
            const std::string scoreFolder = folder + "/" + c.scoreFolder;
            const bool kept = test::readFile(scoreFolder + "/" + highScoreFileName) == test::storedScore(oldScore);
            const bool clean = !holdsTemporary(scoreFolder);
            const bool played = gameState.score > oldScore && gameState.lives == 0;
            if (status != 0 || said != expected || !kept || !clean || !played)
                std::fprintf(stderr, "%s: exit %d, score %u, old score kept %d, no temporary file %d, stderr:\n%s",
                             c.name, status, gameState.score, kept, clean, said.c_str());
            return status == 0 && said == expected && kept && clean && played;
        })) << c.name;
    }
}

}  // namespace
}  // namespace qv

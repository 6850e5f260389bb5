/*
 * Exercises file access where POSIX has its own cases: symbolic links, special files, permissions,
 * read errors and process ids. Most of it opens a ReadableFile and compares the outcome, the
 * failure kind and the reason text. The last test plants files named like a save's temporaries,
 * saves once through replaceFile and looks at which of them are left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/fixture_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

// The link's target is relative, so it resolves inside the folder, and the size reported is that
// of the target's five bytes, not of the link.
TEST(PosixFiles, ARegularFileOpensThroughLinks) {
    test::TempDir dir;
    test::writeFile(dir.file("data"), {1, 2, 3, 4, 5});
    std::filesystem::create_symlink("data", dir.file("link"));
    Folder folder;
    std::string reason;
    ASSERT_TRUE(Folder::open(dir.path(), folder, reason)) << reason;
    ReadableFile file;
    ASSERT_TRUE(file.open(folder, "link", reason)) << reason;
    EXPECT_EQ(file.size(), 5u);
}

TEST(PosixFiles, AReadThatFailsGivesTheSystemsReason) {
    // A regular file by its mode, whose first bytes (the process's page 0) cannot be read.
    ReadableFile file;
    std::string reason;
    // The path is absolute, so a default-constructed Folder is enough here.
    ASSERT_TRUE(file.open(Folder(), "/proc/self/mem", reason)) << reason;
    uint8_t bytes[8];
    // Starts at a value no read into eight bytes could give, so the zero below must have been
    // written by the failing read.
    size_t got = 99;
    EXPECT_FALSE(file.read(bytes, got, reason));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(reason, "Input/output error");
}

TEST(PosixFiles, AnythingButARegularFileIsRefusedWithoutBlockingAndNamed) {
    test::TempDir dir;
    for (const test::SpecialFile& special : test::specialFiles()) {
        const std::string path = dir.file(special.name);
        test::makeSpecial(path, special.kind);
        ReadableFile file;
        std::string reason;
        // Nothing here sets a time limit: an open that waited, as a plain read-only open of a FIFO
        // without a writer does, would hang the test.
        EXPECT_FALSE(file.open(Folder(), path, reason)) << special.name;
        EXPECT_FALSE(file.isOpen()) << special.name;
        EXPECT_EQ(reason, special.fault) << special.name;
        const OpenFailure expected =
            special.kind == test::Special::danglingLink ? OpenFailure::danglingLink : OpenFailure::other;
        EXPECT_EQ(file.failure(), expected) << special.name;
        // A name counts as taken whatever holds it, even a link that leads nowhere.
        EXPECT_EQ(nameIsFree(Folder(), path), false) << special.name;
    }
}

TEST(PosixFiles, AFileThatMayNotBeReadGivesTheSystemsReason) {
    test::TempDir dir;
    // Other users must be able to pass through the folder, or the refusal would come from the
    // folder and not from the file's own mode.
    chmod(dir.path().c_str(), 0755);
    test::writeFile(dir.file("secret"), {1});
    chmod(dir.file("secret").c_str(), 0);
    // Root may read a file whatever its mode says, so the open is tried as another user, and the
    // three conditions come back as one bool.
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        ReadableFile file;
        std::string reason;
        return !file.open(Folder(), dir.file("secret"), reason) && file.failure() == OpenFailure::other &&
               reason == "Permission denied";
    }));
}

// A process id nothing runs under: a child's, once it has ended and been waited for.
pid_t goneProcess() {
    const pid_t child = fork();
    // With exit, the child would run the exit handlers it inherited and flush its copy of the
    // parent's buffered output a second time.
    if (child == 0) _exit(0);
    // An ended child keeps its process id as a zombie until it is waited for, and would still look
    // like a running game.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(PosixFiles, ASaveRemovesTheTemporaryFilesOfGamesThatAreGoneAndNothingElse) {
    test::TempDir dir;
    Folder folder;
    std::string reason;
    ASSERT_TRUE(Folder::open(dir.path(), folder, reason)) << reason;
    // Temporaries are named after the file, then ".tmp.", the process id and a serial, as in
    // hiscr.dat.tmp.4242.0.
    const std::string gone = "hiscr.dat.tmp." + std::to_string(goneProcess());
    enum class Kind { file, folder, link, othersFile };
    // Each row that must stay differs from a removable name in one respect: the process, the kind
    // of entry, the owner, the file it belongs to, or the form of the serial.
    const struct {
        const char* what;
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {"a game that is gone", gone + ".0", Kind::file, true},
        {"another save of it", gone + ".17", Kind::file, true},
        {"a game that still runs (init)", "hiscr.dat.tmp.1.0", Kind::file, false},
        {"this process's own", "hiscr.dat.tmp." + std::to_string(getpid()) + ".5", Kind::file, false},
        {"a folder of that name", gone + ".1", Kind::folder, false},
        {"a link of that name", gone + ".2", Kind::link, false},
        {"another user's file", gone + ".3", Kind::othersFile, false},
        {"another file's temporary", "other.dat" + gone.substr(9) + ".0", Kind::file, false},
        {"a name that only starts like one", gone + ".0x", Kind::file, false},
        {"a name without its serial", gone, Kind::file, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        switch (c.kind) {
            case Kind::file: test::writeFile(path, {1}); break;
            case Kind::folder: std::filesystem::create_directory(path); break;
            case Kind::link: std::filesystem::create_symlink(dir.file("elsewhere"), path); break;
            case Kind::othersFile:
                test::writeFile(path, {1});
                // A file that could not be given away would still be the tester's own, and a save
                // may remove that, so the row is taken out.
                if (geteuid() != 0 || chown(path.c_str(), 65534, 65534) != 0) std::filesystem::remove(path);
                break;
        }
    }
    test::writeFile(dir.file("elsewhere"), {2});
    // The clearing up happens as part of an ordinary save of hiscr.dat.
    ASSERT_TRUE(replaceFile(folder, "hiscr.dat", std::vector<uint8_t>{9}, reason)) << reason;
    for (const auto& c : cases) {
        if (c.kind == Kind::othersFile && geteuid() != 0) continue;  // only root can give a file away
        // symlink_status looks at the link itself; following it would report on its target
        // instead.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir.file(c.name))), !c.removed) << c.what;
    }
    // The link's target must survive with its byte unchanged too.
    EXPECT_EQ(test::readFile(dir.file("elsewhere")), std::vector<unsigned char>{2});
}

}  // namespace
}  // namespace qv

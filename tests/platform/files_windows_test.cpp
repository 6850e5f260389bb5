// The Windows room's files where Windows differs from POSIX: names beyond ASCII, files marked
// read-only, files another program holds open without sharing, folders named like files, and the
// temporary files of games that are gone, which Windows tells by its own process ids.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A folder in the test's folder, with a name the game's UTF-8 spells as Windows' UTF-16 does.
class WindowsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is made through its wide name and then opened through its UTF-8 name, so the
        // open succeeds just when both spell the same folder.
        fs::create_directory(place);
        std::string reason;
        ASSERT_TRUE(Folder::open(dir.path() + "/" + folderName, folder, reason)) << reason;
    }
    fs::path file(const char* name) const { return place / name; }
    // Reads through the Windows API rather than the code under test. Sharing is for reading alone,
    // so the file must not be held open for writing or without sharing by anyone else at this
    // point.
    Bytes onDisk(const char* name) const {
        std::vector<char> bytes(fs::file_size(file(name)));
        const HANDLE handle =
            CreateFileW(file(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(handle);
        // Keeps just the bytes that were delivered, so a short read shows as a difference in
        // length.
        return Bytes(bytes.begin(), bytes.begin() + got);
    }
    size_t namesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(place), {})); }

    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" would be read as part of \x9F.
    static constexpr const char* folderName =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xC3\xBC";  // "Größe ü"
    test::TempDir dir;
    // Built from dir.path(), so it must stay declared after dir, since members are initialised in
    // the order of declaration. In C++20 a u8 literal is made of char8_t, which fs::path takes as
    // UTF-8 whatever the system's code page.
    const fs::path place = fs::path(dir.path()) / fs::path(u8"Gr\u00F6\u00DFe \u00FC");
    Folder folder;
};

TEST_F(WindowsFilesTest, AFolderNamedBeyondAsciiHoldsTheGamesFiles) {
    std::string reason;
    // The carriage return and line feed are there to catch text mode, which would write {1, 0D,
    // 0A, 2} as {1, 0D, 0D, 0A, 2} and turn 0D 0A into a single 0A when reading.
    ASSERT_TRUE(replaceFile(folder, "hiscr.dat", Bytes{1, 0x0D, 0x0A, 2}, reason)) << reason;
    EXPECT_EQ(onDisk("hiscr.dat"), (Bytes{1, 0x0D, 0x0A, 2})) << "bytes as given: no text-mode translation";
    EXPECT_FALSE(nameIsFree(folder, "hiscr.dat"));
    Bytes read;
    ASSERT_TRUE(readWholeFile(folder, "hiscr.dat", 100, read, reason)) << reason;
    EXPECT_EQ(read, (Bytes{1, 0x0D, 0x0A, 2}));
    EXPECT_EQ(namesInFolder(), 1u) << "no temporary file is left";
}

TEST_F(WindowsFilesTest, AFileMarkedReadOnlyIsReadButNeverReplaced) {
    std::string reason;
    ASSERT_TRUE(replaceFile(folder, "hiscr.dat", Bytes{1, 2, 3}, reason)) << reason;
    ASSERT_TRUE(SetFileAttributesW(file("hiscr.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(replaceFile(folder, "hiscr.dat", Bytes{4, 5}, reason));
    EXPECT_EQ(reason, "Permission denied");
    Bytes read;
    ASSERT_TRUE(readWholeFile(folder, "hiscr.dat", 100, read, reason)) << reason;
    EXPECT_EQ(read, (Bytes{1, 2, 3})) << "the old bytes stay";
    EXPECT_EQ(namesInFolder(), 1u) << "no temporary file is left";
    // DeleteFileW refuses a file that is marked read-only, so the mark comes off before the folder
    // is cleared away.
    SetFileAttributesW(file("hiscr.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, AFileAnotherProgramHoldsWithoutSharingIsNeitherReadNorReplaced) {
    std::string reason;
    ASSERT_TRUE(replaceFile(folder, "hiscr.dat", Bytes{1, 2, 3}, reason)) << reason;
    // A share mode of 0 makes every other open of the file fail with a sharing violation for as
    // long as this handle lives.
    const HANDLE held = CreateFileW(file("hiscr.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ReadableFile reading;
    EXPECT_FALSE(reading.open(folder, "hiscr.dat", reason));
    EXPECT_EQ(reason, "The file is open in another program");
    EXPECT_EQ(reading.failure(), OpenFailure::other);
    EXPECT_FALSE(replaceFile(folder, "hiscr.dat", Bytes{4, 5}, reason));
    EXPECT_EQ(reason, "The file is open in another program");
    // Has to come before onDisk, whose own open would be turned away by this handle as well.
    CloseHandle(held);
    EXPECT_EQ(onDisk("hiscr.dat"), (Bytes{1, 2, 3})) << "the old bytes stay";
    EXPECT_EQ(namesInFolder(), 1u) << "no temporary file is left";
}

TEST_F(WindowsFilesTest, AFolderNamedLikeAFileIsNamedAndLeftAlone) {
    // The folder takes the very name the game saves under, so reading and replacing both run into
    // it.
    fs::create_directory(file("hiscr.dat"));
    ReadableFile reading;
    std::string reason;
    EXPECT_FALSE(reading.open(folder, "hiscr.dat", reason));
    EXPECT_EQ(reason, "is a directory, not a regular file");
    EXPECT_EQ(reading.failure(), OpenFailure::other);
    EXPECT_FALSE(replaceFile(folder, "hiscr.dat", Bytes{1}, reason));
    EXPECT_EQ(reason, "is a directory, not a regular file");
    EXPECT_TRUE(fs::is_directory(file("hiscr.dat")));
    EXPECT_FALSE(nameIsFree(folder, "hiscr.dat"));
}

// A process of this test's own program, started suspended so it does nothing until it is ended.
PROCESS_INFORMATION startSuspended() {
    std::wstring program(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the length without the terminator, so this trims the buffer to
    // the path itself.
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Without CREATE_SUSPENDED the child would run this whole test program, this test included,
    // and start children of its own. The caller owns both handles in the result and gives them
    // back through end.
    EXPECT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &startup, &process));
    return process;
}

void end(const PROCESS_INFORMATION& process) {
    TerminateProcess(process.hProcess, 0);
    // TerminateProcess only asks for the end and returns at once, so the wait makes sure the
    // process is over before its id is used as a gone one.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    // Windows keeps a process id in use while a handle to the process is open, so this close lets
    // the id go.
    CloseHandle(process.hProcess);
}

TEST_F(WindowsFilesTest, ASaveRemovesTheTemporaryFilesOfGamesThatAreGoneAndNothingElse) {
    const PROCESS_INFORMATION running = startSuspended();
    // Both processes are started before either is ended. Otherwise the running one could be given
    // the id just freed, and the two kinds of row would share one id.
    const PROCESS_INFORMATION ended = startSuspended();
    end(ended);
    const std::string gone = "hiscr.dat.tmp." + std::to_string(ended.dwProcessId);
    // The names that stay each miss one condition for removal. In the row for another file,
    // substr(9) cuts off "hiscr.dat" and leaves ".tmp." with the id, which gives a name like
    // other.dat.tmp.4242.0.
    const struct {
        const char* what;
        std::string name;
        bool folder;
        bool removed;
    } cases[] = {
        {"a game that is gone", gone + ".0", false, true},
        {"another save of it", gone + ".17", false, true},
        {"a game that still runs", "hiscr.dat.tmp." + std::to_string(running.dwProcessId) + ".0", false, false},
        {"this process's own", "hiscr.dat.tmp." + std::to_string(GetCurrentProcessId()) + ".5", false, false},
        {"a folder of that name", gone + ".1", true, false},
        {"another file's temporary", "other.dat" + gone.substr(9) + ".0", false, false},
        {"a name that only starts like one", gone + ".0x", false, false},
        {"a name without its serial", gone, false, false},
    };
    for (const auto& c : cases) {
        if (c.folder)
            fs::create_directory(file(c.name.c_str()));
        else
            std::ofstream(file(c.name.c_str()), std::ios::binary) << '\1';
    }
    std::string reason;
    ASSERT_TRUE(replaceFile(folder, "hiscr.dat", Bytes{9}, reason)) << reason;
    for (const auto& c : cases) EXPECT_EQ(fs::exists(file(c.name.c_str())), !c.removed) << c.what;
    // Ended after the checks, because the process has to be alive while the save decides whose
    // files to remove.
    end(running);
}

}  // namespace
}  // namespace qv

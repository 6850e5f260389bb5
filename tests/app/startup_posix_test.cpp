/*
 * Starts the built game as a separate process in a temporary folder and judges it by its exit
 * status and by what it prints. makeGameFolder fills the folder with valid data, a test then
 * spoils one thing, and runGame starts the game there through a shell. Both tests name a video
 * driver that SDL does not have, so the game stops at the display at the latest.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/image_ids.h"
#include "platform/sound.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// status stays -1 when the shell could not be started or did not exit normally, a value that
// matches no expected status.
struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult runGame(const std::string& folder, const std::string& environment) {
    // The variable is set for the game alone, and && keeps the game from starting in the wrong
    // folder if cd fails. The single quotes let the paths hold spaces, but not a single quote.
    const std::string command = "cd '" + folder + "' && " + environment + " '" QUORVALEN_BIN_DIR "/quorvalen' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    // pclose returns a wait status, not the exit code, which has to be unpacked from it. The pipe
    // is read to its end first, so the game never writes to a closed one.
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// A folder as the game needs it: a fixture archive and links to the built sounds.
void makeGameFolder(const test::TempDir& dir) {
    static const std::vector<unsigned char> archive = test::archiveBytes(test::completeFixture());
    test::writeFile(dir.file("quorvalen.egf"), archive);
    for (int index = 0; index < segmentCount; ++index) {
        const std::string name = segmentFileName(static_cast<Segment>(index));
        // QUORVALEN_BIN_DIR must be an absolute path: a relative link target would be looked up
        // from the temporary folder, and runGame changes folder before it names the binary.
        std::filesystem::create_symlink(QUORVALEN_BIN_DIR "/" + name, dir.file(name));
    }
}

// The folder's path as the game sees it, links resolved.
std::string physical(const test::TempDir& dir) { return std::filesystem::canonical(dir.path()).string(); }

TEST(StartUp, WithoutAUsableDisplayTheGameSaysSoInOneLineAndExitsWithStatus1) {
    test::TempDir dir;
    makeGameFolder(dir);
    const RunResult run = runGame(dir.path(), "SDL_VIDEODRIVER=nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.rfind("quorvalen: cannot start the display", 0), 0u) << run.output;
    // The first newline must be the last character. For empty output both sides would be npos and
    // agree, so it is the check of the opening words that rules out silence.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
}

TEST(StartUp, ABadDataFileStopsTheGameBeforeAnythingIsWrittenOrShownWithOneLineNamingIt) {
    const std::vector<test::FixtureImage> complete = test::completeFixture();
    std::vector<unsigned char> truncated = test::archiveBytes(complete);
    truncated.pop_back();  // the last record's last pixel
    std::vector<test::FixtureImage> withoutLifeIcon = test::completeFixture();
    std::erase_if(withoutLifeIcon, [](const test::FixtureImage& image) { return image.id == lifeIconImage; });
    const std::string howToStart =
        "; start the game with the installed \"quorvalen\" launcher, or from the build with: cd build/release/bin && "
        "./quorvalen";
    const struct {
        const char* name;
        const char* file;
        std::optional<std::vector<unsigned char>> bytes;  // none: the file is missing
        std::string fault;
    } cases[] = {
        {"missing archive", "quorvalen.egf", std::nullopt, "No such file or directory" + howToStart},
        {"truncated archive", "quorvalen.egf", truncated,
         "image record " + std::to_string(complete.size() - 1) + " (id " + std::to_string(complete.back().id) +
             ") runs past the end of the file"},
        {"archive without the life icon", "quorvalen.egf", test::archiveBytes(withoutLifeIcon),
         "image " + std::to_string(lifeIconImage) + " missing"},
        {"missing sound", "gong.sgt", std::nullopt, "No such file or directory" + howToStart},
        {"broken sound", "shot1.sgt", std::vector<unsigned char>{'R', 'I', 'F', 'F'}, "too short for a RIFF header"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        makeGameFolder(dir);
        // This removes the link, not the built sound behind it. Without it, writing the broken
        // bytes would go through the link and overwrite the real shot1.sgt.
        std::filesystem::remove(dir.file(c.file));
        if (c.bytes) test::writeFile(dir.file(c.file), *c.bytes);
        // A display that cannot start proves the files are checked first.
        const RunResult run = runGame(dir.path(), "SDL_VIDEODRIVER=nonexistent");
        EXPECT_EQ(run.status, 1) << c.name;
        // The whole output is compared, so a second line or a message about the display fails the
        // case too.
        EXPECT_EQ(run.output, "quorvalen: " + physical(dir) + "/" + c.file + ": " + c.fault + "\n") << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("hiscr.dat"))) << c.name << ": nothing is written";
    }
}

}  // namespace
}  // namespace qv

/*
 * Runs the built game through the shell in a temporary folder and checks how it ends when it
 * cannot start. Each test prepares the folder, starts the game with a chosen environment and
 * compares its exit status and captured text. Both ask for a video driver that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct RunResult {
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so it never
    // matches the expected 1.
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult runGame(const std::string& folder, const std::string& environment) {
    // The && keeps the game from running in the wrong folder if cd fails. The folder stands in
    // single quotes, so its path must not contain one.
    const std::string command = "cd '" + folder + "' && " + environment + " '" QUORVALEN_BIN_DIR "/quorvalen' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TEST(StartUp, WithoutAUsableDisplayTheGameSaysSoInOneLineAndExitsWithStatus1) {
    test::TempDir dir;
    test::writeFile(dir.file("quorvalen.egf"), test::archiveBytes(test::completeFixture()));
    const RunResult run = runGame(dir.path(), "SDL_VIDEODRIVER=nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.rfind("quorvalen: cannot start the display", 0), 0u) << run.output;
    // Empty output would pass here, since find gives npos and size() - 1 wraps to the same value;
    // the prefix check above rules it out.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
}

TEST(StartUp, ABadArchiveStopsTheGameBeforeTheDisplayWithOneLineNamingIt) {
    std::vector<unsigned char> truncated = test::archiveBytes(test::completeFixture());
    truncated.resize(truncated.size() / 2);
    std::vector<test::FixtureImage> withoutLifeIcon = test::completeFixture();
    std::erase_if(withoutLifeIcon, [](const test::FixtureImage& image) { return image.id == 302; });
    const struct {
        const char* name;
        bool present;
        std::vector<unsigned char> bytes;
        // Only a prefix: the truncated case leaves the rest of the line open, the others end in
        // the newline and so fix it whole.
        const char* line;
    } cases[] = {
        {"missing", false, {}, "quorvalen: quorvalen.egf: cannot open: No such file or directory\n"},
        {"truncated", true, truncated, "quorvalen: quorvalen.egf: image record "},
        {"without image 302", true, test::archiveBytes(withoutLifeIcon), "quorvalen: quorvalen.egf: image 302 missing\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        if (c.present) test::writeFile(dir.file("quorvalen.egf"), c.bytes);
        // A display that cannot start proves the archive is checked first.
        const RunResult run = runGame(dir.path(), "SDL_VIDEODRIVER=nonexistent");
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.output.rfind(c.line, 0), 0u) << c.name << ": " << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.name << ", one line:\n" << run.output;
    }
}

}  // namespace
}  // namespace qv

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult runGame(const std::string& folder, const std::string& environment) {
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
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line:\n" << run.output;
}

}  // namespace
}  // namespace qv

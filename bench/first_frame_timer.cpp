// Starts a program and measures how long it takes to show its first picture on an Xvfb screen: from
// just before exec to the first pixel that is not black in the screen's memory-mapped framebuffer
// file (Xvfb -fbdir, with a black root window, -br). Reading that file asks the X server nothing,
// so the measurement neither waits on the server nor slows it down.
// Waits for the screen to be black first (an earlier run's window may still be going). Prints
// "PID MILLISECONDS PROCESSOR_MILLISECONDS" as soon as the picture shows (the last: the program's
// processor time by then), then waits for the program and exits with its status (1 and a line on
// stderr if nothing showed in time).
// Usage: first_frame_timer SCREEN_FILE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "xvfb_framebuffer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every second row is looked at: any picture the game shows has more than one row.
bool showsAnything(const qv::bench::XvfbFramebuffer& screen) {
    for (size_t row = 0; row < screen.height; row += 2) {
        const unsigned char* line = screen.row(row);
        for (size_t x = 0; x < screen.bytesPerLine; ++x)
            if (line[x] != 0) return true;
    }
    return false;
}

// The processor time a process has used so far, user and system, in milliseconds: unlike the
// time on the clock, hardly changed by other work on the machine.
double processorMilliseconds(pid_t process) {
    FILE* stat = std::fopen(("/proc/" + std::to_string(process) + "/stat").c_str(), "r");
    if (stat == nullptr) return -1;
    char line[1024] = {};
    const size_t length = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[length] = '\0';
    // Fields 14 and 15, counted after the parenthesised command name, which may hold spaces.
    const char* rest = std::strrchr(line, ')');
    unsigned long user = 0, system = 0;
    if (rest == nullptr ||
        std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return -1;
    return 1000.0 * double(user + system) / double(sysconf(_SC_CLK_TCK));
}

int exitStatusOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SCREEN_FILE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    qv::bench::XvfbFramebuffer screen;
    if (!qv::bench::mapXvfbFramebuffer(argv[1], screen)) {
        std::fprintf(stderr, "first_frame_timer: %s is no Xvfb framebuffer file\n", argv[1]);
        return 2;
    }
    const auto timeout = std::chrono::seconds(std::atoi(argv[2]));
    // A window of an earlier run may still be going away.
    for (const auto blackBy = Clock::now() + timeout; showsAnything(screen);) {
        if (Clock::now() > blackBy) {
            std::fprintf(stderr, "first_frame_timer: the screen is not black before the program starts\n");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto deadline = Clock::now() + timeout;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    while (!showsAnything(screen)) {
        if (Clock::now() > deadline || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "first_frame_timer: %s showed nothing\n", argv[3]);
            kill(child, SIGTERM);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%d %.1f %.0f\n", static_cast<int>(child), milliseconds, processorMilliseconds(child));
    std::fflush(stdout);
    return exitStatusOf(child);
}

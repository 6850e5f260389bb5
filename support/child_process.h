#pragma once
#include <functional>

namespace qv::test {

// Runs body in a child process, so that what it changes about the process (limits, mounts, the
// user it runs as, signals) stays there, and returns its answer: true only when the child
// returned true and exited normally.
bool inChildProcess(const std::function<bool()>& body);

}  // namespace qv::test

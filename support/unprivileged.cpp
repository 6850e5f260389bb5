/*
 * Runs a check directly, or for root in a child process, so that the parent keeps its privileges.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <unistd.h>

#include "support/child_process.h"

namespace qv::test {

namespace {
constexpr uid_t nobody = 65534;
}

bool asUnprivilegedUser(const std::function<bool()>& check) {
    if (geteuid() != 0) return check();
    // Groups go first and the user last, because after setuid the process may no longer change its
    // groups.
    return inChildProcess(
        [&] { return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 && check(); });
}

}  // namespace qv::test

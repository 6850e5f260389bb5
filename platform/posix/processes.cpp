#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/save_calls.h"

namespace qv {

unsigned long long thisProcess() { return static_cast<unsigned long long>(getpid()); }

bool processIsGone(unsigned long long id) {
    if (id > static_cast<unsigned long long>(INT32_MAX)) return false;  // no process id of this system
    return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

}  // namespace qv

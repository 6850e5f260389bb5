#include <errhandlingapi.h>
#include <handleapi.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <windef.h>
#include <winerror.h>

#include "platform/save_calls.h"

namespace qv {

unsigned long long thisProcess() { return GetCurrentProcessId(); }

// Gone: no process has the id, or the one that has it has exited while something still holds it.
// One this process may not look at runs.
bool processIsGone(unsigned long long id) {
    if (id > MAXDWORD) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace qv

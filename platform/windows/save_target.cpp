#include <windef.h>
#include <winerror.h>
#include <winnt.h>

#include "platform/failure.h"
#include "platform/save_calls.h"
#include "platform/windows/windows_files.h"

namespace qv {

bool saveTarget(const Folder& folder, const std::string& name, std::string& target, std::string& reason) {
    if (const FileLook look = lookAt(pathIn(folder, name)); look.exists) {
        if (std::string kind = notARegularFile(look); !kind.empty()) return fail(reason, kind);
        // Windows replaces no file marked read-only, and neither does the game.
        if ((look.attributes & FILE_ATTRIBUTE_READONLY) != 0) return fail(reason, reasonFor(ERROR_ACCESS_DENIED));
    }
    target = name;
    return true;
}

}  // namespace qv

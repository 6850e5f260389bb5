#pragma once
#include <string>

#include "platform/files.h"
#include "platform/save_calls.h"

namespace qv {

// This process's temporary files for a save (platform/temporary_names.h), and the ones that
// processes which are gone left behind.

// Makes a new file for a save of target beside it, under a name nobody else holds; name is then
// its name. False with the reason when none can be made.
[[nodiscard]] bool createTemporary(const Folder& folder, const std::string& target, WritableFile& file,
                                   std::string& name, std::string& reason);

// Removes the temporary files for target that a process which is gone left behind, killed between
// writing and renaming one. Only plain files of this user whose names follow the pattern exactly;
// never one of a process that still runs, nor of this one.
void removeStaleTemporaries(const Folder& folder, const std::string& target);

}  // namespace qv

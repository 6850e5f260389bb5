#pragma once
#include <string>

namespace qv {

// This process's temporary files for a save (platform/temporary_names.h), and the ones that
// processes which are gone left behind.

// The name of this process's temporary file number serial for target.
std::string temporaryNameFor(const std::string& target, unsigned long long serial);

// Removes the temporary files for target (a path relative to the folder descriptor) that a
// process which is gone left behind, killed between writing and renaming one. Only regular files
// of this user whose names follow the pattern exactly; never one of a process that still runs,
// nor of this one.
void removeStaleTemporaries(int folder, const std::string& target);

}  // namespace qv

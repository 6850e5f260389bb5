#pragma once
#include <string>

namespace qv {

// The temporary files a save writes before it renames them over their target: named
// "<target>.tmp.<process id>.<serial>" beside the target, so each process's are its own.

// The name of this process's temporary file number serial for target.
std::string temporaryNameFor(const std::string& target, unsigned long long serial);

// Removes the temporary files for target (a path relative to the folder descriptor) that a
// process which is gone left behind, killed between writing and renaming one. Only regular files
// of this user whose names follow the pattern exactly; never one of a process that still runs,
// nor of this one.
void removeStaleTemporaries(int folder, const std::string& target);

}  // namespace qv

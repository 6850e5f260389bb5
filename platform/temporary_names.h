#pragma once
#include <string>
#include <string_view>

namespace qv {

// The temporary files a save writes before it renames them over their target are named
// "<target>.tmp.<process id>.<serial>" beside the target, so each process's are its own, and a
// later save can tell whose a file left behind was.

// The name of process's temporary file number serial for target.
std::string temporaryName(const std::string& target, unsigned long long process, unsigned long long serial);

// Whether entry, a name in a folder, is such a temporary file of the target named base there (the
// target's last name); if so, the process that made it, which is never 0.
bool temporaryOwner(std::string_view entry, std::string_view base, unsigned long long& process);

}  // namespace qv

#pragma once
#include <string>
#include <vector>

namespace qv::test {

// Things that can stand where the game expects one of its files.
enum class Special { pipe, directory, zeroDevice, randomDevice, danglingLink };

struct SpecialFile {
    Special kind;
    const char* name;  // for failure messages; usable as a file name
    const char* fault;  // what the game says the name is
};

// Every special thing, with the fault the game reports for it.
const std::vector<SpecialFile>& specialFiles();
// Puts the special thing at path (links point at /dev/zero, /dev/urandom, or a missing file).
void makeSpecial(const std::string& path, Special kind);

}  // namespace qv::test

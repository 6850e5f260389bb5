#pragma once
#include <string>

namespace qv::test {

// A fresh folder that is removed with everything in it at the end of the scope. It lies in memory
// where the system offers a folder there (/dev/shm): the game flushes every save to disk, and
// hundreds of saves on a disk take seconds. With enter = true the process works in it until then
// (and returns to where it was).
class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace qv::test

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace qv {

// The few file calls a save is written on (platform/replace_file.cpp), with the sweep of the
// temporary files that saves left behind (platform/temporary_files.cpp): each operating system's
// room gives them with its own calls. Names are taken in folder as ReadableFile takes them, and a
// failure's reason is the system's words, as in the room's other calls.

// Where a save of name goes, or false with the reason no save may go there: something other than
// a regular file has the name. POSIX follows symbolic links to the name their chain ends on, which
// need not exist yet; Windows refuses links, and a file marked read-only.
[[nodiscard]] bool saveTarget(const Folder& folder, const std::string& name, std::string& target, std::string& reason);

// A file open for writing.
class WritableFile {
public:
    WritableFile();
    ~WritableFile();
    WritableFile(WritableFile&&) noexcept;
    WritableFile& operator=(WritableFile&&) noexcept;

    enum class Creation { made, nameTaken, refused };
    // Makes a new file, only where nothing at all has its name: a stray file, folder or link of
    // that name is never opened. Where the system keeps permissions a file, it takes those of the
    // file it is to replace. nameTaken says another name may do; reason says why either failed.
    Creation create(const Folder& folder, const std::string& name, const std::string& replacing, std::string& reason);
    // Opens name, an existing regular file, to be written over where it stands; never through a link.
    [[nodiscard]] bool openExisting(const Folder& folder, const std::string& name, std::string& reason);
    // Writes all of bytes, or says why it could not.
    [[nodiscard]] bool write(std::span<const uint8_t> bytes, std::string& reason);
    // Cuts the file, or lengthens it, to this many bytes.
    [[nodiscard]] bool truncate(uint64_t length, std::string& reason);
    // Puts what was written on the disk and closes the file, whether or not the flush worked.
    [[nodiscard]] bool flushAndClose(std::string& reason);

    // What the room keeps of an open file, and how it lets go of it: the room defines both.
    struct Handle;
    struct HandleCloser {
        void operator()(Handle* handle) const;
    };

private:
    std::unique_ptr<Handle, HandleCloser> handle_;
};

enum class Replaced { done, folderRefused, failed };
// Renames from over to, both in folder, on the disk when it returns; to is then from's file whole,
// or as it was. folderRefused where the folder lets no file be replaced that the player may still
// write where it stands (a sticky folder).
Replaced renameOver(const Folder& folder, const std::string& from, const std::string& to, std::string& reason);

// Removes the file name from folder, if it can.
void removeFile(const Folder& folder, const std::string& name);

// The characters that end a folder's name in a path: '/', and on Windows '\' as well.
extern const std::string_view folderSeparators;

// The names of the plain files this user owns in the folder at path (relative to folder, ending
// with a separator; "" for folder itself) that wanted takes: never a folder, a link or anything
// else behind a reparse point. wanted sees each name first, so only those it takes are looked at
// further. None when the folder cannot be read.
std::vector<std::string> ownPlainFiles(const Folder& folder, const std::string& path,
                                       const std::function<bool(const std::string&)>& wanted);

// This process's id.
unsigned long long thisProcess();
// Whether no process runs under id; false where that cannot be told, or id is none the system gives.
bool processIsGone(unsigned long long id);

}  // namespace qv

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

// The game's files, in our own types: a folder, a regular file read from its start, and a file
// replaced whole. Each operating system's room implements them with its own calls; every failure
// comes with its reason as the end of a line ("is a named pipe, not a regular file", or the
// system's own words such as "Permission denied").

// A folder files are read from and written to by name.
class Folder {
public:
    // The process's current folder, as it is at each use.
    Folder();
    ~Folder();
    Folder(Folder&&) noexcept;
    Folder& operator=(Folder&&) noexcept;

    // Opens the folder at path, for names to be taken in.
    [[nodiscard]] static bool open(const std::string& path, Folder& folder, std::string& reason);

    // What the room keeps of an opened folder; nullptr for the current folder.
    struct Handle;
    const Handle* handle() const { return handle_.get(); }

private:
    std::unique_ptr<Handle> handle_;
};

// Why a name could not be opened as a regular file.
enum class OpenFailure {
    none,
    absent,  // nothing at all has that name
    danglingLink,  // a symbolic link whose target does not exist
    other,  // something else is there (a pipe, device, folder) or the system refused
};

// A regular file open for reading.
class ReadableFile {
public:
    ReadableFile();
    ~ReadableFile();
    ReadableFile(ReadableFile&&) noexcept;
    ReadableFile& operator=(ReadableFile&&) noexcept;

    // Opens name in folder for reading, but only when it is a regular file, through any symbolic
    // links (on Windows, links and junctions are refused like other things that are no regular
    // file). Never blocks: a pipe, a device or a folder is refused without a read. On failure
    // failure() tells what stood in the way and reason says it: "is a named pipe, not a regular
    // file", "is a directory, not a regular file", "is a dangling symbolic link", or the system's
    // words ("Permission denied"; on Windows "The file is open in another program" too).
    [[nodiscard]] bool open(const Folder& folder, const std::string& name, std::string& reason);
    bool isOpen() const { return handle_ != nullptr; }
    OpenFailure failure() const { return failure_; }
    // The file's length in bytes when it was opened.
    uint64_t size() const { return size_; }
    // Reads until the buffer is full or the file ends; got is how many bytes arrived. A read that
    // fails gives the system's words as reason.
    [[nodiscard]] bool read(std::span<uint8_t> buffer, size_t& got, std::string& reason);
    // Moves the next read to this many bytes from the start; false when the system refuses.
    bool seek(uint64_t position);
    // Where the next read starts.
    uint64_t position() const;
    void close() { handle_.reset(); }

    // What the room keeps of an open file, and how it lets go of it: the room defines both.
    struct Handle;
    struct HandleCloser {
        void operator()(Handle* handle) const;
    };

private:
    std::unique_ptr<Handle, HandleCloser> handle_;
    OpenFailure failure_ = OpenFailure::none;
    uint64_t size_ = 0;
};

// Reads the whole of name, a regular file as ReadableFile::open takes it, into bytes. A file
// larger than maxBytes is refused before a byte is read ("is larger than 64 MiB").
[[nodiscard]] bool readWholeFile(const Folder& folder, const std::string& name, uint64_t maxBytes,
                                 std::vector<uint8_t>& bytes, std::string& reason);

// Gives name in folder exactly these bytes, so that a crash or a full disk leaves the old
// contents or the new, never a mix. The bytes go to a temporary file of a unique name beside the
// real file, created exclusively and never through a link, flushed, then put in its place.
// Symbolic links are followed to the file they name, so a link stays a link and its target
// changes (Windows refuses links, and a file marked read-only). Where the folder refuses new files
// but the file itself is writable, the file is rewritten in place.
[[nodiscard]] bool replaceFile(const Folder& folder, const std::string& name, std::span<const uint8_t> bytes,
                               std::string& reason);

// Whether nothing at all has that name in folder, not even a link that leads nowhere.
bool nameIsFree(const Folder& folder, const std::string& name);

}  // namespace qv

#pragma once
#include <string>

#include "platform/files.h"

namespace qv {

// What the Windows room keeps of an opened folder: Win32 has no calls relative to a folder, so
// names are taken in by path.
struct Folder::Handle {
    std::wstring path;  // full, without a closing separator
};

// The path Win32 calls take for name in folder: the folder's path and the name, or the bare name,
// taken in the current folder at the time of the call.
std::wstring pathIn(const Folder& folder, const std::string& name);

// What a look at a path found, without opening it (opening a device can itself do something).
struct FileLook {
    bool exists = false;
    unsigned long error = 0;  // the system's error code when nothing could be seen
    unsigned long attributes = 0;  // FILE_ATTRIBUTE_*
    unsigned long reparseTag = 0;  // IO_REPARSE_TAG_* where attributes mark a reparse point
};
FileLook lookAt(const std::wstring& path);

// Whether an error code says nothing has that name (nor a folder on the way to it).
bool meansAbsent(unsigned long error);
// Why what the look found is no regular file ("is a directory, not a regular file"), or "" when it
// is one. Links and junctions are refused, never followed; other reparse points (files kept by a
// cloud service, deduplicated files) are files like any other.
std::string notARegularFile(const FileLook& look);

// Why an open file (a HANDLE) is no regular file, or "" when it is one, as notARegularFile says it.
// A reparse point the look before the open saw and let pass is no fault; any other is a link.
std::string notARegularOpenFile(void* file, bool reparsePointSeen);

// UTF-8, the game's text, to UTF-16, the system's, and back.
std::wstring widened(const std::string& text);
std::string narrowed(const std::wstring& text);

// The reason for a Win32 error code: the words the POSIX room uses where the fault is the same
// ("No such file or directory", "Permission denied"), else the system's own.
std::string reasonFor(unsigned long error);

}  // namespace qv

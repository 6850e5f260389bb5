/*
 * Turns names into Windows paths and judges what lies at them. A Folder holds the full path of a
 * directory as text, and pathIn puts names behind it. lookAt gathers what the system says of a
 * path into a FileLook, which notARegularFile turns into a reason for refusal, empty for a regular
 * file. notARegularOpenFile puts the same question to a file already open, whose name may have
 * changed hands since the look.
 */
#include <errhandlingapi.h>
#include <fileapi.h>
#include <winbase.h>
#include <windef.h>
#include <winerror.h>
#include <winnt.h>

#include "platform/failure.h"
#include "platform/save_calls.h"
#include "platform/windows/windows_files.h"

namespace qv {

Folder::Folder() = default;
Folder::~Folder() = default;
Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;

bool Folder::open(const std::string& path, Folder& folder, std::string& reason) {
    const std::wstring given = widened(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // When the path fits, the length leaves out the closing null and is below the buffer's
        // size; otherwise it is the size needed, null included. A path of 300 characters first
        // gives 301, the buffer grows to that, and the second round gives 300 and trims it.
        const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return fail(reason, reasonFor(GetLastError()));
        const bool fitted = length < full.size();
        full.resize(length);
        if (fitted) break;
    }
    const FileLook look = lookAt(full);
    if (!look.exists) return fail(reason, reasonFor(look.error));
    if ((look.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return fail(reason, reasonFor(ERROR_DIRECTORY));
    // "C:\" keeps its separator, for "C:" alone is the current folder on that drive.
    if (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    // Reached only after every check has passed, so a failed open leaves the caller's folder as it
    // was.
    folder = Folder();
    folder.handle_ = std::make_unique<Handle>(Handle{full});
    return true;
}

std::wstring pathIn(const Folder& folder, const std::string& name) {
    // Without a handle the name stands alone, and a relative one is taken from the process's
    // current directory.
    if (folder.handle() == nullptr) return widened(name);
    const std::wstring& path = folder.handle()->path;
    return path.back() == L'\\' ? path + widened(name) : path + L'\\' + widened(name);
}

FileLook lookAt(const std::wstring& path) {
    FileLook look;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        look.error = GetLastError();
        return look;
    }
    look.exists = true;
    look.attributes = attributes;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Only a folder listing tells what kind of reparse point a name is.
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(path.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            // For an entry with the reparse point attribute, this field holds the tag.
            look.reparseTag = found.dwReserved0;
            FindClose(search);
        }
    }
    return look;
}

std::string notARegularFile(const FileLook& look) {
    if ((look.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "is a directory, not a regular file";
    if ((look.attributes & FILE_ATTRIBUTE_DEVICE) != 0) return "is a device, not a regular file";
    // A reparse point whose kind could not be learnt is taken for a link.
    if ((look.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (look.reparseTag == 0 || IsReparseTagNameSurrogate(look.reparseTag)))
        return "is a symbolic link or junction, not a regular file";
    return "";
}

std::string notARegularOpenFile(void* file, bool reparsePointSeen) {
    switch (GetFileType(file)) {
        case FILE_TYPE_DISK: break;
        case FILE_TYPE_PIPE: return "is a named pipe, not a regular file";
        case FILE_TYPE_CHAR: return "is a character device, not a regular file";
        default: return "is a special file, not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return reasonFor(GetLastError());
    // The tag is left at 0, so a reparse point counts as a link here. If the earlier look saw one
    // and let it pass, the attribute is cleared first, or the same file would now be refused.
    FileLook look{true, 0, info.dwFileAttributes, 0};
    if (reparsePointSeen) look.attributes &= ~DWORD{FILE_ATTRIBUTE_REPARSE_POINT};
    return notARegularFile(look);
}

bool nameIsFree(const Folder& folder, const std::string& name) {
    // GetFileAttributesW looks at a link itself, not where it leads.
    const FileLook look = lookAt(pathIn(folder, name));
    // A look that failed for a reason other than absence does not make the name free.
    return !look.exists && meansAbsent(look.error);
}

const std::string_view folderSeparators = "\\/";

}  // namespace qv

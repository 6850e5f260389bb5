#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <windef.h>
#include <winbase.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/failure.h"
#include "platform/temporary_names.h"
#include "platform/windows/windows_files.h"

namespace qv {

namespace {

constexpr int temporaryNameAttempts = 100;
constexpr DWORD writeChunk = 1u << 30;
// A rename over a file that another program has open fails while it has: a second game saving at
// the same moment, a virus scanner or an indexer having a look. It is tried again for a while.
constexpr int renameAttempts = 50;
constexpr DWORD renamePauseMilliseconds = 5;

bool writeAll(HANDLE file, std::span<const uint8_t> bytes, DWORD& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD now = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(std::min<size_t>(bytes.size() - done, writeChunk)), &now,
                       nullptr)) {
            error = GetLastError();
            return false;
        }
        done += now;
    }
    return true;
}

bool flushAndClose(HANDLE file, DWORD& error) {
    const bool flushed = FlushFileBuffers(file) != 0;
    if (!flushed) error = GetLastError();
    if (!CloseHandle(file) && flushed) {
        error = GetLastError();
        return false;
    }
    return flushed;
}

// A new file beside target under a name nobody else holds; INVALID_HANDLE_VALUE with error when
// none can be made.
HANDLE createTemporary(const std::wstring& target, std::wstring& name, DWORD& error) {
    static std::atomic<uint64_t> serial{0};
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        name = widened(temporaryName(narrowed(target), GetCurrentProcessId(), serial++));
        // CREATE_NEW never opens what is there already: a stray file, folder or link of that name.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
    }
    error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

// Windows refuses a rename over a file that another program holds open as "access denied", like
// one it may not touch at all: a try at opening the file as a rename would tells the two apart.
DWORD renameRefusal(const std::wstring& target, DWORD error) {
    if (error != ERROR_ACCESS_DENIED) return error;
    const HANDLE file = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return error;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}

enum class Replaced { done, folderRefused, failed };

Replaced replaceWhole(const std::wstring& target, std::span<const uint8_t> bytes, DWORD& error) {
    std::wstring temporary;
    const HANDLE file = createTemporary(target, temporary, error);
    if (file == INVALID_HANDLE_VALUE) return Replaced::folderRefused;
    const bool written = writeAll(file, bytes, error);
    const bool flushed = flushAndClose(file, error);
    if (!written || !flushed) {
        DeleteFileW(temporary.c_str());
        return Replaced::failed;
    }
    // One rename, on the disk when the call returns. A file another program keeps open is not
    // replaced: the old one stays as it was.
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Replaced::done;
        error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == renameAttempts) break;
        Sleep(renamePauseMilliseconds);
    }
    error = renameRefusal(target, error);
    DeleteFileW(temporary.c_str());
    return Replaced::failed;
}

// Rewrites an existing regular file where it stands.
bool rewriteInPlace(const std::wstring& target, std::span<const uint8_t> bytes) {
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD error = 0;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                         notARegularFile(FileLook{true, 0, info.dwFileAttributes, 0}).empty();
    const bool written = regular && writeAll(file, bytes, error) && SetEndOfFile(file);
    return flushAndClose(file, error) && written;
}

}  // namespace

bool replaceFile(const Folder& in, const std::string& name, std::span<const uint8_t> bytes, std::string& reason) {
    const std::wstring target = pathIn(in, name);
    if (const FileLook look = lookAt(target); look.exists) {
        if (std::string kind = notARegularFile(look); !kind.empty()) return fail(reason, kind);
        // Windows replaces no file marked read-only, and neither does the game.
        if ((look.attributes & FILE_ATTRIBUTE_READONLY) != 0) return fail(reason, reasonFor(ERROR_ACCESS_DENIED));
    }
    removeStaleTemporaries(target);
    DWORD error = 0;
    switch (replaceWhole(target, bytes, error)) {
        case Replaced::done: return true;
        case Replaced::folderRefused:
            // A folder that refuses new files may still hold a file the player may write.
            if (rewriteInPlace(target, bytes)) return true;
            break;
        case Replaced::failed: break;
    }
    return fail(reason, reasonFor(error));
}

}  // namespace qv

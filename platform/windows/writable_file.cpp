#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <synchapi.h>
#include <windef.h>
#include <winbase.h>

#include <algorithm>

#include "platform/failure.h"
#include "platform/save_calls.h"
#include "platform/windows/windows_files.h"

namespace qv {

struct WritableFile::Handle {
    HANDLE file;
};

namespace {

constexpr DWORD writeChunk = 1u << 30;
// A rename over a file that another program has open fails while it has: a second game saving at
// the same moment, a virus scanner or an indexer having a look. It is tried again for a while.
constexpr int renameAttempts = 50;
constexpr DWORD renamePauseMilliseconds = 5;

// Windows refuses a rename over a file that another program holds open as "access denied", like
// one it may not touch at all: a try at opening the file as a rename would tells the two apart.
DWORD renameRefusal(const std::wstring& target, DWORD error) {
    if (error != ERROR_ACCESS_DENIED) return error;
    const HANDLE file = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return error;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}

}  // namespace

void WritableFile::HandleCloser::operator()(Handle* handle) const {
    CloseHandle(handle->file);
    delete handle;
}

WritableFile::Creation WritableFile::create(const Folder& folder, const std::string& name, const std::string&,
                                            std::string& reason) {
    handle_.reset();
    // CREATE_NEW never opens what is there already: a stray file, folder or link of that name. The
    // new file's permissions come from its folder, as every new file's on Windows.
    const HANDLE file = CreateFileW(pathIn(folder, name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            reason = reasonFor(ERROR_FILE_EXISTS);
            return Creation::nameTaken;
        }
        reason = reasonFor(error);
        return Creation::refused;
    }
    handle_.reset(new Handle{file});
    return Creation::made;
}

bool WritableFile::openExisting(const Folder& folder, const std::string& name, std::string& reason) {
    handle_.reset();
    const HANDLE file = CreateFileW(pathIn(folder, name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail(reason, reasonFor(GetLastError()));
    handle_.reset(new Handle{file});
    if (std::string kind = notARegularOpenFile(file, false); !kind.empty()) {
        handle_.reset();
        return fail(reason, kind);
    }
    return true;
}

bool WritableFile::write(std::span<const uint8_t> bytes, std::string& reason) {
    if (!handle_) return fail(reason, reasonFor(ERROR_INVALID_HANDLE));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD now = 0;
        if (!WriteFile(handle_->file, bytes.data() + done,
                       static_cast<DWORD>(std::min<size_t>(bytes.size() - done, writeChunk)), &now, nullptr))
            return fail(reason, reasonFor(GetLastError()));
        done += now;
    }
    return true;
}

bool WritableFile::truncate(uint64_t length, std::string& reason) {
    if (!handle_) return fail(reason, reasonFor(ERROR_INVALID_HANDLE));
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(handle_->file, to, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_->file))
        return fail(reason, reasonFor(GetLastError()));
    return true;
}

bool WritableFile::flushAndClose(std::string& reason) {
    if (!handle_) return fail(reason, reasonFor(ERROR_INVALID_HANDLE));
    // The handle goes without its closer: the close below is the one whose outcome counts.
    const HANDLE file = handle_->file;
    delete handle_.release();
    const bool flushed = FlushFileBuffers(file) != 0;
    if (!flushed) reason = reasonFor(GetLastError());
    if (!CloseHandle(file) && flushed) return fail(reason, reasonFor(GetLastError()));
    return flushed;
}

Replaced renameOver(const Folder& folder, const std::string& from, const std::string& to, std::string& reason) {
    const std::wstring source = pathIn(folder, from);
    const std::wstring target = pathIn(folder, to);
    // One rename, on the disk when the call returns. A file another program keeps open is not
    // replaced: the old one stays as it was.
    DWORD error = 0;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Replaced::done;
        error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == renameAttempts) break;
        Sleep(renamePauseMilliseconds);
    }
    reason = reasonFor(renameRefusal(target, error));
    return Replaced::failed;
}

void removeFile(const Folder& folder, const std::string& name) { DeleteFileW(pathIn(folder, name).c_str()); }

}  // namespace qv

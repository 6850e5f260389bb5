#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <windef.h>
#include <winbase.h>

#include <algorithm>

#include "platform/failure.h"
#include "platform/windows/windows_files.h"

namespace qv {

struct ReadableFile::Handle {
    HANDLE file;
    uint64_t position;  // kept here: the archive asks after every few bytes
};

namespace {

constexpr DWORD readChunk = 1u << 30;

uint64_t sizeOf(HANDLE file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

}  // namespace

void ReadableFile::HandleCloser::operator()(Handle* handle) const {
    CloseHandle(handle->file);
    delete handle;
}

bool ReadableFile::open(const Folder& folder, const std::string& name, std::string& reason) {
    close();
    failure_ = OpenFailure::other;
    size_ = 0;
    const std::wstring path = pathIn(folder, name);
    // Look before opening: opening a device can itself do something.
    const FileLook look = lookAt(path);
    if (!look.exists) {
        if (meansAbsent(look.error)) failure_ = OpenFailure::absent;
        return fail(reason, reasonFor(look.error));
    }
    if (std::string kind = notARegularFile(look); !kind.empty()) return fail(reason, kind);
    // A reparse point the look let pass (a file a cloud service keeps) is opened as usual, so it is
    // fetched. Where the look saw none, a link put in the file's place since is opened as itself,
    // never followed.
    const bool reparsePointSeen = (look.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Others may read, write, rename and delete it meanwhile: the game holds it only to read it.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, reparsePointSeen ? 0 : FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (meansAbsent(error)) failure_ = OpenFailure::absent;
        return fail(reason, reasonFor(error));
    }
    // Something else may have taken the name between the look and the open.
    if (std::string kind = notARegularOpenFile(file, reparsePointSeen); !kind.empty()) {
        CloseHandle(file);
        return fail(reason, kind);
    }
    failure_ = OpenFailure::none;
    handle_.reset(new Handle{file, 0});
    size_ = sizeOf(file);
    return true;
}

bool ReadableFile::read(std::span<uint8_t> buffer, size_t& got, std::string& reason) {
    got = 0;
    if (!handle_) return fail(reason, reasonFor(ERROR_INVALID_HANDLE));
    while (got < buffer.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(buffer.size() - got, readChunk));
        DWORD arrived = 0;
        if (!ReadFile(handle_->file, buffer.data() + got, wanted, &arrived, nullptr)) {
            const DWORD error = GetLastError();
            handle_->position += got;
            return fail(reason, reasonFor(error));
        }
        if (arrived == 0) break;  // the end of the file
        got += arrived;
    }
    handle_->position += got;
    return true;
}

bool ReadableFile::seek(uint64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!handle_ || position > uint64_t{INT64_MAX} || !SetFilePointerEx(handle_->file, to, nullptr, FILE_BEGIN))
        return false;
    handle_->position = position;
    return true;
}

uint64_t ReadableFile::position() const { return handle_ ? handle_->position : 0; }

}  // namespace qv

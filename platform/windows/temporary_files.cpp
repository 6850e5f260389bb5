#include <aclapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <processthreadsapi.h>
#include <securitybaseapi.h>
#include <synchapi.h>
#include <winbase.h>
#include <windef.h>
#include <winerror.h>

#include <vector>

#include "platform/temporary_names.h"
#include "platform/windows/windows_files.h"

namespace qv {

namespace {

// Whether the process with this id has ended: no process has the id, or the one that has it has
// exited while something still holds it. Never this process; one it may not look at runs.
bool processIsGone(unsigned long long id) {
    if (id > MAXDWORD || id == GetCurrentProcessId()) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// The security identifier of the user this process runs as (a TOKEN_USER), empty if unknown.
std::vector<unsigned char> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    CloseHandle(token);
    return user;
}

bool ownedBy(const std::wstring& path, const std::vector<unsigned char>& user) {
    if (user.empty()) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                              &descriptor) != ERROR_SUCCESS)
        return false;
    const bool same = owner != nullptr && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
    LocalFree(descriptor);
    return same;
}

}  // namespace

void removeStaleTemporaries(const std::wstring& target) {
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::string base = narrowed(target.substr(folder.size()));
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((target + L".tmp.*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::vector<unsigned char> user = currentUser();
    do {
        // Only plain files: never a folder, nor a link or anything else behind a reparse point.
        const bool plain = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        unsigned long long process = 0;
        const std::wstring path = folder + found.cFileName;
        if (plain && temporaryOwner(narrowed(found.cFileName), base, process) && processIsGone(process) && ownedBy(path, user))
            DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace qv

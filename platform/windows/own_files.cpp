/*
 * Lists the files in a folder that the caller wants and that belong to the user running this
 * process. The folder is walked once, and each entry has to pass the tests for kind, name and
 * owner. Where the user or an owner cannot be learnt, the file is left out.
 */
#include <aclapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <processthreadsapi.h>
#include <securitybaseapi.h>
#include <winbase.h>
#include <windef.h>
#include <winerror.h>

#include "platform/save_calls.h"
#include "platform/windows/windows_files.h"

namespace qv {

namespace {

// The security identifier of the user this process runs as (a TOKEN_USER), empty if unknown.
std::vector<unsigned char> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // Called without a buffer, this fails but sets size to the bytes needed. The identifier lies
    // in the same buffer behind the TOKEN_USER, which points to it, so the buffer must stay alive
    // while the identifier is used.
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
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // owner points into descriptor, so the comparison has to come before descriptor is freed.
    const bool same = owner != nullptr && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
    LocalFree(descriptor);
    return same;
}

}  // namespace

std::vector<std::string> ownPlainFiles(const Folder& folder, const std::string& path,
                                       const std::function<bool(const std::string&)>& wanted) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pathIn(folder, path + "*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return {};
    const std::vector<unsigned char> user = currentUser();
    std::vector<std::string> names;
    do {
        // Only plain files: never a folder, nor a link or anything else behind a reparse point.
        const bool plain = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        std::string name = narrowed(found.cFileName);
        // The owner is asked last, since that takes further system calls for each file. The names
        // returned do not include path; the caller puts it back in front.
        if (plain && wanted(name) && ownedBy(pathIn(folder, path + name), user)) names.push_back(std::move(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace qv

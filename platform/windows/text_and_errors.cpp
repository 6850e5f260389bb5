/*
 * Converts text between UTF-8 and UTF-16 and puts Win32 error codes into words. reasonFor searches
 * a fixed table first and falls back on the system's message, which passes through narrowed to
 * come out as UTF-8. No state is kept between calls, and codes come in as arguments, so a caller
 * must take its code from GetLastError before another call overwrites it.
 */
#include <errhandlingapi.h>
#include <stringapiset.h>
#include <windef.h>
#include <winbase.h>
#include <winerror.h>

#include "platform/windows/windows_files.h"

namespace qv {

namespace {

// The faults both rooms meet, in the words the POSIX room gives them.
struct KnownError {
    DWORD code;
    const char* words;
};
constexpr KnownError knownErrors[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_SHARING_VIOLATION, "The file is open in another program"},
    {ERROR_LOCK_VIOLATION, "The file is open in another program"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_INVALID_HANDLE, "Bad file descriptor"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
    {ERROR_CANT_RESOLVE_FILENAME, "Too many levels of symbolic links"},
};

// The system's own words for the code, without the full stop and line break it ends them with.
std::string systemWords(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system writes the address of its own buffer into
    // text, hence the cast of &text; LocalFree gives that buffer back.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no message, text stays null and length is 0, so the result becomes
    // "Windows error " and the number.
    std::wstring words(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' || words.back() == L' '))
        words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(error) : narrowed(words);
}

}  // namespace

std::wstring widened(const std::string& text) {
    // The Win32 conversion treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written.
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string narrowed(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    // An unpaired surrogate comes out as U+FFFD, so such a file name does not survive the trip
    // back through widened.
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    return narrow;
}

// The same four codes that knownErrors words as "No such file or directory".
bool meansAbsent(unsigned long error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_DRIVE ||
           error == ERROR_BAD_NETPATH;
}

std::string reasonFor(unsigned long error) {
    for (const KnownError& known : knownErrors)
        if (known.code == error) return known.words;
    return systemWords(error);
}

}  // namespace qv

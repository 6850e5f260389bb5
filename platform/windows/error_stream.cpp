/*
 * Tells whether standard error leads anywhere, and shows a line in a message box, which waits
 * until the user closes it.
 */
#include <fileapi.h>
#include <handleapi.h>
#include <processenv.h>
#include <windef.h>
#include <winbase.h>
#include <winuser.h>

#include "platform/error_stream.h"
#include "platform/windows/windows_files.h"

namespace qv {

bool errorStreamIsWatched() {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    // A program started without a console can have no handle here, or one that no longer leads to
    // anything.
    return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) != FILE_TYPE_UNKNOWN;
}

bool systemHasErrorBox() { return true; }

void showSystemErrorBox(const std::string& line) {
    // Topmost: the game's window may still fill the screen.
    MessageBoxW(nullptr, widened("quorvalen: " + line).c_str(), L"Quorvalen",
                MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
}

}  // namespace qv

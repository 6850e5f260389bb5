/*
 * Installs an SDL backend that outlives the run in WinMain.
 */
#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    qv::SdlBackend machine;
    qv::installBackend(&machine);
    return qv::WinMain();
}

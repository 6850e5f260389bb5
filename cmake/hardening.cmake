# Debian's hardening flags (as dpkg-buildflags gives them with hardening=+all): stack protector,
# fortified libc calls, format checks, read-only relocations bound at start, a position-independent
# executable; for Windows, what of them MinGW's tools know. The sanitizer and fuzz builds bring
# their own instrumentation and stay as they are: _FORTIFY_SOURCE would hide calls from
# AddressSanitizer.
# Debug information is always made, for a separate symbols package; it changes no code. Build paths
# are mapped out of it, so builds in two folders give the same bytes. Windows has no such package,
# and its build, tests and all, takes a third less time without.
# WebAssembly keeps return addresses and code out of the program's memory, which is what the stack
# protector and read-only relocations guard in a process; Emscripten's linker takes neither, and a
# web page has no symbols package: debug information would only weigh on it.
if(QUORVALEN_SANITIZE OR QUORVALEN_FUZZ OR EMSCRIPTEN)
  return()
endif()

if(NOT WIN32)
  add_compile_options(-g)
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
# Fortified calls need the optimiser; a packager's own setting is kept.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(WIN32)
  # A Windows program has no relocations to make read-only (MinGW's linker refuses -z), and its
  # linker already marks it for address randomisation and no-execute data. The stack protector's
  # helpers come from libssp, which the flag brings onto the link line. The time stamp in its
  # header would make each build's program differ.
  add_link_options(-fstack-protector-strong LINKER:--no-insert-timestamp)
  return()
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

/*
 * Translates key numbers reported by the machine into PC set-1 scan codes, using one table that
 * pairs the numberings row by row. Each public function has its own 256-entry array, which lookup
 * fills from that table on the function's first call and which stays unchanged afterwards. Later
 * calls are a bounds check and one array read in find. A key missing from the table comes out as
 * 0, so a new key needs just a new row.
 */
#include "platform/sdl/scan_codes.h"

#include <SDL_scancode.h>

#include <array>

namespace qv {

namespace {

// One physical key under its three numbers. No row uses scan code 0, which leaves 0 free to mean
// "no such key" in the arrays built from these rows.
struct KeyCodes {
    // The extended keys carry 128 on top of the base code, so right Ctrl is 29 + 128 = 157 and
    // still fits a byte.
    uint8_t scanCode;  // PC set 1
    // Used as an array index by lookup, so it must stay below 256; the largest here, the right GUI
    // key, is 231.
    SDL_Scancode usage;  // USB HID
    uint8_t linuxKey;
};

// Set-1 codes below 89 equal the Linux key codes; the extended keys differ.
constexpr KeyCodes keyTable[] = {
    {1, SDL_SCANCODE_ESCAPE, 1},
    {2, SDL_SCANCODE_1, 2},
    {3, SDL_SCANCODE_2, 3},
    {4, SDL_SCANCODE_3, 4},
    {5, SDL_SCANCODE_4, 5},
    {6, SDL_SCANCODE_5, 6},
    {7, SDL_SCANCODE_6, 7},
    {8, SDL_SCANCODE_7, 8},
    {9, SDL_SCANCODE_8, 9},
    {10, SDL_SCANCODE_9, 10},
    {11, SDL_SCANCODE_0, 11},
    {12, SDL_SCANCODE_MINUS, 12},
    {13, SDL_SCANCODE_EQUALS, 13},
    {14, SDL_SCANCODE_BACKSPACE, 14},
    {15, SDL_SCANCODE_TAB, 15},
    {16, SDL_SCANCODE_Q, 16},
    {17, SDL_SCANCODE_W, 17},
    {18, SDL_SCANCODE_E, 18},
    {19, SDL_SCANCODE_R, 19},
    {20, SDL_SCANCODE_T, 20},
    {21, SDL_SCANCODE_Y, 21},
    {22, SDL_SCANCODE_U, 22},
    {23, SDL_SCANCODE_I, 23},
    {24, SDL_SCANCODE_O, 24},
    {25, SDL_SCANCODE_P, 25},
    {26, SDL_SCANCODE_LEFTBRACKET, 26},
    {27, SDL_SCANCODE_RIGHTBRACKET, 27},
    {28, SDL_SCANCODE_RETURN, 28},
    {29, SDL_SCANCODE_LCTRL, 29},
    {30, SDL_SCANCODE_A, 30},
    {31, SDL_SCANCODE_S, 31},
    {32, SDL_SCANCODE_D, 32},
    {33, SDL_SCANCODE_F, 33},
    {34, SDL_SCANCODE_G, 34},
    {35, SDL_SCANCODE_H, 35},
    {36, SDL_SCANCODE_J, 36},
    {37, SDL_SCANCODE_K, 37},
    {38, SDL_SCANCODE_L, 38},
    {39, SDL_SCANCODE_SEMICOLON, 39},
    {40, SDL_SCANCODE_APOSTROPHE, 40},
    {41, SDL_SCANCODE_GRAVE, 41},
    {42, SDL_SCANCODE_LSHIFT, 42},
    {43, SDL_SCANCODE_BACKSLASH, 43},
    {44, SDL_SCANCODE_Z, 44},
    {45, SDL_SCANCODE_X, 45},
    {46, SDL_SCANCODE_C, 46},
    {47, SDL_SCANCODE_V, 47},
    {48, SDL_SCANCODE_B, 48},
    {49, SDL_SCANCODE_N, 49},
    {50, SDL_SCANCODE_M, 50},
    {51, SDL_SCANCODE_COMMA, 51},
    {52, SDL_SCANCODE_PERIOD, 52},
    {53, SDL_SCANCODE_SLASH, 53},
    {54, SDL_SCANCODE_RSHIFT, 54},
    {55, SDL_SCANCODE_KP_MULTIPLY, 55},
    {56, SDL_SCANCODE_LALT, 56},
    {57, SDL_SCANCODE_SPACE, 57},
    {58, SDL_SCANCODE_CAPSLOCK, 58},
    {59, SDL_SCANCODE_F1, 59},
    {60, SDL_SCANCODE_F2, 60},
    {61, SDL_SCANCODE_F3, 61},
    {62, SDL_SCANCODE_F4, 62},
    {63, SDL_SCANCODE_F5, 63},
    {64, SDL_SCANCODE_F6, 64},
    {65, SDL_SCANCODE_F7, 65},
    {66, SDL_SCANCODE_F8, 66},
    {67, SDL_SCANCODE_F9, 67},
    {68, SDL_SCANCODE_F10, 68},
    {69, SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {70, SDL_SCANCODE_SCROLLLOCK, 70},
    {71, SDL_SCANCODE_KP_7, 71},
    {72, SDL_SCANCODE_KP_8, 72},
    {73, SDL_SCANCODE_KP_9, 73},
    {74, SDL_SCANCODE_KP_MINUS, 74},
    {75, SDL_SCANCODE_KP_4, 75},
    {76, SDL_SCANCODE_KP_5, 76},
    {77, SDL_SCANCODE_KP_6, 77},
    {78, SDL_SCANCODE_KP_PLUS, 78},
    {79, SDL_SCANCODE_KP_1, 79},
    {80, SDL_SCANCODE_KP_2, 80},
    {81, SDL_SCANCODE_KP_3, 81},
    {82, SDL_SCANCODE_KP_0, 82},
    {83, SDL_SCANCODE_KP_PERIOD, 83},
    {87, SDL_SCANCODE_F11, 87},
    {88, SDL_SCANCODE_F12, 88},
    {156, SDL_SCANCODE_KP_ENTER, 96},
    {157, SDL_SCANCODE_RCTRL, 97},
    {181, SDL_SCANCODE_KP_DIVIDE, 98},
    {183, SDL_SCANCODE_PRINTSCREEN, 99},
    {184, SDL_SCANCODE_RALT, 100},
    {197, SDL_SCANCODE_PAUSE, 119},
    {199, SDL_SCANCODE_HOME, 102},
    {200, SDL_SCANCODE_UP, 103},
    {201, SDL_SCANCODE_PAGEUP, 104},
    {203, SDL_SCANCODE_LEFT, 105},
    {205, SDL_SCANCODE_RIGHT, 106},
    {207, SDL_SCANCODE_END, 107},
    {208, SDL_SCANCODE_DOWN, 108},
    {209, SDL_SCANCODE_PAGEDOWN, 109},
    {210, SDL_SCANCODE_INSERT, 110},
    {211, SDL_SCANCODE_DELETE, 111},
    {219, SDL_SCANCODE_LGUI, 125},
    {220, SDL_SCANCODE_RGUI, 126},
    {221, SDL_SCANCODE_APPLICATION, 127},
};

// Index -> scan code, built once from the table by the given column.
template <typename Column>
std::array<uint8_t, 256> lookup(Column column) {
    // The braces zero the array, and slots that no row names keep that 0 as their answer.
    std::array<uint8_t, 256> codes{};
    // The column's value is used as an index unchecked. For the Left row, the usage column sets
    // codes[80] = 203 and the Linux column sets codes[105] = 203. Two rows sharing a value would
    // leave the later one's scan code.
    for (const KeyCodes& key : keyTable) codes[column(key)] = key.scanCode;
    return codes;
}

uint8_t find(const std::array<uint8_t, 256>& codes, int index) {
    // The index comes from outside and may be negative or past the end, so both bounds are tested
    // before the read; -1 and 256 both give 0.
    return index >= 0 && index < static_cast<int>(codes.size()) ? codes[index] : 0;
}

}  // namespace

uint8_t scanCodeFromUsbUsage(int usage) {
    // A function-local static is built once even if two threads make the first call together.
    static const auto codes = lookup([](const KeyCodes& key) { return static_cast<int>(key.usage); });
    return find(codes, usage);
}

uint8_t scanCodeFromLinuxKey(int key) {
    // The index is the plain Linux code, so a caller holding an X keycode takes 8 off first: 113
    // becomes 105, which gives 203.
    static const auto codes = lookup([](const KeyCodes& key) { return static_cast<int>(key.linuxKey); });
    return find(codes, key);
}

}  // namespace qv

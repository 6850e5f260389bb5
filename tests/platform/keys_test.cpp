/*
 * Checks how keyboard codes and controller state turn into the scan codes that index a key
 * snapshot. One table of keys drives two lookups, one from USB usages and one from Linux key
 * codes, and both have to reach the same scan code. Codes without a key have to give 0. The pad
 * cases then merge a controller state into a snapshot that already holds a key and compare the
 * outcome in full.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/sdl/pad_keys.h"
#include "platform/sdl/scan_codes.h"

namespace qv {
namespace {

// Codes as the standards give them: USB HID keyboard usages, Linux input key codes, PC set 1.
struct KeyCase {
    const char* key;
    int usbUsage;
    int linuxKey;
    // Several keys here carry the code of a sibling key plus 128: Left Ctrl is 29 and Right Ctrl
    // 29 + 128 = 157.
    uint8_t scanCode;
};

const KeyCase keyCases[] = {
    {"Escape", 0x29, 1, keyEscape},
    {"Enter", 0x28, 28, keyReturn},
    {"Space", 0x2C, 57, keySpace},
    {"Left", 0x50, 105, keyLeft},
    {"Right", 0x4F, 106, keyRight},
    {"Up", 0x52, 103, 200},
    {"Down", 0x51, 108, 208},
    {"A", 0x04, 30, 30},
    {"Z", 0x1D, 44, 44},
    {"1", 0x1E, 2, 2},
    {"0", 0x27, 11, 11},
    {"F1", 0x3A, 59, 59},
    {"F12", 0x45, 88, 88},
    {"Left Ctrl", 0xE0, 29, 29},
    {"Right Ctrl", 0xE4, 97, 157},
    {"Right Alt", 0xE6, 100, 184},
    {"Keypad Enter", 0x58, 96, 156},
    {"Delete", 0x4C, 111, 211},
    {"Home", 0x4A, 102, 199},
    {"Page Down", 0x4E, 109, 209},
    {"Keypad 4", 0x5C, 75, 75},
};

TEST(ScanCodes, KeysReportedBySdlOrTheXServerMapToTheirSet1Codes) {
    for (const KeyCase& k : keyCases) {
        EXPECT_EQ(scanCodeFromUsbUsage(k.usbUsage), k.scanCode) << k.key;
        EXPECT_EQ(scanCodeFromLinuxKey(k.linuxKey), k.scanCode) << k.key;
    }
}

TEST(ScanCodes, UnknownAndOutOfRangeCodesMapToNothing) {
    for (int code : {-1, 0, 0x65 + 0x100, 100000}) EXPECT_EQ(scanCodeFromUsbUsage(code), 0) << code;
    // 84 lies between codes that have keys, while 255 and 256 stand on either side of the end of a
    // byte.
    for (int code : {-1, 0, 84, 255, 256}) EXPECT_EQ(scanCodeFromLinuxKey(code), 0) << code;
}

TEST(PadKeys, ControllerMergesIntoTheKeySnapshot) {
    struct Case {
        const char* what;
        PadState pad;
        std::vector<uint32_t> down;
    };
    const Case cases[] = {
        {"resting", {}, {}},
        {"D-pad left", {.dpadLeft = true}, {keyLeft}},
        {"D-pad right", {.dpadRight = true}, {keyRight}},
        {"stick just short of leaning", {.leftStickX = stickThreshold - 1}, {}},
        {"stick leaning right", {.leftStickX = stickThreshold}, {keyRight}},
        {"stick hard left", {.leftStickX = -32768}, {keyLeft}},
        {"A fires only: held fire never skips a screen", {.a = true}, {keySpace}},
        {"Start confirms", {.start = true}, {keyReturn}},
        {"Back quits", {.back = true}, {keyEscape}},
    };
    for (const Case& c : cases) {
        KeySnapshot keys{};
        keys[keySpace] = 0x80;  // a key already down on the keyboard stays down
        mergePadKeys(c.pad, keys);
        KeySnapshot expected{};
        expected[keySpace] = 0x80;
        for (uint32_t code : c.down) expected[code] = 0x80;
        // The whole snapshot is compared, so a stray key fails the case as surely as a missing
        // one.
        EXPECT_EQ(keys, expected) << c.what;
    }
}

}  // namespace
}  // namespace qv

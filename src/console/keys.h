// Key codes: one unsigned 16-bit number per key press. A key that gives a
// character has its code page 437 code (1-255); an extended key has its
// keyboard scan code x 256; 0 means no key.
#pragma once

#include <cstdint>

namespace brisvane {

using KeyCode = uint16_t;

constexpr KeyCode kKeyNone = 0;
constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyShiftTab = 0x0F00;
constexpr KeyCode kKeyF1 = 0x3B00;
constexpr KeyCode kKeyF2 = 0x3C00;
constexpr KeyCode kKeyF3 = 0x3D00;
constexpr KeyCode kKeyF4 = 0x3E00;
constexpr KeyCode kKeyF5 = 0x3F00;
constexpr KeyCode kKeyF6 = 0x4000;
constexpr KeyCode kKeyF7 = 0x4100;
constexpr KeyCode kKeyF8 = 0x4200;
constexpr KeyCode kKeyF9 = 0x4300;
constexpr KeyCode kKeyF10 = 0x4400;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyPageUp = 0x4900;
constexpr KeyCode kKeyLeft = 0x4B00;
constexpr KeyCode kKeyRight = 0x4D00;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyPageDown = 0x5100;
constexpr KeyCode kKeyIns = 0x5200;
constexpr KeyCode kKeyDel = 0x5300;

}  // namespace brisvane

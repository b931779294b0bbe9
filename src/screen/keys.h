// Key results as ReadKey returns them: one byte for a plain key, or code 0
// followed by the key's PC scan code for an extended key.
#pragma once

#include <string_view>

namespace dm {

// The one byte of a plain key.
inline constexpr char kExtendedCode = 0;  // an extended key's first byte
inline constexpr char kCtrlCCode = 3;
inline constexpr char kBackspaceCode = 8;  // BS or DEL
inline constexpr char kTabCode = 9;
inline constexpr char kEnterCode = 13;  // CR, LF or the keypad's Enter
inline constexpr char kEscCode = 27;

// The scan code after the 0 of an extended key (unmodified).
inline constexpr unsigned char kScanF1 = 0x3B;  // F2..F10 follow: 0x3C..0x44
inline constexpr unsigned char kScanF10 = 0x44;
inline constexpr unsigned char kScanHome = 0x47;
inline constexpr unsigned char kScanUp = 0x48;
inline constexpr unsigned char kScanPageUp = 0x49;
inline constexpr unsigned char kScanLeft = 0x4B;
inline constexpr unsigned char kScanRight = 0x4D;
inline constexpr unsigned char kScanEnd = 0x4F;
inline constexpr unsigned char kScanDown = 0x50;
inline constexpr unsigned char kScanPageDown = 0x51;
inline constexpr unsigned char kScanInsert = 0x52;
inline constexpr unsigned char kScanDelete = 0x53;
inline constexpr unsigned char kScanF11 = 0x85;
inline constexpr unsigned char kScanF12 = 0x86;
inline constexpr unsigned char kScanAltN = 0x31;
inline constexpr unsigned char kScanAltM = 0x32;
// A key press with no character of the code page: Ctrl+Space (NUL, which the
// PC gave as 0 and scan code 3, Ctrl+2) and a typed character the code page
// lacks (an emoji, a euro sign). It ends a wait for any key; the fields, the
// menu and the colour screen have no use for it and pass over it.
inline constexpr unsigned char kScanNoCharacter = 0x03;

// Whole key results, to compare with what ReadKey gave.
inline constexpr std::string_view kEscKey{"\x1b", 1};
inline constexpr std::string_view kEnterKey{"\r", 1};
inline constexpr std::string_view kUpKey{"\0\x48", 2};
inline constexpr std::string_view kDownKey{"\0\x50", 2};
inline constexpr std::string_view kLeftKey{"\0\x4B", 2};
inline constexpr std::string_view kRightKey{"\0\x4D", 2};
inline constexpr std::string_view kNoCharacterKey{"\0\x03", 2};

}  // namespace dm

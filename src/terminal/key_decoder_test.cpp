#include "terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/click_keys.h"
#include "terminal/mouse.h"

namespace dm {
namespace {

using Keys = std::vector<std::string>;

std::string X(int scan) { return ExtendedKey(scan); }

// Feeds `bytes` in one piece and then reports the delay as passed.
Keys Decode(const std::string& bytes) {
  KeyDecoder d;
  Keys keys;
  d.Feed(bytes, keys);
  d.Flush(keys);
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

TEST(KeyDecoderTest, SequencesGiveThePcKeys) {
  const std::vector<Case> cases = {
      {"up", "\x1b[A", {X(0x48)}},
      {"down", "\x1b[B", {X(0x50)}},
      {"right", "\x1b[C", {X(0x4D)}},
      {"left", "\x1b[D", {X(0x4B)}},
      {"ss3 up", "\x1bOA", {X(0x48)}},
      {"ss3 left", "\x1bOD", {X(0x4B)}},
      {"home", "\x1b[H", {X(0x47)}},
      {"end", "\x1b[F", {X(0x4F)}},
      {"ss3 home/end", "\x1bOH\x1bOF", {X(0x47), X(0x4F)}},
      {"tilde home/end", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {X(0x47), X(0x4F), X(0x47), X(0x4F)}},
      {"ins del", "\x1b[2~\x1b[3~", {X(0x52), X(0x53)}},
      {"pgup pgdn", "\x1b[5~\x1b[6~", {X(0x49), X(0x51)}},
      {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(0x3B), X(0x3C), X(0x3D), X(0x3E)}},
      {"f5-f8", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {X(0x3F), X(0x40), X(0x41), X(0x42)}},
      {"f9-f12", "\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {X(0x43), X(0x44), X(0x85), X(0x86)}},
      {"linux console f1 f5", "\x1b[[A\x1b[[E", {X(0x3B), X(0x3F)}},
      {"ctrl up", "\x1b[1;5A", {X(0x8D)}},
      {"shift up is up", "\x1b[1;2A", {X(0x48)}},
      {"alt left", "\x1b[1;3D", {X(0x9B)}},
      {"ctrl pgdn", "\x1b[6;5~", {X(0x76)}},
      {"shift f1", "\x1b[1;2P", {X(0x54)}},
      {"alt f12", "\x1b[24;3~", {X(0x8C)}},
      {"ctrl f5", "\x1b[15;5~", {X(0x62)}},
      {"ss3 with modifier", "\x1bO5P", {X(0x5E)}},
      {"shift tab", "\x1b[Z", {X(0x0F)}},
      {"enter cr lf keypad", "\r\n\x1bOM", {"\r", "\r", "\r"}},
      {"backspace bs del", "\b\x7f", {"\b", "\b"}},
      {"tab ctrl-c", "\t\x03", {"\t", "\x03"}},
      {"alt letters", "\x1bn\x1bm\x1bq\x1bN", {X(0x31), X(0x32), X(0x10), X(0x31)}},
      {"alt a z",
       "\x1b"
       "a\x1bz",
       {X(0x1E), X(0x2C)}},
      {"alt digits",
       "\x1b"
       "1\x1b"
       "9\x1b"
       "0\x1b-\x1b=",
       {X(0x78), X(0x80), X(0x81), X(0x82), X(0x83)}},
      {"keypad digits", "\x1bOp\x1bOy\x1bOk", {"0", "9", "+"}},
      {"the whole keypad, j to y",
       "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx"
       "\x1bOy",
       {"*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"keypad equals", "\x1bOX", {"="}},
      // Sub-parameters after ':' (the event type of some terminals' reports)
      // leave the number before them as it is.
      {"ctrl up, a press", "\x1b[1;5:1A", {X(0x8D)}},
      {"alt left, sub-parameters on both", "\x1b[1:1;3:1D", {X(0x9B)}},
      {"ctrl page down, a press", "\x1b[6;5:1~", {X(0x76)}},
      {"shift f1, a repeat", "\x1b[1;2:2P", {X(0x54)}},
      {"f5 with an empty sub-parameter", "\x1b[15:~", {X(0x3F)}},
      {"text", "a Z~", {"a", " ", "Z", "~"}},
      {"utf8 to cp437", "\xc3\xa9\xe2\x94\x80\xe2\x98\xba", {"\x82", "\xc4", "\x01"}},
      // Key presses without a character of the code page: the euro sign, an emoji, Ctrl+Space.
      {"utf8 without cp437", "x\xe2\x82\xacy\xf0\x9f\x98\x80z", {"x", X(3), "y", X(3), "z"}},
      {"ctrl space", std::string("a\0b", 3), {"a", X(3), "b"}},
      {"esc esc", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"esc then space", "\x1b ", {"\x1b", " "}},
      {"esc then arrow", "\x1b\x1b[A", {"\x1b", X(0x48)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// Every named key with every modifier, as xterm sends it, against the PC's
// scan codes (DESIGN.md's key table for the plain keys; Shift, Ctrl and Alt
// as the PC keyboard gave them).
TEST(KeyDecoderTest, EveryNamedKeyWithEveryModifierGivesItsPcScanCode) {
  struct Named {
    const char* name;
    std::string csi;  // "1;" + letter, or the number of a "~" key
    int plain, shift, ctrl, alt;
  };
  const std::vector<Named> named = {
      {"up", "A", 0x48, 0x48, 0x8D, 0x98},      {"down", "B", 0x50, 0x50, 0x91, 0xA0},
      {"right", "C", 0x4D, 0x4D, 0x74, 0x9D},   {"left", "D", 0x4B, 0x4B, 0x73, 0x9B},
      {"home", "H", 0x47, 0x47, 0x77, 0x97},    {"end", "F", 0x4F, 0x4F, 0x75, 0x9F},
      {"page up", "5", 0x49, 0x49, 0x84, 0x99}, {"page down", "6", 0x51, 0x51, 0x76, 0xA1},
      {"insert", "2", 0x52, 0x52, 0x92, 0xA2},  {"delete", "3", 0x53, 0x53, 0x93, 0xA3},
      {"f1", "P", 0x3B, 0x54, 0x5E, 0x68},      {"f2", "Q", 0x3C, 0x55, 0x5F, 0x69},
      {"f3", "R", 0x3D, 0x56, 0x60, 0x6A},      {"f4", "S", 0x3E, 0x57, 0x61, 0x6B},
      {"f5", "15", 0x3F, 0x58, 0x62, 0x6C},     {"f6", "17", 0x40, 0x59, 0x63, 0x6D},
      {"f7", "18", 0x41, 0x5A, 0x64, 0x6E},     {"f8", "19", 0x42, 0x5B, 0x65, 0x6F},
      {"f9", "20", 0x43, 0x5C, 0x66, 0x70},     {"f10", "21", 0x44, 0x5D, 0x67, 0x71},
      {"f11", "23", 0x85, 0x87, 0x89, 0x8B},    {"f12", "24", 0x86, 0x88, 0x8A, 0x8C},
  };
  // xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8. Ctrl
  // outweighs Alt (or Meta), which outweighs Shift.
  enum Which { kPlain, kShift, kCtrl, kAlt };
  const std::vector<std::pair<int, Which>> modifiers = {
      {1, kPlain}, {2, kShift}, {3, kAlt},  {4, kAlt}, {5, kCtrl},
      {6, kCtrl},  {7, kCtrl},  {8, kCtrl}, {9, kAlt}, {10, kAlt}};
  for (const Named& key : named) {
    SCOPED_TRACE(key.name);
    const bool letter = key.csi.size() == 1 && key.csi[0] >= 'A';
    const int scans[] = {key.plain, key.shift, key.ctrl, key.alt};
    // Unmodified: the CSI form, and the SS3 form of the letter keys.
    const std::string plain = letter ? "\x1b[" + key.csi : "\x1b[" + key.csi + "~";
    EXPECT_EQ(Decode(plain), Keys{X(key.plain)});
    if (letter) {
      EXPECT_EQ(Decode("\x1bO" + key.csi), Keys{X(key.plain)});
    }
    for (const auto& [modifier, which] : modifiers) {
      SCOPED_TRACE(modifier);
      const std::string m = std::to_string(modifier);
      const std::string bytes =
          letter ? "\x1b[1;" + m + key.csi : "\x1b[" + key.csi + ";" + m + "~";
      EXPECT_EQ(Decode(bytes), Keys{X(scans[which])});
    }
  }
}

TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWhole) {
  const std::vector<Case> cases = {
      {"unknown tilde", "\x1b[200~a\x1b[201~", {"a"}},
      {"private csi", "\x1b[?1;2cb", {"b"}},
      {"sgr mouse release", "\x1b[<0;12;5mc", {"c"}},
      {"sgr mouse motion", "\x1b[<35;12;5Mc", {"c"}},
      {"x10 mouse", "\x1b[M !!d", {"d"}},
      {"intermediate", "\x1b[1 qe", {"e"}},
      {"intermediate slash", "\x1b[/ze", {"e"}},
      {"huge parameters", "\x1b[99999999999;99999999999~z", {"z"}},
      {"focus", "\x1b[I\x1b[Of", {"f"}},
      {"kitty", "\x1b[97;5ug", {"g"}},
      {"unknown ss3", "\x1bOzh", {"h"}},
      {"keypad 5", "\x1b[Ei", {"i"}},
      {"stray continuation", "\x80\xbfk", {"k"}},
      {"bad lead", "\xc0\xaf\xffl", {"l"}},
      {"surrogate", "\xed\xa0\x80m", {"m"}},
      {"overlong", "\xe0\x80\xafn", {"n"}},
      // An escape breaks off an unfinished sequence; the new one still counts.
      {"broken by esc", "\x1b[12\x1b[A", {X(0x48)}},
      {"broken by text", "\x1b[1\x01", {"\x01"}},
      {"linux console key broken off", "\x1b[[\r", {"\r"}},
      {"ss3 broken off after its modifier", "\x1bO5\r", {"\r"}},
      // A private parameter ('<' to '?') makes no key of a cursor key's final byte.
      {"private cursor key", "\x1b[<1Ao", {"o"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoderTest, MouseReportsGiveClicksAndWheelTurnsHoweverSplit) {
  const std::string bytes = "\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<65;1;1Mq\x1b[<64;80;25M";
  const Keys want = {ClickKey(5, 12), X(0x51), "q", X(0x49)};
  EXPECT_EQ(Decode(bytes), want);
  for (size_t cut = 1; cut < bytes.size(); cut++) {
    KeyDecoder d;
    Keys keys;
    d.Feed(bytes.substr(0, cut), keys);
    d.Feed(bytes.substr(cut), keys);
    EXPECT_EQ(keys, want) << "cut at " << cut;
  }
}

TEST(KeyDecoderTest, WithoutMouseReportsAskedForAWheelTurnOrClickIsNoKey) {
  KeyDecoder d(true, false);
  Keys keys;
  d.Feed("\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<65;1;1Mq\x1b[<64;80;25M\x1b[6~", keys);
  EXPECT_EQ(keys, (Keys{"q", X(0x51)}));
}

TEST(KeyDecoderTest, OverlongSequenceIsSkippedToItsEnd) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b[" + std::string(40, '1'), keys);
  d.Feed(std::string(100, ';') + "~x", keys);
  EXPECT_EQ(keys, Keys{"x"});
  EXPECT_FALSE(d.Pending());
  // Intermediate bytes are part of it as well.
  keys.clear();
  d.Feed("\x1b[" + std::string(40, '1'), keys);
  d.Feed(" qy", keys);
  EXPECT_EQ(keys, Keys{"y"});
  // Cut off by the delay, it is over: what is typed next counts.
  keys.clear();
  d.Feed("\x1b[" + std::string(40, '1'), keys);
  d.Flush(keys);
  d.Feed("5", keys);
  EXPECT_EQ(keys, Keys{"5"});
}

TEST(KeyDecoderTest, OverlongSequenceDecodesAlikeHoweverItIsSplit) {
  // Intermediates, then a parameter byte that breaks the sequence: whole or
  // in pieces, past the length limit it is skipped the same way.
  const std::vector<std::string> streams = {
      "\x1b[" + std::string(46, '/') + "18~z",
      "\x1b[" + std::string(29, '1') + "A" + "z",
      "\x1b[" + std::string(30, '1') + "A" + "z",
      "\x1bO" + std::string(40, '5') + "Pz",
  };
  for (const auto& bytes : streams) {
    const Keys whole = Decode(bytes);
    EXPECT_EQ(whole.back(), "z") << bytes;
    for (size_t cut = 1; cut < bytes.size(); cut++) {
      KeyDecoder d;
      Keys keys;
      d.Feed(bytes.substr(0, cut), keys);
      d.Feed(bytes.substr(cut), keys);
      d.Flush(keys);
      EXPECT_EQ(keys, whole) << bytes << " cut at " << cut;
    }
  }
}

TEST(KeyDecoderTest, EverySplitOfASequenceGivesTheSameKeys) {
  const std::string bytes = "a\x1b[1;5A\xe2\x94\x80\x1bOP\x1b[15~\x1bn\x1b[[B\r";
  const Keys want = {"a", X(0x8D), "\xc4", X(0x3B), X(0x3F), X(0x31), X(0x3C), "\r"};
  for (size_t cut = 0; cut <= bytes.size(); cut++) {
    KeyDecoder d;
    Keys keys;
    d.Feed(bytes.substr(0, cut), keys);
    d.Feed(bytes.substr(cut), keys);
    EXPECT_EQ(keys, want) << "cut at " << cut;
    EXPECT_FALSE(d.Pending());
  }
  // Byte by byte, with no pause between them.
  KeyDecoder d;
  Keys keys;
  for (char c : bytes) d.Feed(std::string(1, c), keys);
  EXPECT_EQ(keys, want);
}

TEST(KeyDecoderTest, LoneEscWaitsForTheDelay) {
  KeyDecoder d;
  Keys keys;
  d.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.Pending());
  d.Flush(keys);
  EXPECT_EQ(keys, Keys{"\x1b"});
  EXPECT_FALSE(d.Pending());

  // Esc then a letter after the delay is Esc and the letter, not Alt.
  d.Feed("\x1b", keys);
  d.Flush(keys);
  d.Feed("n", keys);
  EXPECT_EQ(keys, (Keys{"\x1b", "\x1b", "n"}));
}

TEST(KeyDecoderTest, FlushOfAnUnfinishedSequence) {
  const std::vector<Case> cases = {
      {"alt O", "\x1bO", {X(0x18)}},
      {"csi cut short", "\x1b[1;", {}},
      {"utf8 cut short", "\xe2\x94", {}},
      {"linux prefix", "\x1b[[", {}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    Keys keys;
    d.Feed(c.bytes, keys);
    EXPECT_TRUE(keys.empty()) << c.name;
    d.Flush(keys);
    EXPECT_EQ(keys, c.keys) << c.name;
    d.Feed("z", keys);
    EXPECT_EQ(keys.back(), "z") << c.name << ": the next key is not lost";
  }
}

TEST(KeyDecoderTest, Latin1WithoutUtf8) {
  KeyDecoder d(false);
  Keys keys;
  d.Feed("\xe9\xa0\x80", keys);  // e acute, no-break space, a C1 control
  EXPECT_EQ(keys, (Keys{"\x82", "\xff"}));
}

// An 8-bit locale (Latin-1) for the life of the object, where the C library
// takes bytes such as E9h for letters. Built with localedef into a temporary
// directory, as the system may have none installed; active() is false when
// that cannot be done.
class Latin1Locale {
 public:
  Latin1Locale() {
    std::string dir = (std::filesystem::temp_directory_path() / "dialmap-locale-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return;
    dir_ = dir;
    const std::string make =
        "localedef -i en_US -f ISO-8859-1 '" + dir_ + "/en_US.ISO-8859-1' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    setenv("LOCPATH", dir_.c_str(), 1);
    active_ = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr && std::isalpha(0xE9);
  }
  ~Latin1Locale() {
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool active() const { return active_; }

 private:
  std::string dir_;
  bool active_ = false;
};

// After Esc only the ASCII letters are Alt+letter, whatever the locale calls
// a letter: any other byte is Esc, then that byte as typed.
TEST(KeyDecoderTest, AfterEscOnlyAsciiLettersAreAltKeysInAnEightBitLocale) {
  Latin1Locale latin1;
  if (!latin1.active()) GTEST_SKIP() << "no Latin-1 locale can be made here (localedef)";
  for (int b = 0x80; b <= 0xFF; b++) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    for (bool utf8 : {false, true}) {
      KeyDecoder d(utf8);
      Keys keys, alone;
      d.Feed("\x1b" + byte, keys);
      d.Flush(keys);
      KeyDecoder(utf8).Feed(byte, alone);
      alone.insert(alone.begin(), "\x1b");
      EXPECT_EQ(keys, alone);
    }
  }
  EXPECT_EQ(Decode("\x1bz\x1b"
                   "A"),
            (Keys{X(0x2C), X(0x1E)}));
}

}  // namespace
}  // namespace dm

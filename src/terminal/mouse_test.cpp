/*
 * Checks the two steps from an SGR report's text to a key: DecodeSgrMouse makes the event,
 * MouseKeyResult makes the key string. The first tests compare events field by field; the later
 * ones chain both steps and read a click's position back with IsClickKey. No state is shared
 * between the tests, so they can run in any order.
 */
#include "terminal/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/click_keys.h"

namespace dm {
namespace {

using Kind = MouseEvent::Kind;

// Row comes before col here, while the report text has x (the column) first: "<0;30;9" expects 9,
// 30.
struct Report {
  const char* params;
  char final;
  Kind kind;
  int button;
  bool modified;
  int row, col;
};

// Reports as xterm sends them in mode 1006 (parameters b;x;y, x the column).
TEST(SgrMouseTest, ReportsDecodeToTheirEvents) {
  const std::vector<Report> cases = {
      {"<0;30;9", 'M', Kind::kPress, 0, false, 9, 30},
      {"<0;30;9", 'm', Kind::kRelease, 0, false, 9, 30},
      {"<1;1;1", 'M', Kind::kPress, 1, false, 1, 1},
      {"<2;80;50", 'M', Kind::kPress, 2, false, 50, 80},
      {"<4;5;6", 'M', Kind::kPress, 0, true, 6, 5},     // Shift
      {"<16;5;6", 'M', Kind::kPress, 0, true, 6, 5},    // Ctrl
      {"<32;7;8", 'M', Kind::kMotion, 0, false, 8, 7},  // dragged with the left button
      {"<35;7;8", 'M', Kind::kMotion, 3, false, 8, 7},  // moved, no button
      {"<64;10;12", 'M', Kind::kWheelUp, 3, false, 12, 10},
      {"<65;10;12", 'M', Kind::kWheelDown, 3, false, 12, 10},
      {"<66;10;12", 'M', Kind::kWheelSideways, 3, false, 12, 10},
      {"<65;10;12", 'm', Kind::kRelease, 3, false, 12, 10},  // a wheel never releases
      {"<128;3;4", 'M', Kind::kPress, 7, false, 4, 3},       // button 8
      {"<0;300;200", 'M', Kind::kPress, 0, false, 200, 300},
  };
  for (const auto& c : cases) {
    const auto e = DecodeSgrMouse(c.params, c.final);
    // Must stop the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(e.has_value()) << c.params << c.final;
    EXPECT_EQ(e->kind, c.kind) << c.params << c.final;
    EXPECT_EQ(e->button, c.button) << c.params << c.final;
    EXPECT_EQ(e->modified, c.modified) << c.params << c.final;
    EXPECT_EQ(e->row, c.row) << c.params << c.final;
    EXPECT_EQ(e->col, c.col) << c.params << c.final;
  }
}

TEST(SgrMouseTest, MalformedReportsAreNoEvent) {
  // These fail at different points: "<0;30" ends on the second field, "<0;30;9;1" opens a fourth,
  // "<0;;9" has a field without digits, and "<0;0;9" parses but has a column below 1.
  const std::vector<std::pair<std::string, char>> cases = {
      {"<0;30", 'M'},    {"<0;30;9;1", 'M'}, {"<;30;9", 'M'}, {"<0;;9", 'M'},   {"<0;30;", 'M'},
      {"<0;0;9", 'M'},   {"<0;30;0", 'M'},   {"0;30;9", 'M'}, {"<0;30;9", 'x'}, {"<", 'M'},
      {"<0:1;3;4", 'M'}, {"<-1;3;4", 'M'},   {"", 'M'},       {"<0;3a;4", 'M'},
  };
  for (const auto& [params, final] : cases) {
    EXPECT_FALSE(DecodeSgrMouse(params, final).has_value()) << params << final;
  }
}

TEST(SgrMouseTest, HugeNumbersAreClampedNotOverflowed) {
  const auto e = DecodeSgrMouse("<0;99999999999999999999;1", 'M');
  ASSERT_TRUE(e.has_value());
  // Each digit step is capped at 100000, so the next one reaches at most 1000009 and fits an int.
  EXPECT_GT(e->col, 255);
  int row = 0, col = 0;
  ASSERT_TRUE(IsClickKey(MouseKeyResult(*e), row, col));
  EXPECT_EQ(col, 255);
}

TEST(SgrMouseTest, OnlyWheelTurnsAndPlainLeftPressesAreKeys) {
  auto result = [](const char* params, char final) {
    // Dereferences unchecked, so pass only well-formed reports.
    return MouseKeyResult(*DecodeSgrMouse(params, final));
  };
  // The length is given because the key starts with a NUL, which would otherwise end the literal.
  EXPECT_EQ(result("<64;1;1", 'M'), std::string("\0I", 2));
  EXPECT_EQ(result("<65;1;1", 'M'), std::string("\0Q", 2));
  EXPECT_EQ(result("<0;30;9", 'M'), ClickKey(9, 30));
  // The last character is the final byte, split off below.
  for (const char* dropped : {"<0;30;9m", "<1;30;9M", "<2;30;9M", "<4;30;9M", "<32;30;9M",
                              "<66;30;9M", "<65;30;9m", "<128;30;9M"}) {
    const std::string text = dropped;
    EXPECT_EQ(result(text.substr(0, text.size() - 1).c_str(), text.back()), "") << dropped;
  }
}

TEST(SgrMouseTest, ClickKeysCarryTheirPositionAndAreNoPcKey) {
  int row = 0, col = 0;
  EXPECT_TRUE(IsClickKey(ClickKey(24, 80), row, col));
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 80);
  // Positions are held to 1..255: row 0 becomes 1, column 999 becomes 255.
  EXPECT_TRUE(IsClickKey(ClickKey(0, 999), row, col));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 255);
  for (const std::string& key : {std::string("\0H", 2), std::string("9"), std::string(),
                                 std::string("\0\xFF", 2), std::string("\0\xFE\x01\x01", 4)}) {
    EXPECT_FALSE(IsClickKey(key)) << key.size();
  }
}

}  // namespace
}  // namespace dm

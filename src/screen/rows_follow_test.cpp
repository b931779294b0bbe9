// A change of rows at a wait: a field being typed low on the screen moves up
// with the flow output and goes on where its text now stands.
#include "screen/rows_follow.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "screen/cell_writer.h"
#include "screen/line_input.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

// A scripted console whose terminal takes the next size of `sizes` at each
// empty key of the script, the moment the program would wait.
class ResizingConsole : public testing::ScriptedConsole {
 public:
  std::string PollKey() override {
    std::string key = ScriptedConsole::PollKey();
    if (key.empty() && !sizes.empty()) {
      rowsAvailable = sizes.front();
      sizes.pop_front();
    }
    return key;
  }
  std::deque<int> sizes;
};

TEST(RowsFollow, AFieldLowOnTheScreenMovesUpWithItWhenTheRowsShrink) {
  ResizingConsole con;
  testing::ResetProgram(con);
  program().rowsRule = [](int, int available) { return available; };
  con.rowsAvailable = 25;
  ClearScreen();
  PutText("first", 1, 1, NormalAttr());
  PutText("above", 22, 1, NormalAttr());
  program().cursorRow = 23;
  con.Type("ab");
  con.AddKeys({""});
  con.sizes = {20};
  con.Type("c\b\bxy\r");
  EXPECT_EQ(LineInput("Enter: "), "axy");
  // 25 to 20 rows: the field's row 23 becomes row 18, the last the flow uses.
  EXPECT_EQ(settings().screenLines, 20);
  EXPECT_EQ(testing::RowText(17).substr(0, 5), "above");
  EXPECT_EQ(testing::RowText(18).substr(0, 11), "Enter: axy ");
  EXPECT_EQ(testing::RowText(1).substr(0, 5), "     ");  // row 1 was among those that went
  EXPECT_EQ(program().cursorRow, 19);
  EXPECT_EQ(program().cursorCol, 1);
}

}  // namespace
}  // namespace dm

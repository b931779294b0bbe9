// The rows in use follow the terminal: at every wait they are chosen again
// (Program::rowsRule) and, when they change, the screen standing is moved to
// the new rows: a fixed screen drawn anew, flow output kept as far as it fits
// with the newest rows kept, and the page-stop prompt on the new last row.
#pragma once

namespace dm {

// A screen drawn at fixed places, standing while this object lives. On a
// change of rows `draw` draws it anew at the new rows; without one it keeps
// its places and the rows it gains are blank.
class FixedScreen {
 public:
  explicit FixedScreen(void (*draw)(int lines) = nullptr);
  ~FixedScreen();
  FixedScreen(const FixedScreen&) = delete;
  FixedScreen& operator=(const FixedScreen&) = delete;

  void (*const draw)(int lines);

 private:
  const FixedScreen* outer_;
};

// Chooses the rows again; on a change, switches to them and moves the screen
// there. Called before every wait; nothing happens without a rowsRule.
void FollowTerminalRows();

}  // namespace dm

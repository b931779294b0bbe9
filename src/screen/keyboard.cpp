// Key reading. ReadKey never waits; WaitForKey is the one wait of the
// program (it presents the screen, then blocks in the console).
#include "screen/keyboard.h"

#include "screen/click_keys.h"
#include "screen/program_state.h"
#include "screen/rows_follow.h"

namespace dm {

namespace {

// The next key, or a click when `click` is given; other clicks are passed over.
std::string NextKey(std::optional<Click>* click) {
  while (true) {
    std::string key = console().PollKey();
    Click at;
    if (!IsClickKey(key, at.row, at.col)) return key;
    if (click != nullptr) {
      *click = at;
      return "";
    }
  }
}

std::string WaitFor(std::optional<Click>* click) {
  while (true) {
    std::string key = NextKey(click);
    if (!key.empty() || (click != nullptr && click->has_value())) return key;
    // Present only before blocking: typed-ahead keys cost no frame. The
    // terminal may have changed its size meanwhile: the rows follow it.
    FollowTerminalRows();
    console().Present(program().video);
    console().WaitForInput();
  }
}

}  // namespace

std::string ReadKey() { return NextKey(nullptr); }

std::string WaitForKey() { return WaitFor(nullptr); }

std::string WaitForKeyOrClick(std::optional<Click>& click) {
  click.reset();
  return WaitFor(&click);
}

}  // namespace dm

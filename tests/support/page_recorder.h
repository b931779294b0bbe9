// A scripted console that answers every wait for a key with a space and keeps
// the screen as it was at that moment: each page a pager stopped on. A test
// may act at each wait, as another program would while this one waits.
#pragma once

#include <functional>
#include <vector>

#include "screen/program_state.h"
#include "support/scripted_console.h"

namespace dm::testing {

class PageRecorder : public ScriptedConsole {
 public:
  void WaitForInput() override {
    waits++;
    pages.push_back(program().video);
    if (atWait) atWait();
    keys.push_back(" ");
  }

  std::vector<VideoMemory> pages;  // the screen at each wait, in order
  std::function<void()> atWait;    // run at each wait, while the program waits
};

}  // namespace dm::testing

// What a report holds while it prints is let go during each page stop: the
// user may leave "Press any key to continue" standing for as long as he
// likes, and nothing may stay open while the program waits for him.
#pragma once

namespace dm {

class PageStopListener {
 public:
  virtual ~PageStopListener() = default;
  // Called after the prompt is drawn, before the wait for the key.
  virtual void BeforePageStop() = 0;
  // Called after the key, before the screen is cleared for the next page.
  virtual void AfterPageStop() = 0;
};

}  // namespace dm

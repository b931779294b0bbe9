// Shared by the hardening end-to-end tests: a fresh data directory per test,
// starting the program on a terminal, the menu's landmarks, and the checks
// that the terminal was given back and that memory stays bounded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {

inline constexpr const char* kPrompt = "Press any key to continue";
inline constexpr const char* kMenuLast = "9) Exit to DOS";
inline constexpr const char* kEarlier = "$ earlier output\r\n$ dialmap\r\n";

inline bool MenuShown(const Terminal& t) {
  return t.Contains(kMenuLast) && t.CharAt(t.rows(), 80) == 0xB0;
}

// Every row of the screen, end to end: a text that wraps is found whole.
inline std::string AllRows(const Terminal& t) {
  std::string all;
  for (int r = 1; r <= t.rows(); r++) all += t.Row(r);
  return all;
}

// For the memory checks: a sanitizer build keeps freed memory in quarantine,
// which would look like growth; without it, resident memory is what is in use.
inline const std::vector<std::string> kNoQuarantine = {"ASAN_OPTIONS=quarantine_size_mb=0"};

// The resident set of a running process in kB, 0 when it cannot be read.
inline long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
  }
  return 0;
}

class HardeningTest : public ::testing::Test {
 protected:
  std::string Prefix() const { return data_.Read("dialmap.dat"); }
  std::string Cities() const { return data_.Read("dmcity.dat"); }

  void Start(Terminal& t, const std::vector<std::string>& args, const std::string& text) {
    std::string error;
    ASSERT_TRUE(t.Start(args, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText(text)) << t.Screen();
  }
  // env: extra "NAME=value" entries for the program.
  void StartMenu(Terminal& t, const std::vector<std::string>& env = {}) {
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), env, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  // From the menu: choice 1, the number, Enter; waits for `answer`, then back to the menu.
  void SearchNumber(Terminal& t, const std::string& number, const std::string& answer) {
    t.Send("1");
    ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
    t.Send(number + "\r");
    ASSERT_TRUE(t.WaitForText(answer)) << t.Screen();
    ASSERT_TRUE(t.WaitForText(kPrompt));
    t.Send(" ");
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  // The terminal as the user had it: modes, primary screen, cursor shown.
  void ExpectGivenBack(const Terminal& t, const std::string& stty) {
    EXPECT_EQ(t.SttyState(), stty);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_EQ(t.Row(1).substr(0, 16), "$ earlier output");
  }

  DataDir data_;
};

}  // namespace dm::e2e

// The interactive program in a pseudo-terminal (the end-to-end harness):
// CPU while it waits, the writes and bytes of single frames (under strace),
// start-up to the first menu frame, the city list, listing-page latency and
// the peak memory of an interactive run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "measure.h"
#include "measure_parts.h"

namespace dm::bench {
namespace {

using e2e::Terminal;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
namespace keys = e2e::keys;

constexpr const char* kPrompt = "Press any key to continue";

bool MenuShown(const Terminal& t) {
  return t.Contains("9) Exit to DOS") && t.CharAt(t.rows(), 80) == 0xB0;
}

std::string Ms(double seconds) { return Fixed(seconds * 1000, 2) + " ms"; }

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool Start(Terminal& t, const std::vector<std::string>& args, const std::string& dir,
           const std::string& program = e2e::DialmapPath()) {
  std::string error;
  if (!t.Start(args, dir, {}, program, &error)) {
    Emit({"start " + program, "failed: " + error, "-", "NO"});
    return false;
  }
  return true;
}

// Leaves the area-code listing: keys until the menu is back.
void PageToMenu(Terminal& t) {
  for (int i = 0; i < 40 && !MenuShown(t); i++) {
    t.Send(" ");
    t.Settle(milliseconds(150));
  }
}

// CPU share of one core and wake-ups of a process left alone for `seconds`.
void Idle(const std::string& what, int pid, int seconds) {
  const double cpu0 = CpuSeconds(pid);
  const long wake0 =
      StatusField(pid, "voluntary_ctxt_switches") + StatusField(pid, "nonvoluntary_ctxt_switches");
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double cpu = CpuSeconds(pid) - cpu0;
  const long wakeups = StatusField(pid, "voluntary_ctxt_switches") +
                       StatusField(pid, "nonvoluntary_ctxt_switches") - wake0;
  const double share = cpu / seconds * 100;
  Emit({what + ", " + std::to_string(seconds) + " s (utime+stime)",
        Fixed(share, 2) + "% of a core, " + std::to_string(wakeups) + " wake-ups", "< 0.5%",
        YesNo(cpu >= 0 && share < 0.5)});
}

// At 25 rows and on the common 24-row terminal, whose session runs one row short.
void MeasureIdle(const Options& options, const std::string& dir) {
  for (const int rows : {25, 24}) {
    const std::string how = rows == 25 ? "" : " at 80 x 24";
    {
      Terminal t(rows, 80);
      if (!Start(t, {}, dir) || !t.WaitFor([&] { return MenuShown(t); })) return;
      t.Settle();
      Idle("idle: CPU at the menu" + how, t.pid(), options.idleSeconds);
    }
    {
      Terminal t(rows, 80);
      if (!Start(t, {"818"}, dir) || !t.WaitForText(kPrompt)) return;
      t.Settle();
      Idle("idle: CPU at the pager" + how, t.pid(), options.idleSeconds);
    }
  }
}

// One step of a traced session: keys in, a condition on the screen, then the
// terminal writes (from the strace log) and the bytes the terminal got.
struct Frame {
  size_t writes = 0;
  size_t bytes = 0;
  bool seen = false;
};

Frame Step(Terminal& t, const StraceLog& log, std::string_view keys,
           const std::function<bool()>& cond) {
  t.Settle();
  const size_t from = log.Count();
  t.Mark();
  t.Send(keys);
  Frame f;
  f.seen = t.WaitFor(cond);
  t.Settle(milliseconds(300));
  const auto lines = log.Lines();
  for (size_t i = from; i < lines.size(); i++) f.writes += IsTerminalWrite(lines[i]) ? 1 : 0;
  f.bytes = t.BytesSinceMark();
  return f;
}

void EmitFrame(const std::string& what, const Frame& f, size_t maxBytes) {
  const bool bytesOk = maxBytes == 0 || f.bytes < maxBytes;
  Emit({"frame: " + what,
        std::to_string(f.writes) + " write" + (f.writes == 1 ? "" : "s") + ", " +
            std::to_string(f.bytes) + " bytes" + (f.seen ? "" : " (screen not as expected)"),
        "<= 2 writes" + (maxBytes ? ", < " + std::to_string(maxBytes) + " bytes" : std::string()),
        YesNo(f.seen && f.writes <= 2 && bytesOk)});
}

void MeasureFrames(const std::string& dir) {
  const std::string logPath = dir + "/frames.log";
  StraceLog log(logPath);
  std::vector<std::string> args = StraceArgs(logPath, "trace=write,writev,pwrite64");
  args.push_back(e2e::DialmapPath());
  Terminal t;
  if (!Start(t, args, dir, kStrace)) return;
  Frame first;
  first.seen = t.WaitFor([&] { return MenuShown(t); });
  t.Settle(milliseconds(300));
  for (const auto& line : log.Lines()) first.writes += IsTerminalWrite(line) ? 1 : 0;
  first.bytes = t.TotalBytes();
  EmitFrame("the first menu (from exec)", first, 0);

  Step(t, log, "1", [&] { return t.Contains("Enter a number: "); });
  EmitFrame("one typed character in a line input",
            Step(t, log, "5", [&] { return t.CharAt(1, 17) == '5'; }), 64);
  EmitFrame("the menu again (Esc from the input)",
            Step(t, log, keys::kEsc, [&] { return MenuShown(t); }), 0);

  Step(t, log, "2", [&] { return t.Contains("Enter Area Code: "); });
  Step(t, log, "818\r", [&] { return t.Contains(kPrompt); });
  EmitFrame("a full page of the 818 listing (page 2)",
            Step(t, log, " ",
                 [&] {
                   return t.Row(1).compare(0, 7, " 258 - ") == 0 &&
                          t.Row(23).find(" 326 - ") != std::string::npos && t.Contains(kPrompt);
                 }),
            8192);
  PageToMenu(t);

  Step(t, log, "4", [&] { return t.Contains("Current foreground color:"); });
  const std::string before = t.Row(8);
  EmitFrame("right arrow on the colour screen",
            Step(t, log, keys::kRight, [&] { return t.Row(8) != before; }), 64);
  const std::string again = t.Row(8);
  EmitFrame("right arrow again (the row already cleared once)",
            Step(t, log, keys::kRight, [&] { return t.Row(8) != again; }), 64);
  const std::string marker = t.Row(4);
  EmitFrame("down arrow on the colour screen",
            Step(t, log, keys::kDown, [&] { return t.Row(11) != t.Row(8) || t.Row(4) != marker; }),
            64);
  Step(t, log, keys::kEsc, [&] { return MenuShown(t); });
  t.Send("9");
  t.WaitExit();
  unlink(logPath.c_str());
}

// The bytes the terminal gets after `keys` until `cond` holds and output settles.
size_t BytesAfter(Terminal& t, std::string_view keys, const std::function<bool()>& cond) {
  t.Settle();
  t.Mark();
  t.Send(keys);
  if (!t.WaitFor(cond)) return 0;
  t.Settle(milliseconds(300));
  return t.BytesSinceMark();
}

// Frames on the common 80 x 24 terminal, in colour and with NO_COLOR: the
// first menu and a full page of the 818 listing (22 rows of it).
void MeasureShortFrames(const std::string& dir) {
  for (const bool mono : {false, true}) {
    const std::string how = std::string(" at 80 x 24") + (mono ? ", NO_COLOR" : "");
    Terminal t(24, 80);
    std::string error;
    if (!t.Start({}, dir,
                 mono ? std::vector<std::string>{"NO_COLOR=1"} : std::vector<std::string>{},
                 e2e::DialmapPath(), &error)) {
      Emit({"start" + how, "failed: " + error, "-", "NO"});
      return;
    }
    const bool menu = t.WaitFor([&] { return MenuShown(t); });
    t.Settle(milliseconds(300));
    Emit({"frame: the first menu (from exec)" + how,
          std::to_string(t.TotalBytes()) + " bytes" + (menu ? "" : " (screen not as expected)"),
          "-", YesNo(menu)});
    BytesAfter(t, "2", [&] { return t.Contains("Enter Area Code: "); });
    BytesAfter(t, "818\r", [&] { return t.Contains(kPrompt); });
    // Page 2 goes on from the first page's last row: rows 1 to 22 hold 66 prefixes.
    const std::string next = " " + std::to_string(std::stoi(t.Row(22).substr(0, 4)) + 3) + " - ";
    const std::string last = " " + std::to_string(std::stoi(next) + 63) + " - ";
    const size_t page = BytesAfter(t, " ", [&] {
      return t.Row(1).compare(0, 7, next) == 0 && t.Row(22).compare(0, 7, last) == 0 &&
             t.Contains(kPrompt);
    });
    Emit({"frame: a full page of the 818 listing (page 2)" + how,
          page > 0 ? std::to_string(page) + " bytes" : "screen not as expected", "< 8192 bytes",
          YesNo(page > 0 && page < 8192)});
    PageToMenu(t);
    t.Send("9");
    t.WaitExit();
  }
}

// Exec to the first menu frame through the pty, beside a program that
// prints one word on the same path (fork, session, exec, the first output):
// what the harness itself costs. Interleaved, so that a slow moment of the
// machine hits both alike.
void StartupThroughPty(const Options& options, const std::string& dir) {
  std::vector<double> times, base;
  for (int i = 0; i < options.startRuns; i++) {
    {
      Terminal t;
      const auto start = Clock::now();
      if (!Start(t, {}, dir) || !t.WaitFor([&] { return MenuShown(t); })) return;
      times.push_back(Since(start));
      t.Send("9");
      t.WaitExit();
    }
    Terminal t;
    const auto start = Clock::now();
    if (!Start(t, {"ready"}, dir, "/bin/echo") || !t.WaitForText("ready")) return;
    base.push_back(Since(start));
    t.WaitExit();
  }
  const double menu = Median(times), echo = Median(base);
  Emit({"/bin/echo ready, exec to its word, pty (median of " + std::to_string(options.startRuns) +
            ")",
        Ms(echo), "-", "-"});
  Emit({"start-up: exec to the first menu frame, pty (median of " +
            std::to_string(options.startRuns) + ")",
        Ms(menu) + " = " + Fixed(menu / echo, 2) + "x /bin/echo", "<= 2x /bin/echo",
        YesNo(menu <= 2 * echo)});
}

// Listing pages and the city list without strace: latency from key to the
// complete frame, then the peak memory of the whole interactive run.
void MeasureInteractive(const std::string& dir) {
  Terminal t;
  if (!Start(t, {}, dir) || !t.WaitFor([&] { return MenuShown(t); })) return;
  t.Send("2");
  t.WaitForText("Enter Area Code: ");
  t.Send("818\r");
  t.WaitForText(kPrompt);
  t.Settle();
  std::vector<double> pages;
  for (int page = 2; page <= 8; page++) {
    const std::string top = t.Row(1), bottom = t.Row(23);
    const auto start = Clock::now();
    t.Send(" ");
    if (!t.WaitFor([&] { return t.Row(1) != top && t.Row(23) != bottom && t.Contains(kPrompt); }))
      break;
    pages.push_back(Since(start));
    t.Settle(milliseconds(100));
  }
  Emit({"area-code listing: key to the next full page, pty (median of " +
            std::to_string(pages.size()) + ")",
        Ms(Median(pages)), "-", "-"});
  PageToMenu(t);

  std::vector<double> lists;
  for (int i = 0; i < 10; i++) {
    t.Settle(milliseconds(100));
    const auto start = Clock::now();
    t.Send("6");
    if (!t.WaitFor([&] { return !MenuShown(t) && t.Contains(kPrompt); })) break;
    lists.push_back(Since(start));
    PageToMenu(t);
  }
  Emit({"city list (menu 6): key to its first page, pty (median of " +
            std::to_string(lists.size()) + ")",
        Ms(Median(lists)), "-", "-"});

  const long peak = StatusField(t.pid(), "VmHWM");
  Emit({"memory: peak RSS of an interactive run (VmHWM after listings)",
        std::to_string(peak) + " kB", "< 8192 kB", YesNo(peak > 0 && peak < 8192)});
  t.Send("9");
  t.WaitExit();
}

// The system calls of menu 6, from its key to the wait on the first page.
void MeasureCityListCalls(const std::string& dir) {
  const std::string logPath = dir + "/citylist.log";
  StraceLog log(logPath);
  std::vector<std::string> args = StraceArgs(logPath, "");
  args.push_back(e2e::DialmapPath());
  Terminal t;
  if (!Start(t, args, dir, kStrace) || !t.WaitFor([&] { return MenuShown(t); })) return;
  t.Settle(milliseconds(300));
  const size_t from = log.Count();
  t.Send("6");
  t.WaitFor([&] { return !MenuShown(t) && t.Contains(kPrompt); });
  t.Settle(milliseconds(300));
  const auto lines = log.Lines();
  std::map<std::string, int> files;
  int total = 0, onFiles = 0;
  for (size_t i = from; i < lines.size(); i++) {
    if (SyscallName(lines[i]).empty()) continue;
    total++;
    if (TouchesDataFile(lines[i])) {
      files[SyscallName(lines[i])]++;
      onFiles++;
    }
  }
  std::string text =
      std::to_string(total) + " in all; on the data files " + std::to_string(onFiles) + ":";
  for (const auto& [name, n] : files) text += " " + name + " " + std::to_string(n);
  Emit({"city list (menu 6): system calls, key to first page", text, "-", "-"});
  PageToMenu(t);
  t.Send("9");
  t.WaitExit();
  unlink(logPath.c_str());
}

// The system calls of a run through the pty from its exec to its first
// write to the terminal (the first frame, or a batch run's first page).
void MeasureCallsToFirstWrite(const std::string& dir, const std::string& what,
                              const std::vector<std::string>& dialmapArgs) {
  const std::string logPath = dir + "/firstframe.log";
  StraceLog log(logPath);
  std::vector<std::string> args = StraceArgs(logPath, "");
  args.push_back(e2e::DialmapPath());
  args.insert(args.end(), dialmapArgs.begin(), dialmapArgs.end());
  Terminal t;
  if (!Start(t, args, dir, kStrace)) return;
  t.WaitFor([&] {
    for (const auto& line : log.Lines()) {
      if (IsTerminalWrite(line)) return true;
    }
    return false;
  });
  std::map<std::string, int> counts;
  int total = 0;
  bool started = false;
  for (const auto& line : log.Lines()) {
    const std::string name = SyscallName(line);
    if (name == "execve") started = true;
    if (!started || name.empty()) continue;
    total++;
    counts[name]++;
    if (IsTerminalWrite(line)) break;
  }
  std::vector<std::pair<int, std::string>> most;
  for (const auto& [name, n] : counts) most.emplace_back(-n, name);
  std::sort(most.begin(), most.end());
  std::string text = std::to_string(total) + ":";
  for (size_t i = 0; i < most.size() && i < 8; i++) {
    text += " " + most[i].second + " " + std::to_string(-most[i].first);
  }
  Emit({what + ": system calls, exec to the first terminal write", text, "<= 120",
        YesNo(total > 0 && total <= 120)});
  t.Send(dialmapArgs.empty() ? "9" : "\x1b");
  t.WaitExit();
  unlink(logPath.c_str());
}

}  // namespace

void MeasureStartupCalls() {
  e2e::DataDir data;
  MeasureCallsToFirstWrite(data.path(), "menu", {});
  MeasureCallsToFirstWrite(data.path(), "batch run dialmap 818-555-1234 on the terminal",
                           {"818-555-1234"});
}

void MeasureTerminal(const Options& options) {
  e2e::DataDir data;
  MeasureIdle(options, data.path());
  MeasureFrames(data.path());
  MeasureShortFrames(data.path());
  StartupThroughPty(options, data.path());
  MeasureInteractive(data.path());
  MeasureCityListCalls(data.path());
  MeasureStartupCalls();
}

void MeasureStartup(const Options& options) {
  e2e::DataDir data;
  StartupThroughPty(options, data.path());
}

}  // namespace dm::bench

// Terminfo look-ups of the terminal console: the loaded description (libtinfo
// keeps it as the current terminal), its strings without padding, and the
// facts and mode sequences made of them.
#include "terminal/terminal_caps.h"

#include <term.h>  // last: it defines a macro for every capability name

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace dm {
namespace {

// A capability's text without its padding ("$<5>"): the frames go out in
// one write, and today's terminals need no delays.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; p++) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

constexpr int kNoTerminal = -1;

// LINES or COLUMNS as setupterm reads it: a whole number above 0 (in C's
// notation: 0x1C is 28), else 0.
int SizeFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (end == text || *end != '\0' || value <= 0 || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

// The type of the loaded description: asked again for the same type (the
// console choice, then the console), it is not read a second time.
std::string gLoadedType;

}  // namespace

bool LoadTerminalType(const char* term, std::string& error) {
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return false;
  }
  if (cur_term != nullptr && gLoadedType == term) return true;
  UnloadTerminalType();
  int found = 0;  // with a place for the result, setupterm prints nothing
  // No terminal descriptor: only the description is wanted. Given one,
  // setupterm reads the terminal's modes four times and its size, none of
  // which is used (the console reads both itself).
  if (setupterm(term, kNoTerminal, &found) != 0 || found != 1) {
    error = std::string("the terminal type \"") + term +
            "\" is unknown; set TERM to your terminal's type";
    return false;
  }
  gLoadedType = term;
  return true;
}

void UnloadTerminalType() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
  gLoadedType.clear();
}

std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return WithoutPadding(s);
}

std::string WithParams(const std::string& cap, int a, int b) {
  if (cap.empty()) return "";
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? WithoutPadding(s) : "";
}

void SizeOfTerminal(int toldRows, int toldCols, int& rows, int& cols) {
  // Loaded without a terminal, the type's lines and cols already hold LINES
  // and COLUMNS where those are set; what the terminal tells comes after
  // them and before the description, as setupterm on the terminal has it.
  const int typeRows = tigetnum("lines"), typeCols = tigetnum("cols");
  rows = toldRows > 0 && SizeFromEnvironment("LINES") == 0 ? toldRows
         : typeRows > 0                                    ? typeRows
                                                           : 24;
  cols = toldCols > 0 && SizeFromEnvironment("COLUMNS") == 0 ? toldCols
         : typeCols > 0                                      ? typeCols
                                                             : 80;
}

bool CanAddressCursor() { return !Capability("cup").empty(); }

bool CanDrawScreens() { return CanAddressCursor() && !Capability("clear").empty(); }

bool ReportsMouse() { return !Capability("kmous").empty(); }

TerminalFacts FactsOfTerminal(bool utf8, int rows, int cols, bool colors) {
  TerminalFacts f;
  const std::string setaf = Capability("setaf"), setab = Capability("setab");
  const int typeColors = tigetnum("colors");
  f.colors = colors && typeColors >= 8 && !setaf.empty() && !setab.empty() ? typeColors : 0;
  f.bold = Capability("bold");
  f.reverse = Capability("rev");
  // The combined SGR only where every sequence it replaces is the ANSI one.
  bool ansi = true;
  if (f.colors > 0) {
    ansi = WithParams(setaf, 1) == "\x1b[31m" && WithParams(setab, 1) == "\x1b[41m" &&
           WithParams(setaf, 7) == "\x1b[37m" && WithParams(setab, 7) == "\x1b[47m";
  }
  if (f.colors >= 16) {
    const std::string fg9 = WithParams(setaf, 9), bg9 = WithParams(setab, 9);
    if (fg9 == "\x1b[91m" && bg9 == "\x1b[101m") {
      f.bright = TerminalFacts::Bright::kAixterm;
    } else if (f.colors >= 256 && fg9 == "\x1b[38;5;9m" && bg9 == "\x1b[48;5;9m") {
      f.bright = TerminalFacts::Bright::kIndexed;
    } else {
      ansi = false;
    }
  }
  if (f.colors < 16 && f.bold != "\x1b[1m") ansi = false;
  if (f.colors == 0 && f.reverse != "\x1b[7m") ansi = false;
  f.ansiSgr = ansi;
  f.setFg = [setaf](int color) { return WithParams(setaf, color); };
  f.setBg = [setab](int color) { return WithParams(setab, color); };
  const std::string cup = Capability("cup"), cuf = Capability("cuf");
  f.moveTo = [cup](int row, int col) { return WithParams(cup, row, col); };
  if (!cuf.empty()) f.moveRight = [cuf](int n) { return WithParams(cuf, n); };
  const std::string ech = Capability("ech");
  if (!ech.empty()) f.eraseChars = [ech](int n) { return WithParams(ech, n); };
  f.clearToEnd = Capability("el");
  f.clearToBottom = Capability("ed");
  f.eraseInPen = Flag("bce");
  f.utf8 = utf8;
  f.narrow = [](char32_t cp) { return wcwidth(static_cast<wchar_t>(cp)) == 1; };
  f.autoMargins = Flag("am");
  f.wrapPending = Flag("xenl");
  f.termRows = rows;
  f.termCols = cols;
  f.clearScreen = Capability("clear");
  // A character put in before another: how the bottom-right cell is drawn
  // on a terminal that would scroll when it is written there.
  f.insertChar = Capability("ich1");
  if (f.insertChar.empty()) f.insertChar = WithParams(Capability("ich"), 1);
  if (f.insertChar.empty() && !Capability("smir").empty() && !Capability("rmir").empty()) {
    f.enterInsert = Capability("smir");
    f.exitInsert = Capability("rmir");
  }
  // Without colours no colours were changed, so none are reset (op).
  f.sgr0 = Capability("sgr0") + (f.colors > 0 ? Capability("op") : "");
  f.smacs = Capability("smacs");
  f.rmacs = Capability("rmacs");
  f.acsc = Capability("acsc");
  f.civis = Capability("civis");
  f.cnorm = Capability("cnorm");
  return f;
}

TerminalModes ModesOfTerminal(bool utf8, int rows, bool mouse, bool colors) {
  TerminalModes m;
  const std::string smcup = Capability("smcup"), rmcup = Capability("rmcup");
  m.enter = smcup + Capability("smkx") + (utf8 ? "" : Capability("enacs"));
  m.leave = Capability("sgr0") + (colors ? Capability("op") : "") +
            (utf8 ? "" : Capability("rmacs")) + Capability("cnorm") + Capability("rmkx");
  // Press and release reports (1000) in the SGR form (1006), whose
  // positions have no limit of 223 columns and whose release names the button.
  if (mouse) {
    m.enter += "\x1b[?1000h\x1b[?1006h";
    m.leave += "\x1b[?1006l\x1b[?1000l";
  }
  // Without an alternate screen the drawing stays; the shell goes on below
  // it, on a row of its own (the line feed scrolls the last row up).
  m.leave +=
      rmcup.empty() ? WithParams(Capability("cup"), rows > 0 ? rows - 1 : 0, 0) + "\r\n" : rmcup;
  return m;
}

}  // namespace dm

// Colour lines: PC colours turned into the terminal's ANSI colours, the same
// table and SGR parameters the frame encoder uses.
#include "terminal/colour_lines.h"

#include "terminal/frame_encoder.h"
#include "terminal/terminal_caps.h"
#include "text/cp437.h"

namespace dm {
namespace {

int AnsiOf(int pc) { return pc < 0 ? -1 : AnsiOfPcColor(pc & 15); }

}  // namespace

std::string EncodeColourLine(const ColourLine& line) {
  std::string out;
  int fg = -1;
  int bg = -1;
  for (const ColourCell& cell : line) {
    const int cellFg = AnsiOf(cell.fg);
    const int cellBg = AnsiOf(cell.bg);
    if (cellFg != fg || cellBg != bg) {
      // Lines are sent only where colours 8-15 go as 90-97/100-107.
      out += "\x1b[" + SgrColor(cellFg, false, TerminalFacts::Bright::kAixterm) + ";" +
             SgrColor(cellBg, true, TerminalFacts::Bright::kAixterm) + "m";
      fg = cellFg;
      bg = cellBg;
    }
    AppendUtf8(out, Cp437ToUnicode(cell.glyph));
  }
  // Back to the default colours before the line ends, so that no colour
  // spills into the rest of the row or the next one.
  if (fg != -1 || bg != -1) out += "\x1b[0m";
  return out;
}

bool TakesAnsiColourLines(const char* term) {
  std::string error;
  if (!LoadTerminalType(term, error)) return false;
  const TerminalFacts facts = FactsOfTerminal(true, 25, 80);
  UnloadTerminalType();
  return facts.ansiSgr && facts.colors >= 16 && facts.bright == TerminalFacts::Bright::kAixterm;
}

}  // namespace dm

/*
 * Turns one row of video memory into text in a single left-to-right pass, switching braces where
 * the highlight state flips and remembering how much of the result to keep.
 */
#include "support/marked_rows.h"

#include "screen/cell_writer.h"
#include "screen/program_state.h"

namespace dm::testing {

std::string Marked(const VideoMemory& video, int row) {
  const int normal = NormalAttr();
  const int highlight = HighlightAttr();
  std::string out;
  bool inHighlight = false;
  size_t lastKept = 0;  // the length of out up to the last cell that is not a normal space
  for (int col = 1; col <= kColumns; col++) {
    const uint16_t cell = video.at(row, col);
    const int attr = CellAttr(cell);
    const char ch = static_cast<char>(CellChar(cell));
    if ((attr == highlight) != inHighlight) {
      out += inHighlight ? '}' : '{';
      // The closing brace goes in ahead of the normal cell that ends the highlight, so it must
      // count as kept or the final resize would cut it.
      if (inHighlight) lastKept = out.size();
      inHighlight = !inHighlight;
    }
    out += (attr == normal || attr == highlight) ? ch : '?';
    if (!(attr == normal && (ch == ' ' || ch == '\0'))) lastKept = out.size();
  }
  if (inHighlight) {
    out += '}';
  } else {
    out.resize(lastKept);
  }
  return out;
}

std::string Marked(int row) { return Marked(program().video, row); }

}  // namespace dm::testing

// The boxed main menu and its dispatch.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Draws the menu and runs choices until the user leaves with 9 or Esc; then
// returns so that the caller can end the program.
void MainMenu(int16_t& lines);
// Waits for one key and carries out the choice. False when the choice was to leave.
bool MenuLoop();
// The choice ("1".."7", "9") whose line inside the box of the menu drawn on
// `lines` rows holds the 1-based cell (row, col); "" for any other cell.
std::string MenuChoiceAt(int lines, int row, int col);

}  // namespace dm

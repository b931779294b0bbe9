// The boxed main menu and its dispatch.
#pragma once

#include <cstdint>

namespace dm {

// Draws the menu and runs choices until the user leaves with 9 or Esc; then
// returns so that the caller can end the program.
void MainMenu(int16_t& lines);
// Waits for one key and carries out the choice. False when the choice was to leave.
bool MenuLoop();

}  // namespace dm

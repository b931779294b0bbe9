// The --map run mode: the picture of each map word written as text, no
// full screen and no wait, so that it stays in the terminal's scrollback.
#pragma once

#include <string>
#include <vector>

#include "screen/exit_status.h"

namespace dm {

enum class MapForm { kColour, kPlain };

// The colour form needs a terminal that shows colour and the block glyphs:
// stdout a terminal, no --plain, NO_COLOR unset or empty, a UTF-8 locale, and
// a TERM whose terminfo description takes the ANSI colour sequences of 16
// colours. Anything else gets the plain form.
MapForm ChooseMapForm(bool plainAsked, bool stdoutIsTerminal, const char* noColor, const char* term,
                      bool utf8Locale);
// The map word of a --map argument: UTF-8 to CP437, a-z upper-cased, "_"
// for a space, as a command word reaches the classifier.
std::string MapWord(const std::string& argument);
// The picture of every word, or its error line, as UTF-8 text, each followed
// by an empty line. status is the worst of the words' (QueryStatus): an error
// line is kNotFound, or kTrouble for a data file that could not be read; a
// picture with no prefix assigned or marked is kNotFound too.
std::string DrawMaps(const std::vector<std::string>& words, MapForm form, int highlightColor,
                     ExitStatus& status);
// The --map run: the pictures of the arguments (as given, UTF-8) on stdout
// in the form the output can show. Returns the exit status of DrawMaps, or
// kTrouble when the output could not be written.
int RunMaps(const std::vector<std::string>& arguments, bool plainAsked, int highlightColor);

}  // namespace dm

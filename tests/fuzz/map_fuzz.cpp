// Fuzz target for the --map pictures on data files of any length and content
// and any map word. The text written must be the picture or the error line
// and nothing a terminal would take as a command: UTF-8 with no control byte
// but the line end and, in the colour form only, SGR sequences; no line wider
// than 80 columns. An area code's picture is read back against the bytes of
// the files: every prefix in the class of its city. The files stay as they
// were and nothing is left open.
//
// Input: byte 0 the kinds of the two files (bits 0-1 city file, 2-3 prefix
// file: 0 missing, 2 a directory, else a regular file), bit 4 the colour
// form, bits 5-7 the word (0-6 the area code of that index, 7 the text);
// bytes 1-2 the prefix file's length, 3-4 the city file's; 5 the highlight
// colour; 6-7 the length of the text; then the text; the rest is cycled to
// fill both files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_support.h"
#include "lookup/area_map.h"
#include "lookup/map_picture.h"
#include "shell/map_run.h"
#include "text/cp437.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::ExpectedCityField;
using dm::fuzz::Kind;

dm::MapInk ExpectedInk(const std::string& prefix, const std::string& city, int area, int p) {
  const size_t at = static_cast<size_t>(dm::PrefixPosition(area, p) - 1);
  const int n = at < prefix.size() ? static_cast<unsigned char>(prefix[at]) : 0;
  const std::string field = ExpectedCityField(city, n);
  if (dm::WithoutTrailingSpaces(field).empty()) return dm::MapInk::kDim;
  switch (dm::CallClassOf(field)) {
    case dm::CallClass::kLocal:
      return dm::MapInk::kLocal;
    case dm::CallClass::kZone2:
      return dm::MapInk::kZone2;
    case dm::CallClass::kToll:
      return dm::MapInk::kToll;
    case dm::CallClass::kLongDistance:
      return dm::MapInk::kLd;
    case dm::CallClass::kNone:
      break;
  }
  return dm::MapInk::kDim;
}

// Every line of `text`: valid UTF-8, at most `width` characters shown, no
// control byte but SGR sequences (colour form only) and the line ends.
void CheckText(const std::string& text, bool colour, size_t width) {
  Check(!text.empty() && text.back() == '\n');
  size_t i = 0;
  size_t shown = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      shown = 0;
      i++;
      continue;
    }
    if (c == 0x1b) {
      Check(colour && i + 1 < text.size() && text[i + 1] == '[');
      i += 2;
      while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) i++;
      Check(i < text.size() && text[i] == 'm');
      i++;
      continue;
    }
    char32_t cp = 0;
    const int n = dm::DecodeUtf8(std::string_view(text).substr(i), cp);
    Check(n > 0);
    Check(cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0));
    i += static_cast<size_t>(n);
    Check(++shown <= width);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  dm::fuzz::EnterScratchDir();
  const bool colour = (data[0] >> 4) & 1u;
  const int which = data[0] >> 5;
  const size_t prefixLength = static_cast<size_t>(data[1] | (data[2] << 8)) % 5800;
  const size_t cityLength = static_cast<size_t>(data[3] | (data[4] << 8)) % 3400;
  const int highlight = data[5];
  const auto [text, rest] = dm::fuzz::SplitAfterHead(data, size);

  const dm::fuzz::DataFiles files =
      dm::fuzz::PlaceDataFiles(data[0], prefixLength, cityLength, rest);

  static const char* const kCodes[7] = {"818", "213", "714", "619", "805", "602", "310"};
  const std::string word = which < 7 ? std::string(kCodes[which]) : text;
  const dm::MapForm form = colour ? dm::MapForm::kColour : dm::MapForm::kPlain;
  dm::MapPicture picture;
  dm::MapFailure failure;
  dm::QueryStatus query;
  const bool drawn = dm::MapOfWord(word, picture, failure, &query);
  dm::ExitStatus status = dm::ExitStatus::kOk;
  const std::string written = dm::DrawMaps({word}, form, highlight, status);
  Check(status == query.Status());
  Check(drawn || status != dm::ExitStatus::kOk);
  CheckText(written, colour, drawn ? 80 : written.size());
  if (drawn) {
    int counted = 0;
    for (const dm::MapLegendEntry& entry : picture.legend) {
      counted += dm::CountInk(picture, entry.ink);
    }
    Check(counted == dm::kMapPrefixes);
  } else {
    const std::string head = dm::Cp437ToUtf8(failure.subject + " - ERROR: ");
    Check(colour || written == head + dm::Cp437ToUtf8(failure.message) + "\n\n");
  }
  const bool readable = files.cityKind == Kind::kRegular && files.prefixKind == Kind::kRegular;
  if (which < 7 && readable) {
    Check(drawn);
    for (int p = 201; p <= 999; p++) {
      Check(dm::InkOf(picture, p) == ExpectedInk(files.prefix, files.city, which + 1, p));
    }
  }

  dm::fuzz::CheckDataFilesUntouched(files);
  return 0;
}

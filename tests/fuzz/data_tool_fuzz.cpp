// Fuzz target for the data tool's text form, the one input it takes from
// outside. Any three CSV texts either build a pair of images or are refused
// with messages; what is built dumps to text and builds back to the same
// bytes. And any pair of images that can be dumped builds back unchanged:
// a dump writes no text that the build refuses or builds into something
// else. Sound images can always be dumped, also after the editor's
// un-assigning of a prefix.
//
// Input: byte 0 bit 0 picks the direction. Text first: the rest is
// cities.csv, prefixes.csv and settings.csv, separated by NUL bytes. Images
// first: a sound pair, cut to the city file length of bytes 1-2, then
// changed by the rest taken as (position low, position high, byte) triples
// over both files end to end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_check.h"
#include "fuzz_support.h"
#include "text_form.h"

namespace {

using dm::fuzz::Check;
using dm::tool::DataImages;

using Files = std::vector<std::pair<std::string, std::string>>;

void WriteCsv(const Files& files) {
  for (const auto& [name, text] : files) dm::fuzz::WriteFile(name.c_str(), text);
}

bool Build(DataImages& images) {
  std::vector<std::string> errors;
  const bool ok = dm::tool::BuildFromText(".", images, errors);
  Check(ok == errors.empty());  // a refusal always says why
  return ok;
}

// Dumps images; when they can be dumped, the text builds the same bytes
// again, and only images that break the rules are refused, with messages.
void CheckRoundTrip(const DataImages& images) {
  const bool sound = dm::tool::CheckImages(images).empty();
  Files files;
  std::vector<std::string> errors;
  if (!dm::tool::DumpToText(images, files, errors)) {
    Check(!errors.empty() && !sound);
    return;
  }
  WriteCsv(files);
  DataImages again;
  Check(Build(again));
  Check(again.prefixFile == images.prefixFile);
  Check(again.cityFile == images.cityFile);
}

// The prefix editor un-assigns a prefix by pointing it at the first blank
// record: that keeps a sound pair sound (whatever the record's area code),
// and the pair still comes back from its text.
void CheckUnassigning(DataImages images, int area, int prefix) {
  if (!dm::tool::CheckImages(images).empty()) return;
  const std::string blank(16, ' ');
  for (size_t n = 1; n <= 199 && n * 16 <= images.cityFile.size(); n++) {
    if (images.cityFile.compare((n - 1) * 16, 16, blank) != 0) continue;
    images.prefixFile[static_cast<size_t>(800 * (area - 1) + prefix - 201)] = static_cast<char>(n);
    Check(dm::tool::CheckImages(images).empty());
    CheckRoundTrip(images);
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  dm::fuzz::EnterScratchDir();
  if ((data[0] & 1) == 0) {
    std::string texts[3];
    size_t k = 0;
    for (size_t i = 1; i < size; i++) {
      if (data[i] == 0 && k < 2) {
        k++;
      } else {
        texts[k] += static_cast<char>(data[i]);
      }
    }
    WriteCsv({{dm::tool::kCitiesCsv, texts[0]},
              {dm::tool::kPrefixesCsv, texts[1]},
              {dm::tool::kSettingsCsv, texts[2]}});
    DataImages images;
    if (!Build(images)) return 0;
    // What the text form builds is a pair of files of the right sizes.
    Check(images.prefixFile.size() == 5604);
    Check(images.cityFile.size() % 16 == 0 && images.cityFile.size() <= 199 * 16);
    CheckRoundTrip(images);
    return 0;
  }
  DataImages images;
  images.prefixFile = dm::fuzz::SamplePrefixFile();
  images.cityFile = dm::fuzz::SampleCityFile();
  images.cityFile.resize(static_cast<size_t>(data[1] | (data[2] << 8)) % 3400, ' ');
  for (size_t i = 3; i + 2 < size; i += 3) {
    const size_t at = static_cast<size_t>(data[i] | (data[i + 1] << 8)) % 9000;
    std::string& file = at < 5604 ? images.prefixFile : images.cityFile;
    const size_t offset = at < 5604 ? at : at - 5604;
    if (offset < file.size()) file[offset] = static_cast<char>(data[i + 2]);
  }
  CheckRoundTrip(images);
  CheckUnassigning(images, 1 + data[1] % 7, 201 + data[2] % 799);
  return 0;
}

// dialmap-data: builds dialmap.dat and dmcity.dat from their text form,
// dumps them back to text, and checks a pair of data files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/prefix_file.h"
#include "data_check.h"
#include "data_files.h"
#include "text_form.h"

namespace {

using dm::tool::DataImages;

constexpr const char* kUsage =
    "Usage: dialmap-data build CSVDIR OUTDIR\n"
    "       dialmap-data dump DATADIR CSVDIR\n"
    "       dialmap-data check DATADIR\n"
    "\n"
    "build  writes OUTDIR/dialmap.dat and OUTDIR/dmcity.dat from CSVDIR/cities.csv\n"
    "       (number,name), CSVDIR/prefixes.csv (area,prefix,city) and\n"
    "       CSVDIR/settings.csv (highlight,foreground,background,lines).\n"
    "       Nothing is written when any line is wrong.\n"
    "dump   writes the three CSV files of DATADIR's data files into CSVDIR;\n"
    "       building them again gives the same bytes.\n"
    "check  reports everything in DATADIR's data files that breaks their formats\n"
    "       or the numbering of the cities.\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a problem found, 2 wrong usage.\n";

void PrintAll(const std::vector<std::string>& messages) {
  // A badly broken file may break every byte: the first hundred tell enough.
  const size_t shown = messages.size() < 100 ? messages.size() : 100;
  for (size_t i = 0; i < shown; i++) std::fprintf(stderr, "%s\n", messages[i].c_str());
  if (shown < messages.size()) std::fprintf(stderr, "... and %zu more\n", messages.size() - shown);
}

int Build(const std::string& csvDir, const std::string& outDir) {
  DataImages images;
  std::vector<std::string> errors;
  if (!dm::tool::BuildFromText(csvDir, images, errors)) {
    PrintAll(errors);
    std::fprintf(stderr, "dialmap-data: nothing written\n");
    return 1;
  }
  std::string error;
  if (!dm::tool::WriteFilesInto(outDir,
                                {{dm::kPrefixFileName, images.prefixFile},
                                 {dm::kCityFileName, images.cityFile}},
                                error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Dump(const std::string& dataDir, const std::string& csvDir) {
  DataImages images;
  std::string error;
  if (!dm::tool::ReadDataFiles(dataDir, images, error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> errors;
  if (!dm::tool::DumpToText(images, files, errors)) {
    PrintAll(errors);
    std::fprintf(stderr, "dialmap-data: nothing written\n");
    return 1;
  }
  if (!dm::tool::WriteFilesInto(csvDir, files, error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Check(const std::string& dataDir) {
  DataImages images;
  std::string error;
  if (!dm::tool::ReadDataFiles(dataDir, images, error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> problems = dm::tool::CheckImages(images);
  if (!problems.empty()) {
    PrintAll(problems);
    std::fprintf(stderr, "dialmap-data: %zu problem%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", dataDir.c_str());
    return 1;
  }
  int assigned = 0;
  for (size_t i = 0; i < 5600; i++) assigned += images.prefixFile[i] != 0;
  std::printf("%s: sound, %zu city records, %d prefixes assigned\n", dataDir.c_str(),
              images.cityFile.size() / 16, assigned);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() == 3 && args[0] == "dump") return Dump(args[1], args[2]);
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  std::fputs(kUsage, stderr);
  return 2;
}

// Small helpers shared by the fuzz targets: a failed check aborts (libFuzzer
// keeps the input), and a scratch directory, made once per process and made
// the current directory, holds the data files a target writes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/file_routines.h"

namespace dm::fuzz {

// Says which check failed (the caller's file and line), then aborts.
inline void Check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "check failed at %s:%d\n", file, line);
  std::abort();
}

// Removes name whether it is a file or an empty directory.
inline void RemoveEntry(const char* name) {
  if (unlink(name) != 0) rmdir(name);
}

// Makes a fresh directory under TMPDIR (or /tmp) and enters it, once; it is
// removed with the files the targets write when the process exits normally. The data
// files are opened by their bare names, so they live there.
inline void EnterScratchDir() {
  static std::string path;
  if (!path.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dialmap-fuzz-XXXXXX";
  Check(mkdtemp(path.data()) != nullptr);
  Check(chdir(path.c_str()) == 0);
  std::atexit([] {
    for (const char* name :
         {"dialmap.dat", "dmcity.dat", "cities.csv", "prefixes.csv", "settings.csv"}) {
      RemoveEntry(name);
    }
    if (chdir("/") == 0) rmdir(path.c_str());
  });
}

// name := exactly `bytes` (an existing file or directory of that name is replaced).
inline void WriteFile(const char* name, const std::string& bytes) {
  RemoveEntry(name);
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    Check(n > 0);
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// name := an empty directory.
inline void MakeDirectory(const char* name) {
  RemoveEntry(name);
  Check(mkdir(name, 0755) == 0);
}

// The bytes of name, or "" when it cannot be read.
inline std::string ReadFile(const char* name) {
  std::string bytes;
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

}  // namespace dm::fuzz

namespace dm::fuzz {

// A well-formed prefix file: every area code's prefixes spread over a few
// cities of its own number range (every fourth prefix unassigned), and the
// settings 14, 7, 1, 25.
inline std::string SamplePrefixFile() {
  static const std::vector<std::vector<int>> kCities = {
      {1, 2, 3}, {34}, {67}, {125}, {167}, {192}, {27, 52}};  // by area-code index 1..7
  std::string file(5604, '\0');
  for (size_t a = 0; a < kCities.size(); a++) {
    for (int p = 201; p <= 999; p++) {
      if (p % 4 == 0) continue;
      file[a * 800 + static_cast<size_t>(p - 201)] =
          static_cast<char>(kCities[a][static_cast<size_t>(p) % kCities[a].size()]);
    }
  }
  file[5600] = 14;
  file[5601] = 7;
  file[5602] = 1;
  file[5603] = 25;
  return file;
}

// A city file of 199 records naming the cities SamplePrefixFile uses, the
// rest blank.
inline std::string SampleCityFile() {
  static const std::vector<std::pair<int, const char*>> kNames = {
      {1, "BURBANK"},        {2, "Glendale"},          {3, "VAN NUYS"}, {27, "SANTA MONICA"},
      {34, "LOS ANGELES 5"}, {52, "WEST LOS ANGELES"}, {67, "ANAHEIM"}, {125, "SAN DIEGO"},
      {167, "OXNARD"},       {192, "PHOENIX"}};
  std::string file(199 * 16, ' ');
  for (const auto& [n, name] : kNames) {
    const std::string text(name);
    file.replace(static_cast<size_t>(n - 1) * 16, text.size(), text);
  }
  return file;
}

// How a fuzz input puts a data file in place: missing, a directory, a FIFO,
// or a file.
enum class Kind { kMissing, kDirectory, kFifo, kRegular };

// 0 missing, 1 a regular file, 2 a directory, 3 a FIFO.
inline Kind KindOf(unsigned bits) {
  static constexpr Kind kKinds[4] = {Kind::kMissing, Kind::kRegular, Kind::kDirectory, Kind::kFifo};
  return kKinds[bits & 3u];
}

// `length` bytes of `source` repeated from `shift` on (zeros for an empty source).
inline std::string Cycle(const std::string& source, size_t length, size_t shift) {
  std::string bytes(length, '\0');
  if (!source.empty()) {
    for (size_t i = 0; i < length; i++) bytes[i] = source[(i + shift) % source.size()];
  }
  return bytes;
}

inline void Place(const char* name, Kind kind, const std::string& bytes) {
  if (kind == Kind::kMissing) {
    RemoveEntry(name);
  } else if (kind == Kind::kDirectory) {
    MakeDirectory(name);
  } else if (kind == Kind::kFifo) {
    RemoveEntry(name);
    Check(mkfifo(name, 0644) == 0);
  } else {
    WriteFile(name, bytes);
  }
}

// The file can be opened for writing with deny-all: nothing holds it open.
inline void CheckNothingHeld(const char* name) {
  int16_t handle = 0, error = 0;
  DosOpen(name, kAccessReadWrite, kShareDenyAll, handle, error);
  Check(error == 0 && handle > 0);
  DosClose(handle);
}

// Enters the scratch directory and writes the sample data files there, once
// per process; the targets that read them compare them afterwards.
inline void EnterSampleDataDir() {
  EnterScratchDir();
  static const bool written = [] {
    WriteFile(kPrefixFileName, SamplePrefixFile());
    WriteFile(kCityFileName, SampleCityFile());
    return true;
  }();
  (void)written;
}

// The program arguments of a fuzz input: the bytes after the first, split at
// every NUL byte.
inline std::vector<std::string> ArgumentsAfterFirstByte(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 1; i < size; i++) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  return args;
}

// Record n of a city file image as the readers must see it: its bytes,
// spaces where the file ends (all spaces for n below 1).
inline std::string ExpectedCityField(const std::string& file, int n) {
  std::string field(kCityRecordSize, ' ');
  if (n < 1) return field;
  const size_t start = static_cast<size_t>(n - 1) * kCityRecordSize;
  for (size_t i = 0; i < field.size() && start + i < file.size(); i++) field[i] = file[start + i];
  return field;
}

// An input laid out as an 8-byte head whose bytes 6-7 (little-endian) ask
// for the length of the text after it: that text, cut to what there is, and
// the bytes after it.
struct TextAndRest {
  std::string text, rest;
};
inline TextAndRest SplitAfterHead(const uint8_t* data, size_t size) {
  const size_t wanted = static_cast<size_t>(data[6] | (data[7] << 8));
  const size_t length = wanted < size - 8 ? wanted : size - 8;
  return {std::string(reinterpret_cast<const char*>(data + 8), length),
          std::string(reinterpret_cast<const char*>(data + 8 + length), size - 8 - length)};
}

// The two data files of a fuzz input, as placed.
struct DataFiles {
  Kind prefixKind, cityKind;
  std::string prefix, city;  // the bytes of each regular file
};

// Places both data files: kinds bits 0-1 the city file's kind, bits 2-3 the
// prefix file's (KindOf); `rest` cycled to the two lengths, the city file
// from its middle on.
inline DataFiles PlaceDataFiles(unsigned kinds, size_t prefixLength, size_t cityLength,
                                const std::string& rest) {
  DataFiles files{KindOf((kinds >> 2) & 3u), KindOf(kinds & 3u), Cycle(rest, prefixLength, 0),
                  Cycle(rest, cityLength, rest.size() / 2)};
  Place(kPrefixFileName, files.prefixKind, files.prefix);
  Place(kCityFileName, files.cityKind, files.city);
  return files;
}

// Each regular data file still holds its bytes, and nothing holds it open.
inline void CheckDataFilesUntouched(const DataFiles& files) {
  if (files.prefixKind == Kind::kRegular) {
    Check(ReadFile(kPrefixFileName) == files.prefix);
    CheckNothingHeld(kPrefixFileName);
  }
  if (files.cityKind == Kind::kRegular) {
    Check(ReadFile(kCityFileName) == files.city);
    CheckNothingHeld(kCityFileName);
  }
}

}  // namespace dm::fuzz

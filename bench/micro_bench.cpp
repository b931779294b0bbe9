// Micro-benchmarks of the program's own code: the classifier, the
// tokenizer, the flow printer filling a listing page into video memory, and
// presenting a full-screen change through the plain console. No file and no
// terminal is touched except /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "lookup/classify.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "terminal/consoles.h"
#include "terminal/plain_console.h"
#include "text/number_text.h"
#include "text/tokenizer.h"

namespace {

// Does nothing, and answers every wait for a key at once.
class NullConsole : public dm::Console {
 public:
  void SetRows(int) override {}
  int RowsAvailable() override { return dm::kMaxRows; }
  void SetColors(int, int) override {}
  void PlaceCursor(int, int) override {}
  void ShowCursor(bool) override {}
  void CursorPosition(int& row, int& col) override { row = col = 1; }
  void Present(const dm::VideoMemory&) override {}
  std::string PollKey() override { return "\r"; }
  void WaitForInput() override {}
  void Shutdown() override {}
};

void Reset(dm::Console& console) {
  dm::program() = dm::Program{};
  dm::program().console = &console;
}

const std::vector<std::string> kQueries = {"818-555-1234", "555-1234", "818-555",  "555",
                                           "818",          "BURBANK",  "VAN NUYS", "818-55",
                                           "12345",        "A1B2",     "999",      "213-201-0000"};

// One word per round, the words of every kind in turn.
void BM_ClassifyQuery(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dm::ClassifyQuery(kQueries[i]));
    i = i + 1 == kQueries.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_ClassifyQuery);

// A line of state.range(0) ten-digit numbers. The tokenizer changes its text
// in place, so each round copies the line first (a few hundred nanoseconds
// at 200 words; pausing the timer would cost more than that).
void BM_ParseCommandLine(benchmark::State& state) {
  std::string line;
  for (int i = 0; i < state.range(0); i++) {
    line += "  818-" + std::to_string(201 + i % 799) + "-1234";
  }
  dm::WordList words;
  for (auto _ : state) {
    std::string text = line;
    benchmark::DoNotOptimize(dm::ParseCommandLine(text, words));
  }
}
BENCHMARK(BM_ParseCommandLine)->Arg(1)->Arg(200);

// Every word of a command line of state.range(0) numbers: 100,000 words
// should cost ten times 10,000, the tokenizer going over the text once.
void BM_ForEachWord(benchmark::State& state) {
  std::string line;
  for (int i = 0; i < state.range(0); i++) {
    line += "  818-" + std::to_string(201 + i % 799) + "-1234";
  }
  for (auto _ : state) {
    size_t letters = 0;
    dm::ForEachWord(line, [&](const std::string& word) { letters += word.size(); });
    benchmark::DoNotOptimize(letters);
  }
}
BENCHMARK(BM_ForEachWord)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One page of the area-code listing as it prints: 69 entries of prefix and
// name at the column stops, ending in the page stop (answered at once) and
// its clear. The file reads are not part of it.
void BM_FlowPrintListingPage(benchmark::State& state) {
  NullConsole console;
  Reset(console);
  const dm::Settings& s = dm::settings();
  const std::string name = "BURBANK         ";
  for (auto _ : state) {
    for (int p = 201; p < 201 + 69; p++) {
      dm::FlowPrint(dm::IntToText(static_cast<int16_t>(p)) + " - ", s.highlightColor,
                    s.backgroundColor, 2);
      dm::FlowPrint(name, s.highlightColor, s.backgroundColor, 3);
    }
    benchmark::DoNotOptimize(dm::program().video.cells.data());
  }
}
BENCHMARK(BM_FlowPrintListingPage);

// Fills the screen as a listing page: three entries on each of rows 1-23.
void FillListingPage(int first) {
  const int attr = dm::HighlightAttr();
  for (int row = 1; row <= 23; row++) {
    for (int col : {1, 27, 55}) {
      dm::PutText(dm::IntToText(static_cast<int16_t>(first++)) + " - BURBANK         ", row, col,
                  attr);
    }
  }
  dm::PutText(dm::kPressAnyKey, 25, 28, dm::NormalAttr());
}

// A full-screen change presented through the plain console (batch output):
// the page as UTF-8 text, written to /dev/null.
void BM_PresentPlain(benchmark::State& state) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::unique_ptr<dm::Console> console = dm::OpenPlainConsole(null);
  Reset(*console);
  dm::VideoMemory pages[2];
  for (int i = 0; i < 2; i++) {
    dm::ClearScreen();
    FillListingPage(201 + 69 * i);
    pages[i] = dm::program().video;
  }
  int which = 0;
  for (auto _ : state) {
    dm::program().video = pages[which ^= 1];
    console->Present(dm::program().video);
    benchmark::DoNotOptimize(console->PollKey());  // the page goes out here
  }
  close(null);
}
BENCHMARK(BM_PresentPlain);

// The text of one full page alone, without the write.
void BM_PlainPage(benchmark::State& state) {
  NullConsole console;
  Reset(console);
  FillListingPage(201);
  for (auto _ : state) {
    int held = 0;
    benchmark::DoNotOptimize(dm::PlainPage(dm::program().video, dm::program().cursorRow, held));
  }
}
BENCHMARK(BM_PlainPage);

}  // namespace

BENCHMARK_MAIN();

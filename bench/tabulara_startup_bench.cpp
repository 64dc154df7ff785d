// The spreadsheet program's start-up: milliseconds from the process's start to the sheet's first
// paint, without a file and with a workbook package of 100,000 cells (10,000 rows x 10 columns,
// half numbers, half texts) that the benchmark writes first. The program runs on Qt's offscreen
// platform (unless QT_QPA_PLATFORM says otherwise) with a scratch settings folder; asked by
// TABULARA_REPORT_FIRST_PAINT, it prints the monotonic clock at its first paint and quits.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

extern char** environ;

namespace {

constexpr int32_t kRows = 10000;
constexpr int32_t kColumns = 10;

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A scratch folder for the workbook and the program's settings, made once.
const std::string& ScratchFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tabulara_startup_XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no scratch folder");
    return std::string(pattern);
  }();
  return folder;
}

const std::string& LargeWorkbook() {
  static const std::string path = [] {
    dxSpreadSheetRegisterXLSXFormats();
    TdxSpreadSheet book;
    dxSpreadSheetUpdate(book, [&] {
      auto* view = book.ActiveSheetAsTable();
      for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
          TdxSpreadSheetCell* cell = view->CreateCell(row, column);
          if (column % 2 == 0)
            cell->SetAsFloat(row * 0.5 + column);
          else
            cell->SetAsString(u"text " + platform::IntToStr(row % 1000));
        }
    });
    const std::string file = ScratchFolder() + "/large.xlsx";
    book.SaveToFile(platform::FromUtf8(file));
    return file;
  }();
  return path;
}

// Starts the program on AFile (none when empty) and returns the seconds until its first paint.
double TimeToFirstPaint(const std::string& AFile) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0) variables.emplace_back(*variable);
  }
  variables.emplace_back("TABULARA_REPORT_FIRST_PAINT=1");
  variables.emplace_back("XDG_CONFIG_HOME=" + ScratchFolder() + "/config");
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) variables.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = OFFICE_TABULARA;
  std::string file = AFile;
  std::vector<char*> argv{program.data()};
  if (!file.empty()) argv.push_back(file.data());
  argv.push_back(nullptr);

  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t child = 0;
  const int64_t start = MonotonicNanoseconds();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    throw std::runtime_error("the program did not start");
  }
  std::string text;
  char buffer[256];
  for (ssize_t read = 0; (read = ::read(output[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(read));
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const size_t at = text.find("first-paint ");
  if (at == std::string::npos) throw std::runtime_error("the program did not paint");
  const int64_t painted = std::stoll(text.substr(at + 12));
  return static_cast<double>(painted - start) / 1e9;
}

void Run(benchmark::State& AState, const std::string& AFile) {
  try {
    for (auto _ : AState) AState.SetIterationTime(TimeToFirstPaint(AFile));
  } catch (const std::exception& AError) {
    AState.SkipWithError(AError.what());
  }
}

void BM_StartWithoutFile(benchmark::State& AState) { Run(AState, std::string()); }

void BM_StartWithLargeWorkbook(benchmark::State& AState) {
  const std::string& file = LargeWorkbook();
  Run(AState, file);
}

BENCHMARK(BM_StartWithoutFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartWithLargeWorkbook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

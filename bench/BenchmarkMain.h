#pragma once

#include <benchmark/benchmark.h>

#include "platform/graphics/Font.h"

// The entry of a benchmark whose runs measure text: the toolkit's application, made by the first
// measurement, goes before the process ends rather than at its exit.
inline int RunBenchmarksThenReleaseGui(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::ReleaseGuiApplication();
  return 0;
}

// Reading commands on the mixed workload of bench/mix.py (100,000 primitives with their colour
// and fill changes): parse_command alone, and parse_command with the store's add.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "script/syntax.h"

namespace {

// The workload's command lines (without line ends), made once.
const std::vector<std::string>& workload() {
  static std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    std::string path = "/tmp/canvora_bench_mix.vgx";
    std::string command =
        std::string("python3 ") + CANVORA_SHARED_DIR + "/bench/mix.py 100000 " + path;
    if (std::system(command.c_str()) != 0) return out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      out.push_back(line);
    }
    std::remove(path.c_str());
    return out;
  }();
  return lines;
}

// Reports commands per second ("items_per_second") and seconds per command ("per_command").
void parse_only(benchmark::State& state) {
  const std::vector<std::string>& lines = workload();
  if (lines.empty()) {
    state.SkipWithError("could not make the workload with bench/mix.py");
    return;
  }
  static ParsedCommand parsed;
  int64_t commands = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const char* pos = line.c_str() + 1;
      while (*pos && parse_command(pos, &parsed) >= 0) {
        benchmark::DoNotOptimize(parsed.values[0]);
        pos = parsed.next;
        ++commands;
      }
    }
  }
  state.SetItemsProcessed(commands);
  state.counters["per_command"] = benchmark::Counter(
      static_cast<double>(commands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(parse_only)->Unit(benchmark::kMillisecond);

void parse_and_store(benchmark::State& state) {
  const std::vector<std::string>& lines = workload();
  if (lines.empty()) {
    state.SkipWithError("could not make the workload with bench/mix.py");
    return;
  }
  static ParsedCommand parsed;
  int64_t commands = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const char* pos = line.c_str() + 1;
      while (*pos && parse_command(pos, &parsed) >= 0) {
        scene_add_values(parsed.kind, parsed.count, parsed.values);
        pos = parsed.next;
        ++commands;
      }
    }
    state.PauseTiming();
    scene_clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(commands);
}
BENCHMARK(parse_and_store)->Unit(benchmark::kMillisecond);

}  // namespace

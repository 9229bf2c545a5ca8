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

// The workload, or null after marking the benchmark as skipped.
const std::vector<std::string>* workload_for(benchmark::State& state) {
  const std::vector<std::string>& lines = workload();
  if (!lines.empty()) return &lines;
  state.SkipWithError("could not make the workload with bench/mix.py");
  return nullptr;
}

// Reads every command of lines, adding each to the scene when store is 1; returns how many.
int64_t read_commands(const std::vector<std::string>& lines, int store) {
  static ParsedCommand parsed;
  int64_t commands = 0;
  for (const std::string& line : lines) {
    const char* pos = line.c_str() + 1;
    while (*pos && parse_command(pos, &parsed) >= 0) {
      if (store) scene_add_values(parsed.kind, parsed.count, parsed.values);
      pos = parsed.next;
      ++commands;
    }
  }
  return commands;
}

// Reports commands per second ("items_per_second") and seconds per command ("per_command").
void parse_only(benchmark::State& state) {
  const std::vector<std::string>* lines = workload_for(state);
  if (!lines) return;
  int64_t commands = 0;
  for (auto _ : state) commands += read_commands(*lines, 0);
  state.SetItemsProcessed(commands);
  state.counters["per_command"] = benchmark::Counter(
      static_cast<double>(commands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(parse_only)->Unit(benchmark::kMillisecond);

void parse_and_store(benchmark::State& state) {
  const std::vector<std::string>* lines = workload_for(state);
  if (!lines) return;
  int64_t commands = 0;
  for (auto _ : state) {
    commands += read_commands(*lines, 1);
    state.PauseTiming();
    scene_clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(commands);
}
BENCHMARK(parse_and_store)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading whole scripts on one thread: a 100 MB script of the mixed workload of bench/mix.py
// (its output repeated), a script of 300 KB as real screens are at most, and the heap a scene of
// one million objects holds.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/scene.h"
#include "script/reader.h"

namespace {

constexpr size_t k_script_bytes = 100u * 1000u * 1000u;

// A script of whole lines, at most `bytes` bytes, made of copies of the mix.py workload; "" on
// failure.
std::string make_script(size_t bytes) {
  std::string piece_path = "/tmp/canvora_bench_reader_piece.vgx";
  std::string command =
      std::string("python3 ") + CANVORA_SHARED_DIR + "/bench/mix.py 100000 " + piece_path;
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(piece_path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::remove(piece_path.c_str());
  std::string piece = s.str();
  if (piece.empty()) return {};
  std::string whole;
  while (whole.size() < bytes) whole += piece;
  whole.resize(whole.rfind('\n', bytes) + 1);  // whole lines, at most bytes
  std::string path = "/tmp/canvora_bench_reader_" + std::to_string(bytes) + ".vgx";
  std::ofstream out(path, std::ios::binary);
  out << whole;
  return out ? path : std::string();
}

const std::string& script_300kb() {
  static std::string path = make_script(300u * 1000u);
  return path;
}

const std::string& script_100mb() {
  static std::string path = make_script(k_script_bytes);
  return path;
}

// About 1.2 million objects of the same workload.
const std::string& script_12mb() {
  static std::string path = make_script(12u * 1000u * 1000u);
  return path;
}

// Reads the script at path in every iteration, clearing the scene untimed after each.
void read_script_of(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("could not make the script with bench/mix.py");
    return;
  }
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  int64_t size = probe.tellg();
  uint32_t objects = 0;
  for (auto _ : state) {
    if (load_script_file(path.c_str()) != 1) state.SkipWithError("read failed");
    objects = Scene.count;
    state.PauseTiming();
    scene_clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["objects"] = objects;
}

void read_100mb_script(benchmark::State& state) { read_script_of(state, script_100mb()); }
// Wall-clock time, so that the system's work for the process (clearing its fresh pages) counts.
BENCHMARK(read_100mb_script)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Opening, reading and closing the whole file.
void read_300kb_script(benchmark::State& state) { read_script_of(state, script_300kb()); }
BENCHMARK(read_300kb_script)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes allocated: from the heap proper and as the general allocator's separate mappings.
size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Resident memory of the process, from the system's own count.
size_t resident_bytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// Heap in use by a scene of exactly one million objects read from the workload, and the
// resident memory it added.
void million_object_scene_memory(benchmark::State& state) {
  const std::string& path = script_12mb();
  if (path.empty()) {
    state.SkipWithError("could not make the script with bench/mix.py");
    return;
  }
  double held_mb = 0;
  double resident_mb = 0;
  for (auto _ : state) {
    scene_clear();
    malloc_trim(0);
    size_t before = heap_in_use();
    size_t resident_before = resident_bytes();
    load_script_file(path.c_str());
    while (Scene.count > 1000000) {
      object_free(static_cast<SceneObject*>(Scene.tail->payload));
      list_remove(&Scene, Scene.tail, 0);
    }
    held_mb = double(heap_in_use() - before) / (1024.0 * 1024.0);
    resident_mb = double(resident_bytes() - resident_before) / (1024.0 * 1024.0);
    state.counters["objects"] = Scene.count;
    scene_clear();
  }
  state.counters["held_MiB"] = held_mb;
  state.counters["resident_MiB"] = resident_mb;
}
BENCHMARK(million_object_scene_memory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The folders of src/ only look down: each #include "folder/..." names the file's own folder, a
// folder of a lower level, or a folder of its own level that does not include it back (directly
// or around a ring). src/README.md gives the same order and says why each exception is allowed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Folder {
  const char* name;
  int level;  // 0 at the bottom
};

constexpr Folder k_folders[] = {
    {"platform", 0}, {"util", 1},   {"scene", 2}, {"script", 2}, {"render", 3},
    {"elements", 3}, {"images", 3}, {"ui", 4},    {"tools", 4},  {"objedit", 4},
    {"styles", 4},   {"help", 4},   {"shell", 5}, {"apps", 6},
};

// Includes allowed although they go against the order.
struct Exception {
  const char* from;    // the including folder
  const char* header;  // the one header it may include
};

// The drawing state is the record at the bottom of render/: buttons, regions and icons set it
// while the renderer, which replays them, reads it. Its header and source include nothing above
// scene/, so no ring of includes runs through it.
constexpr Exception k_exceptions[] = {
    {"elements", "render/drawing_state.h"},
    {"images", "render/drawing_state.h"},
};

struct Include {
  std::string file;  // path below src/, for messages
  int line;
  std::string target;  // as written between the quotes
};

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }

int level_of(const std::string& folder) {
  for (const Folder& f : k_folders)
    if (folder == f.name) return f.level;
  return -1;
}

const Exception* exception_for(const std::string& from, const std::string& target) {
  for (const Exception& e : k_exceptions)
    if (from == e.from && target == e.header) return &e;
  return nullptr;
}

// The folders reachable from start along edges.
std::set<std::string> reachable(const std::map<std::string, std::set<std::string>>& edges,
                                const std::string& start) {
  std::set<std::string> seen;
  std::vector<std::string> todo{start};
  while (!todo.empty()) {
    std::string at = todo.back();
    todo.pop_back();
    auto it = edges.find(at);
    if (it == edges.end()) continue;
    for (const std::string& next : it->second)
      if (seen.insert(next).second) todo.push_back(next);
  }
  return seen;
}

// One line per fault: an include of a file outside the folders, an unknown folder, a climb, and
// each folder that a ring of includes within its level leads back to.
std::vector<std::string> layer_faults(const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> sideways;
  for (const Include& inc : includes) {
    const std::string where =
        inc.file + ":" + std::to_string(inc.line) + ": \"" + inc.target + "\"";
    const std::string from = folder_of(inc.file), to = folder_of(inc.target);
    if (level_of(from) < 0) {
      faults.push_back(inc.file + ": folder " + from + " has no place in the order");
      continue;
    }
    if (inc.target.find('/') == std::string::npos || level_of(to) < 0) {
      faults.push_back(where + " names no folder of src/");
      continue;
    }
    if (from == to || exception_for(from, inc.target)) continue;
    if (level_of(to) > level_of(from))
      faults.push_back(where + " climbs from " + from + " to " + to);
    else if (level_of(to) == level_of(from))
      sideways[from].insert(to);
  }
  for (const auto& [folder, targets] : sideways)
    if (reachable(sideways, folder).count(folder))
      faults.push_back("folder " + folder + " includes its own level in a ring back to itself");
  return faults;
}

const fs::path k_src = fs::path(CANVORA_TEST_DIR) / ".." / "src";

std::vector<Include> includes_of(const fs::path& file) {
  static const std::regex k_quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  const std::string rel = fs::relative(file, k_src).generic_string();
  for (int n = 1; std::getline(in, line); ++n)
    if (std::regex_search(line, m, k_quoted)) out.push_back({rel, n, m[1]});
  return out;
}

std::vector<Include> includes_of_src() {
  std::vector<Include> all;
  for (const auto& entry : fs::recursive_directory_iterator(k_src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::vector<Include> some = includes_of(entry.path());
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

TEST(IncludeLayers, EveryIncludeOfSrcLooksDown) {
  std::vector<Include> all = includes_of_src();
  ASSERT_GT(all.size(), 100u) << "src/ not found at " << k_src;
  for (const std::string& fault : layer_faults(all)) ADD_FAILURE() << fault;
}

TEST(IncludeLayers, EveryFolderOfSrcHasItsPlace) {
  for (const auto& entry : fs::directory_iterator(k_src)) {
    if (!entry.is_directory()) continue;
    EXPECT_GE(level_of(entry.path().filename().string()), 0) << entry.path();
  }
}

TEST(IncludeLayers, EachExceptionIsUsedAndItsHeaderLooksOnlyBelowItsLevel) {
  std::vector<Include> all = includes_of_src();
  for (const Exception& e : k_exceptions) {
    SCOPED_TRACE(std::string(e.from) + " -> " + e.header);
    int uses = 0;
    for (const Include& inc : all) uses += folder_of(inc.file) == e.from && inc.target == e.header;
    EXPECT_GT(uses, 0) << "the exception is no longer needed";
    // The header and its source may include each other and lower levels only.
    const std::string header = e.header;
    const std::string source = header.substr(0, header.size() - 2) + ".cpp";
    const int level = level_of(folder_of(header));
    for (const Include& inc : all) {
      if (inc.file != header && inc.file != source) continue;
      if (inc.target == header) continue;
      EXPECT_LT(level_of(folder_of(inc.target)), level) << inc.file << ":" << inc.line;
    }
  }
}

// The check itself, on made-up trees: each case must give exactly the fault listed.
TEST(IncludeLayers, TheCheckFindsClimbsRingsAndStrayNames) {
  struct Case {
    std::vector<Include> includes;
    std::vector<std::string> faults;
  } cases[] = {
      {{{"script/reader.cpp", 3, "ui/widget.h"}},
       {"script/reader.cpp:3: \"ui/widget.h\" climbs from script to ui"}},
      {{{"platform/a.cpp", 1, "util/utility.h"}},
       {"platform/a.cpp:1: \"util/utility.h\" climbs from platform to util"}},
      {{{"render/a.cpp", 1, "elements/b.h"}, {"elements/b.cpp", 2, "render/c.h"}},
       {"folder elements includes its own level in a ring back to itself",
        "folder render includes its own level in a ring back to itself"}},
      {{{"render/a.cpp", 1, "elements/b.h"},
        {"elements/b.cpp", 2, "images/c.h"},
        {"images/c.cpp", 3, "render/d.h"}},
       {"folder elements includes its own level in a ring back to itself",
        "folder images includes its own level in a ring back to itself",
        "folder render includes its own level in a ring back to itself"}},
      {{{"elements/b.cpp", 4, "render/renderer.h"}},
       {}},  // one direction within a level is allowed
      {{{"render/renderer.cpp", 1, "elements/b.h"},
        {"elements/b.cpp", 2, "render/drawing_state.h"}},
       {}},  // the listed exception closes no ring
      {{{"images/c.cpp", 5, "render/text_window.h"}, {"render/a.cpp", 1, "images/c.h"}},
       {"folder images includes its own level in a ring back to itself",
        "folder render includes its own level in a ring back to itself"}},  // only that header
      {{{"shell/a.cpp", 9, "a.h"}}, {"shell/a.cpp:9: \"a.h\" names no folder of src/"}},
      {{{"shell/a.cpp", 9, "gadgets/a.h"}},
       {"shell/a.cpp:9: \"gadgets/a.h\" names no folder of src/"}},
      {{{"gadgets/a.cpp", 1, "platform/graphics.h"}},
       {"gadgets/a.cpp: folder gadgets has no place in the order"}},
      {{{"apps/vgx/res.cpp", 1, "images/resource.h"}, {"ui/x.cpp", 1, "platform/graphics.h"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.includes.front().file + " -> " + c.includes.front().target);
    EXPECT_EQ(layer_faults(c.includes), c.faults);
  }
}

}  // namespace

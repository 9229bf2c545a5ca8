#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

struct ScratchDir {
  std::string root;  // empty when the folder could not be made

  ScratchDir() {
    char tmpl[] = "/tmp/canvora_test_XXXXXX";
    if (mkdtemp(tmpl)) root = tmpl;
  }
  ~ScratchDir() {
    if (!root.empty()) std::filesystem::remove_all(root);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes bytes to rel inside the folder, making the folders on the way; returns its path.
  std::string put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  // The bytes of rel inside the folder; empty when it cannot be read.
  std::string get(const std::string& rel) const {
    std::ifstream in(std::filesystem::path(root) / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace test_support

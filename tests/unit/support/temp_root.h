#pragma once
// A private, empty data root for one test, removed afterwards (shared by the test folders).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "store/files.h"

class TempRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "telmaro-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    store::setRoot(dir_);
    store::setDiskSyncs(false);  // nothing here outlives a power cut: counted, not waited for
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Raw bytes into a file of the root (folders created), bypassing the store.
  void put(std::string_view relative, std::string_view bytes) {
    const std::filesystem::path p = store::pathOf(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Raw bytes of a file of the root ("" when missing).
  std::string get(std::string_view relative) {
    std::ifstream in(store::pathOf(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(std::string_view relative) { return std::filesystem::exists(store::pathOf(relative)); }
  // Every file of the root with its bytes, by its path relative to the root: what a save that
  // fails must leave as it found.
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir_))
      if (f.is_regular_file()) {
        const std::string name = std::filesystem::relative(f.path(), dir_).generic_string();
        out[name] = get(name);
      }
    return out;
  }

  // The root made to hold exactly `state` again (what files() gave), every other file removed.
  void restore(const std::map<std::string, std::string>& state) {
    for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
    for (const auto& [name, bytes] : state) put(name, bytes);
  }

  std::filesystem::path dir_;
};

namespace store_test {
using TempRoot = ::TempRoot;
}  // namespace store_test

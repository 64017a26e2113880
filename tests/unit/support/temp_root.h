#pragma once
// A private, empty data root for one test, removed afterwards (shared by the test folders).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "store/files.h"

class TempRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("telmaro-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    store::setRoot(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Raw bytes into a file of the root (folders created).
  void put(const std::string& relative, const std::string& bytes) {
    auto p = store::pathOf(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string get(const std::string& relative) {
    return store::readFile(relative).value_or("<missing>");
  }
  bool exists(const std::string& relative) {
    return std::filesystem::exists(store::pathOf(relative));
  }
  std::filesystem::path dir_;
};

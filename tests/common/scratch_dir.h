// A fresh directory under the system's temporary one, removed with its contents.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

class ScratchDir {
 public:
  ScratchDir() {
#ifdef _WIN32
    // No mkdtemp: a new random name until one is made.
    for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() /
          ("orbivane-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(attempt));
      std::error_code error;
      if (std::filesystem::create_directory(p, error)) path_ = p.string();
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "orbivane-test-XXXXXX").string();
    path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
#endif
    EXPECT_FALSE(path_.empty());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  // Every file and directory below, relative to the directory.
  std::set<std::string> contents() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
      names.insert(std::filesystem::relative(entry.path(), path_).string());
    return names;
  }

 private:
  std::string path_;
};

// A folder of its own for each test (named after the process and the test, emptied when
// made), and the same folder as the game's data folder with its store opened there.
//
// Contract: call from SetUp; the caller removes the folder and closes the store in TearDown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/paths.h"
#include "platform/services/prefs_store.h"

namespace nimlet_test {

inline std::filesystem::path FreshTestDir(const std::string& prefix) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (prefix + "-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::filesystem::path OpenTestSaveDir(const std::string& prefix) {
  std::filesystem::path dir = FreshTestDir(prefix);
  platform::SetDataDir(dir);
  platform::PrefsStore::Open(dir / "prefs.sqlite");
  return dir;
}

}  // namespace nimlet_test

// Test support for the file layer: a scratch tree of DOS-style names
// mapped as drive Q:, and helpers to look at it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/environment.h"
#include "files/write_gate.h"
#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {

namespace fs = std::filesystem;

// The names of the entries of a directory, sorted.
inline std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A temporary tree mapped as drive Q:
//   Paf/Data/name2.dat, Paf/Data/INDIV2.DAT, Paf/Data/Notes/
//   Mixed/ABC.TXT, Mixed/Abc.txt, Mixed/abc.txt
//   Dup/ITEM (file), Dup/item/ (directory)
//   Plain/README
// Drive R: is unmapped, drive M: maps to a directory that does not exist.
class DosFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scratch.path;
    fs::create_directories(root / "Paf/Data/Notes");
    scratch.Write("Paf/Data/name2.dat", "names");
    scratch.Write("Paf/Data/INDIV2.DAT", "individuals");
    fs::create_directories(root / "Mixed");
    scratch.Write("Mixed/ABC.TXT", "upper");
    scratch.Write("Mixed/Abc.txt", "mixed");
    scratch.Write("Mixed/abc.txt", "lower");
    fs::create_directories(root / "Dup/item");
    scratch.Write("Dup/ITEM", "file");
    fs::create_directories(root / "Plain");
    scratch.Write("Plain/README", "plain");
    drives.directories['Q' - 'A'] = root.string();
    drives.directories['M' - 'A'] = (root / "NoSuchDir").string();
    noGuard.drives = drives;
    oldCwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(oldCwd);
  }

  std::string R(const std::string& rest) const { return (root / rest).string(); }

  ScratchDir scratch;
  fs::path root;
  fs::path oldCwd;
  DriveMap drives;   // Q: the tree, M: a missing directory, R: unmapped
  WriteGate noGuard;  // a write gate that guards nothing, on `drives`
};

}  // namespace brisvane

// Test support only (the program never uses it): a fresh host directory for
// one test, and whole-file reads of host files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace brisvane {

// The whole content of the host file at `path`, byte for byte; "" when it
// cannot be opened.
inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Gives the owner full access to `path` and, when it is a directory, to
// everything below it, so that it can be removed whatever a test did to its
// permissions. Never throws; what cannot be reached is passed over.
inline void RestoreOwnerAccess(const std::filesystem::path& path) noexcept {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (!fs::is_directory(fs::symlink_status(path, ignored))) return;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::directory_iterator entries(path, ignored);
  for (; !ignored && entries != fs::directory_iterator(); entries.increment(ignored)) {
    RestoreOwnerAccess(entries->path());
  }
}

// A new empty directory named brisvane-test-XXXXXX under $TMPDIR (or /tmp
// when that is unset or empty), removed with everything in it at the end of
// the value's scope. The constructor throws std::runtime_error when no
// directory can be made; the destructor never throws.
struct ScratchDir {
  std::string path;  // host path of the directory, without a trailing slash

  ScratchDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brisvane-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch directory " + pattern);
    }
    path = pattern;
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    RestoreOwnerAccess(path);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }

  // The host path of `name` (which may hold "/") inside the directory.
  std::string File(const std::string& name) const { return path + "/" + name; }

  // Writes `bytes` as the whole content of `name`, whose directory must
  // exist. Throws std::runtime_error when the file cannot be written.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + File(name));
  }

  // The whole content of `name`; "" when it cannot be opened.
  std::string Read(const std::string& name) const { return ReadHostFile(File(name)); }
};

}  // namespace brisvane

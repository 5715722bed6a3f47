// Fuzzing support (the program never uses it): a private scratch directory
// for the life of the fuzzing process, a PAF database written there from the
// input bytes, and key codes taken from the input bytes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"

namespace brisvane {

// The input bytes, taken from the front.
struct FuzzInput {
  const uint8_t* data;
  size_t size;

  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // The next `length` bytes (fewer at the end).
  std::string_view Take(size_t length) {
    if (length > size) length = size;
    std::string_view taken(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return taken;
  }
  std::string_view Rest() { return Take(size); }
};

// A directory of its own under $TMPDIR (or /tmp), made once per process and
// removed at its exit; the printer variable is cleared and the targets map
// no drive (an empty DriveMap), so nothing the input names reaches beyond
// it. The current
// directory becomes the scratch directory, so the corpus directories must be
// given to the fuzzer as absolute paths.
inline const std::string& FuzzDirectory() {
  static const std::string dir = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brisvane-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    unsetenv("BRISVANE_PRINTER");
    setenv("BRISVANE_TODAY", "03-09-1996", 1);
    std::filesystem::current_path(pattern);
    static std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern + "/";
  }();
  return dir;
}

inline void WriteFuzzFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Removes everything in `dir` but the entries named in `keep`.
inline void ClearDirectoryBut(const std::string& dir, std::initializer_list<const char*> keep) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = entry.path().filename().string();
    bool kept = false;
    for (const char* k : keep) kept = kept || name == k;
    if (!kept) std::filesystem::remove_all(entry.path(), ignored);
  }
}

// Writes the four data files of a database into `dir` from the input: three
// 16-bit lengths (low byte first) of INDIV2.DAT, MARR2.DAT and NAME2.DAT,
// those files' bytes, and NOTES2.DAT as the rest.
inline void WriteFuzzDatabase(const std::string& dir, FuzzInput& input) {
  size_t lengths[3];
  for (size_t& length : lengths) length = input.Byte() | (size_t(input.Byte()) << 8);
  WriteFuzzFile(dir + "INDIV2.DAT", input.Take(lengths[0]));
  WriteFuzzFile(dir + "MARR2.DAT", input.Take(lengths[1]));
  WriteFuzzFile(dir + "NAME2.DAT", input.Take(lengths[2]));
  WriteFuzzFile(dir + "NOTES2.DAT", input.Rest());
}

// The keys of a byte: most bytes are the character key of that code; the
// bytes from 0xF0 up are the extended keys that the menus and the search
// form know. The path separators and the drive colon are left out, so that
// no typed name leads out of the scratch directory.
inline void PushFuzzKey(Console& console, uint8_t byte) {
  static const KeyCode kExtended[] = {
      kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyF1, kKeyF2, kKeyHome, kKeyEnd,
      kKeyDel, kKeyIns, kKeyPageUp, kKeyPageDown, kKeyF3, kKeyF10, kKeyShiftTab, kKeyF4};
  if (byte >= 0xF0) {
    PushKey(console, kExtended[byte - 0xF0]);
  } else if (byte != '/' && byte != '\\' && byte != ':') {
    PushKey(console, byte);
  }
}

inline void PushFuzzKeys(Console& console, std::string_view bytes) {
  for (char c : bytes) PushFuzzKey(console, static_cast<uint8_t>(c));
}

}  // namespace brisvane

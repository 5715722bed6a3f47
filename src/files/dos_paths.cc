// DOS paths resolved on the host: drive mapping, names from code page 437 to
// UTF-8 and back, case-insensitive lookup one component at a time, and the
// quiet directory and file checks.
#include "files/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

#include "base/cp437.h"
#include "base/runerror.h"
#include "files/system_error.h"

namespace brisvane {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Whether two code page 437 name characters match ignoring case.
bool SameLetter(char a, char b) {
  return Cp437CaseFold(static_cast<uint8_t>(a)) == Cp437CaseFold(static_cast<uint8_t>(b));
}

// Whether the code page 437 names match ignoring case; with `anyForQuery`
// a '?' of `typed` matches any one character of `entry` (where a character
// the code page cannot show stands as '?').
bool NamesMatch(std::string_view typed, std::string_view entry, bool anyForQuery) {
  if (typed.size() != entry.size()) return false;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (anyForQuery && typed[i] == '?') continue;
    if (!SameLetter(typed[i], entry[i])) return false;
  }
  return true;
}

[[noreturn]] void Fail(int number, const std::string& what) {
  throw RunError{number, what};
}

// The host directory a drive letter maps to, or empty when it is unmapped.
const std::string& DriveDirectory(const DriveMap& drives, char letter) {
  return drives.directories[static_cast<size_t>(FoldAZ(letter) - 'A')];
}

// A DOS path taken apart: where it starts on the host and its names.
struct SplitPath {
  std::string base;                 // "" current directory, "/" or a drive dir
  bool rooted = false;              // ".." never climbs above `base`
  std::vector<std::string> names;   // after "." and ".." are applied
  bool trailingSeparator = false;
};

// Splits `dosPath`; throws RunError 68 for an unmapped drive.
SplitPath Split(const DriveMap& drives, std::string_view dosPath) {
  SplitPath split;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    split.base = DriveDirectory(drives, rest[0]);
    if (split.base.empty()) {
      Fail(kErrDeviceUnavailable,
           std::string("drive ") + FoldAZ(rest[0]) + ": is not mapped (set BRISVANE_DRIVE_" +
               FoldAZ(rest[0]) + " to its directory)");
    }
    split.rooted = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    split.base = "/";
    split.rooted = true;
  }
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(pos, end - pos);
    if (name == "..") {
      if (!split.names.empty() && split.names.back() != "..") {
        split.names.pop_back();
      } else if (!split.rooted) {
        split.names.emplace_back("..");
      }
    } else if (!name.empty() && name != ".") {
      split.names.emplace_back(name);
    }
    pos = end + 1;
  }
  split.trailingSeparator = !rest.empty() && IsSeparator(rest.back());
  return split;
}



// Every entry name of a host directory except "." and ".."; empty when it
// cannot be read.
std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(ListingPath(dir).c_str());
  if (handle == nullptr) return names;
  while (dirent* entry = readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(handle);
  return names;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The host name of `dir` that the code page 437 `name` finds: the name in
// its host spelling when it exists, else the first entry (in byte order)
// whose code page 437 form equals it ignoring case, else the first that
// matches it with each '?' taken for any one character; empty for none.
std::string FindName(const std::string& dir, const std::string& name) {
  const std::string spelled = DosNameToHost(name);
  if (EntryExists(JoinHostPath(dir, spelled))) return spelled;
  const bool hasQuery = name.find('?') != std::string::npos;
  std::string found, queried;
  for (const std::string& entry : ListDirectory(dir)) {
    const std::string shown = HostNameToDos(entry);
    if (NamesMatch(name, shown, false)) {
      if (found.empty() || entry < found) found = entry;
    } else if (hasQuery && NamesMatch(name, shown, true)) {
      if (queried.empty() || entry < queried) queried = entry;
    }
  }
  return found.empty() ? queried : found;
}

// The host path of a split DOS path, resolving each existing name.
std::string Resolve(const SplitPath& split) {
  std::string path = split.base;
  bool looking = true;
  for (const std::string& name : split.names) {
    std::string actual;
    if (looking && name != "..") actual = FindName(path, name);
    if (actual.empty()) {
      actual = DosNameToHost(name);
      if (name != "..") looking = false;
    }
    path = JoinHostPath(path, actual);
  }
  if (split.trailingSeparator && !split.names.empty()) path += "/";
  return path;
}


// Whether a directory answers a free-space query.
bool DriveAnswers(const std::string& dir) {
  struct statvfs vfs;
  return IsHostDirectory(dir) && statvfs(dir.c_str(), &vfs) == 0;
}

// DOS wild card match of code page 437 names, ignoring case: "?" one character, "*" any run; a
// pattern ending in ".*" also matches a name without an extension.
bool WildMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  if (p == pattern.size()) return true;
  return pattern.substr(p) == ".*" ||
         (pattern.substr(p) == "." && name.find('.') == std::string_view::npos);
}

bool HasWildCards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Whether an entry matching the last name of `dosPath` exists whose kind
// (directory or not) is `wantDirectory`.
bool SearchEntries(const DriveMap& drives, std::string_view dosPath, bool wantDirectory) {
  SplitPath split = Split(drives, dosPath);
  if (split.names.empty() || split.names.back() == "..") {
    return wantDirectory && IsHostDirectory(Resolve(split));
  }
  std::string pattern = split.names.back();
  split.names.pop_back();
  split.trailingSeparator = false;
  std::string dir = Resolve(split);
  if (!IsHostDirectory(dir)) return false;
  if (!HasWildCards(pattern)) {
    std::string actual = FindName(dir, pattern);
    if (actual.empty()) return false;
    if (IsHostDirectory(JoinHostPath(dir, actual)) == wantDirectory) return true;
    // The exact name was of the other kind; another spelling may fit.
  }
  for (const std::string& entry : ListDirectory(dir)) {
    if (!WildMatch(pattern, HostNameToDos(entry))) continue;
    if (IsHostDirectory(JoinHostPath(dir, entry)) == wantDirectory) return true;
  }
  return false;
}

}  // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The directory to list for `dir` ("" is the current directory).
std::string ListingPath(const std::string& dir) {
  return dir.empty() ? std::string(".") : dir;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(ListingPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory holding `hostPath` ("" for the current directory).
std::string ParentOf(const std::string& hostPath) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string HostPath(const DriveMap& drives, std::string_view dosPath) {
  return Resolve(Split(drives, dosPath));
}

std::string HostPathIn(const std::string& hostDirectory, std::string_view name) {
  std::string actual = FindName(hostDirectory, std::string(name));
  return JoinHostPath(hostDirectory, actual.empty() ? DosNameToHost(name) : actual);
}

std::string DosNameToHost(std::string_view name) { return Cp437ToUtf8(name); }

std::string HostNameToDos(std::string_view hostName) { return Utf8ToCp437(hostName); }

bool DirectoryExists(const DriveMap& drives, std::string_view dosPath) {
  try {
    if (dosPath.empty()) return false;
    if (dosPath.size() == 1 && IsSeparator(dosPath[0])) return DriveAnswers("/");
    bool driveRoot = (dosPath.size() == 2 || (dosPath.size() == 3 &&
                                              IsSeparator(dosPath[2]))) &&
                     dosPath[1] == ':';
    if (driveRoot) {
      if (!IsAsciiLetter(dosPath[0])) return false;
      const std::string& dir = DriveDirectory(drives, dosPath[0]);
      return !dir.empty() && DriveAnswers(dir);
    }
    std::string_view path = dosPath;
    if (IsSeparator(path.back())) path.remove_suffix(1);
    return SearchEntries(drives, path, true);
  } catch (...) {
    return false;
  }
}

void CheckDirectory(const DriveMap& drives, std::string_view dosPath) {
  std::string host = HostPath(drives, dosPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  host = ListingPath(host);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    int err = errno;
    FailErrno(err, host, err == ENOENT ? kErrPathNotFound : 0);
  }
  if (!S_ISDIR(st.st_mode)) FailErrno(ENOTDIR, host, kErrPathNotFound);
  if (access(host.c_str(), R_OK | X_OK) != 0) FailErrno(errno, host);
}

bool FileExists(const DriveMap& drives, std::string_view dosPath) {
  try {
    if (dosPath.empty() || IsSeparator(dosPath.back())) return false;
    return SearchEntries(drives, dosPath, false);
  } catch (...) {
    return false;
  }
}

bool SameFile(const DriveMap& drives, std::string_view dosPathA, std::string_view dosPathB) {
  try {
    struct stat a, b;
    if (stat(HostPath(drives, dosPathA).c_str(), &a) != 0) return false;
    if (stat(HostPath(drives, dosPathB).c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  } catch (const RunError&) {
    return false;
  }
}

}  // namespace brisvane

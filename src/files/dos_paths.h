// DOS names on the host file system. Paths typed by the user, given on the
// command line or built by the program are DOS-style: an optional drive
// ("C:"), "\" or "/" between names. Drives map to host directories through
// the DriveMap the program read at its start (base/environment.h), which
// each function that resolves a DOS path is given; a path without a drive
// is a host path (absolute when it starts with a separator, else relative
// to the current directory). A DOS path is code page 437 text, as the program holds every
// name; its names meet the host file system in UTF-8, the encoding of Linux
// file names, and come back from it in code page 437. Names are looked up
// case-insensitively one component at a time, an exact match first: a to z
// and the accented letters that code page 437 holds in both cases (ä Ä,
// é É, ...) match their capitals.
#pragma once

#include <string>
#include <string_view>

#include "base/environment.h"

namespace brisvane {

// The host path that a DOS path names, looking up each existing component
// case-insensitively; when no entry matches so, a '?' in the component
// matches any one character (a character code page 437 cannot show is typed
// so). Components that do not exist are kept as spelled, in UTF-8. Throws
// RunError 68 for an unmapped drive.
std::string HostPath(const DriveMap& drives, std::string_view dosPath);

// A code page 437 name as the host file system spells it: UTF-8 (control
// bytes as their PC glyphs, as everywhere the program shows them).
std::string DosNameToHost(std::string_view name);

// A host name (or any text from outside: a command-line argument) in code
// page 437: each UTF-8 character as its code; a character the code page
// cannot show, and each byte that is not UTF-8, as '?'. Typed with that '?',
// the name still finds the entry on disk (see HostPath).
std::string HostNameToDos(std::string_view hostName);

// The host path of `name` inside `hostDirectory` (a path HostPath gave),
// found as HostPath finds one component: the exact name first, then the
// first that equals it ignoring case, else `name` as spelled.
std::string HostPathIn(const std::string& hostDirectory, std::string_view name);

// Whether the path names an existing directory (a drive root: whether the
// drive is mapped and answers; "\" alone: the root of the current drive).
// Never throws; any failure answers false.
bool DirectoryExists(const DriveMap& drives, std::string_view dosPath);

// Why the path does not name a directory that can be read: throws the
// RunError with the system's reason (68 an unmapped drive, 76 a missing
// directory or a file that is not one, 70 no permission). Returns when it
// names one.
void CheckDirectory(const DriveMap& drives, std::string_view dosPath);

// Whether a file (not a directory) matches the path, whose last component
// may hold the DOS wild cards * and ?. Never throws.
bool FileExists(const DriveMap& drives, std::string_view dosPath);

// Whether two paths name one existing file (the same file on disk, however
// it is spelt). Never throws.
bool SameFile(const DriveMap& drives, std::string_view dosPathA, std::string_view dosPathB);

// The host directory holding `hostPath` ("" for the current directory).
std::string ParentOf(const std::string& hostPath);

// Whether a host path names a directory.
bool IsHostDirectory(const std::string& path);

// `name` inside the host directory `dir` ("" the current directory).
std::string JoinHostPath(const std::string& dir, const std::string& name);

// The path to open to list the host directory `dir` ("" is ".").
std::string ListingPath(const std::string& dir);

}  // namespace brisvane

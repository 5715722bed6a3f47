// Files replaced whole: the new content is written beside the old file and
// renamed over it once complete, so the file is always the old one or the
// new one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/dos_file.h"

namespace brisvane {

// Replaces a file with `content`: written beside the old one and renamed over
// it only when complete, so a failure leaves the old file intact. The
// signals that end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGXFSZ, SIGALRM) are held meanwhile and come after the temporary file is
// renamed or removed, so none is ever left behind.
void ReplaceFile(std::string_view dosPath, std::string_view content);

// Holds back the signals that end the process while it lasts (in replacement.cc).
struct SignalHold;

// A file being replaced piece by piece, as ReplaceFile does at once: the new
// content goes into `file`, a temporary file beside the old one, and
// CommitReplacement renames it over the old file once it is complete. Until
// then the old file stays as it was; a Replacement that goes out of scope
// uncommitted (a failure part way) removes its temporary file. The signals
// that end the process are held from BeginReplacement until the
// Replacement goes, so that no temporary file is ever left behind.
struct Replacement {
  std::unique_ptr<SignalHold> hold;  // first, so that it ends last
  DosFile file;           // the temporary file, open for writing (messages name the target)
  std::string temporary;  // its host path; empty once renamed into place
  std::string target;     // the host path of the file replaced
  Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
};

// Starts replacing the file `dosPath` (which need not exist yet): creates the
// temporary file with the old file's permissions (a new file's: 0666 less the
// umask). Fails as ReplaceFile for a missing directory or a directory name.
void BeginReplacement(Replacement& replacement, std::string_view dosPath);

// Makes what was written to `replacement.file` durable and renames it over
// the target. Throws RunError when that fails; the old file then stays.
void CommitReplacement(Replacement& replacement);

// Makes a write beyond the process's file size limit fail with error 61
// (the system's EFBIG) instead of ending the process by SIGXFSZ. Called
// once at start.
void IgnoreFileSizeSignal();
}  // namespace brisvane

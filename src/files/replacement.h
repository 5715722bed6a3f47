// Outputs replaced whole, through the write gate (files/write_gate.h). A
// regular file (or a new name) is written beside the old file and renamed
// over it once complete, so the file is always the old one or the new one;
// a symbolic link is followed and the file it points to replaced, in that
// file's directory, the link kept. A device, a FIFO or a socket is written
// into directly (a FIFO's open waits for its reader at most kPipeWaitMs),
// a directory and a guarded file are refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/dos_file.h"
#include "files/write_gate.h"

namespace brisvane {

// Holds back the signals that end the process while it lasts (in replacement.cc).
struct SignalHold;

// How the temporary file of a replacement is made.
enum class TemporaryName {
  // Unnamed (O_TMPFILE) where the file system allows it, so that not even a
  // SIGKILL leaves it behind; given a name only at the end, for the rename.
  kUnnamedWherePossible,
  // Named from the start (mkstemp), as where the file system has no unnamed
  // files.
  kNamed,
};

// An output being replaced piece by piece: the new content goes into
// `file`, and CommitReplacement puts it in place once it is complete.
// For a file replaced whole, `file` is a temporary file in the target's
// directory; until the commit the old file stays as it was, and a
// Replacement that goes out of scope uncommitted (a failure part way)
// leaves no temporary file. A temporary file without a name needs nothing
// more: a signal that ends the process meanwhile takes it along and leaves
// the old file. The signals that end the process are held while it has a
// name (from its making, where the file system has no unnamed files; else
// from the commit) until the Replacement goes, so that none leaves it
// behind. For a node written directly (`direct`), `file` is the node
// itself, opened for writing, and nothing is held.
struct Replacement {
  std::unique_ptr<SignalHold> hold;  // first, so that it ends last
  DosFile file;           // where the content goes (messages name the output as given)
  std::string temporary;  // the temporary file's host path while it has one
  std::string target;     // the host path of the file replaced (links followed)
  bool direct = false;    // a device, FIFO or socket, written into directly
  bool unnamed = false;   // the temporary file has no name yet (O_TMPFILE)
  WriteGate gate;         // the files it may not replace, looked at again at the commit
  Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
};

// Throws what BeginReplacement would throw for a name that cannot be
// replaced (a directory 75, a name in a directory that does not exist 76, a
// guarded file 70, a loop of links, a directory in which no file can be
// made: the system's reason), without opening or creating anything: a
// check before a long run that replaces its output at the end.
void CheckReplaceable(const WriteGate& gate, std::string_view dosPath);

// The same check for a name that is appended to (OpenForAppending): the
// refusals of CheckOutput, and the system's reason when the file there
// cannot be written or, for a new name, no file can be made in the
// directory where its links end. A FIFO, device or socket passes (their
// failures show at the open). Opens and creates nothing.
void CheckAppendable(const WriteGate& gate, std::string_view dosPath);

// Starts replacing the output `dosPath` (which need not exist yet), as the
// gate allows (a guarded file is refused with 70). By the kind of node it
// names (symbolic links followed, up to 40):
// - a regular file or no file: a temporary file is made in the directory of
//   the name the links end at, with the old file's permissions (a new
//   file's: 0666 less the umask); a name whose directory is missing fails
//   with 76, as does a link that ends at one;
// - a character or block device, a FIFO (the call waits for its reader at
//   most kPipeWaitMs, then fails with 68) or a socket: opened for writing
//   as it is;
// - a directory: refused with 75 (the system's EISDIR).
// Other failures are RunErrors for the system's reason.
void BeginReplacement(Replacement& replacement, const WriteGate& gate, std::string_view dosPath,
                      TemporaryName temporaryName = TemporaryName::kUnnamedWherePossible);

// Puts what was written to `replacement.file` in place: a temporary file is
// made durable and renamed over the target (an unnamed one is first linked
// under a name beside it, and a kill between the link and the rename leaves
// that name); a node written directly is closed. Throws RunError when that
// fails (70 when a guarded file has taken the target's place); the old file
// then stays.
void CommitReplacement(Replacement& replacement);

// Replaces the output `dosPath` with `content` at once, as BeginReplacement,
// a write and CommitReplacement do.
void ReplaceFile(const WriteGate& gate, std::string_view dosPath, std::string_view content);

// "Overwrite it?" answered yes: a regular file is removed (the first
// worksheet makes it again); through a symbolic link, the regular file it
// ends at is replaced by an empty one and the link stays; a FIFO, a
// device, a socket or a new name is left as it is, to be written into. A
// directory, a guarded file and a missing directory are refused as
// CheckOutput refuses them.
void OverwriteOutput(const WriteGate& gate, std::string_view dosPath);

// Makes a write beyond the process's file size limit fail with error 61
// (the system's EFBIG) instead of ending the process by SIGXFSZ. Called
// once at start.
void IgnoreFileSizeSignal();
}  // namespace brisvane

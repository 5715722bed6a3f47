// The one gate of every node the program writes, replaces or removes: the
// settings file, the file destination (and its "Overwrite it?"), the
// printer device, the batch's outputs, the export, the research list's RIN
// list and standard output. Its rules:
// - a guarded file (the database's four) is never written, truncated,
//   replaced or removed, however it is named: a symbolic or hard link,
//   "..", /proc/self/fd, a drive mapping, standard output redirected onto
//   it. Nodes are compared by device and inode; a guarded name that does
//   not exist yet is not made either (compared by its directory's node and
//   its name in capitals);
// - only a regular file is ever unlinked or replaced; a FIFO, a device or a
//   socket is written into as it is; a directory is refused;
// - no open blocks: a FIFO is opened without blocking and waits for its
//   reader (or writer) at most kPipeWaitMs, then fails.
// The replacement of whole files (files/replacement.h) goes through it too.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/dos_file.h"

namespace brisvane {

// How long opening a FIFO waits for the program at its other end.
constexpr int kPipeWaitMs = 5000;

// A node of the file system, by its device and inode number.
struct NodeId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const NodeId&) const = default;
};

// A file that no writer may touch: the directory that holds it and its
// name in capitals (a to z), and its node when it exists.
struct GuardedFile {
  NodeId directory;
  std::string name;
  bool exists = false;
  NodeId node;
};

// What every writer asks before it opens, replaces or removes a node: the
// files it must never touch, and the reason a refusal gives.
struct WriteGate {
  std::vector<GuardedFile> guarded;
  std::string reason = "is a file that is never written";
  DriveMap drives;  // the drives the paths given to the gate's writers name
};

// A gate that guards the files `names` of the directory `dosDir` (a DOS
// path ending with a separator), as they are now: each existing one by its
// node, each by its name. A directory that cannot be looked up guards
// nothing. Never throws.
WriteGate GateGuarding(const DriveMap& drives, std::string_view dosDir,
                       const std::vector<std::string_view>& names, std::string reason);

// What a writer meets at a name, symbolic links followed.
enum class OutputNode {
  kNew,          // nothing: a regular file is made (where the links end)
  kRegular,      // a regular file, appended to or replaced
  kStream,       // a FIFO, a character or block device, a socket: written into
  kDirectory,    // refused (75)
  kGuarded,      // a guarded file, or the name of one: refused (70)
  kNoDirectory,  // a name in a directory that does not exist: refused (76)
};

// What `dosPath` is to a writer. Throws RunError only when the name cannot
// be looked up at all (an unmapped drive 68, a loop of links).
OutputNode JudgeOutput(const WriteGate& gate, std::string_view dosPath);

// JudgeOutput, and the refusal thrown for a directory (75, "Is a
// directory"), a guarded file (70, the gate's reason) or a missing
// directory (76). Returns the kind of every other node.
OutputNode CheckOutput(const WriteGate& gate, std::string_view dosPath);

// Whether `dosPath` names a guarded file, or a name the gate guards, its
// links followed. Never throws.
bool IsGuarded(const WriteGate& gate, std::string_view dosPath);

// IsGuarded for a host path.
bool IsGuardedHost(const WriteGate& gate, const std::string& hostPath);

// Whether the open descriptor `fd` is a guarded file (standard output
// redirected onto one, say).
bool IsGuardedDescriptor(const WriteGate& gate, int fd);

// Throws the refusal (70) for `what` when `fd` is a guarded file.
void RefuseGuardedDescriptor(const WriteGate& gate, int fd, const std::string& what);

// Opens `dosPath` for appending, as CheckOutput allows: a regular file
// (made when new, with the name as spelled), or a FIFO, device or socket
// written into. A FIFO without a reader is waited for kPipeWaitMs, then is
// RunError 68. Once open, the descriptor blocks as usual.
DosFile OpenForAppending(const WriteGate& gate, std::string_view dosPath);

// Opens the node at the host path `hostPath` for writing without blocking
// in the open (see OpenForAppending); `flags` are added to O_WRONLY
// (O_APPEND, O_CREAT). A socket is connected to. Refuses a guarded file.
int OpenNodeForWriting(const WriteGate& gate, const std::string& hostPath, int flags);

// Waits up to kPipeWaitMs for a FIFO opened for reading (without blocking)
// to have its first bytes or its writer's end; RunError 68 when none comes.
// Then reads block as usual.
void AwaitPipeWriter(const DosFile& file);

// Removes the file `dosPath` when it is a regular file, not a link, and not
// guarded: true when it was removed. Any other node is left: false.
// Failures of the removal throw RunError.
bool RemoveRegularFile(const WriteGate& gate, std::string_view dosPath);

// The host path that `dosPath` names, without trailing separators.
std::string GivenHostPath(const DriveMap& drives, std::string_view dosPath);

// The name that the symbolic links from the host path `path` end at: `path`
// itself when it is no link (a dangling link ends at a name that does not
// exist). RunError for a loop of links.
std::string LinkEnd(const std::string& path);

}  // namespace brisvane

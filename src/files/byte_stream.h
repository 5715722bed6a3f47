// Files read byte by byte in bounded memory: RIN lists, settings files,
// standard input.
#pragma once

#include <string_view>
#include <vector>

#include "files/dos_file.h"

namespace brisvane {

// Bytes read one at a time from the start of a file to its end, a chunk at
// a time underneath, so that a file of any length, a pipe, a FIFO or a
// device is read in bounded memory; or the bytes of a text in memory, read
// the same way (the text must outlive the stream).
struct ByteStream {
  DosFile file;             // fd -1 for a text in memory or a closed stream
  bool regularFile = true;  // false for a pipe, FIFO, device or socket
  std::vector<char> chunk;  // what the last read brought
  const char* data = nullptr;
  size_t size = 0;          // bytes at `data`
  size_t pos = 0;           // the next byte is data[pos]
  bool ended = false;       // nothing more comes after data[size - 1]
};

// How OpenStream treats a file that is not a regular file.
enum class StreamOpen {
  kAnyFile,      // read it too; a FIFO waits for its writer's first bytes
                 // at most kPipeWaitMs (files/write_gate.h), then fails (68)
  kRegularOnly,  // do not read it: the stream is at its end at once, with
                 // regularFile false, and opening it never waits
};

// Opens a file for reading as a stream. A directory is RunError 75; the
// other failures as for OpenForReading.
ByteStream OpenStream(const DriveMap& drives, std::string_view dosPath,
                      StreamOpen how = StreamOpen::kAnyFile);

// The process's standard input as a stream (it stays open after the stream).
ByteStream StandardInputStream();

// The bytes of `text` as a stream.
ByteStream TextStream(std::string_view text);

// The next byte (0-255) without taking it, or -1 at the end. Read failures
// are thrown as RunError.
int PeekByte(ByteStream& stream);

// Takes the next byte (0-255), or answers -1 at the end.
int NextByte(ByteStream& stream);

// The bytes read from the file and not yet taken (after a PeekByte that
// answered a byte, at least one), for a reader that takes a run of them at
// once with Skip; empty at the end or before the first read.
inline std::string_view Buffered(const ByteStream& stream) {
  return {stream.data + stream.pos, stream.size - stream.pos};
}

// Takes `count` of the Buffered bytes (no more than there are).
inline void Skip(ByteStream& stream, size_t count) { stream.pos += count; }
}  // namespace brisvane

/*
 * Gives one byte-by-byte reader over files, standard input and text in memory. The open functions
 * fill a ByteStream; PeekByte refills its chunk when pos reaches size, and NextByte is a peek that
 * then moves pos. Once ended is set and the buffered bytes are used up, further calls answer -1
 * without another read.
 */
#include "files/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/runerror.h"
#include "files/dos_paths.h"
#include "files/system_error.h"
#include "files/write_gate.h"

namespace brisvane {

ByteStream OpenStream(std::string_view dosPath, StreamOpen how) {
  ByteStream stream;
  DosFile& file = stream.file;
  file.path = HostPath(dosPath);
  const bool regularOnly = how == StreamOpen::kRegularOnly;
  struct stat st;
  // A stat that fails is passed over here and left to the open below to report.
  if (regularOnly && stat(file.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode)) {
    stream.regularFile = false;  // not opened, so a FIFO cannot hold us up
    stream.ended = true;
    return stream;
  }
  // Opened without blocking: a FIFO (also one that has just taken a regular
  // file's place) cannot hold the open up. A FIFO that is read waits for
  // its writer a bounded time.
  file.fd = OpenOrThrow(file.path, O_RDONLY | O_NONBLOCK);
  if (fstat(file.fd, &st) != 0) FailErrno(errno, file.path);
  if (S_ISDIR(st.st_mode)) throw RunError{kErrPathFileAccess, file.path + ": is a directory"};
  stream.regularFile = S_ISREG(st.st_mode);
  // Asked again of the open descriptor, since the path may have come to name something else after
  // the stat.
  if (!stream.regularFile && regularOnly) {
    close(file.fd);
    file.fd = -1;
    stream.ended = true;
  } else if (S_ISFIFO(st.st_mode)) {
    AwaitPipeWriter(file);
  } else {
    ClearNonBlocking(file.fd);
  }
  return stream;
}

ByteStream StandardInputStream() {
  ByteStream stream;
  stream.file.path = "standard input";
  // A duplicate, because the stream closes its descriptor when it goes.
  stream.file.fd = dup(STDIN_FILENO);
  if (stream.file.fd < 0) FailErrno(errno, stream.file.path);
  struct stat st;
  stream.regularFile = fstat(stream.file.fd, &st) == 0 && S_ISREG(st.st_mode);
  return stream;
}

ByteStream TextStream(std::string_view text) {
  ByteStream stream;
  stream.data = text.data();
  stream.size = text.size();
  stream.ended = true;
  return stream;
}

int PeekByte(ByteStream& stream) {
  while (stream.pos == stream.size) {
    if (stream.ended || stream.file.fd < 0) {
      stream.ended = true;
      return -1;
    }
    stream.chunk.resize(65536);
    ssize_t got = read(stream.file.fd, stream.chunk.data(), stream.chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, stream.file.path);
    }
    // The loop then runs once more with size 0 and leaves through the ended branch.
    if (got == 0) stream.ended = true;
    stream.data = stream.chunk.data();
    stream.size = size_t(got);
    stream.pos = 0;
  }
  // Through unsigned char, so byte 0xFF answers 255 and not the -1 of the end.
  return static_cast<unsigned char>(stream.data[stream.pos]);
}

int NextByte(ByteStream& stream) {
  int byte = PeekByte(stream);
  if (byte >= 0) ++stream.pos;
  return byte;
}

}  // namespace brisvane

// Writing an open file on a thread of its own, a piece at a time and in
// order, so that a long run builds its next pieces while the last ones go
// out: the kernel's part of a write (the copy into the file's pages) then
// overlaps the run's own work instead of following it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "base/worker_thread.h"
#include "files/dos_file.h"

namespace brisvane {

// The pieces handed over at most that are not yet written: handing over
// one more waits for the oldest.
constexpr size_t kPiecesOut = 3;

// A piece handed over and what became of it.
struct WrittenPiece {
  std::string bytes;
  size_t written = 0;          // the bytes of it that went out
  std::exception_ptr failure;  // what its write threw
};

// The pieces whose outcome is not yet taken, oldest first, and the thread
// that writes them. Going out of scope lets every piece handed over be
// written; their outcomes are then not asked for. The thread is started
// with the first piece.
struct BackgroundWriter {
  std::deque<WrittenPiece> pieces;  // each the job's own until written
  uint64_t taken = 0;               // the outcomes taken so far
  std::vector<std::string> spare;   // the room of pieces taken, for the next
  WorkerThread worker;              // last: stopped before the pieces go
};

// Hands `bytes` over to be written to `file` (open for writing, and kept
// open until every piece is written) as WriteAll writes them, once fewer
// than kPiecesOut pieces are still to be written, and returns; `bytes`
// comes back empty, with the room of an earlier piece.
void BeginWrite(BackgroundWriter& writer, DosFile& file, std::string& bytes);

// Whether a piece was handed over whose outcome has not been taken.
inline bool WriteOutstanding(const BackgroundWriter& writer) {
  return !writer.pieces.empty();
}

// The outcome of the oldest piece whose outcome is not taken: false when
// there is none, or when it is still being written and `wait` is false.
// Else true, with `written` the bytes of it that went out; a failed write
// throws what WriteAll threw. Either way the outcome is taken.
bool TakeOutcome(BackgroundWriter& writer, bool wait, size_t& written);

}  // namespace brisvane

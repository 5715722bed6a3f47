/*
 * Hands pieces of output to a worker thread and collects what became of them, oldest first.
 * BeginWrite queues one job per piece, and TakeOutcome pairs the front piece with job number taken
 * + 1, which holds because both run in hand-over order. Emptied buffers circulate through the
 * spare list.
 */
#include "files/background_write.h"

#include <utility>

namespace brisvane {

void BeginWrite(BackgroundWriter& writer, DosFile& file, std::string& bytes) {
  WrittenPiece& piece = writer.pieces.emplace_back();  // stays put: a deque
  std::swap(piece.bytes, bytes);
  if (!writer.spare.empty()) {
    std::swap(bytes, writer.spare.back());
    writer.spare.pop_back();
  }
  StartJob(
      writer.worker,
      [&piece, &file] {
        try {
          WriteAll(file, piece.bytes, &piece.written);
        } catch (...) {
          piece.failure = std::current_exception();
        }
      },
      kPiecesOut);
}

bool TakeOutcome(BackgroundWriter& writer, bool wait, size_t& written) {
  if (!WriteOutstanding(writer)) return false;
  const uint64_t next = writer.taken + 1;
  if (wait) {
    AwaitFirstJobs(writer.worker, next);
  } else if (JobsFinished(writer.worker) < next) {
    return false;
  }
  WrittenPiece piece = std::move(writer.pieces.front());
  writer.pieces.pop_front();
  writer.taken = next;
  written = piece.written;
  piece.bytes.clear();
  // Kept before the rethrow, so a failed write gives its buffer back too.
  writer.spare.push_back(std::move(piece.bytes));
  if (piece.failure) std::rethrow_exception(piece.failure);
  return true;
}

}  // namespace brisvane

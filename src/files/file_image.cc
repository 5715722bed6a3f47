#include "files/file_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/large_memory.h"
#include "files/system_error.h"

namespace brisvane {
namespace {

// The mask of pages `first` to `last` of a piece.
FileImage::PageMask PagesFrom(size_t first, size_t last) {
  const unsigned width = unsigned(last - first + 1);
  const unsigned ones = width >= 16 ? 0xFFFFu : (1u << width) - 1u;
  return FileImage::PageMask(ones << first);
}

// The slot for piece `piece`: its own, or the one used longest ago (or a
// free one), emptied for it.
size_t SlotFor(FileImage& image, uint64_t piece) {
  const int16_t held = image.slotOf[size_t(piece)];
  if (held >= 0) return size_t(held);
  if (!image.bytes) image.bytes.reset(new uint8_t[image.slots * FileImage::kImagePiece]);
  size_t slot = 0;
  for (size_t s = 0; s < image.slots; ++s) {
    if (image.pieceIn[s] < 0) {
      slot = s;
      break;
    }
    if (image.usedAt[s] < image.usedAt[slot]) slot = s;
  }
  if (image.pieceIn[slot] >= 0) image.slotOf[size_t(image.pieceIn[slot])] = -1;
  image.pieceIn[slot] = int64_t(piece);
  image.pagesIn[slot] = 0;
  image.slotOf[size_t(piece)] = int16_t(slot);
  return slot;
}

// Reads pages `first` to `last` of the piece in `slot` (stopping at the
// size at opening); what the file no longer holds reads as 0.
void ReadPages(FileImage& image, size_t slot, size_t first, size_t last) {
  const uint64_t pieceStart = uint64_t(image.pieceIn[slot]) * FileImage::kImagePiece;
  const uint64_t start = pieceStart + first * FileImage::kImagePage;
  const uint64_t end = std::min(pieceStart + (last + 1) * FileImage::kImagePage, image.size);
  uint8_t* at = image.bytes.get() + slot * FileImage::kImagePiece + first * FileImage::kImagePage;
  const size_t length = size_t(end - start);
  const size_t got = ReadAt(image.file, start, at, length);
  std::memset(at + got, 0, length - got);
  image.pagesIn[slot] |= PagesFrom(first, last);
  image.bytesRead += length;
  ++image.reads;
}

// The bytes `within` to `within` + `length` - 1 of piece `piece` (which the
// file holds, up to its size at opening), loaded: the pages they lie on
// while the image still reads single pages, else the whole piece; each run
// of missing pages in one read.
const uint8_t* Held(FileImage& image, uint64_t piece, size_t within, size_t length) {
  if (image.slotOf[size_t(piece)] < 0 && image.bytesRead >= image.size &&
      LoadWholeImage(image, image.wholeAtMost)) {
    return image.whole.get() + piece * FileImage::kImagePiece + within;
  }
  const size_t slot = SlotFor(image, piece);
  image.usedAt[slot] = ++image.uses;
  const uint64_t pieceStart = piece * FileImage::kImagePiece;
  const size_t pages = size_t(
      (std::min(FileImage::kImagePiece, image.size - pieceStart) + FileImage::kImagePage - 1) /
      FileImage::kImagePage);
  size_t first = within / FileImage::kImagePage;
  size_t last = (within + length - 1) / FileImage::kImagePage;
  FileImage::PageMask& in = image.pagesIn[slot];
  const FileImage::PageMask wanted = PagesFrom(first, last);
  if ((in & wanted) != wanted) {
    if (image.pageReads < FileImage::kSmallReads) {
      ++image.pageReads;
    } else {
      first = 0;
      last = pages - 1;
    }
    for (size_t page = first; page <= last;) {
      if (in & PagesFrom(page, page)) {
        ++page;
        continue;
      }
      size_t end = page;
      while (end < last && !(in & PagesFrom(end + 1, end + 1))) ++end;
      ReadPages(image, slot, page, end);
      page = end + 1;
    }
  }
  return image.bytes.get() + slot * FileImage::kImagePiece + within;
}

}  // namespace

namespace {

// An image of `file`, `size` bytes long, with nothing read.
FileImage ImageOfSize(DosFile file, uint64_t size) {
  FileImage image;
  image.file = std::move(file);
  image.size = size;
  const uint64_t pieces = (image.size + FileImage::kImagePiece - 1) / FileImage::kImagePiece;
  image.slots = size_t(std::min<uint64_t>(pieces, FileImage::kCachePieces));
  image.slotOf.assign(size_t(pieces), -1);
  image.pieceIn.fill(-1);
  return image;
}

}  // namespace

FileImage ImageOf(DosFile file) {
  struct stat st;
  if (fstat(file.fd, &st) != 0) FailErrno(errno, file.path);
  const uint64_t size = S_ISREG(st.st_mode) && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  return ImageOfSize(std::move(file), size);
}

FileImage MemoryImage(std::string path, std::shared_ptr<const uint8_t[]> bytes, uint64_t size) {
  FileImage image = ImageOfSize(DosFile(), size);
  image.file.path = std::move(path);
  image.whole = std::move(bytes);
  return image;
}

bool LoadWholeImage(FileImage& image, uint64_t mostBytes) {
  if (image.whole) return true;
  if (image.size > mostBytes) return false;
  // In large pages where the system gives them (files/large_memory.h).
  std::shared_ptr<uint8_t[]> bytes(static_cast<uint8_t*>(AllocateLarge(size_t(image.size))),
                                   [](uint8_t* p) { FreeLarge(p); });
  uint64_t done = 0;
  while (done < image.size) {
    const size_t length = size_t(std::min<uint64_t>(image.size - done, 1 << 20));
    const size_t got = ReadAt(image.file, done, bytes.get() + done, length);
    if (got == 0) break;  // cut short since it was opened
    done += got;
  }
  std::memset(bytes.get() + done, 0, size_t(image.size - done));
  image.bytesRead += done;
  ++image.reads;
  image.whole = std::move(bytes);
  image.bytes.reset();  // the cache: every read comes from the whole file now
  image.slotOf.clear();
  return true;
}

const uint8_t* ImageRun(FileImage& image, uint64_t offset, size_t length, size_t& held) {
  held = 0;
  if (offset >= image.size || length == 0) return nullptr;
  const uint64_t piece = offset / FileImage::kImagePiece;
  const size_t within = size_t(offset % FileImage::kImagePiece);
  held = size_t(std::min<uint64_t>({length, FileImage::kImagePiece - within, image.size - offset}));
  if (image.whole) return image.whole.get() + offset;
  return Held(image, piece, within, held);
}

void ReadImage(FileImage& image, uint64_t offset, size_t length, uint8_t* buffer) {
  size_t done = 0;
  while (done < length) {
    size_t held = 0;
    const uint8_t* bytes = ImageRun(image, offset + done, length - done, held);
    if (bytes == nullptr) break;
    std::memcpy(buffer + done, bytes, held);
    done += held;
  }
  std::memset(buffer + done, 0, length - done);
}

const uint8_t* HeldImageRecord(FileImage& image, int64_t number, size_t length) {
  const uint64_t offset = RecordOffset(image.file, number, length);
  if (length == 0 || offset >= image.size || image.size - offset < length) return nullptr;
  if (image.whole) return image.whole.get() + offset;
  const uint64_t piece = offset / FileImage::kImagePiece;
  const size_t within = size_t(offset % FileImage::kImagePiece);
  if (within + length > FileImage::kImagePiece) return nullptr;
  return Held(image, piece, within, length);
}

void ReadImageRecord(FileImage& image, int64_t number, size_t length, uint8_t* buffer) {
  if (const uint8_t* bytes = ImageRecord(image, number, length)) {
    std::memcpy(buffer, bytes, length);  // wholly inside: not past the end
    return;
  }
  const uint64_t offset = RecordOffset(image.file, number, length);
  if (offset + length > image.size) image.readPastEnd = true;
  ReadImage(image, offset, length, buffer);
}

}  // namespace brisvane

// A file read into memory a piece at a time, as the database readers read
// their data files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/dos_file.h"

namespace brisvane {

// An open file read into memory as it is needed, through a cache of fixed
// size: kCachePieces slots, each holding one piece of kImagePiece bytes of
// the file (at an offset that is a multiple of kImagePiece). For the first
// kSmallReads reads of the image (enough for the largest worksheet of the
// benchmark database) a slot is filled only with the pages
// (kImagePage bytes each) that a read asks for, so that one worksheet reads
// only the pages that hold its records; after that a whole piece at a time, for a scan or a batch
// that goes through much of the file. When every slot is taken, the slot
// used longest ago is given to the next piece, and what a run keeps loaded
// is bounded by the cache; but once a run has read as many bytes as the
// file holds (pieces read again and again, as reads at random all over it
// do), a file of at most `wholeAtMost` bytes is read whole instead, so that
// no run reads more than twice the file. A worksheet reads far less.
//
// The file is not mapped: a file cut short while it is open cannot fault the
// program, its lost bytes simply read as 0. Bytes past the size at opening
// read as 0 however the file grows meanwhile.
struct FileImage {
  static constexpr uint64_t kImagePage = 4 * 1024;
  static constexpr uint64_t kImagePiece = 64 * 1024;
  static constexpr size_t kPagesPerPiece = size_t(kImagePiece / kImagePage);
  static constexpr size_t kCachePieces = 16;  // 1 MB a file at the most
  static constexpr uint32_t kSmallReads = 128;
  using PageMask = uint16_t;  // the pages of a slot that are loaded, bit by page
  static_assert(kPagesPerPiece <= 16, "PageMask holds a bit for each page of a piece");

  DosFile file;
  uint64_t size = 0;  // the file's size when it was opened
  std::unique_ptr<uint8_t[]> bytes;  // `slots` pieces, allocated at the first read
  size_t slots = 0;                  // kCachePieces, or fewer for a small file
  std::vector<int16_t> slotOf;       // by piece of the file: its slot, or -1
  std::array<int64_t, kCachePieces> pieceIn{};   // by slot: the piece it holds, or -1
  std::array<PageMask, kCachePieces> pagesIn{};  // by slot: its loaded pages
  std::array<uint64_t, kCachePieces> usedAt{};   // by slot: when it was last used
  uint64_t uses = 0;          // the clock of `usedAt`
  uint32_t pageReads = 0;     // reads of only the pages asked for, so far
  uint64_t bytesRead = 0;     // bytes read from the file so far
  uint64_t reads = 0;         // reads from the file so far
  bool readPastEnd = false;  // a record was read that ends past `size`
  uint64_t wholeAtMost = 0;  // the largest file read whole when the cache is full
  // The whole file (`size` bytes), once LoadWholeImage has read it, never
  // written again. Every read of the image comes from it then, and the
  // cache is gone.
  std::shared_ptr<const uint8_t[]> whole;
};

// Takes an open file for reading through a FileImage. Nothing is read yet.
FileImage ImageOf(DosFile file);

// An image of bytes held in memory (`size` of them), read as a whole
// loaded file is: there is no open file behind it, `path` names it in
// messages. For a database made in memory from another kind of file.
FileImage MemoryImage(std::string path, std::shared_ptr<const uint8_t[]> bytes, uint64_t size);

// Reads the whole file (its size at opening) into memory once, when it
// holds at most `mostBytes`;
// bytes the file no longer holds read as 0. False, with nothing read, for a
// larger file. Read failures throw as ReadAt.
bool LoadWholeImage(FileImage& image, uint64_t mostBytes);

// Copies `length` bytes at `offset` of the image into `buffer`; bytes past
// the end read as 0. Read failures throw as ReadAt.
void ReadImage(FileImage& image, uint64_t offset, size_t length, uint8_t* buffer);

// ReadRecord on an image: record `number` of `length`-byte records; bytes
// past the end read as 0, and such a read sets `readPastEnd`; a negative
// number is RunError 63.
void ReadImageRecord(FileImage& image, int64_t number, size_t length, uint8_t* buffer);

// The bytes of that record where one piece of the image holds all of them,
// else nullptr (a record across two pieces, or past the end): read it with
// ReadImageRecord then. The bytes stay valid until the next read of the
// image. A negative number is RunError 63.
const uint8_t* HeldImageRecord(FileImage& image, int64_t number, size_t length);
inline const uint8_t* ImageRecord(FileImage& image, int64_t number, size_t length) {
  // A record inside a piece whose pages are all loaded is found without a
  // call; HeldImageRecord finds every other, and loads what it needs.
  if (uint64_t(number) < (uint64_t(1) << 31) && length - 1 < FileImage::kImagePiece) {
    const uint64_t offset = uint64_t(number) * length;
    if (image.whole) {
      return offset + length <= image.size ? image.whole.get() + offset : nullptr;
    }
    const size_t within = size_t(offset % FileImage::kImagePiece);
    if (offset + length <= image.size && within + length <= FileImage::kImagePiece) {
      const int16_t slot = image.slotOf[size_t(offset / FileImage::kImagePiece)];
      if (slot >= 0 && image.pagesIn[size_t(slot)] == FileImage::PageMask(~0u)) {
        image.usedAt[size_t(slot)] = ++image.uses;
        return image.bytes.get() + size_t(slot) * FileImage::kImagePiece + within;
      }
    }
  }
  return HeldImageRecord(image, number, length);
}

// The bytes of the image from `offset` on, at most `length` of them and no
// further than the end of the piece that holds `offset` or the end of the
// file, all loaded; `held` is set to their number (0, and nullptr returned,
// at or past the end). Valid until the next read of the image. For a pass
// through the file: `length` kImagePiece reads each piece in one read.
const uint8_t* ImageRun(FileImage& image, uint64_t offset, size_t length, size_t& held);
}  // namespace brisvane

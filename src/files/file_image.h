// A file read into memory a piece at a time, as the database readers read
// their data files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/dos_file.h"

namespace brisvane {

// An open file read into memory as it is needed: a buffer as large as the
// file was when it was opened (up to kImageLimit bytes), filled in pieces of
// kImagePiece bytes, each piece read once with one read. The file is not
// mapped: a file cut short while it is open cannot fault the program, its
// lost bytes simply read as 0. Bytes past the size at opening read as 0;
// a larger file's bytes beyond kImageLimit are read from the file directly.
struct FileImage {
  static constexpr uint64_t kImagePiece = 64 * 1024;
  static constexpr uint64_t kImageLimit = uint64_t(32) * 1024 * 1024;
  DosFile file;
  uint64_t size = 0;     // the file's size when it was opened
  uint64_t covered = 0;  // the bytes the buffer holds room for
  std::unique_ptr<uint8_t[]> bytes;  // `covered` bytes, pieces as loaded
  std::vector<bool> loaded;          // by piece
  bool readPastEnd = false;  // a record was read that ends past `size`
};

// Takes an open file for reading through a FileImage. Nothing is read yet.
FileImage ImageOf(DosFile file);

// Copies `length` bytes at `offset` of the image into `buffer`; bytes past
// the end read as 0. Read failures throw as ReadAt.
void ReadImage(FileImage& image, uint64_t offset, size_t length, uint8_t* buffer);

// ReadRecord on an image: record `number` of `length`-byte records; bytes
// past the end read as 0, and such a read sets `readPastEnd`; a negative
// number is RunError 63.
void ReadImageRecord(FileImage& image, int64_t number, size_t length, uint8_t* buffer);

// The bytes of that record where the image holds all of them (valid while
// the image lives), else nullptr: read it with ReadImageRecord then. A
// negative number is RunError 63.
const uint8_t* ImageRecord(FileImage& image, int64_t number, size_t length);
}  // namespace brisvane

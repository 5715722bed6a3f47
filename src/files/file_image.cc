#include "files/file_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/system_error.h"

namespace brisvane {
namespace {

// Reads piece `piece` of the image unless it is there already; what the
// file no longer holds reads as 0.
void LoadPiece(FileImage& image, uint64_t piece) {
  if (image.loaded[piece]) return;
  uint64_t start = piece * FileImage::kImagePiece;
  size_t length = size_t(std::min(FileImage::kImagePiece, image.covered - start));
  uint8_t* at = image.bytes.get() + start;
  size_t got = ReadAt(image.file, start, at, length);
  std::memset(at + got, 0, length - got);
  image.loaded[piece] = true;
}

}  // namespace

FileImage ImageOf(DosFile file) {
  FileImage image;
  image.file = std::move(file);
  struct stat st;
  if (fstat(image.file.fd, &st) != 0) FailErrno(errno, image.file.path);
  image.size = S_ISREG(st.st_mode) && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  image.covered = std::min(image.size, FileImage::kImageLimit);
  if (image.covered > 0) {
    // Not value-initialised: a page takes memory only once a piece is read.
    image.bytes.reset(new uint8_t[image.covered]);
    image.loaded.assign(size_t((image.covered + FileImage::kImagePiece - 1) /
                               FileImage::kImagePiece),
                        false);
  }
  return image;
}

void ReadImage(FileImage& image, uint64_t offset, size_t length, uint8_t* buffer) {
  size_t inside = 0;  // bytes that the buffer covers
  if (offset < image.covered) inside = size_t(std::min<uint64_t>(length, image.covered - offset));
  if (inside > 0) {
    uint64_t last = offset + inside - 1;
    for (uint64_t piece = offset / FileImage::kImagePiece;
         piece <= last / FileImage::kImagePiece; ++piece) {
      LoadPiece(image, piece);
    }
    std::memcpy(buffer, image.bytes.get() + offset, inside);
  }
  size_t got = inside;
  const uint64_t from = offset + got;  // beyond the buffer: up to `size` from the file
  if (got < length && from < image.size) {
    const size_t held = size_t(std::min<uint64_t>(length - got, image.size - from));
    got += ReadAt(image.file, from, buffer + got, held);
  }
  std::memset(buffer + got, 0, length - got);
}

const uint8_t* ImageRecord(FileImage& image, int64_t number, size_t length) {
  uint64_t offset = RecordOffset(image.file, number, length);
  if (length == 0 || offset >= image.covered || image.covered - offset < length) return nullptr;
  const uint64_t first = offset / FileImage::kImagePiece;
  const uint64_t last = (offset + length - 1) / FileImage::kImagePiece;
  for (uint64_t piece = first; piece <= last; ++piece) LoadPiece(image, piece);
  return image.bytes.get() + offset;
}

void ReadImageRecord(FileImage& image, int64_t number, size_t length, uint8_t* buffer) {
  if (const uint8_t* bytes = ImageRecord(image, number, length)) {
    std::memcpy(buffer, bytes, length);  // wholly inside: not past the end
    return;
  }
  uint64_t offset = RecordOffset(image.file, number, length);
  if (offset + length > image.size) image.readPastEnd = true;
  ReadImage(image, offset, length, buffer);
}

}  // namespace brisvane

// DOS names on the host file system. Paths typed by the user, given on the
// command line or built by the program are DOS-style: an optional drive
// ("C:"), "\" or "/" between names. Drives map to host directories through
// BRISVANE_DRIVE_A .. BRISVANE_DRIVE_Z; a path without a drive is a host path
// (absolute when it starts with a separator, else relative to the current
// directory). Names are looked up case-insensitively one component at a
// time, an exact match first.
//
// Every failure is thrown as a RunError with the error trap's number: a
// missing file 53, a missing directory 76, no permission or a read-only file
// system 70, a full disk 61, too many open files 67, an input/output error
// 57, a name that is a directory 75, a name too long 64, an unmapped drive 68.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

// The host path that a DOS path names, looking up each existing component
// case-insensitively; components that do not exist are kept as spelled.
// Throws RunError 68 for an unmapped drive.
std::string HostPath(std::string_view dosPath);

// The host path of `name` inside `hostDirectory` (a path HostPath gave),
// found as HostPath finds one component: the exact name first, then the
// first that equals it ignoring case, else `name` as spelled.
std::string HostPathIn(const std::string& hostDirectory, std::string_view name);

// Whether the path names an existing directory (a drive root: whether the
// drive is mapped and answers; "\" alone: the root of the current drive).
// Never throws; any failure answers false.
bool DirectoryExists(std::string_view dosPath);

// Why the path does not name a directory that can be read: throws the
// RunError with the system's reason (68 an unmapped drive, 76 a missing
// directory or a file that is not one, 70 no permission). Returns when it
// names one.
void CheckDirectory(std::string_view dosPath);

// Whether a file (not a directory) matches the path, whose last component
// may hold the DOS wild cards * and ?. Never throws.
bool FileExists(std::string_view dosPath);

// The error number for a system errno value.
int ErrorNumberFromErrno(int err);

// An open host file, closed when it goes out of scope.
struct DosFile {
  int fd = -1;
  std::string path;  // host path, for messages
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();
};

// Opens an existing file read-only (database files are never created).
DosFile OpenForReading(std::string_view dosPath);

// Opens an existing file named by a host path read-only, as OpenForReading.
DosFile OpenHostForReading(const std::string& hostPath);

// A duplicate of the process's standard output, closed on its own.
DosFile OpenStandardOutput();

// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

// Opens a file for appending, creating it with its name as spelled when it
// does not exist.
DosFile OpenForAppending(std::string_view dosPath);

// Reads up to `length` bytes at `offset`; returns how many were read (fewer
// at the end of the file).
size_t ReadAt(DosFile& file, uint64_t offset, void* buffer, size_t length);

// Reads record `number` of a file of `length`-byte records into `buffer`
// (offset number x length). Bytes past the end of the file read as 0. A
// negative record number is RunError 63.
void ReadRecord(DosFile& file, int64_t number, size_t length, uint8_t* buffer);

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

// Writes all bytes. When a write fails, `written` (when given) holds the
// number of bytes that went out before it.
void WriteAll(DosFile& file, std::string_view bytes, size_t* written = nullptr);

// The whole content of a file.
std::string ReadWholeFile(std::string_view dosPath);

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
  kAnyFile,      // read it too; a FIFO's open waits for its writer
  kRegularOnly,  // do not read it: the stream is at its end at once, with
                 // regularFile false, and opening it never waits
};

// Opens a file for reading as a stream. A directory is RunError 75; the
// other failures as for OpenForReading.
ByteStream OpenStream(std::string_view dosPath,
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

// Replaces a file with `content`: written beside the old one and renamed over
// it only when complete, so a failure leaves the old file intact. The
// signals that end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGXFSZ, SIGALRM) are held meanwhile and come after the temporary file is
// renamed or removed, so none is ever left behind.
void ReplaceFile(std::string_view dosPath, std::string_view content);

// Holds back the signals that end the process while it lasts (in dosfs.cc).
struct SignalHold;

// A file being replaced piece by piece, as ReplaceFile does at once: the new
// content goes into `file`, a temporary file beside the old one, and
// CommitReplacement renames it over the old file once it is complete. Until
// then the old file stays as it was; a Replacement that goes out of scope
// uncommitted (a failure part way) removes its temporary file. The signals
// that end the process are held from BeginReplacement until the
// Replacement goes, so that no temporary file is ever left behind.
struct Replacement {
  std::unique_ptr<SignalHold> hold;  // first, so that it ends last
  DosFile file;           // the temporary file, open for writing (messages name the target)
  std::string temporary;  // its host path; empty once renamed into place
  std::string target;     // the host path of the file replaced
  Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
};

// Starts replacing the file `dosPath` (which need not exist yet): creates the
// temporary file with the old file's permissions (a new file's: 0666 less the
// umask). Fails as ReplaceFile for a missing directory or a directory name.
void BeginReplacement(Replacement& replacement, std::string_view dosPath);

// Makes what was written to `replacement.file` durable and renames it over
// the target. Throws RunError when that fails; the old file then stays.
void CommitReplacement(Replacement& replacement);

// Whether two paths name one existing file (the same file on disk, however
// it is spelt). Never throws.
bool SameFile(std::string_view dosPathA, std::string_view dosPathB);

// Deletes a file.
void DeleteFile(std::string_view dosPath);

// Makes a write beyond the process's file size limit fail with error 61
// (the system's EFBIG) instead of ending the process by SIGXFSZ. Called
// once at start.
void IgnoreFileSizeSignal();

}  // namespace brisvane

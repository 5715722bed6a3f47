// Open host files: read-only for the database and the settings, and the
// reads and writes on them (outputs are opened through the write gate,
// files/write_gate.h). Failures throw as
// files/system_error.h says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/environment.h"

namespace brisvane {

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
DosFile OpenForReading(const DriveMap& drives, std::string_view dosPath);

// Opens an existing file named by a host path read-only, as OpenForReading.
DosFile OpenHostForReading(const std::string& hostPath);

// A duplicate of the process's standard output, closed on its own.
DosFile OpenStandardOutput();

// Whether the open file is a terminal.
bool IsTerminal(const DosFile& file);

// Puts /dev/null in the place of the process's standard error, so that
// nothing more the process says goes where it went (a file that is never
// to be written). Never throws; where /dev/null cannot be opened, standard
// error is closed instead.
void DetachStandardError();

// Whether the open file may be where the process's standard error goes:
// true when both are the same file (the same device and node), when the
// file is a terminal (/dev/tty is the terminal standard error may show
// on, under another node), or when either cannot be looked at. Never
// throws.
bool MayShareStandardError(const DosFile& file);

// Whether `dosPath` names a terminal: /dev/tty, a pseudo-terminal, or
// /dev/stdout or /dev/fd/1 when standard output is one. Only a character
// device is opened to ask (read-only, without waiting, never as the
// controlling terminal); a name that cannot be looked at answers false.
bool NamesTerminal(const DriveMap& drives, std::string_view dosPath);

// Reads up to `length` bytes at `offset`; returns how many were read (fewer
// at the end of the file).
size_t ReadAt(DosFile& file, uint64_t offset, void* buffer, size_t length);

// Reads record `number` of a file of `length`-byte records into `buffer`
// (offset number x length). Bytes past the end of the file read as 0. A
// negative record number is RunError 63.
void ReadRecord(DosFile& file, int64_t number, size_t length, uint8_t* buffer);

// The offset of record `number` of `length`-byte records in `file`;
// RunError 63 for a negative number or one whose offset does not fit.
uint64_t RecordOffset(const DosFile& file, int64_t number, size_t length);

// Writes all bytes. When a write fails, `written` (when given) holds the
// number of bytes that went out before it.
void WriteAll(DosFile& file, std::string_view bytes, size_t* written = nullptr);

// The whole content of a file.
std::string ReadWholeFile(const DriveMap& drives, std::string_view dosPath);

// Makes the descriptor `fd`, opened without blocking (so that the open of
// a FIFO cannot hang), block as usual again for its reads and writes.
// Never throws; a descriptor that cannot be changed is left as it is.
void ClearNonBlocking(int fd);

}  // namespace brisvane

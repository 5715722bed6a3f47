/*
 * Makes a file with memfd_create and reads one back from its start.
 */
#include "files/memory_file.h"

#include <sys/mman.h>

#include <cerrno>

#include "files/system_error.h"

namespace brisvane {

DosFile OpenMemoryFile(const std::string& name) {
  DosFile file;
  file.path = name;
  file.fd = memfd_create("brisvane-job", MFD_CLOEXEC);
  if (file.fd < 0) FailErrno(errno, name);
  return file;
}

std::string ReadAllOf(DosFile& file) {
  std::string bytes;
  char buffer[64 * 1024];
  // The bytes gathered so far give the next offset, so a short read leaves no gap.
  for (size_t got; (got = ReadAt(file, bytes.size(), buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, got);
  }
  return bytes;
}

}  // namespace brisvane

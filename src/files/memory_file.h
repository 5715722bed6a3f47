// A file that lives in memory only (it has no name on disk): the bytes of a
// run gathered for one print queue job.
#pragma once

#include <string>

#include "files/dos_file.h"

namespace brisvane {

// A new empty file in memory, opened for reading and writing; `name` is for
// messages. Failures throw as files/system_error.h says.
DosFile OpenMemoryFile(const std::string& name);

// Everything written to `file` (from its start).
std::string ReadAllOf(DosFile& file);

}  // namespace brisvane

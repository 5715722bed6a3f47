/*
 * Decides whether a typed location is a file or a directory and opens the matching database. A
 * GEDCOM file is loaded and converted anew on each open, and a refusal becomes a RunError before
 * any database is made.
 */
#include "gedread/ged_open.h"

#include <cstdint>

#include "base/runerror.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/file_image.h"
#include "paf/records.h"

namespace brisvane {

DatabaseLocation LocationOf(std::string_view named) {
  DatabaseLocation location;
  if (FileExists(named) && !DirectoryExists(named)) {
    location.gedcomFile = std::string(named);
    const size_t cut = location.gedcomFile.find_last_of("\\/:");
    // The separator stays in `dir`: "C:\PAF\A.GED" gives "C:\PAF\", "C:A.GED" gives "C:", and a
    // bare "A.GED" gives an empty text.
    location.dir = cut == std::string::npos ? "" : location.gedcomFile.substr(0, cut + 1);
    return location;
  }
  location.dir = std::string(named);
  if (location.dir.empty() || (location.dir.back() != '\\' && location.dir.back() != '/')) {
    location.dir += '\\';
  }
  return location;
}

GedcomDatabase ReadGedcomFile(std::string_view dosPath) {
  std::shared_ptr<const uint8_t[]> whole;
  uint64_t size = 0;
  {
    FileImage image = ImageOf(OpenForReading(dosPath));
    LoadWholeImage(image, UINT64_MAX);
    whole = std::move(image.whole);
    size = image.size;
  }
  // The view points at the buffer, not at `whole`, so it stays valid when `whole` is moved in the
  // call below.
  const std::string_view bytes(reinterpret_cast<const char*>(whole.get()), size_t(size));
  return ReadGedcomDatabase(bytes, std::string(dosPath), std::move(whole));
}

std::string RefusalText(const GedcomDatabase& database, std::string_view name) {
  if (database.refusal == GedcomRefusal::kTooMany) {
    return std::string(name) + ": " + database.refusalText;
  }
  // Every refusal but kTooMany gets this text, so call only for a refused database.
  return std::string(name) + ": no GEDCOM file (it does not begin with a HEAD record)";
}

Database OpenDatabaseAt(const DatabaseLocation& location) {
  if (location.gedcomFile.empty()) return OpenDatabase(location.dir);
  GedcomDatabase gedcom = ReadGedcomFile(location.gedcomFile);
  if (gedcom.refusal != GedcomRefusal::kNone) {
    throw RunError{kErrFileNotFound, RefusalText(gedcom, location.gedcomFile)};
  }
  return OpenMemoryDatabase(location.dir, std::move(gedcom.files));
}

}  // namespace brisvane

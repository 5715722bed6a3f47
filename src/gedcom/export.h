// The whole database as one GEDCOM file, 5.5.1 (lineage-linked) or 7.0, in
// UTF-8, lines ended by CR LF: the header, a submitter (@X1@), one INDI
// record for each individual that is not deleted (@I<RIN>@), one FAM
// record for each marriage that names a husband or a wife and has a member
// written (@F<number>@), the trailer. doc/gedcom.md describes the mapping.
#pragma once

#include <string>
#include <string_view>

#include "paf/database_image.h"
#include "gedcom/export_filter.h"
#include "gedcom/gedcom_lines.h"

namespace brisvane {

// The NPFX or NSFX tag for a title (UTF-8): NPFX when its first word,
// without a full stop, is one of the titles written before a name ("Dr",
// "Rev", "Sir", "Capt", ...), whatever its case; NSFX for everything else
// ("Jr", "Sr", "III", "Esq").
std::string_view TitleTag(std::string_view title);

// Puts the GEDCOM text of a database read into `image` into `out`, in the
// form of `out.version`, sent on a piece at a time and the rest at the end;
// every problem of the data is added to `problems`, and the text is whole
// all the same. With a filter, only what it leaves (gedcom/export_filter.h).
void ExportImage(DatabaseImage& image, DataProblems& problems, GedcomText& out,
                 const ExportFilter* filter = nullptr);

// Reads the export's open database (see ReadDatabaseImage) once and gives
// its whole GEDCOM text in the form of `version`, held in memory. Throws
// RunError as ReadDatabaseImage.
// The header's date is `today` (MM-DD-YYYY; empty: the clock's).
GedcomText ExportDatabase(Database database, DataProblems& problems,
                          GedcomVersion version = GedcomVersion::k551,
                          const std::string& today = "");

}  // namespace brisvane

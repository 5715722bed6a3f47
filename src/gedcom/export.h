// The whole database as one GEDCOM 5.5.1 file, lineage-linked, in UTF-8,
// lines ended by CR LF: the header, a submitter, one INDI record for each
// individual that is not deleted (@I<RIN>@), one FAM record for each
// marriage that names a husband or a wife (@F<number>@), the trailer.
// doc/gedcom.md describes the mapping.
#pragma once

#include <string>
#include <string_view>

#include "gedcom/gedcom_database.h"
#include "gedcom/gedcom_lines.h"

namespace brisvane {

// The NPFX or NSFX tag for a title (UTF-8): NPFX when its first word,
// without a full stop, is one of the titles written before a name ("Dr",
// "Rev", "Sir", "Capt", ...), whatever its case; NSFX for everything else
// ("Jr", "Sr", "III", "Esq").
std::string_view TitleTag(std::string_view title);

// Puts the GEDCOM text of a database read into `image` into `out`, sent on
// a piece at a time and the rest at the end; every problem of the data is
// added to `problems`, and the text is whole all the same.
void ExportImage(GedcomDatabase& image, GedcomProblems& problems, GedcomText& out);

// Reads the export's open database (see ReadGedcomDatabase) once and gives
// its whole GEDCOM text, held in memory. Throws RunError as ReadGedcomDatabase.
GedcomText ExportDatabase(Database database, GedcomProblems& problems);

}  // namespace brisvane

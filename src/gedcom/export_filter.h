// What an export of part of a database, or of a database shared with
// others, leaves out: with sets of people (paf/people_set.h), everyone
// outside them, and of each family the husband, wife and children outside
// them (a family with neither husband nor wife left is not written, and
// nobody points to it); with the presumed living private (paf/living.h),
// each of them is written as "Living" with the surname, the sex and the
// family links, and no dates, places, notes or ID; nor is the marriage
// date or place of a family of which one of them is husband or wife.
#pragma once

#include <cstdint>
#include <vector>

#include "gedcom/gedcom_lines.h"
#include "paf/database_image.h"
#include "paf/family_links.h"
#include "paf/people_set.h"

namespace brisvane {

// What the export is asked to leave out.
struct ExportFilter {
  std::vector<SetRequest> sets;  // none: everyone
  bool privateLiving = false;
  int32_t today = 0;  // a day key, for the presumed living
};

// What the filter comes to for one database: by RIN, who is written as
// "Living".
struct ExportChoice {
  std::vector<bool> hidden;
};

// Applies `filter` to the links of the image's database: the people and
// families left out are no longer written, and no link names them.
// Whether someone is living is read from the links before the set is
// applied (a child outside the set still tells of a living parent).
ExportChoice FilterLinks(const DatabaseImage& image, FamilyLinks& links,
                         const ExportFilter& filter);

// Whether `rin` is written as "Living".
inline bool Hidden(const ExportChoice& choice, int32_t rin) {
  return size_t(rin) < choice.hidden.size() && choice.hidden[size_t(rin)];
}

// The lines of a person written as "Living", but for the record number:
// the INDI line, "NAME Living /SURNAME/" with GIVN Living and SURN (the
// surname as UTF-8; none when empty), SEX (`sex` "M", "F", else U), and the
// FAMC and FAMS pointers of `links`.
void PutLivingIndividual(GedcomText& out, const FamilyLinks& links, int32_t rin, char sex,
                         std::string_view surname);

}  // namespace brisvane

// The family links of a described database, derived from the children
// lists and the order in which marriages are listed.
#pragma once

#include <cstdint>
#include <map>

#include "pafmake/description.h"

namespace brisvane {

// The derived link words of one individual.
struct IndividualLinks {
  uint16_t nextSibling = 0;      // next child of the same marriage
  uint16_t marriage = 0;         // first marriage listed for the person
  uint16_t parentsMarriage = 0;  // the marriage that lists the person as child
};

// The derived link words of one marriage.
struct MarriageLinks {
  uint16_t firstChild = 0;
  uint16_t husbandNext = 0;  // the husband's next marriage in listing order
  uint16_t wifeNext = 0;     // the wife's next marriage in listing order
};

// All links, by RIN and by marriage number.
struct DescribedLinks {
  std::map<int, IndividualLinks> individuals;
  std::map<int, MarriageLinks> marriages;
};

// Derives the links. Throws DescriptionError (with the line of the fact)
// for a husband, wife or child who is not described, a person who is both
// husband and wife of one marriage, and a child listed twice or in two
// marriages.
DescribedLinks DeriveLinks(const DatabaseDesc& desc);

}  // namespace brisvane

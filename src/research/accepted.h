// Accepted warnings: a text file of warnings that have been looked into,
// one a line, each as the database check's --format tsv writes it (the
// whole row, "warning<TAB>KIND<TAB>FILE<TAB>RECORD<TAB>...") or as its
// record and kind alone ("RECORD<TAB>KIND", or the two separated by
// blanks). Empty lines and lines that begin with "#" are passed over.
#pragma once

#include <string>
#include <string_view>

#include "research/check.h"

namespace brisvane {

// Takes the warnings that `accepted` (the file's text, named `name` in
// messages) names out of the report and counts them as accepted; each line
// that names no warning of the report is kept in `report.stale` as
// "NAME line N: LINE names no current warning". Damage is never accepted.
void ApplyAccepted(CheckReport& report, std::string_view accepted, const std::string& name);

}  // namespace brisvane

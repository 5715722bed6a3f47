// GEDCOM date values as packed dates: every date a worksheet shows as it
// shows a stored date ("5 JAN 1890", "ABT JAN 1890", "10 FEB 1750/51") and
// the phrases the export writes for the stored dates GEDCOM has no date
// for ("(5 Jan)", "INT 1890 (day 5 in 1890)", "(SUBMITTED)").
#pragma once

#include <string_view>

#include "paf/records.h"

namespace brisvane {

// The packed date of a DATE value and, in 7.0, its PHRASE (empty when
// there is none); false when the date is not one a packed date holds
// exactly (a range, a period, another calendar, EST or CAL, a phrase of
// other words, a year above 4095): the caller then keeps its text. An
// empty value gives the empty date.
bool PackGedcomDate(std::string_view value, std::string_view phrase, PackedDate& date);

// A packed date of its fields (year 0-4095, code 0-31, day 0-31, modifier
// 0-3, second year offset 0-255).
PackedDate PackDate(int year, int code, int day, int modifier, int dualOffset);

}  // namespace brisvane

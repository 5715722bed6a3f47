// Packed dates as GEDCOM 5.5.1 date values. What the GEDCOM date grammar
// can hold is written as a date ("5 JAN 1890", "JAN 1890", "1890",
// "ABT 5 JAN 1890", "10 FEB 1750/51"); what it cannot hold goes into a date
// phrase in parentheses holding the worksheet's own date text, after an
// interpreted date ("INT 1890 (5 ____ 1890)") when the modifier allows one,
// so that nothing a worksheet shows is lost.
#pragma once

#include <string>

#include "paf/records.h"

namespace brisvane {

// The GEDCOM date value of a packed date; empty when the date shows as the
// empty date on a worksheet (no year, month, day or status word; a second
// year without a first counts as nothing).
std::string GedcomDate(const PackedDate& date);

// Today's date as GEDCOM writes it ("9 MAR 1996"), from TodayText, so that
// BRISVANE_TODAY fixes it as it fixes the worksheets' date.
std::string GedcomToday();

}  // namespace brisvane

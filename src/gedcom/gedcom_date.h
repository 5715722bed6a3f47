// Packed dates as GEDCOM date values. What the GEDCOM date grammar can hold
// is written as a date ("5 JAN 1890", "JAN 1890", "1890", "ABT 5 JAN 1890",
// "10 FEB 1750/51"); what it cannot hold goes into a date phrase, the
// worksheet's own text of the date without its placeholders ("5 Jan",
// "day 5 in 1890", "SUBMITTED"), so that nothing a worksheet shows is lost.
// In 5.5.1 the phrase stands in parentheses, after an interpreted date
// ("INT 1890 (day 5 in 1890)") when the modifier allows one; in 7.0 it is
// the PHRASE beside the date as far as the grammar holds it.
#pragma once

#include <string>

#include "paf/records.h"

namespace brisvane {

// The GEDCOM date value of a packed date; empty when the date shows as the
// empty date on a worksheet (no year, month, day or status word; a second
// year without a first counts as nothing).
std::string GedcomDate(const PackedDate& date);

// Appends that value to `text` (nothing for the empty date).
void AppendGedcomDate(std::string& text, const PackedDate& date);

// The GEDCOM 7.0 form of a packed date: the DATE value appended to `value`
// (empty when no date of the grammar fits, as for "5 Jan" without a year)
// and the PHRASE to `phrase` (empty when the value says it all). A dual
// year is the later year in the value ("10 FEB 1751") and the worksheet's
// text in the phrase. Both stay empty for the empty date.
void AppendGedcom7Date(std::string& value, std::string& phrase, const PackedDate& date);

// Today's date as GEDCOM writes it ("9 MAR 1996"), from TodayText(fixed),
// so that BRISVANE_TODAY fixes it as it fixes the worksheets' date.
std::string GedcomToday(std::string_view fixed);

}  // namespace brisvane

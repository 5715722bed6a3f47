// The texts a worksheet builds for every person and marriage: the full name
// of an individual, the four event lines (birth, christening, death,
// burial) and the place text of an event or a marriage. Names and places are
// looked up in NAME2.DAT of the operation's open database. Missing parts are runs of underscores, so a printed sheet has room to fill them in
// by hand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "paf/dates.h"
#include "paf/database.h"
#include "paf/records.h"

namespace brisvane {

// Stands for a missing first given name: 16 underscores and a blank.
inline constexpr std::string_view kMissingGivenName = "________________ ";
// Stands for a missing place part 1, 2 or 3: 12 underscores.
inline constexpr std::string_view kMissingPlacePart = "____________";

// Whether the worksheet shows the individual's given name as missing
// (kMissingGivenName): the first given name's text is empty.
bool GivenNameMissing(Database& database, const IndividualRecord& individual);

// Whether the worksheet shows place part `part` (0 to 3) of a place as
// missing (kMissingPlacePart): one of the first three, with reference 0.
inline bool PlacePartMissing(int part, int32_t ref) { return part < 3 && ref == 0; }

// The texts are appended to `text`, names and places read from the open
// database; failures of NAME2.DAT are RunErrors.
//
// AppendFullName: the given names in order, the surname in capitals, then
// the title, separated by single blanks, with no blanks at the end. A given
// name counts as missing when its text is empty; a missing first given name
// is written as kMissingGivenName. The title is written when its reference
// is not 0.
void AppendFullName(std::string& text, Database& database, const IndividualRecord& individual);

// The place text of four place references (an event's or a marriage's),
// written by CopyPlaceText below: the first three parts each the text of its
// reference, or kMissingPlacePart for a reference of 0, joined by ", "; then
// ", " and the fourth part only when its reference is not 0. A reference
// whose record has no text gives an empty part.
//
// The line of event 1 (birth), 2 (christening), 3 (death) or 4 (burial),
// written by CopyEventLine and PutEventLine: label ("Birth:",
// "Christening:", "Death:", "Burial:"), the decoded date (which begins with
// a blank), " at ", the place text. " at " and the place are always there.
// Nothing for an event number out of 1-4.

// The full name and the event line put at the end of `text` (nothing when
// the text lacks room for the longest form), for a line put together in
// full before it goes to its destination.
void PutFullName(ShortText& text, Database& database, const IndividualRecord& individual);
void PutEventLine(ShortText& text, Database& database, const IndividualRecord& individual,
                  int event);

// The rooms of the longest full name, place text and event line.
inline constexpr size_t kFullNameRoom = 4 * (NameField::kWidth + 1) + NameField::kWidth;
inline constexpr size_t kPlaceTextRoom = 4 * NameField::kWidth + 3 * 2;
inline constexpr size_t kEventLineRoom = 12 + kDecodedDateRoom + 4 + kPlaceTextRoom;

// The same texts written at `at`, which has room for the longest of their
// kind (some bytes past the text's end may be written); each returns the
// text's end.
char* CopyFullName(char* at, Database& database, const IndividualRecord& individual);
char* CopyPlaceText(char* at, Database& database, const int32_t (&place)[4]);
char* CopyEventLine(char* at, Database& database, const IndividualRecord& individual,
                    int event);

}  // namespace brisvane

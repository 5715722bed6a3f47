/*
 * Builds the texts of a person's full name, of a place and of an event line by writing characters
 * at a cursor: a Copy function gets the place to write, adds its pieces and returns the new end.
 * The Copy functions check no room themselves. The Put functions first ask for the room of the
 * longest form, write nothing if it is not there, and otherwise set the text's end from the
 * returned cursor.
 */
#include "worksheet/names_events.h"

#include "base/text.h"
#include "paf/dates.h"
#include "paf/names.h"

namespace brisvane {
namespace {

// Any number but 1 to 3 gives the burial, so CopyEventLine turns away numbers outside 1 to 4
// before it calls this.
const PackedDate& EventDate(const IndividualRecord& individual, int event) {
  switch (event) {
    case 1: return individual.birthDate;
    case 2: return individual.christeningDate;
    case 3: return individual.deathDate;
    default: return individual.burialDate;
  }
}

const int32_t (&EventPlace(const IndividualRecord& individual, int event))[4] {
  switch (event) {
    case 1: return individual.birthPlace;
    case 2: return individual.christeningPlace;
    case 3: return individual.deathPlace;
    default: return individual.burialPlace;
  }
}

// Names and places are put together with a cursor (see CopyText); each
// name or place part is a NameField, copied whole.

}  // namespace

// Each given name is followed by its own blank, so a skipped one leaves no gap. The loop at the
// end takes off what is left over: "Mary " with an empty surname becomes "Mary".
char* CopyFullName(char* at, Database& database, const IndividualRecord& individual) {
  char* const name = at;
  const NameField& first = ReadNameField(database, individual.given1Ref);
  if (first.length == 0) {
    // The constant already ends in a blank, so none is added here.
    at = CopyText(at, kMissingGivenName);
  } else {
    at = CopyField(at, first);
    *at++ = ' ';
  }
  for (int32_t ref : {individual.given2Ref, individual.given3Ref}) {
    const NameField& given = ReadNameField(database, ref);
    if (given.length != 0) {
      at = CopyField(at, given);
      *at++ = ' ';
    }
  }
  at = CopyUpper(at, ReadNameField(database, individual.surnameRef));
  if (individual.titleRef != 0) {
    *at++ = ' ';
    at = CopyField(at, ReadNameField(database, individual.titleRef));
  }
  while (at > name && at[-1] == ' ') --at;
  return at;
}

void PutFullName(ShortText& text, Database& database, const IndividualRecord& individual) {
  if (char* at = RoomFor(text, kFullNameRoom)) EndAt(text, CopyFullName(at, database, individual));
}

char* CopyPlaceText(char* at, Database& database, const int32_t (&place)[4]) {
  static constexpr std::string_view kSeparatorAndMissing = ", ____________";
  // Keeps the joined text in step with kMissingPlacePart, which part 1 uses alone because it has
  // no separator before it.
  static_assert(kSeparatorAndMissing.substr(2) == kMissingPlacePart);
  for (int part = 0; part < 3; ++part) {
    if (PlacePartMissing(part, place[part])) {
      at = part > 0 ? CopyText(at, kSeparatorAndMissing) : CopyText(at, kMissingPlacePart);
      continue;
    }
    if (part > 0) at = CopyText(at, ", ");
    at = CopyField(at, ReadNameField(database, place[part]));
  }
  if (place[3] != 0) {
    at = CopyText(at, ", ");
    at = CopyField(at, ReadNameField(database, place[3]));
  }
  return at;
}

// Must stay the same test as in CopyFullName, or the answer would not match the name written.
bool GivenNameMissing(Database& database, const IndividualRecord& individual) {
  return ReadNameField(database, individual.given1Ref).length == 0;
}

void AppendFullName(std::string& text, Database& database,
                    const IndividualRecord& individual) {
  ShortText name;
  PutFullName(name, database, individual);
  text += TextOf(name);
}

char* CopyEventLine(char* at, Database& database, const IndividualRecord& individual,
                    int event) {
  static constexpr std::string_view kLabels[4] = {"Birth:", "Christening:", "Death:",
                                                  "Burial:"};
  // An event with neither date nor place, as most christenings and burials
  // are, is the same line for everyone.
  static constexpr std::string_view kEmpty[4] = {
      "Birth: ___ ____ _____ at ____________, ____________, ____________",
      "Christening: ___ ____ _____ at ____________, ____________, ____________",
      "Death: ___ ____ _____ at ____________, ____________, ____________",
      "Burial: ___ ____ _____ at ____________, ____________, ____________"};
  // Also guards the indexing by event - 1 below.
  if (event < 1 || event > 4) return at;
  const PackedDate& date = EventDate(individual, event);
  const int32_t(&place)[4] = EventPlace(individual, event);
  // The OR of four values is 0 only when all four are 0. Such an event needs no name lookup, but
  // its constant must equal what the steps below would write.
  if ((date[0] | date[1] | date[2] | date[3]) == 0 &&
      (place[0] | place[1] | place[2] | place[3]) == 0) {
    return CopyText(at, kEmpty[event - 1]);
  }
  at = CopyText(at, kLabels[event - 1]);
  at = CopyDecodedDate(at, date);
  at = CopyText(at, " at ");
  return CopyPlaceText(at, database, place);
}

void PutEventLine(ShortText& text, Database& database, const IndividualRecord& individual,
                  int event) {
  if (char* at = RoomFor(text, kEventLineRoom)) {
    EndAt(text, CopyEventLine(at, database, individual, event));
  }
}

}  // namespace brisvane

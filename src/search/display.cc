// The individual display: the record's values in the fields of the form.
#include "search/display.h"

#include <string>

#include "paf/dates.h"
#include "paf/names.h"
#include "search/form.h"

namespace brisvane {

void ShowIndividual(Console& console, Database& database, ColourPair colours,
                    const IndividualRecord& individual) {
  Screen& screen = console.screen;
  const SearchCriteria form = EmptyCriteria();  // the positions of the fields
  auto writeAt = [&](int field, std::string_view text) {
    const SearchField& at = form.fields[static_cast<size_t>(field)];
    Locate(screen, at.row, at.column);
    WriteText(screen, text);
  };
  // Takes a reference number rather than a text, so each call reads the name file and may throw.
  auto nameAt = [&](int field, int32_t number) {
    writeAt(field, ReadNameText(database, number));
  };
  // Set once before the first value, because the writes below carry no colour of their own.
  SetColour(screen, colours);
  nameAt(kFieldSurname, individual.surnameRef);
  nameAt(kFieldGiven1, individual.given1Ref);
  nameAt(kFieldGiven2, individual.given2Ref);
  nameAt(kFieldGiven3, individual.given3Ref);
  nameAt(kFieldTitle, individual.titleRef);
  // The sex is a single char with no terminator, so the view is given its length of 1.
  writeAt(kFieldSex, std::string_view(&individual.sex, 1));
  for (int event = 0; event < kEventCount; ++event) {
    // Each event owns a run of fields, its date first and its four places right after. The second
    // event's date is at kFieldFirstEvent + kFieldsPerEvent, and its first place one further.
    const int dateField = kFieldFirstEvent + kFieldsPerEvent * event;
    const EventFields fields = EventOf(individual, event);
    writeAt(dateField, DecodeDate(fields.date));
    for (int part = 0; part < 4; ++part) nameAt(dateField + 1 + part, fields.places[part]);
  }
}

}  // namespace brisvane

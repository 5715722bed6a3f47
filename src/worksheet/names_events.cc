#include "worksheet/names_events.h"

#include "console/text.h"
#include "paf/dates.h"
#include "paf/names.h"

namespace brisvane {
namespace {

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

}  // namespace

std::string FullName(std::string_view databaseDir, const IndividualRecord& individual) {
  // Built from the back, as the parts are found.
  std::string name = UpperAZ(ReadNameText(databaseDir, individual.surnameRef));
  for (int32_t ref : {individual.given3Ref, individual.given2Ref}) {
    std::string given = ReadNameText(databaseDir, ref);
    if (!given.empty()) name = given + " " + name;
  }
  std::string first = ReadNameText(databaseDir, individual.given1Ref);
  name = (first.empty() ? std::string(kMissingGivenName) : first + " ") + name;
  if (individual.titleRef != 0) {
    name += " " + ReadNameText(databaseDir, individual.titleRef);
  }
  return TrimRight(name);
}

std::string PlaceText(std::string_view databaseDir, const int32_t (&place)[4]) {
  std::string text;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) text += ", ";
    text += place[part] != 0 ? ReadNameText(databaseDir, place[part])
                             : std::string(kMissingPlacePart);
  }
  if (place[3] != 0) text += ", " + ReadNameText(databaseDir, place[3]);
  return text;
}

std::string EventPlaceText(std::string_view databaseDir,
                           const IndividualRecord& individual, int event) {
  if (event < 1 || event > 4) return "";
  return PlaceText(databaseDir, EventPlace(individual, event));
}

std::string MarriagePlaceText(std::string_view databaseDir, const MarriageRecord& marriage) {
  return PlaceText(databaseDir, marriage.marriagePlace);
}

std::array<std::string, 4> EventLines(std::string_view databaseDir,
                                      const IndividualRecord& individual) {
  static constexpr const char* kLabels[4] = {"Birth:", "Christening:", "Death:",
                                             "Burial:"};
  std::array<std::string, 4> lines;
  for (int event = 1; event <= 4; ++event) {
    lines[event - 1] = std::string(kLabels[event - 1]) +
                       DecodeDate(EventDate(individual, event)) + " at " +
                       EventPlaceText(databaseDir, individual, event);
  }
  return lines;
}

}  // namespace brisvane

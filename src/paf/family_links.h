// The links between the individuals and the families of the database, made
// from the chains of the database so that every link is written from both
// ends and every pointer names a record that is written: a family lists
// its husband and wife, and each of them lists the family; a family lists
// its children, and each of them lists the family. Chains are followed as
// the worksheet follows them and stop at a loop, at a reference beyond the
// count or the end of a file, each reported once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "paf/database_image.h"
#include "paf/records.h"

namespace brisvane {

// Lists of numbers, one for each owner (a RIN or a marriage number), each
// in the order its numbers were added. The numbers are gathered as (owner,
// number) pairs in any order, then laid out owner by owner in one vector.
struct LinkLists {
  std::vector<std::pair<int32_t, int32_t>> added;  // while gathering
  std::vector<uint32_t> start;   // by owner and one more: where its list begins
  std::vector<int32_t> numbers;  // the lists, one after the other
};

// Adds `number` at the end of the list of `owner` (gathering).
void AddLink(LinkLists& lists, int32_t owner, int32_t number);

// Lays the lists out for owners 0 to `owners` - 1; AddLink no more after it.
void LayOutLinks(LinkLists& lists, size_t owners);

// The list of `owner`, once laid out.
std::span<const int32_t> LinksOf(const LinkLists& lists, size_t owner);

// The fields of an individual's record that its links are made from.
struct IndividualLinkFields {
  char sex = ' ';  // "M" male, "D" deleted
  uint16_t nextSiblingRef = 0;
  uint16_t marriageRef = 0;
  uint16_t parentsMarriageRef = 0;
};

// The fields of a marriage record that its links are made from.
struct MarriageLinkFields {
  uint16_t husbandRef = 0;
  uint16_t wifeRef = 0;
  uint16_t firstChildRef = 0;
  uint16_t husbandNextMarriageRef = 0;
  uint16_t wifeNextMarriageRef = 0;
};

// The link fields of the records 1 to the count that lie in the files
// (element 0 unused), and the header counts.
struct LinkRecords {
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  std::vector<IndividualLinkFields> individuals;
  std::vector<MarriageLinkFields> marriages;
};

// The link fields of an unpacked record.
IndividualLinkFields LinkFieldsOf(const IndividualRecord& record);
MarriageLinkFields LinkFieldsOf(const MarriageRecord& record);

// The highest RIN and marriage number held.
inline int32_t IndividualsHeld(const LinkRecords& records) {
  return int32_t(records.individuals.size()) - 1;
}
inline int32_t MarriagesHeld(const LinkRecords& records) {
  return int32_t(records.marriages.size()) - 1;
}

// Who is written and how they are linked; vectors by RIN and by marriage
// number (element 0 unused).
struct FamilyLinks {
  std::vector<bool> individualWritten;  // in the file and not deleted
  std::vector<bool> familyWritten;      // in the file and naming a husband or wife
  std::vector<int32_t> husband;         // by family: a written RIN or 0
  std::vector<int32_t> wife;
  LinkLists children;        // by family, chain order first
  LinkLists spouseFamilies;  // by RIN, own chain order first
  LinkLists childFamilies;   // by RIN, parents' marriage first
};

// Makes the links of the whole database, reporting what does not fit.
// Links that only one end names are added at the other end (after the
// chain's own) and reported; links to records that are not written are
// left out and reported.
FamilyLinks LinkFamilies(const LinkRecords& records, DataProblems& problems);

// The same from the records of an image.
FamilyLinks LinkFamilies(const DatabaseImage& image, DataProblems& problems);

// Reads the link fields of the records 1 to the header counts that
// INDIV2.DAT and MARR2.DAT of the open database hold into `records`, each
// file once, front to back (VisitRecords), and gives each record unpacked
// to `person(n, record)` or `marriage(n, record)` too; `prepare(people,
// families)` is told how many records there are before the first. Throws
// RunError as the readers do.
template <typename Prepare, typename Person, typename Marriage>
void ReadLinkRecords(Database& database, LinkRecords& records, Prepare prepare, Person person,
                     Marriage marriage) {
  records.individualCount = ReadRecordCount(database, kIndividualsFile);
  records.marriageCount = ReadRecordCount(database, kMarriagesFile);
  auto held = [&](DatabaseFile file, size_t length, int32_t count) {
    return std::min<int64_t>(std::max<int32_t>(count, 0),
                             std::max<int64_t>(RecordsIn(database, file, length) - 1, 0));
  };
  const int64_t people = held(kIndividualsFile, kIndividualRecordLength, records.individualCount);
  const int64_t families = held(kMarriagesFile, kMarriageRecordLength, records.marriageCount);
  records.individuals.resize(size_t(people) + 1);
  records.marriages.resize(size_t(families) + 1);
  prepare(people, families);
  std::vector<uint8_t> block;
  VisitRecords(database, kIndividualsFile, kIndividualRecordLength, 1, people, block,
               [&](int64_t n, const uint8_t* bytes) {
                 IndividualRecord record;
                 UnpackIndividual(bytes, record);
                 records.individuals[size_t(n)] = LinkFieldsOf(record);
                 person(n, record);
               });
  VisitRecords(database, kMarriagesFile, kMarriageRecordLength, 1, families, block,
               [&](int64_t n, const uint8_t* bytes) {
                 MarriageRecord record;
                 UnpackMarriage(bytes, record);
                 records.marriages[size_t(n)] = LinkFieldsOf(record);
                 marriage(n, record);
               });
}

}  // namespace brisvane

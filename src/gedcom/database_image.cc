/*
 * Loads the database files into memory and unpacks the individuals and marriages into vectors
 * indexed by record number, with element 0 as a filler. The number of records held is derived from
 * the vector sizes, and a file shorter than its own count is reported rather than refused. Names
 * stay as raw bytes and are decoded one at a time on request.
 */
#include "gedcom/database_image.h"

#include <algorithm>

#include "paf/dosfs.h"
#include "paf/names.h"

namespace brisvane {
namespace {

// Unpacks records 1 to `count` of a file image (as far as the image holds
// them) with `unpack`.
template <typename Record, typename Unpack>
std::vector<Record> UnpackAll(const std::string& file, size_t length, int32_t count,
                              Unpack unpack) {
  // Record n starts at n * length, and a partly present last record counts. With length 100, 250
  // bytes hold records 1 and 2, the second with 50 bytes; 200 bytes hold only record 1.
  int64_t held = file.size() <= length ? 0 : int64_t((file.size() - 1) / length);
  int64_t last = std::min<int64_t>(std::max<int32_t>(count, 0), held);
  std::vector<Record> records(size_t(last) + 1);
  std::vector<uint8_t> bytes(length);
  for (int64_t n = 1; n <= last; ++n) {
    size_t offset = size_t(n) * length;
    size_t got = std::min(length, file.size() - offset);
    // The buffer is reused, so without this a cut-off record would end in bytes of the one before
    // it.
    std::fill(bytes.begin(), bytes.end(), 0);
    std::copy_n(file.data() + offset, got, bytes.begin());
    unpack(bytes.data(), records[size_t(n)]);
  }
  return records;
}

void ReportShortFile(Problems& problems, const char* fileName, const char* what,
                     int32_t count, int32_t held) {
  if (held >= count) return;
  Report(problems, std::string(fileName) + " counts " + std::to_string(count) + " " + what +
                       " but holds " + std::to_string(held) + "; the others are not written");
}

}  // namespace

// A message is listed only the first time it comes; `messages` keeps the order of first reports.
void Report(Problems& problems, const std::string& message) {
  if (problems.seen.insert(message).second) problems.messages.push_back(message);
}

DatabaseImage ReadDatabaseImage(std::string_view databaseDir, Problems& problems) {
  const std::string dir(databaseDir);
  DatabaseImage image;
  // The counts are read as the readers read them, and fail as they do.
  image.individualCount = ReadRecordCount(dir, "INDIV2.DAT");
  image.marriageCount = ReadRecordCount(dir, "MARR2.DAT");
  std::string individuals = ReadWholeFile(dir + "INDIV2.DAT");
  std::string marriages = ReadWholeFile(dir + "MARR2.DAT");
  image.names = ReadWholeFile(dir + "NAME2.DAT");
  if (FileExists(dir + "NOTES2.DAT")) {
    image.notes = ReadWholeFile(dir + "NOTES2.DAT");
    // Tells a missing notes file from an empty one.
    image.haveNotes = true;
  }
  image.individuals = UnpackAll<IndividualRecord>(individuals, kIndividualRecordLength,
                                                  image.individualCount, UnpackIndividual);
  image.marriages = UnpackAll<MarriageRecord>(marriages, kMarriageRecordLength,
                                              image.marriageCount, UnpackMarriage);
  ReportShortFile(problems, "INDIV2.DAT", "individuals", image.individualCount,
                  IndividualsHeld(image));
  ReportShortFile(problems, "MARR2.DAT", "marriages", image.marriageCount,
                  MarriagesHeld(image));
  return image;
}

// Element 0 is not a record, hence the 1 taken off.
int32_t IndividualsHeld(const DatabaseImage& image) {
  return int32_t(image.individuals.size()) - 1;
}

int32_t MarriagesHeld(const DatabaseImage& image) { return int32_t(image.marriages.size()) - 1; }

// One byte of the record inside the file is enough. The product is taken in 64 bits so that a
// large reference cannot wrap round to a small offset.
bool NameInFile(const DatabaseImage& image, int32_t ref) {
  return ref >= 0 && uint64_t(ref) * kNameRecordLength < image.names.size();
}

std::string NameText(const DatabaseImage& image, int32_t ref) {
  // Reference 0 means no name, yet NameInFile accepts it, so it is tested separately.
  if (ref == 0 || !NameInFile(image, ref)) return "";
  uint8_t node[kNameRecordLength] = {};
  size_t offset = size_t(ref) * kNameRecordLength;
  std::copy_n(image.names.data() + offset,
              std::min(kNameRecordLength, image.names.size() - offset), node);
  return NodeText(node);
}

}  // namespace brisvane

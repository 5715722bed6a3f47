// Realistic large databases for the benchmarks: founder couples and their
// descendants over several generations, with spouses married in from
// outside, second and third marriages, places of up to four parts, and notes
// of every length for about a third of the people, laid out as a database
// edited for years leaves its files: RINs and marriage numbers unrelated to
// the families, deleted records among them, the notes records scattered.
// The same arguments give the same description on every run.
//   large_description N > big.txt && pafmake big.txt DIRECTORY
// writes such a database of N individuals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisvane {

// A generated description and the person whose worksheet is the largest.
struct LargeDatabase {
  std::string description;  // for MakeDatabase / MakeTempDatabase
  int32_t individuals = 0;  // RINs 1 to this, some of them deleted records
  int32_t marriages = 0;
  int32_t largestSheetRin = 0;  // most marriages, children and grandchildren
  std::vector<int32_t> liveRins;  // the RINs that are not deleted records, in order
};

// A description of exactly `individuals` people (1 to 65535).
LargeDatabase MakeLargeDescription(int32_t individuals);

}  // namespace brisvane

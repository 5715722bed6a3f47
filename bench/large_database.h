// Realistic large databases for the benchmarks: founder couples and their
// descendants over several generations, with spouses married in from
// outside, second and third marriages, places of up to four parts, and notes
// for about a third of the people. The same arguments give the same
// description on every run.
#pragma once

#include <cstdint>
#include <string>

namespace brisvane {

// A generated description and the person whose worksheet is the largest.
struct LargeDatabase {
  std::string description;  // for MakeDatabase / MakeTempDatabase
  int32_t individuals = 0;  // individuals described (RINs 1 to this)
  int32_t marriages = 0;
  int32_t largestSheetRin = 0;  // most marriages, children and grandchildren
};

// A description of exactly `individuals` people (1 to 65535).
LargeDatabase MakeLargeDescription(int32_t individuals);

}  // namespace brisvane

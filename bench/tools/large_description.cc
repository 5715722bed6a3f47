// large_description N: writes the description of the generated benchmark
// database of N individuals (bench/large_database.h) to standard output,
// for pafmake:
//   large_description 32767 > big.txt && pafmake big.txt DIRECTORY
#include <cstdio>
#include <cstdlib>
#include <string>

#include "large_database.h"

int main(int argc, char** argv) {
  const long individuals = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (individuals < 1 || individuals > 65535) {
    std::fprintf(stderr, "usage: large_description INDIVIDUALS (1 to 65535)\n");
    return 2;
  }
  const brisvane::LargeDatabase database =
      brisvane::MakeLargeDescription(static_cast<int32_t>(individuals));
  std::fwrite(database.description.data(), 1, database.description.size(), stdout);
  std::fprintf(stderr, "largest worksheet: RIN %d\n", int(database.largestSheetRin));
  return std::fflush(stdout) == 0 ? 0 : 1;
}

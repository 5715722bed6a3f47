// pafmake DESCRIPTION OUTPUT_DIRECTORY: writes the PAF 2 database that a
// description file describes into the directory (made when it is missing).
#include <fstream>
#include <iostream>
#include <sstream>

#include "pafmake/pafmake.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pafmake DESCRIPTION OUTPUT_DIRECTORY\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "pafmake: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    brisvane::MakeDatabase(text.str(), argv[2]);
  } catch (const brisvane::DescriptionError& error) {
    std::cerr << argv[1] << ":" << (error.line > 0 ? std::to_string(error.line) + ": " : " ")
              << error.message << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "pafmake: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

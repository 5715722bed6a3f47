/*
 * Sends the plain texts of the command line to standard output and its complaints to standard
 * error; a failed output is itself reported through Complain.
 */
#include "cli/messages.h"

#include <cstdio>

#include "base/runerror.h"
#include "base/text.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"

namespace brisvane {

int ShowText(const std::string& text) {
  try {
    DosFile out = OpenStandardOutput();
    WriteAll(out, text);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 1;
  }
  return 0;
}

std::string ShownName(const std::string& name) { return DosNameToHost(name); }

void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", PrintableText(text).c_str());
}

void ComplainAll(const std::vector<std::string>& texts) {
  std::string all;
  // Each text is made printable alone, so the line ends added here stay as they are.
  for (const std::string& text : texts) all += "brisvane: " + PrintableText(text) + "\n";
  std::fwrite(all.data(), 1, all.size(), stderr);
}

}  // namespace brisvane

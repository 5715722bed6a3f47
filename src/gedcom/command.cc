/*
 * Checks the operand and the output name, has the whole export made in memory, then reports the
 * data problems and writes the text. Since nothing is written until the export is complete, a
 * database that cannot be read leaves an earlier output file as it was. Each failure ends in a
 * message and status 2.
 */
#include "gedcom/command.h"

#include <cstdio>

#include "console/runerror.h"
#include "gedcom/export.h"
#include "paf/dosfs.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// Standard error keeps messages out of the export, which may be going to standard output.
void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", text.c_str());
}

std::string Describe(const RunError& error) {
  std::string text = "error number " + std::to_string(error.number);
  if (!error.detail.empty()) text += " (" + error.detail + ")";
  return text;
}

}  // namespace

int RunGedcom(const CommandLine& line) {
  if (line.operands.size() != 1 || line.operands[0].empty()) {
    Complain("--gedcom takes one database directory");
    return 2;
  }
  const std::string& directory = line.operands[0];
  const std::string& output = line.output;
  std::string dir = directory;
  // File names are appended directly to `dir`, so "data" must become "data\". The operand is known
  // not to be empty here, as back() requires.
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (!DirectoryExists(dir)) {
    Complain("the directory " + directory + " does not exist");
    return 2;
  }
  if (!FileExists(dir + "NAME2.DAT") || !FileExists(dir + "INDIV2.DAT") ||
      !FileExists(dir + "MARR2.DAT")) {
    Complain("the directory " + directory + " does not contain a PAF database");
    return 2;
  }
  if (!output.empty() && IsDatabaseFile(dir, output)) {
    Complain(output + " is a file of the PAF database; it is never written");
    return 2;
  }

  GedcomProblems problems;
  GedcomText text;
  try {
    text = ExportDatabase(dir, problems);
  } catch (const RunError& error) {
    Complain("cannot read the database in " + directory + ": " + Describe(error));
    return 2;
  }
  for (const std::string& message : problems.messages) Complain(message);
  try {
    if (output.empty()) {
      // Output is buffered, so a write error may show only at the flush. Throwing lets the handler
      // below report both kinds of output alike.
      if (std::fwrite(text.bytes.data(), 1, text.bytes.size(), stdout) != text.bytes.size() ||
          std::fflush(stdout) != 0) {
        throw RunError{kErrDeviceIO, "standard output"};
      }
    } else {
      ReplaceFile(output, text.bytes);
    }
  } catch (const RunError& error) {
    Complain("cannot write " + (output.empty() ? "standard output" : output) +
             ": " + Describe(error));
    return 2;
  }
  return problems.messages.empty() ? 0 : 1;
}

}  // namespace brisvane

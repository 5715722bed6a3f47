#include "cli/gedcom_command.h"

#include <cstdio>
#include <string>

#include "base/runerror.h"
#include "gedcom/export.h"
#include "files/dos_file.h"
#include "files/dos_paths.h"
#include "files/replacement.h"
#include "paf/database_image.h"
#include "paf/living.h"
#include "paf/records.h"

namespace brisvane {

int RunGedcom(const CommandLine& line, const Environment& environment) {
  if (line.operands.size() != 1 || line.operands[0].empty()) {
    Complain("--gedcom takes one database directory");
    return 2;
  }
  const std::string& directory = line.operands[0];
  const std::string& output = line.output;
  DatabaseLocation location;
  if (!CommandLineLocation(directory, location)) return 2;
  if (OutputIsDatabaseFile(location, output)) return 2;
  Database database;
  if (!OpenCommandLineDatabase(directory, location, database)) return 2;

  DataProblems problems;
  DatabaseImage image;
  try {
    // The export's one access to the database, open until the image goes.
    image = ReadDatabaseImage(std::move(database), problems);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  for (const SetRequest& set : line.sets) {
    if (set.rin > IndividualsHeld(image) || image.individuals[size_t(set.rin)].sex == 'D') {
      Complain("RIN " + std::to_string(set.rin) +
               ": deleted or not in the database; no set of it");
      return 2;
    }
  }
  ExportFilter filter{line.sets, line.privateLiving, line.privateLiving ? TodayKey(environment.today) : 0};
  // The text goes out a piece at a time: to standard output as it is made,
  // into a file beside the old one that replaces it only once whole (or
  // straight into a device or FIFO, files/replacement.h). An
  // output that cannot be opened or written is told after the problems of
  // the data, all of which are still found.
  GedcomText out;
  out.version = line.gedcom7 ? GedcomVersion::k70 : GedcomVersion::k551;
  out.today = environment.today;
  DosFile standardOutput;
  Replacement replacement;
  try {
    if (output.empty()) {
      standardOutput = OpenStandardOutput();
      out.file = &standardOutput;
    } else {
      BeginReplacement(replacement, DatabaseWriteGate(location.dir, location.gedcomFile), output);
      out.file = &replacement.file;
    }
  } catch (const RunError& error) {
    out.failed = true;
    out.error = error;
  }
  try {
    ExportImage(image, problems, out, &filter);
  } catch (const RunError& error) {
    Complain(FailureText(error));
    return 2;
  }
  std::vector<std::string> texts;
  for (const DataProblem& problem : problems.list) texts.push_back(problem.text);
  ComplainAll(texts);
  if (!out.failed && !output.empty()) {
    try {
      CommitReplacement(replacement);
    } catch (const RunError& error) {
      out.failed = true;
      out.error = error;
    }
  }
  if (out.failed) {
    const std::string what = output.empty() ? "standard output" : ShownName(output);
    const std::string reason = FailureText(out.error);
    Complain(reason.rfind(what + ":", 0) == 0 ? reason : what + ": " + reason);
    return 2;
  }
  return problems.lost ? 1 : 0;
}

}  // namespace brisvane

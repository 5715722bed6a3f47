#include "gedcom/command.h"

#include <cstdio>

#include "console/runerror.h"
#include "gedcom/export.h"
#include "paf/dosfs.h"
#include "paf/records.h"

namespace brisvane {
namespace {

void Complain(const std::string& text) {
  std::fprintf(stderr, "brisvane: %s\n", text.c_str());
}

std::string Describe(const RunError& error) {
  std::string text = "error number " + std::to_string(error.number);
  if (!error.detail.empty()) text += " (" + error.detail + ")";
  return text;
}

struct GedcomOptions {
  std::string output;  // empty: standard output
  std::string directory;
};

bool ParseOptions(const std::vector<std::string>& arguments, GedcomOptions& options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--output") {
      if (i + 1 >= arguments.size()) {
        Complain("--output needs a file name");
        return false;
      }
      options.output = arguments[++i];
    } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      Complain("unknown option " + arg);
      return false;
    } else if (options.directory.empty() && !arg.empty()) {
      options.directory = arg;
    } else {
      Complain("--gedcom takes one database directory");
      return false;
    }
  }
  if (options.directory.empty()) {
    Complain("--gedcom needs the database directory");
    return false;
  }
  return true;
}

}  // namespace

int RunGedcom(const std::vector<std::string>& arguments) {
  GedcomOptions options;
  if (!ParseOptions(arguments, options)) return 2;
  std::string dir = options.directory;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  if (!DirectoryExists(dir)) {
    Complain("the directory " + options.directory + " does not exist");
    return 2;
  }
  if (!FileExists(dir + "NAME2.DAT") || !FileExists(dir + "INDIV2.DAT") ||
      !FileExists(dir + "MARR2.DAT")) {
    Complain("the directory " + options.directory + " does not contain a PAF database");
    return 2;
  }
  if (!options.output.empty() && IsDatabaseFile(dir, options.output)) {
    Complain(options.output + " is a file of the PAF database; it is never written");
    return 2;
  }

  Problems problems;
  GedcomText text;
  try {
    text = ExportDatabase(dir, problems);
  } catch (const RunError& error) {
    Complain("cannot read the database in " + options.directory + ": " + Describe(error));
    return 2;
  }
  for (const std::string& message : problems.messages) Complain(message);
  try {
    if (options.output.empty()) {
      if (std::fwrite(text.bytes.data(), 1, text.bytes.size(), stdout) != text.bytes.size() ||
          std::fflush(stdout) != 0) {
        throw RunError{kErrDeviceIO, "standard output"};
      }
    } else {
      ReplaceFile(options.output, text.bytes);
    }
  } catch (const RunError& error) {
    Complain("cannot write " + (options.output.empty() ? "standard output" : options.output) +
             ": " + Describe(error));
    return 2;
  }
  return problems.messages.empty() ? 0 : 1;
}

}  // namespace brisvane

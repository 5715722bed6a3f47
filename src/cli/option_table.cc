/*
 * Holds the table of the command line's options and the functions that carry each one into a
 * CommandLine. A row gives the name without its dashes, whether a value follows, the modes that
 * take the option as a set of bits, and a function that stores the value. That function returns
 * true when the value is stored, or false with `error` set to the message. The rows are reached
 * only through ProgramOptions.
 */
#include "cli/option_table.h"

#include <string_view>

#include "base/cp437.h"
#include "cli/cmdline.h"

namespace brisvane {
namespace {

// Leaves `encoding` as it was when the name is not known. The names are those EncodingNamed knows,
// so the option follows the same list as any other caller of it.
bool ParseEncoding(std::string_view text, OutputEncoding& encoding) {
  bool utf8 = false;
  if (!EncodingNamed(text, utf8)) return false;
  encoding = utf8 ? OutputEncoding::kUtf8 : OutputEncoding::kCp437;
  return true;
}

// Adds the set of "--ancestors" or "--descendants" `value`.
bool AddSet(CommandLine& line, const std::string& value, SetDirection direction,
            std::string& error) {
  SetRequest request;
  if (ParseSetRequest(value, direction, request)) {
    // Sets are appended, so --ancestors and --descendants may be repeated and mixed, and stay in
    // the order given. The other options overwrite their field, and the last one given holds.
    line.sets.push_back(request);
    return true;
  }
  // Both options share this function, so the direction is turned back into the name of the option
  // for the message.
  error = std::string(direction == SetDirection::kAncestors ? "--ancestors" : "--descendants") +
          " takes RIN or RIN:GENERATIONS, not " + value;
  return false;
}

// The modes that take --ancestors and --descendants; both rows use this one mask, so they cannot
// drift apart.
constexpr unsigned kSetModes = kInWorksheet | kInGedcom | kInCheck | kInMissing;

// Whether an output named on the command line is standard output: "-", as
// every Linux tool reads it. The one place that knows the name.
bool NamesStandardOutput(const std::string& value) { return value == "-"; }

// The options of the modes, one row each.
constexpr OptionRow kOptions[] = {
    {"output", true, kInWorksheet | kInGedcom,
     [](CommandLine& line, const std::string& value, std::string&) {
       // No output file is standard output.
       line.output = NamesStandardOutput(value) ? "" : value;
       return true;
     }},
    {"printer", false, kInWorksheet,
     [](CommandLine& line, const std::string&, std::string&) {
       line.printer = true;
       return true;
     }},
    {"pdf", false, kInWorksheet,
     [](CommandLine& line, const std::string&, std::string&) {
       line.pdf = true;
       return true;
     }},
    {"rin-list", true, kInWorksheet,
     [](CommandLine& line, const std::string& value, std::string&) {
       line.rinList = value;
       return true;
     }},
    {"encoding", true, kInWorksheet,
     [](CommandLine& line, const std::string& value, std::string& error) {
       // On success the value is already in line.encoding; on failure that field keeps what it
       // had.
       if (ParseEncoding(value, line.encoding)) return true;
       error = "--encoding takes cp437 or utf-8, not " + value;
       return false;
     }},
    {"format", true, kInCheck | kInMissing | kInEndOfLine,
     [](CommandLine& line, const std::string& value, std::string& error) {
       // The comparison is exact, so "TSV" is refused.
       if (value != "text" && value != "tsv") {
         error = "--format takes text or tsv, not " + value;
         return false;
       }
       line.format = value;
       return true;
     }},
    {"limit", true, kInMissing,
     [](CommandLine& line, const std::string& value, std::string&) {
       // Kept as text and not checked here, so a value that is no number passes this point without
       // an error.
       line.limit = value;
       return true;
     }},
    {"rin-list-out", true, kInMissing | kInEndOfLine,
     [](CommandLine& line, const std::string& value, std::string& error) {
       // Unlike --output, where "-" becomes the empty name, this option refuses it, since the rows
       // already go to standard output.
       if (NamesStandardOutput(value)) {
         error = "--rin-list-out - would mix the RIN list into the rows on standard output; "
                 "name a file";
         return false;
       }
       line.rinListOut = value;
       return true;
     }},
    {"ancestors", true, kSetModes,
     [](CommandLine& line, const std::string& value, std::string& error) {
       return AddSet(line, value, SetDirection::kAncestors, error);
     }},
    {"descendants", true, kSetModes,
     [](CommandLine& line, const std::string& value, std::string& error) {
       return AddSet(line, value, SetDirection::kDescendants, error);
     }},
    {"count-living", false, kInMissing,
     [](CommandLine& line, const std::string&, std::string&) {
       line.countLiving = true;
       return true;
     }},
    {"place", true, kInMissing,
     [](CommandLine& line, const std::string& value, std::string&) {
       line.place = value;
       return true;
     }},
    {"accepted", true, kInCheck,
     [](CommandLine& line, const std::string& value, std::string&) {
       line.accepted = value;
       return true;
     }},
    {"private-living", false, kInGedcom,
     [](CommandLine& line, const std::string&, std::string&) {
       line.privateLiving = true;
       return true;
     }},
    {"blank", false, kInWorksheet,
     [](CommandLine& line, const std::string&, std::string&) {
       line.blank = true;
       return true;
     }},
    {"gedcom-version", true, kInGedcom,
     [](CommandLine& line, const std::string& value, std::string& error) {
       if (value == "7" || value == "7.0") {
         line.gedcom7 = true;
       } else if (value == "5.5.1") {
         // Set outright rather than left at its default, so that a later 5.5.1 overrides an
         // earlier 7.
         line.gedcom7 = false;
       } else {
         error = "--gedcom-version takes 5.5.1 or 7, not " + value;
         return false;
       }
       return true;
     }},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const OptionRow> ProgramOptions() { return kOptions; }

}  // namespace brisvane

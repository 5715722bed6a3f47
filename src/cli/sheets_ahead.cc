#include "cli/sheets_ahead.h"

#include <new>
#include <utility>

#include "base/cp437.h"
#include "files/file_image.h"

namespace brisvane {
namespace {

// The pieces of each data file a builder keeps loaded: half the run's, so
// that the builders add little to what the run holds.
constexpr size_t kBuilderPieces = FileImage::kCachePieces / 2;

// Thrown out of a worksheet that grows past the output's bound: the run
// writes it, in pieces.
struct TooLarge {};

// Whether a read of a data file went past its end since the flags were
// cleared; clears them.
bool ReadPastEnd(Database& database) {
  bool past = false;
  for (std::optional<FileImage>& image : database.files) {
    if (image && image->readPastEnd) {
      past = true;
      image->readPastEnd = false;
    }
  }
  return past;
}

// Builds one worksheet after the job's bytes so far: in the printer's job
// or the file's kept bytes, which hold the job's bytes as they are built
// (nothing is copied a sheet at a time). False when it is left to the run;
// what it put there is taken back then.
bool BuildSheet(SheetBuilder& builder, SheetAhead& sheet) {
  const int32_t rin = sheet.rin;
  if (rin < 1 || rin > builder.settings.individualCount) return false;
  std::string& bytes = builder.form.printer ? builder.console.printer.job : builder.kept.bytes;
  sheet.begin = bytes.size();
  // A worksheet that would go out in pieces is the run's.
  builder.kept.bound = bytes.size() + kOutputBound;
  bool written = false;
  try {
    ReadIndividual(builder.database, rin, builder.individual);
    if (builder.individual.sex == 'D') return false;
    written = WriteWorksheet(builder.database, builder.settings,
                             {builder.console, builder.form.printer ? nullptr : &builder.kept},
                             rin, builder.scratch)
                  .result == SheetResult::kWritten;
  } catch (const RunError&) {  // reading the record
  } catch (const TooLarge&) {  // the bound passed
  } catch (const std::bad_alloc&) {
  }
  // A failure, the bound passed, or a read past a file's end (which the run
  // warns of): the run writes it, and meets what this met.
  if (ReadPastEnd(builder.database) || !written) {
    bytes.resize(sheet.begin);
    return false;
  }
  if (!builder.form.printer) EncodeFrom(bytes, sheet.begin, builder.form.encode);
  sheet.end = bytes.size();
  return true;
}

}  // namespace

void EncodeFrom(std::string& bytes, size_t from, std::string (*encode)(std::string_view)) {
  if (encode == &Cp437TextToUtf8) {
    Cp437TextToUtf8InPlace(bytes, from);  // without a copy
  } else if (encode != nullptr && bytes.size() > from) {
    bytes.replace(from, std::string::npos, encode(std::string_view(bytes).substr(from)));
  }
}

SheetBuilder::SheetBuilder(const WorksheetSettings& s, const SheetForm& f, const Database& d,
                           const std::string& today)
    : settings(s), form(f), database(SharedDatabase(d, kBuilderPieces)) {
  console.unseen = true;
  if (form.printer) console.printer.kind = PrinterKept{};
  console.printer.utf8 = form.printerUtf8;
  console.printer.terminalText = form.printerTerminal;
  kept.spill = [](std::string&) { throw TooLarge{}; };
  scratch.today = today;  // the run's date, also past midnight
}

void BuildAhead(SheetBuilder& builder, SheetsAhead& job) {
  AwaitAllJobs(builder.worker);
  std::swap(builder.job, job);
  StartJob(builder.worker, [&builder] {
    std::string& bytes = builder.form.printer ? builder.console.printer.job : builder.kept.bytes;
    std::swap(bytes, builder.job.bytes);  // the job's room
    bytes.clear();
    // Past kPartBytes the rest of the part is the run's: what the builders
    // hold is bounded, however large the worksheets.
    for (SheetAhead& sheet : builder.job.sheets) {
      sheet.built = bytes.size() < kPartBytes && BuildSheet(builder, sheet);
    }
    std::swap(bytes, builder.job.bytes);
  });
}

void TakeBuilt(SheetBuilder& builder, SheetsAhead& job) {
  AwaitAllJobs(builder.worker);
  std::swap(job, builder.job);
}

}  // namespace brisvane

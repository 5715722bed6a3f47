#include "worksheet/output.h"

#include "base/runerror.h"
#include "base/text.h"
#include "paf/records.h"

namespace brisvane {
namespace {

// A worksheet never goes into a file of the database, however the output
// was named (the printer comes from the environment): RunError 70.
void RefuseDatabaseFile(const WorksheetSettings& settings, std::string_view path) {
  if (IsDatabaseFile(TrimRight(settings.databaseDir), path)) {
    throw RunError{kErrPermissionDenied,
                   std::string(path) + ": is a file of the PAF database, which is never written"};
  }
}

// Hands an operation to the destination's record.
template <typename Operation>
decltype(auto) OnDestination(LineOutput& out, Operation operation) {
  return std::visit(operation, out.destination);
}
template <typename Operation>
decltype(auto) OnDestination(const LineOutput& out, Operation operation) {
  return std::visit(operation, out.destination);
}

}  // namespace

void OpenOutput(LineOutput& out, const WorksheetSettings& settings, KeptBytes* keptBytes,
                ColourPair normal, ColourPair message) {
  Console& console = out.console;
  switch (settings.outputTarget) {
    case kOutputPrinter:
      if (!console.printer.spool) RefuseDatabaseFile(settings, console.printer.device);
      OpenPrinterOutput(out.destination.emplace<PrinterOutput>(console), settings);
      break;
    case kOutputFile:
      if (keptBytes == nullptr) RefuseDatabaseFile(settings, TrimRight(settings.outputFile));
      OpenFileOutput(out.destination.emplace<FileOutput>(console), settings, keptBytes, normal,
                     message);
      break;
    default:
      out.destination.emplace<ScreenOutput>(console);
  }
}

void BeginWorksheet(LineOutput& out, std::string_view centredTitle, std::string_view title) {
  OnDestination(out, [&](auto& d) { BeginWorksheet(d, centredTitle, title); });
}

void EndHead(LineOutput& out, int headLines) {
  OnDestination(out, [&](auto& d) { EndHead(d, headLines); });
}

void EndWorksheet(LineOutput& out) {
  OnDestination(out, [](auto& d) { EndWorksheet(d); });
}

void FlushOutput(LineOutput& out) {
  OnDestination(out, [](auto& d) { FlushOutput(d); });
}

void CloseOutput(LineOutput& out) {
  OnDestination(out, [](auto& d) { CloseOutput(d); });
}

std::string_view ChildEventIndent(const LineOutput& out) {
  return OnDestination(out, [](const auto& d) { return ChildEventIndent(d); });
}

int OutputColumn(const LineOutput& out) {
  return OnDestination(out, [](const auto& d) { return OutputColumn(d); });
}

void PutText(LineOutput& out, std::string_view text) {
  OnDestination(out, [&](auto& d) { PutText(d, text); });
}

void TabTo(LineOutput& out, int column) {
  OnDestination(out, [&](auto& d) { TabTo(d, column); });
}

void EndLine(LineOutput& out) {
  OnDestination(out, [](auto& d) { EndLine(d); });
}

void MarginTab(LineOutput& out) {
  OnDestination(out, [](auto& d) { MarginTab(d); });
}

void PutLine(LineOutput& out, std::string_view text) {
  OnDestination(out, [&](auto& d) { PutLine(d, text); });
}

std::string& StartLine(LineOutput& out) {
  return OnDestination(out, [](auto& d) -> std::string& { return StartLine(d); });
}

void FinishLine(LineOutput& out) {
  OnDestination(out, [](auto& d) { FinishLine(d); });
}

void SendCodes(LineOutput& out, std::string_view bytes) {
  OnDestination(out, [&](auto& d) { SendCodes(d, bytes); });
}

void PageBreak(LineOutput& out) {
  OnDestination(out, [](auto& d) { PageBreak(d); });
}

void PutBlock(LineOutput& out, std::span<const std::string_view> lines) {
  OnDestination(out, [&](auto& d) { PutBlock(d, lines); });
}

void PutBlock(LineOutput& out, std::initializer_list<std::string_view> lines) {
  PutBlock(out, std::span<const std::string_view>(lines.begin(), lines.size()));
}

void BeginBlock(LineOutput& out) {
  OnDestination(out, [](auto& d) { BeginBlock(d); });
}

std::string& NextBlockLine(LineOutput& out) {
  return OnDestination(out, [](auto& d) -> std::string& { return NextBlockLine(d); });
}

void EndBlock(LineOutput& out) {
  OnDestination(out, [](auto& d) { EndBlock(d); });
}

void CountLines(LineOutput& out, int n) {
  OnDestination(out, [&](auto& d) { CountLines(d, n); });
}

}  // namespace brisvane

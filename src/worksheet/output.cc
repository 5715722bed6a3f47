#include "worksheet/output.h"

#include "console/printer.h"
#include "base/cp437.h"
#include "base/runerror.h"
#include "base/text.h"
#include "files/dos_paths.h"
#include "paf/records.h"

namespace brisvane {

LineOutput::~LineOutput() {
  if (printerOpen) PrinterClose(console);
}

namespace {

std::string& FileBytes(LineOutput& out) {
  return out.keptBytes != nullptr ? out.keptBytes->bytes : out.fileText;
}

// Writes the gathered file lines and drops them, also when the write fails.
void WriteFileText(LineOutput& out) {
  if (out.fileText.empty()) return;
  try {
    WriteAll(out.file, out.fileUtf8 ? Cp437TextToUtf8(out.fileText) : out.fileText);
  } catch (...) {
    out.fileText.clear();
    throw;
  }
  out.fileText.clear();
}

// At the end of a file line or block: once the gathered lines pass the
// bound, they go out (all of them are whole lines then).
void SpillWhenFull(LineOutput& out) {
  if (out.lineOpen || out.blockOpen) return;
  if (FileBytes(out).size() < out.bound) return;
  if (out.keptBytes == nullptr) {
    WriteFileText(out);
  } else if (out.keptBytes->spill) {
    out.keptBytes->spill(out.keptBytes->bytes);
  }
}

// The file's bytes, with the current line open at their end.
std::string& FileLineBytes(LineOutput& out) {
  std::string& bytes = FileBytes(out);
  if (!out.lineOpen) {
    out.lineOpen = true;
    out.lineStart = bytes.size();
  }
  return bytes;
}

// A worksheet never goes into a file of the database, however the output
// was named (the printer comes from the environment): RunError 70.
void RefuseDatabaseFile(std::string_view databaseDir, std::string_view path) {
  if (IsDatabaseFile(databaseDir, path)) {
    throw RunError{kErrPermissionDenied,
                   std::string(path) + ": is a file of the PAF database, which is never written"};
  }
}

}  // namespace

void OpenOutput(LineOutput& out, const WorksheetSettings& settings, std::string_view databaseDir,
                KeptBytes* keptBytes) {
  out.target = settings.outputTarget;
  out.leftMargin = settings.leftMargin;
  out.topMargin = settings.topMargin;
  out.pageLimit = settings.paperHeight - settings.bottomMargin;
  out.lineCounter = 0;
  if (out.target == kOutputFile) {
    out.keptBytes = keptBytes;
    out.fileUtf8 = settings.fileUtf8;
    out.bound = keptBytes != nullptr ? keptBytes->bound : out.bound;
    if (keptBytes == nullptr) {
      RefuseDatabaseFile(databaseDir, TrimRight(settings.outputFile));
      out.file = OpenForAppending(TrimRight(settings.outputFile));
    }
    out.fileText.clear();
    out.lineOpen = false;
    out.fileColumn = 1;
  } else if (out.target == kOutputPrinter) {
    // The batch mode keeps the printer's bytes and checks its output once.
    // The device is a host path; the check takes names in code page 437.
    const PrinterPort& port = out.console.printer;
    if (!port.spool && !port.kept) RefuseDatabaseFile(databaseDir, HostNameToDos(port.device));
    PrinterOpen(out.console);
    out.printerOpen = true;
  }
}

void FlushOutput(LineOutput& out) {
  if (out.target != kOutputFile) return;
  if (out.lineOpen) {
    FileBytes(out).resize(out.lineStart);
    out.lineOpen = false;
  }
  if (out.blockOpen && out.blockInPlace) FileBytes(out).resize(out.blockStart);
  out.blockOpen = false;
  if (out.keptBytes == nullptr) WriteFileText(out);
}

void CloseOutput(LineOutput& out) {
  if (out.target == kOutputFile) {
    FlushOutput(out);
    out.file = DosFile();
  } else if (out.printerOpen) {
    PrinterEndJob(out.console);
    out.printerOpen = false;
  }
}

int OutputColumn(const LineOutput& out) {
  switch (out.target) {
    case kOutputPrinter: return out.console.printer.column + 1;
    case kOutputFile: return out.fileColumn;
    default: return out.console.screen.column;
  }
}

void PutText(LineOutput& out, std::string_view text) {
  switch (out.target) {
    case kOutputPrinter:
      PrinterSend(out.console, text);
      break;
    case kOutputFile:
      FileLineBytes(out) += text;
      out.fileColumn += static_cast<int>(text.size());
      break;
    default:
      WriteText(out.console.screen, text);
  }
}

void EndLine(LineOutput& out) {
  switch (out.target) {
    case kOutputPrinter:
      PrinterSend(out.console, "\r\n");
      break;
    case kOutputFile:
      FileBytes(out) += "\r\n";
      out.lineOpen = false;
      out.fileColumn = 1;
      SpillWhenFull(out);
      break;
    default:
      NewLine(out.console.screen);
  }
}

void TabTo(LineOutput& out, int column) {
  int now = OutputColumn(out);
  if (now > column) {
    if (out.target == kOutputFile) {
      // A line end inside the file line: the rest is one more line.
      FileLineBytes(out) += "\r\n";
      out.fileColumn = 1;
    } else {
      EndLine(out);
    }
    now = 1;
  }
  if (now >= column) return;
  const auto blanks = static_cast<size_t>(column - now);
  if (out.target == kOutputFile) {
    FileLineBytes(out).append(blanks, ' ');
    out.fileColumn = column;
  } else {
    PutText(out, std::string(blanks, ' '));
  }
}

void MarginTab(LineOutput& out) {
  if (out.target == kOutputPrinter && out.leftMargin > 0) TabTo(out, out.leftMargin);
}

void PutLine(LineOutput& out, std::string_view text) {
  switch (out.target) {
    case kOutputPrinter: {
      std::string line;
      if (!text.empty() && out.leftMargin > 0) {
        int now = OutputColumn(out);
        if (now > out.leftMargin) {
          line = "\r\n";
          now = 1;
        }
        if (now < out.leftMargin) line.append(static_cast<size_t>(out.leftMargin - now), ' ');
      }
      line += text;
      PrinterLine(out.console, line);
      break;
    }
    case kOutputFile:
      if (!out.lineOpen) {  // the line is whole: straight to the bytes
        FileBytes(out).append(text).append("\r\n");
        out.fileColumn = 1;
        SpillWhenFull(out);
      } else {
        PutText(out, text);
        EndLine(out);
      }
      break;
    default:
      WriteLine(out.console.screen, text);
  }
}

std::string& StartLine(LineOutput& out) {
  if (out.target == kOutputFile) return FileLineBytes(out);
  out.builtLine.clear();
  return out.builtLine;
}

void FinishLine(LineOutput& out) {
  if (out.target == kOutputFile) {
    EndLine(out);
  } else {
    PutLine(out, out.builtLine);
  }
}

void SendCodes(LineOutput& out, std::string_view bytes) {
  if (out.target == kOutputPrinter) PrinterSendCodes(out.console, bytes);
}

void PageBreak(LineOutput& out) {
  if (out.target != kOutputPrinter) return;
  PrinterLine(out.console, "\f");
  for (int i = 0; i < out.topMargin; ++i) PrinterLine(out.console, "");
  out.lineCounter = out.topMargin;
}

namespace {

template <typename Lines>
void PutBlockOf(LineOutput& out, const Lines& lines) {
  int size = static_cast<int>(lines.size());
  if (out.target == kOutputPrinter && out.lineCounter + size >= out.pageLimit) {
    PageBreak(out);
  }
  for (const auto& line : lines) PutLine(out, line);
  if (out.target == kOutputPrinter) out.lineCounter += size;
}

}  // namespace

void PutBlock(LineOutput& out, std::span<const std::string> lines) {
  PutBlockOf(out, lines);
}

void PutBlock(LineOutput& out, std::initializer_list<std::string_view> lines) {
  PutBlockOf(out, lines);
}

namespace {

// Whether the block's lines go straight into the file's bytes: on the file,
// at the start of a line.
bool BuildsInPlace(const LineOutput& out) {
  return out.target == kOutputFile && !out.lineOpen;
}

}  // namespace

void BeginBlock(LineOutput& out) {
  out.blockOpen = true;
  out.blockUsed = 0;
  out.blockInPlace = BuildsInPlace(out);
  out.blockStart = out.blockInPlace ? FileBytes(out).size() : 0;
}

std::string& NextBlockLine(LineOutput& out) {
  if (out.blockInPlace) {
    std::string& bytes = FileBytes(out);
    if (out.blockUsed++ > 0) bytes += "\r\n";
    return bytes;
  }
  if (out.blockUsed == out.blockLines.size()) out.blockLines.emplace_back();
  std::string& line = out.blockLines[out.blockUsed++];
  line.clear();
  return line;
}

void EndBlock(LineOutput& out) {
  out.blockOpen = false;
  if (out.blockInPlace) {
    if (out.blockUsed > 0) FileBytes(out) += "\r\n";
    out.fileColumn = 1;
    SpillWhenFull(out);
    return;
  }
  PutBlock(out, std::span<const std::string>(out.blockLines.data(), out.blockUsed));
}

void CountLines(LineOutput& out, int n) {
  if (out.target != kOutputPrinter) return;
  out.lineCounter += n;
  if (out.lineCounter >= out.pageLimit) PageBreak(out);
}

}  // namespace brisvane

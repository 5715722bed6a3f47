/*
 * Turns the raw bytes of a print job into a PDF document in memory and finds the title and paper
 * name that go with it. `UsePdfPrintJobs` ties this to a print queue: its callback rewrites a job
 * in place, so a PDF job gets a new document, title and media, while another job keeps its bytes
 * and gets only a title. The callback reads the settings afresh for each job.
 */
#include "worksheet/print_job.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/cp437.h"

#include "paf/dates.h"

namespace brisvane {
namespace {

// The title of a job without a worksheet's.
constexpr char kUntitled[] = "Brisvane worksheet";

}  // namespace

std::string PrinterCodes(const uint8_t (&codes)[5], int count) {
  std::string bytes;
  // The limit of 5 keeps a larger count inside the table; a count of zero or less gives an empty
  // string.
  for (int i = 0; i < std::min(count, 5); ++i) bytes.push_back(static_cast<char>(codes[i]));
  return bytes;
}

PdfLayout PrinterPdfLayout(const WorksheetSettings& settings) {
  PdfLayout layout;
  if (settings.compressed) {
    layout.compressed = true;
    layout.startCodes = PrinterCodes(settings.startCodes, settings.startCodeCount);
    layout.endCodes = PrinterCodes(settings.endCodes, settings.endCodeCount);
  }
  layout.paperHeight = settings.paperHeight;
  layout.paperWidth = settings.paperWidth;
  const std::string& fixed = settings.fixedToday;
  if (IsFixedToday(fixed)) {  // MM-DD-YYYY
    // "03-09-1996" becomes "1996-03-09T00:00:00": the year starts at index 6, the month at 0 and
    // the day at 3.
    layout.createDate = fixed.substr(6, 4) + "-" + fixed.substr(0, 2) + "-" +
                        fixed.substr(3, 2) + "T00:00:00";
  }
  return layout;
}

std::string PrinterBytesAsPdf(std::string_view bytes, const WorksheetSettings& settings,
                              std::string& title, std::string* media) {
  std::string document;
  PdfDocument pdf;
  // The writer appends to `document` through this reference, so the string must live until
  // `EndPdf` returns; title and page size are read after that.
  BeginPdf(pdf, PrinterPdfLayout(settings), [&](std::string_view piece) { document += piece; });
  AddPrinterBytes(pdf, bytes);
  EndPdf(pdf);
  title = pdf.title.empty() ? kUntitled : pdf.title;
  if (media != nullptr) *media = MediaName(pdf.layout.pageWidth, pdf.layout.pageHeight);
  return document;
}

std::string MediaName(double width, double height) {
  const struct {
    const char* name;
    double width, height;
  } papers[] = {{"A4", 595.276, 841.89},  {"Letter", 612, 792}, {"Legal", 612, 1008},
                {"A3", 841.89, 1190.55}, {"A5", 419.528, 595.276}, {"B5", 498.898, 708.661},
                {"Executive", 522, 756}};
  for (const auto& paper : papers) {
    // Both sides must fit, as they stand or swapped: 792 by 612 fails the first test for Letter
    // and passes the second.
    if ((std::abs(width - paper.width) < 1 && std::abs(height - paper.height) < 1) ||
        (std::abs(width - paper.height) < 1 && std::abs(height - paper.width) < 1)) {
      return paper.name;
    }
  }
  return "Custom." + std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height));
}

std::string PrinterBytesTitle(std::string_view bytes, bool utf8) {
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find_first_of("\r\n\f", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // The LF of a CR LF pair then ends an empty line, which is skipped below; after the last line
    // `start` passes the size and the loop ends.
    start = end + 1;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line.substr(first).rfind("Worksheet for ", 0) != 0) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    std::string title;
    for (char c : line) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
      // letters would be dropped.
      if (static_cast<unsigned char>(c) >= 32) title.push_back(c);  // no printer code
    }
    return utf8 ? title : Cp437TextToUtf8(title);
  }
  return kUntitled;
}

void UsePdfPrintJobs(Console& console, const WorksheetSettings& settings) {
  PrintQueue* queue = PortQueue(console.printer);
  if (queue == nullptr) return;
  queue->render = [&settings](PrintJob& job, bool pdf) {
    if (pdf) {
      // The document is built in a string of its own before the assignment, so the view of the old
      // `job.document` stays valid while it is read.
      job.document = PrinterBytesAsPdf(job.document, settings, job.title, &job.media);
    } else {
      job.title = PrinterBytesTitle(job.document, job.utf8);
    }
  };
}

void StopPdfPrintJobs(Console& console) {
  if (PrintQueue* queue = PortQueue(console.printer)) queue->render = nullptr;
}

}  // namespace brisvane

#include "worksheet/print_job.h"

#include <algorithm>
#include <cstdlib>

#include "paf/dates.h"

namespace brisvane {

std::string PrinterCodes(const uint8_t (&codes)[5], int count) {
  std::string bytes;
  for (int i = 0; i < std::min(count, 5); ++i) bytes.push_back(static_cast<char>(codes[i]));
  return bytes;
}

PdfLayout PrinterPdfLayout(const WorksheetSettings& settings) {
  PdfLayout layout;
  if (settings.compressed) {
    layout.startCodes = PrinterCodes(settings.startCodes, settings.startCodeCount);
    layout.endCodes = PrinterCodes(settings.endCodes, settings.endCodeCount);
  }
  layout.paperHeight = settings.paperHeight;
  layout.paperWidth = settings.paperWidth;
  const std::string& fixed = settings.fixedToday;
  if (IsFixedToday(fixed)) {  // MM-DD-YYYY
    layout.createDate = fixed.substr(6, 4) + "-" + fixed.substr(0, 2) + "-" +
                        fixed.substr(3, 2) + "T00:00:00";
  }
  return layout;
}

std::string PrinterBytesAsPdf(std::string_view bytes, const WorksheetSettings& settings,
                              std::string& title) {
  std::string document;
  PdfDocument pdf;
  BeginPdf(pdf, PrinterPdfLayout(settings), [&](std::string_view piece) { document += piece; });
  AddPrinterBytes(pdf, bytes);
  EndPdf(pdf);
  title = pdf.title.empty() ? "Brisvane worksheet" : pdf.title;
  return document;
}

void UsePdfPrintJobs(Console& console, const WorksheetSettings& settings) {
  console.printer.render = [&settings](std::string& job, std::string& title) {
    job = PrinterBytesAsPdf(job, settings, title);
  };
}

void StopPdfPrintJobs(Console& console) { console.printer.render = nullptr; }

}  // namespace brisvane

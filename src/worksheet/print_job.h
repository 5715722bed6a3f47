// Worksheets on today's printers: the printer layout of the settings as the
// PDF writer takes it, and print queue jobs made into PDF documents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "pdf/pdf.h"
#include "worksheet/settings.h"

namespace brisvane {

// The first `count` bytes of a printer code table (at most its five).
std::string PrinterCodes(const uint8_t (&codes)[5], int count);

// The PDF layout of the printer settings: the compressed-print codes (when
// compressed printing is on), the paper height and width, the system's
// paper, and the creation date from the settings' `fixedToday` when that is
// set (else the time the document is made).
PdfLayout PrinterPdfLayout(const WorksheetSettings& settings);

// Makes every PDF print queue job of the console's printer port a PDF of
// its printer bytes laid out with `settings`, read when each job is handed
// over (so they must outlive the port's use), on the PDF's paper; a job of
// either kind is titled by its first worksheet's "Worksheet for ..." line.
// StopPdfPrintJobs undoes it.
void UsePdfPrintJobs(Console& console, const WorksheetSettings& settings);
void StopPdfPrintJobs(Console& console);

// The whole PDF of a run of printer bytes, in memory, and its title
// ("Brisvane worksheet" when it has none) and paper (see MediaName).
std::string PrinterBytesAsPdf(std::string_view bytes, const WorksheetSettings& settings,
                              std::string& title, std::string* media = nullptr);

// The paper of `width` by `height` points as a print queue's media option
// names it: "A4", "Letter", "Legal", "A3", "A5", "B5" or "Executive" (in
// either orientation, to within a point), else "Custom.WxH" in whole points.
std::string MediaName(double width, double height);

// The title of a run of printer bytes (code page 437, or UTF-8 with
// `utf8`): its first "Worksheet for ..." line, without the blanks around
// it, as UTF-8; "Brisvane worksheet" when it has none.
std::string PrinterBytesTitle(std::string_view bytes, bool utf8);

}  // namespace brisvane

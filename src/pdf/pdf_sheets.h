// The worksheets of a PDF (pdf.h): the pages of each held until it ends,
// then drawn with their labels and written; the document's outline. Used
// by pdf.cc only.
#pragma once

#include <cstddef>

#include "pdf/pdf.h"

namespace brisvane {

// Whether the bytes of the line being printed are wanted (in `lineBytes`):
// while the document's title, a page's first line or a worksheet's RIN is
// looked for.
inline bool LookingAtLines(const PdfDocument& doc) {
  return !doc.titled || !doc.pageLined || doc.rinLines > 0;
}

// Ends the run of glyphs of the page being laid out.
void EndRun(PdfDocument& doc);

// The page being laid out is finished: it joins the worksheet's pages, and
// an empty one is begun.
void FinishPage(PdfDocument& doc);

// A line of the page has ended (at LF or FF): its text, when wanted, is
// looked at for the document's title, a worksheet's beginning (its title as
// the page's first line: the worksheet before it is written) and its RIN.
void EndSheetLine(PdfDocument& doc);

// Draws and writes the worksheet's finished pages, each with its label
// when the worksheet has several and a name; takes its outline entry.
void WriteSheet(PdfDocument& doc);

// Adds the outline, when the document holds more than one worksheet.
void WriteOutline(PdfDocument& doc);

// Of pdf.cc: the font of the grid or of the label, the label's advance and
// baseline, the most pages held, and the surface's check (which writes out
// what cairo has made and throws a failure).
void UseGridFont(PdfDocument& doc);
void UseLabelFont(PdfDocument& doc);
double LabelAdvance();
double LabelBaseline(const PdfDocument& doc);
size_t HeldPagesAtMost();
void CheckSurface(PdfDocument& doc);

}  // namespace brisvane

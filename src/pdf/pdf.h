// Worksheets as PDF: the printer's byte stream laid out the way a printer
// puts it on paper, one PDF page per printer page.
//
// The bytes are exactly those the printer destination sends: CR LF line
// ends, a form feed where a page ends, the compressed-print start and end
// codes of the settings (which print nothing), blanks for the left margin,
// and code page 437 text. Each line is a row of 1/6 inch; each character a
// column of 1/10 inch, or of 1/17.1 inch for the whole sheet while
// compressed printing is on (whatever its codes are). The grid of the paper
// height (lines) by the paper width (characters, at least 80) stands
// centred on the page, at least 1/4 inch inside every edge, with room above
// it for a label; where it would not fit there, it is scaled down evenly.
// Every byte other than CR, LF, FF and the codes is drawn as its Unicode
// glyph (control bytes as their PC glyphs, byte 0 as a blank) in DejaVu Sans
// Mono, found through fontconfig and embedded (as a subset, once), at the
// height that keeps the ink of every glyph inside its own row with a gap to
// the next, and stretched across to fill its column exactly; the text can
// be extracted. Lines beyond the paper height go on to the next page, as on
// a printer's continuous paper.
//
// A worksheet begins on the page whose first printed line is its
// "Worksheet for NAME" title. Each page of a worksheet of several pages
// carries a label above the grid, in small type: the name, the RIN (from the
// worksheet's "RIN:" line) and "page N of M". A document of several
// worksheets has an outline with an entry "NAME (RIN n)" for each.
//
// The document is made with cairo's PDF surface, without the transparency
// group cairo gives every page (a print queue that goes through PostScript
// would turn such a page into an image); the pages of a worksheet are
// written to the sink as soon as the worksheet is finished, so that the
// memory used does not grow with the number of worksheets.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_library.h"

namespace brisvane {

// What the printer layout of the settings gives the PDF, and the document's
// paper and date.
struct PdfLayout {
  bool compressed = false;  // compressed printing: 17.1 characters per inch
  std::string startCodes;   // its codes, which print nothing; may be empty
  std::string endCodes;
  int paperHeight = 66;     // lines per printer page
  int paperWidth = 80;      // characters per line
  double pageWidth = 0;     // the PDF page in points; 0: the system's paper
  double pageHeight = 0;    //   (see SystemPaperSize)
  std::string createDate;   // "YYYY-MM-DDThh:mm:ss"; empty: cairo's own (now)
};

// Takes the document's bytes: its start, then each page once it is
// finished, then its end in pieces of at most 64 kB. A failure is thrown
// (as a RunError) and comes back out of the PDF call that wrote.
using PdfSink = std::function<void(std::string_view bytes)>;

// A page laid out and held until its worksheet is finished: its glyphs,
// placed, and the byte of each, in runs drawn alike.
struct PdfPage {
  struct Run {
    size_t end = 0;          // its glyphs end here (they begin where the last ended)
    bool needsText = false;  // one of them needs its text drawn with it
  };
  std::vector<cairo_glyph_t> glyphs;
  std::string bytes;
  std::vector<Run> runs;
};

// One entry of the document's outline: its text and its first page (from 1).
struct PdfOutlineEntry {
  std::string text;
  int page = 0;
};

// A PDF being made: the cairo surface and what has been read of the
// printer's bytes. Made by BeginPdf, fed by AddPrinterBytes, ended by
// EndPdf; one that is dropped unended frees its surface and writes no more.
struct PdfDocument {
  PdfLibrary lib;  // loaded by BeginPdf
  PdfLayout layout;
  PdfSink sink;
  cairo_surface_t* surface = nullptr;
  cairo_t* cairo = nullptr;
  std::string written;             // made by cairo, not yet given to the sink
  size_t groupsSeen = 0;           // `written` up to here has no page group left
  std::exception_ptr sinkFailure;  // the sink's, kept across cairo's C code
  double scale = 1;                // the grid's scale on the page
  double originX = 0, originY = 0;  // the grid's top left corner, points
  double pitch = 0;                 // a column, in points before scaling
  std::array<unsigned long, 256> glyphs{};  // glyph index of each byte
  std::array<std::string, 256> utf8;        // Unicode of each byte, UTF-8
  std::array<bool, 256> textNeeded{};       // the glyph alone does not give it back
  // The printer's state.
  double x = 0;             // where the next character goes, in points
  int blanks = 0;           // blanks since the last character of the line
  bool lineMarked = false;  // a character was printed since the line began
  int row = 0;              // the line on the page
  bool pageUsed = false;    // something was sent since the page began
  bool pageMarked = false;  // a character was printed on the page
  bool pageRolled = false;  // it began by running past the paper height
  bool pageLined = false;   // a line with a character on it has ended on the page
  std::string held;         // bytes that may begin a printer code
  // The pages of the worksheet: [0, heldCount) finished, the next one being
  // laid out (its last run begins at `runStart`).
  std::vector<PdfPage> sheetPages = std::vector<PdfPage>(1);
  size_t heldCount = 0;
  size_t runStart = 0;
  bool runNeedsText = false;
  std::string lineBytes;    // the line's bytes, while a title or a RIN is looked for
  int rinLines = 0;         // lines after a title in which its RIN is looked for
  std::string sheetName;    // the worksheet's name (code page 437); empty: none
  std::string sheetRin;     // its RIN; empty: not found
  bool sheetLabelled = true;  // its pages get labels (false once it is too long to hold)
  bool sheetOutlined = false; // its outline entry is taken
  std::vector<PdfOutlineEntry> outline;
  bool titled = false;
  std::string title;        // the document's title, once found (UTF-8)
  int pages = 0;            // pages finished
  int pagesWritten = 0;     // pages drawn and given to the sink
  PdfDocument() = default;
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  ~PdfDocument();
};

// The system's paper size in points (width, height), as libpaper gives it
// (PAPERSIZE, then /etc/papersize); A4 when none is set or the name is not
// known.
std::array<double, 2> SystemPaperSize();

// Starts a document with `layout` that writes to `sink`. RunError 5 when
// the font cannot be found or cairo cannot start a document.
void BeginPdf(PdfDocument& doc, const PdfLayout& layout, PdfSink sink);

// Lays out more of the printer's bytes; a stream may come in any pieces.
// A finished page is written out; the sink's failure is thrown.
void AddPrinterBytes(PdfDocument& doc, std::string_view bytes);

// Ends the document: the last page, when anything was printed on it, then
// the fonts and the document's tables. The document's title is the first
// "Worksheet for ..." line printed (blanks around it removed), its creator
// Brisvane. The sink's failure is thrown.
void EndPdf(PdfDocument& doc);

}  // namespace brisvane

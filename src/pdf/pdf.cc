#include "pdf/pdf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/cp437.h"
#include "base/runerror.h"
#include "pdf/pdf_sheets.h"

namespace brisvane {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kRowHeight = kPointsPerInch / 6;       // 6 lines per inch
constexpr double kPica = kPointsPerInch / 10;           // 10 characters per inch
constexpr double kCompressed = kPointsPerInch / 17.1;   // compressed printing
constexpr double kUnprintable = kPointsPerInch / 4;     // edge no printer reaches
constexpr double kA4[2] = {595.276, 841.89};
constexpr char kFontFamily[] = "DejaVu Sans Mono";
// The font's advance is 1233/2048 of its size: the font is stretched across
// to the size at which a glyph fills one column.
constexpr double kAdvancePerSize = 1233.0 / 2048.0;
// The ink of the font's code page 437 glyphs reaches 1929/2048 of its size
// above the baseline (the ring of Å at 1901, box drawing at 1929) and
// 512/2048 below it (the underscore and descenders at 483, box drawing at
// 512). The height is set so that all of it stays inside the row with a
// gap to the next (kRowGap, half of it at the top), and the baseline where
// that puts the tallest ink at the gap's edge: an underscore then lies
// below the text's baseline and clear of the capitals of the next row.
constexpr double kInkAbove = 1929.0 / 2048.0;
constexpr double kInkBelow = 512.0 / 2048.0;
constexpr double kRowGap = 1.2;
constexpr double kFontHeight = (kRowHeight - kRowGap) / (kInkAbove + kInkBelow);
constexpr double kBaseline = kRowGap / 2 + kInkAbove * kFontHeight;
// The label of a page of a worksheet of several pages: its type size, and
// the band above the grid that holds its ink.
constexpr double kLabelSize = 5.5;
constexpr double kLabelBand = 6.7;
constexpr double kLabelBaseline = 0.1 + kInkBelow * kLabelSize;  // above the grid
// A worksheet's pages are held until it ends; one longer than this is
// written as it goes, without labels.
constexpr size_t kHeldPages = 200;
// A run is drawn at the end of the page or a change of pitch, or at a line's
// end once it holds this many glyphs: cairo copies a run several times over,
// and larger copies go to fresh pages of memory each time.
constexpr size_t kRunGlyphs = 1024;
// Blanks between two characters of a line, up to this many, are drawn as
// glyphs: the document then holds the line's words as one string instead
// of a string and a move for each word, which cairo writes much faster.
constexpr int kDrawnBlanks = 3;
// What cairo writes goes to the sink in pieces of about this size, at the
// most: the document's end (its fonts and its table of every page's
// objects) grows with the pages.
constexpr size_t kWrittenPiece = 64 * 1024;
// The transparency group cairo puts in every page's dictionary, which
// nothing on these pages needs; it is blanked out (with as many blanks, so
// that every offset of the document's tables stays right).
constexpr std::string_view kPageGroup =
    "   /Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n"
    "      /CS /DeviceRGB\n   >>\n";
constexpr std::string_view kGroupMark = "/S /Transparency";

RunError PdfFailure(const std::string& what) {
  return RunError{kErrIllegalFunctionCall, "PDF: " + what};
}

// Blanks out every page group in what cairo has written from `groupsSeen`
// on; the bytes that may begin one not yet whole are looked at again.
void BlankPageGroups(PdfDocument& doc) {
  std::string& bytes = doc.written;
  const size_t markAt = kPageGroup.find(kGroupMark);
  for (size_t at = bytes.find(kGroupMark, doc.groupsSeen); at != std::string::npos;
       at = bytes.find(kGroupMark, at + kGroupMark.size())) {
    if (at >= markAt && bytes.compare(at - markAt, kPageGroup.size(), kPageGroup) == 0) {
      std::fill_n(bytes.begin() + std::ptrdiff_t(at - markAt), kPageGroup.size(), ' ');
    }
  }
  doc.groupsSeen = bytes.size() > kPageGroup.size() ? bytes.size() - kPageGroup.size() : 0;
}

// Hands what cairo has written to the sink (all of it, or all but the bytes
// that may begin a page group); the sink's failure is kept, for cairo's C
// code to stop at and the next check to throw.
void HandOver(PdfDocument& doc, bool whole = true) {
  if (doc.sinkFailure || doc.written.empty()) return;
  BlankPageGroups(doc);
  const size_t count = whole ? doc.written.size() : doc.groupsSeen;
  try {
    doc.sink(std::string_view(doc.written).substr(0, count));
  } catch (...) {
    doc.sinkFailure = std::current_exception();
  }
  doc.written.erase(0, count);
  doc.groupsSeen = 0;
}

// Keeps what cairo writes (in many small pieces) until a page or the
// document's end is written, or until it fills kWrittenPiece.
cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto& doc = *static_cast<PdfDocument*>(closure);
  if (doc.sinkFailure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    doc.written.append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    doc.sinkFailure = std::current_exception();
  }
  if (doc.written.size() >= kWrittenPiece) HandOver(doc, false);
  return doc.sinkFailure ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// The monospaced font, through fontconfig; only the font asked for will
// do, since the columns are measured on it.
cairo_font_face_t* MonospacedFace(const PdfLibrary& lib) {
  if (lib.FcInit() == FcFalse) throw PdfFailure("fontconfig cannot start");
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      lib.FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily)), lib.FcPatternDestroy);
  if (!pattern) throw PdfFailure("no font pattern");
  lib.FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  lib.FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      lib.FcFontMatch(nullptr, pattern.get(), &result), lib.FcPatternDestroy);
  FcChar8* family = nullptr;
  if (!match || lib.FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) != 0) {
    throw PdfFailure(std::string("the font ") + kFontFamily +
                     " is not installed (Debian package fonts-dejavu-core)");
  }
  cairo_font_face_t* face = lib.cairo_ft_font_face_create_for_pattern(match.get());
  if (lib.cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    lib.cairo_font_face_destroy(face);
    throw PdfFailure("the font cannot be loaded");
  }
  return face;
}

}  // namespace

void UseGridFont(PdfDocument& doc) {
  cairo_matrix_t matrix;
  doc.lib.cairo_matrix_init(&matrix, doc.pitch / kAdvancePerSize * doc.scale, 0, 0,
                            kFontHeight * doc.scale, 0, 0);
  doc.lib.cairo_set_font_matrix(doc.cairo, &matrix);
}

void UseLabelFont(PdfDocument& doc) {
  cairo_matrix_t matrix;
  doc.lib.cairo_matrix_init(&matrix, kLabelSize, 0, 0, kLabelSize, 0, 0);
  doc.lib.cairo_set_font_matrix(doc.cairo, &matrix);
}

double LabelAdvance() { return kLabelSize * kAdvancePerSize; }

double LabelBaseline(const PdfDocument& doc) { return doc.originY - kLabelBaseline; }

size_t HeldPagesAtMost() { return kHeldPages; }

void CheckSurface(PdfDocument& doc) {
  HandOver(doc);
  if (doc.sinkFailure) std::rethrow_exception(doc.sinkFailure);
  cairo_status_t status = doc.lib.cairo_surface_status(doc.surface);
  if (status == CAIRO_STATUS_SUCCESS && doc.cairo != nullptr) status = doc.lib.cairo_status(doc.cairo);
  if (status != CAIRO_STATUS_SUCCESS) throw PdfFailure(doc.lib.cairo_status_to_string(status));
}

namespace {

// The glyph index and the text of every byte, from the font; and whether
// the document's reader gets the byte's character back from the glyph
// alone. It does when the glyph's first character in the font's map is the
// byte's: cairo then writes that character into the font's table for the
// reader. A glyph the font shares with an earlier character, or a missing
// one, needs its text given with it.
void MapGlyphs(PdfDocument& doc) {
  cairo_scaled_font_t* font = doc.lib.cairo_get_scaled_font(doc.cairo);
  for (int code = 0; code < 256; ++code) {
    std::string& text = doc.utf8[size_t(code)];
    text.clear();
    AppendUtf8(text, code == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(code)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_status_t status = doc.lib.cairo_scaled_font_text_to_glyphs(
        font, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count, nullptr,
        nullptr, nullptr);
    doc.glyphs[size_t(code)] = status == CAIRO_STATUS_SUCCESS && count > 0 ? glyphs[0].index : 0;
    doc.lib.cairo_glyph_free(glyphs);
  }
  FT_Face face = doc.lib.cairo_ft_scaled_font_lock_face(font);
  if (face == nullptr) throw PdfFailure("the font cannot be read");
  std::vector<FT_ULong> firstCharacter(size_t(std::max<FT_Long>(face->num_glyphs, 0)), 0);
  std::vector<bool> seen(firstCharacter.size(), false);
  FT_UInt index = 0;
  for (FT_ULong c = doc.lib.FT_Get_First_Char(face, &index); index != 0;
       c = doc.lib.FT_Get_Next_Char(face, c, &index)) {
    if (index < seen.size() && !seen[index]) {
      seen[index] = true;
      firstCharacter[index] = c;
    }
  }
  doc.lib.cairo_ft_scaled_font_unlock_face(font);
  for (int code = 0; code < 256; ++code) {
    const unsigned long glyph = doc.glyphs[size_t(code)];
    const char32_t character = code == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(code));
    doc.textNeeded[size_t(code)] =
        glyph == 0 || glyph >= seen.size() || !seen[glyph] || firstCharacter[glyph] != character;
  }
}

// The printing place leaves the line: the blanks before the next
// character are no longer between two of the line's characters.
void BreakLine(PdfDocument& doc) {
  doc.blanks = 0;
  doc.lineMarked = false;
}

void EndPage(PdfDocument& doc) {
  BreakLine(doc);
  FinishPage(doc);
  doc.row = 0;
  doc.x = 0;
  doc.pageUsed = false;
  doc.pageMarked = false;
  doc.pageRolled = false;
  doc.pageLined = false;
}

void LineFeed(PdfDocument& doc) {
  BreakLine(doc);
  if (doc.sheetPages[doc.heldCount].glyphs.size() - doc.runStart >= kRunGlyphs) EndRun(doc);
  EndSheetLine(doc);
  doc.pageUsed = true;
  if (++doc.row < doc.layout.paperHeight) return;
  // Past the paper height: the paper goes on to the next sheet.
  double x = doc.x;
  EndPage(doc);
  doc.x = x;
  doc.pageRolled = true;
}

void FormFeed(PdfDocument& doc) {
  EndSheetLine(doc);
  // A sheet that the paper has just rolled on to is already at its top.
  if (doc.pageRolled && !doc.pageUsed) {
    doc.pageRolled = false;
    doc.x = 0;
    return;
  }
  EndPage(doc);
}

// Puts one glyph in the page's run at the printing place.
void AddGlyph(PdfDocument& doc, unsigned char byte, double x) {
  PdfPage& page = doc.sheetPages[doc.heldCount];
  cairo_glyph_t glyph;
  glyph.index = doc.glyphs[byte];
  glyph.x = doc.originX + x * doc.scale;
  glyph.y = doc.originY + (doc.row * kRowHeight + kBaseline) * doc.scale;
  page.glyphs.push_back(glyph);
  page.bytes.push_back(static_cast<char>(byte));
  doc.runNeedsText = doc.runNeedsText || doc.textNeeded[byte];
}

void PrintCharacter(PdfDocument& doc, unsigned char byte) {
  if (LookingAtLines(doc)) doc.lineBytes.push_back(static_cast<char>(byte));
  const double pitch = doc.pitch;
  if (byte == ' ' || byte == 0) {
    ++doc.blanks;
  } else {
    // A short gap between words is drawn as blanks, which the document
    // writes as part of the words' string; a longer one is only a move.
    if (doc.blanks > 0 && doc.blanks <= kDrawnBlanks && doc.lineMarked) {
      for (int i = doc.blanks; i > 0; --i) AddGlyph(doc, ' ', doc.x - i * pitch);
    }
    AddGlyph(doc, byte, doc.x);
    doc.blanks = 0;
    doc.lineMarked = true;
    doc.pageMarked = true;
  }
  doc.pageUsed = true;
  doc.x += pitch;
}

// Whether `codes` begin at `bytes[at]`; `partial` when the bytes end inside
// them.
bool CodesAt(std::string_view bytes, size_t at, const std::string& codes, bool& partial) {
  if (codes.empty()) return false;
  std::string_view rest = bytes.substr(at);
  if (rest.size() < codes.size()) {
    if (codes.compare(0, rest.size(), rest) == 0) partial = true;
    return false;
  }
  return rest.compare(0, codes.size(), codes) == 0;
}

}  // namespace

PdfDocument::~PdfDocument() {
  if (cairo != nullptr) lib.cairo_destroy(cairo);
  if (surface != nullptr) {
    // Nothing more reaches the sink from a document that was not ended.
    sinkFailure = std::make_exception_ptr(PdfFailure("abandoned"));
    lib.cairo_surface_destroy(surface);
  }
}

std::array<double, 2> SystemPaperSize() {
  std::array<double, 2> size = {kA4[0], kA4[1]};
  const PdfLibrary lib = LoadPdfLibrary();
  lib.paperinit();
  char* name = lib.systempapername();
  const struct paper* info = name != nullptr ? lib.paperinfo(name) : nullptr;
  if (info != nullptr) size = {lib.paperpswidth(info), lib.paperpsheight(info)};
  std::free(name);
  lib.paperdone();
  return size;
}

void BeginPdf(PdfDocument& doc, const PdfLayout& layout, PdfSink sink) {
  doc.lib = LoadPdfLibrary();
  doc.layout = layout;
  doc.layout.paperHeight = std::max(1, layout.paperHeight);
  doc.sink = std::move(sink);
  if (doc.layout.pageWidth <= 0 || doc.layout.pageHeight <= 0) {
    std::array<double, 2> paper = SystemPaperSize();
    doc.layout.pageWidth = paper[0];
    doc.layout.pageHeight = paper[1];
  }
  const double pageWidth = doc.layout.pageWidth, pageHeight = doc.layout.pageHeight;
  cairo_font_face_t* face = MonospacedFace(doc.lib);
  doc.surface = doc.lib.cairo_pdf_surface_create_for_stream(WriteToSink, &doc, pageWidth, pageHeight);
  doc.cairo = doc.lib.cairo_create(doc.surface);
  doc.lib.cairo_set_font_face(doc.cairo, face);
  doc.lib.cairo_font_face_destroy(face);  // the context holds it
  doc.lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_CREATOR, "Brisvane");
  if (!doc.layout.createDate.empty()) {
    doc.lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                   doc.layout.createDate.c_str());
  }
  CheckSurface(doc);

  // The grid, centred in the printable area below the label's band, scaled
  // down only when it does not fit there; every glyph's ink is inside its
  // row, so the grid is the rows and columns themselves.
  doc.pitch = doc.layout.compressed ? kCompressed : kPica;
  const double gridWidth = std::max(80, layout.paperWidth) * doc.pitch;
  const double gridHeight = doc.layout.paperHeight * kRowHeight;
  doc.scale = std::min({1.0, (pageWidth - 2 * kUnprintable) / gridWidth,
                        (pageHeight - 2 * kUnprintable - kLabelBand) / gridHeight});
  doc.originX = (pageWidth - gridWidth * doc.scale) / 2;
  doc.originY = std::max((pageHeight - gridHeight * doc.scale) / 2, kUnprintable + kLabelBand);
  UseGridFont(doc);
  doc.lib.cairo_set_source_rgb(doc.cairo, 0, 0, 0);
  MapGlyphs(doc);
  CheckSurface(doc);
}

void AddPrinterBytes(PdfDocument& doc, std::string_view piece) {
  std::string joined;
  std::string_view bytes = piece;
  if (!doc.held.empty()) {
    joined = doc.held;
    joined += piece;
    doc.held.clear();
    bytes = joined;
  }
  for (size_t i = 0; i < bytes.size();) {
    bool partial = false;
    size_t code = 0;
    if (CodesAt(bytes, i, doc.layout.startCodes, partial)) code = doc.layout.startCodes.size();
    if (code == 0 && CodesAt(bytes, i, doc.layout.endCodes, partial)) {
      code = doc.layout.endCodes.size();
    }
    if (code > 0) {  // the pitch is the sheet's: a code only ends a run of words
      BreakLine(doc);
      i += code;
      continue;
    }
    if (partial) {  // the rest of a code may come in the next piece
      doc.held = std::string(bytes.substr(i));
      return;
    }
    unsigned char byte = static_cast<unsigned char>(bytes[i++]);
    switch (byte) {
      case '\r':
        doc.x = 0;
        BreakLine(doc);
        doc.pageUsed = true;
        break;
      case '\n':
        LineFeed(doc);
        break;
      case '\f':
        FormFeed(doc);
        break;
      default:
        PrintCharacter(doc, byte);
    }
  }
}

void EndPdf(PdfDocument& doc) {
  if (!doc.held.empty()) {
    // Bytes that only began a code are printed as they are.
    std::string rest;
    rest.swap(doc.held);
    PdfLayout saved = doc.layout;
    doc.layout.startCodes.clear();
    doc.layout.endCodes.clear();
    AddPrinterBytes(doc, rest);
    doc.layout = saved;
  }
  EndSheetLine(doc);
  if (doc.pageMarked || doc.pages == 0) EndPage(doc);
  WriteSheet(doc);
  WriteOutline(doc);
  doc.lib.cairo_destroy(doc.cairo);
  doc.cairo = nullptr;
  doc.lib.cairo_surface_finish(doc.surface);
  CheckSurface(doc);
  doc.lib.cairo_surface_destroy(doc.surface);
  doc.surface = nullptr;
}

}  // namespace brisvane

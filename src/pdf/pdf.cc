#include "pdf/pdf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/cp437.h"
#include "base/runerror.h"

namespace brisvane {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kRowHeight = kPointsPerInch / 6;       // 6 lines per inch
constexpr double kPica = kPointsPerInch / 10;           // 10 characters per inch
constexpr double kCompressed = kPointsPerInch / 17.1;   // compressed printing
constexpr double kUnprintable = kPointsPerInch / 4;     // edge no printer reaches
constexpr double kA4[2] = {595.276, 841.89};
constexpr char kFontFamily[] = "DejaVu Sans Mono";
// The font's advance is 1233/2048 of its size: the size at which a glyph
// fills one column of 10 per inch; the baseline within a row.
constexpr double kAdvancePerSize = 1233.0 / 2048.0;
constexpr double kFontSize = kPica / kAdvancePerSize;
constexpr double kBaseline = 9.4;

RunError PdfFailure(const std::string& what) {
  return RunError{kErrIllegalFunctionCall, "PDF: " + what};
}

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto& doc = *static_cast<PdfDocument*>(closure);
  if (doc.sinkFailure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    doc.sink(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
    doc.sinkFailure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Throws the sink's failure, else cairo's.
void CheckSurface(PdfDocument& doc) {
  if (doc.sinkFailure) std::rethrow_exception(doc.sinkFailure);
  cairo_status_t status = doc.lib.cairo_surface_status(doc.surface);
  if (status == CAIRO_STATUS_SUCCESS && doc.cairo != nullptr) status = doc.lib.cairo_status(doc.cairo);
  if (status != CAIRO_STATUS_SUCCESS) throw PdfFailure(doc.lib.cairo_status_to_string(status));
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

// The font at the pitch in force: a compressed glyph is as high, narrower.
// Set only when it changes (cairo finds its font anew each time).
void SetPitch(PdfDocument& doc, bool compressed) {
  if (doc.pitchSet && doc.pitchCompressed == compressed) return;
  doc.pitchSet = true;
  doc.pitchCompressed = compressed;
  cairo_matrix_t matrix;
  double width = compressed ? kCompressed / kAdvancePerSize : kFontSize;
  doc.lib.cairo_matrix_init(&matrix, width, 0, 0, kFontSize, 0, 0);
  doc.lib.cairo_set_font_matrix(doc.cairo, &matrix);
}

// The glyph index and the text of every byte, from the font.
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
}

// Draws the run of characters at one pitch and empties it.
void DrawRun(PdfDocument& doc) {
  if (doc.runGlyphs.empty()) return;
  SetPitch(doc, doc.compressed);
  doc.lib.cairo_show_text_glyphs(doc.cairo, doc.runText.data(), static_cast<int>(doc.runText.size()),
                         doc.runGlyphs.data(), static_cast<int>(doc.runGlyphs.size()),
                         doc.runClusters.data(), static_cast<int>(doc.runClusters.size()),
                         cairo_text_cluster_flags_t(0));
  doc.runGlyphs.clear();
  doc.runClusters.clear();
  doc.runText.clear();
}

// Takes the first "Worksheet for ..." line as the document's title.
void EndTitleLine(PdfDocument& doc) {
  if (doc.titled) return;
  std::string_view line = doc.titleLine;
  size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos && line.substr(first).rfind("Worksheet for ", 0) == 0) {
    line = line.substr(first);
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    std::string title;
    for (char c : line) title += doc.utf8[static_cast<unsigned char>(c)];
    doc.lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    doc.title = title;
    doc.titled = true;
  }
  doc.titleLine.clear();
}

void EndPage(PdfDocument& doc) {
  DrawRun(doc);
  doc.lib.cairo_show_page(doc.cairo);
  ++doc.pages;
  CheckSurface(doc);
  doc.row = 0;
  doc.x = 0;
  doc.pageUsed = false;
  doc.pageMarked = false;
  doc.pageRolled = false;
}

void LineFeed(PdfDocument& doc) {
  DrawRun(doc);
  EndTitleLine(doc);
  doc.pageUsed = true;
  if (++doc.row < doc.layout.paperHeight) return;
  // Past the paper height: the paper goes on to the next sheet.
  double x = doc.x;
  EndPage(doc);
  doc.x = x;
  doc.pageRolled = true;
}

void FormFeed(PdfDocument& doc) {
  DrawRun(doc);
  EndTitleLine(doc);
  // A sheet that the paper has just rolled on to is already at its top.
  if (doc.pageRolled && !doc.pageUsed) {
    doc.pageRolled = false;
    doc.x = 0;
    return;
  }
  EndPage(doc);
}

void PrintCharacter(PdfDocument& doc, unsigned char byte) {
  if (!doc.titled) doc.titleLine.push_back(static_cast<char>(byte));
  const double pitch = doc.compressed ? kCompressed : kPica;
  // A blank is only a move (the text's reader finds the gap by the places).
  if (byte != ' ' && byte != 0) {
    cairo_glyph_t glyph;
    glyph.index = doc.glyphs[byte];
    glyph.x = doc.x;
    glyph.y = doc.row * kRowHeight + kBaseline;
    doc.runGlyphs.push_back(glyph);
    const std::string& text = doc.utf8[byte];
    doc.runClusters.push_back({static_cast<int>(text.size()), 1});
    doc.runText += text;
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

  // The grid, centred in the printable area, scaled down when too large.
  // The glyphs of the first and last row reach a little beyond their rows:
  // that is counted in, so that no glyph comes nearer to the edge.
  SetPitch(doc, false);
  cairo_font_extents_t font;
  doc.lib.cairo_font_extents(doc.cairo, &font);
  const double above = std::max(0.0, font.ascent - kBaseline);
  const double below = std::max(0.0, font.descent - (kRowHeight - kBaseline));
  const double gridWidth = std::max(80, layout.paperWidth) * kPica;
  const double gridHeight = doc.layout.paperHeight * kRowHeight + above + below;
  doc.scale = std::min({1.0, (pageWidth - 2 * kUnprintable) / gridWidth,
                        (pageHeight - 2 * kUnprintable) / gridHeight});
  doc.originX = (pageWidth - gridWidth * doc.scale) / 2;
  doc.originY = (pageHeight - gridHeight * doc.scale) / 2 + above * doc.scale;
  doc.lib.cairo_translate(doc.cairo, doc.originX, doc.originY);
  doc.lib.cairo_scale(doc.cairo, doc.scale, doc.scale);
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
    if (CodesAt(bytes, i, doc.layout.startCodes, partial)) {
      DrawRun(doc);
      doc.compressed = true;
      i += doc.layout.startCodes.size();
      continue;
    }
    if (CodesAt(bytes, i, doc.layout.endCodes, partial)) {
      DrawRun(doc);
      doc.compressed = false;
      i += doc.layout.endCodes.size();
      continue;
    }
    if (partial) {  // the rest of a code may come in the next piece
      doc.held = std::string(bytes.substr(i));
      return;
    }
    unsigned char byte = static_cast<unsigned char>(bytes[i++]);
    switch (byte) {
      case '\r':
        DrawRun(doc);
        doc.x = 0;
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
  DrawRun(doc);
  EndTitleLine(doc);
  if (doc.pageMarked || doc.pages == 0) EndPage(doc);
  doc.lib.cairo_destroy(doc.cairo);
  doc.cairo = nullptr;
  doc.lib.cairo_surface_finish(doc.surface);
  CheckSurface(doc);
  doc.lib.cairo_surface_destroy(doc.surface);
  doc.surface = nullptr;
}

}  // namespace brisvane

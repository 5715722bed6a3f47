/*
 * Groups finished pages into worksheets and draws each worksheet with its labels and outline
 * entry. Every ended line passes through EndSheetLine, which picks out titles and RINs; a title
 * that heads a page makes StartSheet write the pages held so far. EndRun and FinishPage close the
 * page being laid out, in slot heldCount of sheetPages, and move on to the next slot. WriteSheet
 * draws the held pages in order and empties their slots for reuse. WriteOutline has to come after
 * the last WriteSheet, which may still add an entry, and before the surface is finished.
 */
#include "pdf/pdf_sheets.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisvane {
namespace {

constexpr std::string_view kTitleStart = "Worksheet for ";
// The lines after a worksheet's title in which its "RIN:" is looked for.
constexpr int kRinLines = 4;

// The glyphs of `bytes` (each with its byte) drawn at their places: as
// glyphs alone when the reader gets every character back from its glyph,
// else with the text and one cluster for each glyph.
void ShowGlyphs(PdfDocument& doc, const cairo_glyph_t* glyphs, const char* bytes, size_t count,
                bool needsText) {
  if (count == 0) return;
  if (!needsText) {
    doc.lib.cairo_show_glyphs(doc.cairo, glyphs, static_cast<int>(count));
    return;
  }
  // Each byte is one glyph, so a cluster pairs one glyph with the UTF-8 length of its character: é
  // takes two bytes and gives {2, 1}. Cairo refuses clusters whose lengths do not add up to the
  // whole text.
  std::string text;
  std::vector<cairo_text_cluster_t> clusters;
  clusters.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string& character = doc.utf8[static_cast<unsigned char>(bytes[i])];
    text += character;
    clusters.push_back({static_cast<int>(character.size()), 1});
  }
  doc.lib.cairo_show_text_glyphs(doc.cairo, text.data(), static_cast<int>(text.size()), glyphs,
                                 static_cast<int>(count), clusters.data(),
                                 static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}

void DrawPage(PdfDocument& doc, const PdfPage& page) {
  size_t start = 0;
  for (const PdfPage::Run& run : page.runs) {
    ShowGlyphs(doc, page.glyphs.data() + start, page.bytes.data() + start, run.end - start,
               run.needsText);
    start = run.end;
  }
}

// The label of page `number` of `count`, above the grid's left edge.
void DrawLabel(PdfDocument& doc, size_t number, size_t count) {
  std::string text = doc.sheetName;
  if (!doc.sheetRin.empty()) text += "   RIN " + doc.sheetRin;
  text += "   page " + std::to_string(number) + " of " + std::to_string(count);
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(text.size());
  bool needsText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    glyphs.push_back({doc.glyphs[byte], doc.originX + double(i) * LabelAdvance(), LabelBaseline(doc)});
    needsText = needsText || doc.textNeeded[byte];
  }
  UseLabelFont(doc);
  ShowGlyphs(doc, glyphs.data(), text.data(), glyphs.size(), needsText);
  // DrawPage sets no font of its own, so the grid font must be back before the next page is drawn.
  UseGridFont(doc);
}

std::string Utf8Of(const PdfDocument& doc, std::string_view bytes) {
  std::string text;
  for (char c : bytes) text += doc.utf8[static_cast<unsigned char>(c)];
  return text;
}

std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// A worksheet begins on the page being laid out: the one before it is
// written.
void StartSheet(PdfDocument& doc, std::string_view name) {
  // The old name, RIN and flags still decide the label and outline entry of the pages written
  // here, so they are replaced only afterwards.
  WriteSheet(doc);
  doc.sheetName = std::string(name);
  doc.sheetRin.clear();
  doc.sheetLabelled = true;
  doc.sheetOutlined = false;
  doc.rinLines = kRinLines;
}

// The RIN of a worksheet's "RIN:" line: the digits after it and its blanks.
std::string RinOf(std::string_view line) {
  const size_t at = line.find("RIN:");
  if (at == std::string_view::npos) return {};
  size_t from = line.find_first_not_of(' ', at + 4);
  if (from == std::string_view::npos) return {};
  size_t to = from;
  while (to < line.size() && line[to] >= '0' && line[to] <= '9') ++to;
  // For "RIN: 12 A", at is 0, from is 5 and to is 7, which gives "12". With no digit at from the
  // result is empty, which counts as not found.
  return std::string(line.substr(from, to - from));
}

}  // namespace

void EndRun(PdfDocument& doc) {
  PdfPage& page = doc.sheetPages[doc.heldCount];
  if (page.glyphs.size() > doc.runStart) {
    page.runs.push_back({page.glyphs.size(), doc.runNeedsText});
    doc.runStart = page.glyphs.size();
  }
  doc.runNeedsText = false;
}

void FinishPage(PdfDocument& doc) {
  EndRun(doc);
  ++doc.pages;
  ++doc.heldCount;
  // Slot heldCount has to exist: new glyphs go there, and WriteSheet swaps with it.
  if (doc.sheetPages.size() <= doc.heldCount) doc.sheetPages.emplace_back();
  PdfPage& next = doc.sheetPages[doc.heldCount];
  next.glyphs.clear();
  next.bytes.clear();
  next.runs.clear();
  doc.runStart = 0;
  if (doc.heldCount >= HeldPagesAtMost()) {
    doc.sheetLabelled = false;  // too long to hold: written as it goes
    WriteSheet(doc);
  }
}

void EndSheetLine(PdfDocument& doc) {
  if (!LookingAtLines(doc)) return;
  std::string bytes;
  bytes.swap(doc.lineBytes);
  const std::string_view line = Trimmed(bytes);
  // A blank line neither stops a later title from being the first on its page nor uses up one of
  // the lines searched for the RIN.
  if (line.empty()) return;
  const bool first = !doc.pageLined;
  doc.pageLined = true;
  const bool title = line.substr(0, kTitleStart.size()) == kTitleStart;
  if (title && !doc.titled) {
    doc.title = Utf8Of(doc, line);
    doc.lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_TITLE, doc.title.c_str());
    doc.titled = true;
  }
  if (title && first) {
    StartSheet(doc, Trimmed(line.substr(kTitleStart.size())));
    return;
  }
  if (doc.rinLines > 0) {
    --doc.rinLines;
    doc.sheetRin = RinOf(line);
    if (!doc.sheetRin.empty()) doc.rinLines = 0;
  }
}

void WriteSheet(PdfDocument& doc) {
  const size_t count = doc.heldCount;
  if (count == 0) return;
  if (!doc.sheetName.empty() && !doc.sheetOutlined) {
    std::string text = Utf8Of(doc, doc.sheetName);
    if (!doc.sheetRin.empty()) text += " (RIN " + doc.sheetRin + ")";
    // Pages are drawn in order, so after 5 written pages this worksheet begins on page 6. A
    // worksheet written in several parts gets its entry with the first part only.
    doc.outline.push_back({std::move(text), doc.pagesWritten + 1});
    doc.sheetOutlined = true;
  }
  const bool labelled = doc.sheetLabelled && count > 1 && !doc.sheetName.empty();
  for (size_t i = 0; i < count; ++i) {
    PdfPage& page = doc.sheetPages[i];
    DrawPage(doc, page);
    if (labelled) DrawLabel(doc, i + 1, count);
    doc.lib.cairo_show_page(doc.cairo);
    ++doc.pagesWritten;
    CheckSurface(doc);
    page.glyphs.clear();
    page.bytes.clear();
    page.runs.clear();
  }
  // The page being laid out may already hold glyphs, as when its title line has just ended. It
  // moves to slot 0, where layout goes on once heldCount is 0; runStart counts within the page and
  // stays right.
  std::swap(doc.sheetPages[0], doc.sheetPages[count]);
  doc.heldCount = 0;
}

void WriteOutline(PdfDocument& doc) {
  if (doc.outline.size() < 2) return;
  for (const PdfOutlineEntry& entry : doc.outline) {
    const std::string link = "page=" + std::to_string(entry.page);
    doc.lib.cairo_pdf_surface_add_outline(doc.surface, CAIRO_PDF_OUTLINE_ROOT, entry.text.c_str(),
                                          link.c_str(), cairo_pdf_outline_flags_t(0));
  }
}

}  // namespace brisvane

// The PDF of the printer's bytes, read back with poppler-utils: pages at the
// form feeds, the text and its places, the paper, the font and the metadata.
#include "pdf/pdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

#include "base/runerror.h"
#include "testsupport/guards.h"
#include "testsupport/pdf_reader.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {
namespace {

// A PDF made from printer bytes (given in pieces) into a scratch file.
struct MadePdf {
  ScratchDir scratch;
  std::string path = scratch.File("sheet.pdf");
  int pages = 0;
  std::string title;
};

void MakePdf(MadePdf& made, const std::vector<std::string>& pieces, PdfLayout layout = {}) {
  std::ofstream out(made.path, std::ios::binary);
  PdfDocument doc;
  BeginPdf(doc, layout, [&](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); });
  for (const std::string& piece : pieces) AddPrinterBytes(doc, piece);
  EndPdf(doc);
  made.pages = doc.pages;
  made.title = doc.title;
}

// The left edge (points) of each word pdftotext finds on page 1.
std::map<std::string, double> WordLefts(const std::string& path) {
  const std::string html = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + path + "' -");
  std::map<std::string, double> lefts;
  const std::regex word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    lefts[(*it)[2]] = std::stod((*it)[1]);
  }
  return lefts;
}

PdfLayout Layout(int height = 66, int width = 80) {
  PdfLayout layout;
  layout.startCodes = "\x0f";
  layout.endCodes = "\x12";
  layout.paperHeight = height;
  layout.paperWidth = width;
  layout.pageWidth = 612;  // US letter: 8.5 by 11 inches
  layout.pageHeight = 792;
  return layout;
}

TEST(Pdf, APageEndsAtEachFormFeedAndTheLastEmptyOneIsDropped) {
  MadePdf made;
  MakePdf(made, {"\r\n\r\nfirst page\r\n\f\r\nsecond\r\n\f\r\n\f\r\nfourth\r\n\f\r\n"}, Layout());
  EXPECT_EQ(PdfInfo(made.path, "Pages"), "4");  // the empty third is printed
  EXPECT_EQ(made.pages, 4);
  EXPECT_EQ(TextLines(PdfPageText(made.path, 1)), std::vector<std::string>{"first page"});
  EXPECT_EQ(TextLines(PdfPageText(made.path, 2)), std::vector<std::string>{"second"});
  EXPECT_TRUE(TextLines(PdfPageText(made.path, 3)).empty());
  EXPECT_EQ(TextLines(PdfPageText(made.path, 4)), std::vector<std::string>{"fourth"});
}

TEST(Pdf, LinesPastThePaperHeightGoOnToTheNextPage) {
  MadePdf made;
  // Four lines on paper three lines high: the fourth on the next sheet; the
  // form feed there ends that sheet, not one more.
  MakePdf(made, {"a\r\nb\r\nc\r\nd\r\n\f\r\n"}, Layout(3));
  EXPECT_EQ(PdfInfo(made.path, "Pages"), "2");
  EXPECT_EQ(TextLines(PdfPageText(made.path, 1)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(TextLines(PdfPageText(made.path, 2)), std::vector<std::string>{"d"});
}

TEST(Pdf, AccentsBoxesAndControlBytesComeBackAsTheirCharacters) {
  MadePdf made;
  // "Zürich", "Besançon", box drawing, a shade, and the PC glyphs of bytes
  // 1, 3 and 27 inside a text.
  MakePdf(made, {"Z\x81rich Besan\x87on \xC9\xCD\xBB \xB2 \x01\x03\x1b!\r\n\f\r\n"}, Layout());
  EXPECT_EQ(TextLines(PdfPageText(made.path, 1)),
            std::vector<std::string>{"Zürich Besançon ╔═╗ ▓ ☺♥←!"});
}

// Every byte that prints comes back as its character, whether it is the
// only one of its kind on the page or among others, packed or with a blank
// between each two. (Byte 255, the no-break space, reads as a blank.)
TEST(Pdf, EveryPrintingByteComesBackAsItsCharacter) {
  PdfLayout layout = Layout();
  layout.startCodes.clear();
  layout.endCodes.clear();
  std::string bytes, spacedBytes;
  std::vector<std::string> expected, spacedExpected;
  std::string line, spacedLine;
  int onLine = 0;
  for (int code = 1; code < 255; ++code) {
    if (code == '\r' || code == '\n' || code == '\f' || code == ' ') continue;
    std::string character;
    AppendUtf8(character, Cp437ToUnicode(static_cast<uint8_t>(code)));
    bytes += static_cast<char>(code);
    line += character;
    spacedBytes += std::string(onLine > 0 ? " " : "") + static_cast<char>(code);
    spacedLine += (onLine > 0 ? " " : "") + character;
    if (++onLine == 32 || code == 254) {
      bytes += "\r\n";
      spacedBytes += "\r\n";
      expected.push_back(line);
      spacedExpected.push_back(spacedLine);
      line.clear();
      spacedLine.clear();
      onLine = 0;
    }
  }
  MadePdf made;
  MakePdf(made, {bytes + "\f" + spacedBytes + "\f"}, layout);
  EXPECT_EQ(TextLines(PdfPageText(made.path, 1)), expected);
  EXPECT_EQ(TextLines(PdfPageText(made.path, 2)), spacedExpected);
}

// The boxes pdftotext gives the words of page `page`.
struct WordBox {
  double xMin, yMin, xMax, yMax;
  std::string text;
};
std::vector<WordBox> WordBoxes(const std::string& path, int page = 1) {
  const std::string n = std::to_string(page);
  const std::string html = CommandOutput("pdftotext -bbox -f " + n + " -l " + n + " '" + path + "' -");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<WordBox> boxes;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4]), (*it)[5]});
  }
  return boxes;
}

// While compressed printing is on, every character of the sheet is a column
// of 1/17.1 inch, whatever its codes are (or none), and the codes print
// nothing; else 1/10 inch.
TEST(Pdf, CompressedPrintingIsSeventeenPerInchWhateverItsCodes) {
  struct Case {
    bool compressed;
    const char* start;
    double pitch;
  };
  for (const Case& c : {Case{false, "", 7.2}, Case{true, "\x1b\x0f", 72 / 17.1},
                        Case{true, "", 72 / 17.1}, Case{true, "\x1b(s16.67H", 72 / 17.1}}) {
    SCOPED_TRACE(c.start);
    MadePdf made;
    // 8 by 6.67 inches: it fits unscaled. The codes split over two pieces,
    // as AddPrinterBytes may be given them.
    PdfLayout layout = Layout(40);
    layout.compressed = c.compressed;
    layout.startCodes = c.start;
    const std::string start = c.start;
    MakePdf(made, {"A         B\r\n" + start.substr(0, 1), start.substr(std::min<size_t>(1, start.size())) + "C         D\x12\r\n\f"}, layout);
    std::map<std::string, double> x = WordLefts(made.path);
    ASSERT_EQ(x.size(), 4u);  // the codes printed nothing
    EXPECT_NEAR(x["C"] - x["A"], 0, 0.3);  // both lines begin at the grid's edge
    EXPECT_NEAR(x["B"] - x["A"], 10 * c.pitch, 0.05);
    EXPECT_NEAR(x["D"] - x["C"], 10 * c.pitch, 0.05);
    const std::vector<WordBox> boxes = WordBoxes(made.path);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NEAR(boxes[0].xMax - boxes[0].xMin, c.pitch, 0.05);  // one character, one column
  }
}

// A compressed sheet of 132 columns and 66 lines fits A4 at 17.1 per inch
// and six lines per inch: it is not scaled.
TEST(Pdf, ACompressedSheetOf132ColumnsOnA4IsNotScaled) {
  MadePdf made;
  PdfLayout layout = Layout(66, 132);
  layout.compressed = true;
  layout.pageWidth = 595.276;
  layout.pageHeight = 841.89;
  std::string bytes = "A" + std::string(130, ' ') + "B\r\n";
  for (int row = 1; row < 65; ++row) bytes += "\r\n";
  bytes += "C\r\n";
  MakePdf(made, {bytes}, layout);
  std::map<std::string, double> x = WordLefts(made.path);
  EXPECT_NEAR(x["B"] - x["A"], 131 * 72 / 17.1, 0.05);
  std::map<std::string, double> tops;
  for (const WordBox& box : WordBoxes(made.path)) tops[box.text] = box.yMin;
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_NEAR(tops["C"] - tops["A"], 65 * 12, 0.05);
}

// The glyphs of a line stay inside its sixth of an inch: accented capitals,
// descenders and underscores included, no word's box reaches into the next
// line's, and an underscore lies below the baseline, clear of the capitals
// beneath it; the text reads back whole.
TEST(Pdf, EveryGlyphStaysInsideItsOwnLine) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "10 per inch");
    MadePdf made;
    PdfLayout layout = Layout(40);
    layout.compressed = compressed;
    const std::string lines[] = {"\x8f\x8e\x90\xa5 Dayton, gjpqy", "____ ____", "\x8e\x8f\x99 \xc5\xb3",
                                 "||||", "\x9a\xa5 ___"};
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    MakePdf(made, {bytes + "\f"}, layout);
    const std::vector<WordBox> boxes = WordBoxes(made.path);
    ASSERT_EQ(boxes.size(), 10u);
    std::vector<double> tops, bottoms;
    for (const WordBox& box : boxes) {
      // Words of one line share their box's top; a new top is a new line.
      if (tops.empty() || box.yMin > tops.back() + 1) {
        tops.push_back(box.yMin);
        bottoms.push_back(box.yMax);
      }
      bottoms.back() = std::max(bottoms.back(), box.yMax);
    }
    ASSERT_EQ(tops.size(), 5u);
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
      EXPECT_NEAR(tops[i + 1] - tops[i], 12, 0.01);
      EXPECT_LT(bottoms[i], tops[i + 1] - 1) << "line " << i + 1;  // a visible gap
    }
    EXPECT_EQ(TextLines(PdfPageText(made.path, 1)),
              (std::vector<std::string>{"ÅÄÉÑ Dayton, gjpqy", "____ ____", "ÄÅÖ ┼│", "||||", "ÜÑ ___"}));
  }
}

// A worksheet too long to hold (more than 200 pages) is written as it
// goes, without labels; one of one page has no label and a document of one
// worksheet no outline.
TEST(Pdf, AWorksheetTooLongToHoldGoesOutUnlabelled) {
  for (int pages : {1, 205}) {
    SCOPED_TRACE(pages);
    MadePdf made;
    std::string bytes = "Worksheet for N\r\nRIN: 7\r\n";
    for (int page = 1; page < pages; ++page) bytes += "\f\r\nmore\r\n";
    MakePdf(made, {bytes + "\f"}, Layout(20));
    EXPECT_EQ(PdfInfo(made.path, "Pages"), std::to_string(pages));
    EXPECT_EQ(TextLines(PdfPageText(made.path, 1))[0], "Worksheet for N");
    EXPECT_EQ(TextLines(PdfPageText(made.path, pages)).size(), pages == 1 ? 2u : 1u);
    EXPECT_TRUE(PdfOutline(made.path).empty());
  }
}

// cairo's transparency group is on no page, whose dictionaries stay
// readable: a print queue that goes through PostScript keeps the text.
TEST(Pdf, NoPageHasATransparencyGroup) {
  MadePdf made;
  std::string pages;
  for (int i = 0; i < 400; ++i) pages += "Worksheet for N\r\nline\r\n\f";  // past one piece of the sink
  MakePdf(made, {pages}, Layout());
  const std::string pdf = ReadHostFile(made.path);
  EXPECT_EQ(pdf.find("/Transparency"), std::string::npos);
  EXPECT_EQ(pdf.find("/Group"), std::string::npos);
  EXPECT_EQ(PdfInfo(made.path, "Pages"), "400");
  EXPECT_EQ(CommandOutput("pdfinfo '" + made.path + "' 2>&1 >/dev/null"), "");  // no complaint
  EXPECT_EQ(TextLines(PdfPageText(made.path, 400)), (std::vector<std::string>{"Worksheet for N", "line"}));
}

// A worksheet of several pages has a label above the grid on each page:
// its name, its RIN, "page N of M"; one of one page has none. A document of
// several worksheets has an outline entry for each, in order.
TEST(Pdf, PagesOfALongWorksheetSayWhoseTheyAreAndTheOutlineListsEachSheet) {
  MadePdf made;
  PdfLayout layout = Layout(20);
  auto sheet = [](const std::string& name, int rin, int pages) {
    std::string bytes = "\r\n\r\n      Worksheet for " + name + "\r\n\r\n\x0f   RIN: " +
                        std::to_string(rin) + "     Sex: F\r\n";
    for (int page = 1; page < pages; ++page) bytes += "line\r\n\f\r\nmore\r\n";
    return bytes + "\x12\f\r\n";
  };
  MakePdf(made, {sheet("L\x82onie FAUR\x90", 6, 2), sheet("Jakob BR\x8eNDLI", 2, 1),
                 sheet("Ruth BR\x8eNDLI", 19, 3)}, layout);
  ASSERT_EQ(PdfInfo(made.path, "Pages"), "6");
  const std::vector<std::string> firstLines = {"Léonie FAURÉ RIN 6 page 1 of 2", "Léonie FAURÉ RIN 6 page 2 of 2",
                                               "Worksheet for Jakob BRÄNDLI", "Ruth BRÄNDLI RIN 19 page 1 of 3",
                                               "Ruth BRÄNDLI RIN 19 page 2 of 3", "Ruth BRÄNDLI RIN 19 page 3 of 3"};
  for (int page = 1; page <= 6; ++page) {
    const std::vector<std::string> lines = TextLines(PdfPageText(made.path, page));
    ASSERT_FALSE(lines.empty()) << page;
    EXPECT_EQ(lines[0], firstLines[size_t(page - 1)]) << page;
  }
  // The label lies above the grid's first row, inside the printable area.
  const std::vector<WordBox> boxes = WordBoxes(made.path, 2);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, "Léonie");
  EXPECT_GE(boxes[0].yMin, 18);
  EXPECT_LT(boxes[0].yMax - boxes[0].yMin, 7);  // small type
  ASSERT_EQ(boxes.size(), 9u);  // the label's eight words and the page's own
  const auto more = std::find_if(boxes.begin(), boxes.end(), [](const WordBox& b) { return b.text == "more"; });
  ASSERT_NE(more, boxes.end());
  EXPECT_LT(boxes[0].yMax, more->yMin - 12);  // above the grid's first row (more is on its second)
  EXPECT_EQ(PdfOutline(made.path),
            (std::vector<std::string>{"Léonie FAURÉ (RIN 6)", "Jakob BRÄNDLI (RIN 2)", "Ruth BRÄNDLI (RIN 19)"}));
}

TEST(Pdf, TheGridStaysAQuarterInchInsideThePageOrIsScaledDown) {
  struct Case {
    int height, width;
    double pageWidth, pageHeight;
  };
  for (const Case& c : {Case{66, 80, 612, 792}, Case{66, 80, 595.276, 841.89},
                        Case{72, 132, 595.276, 841.89}, Case{20, 80, 1000, 1000}}) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
    MadePdf made;
    PdfLayout layout = Layout(c.height, c.width);
    layout.pageWidth = c.pageWidth;
    layout.pageHeight = c.pageHeight;
    // A character in the first and last column of the first and last row.
    const std::string full(size_t(std::max(80, c.width)) - 2, '-');
    std::string bytes = "<" + full + ">\r\n";
    for (int row = 1; row < c.height - 1; ++row) bytes += "\r\n";
    bytes += "<" + full + ">\r\n";
    MakePdf(made, {bytes}, layout);
    ASSERT_EQ(made.pages, 1);
    const std::string html = CommandOutput("pdftotext -bbox '" + made.path + "' -");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\"");
    int words = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it, ++words) {
      EXPECT_GE(std::stod((*it)[1]), 18 - 0.01);
      EXPECT_GE(std::stod((*it)[2]), 18 - 0.01);
      EXPECT_LE(std::stod((*it)[3]), c.pageWidth - 18 + 0.01);
      EXPECT_LE(std::stod((*it)[4]), c.pageHeight - 18 + 0.01);
    }
    EXPECT_EQ(words, 2);
  }
}

TEST(Pdf, ThePaperIsTheSystemsWithA4WhenTheNameIsUnknown) {
  struct Case {
    const char* papersize;
    const char* shown;
  };
  for (const Case& c : {Case{"letter", "612 x 792 pts (letter)"}, Case{"a4", "595.276 x 841.89 pts (A4)"},
                        Case{"legal", "612 x 1008 pts"}, Case{"no such paper", "595.276 x 841.89 pts (A4)"}}) {
    SCOPED_TRACE(c.papersize);
    EnvGuard paper("PAPERSIZE", c.papersize);
    MadePdf made;
    PdfLayout layout = Layout();
    layout.pageWidth = layout.pageHeight = 0;
    MakePdf(made, {"x\r\n\f"}, layout);
    EXPECT_EQ(PdfInfo(made.path, "Page size").rfind(c.shown, 0), 0u) << PdfInfo(made.path, "Page size");
  }
}

TEST(Pdf, TheFontIsEmbeddedOnceAsASubsetAndTheMetadataNameTheSheet) {
  MadePdf made;
  PdfLayout layout = Layout();
  layout.createDate = "1996-03-09T00:00:00";
  std::string pages;
  for (int i = 0; i < 30; ++i) pages += "\r\n      Worksheet for L\x82onie FAUR\x90  \r\nbody\r\n\f";
  MakePdf(made, {"\r\n\r\nnot the title\r\n", pages}, layout);
  EXPECT_EQ(PdfInfo(made.path, "Pages"), "30");
  EXPECT_EQ(PdfInfo(made.path, "Title"), "Worksheet for Léonie FAURÉ");
  EXPECT_EQ(made.title, "Worksheet for Léonie FAURÉ");
  EXPECT_EQ(PdfInfo(made.path, "Creator"), "Brisvane");
  EXPECT_EQ(PdfInfo(made.path, "CreationDate"), "Sat Mar  9 00:00:00 1996 UTC");
  const std::string fonts = CommandOutput("pdffonts '" + made.path + "'");
  const std::regex font(R"(\n[A-Z]{6}\+DejaVuSansMono +TrueType +\S+ +yes +yes +yes)");
  EXPECT_EQ(std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), font), std::sregex_iterator()), 1)
      << fonts;
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;  // two heads, one font
}

TEST(Pdf, AWorksheetIsWrittenOutAsSoonAsTheNextBegins) {
  PdfDocument doc;
  size_t written = 0;
  BeginPdf(doc, Layout(), [&](std::string_view bytes) { written += bytes.size(); });
  AddPrinterBytes(doc, "Worksheet for A\r\npage one\r\n\f\r\npage two\r\n\f");
  const size_t before = written;
  AddPrinterBytes(doc, "\r\n  Worksheet for B\r\n");
  const size_t afterFirst = written;
  EXPECT_GT(afterFirst, before + 400);  // both pages of A went out
  EXPECT_EQ(doc.pagesWritten, 2);
  AddPrinterBytes(doc, "page one\r\n\f");
  EXPECT_EQ(written, afterFirst);  // B may have more pages to come
  EndPdf(doc);
  EXPECT_EQ(doc.pagesWritten, 3);
}

// A worksheet's bytes go out when the next begins; the document's end (its
// fonts and the table of every page's objects) goes out in pieces while
// cairo writes it.
// The sink's failure comes out either way.
TEST(Pdf, TheSinksFailureComesOutOfTheCallThatWrote) {
  struct Case {
    const char* what;
    int pages;         // before the sink begins to fail
    bool failAtPage;   // a page follows, and the failure comes out of its call
  };
  for (const Case& c : {Case{"a page", 0, true}, Case{"the document's end", 3000, false}}) {
    SCOPED_TRACE(c.what);
    PdfDocument doc;
    bool failing = false;
    size_t calls = 0;
    BeginPdf(doc, Layout(), [&](std::string_view) {
      ++calls;
      if (failing) throw RunError{kErrDiskFull, "out: No space left on device", 28};
    });
    AddPrinterBytes(doc, "Worksheet for A\r\n\f");
    for (int page = 0; page < c.pages; ++page) AddPrinterBytes(doc, "Worksheet for x\r\n\f");
    failing = true;
    const size_t before = calls;
    bool fromPage = false;
    try {
      fromPage = c.failAtPage;
      if (c.failAtPage) AddPrinterBytes(doc, "Worksheet for B\r\n");
      fromPage = false;
      EndPdf(doc);
      FAIL() << "no failure";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number, kErrDiskFull);
      EXPECT_EQ(error.detail, "out: No space left on device");
    }
    EXPECT_EQ(fromPage, c.failAtPage);
    EXPECT_EQ(calls, before + 1);  // nothing more was written after the failure
  }
}

}  // namespace
}  // namespace brisvane

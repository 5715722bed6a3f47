// Test support only: a PDF read back with poppler-utils (pdftotext,
// pdfinfo, pdffonts), and the printer's bytes in the form pdftotext gives.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace brisvane {

// The standard output of a command run by the shell (test paths only).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The text of one page (from 1) as `pdftotext -layout` gives it.
inline std::string PdfPageText(const std::string& path, int page) {
  const std::string n = std::to_string(page);
  return CommandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + path + "' -");
}

// The value of one field of `pdfinfo` ("Pages", "Page size", "Title", ...).
inline std::string PdfInfo(const std::string& path, const std::string& field) {
  const std::string info = CommandOutput("pdfinfo '" + path + "' 2>&1");
  size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) at = info.rfind(field + ":", 0) == 0 ? 0 : std::string::npos;
  if (at == std::string::npos) return "";
  if (info[at] == '\n') ++at;
  size_t start = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

// The outline's entries of a PDF that cairo wrote, in order: each item's
// title, as text (cairo writes "<< /Title (ASCII)" or UTF-16 in hex).
inline std::vector<std::string> PdfOutline(const std::string& path) {
  std::string pdf;
  {
    FILE* in = fopen(path.c_str(), "rb");
    if (in == nullptr) return {};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) pdf.append(buffer, n);
    fclose(in);
  }
  std::vector<std::string> titles;
  const std::string mark = "<< /Title ";
  for (size_t at = pdf.find(mark); at != std::string::npos; at = pdf.find(mark, at + 1)) {
    size_t from = at + mark.size();
    std::string title;
    if (pdf[from] == '(') {
      title = pdf.substr(from + 1, pdf.find(')', from) - from - 1);
    } else if (pdf.compare(from, 5, "<FEFF") == 0) {
      for (size_t i = from + 5; i + 4 <= pdf.size() && pdf[i] != '>'; i += 4) {
        AppendUtf8(title, static_cast<char32_t>(std::stoul(pdf.substr(i, 4), nullptr, 16)));
      }
    }
    titles.push_back(title);
  }
  return titles;
}

// The lines of a text as compared with a PDF page's: blanks around each
// line removed, each run of blanks within it made one, and empty lines left
// out (pdftotext keeps neither the indentation, the widths of gaps nor the
// empty rows exactly, since it guesses them from the places of the glyphs;
// the places themselves are checked apart).
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n\f", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) {
      line = line.substr(first, line.find_last_not_of(' ') - first + 1);
      std::string single;
      for (char c : line) {
        if (c != ' ' || single.back() != ' ') single += c;
      }
      lines.push_back(single);
    }
    start = end + 1;
  }
  return lines;
}

// The printer's bytes as the pages the printer prints: split at the form
// feeds, the printer codes taken out, the text as UTF-8 lines (TextLines).
inline std::vector<std::vector<std::string>> PrinterPages(std::string bytes,
                                                          const std::string& codes) {
  for (char code : codes) {
    for (size_t at; (at = bytes.find(code)) != std::string::npos;) bytes.erase(at, 1);
  }
  std::vector<std::vector<std::string>> pages;
  size_t start = 0;
  for (;;) {
    size_t end = bytes.find('\f', start);
    std::vector<std::string> lines =
        TextLines(Cp437TextToUtf8(bytes.substr(start, end == std::string::npos ? end : end - start)));
    if (end != std::string::npos || !lines.empty()) pages.push_back(lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pages;
}

}  // namespace brisvane

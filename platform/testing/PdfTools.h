#pragma once

// What tests read back from a PDF file through poppler's command-line tools (pdfinfo,
// pdftotext, pdffonts, pdfimages, pdftoppm): the page count, each page's size in points, each
// page's text and where its words stand, the fonts and pictures, a page drawn in grey. Tests skip, with a
// message, where the tools are missing. The paths are the tests' own (a private temporary
// folder), quoted for the shell; nothing from a document reaches a command.

#include <stdio.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pdftools {

inline bool HavePdfTools() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

inline std::string RunCommand(const std::string& ACommand) {
  std::string output;
  FILE* pipe = popen(ACommand.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  pclose(pipe);
  return output;
}

inline std::string Quoted(const std::filesystem::path& APath) { return "'" + APath.string() + "'"; }

inline int PageCount(const std::filesystem::path& AFile) {
  std::istringstream lines(RunCommand("pdfinfo " + Quoted(AFile) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
  return -1;
}

// Each page's width and height in points as the file gives them, unrounded.
inline std::vector<std::pair<double, double>> ExactPageSizes(const std::filesystem::path& AFile) {
  std::vector<std::pair<double, double>> sizes;
  const int count = PageCount(AFile);
  if (count <= 0) return sizes;
  std::istringstream lines(
      RunCommand("pdfinfo -f 1 -l " + std::to_string(count) + " " + Quoted(AFile) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find(" size:");
    if (line.rfind("Page", 0) != 0 || at == std::string::npos) continue;
    double width = 0, height = 0;
    if (sscanf(line.c_str() + at + 6, "%lf x %lf", &width, &height) == 2) sizes.emplace_back(width, height);
  }
  return sizes;
}

// Each page's width and height in whole points, in page order.
inline std::vector<std::pair<int, int>> PageSizes(const std::filesystem::path& AFile) {
  std::vector<std::pair<int, int>> sizes;
  for (const auto& [width, height] : ExactPageSizes(AFile))
    sizes.emplace_back(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
  return sizes;
}

// The fonts of a file as pdffonts lists them: the name and whether it is embedded as a subset.
struct FontEntry {
  std::string Name;
  bool Subset = false;
};
inline std::vector<FontEntry> Fonts(const std::filesystem::path& AFile) {
  std::istringstream lines(RunCommand("pdffonts " + Quoted(AFile) + " 2>/dev/null"));
  std::vector<FontEntry> fonts;
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    if (row < 2 || line.empty()) continue;  // the heading and its rule
    std::istringstream words(line);
    std::vector<std::string> parts;
    std::string word;
    while (words >> word) parts.push_back(word);
    // name, type words, encoding, then emb sub uni and the object's number and generation
    if (parts.size() < 7) continue;
    fonts.push_back({parts[0], parts[parts.size() - 4] == "yes"});
  }
  return fonts;
}

// How each picture of a file is stored, as pdfimages lists it ("jpeg" for a JPEG, "image" for
// pixels compressed without loss), in the file's order.
inline std::vector<std::string> ImageEncodings(const std::filesystem::path& AFile) {
  std::istringstream lines(RunCommand("pdfimages -list " + Quoted(AFile) + " 2>/dev/null"));
  std::vector<std::string> encodings;
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    if (row < 2) continue;
    std::istringstream words(line);
    std::vector<std::string> parts;
    std::string word;
    while (words >> word) parts.push_back(word);
    if (parts.size() > 8) encodings.push_back(parts[8]);
  }
  return encodings;
}

// The text of page APage (1-based), or of every page for 0, as UTF-8.
inline std::string PageText(const std::filesystem::path& AFile, int APage = 0) {
  std::string range = APage > 0 ? "-f " + std::to_string(APage) + " -l " + std::to_string(APage) + " " : "";
  return RunCommand("pdftotext -enc UTF-8 " + range + Quoted(AFile) + " - 2>/dev/null");
}

// A word of a page as pdftotext places it: its box in points from the page's top left corner.
struct WordBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A word of a page with its box, its text as pdftotext writes it (XML escapes kept).
struct TextWordBox {
  WordBox Box;
  std::string Text;
};

// The words of page APage (1-based) with their boxes and texts, in the order pdftotext reads them.
inline std::vector<TextWordBox> TextWordBoxes(const std::filesystem::path& AFile, int APage) {
  const std::string page = std::to_string(APage);
  std::istringstream lines(
      RunCommand("pdftotext -bbox -f " + page + " -l " + page + " " + Quoted(AFile) + " - 2>/dev/null"));
  std::vector<TextWordBox> words;
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find("<word xMin=\"");
    TextWordBox word;
    WordBox& box = word.Box;
    if (at == std::string::npos ||
        sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &box.Left,
               &box.Top, &box.Right, &box.Bottom) != 4)
      continue;
    const size_t start = line.find('>', at);
    const size_t end = line.rfind("</word>");
    if (start != std::string::npos && end != std::string::npos && end > start)
      word.Text = line.substr(start + 1, end - start - 1);
    words.push_back(std::move(word));
  }
  return words;
}

// The words of page APage (1-based) with their boxes, in the order pdftotext reads them.
inline std::vector<WordBox> WordBoxes(const std::filesystem::path& AFile, int APage) {
  std::vector<WordBox> boxes;
  for (TextWordBox& word : TextWordBoxes(AFile, APage)) boxes.push_back(word.Box);
  return boxes;
}

// Page APage (1-based) as poppler draws it in grey at ADpi, a byte a pixel row by row; empty
// where it could not be drawn. AScratch is a file the picture may be written to.
struct GreyPage {
  int Width = 0, Height = 0;
  std::string Pixels;
};
inline GreyPage RenderPage(const std::filesystem::path& AFile, int APage, int ADpi,
                           const std::filesystem::path& AScratch) {
  const std::string page = std::to_string(APage);
  std::filesystem::path picture = AScratch;
  picture += ".pgm";
  RunCommand("pdftoppm -gray -singlefile -r " + std::to_string(ADpi) + " -f " + page + " -l " + page + " " +
             Quoted(AFile) + " " + Quoted(AScratch) + " 2>/dev/null");
  GreyPage result;
  FILE* file = fopen(picture.c_str(), "rb");
  if (file == nullptr) return result;
  int maxValue = 0;
  if (fscanf(file, "P5 %d %d %d", &result.Width, &result.Height, &maxValue) == 3 && maxValue == 255 &&
      fgetc(file) != EOF && result.Width > 0 && result.Height > 0 && result.Width <= 20000 &&
      result.Height <= 20000) {
    result.Pixels.resize(static_cast<size_t>(result.Width) * static_cast<size_t>(result.Height));
    if (fread(result.Pixels.data(), 1, result.Pixels.size(), file) != result.Pixels.size()) result = {};
  } else {
    result = {};
  }
  fclose(file);
  std::filesystem::remove(picture);
  return result;
}

// The words of a text, split at white space.
inline std::vector<std::string> Words(const std::string& AText) {
  std::vector<std::string> words;
  std::istringstream stream(AText);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

}  // namespace pdftools

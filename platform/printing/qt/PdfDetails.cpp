#include "platform/printing/qt/PdfDetails.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace detail_pdf_details {

// One indirect object of the file: where it starts and ends, and where its dictionary ends (at
// its stream, when it has one).
struct TPdfObject {
  int64_t Number = 0;
  size_t Offset = 0;
  size_t End = 0;
  size_t HeaderEnd = 0;
};

// The cross-reference table of the file: one section from object 0, as the writer makes it.
struct TPdfXref {
  size_t Offset = 0;               // where "xref" stands
  size_t EntriesAt = 0;            // the first entry
  size_t EntriesEnd = 0;           // after the last entry
  std::vector<std::string> Lines;  // each entry without its line end
};

bool IsDelimiter(char AChar) {
  return std::isspace(static_cast<unsigned char>(AChar)) ||
         std::string_view("()<>[]{}/%").find(AChar) != std::string_view::npos;
}

size_t SkipSpaces(const std::string& AText, size_t AAt) {
  while (AAt < AText.size() && std::isspace(static_cast<unsigned char>(AText[AAt]))) ++AAt;
  return AAt;
}

bool ReadNumber(const std::string& AText, size_t& AAt, int64_t& AValue) {
  AAt = SkipSpaces(AText, AAt);
  const size_t start = AAt;
  while (AAt < AText.size() && std::isdigit(static_cast<unsigned char>(AText[AAt]))) ++AAt;
  if (AAt == start || AAt - start > 15) return false;
  AValue = std::strtoll(AText.c_str() + start, nullptr, 10);
  return true;
}

bool ReadXref(const std::string& AText, TPdfXref& AXref, std::vector<TPdfObject>& AObjects) {
  const size_t startxref = AText.rfind("startxref");
  if (startxref == std::string::npos) return false;
  size_t at = startxref + 9;
  int64_t offset = 0;
  if (!ReadNumber(AText, at, offset) || offset < 0 || static_cast<size_t>(offset) >= startxref) return false;
  AXref.Offset = static_cast<size_t>(offset);
  if (AText.compare(AXref.Offset, 4, "xref") != 0) return false;
  at = AXref.Offset + 4;
  int64_t first = 0, count = 0;
  if (!ReadNumber(AText, at, first) || !ReadNumber(AText, at, count) || first != 0 || count <= 0 ||
      count > 10000000)
    return false;
  at = AText.find('\n', at);
  if (at == std::string::npos) return false;
  AXref.EntriesAt = at + 1;
  at = AXref.EntriesAt;
  for (int64_t i = 0; i < count; ++i) {
    const size_t end = AText.find('\n', at);
    if (end == std::string::npos || end > startxref) return false;
    // The entry as written, up to its line feed (a carriage return before it stays).
    std::string line = AText.substr(at, end - at);
    if (line.size() < 18) return false;
    if (line[17] == 'n') {
      int64_t objectOffset = 0;
      size_t p = 0;
      if (!ReadNumber(line, p, objectOffset) || static_cast<size_t>(objectOffset) >= AXref.Offset)
        return false;
      AObjects.push_back({i, static_cast<size_t>(objectOffset), 0, 0});
    }
    AXref.Lines.push_back(std::move(line));
    at = end + 1;
  }
  AXref.EntriesEnd = at;
  if (AText.compare(SkipSpaces(AText, at), 7, "trailer") != 0) return false;
  std::sort(AObjects.begin(), AObjects.end(),
            [](const TPdfObject& A, const TPdfObject& B) { return A.Offset < B.Offset; });
  for (size_t i = 0; i < AObjects.size(); ++i) {
    TPdfObject& object = AObjects[i];
    object.End = i + 1 < AObjects.size() ? AObjects[i + 1].Offset : AXref.Offset;
    const std::string head = std::to_string(object.Number) + " 0 obj";
    if (object.End <= object.Offset || AText.compare(object.Offset, head.size(), head) != 0) return false;
    const size_t stream = AText.find("stream", object.Offset);
    object.HeaderEnd = stream != std::string::npos && stream < object.End ? stream : object.End;
  }
  return !AObjects.empty();
}

// The name token after AKey ("/BaseFont /"), with where it starts; empty when the header has none.
std::string_view NameAfter(const std::string& AHeader, std::string_view AKey, size_t& AStart) {
  const size_t key = AHeader.find(AKey);
  if (key == std::string::npos) return {};
  AStart = key + AKey.size();
  size_t end = AStart;
  while (end < AHeader.size() && !IsDelimiter(AHeader[end])) ++end;
  return std::string_view(AHeader).substr(AStart, end - AStart);
}

bool HasSubsetTag(std::string_view AName) {
  if (AName.size() < 8 || AName[6] != '+') return false;
  return std::all_of(AName.begin(), AName.begin() + 6, [](char C) { return C >= 'A' && C <= 'Z'; });
}

std::string FormatPoints(double AValue) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", AValue);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The page's box in its exact size, its top edge where it was.
void MendMediaBox(std::string& AHeader, const std::pair<double, double>& ASize) {
  const size_t key = AHeader.find("/MediaBox");
  if (key == std::string::npos) return;
  const size_t open = AHeader.find('[', key);
  const size_t close = open == std::string::npos ? std::string::npos : AHeader.find(']', open);
  if (close == std::string::npos) return;
  double left = 0, bottom = 0, right = 0, top = 0;
  const std::string box = AHeader.substr(open + 1, close - open - 1);
  if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &left, &bottom, &right, &top) != 4) return;
  const auto [width, height] = ASize;
  if (left != 0 || bottom != 0 || !(width > 0) || !(height > 0)) return;
  // Only the rounding to whole points is taken back; another size is the writer's own choice.
  if (std::fabs(right - width) >= 1.5 || std::fabs(top - height) >= 1.5) return;
  if (std::fabs(right - width) < 0.001 && std::fabs(top - height) < 0.001) return;
  AHeader.replace(
      open, close - open + 1,
      "[0 " + FormatPoints(top - height) + " " + FormatPoints(width) + " " + FormatPoints(top) + "]");
}

}  // namespace detail_pdf_details

std::vector<uint8_t> FinishPdfDetails(const std::vector<uint8_t>& APdf,
                                      const std::vector<std::pair<double, double>>& APageSizesInPoints) {
  using namespace detail_pdf_details;
  const std::string text(APdf.begin(), APdf.end());
  TPdfXref xref;
  std::vector<TPdfObject> objects;
  if (!ReadXref(text, xref, objects)) return APdf;

  std::vector<std::string> headers;
  headers.reserve(objects.size());
  for (const TPdfObject& object : objects)
    headers.push_back(text.substr(object.Offset, object.HeaderEnd - object.Offset));

  // The subset tags the descriptors give, by font name; a name with two tags keeps none.
  std::map<std::string, std::string, std::less<>> tags;
  for (const std::string& header : headers) {
    size_t start = 0;
    const std::string_view name = NameAfter(header, "/FontName /", start);
    if (!HasSubsetTag(name)) continue;
    const std::string bare(name.substr(7));
    const auto [found, added] = tags.emplace(bare, std::string(name.substr(0, 6)));
    if (!added && found->second != name.substr(0, 6)) found->second.clear();
  }
  // The pages in their order, by object number.
  std::map<int64_t, size_t> pageIndex;
  for (const std::string& header : headers) {
    if (header.find("/Type /Pages") == std::string::npos) continue;
    const size_t kids = header.find("/Kids");
    const size_t open = kids == std::string::npos ? std::string::npos : header.find('[', kids);
    const size_t close = open == std::string::npos ? std::string::npos : header.find(']', open);
    if (close == std::string::npos) continue;
    size_t at = open + 1;
    int64_t number = 0, generation = 0;
    while (ReadNumber(header, at, number) && ReadNumber(header, at, generation)) {
      at = SkipSpaces(header, at);
      if (at >= close || header[at] != 'R') break;
      ++at;
      pageIndex.emplace(number, pageIndex.size());
    }
    break;
  }

  for (size_t i = 0; i < objects.size(); ++i) {
    std::string& header = headers[i];
    size_t start = 0;
    const std::string_view base = NameAfter(header, "/BaseFont /", start);
    if (!base.empty() && !HasSubsetTag(base)) {
      const auto tag = tags.find(base);
      if (tag != tags.end() && !tag->second.empty()) header.insert(start, tag->second + "+");
    }
    if (header.find("/Type /Page\n") != std::string::npos ||
        header.find("/Type /Page ") != std::string::npos ||
        header.find("/Type /Page/") != std::string::npos) {
      const auto page = pageIndex.find(objects[i].Number);
      if (page != pageIndex.end() && page->second < APageSizesInPoints.size())
        MendMediaBox(header, APageSizesInPoints[page->second]);
    }
  }

  std::string result = text.substr(0, objects.front().Offset);
  std::map<int64_t, size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets[objects[i].Number] = result.size();
    result += headers[i];
    result.append(text, objects[i].HeaderEnd, objects[i].End - objects[i].HeaderEnd);
  }
  const size_t xrefAt = result.size();
  result.append(text, xref.Offset, xref.EntriesAt - xref.Offset);
  for (size_t i = 0; i < xref.Lines.size(); ++i) {
    const auto offset = offsets.find(static_cast<int64_t>(i));
    if (offset == offsets.end()) {
      result += xref.Lines[i] + "\n";
      continue;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu", offset->second);
    result += entry + xref.Lines[i].substr(10) + "\n";
  }
  const size_t startxref = text.rfind("startxref");
  result.append(text, xref.EntriesEnd, startxref - xref.EntriesEnd);
  result += "startxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  return std::vector<uint8_t>(result.begin(), result.end());
}

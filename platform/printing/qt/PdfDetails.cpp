#include "platform/printing/qt/PdfDetails.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/printing/qt/PdfDirectText.h"
#include "platform/printing/qt/PdfTextRuns.h"
#include "platform/printing/qt/PreviewTexts.h"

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

// Numbers of the file's syntax go through to_chars and from_chars: printf and scanf follow the
// process's locale, which writes and expects a decimal comma under ru_RU.
std::string FormatPoints(double AValue) {
  char buffer[352];  // the longest double in fixed notation with four decimals
  std::string text(buffer,
                   std::to_chars(buffer, buffer + sizeof buffer, AValue, std::chars_format::fixed, 4).ptr);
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
  double box[4] = {};
  const char* at = AHeader.data() + open + 1;
  const char* const boxEnd = AHeader.data() + close;
  for (double& number : box) {
    while (at != boxEnd && std::isspace(static_cast<unsigned char>(*at))) ++at;
    const std::from_chars_result read = std::from_chars(at, boxEnd, number);
    if (read.ec != std::errc()) return;
    at = read.ptr;
  }
  const auto [left, bottom, right, top] = box;
  const auto [width, height] = ASize;
  if (left != 0 || bottom != 0 || !(width > 0) || !(height > 0)) return;
  // Only the rounding to whole points is taken back; another size is the writer's own choice.
  if (std::fabs(right - width) >= 1.5 || std::fabs(top - height) >= 1.5) return;
  if (std::fabs(right - width) < 0.001 && std::fabs(top - height) < 0.001) return;
  AHeader.replace(
      open, close - open + 1,
      "[0 " + FormatPoints(top - height) + " " + FormatPoints(width) + " " + FormatPoints(top) + "]");
}

// The object number of the reference after AKey ("/Contents 10 0 R"), or -1; AEnd after its R.
int64_t ReferenceAfter(const std::string& AHeader, std::string_view AKey, size_t* AStart = nullptr,
                       size_t* AEnd = nullptr) {
  const size_t key = AHeader.find(AKey);
  if (key == std::string::npos) return -1;
  size_t at = key + AKey.size();
  int64_t number = 0, generation = 0;
  if (!ReadNumber(AHeader, at, number) || !ReadNumber(AHeader, at, generation) || generation != 0) return -1;
  at = SkipSpaces(AHeader, at);
  if (at >= AHeader.size() || AHeader[at] != 'R') return -1;
  if (AStart != nullptr) *AStart = key;
  if (AEnd != nullptr) *AEnd = at + 1;
  return number;
}

// Each object number a dictionary refers to ("12 0 R"), handed to AVisit.
template <typename TVisit>
void ForEachReference(const std::string& AHeader, TVisit&& AVisit) {
  for (size_t r = AHeader.find('R'); r != std::string::npos; r = AHeader.find('R', r + 1)) {
    if (r + 1 < AHeader.size() && !IsDelimiter(AHeader[r + 1])) continue;
    // Back over " 0 " to the number.
    size_t at = r;
    while (at > 0 && std::isspace(static_cast<unsigned char>(AHeader[at - 1]))) --at;
    size_t generation = at;
    while (generation > 0 && std::isdigit(static_cast<unsigned char>(AHeader[generation - 1]))) --generation;
    if (generation == at || generation == 0) continue;
    at = generation;
    while (at > 0 && std::isspace(static_cast<unsigned char>(AHeader[at - 1]))) --at;
    size_t number = at;
    while (number > 0 && std::isdigit(static_cast<unsigned char>(AHeader[number - 1]))) --number;
    if (number == at || at - number > 15 || (number > 0 && !IsDelimiter(AHeader[number - 1]))) continue;
    AVisit(static_cast<int64_t>(std::strtoll(AHeader.c_str() + number, nullptr, 10)));
  }
}

// How often each object is referred to ("12 0 R") from the dictionaries of the file.
std::map<int64_t, size_t> CountReferences(const std::vector<std::string>& AHeaders) {
  std::map<int64_t, size_t> counts;
  for (const std::string& header : AHeaders)
    ForEachReference(header, [&](int64_t ANumber) { ++counts[ANumber]; });
  return counts;
}

// The text of an object without a stream after its "N 0 obj": its value and "endobj".
std::string_view ObjectValue(const std::string& AWhole) {
  const size_t obj = AWhole.find(" obj");
  return obj == std::string::npos ? std::string_view() : std::string_view(AWhole).substr(obj + 4);
}

// The objects the writer makes for every page though pages could share them, or need none: the
// same resources over and over, an empty list of annotations. The pages then refer to the first
// of the same resources and to no annotations; what nothing refers to any more is dropped, with
// the length objects of the streams that now give their lengths themselves (ADroppable).
void DropRepeatedObjects(const std::vector<TPdfObject>& AObjects, const std::map<int64_t, size_t>& AByNumber,
                         std::vector<std::string>& AHeaders, const std::map<int64_t, size_t>& APageIndex,
                         std::vector<size_t> ADroppable, std::vector<bool>& ADropped) {
  std::map<std::string_view, int64_t> resources;
  for (const auto& [number, index] : APageIndex) {
    const auto page = AByNumber.find(number);
    if (page == AByNumber.end()) continue;
    std::string& header = AHeaders[page->second];
    size_t start = 0, end = 0;
    const auto shared = AByNumber.find(ReferenceAfter(header, "/Resources", &start, &end));
    if (shared != AByNumber.end() && AObjects[shared->second].HeaderEnd == AObjects[shared->second].End) {
      const auto [first, added] = resources.emplace(ObjectValue(AHeaders[shared->second]), shared->first);
      if (!added) {
        header.replace(start, end - start, "/Resources " + std::to_string(first->second) + " 0 R");
        ADroppable.push_back(shared->second);
      }
    }
    const auto annotations = AByNumber.find(ReferenceAfter(header, "/Annots", &start, &end));
    if (annotations != AByNumber.end() &&
        AObjects[annotations->second].HeaderEnd == AObjects[annotations->second].End) {
      std::string value(ObjectValue(AHeaders[annotations->second]));
      value.erase(std::remove_if(value.begin(), value.end(),
                                 [](char C) { return std::isspace(static_cast<unsigned char>(C)); }),
                  value.end());
      if (value == "[]endobj") {
        while (end < header.size() && (header[end] == '\n' || header[end] == '\r')) ++end;
        header.erase(start, end - start);
        ADroppable.push_back(annotations->second);
      }
    }
  }
  const std::map<int64_t, size_t> references = CountReferences(AHeaders);
  for (size_t index : ADroppable)
    if (references.count(AObjects[index].Number) == 0) ADropped[index] = true;
}

// The text of the array after AKey ("/W [...]"), brackets included; empty when there is none or it
// does not close.
std::string_view ArrayAfter(const std::string& AHeader, std::string_view AKey) {
  const size_t key = AHeader.find(AKey);
  if (key == std::string::npos) return {};
  const size_t open = SkipSpaces(AHeader, key + AKey.size());
  if (open >= AHeader.size() || AHeader[open] != '[') return {};
  int depth = 0;
  for (size_t at = open; at < AHeader.size(); ++at) {
    if (AHeader[at] == '[') ++depth;
    if (AHeader[at] == ']' && --depth == 0) return std::string_view(AHeader).substr(open, at - open + 1);
  }
  return {};
}

// A page's content stream is the writer's own, a few hundred kilobytes at most; one that inflates
// past this is left as it is.
constexpr size_t kMaxContentSize = 64 * 1024 * 1024;

bool Inflate(std::string_view AData, std::string& AResult) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
  zs.avail_in = static_cast<uInt>(AData.size());
  AResult.resize(std::min(std::max<size_t>(AData.size() * 16, 4096), kMaxContentSize));
  int status = Z_OK;
  while (status == Z_OK) {
    if (zs.total_out == AResult.size()) {
      if (AResult.size() >= kMaxContentSize) break;
      AResult.resize(std::min(AResult.size() * 2, kMaxContentSize));
    }
    zs.next_out = reinterpret_cast<Bytef*>(AResult.data() + zs.total_out);
    zs.avail_out = static_cast<uInt>(AResult.size() - zs.total_out);
    status = inflate(&zs, Z_NO_FLUSH);
  }
  AResult.resize(zs.total_out);
  inflateEnd(&zs);
  return status == Z_STREAM_END;
}

bool Deflate(const std::string& AData, std::string& AResult) {
  uLongf size = compressBound(static_cast<uLong>(AData.size()));
  AResult.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(AResult.data()), &size, reinterpret_cast<const Bytef*>(AData.data()),
                static_cast<uLong>(AData.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  AResult.resize(size);
  return true;
}

// The widths of the page's fonts that show two-byte codes, by resource name.
TPdfPageFonts PageFonts(const std::string& APageHeader, const std::map<int64_t, size_t>& AByNumber,
                        const std::vector<std::string>& AHeaders,
                        std::map<int64_t, std::optional<TPdfFontWidths>>& AFontCache) {
  TPdfPageFonts fonts;
  const auto resources = AByNumber.find(ReferenceAfter(APageHeader, "/Resources"));
  if (resources == AByNumber.end()) return fonts;
  const std::string& dictionary = AHeaders[resources->second];
  const size_t key = dictionary.find("/Font");
  const size_t open = key == std::string::npos ? std::string::npos : dictionary.find("<<", key);
  const size_t close = open == std::string::npos ? std::string::npos : dictionary.find(">>", open);
  if (close == std::string::npos) return fonts;
  size_t at = open + 2;
  while (true) {
    at = SkipSpaces(dictionary, at);
    if (at >= close || dictionary[at] != '/') break;
    const size_t nameEnd = std::find_if(dictionary.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                        dictionary.end(), IsDelimiter) -
                           dictionary.begin();
    const std::string name = dictionary.substr(at + 1, nameEnd - at - 1);
    at = nameEnd;
    int64_t number = 0, generation = 0;
    if (!ReadNumber(dictionary, at, number) || !ReadNumber(dictionary, at, generation)) break;
    at = SkipSpaces(dictionary, at);
    if (at >= close || dictionary[at] != 'R') break;
    ++at;
    auto cached = AFontCache.find(number);
    if (cached == AFontCache.end()) {
      std::optional<TPdfFontWidths> widths;
      const auto font = AByNumber.find(number);
      if (font != AByNumber.end() &&
          AHeaders[font->second].find("/Encoding /Identity-H") != std::string::npos) {
        const std::string_view descendants = ArrayAfter(AHeaders[font->second], "/DescendantFonts");
        const auto descendant =
            AByNumber.find(ReferenceAfter(std::string(descendants.empty() ? "" : descendants.substr(1)), ""));
        if (descendant != AByNumber.end()) {
          const std::string& cid = AHeaders[descendant->second];
          TPdfFontWidths read;
          read.Key = descendant->first;
          size_t dw = cid.find("/DW");
          int64_t defaultWidth = 0;
          if (dw != std::string::npos && (dw += 3, ReadNumber(cid, dw, defaultWidth)))
            read.DefaultWidth = static_cast<double>(defaultWidth);
          // No /W at all: every glyph has the default width.
          const std::string_view array = ArrayAfter(cid, "/W");
          if (array.empty() ? cid.find("/W") == std::string::npos
                            : ReadPdfWidths(array.substr(1, array.size() - 2), read))
            widths = std::move(read);
        }
      }
      cached = AFontCache.emplace(number, std::move(widths)).first;
    }
    if (cached->second) fonts.emplace(name, *cached->second);
  }
  return fonts;
}

// A page's content stream as the writer wrote it: one Flate stream, its length an object of its own.
struct TPageStream {
  size_t Index = 0;  // the page's, in the document's order
  size_t Page = 0;   // the indices of the objects
  size_t Contents = 0;
  size_t Length = 0;
  std::string_view Data;
};

// The export's own text and how its marks read in the file: the mark font's resource name
// ("F12"), and how many pages have groups.
struct TMarks {
  const TPdfDirectText* Text = nullptr;
  std::string FontName;
  int64_t FontNumber = -1;  // its font object
  size_t Pages = 0;
};

[[noreturn]] void ThrowTextNotPlaced() {
  throw platform::IOException(platform::GetResourceString(sdxPdfTextNotPlaced));
}

// The content with each mark's text object given over to its group's runs, in order.
std::string PlaceMarkedText(const std::string& AContent, const TMarks& AMarks, size_t APage) {
  const std::string mark = "BT\n/" + AMarks.FontName + " ";
  const size_t groups = AMarks.Text->GroupCount(APage);
  std::string result;
  result.reserve(AContent.size() + groups * 2048);
  size_t copied = 0, group = 0;
  for (size_t at = AContent.find(mark); at != std::string::npos; at = AContent.find(mark, copied)) {
    const size_t end = AContent.find("ET\n", at);
    if (end == std::string::npos || group == groups) ThrowTextNotPlaced();
    result.append(AContent, copied, at - copied);
    AMarks.Text->AppendGroupText(APage, group++, result);
    copied = end + 3;
  }
  if (group != groups) ThrowTextNotPlaced();
  result.append(AContent, copied, AContent.size() - copied);
  return result;
}

// The text of every page compacted (CompactPdfTextRuns), the fonts' widths first made the advances
// their glyphs mostly have; the new streams and their lengths into ABodies, the new widths into
// the fonts' headers. A stream that does not read as the writer's own stays as it is.
void CompactPageTexts(const std::string& AText, const std::vector<TPdfObject>& AObjects,
                      const std::map<int64_t, size_t>& AByNumber, std::vector<std::string>& AHeaders,
                      const std::map<int64_t, size_t>& APageIndex, std::map<size_t, std::string>& ABodies,
                      std::vector<size_t>& ADroppable, const TMarks& AMarks) {
  std::vector<TPageStream> pages;
  std::vector<bool> taken(AObjects.size(), false);
  for (const auto& [number, index] : APageIndex) {
    const auto page = AByNumber.find(number);
    if (page == AByNumber.end()) continue;
    const auto contents = AByNumber.find(ReferenceAfter(AHeaders[page->second], "/Contents"));
    if (contents == AByNumber.end() || taken[contents->second]) continue;
    const TPdfObject& stream = AObjects[contents->second];
    const std::string& header = AHeaders[contents->second];
    const auto length = AByNumber.find(ReferenceAfter(header, "/Length"));
    if (length == AByNumber.end() || taken[length->second] ||
        header.find("/Filter /FlateDecode") == std::string::npos ||
        header.find("/DecodeParms") != std::string::npos)
      continue;
    size_t at = 0;
    int64_t size = 0;
    const std::string& lengthBody = AHeaders[length->second];  // the whole object: it has no stream
    const size_t objAt = lengthBody.find(" obj");
    if (objAt == std::string::npos || (at = objAt + 4, !ReadNumber(lengthBody, at, size))) continue;
    size_t dataAt = stream.HeaderEnd + 6;  // "stream"
    if (AText.compare(dataAt, 2, "\r\n") == 0)
      dataAt += 2;
    else if (AText.compare(dataAt, 1, "\n") == 0)
      ++dataAt;
    else
      continue;
    if (size < 0 || dataAt + static_cast<size_t>(size) + 10 > stream.End ||
        AText.compare(SkipSpaces(AText, dataAt + static_cast<size_t>(size)), 9, "endstream") != 0)
      continue;
    taken[contents->second] = taken[length->second] = true;
    TPageStream entry;
    entry.Index = index;
    entry.Page = page->second;
    entry.Contents = contents->second;
    entry.Length = length->second;
    entry.Data = std::string_view(AText).substr(dataAt, static_cast<size_t>(size));
    pages.push_back(std::move(entry));
  }

  // The advances of the first pages' glyphs, enough to know the fonts' widths.
  std::map<int64_t, std::optional<TPdfFontWidths>> fontCache;
  TPdfGlyphAdvances advances;
  // The fonts of a page the compaction takes: the mark font's text objects stay as they are.
  const auto pageFonts = [&](const TPageStream& APage) {
    TPdfPageFonts fonts = PageFonts(AHeaders[APage.Page], AByNumber, AHeaders, fontCache);
    if (!AMarks.FontName.empty()) fonts.erase(AMarks.FontName);
    return fonts;
  };
  // Each page's content is inflated again below rather than kept: a document of thousands of pages
  // without the writer's text would otherwise hold every page's content at once.
  std::string inflated;
  for (TPageStream& page : pages) {
    if (advances.Full()) break;
    // A page whose text the export wrote itself may have none of the writer's; a page without
    // text is not read at all.
    const TPdfPageFonts fonts = pageFonts(page);
    if (!fonts.empty() && Inflate(page.Data, inflated)) advances.Collect(inflated, fonts);
  }
  // Within a thousandth of an em of the font's own width, which a width of whole thousandths is
  // within half of.
  constexpr double kMaxWidthChange = 1.0;
  for (auto& [number, widths] : fontCache) {
    if (!widths) continue;
    const auto descendant = AByNumber.find(widths->Key);
    if (descendant == AByNumber.end()) continue;
    std::string& header = AHeaders[descendant->second];
    const std::string_view array = ArrayAfter(header, "/W");
    if (array.empty()) continue;
    TPdfFontWidths chosen = advances.Widths(*widths, kMaxWidthChange);
    const size_t arrayAt = static_cast<size_t>(array.data() - header.data());
    header.replace(arrayAt, array.size(), "[" + chosen.ArrayText() + "]");
    widths = std::move(chosen);
  }

  size_t marked = 0;  // pages whose marks took their text
  for (TPageStream& page : pages) {
    const size_t groups = AMarks.Text != nullptr ? AMarks.Text->GroupCount(page.Index) : 0;
    const TPdfPageFonts fonts = pageFonts(page);
    if (fonts.empty() && groups == 0) continue;
    if (!Inflate(page.Data, inflated)) {
      if (groups > 0) ThrowTextNotPlaced();
      continue;
    }
    std::string compact = fonts.empty() ? inflated : CompactPdfTextRuns(inflated, fonts);
    const bool changed = compact.size() != inflated.size();
    // The marks, which the compaction leaves as they are (their font is not among the page's),
    // give way to their groups' text.
    if (groups > 0) {
      compact = PlaceMarkedText(compact, AMarks, page.Index);
      ++marked;
    }
    std::string packed;
    if ((!changed && groups == 0) || !Deflate(compact, packed)) {
      if (groups > 0) ThrowTextNotPlaced();
      continue;
    }
    ABodies[page.Contents] = "stream\n" + packed + "\nendstream\nendobj\n";
    // The length in the stream's own dictionary; its length object is dropped.
    size_t start = 0, end = 0;
    std::string& header = AHeaders[page.Contents];
    if (ReferenceAfter(header, "/Length", &start, &end) >= 0) {
      header.replace(start, end - start, "/Length " + std::to_string(packed.size()));
      ADroppable.push_back(page.Length);
    }
  }
  if (AMarks.Text != nullptr && marked != AMarks.Pages) ThrowTextNotPlaced();
}

// The mark font of the export's own text among the writer's fonts, by its family, and the name the
// pages' resources give it.
TMarks FindMarks(const std::vector<TPdfObject>& AObjects, const std::vector<std::string>& AHeaders,
                 const TPdfDirectText& AText) {
  TMarks marks;
  marks.Text = &AText;
  for (size_t page = 0; page < AText.PageCount(); ++page)
    if (AText.GroupCount(page) > 0) ++marks.Pages;
  for (size_t i = 0; i < AObjects.size() && marks.FontName.empty(); ++i) {
    const std::string& header = AHeaders[i];
    size_t start = 0;
    const std::string_view base = NameAfter(header, "/BaseFont /", start);
    if (header.find("/Subtype /Type0") == std::string::npos ||
        (base != TPdfDirectText::MarkFamily &&
         !(HasSubsetTag(base) && base.substr(7) == TPdfDirectText::MarkFamily)))
      continue;
    const std::string reference = " " + std::to_string(AObjects[i].Number) + " 0 R";
    // "/F12 12 0 R" in a font dictionary of the resources.
    for (const std::string& other : AHeaders) {
      const size_t fonts = other.find("/Font <<");
      const size_t at = fonts == std::string::npos ? std::string::npos : other.find(reference, fonts);
      if (at == std::string::npos) continue;
      const size_t slash = other.rfind('/', at);
      if (slash == std::string::npos || slash < fonts) continue;
      marks.FontName = other.substr(slash + 1, at - slash - 1);
      marks.FontNumber = AObjects[i].Number;
      break;
    }
  }
  if (marks.FontName.empty()) ThrowTextNotPlaced();
  return marks;
}

// The mark font out of the file once its marks gave way: its entry in the pages' resources, and
// the objects it is made of, where nothing else refers to them (ADropped).
void DropMarkFont(const std::vector<TPdfObject>& AObjects, const std::map<int64_t, size_t>& AByNumber,
                  std::vector<std::string>& AHeaders, const TMarks& AMarks, std::vector<bool>& ADropped) {
  // The font's objects: what its dictionary leads to.
  std::vector<bool> part(AObjects.size(), false);
  std::vector<size_t> open;
  if (const auto font = AByNumber.find(AMarks.FontNumber); font != AByNumber.end())
    open.push_back(font->second);
  while (!open.empty()) {
    const size_t index = open.back();
    open.pop_back();
    if (part[index]) continue;
    part[index] = true;
    ForEachReference(AHeaders[index], [&](int64_t ANumber) {
      const auto found = AByNumber.find(ANumber);
      if (found != AByNumber.end() && !part[found->second]) open.push_back(found->second);
    });
  }
  const std::string entry = "/" + AMarks.FontName + " " + std::to_string(AMarks.FontNumber) + " 0 R";
  bool shared = false;
  for (size_t i = 0; i < AObjects.size(); ++i) {
    if (part[i] || ADropped[i]) continue;
    std::string& header = AHeaders[i];
    const size_t fonts = header.find("/Font <<");
    for (size_t at = fonts == std::string::npos ? fonts : header.find(entry, fonts); at != std::string::npos;
         at = header.find(entry, at)) {
      size_t end = at + entry.size();
      if (end < header.size() && !IsDelimiter(header[end])) {
        at = end;
        continue;
      }
      while (end < header.size() && (header[end] == '\n' || header[end] == '\r')) ++end;
      header.erase(at, end - at);
    }
    ForEachReference(header, [&](int64_t ANumber) {
      const auto found = AByNumber.find(ANumber);
      if (found != AByNumber.end() && part[found->second]) shared = true;
    });
  }
  if (shared) return;
  for (size_t i = 0; i < AObjects.size(); ++i)
    if (part[i]) ADropped[i] = true;
}

// The faces' resource entries in the font dictionary of each page that shows the export's text.
void NameFacesInResources(const std::vector<TPdfObject>& AObjects, const std::map<int64_t, size_t>& AByNumber,
                          std::vector<std::string>& AHeaders, const std::map<int64_t, size_t>& APageIndex,
                          const TPdfDirectText& AText, const std::string& AEntries) {
  std::vector<bool> named(AObjects.size(), false);
  for (const auto& [number, index] : APageIndex) {
    if (AText.GroupCount(index) == 0) continue;
    const auto page = AByNumber.find(number);
    const auto resources = page == AByNumber.end()
                               ? AByNumber.end()
                               : AByNumber.find(ReferenceAfter(AHeaders[page->second], "/Resources"));
    if (resources == AByNumber.end()) ThrowTextNotPlaced();
    if (named[resources->second]) continue;
    std::string& dictionary = AHeaders[resources->second];
    const size_t fonts = dictionary.find("/Font <<");
    if (fonts == std::string::npos) ThrowTextNotPlaced();
    dictionary.insert(fonts + 8, "\n" + AEntries);
    named[resources->second] = true;
  }
}

}  // namespace detail_pdf_details

std::vector<uint8_t> FinishPdfDetails(std::vector<uint8_t> APdf,
                                      const std::vector<std::pair<double, double>>& APageSizesInPoints,
                                      TPdfDirectText* ADirectText) {
  using namespace detail_pdf_details;
  if (ADirectText != nullptr && ADirectText->Empty()) ADirectText = nullptr;
  std::string text(APdf.begin(), APdf.end());
  TPdfXref xref;
  std::vector<TPdfObject> objects;
  if (!ReadXref(text, xref, objects)) {
    if (ADirectText != nullptr) ThrowTextNotPlaced();
    return APdf;
  }
  std::vector<uint8_t>().swap(APdf);

  // Each object's index by its number, for the references between them.
  std::map<int64_t, size_t> byNumber;
  for (size_t i = 0; i < objects.size(); ++i) byNumber.emplace(objects[i].Number, i);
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

  // The export's own text: its faces' objects after the writer's, named in the resources of the
  // pages that show them.
  TMarks marks;
  TPdfDirectText::TFontObjects fontObjects;
  if (ADirectText != nullptr) {
    marks = FindMarks(objects, headers, *ADirectText);
    ADirectText->Finish();
    fontObjects = ADirectText->FontObjects(static_cast<int64_t>(xref.Lines.size()));
    NameFacesInResources(objects, byNumber, headers, pageIndex, *ADirectText, fontObjects.ResourceEntries);
  }

  // Each page's text compacted in its content stream; the stream's length object follows it.
  std::map<size_t, std::string> bodies;  // what follows the header, by object index
  std::vector<size_t> droppable;
  CompactPageTexts(text, objects, byNumber, headers, pageIndex, bodies, droppable, marks);
  // Objects are dropped only where the table lists no free object but the first, whose list of
  // free objects the dropped ones then make.
  std::vector<bool> dropped(objects.size(), false);
  const bool freeListEmpty = std::count_if(xref.Lines.begin() + 1, xref.Lines.end(),
                                           [](const std::string& ALine) { return ALine[17] != 'n'; }) == 0;
  if (freeListEmpty && ADirectText != nullptr) DropMarkFont(objects, byNumber, headers, marks, dropped);
  if (freeListEmpty) DropRepeatedObjects(objects, byNumber, headers, pageIndex, droppable, dropped);

  std::string result;
  result.reserve(text.size() + text.size() / 8);
  result.append(text, 0, objects.front().Offset);
  std::map<int64_t, size_t> offsets;
  std::vector<int64_t> freed;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (dropped[i]) {
      freed.push_back(objects[i].Number);
      continue;
    }
    offsets[objects[i].Number] = result.size();
    const auto body = bodies.find(i);
    result += headers[i];
    if (body != bodies.end())
      result += body->second;
    else
      result.append(text, objects[i].HeaderEnd, objects[i].End - objects[i].HeaderEnd);
  }
  std::map<size_t, std::string>().swap(bodies);
  std::vector<size_t> addedOffsets;
  for (const std::string& object : fontObjects.Objects) {
    addedOffsets.push_back(result.size());
    result += object;
  }
  const size_t xrefAt = result.size();
  const size_t entries = xref.Lines.size() + addedOffsets.size();
  if (addedOffsets.empty())
    result.append(text, xref.Offset, xref.EntriesAt - xref.Offset);
  else
    result += "xref\n0 " + std::to_string(entries) + "\n";
  std::sort(freed.begin(), freed.end());
  // Each free entry names the next free object, the last object 0; a freed object's generation
  // is one more than it was.
  std::map<int64_t, int64_t> nextFree;
  for (size_t i = 0; i < freed.size(); ++i) nextFree[freed[i]] = i + 1 < freed.size() ? freed[i + 1] : 0;
  for (size_t i = 0; i < xref.Lines.size(); ++i) {
    const auto offset = offsets.find(static_cast<int64_t>(i));
    if (offset == offsets.end()) {
      const auto next = nextFree.find(static_cast<int64_t>(i));
      char entry[32];
      if (i == 0 && !freed.empty()) {
        std::snprintf(entry, sizeof entry, "%010lld", static_cast<long long>(freed.front()));
        result += entry + xref.Lines[i].substr(10) + "\n";
      } else if (next != nextFree.end()) {
        std::snprintf(entry, sizeof entry, "%010lld 00001 f", static_cast<long long>(next->second));
        result += entry + xref.Lines[i].substr(18) + "\n";
      } else {
        result += xref.Lines[i] + "\n";
      }
      continue;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu", offset->second);
    result += entry + xref.Lines[i].substr(10) + "\n";
  }
  for (size_t offset : addedOffsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    result += entry;
  }
  const size_t startxref = text.rfind("startxref");
  std::string trailer = text.substr(xref.EntriesEnd, startxref - xref.EntriesEnd);
  if (!addedOffsets.empty()) {
    size_t start = 0;
    const std::string_view size = NameAfter(trailer, "/Size ", start);
    if (size.empty()) ThrowTextNotPlaced();
    trailer.replace(start, size.size(), std::to_string(entries));
  }
  result += trailer;
  result += "startxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";
  std::string().swap(text);
  std::vector<std::string>().swap(headers);
  return std::vector<uint8_t>(result.begin(), result.end());
}

#include "platform/printing/qt/PdfDirectText.h"

#include <zlib.h>

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/printing/qt/MissingGlyphFont.h"
#include "platform/printing/qt/PdfFontFile.h"
#include "platform/printing/qt/PreviewTexts.h"

namespace detail_pdf_direct_text {

// A number as a PDF writes it: at most four decimals, no trailing zeros; to_chars, since printf
// would write the process locale's decimal comma.
std::string Number(double AValue) {
  char buffer[352];  // the longest double in fixed notation with four decimals
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer,
                                         std::fabs(AValue) < 1e-9 ? 0.0 : AValue, std::chars_format::fixed, 4)
                               .ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string Deflated(const std::string& AData) {
  uLongf size = compressBound(static_cast<uLong>(AData.size()));
  std::string result(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(result.data()), &size, reinterpret_cast<const Bytef*>(AData.data()),
                static_cast<uLong>(AData.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw platform::IOException(platform::GetResourceString(sdxPdfTextNotPlaced));
  result.resize(size);
  return result;
}

// A stream object: its dictionary's entries besides the length and filter, and its data deflated.
std::string StreamObject(int64_t ANumber, const std::string& AEntries, const std::string& AData) {
  const std::string packed = Deflated(AData);
  return std::to_string(ANumber) + " 0 obj\n<< /Length " + std::to_string(packed.size()) +
         " /Filter /FlateDecode" + AEntries + " >>\nstream\n" + packed + "\nendstream\nendobj\n";
}

// Six capitals that name the subset, from the glyphs it holds.
std::string SubsetTag(const std::vector<uint16_t>& AGlyphs, int32_t AFace) {
  uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(AFace);
  for (uint16_t glyph : AGlyphs) hash = (hash ^ glyph) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag;
}

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

}  // namespace detail_pdf_direct_text

TPdfDirectText::~TPdfDirectText() {
  if (FMarkFontId >= 0) QFontDatabase::removeApplicationFont(FMarkFontId);
}

const QRawFont& TPdfDirectText::MarkFont() {
  // Registered for this record alone: the font database, and a font registered with it, last no
  // longer than the application, and the writer reads the font as its document ends.
  if (FMarkFontId == -1) {
    FMarkFontId = -2;
    const std::string family(MarkFamily);
    const int id =
        QFontDatabase::addApplicationFontFromData(missing_glyph_font::BuildFont({U'\uE000'}, family));
    if (id >= 0) {
      FMarkFontId = id;
      QFont face(QString::fromStdString(family));
      face.setPixelSize(1);
      face.setStyleStrategy(QFont::NoFontMerging);
      FMarkFont = QRawFont::fromFont(face);
      if (FMarkFont.familyName() != QString::fromStdString(family)) FMarkFont = QRawFont();
    }
  }
  return FMarkFont;
}

int32_t TPdfDirectText::FaceIndex(const QRawFont& AFont) {
  // The raw fonts met so far, each a face at one size: the same font object answers at once, the
  // one met last first.
  if (FLastRawFont < FRawFonts.size() && FRawFonts[FLastRawFont].first == AFont)
    return FRawFonts[FLastRawFont].second;
  for (size_t i = 0; i < FRawFonts.size(); ++i)
    if (FRawFonts[i].first == AFont) {
      FLastRawFont = i;
      return FRawFonts[i].second;
    }
  const int32_t index = FaceIndexByName(AFont);
  FLastRawFont = FRawFonts.size();
  FRawFonts.emplace_back(AFont, index);
  return index;
}

int32_t TPdfDirectText::FaceIndexByName(const QRawFont& AFont) {
  // One face of one file: two files that name the same family and style (another version, a
  // font of the application's own) differ in their header table's checksum and dates. A font
  // with no header is no face of a file (the toolkit's font of empty boxes, which a size past
  // its engines' gives, has no names either), and is left to the toolkit.
  if (!AFont.isValid()) return -1;
  const QByteArray head = AFont.fontTable("head");
  if (head.isEmpty()) return -1;
  std::string key = AFont.familyName().toStdString() + '\n' + AFont.styleName().toStdString() + '\n' +
                    std::to_string(AFont.weight()) + '\n' + std::to_string(static_cast<int>(AFont.style())) +
                    '\n' + std::string(head.constData(), static_cast<size_t>(head.size()));
  const auto found = FFaceIndexes.find(key);
  if (found != FFaceIndexes.end()) return found->second;
  int32_t index = -1;
  std::optional<TPdfFontFacts> facts = ReadPdfFontFacts(AFont);
  // A face whose tables do not cut down is left to the toolkit from the start.
  if (facts && !facts->Advances.empty() && facts->Advances.size() <= 0x10000 &&
      !SubsetTrueTypeFont(AFont, {0}).empty()) {
    index = static_cast<int32_t>(FFaces.size());
    TFace face;
    face.Font = AFont;
    face.Facts = std::move(*facts);
    face.Shown.assign(face.Facts.Advances.size(), false);
    face.Mapped.assign(face.Facts.Advances.size(), false);
    face.InRun.assign(face.Facts.Advances.size(), 0);
    FFaces.push_back(std::move(face));
  }
  FFaceIndexes.emplace(std::move(key), index);
  return index;
}

bool TPdfDirectText::Accepts(int32_t AFace, const QList<quint32>& AGlyphs) const {
  if (AFace < 0 || static_cast<size_t>(AFace) >= FFaces.size()) return false;
  const size_t count = FFaces[static_cast<size_t>(AFace)].Shown.size();
  return std::all_of(AGlyphs.begin(), AGlyphs.end(), [&](quint32 AGlyph) { return AGlyph < count; });
}

void TPdfDirectText::BeginGroup(size_t APage) {
  if (FPages.size() <= APage) FPages.resize(APage + 1);
  // Once the widths are known, the pages before this one are written and their glyphs let go.
  if (!FWidthsChosen && FAdvances.Full()) ChooseWidths();
  if (FWidthsChosen)
    for (; FWritten < APage; ++FWritten) WritePage(FPages[FWritten]);
  FPage = APage;
  FPages[APage].Groups.emplace_back();
}

void TPdfDirectText::Finish() {
  if (!FWidthsChosen) ChooseWidths();
  for (; FWritten < FPages.size(); ++FWritten) WritePage(FPages[FWritten]);
}

void TPdfDirectText::WritePage(TPage& APage) {
  for (TGroup& group : APage.Groups) {
    for (size_t i = 0; i < group.Runs.size(); ++i)
      group.Runs[i].Widths = &FFaces[static_cast<size_t>(group.Faces[i])].Widths;
    APage.Texts.emplace_back();
    WritePdfTextObject(group.Runs, APage.Glyphs, {}, APage.Texts.back());
  }
  std::vector<TGroup>().swap(APage.Groups);
  std::vector<TPdfGlyphPlace>().swap(APage.Glyphs);
}

std::string_view TPdfDirectText::Keep(std::string AOperation) {
  FOperations.push_back(std::move(AOperation));
  return FOperations.back();
}

void TPdfDirectText::AddRun(int32_t AFace, double APixelSize, uint32_t AColor, const QList<quint32>& AGlyphs,
                            const QList<QPointF>& APositions, const QPointF& AOrigin, const String& AText,
                            bool AWholeText) {
  TPage& page = FPages[FPage];
  TGroup& group = page.Groups.back();
  TFace& face = FFaces[static_cast<size_t>(AFace)];
  auto font = face.FontOperations.find(APixelSize);
  if (font == face.FontOperations.end())
    font = face.FontOperations
               .emplace(APixelSize, Keep("/D" + std::to_string(AFace) + " " +
                                         detail_pdf_direct_text::Number(APixelSize) + " Tf"))
               .first;
  const uint32_t rgb = AColor & 0xFFFFFF;
  auto colour = FColours.find(rgb);
  if (colour == FColours.end())
    colour = FColours
                 .emplace(rgb, Keep(detail_pdf_direct_text::Number(((rgb >> 16) & 0xFF) / 255.0) + " " +
                                    detail_pdf_direct_text::Number(((rgb >> 8) & 0xFF) / 255.0) + " " +
                                    detail_pdf_direct_text::Number((rgb & 0xFF) / 255.0) + " rg"))
                 .first;
  const size_t first = page.Glyphs.size();
  const qsizetype count = std::min(AGlyphs.size(), APositions.size());
  for (qsizetype i = 0; i < count; ++i) {
    const auto code = static_cast<uint16_t>(AGlyphs[i]);
    // Text space: the toolkit's text matrix turns the page's downward y up again.
    page.Glyphs.push_back({code, AOrigin.x() + APositions[i].x(), -(AOrigin.y() + APositions[i].y())});
    if (!face.Shown[code]) {
      face.Shown[code] = true;
      face.Glyphs.push_back(code);
      // A glyph first shown once the widths are chosen has the face's own.
      if (FWidthsChosen) face.Widths.SetWidth(code, face.Facts.Advances[code]);
    }
    if (i + 1 < count && APositions[i + 1].y() == APositions[i].y())
      FAdvances.Add(AFace, APixelSize, code, APositions[i + 1].x() - APositions[i].x());
  }
  static constexpr std::string_view kTextMatrix = "1 0 0 -1 0 0 Tm";
  group.Runs.push_back(
      {colour->second, font->second, nullptr, APixelSize, kTextMatrix, first, page.Glyphs.size()});
  group.Faces.push_back(AFace);
  MapTexts(face, AGlyphs, AText, AWholeText);
}

void TPdfDirectText::MapTexts(TFace& AFace, const QList<quint32>& AGlyphs, const String& AText,
                              bool AWholeText) {
  if (std::all_of(AGlyphs.begin(), AGlyphs.end(), [&](quint32 AGlyph) { return AFace.Mapped[AGlyph]; }))
    return;
  // Where each character of the text starts (a surrogate pair is one), and the glyph the face's
  // own map gives it.
  std::vector<uint32_t> starts;
  starts.reserve(AText.size() + 1);
  for (size_t i = 0; i < AText.size(); ++i) {
    starts.push_back(static_cast<uint32_t>(i));
    if (AText[i] >= 0xD800 && AText[i] <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF)
      ++i;
  }
  const size_t characters = starts.size();
  starts.push_back(static_cast<uint32_t>(AText.size()));
  const QList<quint32> mapped = AFace.Font.glyphIndexesForString(detail_pdf_direct_text::ToQString(AText));
  if (mapped.size() != static_cast<qsizetype>(characters)) return;
  const auto chars = [&](size_t AFirst, size_t AEnd) {
    return std::u16string(AText, starts[AFirst], starts[AEnd] - starts[AFirst]);
  };
  auto map = [&](quint32 AGlyph, std::u16string AChars) {
    if (AGlyph >= AFace.Mapped.size() || AFace.Mapped[AGlyph] || AChars.empty()) return;
    AFace.Mapped[AGlyph] = true;
    AFace.Texts.emplace(static_cast<uint16_t>(AGlyph), std::move(AChars));
  };
  // A glyph of the run that the map gives a character of the text shows that character.
  ++FRunStamp;
  for (quint32 glyph : AGlyphs) AFace.InRun[glyph] = FRunStamp;
  for (size_t i = 0; i < characters; ++i) {
    const quint32 glyph = mapped[static_cast<qsizetype>(i)];
    if (glyph < AFace.InRun.size() && AFace.InRun[glyph] == FRunStamp) map(glyph, chars(i, i + 1));
  }
  if (!AWholeText) return;
  // The others (ligatures, alternates) show the characters between the glyphs the map placed on
  // either side of them, in the order of the text; a ligature joins a few characters at most.
  constexpr size_t kMaxJoined = 8;
  size_t next = 0;  // the next character
  for (qsizetype g = 0; g < AGlyphs.size() && next < characters; ++g) {
    if (AGlyphs[g] == mapped[static_cast<qsizetype>(next)]) {
      ++next;
      continue;
    }
    size_t end = characters;
    if (g + 1 < AGlyphs.size()) {
      end = next + 1;
      while (end < characters && end - next < kMaxJoined &&
             mapped[static_cast<qsizetype>(end)] != AGlyphs[g + 1])
        ++end;
      if (end == characters || mapped[static_cast<qsizetype>(end)] != AGlyphs[g + 1]) end = next + 1;
    } else if (end - next > kMaxJoined) {
      end = next + 1;
    }
    map(AGlyphs[g], chars(next, end));
    next = end;
  }
}

void TPdfDirectText::ChooseWidths() {
  FWidthsChosen = true;
  for (size_t i = 0; i < FFaces.size(); ++i) {
    TFace& face = FFaces[i];
    TPdfFontWidths widths;
    widths.Key = static_cast<int64_t>(i);
    for (uint16_t glyph : face.Glyphs) widths.SetWidth(glyph, face.Facts.Advances[glyph]);
    // Within a thousandth of an em of the face's own width, as the writer's fonts are given.
    face.Widths = FAdvances.Widths(widths, 1.0);
  }
}

TPdfDirectText::TFontObjects TPdfDirectText::FontObjects(int64_t AFirstNumber) const {
  TFontObjects result;
  int64_t number = AFirstNumber;
  for (size_t i = 0; i < FFaces.size(); ++i) {
    const TFace& face = FFaces[i];
    if (face.Glyphs.empty()) continue;
    const int64_t type0 = number++, cid = number++, descriptor = number++, file = number++, map = number++;
    const std::string name = detail_pdf_direct_text::SubsetTag(face.Glyphs, static_cast<int32_t>(i)) + "+" +
                             face.Facts.PostScriptName;
    const auto ref = [](int64_t ANumber) { return std::to_string(ANumber) + " 0 R"; };
    const auto head = [](int64_t ANumber) { return std::to_string(ANumber) + " 0 obj\n"; };
    result.ResourceEntries += "/D" + std::to_string(i) + " " + ref(type0) + "\n";
    result.Objects.push_back(head(type0) + "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                             " /Encoding /Identity-H /DescendantFonts [" + ref(cid) + "] /ToUnicode " +
                             ref(map) + " >>\nendobj\n");
    result.Objects.push_back(head(cid) + "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                             " /FontDescriptor " +
                             ref(descriptor) + " /CIDToGIDMap /Identity /DW 1000 /W [" +
                             face.Widths.ArrayText() + "] >>\nendobj\n");
    const TPdfFontFacts& facts = face.Facts;
    result.Objects.push_back(
        head(descriptor) + "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
        std::to_string(facts.Flags) + " /FontBBox [" + detail_pdf_direct_text::Number(facts.BBox[0]) + " " +
        detail_pdf_direct_text::Number(facts.BBox[1]) + " " + detail_pdf_direct_text::Number(facts.BBox[2]) +
        " " + detail_pdf_direct_text::Number(facts.BBox[3]) + "] /ItalicAngle " +
        detail_pdf_direct_text::Number(facts.ItalicAngle) + " /Ascent " +
        detail_pdf_direct_text::Number(facts.Ascent) + " /Descent " +
        detail_pdf_direct_text::Number(facts.Descent) + " /CapHeight " +
        detail_pdf_direct_text::Number(facts.CapHeight) + " /StemV " +
        detail_pdf_direct_text::Number(facts.StemV) + " /FontFile2 " + ref(file) + " >>\nendobj\n");
    const std::string subset = SubsetTrueTypeFont(face.Font, face.Glyphs);
    result.Objects.push_back(
        detail_pdf_direct_text::StreamObject(file, " /Length1 " + std::to_string(subset.size()), subset));
    result.Objects.push_back(detail_pdf_direct_text::StreamObject(map, "", PdfToUnicodeCMap(face.Texts)));
  }
  return result;
}

void TPdfDirectText::AppendGroupText(size_t APage, size_t AGroup, std::string& AOut) const {
  AOut += FPages[APage].Texts[AGroup];
}

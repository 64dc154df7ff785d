/*
 * Takes a document from RTF to a model, from the model to DOC bytes and from there into a second
 * model, so that a test can compare both ends as plain strings. LoadRtf, SaveDoc and LoadDoc are
 * the steps of that trip, and Describe or PieceTableText turns a model into the string to compare.
 * For altered files, ReadStreams splits the bytes into a map, the test patches the entries, and
 * PackStreams builds a file that LoadDoc takes. The helpers keep no state between calls, but the
 * code pages set by the fixture hold until its TearDown resets them.
 */
#pragma once

// Whole DOC documents for the tests: models read from RTF, written and read through the DOC
// format, the streams of a compound file taken apart and put back, and a description of what a
// save and a read must keep.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/doc/DocExporter.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/utils/UnitConverter.h"

namespace docdocument {

using Bytes = std::vector<uint8_t>;
using Streams = std::map<String, Bytes>;

// The string is copied byte for byte with its full length, so the RTF may hold zero bytes or bytes
// above 0x7F.
inline void LoadRtf(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(Bytes(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

// The result is returned by value and so outlives the local stream that the exporter writes to.
inline Bytes SaveDoc(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxDocExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

inline void LoadDoc(TdxDocumentModel& AModel, const Bytes& ABytes,
                    TdxDocDocumentImporterOptions* AOptions = nullptr) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentDocContent(AModel, stream, AOptions);
}

// Looks up four stream names and drops whatever else the file holds. A stream that the file lacks
// gets no key, so a caller's at() throws for it, while operator[] on the map would add an empty
// one.
inline Streams ReadStreams(const Bytes& AFile) {
  platform::MemoryStream stream(AFile);
  TdxOLEDocument document(&stream, TdxOLEDocumentMode::dmReading);
  Streams result;
  for (const String name : {u"WordDocument", u"1Table", u"0Table", u"Data"})
    if (platform::Stream* data = document.StreamByName(name)) {
      // ReadAll is to give the whole stream, so the position goes back to the start first.
      data->SetPosition(0);
      result[name] = data->ReadAll();
    }
  return result;
}

inline Bytes PackStreams(const Streams& AStreams) {
  platform::MemoryStream target;
  {
    // The inner block ends the document's life before the target's bytes are copied out below.
    TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
    TdxOLEDocumentDirectoryEntry* root =
        document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    // The map is sorted by name, so the same streams are added in the same order on each call,
    // whatever order the test filled them in.
    for (const auto& [name, data] : AStreams)
      document.CreateStream(root, name)->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // The commit comes after the last stream has its data.
    document.Commit();
  }
  return target.Data();
}

// Stores the low byte first: 0x1234 becomes 34 12. It overwrites in place and does not grow the
// vector, so AOffset + 1 must already lie inside the data.
inline void Put16(Bytes& AData, size_t AOffset, uint16_t AValue) {
  AData[AOffset] = static_cast<uint8_t>(AValue);
  AData[AOffset + 1] = static_cast<uint8_t>(AValue >> 8);
}
// The low half goes first, so 0x12345678 is stored as 78 56 34 12. Four bytes from AOffset must
// exist.
inline void Put32(Bytes& AData, size_t AOffset, uint32_t AValue) {
  Put16(AData, AOffset, static_cast<uint16_t>(AValue));
  Put16(AData, AOffset + 2, static_cast<uint16_t>(AValue >> 16));
}
// The inverse of Put32. The top byte is made unsigned before its shift because a uint8_t is
// promoted to int, and 0x80 shifted by 24 does not fit a signed 32-bit int; the other three bytes
// fit after their shifts.
inline uint32_t Get32(const Bytes& AData, size_t AOffset) {
  return AData[AOffset] | (AData[AOffset + 1] << 8) | (AData[AOffset + 2] << 16) |
         (static_cast<uint32_t>(AData[AOffset + 3]) << 24);
}

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

// Joins the paragraphs with a bar, so "ab" and "c" give "ab|c", and an empty last paragraph shows
// as a bar at the end. Field marks come out as the text of their runs, which lets a test see where
// a field begins and ends.
inline std::string PieceTableText(TdxPieceTable& ATable) {
  std::string result;
  for (int32_t p = 0; p < ATable.Paragraphs()->Count(); ++p) {
    TdxParagraph& paragraph = *ATable.Paragraphs()->GetItem(p);
    if (p > 0) result += "|";
    // The last run of a paragraph is its mark, so the loop stops before it.
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      result += Utf8(ATable.GetRunText(r));
  }
  return result;
}

// What a DOC save and read keep: text with its formatting by runs, paragraph formatting and
// styles, the style sheet (parents, next styles, links), sections with their settings, the
// headers and footers of each kind, notes, document properties, protection and variables.
inline std::string Describe(TdxDocumentModel& AModel) {
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  // Measurements are printed in twips, so the text does not depend on the unit in which a model
  // stores them.
  auto twips = [&](int32_t AValue) { return std::to_string(units.ModelUnitsToTwips(AValue)); };
  std::string result;
  // Writes one line of paragraph settings, then the runs grouped by formatting. The same lambda
  // serves the main text, headers, footers and notes, so a difference looks alike in all of them.
  auto describeTable = [&](TdxPieceTable& ATable) {
    for (int32_t p = 0; p < ATable.Paragraphs()->Count(); ++p) {
      TdxParagraph& paragraph = *ATable.Paragraphs()->GetItem(p);
      const TdxParagraphFormattingInfo& format = paragraph.MergedParagraphFormatting();
      result += "  P " + Utf8(paragraph.ParagraphStyle()->StyleName()) + " " +
                std::to_string(static_cast<int>(format.Alignment())) + "/" + twips(format.LeftIndent()) +
                "/" + twips(format.FirstLineIndent()) + "/" + twips(format.SpacingBefore()) + "/" +
                twips(format.SpacingAfter()) + "\n";
      // Reset for each paragraph, so the first run prints its signature even when the paragraph
      // before ended with the same one. A signature contains slashes and therefore can't equal
      // this empty start.
      std::string last;
      // Unlike PieceTableText, this loop includes the last run, because the paragraph mark has
      // formatting of its own that must survive.
      for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
        auto& run = *static_cast<TdxTextRunBase*>(ATable.Runs()->GetItem(r));
        const TdxCharacterFormattingInfo& chars = run.MergedCharacterFormatting();
        const bool mark = r == paragraph.LastRunIndex();
        // Bold 12-point Arial in colour 0, with underline type 0 and no character style, gives
        // "b/24/Arial/0/u0/": the size is in half points. The mask keeps the three colour bytes
        // and leaves the top byte out of the comparison.
        const std::string signature =
            std::string(chars.FontBold() ? "b" : "") + (chars.FontItalic() ? "i" : "") + "/" +
            std::to_string(chars.DoubleFontSize()) + "/" + Utf8(chars.FontName()) + "/" +
            std::to_string(chars.ForeColor() & 0xFFFFFF) + "/u" +
            std::to_string(static_cast<int>(chars.FontUnderlineType())) + "/" +
            Utf8(run.CharacterStyle() ? run.CharacterStyle()->StyleName() : String());
        const std::string text = mark ? std::string("<mark>") : Utf8(ATable.GetRunText(r));
        // Neighbouring runs with the same signature are joined, so "ab" followed by "cd" prints as
        // "abcd". A reader may split the text into other runs than the source had without changing
        // the description.
        if (signature == last)
          result += text;
        else
          result += "\n    {" + signature + "} " + text;
        last = signature;
      }
      result += "\n";
    }
  };
  result += "main\n";
  describeTable(*static_cast<TdxPieceTable*>(AModel.MainPieceTable()));
  TdxParagraphStyleCollection& paragraphs = *AModel.ParagraphStyles();
  TdxStyleLinkManager& links = *AModel.StyleLinkManager();
  // Styles are listed in collection order, so a style that comes back at another index changes the
  // text too.
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    TdxParagraphStyle& style = *paragraphs.GetItem(i);
    // The pointer owns the merged properties and must live as long as Info() is read below.
    const std::unique_ptr<TdxMergedCharacterProperties> merged = style.GetMergedCharacterProperties();
    // A missing parent, next style or link prints as nothing after its equals sign, which keeps a
    // null apart from a named style.
    result +=
        "PS " + Utf8(style.StyleName()) +
        " parent=" + (style.Parent() ? Utf8(style.Parent()->StyleName()) : "") +
        " next=" + (style.NextParagraphStyle() ? Utf8(style.NextParagraphStyle()->StyleName()) : "") +
        " link=" +
        (links.GetLinkedCharacterStyle(&style) ? Utf8(links.GetLinkedCharacterStyle(&style)->StyleName())
                                               : "") +
        " " + (merged->Info().FontBold() ? "b" : "") + (merged->Info().FontItalic() ? "i" : "") + "\n";
  }
  TdxCharacterStyleCollection& characters = *AModel.CharacterStyles();
  for (int32_t i = 0; i < characters.Count(); ++i) {
    TdxCharacterStyle& style = *characters.GetItem(i);
    const std::unique_ptr<TdxMergedCharacterProperties> merged = style.GetMergedCharacterProperties();
    result += "CS " + Utf8(style.StyleName()) +
              " parent=" + (style.Parent() ? Utf8(style.Parent()->StyleName()) : "") + " " +
              (merged->Info().FontBold() ? "b" : "") + (merged->Info().FontItalic() ? "i" : "") + "/" +
              std::to_string(merged->Info().ForeColor() & 0xFFFFFF) + "\n";
  }
  using T = TdxRichEditHeaderFooterType;
  for (int32_t i = 0; i < AModel.Sections()->Count(); ++i) {
    TdxSection& section = *AModel.GetSection(i);
    // When numbering continues, the first page number is not printed, so a difference in that
    // unused value does not count.
    result += "S " + std::to_string(section.FirstParagraphIndex()) + "-" +
              std::to_string(section.LastParagraphIndex()) + " margins " + twips(section.Margins()->Left()) +
              "," + twips(section.Margins()->Right()) + "," + twips(section.Margins()->Top()) + "," +
              twips(section.Margins()->Bottom()) + " header " + twips(section.Margins()->HeaderOffset()) +
              " page " + twips(section.Page()->Width()) + "x" + twips(section.Page()->Height()) +
              (section.Page()->Landscape() ? " landscape" : "") + " columns " +
              std::to_string(section.Columns()->ColumnCount()) + " start " +
              std::to_string(static_cast<int>(section.GeneralSettings()->StartType())) +
              (section.GeneralSettings()->DifferentFirstPage() ? " titlepage" : "") + " numbering " +
              (section.PageNumbering()->ContinueNumbering()
                   ? std::string("continue")
                   : std::to_string(section.PageNumbering()->FirstPageNumber())) +
              " lines " + std::to_string(section.LineNumbering()->Step()) + "\n";
    // The fixed order of the six kinds makes the output comparable, and each name tells which part
    // a piece of text came from.
    const std::pair<const char*, TdxSectionHeaderFooterBase*> parts[] = {
        {"first header", section.InnerFirstPageHeader()}, {"odd header", section.InnerOddPageHeader()},
        {"even header", section.InnerEvenPageHeader()},   {"first footer", section.InnerFirstPageFooter()},
        {"odd footer", section.InnerOddPageFooter()},     {"even footer", section.InnerEvenPageFooter()}};
    for (const auto& [name, part] : parts) {
      // A part that the section does not have leaves no heading, so one that is lost or added by a
      // round trip shows up as a difference.
      if (part == nullptr) continue;
      result += std::string(" ") + name + "\n";
      describeTable(*static_cast<TdxPieceTable*>(part->PieceTable()));
    }
    (void)T::First;
  }
  for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i) {
    result += "footnote\n";
    describeTable(*AModel.FootNotes()->GetItem(i)->PieceTable());
  }
  for (int32_t i = 0; i < AModel.EndNotes()->Count(); ++i) {
    result += "endnote\n";
    describeTable(*AModel.EndNotes()->GetItem(i)->PieceTable());
  }
  const TdxDocumentProperties& properties = *AModel.DocumentProperties();
  result += std::string("properties") + (AModel.DifferentOddAndEvenPages() ? " facing" : "") + " tab " +
            twips(properties.DefaultTabWidth()) + (properties.DisplayBackgroundShape() ? " background" : "") +
            " update " + std::to_string(static_cast<int>(properties.UpdateDocVariablesBeforePrint())) + "\n";
  const TdxDocumentProtectionProperties& protection = *AModel.ProtectionProperties();
  result += std::string("protection ") + (protection.EnforceProtection() ? "on " : "off ") +
            std::to_string(static_cast<int>(protection.ProtectionType()));
  // Each hash byte is printed as a decimal number after a space; an empty hash adds nothing.
  for (const uint8_t byte : protection.Word2003PasswordHash()) result += " " + std::to_string(byte);
  result += "\n";
  TdxDocumentVariableCollection& variables = *AModel.Variables();
  for (const String& name : variables.GetVariableNames())
    result += "var " + Utf8(name) + "=" + Utf8(variables.GetItem(name).ToString()) + "\n";
  return result;
}

// DOC read and written under the Western code pages, whatever the machine's, with the DOC and
// RTF formats registered.
class TdxDocDocumentTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so both format registrations must bear being repeated.
  void SetUp() override {
    platform::text::SetSystemCodePages(1252, 437);
    InitializeRtfFormat();
    InitializeDocFormat();
  }
  // Only the code pages are put back; the formats stay registered for the tests that follow.
  void TearDown() override { platform::text::ResetSystemCodePages(); }
};

}  // namespace docdocument

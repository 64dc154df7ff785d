#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/InputCuts.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TCharSetter = std::function<void(TdxCharacterFormattingInfo&)>;
using TParaSetter = std::function<void(TdxParagraphFormattingInfo&)>;

struct TRunSpec {
  String Text;
  TCharSetter Set;
};
struct TParagraphSpec {
  std::vector<TRunSpec> Runs;
  TParaSetter Set;
};

// Builds a document through the piece table's insert operations and property objects.
void BuildDocument(TdxDocumentModel& AModel, const std::vector<TParagraphSpec>& AParagraphs) {
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  TdxInputPosition position(&table);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  for (size_t i = 0; i < AParagraphs.size(); ++i) {
    for (const TRunSpec& run : AParagraphs[i].Runs) {
      TdxCharacterFormattingInfo info;
      info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
      if (run.Set) run.Set(info);
      position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
      position.MergedCharacterFormatting().CopyFrom(info);
      table.InsertText(position, run.Text);
    }
    if (i + 1 == AParagraphs.size()) break;
    table.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
  for (size_t i = 0; i < AParagraphs.size(); ++i) {
    if (!AParagraphs[i].Set) continue;
    TdxParagraphFormattingInfo info;
    info.SetWidowOrphanControl(true);
    AParagraphs[i].Set(info);
    table.Paragraphs()
        ->GetItem(static_cast<int32_t>(i))
        ->ParagraphProperties()
        ->CopyFrom(TdxMergedParagraphProperties(info, TdxParagraphFormattingOptions::AllOptions()));
  }
}

std::string Write(TdxDocumentModel& AModel, TdxRtfDocumentExporterOptions* AOptions = nullptr,
                  bool AKeepFieldCodeViewState = false) {
  TdxRtfExporter exporter(&AModel, AOptions);
  exporter.SetKeepFieldCodeViewState(AKeepFieldCodeViewState);
  return exporter.ExportToBytes();
}

void Read(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

// --- the comparer ---------------------------------------------------------------------------
//
// What a write and a read do not keep, as the writer and reader define it:
// - run colours with alpha below 255 come back composed over white, opaque; paragraph shading
//   comes back opaque with its red, green and blue;
// - a fore colour 0x00FFFFFF comes back as 0 (both mean automatic);
// - strikeout colour and strikeout words-only are not written;
// - words-only underline is written only with the single type; DashSmallGap comes back Single;
// - the line spacing value of Single, one-and-a-half and double spacing is not written (only
//   the type); Multiple keeps 1/240 of a line, Exactly and AtLeast whole twips;
// - an empty font name comes back as the default font;
// - a border wider than 255 twips comes back 255 twips wide, a single one twice half its width
//   ("brdrth"); border and paragraph shading colours come back opaque; thick and art borders,
//   which have no keyword of their own, are left out of the test.
String Describe(const TdxCharacterFormattingInfo& AInfo) {
  auto blend = [](TdxAlphaColor AColor) {
    if (AColor == 0 || AColor == 0x00FFFFFF) return AColor;
    return TdxRtfExportHelper::BlendColorOverWhite(AColor);
  };
  TdxRichEditUnderlineType underline = AInfo.FontUnderlineType();
  if (underline == TdxRichEditUnderlineType::DashSmallGap) underline = TdxRichEditUnderlineType::Single;
  const bool wordsOnly = AInfo.UnderlineWordsOnly() && underline == TdxRichEditUnderlineType::Single;
  const TdxAlphaColor fore = AInfo.ForeColor() == 0x00FFFFFF ? 0 : AInfo.ForeColor();
  std::string text =
      std::to_string(AInfo.FontBold()) + std::to_string(AInfo.FontItalic()) +
      std::to_string(AInfo.AllCaps()) + std::to_string(AInfo.Hidden()) + std::to_string(AInfo.NoProof()) +
      "/" + std::to_string(static_cast<int>(AInfo.FontStrikeoutType())) + "/" +
      std::to_string(static_cast<int>(AInfo.Script())) + "/" + std::to_string(static_cast<int>(underline)) +
      std::to_string(wordsOnly) + "/" + std::to_string(AInfo.DoubleFontSize()) + "/" +
      std::to_string(blend(fore)) + "/" + std::to_string(blend(AInfo.BackColor())) + "/" +
      std::to_string(blend(AInfo.UnderlineColor())) + "/";
  return platform::FromUtf8(text) + (AInfo.FontName().empty() ? u"Calibri" : AInfo.FontName());
}

std::string Describe(const TdxParagraphFormattingInfo& AInfo,
                     const TdxDocumentModelUnitConverter& AConverter) {
  using S = TdxRichEditParagraphLineSpacing;
  std::string spacing;
  switch (AInfo.LineSpacingType()) {
    case S::Multiple:
      spacing = std::to_string(static_cast<int>(AInfo.LineSpacing() * 240));
      break;
    case S::Exactly:
    case S::AtLeast:
      spacing = std::to_string(AConverter.ModelUnitsToTwips(static_cast<int32_t>(AInfo.LineSpacing())));
      break;
    default:
      break;
  }
  const TdxAlphaColor back =
      AInfo.BackColor() == 0 || AInfo.BackColor() == 0x00FFFFFF ? 0 : (AInfo.BackColor() | 0xFF000000u);
  auto twips = [&](int32_t AValue) { return std::to_string(AConverter.ModelUnitsToTwips(AValue)); };
  return std::to_string(static_cast<int>(AInfo.Alignment())) + "/" + twips(AInfo.LeftIndent()) + "/" +
         twips(AInfo.RightIndent()) + "/" + std::to_string(static_cast<int>(AInfo.FirstLineIndentType())) +
         ":" + twips(AInfo.FirstLineIndent()) + "/" + twips(AInfo.SpacingBefore()) + "/" +
         twips(AInfo.SpacingAfter()) + "/" + std::to_string(static_cast<int>(AInfo.LineSpacingType())) + ":" +
         spacing + "/" + std::to_string(AInfo.SuppressHyphenation()) +
         std::to_string(AInfo.SuppressLineNumbers()) + std::to_string(AInfo.ContextualSpacing()) +
         std::to_string(AInfo.PageBreakBefore()) + std::to_string(AInfo.BeforeAutoSpacing()) +
         std::to_string(AInfo.AfterAutoSpacing()) + std::to_string(AInfo.KeepWithNext()) +
         std::to_string(AInfo.KeepLinesTogether()) + std::to_string(AInfo.WidowOrphanControl()) + "/" +
         std::to_string(AInfo.OutlineLevel()) + "/" + std::to_string(back);
}

std::string Describe(const std::vector<TdxTabInfo>& ATabs, const TdxDocumentModelUnitConverter& AConverter);

// The document as a list: per paragraph its formatting and effective tab stops, then (text,
// formatting) per run with adjacent runs of equal formatting joined.
std::vector<std::string> Flatten(TdxDocumentModel& AModel) {
  std::vector<std::string> result;
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  for (int32_t p = 0; p < table.Paragraphs()->Count(); ++p) {
    TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(p);
    result.push_back("P " + Describe(paragraph.MergedParagraphFormatting(), *AModel.UnitConverter()) +
                     " tabs " + Describe(paragraph.GetTabs()->List(), *AModel.UnitConverter()));
    String lastFormat;
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      auto* run = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(r));
      if (IsFieldMarkRun(run)) {
        result.push_back("mark " + platform::ToUtf8(table.GetRunText(r)));
        lastFormat.clear();
        continue;
      }
      // A picture by its format, stored bytes, pixel size, unscaled size and scales; the one
      // picture object the cache holds for equal pictures.
      if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(run)) {
        const TdxOfficeImageReference& image = *picture->Image();
        const TSize pixels = image.SizeInPixels(), original = picture->OriginalSize();
        std::string text = "picture " + std::to_string(static_cast<int>(image.RawFormat())) + " crc " +
                           std::to_string(image.CalculateCrc32()) + " bytes " +
                           std::to_string(image.StoredBytes().size()) + " px " + std::to_string(pixels.cx) +
                           "x" + std::to_string(pixels.cy) + " size " + std::to_string(original.cx) + "x" +
                           std::to_string(original.cy) + " scale " + std::to_string(picture->ScaleX()) + "x" +
                           std::to_string(picture->ScaleY()) + " uri " + platform::ToUtf8(image.Uri()) +
                           " | " + platform::ToUtf8(Describe(run->MergedCharacterFormatting()));
        result.push_back(text);
        lastFormat.clear();
        continue;
      }
      // A floating object by its placement, shape and content: a picture's checksum or a text
      // box's text.
      if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(run)) {
        const TdxFloatingObjectProperties& f = *anchor->FloatingObjectProperties();
        std::string text = "floating " + std::to_string(f.Offset().X) + "," + std::to_string(f.Offset().Y) +
                           " " + std::to_string(f.ActualSize().cx) + "x" + std::to_string(f.ActualSize().cy) +
                           " wrap " + std::to_string(static_cast<int>(f.TextWrapType())) + " behind " +
                           std::to_string(f.IsBehindDoc()) + " z " + std::to_string(f.ZOrder()) +
                           " rotation " + std::to_string(anchor->Shape()->Rotation()) + " fill " +
                           std::to_string(anchor->Shape()->FillColor()) + " name " +
                           platform::ToUtf8(anchor->Name());
        if (TdxPictureFloatingObjectContent* picture = anchor->PictureContent())
          text += " picture " + std::to_string(picture->Image()->CalculateCrc32());
        else if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
          TdxPieceTable& inner = *box->TextBox()->PieceTable();
          text += " text " + platform::ToUtf8(inner.GetPlainText(0, inner.DocumentEndLogPosition()));
        }
        result.push_back(text + " | " + platform::ToUtf8(Describe(run->MergedCharacterFormatting())));
        lastFormat.clear();
        continue;
      }
      const String format = Describe(run->MergedCharacterFormatting());
      const std::string text = platform::ToUtf8(table.GetRunText(r));
      if (format == lastFormat && !result.empty())
        result.back() += text;
      else
        result.push_back(platform::ToUtf8(format) + " | " + text);
      lastFormat = format;
    }
  }
  auto& main = static_cast<TdxPieceTable&>(table);
  for (int32_t i = 0; i < main.Fields().Count(); ++i) {
    const TdxField& field = *main.Fields()[i];
    result.push_back("field " + std::to_string(field.Code().Start()) + "-" +
                     std::to_string(field.Code().End()) + "-" + std::to_string(field.Result().End()) +
                     (field.Locked() ? " locked" : "") + (field.IsCodeView() ? " code" : "") +
                     (field.Parent() ? " in " + std::to_string(field.Parent()->Index()) : ""));
  }
  for (int32_t i = 0; i < main.Bookmarks()->Count(); ++i) {
    const TdxBookmark& bookmark = *main.Bookmarks()->GetItem(i);
    result.push_back("bookmark " + platform::ToUtf8(bookmark.Name()) + " " +
                     std::to_string(bookmark.Start()) + "-" + std::to_string(bookmark.End()));
  }
  for (int32_t i = 0; i < main.RangePermissions()->Count(); ++i) {
    const TdxRangePermission& permission = *main.RangePermissions()->GetItem(i);
    result.push_back("permission " + platform::ToUtf8(permission.UserName()) + "/" +
                     platform::ToUtf8(permission.Group()) + " " + std::to_string(permission.Start()) + "-" +
                     std::to_string(permission.End()));
  }
  auto twips = [&](int32_t AValue) {
    return std::to_string(AModel.UnitConverter()->ModelUnitsToTwips(AValue));
  };
  for (int32_t i = 0; i < AModel.Sections()->Count(); ++i) {
    const TdxSection& section = *AModel.GetSection(i);
    const TdxMarginsInfo& m = section.Margins()->Info();
    const TdxPageInfo& page = section.Page()->Info();
    const TdxColumnsInfo& c = section.Columns()->Info();
    const TdxGeneralSectionInfo& g = section.GeneralSettings()->Info();
    const TdxPageNumberingInfo& n = section.PageNumbering()->Info();
    const TdxLineNumberingInfo& l = section.LineNumbering()->Info();
    std::string text = "section " + std::to_string(section.FirstParagraphIndex()) + "-" +
                       std::to_string(section.LastParagraphIndex()) + " margins " + twips(m.Left()) + "," +
                       twips(m.Right()) + "," + twips(m.Top()) + "," + twips(m.Bottom()) + "," +
                       twips(m.HeaderOffset()) + "," + twips(m.FooterOffset()) + "," + twips(m.Gutter()) +
                       " page " + twips(page.Width()) + "x" + twips(page.Height()) +
                       std::to_string(page.Landscape()) + "/" +
                       std::to_string(static_cast<int>(page.PaperKind())) + " columns " +
                       std::to_string(c.ColumnCount()) + "," + twips(c.Space()) + "," +
                       std::to_string(c.EqualWidthColumns()) + std::to_string(c.DrawVerticalSeparator());
    for (int32_t k = 0; !c.EqualWidthColumns() && k < c.Columns().Count(); ++k)
      text +=
          "[" + twips(c.Columns().GetItem(k)->Width()) + "," + twips(c.Columns().GetItem(k)->Space()) + "]";
    text += " general " + std::to_string(static_cast<int>(g.StartType())) +
            std::to_string(g.DifferentFirstPage()) + std::to_string(g.OnlyAllowEditingOfFormFields()) +
            std::to_string(static_cast<int>(g.TextDirection())) +
            std::to_string(static_cast<int>(g.VerticalTextAlignment())) + "," +
            std::to_string(g.FirstPagePaperSource()) + "," + std::to_string(g.OtherPagePaperSource()) +
            " numbering " + std::to_string(n.FirstPageNumber()) + std::to_string(n.ContinueNumbering()) +
            "," + std::to_string(static_cast<int>(n.NumberingFormat())) + "," +
            std::to_string(static_cast<int>(n.ChapterSeparator())) + "," +
            std::to_string(n.ChapterHeaderStyle()) + " lines " + twips(l.Distance()) + "," +
            std::to_string(l.Step()) + "," + std::to_string(l.StartingLineNumber()) + "," +
            std::to_string(static_cast<int>(l.NumberingRestartType()));
    for (const TdxFootNoteInfo* note : {&section.FootNote()->Info(), &section.EndNote()->Info()})
      text += " notes " + std::to_string(static_cast<int>(note->Position())) + "," +
              std::to_string(static_cast<int>(note->NumberingFormat())) + "," +
              std::to_string(static_cast<int>(note->NumberingRestartType())) + "," +
              std::to_string(note->StartingNumber());
    result.push_back(text);
    using H = TdxRichEditHeaderFooterType;
    for (H type : {H::First, H::Odd, H::Even}) {
      auto describe = [&](TdxContentTypeBase* APart, const char* AName) {
        if (APart == nullptr) return;
        auto& part = *static_cast<TdxSimplePieceTable*>(APart->PieceTable());
        result.push_back(AName + std::to_string(static_cast<int>(type)) + " " +
                         platform::ToUtf8(part.GetPlainText(0, part.DocumentEndLogPosition())));
      };
      describe(section.Headers()->GetObject(type), "header");
      describe(section.Footers()->GetObject(type), "footer");
    }
  }
  const TdxDocumentProtectionProperties& protection = *AModel.ProtectionProperties();
  std::string hashes;
  for (const TdxProtectionBytes* bytes :
       {&protection.PasswordHash(), &protection.PasswordPrefix(), &protection.Word2003PasswordHash()}) {
    hashes += "/";
    for (uint8_t byte : *bytes) hashes += std::to_string(byte) + ".";
  }
  result.push_back("facing pages " + std::to_string(AModel.DifferentOddAndEvenPages()));
  result.push_back("protection " + std::to_string(protection.EnforceProtection()) +
                   std::to_string(static_cast<int>(protection.ProtectionType())) + " " +
                   std::to_string(static_cast<int>(protection.HashAlgorithmType())) + " " +
                   std::to_string(protection.HashIterationCount()) + hashes);
  return result;
}

// Reads a file and keeps, per paragraph of the body, the tab stops the reader collected for it.
class TabCollectingImporter : public TdxRtfImporter {
 public:
  using TdxRtfImporter::TdxRtfImporter;
  std::vector<std::vector<TdxTabInfo>> Tabs;

 protected:
  void FinalizeImport(TdxRichEditRtfDestinationBase& ADefaultDestination) override {
    // After the base, which also closes the last paragraph.
    TdxRtfImporter::FinalizeImport(ADefaultDestination);
    for (const TdxRtfCollectedParagraph& paragraph :
         dynamic_cast<TdxDefaultDestination&>(ADefaultDestination).Content().Paragraphs())
      Tabs.push_back(paragraph.FFormatting ? paragraph.FFormatting->FTabs.List() : std::vector<TdxTabInfo>());
  }
};

std::vector<std::vector<TdxTabInfo>> ReadTabs(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  TabCollectingImporter importer(&AModel, nullptr);
  importer.Import(&stream);
  return importer.Tabs;
}

std::string Describe(const std::vector<TdxTabInfo>& ATabs, const TdxDocumentModelUnitConverter& AConverter) {
  std::string result;
  for (const TdxTabInfo& tab : ATabs)
    result += std::to_string(AConverter.ModelUnitsToTwips(tab.Position())) + ":" +
              std::to_string(static_cast<int>(tab.Alignment())) +
              std::to_string(static_cast<int>(tab.Leader())) + (tab.Deleted() ? "x" : "") + " ";
  return result;
}

class RtfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }
  int32_t Units(int32_t ATwips) { return FModel.UnitConverter()->TwipsToModelUnits(ATwips); }
  TdxDocumentModel FModel;
};

TEST_F(RtfWriterTest, HeaderAndWritingExamples) {
  // The default properties follow the tables; no "\\cf" for the automatic colour, no "\\ql".
  // The style sheet follows; Normal, the first style, carries no number and leaves the defaults'
  // spacing to "defpap"; the hyperlink style's blue and the black of the simple table style's
  // borders enter the colour table.
  EXPECT_EQ(
      Write(FModel).rfind("{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}}{\\colortbl ;\\red0\\green0\\blue255 ;"
                          "\\red0\\green0\\blue0 ;}"
                          "{\\*\\defchp \\fs22}{\\*\\defpap \\sl276\\slmult1\\sa200}"
                          "{\\stylesheet {\\ql\\fs22\\f0 Normal;}{\\*\\cs1",
                          0),
      0u)
      << Write(FModel);
  EXPECT_EQ(Write(FModel).find("\\ansicpg"), std::string::npos);
  EXPECT_EQ(Write(FModel).find("\\uc"), std::string::npos);

  TdxRtfBuilder cyrillic(1251);
  cyrillic.WriteText(u"\u0416");
  EXPECT_EQ(cyrillic.Content(), "\\u1046\\'c6");
  TdxRtfBuilder latin(1252);
  latin.WriteCommand("\\b");
  latin.WriteText(u"\tx a{b}\uFFFD");
  latin.WritePCData(u"{\u001F");
  EXPECT_EQ(latin.Content(), "\\b \\tab x a\\{b\\}\\u-3\\'3f\\'7b\u001F");

  TdxRtfBuilder dump(1252);
  dump.WriteByteArrayAsHex(std::vector<uint8_t>(250, 0xAB));
  std::vector<size_t> lines;
  size_t start = 0;
  for (size_t at; (at = dump.Content().find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back((at - start) / 2);
  lines.push_back((dump.Content().size() - start) / 2);
  EXPECT_EQ(lines, (std::vector<size_t>{99, 100, 51}));

  BuildDocument(FModel, {{{{u"x", nullptr}}, [&](TdxParagraphFormattingInfo& AInfo) {
                            AInfo.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
                            AInfo.SetFirstLineIndent(Units(360));
                            AInfo.SetLeftIndent(Units(720));
                          }}});
  EXPECT_NE(Write(FModel).find("\\fi-360\\li720\\lin720"), std::string::npos);

  // Border widths: as they are up to 255 twips; a single border above that as half and "brdrth";
  // any other style above that as 255, since "brdrth" would make it single.
  struct BorderCase {
    TdxBorderLineStyle Style;
    int32_t Width;
    const char* Expected;
  };
  for (const BorderCase& c :
       {BorderCase{TdxBorderLineStyle::Single, 60, "\\brdrt\\brdrs\\brdrw60\\ql"},
        BorderCase{TdxBorderLineStyle::Single, 300, "\\brdrt\\brdrs\\brdrw150\\brdrth\\ql"},
        BorderCase{TdxBorderLineStyle::Double, 300, "\\brdrt\\brdrdb\\brdrw255\\ql"}}) {
    TdxDocumentModel model;
    BuildDocument(model, {{{{u"x", nullptr}}, [&](TdxParagraphFormattingInfo& AInfo) {
                             TdxBorderInfo top;
                             top.SetStyle(c.Style);
                             top.SetWidth(model.UnitConverter()->TwipsToModelUnits(c.Width));
                             AInfo.SetTopBorder(top);
                           }}});
    EXPECT_NE(Write(model).find(c.Expected), std::string::npos) << c.Expected;
  }
}

TEST_F(RtfWriterTest, BookmarkInsideARunIsWrittenBetweenItsHalvesAndTheRunsAreJoinedAgain) {
  BuildDocument(FModel, {{{{u"abcdef", nullptr}}, nullptr}});
  TdxPieceTable& main = static_cast<TdxPieceTable&>(*FModel.MainPieceTable());
  main.CreateBookmark(2, 2, u"Mid");
  const int32_t runs = main.Runs()->Count();
  const int32_t history = FModel.History()->Count();
  const std::string rtf = Write(FModel);
  EXPECT_NE(
      rtf.find("{\\fs22\\cf0 ab}{\\*\\bkmkstart Mid}{\\fs22\\cf0 cd}{\\*\\bkmkend Mid}{\\fs22\\cf0 ef}"),
      std::string::npos)
      << rtf;
  EXPECT_EQ(main.Runs()->Count(), runs) << "the split runs are joined again";
  EXPECT_EQ(FModel.History()->Count(), history) << "the walk leaves nothing to undo";
  TdxDocumentModel copy;
  Read(copy, rtf);
  EXPECT_EQ(Flatten(copy), Flatten(FModel)) << rtf;
}

TEST_F(RtfWriterTest, FieldsBoundariesAndProtectionAreWrittenInTheirGroups) {
  BuildDocument(FModel, {{{{u"abcdef", nullptr}}, nullptr}});
  TdxPieceTable& main = static_cast<TdxPieceTable&>(*FModel.MainPieceTable());
  main.CreateFieldWithResult(0, 2, 1)->SetIsCodeView(false);
  // The text is now "{ab}c", the result end, "def": permissions of a user, of a group and of
  // nobody the file can name.
  TdxRangePermissionInfo user;
  user.SetUserName(u"Anna");
  main.ApplyDocumentPermission(6, 7, user);
  TdxRangePermissionInfo nobody;
  nobody.SetGroup(u"Friends");
  main.ApplyDocumentPermission(7, 8, nobody);
  TdxRangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  main.ApplyDocumentPermission(8, 9, everyone);
  std::string rtf = Write(FModel);
  EXPECT_NE(rtf.find("{\\*\\protusertbl{Anna}}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\field{\\*\\fldinst{\\fs22\\cf0 ab}\\fs22}{\\fldrslt{\\fs22\\cf0 c}}\\fs22}"),
            std::string::npos)
      << rtf;
  // Permissions are numbered by their place in the collection, which is ordered by position.
  EXPECT_NE(rtf.find("{\\*\\protstart 0100010000000000}{\\fs22\\cf0 d}{\\*\\protend 0100010000000000}"),
            std::string::npos)
      << rtf;
  EXPECT_NE(
      rtf.find(
          "{\\fs22\\cf0 e}{\\*\\protstart FFFF010002000000}{\\fs22\\cf0 f}{\\*\\protend FFFF010002000000}"),
      std::string::npos)
      << rtf;
  size_t starts = 0;
  for (size_t at = rtf.find("protstart"); at != std::string::npos; at = rtf.find("protstart", at + 1))
    ++starts;
  EXPECT_EQ(starts, 2u) << "the permission of nobody the file can name is left out";

  // A locked field keeps its lock; a field showing its code says so only when asked to.
  main.Fields()[0]->SetLocked(true);
  main.Fields()[0]->SetIsCodeView(true);
  EXPECT_NE(Write(FModel).find("{\\field\\fldlock{\\*\\fldinst"), std::string::npos);
  EXPECT_NE(Write(FModel, nullptr, true).find("{\\field\\dxfldcodeview\\fldlock{\\*\\fldinst"),
            std::string::npos);

  TdxDocumentProtectionProperties& protection = *FModel.ProtectionProperties();
  protection.SetEnforceProtection(true);
  protection.SetWord2003PasswordHash({0x4d, 0x3c, 0x2b, 0x1a});
  rtf = Write(FModel);
  EXPECT_NE(
      rtf.find("{\\info{\\*\\password "
               "1a2b3c4d}}\\nouicompat\\splytwnine\\htmautsp\\deftab720\\enforceprot1\\sectd\\marglsxn"),
      std::string::npos)
      << rtf;
  // A legacy hash of another length drops its group, not the export.
  protection.SetWord2003PasswordHash({1, 2, 3});
  protection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  rtf = Write(FModel);
  EXPECT_EQ(rtf.find("\\info"), std::string::npos);
  EXPECT_NE(rtf.find("\\enforceprot1\\annotprot\\readprot\\protlevel3"), std::string::npos);
  // The editing-aid types keep their level, and read back as they were.
  using T = TdxDocumentProtectionType;
  for (T type : {T::Comments, T::TrackedChanges, T::Forms}) {
    SCOPED_TRACE(static_cast<int>(type));
    protection.SetProtectionType(type);
    rtf = Write(FModel);
    TdxDocumentModel copy;
    Read(copy, rtf);
    EXPECT_EQ(copy.ProtectionProperties()->ProtectionType(), type) << rtf;
    EXPECT_TRUE(copy.IsDocumentProtectionEnabled());
  }
}

TEST_F(RtfWriterTest, ParagraphsCarryTheirStylesTabStops) {
  using A = TdxRichEditTabAlignmentType;
  using L = TdxRichEditTabLeaderType;
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(Units(720), A::Center, L::Dots));
  tabs.Add(TdxTabInfo(Units(1440)));
  tabs.Add(TdxTabInfo(Units(2160), A::Decimal, L::EqualSign));
  tabs.Add(TdxTabInfo(Units(2880), A::Right, L::None, true));  // deleted: cancels a stop, is none
  FModel.ParagraphStyles()->DefaultItem()->Tabs()->SetTabs(tabs);
  BuildDocument(FModel, {{{{u"x", nullptr}}, nullptr}});
  EXPECT_NE(Write(FModel).find(
                "\\plain\\sl276\\slmult1\\sa200\\widctlpar\\tqc\\tldot\\tx720\\tx1440\\tqdec\\tleq\\tx2160{"),
            std::string::npos)
      << Write(FModel);
}

// Another reader starts each paragraph at "\\pard" with no spacing or indents, whatever its style
// gives (a letter of two pages came out on one): each paragraph carries the spacing, line spacing
// and indents it shows, and widow control where it has it ("pard" turns it off; the manual's
// paragraphs broke across pages elsewhere), and our reader takes those equal to its style's as
// its style's again.
TEST_F(RtfWriterTest, ParagraphsCarryTheSpacingAndIndentsTheyInherit) {
  // A style describes itself whole: Indented has single lines and no spacing after.
  Read(FModel,
       "{\\rtf1{\\stylesheet{\\sl276\\slmult1\\sa200 Normal;}{\\s1\\sbasedon0\\li720\\fi-360\\ri240\\sb120 "
       "Indented;}}\\pard a\\par\\pard\\s1 b\\par\\pard\\s1\\sa100\\li0 c\\par\\pard\\sl276\\slmult1\\sa200 "
       "d\\par}");
  const std::string written = Write(FModel);
  // Each paragraph's keywords, from its "\\pard" to its text.
  std::vector<std::string> paragraphs;
  for (size_t at = written.find("\\pard"); at != std::string::npos; at = written.find("\\pard", at + 1))
    paragraphs.push_back(written.substr(at, written.find('{', at) - at));
  ASSERT_EQ(paragraphs.size(), 4u) << written;
  EXPECT_EQ(paragraphs[0], "\\pard\\plain\\sl276\\slmult1\\sa200\\widctlpar");
  EXPECT_EQ(paragraphs[1], "\\pard\\plain\\s1\\fi-360\\li720\\lin720\\ri240\\rin240\\sb120\\widctlpar");
  EXPECT_EQ(paragraphs[2], "\\pard\\plain\\s1\\li0\\lin0\\sa100\\fi-360\\ri240\\rin240\\sb120\\widctlpar");
  EXPECT_EQ(paragraphs[3], paragraphs[0]);

  TdxDocumentModel again;
  Read(again, written);
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const struct {
    int32_t LeftIndent;  // twips, what the paragraph shows
    int32_t SpacingAfter;
    bool OwnLeftIndent;  // what it sets itself
    bool OwnSpacingAfter;
  } expected[] = {
      {0, 200, false, false}, {720, 0, false, false}, {0, 100, true, true}, {0, 200, false, false}};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TdxSimpleParagraph& paragraph = *again.MainPieceTable()->Paragraphs()->GetItem(i);
    const TdxParagraphFormattingOptions& own = paragraph.ParagraphProperties()->Info().Options();
    EXPECT_EQ(again.UnitConverter()->ModelUnitsToTwips(paragraph.LeftIndent()), expected[i].LeftIndent);
    EXPECT_EQ(again.UnitConverter()->ModelUnitsToTwips(paragraph.MergedParagraphFormatting().SpacingAfter()),
              expected[i].SpacingAfter);
    EXPECT_EQ(own.GetValue(TOption::UseLeftIndent), expected[i].OwnLeftIndent);
    EXPECT_EQ(own.GetValue(TOption::UseSpacingAfter), expected[i].OwnSpacingAfter);
    EXPECT_FALSE(own.GetValue(TOption::UseLineSpacing));
    EXPECT_FALSE(own.GetValue(TOption::UseSpacingBefore));
    EXPECT_FALSE(own.GetValue(TOption::UseWidowOrphanControl));
    EXPECT_TRUE(paragraph.MergedParagraphFormatting().WidowOrphanControl());
  }
}

// Normal leaves to "defpap" the spacing, line spacing and indents it shares with the defaults,
// which every paragraph writes for itself: another reader keeps of a paragraph only what differs
// from its style and shows an empty table cell without its style, so a cell lost its spacing
// (a manual's table of forty rows came out half a page short). What Normal sets beyond the
// defaults it says, none too, and our reader gives Normal back as it was.
TEST_F(RtfWriterTest, NormalLeavesTheDefaultSpacingToTheDefaultsAndKeepsItsOwn) {
  const struct {
    std::string Rtf;
    std::string Normal;  // Normal's group as written
    bool OwnSpacingAfter;
    int32_t SpacingAfter;  // twips
    bool OwnLineSpacing;
    bool OwnLeftIndent;
    int32_t LeftIndent;
  } cases[] = {
      {"{\\rtf1{\\*\\defpap\\sl276\\slmult1\\sa200}{\\stylesheet{\\sl276\\slmult1\\sa200 Normal;}}"
       "\\trowd\\cellx2000\\pard\\intbl\\cell\\row\\pard a\\par}",
       "{\\ql\\f1\\fs24 Normal;}", false, 200, false, false, 0},
      {"{\\rtf1{\\*\\defpap\\sa200}{\\stylesheet{\\li360\\sa0 Normal;}}\\pard a\\par}",
       "{\\ql\\li360\\lin360\\sa0\\f1\\fs24 Normal;}", true, 0, false, true, 360},
      // Without "defpap" the document keeps its own defaults, and Normal is what "pard" leaves.
      {"{\\rtf1{\\stylesheet{Normal;}}\\pard a\\par}", "{\\ql\\sl0\\sa0\\f1\\fs24 Normal;}", true, 0, true,
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rtf);
    TdxDocumentModel first;
    Read(first, c.Rtf);
    const std::string written = Write(first);
    const size_t sheet = written.find("{\\stylesheet ");
    ASSERT_NE(sheet, std::string::npos) << written;
    const size_t start = sheet + std::string("{\\stylesheet ").size();
    EXPECT_EQ(written.substr(start, written.find('}', start) + 1 - start), c.Normal) << written;
    // An empty cell's paragraph still says its spacing.
    if (written.find("\\cell") != std::string::npos) {
      EXPECT_NE(written.find("\\intbl\\sl276\\slmult1\\sa200"), std::string::npos) << written;
    }
    TdxDocumentModel again;
    Read(again, written);
    for (TdxDocumentModel* model : {&first, &again}) {
      const TdxParagraphProperties& normal = *model->ParagraphStyles()->DefaultItem()->ParagraphProperties();
      EXPECT_EQ(normal.UseSpacingAfter(), c.OwnSpacingAfter);
      EXPECT_EQ(
          model->UnitConverter()->ModelUnitsToTwips(
              model->MainPieceTable()->Paragraphs()->GetItem(0)->MergedParagraphFormatting().SpacingAfter()),
          c.SpacingAfter);
      EXPECT_EQ(normal.UseLineSpacing(), c.OwnLineSpacing);
      EXPECT_EQ(normal.UseLeftIndent(), c.OwnLeftIndent);
      EXPECT_EQ(model->UnitConverter()->ModelUnitsToTwips(normal.LeftIndent()), c.LeftIndent);
    }
  }
}

TEST_F(RtfWriterTest, TabStopKeywordsAreReadPerParagraph) {
  const struct {
    std::string Body;
    std::string Tabs;  // twips:alignment leader, in position order
  } cases[] = {
      {"\\tx720", "720:00 "},
      {"\\tqc\\tx720\\tqr\\tx1440\\tqdec\\tx2160", "720:10 1440:20 2160:30 "},
      {"\\tldot\\tx100\\tlmdot\\tx200\\tlhyph\\tx300\\tlul\\tx400\\tlth\\tx500\\tleq\\tx600",
       "100:01 200:02 300:03 400:04 500:05 600:06 "},
      // Kind and leader belong to the next stop only; keywords are read in any order.
      {"\\tldot\\tqr\\tx900\\tx300", "300:00 900:21 "},
      // A later stop at a position replaces the earlier one.
      {"\\tqc\\tx720\\tx720", "720:00 "},
      // A bar tab is no stop, and it uses up the kind before it; "tx" without a value sets nothing.
      {"\\tqr\\tb500\\tx600\\tx", "600:00 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Body);
    TdxDocumentModel model;
    const auto tabs = ReadTabs(model, "{\\rtf1\\pard" + c.Body + " a\\par\\pard b}");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(Describe(tabs[0], *model.UnitConverter()), c.Tabs);
    // A new paragraph definition starts without stops.
    EXPECT_EQ(Describe(tabs[1], *model.UnitConverter()), "");
  }
  // Paragraphs that do not restate their formatting keep the stops of the one before.
  TdxDocumentModel model;
  const auto tabs = ReadTabs(model, "{\\rtf1\\tqc\\tx720 a\\par b\\par\\pard c}");
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(Describe(tabs[1], *model.UnitConverter()), "720:10 ");
  EXPECT_EQ(Describe(tabs[2], *model.UnitConverter()), "");
}

// Stops of every kind with every leader, as the writer puts them out for each paragraph, come
// back as the reader's stops of that paragraph; a deleted stop is not written, since the writer
// gives the paragraph's effective stops.
TEST_F(RtfWriterTest, TabStopsOfEveryKindAndLeaderSurviveAWriteAndARead) {
  TdxTabFormattingInfo tabs;
  int32_t twips = 0;
  for (int a = 0; a <= static_cast<int>(TdxRichEditTabAlignmentType::Decimal); ++a)
    for (int l = 0; l <= static_cast<int>(TdxRichEditTabLeaderType::EqualSign); ++l)
      tabs.Add(TdxTabInfo(Units(twips += 240), static_cast<TdxRichEditTabAlignmentType>(a),
                          static_cast<TdxRichEditTabLeaderType>(l)));
  TdxTabFormattingInfo styleTabs(tabs.List());
  styleTabs.Add(TdxTabInfo(Units(twips + 240), TdxRichEditTabAlignmentType::Right,
                           TdxRichEditTabLeaderType::Dots, true));
  FModel.ParagraphStyles()->DefaultItem()->Tabs()->SetTabs(styleTabs);
  BuildDocument(FModel, {{{{u"a", nullptr}}, nullptr}, {{{u"b", nullptr}}, nullptr}});
  const std::string rtf = Write(FModel);
  TdxDocumentModel copy;
  const auto read = ReadTabs(copy, rtf);
  ASSERT_EQ(read.size(), 2u) << rtf;
  for (const std::vector<TdxTabInfo>& paragraph : read)
    EXPECT_EQ(Describe(paragraph, *copy.UnitConverter()), Describe(tabs.List(), *FModel.UnitConverter()))
        << rtf;
}

TEST_F(RtfWriterTest, TablesOfFontsAndColours) {
  BuildDocument(FModel, {{{{u"a", [](auto& AInfo) { AInfo.SetFontName(u"A;b"); }},
                           {u"b", [](auto& AInfo) { AInfo.SetFontName(u"\u0422\u0435\u043A\u0441\u0442"); }},
                           {u"c", [](auto& AInfo) { AInfo.SetForeColor(0x80FF0000); }},
                           {u"d", [](auto& AInfo) { AInfo.SetFontName(u"a;B"); }}},
                          nullptr}});
  const std::string rtf = Write(FModel);
  EXPECT_NE(rtf.find("{\\f1 A\\'3bb;}{\\f2\\fcharset204 \\'d2\\'e5\\'ea\\'f1\\'f2;}}"), std::string::npos)
      << rtf;
  // Semi-transparent red is composed over white: an opaque pink.
  EXPECT_NE(
      rtf.find("{\\colortbl ;\\red0\\green0\\blue255 ;\\red0\\green0\\blue0 ;\\red255\\green127\\blue127 ;}"),
      std::string::npos)
      << rtf;
}

// Every character and paragraph property, Cyrillic and East Asian font names, semi-transparent
// colours, special characters, a character beyond the BMP and hidden text survive a write and a
// read, apart from the mappings the comparer lists.
class RtfRoundTripTest : public RtfWriterTest {
 protected:
  void BuildRoundTripDocument();
};

void RtfRoundTripTest::BuildRoundTripDocument() {
  using U = TdxRichEditUnderlineType;
  std::vector<TRunSpec> runs = {
      {u"plain ", nullptr},
      {u"bold", [](auto& f) { f.SetFontBold(true); }},
      {u"italic caps",
       [](auto& f) {
         f.SetFontItalic(true);
         f.SetAllCaps(true);
       }},
      {u"hidden", [](auto& f) { f.SetHidden(true); }},
      {u"noproof", [](auto& f) { f.SetNoProof(true); }},
      {u"strike", [](auto& f) { f.SetFontStrikeoutType(TdxRichEditStrikeoutType::Single); }},
      {u"dstrike", [](auto& f) { f.SetFontStrikeoutType(TdxRichEditStrikeoutType::Double); }},
      {u"sub", [](auto& f) { f.SetScript(TdxCharacterFormattingScript::Subscript); }},
      {u"super", [](auto& f) { f.SetScript(TdxCharacterFormattingScript::Superscript); }},
      {u"words",
       [](auto& f) {
         f.SetFontUnderlineType(U::Single);
         f.SetUnderlineWordsOnly(true);
       }},
      {u"size", [](auto& f) { f.SetDoubleFontSize(37); }},
      {u"colours",
       [](auto& f) {
         f.SetForeColor(0xFF123456);
         f.SetBackColor(0x40FF00FF);
         f.SetFontUnderlineType(U::Wave);
         f.SetUnderlineColor(0xFF00FF00);
       }},
      {u"\u0416\u0436", [](auto& f) { f.SetFontName(u"\u0422\u0435\u043A\u0441\u0442"); }},
      {u"\u4E2D\u6587", [](auto& f) { f.SetFontName(u"\u5B8B\u4F53"); }},
      {u"sym \t\u000B\u00A0\u2002\u2003\u2005\u2014{}\\ \U0001F600", nullptr},
  };
  for (int type = 1; type <= static_cast<int>(U::DashSmallGap); ++type)
    runs.push_back({u"u" + platform::FromUtf8(std::to_string(type)),
                    [type](auto& f) { f.SetFontUnderlineType(static_cast<U>(type)); }});
  using S = TdxRichEditParagraphLineSpacing;
  std::vector<TParagraphSpec> paragraphs = {{runs, nullptr}};
  std::vector<TParaSetter> setters = {
      [&](auto& p) {
        p.SetAlignment(TdxRichEditParagraphAlignment::Justify);
        p.SetLeftIndent(Units(720));
        p.SetRightIndent(Units(360));
      },
      [&](auto& p) {
        p.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
        p.SetFirstLineIndent(Units(240));
      },
      [&](auto& p) {
        p.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
        p.SetFirstLineIndent(Units(240));
      },
      [&](auto& p) {
        p.SetSpacingBefore(Units(120));
        p.SetSpacingAfter(Units(60));
        p.SetAlignment(TdxRichEditParagraphAlignment::Right);
      },
      [&](auto& p) {
        p.SetLineSpacingType(S::Sesquialteral);
        p.SetLineSpacing(1.5f);
      },
      [&](auto& p) {
        p.SetLineSpacingType(S::Double);
        p.SetLineSpacing(2.0f);
      },
      [&](auto& p) {
        p.SetLineSpacingType(S::Multiple);
        p.SetLineSpacing(1.25f);
      },
      [&](auto& p) {
        p.SetLineSpacingType(S::Exactly);
        p.SetLineSpacing(static_cast<float>(Units(300)));
      },
      [&](auto& p) {
        p.SetLineSpacingType(S::AtLeast);
        p.SetLineSpacing(static_cast<float>(Units(280)));
      },
      [&](auto& p) {
        p.SetSuppressHyphenation(true);
        p.SetSuppressLineNumbers(true);
        p.SetContextualSpacing(true);
        p.SetPageBreakBefore(true);
      },
      [&](auto& p) {
        p.SetBeforeAutoSpacing(true);
        p.SetAfterAutoSpacing(true);
        p.SetKeepWithNext(true);
        p.SetKeepLinesTogether(true);
      },
      [&](auto& p) {
        p.SetWidowOrphanControl(false);
        p.SetOutlineLevel(3);
        p.SetBackColor(0x80C0C0C0);
        p.SetAlignment(TdxRichEditParagraphAlignment::Center);
      },
  };
  auto border = [&](TdxBorderLineStyle AStyle, int32_t AWidth, int32_t AOffset, TdxAlphaColor AColor,
                    bool AFrame, bool AShadow) {
    auto result = std::make_unique<TdxBorderInfo>();
    result->SetStyle(AStyle);
    result->SetWidth(Units(AWidth));
    result->SetOffset(Units(AOffset));
    result->SetColor(AColor);
    result->SetFrame(AFrame);
    result->SetShadow(AShadow);
    return result;
  };
  setters.push_back([&](auto& p) {
    p.SetTopBorder(*border(TdxBorderLineStyle::Single, 300, 20, 0xFF112233, true, false));
    p.SetLeftBorder(*border(TdxBorderLineStyle::Double, 400, 0, 0, false, true));
    p.SetBottomBorder(*border(TdxBorderLineStyle::ThickThinLargeGap, 30, 40, 0x80445566, false, false));
    p.SetRightBorder(*border(TdxBorderLineStyle::Nil, 0, 0, 0, false, false));
  });
  for (int style = static_cast<int>(TdxBorderLineStyle::Dotted);
       style <= static_cast<int>(TdxBorderLineStyle::Inset); ++style)
    setters.push_back([&, style](auto& p) {
      p.SetTopBorder(*border(static_cast<TdxBorderLineStyle>(style), 15, 0, 0, false, false));
    });
  for (const TParaSetter& set : setters) paragraphs.push_back({{{u"para", nullptr}}, set});
  BuildDocument(FModel, paragraphs);
  // Own stops over the style's: added, replacing one at the style's position, removing one.
  using TA = TdxRichEditTabAlignmentType;
  using TL = TdxRichEditTabLeaderType;
  FModel.ParagraphStyles()->DefaultItem()->Tabs()->SetTabs(
      TdxTabFormattingInfo({TdxTabInfo(Units(720)), TdxTabInfo(Units(1440), TA::Right, TL::Dots)}));
  const TdxSimpleParagraphCollection& built = *FModel.MainPieceTable()->Paragraphs();
  built.GetItem(1)->SetOwnTabs(TdxTabFormattingInfo({TdxTabInfo(Units(360), TA::Decimal, TL::Hyphens)}));
  built.GetItem(2)->SetOwnTabs(TdxTabFormattingInfo({TdxTabInfo(Units(720), TA::Center, TL::Underline)}));
  built.GetItem(3)->SetOwnTabs(TdxTabFormattingInfo({TdxTabInfo(Units(720), TA::Left, TL::None, true)}));
  // Three sections: the first with its defaults, the others with every setting changed.
  {
    const std::vector<int32_t> lastParagraphs = {3, 9};
    TdxSimplePieceTable& table = *FModel.MainPieceTable();
    FModel.Sections()->First()->SetLastParagraphIndex(lastParagraphs[0]);
    for (size_t i = 0; i <= lastParagraphs.size(); ++i) {
      const int32_t last = i < lastParagraphs.size() ? lastParagraphs[i] : table.Paragraphs()->Count() - 1;
      if (i > 0) {
        FModel.Sections()->Add(FModel.CreateSection());
        FModel.Sections()->Last()->SetFirstParagraphIndex(lastParagraphs[i - 1] + 1);
        FModel.Sections()->Last()->SetLastParagraphIndex(last);
      }
      if (i < lastParagraphs.size()) {
        TdxSimpleParagraph* paragraph = table.Paragraphs()->GetItem(last);
        FModel.UnsafeEditor()->ReplaceParagraphRunWithSectionRun(
            &table, std::make_unique<TdxSectionRun>(paragraph, 0), paragraph->LastRunIndex());
      }
    }
    using T = TdxRichEditHeaderFooterType;
    TdxSection& second = *FModel.GetSection(1);
    second.Margins()->SetLeft(Units(1000));
    second.Margins()->SetRight(Units(900));
    second.Margins()->SetTop(Units(800));
    second.Margins()->SetBottom(Units(700));
    second.Margins()->SetHeaderOffset(Units(600));
    second.Margins()->SetFooterOffset(Units(500));
    second.Margins()->SetGutter(Units(400));
    second.Page()->SetWidth(Units(16838));
    second.Page()->SetHeight(Units(11906));
    second.Page()->SetLandscape(true);
    second.Page()->SetPaperKind(TdxRichEditPaperKind::A4);
    second.Columns()->SetColumnCount(3);
    second.Columns()->SetSpace(Units(360));
    second.Columns()->SetDrawVerticalSeparator(true);
    second.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::EvenPage);
    second.GeneralSettings()->SetDifferentFirstPage(true);
    second.GeneralSettings()->SetOnlyAllowEditingOfFormFields(true);
    second.GeneralSettings()->SetTextDirection(static_cast<TdxTextDirection>(3));
    second.GeneralSettings()->SetVerticalTextAlignment(TdxVerticalAlignment::Center);
    second.GeneralSettings()->SetFirstPagePaperSource(7);
    second.GeneralSettings()->SetOtherPagePaperSource(8);
    second.PageNumbering()->SetFirstPageNumber(5);
    second.PageNumbering()->SetContinueNumbering(false);
    second.PageNumbering()->SetNumberingFormat(TdxRichEditNumberingFormat::UpperRoman);
    second.PageNumbering()->SetChapterSeparator(0x2014);
    second.PageNumbering()->SetChapterHeaderStyle(2);
    second.LineNumbering()->SetDistance(Units(300));
    second.LineNumbering()->SetStep(5);
    second.LineNumbering()->SetStartingLineNumber(3);
    second.LineNumbering()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
    second.FootNote()->SetPosition(TdxFootNotePosition::BelowText);
    second.FootNote()->SetNumberingFormat(TdxRichEditNumberingFormat::Chicago);
    second.FootNote()->SetStartingNumber(4);
    second.FootNote()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::NewPage);
    second.EndNote()->SetNumberingFormat(TdxRichEditNumberingFormat::Decimal);
    second.EndNote()->SetStartingNumber(2);
    second.EndNote()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
    TdxSection& third = *FModel.GetSection(2);
    third.Columns()->SetEqualWidthColumns(false);
    third.Columns()->SetColumnCount(2);
    TdxColumnInfoCollection columns(true);
    columns.Add(std::make_unique<TdxColumnInfo>(Units(3000), Units(400)));
    columns.Add(std::make_unique<TdxColumnInfo>(Units(2000), Units(0)));
    third.Columns()->SetColumns(columns);
    third.PageNumbering()->SetNumberingFormat(TdxRichEditNumberingFormat::LowerLetter);
    auto fill = [](TdxContentTypeBase* APart, const String& AText) {
      auto& part = *static_cast<TdxPieceTable*>(APart->PieceTable());
      part.InsertText(0, AText);
      part.InsertParagraph(static_cast<int32_t>(AText.size()));
      part.InsertText(static_cast<int32_t>(AText.size()) + 1, u"page");
      part.CreateFieldWithResult(0, 1, 1)->SetIsCodeView(false);
    };
    FModel.GetSection(0)->Headers()->Add(T::Odd);
    fill(FModel.GetSection(0)->Headers()->GetObject(T::Odd), u"Head one");
    second.Headers()->Add(T::First);
    fill(second.Headers()->GetObject(T::First), u"First \u0416");
    second.Footers()->Add(T::Even);
    fill(second.Footers()->GetObject(T::Even), u"Even");
    third.Footers()->Add(T::Odd);
    fill(third.Footers()->GetObject(T::Odd), u"Odd");
    // Where a later section has no part of its own it shows the previous section's, as after a
    // break: RTF has no way to say a section shows none where the one before shows a part.
    for (int32_t i = 1; i < FModel.Sections()->Count(); ++i)
      for (T type : {T::First, T::Odd, T::Even}) {
        TdxSection& section = *FModel.GetSection(i);
        if (section.Headers()->GetObject(type) == nullptr) section.Headers()->LinkToPrevious(type);
        if (section.Footers()->GetObject(type) == nullptr) section.Footers()->LinkToPrevious(type);
      }
  }
  // Fields (locked, showing their code, nested), bookmarks, range permissions and protection.
  TdxPieceTable& main = static_cast<TdxPieceTable&>(*FModel.MainPieceTable());
  const int32_t p1 = built.GetItem(1)->LogPosition();
  main.CreateFieldWithResult(p1, p1 + 2, 2)->SetLocked(true);
  const int32_t p2 = built.GetItem(2)->LogPosition();
  main.CreateField(p2, 4)->SetIsCodeView(true);
  const int32_t p3 = built.GetItem(3)->LogPosition();
  main.CreateFieldWithResult(p3 + 1, p3 + 2, 1)->SetIsCodeView(false);
  main.CreateFieldWithResult(p3, p3 + 6, 1)->SetIsCodeView(false);
  const int32_t p4 = built.GetItem(4)->LogPosition();
  main.CreateBookmark(p4, 3, u"Intro");
  main.CreateBookmark(p4 + 1, 0, u"Point");
  TdxRangePermissionInfo anna;
  anna.SetUserName(u"Anna");
  main.ApplyDocumentPermission(p4 + 1, p4 + 3, anna);
  TdxRangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  main.ApplyDocumentPermission(built.GetItem(5)->LogPosition(), built.GetItem(6)->LogPosition(), everyone);
  FModel.SetDifferentOddAndEvenPages(true);
  TdxDocumentProtectionProperties& protection = *FModel.ProtectionProperties();
  protection.SetEnforceProtection(true);
  protection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  protection.SetHashAlgorithmType(TdxHashAlgorithmType::SHA512);
  protection.SetHashIterationCount(100000);
  protection.SetPasswordHash(TdxProtectionBytes(64, 0xA5));
  protection.SetPasswordPrefix(TdxProtectionBytes(16, 0x5A));
  // A floating picture turned by a right angle, a text box and the page colour.
  const int32_t p5 = built.GetItem(5)->LogPosition();
  TdxFloatingObjectAnchorRun* picture = main.InsertFloatingObjectAnchor(p5 + 1);
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(6, 4, 0xFF884422u));
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *image));
  picture->SetActualSize(TSize{Units(900), Units(600)});
  picture->FloatingObjectProperties()->SetOffset(TPoint{Units(300), Units(-120)});
  picture->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  picture->Shape()->SetRotation(90 * 60000);
  picture->SetName(u"Turned {one}");
  TdxFloatingObjectAnchorRun* box = main.InsertFloatingObjectAnchor(built.GetItem(6)->LogPosition());
  auto part = std::make_unique<TdxTextBoxContentType>(&FModel);
  part->PieceTable()->InsertText(0, u"Boxed \u0416");
  box->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(box, std::move(part)));
  box->SetActualSize(TSize{Units(2000), Units(800)});
  box->FloatingObjectProperties()->SetIsBehindDoc(true);
  box->FloatingObjectProperties()->SetZOrder(2);
  box->Shape()->SetFillColor(0xFFEEDDCCu);
  FModel.DocumentProperties()->SetPageBackColor(0xFF223344u);
}

TEST_F(RtfRoundTripTest, ModelToModelRoundTrip) {
  BuildRoundTripDocument();
  const std::string rtf = Write(FModel, nullptr, true);
  TdxDocumentModel copy;
  Read(copy, rtf);
  EXPECT_EQ(Flatten(copy), Flatten(FModel)) << rtf;
  EXPECT_EQ(copy.DocumentProperties()->PageBackColor(), 0xFF223344u);
  // Nothing drifts on later trips: the copy written and read again gives the copy's text (the
  // first read takes a paragraph's values equal to its style's as its style's).
  const std::string again = Write(copy, nullptr, true);
  TdxDocumentModel second;
  Read(second, again);
  EXPECT_EQ(Flatten(second), Flatten(FModel));
  EXPECT_EQ(Write(second, nullptr, true), again);
}

// The same file cut inside and at the edges of every group and control word loads or fails with
// the reader's own message; a failed load leaves the document as it was.
TEST_F(RtfRoundTripTest, TheRoundTripFileCutAnywhereLoadsOrFailsClearly) {
  BuildRoundTripDocument();
  const std::string rtf = Write(FModel, nullptr, true);
  TdxDocumentModel target;
  bool loaded = true;
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    try {
      if (loaded) Read(target, "{\\rtf1 keep}");
      loaded = false;
      Read(target, rtf.substr(0, length));
      loaded = true;
    } catch (const EdxRichEditArgumentException& E) {
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 4), u"keep") << length;
    }
  }
}

std::vector<uint8_t> RoundTripImageBytes(int32_t AWidth, int32_t AHeight, uint32_t AColor,
                                         TdxOfficeImageFormat AFormat) {
  return TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(AWidth, AHeight, AColor))
      ->GetImageBytes(AFormat);
}

TEST_F(RtfWriterTest, PicturesRoundTrip) {
  BuildDocument(FModel, {{{{u"before ", nullptr}}, nullptr}, {{{u"after", nullptr}}, nullptr}});
  TdxSimplePieceTable& table = *FModel.MainPieceTable();
  struct Picture {
    std::vector<uint8_t> Bytes;
    float ScaleX, ScaleY;
    bool Bold;
    const char16_t* Uri;
  };
  const std::vector<uint8_t> png = RoundTripImageBytes(20, 10, 0xFF336699u, TdxOfficeImageFormat::Png);
  const std::vector<Picture> pictures = {
      {png, 100, 100, false, u""},
      {RoundTripImageBytes(16, 24, 0xFFCC0000u, TdxOfficeImageFormat::Jpeg), 50, 150, true, u""},
      {png, 33, 200, false, u""},
      {RoundTripImageBytes(3, 5, 0xFF00FF00u, TdxOfficeImageFormat::Png), 100, 100, false,
       u"file:///pictures/a b{c}\\\u00e9.png"},
  };
  int32_t position = 7;
  for (const Picture& p : pictures) {
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(p.Bytes);
    ASSERT_NE(image, nullptr);
    if (p.Uri[0] != 0) image->SetUri(p.Uri);
    TdxInlinePictureRun* run = InsertInlinePicture(&table, position++, *image, p.ScaleX, p.ScaleY);
    if (p.Bold) run->CharacterProperties()->SetFontBold(true);
  }
  const std::vector<std::string> expected = Flatten(FModel);
  ASSERT_EQ(FModel.ImageCache()->Count(), 3);
  TdxDocumentModel target;
  Read(target, Write(FModel));
  EXPECT_EQ(Flatten(target), expected);
  EXPECT_EQ(target.ImageCache()->Count(), 3);
  // A second pass writes the same text.
  EXPECT_EQ(Write(target), Write(FModel));
}

// A small PNG as hexadecimal digits.
std::string PictureHex() {
  std::string result;
  for (uint8_t byte : RoundTripImageBytes(2, 2, 0xFF000000u, TdxOfficeImageFormat::Png)) {
    static const char digits[] = "0123456789abcdef";
    result += digits[byte >> 4];
    result += digits[byte & 0xF];
  }
  return result;
}

std::string Repeat(const std::string& AText, int ACount) {
  std::string result;
  for (int i = 0; i < ACount; ++i) result += AText;
  return result;
}

TEST_F(RtfWriterTest, HostileInputEndsClearly) {
  struct Case {
    std::string Rtf;
    const char16_t* Message;  // none: loads
  };
  const std::vector<Case> cases = {
      // Groups nest as deep as the file goes; groups that each change the formatting hold more
      // than the reader keeps open.
      {"{\\rtf1" + std::string(100000, '{') + "x", nullptr},
      {"{\\rtf1" + Repeat("{\\b {\\b0 ", 150000) + "x", u"Invalid RTF file"},
      {"{\\rtf1\\bin2147483647 0123456789}", u"Unexpected end of file"},
      {"{\\rtf1\\" + std::string(1 << 20, 'a') + " x}", nullptr},
      {"{\\rtf1\\fs" + std::string(30, '9') + " x}", nullptr},
      {"{\\rtf1\\li-" + std::string(30, '9') + "\\fi-2147483648\\sl-2147483648\\posx-2147483648 x}", nullptr},
      {"{\\rtf1\\sl2147483647\\slmult1 x\\par\\pard\\sl" + std::string(12, '9') + "\\slmult0 x}", nullptr},
      {"{\\rtf1\\colno2000000000\\colw10\\cols2000000000\\colsr-5\\psz300\\stextflow-1 x}", nullptr},
      {"{\\rtf1{\\*\\protusertbl" + Repeat("{user}", 100000) + "}x}", nullptr},
      {"{\\rtf1{\\*\\bkmkstart " + std::string(1 << 20, 'a') + "}x{\\*\\bkmkend " +
           std::string(1 << 20, 'a') + "}}",
       nullptr},
      {"{\\rtf1{\\info{\\*\\passwordhash 01000000c900000001000000"
       "0e800000a0860100"
       "81000000"
       "00000000"
       "000000000000000000000000}}x}",
       u"Invalid RTF file"},
      {"{\\rtf1 " + Repeat("{\\field{\\*\\fldinst X", 10000) + "}", u"Invalid RTF file"},
      {"{\\rtf1 x{\\field{\\*\\fldinst A}{\\fldrslt B}", u"Invalid RTF file"},
      {"{\\rtf1 x" + Repeat("\\sect", 5000) + Repeat("{\\header h}{\\footerl f}", 500) + "}", nullptr},
      // Pictures whose data cannot hold what they claim stand as spaces.
      {"{\\rtf1 x{\\pict\\wbitmap0\\wbmwidthbytes12500\\picw100000\\pich100000 00112233445566778899}}",
       nullptr},
      {"{\\rtf1 x{\\pict\\dibitmap0\\picw100000\\pich100000 28000000a0860100a086010001002000}}", nullptr},
      {"{\\rtf1 x" + Repeat("{\\pict\\pngblip\\bin4 \x89PNG}", 10000) + "}", nullptr},
      {"{\\rtf1 x{\\pict\\wbmbitspixel2 00}}", u"Invalid RTF file"},
      {"{\\rtf1 "
       "x{\\pict\\pngblip\\picscalex2147483647\\picscaley-2147483648\\picwgoal2147483647\\pichgoal1 " +
           PictureHex() + "}}",
       nullptr},
  };
  for (const Case& c : cases) {
    TdxDocumentModel target;
    if (c.Message == nullptr) {
      EXPECT_NO_THROW(Read(target, c.Rtf)) << c.Rtf.substr(0, 40);
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 1), u"x");
      // What such a file leaves in the document can be written again.
      EXPECT_NE(Write(target).find("x"), std::string::npos);
    } else {
      EXPECT_THROW_MESSAGE(Read(target, c.Rtf), EdxRichEditArgumentException, c.Message);
    }
  }
}

}  // namespace

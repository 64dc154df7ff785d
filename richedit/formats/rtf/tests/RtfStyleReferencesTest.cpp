#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/InputCuts.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

std::string RefsWrite(TdxDocumentModel& AModel) { return TdxRtfExporter(&AModel, nullptr).ExportToBytes(); }

void RefsRead(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

std::string RefsUtf8(const String& AText) { return platform::ToUtf8(AText); }
std::string RefsName(const TdxStyleBase* AStyle) {
  return AStyle != nullptr ? RefsUtf8(AStyle->StyleName()) : "-";
}

std::string RefsBorder(bool AUsed, const TdxBorderBase& ABorder) {
  if (!AUsed) return "unset";
  return std::to_string(static_cast<int>(ABorder.Style())) + "/" + std::to_string(ABorder.Width()) + "/" +
         std::to_string(ABorder.Color());
}
std::string RefsUnit(const TdxWidthUnit& AUnit) {
  return std::to_string(static_cast<int>(AUnit.Type())) + ":" + std::to_string(AUnit.Value());
}

// A table style's (or part's) own table, row and cell formatting, as text.
std::string RefsTableProperties(const TdxTableProperties* ATable, const TdxTableRowProperties* ARow,
                                const TdxTableCellProperties* ACell) {
  std::string result;
  if (ATable != nullptr) {
    const TdxTableProperties& p = *ATable;
    result += " table[top " + RefsBorder(p.Borders()->UseTopBorder(), *p.Borders()->TopBorder());
    result += " inner " +
              RefsBorder(p.Borders()->UseInsideHorizontalBorder(), *p.Borders()->InsideHorizontalBorder());
    result +=
        " left-margin " + (p.UseLeftMargin() ? RefsUnit(*p.CellMargins()->Left()) : std::string("unset"));
    result += " width " + (p.UsePreferredWidth() ? RefsUnit(*p.PreferredWidth()) : std::string("unset"));
    result += " indent " + (p.UseTableIndent() ? RefsUnit(*p.TableIndent()) : std::string("unset"));
    result += " band " + (p.UseTableStyleRowBandSize() ? std::to_string(p.TableStyleRowBandSize()) : "unset");
    result +=
        " layout " + (p.UseTableLayout() ? std::to_string(static_cast<int>(p.TableLayout())) : "unset") + "]";
  }
  if (ARow != nullptr) {
    const TdxTableRowProperties& p = *ARow;
    result += " row[height " + (p.UseHeight() ? std::to_string(static_cast<int>(p.Height()->Type())) + ":" +
                                                    std::to_string(p.Height()->Value())
                                              : std::string("unset"));
    result += " header " + (p.UseHeader() ? std::to_string(p.Header()) : "unset");
    result += " align " +
              (p.UseTableRowAlignment() ? std::to_string(static_cast<int>(p.TableRowAlignment())) : "unset") +
              "]";
  }
  if (ACell != nullptr) {
    const TdxTableCellProperties& p = *ACell;
    result += " cell[valign " +
              (p.UseVerticalAlignment() ? std::to_string(static_cast<int>(p.VerticalAlignment())) : "unset");
    result += " back " + (p.UseBackgroundColor() ? std::to_string(p.BackgroundColor()) : "unset");
    result += " shading " + (p.UseShading() ? std::to_string(static_cast<int>(p.Shading())) : "unset");
    result += " bottom " + RefsBorder(p.Borders()->UseBottomBorder(), *p.Borders()->BottomBorder());
    result += " top-margin " + (p.UseTopMargin() ? RefsUnit(*p.CellMargins()->Top()) : std::string("unset"));
    result += " nowrap " + (p.UseNoWrap() ? std::to_string(p.NoWrap()) : "unset") + "]";
  }
  return result;
}

// The runs (text and character style), paragraphs (style and list) and tables (style) of a
// piece table.
void RefsDescribeContent(TdxPieceTable& APieceTable, const std::string& APrefix,
                         std::vector<std::string>& AOut) {
  TdxDocumentModel& model = *APieceTable.DocumentModel();
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(i);
    std::string line = APrefix + "p " +
                       RefsName(model.ParagraphStyles()->GetItem(paragraph.ParagraphStyleIndex())) +
                       " list " + std::to_string(paragraph.NumberingListIndex()) + ":" +
                       std::to_string(paragraph.GetListLevelIndex()) + " |";
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      auto* run = dynamic_cast<TdxTextRunBase*>(APieceTable.Runs()->GetItem(r));
      if (run == nullptr) continue;
      line += RefsUtf8(APieceTable.GetRunText(r));
      if (run->CharacterStyleIndex() != 0)
        line += "<" + RefsName(model.CharacterStyles()->GetItem(run->CharacterStyleIndex())) + ">";
      line += "|";
    }
    AOut.push_back(line);
  }
  const TdxTableCollection& tables = *APieceTable.Tables();
  for (int32_t t = 0; t < tables.Count(); ++t)
    AOut.push_back(APrefix + "table " + std::to_string(tables[t]->Rows()->Count()) + " rows, style " +
                   RefsName(tables[t]->TableStyle()));
}

std::vector<std::string> RefsDescribe(TdxDocumentModel& AModel) {
  std::vector<std::string> result;
  const TdxTableStyleCollection& styles = *AModel.TableStyles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const TdxTableStyle& style = *styles.GetItem(i);
    result.push_back("T " + RefsName(&style) + " < " + RefsName(style.Parent()) +
                     RefsTableProperties(style.PeekTableProperties(), style.PeekTableRowProperties(),
                                         style.PeekTableCellProperties()));
    if (const TdxTableConditionalStyleProperties* parts = style.PeekConditionalStyleProperties())
      for (int32_t type = 0; type < TdxTableConditionalStyleProperties::TypeCount; ++type)
        if (const TdxTableConditionalStyle* part =
                parts->GetItem(static_cast<TdxRichEditConditionalTableStyleFormattingType>(type)))
          result.push_back("  part " + std::to_string(type) +
                           RefsTableProperties(part->PeekTableProperties(), part->PeekTableRowProperties(),
                                               part->PeekTableCellProperties()));
  }
  RefsDescribeContent(static_cast<TdxPieceTable&>(*AModel.MainPieceTable()), "", result);
  TdxPieceTable& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
        RefsDescribeContent(*box->TextBox()->PieceTable(), "box ", result);
  const TdxSection& section = *AModel.GetSection(0);
  if (TdxContentTypeBase* header = section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd))
    RefsDescribeContent(static_cast<TdxPieceTable&>(*header->PieceTable()), "header ", result);
  if (TdxContentTypeBase* footer = section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd))
    RefsDescribeContent(static_cast<TdxPieceTable&>(*footer->PieceTable()), "footer ", result);
  return result;
}

// Table styles with table, row and cell formatting and a first-row part; tables naming them
// (one an unknown number); runs naming a character style (one an unknown number); a header, a
// footer and a text box whose paragraphs have a paragraph style and a list, and runs there with
// a character style.
const char* const RefsDocument =
    "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "{\\stylesheet{\\ql Normal;}{\\s1\\sbasedon0\\li360 Body;}{\\*\\cs2 \\b Strong;}"
    "{\\*\\ts3\\tsrowd\\trbrdrt\\brdrs\\brdrw10\\brdrcf1\\trbrdrh\\brdrdot\\brdrw5"
    "\\tscellpaddl108\\tscellpaddfl3\\trftsWidth2\\trwWidth5000\\tblind120\\tblindtype3\\tscbandsh2\\trautofi"
    "t1"
    "\\trrh-300\\trhdr\\trqc\\tsvertalc\\tscellcbpat2\\clshdng2500\\tsbrdrb\\brdrdb\\brdrw15"
    "\\clpadl60\\clpadfl3\\tsnowrap Grid;}"
    "{\\*\\ts3\\tsrowd\\tscfirstrow\\tscellcbpat1\\tsbrdrb\\brdrs\\brdrw30\\trrh400 Grid;}"
    "{\\*\\ts4\\tsrowd\\sbasedon3\\tsvertalb Grid Child;}}"
    "{\\*\\listtable{\\list\\listtemplateid-1{\\listlevel\\levelnfc0\\levelstartat1"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\li720}\\listid7}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
    "{\\header\\pard\\plain\\s1\\ls1\\ilvl0 Head {\\cs2 strong}\\par}"
    "{\\footer\\pard\\plain\\s1 Foot\\par}"
    "\\pard\\plain plain {\\cs2 bold}{\\cs9 unknown} after\\par"
    "\\trowd\\ts4\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
    "\\pard between\\par"
    "\\trowd\\ts99\\cellx1000\\pard\\intbl c\\cell\\row"
    "\\pard\\ls1 end\\par"
    "\\pard box{\\shp{\\*\\shpinst\\shpleft0\\shpright900\\shptop0\\shpbottom900"
    "{\\shptxt \\pard\\s1\\ls1 boxed {\\cs2 in}\\par}}}\\par}";

class RtfStyleReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }
  TdxDocumentModel FModel;
};

TEST_F(RtfStyleReferencesTest, TablesRunsHeadersAndFootersNameTheirStyles) {
  RefsRead(FModel, RefsDocument);
  const std::vector<std::string> described = RefsDescribe(FModel);
  auto has = [&](const std::string& ALine) {
    return std::find(described.begin(), described.end(), ALine) != described.end();
  };
  std::string all;
  for (const std::string& line : described) all += line + "\n";
  // Widths and margins stay as read, colours come from the colour table.
  EXPECT_NE(all.find("T Grid < - table[top 2/10/"), std::string::npos) << all;
  EXPECT_NE(all.find(" inner 5/5/0 left-margin 3:108 width 2:5000 indent 3:120 band 2 layout 1]"
                     " row[height 2:300 header 1 align 1] cell[valign 2 back "),
            std::string::npos)
      << all;
  EXPECT_NE(all.find(" shading 11 bottom 4/15/0 top-margin 3:60 nowrap 1]"), std::string::npos) << all;
  // The first-row part keeps what its own group gave, and nothing of the whole style's.
  EXPECT_NE(all.find("  part 11 row[height 0:400 header unset align unset] cell[valign unset back "),
            std::string::npos)
      << all;
  EXPECT_NE(all.find(" shading unset bottom 2/30/0 top-margin unset nowrap unset]"), std::string::npos)
      << all;
  EXPECT_NE(all.find("T Grid Child < Grid"), std::string::npos) << all;
  EXPECT_TRUE(has("p Normal list -1:0 |plain |bold<Strong>|unknown after|")) << all;
  EXPECT_TRUE(has("table 1 rows, style Grid Child")) << all;
  EXPECT_TRUE(has("table 1 rows, style " + RefsName(FModel.TableStyles()->GetItem(0)))) << all;
  EXPECT_TRUE(has("header p Body list 0:0 |Head |strong<Strong>|")) << all;
  EXPECT_TRUE(has("footer p Body list -1:0 |Foot|")) << all;
  EXPECT_TRUE(has("p Normal list 0:0 |end|")) << all;
  EXPECT_TRUE(has("box p Body list 0:0 |boxed |in<Strong>|")) << all;
}

TEST_F(RtfStyleReferencesTest, StyleReferencesComeBackEqual) {
  RefsRead(FModel, RefsDocument);
  const std::string rtf = RefsWrite(FModel);
  EXPECT_NE(rtf.find("\\ts"), std::string::npos);
  TdxDocumentModel copy;
  RefsRead(copy, rtf);
  EXPECT_EQ(RefsDescribe(copy), RefsDescribe(FModel)) << rtf;
  const std::string again = RefsWrite(copy);
  TdxDocumentModel second;
  RefsRead(second, again);
  EXPECT_EQ(RefsWrite(second), again);
}

TEST_F(RtfStyleReferencesTest, WrittenReferencesUseTheStyleSheetNumbers) {
  RefsRead(FModel, RefsDocument);
  const std::string rtf = RefsWrite(FModel);
  // Paragraph styles first (Normal 0, Body 1), then character styles, then table styles.
  const TdxCharacterStyleCollection& characters = *FModel.CharacterStyles();
  const int32_t strong = characters.GetStyleIndexByName(u"Strong");
  ASSERT_GT(strong, 0);
  const size_t csAt = rtf.find(" Strong;}");
  ASSERT_NE(csAt, std::string::npos) << rtf;
  const size_t csNumberAt = rtf.rfind("{\\*\\cs", csAt);
  ASSERT_NE(csNumberAt, std::string::npos);
  const std::string csNumber =
      rtf.substr(csNumberAt + 6, rtf.find_first_not_of("0123456789", csNumberAt + 6) - csNumberAt - 6);
  EXPECT_NE(rtf.find("{\\cs" + csNumber + "\\"), std::string::npos) << rtf;
  const size_t tsAt = rtf.find(" Grid Child;}");
  ASSERT_NE(tsAt, std::string::npos) << rtf;
  const size_t tsNumberAt = rtf.rfind("{\\*\\ts", tsAt);
  const std::string tsNumber =
      rtf.substr(tsNumberAt + 6, rtf.find_first_not_of("0123456789", tsNumberAt + 6) - tsNumberAt - 6);
  EXPECT_NE(rtf.find("\\lastrow\\ts" + tsNumber + "\\"), std::string::npos) << rtf;
  // The style sheet's table styles carry their formatting with the table-style keywords.
  EXPECT_NE(rtf.find("\\tscellpaddfl3\\tscellpaddl108"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\tsvertalc\\tscellcbpat"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\tsbrdrb\\brdrdb"), std::string::npos) << rtf;
}

// The file cut inside and at the edges of every group and control word loads or fails with a reader's
// message, and a failed load leaves the document as it was.
TEST_F(RtfStyleReferencesTest, EveryCutOfTheFileLoadsOrFailsClearly) {
  RefsRead(FModel, RefsDocument);
  const std::string rtf = RefsWrite(FModel);
  TdxDocumentModel target;
  bool loaded = true;
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    try {
      if (loaded) RefsRead(target, "{\\rtf1 keep}");
      loaded = false;
      RefsRead(target, rtf.substr(0, length));
      loaded = true;
    } catch (const EdxRichEditArgumentException& E) {
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 4), u"keep") << length;
    }
  }
}

// Cells merged across lose the text of the cells merged away; the paragraphs after the table
// still get the lists they were read with.
TEST_F(RtfStyleReferencesTest, ListsSurviveTheTextOfMergedCells) {
  RefsRead(FModel,
           "{\\rtf1{\\*\\listtable{\\list\\listtemplateid-1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
           "{\\levelnumbers\\'01;}}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
           "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
           "\\pard plain\\par\\pard\\ls1 listed\\par\\pard last\\par}");
  const std::vector<std::string> described = RefsDescribe(FModel);
  const std::vector<std::string> expected = {"p Normal list -1:0 |a|", "p Normal list -1:0 |c|",
                                             "p Normal list -1:0 |plain|", "p Normal list 0:0 |listed|",
                                             "p Normal list -1:0 |last|"};
  std::vector<std::string> paragraphs;
  for (const std::string& line : described)
    if (line.rfind("p ", 0) == 0) paragraphs.push_back(line);
  EXPECT_EQ(paragraphs, expected);
}

// Old-style numbering in a header makes a list there as in the main text.
TEST_F(RtfStyleReferencesTest, OldStyleNumberingInAHeaderMakesAList) {
  RefsRead(FModel, "{\\rtf1{\\header\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}dot\\par}\\pard body\\par}");
  const std::vector<std::string> described = RefsDescribe(FModel);
  EXPECT_NE(std::find(described.begin(), described.end(), "header p Normal list 0:0 |dot|"), described.end())
      << ::testing::PrintToString(described);
  EXPECT_EQ(FModel.NumberingLists()->Count(), 1);
}

// Text takes an on/off property as its own only where the file sets it: text under a bold
// paragraph style that sets nothing shows the style's bold, "b0" keeps it off, and both come back
// equal from a written copy.
TEST_F(RtfStyleReferencesTest, OnlyTheOnOffPropertiesTheFileSetsAreTheTextsOwn) {
  struct TCase {
    const char* FBody;
    bool FBold;
    bool FOwnBold;
    bool FItalic;
    bool FMarkOwnBold;  // the paragraph mark's: a group's keywords end with the group
  };
  const TCase cases[] = {
      {"\\pard\\plain\\s1 plain text\\par", true, false, false, false},
      {"\\pard\\plain\\s1\\b0 off\\par", false, true, false, true},
      {"\\pard\\plain\\s1{\\b0 off}\\par", false, true, false, false},
      {"\\pard\\plain\\s1{\\b0\\plain back}\\par", true, false, false, false},
      {"\\pard\\plain\\s1\\i slanted\\par", true, false, true, false},
      {"\\pard\\plain plain text\\par", false, false, false, false},
  };
  for (const TCase& c : cases) {
    const std::string rtf = std::string("{\\rtf1{\\stylesheet{Normal;}{\\s1\\b Strong;}}") + c.FBody + "}";
    SCOPED_TRACE(rtf);
    TdxDocumentModel model;
    RefsRead(model, rtf);
    TdxDocumentModel copy;
    RefsRead(copy, RefsWrite(model));
    for (TdxDocumentModel* read : {&model, &copy}) {
      TdxSimplePieceTable& main = *read->MainPieceTable();
      auto* run = static_cast<TdxTextRunBase*>(main.Runs()->GetItem(0));
      EXPECT_EQ(run->MergedCharacterFormatting().FontBold(), c.FBold);
      EXPECT_EQ(run->MergedCharacterFormatting().FontItalic(), c.FItalic);
      // The writer gives each run its effective values: what the copy sets is not compared.
      if (read != &model) continue;
      EXPECT_EQ(run->CharacterProperties()->UseFontBold(), c.FOwnBold);
      EXPECT_EQ(run->CharacterProperties()->UseFontItalic(), c.FItalic);
      // The paragraph mark was read under the same keywords.
      auto* mark = static_cast<TdxTextRunBase*>(main.Runs()->GetItem(1));
      EXPECT_EQ(mark->CharacterProperties()->UseFontBold(), c.FMarkOwnBold);
    }
  }
}

// Text typed into the cells of a table made in a read document sets no boldness of its own: a
// table style's bold header row shows on it.
TEST_F(RtfStyleReferencesTest, TextTypedIntoATableOfAReadDocumentShowsTheTableStylesBold) {
  RefsRead(FModel, "{\\rtf1 x\\par}");
  auto& main = *static_cast<TdxPieceTable*>(FModel.MainPieceTable());
  TdxTable& table = *main.InsertTable(0, 2, 1, 3000);
  const int32_t index = FModel.TableStyles()->Add(std::make_unique<TdxTableStyle>(&FModel, u"Header"));
  TdxTableStyle* style = FModel.TableStyles()->GetItem(index);
  style->ConditionalStyleProperties()
      ->GetStyleSafe(TdxRichEditConditionalTableStyleFormattingType::FirstRow)
      ->CharacterProperties()
      ->SetFontBold(true);
  table.SetStyleIndex(index);
  table.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
  for (int32_t row = 1; row >= 0; --row) {
    TdxSimpleParagraph* paragraph =
        main.Paragraphs()->GetItem(table.Rows()->Items(row)->Cells()->Items(0)->StartParagraphIndex());
    main.InsertText(paragraph->LogPosition(), row == 0 ? u"Head" : u"Body");
  }
  auto boldAt = [&](int32_t ARow) {
    TdxSimpleParagraph* paragraph =
        main.Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex());
    auto* run = static_cast<TdxTextRunBase*>(main.Runs()->GetItem(paragraph->FirstRunIndex()));
    EXPECT_FALSE(run->CharacterProperties()->UseFontBold());
    return run->MergedCharacterFormatting().FontBold();
  };
  EXPECT_TRUE(boldAt(0));
  EXPECT_FALSE(boldAt(1));
}

// A paragraph's alignment, left indent, spacing, line spacing and keep-with-next as the layout
// sees them (distances in twips), each followed by "*" where the paragraph sets it itself.
std::string RefsParagraph(TdxDocumentModel& AModel, int32_t AIndex) {
  TdxSimpleParagraph& paragraph = *AModel.MainPieceTable()->Paragraphs()->GetItem(AIndex);
  const TdxParagraphFormattingInfo& f = paragraph.MergedParagraphFormatting();
  const TdxParagraphProperties& own = *paragraph.ParagraphProperties();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  auto item = [&](const char* AName, int32_t AValue, bool AOwn) {
    return std::string(AName) + " " + std::to_string(AValue) + (AOwn ? "*" : "");
  };
  return item("align", static_cast<int>(f.Alignment()), own.UseAlignment()) + " " +
         item("li", units.ModelUnitsToTwips(f.LeftIndent()), own.UseLeftIndent()) + " " +
         item("sb", units.ModelUnitsToTwips(f.SpacingBefore()), own.UseSpacingBefore()) + " " +
         item("sa", units.ModelUnitsToTwips(f.SpacingAfter()), own.UseSpacingAfter()) + " " +
         item("line", static_cast<int>(f.LineSpacingType()), own.UseLineSpacing()) + " " +
         item("keepn", f.KeepWithNext(), own.UseKeepWithNext());
}

// The left edge of each row's first box, as the print layout lays the page out and its final
// formatting aligns the rows for painting: one row per paragraph.
std::vector<int32_t> RefsRowLefts(TdxDocumentModel& AModel) {
  if (AModel.FontCache() == nullptr) AModel.SetFontCache(std::make_shared<TdxFixedFontCache>());
  TdxFixedWidthBoxMeasurer measurer(&AModel, TdxFixedFontMetrics{}.CharWidth);
  const std::unique_ptr<TdxFormattingRun> run =
      FormatFresh(AModel, static_cast<TdxPieceTable&>(*AModel.MainPieceTable()), &measurer);
  TdxPage* page = run->Layout.Pages()[0];
  TdxParagraphFinalFormatter(&run->Layout).FormatPage(page);
  const TdxRowCollection& rows = page->Areas()[0]->Columns()[0]->Rows();
  std::vector<int32_t> result;
  for (int32_t i = 0; i < rows.Count(); ++i) result.push_back(rows[i]->Boxes()[0]->Bounds().Left);
  return result;
}

// A paragraph takes a property as its own only where the file sets it since "pard": what it
// leaves alone shows its style's value (a group's keywords end with the group), and a written
// copy reads back with the same look and the same own properties.
TEST_F(RtfStyleReferencesTest, OnlyTheParagraphPropertiesTheFileSetsAreTheParagraphsOwn) {
  // A style describes itself whole: Centred has no spacing after, whatever Normal's.
  const std::string sheet =
      "{\\stylesheet{\\sa120 Normal;}{\\s1\\qc\\li720\\sb240\\sl360\\slmult1\\keepn Centred;}}";
  struct TCase {
    const char* FBody;
    const char* FExpected;
  };
  const TCase cases[] = {
      {"\\pard\\s1 centred", "align 2 li 720 sb 240 sa 0 line 1 keepn 1"},
      {"\\pard\\s1\\ql left", "align 0* li 720 sb 240 sa 0 line 1 keepn 1"},
      // Spacing after of 0 is what Centred gives: set to the inherited value, it stays inherited.
      {"\\pard\\s1\\li0\\sb0\\sa0\\sl0\\keepn0 zeros", "align 2 li 0* sb 0* sa 0 line 0* keepn 0*"},
      {"\\pard\\s1{\\ql\\sa480 group}", "align 2 li 720 sb 240 sa 0 line 1 keepn 1"},
      {"\\pard\\s1\\qr\\pard\\s1 reset", "align 2 li 720 sb 240 sa 0 line 1 keepn 1"},
      {"\\pard\\qj\\sa60 normal", "align 3* li 0 sb 0 sa 60* line 0 keepn 0"},
      {"\\pard plain", "align 0 li 0 sb 0 sa 120 line 0 keepn 0"},
  };
  for (const TCase& c : cases) {
    const std::string rtf = "{\\rtf1" + sheet + c.FBody + "\\par}";
    SCOPED_TRACE(rtf);
    TdxDocumentModel model;
    RefsRead(model, rtf);
    const std::string written = RefsWrite(model);
    TdxDocumentModel copy;
    RefsRead(copy, written);
    EXPECT_EQ(RefsParagraph(model, 0), c.FExpected);
    EXPECT_EQ(RefsParagraph(copy, 0), c.FExpected) << written;
  }
}

// A file without a style sheet, or whose sheet leaves Normal out, means for a paragraph that
// sets nothing what "pard" leaves (no spacing, single lines), not this document's defaults.
TEST_F(RtfStyleReferencesTest, AParagraphOfAFileWithoutNormalHasNoSpacingItDoesNotSet) {
  for (const std::string sheet : {"", "{\\stylesheet{\\s1\\qc Centred;}}"}) {
    SCOPED_TRACE(sheet);
    TdxDocumentModel model;
    RefsRead(model, "{\\rtf1" + sheet + "\\pard plain\\par\\pard\\s1 centred\\par}");
    EXPECT_EQ(RefsParagraph(model, 0), "align 0 li 0 sb 0 sa 0 line 0 keepn 0");
    if (!sheet.empty()) {
      EXPECT_EQ(RefsParagraph(model, 1), "align 2 li 0 sb 0 sa 0 line 0 keepn 0");
    }
  }
}

// "defpap" gives the document its default paragraph properties; a style keeps only what differs
// from them, so that what a table style gives a cell's paragraph is not hidden by Normal.
TEST_F(RtfStyleReferencesTest, TheFilesDefaultParagraphPropertiesBecomeTheDocumentsDefaults) {
  RefsRead(FModel, "{\\rtf1{\\*\\defpap\\qj\\sa160}{\\stylesheet{\\sa160 Normal;}}\\pard text\\par}");
  const TdxParagraphProperties& defaults = *FModel.DefaultParagraphProperties();
  EXPECT_EQ(FModel.UnitConverter()->ModelUnitsToTwips(defaults.SpacingAfter()), 160);
  EXPECT_EQ(defaults.Alignment(), TdxRichEditParagraphAlignment::Justify);
  const TdxParagraphProperties& normal = *FModel.ParagraphStyles()->DefaultItem()->ParagraphProperties();
  EXPECT_FALSE(normal.UseSpacingAfter());
  EXPECT_TRUE(normal.UseAlignment()) << "Normal is left-aligned, the defaults justified";
  EXPECT_EQ(RefsParagraph(FModel, 0), "align 0 li 0 sb 0 sa 160 line 0 keepn 0");
}

// What the layout shows: a paragraph in a centred style stands in the middle of the line, one
// that says "ql" at the left margin, and so do their written copies.
TEST_F(RtfStyleReferencesTest, TheLayoutCentresAParagraphOfACentredStyle) {
  const std::string rtf =
      "{\\rtf1{\\stylesheet{Normal;}{\\s1\\qc Centred;}}\\pard\\s1 middle\\par\\pard\\s1\\ql left\\par"
      "\\pard plain\\par}";
  TdxDocumentModel model;
  RefsRead(model, rtf);
  TdxDocumentModel copy;
  RefsRead(copy, RefsWrite(model));
  for (TdxDocumentModel* read : {&model, &copy}) {
    const std::vector<int32_t> lefts = RefsRowLefts(*read);
    ASSERT_EQ(lefts.size(), 3u);
    EXPECT_GT(lefts[0], lefts[2] + 500) << "centred";
    EXPECT_EQ(lefts[1], lefts[2]) << "left";
  }
}

// The writer gives a run and a paragraph only what they set beyond their styles: text that takes
// bold, and a paragraph that takes its alignment, from a style come back following the style;
// what they set themselves comes back as theirs.
TEST_F(RtfStyleReferencesTest, AWrittenCopyKeepsWhichPropertiesAreTheTextsOwn) {
  const std::string rtf =
      "{\\rtf1{\\stylesheet{Normal;}{\\s1\\qc\\b\\sb240 Heading;}}"
      "\\pard\\s1 styled\\par"
      "\\pard\\s1\\qr\\sb0{\\b0 own off}{\\i own on}\\par"
      "\\pard\\s1\\ql\\nowidctlpar\\hyphpar0{\\b bold again}\\par}";
  TdxDocumentModel model;
  RefsRead(model, rtf);
  auto describe = [](TdxDocumentModel& AModel) {
    TdxSimplePieceTable& main = *AModel.MainPieceTable();
    std::string result;
    for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
      TdxSimpleParagraph& paragraph = *main.Paragraphs()->GetItem(i);
      const TdxParagraphProperties& own = *paragraph.ParagraphProperties();
      result += RefsParagraph(AModel, i) + " widow " +
                std::to_string(paragraph.MergedParagraphFormatting().WidowOrphanControl()) +
                (own.UseWidowOrphanControl() ? "*" : "") + " nohyph " +
                std::to_string(paragraph.MergedParagraphFormatting().SuppressHyphenation()) +
                (own.UseSuppressHyphenation() ? "*" : "") + ":";
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
        auto* run = static_cast<TdxTextRunBase*>(main.Runs()->GetItem(r));
        const TdxCharacterProperties& chars = *run->CharacterProperties();
        result += std::string(" ") + (run->MergedCharacterFormatting().FontBold() ? "b" : "-") +
                  (chars.UseFontBold() ? "*" : "") +
                  (run->MergedCharacterFormatting().FontItalic() ? "i" : "-") +
                  (chars.UseFontItalic() ? "*" : "");
      }
      result += "\n";
    }
    return result;
  };
  const std::string expected =
      "align 2 li 0 sb 240 sa 0 line 0 keepn 0 widow 1 nohyph 0: b-\n"
      "align 1* li 0 sb 0* sa 0 line 0 keepn 0 widow 1 nohyph 0: -*- bi*\n"
      "align 0* li 0 sb 240 sa 0 line 0 keepn 0 widow 0* nohyph 1*: b*-\n";
  EXPECT_EQ(describe(model), expected);
  const std::string written = RefsWrite(model);
  TdxDocumentModel copy;
  RefsRead(copy, written);
  EXPECT_EQ(describe(copy), expected) << written;
  // The styled paragraph says nothing of its own (no alignment, no bold); it carries the spacing
  // its style gives, for readers that take none from styles, and is read back as inheriting it.
  const size_t styled = written.find("styled");
  ASSERT_NE(styled, std::string::npos);
  const std::string before =
      written.substr(written.rfind("\\pard", styled), styled - written.rfind("\\pard", styled));
  for (const char* keyword : {"\\q", "\\b", "\\sa"})
    EXPECT_EQ(before.find(keyword), std::string::npos) << keyword << " in " << before;
  EXPECT_NE(before.find("\\sb240"), std::string::npos) << before;
}
}  // namespace

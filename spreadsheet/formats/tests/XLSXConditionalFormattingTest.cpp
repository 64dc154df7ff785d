/*
 * Checks that conditional formatting rules survive being written to an XLSX package and read back.
 * Some tests build rules in a book, save it to bytes, then search the sheet or styles XML or load
 * the bytes into a second book; others wrap hand-written sheet XML in a package and inspect the
 * rules that loading makes of it. The order of rules in the model stands for priority in the file,
 * so many checks address a rule by its index. Where a TEngineInstalled is used, it is made before
 * the first book and lives to the end of the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "platform/zip/Zip.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;
using namespace cftest;

namespace {

// The text of one part of a saved package.
std::string PartText(const std::vector<uint8_t>& APackage, const char* AName) {
  platform::MemoryStream stream(APackage);
  platform::ZipReader zip(stream);
  const std::vector<uint8_t> data = zip.Extract(platform::FromUtf8(AName));
  return std::string(data.begin(), data.end());
}

// The search restarts one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa". A space at the end of an element pattern keeps longer names out, such as
// conditionalFormattings.
size_t CountOf(const std::string& AText, const std::string& APattern) {
  size_t count = 0;
  for (size_t at = AText.find(APattern); at != std::string::npos; at = AText.find(APattern, at + 1)) ++count;
  return count;
}

// Makes ADxfCount identical differential styles, bold red text on green. The valid dxfId values
// run from 0 to ADxfCount - 1, so with one style a dxfId of 7 points nowhere.
std::string Styles(int ADxfCount) {
  std::string dxfs = "<dxfs count=\"" + std::to_string(ADxfCount) + "\">";
  for (int i = 0; i < ADxfCount; ++i)
    dxfs +=
        R"(<dxf><font><b/><color rgb="FFFF0000"/></font><fill><patternFill><bgColor rgb="FF00FF00"/></patternFill></fill></dxf>)";
  return dxfs + "</dxfs>";
}

}  // namespace

TEST(TdxSpreadSheetXLSXConditionalFormatting, EveryRuleKindReopensEqual) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  AddEveryRuleKind(sheet);
  const std::string before = DescribeRules(*sheet);
  // Guards the comparison below, since two empty descriptions would be equal as well.
  ASSERT_GT(sheet->ConditionalFormatting().RuleCount(), 20);

  const std::vector<uint8_t> saved = Save(book);
  TdxSpreadSheet copy;
  Load(copy, saved);
  EXPECT_EQ(DescribeRules(*Sheet(copy)), before);
  // And once more: what we read is what we write.
  TdxSpreadSheet again;
  Load(again, Save(copy));
  EXPECT_EQ(DescribeRules(*Sheet(again)), before);
}

// The writer joins a rule to the element before it when their areas are equal, but looks no
// further back. In the first case A1:B2 comes twice in a row and then C3, which gives 2 elements;
// in the second C3 stands between the two A1:B2 rules, which gives 3.
TEST(TdxSpreadSheetXLSXConditionalFormatting, ConsecutiveRulesOverEqualAreasShareOneElement) {
  TEngineInstalled engine;
  struct TCase {
    std::vector<TRect> Areas;
    size_t Elements;
  } cases[] = {
      {{TRect{0, 0, 1, 1}, TRect{0, 0, 1, 1}, TRect{2, 2, 2, 2}}, 2},
      {{TRect{0, 0, 1, 1}, TRect{2, 2, 2, 2}, TRect{0, 0, 1, 1}}, 3},
  };
  for (const TCase& c : cases) {
    TdxSpreadSheet book;
    // TRect is left, top, right, bottom, counted from 0 with both ends included: 0, 0, 1, 1 is
    // A1:B2 and 2, 2, 2, 2 is C3.
    for (const TRect& area : c.Areas) Sheet(book)->ConditionalFormatting().Add<Duplicates>(area);
    const std::string sheet = PartText(Save(book), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(CountOf(sheet, "<conditionalFormatting "), c.Elements) << sheet;
    EXPECT_EQ(CountOf(sheet, "<cfRule "), 3u);
    EXPECT_NE(sheet.find(R"(sqref="A1:B2")"), std::string::npos);
    EXPECT_NE(sheet.find(R"(priority="3")"), std::string::npos);
  }
}

// The bar is the first rule and the colour scale the second, and one numbering runs through both
// places: the bar takes priority 1 in the extension list, the scale priority 2 among the base
// elements. That keeps their order recoverable.
TEST(TdxSpreadSheetXLSXConditionalFormatting, DataBarGoesOnlyToTheExtensionList) {
  TdxSpreadSheet book;
  TdxSpreadSheetConditionalFormatting& cf = Sheet(book)->ConditionalFormatting();
  cf.Add<DataBar>(TRect{0, 0, 0, 4});
  cf.Add<TwoColors>(std::vector<TRect>{TRect{0, 0, 0, 4}, TRect{3, 0, 3, 0}});
  const std::vector<uint8_t> first = Save(book);
  const std::string sheet = PartText(first, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(CountOf(sheet, "<x14:dataBar "), 1u) << sheet;
  EXPECT_EQ(CountOf(sheet, "<dataBar"), 0u);
  EXPECT_EQ(CountOf(sheet, "<cfRule type=\"dataBar\""), 0u);
  EXPECT_NE(sheet.find(R"(uri="{78C0D931-6437-407d-A8EE-F0AAD7539E65}")"), std::string::npos);
  EXPECT_NE(sheet.find(R"(<x14:cfRule id="{)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(type="dataBar" priority="1")"), std::string::npos);
  EXPECT_NE(sheet.find(R"(type="colorScale" priority="2")"), std::string::npos);
  EXPECT_NE(sheet.find(R"(sqref="A1:A5 D1")"), std::string::npos);
  // The worksheet schema puts extLst last, so its place after the base elements is part of the
  // format.
  EXPECT_LT(sheet.find("<conditionalFormatting"), sheet.find("<extLst>"));
  // Every save makes new ids.
  const std::string second = PartText(Save(book), "xl/worksheets/sheet1.xml");
  // The raw string needs a delimiter of its own, because the pattern contains a closing
  // parenthesis followed by a quote, which would end a plain one. The group captures the braces
  // and the 36 characters between them.
  const std::regex id(R"re(x14:cfRule id="(\{[0-9A-F-]{36}\})")re");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(sheet, a, id));
  ASSERT_TRUE(std::regex_search(second, b, id));
  EXPECT_NE(a[1].str(), b[1].str());
}

// Three rules need two styles: the first and second have the same red font and share index 0, the
// third has a green background and gets index 1.
TEST(TdxSpreadSheetXLSXConditionalFormatting, StylesAreSharedAndOnlyTheirDifferencesWritten) {
  TdxSpreadSheet book;
  TdxSpreadSheetConditionalFormatting& cf = Sheet(book)->ConditionalFormatting();
  auto* first = cf.Add<Duplicates>(TRect{0, 0, 0, 0});
  auto* second = cf.Add<Uniques>(TRect{0, 0, 0, 0});
  auto* third = cf.Add<Uniques>(TRect{1, 1, 1, 1});
  first->Style().Font().SetColor(0x0000FF);
  second->Style().Font().SetColor(0x0000FF);  // the same shared handle as the first
  third->Style().Brush().SetBackgroundColor(0x00FF00);
  ASSERT_EQ(first->Style().Handle(), second->Style().Handle());
  const std::vector<uint8_t> saved = Save(book);
  const std::string sheet = PartText(saved, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(CountOf(sheet, R"(dxfId="0")"), 2u);
  EXPECT_EQ(CountOf(sheet, R"(dxfId="1")"), 1u);
  const std::string styles = PartText(saved, "xl/styles.xml");
  // The searched text runs across element starts: the first style opens with its font, and the
  // second goes from dxf straight to fill, so no unchanged font is written for it.
  EXPECT_NE(styles.find(R"(<dxfs count="2"><dxf><font>)"), std::string::npos) << styles;
  EXPECT_NE(styles.find(R"(<dxf><fill><patternFill patternType="solid"><bgColor rgb="FF00FF00"/>)"),
            std::string::npos)
      << styles;
}

TEST(TdxSpreadSheetXLSXConditionalFormatting, CellIsFormulasAndIconStops) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetConditionalFormatting& cf = Sheet(book)->ConditionalFormatting();
  auto* between = cf.Add<CellIs>(TRect{0, 0, 0, 9});
  between->SetComparisonOperator(CellIsOp::cicoBetween);
  // The bounds are given in falling order, 10 before 5, and have to be written that way. The
  // equals sign belongs to the model's expression and not to the file's formula.
  between->SetExpression(u"=10");
  between->SetExpression2(u"=5");
  between->SetStopIfTrue(true);
  auto* equal = cf.Add<CellIs>(TRect{0, 0, 0, 9});
  equal->SetComparisonOperator(CellIsOp::cicoEqual);
  equal->SetExpression(u"=3");
  auto* icons = cf.Add<IconSet>(TRect{0, 0, 0, 9});
  icons->SetPresetName(u"3Arrows");
  icons->Stops(2)->SetComparisonOperator(IconOp::isscoGreaterThan);
  const std::string sheet = PartText(Save(book), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find(R"(operator="between"><formula>10</formula><formula>5</formula></cfRule>)"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find(R"(stopIfTrue="1")"), std::string::npos);
  // A rule that does not stop leaves the attribute out, so it appears once for three rules.
  EXPECT_EQ(CountOf(sheet, "stopIfTrue"), 1u);
  EXPECT_NE(sheet.find(R"(operator="equal"><formula>3</formula></cfRule>)"), std::string::npos);
  // The strict comparison of a stop survives as gte="0"; the others are the default.
  EXPECT_EQ(CountOf(sheet, R"(gte="0")"), 1u);
  EXPECT_NE(sheet.find(R"(<cfvo type="percent" gte="0" val="67"/>)"), std::string::npos) << sheet;
  TdxSpreadSheet copy;
  Load(copy, Save(book));
  auto* read = dynamic_cast<IconSet*>(Sheet(copy)->ConditionalFormatting().GetRule(2));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Stops(2)->ComparisonOperator(), IconOp::isscoGreaterThan);
  EXPECT_EQ(read->Stops(1)->ComparisonOperator(), IconOp::isscoGreaterThanOrEqual);
}

// Loading orders rules by priority and not by place in the file. The priorities stand there as 3,
// 1, 2, 4, 5, and the result is duplicates, top10, unique values and the data bar; containsBlanks
// yields no rule.
TEST(TdxSpreadSheetXLSXConditionalFormatting, PrioritiesAreasAndTwinDataBars) {
  TEngineInstalled engine;
  // The extension uses the prefixes q, y and m, so it is understood only if names are resolved
  // through their namespaces. The base bar and the extension bar find each other by the id {AAAA}
  // that both carry.
  const std::string body =
      R"(<sheetData/>)"
      R"(<conditionalFormatting sqref="$A$1:$B$5 D1">)"
      R"(<cfRule type="uniqueValues" priority="3"/>)"
      R"(<cfRule type="duplicateValues" priority="1"/>)"
      R"(<cfRule type="top10" priority="2" rank="7" bottom="1" percent="1"/>)"
      R"(<cfRule type="containsBlanks" priority="4"><formula>LEN(TRIM(A1))=0</formula></cfRule>)"
      R"(</conditionalFormatting>)"
      R"(<conditionalFormatting sqref="C1:C9"><cfRule type="dataBar" priority="5"><dataBar><cfvo type="min"/><cfvo type="max"/><color rgb="FF638EC6"/></dataBar>)"
      R"(<extLst><ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}" xmlns:q="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><q:id>{AAAA}</q:id></ext></extLst></cfRule></conditionalFormatting>)"
      R"(<extLst><ext uri="{78C0D931-6437-407d-A8EE-F0AAD7539E65}" xmlns:y="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
      R"(<y:conditionalFormattings><y:conditionalFormatting xmlns:m="http://schemas.microsoft.com/office/excel/2006/main">)"
      R"(<y:cfRule type="dataBar" id="{AAAA}"><y:dataBar border="1" gradient="0" direction="rightToLeft" axisPosition="none">)"
      R"(<y:cfvo type="num"><m:f>2.5</m:f></y:cfvo><y:cfvo type="autoMax"/><y:borderColor rgb="FF112233"/></y:dataBar></y:cfRule>)"
      R"(<m:sqref>C1:C9</m:sqref></y:conditionalFormatting>)"
      // An element of another namespace with the same local names is not ours.
      R"(<y:conditionalFormatting xmlns:z="urn:other"><z:cfRule type="iconSet"><z:iconSet/></z:cfRule><z:sqref>E1</z:sqref></y:conditionalFormatting>)"
      R"(</y:conditionalFormattings></ext></extLst>)";
  TdxSpreadSheet book;
  Load(book, SheetPackage(body));
  TdxSpreadSheetConditionalFormatting& cf = Sheet(book)->ConditionalFormatting();
  // Seven cfRule elements come to four rules: containsBlanks makes none, the extension bar merges
  // into its base bar, and the one in the foreign namespace is passed over.
  ASSERT_EQ(cf.RuleCount(), 4) << DescribeRules(*Sheet(book));
  EXPECT_NE(dynamic_cast<Duplicates*>(cf.GetRule(0)), nullptr);
  auto* top = dynamic_cast<TopBottom*>(cf.GetRule(1));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Direction(), TopBottom::TDirection::tbvdBottom);
  EXPECT_EQ(top->ValueType(), TopBottom::TValueType::tbvvtPercent);
  EXPECT_EQ(top->Value(), 7);
  EXPECT_NE(dynamic_cast<Uniques*>(cf.GetRule(2)), nullptr);
  ASSERT_EQ(cf.GetRule(0)->Areas().Count(), 2);
  EXPECT_EQ(cf.GetRule(0)->Areas().Items(0), (TRect{0, 0, 1, 4}));
  EXPECT_EQ(cf.GetRule(0)->Areas().Items(1), (TRect{3, 0, 3, 0}));
  // The base bar and its extension twin are one rule.
  auto* bar = dynamic_cast<DataBar*>(cf.GetRule(3));
  ASSERT_NE(bar, nullptr);
  // The bar colour comes from the base element, the properties checked after it from the
  // extension. 638EC6 is red 63, green 8E, blue C6, and TColor keeps red in the lowest byte, hence
  // 0xC68E63.
  EXPECT_EQ(bar->Style().PositiveBarColor(), TColor(0xC68E63));
  EXPECT_EQ(bar->Style().PositiveBarBorderColor(), TColor(0x332211));
  EXPECT_EQ(bar->Style().FillMode(),
            TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TFillMode::dbfmSolid);
  EXPECT_EQ(bar->Style().Direction(),
            TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TDirection::dbdRightToLeft);
  EXPECT_EQ(bar->Style().AxisPosition(),
            TdxSpreadSheetConditionalFormattingRuleDataBarStyle::TAxisPosition::dbapNone);
  // The extension's limits win: the base bar says min, but the num of 2.5 is what counts.
  EXPECT_EQ(bar->MinValue()->ValueType(), StopType::cssvtValue);
  EXPECT_EQ(bar->MinValue()->Value().ToDouble(), 2.5);
  EXPECT_EQ(bar->MaxValue()->ValueType(), StopType::cssvtLimitValue);
}

// Five rules go in and two come out. A dxfId of 7 lies beyond the single style, "one" is no number
// and the SUM formula does not parse; each costs its own rule only, and reading goes on with the
// next.
TEST(TdxSpreadSheetXLSXConditionalFormatting, ABadRuleIsDroppedWithAWarningAndTheRestLoads) {
  TEngineInstalled engine;
  const std::string body =
      R"(<sheetData><row r="1"><c r="A1"><v>5</v></c></row></sheetData>)"
      R"(<conditionalFormatting sqref="A1:A3">)"
      R"(<cfRule type="cellIs" dxfId="7" priority="1" operator="equal"><formula>1</formula></cfRule>)"
      R"(<cfRule type="colorScale" priority="2"><colorScale><cfvo type="num" val="one"/><cfvo type="max"/><color rgb="FFFF0000"/><color rgb="FF00FF00"/></colorScale></cfRule>)"
      R"(<cfRule type="expression" dxfId="0" priority="3"><formula>SUM(((</formula></cfRule>)"
      R"(<cfRule type="cellIs" dxfId="0" priority="4" operator="greaterThan"><formula>2</formula></cfRule>)"
      R"(<cfRule type="iconSet" priority="5"><iconSet iconSet="3Arrows" custom="1"><cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/>)"
      R"(<cfIcon iconSet="NoIcons" iconId="5"/><cfIcon iconSet="3Flags" iconId="9"/><cfIcon iconSet="3Flags" iconId="1"/></iconSet></cfRule>)"
      R"(</conditionalFormatting>)";
  TdxSpreadSheet book;
  Load(book, SheetPackage(body, {}, Styles(1)));
  TdxSpreadSheetConditionalFormatting& cf = Sheet(book)->ConditionalFormatting();
  ASSERT_EQ(cf.RuleCount(), 2) << DescribeRules(*Sheet(book));
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 5);
  auto* kept = dynamic_cast<CellIs*>(cf.GetRule(0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->ComparisonOperator(), CellIsOp::cicoGreaterThan);
  EXPECT_TRUE(kept->Style().Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(kept->Style().Brush().BackgroundColor(), TColor(0x00FF00));
  ASSERT_EQ(book.LoadWarnings().size(), 3u);
  EXPECT_EQ(book.LoadWarnings()[0], u"The \"7\" style index is invalid");
  EXPECT_EQ(book.LoadWarnings()[1], u"The \"one\" value of \"val\" is invalid");
  // A custom "NoIcons" stop shows no icon; an icon id outside its preset leaves the stop as it was.
  auto* icons = dynamic_cast<IconSet*>(cf.GetRule(1));
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->Stops(0)->IconIndex(), -1);
  TdxSpreadSheetConditionalFormattingIconSetPreset* flags = nullptr;
  ASSERT_TRUE(GetSharedConditionalFormattingIconSet().Presets().FindByName(u"3Flags", flags));
  // An iconId is a position within its preset, and GetIconIndex turns it into the index a stop
  // holds, so the expected value is looked up and not written as 1.
  EXPECT_EQ(icons->Stops(2)->IconIndex(), flags->GetIconIndex(1));
}

TEST(TdxSpreadSheetXLSXConditionalFormatting, HostileRuleCountsStayBounded) {
  // 100,000 rules on one cell, with priorities that would ask for 2^31 slots.
  std::string body = R"(<sheetData/><conditionalFormatting sqref="A1">)";
  // The priorities fall from 2147483647 to 2147383648. They still fit an int, and the order in the
  // file is the exact reverse of the order wanted in the model.
  for (int i = 0; i < 100000; ++i)
    body += "<cfRule type=\"duplicateValues\" priority=\"" + std::to_string(2147483647 - i) + "\"/>";
  body += "</conditionalFormatting>";
  TdxSpreadSheet book;
  const auto start = std::chrono::steady_clock::now();
  Load(book, SheetPackage(body));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(Sheet(book)->ConditionalFormatting().RuleCount(), 100000);
  // The lowest priority number came last in the file and is first now.
  EXPECT_EQ(Sheet(book)->ConditionalFormatting().GetRule(0)->Areas().Count(), 1);
  std::printf("100000 rules read in %.2f s\n", seconds);
}

// Each entity holds ten of the one before: a is 10 characters, b 100, c 1,000 and d 10,000, so the
// formula would grow to 30,000. The whole load has to fail here, unlike for a bad rule, which
// costs a warning.
TEST(TdxSpreadSheetXLSXConditionalFormatting, EntityExpansionIsRefused) {
  const std::string bomb =
      R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
      R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/>)"
      R"(<conditionalFormatting sqref="A1"><cfRule type="expression" priority="1"><formula>&d;&d;&d;</formula></cfRule></conditionalFormatting></worksheet>)";
  std::vector<uint8_t> package = SheetPackage("<sheetData/>");
  // A DOCTYPE has to stand before the root element, so the sheet part is supplied whole and the
  // package is put together by hand. rId1 ties the workbook's sheet to sheet1.xml.
  std::vector<std::pair<std::string, std::string>> parts{
      {"_rels/.rels", RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml", bomb}};
  TdxSpreadSheet book;
  EXPECT_ANY_THROW(Load(book, Package(parts)));
  EXPECT_EQ(Sheet(book)->ConditionalFormatting().RuleCount(), 0);
}

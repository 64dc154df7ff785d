/*
 * Checks how conditional formatting rules go into the binary workbook format and come back. One
 * group of tests builds rules through the model, saves the book in memory, inspects the raw
 * records or the reopened rules, and in places saves the reopened book once more. The other group
 * assembles records by hand with the byte builders below, wraps them in a compound file and loads
 * that, so the reader meets input the writer would not produce. Rules are mostly compared as the
 * text from DescribeRules, one line per rule. Each test first creates a TEngineInstalled that
 * lives until the test ends.
 */
#include <gtest/gtest.h>

#include <array>

#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"

using namespace xlstest;
using namespace cftest;

namespace {

using TCFRecordList = std::vector<std::pair<uint16_t, std::vector<uint8_t>>>;

// A CONDFMT record over the areas given, each as first row, last row, first column, last column.
std::vector<uint8_t> CondFmt(uint16_t AId, const std::vector<std::array<uint16_t, 4>>& AAreas,
                             uint16_t ACount = 1) {
  // The fixed part takes 14 bytes: the rule count at 0, the id word at 2, four bound words at 4 to
  // 11 and the area count at 12. Each area then adds 8 bytes, so two areas make a body of 30. The
  // writer tests below read their records at these same offsets.
  TBytes body;
  // The id sits above bit 0 of its word, so id 4 is stored as 8. A test that reads it back has to
  // shift right by one.
  body.U16(ACount).U16(static_cast<uint32_t>(AId << 1));
  body.U16(0).U16(0).U16(0).U16(0);  // the bounds, which the reader works out itself
  body.U16(static_cast<uint32_t>(AAreas.size()));
  for (const auto& area : AAreas) body.U16(area[0]).U16(area[1]).U16(area[2]).U16(area[3]);
  return body.Data;
}

// The token bytes of an integer constant.
std::vector<uint8_t> Int(uint16_t AValue) {
  // The value follows the token byte low byte first: Int(10) gives 1E 0A 00. The length of three
  // is what CF puts into its size words.
  return {0x1E, static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
}

// A CF record: the kind, the operator, a formatting block and the formulas' tokens.
std::vector<uint8_t> CF(uint8_t AType, uint8_t AOperator, const std::vector<uint8_t>& AFormat,
                        const std::vector<uint8_t>& AFirst, const std::vector<uint8_t>& ASecond = {}) {
  // The two size words count token bytes, not formulas, and stand before the formatting block,
  // while the tokens stand after it. The block therefore starts at offset 6 and the first formula
  // right behind it, wherever the block ends. An empty second formula leaves a size of 0 and adds
  // no bytes.
  return TBytes()
      .U8(AType)
      .U8(AOperator)
      .U16(static_cast<uint32_t>(AFirst.size()))
      .U16(static_cast<uint32_t>(ASecond.size()))
      .Raw(AFormat)
      .Raw(AFirst)
      .Raw(ASecond)
      .Data;
}

// A formatting block with a solid fill of the palette colour given and nothing else.
std::vector<uint8_t> SolidFill(uint8_t APaletteIndex) {
  // pattern block present, pattern and foreground unchanged: only the background colour counts
  return TBytes()
      .U32(0x20000000 | 0x00010000 | 0x00020000)
      .U16(0)
      .U16(0)
      .U16(uint32_t{APaletteIndex} << 7)
      .Data;
}

// A record body without its last bytes.
std::vector<uint8_t> Cut(std::vector<uint8_t> ABody, size_t ACount) {
  // The body is a copy, so the caller's record stays whole. ACount must not exceed its size,
  // because the subtraction is unsigned. The size words inside the record are left alone and still
  // promise the bytes taken off.
  ABody.resize(ABody.size() - ACount);
  return ABody;
}

// A CFEX record for the format of the id given: active or not, without a formatting block.
std::vector<uint8_t> CFEx(uint16_t AId, bool AActive, bool AStopIfTrue = false) {
  // The id lands at offset 16, the priority at 22 and the flag byte at 24, which are the places
  // the first test reads in saved files. The priority is left at 0 here.
  TBytes body;
  body.U16(dxXLS::CFEX).U16(0).U32(0).U32(0);  // the future-record header
  body.U32(0).U16(AId).U16(0).U8(0).U8(0).U16(0);
  // Bit 0 means active and bit 1 stop if true: an active rule that stops gives 0x03, a plain
  // active one 0x01, an inactive one 0x00.
  body.U8((AActive ? 0x01 : 0) | (AStopIfTrue ? 0x02 : 0)).U8(0);
  // This byte counts the parameter bytes that follow, so it and the loop below must change
  // together.
  body.U8(16);
  for (int i = 0; i < 16; ++i) body.U8(0);
  return body.Data;
}

// A workbook stream of several sheets named "S1", "S2", ...
std::vector<uint8_t> SheetsStream(const std::vector<TCFRecordList>& ASheets) {
  // The sheet list in the globals has to name the position of each sheet's substream before those
  // positions are known. The BOUNDSHEET records are written with offset 0 first, and the second
  // loop fills in the real offsets.
  TStream stream;
  stream.BOF(dxXLS::SubstreamGlobals);
  std::vector<size_t> boundSheetAt;
  for (size_t i = 0; i < ASheets.size(); ++i) {
    // Taken before the record is added, so it points at the record's header and not at its body.
    boundSheetAt.push_back(stream.Size());
    stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("S" + std::to_string(i + 1)));
  }
  stream.EOFRecord();
  for (size_t i = 0; i < ASheets.size(); ++i) {
    // The position of the sheet's BOF, measured just before that record is written.
    const uint32_t offset = static_cast<uint32_t>(stream.Size());
    // The 4 skips the record's id and length words; the offset is the first field of the body.
    // Without it the list would send the reader to position 0, the globals, for every sheet.
    std::memcpy(stream.Data.data() + boundSheetAt[i] + 4, &offset, 4);
    stream.BOF(dxXLS::SubstreamWorksheet);
    for (const auto& [id, body] : ASheets[i]) stream.Record(id, body);
    stream.EOFRecord();
  }
  return stream.Data;
}

// Builds the file, loads it into a fresh workbook and describes the rules of one sheet. A sheet
// whose rules were all dropped gives an empty string, which is how the reader tests state that a
// record was ignored. An exception from the load passes through to the caller.
std::string LoadedRules(const std::vector<TCFRecordList>& ASheets, int32_t ASheet = 0) {
  TdxSpreadSheet book;
  Load(book, CompoundFile(SheetsStream(ASheets)));
  return DescribeRules(*Sheet(book, ASheet), false);
}

// The records of one id in a saved file's workbook stream.
std::vector<std::vector<uint8_t>> RecordsOf(const std::vector<uint8_t>& AFile, uint16_t AId) {
  // Bodies keep the order of the stream and come without their headers, so index i can be matched
  // with the i-th rule and offsets count from the first field.
  std::vector<std::vector<uint8_t>> result;
  for (const auto& [id, body] : Records(WorkbookStream(AFile)))
    if (id == AId) result.push_back(body);
  return result;
}

// Reads two bytes, low byte first, without a bounds check. Callers need to know that the body
// reaches AAt + 2.
uint16_t WordOf(const std::vector<uint8_t>& ABody, size_t AAt) {
  return static_cast<uint16_t>(ABody[AAt] | (ABody[AAt + 1] << 8));
}
// Joins two words, the low one first: bytes 00 00 00 04 give 0x04000000. The high word is widened
// before the shift so that its top bit does not land in the sign of an int.
uint32_t CardinalOf(const std::vector<uint8_t>& ABody, size_t AAt) {
  return WordOf(ABody, AAt) | (uint32_t{WordOf(ABody, AAt + 2)} << 16);
}

}  // namespace

TEST(TdxSpreadSheetXLSConditionalFormatting, CellValueAndFormulaRulesReopenEqual) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  AddEveryRuleKind(sheet, true);
  const std::string before = DescribeRules(*sheet, false);
  // The nine here, and the 9 in the test of every kind of rule, depend on what AddEveryRuleKind
  // adds; a new kind there changes both.
  ASSERT_EQ(sheet->ConditionalFormatting().RuleCount(), 9);

  const std::vector<uint8_t> file = Save(book);
  // Priority and stop-if-true have no place in the CF record: a CFEX record carries them for
  // each rule, by its format's id; the third rule stops.
  const auto extensions = RecordsOf(file, dxXLS::CFEX);
  ASSERT_EQ(extensions.size(), 9u);
  for (size_t i = 0; i < extensions.size(); ++i) {
    SCOPED_TRACE(i);
    // Ids start at 1 and run in rule order, so rule 0 has id 1.
    EXPECT_EQ(WordOf(extensions[i], 16), i + 1);
    EXPECT_EQ(WordOf(extensions[i], 22), i + 1);  // the priority
    EXPECT_EQ(extensions[i][24], i == 2 ? 0x03 : 0x01);
  }
  TdxSpreadSheet copy;
  Load(copy, file);
  EXPECT_EQ(DescribeRules(*Sheet(copy), false), before);
  // The second save starts from what the reader built, so a detail that the reader holds
  // differently from the original model would show here.
  TdxSpreadSheet again;
  Load(again, Save(copy));
  EXPECT_EQ(DescribeRules(*Sheet(again), false), before);
}

TEST(TdxSpreadSheetXLSConditionalFormatting, PaletteColoursAndFontStylesSurvive) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  // Rectangles are left, top, right, bottom, counted from 0: this one is A1:A10, and the next
  // rule's {2, 3, 4, 5} is C4:E6.
  auto* fill = sheet->ConditionalFormatting().Add<CellIs>(TRect{0, 0, 0, 9});
  fill->SetComparisonOperator(CellIsOp::cicoGreaterThan);
  fill->SetExpression(u"=5");
  // Colours are blue, green, red from the high byte down, so 0x0000FF is red and 0xFF0000 further
  // down is blue.
  fill->Style().Brush().SetBackgroundColor(0x0000FF);
  auto* font = sheet->ConditionalFormatting().Add<Expression>(TRect{2, 3, 4, 5});
  // The relative reference is meant from the top left cell of the area, C4. It has to come back as
  // C4 although the file stores it as an offset.
  font->SetExpression(u"=C4>0");
  font->Style().Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold, TFontStyle::fsItalic});
  font->Style().Font().SetColor(0x00FF00);
  auto* border = sheet->ConditionalFormatting().Add<Expression>(TRect{0, 0, 0, 0});
  border->SetExpression(u"=TRUE");
  border->Style().GetBorder(TcxBorder::bBottom).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  border->Style().GetBorder(TcxBorder::bBottom).SetColor(0xFF0000);

  TdxSpreadSheet copy;
  Load(copy, Save(book));
  const TdxSpreadSheetConditionalFormatting& rules = Sheet(copy)->ConditionalFormatting();
  ASSERT_EQ(rules.RuleCount(), 3);
  auto* readFill = dynamic_cast<CellIs*>(rules.GetRule(0));
  ASSERT_NE(readFill, nullptr);
  EXPECT_EQ(readFill->Style().Handle()->Brush()->BackgroundColor, 0x0000FF);
  EXPECT_EQ(readFill->Style().Handle()->Brush()->Style, TdxSpreadSheetCellFillStyle::sscfsSolid);
  // What a rule does not set must stay unset: the fill rule gains no bold, the font rule no fill
  // and the border rule no top side.
  EXPECT_FALSE(readFill->Style().Handle()->Font()->Style.Contains(TFontStyle::fsBold));
  auto* readFont = dynamic_cast<Expression*>(rules.GetRule(1));
  ASSERT_NE(readFont, nullptr);
  EXPECT_EQ(Utf8(readFont->Expression()), "=C4>0");
  EXPECT_EQ(readFont->Style().Handle()->Font()->Color, 0x00FF00);
  EXPECT_TRUE(readFont->Style().Handle()->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(readFont->Style().Handle()->Font()->Style.Contains(TFontStyle::fsItalic));
  // Compares the brush handle with the default style's own handle rather than its fields.
  EXPECT_EQ(readFont->Style().Handle()->Brush(), copy.CellStyles().DefaultStyle()->Brush());
  auto* readBorder = dynamic_cast<Expression*>(rules.GetRule(2));
  ASSERT_NE(readBorder, nullptr);
  const TdxSpreadSheetBordersHandle* borders = readBorder->Style().Handle()->Borders();
  const size_t bottom = static_cast<size_t>(TcxBorder::bBottom);
  EXPECT_EQ(borders->BorderStyle[bottom], TdxSpreadSheetCellBorderStyle::sscbsThick);
  EXPECT_EQ(borders->BorderColor[bottom], 0xFF0000);
  EXPECT_EQ(borders->BorderStyle[static_cast<size_t>(TcxBorder::bTop)],
            copy.CellStyles().DefaultStyle()->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bTop)]);
}

// The highlight presets (fill and text colour, BGR) have no entry of their own in the default
// palette; a rule holds palette indexes only, so they take the palette's repeated entries and
// come back exactly, and cell colours keep their entries.
TEST(TdxSpreadSheetXLSConditionalFormatting, PresetHighlightColoursComeBackExactly) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  // The colours are in blue, green, red order: 0xCEC7FF is red FF, green C7, blue CE. The three
  // pairs need six palette entries at once, so the test also shows that they do not take each
  // other's place.
  const struct {
    TColor Fill, Text;
  } presets[] = {{0xCEC7FF, 0x06009C}, {0x9CEBFF, 0x00659C}, {0xCEEFC6, 0x006100}};
  for (const auto& preset : presets) {
    auto* rule = sheet->ConditionalFormatting().Add<CellIs>(TRect{0, 0, 0, 9});
    rule->SetComparisonOperator(CellIsOp::cicoGreaterThan);
    rule->SetExpression(u"=5");
    rule->Style().Brush().SetBackgroundColor(preset.Fill);
    rule->Style().Font().SetColor(preset.Text);
  }
  // An ordinary cell in the same book, outside the rules' column, shows whether placing the rules'
  // colours in the palette disturbs a colour that cells use.
  TdxSpreadSheetCell* cell = sheet->CreateCell(0, 1);
  cell->SetAsFloat(1);
  cell->Style().Brush().SetBackgroundColor(0x00FFFF);  // yellow, an entry of the palette

  TdxSpreadSheet copy;
  Load(copy, Save(book));
  const TdxSpreadSheetConditionalFormatting& rules = Sheet(copy)->ConditionalFormatting();
  ASSERT_EQ(rules.RuleCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* rule = dynamic_cast<CellIs*>(rules.GetRule(i));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Style().Handle()->Brush()->BackgroundColor, presets[i].Fill);
    EXPECT_EQ(rule->Style().Handle()->Font()->Color, presets[i].Text);
  }
  EXPECT_EQ(Sheet(copy)->GetCell(0, 1)->Style().Handle()->Brush()->BackgroundColor, 0x00FFFF);
}

TEST(TdxSpreadSheetXLSConditionalFormatting, TheWriterGivesEachRuleItsOwnRecordsWithTheOperatorCodes) {
  TEngineInstalled engine;
  struct TCase {
    CellIsOp Operator;
    uint8_t Code;
    bool TwoFormulas;
  };
  // The codes are the file's numbers and not the values of the enumeration. The last column tells
  // which operators take a second formula.
  const TCase cases[] = {
      {CellIsOp::cicoBetween, 1, true},
      {CellIsOp::cicoNotBetween, 2, true},
      {CellIsOp::cicoEqual, 3, false},
      {CellIsOp::cicoNotEqual, 4, false},
      {CellIsOp::cicoGreaterThan, 5, false},
      {CellIsOp::cicoLessThan, 6, false},
      {CellIsOp::cicoGreaterThanOrEqual, 7, false},
      {CellIsOp::cicoLessThanOrEqual, 8, false},
  };
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  for (const TCase& c : cases) {
    // The two areas are B3:D5 and F1. They lie apart, so the bounds (B1:F5) differ from both and
    // cannot be mistaken for either one.
    auto* rule =
        sheet->ConditionalFormatting().Add<CellIs>(std::vector<TRect>{TRect{1, 2, 3, 4}, TRect{5, 0, 5, 0}});
    rule->SetComparisonOperator(c.Operator);
    rule->SetExpression(u"=10");
    // Set for all eight operators, also those that take one value. The checks below expect it in
    // the file and after reopening for the two between operators only.
    rule->SetExpression2(u"=5");
    rule->Style().Font().SetColor(0x0000FF);
  }
  // A data bar takes records of its own kind, not these.
  sheet->ConditionalFormatting().Add<DataBar>(TRect{0, 0, 0, 9});

  const std::vector<uint8_t> file = Save(book);
  const auto condFmts = RecordsOf(file, dxXLS::CONDFMT);
  const auto cfs = RecordsOf(file, dxXLS::CF);
  ASSERT_EQ(condFmts.size(), std::size(cases));
  ASSERT_EQ(cfs.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::vector<uint8_t>& condFmt = condFmts[i];
    // 14 fixed bytes and 8 for each of the two areas, 30 in all.
    ASSERT_EQ(condFmt.size(), 14u + 2 * 8);
    EXPECT_EQ(WordOf(condFmt, 0), 1);
    // The shift drops bit 0, which is not part of the id.
    EXPECT_EQ(WordOf(condFmt, 2) >> 1, i + 1);
    // The bounds: rows 0..4, columns 1..5; then the two areas.
    EXPECT_EQ(std::vector<uint16_t>(
                  {WordOf(condFmt, 4), WordOf(condFmt, 6), WordOf(condFmt, 8), WordOf(condFmt, 10)}),
              std::vector<uint16_t>({0, 4, 1, 5}));
    EXPECT_EQ(WordOf(condFmt, 12), 2);
    EXPECT_EQ(std::vector<uint16_t>(
                  {WordOf(condFmt, 14), WordOf(condFmt, 16), WordOf(condFmt, 18), WordOf(condFmt, 20)}),
              std::vector<uint16_t>({2, 4, 1, 3}));
    const std::vector<uint8_t>& cf = cfs[i];
    EXPECT_EQ(cf[0], 1);
    EXPECT_EQ(cf[1], cases[i].Code);
    EXPECT_EQ(WordOf(cf, 2), 3);  // ptgInt 10
    EXPECT_EQ(WordOf(cf, 4), cases[i].TwoFormulas ? 3 : 0);
    // A font colour alone: the font block and nothing else.
    EXPECT_EQ(CardinalOf(cf, 6), 0x04000000u);
    // Six bytes of header, six of flags, 118 of font block and three for each integer formula: 133
    // bytes with one formula, 136 with two. The exact size rules out a further block. It is
    // asserted because the next check reads at a fixed position inside the record.
    ASSERT_EQ(cf.size(), 6u + 6 + 118 + 3 + (cases[i].TwoFormulas ? 3 : 0));
    EXPECT_EQ(std::vector<uint8_t>(cf.begin() + 6 + 6 + 118, cf.begin() + 6 + 6 + 118 + 3), Int(10));
  }

  TdxSpreadSheet copy;
  Load(copy, file);
  const TdxSpreadSheetConditionalFormatting& rules = Sheet(copy)->ConditionalFormatting();
  // The data bar was added last and comes back last, at index 8, though it went through records of
  // another kind.
  ASSERT_EQ(rules.RuleCount(), static_cast<int32_t>(std::size(cases)) + 1);  // and the data bar
  EXPECT_NE(dynamic_cast<DataBar*>(rules.GetRule(static_cast<int32_t>(std::size(cases)))), nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto* rule = dynamic_cast<CellIs*>(rules.GetRule(static_cast<int32_t>(i)));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->ComparisonOperator(), cases[i].Operator);
    EXPECT_EQ(Utf8(rule->Areas().ToString()), "B3:D5;F1");
    // The unused second formula set above is gone after reopening, while the between operators
    // still have theirs.
    EXPECT_EQ(Utf8(rule->Expression2()), cases[i].TwoFormulas ? "=5" : "");
  }
}

// The later kinds of rule take a CONDFMT12 and a CF12 record each, in priority order with the
// others, so that a workbook of every kind of rule reopens with every rule, in its order. What
// the format has no place for (a data bar's negative and border colours, its axis and solid
// fill, icons picked one by one) is what the later package format holds; here it falls back to
// the defaults.
TEST(TdxSpreadSheetXLSConditionalFormatting, EveryKindOfRuleReopensInItsOrder) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
  AddEveryRuleKind(sheet);
  const std::vector<uint8_t> file = Save(book);
  EXPECT_EQ(RecordsOf(file, dxXLS::CONDFMT).size(), 9u);
  EXPECT_EQ(RecordsOf(file, dxXLS::CF).size(), 9u);
  // The rules beyond the nine that the older records can carry. Each is expected to take one
  // CONDFMT12 and one CF12.
  const int32_t later = sheet->ConditionalFormatting().RuleCount() - 9;
  EXPECT_EQ(RecordsOf(file, dxXLS::CONDFMT12).size(), static_cast<size_t>(later));
  const auto records12 = RecordsOf(file, dxXLS::CF12);
  ASSERT_EQ(records12.size(), static_cast<size_t>(later));

  TdxSpreadSheet copy;
  Load(copy, file);
  // The source as this format holds it.
  TdxSpreadSheetConditionalFormatting& rules = sheet->ConditionalFormatting();
  // The source is cut down only now, after the file was written from the full rules, so the
  // comparison shows that the writer and reader drop these details themselves.
  for (int32_t i = 0; i < rules.RuleCount(); ++i) {
    if (auto* bar = dynamic_cast<DataBar*>(rules.GetRule(i))) {
      // A fresh style has the defaults for all that is not copied; only the positive bar colour
      // and the direction are carried over.
      TdxSpreadSheetConditionalFormattingRuleDataBarStyle plain;
      plain.SetPositiveBarColor(bar->Style().PositiveBarColor());
      plain.SetDirection(bar->Style().Direction());
      bar->SetStyle(plain);
    }
    // An empty preset name marks a set whose icons were picked one by one. Sets with a preset are
    // left as they are.
    if (auto* icons = dynamic_cast<IconSet*>(rules.GetRule(i)))
      if (icons->PresetName().empty()) {
        // The stops' types and values are put aside before the preset is named and restored after
        // it, so that only the icons differ from the source.
        std::vector<std::pair<StopType, platform::Variant>> stops;
        for (int32_t k = 0; k < icons->StopCount(); ++k)
          stops.emplace_back(icons->Stops(k)->ValueType(), icons->Stops(k)->Value());
        // The loop below runs over the stops the rule has after this call and indexes the saved
        // ones, so the preset must not bring more stops than the rule had before.
        icons->SetPresetName(u"4Rating");
        for (int32_t k = 0; k < icons->StopCount(); ++k) {
          icons->Stops(k)->SetValueType(stops[static_cast<size_t>(k)].first);
          icons->Stops(k)->SetValue(stops[static_cast<size_t>(k)].second);
        }
      }
  }
  const std::string expected = DescribeRules(*sheet, false);
  EXPECT_EQ(DescribeRules(*Sheet(copy), false), expected);
  TdxSpreadSheet again;
  Load(again, Save(copy));
  EXPECT_EQ(DescribeRules(*Sheet(again), false), expected);

  // A book with later kinds only: a data bar and a two-colour scale write two CF12 records and
  // leave no CONDFMT behind, not even an empty one.
  TdxSpreadSheet bars;
  bars.ClearAll();
  auto* barSheet = dynamic_cast<TdxSpreadSheetTableView*>(bars.AddSheet(u"Bars"));
  barSheet->ConditionalFormatting().Add<DataBar>(TRect{0, 0, 0, 9});
  barSheet->ConditionalFormatting().Add<TwoColors>(TRect{0, 0, 0, 9});
  const std::vector<uint8_t> barFile = Save(bars);
  EXPECT_TRUE(RecordsOf(barFile, dxXLS::CONDFMT).empty());
  EXPECT_EQ(RecordsOf(barFile, dxXLS::CF12).size(), 2u);
}

TEST(TdxSpreadSheetXLSConditionalFormatting, TheReaderKeepsOnlyTheRulesItUnderstands) {
  TEngineInstalled engine;
  // Palette index 10 is red. The descriptions compared here do not show the fill; the number
  // format test below checks it.
  const std::vector<uint8_t> red = SolidFill(10);
  struct TCase {
    const char* Name;
    TCFRecordList Records;
    std::string Rules;
  };
  // An empty expected text means that the rule is dropped and the load still succeeds. The op
  // number in a description is not the file's code: code 5 shows as op2 and code 1 as op0. A cell
  // value rule without a second formula keeps the space before it, hence the blank at the end of
  // the first line. In the case of areas outside the grid, one area has its first row after its
  // last and the other starts at column 300 of 256.
  const TCase cases[] = {
      {"greater than",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(1, 5, red, Int(10))}},
       "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:A10] op2 =10 \n"},
      {"between with both formulas",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(1, 1, red, Int(1), Int(7))}},
       "TdxSpreadSheetConditionalFormattingRuleCellIs [A1:A10] op0 =1 =7\n"},
      {"operator past the last one",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(1, 9, red, Int(10))}},
       ""},
      {"operator zero",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(1, 0, red, Int(10))}},
       ""},
      {"unknown kind",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(3, 0, red, Int(10))}},
       ""},
      {"format of no rules",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}}, 0)}, {dxXLS::CF, CF(2, 0, red, Int(1))}},
       ""},
      {"rule without a format", {{dxXLS::CF, CF(2, 0, red, Int(1))}}, ""},
      {"areas outside the grid only",
       {{dxXLS::CONDFMT, CondFmt(1, {{5, 2, 0, 0}, {0, 0, 300, 300}})}, {dxXLS::CF, CF(2, 0, red, Int(1))}},
       ""},
      // One rule over all its areas, not one rule per area.
      {"several areas",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 4, 0, 0}, {2, 3, 2, 3}, {7, 7, 1, 1}})},
        {dxXLS::CF, CF(2, 0, red, Int(1))}},
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:A5;C3:D4;B8] =1\n"},
      // A second CF under one CONDFMT is beyond what one rule holds.
      {"two rules under one format",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}}, 2)},
        {dxXLS::CF, CF(2, 0, red, Int(1))},
        {dxXLS::CF, CF(2, 0, red, Int(2))}},
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:A10] =1\n"},
      {"inactive in its extension",
       {{dxXLS::CONDFMT, CondFmt(4, {{0, 9, 0, 0}})},
        {dxXLS::CF, CF(2, 0, red, Int(1))},
        {dxXLS::CFEX, CFEx(4, false)}},
       ""},
      {"stop if true in its extension",
       {{dxXLS::CONDFMT, CondFmt(4, {{0, 9, 0, 0}})},
        {dxXLS::CF, CF(2, 0, red, Int(1))},
        {dxXLS::CFEX, CFEx(4, true, true)}},
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:A10] stop =1\n"},
      {"extension of another id",
       {{dxXLS::CONDFMT, CondFmt(4, {{0, 9, 0, 0}})},
        {dxXLS::CF, CF(2, 0, red, Int(1))},
        {dxXLS::CFEX, CFEx(5, false)}},
       "TdxSpreadSheetConditionalFormattingRuleExpression [A1:A10] =1\n"},
      {"cut inside the formula",
       {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, Cut(CF(2, 0, red, Int(1)), 1)}},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string rules;
    // A refusal becomes part of the compared text, so a case that throws fails with its message
    // and the remaining cases still run.
    try {
      rules = LoadedRules({c.Records});
    } catch (const platform::Exception& e) {
      rules = "error: " + Utf8(e.Message());
    }
    EXPECT_EQ(rules, c.Rules);
  }
}

TEST(TdxSpreadSheetXLSConditionalFormatting, ANumberFormatBlockIsSkippedByItsOwnLength) {
  TEngineInstalled engine;
  // A user number format "0.0" (its size word counts itself), then the fill.
  TBytes format;
  // The flags announce a number block and a fill block. The word after them, 1 here and 0 below,
  // tells a format text from a built-in index, and so how many bytes lie before the fill.
  format.U32(0x02000000 | 0x20000000 | 0x00010000 | 0x00020000).U16(0x0001);
  // 2 for the size word and 6 for the text. A reader that left the size word out of its count
  // would be two bytes off at the fill.
  format.U16(2 + 6).Text16("0.0");
  format.U16(0).U16(10u << 7);
  // A built-in format is a two-byte index.
  TBytes builtIn;
  builtIn.U32(0x02000000 | 0x20000000 | 0x00010000 | 0x00020000).U16(0);
  // Taken for a size, this word would be 2560 and lead far past the end of the record.
  builtIn.U16(0x0A00);
  builtIn.U16(0).U16(12u << 7);
  // The two blocks use different palette entries, 10 for red and 12 for blue, so each case proves
  // that its own fill was found. The formula checked below lies behind the fill and shows that the
  // whole block was measured correctly.
  for (const auto& [block, color] : std::vector<std::pair<std::vector<uint8_t>, TColor>>{
           {format.Data, 0x0000FF}, {builtIn.Data, 0xFF0000}}) {
    TdxSpreadSheet book;
    Load(book, CompoundFile(SheetsStream(
                   {{{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})}, {dxXLS::CF, CF(1, 5, block, Int(10))}}})));
    const TdxSpreadSheetConditionalFormatting& rules = Sheet(book)->ConditionalFormatting();
    ASSERT_EQ(rules.RuleCount(), 1);
    auto* rule = dynamic_cast<CellIs*>(rules.GetRule(0));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(Utf8(rule->Expression()), "=10");
    EXPECT_EQ(rule->Style().Handle()->Brush()->BackgroundColor, color);
  }
}

TEST(TdxSpreadSheetXLSConditionalFormatting, ExtensionIdsCountWithinTheirOwnSheet) {
  TEngineInstalled engine;
  const std::vector<uint8_t> red = SolidFill(10);
  const TCFRecordList first = {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 0, 0}})},
                               {dxXLS::CF, CF(2, 0, red, Int(1))},
                               {dxXLS::CONDFMT, CondFmt(2, {{0, 9, 1, 1}})},
                               {dxXLS::CF, CF(2, 0, red, Int(2))}};
  // The second sheet's id 1 switches off its own rule, and its id 2 names no rule of its own.
  const TCFRecordList second = {{dxXLS::CONDFMT, CondFmt(1, {{0, 9, 2, 2}})},
                                {dxXLS::CF, CF(2, 0, red, Int(3))},
                                {dxXLS::CONDFMT, CondFmt(3, {{0, 9, 3, 3}})},
                                {dxXLS::CF, CF(2, 0, red, Int(4))},
                                {dxXLS::CFEX, CFEx(1, false)},
                                {dxXLS::CFEX, CFEx(2, false)}};
  // If ids were matched across the whole book, the second sheet's extensions for 1 and 2 would
  // switch off both of these rules.
  EXPECT_EQ(LoadedRules({first, second}, 0),
            "TdxSpreadSheetConditionalFormattingRuleExpression [A1:A10] =1\n"
            "TdxSpreadSheetConditionalFormattingRuleExpression [B1:B10] =2\n");
  // The rule on column C is switched off by id 1. The rule on column D has id 3, which no
  // extension names, so it stays active.
  EXPECT_EQ(LoadedRules({first, second}, 1),
            "TdxSpreadSheetConditionalFormattingRuleExpression [D1:D10] =4\n");
}

TEST(TdxSpreadSheetXLSConditionalFormatting, RelativeReferencesAreWrittenAsOffsetsFromTheAreasCorner) {
  TEngineInstalled engine;
  struct TCase {
    std::string Formula;
    TRect Area;
    std::vector<uint8_t> Tokens;
  };
  // A reference holds a row word and a column word, low byte first, with the relative marks in the
  // top two bits of the column word: 0x80 in its high byte for the row, 0x40 for the column.
  // Relative parts are signed offsets, so one row up is FF FF and two columns left is FE, while
  // absolute parts are plain indexes. $B1 seen from A2 thus gives row FF FF and column 01 80.
  const TCase cases[] = {
      // C4 seen from C4: no offset; the relative flags stay.
      {"=C4>$A$1", TRect{2, 3, 4, 5}, {0x4C, 0, 0, 0x00, 0xC0, 0x4C, 0, 0, 0, 0, 0x0D}},
      // A1 seen from C1: two columns to the left.
      {"=A1=0", TRect{2, 0, 2, 4}, {0x4C, 0, 0, 0xFE, 0xC0, 0x1E, 0, 0, 0x0B}},
      // One row up, its column absolute.
      {"=$B1>1", TRect{0, 1, 0, 1}, {0x4C, 0xFF, 0xFF, 0x01, 0x80, 0x1E, 1, 0, 0x0D}},
      // The area one row up from B2, through C2; SUM as a variable-argument call.
      {"=SUM(B1:C2)>0",
       TRect{1, 1, 1, 1},
       {0x2D, 0xFF, 0xFF, 0, 0, 0x00, 0xC0, 0x01, 0xC0, 0x42, 1, 4, 0, 0x1E, 0, 0, 0x0D}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Formula);
    TdxSpreadSheet book;
    book.ClearAll();
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
    auto* rule = sheet->ConditionalFormatting().Add<Expression>(c.Area);
    rule->SetExpression(platform::FromUtf8(c.Formula));
    rule->Style().Font().SetColor(0x0000FF);
    const std::vector<uint8_t> file = Save(book);
    const auto cfs = RecordsOf(file, dxXLS::CF);
    ASSERT_EQ(cfs.size(), 1u);
    const std::vector<uint8_t>& cf = cfs[0];
    // Asserted first, since the next check steps back from the record's end by this many bytes.
    ASSERT_EQ(WordOf(cf, 2), c.Tokens.size());
    // The single formula is the last thing in the record, so its tokens can be taken from the end
    // without knowing the size of the formatting block.
    EXPECT_EQ(std::vector<uint8_t>(cf.end() - static_cast<std::ptrdiff_t>(c.Tokens.size()), cf.end()),
              c.Tokens);
    TdxSpreadSheet copy;
    Load(copy, file);
    ASSERT_EQ(Sheet(copy)->ConditionalFormatting().RuleCount(), 1);
    // The reader has to add the offsets to the same corner again; the formula must match to the
    // letter, dollar signs included.
    EXPECT_EQ(Utf8(dynamic_cast<Expression*>(Sheet(copy)->ConditionalFormatting().GetRule(0))->Expression()),
              c.Formula);
  }
}

TEST(TdxSpreadSheetXLSConditionalFormatting, TheFormatFlagsNameOnlyWhatTheStyleChanges) {
  TEngineInstalled engine;
  using TStyle = TdxSpreadSheetCellStyle;
  struct TCase {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Change)(TStyle&);
    uint32_t Flags;
    size_t BlocksSize;
  };
  // The high bits say which blocks follow: 0x04000000 font, 0x10000000 border, 0x20000000 fill.
  // The low bits mark single properties as unchanged, so the left border case has the marks of the
  // other sides but not 0x0400, its own. The sizes are those of the blocks alone: 118 for font, 8
  // for border and 4 for fill, added up when two are present.
  const TCase cases[] = {
      {"font colour", [](TStyle& AStyle) { AStyle.Font().SetColor(0x0000FF); }, 0x04000000u, 118},
      {"bold",
       [](TStyle& AStyle) { AStyle.Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold}); },
       0x04000000u, 118},
      // The left side only: the other sides and both diagonals are marked unchanged.
      {"left border",
       [](TStyle& AStyle) {
         AStyle.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
       },
       0x10000000u | 0x0000C000u | 0x0800u | 0x1000u | 0x2000u, 8},
      // A fill colour: the pattern and the foreground colour stay as they are.
      {"fill colour", [](TStyle& AStyle) { AStyle.Brush().SetBackgroundColor(0x00FF00); },
       0x20000000u | 0x00010000u | 0x00020000u, 4},
      {"font and fill",
       [](TStyle& AStyle) {
         AStyle.Font().SetColor(0x0000FF);
         AStyle.Brush().SetBackgroundColor(0x00FF00);
       },
       0x04000000u | 0x20000000u | 0x00010000u | 0x00020000u, 118 + 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSpreadSheet book;
    book.ClearAll();
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Rules"));
    // A1, D5:F7 and B10. The last column of the bounds comes from the second area and the last row
    // from the third, so no single area gives the right answer.
    auto* rule = sheet->ConditionalFormatting().Add<Expression>(
        std::vector<TRect>{TRect{0, 0, 0, 0}, TRect{3, 4, 5, 6}, TRect{1, 9, 1, 9}});
    rule->SetExpression(u"=TRUE");
    c.Change(rule->Style());
    const std::vector<uint8_t> file = Save(book);
    const auto cfs = RecordsOf(file, dxXLS::CF);
    ASSERT_EQ(cfs.size(), 1u);
    EXPECT_EQ(CardinalOf(cfs[0], 6), c.Flags);
    // Header, flags, blocks and the one formula. With the flags checked above, a block written
    // without its flag would show up as extra bytes.
    EXPECT_EQ(cfs[0].size(), 6u + 6 + c.BlocksSize + WordOf(cfs[0], 2));
    // Three areas, and the bounds of all three: rows 1..10, columns A..F.
    const auto condFmts = RecordsOf(file, dxXLS::CONDFMT);
    ASSERT_EQ(condFmts.size(), 1u);
    EXPECT_EQ(WordOf(condFmts[0], 12), 3);
    EXPECT_EQ(std::vector<uint16_t>({WordOf(condFmts[0], 4), WordOf(condFmts[0], 6), WordOf(condFmts[0], 8),
                                     WordOf(condFmts[0], 10)}),
              std::vector<uint16_t>({0, 9, 0, 5}));
  }
}

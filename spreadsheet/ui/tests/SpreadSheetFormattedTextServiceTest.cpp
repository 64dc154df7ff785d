#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/FormattedText.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetFormattedTextService.h"

namespace {

using FT = TdxSpreadSheetFormattedText;

class TFormattedTextServiceTest : public ::testing::Test {
 protected:
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetCell* Cell(int32_t ARow, int32_t AColumn) { return Sheet().CreateCell(ARow, AColumn); }
  TdxSpreadSheetFonts& Fonts() { return Book.CellStyles().Fonts(); }
  TdxSpreadSheetFontHandle* Font(bool ABold, platform::FormattedTextScript AScript = {},
                                 const char16_t* AName = u"Calibri", uint32_t AColor = 0) {
    platform::FormattedTextCharacterProperties p;
    p.FontName = AName;
    p.Bold = ABold;
    p.Script = AScript;
    p.Color = AColor;
    return FT::CreateFontHandle(p, Fonts());
  }
  static TdxSpreadSheetFormattedSharedString* Rich(TdxSpreadSheetCell* ACell) {
    return dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell->AsSharedString());
  }
  void SetBold(TdxSpreadSheetCell* ACell) {
    TFontStyles style;
    style.Include(TFontStyle::fsBold);
    ACell->Style().Font().SetStyle(style);
  }

  TdxSpreadSheet Book;
  TdxSpreadSheetFormattedTextService Service;
};

TEST_F(TFormattedTextServiceTest, AWhollyBoldRtfLeavesAPlainStringAndABoldCellFont) {
  TdxSpreadSheetCell* cell = Cell(0, 0);
  Service.CommitEditValue(cell, u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22\\b Hello\\b0}");
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtString);
  EXPECT_EQ(Rich(cell), nullptr);
  EXPECT_EQ(cell->AsString(), u"Hello");
  EXPECT_TRUE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_FALSE(Service.IsFormattedTextValue(cell));
}

TEST_F(TFormattedTextServiceTest, OneBoldWordIsStoredAsRuns) {
  TdxSpreadSheetCell* cell = Cell(0, 0);
  const String rtf = u"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 one {\\b two} three}";
  EXPECT_TRUE(Service.IsFormattedEditValue(rtf));
  Service.CommitEditValue(cell, rtf);
  TdxSpreadSheetFormattedSharedString* rich = Rich(cell);
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Value(), u"one two three");
  ASSERT_EQ(rich->Runs().Count(), 3);
  EXPECT_EQ(rich->Runs().Items(0).StartIndex(), 1);
  EXPECT_EQ(rich->Runs().Items(1).StartIndex(), 5);
  EXPECT_EQ(rich->Runs().Items(2).StartIndex(), 8);
  EXPECT_FALSE(rich->Runs().Items(0).FontHandle()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(rich->Runs().Items(1).FontHandle()->Style.Contains(TFontStyle::fsBold));
  EXPECT_FALSE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_TRUE(Service.IsFormattedTextValue(cell));
}

TEST_F(TFormattedTextServiceTest, AFirstRunAfterTheFirstCharacterCountsAsFormatted) {
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> s(
      TdxSpreadSheetFormattedSharedString::CreateObject(u"abcd"));
  EXPECT_FALSE(FT::IsFormatted(*s));
  s->Runs().Add(1, Font(true));
  EXPECT_FALSE(FT::IsFormatted(*s));
  s->Runs().Items(0).SetStartIndex(3);
  EXPECT_TRUE(FT::IsFormatted(*s));
  s->Runs().Items(0).SetStartIndex(1);
  s->Runs().Add(3, Font(false));
  EXPECT_TRUE(FT::IsFormatted(*s));
}

TEST_F(TFormattedTextServiceTest, ReadingAsRtfAndWritingBackKeepsRunsFontsAndScripts) {
  TdxSpreadSheetCell* source = Cell(0, 0);
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> s(
      TdxSpreadSheetFormattedSharedString::CreateObject(u"H2O x2 red"));
  s->Runs().Add(1, Font(false));
  s->Runs().Add(2, Font(false, platform::FormattedTextScript::Subscript));
  s->Runs().Add(3, Font(true, {}, u"Arial"));
  s->Runs().Add(6, Font(false, platform::FormattedTextScript::Superscript));
  s->Runs().Add(7, Font(false, {}, u"Calibri", 0xFFFF0000));
  source->SetAsSharedString(Sheet().GetStringTable().Add(s.release()));
  ASSERT_TRUE(Service.IsFormattedTextValue(source));

  std::string rtf;
  ASSERT_TRUE(Service.GetAsRTF(source, rtf));
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  TdxSpreadSheetCell* target = Cell(1, 0);
  ASSERT_TRUE(Service.SetAsRTF(target, platform::FromUtf8(rtf))) << rtf;
  TdxSpreadSheetFormattedSharedString* a = Rich(source);
  TdxSpreadSheetFormattedSharedString* b = Rich(target);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Value(), a->Value());
  ASSERT_EQ(b->Runs().Count(), a->Runs().Count()) << rtf;
  for (int32_t i = 0; i < a->Runs().Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b->Runs().Items(i).StartIndex(), a->Runs().Items(i).StartIndex());
    const TdxSpreadSheetFontHandle& fa = *a->Runs().Items(i).FontHandle();
    const TdxSpreadSheetFontHandle& fb = *b->Runs().Items(i).FontHandle();
    EXPECT_EQ(fb.Name, fa.Name);
    EXPECT_EQ(fb.Size, fa.Size);
    EXPECT_EQ(fb.Style, fa.Style);
    EXPECT_EQ(fb.Script, fa.Script);
    EXPECT_EQ(fb.Color, fa.Color);
  }
  // Equal runs of equal fonts: the table holds the text once.
  EXPECT_EQ(a, b);
}

TEST_F(TFormattedTextServiceTest, APlainRunInABoldCellStaysPlain) {
  TdxSpreadSheetCell* cell = Cell(0, 0);
  SetBold(cell);
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> s(
      TdxSpreadSheetFormattedSharedString::CreateObject(u"plain bold"));
  s->Runs().Add(1, Font(false));
  s->Runs().Add(7, Font(true));
  cell->SetAsSharedString(Sheet().GetStringTable().Add(s.release()));

  platform::FormattedText text;
  FT::ToFormattedText(text, *Rich(cell), *cell->StyleHandle()->Font());
  ASSERT_EQ(text.Runs.size(), 2u);
  EXPECT_FALSE(text.Runs[0].Properties.Bold);
  EXPECT_TRUE(text.Runs[1].Properties.Bold);

  std::string rtf;
  ASSERT_TRUE(Service.GetAsRTF(cell, rtf));
  TdxSpreadSheetCell* target = Cell(1, 0);
  SetBold(target);
  ASSERT_TRUE(Service.SetAsRTF(target, platform::FromUtf8(rtf)));
  ASSERT_EQ(Rich(target)->Runs().Count(), 2);
  EXPECT_FALSE(Rich(target)->Runs().Items(0).FontHandle()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(Rich(target)->Runs().Items(1).FontHandle()->Style.Contains(TFontStyle::fsBold));
}

TEST_F(TFormattedTextServiceTest, PlainCellsAndEmptyPlacesAreNoRtf) {
  std::string rtf = "unchanged";
  EXPECT_FALSE(Service.GetAsRTF(nullptr, rtf));
  TdxSpreadSheetCell* cell = Cell(0, 0);
  EXPECT_FALSE(Service.GetAsRTF(cell, rtf));
  cell->SetAsString(u"plain");
  EXPECT_FALSE(Service.GetAsRTF(cell, rtf));
  EXPECT_EQ(rtf, "unchanged");
  EXPECT_FALSE(Service.SetAsRTF(cell, u"not rtf"));
  EXPECT_FALSE(Service.IsFormattedEditValue(u"not rtf"));
  EXPECT_EQ(cell->AsString(), u"plain");
  EXPECT_TRUE(Service.IsRTFSupported());
}

TEST(TdxSpreadSheetFormattedTextService, VerticalAlignmentMovesTheTextDown) {
  using Y = platform::CanvasTextAlignY;
  const TRect r{10, 100, 200, 145};
  const TSize size{50, 20};
  EXPECT_EQ(TdxSpreadSheetFormattedTextService::PlaceTextBounds(r, size, Y::Center),
            (TRect{10, 112, 60, 132}));
  EXPECT_EQ(TdxSpreadSheetFormattedTextService::PlaceTextBounds(r, size, Y::Bottom),
            (TRect{10, 125, 60, 145}));
  EXPECT_EQ(TdxSpreadSheetFormattedTextService::PlaceTextBounds(r, size, Y::Top), (TRect{10, 100, 60, 120}));
}

TEST(TdxSpreadSheetFormattedText, NormalizeFillsGapsAndJoinsEqualNeighbours) {
  platform::FormattedTextCharacterProperties plain;
  platform::FormattedTextCharacterProperties bold;
  bold.Bold = true;
  platform::FormattedText text;
  text.Text = u"abcdefgh";
  text.Runs = {{2, 2, bold}, {4, 1, bold}, {6, 10, plain}};
  text.Normalize(plain);
  ASSERT_EQ(text.Runs.size(), 3u);
  EXPECT_EQ(text.Runs[0], (platform::FormattedTextRun{0, 2, plain}));
  EXPECT_EQ(text.Runs[1], (platform::FormattedTextRun{2, 3, bold}));
  EXPECT_EQ(text.Runs[2], (platform::FormattedTextRun{5, 3, plain}));
  EXPECT_TRUE(text.HasFormatting(plain));
  EXPECT_FALSE(text.HasFormatting(bold) && text.Runs.size() == 1);
}

}  // namespace

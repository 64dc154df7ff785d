#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"

namespace {

// A value facade over a font handle that it holds itself, as a text box font does.
class TTestFontFacade : public TdxSpreadSheetFont {
 public:
  using TdxSpreadSheetFont::TdxSpreadSheetFont;
  int32_t ChangedCount = 0;

 protected:
  void Changed() override { ++ChangedCount; }
};

class TTestDataFormat : public TdxSpreadSheetCustomDataFormat {
 public:
  explicit TTestDataFormat(TdxSpreadSheetFormats* AFormats) : TdxSpreadSheetCustomDataFormat(AFormats) {
    SetHandle(AFormats->DefaultFormat());
  }
  ~TTestDataFormat() override {
    ReplaceSharedHandle(FHandle, static_cast<TdxSpreadSheetFormatHandle*>(nullptr));
  }
  TdxSpreadSheetFormatHandle* GetHandle() const override { return FHandle; }
  void SetHandle(TdxSpreadSheetFormatHandle* AValue) override { ReplaceSharedHandle(FHandle, AValue); }

 private:
  TdxSpreadSheetFormatHandle* FHandle = nullptr;
};

}  // namespace

TEST(TdxSpreadSheetFontHandle, SettingTheSameSizeCreatesNoHandle) {
  TdxSpreadSheetCellStyles styles;
  TTestFontFacade font(&styles.Fonts());
  TdxSpreadSheetFontHandle* before = font.Handle();
  const int32_t fonts = styles.Fonts().ItemCount();
  font.SetSize(11);
  EXPECT_EQ(font.Handle(), before);
  EXPECT_EQ(styles.Fonts().ItemCount(), fonts);
  EXPECT_EQ(font.ChangedCount, 0);

  font.SetSize(14);
  EXPECT_NE(font.Handle(), before);
  EXPECT_EQ(font.Size(), 14);
  EXPECT_EQ(font.ChangedCount, 1);
  EXPECT_EQ(font.Height(), -19);  // -MulDiv(14, 96, 72)
  // Pixels to points rounds halves to the even neighbour: -6 px is 4.5 pt, -14 px 10.5 pt.
  for (auto [pixels, points] :
       {std::pair{-6, 4}, std::pair{-14, 10}, std::pair{-10, 8}, std::pair{-16, 12}}) {
    font.SetHeight(pixels);
    EXPECT_EQ(font.Size(), points) << pixels;
  }
  font.SetSize(11);
  EXPECT_EQ(font.Handle(), before) << "an equal font comes back as the existing handle";
  EXPECT_TRUE(font.IsDefault());
}

TEST(TdxSpreadSheetFontHandle, NamesDifferingInCaseCompareEqualButHashApart) {
  TdxSpreadSheetCellStyles styles;
  TdxSpreadSheetFontHandle* a = styles.Fonts().CreateFont();
  TdxSpreadSheetFontHandle* b = styles.Fonts().CreateFont();
  a->Name = u"Arial";
  b->Name = u"ARIAL";
  EXPECT_TRUE(a->IsEqual(b));
  TdxSpreadSheetFontHandle* sharedA = styles.Fonts().AddFont(a);
  TdxSpreadSheetFontHandle* sharedB = styles.Fonts().AddFont(b);
  EXPECT_NE(sharedA, sharedB);
}

TEST(TdxSpreadSheetFormats, FormatCodeSelectsBuiltInHandlesByExactCode) {
  TdxSpreadSheetCellStyles styles;
  TTestDataFormat format(&styles.Formats());
  format.SetFormatCode(u"0.00");
  EXPECT_EQ(format.FormatCodeID(), 2);
  EXPECT_EQ(format.GetHandle(), styles.Formats().PredefinedFormats().GetFormatHandleByID(2));
  EXPECT_FALSE(styles.Formats().IsCustom(format.GetHandle()));

  format.SetFormatCode(u"General");  // the built-in code is "GENERAL"
  EXPECT_EQ(format.FormatCodeID(), -1);
  EXPECT_TRUE(styles.Formats().IsCustom(format.GetHandle()));
}

TEST(TdxSpreadSheetFormats, UnknownFormatCodeIDIsRefusedAndNothingChanges) {
  TdxSpreadSheetCellStyles styles;
  TTestDataFormat format(&styles.Formats());
  format.SetFormatCodeID(4);
  TdxSpreadSheetFormatHandle* before = format.GetHandle();
  for (int32_t bad : {30, 23, 36, 50, -1}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(format.SetFormatCodeID(bad), EdxSpreadSheetError,
                         u"The \"" + platform::IntToStr(bad) + u"\" format code ID is invalid");
    EXPECT_EQ(format.GetHandle(), before);
  }
}

TEST(TdxSpreadSheetFormats, BuiltInTableHasItsIdsInOrderAndCurrencyCodesAreCustom) {
  TdxSpreadSheetCellStyles styles;
  TdxSpreadSheetPredefinedFormats& list = styles.Formats().PredefinedFormats();
  ASSERT_EQ(list.Count(), 36);
  const int32_t order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  41, 42, 43, 44, 9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 21, 22, 37, 38, 39, 40, 45, 46, 47, 48, 49};
  for (int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Items(i)->FormatCodeID(), order[i]) << i;
  EXPECT_EQ(list.GetFormatHandleByID(14)->FormatCode(), u"m/d/yy");
  EXPECT_EQ(list.GetFormatHandleByID(13)->FormatCode(), u"# ?\?/?\?");
  EXPECT_EQ(list.GetFormatHandleByID(49)->FormatCode(), u"@");
  for (int32_t id : {5, 6, 7, 8, 41, 42, 43, 44})
    EXPECT_TRUE(styles.Formats().IsCustom(list.GetFormatHandleByID(id))) << id;
  EXPECT_EQ(list.GetFormatHandleByID(6)->FormatCode().find(u"[Red]") != String::npos, true);
  EXPECT_EQ(styles.Formats().DefaultFormat(), list.Items(0));
}

TEST(TdxSpreadSheetFormats, StoredBuiltInCodeResolvesToTheBuiltInHandle) {
  TdxSpreadSheetCellStyles styles;
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  writer.WriteWideString(u"0.00");
  writer.WriteInteger(2);
  stream.SetPosition(0);
  TcxReader reader(stream);
  EXPECT_EQ(styles.Formats().CreateFromStream(reader),
            styles.Formats().PredefinedFormats().GetFormatHandleByID(2));
}

TEST(TdxSpreadSheetCellStyles, StyleEqualToDefaultComesBackAsTheDefault) {
  TdxSpreadSheetCellStyles styles;
  TdxSpreadSheetCellStyleHandle* fresh = styles.CreateStyle();
  EXPECT_EQ(styles.AddStyle(fresh), styles.DefaultStyle());
  EXPECT_EQ(styles.ItemCount(), 0) << "the default style lives outside the buckets";

  TdxSpreadSheetCellStyleHandle* wrapped = styles.CreateStyle();
  wrapped->SetStates({TdxSpreadSheetCellState::csLocked, TdxSpreadSheetCellState::csWordWrap});
  TdxSpreadSheetCellStyleHandle* shared = styles.AddStyle(wrapped);
  EXPECT_NE(shared, styles.DefaultStyle());
  TdxSpreadSheetCellStyleHandle* again = styles.CreateStyle();
  again->SetStates({TdxSpreadSheetCellState::csLocked, TdxSpreadSheetCellState::csWordWrap});
  EXPECT_EQ(styles.AddStyle(again), shared);
}

TEST(TdxSpreadSheetCellStyleHandle, IndentIsClampedToItsRange) {
  TdxSpreadSheetCellStyleHandle handle;
  const std::pair<int32_t, int32_t> cases[] = {{300, 250}, {-5, 0}, {250, 250}, {7, 7}};
  for (auto [given, stored] : cases) {
    handle.SetAlignHorzIndent(given);
    EXPECT_EQ(handle.AlignHorzIndent(), stored) << given;
  }
}

TEST(TdxSpreadSheetCellStyles, ReferencesFreeAHandleWithItsLastHolder) {
  TdxSpreadSheetCellStyles styles;
  TdxSpreadSheetCellStyleHandle* style = styles.CreateStyle();
  style->SetRotation(45);
  style = styles.AddStyle(style);
  style->AddRef();
  style->AddRef();
  EXPECT_EQ(styles.Count(), 3) << "the default style's reference and two more";
  style->Release();
  EXPECT_EQ(styles.ItemCount(), 1);
  style->Release();
  EXPECT_EQ(styles.ItemCount(), 0);
  EXPECT_EQ(styles.Count(), 1);
}

TEST(TdxSpreadSheetCellStyles, StyleRecordRoundTripsAndOldFontsHaveNoScript) {
  TdxSpreadSheetCellStyles source;
  TdxSpreadSheetFontHandle* font = source.Fonts().CreateFont();
  font->Name = u"Cambria";
  font->Size = 13;
  font->Script = TdxSpreadSheetFontScript::fsSuperscript;
  font->Style = {TFontStyle::fsBold, TFontStyle::fsUnderline};
  TdxSpreadSheetCellStyleHandle* style = source.CreateStyle(source.Fonts().AddFont(font));
  style->SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
  style->SetAlignHorzIndent(3);
  style->SetStates({TdxSpreadSheetCellState::csHidden});
  style = source.AddStyle(style);

  for (int32_t version : {13, 9}) {
    SCOPED_TRACE(version);
    platform::MemoryStream stream;
    TcxWriter writer(stream, version);
    TdxSpreadSheetCellStyles::SaveStyleToStream(*style, writer);
    stream.SetPosition(0);
    TdxSpreadSheetCellStyles target;
    TcxReader reader(stream, version);
    TdxSpreadSheetCellStyleHandle* read = target.CreateStyleFromStream(reader);
    EXPECT_EQ(read->Font()->Name, u"Cambria");
    EXPECT_EQ(read->Font()->Size, 13);
    EXPECT_TRUE(read->Font()->Style == font->Style);
    EXPECT_EQ(read->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
    EXPECT_EQ(read->AlignHorzIndent(), 3);
    EXPECT_TRUE(read->States() == TdxSpreadSheetCellStates{TdxSpreadSheetCellState::csHidden});
    // Streams of version 9 and older carry no script.
    EXPECT_EQ(read->Font()->Script,
              version > 9 ? TdxSpreadSheetFontScript::fsSuperscript : TdxSpreadSheetFontScript::fsNone);
  }
}

TEST(TdxSpreadSheetCellStyles, OutOfRangeValuesFromAStreamAreBroughtIntoRange) {
  TdxSpreadSheetCellStyles source;
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  TdxSpreadSheetCellStyles::SaveStyleToStream(*source.DefaultStyle(), writer);
  std::vector<uint8_t> bytes = stream.Data();
  // The style's own part ends with: AlignHorz, AlignVert, indent (4 bytes), rotation (4), states.
  const size_t own = bytes.size() - 11;
  bytes[own] = 200;                              // no such horizontal alignment
  bytes[own + 2] = 0xFF, bytes[own + 5] = 0x7F;  // indent 0x7F0000FF
  platform::MemoryStream hostile(bytes);
  TdxSpreadSheetCellStyles target;
  TcxReader reader(hostile);
  TdxSpreadSheetCellStyleHandle* style = target.CreateStyleFromStream(reader);
  EXPECT_EQ(style->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahDistributed);
  EXPECT_EQ(style->AlignHorzIndent(), 250);
}

TEST(TdxSpreadSheetCellStyles, TruncatedStyleRecordRaisesAndAddsNoStyle) {
  TdxSpreadSheetCellStyles source;
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  TdxSpreadSheetCellStyles::SaveStyleToStream(*source.DefaultStyle(), writer);
  std::vector<uint8_t> bytes = stream.Data();
  bytes.resize(bytes.size() - 3);
  platform::MemoryStream cut(bytes);
  TdxSpreadSheetCellStyles target;
  TcxReader reader(cut);
  EXPECT_THROW(target.CreateStyleFromStream(reader), platform::IOException);
  EXPECT_EQ(target.ItemCount(), 0);
}

TEST(TdxSpreadSheetCellStyles, AddCloneBringsAStyleOfAnotherWorkbook) {
  TdxSpreadSheetCellStyles a, b;
  TdxSpreadSheetBrushHandle* brush = a.Brushes().CreateBrush();
  brush->BackgroundColor = 0x0000FF;
  TdxSpreadSheetCellStyleHandle* style =
      a.AddStyle(a.CreateStyle(nullptr, nullptr, nullptr, a.Brushes().AddBrush(brush)));
  TdxSpreadSheetCellStyleHandle* clone = b.AddClone(style);
  EXPECT_EQ(clone->Brush()->BackgroundColor, 0x0000FF);
  EXPECT_EQ(clone->Brush()->Owner(), &b.Brushes());
  EXPECT_EQ(b.AddClone(b.DefaultStyle()), b.DefaultStyle());
}

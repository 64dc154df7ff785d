#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/SelectionLayoutBuilder.h"

namespace {

// "Short first" (11 characters, its mark at 11), then a paragraph that wraps over several rows.
class SelectionLayoutBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  void SetUp() override {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Short first\\par ";
    for (int i = 0; i < 40; ++i) rtf += "wrapping words ";
    rtf += "\\par}";
    Model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*Model);
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    ASSERT_TRUE(LoadDocument(*Model, stream, TdxRichEditDocumentFormat::Rtf));
    Model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    TdxBrickDocumentPrinter printer(Model.get());
    printer.Format();
    Printed = printer.TakeDocumentLayout();
    ASSERT_NE(Printed, nullptr);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get());
  }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  TdxPage& Page() { return *Printed->Layout->Pages()[0]; }
  const TdxRowCollection& Rows() { return Page().Areas()[0]->Columns()[0]->Rows(); }
  int32_t RowStart(int32_t ARow) {
    return Rows()[ARow]->GetFirstPosition(Model->MainPieceTable()).LogPosition();
  }
  TRect CharacterAt(int32_t ALogPosition) {
    TdxDocumentLayoutPosition position(Printed->Layout.get(), ALogPosition, Model->MainPieceTable());
    EXPECT_TRUE(position.Update(Printed->Layout->Pages(), TdxLayoutDetailsLevel::Character));
    return position.Character() ? position.Character()->Bounds() : TRect{};
  }
  // The kinds of the page's items, in order: 'r' a row part, 'E' an entire row.
  std::string Kinds() {
    std::unique_ptr<TdxSelectionLayoutItemList> items = Builder->GetPageSelection(Page());
    std::string kinds;
    for (int32_t i = 0; items && i < items->Count(); ++i) {
      IdxSelectionLayoutItem* item = items->GetItem(i).get();
      kinds += dynamic_cast<TdxEntireRowSelectionLayout*>(item) ? 'E'
               : dynamic_cast<TdxRowSelectionLayout*>(item)     ? 'r'
                                                                : '?';
    }
    return kinds;
  }
  TRect ItemBounds(int32_t AIndex) {
    std::unique_ptr<TdxSelectionLayoutItemList> items = Builder->GetPageSelection(Page());
    return static_cast<TdxRowSelectionLayoutBase&>(*items->GetItem(AIndex)).Bounds();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
};

TEST_F(SelectionLayoutBuilderTest, NothingIsAskedBeforeTheFirstUpdate) {
  EXPECT_THROW(Builder->GetPageSelection(Page()), EdxRichEditException);
}

TEST_F(SelectionLayoutBuilderTest, ACaretMakesNoItems) {
  Selection().SetInterval(3, 3);
  Builder->Update();
  ASSERT_EQ(Builder->DocumentSelectionLayoutCount(), 1);
  EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
  EXPECT_EQ(Builder->GetPageSelection(Page()), nullptr);
  EXPECT_FALSE(Builder->HitTest(3));
}

TEST_F(SelectionLayoutBuilderTest, ThreeRowsGiveARowAnEntireRowAndARow) {
  ASSERT_GE(Rows().Count(), 4);
  const int32_t start = RowStart(1) + 3;
  const int32_t end = RowStart(3) + 4;
  Selection().SetInterval(start, end);
  Builder->Update();
  EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
  EXPECT_EQ(Kinds(), "rEr");
  EXPECT_EQ(ItemBounds(0).Left, CharacterAt(start).Left);
  EXPECT_EQ(ItemBounds(0).Top, Rows()[1]->Bounds().Top);
  EXPECT_EQ(ItemBounds(1).Top, Rows()[2]->Bounds().Top);
  EXPECT_EQ(ItemBounds(1).Left, Rows()[2]->Boxes().First()->Bounds().Left);
  EXPECT_EQ(ItemBounds(2).Left, CharacterAt(RowStart(3)).Left);
  EXPECT_EQ(ItemBounds(2).Right, CharacterAt(end - 1).Right);
  EXPECT_TRUE(Builder->HitTest(start));
  EXPECT_TRUE(Builder->HitTest(end - 1));
  EXPECT_FALSE(Builder->HitTest(end));
  // Backward, the same rows.
  Builder->Invalidate();
  Selection().SetInterval(end, start);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rEr");
}

TEST_F(SelectionLayoutBuilderTest, AcrossAParagraphMarkEachParagraphHasItsRow) {
  Selection().SetInterval(2, 15);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rr");
  // The first runs to its paragraph mark, the second from its paragraph's start.
  EXPECT_EQ(ItemBounds(0).Left, CharacterAt(2).Left);
  EXPECT_EQ(ItemBounds(0).Right, CharacterAt(11).Right);
  EXPECT_EQ(ItemBounds(1).Left, CharacterAt(12).Left);
  EXPECT_EQ(ItemBounds(1).Right, CharacterAt(14).Right);
}

TEST_F(SelectionLayoutBuilderTest, AnUpdatedLayoutIsKeptUntilInvalidated) {
  Selection().SetInterval(2, 5);
  Builder->Update();
  EXPECT_EQ(Kinds(), "r");
  Selection().SetInterval(2, 15);
  Builder->Update();  // still the old one
  EXPECT_EQ(Kinds(), "r");
  Builder->Invalidate();
  EXPECT_THROW(Builder->GetPageSelection(Page()), EdxRichEditException);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rr");
}

TEST_F(SelectionLayoutBuilderTest, UnformattedPagesLeaveTheLayoutToBeBuiltAgain) {
  TdxDocumentLayout empty(Model.get(), nullptr);
  TdxSelectionLayoutBuilder builder(&empty, Model.get());
  Selection().SetInterval(2, 15);
  builder.Update();
  ASSERT_EQ(builder.DocumentSelectionLayoutCount(), 1);
  // Nothing could be resolved: no row, so no item.
  EXPECT_EQ(builder.GetPageSelection(Page()), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Clipboard.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SelectivePaste.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

using Option = TdxSpreadSheetClipboardPasteOption;
using Options = TdxSpreadSheetClipboardPasteOptions;
using Helper = TdxSpreadSheetTableViewClipboardHelper;

class SelectivePasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Helper::SetClipboard(&Clipboard);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override { Helper::SetClipboard(nullptr); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Select(const TRect& AArea, bool AAdd = false) {
    if (!AAdd) Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, AAdd);
  }
  void CopyBlock() {
    Sheet().CreateCell(0, 0)->SetAsFloat(1);
    Sheet().CreateCell(0, 1)->SetText(u"=A1+1", true);
    Sheet().CreateCell(1, 0)->SetAsFloat(3);
    Sheet().CreateCell(1, 1)->SetAsFloat(4);
    Select(cxRect(0, 0, 1, 1));
    Helper::Copy(&Sheet());
  }
  std::string Describe() {
    std::string result;
    Sheet().ForEachCell([&](TdxSpreadSheetCell* ACell) {
      if (!ACell->IsEmpty())
        result += std::to_string(ACell->RowIndex()) + "," + std::to_string(ACell->ColumnIndex()) + "=" +
                  platform::ToUtf8(ACell->DisplayText()) + (ACell->IsFormula() ? "f" : "") + "\n";
    });
    return result;
  }

  struct TEngine {
    TEngine() { dxSpreadSheetFormulaEngineInitialize(); }
  } Engine;
  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
};

TEST_F(SelectivePasteTest, TheControlsMakeTheOptionSetAndEnableEachOther) {
  CopyBlock();
  TdxSpreadSheetPasteSpecialDialogState state;
  state.Setup(&Book);
  ASSERT_TRUE(state.OptionsGroupVisible());
  // Styles stand for number formats too: the paste adds them.
  EXPECT_EQ(state.GetPasteOptions(),
            (Options{Option::cpoValues, Option::cpoFormulas, Option::cpoComments, Option::cpoStyles}));
  EXPECT_TRUE(state.OkEnabled());

  state.Values = false;  // formulas go with values, checked or not
  EXPECT_FALSE(state.FormulasEnabled());
  EXPECT_FALSE(state.GetPasteOptions().Contains(Option::cpoFormulas));
  EXPECT_FALSE(state.GetPasteOptions().Contains(Option::cpoValues));

  state.Values = true;
  state.StylesAll = false;
  EXPECT_TRUE(state.GetPasteOptions().Contains(Option::cpoNumberFormatting));
  EXPECT_FALSE(state.GetPasteOptions().Contains(Option::cpoStyles));
  state.Styles = false;
  EXPECT_FALSE(state.StyleKindEnabled());
  EXPECT_FALSE(state.GetPasteOptions().Contains(Option::cpoNumberFormatting));

  // Skip blanks alone pastes nothing: OK is disabled.
  state.Values = state.Formulas = state.Comments = state.Styles = state.ColumnWidths = false;
  state.SkipBlanks = true;
  EXPECT_EQ(state.GetPasteOptions(), Options{Option::cpoSkipBlanks});
  EXPECT_FALSE(state.OkEnabled());
  state.ColumnWidths = true;
  EXPECT_TRUE(state.OkEnabled());
}

TEST_F(SelectivePasteTest, NativeDataOffersTheNativeFormatsAndTextOffersTheFormatsList) {
  CopyBlock();
  TdxSpreadSheetPasteSpecialDialogState state;
  state.Setup(&Book);
  ASSERT_EQ(state.Formats().size(), 2u);
  EXPECT_EQ(state.Formats()[0].Format->GetFormatID(), "DXSpreadSheet");
  EXPECT_EQ(state.Formats()[1].Format->GetFormatID(), "XML Spreadsheet");
  EXPECT_EQ(state.SelectedFormatIndex(), 0);

  Clipboard.SetText(u"7\t8");
  state.Setup(&Book);
  EXPECT_TRUE(state.FormatsGroupVisible());
  EXPECT_FALSE(state.OptionsGroupVisible());
  ASSERT_EQ(state.Formats().size(), 1u);
  EXPECT_EQ(state.Formats()[0].Format->GetFormatID(), "text/plain");
  state.Values = false;  // hidden controls do not count
  state.SkipBlanks = true;
  EXPECT_EQ(state.GetPasteOptions(), dxSpreadSheetDefaultPasteOptions());
  Select(cxRect(3, 3, 3, 3));
  state.Paste();
  EXPECT_EQ(Sheet().GetCell(3, 4)->AsFloat(), 8.0);

  Clipboard.SetData("application/x-unknown", {1});
  state.Setup(&Book);
  EXPECT_TRUE(state.Formats().empty());
  EXPECT_FALSE(state.OkEnabled());
}

TEST_F(SelectivePasteTest, ValuesOnlyPasteIsOneUndoStep) {
  CopyBlock();
  const std::string before = Describe();
  TdxSpreadSheetPasteSpecialDialogState state;
  state.Setup(&Book);
  state.Formulas = false;
  state.Styles = false;
  Book.History().Clear();
  Select(cxRect(5, 5, 5, 5));
  state.Paste();
  ASSERT_NE(Sheet().GetCell(5, 6), nullptr);
  EXPECT_FALSE(Sheet().GetCell(5, 6)->IsFormula());
  EXPECT_EQ(Sheet().GetCell(5, 6)->AsFloat(), 2.0);
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Describe(), before);
}

TEST_F(SelectivePasteTest, ATargetThatDoesNotFitRaisesTheSizeErrorAndChangesNothing) {
  CopyBlock();
  const std::string before = Describe();
  TdxSpreadSheetPasteSpecialDialogState state;
  state.Setup(&Book);
  // Two 3 x 3 areas: neither is a multiple of the 2 x 2 block.
  Select(cxRect(4, 4, 6, 6));
  Select(cxRect(8, 8, 10, 10), true);
  EXPECT_THROW(
      {
        try {
          state.Paste();
        } catch (const EdxSpreadSheetError& e) {
          EXPECT_EQ(platform::FromUtf8(e.what()), platform::GetResourceString(sdxErrorInvalidPasteArea));
          throw;
        }
      },
      EdxSpreadSheetError);
  EXPECT_EQ(Describe(), before);
}

}  // namespace

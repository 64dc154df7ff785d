#include <gtest/gtest.h>

#include <memory>

#include "platform/core/TextTable.h"
#include "platform/graphics/Font.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetFormulaGalleryActions.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

namespace {

class TFormulaGalleryEditor : public IdxSpreadSheetInplaceEditor {
 public:
  String EditorText() const override { return Text; }
  void SetEditorText(const String& AText) override {
    Text = AText;
    Caret = static_cast<int32_t>(AText.size());
  }
  void ShowEditor(const TRect&) override { ++Shown; }
  void HideEditor() override {}
  int32_t CaretPosition() const override { return Caret; }
  void SetCaretPosition(int32_t APosition) override { Caret = APosition; }
  String Text;
  int32_t Caret = 0;
  int Shown = 0;
};

struct TFormulaGalleryItems : IdxActionGalleryInfo {
  void AddItem(const TdxActionGalleryItem& AItem) override { Items.push_back(AItem); }
  std::vector<TdxActionGalleryItem> Items;
};

class TFormulaGalleriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApplication();
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
    Control = std::make_unique<TdxSpreadSheetControl>(Book);
    Control->SetBounds({0, 0, 640, 400});
  }
  void TearDown() override {
    Editing().SetEditor(nullptr);
    Control.reset();
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetTableViewEditingController& Editing() {
    return Control->TableViewController().EditingController();
  }
  void Select(const TRect& AArea, int32_t AColumn, int32_t ARow) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AColumn, ARow);
  }
  String Formula(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCellData(ARow, AColumn);
    return cell != nullptr && cell->IsFormula() ? cell->AsFormula()->AsText() : String(u"<none>");
  }
  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetControl> Control;
  TdxSpreadSheetActionTarget Target{Book};
};

TEST_F(TFormulaGalleriesTest, AutoSumSumOverAColumnIsOneUndoStep) {
  for (int32_t row = 1; row <= 4; ++row) Sheet().CreateCell(row, 1)->SetAsFloat(row);  // B2:B5
  Select({1, 1, 1, 4}, 1, 1);
  Book.History().Clear();
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheetAutoSumGallery gallery;
  EXPECT_EQ(gallery.Caption(), String(u"АвтоСумма"));
  TFormulaGalleryItems items;
  gallery.PopulateGallery(items);
  ASSERT_EQ(items.Items.size(), 5u);
  EXPECT_EQ(items.Items[0].Caption, String(u"Сумма"));
  EXPECT_FALSE(items.Items[0].Description.empty());
  EXPECT_EQ(items.Items[2].Caption, String(u"Число"));
  gallery.Update(&Target);
  gallery.ApplyGalleryValue(items.Items[0].Value);
  EXPECT_EQ(Formula(5, 1), String(u"=SUM(B2:B5)"));
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Formula(5, 1), String(u"<none>"));
  // Other items and values that name none.
  gallery.ApplyGalleryValue(platform::Variant(3));
  EXPECT_EQ(Formula(5, 1), String(u"=MAX(B2:B5)"));
  for (const platform::Variant& bad :
       {platform::Variant(5), platform::Variant(-1), platform::Variant(u"SUM")}) {
    gallery.ApplyGalleryValue(bad);
    EXPECT_EQ(Book.History().UndoActionCount(), 1);
  }
}

// Under the Russian interface the function goes in with the name the workbook takes: the Russian
// one where its locale is Russian, the built-in one under an English locale.
TEST_F(TFormulaGalleriesTest, AutoSumWritesTheNameTheWorkbookTakes) {
  TFormulaGalleryEditor editor;
  Editing().SetEditor(&editor);
  for (int32_t row = 1; row <= 4; ++row) Sheet().CreateCell(row, 1)->SetAsFloat(row);  // B2:B5
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  struct TCase {
    uint32_t Locale;
    const Char* Sum;
    const Char* Inserted;
  };
  for (const TCase& c :
       {TCase{1049, u"=СУММ(B2:B5)", u"=1+МАКС()"}, TCase{1033, u"=SUM(B2:B5)", u"=1+MAX()"}}) {
    SCOPED_TRACE(c.Locale);
    Book.FormatSettings().SetLocaleID(c.Locale);
    Select({1, 1, 1, 4}, 1, 1);
    TdxSpreadSheetAutoSumGallery gallery;
    gallery.Update(&Target);
    gallery.ApplyGalleryValue(platform::Variant(0));
    EXPECT_EQ(platform::ToUtf8(Formula(5, 1)), platform::ToUtf8(c.Sum));
    EXPECT_EQ(Sheet().GetCellData(5, 1)->AsFormula()->Value().ToDouble(), 10);
    Book.History().Undo();
    Select({8, 8, 8, 8}, 8, 8);
    Editing().ShowEdit();
    editor.Text = u"=1";
    editor.Caret = 2;
    gallery.ApplyGalleryValue(platform::Variant(3));
    EXPECT_EQ(platform::ToUtf8(editor.Text), platform::ToUtf8(c.Inserted));
    Editing().HideEdit(false);
  }
}

// AutoSum from the one cell under a column of numbers (or right of a row of them) opens the editor
// with the sum over them proposed, the caret before its closing bracket; Enter writes it. Where no
// number is next to the cell the brackets stay empty.
TEST_F(TFormulaGalleriesTest, AutoSumFromOneCellProposesTheNumbersAboveOrToTheLeft) {
  TFormulaGalleryEditor editor;
  Editing().SetEditor(&editor);
  Sheet().CreateCell(0, 1)->SetAsString(u"Сумма");  // B1: a header the proposal stops at
  for (int32_t row = 1; row <= 4; ++row) Sheet().CreateCell(row, 1)->SetAsFloat(row);  // B2:B5
  for (int32_t column = 3; column <= 5; ++column)
    Sheet().CreateCell(9, column)->SetAsFloat(column);  // D10:F10
  Sheet().CreateCell(9, 2)->SetAsString(u"Итог");       // C10
  struct TCase {
    int32_t Row, Column;
    const Char* Proposed;
  };
  for (const TCase& c : {TCase{5, 1, u"=SUM(B2:B5)"}, TCase{9, 6, u"=SUM(D10:F10)"}, TCase{2, 1, u"=SUM(B2)"},
                         TCase{12, 12, u"=SUM()"}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Proposed));
    Select({c.Column, c.Row, c.Column, c.Row}, c.Column, c.Row);
    TdxSpreadSheetAutoSumGallery gallery;
    gallery.Update(&Target);
    gallery.ApplyGalleryValue(platform::Variant(0));
    ASSERT_TRUE(Editing().IsEditing());
    EXPECT_EQ(editor.Text, String(c.Proposed));
    EXPECT_EQ(editor.Caret, static_cast<int32_t>(editor.Text.size()) - 1);
    Editing().HideEdit(true);
    EXPECT_EQ(Formula(c.Row, c.Column), String(c.Proposed));
  }
  // In an open editor the function goes in at the caret, as the category galleries put theirs.
  Select({8, 8, 8, 8}, 8, 8);
  Editing().ShowEdit();
  editor.Text = u"=1";
  editor.Caret = 2;
  TdxSpreadSheetAutoSumGallery gallery;
  gallery.Update(&Target);
  gallery.ApplyGalleryValue(platform::Variant(3));
  EXPECT_EQ(editor.Text, String(u"=1+MAX()"));
  Editing().HideEdit(false);
}

TEST_F(TFormulaGalleriesTest, ChoosingAFunctionOpensTheEditorAndPutsTheCaretInsideTheBrackets) {
  TFormulaGalleryEditor editor;
  Editing().SetEditor(&editor);
  Select({2, 2, 2, 2}, 2, 2);  // C3
  TdxSpreadSheetFinancialFormulasGallery financial;
  TFormulaGalleryItems items;
  financial.PopulateGallery(items);
  bool listed = false;
  for (const auto& item : items.Items) listed = listed || item.Value.ToString() == u"FV";
  EXPECT_TRUE(listed);
  financial.Update(&Target);
  financial.ApplyGalleryValue(platform::Variant(u"FV"));
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_EQ(editor.Shown, 1);
  EXPECT_EQ(editor.Text, String(u"=FV()"));
  EXPECT_EQ(editor.Caret, 4);  // between the brackets
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 2);

  // With the editor open the next function goes in at the caret.
  editor.Text = u"=1";
  editor.Caret = 2;
  TdxSpreadSheetMathAndTrigFormulasGallery math;
  math.Update(&Target);
  math.ApplyGalleryValue(platform::Variant(u"ABS"));
  EXPECT_EQ(editor.Text, String(u"=1+ABS()"));
  EXPECT_EQ(editor.Caret, 7);
  EXPECT_EQ(editor.Shown, 1);
  // A function of another category, or none, is not inserted by this gallery.
  math.ApplyGalleryValue(platform::Variant(u"FV"));
  math.ApplyGalleryValue(platform::Variant(u"NOSUCHFUNCTION"));
  EXPECT_EQ(editor.Text, String(u"=1+ABS()"));
  Editing().HideEdit(false);
}

TEST_F(TFormulaGalleriesTest, NoEditorMeansNothingIsInserted) {
  Select({2, 2, 2, 2}, 2, 2);
  TdxSpreadSheetFinancialFormulasGallery financial;
  financial.Update(&Target);
  financial.ApplyGalleryValue(platform::Variant(u"FV"));
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Formula(2, 2), String(u"<none>"));
}

TEST_F(TFormulaGalleriesTest, CategoriesListOnlyImplementedFunctionsAndCaptionsKeepTheirAmpersand) {
  struct TCase {
    std::unique_ptr<TdxSpreadSheetCustomFormulasGalleryAction> Gallery;
    TdxSpreadSheetFunctionType Type;
  };
  std::vector<TCase> cases;
  cases.push_back(
      {std::make_unique<TdxSpreadSheetFinancialFormulasGallery>(), TdxSpreadSheetFunctionType::ftFinancial});
  cases.push_back(
      {std::make_unique<TdxSpreadSheetLogicalFormulasGallery>(), TdxSpreadSheetFunctionType::ftLogical});
  cases.push_back(
      {std::make_unique<TdxSpreadSheetTextFormulasGallery>(), TdxSpreadSheetFunctionType::ftText});
  cases.push_back(
      {std::make_unique<TdxSpreadSheetDateAndTimeFormulasGallery>(), TdxSpreadSheetFunctionType::ftDateTime});
  cases.push_back({std::make_unique<TdxSpreadSheetLookupAndReferenceFormulasGallery>(),
                   TdxSpreadSheetFunctionType::ftLookupAndReference});
  cases.push_back(
      {std::make_unique<TdxSpreadSheetMathAndTrigFormulasGallery>(), TdxSpreadSheetFunctionType::ftMath});
  cases.push_back({std::make_unique<TdxSpreadSheetStatisticalFormulasGallery>(),
                   TdxSpreadSheetFunctionType::ftStatistical});
  cases.push_back({std::make_unique<TdxSpreadSheetInformationFormulasGallery>(),
                   TdxSpreadSheetFunctionType::ftInformation});
  cases.push_back({std::make_unique<TdxSpreadSheetCompatibilityFormulasGallery>(),
                   TdxSpreadSheetFunctionType::ftCompatibility});
  for (const TCase& c : cases) {
    TFormulaGalleryItems items;
    c.Gallery->PopulateGallery(items);
    EXPECT_FALSE(items.Items.empty()) << static_cast<int>(c.Type);
    for (const auto& item : items.Items) {
      TdxSpreadSheetFunctionInfo* info =
          GetSpreadSheetFunctionsRepository().GetInfoByName(item.Value.ToString());
      ASSERT_NE(info, nullptr);
      EXPECT_TRUE(info->IsValid());
      EXPECT_EQ(info->TypeID, c.Type);
    }
  }
  // A name known without an implementation is never listed.
  GetSpreadSheetFunctionsRepository().AddUnknown(u"NOTIMPLEMENTEDFN", TdxSpreadSheetFunctionType::ftDateTime);
  TdxSpreadSheetDateAndTimeFormulasGallery dates;
  TFormulaGalleryItems items;
  dates.PopulateGallery(items);
  for (const auto& item : items.Items) EXPECT_NE(item.Value.ToString(), String(u"NOTIMPLEMENTEDFN"));
  EXPECT_EQ(dates.Caption(), String(u"Date && Time"));
  {
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    EXPECT_EQ(dates.Caption(), String(u"Дата и время"));
  }
  EXPECT_EQ(dates.Caption(), String(u"Date && Time"));
}

}  // namespace

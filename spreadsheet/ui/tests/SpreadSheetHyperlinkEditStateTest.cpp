#include <gtest/gtest.h>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetHyperlinkEditState.h"

namespace {

using THyperlinkState = TdxSpreadSheetHyperlinkEditState;

class THyperlinkEditStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
    Sheet().Selection().SetFocused(1, 1, {});
    Book.SetModified(false);
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  int32_t NodeOf(const THyperlinkState& AState, const String& AText) {
    for (int32_t i = 0; i < static_cast<int32_t>(AState.PlaceNodes().size()); ++i)
      if (AState.PlaceNodes()[i].Text == AText) return i;
    return -1;
  }

  TdxSpreadSheet Book;
};

}  // namespace

TEST_F(THyperlinkEditStateTest, TheDisplayTextFollowsTheAddressUntilTheUserTypesOne) {
  THyperlinkState state(Sheet(), nullptr);
  EXPECT_EQ(state.Caption(), u"Insert Hyperlink");
  EXPECT_TRUE(state.DisplayTextEnabled());
  EXPECT_FALSE(state.CanSave());
  EXPECT_EQ(state.SetAddress(u"w"), 0);
  EXPECT_EQ(state.DisplayText(), u"w");
  EXPECT_EQ(state.SetAddress(u"www.x"), 7);
  EXPECT_EQ(state.Address(), u"http://www.x");
  EXPECT_EQ(state.DisplayText(), u"www.x");
  EXPECT_TRUE(state.CanSave());
  state.SetDisplayText(u"Mine");
  state.SetAddress(u"http://www.y");
  EXPECT_EQ(state.DisplayText(), u"Mine");
  EXPECT_FALSE(Book.Modified()) << "nothing reaches the sheet before OK";
  EXPECT_EQ(Book.History().UndoActionCount(), 0);

  ASSERT_TRUE(state.Save());
  ASSERT_EQ(Sheet().Hyperlinks().Count(), 1);
  TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().First();
  EXPECT_EQ(link->Value(), u"http://www.y");
  EXPECT_EQ(link->DisplayText(), u"Mine");
  EXPECT_EQ(link->Area(), (TRect{1, 1, 1, 1}));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
}

TEST_F(THyperlinkEditStateTest, ANumberCellShowsTheSelectionTextDisabledAndKeepsItsNumber) {
  Sheet().CreateCell(1, 1)->SetAsFloat(42);
  THyperlinkState state(Sheet(), nullptr);
  EXPECT_FALSE(state.DisplayTextEnabled());
  EXPECT_EQ(state.DisplayText(), u"<< Selection in Document >>");
  state.SetAddress(u"http://a.b");
  EXPECT_EQ(state.DisplayText(), u"<< Selection in Document >>");
  ASSERT_TRUE(state.Save());
  EXPECT_FALSE(Sheet().Hyperlinks().First()->AssignedValues().Contains(
      TdxSpreadSheetHyperlinkAssignedValue::havDisplayText));
  EXPECT_EQ(Sheet().GetCell(1, 1)->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
}

TEST_F(THyperlinkEditStateTest, AnEMailLinkLoadsItsPartsAndDropsAClearedSubject) {
  TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().Add(1, 1);
  link->SetValue(u"mailto:ann@example.org?subject=Hello");
  const int32_t steps = Book.History().UndoActionCount();
  THyperlinkState state(Sheet(), link);
  EXPECT_EQ(state.Caption(), u"Edit Hyperlink");
  EXPECT_EQ(state.ActivePage(), THyperlinkState::pgEMail);
  EXPECT_EQ(state.EMail(), u"mailto:ann@example.org");
  EXPECT_EQ(state.Subject(), u"Hello");
  state.SetSubject(u"   ");
  EXPECT_EQ(state.ComposeValue(), u"mailto:ann@example.org");
  ASSERT_TRUE(state.Save());
  EXPECT_EQ(link->Value(), u"mailto:ann@example.org");
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
}

TEST_F(THyperlinkEditStateTest, TheMailPrefixComesWithTheFirstLetterAndNeverBackOnDeleting) {
  THyperlinkState state(Sheet(), nullptr);
  state.SetActivePage(THyperlinkState::pgEMail);
  const struct {
    const char16_t* Typed;
    int32_t Shift;
    const char16_t* Shown;
  } steps[] = {
      {u"", 0, u""},
      {u"a", 7, u"mailto:a"},
      {u"mailto:ab", 0, u"mailto:ab"},
      {u"mailto:a", 0, u"mailto:a"},
      {u"mailt", 0, u"mailt"},
      {u"", 0, u""},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(state.SetEMail(step.Typed), step.Shift) << platform::ToUtf8(step.Typed);
    EXPECT_EQ(state.EMail(), step.Shown);
  }
  state.SetEMail(u"b@c");
  EXPECT_EQ(state.DisplayText(), u"b@c");
  EXPECT_EQ(state.ComposeValue(), u"mailto:b@c");
}

TEST_F(THyperlinkEditStateTest, ASheetNameIsQuotedAsAFormulaQuotesIt) {
  const struct {
    const char16_t* Caption;
    const char16_t* Value;
  } cases[] = {
      {u"Q1-2020", u"='Q1-2020'!C3"},
      {u"My Sheet", u"='My Sheet'!C3"},
      {u"Plain", u"=Plain!C3"},
  };
  int32_t row = 0;
  for (const auto& c : cases) {
    Sheet().Selection().SetFocused(row++, 0, {});
    auto* target = static_cast<TdxSpreadSheetTableView*>(Book.AddSheet(c.Caption));
    THyperlinkState state(Sheet(), nullptr);
    state.SetActivePage(THyperlinkState::pgPlaceInDocument);
    const int32_t node = NodeOf(state, String(c.Value).substr(1, String(c.Value).size() - 4));
    ASSERT_GE(node, 0) << platform::ToUtf8(c.Caption);
    state.SelectNode(node);
    state.SetCellReference(u"C3");
    EXPECT_EQ(state.ComposeValue(), c.Value);
    EXPECT_EQ(state.DisplayText(), String(c.Value).substr(1));
    ASSERT_TRUE(state.Save());
    auto& data = static_cast<TdxSpreadSheetHyperlinkDocumentReference&>(Sheet().Hyperlinks().Last()->Data());
    EXPECT_EQ(data.Sheet, target) << platform::ToUtf8(c.Caption);
    EXPECT_EQ(data.Area, (TRect{2, 2, 2, 2}));
    EXPECT_EQ(Sheet().GetCell(row - 1, 0)->AsString(), String(c.Value).substr(1));
  }
}

TEST_F(THyperlinkEditStateTest, ADefinedNameIgnoresTheCellReferenceAndARootDisablesOK) {
  Book.DefinedNames().Add(u"Total", u"=" + Sheet().Caption() + u"!$A$1:$A$3");
  THyperlinkState state(Sheet(), nullptr);
  state.SetActivePage(THyperlinkState::pgPlaceInDocument);
  const int32_t name = NodeOf(state, u"Total");
  ASSERT_GE(name, 0);
  state.SelectNode(name);
  state.SetCellReference(u"Z9");
  EXPECT_EQ(state.ComposeValue(), u"=Total");
  EXPECT_TRUE(state.CanSave());
  state.SelectNode(NodeOf(state, u"Cell Reference"));
  EXPECT_FALSE(state.CanSave());
  EXPECT_FALSE(state.Save());
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
}

TEST_F(THyperlinkEditStateTest, AnUnknownPlaceCannotBeSaved) {
  THyperlinkState state(Sheet(), nullptr);
  state.SetActivePage(THyperlinkState::pgPlaceInDocument);
  state.SelectNode(NodeOf(state, Sheet().Caption()));
  for (const char16_t* text : {u"", u"not a cell", u"A0"}) {
    state.SetCellReference(text);
    EXPECT_FALSE(state.CanSave()) << platform::ToUtf8(text);
  }
  state.SetCellReference(u"B2:C4");
  EXPECT_TRUE(state.CanSave());
}

TEST_F(THyperlinkEditStateTest, RemovingALinkIsOneStepThatUndoBringsBack) {
  TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().Add(1, 1);
  link->SetValue(u"http://a.b");
  const int32_t steps = Book.History().UndoActionCount();
  {
    THyperlinkState state(Sheet(), link);
    state.Remove();
  }
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  Book.History().Undo();
  ASSERT_EQ(Sheet().Hyperlinks().Count(), 1);
  EXPECT_EQ(Sheet().Hyperlinks().First()->Value(), u"http://a.b");
}

TEST_F(THyperlinkEditStateTest, AFocusedPictureTakesTheLinkWithoutADisplayText) {
  auto* picture = Sheet().Containers().Add<TdxSpreadSheetPictureContainer>();
  Sheet().SetFocusedContainer(picture);
  THyperlinkState state(Sheet(), nullptr);
  EXPECT_EQ(state.Container(), picture);
  EXPECT_FALSE(state.DisplayTextVisible());
  state.SetAddress(u"http://a.b");
  state.SetScreenTip(u"tip");
  ASSERT_TRUE(state.Save());
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
  ASSERT_NE(picture->Hyperlink(), nullptr);
  EXPECT_EQ(picture->Hyperlink()->Value(), u"http://a.b");
  EXPECT_EQ(picture->Hyperlink()->ScreenTip(), u"tip");
}

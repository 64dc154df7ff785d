/*
 * Checks the workbook as a whole: its list of sheets and their captions, the active sheet, update
 * brackets, events, history and shared options. Each test builds its own workbook, which starts
 * with one sheet. Event tests subscribe a counter after the setup, so that it registers just the
 * changes under test. Changes between BeginUpdate and EndUpdate are gathered and announced once on
 * closing, while a change outside a bracket is announced at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/Locale.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// Lists the captions in sheet order, so one comparison checks both the names and the positions.
std::vector<String> Captions(const TdxCustomSpreadSheet& ASheet) {
  std::vector<String> result;
  for (int32_t i = 0; i < ASheet.SheetCount(); ++i) result.push_back(ASheet.GetSheet(i)->Caption());
  return result;
}

}  // namespace

TEST(TdxCustomSpreadSheet, NewControlHoldsOneActiveSheetNamedByTheDefaultCaption) {
  TdxSpreadSheet spreadSheet;
  ASSERT_EQ(spreadSheet.SheetCount(), 1);
  EXPECT_EQ(spreadSheet.GetSheet(0)->Caption(), u"Sheet1");
  EXPECT_EQ(spreadSheet.ActiveSheetIndex(), 0);
  EXPECT_NE(spreadSheet.ActiveSheetAsTable(), nullptr);
  // Making the first sheet is part of construction and must not mark the workbook as modified.
  EXPECT_FALSE(spreadSheet.Modified());
}

TEST(TdxCustomSpreadSheet, DefaultCaptionIsRussianUnderLocale1049) {
  // Has to come before the workbook, whose constructor already names the first sheet in the
  // current language.
  const TdxLocaleScope russian(1049);
  TdxSpreadSheet spreadSheet;
  EXPECT_EQ(spreadSheet.GetSheet(0)->Caption(), u"Лист1");
  EXPECT_EQ(spreadSheet.AddSheet()->Caption(), u"Лист2");
}

TEST(TdxCustomSpreadSheet, AddSheetWithAnExistingCaptionReturnsThatSheet) {
  TdxSpreadSheet spreadSheet;
  TdxSpreadSheetCustomView* data = spreadSheet.AddSheet(u"Data");
  int layoutChanges = 0;
  // Subscribed after the first AddSheet, so a count of 0 shows that asking for the existing
  // caption, in another letter case, neither adds a sheet nor triggers a layout change.
  spreadSheet.OnLayoutChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++layoutChanges; });
  EXPECT_EQ(spreadSheet.AddSheet(u"dATA"), data);
  EXPECT_EQ(spreadSheet.SheetCount(), 2);
  EXPECT_EQ(layoutChanges, 0);
}

TEST(TdxCustomSpreadSheet, LongCaptionsAreCutAndNumberedWithinThirtyOneCharacters) {
  TdxSpreadSheet spreadSheet;
  const String forty(40, u'x');
  const String cut(31, u'x');
  EXPECT_EQ(spreadSheet.AddSheet(forty)->Caption(), cut);
  // Cut to 31 characters this caption equals the one before, so its last character gives way to a
  // number: 30 letters and one digit make 31 again. The third caption finds 1 taken and gets 2.
  EXPECT_EQ(spreadSheet.AddSheet(forty + u"y")->Caption(), String(30, u'x') + u"1");
  EXPECT_EQ(spreadSheet.AddSheet(forty + u"z")->Caption(), String(30, u'x') + u"2");
  for (int32_t i = 0; i < spreadSheet.SheetCount(); ++i)
    EXPECT_LE(spreadSheet.GetSheet(i)->Caption().size(), 31u);
}

TEST(TdxCustomSpreadSheet, CaptionWithPercentSignsIsNumberedSafely) {
  TdxSpreadSheet spreadSheet;
  // 39 characters, so it is cut. The percent signs are plain text and must come through the
  // numbering unchanged instead of being read as format directives.
  const String name = u"%s%d" + String(35, u'q');
  spreadSheet.AddSheet(name);
  EXPECT_EQ(spreadSheet.AddSheet(name + u"!")->Caption(), (u"%s%d" + String(35, u'q')).substr(0, 30) + u"1");
}

TEST(TdxCustomSpreadSheet, DefaultCaptionsTakeTheSmallestFreeNumber) {
  TdxSpreadSheet spreadSheet;
  // Removes the initial sheet too, leaving a workbook with no sheets and a null active sheet, a
  // state that callers have to expect.
  spreadSheet.ClearAll();
  EXPECT_EQ(spreadSheet.SheetCount(), 0);
  EXPECT_EQ(spreadSheet.ActiveSheet(), nullptr);
  TdxSpreadSheetCustomView* first = spreadSheet.AddSheet();
  spreadSheet.AddSheet();
  EXPECT_EQ(Captions(spreadSheet), (std::vector<String>{u"Sheet1", u"Sheet2"}));
  // The first sheet added to an empty workbook becomes active; the second does not take over.
  EXPECT_EQ(spreadSheet.ActiveSheet(), first);
  spreadSheet.DeleteSheet(first);
  // Sheet2 still exists and number 1 is free again, so the search starts from the bottom and not
  // from the sheet count.
  EXPECT_EQ(spreadSheet.AddSheet()->Caption(), u"Sheet1");
}

TEST(TdxCustomSpreadSheet, CaptionsAreFoundAndNumberedThroughEveryRenameAndDeletion) {
  TdxSpreadSheet book;
  // Five sheets on top of the initial one, so the captions run from Sheet1 to Sheet6.
  for (int i = 0; i < 5; ++i) book.AddSheet();
  EXPECT_EQ(book.GetSheet(5)->Caption(), u"Sheet6");
  // A number given up, by deletion or by renaming, is the next one taken; then the search goes on
  // past the highest.
  book.DeleteSheet(book.GetSheetByName(u"SHEET3"));
  book.GetSheetByName(u"sheet5")->SetCaption(u"Renamed");
  EXPECT_EQ(book.AddSheet()->Caption(), u"Sheet3");
  EXPECT_EQ(book.AddSheet()->Caption(), u"Sheet5");
  EXPECT_EQ(book.AddSheet()->Caption(), u"Sheet7");
  // With Sheet3 deleted, the former Sheet5 moved from index 4 to 3. The three new sheets follow at
  // 5, 6 and 7, which puts the new Sheet5 at 6.
  EXPECT_EQ(book.GetSheetByName(u"renamed"), book.GetSheet(3));
  EXPECT_EQ(book.GetSheetByName(u"Sheet5"), book.GetSheet(6));
  // A rename onto another sheet's caption, in any letter case, is refused and changes nothing.
  EXPECT_THROW(book.GetSheet(0)->SetCaption(u"RENAMED"), EdxSpreadSheetAbort);
  // The refused caption must leave the sheet findable under its old name as well as still showing
  // it.
  EXPECT_EQ(book.GetSheet(0)->Caption(), u"Sheet1");
  EXPECT_EQ(book.GetSheetByName(u"Sheet1"), book.GetSheet(0));
  // A change of letter case alone keeps the sheet where it is found.
  book.GetSheet(0)->SetCaption(u"Лист");
  EXPECT_EQ(book.GetSheetByName(u"ЛИСТ"), book.GetSheet(0));
  // The old caption has to leave the lookup on renaming. Otherwise it would still find the sheet,
  // and number 1 would not be free for the next one.
  EXPECT_EQ(book.GetSheetByName(u"Sheet1"), nullptr);
  EXPECT_EQ(book.AddSheet()->Caption(), u"Sheet1");
}

TEST(TdxCustomSpreadSheet, CaptionsAreFoundByTheRulesOfTheCurrentUserLocale) {
  const std::string previous = platform::text::UserLocale();
  // The user locale is shared by the whole process, so the destructor puts it back however the
  // test ends.
  struct TRestore {
    std::string Locale;
    ~TRestore() { platform::text::SetUserLocale(Locale); }
  } restore{previous};
  platform::text::SetUserLocale("en_US");
  TdxSpreadSheet book;
  TdxSpreadSheetCustomView* sheet = book.AddSheet(u"İzmir");
  // Under en_US the dotted capital does not match a plain i, so the lookup misses.
  EXPECT_EQ(book.GetSheetByName(u"izmir"), nullptr);
  platform::text::SetUserLocale("tr_TR");  // a dotted capital I is the capital of i here
  // The sheet was added before the locale changed, so its caption must be compared by the rules in
  // force now and not by those of the time it was added.
  EXPECT_EQ(book.GetSheetByName(u"izmir"), sheet);
  EXPECT_EQ(book.AddSheet(u"IZMIR")->Caption(), u"IZMIR");  // the dotless capital is another letter
}

TEST(TdxCustomSpreadSheet, InsertSheetPlacesAndActivatesUnlessProtected) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.AddSheet(u"B");
  // An index past the end is accepted and means last place: with two sheets present, 99 becomes 2.
  // Unlike AddSheet on a workbook that has sheets, InsertSheet also activates the new one.
  TdxSpreadSheetCustomView* last = spreadSheet.InsertSheet(99, u"C");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Index(), 2);
  EXPECT_TRUE(last->Active());
  TdxSpreadSheetCustomView* first = spreadSheet.InsertSheet(0, u"A");
  EXPECT_EQ(Captions(spreadSheet), (std::vector<String>{u"A", u"Sheet1", u"B", u"C"}));
  EXPECT_EQ(spreadSheet.ActiveSheet(), first);

  spreadSheet.OptionsBehavior().SetProtected(true);
  // Under protection the insertion is refused with null, not an exception, so callers must check
  // the result.
  EXPECT_EQ(spreadSheet.InsertSheet(0, u"D"), nullptr);
  EXPECT_EQ(spreadSheet.SheetCount(), 4);
  EXPECT_FALSE(spreadSheet.OptionsProtection().AllowChangeStructure());
}

TEST(TdxCustomSpreadSheet, ActiveSheetIndexResolvesToAVisibleSheet) {
  TdxSpreadSheet spreadSheet;
  for (int i = 0; i < 3; ++i) spreadSheet.AddSheet();
  // Hiding 1 and 3 leaves 0 and 2 visible.
  spreadSheet.GetSheet(1)->SetVisible(false);
  spreadSheet.GetSheet(3)->SetVisible(false);
  EXPECT_EQ(spreadSheet.VisibleSheetCount(), 2);

  spreadSheet.SetActiveSheetIndex(3);
  // Sheet 3 is hidden and nothing visible follows it, so the request falls back to 2. Later, with
  // 0 hidden too, asking for the hidden 1 moves on to 2.
  EXPECT_EQ(spreadSheet.ActiveSheetIndex(), 2);
  spreadSheet.GetSheet(0)->SetVisible(false);
  spreadSheet.SetActiveSheetIndex(1);
  EXPECT_EQ(spreadSheet.ActiveSheetIndex(), 2);
  spreadSheet.GetSheet(2)->SetVisible(false);
  // With no visible sheet left there is no active one: the index is -1 and the pointer null, while
  // asking for a visible sheet by position throws.
  EXPECT_EQ(spreadSheet.ActiveSheetIndex(), -1);
  EXPECT_EQ(spreadSheet.ActiveSheet(), nullptr);
  EXPECT_THROW(spreadSheet.GetVisibleSheet(0), platform::ArgumentOutOfRangeException);
}

TEST(TdxCustomSpreadSheet, DeletingASheetKeepsTheActiveSheetOrActivatesItsNeighbour) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.AddSheet();
  spreadSheet.AddSheet();
  spreadSheet.SetActiveSheetIndex(2);
  TdxSpreadSheetCustomView* third = spreadSheet.GetSheet(2);
  spreadSheet.DeleteSheet(spreadSheet.GetSheet(0));
  // Compared by pointer, because the index of the third sheet dropped from 2 to 1 when the first
  // was deleted.
  EXPECT_EQ(spreadSheet.ActiveSheet(), third);

  int activeChanges = 0;
  spreadSheet.OnActiveSheetChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++activeChanges; });
  spreadSheet.DeleteSheet(third);
  EXPECT_EQ(spreadSheet.ActiveSheet(), spreadSheet.GetSheet(0));
  // Deleting the active sheet and activating its neighbour is one change and must be announced
  // once.
  EXPECT_EQ(activeChanges, 1);
}

TEST(TdxCustomSpreadSheet, MoveKeepsTheSameSheetActive) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.AddSheet(u"B");
  spreadSheet.AddSheet(u"C");
  TdxSpreadSheetCustomView* active = spreadSheet.GetSheet(0);
  // The active sheet moves from 0 to 2 and the others step down by one. Activity belongs to the
  // sheet, not to the position, so the active index has to follow.
  active->SetIndex(2);
  EXPECT_EQ(Captions(spreadSheet), (std::vector<String>{u"B", u"C", u"Sheet1"}));
  EXPECT_EQ(spreadSheet.ActiveSheet(), active);
  EXPECT_EQ(spreadSheet.ActiveSheetIndex(), 2);
}

TEST(TdxCustomSpreadSheet, ChangesInsideABracketAreAppliedOnce) {
  TdxSpreadSheet spreadSheet;
  TdxSpreadSheetTableView* sheet = spreadSheet.ActiveSheetAsTable();
  int dataChanges = 0;
  spreadSheet.OnDataChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++dataChanges; });

  spreadSheet.BeginUpdate();
  // A hundred creations and writes stay silent while the bracket is open; closing it announces
  // them as one change.
  for (int32_t i = 0; i < 100; ++i) sheet->CreateCell(i, 0)->SetAsFloat(i);
  EXPECT_EQ(dataChanges, 0);
  spreadSheet.EndUpdate();
  EXPECT_EQ(dataChanges, 1);

  // Without a bracket every change applies at once.
  for (int32_t i = 0; i < 3; ++i) sheet->GetCell(i, 0)->SetAsFloat(i + 1000);
  // One announcement from the bracket and three from the single writes. The cells existed already,
  // so no creation adds to the count.
  EXPECT_EQ(dataChanges, 4);
}

TEST(TdxCustomSpreadSheet, ModifiedFiresOnlyOnRealChanges) {
  TdxSpreadSheet spreadSheet;
  int modifiedChanges = 0;
  spreadSheet.OnModifiedChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++modifiedChanges; });
  spreadSheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(1);
  EXPECT_TRUE(spreadSheet.Modified());
  spreadSheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(2);
  // The second write finds the flag already raised, so nothing is announced. Clearing it gives the
  // second event, and clearing it again gives none.
  EXPECT_EQ(modifiedChanges, 1);
  spreadSheet.SetModified(false);
  spreadSheet.SetModified(false);
  EXPECT_EQ(modifiedChanges, 2);
}

TEST(TdxCustomSpreadSheet, ListenersHearDataChangesOnceAfterTheBracket) {
  // Counts data changes by overriding that one callback of the interface.
  struct Listener : IdxSpreadSheetListener {
    int Count = 0;
    void DataChanged(TdxCustomSpreadSheet*) override { ++Count; }
  };
  TdxSpreadSheet spreadSheet;
  auto listener = std::make_shared<Listener>();
  spreadSheet.AddListener(listener);
  spreadSheet.AddListener(listener);  // present already: not added twice
  spreadSheet.BeginUpdate();
  spreadSheet.ActiveSheetAsTable()->CreateCell(1, 1)->SetAsFloat(5);
  spreadSheet.ActiveSheetAsTable()->CreateCell(1, 2)->SetAsFloat(6);
  spreadSheet.EndUpdate();
  // A double registration would give 2 here, and an ignored bracket would give more than one call
  // as well.
  EXPECT_EQ(listener->Count, 1);
  spreadSheet.RemoveListener(listener.get());
  spreadSheet.ActiveSheetAsTable()->CreateCell(1, 1)->SetAsFloat(7);
  EXPECT_EQ(listener->Count, 1);
}

// Protecting the workbook is a step of its own: the steps before it stay, and undo takes the
// protection off before it reaches them.
TEST(TdxCustomSpreadSheet, ProtectingTheWorkbookIsAStepOfItsOwn) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.OptionsBehavior().SetHistory(true);
  // A bare command serves as the earlier step that protecting must neither swallow nor clear.
  spreadSheet.History().AddCommand(std::make_unique<TdxSpreadSheetHistoryCustomCommand>());
  ASSERT_EQ(spreadSheet.History().UndoActionCount(), 1);
  spreadSheet.OptionsProtection().SetProtected(true);
  EXPECT_EQ(spreadSheet.History().UndoActionCount(), 2);
  spreadSheet.History().Undo();
  EXPECT_FALSE(spreadSheet.OptionsProtection().Protected());
  EXPECT_EQ(spreadSheet.History().UndoActionCount(), 1);
  spreadSheet.History().Redo();
  EXPECT_TRUE(spreadSheet.OptionsProtection().Protected());
}

TEST(TdxCustomSpreadSheet, ViewOptionsReachTheFormatSettings) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.OptionsView().SetR1C1Reference(true);
  EXPECT_TRUE(spreadSheet.FormatSettings().R1C1Reference);
  spreadSheet.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dtsDefault);
  // The format settings receive the resolved system: the default option arrives there as dts1900.
  EXPECT_EQ(spreadSheet.FormatSettings().DateTimeSystem, TdxSpreadSheetDateTimeSystem::dts1900);
  spreadSheet.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
  EXPECT_EQ(spreadSheet.FormatSettings().DateTimeSystem, TdxSpreadSheetDateTimeSystem::dts1904);
  spreadSheet.OptionsView().SetFrozenPaneSeparatorWidth(50);
  // The width is capped, so 50 comes back as 10.
  EXPECT_EQ(spreadSheet.OptionsView().FrozenPaneSeparatorWidth(), 10);
}

TEST(TdxCustomSpreadSheet, UpdateBracketRaisesWhatApplyingRaisesAndKeepsTheFirstFailure) {
  TdxSpreadSheet spreadSheet;
  // The handler runs when the bracket closes and the gathered change is applied, so its exception
  // arises after the operation itself has succeeded.
  spreadSheet.OnDataChanged.Subscribe(
      [](TdxCustomSpreadSheet&) { throw EdxSpreadSheetError(u"listener failed"); });
  EXPECT_THROW_MESSAGE(
      dxSpreadSheetUpdate(spreadSheet,
                          [&] { spreadSheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(1); }),
      EdxSpreadSheetError, u"listener failed");
  // Even when applying fails, the lock must be released and the processing flag reset, or the
  // workbook would stay blocked for later changes.
  EXPECT_EQ(spreadSheet.LockCount(), 0);
  EXPECT_FALSE(spreadSheet.ProcessingChanges());

  // The operation's own failure reaches the caller; the one raised while the bracket closes is
  // dropped.
  try {
    dxSpreadSheetUpdate(spreadSheet, [&] {
      spreadSheet.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(2);
      // Thrown with a change already pending, so closing the bracket makes the subscribed handler
      // throw as well and two failures compete.
      throw std::runtime_error("operation failed");
    });
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "operation failed");
  }
  EXPECT_EQ(spreadSheet.LockCount(), 0);
}

TEST(TdxSpreadSheetDefaultCellStyle, EditsTheSharedDefaultHandleInPlace) {
  TdxSpreadSheet spreadSheet;
  // Made before the default is edited, to show that cells already using the default style follow
  // it.
  TdxSpreadSheetCell* before = spreadSheet.ActiveSheetAsTable()->CreateCell(0, 0);
  TdxSpreadSheetCellStyleHandle* handle = spreadSheet.CellStyles().DefaultStyle();
  spreadSheet.SetModified(false);
  int layoutChanges = 0;
  spreadSheet.OnLayoutChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++layoutChanges; });

  spreadSheet.DefaultCellStyle().SetLocked(false);
  // The handle must remain the same object: cells share it, so an edit in place reaches them
  // without visiting each one. A new handle would leave existing cells on the old settings.
  EXPECT_EQ(spreadSheet.CellStyles().DefaultStyle(), handle);
  EXPECT_FALSE(handle->States().Contains(TdxSpreadSheetCellState::csLocked));
  EXPECT_FALSE(before->Style().Locked());  // an existing cell on the default sees the change
  EXPECT_FALSE(spreadSheet.ActiveSheetAsTable()->CreateCell(1, 1)->Style().Locked());
  EXPECT_TRUE(spreadSheet.Modified());
  EXPECT_GT(layoutChanges, 0);

  // Restores the locked state, again inside the same handle.
  spreadSheet.DefaultCellStyle().Reset();
  EXPECT_EQ(spreadSheet.CellStyles().DefaultStyle(), handle);
  EXPECT_TRUE(handle->States().Contains(TdxSpreadSheetCellState::csLocked));
}

TEST(TdxCustomSpreadSheet, ActiveSheetDecidesTheBidiMode) {
  TdxSpreadSheet spreadSheet;
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(spreadSheet.AddSheet());
  second->Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  // The second sheet is set to right-to-left but is not active yet, so its option has no effect
  // until it is activated.
  EXPECT_EQ(spreadSheet.ActualBiDiMode(), TBiDiMode::bdLeftToRight);
  second->SetActive(true);
  EXPECT_EQ(spreadSheet.ActualBiDiMode(), TBiDiMode::bdRightToLeft);
  spreadSheet.SetActiveSheetIndex(0);
  EXPECT_EQ(spreadSheet.ActualBiDiMode(), TBiDiMode::bdLeftToRight);
  // A sheet left at its default follows the control's own mode.
  spreadSheet.SetBiDiMode(TBiDiMode::bdRightToLeft);
  EXPECT_EQ(spreadSheet.ActualBiDiMode(), TBiDiMode::bdRightToLeft);
}

TEST(TdxCustomSpreadSheet, ReferencesToADeletedSheetSeeTheInvalidObject) {
  TdxSpreadSheet spreadSheet;
  TdxSpreadSheetCustomView* sheet = spreadSheet.AddSheet();
  // Taken before the deletion and kept across it. Afterwards the link answers with the invalid
  // object, so whoever holds it can detect the loss instead of following a pointer to the deleted
  // sheet.
  IdxSpreadSheetObjectLink link = sheet->ReferenceLinkHost();
  EXPECT_EQ(link->GetObject(), sheet);
  spreadSheet.DeleteSheet(sheet);
  EXPECT_TRUE(TdxSpreadSheetInvalidObject::IsInvalid(link->GetObject()));
}

TEST(TdxCustomSpreadSheet, HistoryChangesAreAnnounced) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.OptionsBehavior().SetHistory(true);
  int historyChanges = 0;
  spreadSheet.OnHistoryChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++historyChanges; });
  spreadSheet.History().AddCommand(std::make_unique<TdxSpreadSheetHistoryCustomCommand>());
  EXPECT_EQ(historyChanges, 1);
  spreadSheet.History().Undo();
  EXPECT_EQ(historyChanges, 2);
  spreadSheet.AddSheet();  // creating a sheet clears the history
  // The undo above left one command to redo. Adding the sheet drops it, and that clearing is
  // announced as the third change.
  EXPECT_EQ(spreadSheet.History().RedoActionCount(), 0);
  EXPECT_EQ(historyChanges, 3);
}

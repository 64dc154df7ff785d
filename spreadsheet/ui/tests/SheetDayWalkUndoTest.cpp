// A day's work on a sheet, at random: values and formulas typed, text pasted from another program,
// cells copied and pasted, cut and pasted, contents cleared, rows and columns inserted, conditional
// format rules added, one-cell sorts, and saves between them. Then every step is undone back to the
// first state, the workbook saved as XLSX and CSV, and every step redone back to the last: each
// undo and redo step shows the state it had, and no save, nor anything done between the steps,
// takes a redo step away.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/testing/XLSXTestSupport.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace daywalk {

using Helper = TdxSpreadSheetTableViewClipboardHelper;

constexpr int32_t kRows = 12, kColumns = 5;

String A1(int32_t ARow, int32_t AColumn) {
  return String(1, static_cast<Char>(u'A' + AColumn)) + platform::IntToStr(ARow + 1);
}

class TSheetDayWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Helper::SetClipboard(&Clipboard);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override { Helper::SetClipboard(nullptr); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  void Select(int32_t ARow, int32_t AColumn, int32_t ARows = 1, int32_t AColumns = 1) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(TRect{AColumn, ARow, AColumn + AColumns - 1, ARow + ARows - 1}, {}, AColumn,
                            ARow);
  }

  // Every cell of the corner the walk works in (a formula's text and what it shows, else its
  // text), and the rules' areas.
  std::string State() {
    std::string result;
    Sheet().ForEachCell(TRect{0, 0, kColumns + 8, kRows + 16}, [&](TdxSpreadSheetCell* ACell) {
      if (ACell->IsEmpty()) return;
      result += platform::ToUtf8(A1(ACell->RowIndex(), ACell->ColumnIndex()) + u" " +
                                 (ACell->IsFormula() ? ACell->AsFormula()->AsText() + u" = " : String()) +
                                 ACell->DisplayText()) +
                "\n";
    });
    TdxSpreadSheetConditionalFormatting& rules = Sheet().ConditionalFormatting();
    for (int32_t i = 0; i < rules.RuleCount(); ++i)
      result += "rule " + platform::ToUtf8(rules.Rules(i)->Areas().ToString()) + "\n";
    return result;
  }

  void SaveAs(const TdxSpreadSheetCustomFormat* AFormat) {
    platform::MemoryStream stream;
    Book.SaveToStream(stream, AFormat);
    EXPECT_GT(stream.Size(), 0);
  }
  static const TdxSpreadSheetCustomFormat* Csv() {
    dxSpreadSheetRegisterTextFormats();
    return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
  }

  // One step of the day, described.
  std::string Step() {
    TdxSpreadSheetActionTarget target(Book);
    const int32_t row = Pick(0, kRows - 1), column = Pick(0, kColumns - 1);
    switch (Pick(0, 10)) {
      case 0:
      case 1: {
        Book.History().BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
        const String text = Pick(0, 3) == 0 ? u"=SUM(" + A1(0, column) + u":" + A1(kRows - 1, column) + u")"
                                            : platform::IntToStr(Pick(-50, 500));
        // A formula that closes a cycle stays, with a warning, as typing keeps it.
        platform::TryFinally(
            [&] {
              try {
                Sheet().CreateCell(row, column)->SetText(text, true);
              } catch (const EdxSpreadSheetCircularReferencesError&) {
              }
            },
            [&] { Book.History().EndAction(false); });
        return "typed at " + platform::ToUtf8(A1(row, column));
      }
      case 2: {
        Clipboard.SetText(u"Пн\t" + platform::IntToStr(Pick(1, 99)) + u"\r\nВт\t12,5%\r\nСр\t1 000,5");
        Select(row, column);
        Helper::PasteFromClipboard(&Sheet());
        return "pasted another program's text at " + platform::ToUtf8(A1(row, column));
      }
      case 3: {
        Select(row, column, 2, 2);
        Helper::Copy(&Sheet());
        Select(Pick(0, kRows - 1), Pick(0, kColumns - 1));
        Helper::PasteFromClipboard(&Sheet());
        return "copied and pasted";
      }
      case 4: {
        Select(row, column, 2, 1);
        Helper::Cut(&Sheet());
        Select(Pick(0, kRows - 1), Pick(0, kColumns - 1));
        Helper::PasteFromClipboard(&Sheet());
        return "cut and pasted";
      }
      case 5: {
        Select(row, column, 2, 2);
        TdxSpreadSheetClearContents clear;
        clear.Execute(&target);
        return "cleared";
      }
      case 6: {
        Select(row, column);
        TdxSpreadSheetInsertRows rows;
        TdxSpreadSheetInsertColumns columns;
        if (Pick(0, 1) == 0)
          rows.Execute(&target);
        else
          columns.Execute(&target);
        return "inserted at " + platform::ToUtf8(A1(row, column));
      }
      case 7: {
        Sheet().ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(
            TRect{column, 0, column, kRows - 1});
        return "rule added";
      }
      case 8: {
        Select(row, column);
        TdxSpreadSheetSortAscending sort;
        try {
          sort.Execute(&target);
        } catch (const EdxSpreadSheetError&) {
          return "nothing to sort";
        }
        return "sorted from " + platform::ToUtf8(A1(row, column));
      }
      default:
        SaveAs(Pick(0, 1) == 0 ? xlsxtest::XLSX() : Csv());
        return "saved";
    }
  }

  // One step of the history; one that brings a cycle back warns and is taken all the same.
  static void Move(TdxSpreadSheetHistory& AHistory, bool ARedo) {
    try {
      ARedo ? AHistory.Redo(1) : AHistory.Undo(1);
    } catch (const EdxSpreadSheetCircularReferencesError&) {
    }
  }

  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
  std::mt19937 FRandom;
};

TEST_F(TSheetDayWalkTest, EveryStepUndoneAndRedoneThroughSavesComesBack) {
  ForEachRandomSeed({1u, 2u, 3u, 4u}, [&](uint32_t ASeed) {
    FRandom.seed(ASeed);
    Sheet().ClearCells(TRect{0, 0, kColumns + 8, kRows + 16});
    Sheet().ConditionalFormatting().Clear();
    Book.History().Clear();
    std::vector<std::string> states{State()};
    std::vector<std::string> steps;
    RunRandomSteps(60, [&] {
      const int32_t before = Book.History().UndoActionCount();
      std::string what;
      try {
        what = Step();
      } catch (const EdxSpreadSheetCircularReferencesError&) {
        what = "a step that closed a cycle";  // done, with the warning
      } catch (const EdxSpreadSheetError&) {
        what = "refused";
      }
      SCOPED_TRACE(what);
      const int32_t after = Book.History().UndoActionCount();
      // A step is one action or none; the states follow the actions.
      ASSERT_LE(after, before + 1) << what;
      if (after == before + 1) {
        states.push_back(State());
        steps.push_back(what);
      } else {
        ASSERT_EQ(State(), states.back()) << what << " changed the sheet outside the history";
      }
    });
    if (::testing::Test::HasFatalFailure()) return;
    TdxSpreadSheetHistory& history = Book.History();
    ASSERT_EQ(history.UndoActionCount(), static_cast<int32_t>(states.size()) - 1);
    for (size_t i = states.size() - 1; i > 0; --i) {
      Move(history, false);
      ASSERT_EQ(State(), states[i - 1]) << "undo of " << steps[i - 1];
    }
    const int32_t redo = history.RedoActionCount();
    ASSERT_EQ(redo, static_cast<int32_t>(states.size()) - 1);
    // Saved between the undo and the redo, as Save As does: nothing of the redo steps goes.
    SaveAs(xlsxtest::XLSX());
    SaveAs(Csv());
    ASSERT_EQ(history.RedoActionCount(), redo);
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_GT(history.RedoActionCount(), 0) << "nothing left to redo before " << steps[i - 1];
      Move(history, true);
      ASSERT_EQ(State(), states[i]) << "redo of " << steps[i - 1];
    }
  });
}

}  // namespace daywalk

// Edits that either happen whole, as one undo step, or not at all: fields across the edges of
// table cells are refused, a command that fails takes back what it did, and update handlers that
// raise neither stop an edit half way nor keep it from becoming one undo step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxWholeEditTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return MainOf(Model); }
  TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t AColumn) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(AColumn);
  }
  std::string CellText(const TdxTableCell* ACell) {
    const int32_t start = Main().Paragraphs()->GetItem(ACell->StartParagraphIndex())->LogPosition();
    const int32_t end = Main().Paragraphs()->GetItem(ACell->EndParagraphIndex())->EndLogPosition();
    return platform::ToUtf8(Main().GetPlainText(start, end - start));
  }
  // The cells' texts, rows split by "|", cells by " ".
  std::string Cells(TdxTable* ATable) {
    std::string result;
    for (int32_t r = 0; r < ATable->Rows()->Count(); ++r) {
      if (r > 0) result += " | ";
      for (int32_t c = 0; c < ATable->Rows()->Items(r)->Cells()->Count(); ++c)
        result += (c > 0 ? " " : "") + CellText(Cell(ATable, r, c));
    }
    return result;
  }
  // What the document shows: its text, its fields' marks and its tables.
  std::string Snapshot() {
    std::string result = RunTexts(Main()) + "\n" + TablesText(Main()) + "\n";
    for (int32_t i = 0; i < Main().Fields().Count(); ++i) {
      const TdxField& field = *Main().Fields()[i];
      result += std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) + "," +
                std::to_string(field.Result().End()) + ";";
    }
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(i);
      result += " " + std::to_string(paragraph.NumberingListIndex()) + "/" +
                std::to_string(paragraph.ParagraphStyleIndex());
    }
    return result;
  }
  // AEdit raises the invalid-value error; the document and its history stay as they were.
  void ExpectRefusedWithoutTrace(const std::function<void()>& AEdit) {
    const std::string before = Snapshot();
    const int32_t steps = Model.History()->Count();
    EXPECT_THROW(AEdit(), EdxRichEditException);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Model.History()->Count(), steps);
    ExpectConsistent(Main());
    ExpectTablesConsistent(Main());
  }

  TdxDocumentModel Model;
};

// One handler of an update event that raises while it is subscribed.
class TRaisingHandler {
 public:
  enum TKind { Begin, BeforeEnd, End, AfterEnd };
  TRaisingHandler(TdxDocumentModel& AModel, TKind AKind) : FModel(AModel), FKind(AKind) {
    if (FKind == Begin)
      FToken = FModel.BeginDocumentUpdate.Subscribe([] { throw std::runtime_error("handler"); });
    else
      FToken = EndEvent().Subscribe(
          [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("handler"); });
  }
  ~TRaisingHandler() {
    if (FKind == Begin)
      FModel.BeginDocumentUpdate.Unsubscribe(FToken);
    else
      EndEvent().Unsubscribe(FToken);
  }

 private:
  platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>& EndEvent() {
    return FKind == BeforeEnd ? FModel.BeforeEndDocumentUpdate
                              : (FKind == End ? FModel.EndDocumentUpdate : FModel.AfterEndDocumentUpdate);
  }
  TdxDocumentModel& FModel;
  TKind FKind;
  uint64_t FToken = 0;
};

}  // namespace

// Marks in two cells, or one in a cell and one outside, would be torn apart by the next table
// command: the field is refused, with no undo step and no mark left behind.
TEST_F(TdxWholeEditTest, AFieldAcrossACellEdgeIsRefused) {
  FillParagraphs(Model, 6);  // p0..p5; p1 to p4 become a 2 x 2 table
  TdxTable* table = Main().ConvertParagraphsToTable(1, 2, 2);
  Model.History()->Clear();
  const int32_t cellStart = Main().Paragraphs()->GetItem(1)->LogPosition();   // "p1"
  const int32_t nextCell = Main().Paragraphs()->GetItem(2)->LogPosition();    // "p2"
  const int32_t afterTable = Main().Paragraphs()->GetItem(5)->LogPosition();  // "p5"
  ExpectRefusedWithoutTrace([&] { Main().CreateField(cellStart, nextCell - cellStart + 1); });
  ExpectRefusedWithoutTrace([&] { Main().CreateField(0, cellStart + 1); });
  ExpectRefusedWithoutTrace([&] { Main().CreateFieldWithResult(cellStart, cellStart + 1, 4); });
  ExpectRefusedWithoutTrace([&] { Main().CreateFieldWithResult(afterTable - 2, afterTable, 1); });
  // Inside one cell, and around the whole table, fields are made as before.
  EXPECT_NE(Main().CreateField(cellStart, 2), nullptr);
  const int32_t newAfterTable = Main().Paragraphs()->GetItem(5)->LogPosition();
  EXPECT_NE(Main().CreateFieldWithResult(0, 1, newAfterTable), nullptr);
  EXPECT_EQ(Cells(table), "\x13p1\x15 p2 | p3 p4");
  ExpectConsistent(Main());
}

// A table whose cells would cut a field in two is refused the same way; paragraphs that hold a
// field whole in one of them still become a table.
TEST_F(TdxWholeEditTest, ATableWhoseCellsWouldCutAFieldIsRefused) {
  FillParagraphs(Model, 5);
  const int32_t second = Main().Paragraphs()->GetItem(1)->LogPosition();
  Main().CreateField(1, second);  // from inside "p0" into "p1"
  Model.History()->Clear();
  ExpectRefusedWithoutTrace([&] { Main().ConvertParagraphsToTable(0, 1, 2); });
  ExpectRefusedWithoutTrace([&] { Main().ConvertParagraphsToTable(1, 2, 1); });
  TdxTable* table = Main().ConvertParagraphsToTable(2, 1, 2);
  ASSERT_NE(table, nullptr);
  ExpectRefusedWithoutTrace([&] { Main().ConvertParagraphsIntoTableRow(table->Rows()->Items(0), 1, 1); });
}

// A handler of BeginDocumentUpdate that raises stops list and style edits before they start.
TEST_F(TdxWholeEditTest, ARaisingBeginHandlerStopsListAndStyleEditsBeforeTheyStart) {
  FillParagraphs(Model, 2);
  auto style = std::make_unique<TdxParagraphStyle>(&Model, u"Own");
  const int32_t styleIndex = Model.ParagraphStyles()->Add(std::move(style));
  Model.History()->Clear();
  const std::string before = Snapshot();
  const std::function<void()> edits[] = {
      [&] { Main().AddParagraphToList(0, TdxParagraph::NumberingListIndexNoNumberingList, 1); },
      [&] { Main().ApplyParagraphStyle(0, 2, styleIndex); },
  };
  for (const auto& edit : edits) {
    {
      TRaisingHandler handler(Model, TRaisingHandler::Begin);
      EXPECT_THROW(edit(), std::runtime_error);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Model.History()->Count(), 0);
  }
}

// A handler at the end of the update that raises: the whole edit is done and is one undo step,
// which undo takes back whole; the handler's error reaches the caller.
TEST_F(TdxWholeEditTest, ARaisingEndHandlerLeavesTheWholeEditAsOneUndoStep) {
  FillParagraphs(Model, 3);  // "p0\rp1\rp2"
  TdxRunFontItalicModifier italic(true);
  Main().ApplyCharacterFormatting(0, 2, italic);
  Model.History()->Clear();
  const std::string before = Snapshot();
  for (const auto kind : {TRaisingHandler::BeforeEnd, TRaisingHandler::End, TRaisingHandler::AfterEnd}) {
    SCOPED_TRACE(static_cast<int32_t>(kind));
    {
      TRaisingHandler handler(Model, kind);
      TdxRunFontBoldModifier bold(true);
      EXPECT_THROW(Main().ApplyCharacterFormatting(1, 6, bold), std::runtime_error);
    }
    ASSERT_EQ(Model.History()->Count(), 1);
    // Every run of the range is bold, the italic ones and the plain ones alike.
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      const int32_t start = Main().GetRunLogPosition(i);
      if (start >= 1 && start < 7) {
        EXPECT_TRUE(Main().Runs()->GetItem(i)->MergedCharacterFormatting().FontBold()) << "run " << i;
      }
    }
    ExpectConsistent(Main());
    Model.Undo();
    EXPECT_EQ(Snapshot(), before);
    ExpectConsistent(Main());
    Model.History()->Clear();
  }
}

#pragma once

// A random-edit run over the places where fields, bookmarks, section breaks and pastes meet
// tables: fields made over any range (across cells and tables, results ending inside a
// paragraph) and deleted without their results, bookmarks over any range (also outside the
// text, which must be refused), ranges copied and pasted into the document they came from,
// section breaks typed anywhere (inside cells too), tables made over paragraphs, cells deleted
// with their content, text deleted and typed, undo and redo. After every step the structure
// holds: the runs and paragraphs agree, every table is whole and every cell has a paragraph, the
// fields nest, no section ends inside a cell, and every bookmark lies in the text under a name of
// its own. A caller may check more after each step (a save and a read of the document).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "platform/text/Collation.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"
#include "richedit/testing/RandomDocument.h"
#include "richedit/testing/TableTestSupport.h"

namespace structurerandom {

// What the runs reached, so that a test can tell that its seeds proved something.
struct TReach {
  int32_t FieldsOverTables = 0;
  int32_t BookmarksOverTables = 0;
  int32_t SelfPastes = 0;
  int32_t BreaksTypedInCells = 0;
  int32_t ResultsEndingInParagraphs = 0;
  int32_t RefusedBookmarks = 0;
};

// The description of randomdocument::Describe that a save and a read must keep, less the cells'
// widths: the tables these edits make have none, and a reader gives each cell the width the file
// lays it out with.
// The tables go by where they start: the model's collection keeps a pasted table where it was
// added, a reader numbers them in reading order.
// With AJoinAdjacentTables, a table that starts at the paragraph after another one ends is
// described as more rows of that one: a format that marks rows but not where a table ends (RTF)
// reads such tables back as one, as every reader of it does.
inline std::string DescribeForRoundTrip(TdxDocumentModel& AModel, bool AJoinAdjacentTables = false) {
  std::vector<std::string> lines = randomdocument::Describe(AModel);
  const auto firstParagraph = [](const std::string& ALine) { return std::atoi(ALine.c_str() + 4); };
  auto tables =
      std::find_if(lines.begin(), lines.end(), [](const std::string& A) { return A.rfind("T ", 0) == 0; });
  auto tablesEnd =
      std::find_if(tables, lines.end(), [](const std::string& A) { return A.rfind("T ", 0) != 0; });
  std::stable_sort(tables, tablesEnd, [&](const std::string& A, const std::string& B) {
    return firstParagraph(A) < firstParagraph(B);
  });
  if (AJoinAdjacentTables && tables != tablesEnd) {
    // A table line reads "T | a-b:s ... | ...": its last cell's last paragraph ends it.
    const auto lastParagraph = [](const std::string& ALine) {
      return std::atoi(ALine.c_str() + ALine.rfind('-') + 1);
    };
    auto joined = tables;
    for (auto next = tables + 1; next != tablesEnd; ++next) {
      if (firstParagraph(*next) == lastParagraph(*joined) + 1)
        *joined += next->substr(1);
      else if (++joined != next)
        *joined = std::move(*next);
    }
    lines.erase(joined + 1, tablesEnd);
  }
  std::string result;
  for (std::string line : lines) {
    if (line.rfind("T ", 0) == 0)
      for (size_t at = line.find('w'); at != std::string::npos; at = line.find('w', at)) {
        size_t end = at + 1;
        while (end < line.size() && line[end] != ' ') ++end;
        line.erase(at, end - at);
      }
    result += line + "\n";
  }
  return result;
}

// Whether the file formats can be asked to keep the document as it stands: neither keeps a
// section break inside a field (a break ends the field's group in RTF), nor a field code over
// paragraphs (codes are text); and a table nested in a cell does not come back from RTF yet. The
// round trips leave such states out.
inline bool StateFitsFileFormats(TdxPieceTable& APieceTable) {
  bool nested = false;
  APieceTable.Tables()->ForEach([&](TdxTable* ATable) { nested = nested || ATable->NestedLevel() > 0; });
  if (nested) return false;
  for (int32_t f = 0; f < APieceTable.Fields().Count(); ++f) {
    const TdxField& field = *APieceTable.Fields()[f];
    for (int32_t r = field.FirstRunIndex(); r <= field.LastRunIndex(); ++r) {
      const TdxRunBase* run = APieceTable.Runs()->GetItem(r);
      if (dynamic_cast<const TdxSectionRun*>(run) != nullptr) return false;
      if (r < field.Code().End() && dynamic_cast<const TdxParagraphRun*>(run) != nullptr) return false;
    }
    // Nor does our RTF reader keep a bookmark's edge inside a field's code yet.
    const int32_t codeStart = APieceTable.GetRunLogPosition(field.Code().Start());
    const int32_t codeEnd = APieceTable.GetRunLogPosition(field.Code().End());
    const TdxBookmarkCollection& bookmarks = *APieceTable.Bookmarks();
    for (int32_t b = 0; b < bookmarks.Count(); ++b)
      for (const int32_t edge : {bookmarks.GetItem(b)->Start(), bookmarks.GetItem(b)->End()})
        if (edge > codeStart && edge <= codeEnd) return false;
  }
  return true;
}

class TStructureRandomEditRun {
 public:
  // AAfterStep, when given, runs after the structure checks of every step. With
  // ACodesInOneParagraph the fields made have their code inside one paragraph, as file formats
  // hold them; their results still run anywhere.
  explicit TStructureRandomEditRun(uint32_t ASeed, std::function<void(TdxDocumentModel&)> AAfterStep = {},
                                   bool ACodesInOneParagraph = false)
      : FRandom(ASeed), FAfterStep(std::move(AAfterStep)), FCodesInOneParagraph(ACodesInOneParagraph) {
    FillParagraphs(Model, 10);
    // Paragraphs of their own formatting, so that a field result over several of them shows
    // whether each keeps its own through a save.
    using A = TdxRichEditParagraphAlignment;
    static const A alignments[] = {A::Left, A::Center, A::Right, A::Justify};
    for (int32_t p = 0; p < Main().Paragraphs()->Count(); ++p) {
      TdxParagraphProperties& properties = *Main().Paragraphs()->GetItem(p)->ParagraphProperties();
      properties.SetAlignment(alignments[p % 4]);
      if (p % 3 == 1) properties.SetLeftIndent(Model.UnitConverter()->TwipsToModelUnits(720));
    }
    Main().ConvertParagraphsToTable(2, 2, 2);
    Model.InsertSection(Main().Paragraphs()->GetItem(7)->EndLogPosition());
    Main().CreateBookmark(0, 4, u"start");
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); },
        [this] {
          CheckInvariants();
          if (FAfterStep && !::testing::Test::HasFatalFailure()) FAfterStep(Model);
        },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;
  TReach Reach;

 private:
  TdxPieceTable& Main() { return MainOf(Model); }
  // An empty range is a fault of the run or of the model it drives (a table left without rows,
  // a row without cells): the distribution would recurse without end on it, so say so here.
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    if (AFrom > ATo)
      throw std::logic_error("empty pick range " + std::to_string(AFrom) + ".." + std::to_string(ATo));
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t End() { return Main().DocumentEndLogPosition(); }
  bool InTable(int32_t ALogPosition) {
    return Main().TableCellsManager()->IsInCell(
        Main().FindParagraphIndex(std::clamp(ALogPosition, 0, End())));
  }
  bool RangeMeetsTable(int32_t AStart, int32_t AEnd) {
    const int32_t first = Main().FindParagraphIndex(std::clamp(AStart, 0, End()));
    const int32_t last = Main().FindParagraphIndex(std::clamp(AEnd, 0, End()));
    for (int32_t p = first; p <= last; ++p)
      if (Main().TableCellsManager()->IsInCell(p)) return true;
    return false;
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      if (Model.History()->CanUndo()) Model.Undo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    if (kind < 18) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    const bool large = End() > 400;
    const int32_t before = Model.History()->CurrentIndex();
    try {
      if (kind < 32)
        MakeField();
      else if (kind < 40)
        DeleteField();
      else if (kind < 50)
        MakeBookmark();
      else if (kind < 60 && !large)
        CopyAndPaste();
      else if (kind < 68)
        TypeSectionBreak();
      else if (kind < 76)
        MakeTable();
      else if (kind < 82)
        DeleteCell();
      else if (kind < 94 || large)
        DeleteRange();
      else
        Main().InsertText(Pick(0, End()), u"xy");
    } catch (const EdxRichEditException&) {
      // A refused edit must leave no step behind.
      ASSERT_EQ(Model.History()->CurrentIndex(), before) << "a refused edit left a step";
    }
    RecordUndoStepState(Model, FStates, before, Snapshot());
  }

  // Over any range: refusals (crossing another field) change nothing.
  void MakeField() {
    if (End() < 1) return;  // nothing but the final mark to put a code on
    const int32_t start = Pick(0, End() - 1);
    int32_t codeEnd = std::min(End(), start + Pick(1, 12));
    if (FCodesInOneParagraph) {
      const TdxSimpleParagraph& paragraph = *Main().Paragraphs()->GetItem(Main().FindParagraphIndex(start));
      codeEnd = std::min(codeEnd, paragraph.EndLogPosition());
      if (codeEnd <= start) return;
    }
    const int32_t result = Pick(0, std::min(14, End() - codeEnd));
    const bool overTable = RangeMeetsTable(start, codeEnd + result);
    Main().CreateFieldWithResult(start, codeEnd, result);
    if (overTable) ++Reach.FieldsOverTables;
    const int32_t resultEnd = codeEnd + 2 + result;  // after the code start and code end marks
    if (resultEnd <= End() &&
        Main().Paragraphs()->GetItem(Main().FindParagraphIndex(resultEnd))->LogPosition() < resultEnd)
      ++Reach.ResultsEndingInParagraphs;
  }

  void DeleteField() {
    if (Main().Fields().Count() == 0) return;
    Main().DeleteFieldWithoutResult(Main().Fields()[Pick(0, Main().Fields().Count() - 1)]);
  }

  // Positions a little outside the text as well: those must be refused.
  void MakeBookmark() {
    const int32_t start = Pick(-2, End() + 2);
    const int32_t length = Pick(-1, 20);
    const bool inside = start >= 0 && start <= End() && length >= 0;
    try {
      Main().CreateBookmark(start, length, u"b" + platform::IntToStr(FNextBookmark++));
    } catch (const EdxRichEditException&) {
      ASSERT_FALSE(inside) << "refused a bookmark inside the text at " << start << "+" << length;
      ++Reach.RefusedBookmarks;
      throw;
    }
    ASSERT_TRUE(inside) << "made a bookmark outside the text at " << start << "+" << length;
    if (RangeMeetsTable(start, start + length)) ++Reach.BookmarksOverTables;
  }

  void CopyAndPaste() {
    const int32_t start = Pick(0, End());
    const int32_t length = Pick(1, std::min(50, End() - start + 1));
    TdxDocumentModel copy;
    {
      TdxDocumentModelCopyManager manager(&Main(), &MainOf(copy),
                                          TdxParagraphNumerationCopyOptions::CopyAlways);
      TdxCopySectionOperation operation(&manager);
      operation.Execute(start, length, false);
    }
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(&Main(), &copy, Pick(0, End()), false)
        .Execute();
    ++Reach.SelfPastes;
  }

  void TypeSectionBreak() {
    const int32_t at = Pick(0, End());
    if (InTable(at)) ++Reach.BreaksTypedInCells;
    Model.InsertSection(at);
  }

  void MakeTable() {
    Main().ConvertParagraphsToTable(Pick(0, Main().Paragraphs()->Count() - 1), Pick(1, 2), Pick(1, 3));
  }

  void DeleteCell() {
    const TdxTableCollection& tables = *Main().Tables();
    if (tables.Count() == 0) return;
    TdxTable* table = tables.GetTable(Pick(0, tables.Count() - 1));
    TdxTableRow* row = table->Rows()->Items(Pick(0, table->Rows()->Count() - 1));
    Main().DeleteTableCellWithContent(row->Cells()->Items(Pick(0, row->Cells()->Count() - 1)), nullptr);
  }

  void DeleteRange() {
    const int32_t start = Pick(0, End());
    Main().DeleteContent(start, Pick(1, std::min(30, End() - start + 1)), Pick(0, 4) == 0);
  }

  void CheckInvariants() {
    ExpectConsistent(Main());
    ExpectTablesConsistent(Main());
    ExpectFieldsConsistent(Main());
    int32_t next = 0;
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      const TdxSection& section = *Model.GetSection(i);
      ASSERT_EQ(section.FirstParagraphIndex(), next) << "section " << i;
      ASSERT_GE(section.LastParagraphIndex(), section.FirstParagraphIndex()) << "section " << i;
      next = section.LastParagraphIndex() + 1;
      if (i + 1 < Model.Sections()->Count()) {
        ASSERT_FALSE(Main().TableCellsManager()->IsInCell(section.LastParagraphIndex()))
            << "section " << i << " ends inside a cell";
      }
    }
    ASSERT_EQ(next, Main().Paragraphs()->Count());
    const platform::text::Collator collator(std::string(), true);
    const auto less = [&collator](const String& A, const String& B) { return collator.Compare(A, B) < 0; };
    std::set<String, decltype(less)> names(less);
    const TdxBookmarkCollection& bookmarks = *Main().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) {
      const TdxBookmark& bookmark = *bookmarks.GetItem(i);
      ASSERT_GE(bookmark.Start(), 0);
      ASSERT_LE(bookmark.Start(), bookmark.End());
      ASSERT_LE(bookmark.End(), End() + 1);
      ASSERT_TRUE(names.insert(bookmark.Name()).second)
          << "two bookmarks named " << platform::ToUtf8(bookmark.Name());
    }
  }

  std::string Snapshot() {
    std::string result = PlainText(Main()) + "#" + TablesText(Main()) + "#" + FieldsSnapshot(Main()) + "#";
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i)
      result += std::to_string(Model.GetSection(i)->LastParagraphIndex()) + ",";
    const TdxBookmarkCollection& bookmarks = *Main().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i)
      result += "#" + platform::ToUtf8(bookmarks.GetItem(i)->Name()) + ":" +
                std::to_string(bookmarks.GetItem(i)->Start()) + "-" +
                std::to_string(bookmarks.GetItem(i)->End());
    return result;
  }

  std::mt19937 FRandom;
  std::function<void(TdxDocumentModel&)> FAfterStep;
  bool FCodesInOneParagraph;
  std::vector<std::string> FStates;  // the state at each undo step, the first before any edit
  int32_t FNextBookmark = 0;
};

}  // namespace structurerandom

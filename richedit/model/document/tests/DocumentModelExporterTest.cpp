#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Writes what the walk hands it as a line of words: "t:<text>" for text runs, "{" "}" ">" for
// field marks, "P" for a paragraph mark, "S" for a section mark, bookmark and permission
// boundaries as "bS:<name>", "bE:<name>", "pS", "pE".
class TdxRecordingModelExporter : public TdxDocumentModelExporter {
 public:
  using TdxDocumentModelExporter::Export;
  using TdxDocumentModelExporter::TdxDocumentModelExporter;
  void Export(platform::Stream&) override { Export(); }

  std::string Log;
  bool HiddenText = false;
  std::string FailAtBookmarkStart;
  std::vector<bool> UpdateLockedAtText;

  void ExportBookmarkStart(TdxBookmark& ABookmark) override {
    if (platform::ToUtf8(ABookmark.Name()) == FailAtBookmarkStart) throw std::runtime_error("hook failed");
    Add("bS:" + platform::ToUtf8(ABookmark.Name()));
  }
  void ExportBookmarkEnd(TdxBookmark& ABookmark) override { Add("bE:" + platform::ToUtf8(ABookmark.Name())); }
  void ExportRangePermissionStart(TdxRangePermission&) override { Add("pS"); }
  void ExportRangePermissionEnd(TdxRangePermission&) override { Add("pE"); }

 protected:
  bool ShouldExportHiddenText() const override { return HiddenText; }
  void ExportTextRun(TdxTextRun& ARun) override {
    UpdateLockedAtText.push_back(DocumentModel()->IsUpdateLocked());
    Add("t:" + platform::ToUtf8(PieceTable().GetRunText(ARun.GetRunIndex())));
  }
  void ExportParagraphRun(TdxParagraphRun&) override { Add("P"); }
  void ExportSectionRun(TdxSectionRun&) override { Add("S"); }
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override {
    TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
    Add("{");
  }
  void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) override {
    TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
    Add("}");
  }
  void ExportFieldResultEndRun(TdxFieldResultEndRun&) override { Add(">"); }
  void ExportTableCell(TdxTableCell& ACell, TdxTableInfo& AInfo) override {
    Add("[");
    TdxDocumentModelExporter::ExportTableCell(ACell, AInfo);
    Add("]");
  }
  int32_t ExportParagraph(TdxParagraph& AParagraph) override {
    if (PeekTableBackgroundColor() != 0) Add("#" + std::to_string(PeekTableBackgroundColor() & 0xFFFFFF));
    return TdxDocumentModelExporter::ExportParagraph(AParagraph);
  }

 private:
  void Add(const std::string& AWord) { Log += (Log.empty() ? "" : " ") + AWord; }
};

class TdxDocumentModelExporterTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  std::string Walk() {
    TdxRecordingModelExporter exporter(&Model, nullptr);
    exporter.Export();
    return exporter.Log;
  }
  void Permit(int32_t AStart, int32_t AEnd, const String& AUser) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    Main().ApplyDocumentPermission(AStart, AEnd, info);
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxDocumentModelExporterTest, BoundariesComeBetweenRunsAndSplitRunsAreJoinedAgain) {
  Main().InsertText(0, u"abcdef");
  Main().CreateBookmark(0, 3, u"A");
  Main().CreateBookmark(3, 2, u"B");  // starts inside the run
  Permit(0, 1, u"ann");
  Permit(3, 3, u"bob");  // empty, at the position where A ends and B starts
  Model.History()->Clear();
  const std::string runs = RunTexts(Main());
  EXPECT_EQ(Walk(), "bS:A pS t:a pE t:bc bE:A bS:B pS pE t:de bE:B t:f P");
  EXPECT_EQ(RunTexts(Main()), runs);
  EXPECT_EQ(Model.History()->Count(), 0);
  EXPECT_FALSE(Model.History()->CanUndo());
  ExpectConsistent(Main());
}

TEST_F(TdxDocumentModelExporterTest, AFailedWalkJoinsTheRunsItSplitAndLeavesTheHistory) {
  Main().InsertText(0, u"abcdef");
  Main().CreateBookmark(2, 2, u"A");
  const int32_t undoCount = Model.History()->Count();
  const std::string runs = RunTexts(Main());
  TdxRecordingModelExporter exporter(&Model, nullptr);
  exporter.FailAtBookmarkStart = "A";
  EXPECT_THROW(exporter.Export(), std::runtime_error);
  EXPECT_EQ(RunTexts(Main()), runs);
  EXPECT_EQ(Model.History()->Count(), undoCount);
  EXPECT_FALSE(Model.IsUpdateLocked());
  ExpectConsistent(Main());
  // The document's own undo steps still work after the failed walk.
  Model.Undo();
  EXPECT_EQ(Main().Bookmarks()->Count(), 0);
}

TEST_F(TdxDocumentModelExporterTest, WithUndoSwitchedOffTheSplitRunsAreJoinedDirectly) {
  Main().InsertText(0, u"abcdef");
  Main().CreateBookmark(2, 2, u"A");
  Model.DocumentCapabilities()->SetUndo(TdxDocumentCapability::Disabled);
  const std::string runs = RunTexts(Main());
  EXPECT_EQ(Walk(), "t:ab bS:A t:cd bE:A t:ef P");
  EXPECT_EQ(RunTexts(Main()), runs);
  ExpectConsistent(Main());
}

TEST_F(TdxDocumentModelExporterTest, AModelForExportKeepsItsSplits) {
  Main().InsertText(0, u"abcdef");
  Main().CreateBookmark(2, 2, u"A");
  Model.SetModelForExport(true);
  EXPECT_EQ(Walk(), "t:ab bS:A t:cd bE:A t:ef P");
  EXPECT_EQ(RunTexts(Main()), "ab|cd|ef|\xC2\xB6");
}

TEST_F(TdxDocumentModelExporterTest, WithoutBoundariesNothingIsSplitAndNoUpdateIsOpened) {
  Main().InsertText(0, u"abc");
  TdxRecordingModelExporter exporter(&Model, nullptr);
  exporter.Export();
  EXPECT_EQ(exporter.Log, "t:abc P");
  EXPECT_EQ(exporter.UpdateLockedAtText, std::vector<bool>{false});
}

TEST_F(TdxDocumentModelExporterTest, ABookmarkReachingTheFinalMarkIsExportedBeforeIt) {
  Main().InsertText(0, u"ab");
  Main().CreateBookmark(1, 2, u"Z");  // the model keeps bookmarks short of the final mark
  EXPECT_EQ(Walk(), "t:a bS:Z t:b bE:Z P");
}

TEST_F(TdxDocumentModelExporterTest, FieldCodesAreLeftOutWithHiddenTextButTheirMarksStay) {
  Main().InsertText(0, u"abcdefgh");
  Main().CreateFieldWithResult(2, 4, 2);  // "ab{cd}ef>gh"
  EXPECT_EQ(Walk(), "t:ab { } t:ef > t:gh P");
  TdxRecordingModelExporter all(&Model, nullptr);
  all.HiddenText = true;
  all.Export();
  EXPECT_EQ(all.Log, "t:ab { t:cd } t:ef > t:gh P");
}

TEST_F(TdxDocumentModelExporterTest, HiddenRunsAndParagraphsAreSkippedUnlessHiddenTextIsExported) {
  Main().InsertPlainText(0, u"ab\rcd");
  // "b" alone, and the whole second paragraph with its mark.
  Main().SplitTextRun(0, 0, 1);
  Main().Runs()->GetItem(1)->CharacterProperties()->SetHidden(true);
  for (int32_t i = Main().Paragraphs()->GetItem(1)->FirstRunIndex();
       i <= Main().Paragraphs()->GetItem(1)->LastRunIndex(); ++i)
    Main().Runs()->GetItem(i)->CharacterProperties()->SetHidden(true);
  EXPECT_EQ(Walk(), "t:a P");
  TdxRecordingModelExporter all(&Model, nullptr);
  all.HiddenText = true;
  all.Export();
  EXPECT_EQ(all.Log, "t:a t:b P t:cd P");
}

TEST_F(TdxDocumentModelExporterTest, AHiddenSectionStillCountsItsParagraphsAndItsHeaders) {
  Main().InsertPlainText(0, u"a\rb");
  auto* section = static_cast<TdxSection*>(Model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    Main().Runs()->GetItem(i)->CharacterProperties()->SetHidden(true);
  TdxRecordingModelExporter exporter(&Model, nullptr);
  exporter.Export();
  EXPECT_EQ(exporter.Log, "");
  EXPECT_EQ(exporter.ExportedParagraphCount(), 3);  // two paragraphs and the header's one
}

TEST_F(TdxDocumentModelExporterTest, HeadersAreWalkedInTheirOwnPartWithTheirOwnBoundaries) {
  Main().InsertText(0, u"body");
  auto* section = static_cast<TdxSection*>(Model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto& header = *static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertText(0, u"head");
  header.CreateBookmark(1, 2, u"H");
  Main().CreateBookmark(2, 0, u"M");
  const std::string headerRuns = RunTexts(header);
  EXPECT_EQ(Walk(), "t:h bS:H t:ea bE:H t:d P t:bo bS:M bE:M t:dy P");
  EXPECT_EQ(RunTexts(header), headerRuns);
  EXPECT_EQ(RunTexts(Main()), "body|\xC2\xB6");
}

TEST_F(TdxDocumentModelExporterTest, ANestedTableIsExportedOnceInsideItsCellWithInheritedColours) {
  FillParagraphs(Model, 5);  // p0 .. p4
  TdxTable* outer = Main().ConvertParagraphsToTable(0, 1, 2);
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  Main().InsertParagraph(Main().Paragraphs()->GetItem(0)->LogPosition() + 1);
  // The first cell holds paragraphs 0 to 2; paragraphs 1 and 2 become a nested table of one
  // column.
  Main().ConvertParagraphsToTable(1, 2, 1);
  outer->SetBackgroundColor(0xFF112233);
  outer->Rows()->Items(0)->LastCell()->SetBackgroundColor(0xFF445566);
  const std::string log = Walk();
  // Paragraph 0 of the outer cell, the nested table's two cells, the outer second cell, then the
  // paragraphs after the table. Nested cells without a colour show the outer table's.
  EXPECT_EQ(log,
            "[ #1122867 t:p P [ #1122867 P ] [ #1122867 t:0 P ] ] [ #4478310 t:p1 P ] t:p2 P t:p3 P t:p4 P");
}

// The colour a cell hands its paragraphs is the cell's effective background: its own, its cell
// style's, its table style's (a conditional part of it for the cells it covers), else the table's.
TEST_F(TdxDocumentModelExporterTest, CellColoursAreTheCellsEffectiveBackgrounds) {
  using TsPart = TdxRichEditConditionalTableStyleFormattingType;
  struct Case {
    const char* Name;
    bool StyleColour;      // the table style's cell properties set a colour
    bool FirstRowPart;     // a first-row part of the table style sets another
    bool CellStyleColour;  // the last cell has a cell style with a colour
    bool OwnColour;        // the second cell has its own colour
    size_t Colours;        // the different effective colours of the six cells
  };
  const Case cases[] = {
      {"no style", false, false, false, false, 1},
      {"own colour", false, false, false, true, 2},
      {"table style", true, false, false, true, 2},
      {"first-row part", true, true, false, false, 2},
      {"first-row part alone", false, true, false, false, 2},
      {"first-row part, cell style and own colour", true, true, true, true, 4},
      {"cell style alone", false, false, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    FillParagraphs(model, 7);
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable* table = main.ConvertParagraphsToTable(0, 2, 3);
    table->SetBackgroundColor(0xFF0000AA);
    table->TableProperties()->SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
    if (c.StyleColour || c.FirstRowPart) {
      auto style = std::make_unique<TdxTableStyle>(&model, u"Shaded");
      if (c.StyleColour) style->TableCellProperties()->SetBackgroundColor(0xFF0000BB);
      if (c.FirstRowPart)
        style->ConditionalStyleProperties()
            ->GetStyleSafe(TsPart::FirstRow)
            ->TableCellProperties()
            ->SetBackgroundColor(0xFF0000CC);
      model.TableStyles()->Add(std::move(style));
      table->SetStyleIndex(model.TableStyles()->Count() - 1);
    }
    TdxTableCell* last = table->Rows()->Items(1)->LastCell();
    if (c.CellStyleColour) {
      auto style = std::make_unique<TdxTableCellStyle>(&model, u"Marked");
      style->TableCellProperties()->SetBackgroundColor(0xFF0000DD);
      model.TableCellStyles()->Add(std::move(style));
      last->SetStyleIndex(model.TableCellStyles()->Count() - 1);
    }
    if (c.OwnColour) table->Rows()->Items(0)->Cells()->Items(1)->SetBackgroundColor(0xFF0000EE);
    std::string expected;
    std::set<TdxAlphaColor> colours;
    for (const TdxTableRow* row : *table->Rows())
      for (TdxTableCell* cell : *row->Cells()) {
        TdxAlphaColor colour = cell->BackgroundColor();
        colours.insert(colour);
        if (colour == 0 || colour == 0x00FFFFFF) colour = 0xFF0000AA;
        const int32_t paragraph = cell->StartParagraphIndex();
        expected += std::string(expected.empty() ? "" : " ") + "[ #" + std::to_string(colour & 0xFFFFFF) +
                    " t:p" + std::to_string(paragraph) + " P ]";
      }
    expected += " t:p6 P";
    TdxRecordingModelExporter exporter(&model, nullptr);
    exporter.Export();
    EXPECT_EQ(exporter.Log, expected);
    // Each case shows as many different colours as it sets.
    EXPECT_EQ(colours.size(), c.Colours) << "the cells do not show the case";
  }
}

// Random documents of several runs with random bookmarks and permissions: every boundary comes
// out once, between the runs, at its own position, and the walk leaves the runs, the undo list
// and the document's own undo steps as they were.
TEST_F(TdxDocumentModelExporterTest, RandomBoundariesComeOutAtTheirPositionsAndLeaveTheDocumentAsItWas) {
  class TPositionRecorder : public TdxDocumentModelExporter {
   public:
    using TdxDocumentModelExporter::Export;
    using TdxDocumentModelExporter::TdxDocumentModelExporter;
    void Export(platform::Stream&) override {}
    std::multiset<std::pair<int32_t, std::string>> Seen;
    void ExportBookmarkStart(TdxBookmark& A) override {
      Seen.insert({FAt, "S" + platform::ToUtf8(A.Name())});
    }
    void ExportBookmarkEnd(TdxBookmark& A) override { Seen.insert({FAt, "E" + platform::ToUtf8(A.Name())}); }
    void ExportRangePermissionStart(TdxRangePermission&) override { Seen.insert({FAt, "pS"}); }
    void ExportRangePermissionEnd(TdxRangePermission&) override { Seen.insert({FAt, "pE"}); }

   protected:
    void ExportTextRun(TdxTextRun& ARun) override { FAt += ARun.Length(); }
    void ExportParagraphRun(TdxParagraphRun&) override { ++FAt; }

   private:
    int32_t FAt = 0;
  };
  for (const uint32_t seed : {3u, 17u, 101u}) {
    SCOPED_TRACE(seed);
    TdxDocumentModel model;
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    std::mt19937 random(seed);
    auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    for (int32_t i = 0; i < 12; ++i) {
      main.InsertPlainText(pick(0, main.DocumentEndLogPosition()), i % 4 == 3 ? u"xy\rz" : u"word");
      model.ResetMerging();  // one run per insert
    }
    std::multiset<std::pair<int32_t, std::string>> expected;
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t start = pick(0, end);
      const int32_t length = pick(0, end - start);
      const String name = u"b" + platform::IntToStr(i);
      TdxBookmark* bookmark = main.CreateBookmark(start, length, name);
      expected.insert({bookmark->NormalizedStart(), "S" + platform::ToUtf8(name)});
      expected.insert({bookmark->NormalizedEnd(), "E" + platform::ToUtf8(name)});
    }
    int32_t beforeLastPermission = 0;
    for (int32_t i = 0; i < 3; ++i) {
      beforeLastPermission = main.RangePermissions()->Count();
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t start = pick(0, end - 1);
      TdxRangePermissionInfo info;
      info.SetUserName(u"user" + platform::IntToStr(i));
      main.ApplyDocumentPermission(start, pick(start + 1, end), info);
    }
    const TdxRangePermissionCollection& permissions = *main.RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      expected.insert({permissions.GetItem(i)->NormalizedStart(), "pS"});
      expected.insert({permissions.GetItem(i)->NormalizedEnd(), "pE"});
    }
    const std::string runs = RunTexts(main);
    const int32_t history = model.History()->Count();
    TPositionRecorder exporter(&model, nullptr);
    exporter.Export();
    EXPECT_EQ(exporter.Seen, expected);
    EXPECT_EQ(RunTexts(main), runs);
    EXPECT_EQ(model.History()->Count(), history);
    ExpectConsistent(main);
    model.Undo();  // the walk left the undo list usable: the last permission goes
    EXPECT_EQ(main.RangePermissions()->Count(), beforeLastPermission);
  }
}

namespace {
// Every bound of every bookmark and permission, whole: log position, paragraph, run and run start.
std::vector<std::vector<int32_t>> BoundSnapshot(TdxPieceTable& APieceTable) {
  std::vector<std::vector<int32_t>> result;
  for (TdxBookmarkBaseCollection* items :
       {static_cast<TdxBookmarkBaseCollection*>(APieceTable.Bookmarks()),
        static_cast<TdxBookmarkBaseCollection*>(APieceTable.RangePermissions())})
    for (int32_t i = 0; i < items->Count(); ++i)
      for (const TdxDocumentModelPosition* pos :
           {&items->GetItem(i)->Interval().Start(), &items->GetItem(i)->Interval().End()})
        result.push_back(
            {pos->LogPosition(), pos->ParagraphIndex(), pos->RunIndex(), pos->RunStartLogPosition()});
  return result;
}

// The same document for the same seed: words as runs of their own, bookmarks (some empty, some at
// run edges) and permissions.
void BuildRandomDocument(TdxDocumentModel& AModel, uint32_t ASeed) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::mt19937 random(ASeed);
  auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t i = 0; i < 14; ++i) {
    main.InsertPlainText(pick(0, main.DocumentEndLogPosition()), i % 5 == 4 ? u"lorem\ripsum" : u"dolorsit");
    AModel.ResetMerging();
  }
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t end = main.DocumentEndLogPosition();
    const int32_t start = pick(0, end);
    main.CreateBookmark(start, i % 4 == 0 ? 0 : pick(0, end - start), u"b" + platform::IntToStr(i));
  }
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t end = main.DocumentEndLogPosition();
    const int32_t start = pick(0, end - 1);
    TdxRangePermissionInfo info;
    info.SetUserName(u"user" + platform::IntToStr(i));
    main.ApplyDocumentPermission(start, pick(start + 1, end), info);
  }
  AModel.History()->Clear();
}

// One random step, the same on both documents: a split, a join of split halves, rarely an insert.
void RandomRunStep(TdxPieceTable& APieceTable, std::mt19937& ARandom, bool AInserts) {
  auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(ARandom);
  };
  const int32_t kind = pick(0, 9);
  const int32_t runIndex = pick(0, APieceTable.Runs()->Count() - 1);
  TdxTextRunBase* run = APieceTable.Runs()->GetItem(runIndex);
  const int32_t paragraph = run->Paragraph()->Index();
  if (kind < 5) {
    if (typeid(*run) == typeid(TdxTextRun) && run->Length() > 1)
      APieceTable.SplitTextRun(paragraph, runIndex, pick(1, run->Length() - 1));
  } else if (kind < 9 || !AInserts) {
    if (runIndex + 1 < APieceTable.Runs()->Count() &&
        APieceTable.Runs()->GetItem(runIndex + 1)->Paragraph()->Index() == paragraph) {
      try {
        APieceTable.JoinTextRuns(paragraph, runIndex);
      } catch (const std::exception&) {  // not halves of one run, or not text
      }
    }
  } else {
    APieceTable.InsertText(pick(0, APieceTable.DocumentEndLogPosition()), u"q");
  }
}

void WithDeferredShifts(TdxPieceTable& APieceTable, const std::function<void()>& AAction) {
  APieceTable.Bookmarks()->BeginDeferredRunShifts();
  APieceTable.RangePermissions()->BeginDeferredRunShifts();
  AAction();
  APieceTable.RangePermissions()->EndDeferredRunShifts();
  APieceTable.Bookmarks()->EndDeferredRunShifts();
}
}  // namespace

// Deferred and single notifications must leave every bound in the same place, whatever the order
// of the splits and joins (out-of-order ones bring the bounds up to date first) and with inserts
// between them; undoing everything gives back the bounds the document started with.
TEST(TdxBookmarkBaseCollection, DeferredRunShiftsMoveBoundsAsSingleNotificationsDo) {
  for (const uint32_t seed : {5u, 23u, 77u, 1009u}) {
    SCOPED_TRACE(seed);
    TdxDocumentModel deferred;
    TdxDocumentModel direct;
    BuildRandomDocument(deferred, seed);
    BuildRandomDocument(direct, seed);
    TdxPieceTable& a = *static_cast<TdxPieceTable*>(deferred.MainPieceTable());
    TdxPieceTable& b = *static_cast<TdxPieceTable*>(direct.MainPieceTable());
    const std::vector<std::vector<int32_t>> initial = BoundSnapshot(a);
    ASSERT_EQ(initial, BoundSnapshot(b));
    for (int32_t round = 0; round < 6; ++round) {
      SCOPED_TRACE(round);
      const uint32_t stepSeed = seed * 31 + static_cast<uint32_t>(round);
      std::mt19937 randomA(stepSeed);
      std::mt19937 randomB(stepSeed);
      const bool inserts = round % 2 == 1;
      // The walk's own pattern first: every text run cut front to back, some more than once.
      const auto cutAll = [&](TdxPieceTable& APieceTable, std::mt19937& ARandom) {
        for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
          TdxTextRunBase* run = APieceTable.Runs()->GetItem(i);
          if (typeid(*run) != typeid(TdxTextRun) || run->Length() < 2) continue;
          const int32_t offset = std::uniform_int_distribution<int32_t>(1, run->Length() - 1)(ARandom);
          APieceTable.SplitTextRun(run->Paragraph()->Index(), i, offset);
          // The tail comes next: cut again or left whole.
          if (std::uniform_int_distribution<int32_t>(0, 1)(ARandom) == 0) ++i;
        }
      };
      WithDeferredShifts(a, [&] {
        if (round == 0) cutAll(a, randomA);
        for (int32_t step = 0; step < 40; ++step) RandomRunStep(a, randomA, inserts);
      });
      if (round == 0) cutAll(b, randomB);
      for (int32_t step = 0; step < 40; ++step) RandomRunStep(b, randomB, inserts);
      ASSERT_EQ(RunTexts(a), RunTexts(b));
      ASSERT_EQ(BoundSnapshot(a), BoundSnapshot(b));
      ExpectConsistent(a);
    }
    // Back to front, deferred: the joins of the undo.
    WithDeferredShifts(a, [&] {
      while (deferred.History()->CanUndo()) deferred.History()->Undo();
    });
    while (direct.History()->CanUndo()) direct.History()->Undo();
    EXPECT_EQ(BoundSnapshot(a), BoundSnapshot(b));
    EXPECT_EQ(BoundSnapshot(a), initial);
    WithDeferredShifts(a, [&] {
      while (deferred.History()->CanRedo()) deferred.History()->Redo();
    });
    while (direct.History()->CanRedo()) direct.History()->Redo();
    EXPECT_EQ(BoundSnapshot(a), BoundSnapshot(b));
  }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/layout/FootNotesLayout.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// The rows of the page's main areas and notes, as the layout dump shows them.
std::string PageRows(TdxDocumentLayout& ALayout) {
  return LayoutDumpExcerpt(DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText}),
                           {"page", "area", "footnote", "row"});
}

// Pages 200 wide and 1400 high in twips that are layout units, margins of 100 at the top and
// the bottom: twenty characters a row, rows 20 high, 1200 of text area. The separator above
// the notes takes 240.
class TdxFootNotesLayoutTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(200, 1400, {0, 100, 0, 100});
  }
  // A footnote whose text is its number mark and AText, referred to at ALogPosition.
  void FootNote(int32_t ALogPosition, const String& AText) {
    auto note = std::make_unique<TdxFootNote>(&Model);
    TdxPieceTable& text = *note->PieceTable();
    Model.UnsafeEditor()->InsertFirstParagraph(&text);
    const int32_t index = Model.FootNotes()->Add(std::move(note));
    text.InsertText(0, AText);
    text.InsertFootNoteRun(0, 0, -1);
    PlainParagraphs(text);
    Main().InsertFootNoteRun(Main().FindParagraphIndex(ALogPosition), ALogPosition, index);
  }
  // ACount one-row paragraphs "p0", "p1"...
  void Paragraphs(int32_t ACount) {
    String text;
    for (int32_t i = 0; i < ACount; ++i) text += (i > 0 ? u"\r" : u"") + (u"p" + platform::IntToStr(i));
    Main().InsertPlainText(0, text);
    PlainParagraphs();
  }
};

TEST_F(TdxFootNotesLayoutTest, ReferencesShowTheirNumbersAndNotesStandAtTheFootOfThePage) {
  Main().InsertPlainText(0, u"One two\rThree");
  PlainParagraphs();
  FootNote(3, u" First note");
  FootNote(Main().DocumentEndLogPosition(), u" Second");
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(
      PageRows(run->Layout),
      "page 0 | area | row \"One1 two\" | row \"Three2\" | footnote | row \"1 First note\" | footnote | "
      "row \"2 Second\"");
  // Stacked in the order of their references, the last one ending at the text area's foot.
  TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_NE(page.InnerFootNotes(), nullptr);
  ASSERT_EQ(page.InnerFootNotes()->Count(), 2);
  const TRect first = page.InnerFootNotes()->GetItem(0)->Bounds();
  const TRect second = page.InnerFootNotes()->GetItem(1)->Bounds();
  EXPECT_EQ(second.Bottom, page.ClientBounds().Bottom);
  EXPECT_EQ(first.Bottom, second.Top);
  EXPECT_EQ(first.Height(), 20);
  EXPECT_EQ(page.InnerFootNotes()->GetItem(0)->ReferenceRunIndex(), 1);
  // The separator line stands in the gap above the first note.
  const std::vector<TRect> separators = TdxFootNotesLayout::SeparatorsBounds(page, Model);
  ASSERT_EQ(separators.size(), 1u);
  const TRect separator = separators.front();
  EXPECT_LT(separator.Bottom, first.Top);
  EXPECT_GT(separator.Top, first.Top - TdxFootNotesLayout::SeparatorHeight(Model));
}

TEST_F(TdxFootNotesLayoutTest, NumbersFollowTheSectionsNoteSettings) {
  struct TCase {
    TdxRichEditNumberingFormat Format;
    int32_t Start;
    const char* Expected;
  };
  for (const TCase& c : {TCase{TdxRichEditNumberingFormat::Decimal, 1, "a1 b2"},
                         TCase{TdxRichEditNumberingFormat::LowerRoman, 1, "ai bii"},
                         TCase{TdxRichEditNumberingFormat::UpperLetter, 3, "aC bD"}}) {
    SCOPED_TRACE(c.Expected);
    Model.GetSection(0)->FootNote()->SetNumberingFormat(c.Format);
    Model.GetSection(0)->FootNote()->SetStartingNumber(c.Start);
    if (Main().DocumentEndLogPosition() == 0) {
      Main().InsertPlainText(0, u"a b");
      PlainParagraphs();
      FootNote(1, u"x");
      FootNote(Main().DocumentEndLogPosition(), u"y");
    }
    const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const std::string rows = PageRows(run->Layout);
    const std::string expected = c.Expected;
    EXPECT_NE(rows.find("row \"" + expected + "\""), std::string::npos) << rows;
    // The mark in each note shows the number of its reference.
    const std::string firstNumber = expected.substr(1, expected.find(' ') - 1);
    EXPECT_NE(rows.find("footnote | row \"" + firstNumber + "x\""), std::string::npos) << rows;
  }
}

TEST_F(TdxFootNotesLayoutTest, ARowWhoseNoteDoesNotFitGoesWithItToTheNextPage) {
  // 58 rows fill the text area but two; the last paragraph's note takes 5 rows and the
  // separator, so its row cannot stay on the first page.
  Paragraphs(59);
  FootNote(Main().DocumentEndLogPosition(),
           u" a long note of one hundred letters and then some more to fill five rows");
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxPageCollection& pages = run->Layout.Pages();
  ASSERT_EQ(pages.Count(), 2);
  EXPECT_EQ(pages[0]->InnerFootNotes(), nullptr);
  ASSERT_NE(pages[1]->InnerFootNotes(), nullptr);
  EXPECT_EQ(pages[1]->InnerFootNotes()->Count(), 1);
  const std::string second =
      LayoutDumpExcerpt(DumpPage(*pages[1], 1, {TdxLayoutDumpDetail::RowText}), {"area", "row"});
  EXPECT_EQ(second.substr(0, second.find(" | ", 7)), "area | row \"p581\"");
  // On every page the text ends above the notes and their separator.
  for (int32_t p = 0; p < pages.Count(); ++p) {
    TdxPage& page = *pages[p];
    const int32_t notes = TdxFootNotesLayout::NotesHeight(page, Model);
    const TdxRowCollection& rows = page.Areas()[0]->Columns()[0]->Rows();
    EXPECT_LE(rows.Last()->Bounds().Bottom, page.ClientBounds().Bottom - notes) << "page " << p;
  }
}

// Random edits in one column, and in two or three where notes referred to from a later column
// push its reference's row on past the columns filled before.
class TdxFootNotesRandomEditsTest : public TdxFootNotesLayoutTest,
                                    public ::testing::WithParamInterface<int32_t> {};

TEST_P(TdxFootNotesRandomEditsTest, RandomEditsLayOutTheNotesAsAFreshLayoutDoes) {
  TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), 1191);
  Main().InsertPlainText(0, edits.Words(40 * GetParam(), 4, 4));
  PlainParagraphs();
  Model.GetSection(0)->Columns()->SetColumnCount(GetParam());
  Model.GetSection(0)->Columns()->SetSpace(20);
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t at = edits.Pick(0, Main().DocumentEndLogPosition());
    FootNote(at, i % 3 == 0 ? u" a note long enough to take three rows of text" : u" short");
  }
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  edits.AfterEdit = [this] { PlainParagraphs(); };
  const auto describe = [](TdxDocumentLayout& ALayout) {
    return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                TdxLayoutDumpDetail::ColumnBounds, TdxLayoutDumpDetail::RowBounds});
  };
  edits.Run(*run, 60, {edits.InsertText(u"xy "), edits.InsertParagraph(), edits.DeleteUpTo(6)}, describe);
}

INSTANTIATE_TEST_SUITE_P(Columns, TdxFootNotesRandomEditsTest, ::testing::Values(1, 2, 3));

}  // namespace

// Where a reference's run starts numbers it: the runs of a paragraph are walked once for its
// references in order, not from the paragraph's start for each (20,000 references in one
// paragraph took the layout 21 s), and what was walked holds across an edit only where it is
// still true, without being told.
TEST_F(TdxFootNotesLayoutTest, RunStartsOfAParagraphAreWalkedOnceInOrder) {
  Main().InsertPlainText(0, u"x\ry");
  PlainParagraphs();
  for (int32_t i = 0; i < 300; ++i) {
    Main().InsertText(1 + i, i % 2 == 0 ? u"a" : u"bc");
    Model.ResetMerging();
  }
  TdxRunCollection& runs = *Main().Runs();
  ASSERT_GT(runs.Count(), 300);
  TdxRunLogPositionMemo memo;
  for (int32_t run = 0; run < runs.Count(); ++run)
    ASSERT_EQ(memo.RunLogPosition(Main(), run), Main().GetRunLogPosition(run)) << run;
  EXPECT_LE(memo.Steps, runs.Count());
  // Backwards, or in another paragraph, it walks from the paragraph's start again and stays right.
  for (const int32_t run : {200, 5, runs.Count() - 1, 150})
    EXPECT_EQ(memo.RunLogPosition(Main(), run), Main().GetRunLogPosition(run)) << run;
  // An edit before the run remembered: text in, text out, a run split, and the split undone.
  const auto longerThanOne = [&] {
    int32_t run = 1;
    while (runs.GetItem(run)->Length() < 2) ++run;
    return run;
  };
  const struct {
    const char* Name;
    std::function<void()> Edit;
  } edits[] = {
      {"insert", [&] { Main().InsertText(3, u"zzz"); }},
      {"delete", [&] { Main().DeleteContent(Main().GetRunLogPosition(20), 1); }},
      {"split", [&] { Main().SplitTextRun(0, longerThanOne(), 1); }},
      {"undo", [&] { Model.History()->Undo(); }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.Name);
    ASSERT_EQ(memo.RunLogPosition(Main(), 250), Main().GetRunLogPosition(250));
    Model.ResetMerging();
    edit.Edit();
    EXPECT_EQ(memo.RunLogPosition(Main(), 260), Main().GetRunLogPosition(260));
  }
}

TEST_F(TdxFootNotesLayoutTest, ManyReferencesToOneNoteInOneParagraphNumberInTurn) {
  Main().InsertPlainText(0, u"x");
  PlainParagraphs();
  FootNote(1, u" n");
  const int32_t note = Model.FootNotes()->Count() - 1;
  for (int32_t i = 1; i < 200; ++i) Main().InsertFootNoteRun(0, 1 + i, note);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::string dump = PageRows(run->Layout);
  EXPECT_NE(dump.find("row \"x12345"), std::string::npos) << dump.substr(0, 200);
  // The references number on from row to row and page to page, each note at the foot of its
  // reference's page.
  EXPECT_NE(dump.find("200"), std::string::npos);
  EXPECT_EQ(dump.find("201"), std::string::npos);
  int32_t notes = 0;
  for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p)
    if (const TdxFootNotePageAreaList* list = run->Layout.Pages()[p]->InnerFootNotes())
      notes += list->Count();
  EXPECT_EQ(notes, 200);
  // The references of the one paragraph, on rows of many pages, were found by one walk over its
  // runs, not one from its start at each row.
  EXPECT_LE(run->Formatter.ParagraphFormatter()->NoteReferencePositions().Steps, 2 * Main().Runs()->Count());
}

namespace {

struct TNotesInColumnsCase {
  const char* Name;
  int32_t Columns;
  bool OneColumnSectionFirst;  // a section of one column with a note of its own, then the columns
  int32_t ReferencedParagraph;
};

class TdxFootNotesInColumnsTest : public TdxFootNotesLayoutTest,
                                  public ::testing::WithParamInterface<TNotesInColumnsCase> {};

}  // namespace

// Sections of columns with notes: each note stands at the foot of the column of its reference,
// as wide as that column (a note of a section of one column across the page), on its reference's
// page, under a separator line; the rows of every column end above the notes under it and their
// separator, the columns without notes run down to the foot of the page, and every paragraph is
// laid out once. The notes once stood across the page below every column, and the first column,
// filled before the reference came in the second, ran on over them.
TEST_P(TdxFootNotesInColumnsTest, NotesStandAtTheFootOfTheirReferencesColumn) {
  const TNotesInColumnsCase& c = GetParam();
  Paragraphs(190);
  if (c.OneColumnSectionFirst) {
    Model.InsertSection(Paragraph(3)->LogPosition());
    Model.GetSection(1)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
    PlainParagraphs();
  }
  TdxSection& columns = *Model.GetSection(Model.Sections()->Count() - 1);
  columns.Columns()->SetColumnCount(c.Columns);
  columns.Columns()->SetSpace(20);
  if (c.OneColumnSectionFirst) FootNote(Paragraph(1)->LogPosition() + 1, u" first");
  FootNote(Paragraph(c.ReferencedParagraph)->LogPosition() + 1, u" a note of two rows of text here");
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxPageCollection& pages = run->Layout.Pages();
  std::vector<int32_t> laidOut(static_cast<size_t>(Main().Paragraphs()->Count()), 0);
  int32_t notesFound = 0;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    TdxPage& page = *pages[p];
    const TdxFootNotePageAreaList* notes = page.InnerFootNotes();
    // Every note stands under a separator line over its width, and no line crosses a note.
    const std::vector<TRect> separators = TdxFootNotesLayout::SeparatorsBounds(page, Model);
    for (int32_t n = 0; notes != nullptr && n < notes->Count(); ++n) {
      const TRect& note = notes->GetItem(n)->Bounds();
      bool under = false;
      for (const TRect& line : separators) {
        const bool across = line.Left < note.Right && note.Left < line.Right;
        under = under || (across && line.Bottom <= note.Top);
        EXPECT_FALSE(across && line.Bottom > note.Top && line.Top < note.Bottom)
            << "page " << p << ", note " << n;
      }
      EXPECT_TRUE(under) << "page " << p << ", note " << n << " has no separator above it";
    }
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      const TdxColumnCollection& areaColumns = page.Areas()[a]->Columns();
      for (int32_t k = 0; k < areaColumns.Count(); ++k) {
        const TdxColumn& column = *areaColumns[k];
        const TRect& bounds = column.Bounds();
        const int32_t notesTop = TdxFootNotesLayout::NotesTop(page, Model, bounds.Left, bounds.Right);
        SCOPED_TRACE("page " + std::to_string(p) + ", area " + std::to_string(a) + ", column " +
                     std::to_string(k));
        for (int32_t r = 0; r < column.Rows().Count(); ++r) {
          const TdxRow& row = *column.Rows()[r];
          ++laidOut[static_cast<size_t>(row.Paragraph()->Index())];
          EXPECT_LE(row.Bounds().Bottom, notesTop) << "row " << r;
          for (int32_t b = 0; b < row.Boxes().Count() && notes != nullptr; ++b)
            for (int32_t n = 0; n < notes->Count(); ++n) {
              const TdxFootNotePageArea& note = *notes->GetItem(n);
              if (note.ReferenceRunIndex() != row.Boxes()[b]->StartPos().RunIndex) continue;
              ++notesFound;
              EXPECT_EQ(note.Bounds().Left, bounds.Left) << "the note of row " << r;
              EXPECT_EQ(note.Bounds().Right, bounds.Right) << "the note of row " << r;
            }
        }
        // A full column beside the one with the note runs down to the foot of the page.
        if (notesTop == page.ClientBounds().Bottom && k + 1 < areaColumns.Count() && !column.Rows().Empty()) {
          EXPECT_GT(column.Rows().Last()->Bounds().Bottom, page.ClientBounds().Bottom - 40);
        }
      }
    }
  }
  EXPECT_EQ(notesFound, c.OneColumnSectionFirst ? 2 : 1) << "notes not on their references' pages";
  // The break between the sections is a paragraph of its own that shows no row.
  for (size_t i = 0; i < laidOut.size(); ++i)
    if (Paragraph(static_cast<int32_t>(i))->Length() > 1) {
      EXPECT_EQ(laidOut[i], 1) << "paragraph " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, TdxFootNotesInColumnsTest,
    ::testing::Values(TNotesInColumnsCase{"TwoColumnsANoteInTheSecond", 2, false, 75},
                      TNotesInColumnsCase{"ThreeColumnsANoteInTheThird", 3, false, 130},
                      TNotesInColumnsCase{"TwoColumnsBelowANoteOfOneColumn", 2, true, 80}),
    [](const ::testing::TestParamInfo<TNotesInColumnsCase>& AInfo) { return std::string(AInfo.param.Name); });

// Two columns of one-row paragraphs spaced 15 below, with a note of one row referred to from the
// first column and another from the second: the first column's last paragraph has its row above
// the notes' room and its spacing below reaching into it. The second column's note takes none of
// the first column's room, so its reference stays in the second column of the first page. It
// once went on to a second page, as though the second note rose into the first column's text.
TEST_F(TdxFootNotesLayoutTest, ANoteOfTheSecondColumnLeavesTheFirstColumnsTextWhereItIs) {
  SetPage(600, 1400, {0, 100, 0, 100});
  Paragraphs(40);
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
    Paragraph(i)->ParagraphProperties()->SetSpacingAfter(15);
  TdxSection& section = *Model.GetSection(0);
  section.Page()->SetWidth(600);
  section.Columns()->SetColumnCount(2);
  section.Columns()->SetSpace(20);
  FootNote(Paragraph(2)->LogPosition() + 1, u" first");
  FootNote(Paragraph(30)->LogPosition() + 1, u" second");
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxPageCollection& pages = run->Layout.Pages();
  ASSERT_EQ(pages.Count(), 1) << PageRows(run->Layout);
  TdxPage& page = *pages[0];
  ASSERT_NE(page.InnerFootNotes(), nullptr);
  ASSERT_EQ(page.InnerFootNotes()->Count(), 2);
  const TdxColumnCollection& columns = page.Areas()[0]->Columns();
  ASSERT_EQ(columns.Count(), 2);
  for (int32_t n = 0; n < 2; ++n) {
    const TRect& note = page.InnerFootNotes()->GetItem(n)->Bounds();
    EXPECT_EQ(note.Left, columns[n]->Bounds().Left) << "note " << n;
    EXPECT_EQ(note.Bottom, page.ClientBounds().Bottom) << "note " << n;
  }
  // The first column keeps the rows it was laid out with, up to paragraph 26.
  EXPECT_EQ(columns[0]->Rows().Last()->Paragraph()->Index(), 26);
  EXPECT_EQ(columns[1]->Rows().Last()->Paragraph()->Index(), 39);
}

namespace {

// A section of two columns of one-row paragraphs on pages 600 wide (29 characters a column), a
// note of ten rows referred to from its third paragraph, and a continuous section "B" after it.
struct TBalancedNotesCase {
  int32_t Paragraphs;
  const char* Expected;  // the rows of each column
};

class TdxBalancedColumnsWithNotesTest : public TdxFootNotesLayoutTest,
                                        public ::testing::WithParamInterface<TBalancedNotesCase> {
 protected:
  void Build(int32_t AParagraphs) {
    SetPage(600, 1400, {0, 100, 0, 100});
    Paragraphs(AParagraphs);
    const int32_t at = Main().DocumentEndLogPosition();
    Model.InsertSection(at);
    Main().InsertText(at + 1, u"B");
    PlainParagraphs();
    for (int32_t i = 0; i < 2; ++i) {
      TdxSection& section = *Model.GetSection(i);
      section.Page()->SetWidth(600);
      section.Columns()->SetColumnCount(i == 0 ? 2 : 1);
      section.Columns()->SetSpace(20);
    }
    Model.GetSection(1)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
    String note = u" ";
    for (int32_t i = 0; i < 10; ++i) note += u"a row of the note's text, ";
    FootNote(Paragraph(2)->LogPosition() + 1, note);
  }
  // The rows of each column of the first page's first area.
  static std::string Placement(TdxDocumentLayout& ALayout) {
    std::string result;
    const TdxColumnCollection& columns = ALayout.Pages()[0]->Areas()[0]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c)
      result += (c > 0 ? " " : "") + std::to_string(columns[c]->Rows().Count());
    return result;
  }
};

}  // namespace

// Balanced columns keep a note at the foot of its reference's column, and the rows of that column
// above it and its separator: 70 rows share the columns evenly; of 90, the first column holds the
// 38 that its note leaves room for and the second the rest.
TEST_P(TdxBalancedColumnsWithNotesTest, NotesStandAtTheFootOfTheirColumnBelowBalancedRows) {
  const TBalancedNotesCase& c = GetParam();
  Build(c.Paragraphs);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(Placement(run->Layout), c.Expected);
  TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_NE(page.InnerFootNotes(), nullptr);
  const TRect note = page.InnerFootNotes()->GetItem(0)->Bounds();
  const TdxColumnCollection& columns = page.Areas()[0]->Columns();
  EXPECT_EQ(note.Left, columns[0]->Bounds().Left);
  EXPECT_EQ(note.Right, columns[0]->Bounds().Right);
  EXPECT_EQ(note.Bottom, page.ClientBounds().Bottom);
  int32_t tallest = 0;
  for (int32_t k = 0; k < columns.Count(); ++k) {
    const TRect& bounds = columns[k]->Bounds();
    tallest = std::max(tallest, columns[k]->Rows().Last()->Bounds().Bottom);
    EXPECT_LE(columns[k]->Rows().Last()->Bounds().Bottom,
              TdxFootNotesLayout::NotesTop(page, Model, bounds.Left, bounds.Right))
        << "column " << k;
  }
  // The next section starts right below the tallest column.
  ASSERT_EQ(page.Areas().Count(), 2);
  EXPECT_EQ(page.Areas()[1]->Bounds().Top, tallest);
}

// Random edits in sections of two or three columns that continuous sections follow, one of a
// column between them, with notes: after every edit the columns are balanced as a fresh layout
// balances them.
class TdxBalancedColumnsRandomEditsTest : public TdxFootNotesLayoutTest,
                                          public ::testing::WithParamInterface<int32_t> {};

TEST_P(TdxBalancedColumnsRandomEditsTest, RandomEditsBalanceTheColumnsAsAFreshLayoutDoes) {
  SetPage(600, 1400, {0, 100, 0, 100});
  TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), 2027 + static_cast<uint32_t>(GetParam()));
  Main().InsertPlainText(0, edits.Words(50, 5, 6));
  PlainParagraphs();
  // Sections after the paragraphs 30 and 38: columns, one column, columns again.
  for (const int32_t paragraph : {38, 30}) Model.InsertSection(Paragraph(paragraph)->LogPosition());
  PlainParagraphs();
  for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
    TdxSection& section = *Model.GetSection(i);
    section.Page()->SetWidth(600);
    section.Columns()->SetColumnCount(i == 1 ? 1 : GetParam());
    section.Columns()->SetSpace(20);
    if (i > 0) section.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  }
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t at = edits.Pick(0, Main().DocumentEndLogPosition());
    FootNote(at, i % 3 == 0 ? u" a note long enough to take three rows of text in a column" : u" short");
  }
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_GT(run->Controller.ColumnBalancing().TrialCount(), 0);
  edits.AfterEdit = [this] { PlainParagraphs(); };
  const auto describe = [](TdxDocumentLayout& ALayout) {
    return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                TdxLayoutDumpDetail::ColumnBounds, TdxLayoutDumpDetail::RowBounds});
  };
  edits.Run(*run, 60, {edits.InsertText(u"xy "), edits.InsertParagraph(), edits.DeleteUpTo(6)}, describe);
}

INSTANTIATE_TEST_SUITE_P(Columns, TdxBalancedColumnsRandomEditsTest, ::testing::Values(2, 3));

INSTANTIATE_TEST_SUITE_P(Rows, TdxBalancedColumnsWithNotesTest,
                         ::testing::Values(TBalancedNotesCase{70, "35 35"}, TBalancedNotesCase{90, "38 52"}));

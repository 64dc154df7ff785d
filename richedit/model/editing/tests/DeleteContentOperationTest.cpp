#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DeleteContentOperation.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

class TdxDeleteContentTest : public ::testing::Test {
 protected:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxParagraph& Paragraph(int32_t AIndex) { return *Table().Paragraphs()->GetItem(AIndex); }
  void AddLists() {
    TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
    Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
  }
  // "ab{cd}ef›gh": code "cd" (runs 1..3 with the marks), result "ef", shown as result.
  TdxField* FieldWithResult() {
    Table().InsertText(0, u"abcdefgh");
    TdxField* field = Table().CreateFieldWithResult(2, 4, 2);
    field->SetIsCodeView(false);
    return field;
  }
  TdxDocumentModel Model;
};

TEST_F(TdxDeleteContentTest, PlainRangesJoinAndRemoveParagraphs) {
  struct Case {
    const char16_t* Text;
    int32_t Start;
    int32_t Length;
    const char* Expected;
    int32_t Paragraphs;
    bool MarkRemoved;
  };
  const std::vector<Case> cases = {
      {u"abc", 1, 1, "ac\r", 1, false},
      {u"ab\rcd\ref", 1, 5, "aef\r", 1, true},     // a tail, a whole paragraph, nothing of the last
      {u"ab\rcd\ref", 3, 3, "ab\ref\r", 2, true},  // exactly one paragraph with its mark
      {u"ab\rcd", 2, 1, "abcd\r", 1, true},        // the mark alone joins the paragraphs
      {u"ab\rcd", 1, 3, "ad\r", 1, true},
      {u"ab", 2, 1, "ab\r", 1, false},  // the final mark stays
      {u"ab", 0, 9, "\r", 1, false},    // a length past the end stops at the final mark
      {u"ab\rcd", 0, 0, "ab\rcd\r", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text) + " " + std::to_string(c.Start) + "+" + std::to_string(c.Length));
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertPlainText(0, c.Text);
    model.History()->Clear();
    const std::string before = PlainText(table);
    EXPECT_EQ(table.DeleteContent(c.Start, c.Length, false), c.MarkRemoved);
    EXPECT_EQ(PlainText(table), c.Expected);
    EXPECT_EQ(table.Paragraphs()->Count(), c.Paragraphs);
    ExpectConsistent(table);
    if (model.History()->CanUndo()) {
      model.Undo();
      EXPECT_EQ(PlainText(table), before);
      ExpectConsistent(table);
    }
  }
}

TEST_F(TdxDeleteContentTest, AStartOutsideTheTextIsRefused) {
  Table().InsertText(0, u"ab");
  for (int32_t bad : {-1, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(Table().DeleteContent(bad, 1, false), EdxRichEditException,
                         platform::Format(u"'%d' is not a valid value for 'logPosition'", {bad}));
  }
  EXPECT_EQ(PlainText(Table()), "ab\r");
}

TEST_F(TdxDeleteContentTest, JoiningParagraphsKeepsTheFirstParagraphsStyle) {
  const int32_t heading =
      Model.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&Model, u"Heading"));
  Table().InsertPlainText(0, u"ab\rcd");
  Paragraph(1).SetParagraphStyleIndex(heading);
  Table().DeleteContent(2, 1, false);
  EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), 0);
  Model.Undo();
  EXPECT_EQ(Paragraph(1).ParagraphStyleIndex(), heading);
}

TEST_F(TdxDeleteContentTest, NumberingFollowsTheMergeOption) {
  for (bool useFirst : {true, false}) {
    SCOPED_TRACE(useFirst);
    TdxDocumentModel model;
    TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertPlainText(0, u"ab\rcd");
    table.AddNumberingListToParagraph(*table.Paragraphs()->GetItem(1), 0, 1);
    TdxDeleteContentOperation operation(&table);
    operation.SetMergeUseFirstParagraphStyle(useFirst);
    // A tail and the mark: the paragraph joins the next one under the option.
    EXPECT_TRUE(operation.Execute(1, 2, false));
    const TdxParagraph& merged = *table.Paragraphs()->GetItem(0);
    EXPECT_EQ(PlainText(table), "acd\r");
    EXPECT_EQ(merged.IsInList(), !useFirst);
    if (!useFirst) {
      EXPECT_EQ(merged.GetListLevelIndex(), 1);
    }
  }
}

TEST_F(TdxDeleteContentTest, TheMarkOfAnEmptyListParagraphRemovesThatParagraph) {
  AddLists();
  Table().InsertPlainText(0, u"ab\r\rcd");
  Table().AddNumberingListToParagraph(Paragraph(1), 0, 0);
  Table().AddNumberingListToParagraph(Paragraph(2), 0, 2);
  EXPECT_TRUE(Table().DeleteContent(3, 1, false));
  ASSERT_EQ(Table().Paragraphs()->Count(), 2);
  EXPECT_EQ(PlainText(Table()), "ab\rcd\r");
  // The following paragraph is the one that stays, with its own level.
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 2);
  ExpectConsistent(Table());
}

TEST_F(TdxDeleteContentTest, ExactlyTheShownResultTakesTheWholeField) {
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertText(0, u"abcdefgh");
    table.CreateFieldWithResult(2, 4, 2)->SetIsCodeView(false);
    const std::string before = RunTexts(table);
    table.DeleteContent(6, 2, false, false, false, leave);
    if (leave) {
      EXPECT_EQ(RunTexts(table), "ab|{|cd|}|\xE2\x80\xBA|gh|\xC2\xB6");
      EXPECT_EQ(table.Fields().Count(), 1);
    } else {
      EXPECT_EQ(RunTexts(table), "ab|gh|\xC2\xB6");
      EXPECT_EQ(table.Fields().Count(), 0);
    }
    ExpectFieldsConsistent(table);
    model.Undo();
    EXPECT_EQ(RunTexts(table), before);
    EXPECT_EQ(table.Fields().Count(), 1);
  }
}

TEST_F(TdxDeleteContentTest, ARangeThatCutsAFieldKeepsItsMarksAndHiddenCode) {
  FieldWithResult();
  // From "b" outside the field to "f" in its result.
  Table().DeleteContent(1, 7, false);
  EXPECT_EQ(RunTexts(Table()), "a|{|cd|}|\xE2\x80\xBA|gh|\xC2\xB6");
  ASSERT_EQ(Table().Fields().Count(), 1);
  ExpectFieldsConsistent(Table());
  // Shown as code, the code is the visible part and the result the hidden one.
  Table().ToggleFieldCodes(Table().Fields()[0]);
  Table().InsertText(5, u"xy");  // a result to protect: "a{cd}xy›gh"
  Table().DeleteContent(2, 6, false);
  EXPECT_EQ(RunTexts(Table()), "a|{|}|xy|\xE2\x80\xBA|gh|\xC2\xB6");
  ExpectFieldsConsistent(Table());
}

TEST_F(TdxDeleteContentTest, PartialDeletionOfAFieldLeavesNoBrokenField) {
  FieldWithResult();
  Table().DeleteContent(1, 4, false, true);  // "b{cd": the code start mark goes
  EXPECT_EQ(Table().Fields().Count(), 0);
  ExpectFieldsConsistent(Table());
  ExpectConsistent(Table());
}

TEST_F(TdxDeleteContentTest, BookmarksAndPermissionsInsideTheRangeGo) {
  Table().InsertText(0, u"abcdefgh");
  Table().CreateBookmark(2, 3, u"exact");
  TdxBookmark* fixed = Table().CreateBookmark(2, 3, u"fixed");
  fixed->SetCanExpand(false);
  Table().CreateBookmark(3, 1, u"inner");
  Table().CreateBookmark(1, 5, u"outer");
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  Table().ApplyDocumentPermission(2, 5, info);
  Table().DeleteContent(2, 3, false);
  std::vector<std::string> names;
  for (int32_t i = 0; i < Table().Bookmarks()->Count(); ++i)
    names.push_back(platform::ToUtf8(Table().Bookmarks()->GetItem(i)->Name()) + "[" +
                    std::to_string(Table().Bookmarks()->GetItem(i)->Start()) + "," +
                    std::to_string(Table().Bookmarks()->GetItem(i)->End()) + "]");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fixed[2,2]", "outer[1,3]"}));
  ASSERT_EQ(Table().RangePermissions()->Count(), 1);  // exactly the range: it stays, empty
  EXPECT_EQ(Table().RangePermissions()->GetItem(0)->Length(), 0);
  Model.Undo();
  EXPECT_EQ(Table().Bookmarks()->Count(), 4);
}

TEST_F(TdxDeleteContentTest, FixLastParagraphDropsAnEmptyLastParagraph) {
  Table().InsertPlainText(0, u"ab\r");
  ASSERT_EQ(Table().Paragraphs()->Count(), 2);
  Model.History()->Clear();
  Table().FixLastParagraph();
  EXPECT_EQ(Table().Paragraphs()->Count(), 1);
  EXPECT_EQ(PlainText(Table()), "ab\r");
  EXPECT_EQ(Model.Sections()->GetItem(0)->LastParagraphIndex(), 0);
  ExpectConsistent(Table());
  Model.Undo();
  EXPECT_EQ(Table().Paragraphs()->Count(), 2);
  EXPECT_EQ(Model.Sections()->GetItem(0)->LastParagraphIndex(), 1);
  ExpectConsistent(Table());
  // Nothing to fix: a non-empty last paragraph, or a single paragraph.
  Table().InsertText(3, u"c");
  Table().FixLastParagraph();
  EXPECT_EQ(Table().Paragraphs()->Count(), 2);
  TdxDocumentModel single;
  static_cast<TdxPieceTable*>(single.MainPieceTable())->FixLastParagraph();
  EXPECT_EQ(single.MainPieceTable()->Paragraphs()->Count(), 1);
}

TEST_F(TdxDeleteContentTest, FixLastParagraphTurnsAnEndingSectionMarkIntoAParagraphMark) {
  Table().InsertText(0, u"ab");
  Model.RunInUpdate([&] { Table().InsertSectionParagraphCore(0, 2); });
  Table().FixLastParagraph();
  ASSERT_EQ(Table().Paragraphs()->Count(), 1);
  const TdxTextRunBase* mark = Table().Runs()->Last();
  EXPECT_EQ(typeid(*mark), typeid(TdxParagraphRun));
  EXPECT_EQ(Table().TextBuffer().GetChar(mark->StartIndex()), TdxSimplePieceTable::ParagraphMark);
  Model.Undo();
  EXPECT_NE(dynamic_cast<const TdxSectionRun*>(Table().Runs()->GetItem(1)), nullptr);
  EXPECT_EQ(Table().TextBuffer().GetChar(Table().Runs()->GetItem(1)->StartIndex()),
            TdxSimplePieceTable::SectionMark);
  ExpectConsistent(Table());
}

TEST_F(TdxDeleteContentTest, FieldTokensAndTocFields) {
  Table().InsertText(0, u" TOC \\o x PAGE y");
  TdxField* toc = Table().CreateField(0, 8);
  TdxField* page = Table().CreateField(12, 5);
  EXPECT_EQ(Table().GetFieldToken(*toc), u"TOC");
  EXPECT_EQ(Table().GetFieldToken(*page), u"PAGE");
  EXPECT_EQ(Table().GetTocFields(), std::vector<TdxField*>{toc});
  const std::vector<TdxField*> all = Table().GetEntireFieldsFromInterval(0, Table().Runs()->Count());
  EXPECT_EQ(all.size(), 2u);
  EXPECT_TRUE(Table().GetEntireFieldsFromInterval(toc->FirstRunIndex() + 1, Table().Runs()->Count()).size() ==
              1);
}

// The first word of a code is read from as many runs as it takes: runs split by formatting, a
// code beginning with spaces, a word cut by a quote or a switch, and a nested field right after
// the word (whose own code is never read).
TEST_F(TdxDeleteContentTest, FieldTokenIsTheFirstWordOverTheCodesRuns) {
  struct TCase {
    const char16_t* Code;
    int32_t BoldFrom, BoldLength;  // a stretch of the code made bold: a run of its own
    const char16_t* Token;
  };
  const TCase cases[] = {
      {u"  TOC \\o", 2, 2, u"TOC"}, {u"PAGE", 1, 2, u"PAGE"},  {u" IF\"x\"", 0, 2, u"IF"},
      {u"\\o TOC", 0, 1, u""},      {u"   SEQ", 0, 2, u"SEQ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Code));
    Table().DeleteContent(0, Table().DocumentEndLogPosition(), false);
    const String code = c.Code;
    Table().InsertText(0, code + u" NESTED");
    TdxRunFontBoldModifier bold(true);
    Table().ApplyCharacterFormatting(c.BoldFrom, c.BoldLength, bold);
    const int32_t length = static_cast<int32_t>(code.size());
    Table().CreateField(length + 1, 6);  // the nested field comes first: it lies in the outer code
    TdxField* outer = Table().CreateField(0, length + 1 + 6 + 3);
    EXPECT_EQ(platform::ToUtf8(Table().GetFieldToken(*outer)), platform::ToUtf8(c.Token));
  }
}

}  // namespace

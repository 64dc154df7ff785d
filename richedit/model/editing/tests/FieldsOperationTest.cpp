/*
 * Checks the defaults of the copy options and how a copied range and its fields pass from one
 * document to another. The source model gets a real field; the target gets either the same runs
 * with bare marks or plain text without them. The range tests work on the source text and read
 * back a range that RecalculateRunInfo changes in place. The copy tests need the target's runs
 * there before Execute, which builds fields over them, and UpdateCopiedFields then settles the
 * hyperlinks.
 */
#include <gtest/gtest.h>

#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/editing/FieldsOperation.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxCopyFieldsOperationTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Source() { return *SourceModel.MainPieceTable(); }
  TdxSimplePieceTable& Target() { return *TargetModel.MainPieceTable(); }
  // "ab{cd}ef›gh": runs ab|{|cd|}|ef|›|gh|¶; log positions a0 b1 {2 c3 d4 }5 e6 f7 ›8 g9 h10.
  TdxField* SourceField() {
    Source().InsertText(0, u"abcdefgh");
    // The code is [2, 4), "cd", and the next 2 characters, "ef", are the result; these positions
    // are counted before the marks go in.
    return Source().CreateFieldWithResult(2, 4, 2);
  }
  // The same runs in the target, marks without a field, as a copy of the runs leaves them.
  void TargetRuns() {
    Target().InsertText(0, u"abcdefgh");
    TargetModel.RunInUpdate([&] {
      // Each position counts the marks already inserted, so the order matters: the start mark at 2
      // moves "cd" to 3 and 4, which puts the code end at 5 and, after "ef" at 6 and 7, the result
      // end at 8.
      Target().InsertFieldCodeStartRunCore(0, 2, false);
      Target().InsertFieldCodeEndRunCore(0, 5, false);
      Target().InsertFieldResultEndRunCore(0, 8, false);
    });
  }
  // The grown range as "start log position..end log position".
  std::string Grown(int32_t AStart, int32_t ALength, bool AAllowWholeResult = false) {
    // The end is inclusive: start 9 with length 2 reads "9..10".
    std::unique_ptr<TdxRunInfo> info = Source().FindRunInfo(AStart, ALength);
    TdxCopyFieldsOperation operation(&Source(), &Target());
    operation.SetAllowCopyWholeFieldResult(AAllowWholeResult);
    operation.RecalculateRunInfo(*info);
    return std::to_string(info->Start().LogPosition()) + ".." + std::to_string(info->End().LogPosition());
  }
  TdxDocumentModel SourceModel;
  TdxDocumentModel TargetModel;
};

}  // namespace

TEST(TdxDocumentModelCopyOptions, OneOwnRangeAndTheDefaults) {
  TdxDocumentModelCopyOptions options(10, 5);
  ASSERT_EQ(options.SelectionRanges().size(), 1u);
  EXPECT_EQ(options.From(), 10);
  EXPECT_EQ(options.Length(), 5);
  // Moving the start keeps the length of 5, so the exclusive end goes from 15 to 17.
  options.SetFrom(12);
  EXPECT_EQ(options.SelectionRanges()[0].Start, 12);
  EXPECT_EQ(options.SelectionRanges()[0].End(), 17);
  EXPECT_FALSE(options.CopyDocumentVariables());
  EXPECT_EQ(options.ParagraphNumerationCopyOptions(), TdxParagraphNumerationCopyOptions::CopyAlways);
  EXPECT_EQ(options.DefaultPropertiesCopyOptions(), TdxDefaultPropertiesCopyOptions::Never);
  EXPECT_EQ(options.FormattingCopyOptions(), TdxFormattingCopyOptions::UseDestinationStyles);

  TdxSelectionRangeCollection none;
  TdxDocumentModelCopyOptions empty(&none);
  EXPECT_THROW(empty.From(), EdxRichEditException);
}

TEST_F(TdxCopyFieldsOperationTest, ACopiedRangeGrowsToTheFieldsItCuts) {
  TdxField* field = SourceField();
  EXPECT_EQ(Grown(0, 7), "0..8");    // into the result: up to the result end mark
  EXPECT_EQ(Grown(9, 2), "9..10");   // after the field: unchanged
  EXPECT_EQ(Grown(3, 1), "3..3");    // code text only
  EXPECT_EQ(Grown(0, 11), "0..10");  // the whole field

  Source().ToggleFieldCodes(field);  // the whole result counts only when results are shown
  // Positions 6 and 7 are all of "ef". Without the flag the range takes in the field from its
  // start mark to its result end; with it the range stays as it was.
  EXPECT_EQ(Grown(6, 2), "2..8");
  EXPECT_EQ(Grown(6, 2, true), "6..7");
  Source().SplitTextRun(0, 4, 1);  // "e|f": one run of the result is a part of it
  EXPECT_EQ(Grown(6, 1), "6..6");
}

TEST_F(TdxCopyFieldsOperationTest, AWholeFieldAndPartOfItsParentGrowToTheParent) {
  SourceField();
  Source().CreateField(6, 1);  // runs ab|{|cd|}|{|e|}|›|f|›|gh|¶
  // The range 3 to 7 starts in the outer code and ends on "e", the code of the inner field at 6 to
  // 9. Growing to the inner field alone would still cut the outer one, hence 2 to 11.
  EXPECT_EQ(Grown(3, 5), "2..11");
}

TEST_F(TdxCopyFieldsOperationTest, CopiedFieldsTakeTheirHyperlinksOrLoseThemWhereForbidden) {
  SourceField();
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://x");
  Source().InsertHyperlinkInfo(0, info);
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    TargetModel.DocumentCapabilities()->SetHyperlinks(allowed ? TdxDocumentCapability::Default
                                                              : TdxDocumentCapability::Disabled);
    // Both passes share one target model, so the undo loop closing the first pass must empty it
    // before the runs are inserted again.
    TargetRuns();
    TdxCopyFieldsOperation operation(&Source(), &Target());
    operation.Execute(*Source().FindRunInfo(0, 11), 0);
    ASSERT_EQ(Target().Fields().Count(), 1);
    // These ends are run indexes, not log positions: run 3 is the code end mark and run 5 the
    // result end mark.
    EXPECT_EQ(Target().Fields()[0]->Code().End(), 3);
    EXPECT_EQ(Target().Fields()[0]->Result().End(), 5);
    operation.UpdateCopiedFields();
    if (allowed) {
      ASSERT_TRUE(Target().IsHyperlinkField(Target().Fields()[0]));
      EXPECT_EQ(Target().GetHyperlinkInfo(*Target().Fields()[0]), info);
    } else {
      EXPECT_EQ(Target().Fields().Count(), 0);
      EXPECT_EQ(PlainText(Target()), "abefgh\r");  // the result text stays
    }
    while (TargetModel.History()->CanUndo()) TargetModel.Undo();
    EXPECT_EQ(Target().Fields().Count(), 0);
    while (TargetModel.History()->CanRedo()) TargetModel.Redo();
    // Redo replays the removal too, so a forbidden hyperlink field does not come back.
    ASSERT_EQ(Target().Fields().Count(), allowed ? 1 : 0);
    if (allowed) {
      EXPECT_TRUE(Target().IsHyperlinkField(Target().Fields()[0]));
    }
    while (TargetModel.History()->CanUndo()) TargetModel.Undo();
  }
}

TEST_F(TdxCopyFieldsOperationTest, RunsThatDoNotMatchTheFieldsAreRefused) {
  SourceField();
  Target().InsertText(0, u"abcdefgh");  // no marks
  TdxCopyFieldsOperation operation(&Source(), &Target());
  EXPECT_THROW(operation.Execute(*Source().FindRunInfo(0, 11), 0), EdxRichEditException);
  EXPECT_THROW(operation.Execute(*Source().FindRunInfo(0, 11), 5), EdxRichEditException);
  EXPECT_EQ(Target().Fields().Count(), 0);
}

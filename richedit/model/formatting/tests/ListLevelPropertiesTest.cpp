/*
 * Tests the numbering settings of a list level and the function that fills a display pattern with
 * numbers. The level tests watch two things the levels of a model share: its history, which counts
 * changes that can be undone, and its cache, where Index names the item holding a level's values.
 * A changed value normally adds a history item and moves the level to another index, while equal
 * values, rejected values and the init bracket add no history.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/PropertyTestSupport.h"

// A placeholder is a percent sign, a number and :s; a pattern missing any of these stays as text.
// A doubled percent sign gives one literal sign, so %%0:s becomes %0:s and no argument is put in.
TEST(FormatDisplayFormatString, ReplacesOnlyNumberedPlaceholders) {
  const std::vector<String> args = {u"1", u"2", u"3"};
  struct Case {
    String Pattern;
    String Text;
  };
  const std::vector<Case> cases = {
      {u"%0:s.", u"1."},
      {u"%0:s.%1:s.%2:s.", u"1.2.3."},
      {u"%2:s-%0:s", u"3-1"},
      {u"%9:s|", u"|"},            // no such argument: nothing
      {u"%d %s %x", u"%d %s %x"},  // printf-style specifiers stay literal
      {u"%0", u"%0"},
      {u"%0:", u"%0:"},
      {u"%0:d", u"%0:d"},
      {u"%%0:s", u"%0:s"},
      {u"%*:s %-5:s", u"%*:s %-5:s"},
      {u"\u00B7", u"\u00B7"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Pattern));
    EXPECT_EQ(FormatDisplayFormatString(c.Pattern, args), c.Text);
  }
  // Given a single string instead of a list, the function uses it for any number, so %9:s yields 0
  // here rather than nothing.
  EXPECT_EQ(FormatDisplayFormatString(u"%0:s.%9:s", u"0"), u"0.0");
}

TEST(TdxListLevelProperties, NewLevelHasTheDefaults) {
  TdxDocumentModel model;
  TdxListLevelProperties level(&model);
  // Index 0 is the item with the default values checked below; other tests use it to show that a
  // level is unchanged.
  EXPECT_EQ(level.Index(), 0);
  EXPECT_EQ(level.DisplayFormatString(), u"%0:s.");
  EXPECT_EQ(level.Start(), 1);
  EXPECT_EQ(level.Separator(), u'\t');
  EXPECT_EQ(level.Format(), TdxRichEditNumberingFormat::Decimal);
  EXPECT_EQ(level.RelativeRestartLevel(), 0);
  EXPECT_FALSE(level.HasTemplateCode());
}

TEST(TdxListLevelProperties, ArgumentChecksAndEqualValues) {
  TdxDocumentModel model;
  TdxListLevelProperties level(&model);
  // Both values equal the defaults, so the setters must leave the history empty.
  level.SetStart(1);
  level.SetDisplayFormatString(u"%0:s.");
  EXPECT_EQ(model.History()->Count(), 0);
  EXPECT_THROW_MESSAGE(level.SetStart(-1), EdxRichEditException, u"'-1' is not a valid value for 'Start'");
  EXPECT_THROW_MESSAGE(level.SetRelativeRestartLevel(-2), EdxRichEditException,
                       u"'-2' is not a valid value for 'RestartLevel'");
  // The bad values are refused before anything is stored, so the index and the history are as they
  // were.
  EXPECT_EQ(level.Index(), 0);
  EXPECT_EQ(model.History()->Count(), 0);
}

TEST(TdxListLevelProperties, TemplateCodeAndOriginalIndentLeaveTheLayoutAlone) {
  TdxRecordingDocumentModel model;
  TdxListLevelProperties level(&model);
  // Report the whole main text, as the owning list level does.
  level.OnObtainAffectedRange().Subscribe([](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
    AArgs.SetStart(0);
    AArgs.SetEnd(INT32_MAX);
  });
  // Reports made so far are dropped, so the loop below sees only those of the two setters.
  model.Reports.clear();
  level.SetTemplateCode(1234);
  level.SetOriginalLeftIndent(720);
  // The setters may report a change, but one that asks for no redraw or layout reset.
  for (const TdxReportedChange& report : model.Reports) EXPECT_TRUE(report.Actions.Empty());
  EXPECT_EQ(model.History()->Count(), 2);
  // The start value alters the printed number, so this change has to reset both layouts.
  level.SetStart(3);
  ASSERT_FALSE(model.Reports.empty());
  EXPECT_EQ(model.Reports.back().Actions,
            (TdxDocumentModelChangeActions{TdxDocumentModelChangeAction::Redraw,
                                           TdxDocumentModelChangeAction::ResetPrimaryLayout,
                                           TdxDocumentModelChangeAction::ResetSecondaryLayout}));
  // The two undos take back the start value and then the indent; the template code, set first,
  // stays.
  model.Undo();
  model.Undo();
  EXPECT_EQ(level.OriginalLeftIndent(), 0);
  EXPECT_EQ(level.TemplateCode(), 1234);
}

TEST(TdxListLevelProperties, EqualLevelsShareOneCacheItem) {
  TdxDocumentModel model;
  TdxListLevelProperties first(&model);
  TdxListLevelProperties second(&model);
  first.SetFormat(TdxRichEditNumberingFormat::UpperRoman);
  second.SetFormat(TdxRichEditNumberingFormat::UpperRoman);
  EXPECT_EQ(first.Index(), second.Index());
  // Changing one level moves it to another item and leaves the shared one as it is, so first still
  // starts at 1.
  second.SetStart(4);
  EXPECT_NE(first.Index(), second.Index());
  EXPECT_EQ(first.Start(), 1);
  std::unique_ptr<TdxListLevelProperties> clone = TdxListLevelProperties::Clone(&second);
  EXPECT_EQ(clone->Index(), second.Index());
  EXPECT_EQ(TdxListLevelProperties::Clone(nullptr), nullptr);
}

TEST(TdxListLevelProperties, InitBracketInternsWithoutHistory) {
  TdxDocumentModel model;
  TdxListLevelProperties level(&model);
  level.BeginInit();
  level.SetStart(5);
  level.SetDisplayFormatString(u"%0:s)");
  // Inside the bracket the getter already returns the pending value, before EndInit puts it into
  // the cache.
  EXPECT_EQ(level.Start(), 5);
  level.EndInit();
  EXPECT_EQ(level.Start(), 5);
  EXPECT_EQ(level.DisplayFormatString(), u"%0:s)");
  EXPECT_EQ(model.History()->Count(), 0);
}

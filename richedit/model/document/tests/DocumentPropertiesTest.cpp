#include <gtest/gtest.h>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/testing/PropertyTestSupport.h"

TEST(TdxDocumentProperties, NewDocumentHasTheDefaults) {
  TdxDocumentModel model;
  const TdxDocumentProperties& properties = *model.DocumentProperties();
  EXPECT_EQ(properties.DefaultTabWidth(), 720);  // half an inch in twips
  EXPECT_FALSE(properties.HyphenateDocument());
  EXPECT_FALSE(properties.DifferentOddAndEvenPages());
  EXPECT_EQ(properties.PageBackColor(), 0u);
  EXPECT_FALSE(properties.DisplayBackgroundShape());
  EXPECT_EQ(properties.UpdateDocVariablesBeforePrint(), TdxUpdateDocVariablesBeforePrint::Auto);
  EXPECT_EQ(properties.Index(), 0);
}

TEST(TdxDocumentProperties, ChangesAreUndoableAndReuseEqualRecords) {
  TdxRecordingDocumentModel model;
  TdxDocumentProperties& properties = *model.DocumentProperties();
  int32_t raised = 0;
  model.PageBackgroundChanged.Subscribe([&] { ++raised; });

  properties.SetPageBackColor(0);  // the current value: nothing at all
  EXPECT_EQ(model.UndoCount(), 0);
  EXPECT_EQ(raised, 0);

  model.Reports.clear();
  properties.SetHyphenateDocument(true);
  EXPECT_EQ(model.UndoCount(), 1);
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(model.Reports.size(), 1u);
  using A = TdxDocumentModelChangeAction;
  EXPECT_TRUE(model.Reports[0].Actions.Contains(A::ResetAllPrimaryLayout));
  EXPECT_TRUE(model.Reports[0].Actions.Contains(A::Redraw));
  EXPECT_EQ(model.Reports[0].Start, 0);  // the whole document

  model.Undo();
  EXPECT_FALSE(properties.HyphenateDocument());
  EXPECT_EQ(properties.Index(), 0);  // the equal record is found again
  EXPECT_EQ(raised, 2);
  model.Redo();
  EXPECT_TRUE(properties.HyphenateDocument());
  EXPECT_EQ(raised, 3);
}

TEST(TdxDocumentProperties, PrintPolicyIsRecordedButNeedsNoRelayout) {
  TdxRecordingDocumentModel model;
  TdxDocumentProperties& properties = *model.DocumentProperties();
  model.Reports.clear();
  properties.SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Never);
  EXPECT_EQ(model.UndoCount(), 1);
  for (const TdxReportedChange& report : model.Reports) {
    EXPECT_FALSE(report.Actions.Contains(TdxDocumentModelChangeAction::Redraw));
    EXPECT_FALSE(report.Actions.Contains(TdxDocumentModelChangeAction::ResetAllPrimaryLayout));
  }
}

TEST(TdxDocumentProperties, PrintPolicyFromTheDocumentVariable) {
  TdxDocumentModel model;
  TdxDocumentProperties& properties = *model.DocumentProperties();
  const struct {
    const char16_t* Text;
    TdxUpdateDocVariablesBeforePrint Expected;
    const char16_t* WrittenBack;
  } cases[] = {
      {u"always", TdxUpdateDocVariablesBeforePrint::Always, u"always"},
      {u"never", TdxUpdateDocVariablesBeforePrint::Never, u"never"},
      {u"Always", TdxUpdateDocVariablesBeforePrint::Auto, u""},  // letter case counts
      {u"", TdxUpdateDocVariablesBeforePrint::Auto, u""},
      {u"sometimes", TdxUpdateDocVariablesBeforePrint::Auto, u""},
  };
  for (const auto& c : cases) {
    properties.SetUpdateFieldsBeforePrintFromDocVar(c.Text);
    EXPECT_EQ(properties.UpdateDocVariablesBeforePrint(), c.Expected);
    EXPECT_EQ(properties.GetUpdateFieldsBeforePrintDocVarValue(), String(c.WrittenBack));
  }
}

TEST(TdxDocumentProperties, BatchUpdateRecordsOneStep) {
  TdxRecordingDocumentModel model;
  TdxDocumentProperties& properties = *model.DocumentProperties();
  properties.BeginUpdate();
  properties.SetDefaultTabWidth(360);
  properties.SetDisplayBackgroundShape(true);
  EXPECT_EQ(properties.DefaultTabWidth(), 360);  // reads see the pending values
  properties.EndUpdate();
  EXPECT_EQ(model.UndoCount(), 1);
  model.Undo();
  EXPECT_EQ(properties.DefaultTabWidth(), 720);
  EXPECT_FALSE(properties.DisplayBackgroundShape());
}

TEST(TdxDocumentProperties, OddAndEvenPagesFlagIsUndoable) {
  TdxDocumentModel model;
  model.SetDifferentOddAndEvenPages(true);
  EXPECT_TRUE(model.DifferentOddAndEvenPages());
  model.Undo();
  EXPECT_FALSE(model.DifferentOddAndEvenPages());
  model.Redo();
  EXPECT_TRUE(model.DifferentOddAndEvenPages());
}

TEST(TdxDocumentEncryptionProperties, ReplacedPasswordLeavesNoTraceInItsBuffer) {
  TdxDocumentEncryptionProperties encryption;
  EXPECT_FALSE(encryption.IsEncrypted());
  EXPECT_EQ(encryption.TryCount(), 1);
  const String secret = u"a secret long enough to live outside the string object";
  encryption.SetPassword(secret);
  EXPECT_TRUE(encryption.IsEncrypted());
  const Char* buffer = encryption.Password().data();
  const size_t capacity = encryption.Password().capacity();
  encryption.SetPassword(u"x");
  EXPECT_EQ(encryption.Password(), u"x");
  ASSERT_EQ(encryption.Password().data(), buffer);  // the short value went into the old buffer
  for (size_t i = 2; i < secret.size() && i < capacity; ++i) EXPECT_EQ(buffer[i], 0) << i;

  String text = secret;
  TdxDocumentEncryptionProperties::Wipe(text);
  EXPECT_TRUE(text.empty());
  for (size_t i = 0; i < secret.size(); ++i) EXPECT_EQ(text.data()[i], 0) << i;
}

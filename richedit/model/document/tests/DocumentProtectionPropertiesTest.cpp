#include <gtest/gtest.h>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/testing/PropertyTestSupport.h"

TEST(TdxDocumentProtectionProperties, ByteArraysCompareByContent) {
  TdxDocumentModel model;
  TdxDocumentProtectionProperties protection(&model);
  EXPECT_FALSE(protection.EnforceProtection());
  EXPECT_EQ(protection.ProtectionType(), TdxDocumentProtectionType::None);
  protection.SetPasswordHash({1, 2, 3});
  EXPECT_EQ(model.History()->Count(), 1);
  protection.SetPasswordHash(TdxProtectionBytes{1, 2, 3});
  EXPECT_EQ(model.History()->Count(), 1);
  protection.SetPasswordHash({1, 2, 4});
  protection.SetPasswordHash({1, 2, 4, 0});
  EXPECT_EQ(model.History()->Count(), 3);
  model.Undo();
  EXPECT_EQ(protection.PasswordHash(), (TdxProtectionBytes{1, 2, 4}));
  model.Undo();
  model.Undo();
  EXPECT_EQ(protection.Index(), 0);
  EXPECT_TRUE(protection.PasswordHash().empty());
}

TEST(TdxDocumentProtectionProperties, ChangesRequestTheProtectionActions) {
  TdxRecordingDocumentModel model;
  TdxDocumentProtectionProperties protection(&model);
  protection.OnObtainAffectedRange().Subscribe(
      [](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        AArgs.SetStart(0);
        AArgs.SetEnd(0);
      });
  model.Reports.clear();
  protection.SetEnforceProtection(true);
  ASSERT_EQ(model.Reports.size(), 1u);
  EXPECT_TRUE(
      model.Reports[0].Actions.Contains(TdxDocumentModelChangeAction::RaiseDocumentProtectionChanged));
  EXPECT_TRUE(model.Reports[0].Actions.Contains(TdxDocumentModelChangeAction::RaiseModifiedChanged));
}

TEST(TdxDocumentProtectionProperties, SpinCountFromAFileIsCappedForVerification) {
  TdxDocumentProtectionInfo info;
  info.SetHashIterationCount(100000);
  EXPECT_EQ(info.VerificationSpinCount(), 100000);
  info.SetHashIterationCount(INT32_MAX);
  EXPECT_EQ(info.VerificationSpinCount(), TdxDocumentProtectionInfo::MaxVerificationSpinCount);
  EXPECT_EQ(info.HashIterationCount(), INT32_MAX);  // stored as read
  info.SetHashIterationCount(-5);
  EXPECT_EQ(info.VerificationSpinCount(), 0);
}

TEST(TdxDocumentProtectionProperties, NoDocumentIsRefused) {
  EXPECT_THROW(TdxDocumentProtectionProperties(nullptr), platform::ArgumentException);
}

TEST(TdxRangePermissionProperties, EqualPermissionsShareAnInfoAndCaseMatters) {
  TdxDocumentModel model;
  TdxRangePermissionProperties first(model.MainPart());
  TdxRangePermissionProperties second(model.MainPart());
  first.SetUserName(u"anna");
  second.SetUserName(u"anna");
  first.SetGroup(u"editors");
  second.SetGroup(u"editors");
  EXPECT_EQ(first.Index(), second.Index());
  second.SetGroup(u"owners");
  EXPECT_NE(first.Index(), second.Index());
  EXPECT_EQ(first.Group(), u"editors");
  TdxRangePermissionProperties third(model.MainPart());
  third.SetUserName(u"Anna");
  third.SetGroup(u"editors");
  EXPECT_NE(third.Index(), first.Index());
}

TEST(TdxRangePermission, ReadsAndWritesItsPropertiesAndTakesAGivenIndex) {
  TdxDocumentModel model;
  TdxRangePermission permission(model.MainPart());
  permission.SetUserName(u"ivan");
  EXPECT_EQ(model.History()->Count(), 1);
  TdxRangePermission copy(model.MainPart(), permission.Properties().Index());
  EXPECT_EQ(copy.UserName(), u"ivan");
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_EQ(permission.UserName(), u"");
  EXPECT_EQ(model.ProtectionProperties()->Index(), 0);
}

TEST(TdxDocumentProtectionProperties, ProtectionNeedsBothEnforcementAndTheReadOnlyType) {
  TdxDocumentModel model;
  TdxDocumentProtectionProperties& protection = *model.ProtectionProperties();
  protection.SetEnforceProtection(true);
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
  protection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  EXPECT_TRUE(model.IsDocumentProtectionEnabled());
  model.Undo();
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
  model.ClearDocument();
  EXPECT_EQ(model.ProtectionProperties()->Index(), 0);
}

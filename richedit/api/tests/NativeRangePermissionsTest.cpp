/*
 * Checks the cycle in which range permissions are edited as a snapshot: BeginUpdate hands out a
 * collection, the test alters it, and EndUpdate replaces the document's permissions with what the
 * collection then holds. Starting permissions go straight into the model through Grant, and
 * results are read from the model's own collection, so the API's answers are held against an
 * independent source. Until EndUpdate succeeds, the model keeps its old permissions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeRangePermissions.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/editing/RangePermission.h"

namespace {

using P = TdxNativeRangePermissions;

class TdxNativeRangePermissionsTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    SetText(u"first line\r\nsecond line");
  }
  // AEnd is exclusive: Grant(11, 17) reads back through the API as start 11 and length 6, the word
  // "second", since the line break before it takes one position.
  void Grant(int32_t AStart, int32_t AEnd, const String& AUser) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    Main().ApplyDocumentPermission(AStart, AEnd, info);
  }
  TdxRangePermissionCollection& Model() const { return *Main().RangePermissions(); }
};

TEST_F(TdxNativeRangePermissionsTest, AnUnchangedSnapshotWritesBackTheSamePermissions) {
  Grant(0, 5, u"ann");
  Grant(11, 17, u"bob");
  const auto snapshot = P::BeginUpdate(*Document);
  ASSERT_EQ(snapshot->Count(), 2);
  EXPECT_EQ(platform::ToUtf8(snapshot->Items(1)->UserName()), "bob");
  EXPECT_EQ(snapshot->Items(1)->Range()->Start()->ToInt(), 11);
  EXPECT_EQ(snapshot->Items(1)->Range()->Length(), 6);
  P::EndUpdate(*Document, snapshot);
  ASSERT_EQ(Model().Count(), 2);
  EXPECT_EQ(Model().GetItem(0)->Start(), 0);
  EXPECT_EQ(Model().GetItem(0)->End(), 5);
  EXPECT_EQ(platform::ToUtf8(Model().GetItem(1)->UserName()), "bob");
}

TEST_F(TdxNativeRangePermissionsTest, APermissionWithoutUserOrGroupDisappearsAndRangesAreClamped) {
  Grant(0, 5, u"ann");
  const auto snapshot = P::BeginUpdate(*Document);
  // With the user name cleared and no group set, this entry names nobody, so EndUpdate drops it.
  snapshot->Items(0)->SetUserName(String());
  auto wide = TdxNativeRangePermissionCollection::CreateRangePermission(Document->CreateRange(12, 500));
  wide->SetGroup(u"Everyone");
  snapshot->Add(wide);
  const int32_t steps = History().CurrentIndex();
  P::EndUpdate(*Document, snapshot);
  // Dropping one permission and adding the other make a single history step, which is why one Undo
  // below both brings back "ann" and removes "Everyone".
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  ASSERT_EQ(Model().Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Model().GetItem(0)->Group()), "Everyone");
  // The requested end, 12 + 500 = 512, lies past the text and is cut to the document's end.
  EXPECT_EQ(Model().GetItem(0)->End(), Main().DocumentEndLogPosition());
  History().Undo();
  ASSERT_EQ(Model().Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Model().GetItem(0)->UserName()), "ann");
  // No collection removes them all; a cancelled snapshot changes nothing.
  P::CancelUpdate(*Document, P::BeginUpdate(*Document));
  EXPECT_EQ(Model().Count(), 1);
  P::EndUpdate(*Document, nullptr);
  EXPECT_EQ(Model().Count(), 0);
}

TEST_F(TdxNativeRangePermissionsTest, ARangeOfAnotherPartIsRefusedBeforeAnythingChanges) {
  Grant(0, 5, u"ann");
  const auto header = Header();
  const auto snapshot = P::BeginUpdate(*Document);
  auto foreign = TdxNativeRangePermissionCollection::CreateRangePermission(header->CreateRange(0, 2));
  foreign->SetUserName(u"eve");
  snapshot->Add(foreign);
  EXPECT_THROW_MESSAGE(
      P::EndUpdate(*Document, snapshot), platform::InvalidOperationException,
      u"Error: specified document position or range belongs to other document or subdocument");
  ASSERT_EQ(Model().Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Model().GetItem(0)->UserName()), "ann");
}

}  // namespace

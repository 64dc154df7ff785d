#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

std::string ProtectionSnapshot(TdxDocumentModel& AModel) {
  const TdxDocumentProtectionProperties& p = *AModel.ProtectionProperties();
  std::string result = std::to_string(p.EnforceProtection()) + "," +
                       std::to_string(static_cast<int>(p.ProtectionType())) + "," +
                       std::to_string(static_cast<int>(p.HashAlgorithmType())) + "," +
                       std::to_string(p.HashIterationCount()) + ",";
  for (const TdxProtectionBytes* bytes :
       {&p.PasswordPrefix(), &p.PasswordHash(), &p.Word2003PasswordHash(), &p.OpenOfficePasswordHash()}) {
    for (uint8_t b : *bytes) result += std::to_string(b) + " ";
    result += ";";
  }
  return result;
}

// A document as a reader leaves it: protected, with only the hashes the file carried.
void LoadProtection(TdxDocumentModel& AModel, const TdxProtectionBytes& AWord2003,
                    const TdxProtectionBytes& AOpenOffice) {
  TdxDocumentProtectionProperties& p = *AModel.ProtectionProperties();
  p.SetEnforceProtection(true);
  p.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  p.SetWord2003PasswordHash(AWord2003);
  p.SetOpenOfficePasswordHash(AOpenOffice);
}

}  // namespace

TEST(TdxDocumentProtection, EmptyPasswordProtectionYieldsToAnyPassword) {
  TdxDocumentModel model;
  model.EnforceDocumentProtection(u"");
  EXPECT_TRUE(model.IsDocumentProtectionEnabled());
  EXPECT_EQ(model.ProtectionProperties()->HashAlgorithmType(), TdxHashAlgorithmType::None);
  EXPECT_TRUE(model.RemoveDocumentProtection(u"anything"));
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
}

TEST(TdxDocumentProtection, PasswordIsKeptOnlyAsTheSaltedIteratedHash) {
  TdxDocumentModel model;
  model.EnforceDocumentProtection(u"secret");
  const TdxDocumentProtectionProperties& p = *model.ProtectionProperties();
  EXPECT_EQ(p.HashAlgorithmType(), TdxHashAlgorithmType::SHA1);
  EXPECT_EQ(p.HashIterationCount(), 100000);
  ASSERT_EQ(p.PasswordPrefix().size(), 16u);
  for (uint8_t b : p.PasswordPrefix()) EXPECT_NE(b, 0);
  EXPECT_EQ(p.PasswordHash().size(), 20u);
  EXPECT_TRUE(p.Word2003PasswordHash().empty());
  EXPECT_TRUE(p.OpenOfficePasswordHash().empty());

  EXPECT_FALSE(model.RemoveDocumentProtection(u"Secret"));
  EXPECT_FALSE(model.RemoveDocumentProtection(u""));
  EXPECT_TRUE(model.IsDocumentProtectionEnabled());
  EXPECT_TRUE(model.RemoveDocumentProtection(u"secret"));
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());

  // Two protections with one password get different salts.
  const TdxProtectionBytes firstSalt = p.PasswordPrefix();
  model.EnforceDocumentProtection(u"secret");
  EXPECT_NE(p.PasswordPrefix(), firstSalt);
}

TEST(TdxDocumentProtection, LegacyFormsOnlyOnRequestAndThenMatchToo) {
  TdxDocumentModel model;
  model.EnforceDocumentProtection(u"pw", true);
  const TdxDocumentProtectionProperties& p = *model.ProtectionProperties();
  EXPECT_EQ(p.Word2003PasswordHash(), TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"pw"));
  EXPECT_EQ(p.OpenOfficePasswordHash(),
            TdxPasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(u"pw"));
  EXPECT_FALSE(model.CheckDocumentProtectionPassword(u"wp"));
  EXPECT_TRUE(model.CheckDocumentProtectionPassword(u"pw"));
  // Protecting again without them drops the weak forms of the earlier password.
  model.EnforceDocumentProtection(u"other");
  EXPECT_TRUE(p.Word2003PasswordHash().empty());
  EXPECT_TRUE(p.OpenOfficePasswordHash().empty());
}

TEST(TdxDocumentProtection, LoadedHashesAreComparedNeverWaivedOrRefused) {
  const TdxProtectionBytes legacy = TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"key");
  const TdxProtectionBytes sha1 = TdxPasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(u"key");
  struct Case {
    const char* Name;
    TdxProtectionBytes Word2003;
    TdxProtectionBytes OpenOffice;
  };
  for (const Case& c : {Case{"only the unsalted hash", {}, sha1}, Case{"only the legacy key", legacy, {}},
                        Case{"both", legacy, sha1}}) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    LoadProtection(model, c.Word2003, c.OpenOffice);
    EXPECT_FALSE(model.CheckDocumentProtectionPassword(u""));
    EXPECT_FALSE(model.CheckDocumentProtectionPassword(u"wrong"));
    EXPECT_FALSE(model.RemoveDocumentProtection(u"KEY"));
    EXPECT_TRUE(model.IsDocumentProtectionEnabled());
    EXPECT_TRUE(model.RemoveDocumentProtection(u"key"));
    EXPECT_FALSE(model.IsDocumentProtectionEnabled());
  }
}

TEST(TdxDocumentProtection, EmptyExpectedHashMatchesOnlyWithoutAnyStoredHash) {
  TdxDocumentModel model;
  LoadProtection(model, {}, {1, 2, 3});
  EXPECT_FALSE(model.CheckPasswordHash({}, {}));
  EXPECT_FALSE(model.CheckOpenXmlDocumentProtectionPassword(TdxPasswordHashCodeCalculator(), u"x"));
  LoadProtection(model, {}, {});
  EXPECT_TRUE(model.CheckPasswordHash({}, {}));
  EXPECT_TRUE(model.CheckPasswordHash({9}, {}));
  EXPECT_FALSE(model.CheckPasswordHash({9}, {8}));
}

TEST(TdxDocumentProtection, HashUnderAnUncomputableAlgorithmNeverMatches) {
  TdxDocumentModel model;
  LoadProtection(model, {}, {});
  TdxDocumentProtectionProperties& p = *model.ProtectionProperties();
  p.SetHashAlgorithmType(TdxHashAlgorithmType::MAC);
  p.SetPasswordHash({1, 2, 3, 4});
  EXPECT_FALSE(model.CheckDocumentProtectionPassword(u""));
  EXPECT_FALSE(model.RemoveDocumentProtection(u"x"));
  EXPECT_TRUE(model.IsDocumentProtectionEnabled());
  // Only an explicit forced removal lifts it.
  model.ForceRemoveDocumentProtection();
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
}

TEST(TdxDocumentProtection, EnabledOnlyForEnforcedReadOnly) {
  TdxDocumentModel model;
  model.ProtectionProperties()->SetEnforceProtection(true);
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
  model.ProtectionProperties()->SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  EXPECT_TRUE(model.IsDocumentProtectionEnabled());
}

TEST(TdxDocumentProtection, EveryOperationIsOneUndoStep) {
  TdxDocumentModel model;
  model.History()->Clear();
  const std::string unprotected = ProtectionSnapshot(model);
  model.EnforceDocumentProtection(u"pw");
  const std::string protectedState = ProtectionSnapshot(model);
  EXPECT_EQ(model.History()->Count(), 1);
  EXPECT_TRUE(model.RemoveDocumentProtection(u"pw"));
  EXPECT_EQ(model.History()->Count(), 2);
  model.Undo();
  EXPECT_EQ(ProtectionSnapshot(model), protectedState);
  model.Undo();
  EXPECT_EQ(ProtectionSnapshot(model), unprotected);
  model.Redo();
  EXPECT_EQ(ProtectionSnapshot(model), protectedState);
  EXPECT_TRUE(model.CheckDocumentProtectionPassword(u"pw"));
}

TEST(TdxDocumentProtectionRandomEdits, UndoAllAndRedoAllRestoreEverySnapshot) {
  // Few password steps: each costs two iterated hashes.
  const std::vector<String> passwords{u"", u"", u"a", u"b"};
  for (uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE(seed);
    TdxDocumentModel model;
    model.History()->Clear();
    std::mt19937 random(seed);
    std::vector<std::string> snapshots{ProtectionSnapshot(model)};
    String current;  // the password of the protection in force
    for (int32_t step = 0; step < 40; ++step) {
      const int32_t before = model.History()->Count();
      const uint32_t action = random() % 4;
      const String& password = passwords[random() % passwords.size()];
      if (action == 0) {
        model.EnforceDocumentProtection(password, random() % 2 == 0);
        current = password;
      } else if (action == 1) {
        const bool wasEnabled = model.IsDocumentProtectionEnabled();
        const bool removed = model.RemoveDocumentProtection(password);
        // Matching is decided by the password, whatever the state of enforcement.
        EXPECT_EQ(removed, current.empty() || password == current);
        if (!removed) {
          EXPECT_EQ(model.IsDocumentProtectionEnabled(), wasEnabled);
        }
      } else if (action == 2) {
        model.ForceRemoveDocumentProtection();
      } else {
        model.ProtectionProperties()->SetProtectionType(
            random() % 2 == 0 ? TdxDocumentProtectionType::None : TdxDocumentProtectionType::ReadOnly);
      }
      const TdxDocumentProtectionProperties& p = *model.ProtectionProperties();
      EXPECT_EQ(model.IsDocumentProtectionEnabled(),
                p.EnforceProtection() && p.ProtectionType() == TdxDocumentProtectionType::ReadOnly);
      EXPECT_EQ(p.PasswordHash().empty(), p.PasswordPrefix().empty());
      const std::string now = ProtectionSnapshot(model);
      ASSERT_LE(model.History()->Count(), before + 1) << "step " << step;
      if (model.History()->Count() == before + 1) {
        snapshots.push_back(now);
      } else {
        ASSERT_EQ(now, snapshots.back()) << "step " << step;
      }
    }
    for (size_t i = snapshots.size() - 1; i > 0; --i) {
      model.Undo();
      ASSERT_EQ(ProtectionSnapshot(model), snapshots[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(model.History()->CanUndo());
    for (size_t i = 1; i < snapshots.size(); ++i) {
      model.Redo();
      ASSERT_EQ(ProtectionSnapshot(model), snapshots[i]) << "redo to " << i;
    }
  }
}

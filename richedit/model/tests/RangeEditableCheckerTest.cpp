#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "richedit/model/RangeEditableChecker.h"
#include "richedit/model/RangePermission.h"
#include "richedit/model/tests/DocumentModelTestSupport.h"

namespace {

// Permissions with fixed ranges, as a piece table that keeps them would answer.
class TdxFixedPermissions : public IdxRangePermissionSource {
 public:
  struct Item {
    std::unique_ptr<TdxRangePermission> Permission;
    int32_t Start;
    int32_t End;
    bool Granted;
  };
  void Add(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd, bool AGranted) {
    Items.push_back(Item{std::make_unique<TdxRangePermission>(APieceTable), AStart, AEnd, AGranted});
  }
  int32_t RangePermissionCount() const override { return static_cast<int32_t>(Items.size()); }
  const TdxRangePermission& RangePermissionItem(int32_t AIndex) const override {
    return *Items.at(static_cast<size_t>(AIndex)).Permission;
  }
  int32_t RangePermissionStart(const TdxRangePermission& APermission) const override {
    return Find(APermission).Start;
  }
  int32_t RangePermissionEnd(const TdxRangePermission& APermission) const override {
    return Find(APermission).End;
  }
  bool IsPermissionGranted(const TdxRangePermission& APermission) const override {
    return Find(APermission).Granted;
  }

  std::vector<Item> Items;

 private:
  const Item& Find(const TdxRangePermission& APermission) const {
    for (const Item& item : Items)
      if (item.Permission.get() == &APermission) return item;
    throw std::out_of_range("permission");
  }
};

}  // namespace

TEST(TdxRangeEditableChecker, ProtectionLimitsEditingToGrantedPermissions) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"0123456789");  // the final paragraph mark is at 10
  TdxFixedPermissions permissions;
  permissions.Add(&main, 2, 5, true);
  permissions.Add(&main, 6, 10, true);
  permissions.Add(&main, 0, 1, false);
  const TdxRangeEditableChecker checker(&main, &permissions);
  const TdxRangeEditableChecker bare(&main, nullptr);

  struct Case {
    int32_t Start;
    int32_t End;
    bool Protected;
  };
  const Case cases[] = {{2, 5, true},  {3, 4, true},  {6, 99, true},
                        {4, 7, false}, {0, 1, false}, {0, 0, false}};
  EXPECT_TRUE(checker.CanEditRange(0, 99));
  EXPECT_TRUE(bare.CanEditRange(4, 7));
  model.EnforceDocumentProtection(u"");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    EXPECT_EQ(checker.CanEditRange(c.Start, c.End), c.Protected);
    EXPECT_FALSE(bare.CanEditRange(c.Start, c.End));
  }
  // Touching counts for the intersection test; a refused permission never does.
  EXPECT_TRUE(checker.CheckIntersectsWithPermission(permissions.RangePermissionItem(0), 5, 6));
  EXPECT_FALSE(checker.CheckIntersectsWithPermission(permissions.RangePermissionItem(2), 0, 1));
  EXPECT_TRUE(checker.CheckPermissionsCore(&permissions, 5, 6,
                                           &TdxRangeEditableChecker::CheckIntersectsWithPermission));
}

/*
 * Makes 300 random changes to section, list level and protection settings, then undoes and redoes
 * them one by one and compares the state with a recorded text after each step. The snapshots run
 * parallel to the history: one for the starting state plus one for each recorded item. Some
 * arguments are out of range on purpose, so refused changes are part of the run and must not upset
 * that pairing.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

// Every formatting value a section, a list level and the protection carry, as text.
std::string SectionSnapshot(TdxDocumentModel& AModel) {
  std::string result;
  // The comma after each number keeps neighbours apart: without it, 1 and 23 would read the same
  // as 12 and 3.
  auto add = [&result](int64_t AValue) { result += std::to_string(AValue) + ","; };
  TdxSection& s = *AModel.GetSection(0);
  add(s.Margins()->Left());
  add(s.Margins()->Right());
  add(s.Margins()->Top());
  add(s.Margins()->Gutter());
  add(s.Page()->Width());
  add(s.Page()->Height());
  add(s.Page()->Landscape());
  add(static_cast<int>(s.Page()->PaperKind()));
  add(s.Columns()->ColumnCount());
  add(s.Columns()->Space());
  add(s.Columns()->EqualWidthColumns());
  // Only the number of stored columns goes in, not their widths, so two different column lists can
  // give the same snapshot.
  add(s.Columns()->GetColumns()->Count());
  add(s.GeneralSettings()->DifferentFirstPage());
  add(static_cast<int>(s.GeneralSettings()->StartType()));
  add(s.PageNumbering()->FirstPageNumber());
  add(s.PageNumbering()->ContinueNumbering());
  add(s.LineNumbering()->Step());
  add(s.FootNote()->StartingNumber());
  add(static_cast<int>(s.EndNote()->NumberingFormat()));
  result += platform::ToUtf8(s.FootNote()->CustomMark()) + ",";
  TdxListLevelProperties& level =
      *AModel.AbstractNumberingLists()->GetItem(0)->OwnLevels().GetItem(1)->ListLevelProperties();
  add(level.Start());
  add(static_cast<int>(level.Format()));
  result += platform::ToUtf8(level.DisplayFormatString()) + ",";
  add(AModel.ProtectionProperties()->EnforceProtection());
  // The length is enough here, because the random edits fill each hash with the same byte.
  add(static_cast<int64_t>(AModel.ProtectionProperties()->PasswordHash().size()));
  return result;
}

// One random change, possibly refused by its argument check.
void RandomSectionEdit(TdxDocumentModel& AModel, std::mt19937& ARandom) {
  TdxSection& s = *AModel.GetSection(0);
  TdxListLevelProperties& level =
      *AModel.AbstractNumberingLists()->GetItem(0)->OwnLevels().GetItem(1)->ListLevelProperties();
  // Both bounds are included, so value(0, 15) picks among sixteen edits, the last of them handled
  // by the default branch.
  auto value = [&ARandom](int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(ARandom);
  };
  try {
    switch (value(0, 15)) {
      case 0:
        s.Margins()->SetLeft(value(-5, 3000));
        break;
      case 1:
        s.Margins()->SetTop(value(-500, 3000));
        break;
      case 2:
        s.Page()->SetWidth(value(-1, 20000));
        break;
      case 3:
        s.Page()->SetLandscape(value(0, 1) == 1);
        break;
      case 4:
        s.Page()->SetPaperKind(static_cast<TdxRichEditPaperKind>(value(0, 118)));
        break;
      case 5:
        s.Columns()->SetColumnCount(value(1, 4));
        break;
      case 6: {
        TdxColumnInfoCollection columns(true);
        for (int32_t i = value(0, 3); i > 0; --i)
          columns.Add(std::make_unique<TdxColumnInfo>(value(0, 5000), value(0, 500)));
        // The bracket joins the three column changes into one history item, as the test allows at
        // most one per step.
        s.Columns()->BeginUpdate();
        s.Columns()->SetColumns(columns);
        s.Columns()->SetEqualWidthColumns(columns.Count() == 0);
        s.Columns()->SetSpace(value(-1, 800));  // may raise inside the bracket
        s.Columns()->EndUpdate();
        break;
      }
      case 7:
        s.GeneralSettings()->SetStartType(static_cast<TdxRichEditSectionStartType>(value(0, 4)));
        break;
      case 8:
        s.PageNumbering()->SetContinueNumbering(value(0, 1) == 1);
        break;
      case 9:
        s.LineNumbering()->SetStep(value(-1, 5));
        break;
      case 10:
        s.FootNote()->SetCustomMark(value(0, 1) == 1 ? u"*" : u"");
        break;
      case 11:
        s.EndNote()->SetNumberingFormat(static_cast<TdxRichEditNumberingFormat>(value(0, 59)));
        break;
      case 12:
        level.SetStart(value(-1, 10));
        break;
      case 13:
        level.SetDisplayFormatString(value(0, 1) == 1 ? u"%0:s.%1:s." : u"%1:s)");
        break;
      case 14:
        AModel.ProtectionProperties()->SetEnforceProtection(value(0, 1) == 1);
        break;
      default:
        AModel.ProtectionProperties()->SetPasswordHash(
            TdxProtectionBytes(static_cast<size_t>(value(0, 3)), 7));
        break;
    }
  } catch (const EdxRichEditException&) {
    // An exception from inside the column bracket skips its EndUpdate. Closing it here keeps the
    // lock from lasting into later steps; changes made before the exception may still be recorded,
    // as one item.
    if (s.Columns()->IsUpdateLocked()) s.Columns()->EndUpdate();
  }
}

}  // namespace

TEST(TdxSectionRandomEdits, UndoAllAndRedoAllRestoreEverySnapshot) {
  ForEachRandomSeed({1u, 7u, 42u, 2024u}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
    // Drops the items made by inserting the lists, so that the first snapshot belongs to an empty
    // history.
    model.History()->Clear();
    std::mt19937 random(ASeed);
    std::vector<std::string> snapshots{SectionSnapshot(model)};
    const bool done = RunRandomSteps(300, [&] {
      const int32_t before = model.History()->Count();
      RandomSectionEdit(model, random);
      // A step that changed a value recorded exactly one item; a refused or equal one none.
      const std::string now = SectionSnapshot(model);
      if (now != snapshots.back()) {
        ASSERT_EQ(model.History()->Count(), before + 1);
        snapshots.push_back(now);
      } else {
        ASSERT_LE(model.History()->Count(), before + 1);
        // An item can be recorded though the text is equal, for instance when only column widths
        // changed. The repeated snapshot keeps the index in step with the history.
        if (model.History()->Count() == before + 1) snapshots.push_back(now);
      }
    });
    // A failed ASSERT leaves only the lambda it stands in, so the seed has to be abandoned here.
    if (!done) return;
    // snapshots[i + 1] is the state after undo step i.
    ASSERT_EQ(static_cast<size_t>(model.History()->CurrentIndex() + 2), snapshots.size());
    // Step -1 is the state with everything undone. With two recorded items there are three
    // snapshots: steps -1, 0 and 1 map to indexes 0, 1 and 2, and the redo below ends at step 3 -
    // 2 = 1.
    const auto check = [&](int32_t AStep) {
      ASSERT_EQ(SectionSnapshot(model), snapshots[static_cast<size_t>(AStep + 1)]);
    };
    if (!UndoStepByStep(model, check)) return;
    RedoStepByStep(model, check, static_cast<int32_t>(snapshots.size()) - 2);
  });
}

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

// The lists, their first levels and the numbers of every paragraph, as text.
std::string ListSnapshot(TdxDocumentModel& AModel) {
  std::string result = std::to_string(AModel.AbstractNumberingLists()->Count()) + "/" +
                       std::to_string(AModel.NumberingLists()->Count()) + ":";
  for (int32_t i = 0; i < AModel.AbstractNumberingLists()->Count(); ++i) {
    const TdxListLevelCollection& levels = AModel.AbstractNumberingLists()->GetItem(i)->OwnLevels();
    for (int32_t k = 0; k < 3; ++k) {
      const TdxListLevelProperties& level = *levels.GetItem(k)->ListLevelProperties();
      result += std::to_string(level.Start()) + "." + std::to_string(static_cast<int>(level.Format())) + "." +
                std::to_string(level.SuppressRestart()) + ",";
    }
  }
  TdxPieceTableNumberingListCountersManager manager;
  manager.BeginCalculateCounters();
  TdxSimpleParagraphCollection& paragraphs = *AModel.MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    TdxSimpleParagraph& paragraph = *paragraphs.GetItem(i);
    const TdxNumberingListCounters counters = manager.CalculateNextCounters(paragraph);
    result += "[";
    for (int64_t counter : counters) result += std::to_string(counter) + " ";
    if (!counters.empty()) {
      const TdxAbstractNumberingList& list =
          *TdxNumberingListCountersCalculator::GetAbstractNumberingList(paragraph);
      const TdxListLevelCollection& levels = list.Levels();
      result += platform::ToUtf8(TdxNumberingListHelper::FormatNumberText(
          levels.GetItem(paragraph.GetListLevelIndex())->ListLevelProperties()->DisplayFormatString(),
          counters, levels, false));
    }
    result += "]";
  }
  manager.EndCalculateCounters();
  return result;
}

void RandomListEdit(TdxDocumentModel& AModel, std::mt19937& ARandom) {
  auto value = [&ARandom](int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(ARandom);
  };
  TdxAbstractNumberingListCollection& abstracts = *AModel.AbstractNumberingLists();
  TdxAbstractNumberingList& list = *abstracts.GetItem(value(0, abstracts.Count() - 1));
  TdxListLevelProperties& level = *list.OwnLevels().GetItem(value(0, 2))->ListLevelProperties();
  try {
    switch (value(0, 5)) {
      case 0:
        level.SetStart(value(-1, 20));
        break;
      case 1:
        level.SetFormat(static_cast<TdxRichEditNumberingFormat>(value(0, 59)));
        break;
      case 2:
        level.SetSuppressRestart(value(0, 1) == 1);
        break;
      case 3: {
        TdxNumberingListIndexCalculator calculator(&AModel, TdxRichEditNumberingType::MultiLevel);
        AModel.History()->BeginTransaction();
        calculator.CreateNewList(list);
        AModel.History()->EndTransaction();
        break;
      }
      case 4:
        AModel.AddNumberingListUsingHistory(
            std::make_unique<TdxNumberingList>(&AModel, value(0, abstracts.Count() - 1)));
        break;
      default: {
        TdxListLevelProperties& own = *list.OwnLevels().GetItem(0)->ListLevelProperties();
        own.BeginUpdate();
        own.SetStart(value(0, 9));
        own.SetDisplayFormatString(value(0, 1) == 1 ? u"%0:s." : u"(%0:s)");
        own.EndUpdate();
        break;
      }
    }
  } catch (const EdxRichEditException&) {
  }
}

}  // namespace

TEST(TdxNumberingListRandomEdits, UndoAllAndRedoAllRestoreListsAndNumbers) {
  ForEachRandomSeed({3u, 11u, 99u}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
    TdxSimplePieceTable& table = *model.MainPieceTable();
    for (int32_t i = 0; i < 11; ++i) table.InsertParagraph(0);
    for (int32_t i = 0; i < 12; ++i) {
      TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(i);
      paragraph.SetNumberingListIndexCore(i % 4 == 3 ? -1 : i % 3);
      paragraph.SetListLevelIndexCore((i * 7) % 3);
    }
    model.History()->Clear();
    std::mt19937 random(ASeed);
    std::vector<std::string> snapshots{ListSnapshot(model)};
    const bool done = RunRandomSteps(150, [&] {
      const int32_t before = model.History()->Count();
      RandomListEdit(model, random);
      ASSERT_LE(model.History()->Count(), before + 1);
      if (model.History()->Count() == before + 1)
        snapshots.push_back(ListSnapshot(model));
      else
        ASSERT_EQ(ListSnapshot(model), snapshots.back());
    });
    if (!done) return;
    // snapshots[i + 1] is the state after undo step i.
    ASSERT_EQ(static_cast<size_t>(model.History()->CurrentIndex() + 2), snapshots.size());
    const auto check = [&](int32_t AStep) {
      ASSERT_EQ(ListSnapshot(model), snapshots[static_cast<size_t>(AStep + 1)]);
    };
    if (!UndoStepByStep(model, check)) return;
    RedoStepByStep(model, check, static_cast<int32_t>(snapshots.size()) - 2);
  });
}

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/PieceTableList.h"
#include "richedit/model/editing/CommandsCreationStrategy.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// Measures with the test measurer, or with none when told to.
class TdxTestDrawingStrategy : public TdxMeasurementAndDrawingStrategy {
 public:
  using TdxMeasurementAndDrawingStrategy::TdxMeasurementAndDrawingStrategy;
  bool MakeNone = false;
  std::unique_ptr<TdxBoxMeasurer> CreateBoxMeasurer() override {
    if (MakeNone) return nullptr;
    return std::make_unique<TdxTestBoxMeasurer>(DocumentModel());
  }
  std::shared_ptr<TdxPainter> CreateDocumentPainter(platform::Canvas&) override { return nullptr; }
};

class TdxModelStrategiesTest : public TdxLayoutDocumentTest {};

}  // namespace

TEST_F(TdxModelStrategiesTest, TheDrawingStrategyMakesItsMeasurerAndDropsStaleSizes) {
  TdxTestDrawingStrategy strategy(&Model);
  EXPECT_EQ(strategy.Measurer(), nullptr);
  strategy.OnLayoutUnitChanged();  // nothing to drop yet
  strategy.Initialize();
  ASSERT_NE(strategy.Measurer(), nullptr);
  EXPECT_EQ(strategy.Measurer()->DocumentModel(), &Model);
  InsertRuns({u"abc"});
  TdxFontInfo& font =
      Fonts->Items(Fonts->CalcFontIndex(u"Arial", 20, 0, TdxCharacterFormattingScript::Normal));
  strategy.Measurer()->MeasureText(u"abc", font);
  EXPECT_EQ(strategy.Measurer()->TextViewInfoCount(), 1);
  strategy.OnLayoutUnitChanged();
  EXPECT_EQ(strategy.Measurer()->TextViewInfoCount(), 0);

  TdxTestDrawingStrategy broken(&Model);
  broken.MakeNone = true;
  EXPECT_THROW_MESSAGE(broken.Initialize(), EdxRichEditException, u"An internal error occurred");
  EXPECT_EQ(broken.Measurer(), nullptr);
  EXPECT_THROW(TdxTestDrawingStrategy(nullptr), EdxRichEditException);
}

TEST_F(TdxModelStrategiesTest, TheCommandsStrategyMakesListCalculatorsAndCannotBeRemoved) {
  TdxRichEditCommandsCreationStrategy* strategy = Model.CommandsCreationStrategy();
  ASSERT_NE(strategy, nullptr);
  for (const TdxRichEditNumberingType type :
       {TdxRichEditNumberingType::Bullet, TdxRichEditNumberingType::Simple,
        TdxRichEditNumberingType::MultiLevel}) {
    std::unique_ptr<TdxNumberingListIndexCalculator> calculator =
        strategy->CreateNumberingListIndexCalculator(&Model, type);
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->NumberingListType(), type);
  }
  EXPECT_THROW(Model.SetCommandsCreationStrategy(nullptr), EdxRichEditException);
  EXPECT_EQ(Model.CommandsCreationStrategy(), strategy);
}

TEST(TdxPieceTableList, HoldsPieceTablesWithoutOwningThemAndRefusesBadIndexes) {
  TdxDocumentModel model;
  auto* main = static_cast<TdxPieceTable*>(model.MainPieceTable());
  TdxPieceTableList list;
  EXPECT_FALSE(list.Contains(main));
  list.Add(main);
  EXPECT_TRUE(list.Contains(main));
  EXPECT_EQ(list.GetItem(0), main);
  for (const int32_t bad : {-1, 1}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(list.GetItem(bad), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {bad}));
  }
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(model.MainPieceTable(), main);  // still the document's
}

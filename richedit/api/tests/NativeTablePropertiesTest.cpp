/*
 * Checks the API wrappers for table and cell formatting against the model properties they write
 * to. The fixture puts one table style into the model and wraps its table and cell properties, so
 * a test can write through the wrapper and read the model, or the other way round. Each model
 * property carries a use flag: a wrapper setter turns it on, while Reset or an empty optional
 * turns it off, and the wrapper then reads as having no value. The last test covers the document
 * defaults, which take values but refuse every reset tried.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeTableProperties.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TTableOption = TdxRichEditUsedTableFormattingOption;
using TCellOption = TdxRichEditUsedTableCellFormattingOption;
using TTableMasks = TdxTablePropertiesOptions;
using TCellMasks = TdxTableCellPropertiesOptions;

// Holds one style seen from two sides: Table and Cell are the API view, ModelTable and ModelCell
// the model objects behind them.
class TdxNativeTablePropertiesTest : public apitest::TdxApiTest {
 protected:
  // The base SetUp has to run first, as the lines after it already use Model and Document. The raw
  // Style pointer is taken before the move, because the unique_ptr is null afterwards.
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    auto style = std::make_unique<TdxTableStyle>(Model.get(), u"Grid");
    Style = style.get();
    Model->TableStyles()->Add(std::move(style));
    Table = std::make_shared<TdxNativeStyleTableProperties>(Document.get(), Style->TableProperties());
    Cell = std::make_shared<TdxNativeStyleTableCellProperties>(Document.get(), Style->TableCellProperties());
  }
  // Reads past the wrapper, so a test can see the stored integers and use flags that the API hides
  // behind optionals and units.
  TdxTableProperties& ModelTable() const { return *Style->TableProperties(); }
  TdxTableCellProperties& ModelCell() const { return *Style->TableCellProperties(); }

  TdxTableStyle* Style = nullptr;  // owned by the model
  std::shared_ptr<TdxNativeStyleTableProperties> Table;
  std::shared_ptr<TdxNativeStyleTableCellProperties> Cell;
};

TEST_F(TdxNativeTablePropertiesTest, OptionsStandForTheModelsUseFlags) {
  struct TCase {
    TdxRichEditUsedTableFormattingOptions Options;
    int32_t Mask;
  };
  // The API says padding where the model says margin, so those rows guard the renaming. UseBorders
  // is a group that must give the model's whole border mask, and the last row shows that combined
  // options give the combined masks.
  const std::vector<TCase> tables{
      {TableOptionMask(TTableOption::UseLeftPadding), TTableMasks::MaskUseLeftMargin},
      {TableOptionMask(TTableOption::UseBottomPadding), TTableMasks::MaskUseBottomMargin},
      {TableOptionMask(TTableOption::UseTableStyleRowBandSize), TTableMasks::MaskUseTableStyleRowBandSize},
      {TableOptionMask(TTableOption::UseLeftBorder), TTableMasks::MaskUseLeftBorder},
      {TableOptionMask(TTableOption::UseInsideVerticalBorder), TTableMasks::MaskUseInsideVerticalBorder},
      {TableOptionMask(TTableOption::UseBackgroundColor), TTableMasks::MaskUseBackgroundColor},
      {TableOptionMask(TTableOption::UseTableAlignment), TTableMasks::MaskUseTableAlignment},
      {TableOptionMask(TTableOption::UseBorders), TTableMasks::MaskUseBorders},
      {TableOptionMask(TTableOption::UseCellSpacing) | TableOptionMask(TTableOption::UseTopBorder),
       TTableMasks::MaskUseCellSpacing | TTableMasks::MaskUseTopBorder},
  };
  for (const TCase& c : tables) EXPECT_EQ(TableOptionsToModelMask(c.Options), c.Mask) << c.Options;
  // Cells have their own option and mask types, converted by a separate function, so a right table
  // mapping says nothing about this one.
  const std::vector<TCase> cells{
      {TableCellOptionMask(TCellOption::UseNoWrap), TCellMasks::MaskUseNoWrap},
      {TableCellOptionMask(TCellOption::UseLeftPadding), TCellMasks::MaskUseLeftMargin},
      {TableCellOptionMask(TCellOption::UseVerticalAlignment), TCellMasks::MaskUseVerticalAlignment},
      {TableCellOptionMask(TCellOption::UseLeftBorder), TCellMasks::MaskUseLeftBorder},
      {TableCellOptionMask(TCellOption::UseTopRightDiagonalBorder),
       TCellMasks::MaskUseTopRightDiagonalBorder},
      {TableCellOptionMask(TCellOption::UseBackgroundColor), TCellMasks::MaskUseBackgroundColor},
  };
  for (const TCase& c : cells) EXPECT_EQ(TableCellOptionsToModelMask(c.Options), c.Mask) << c.Options;
}

TEST_F(TdxNativeTablePropertiesTest, ResettingTheBordersGroupClearsAllSixBorders) {
  const std::shared_ptr<TdxNativeStyleTableBorders>& borders = Table->TableBorders();
  // Any write to a border turns on its use flag, so one thickness each is enough to set all six.
  for (const auto& border : {borders->Left(), borders->Right(), borders->Top(), borders->Bottom(),
                             borders->InsideHorizontalBorder(), borders->InsideVerticalBorder()})
    border->SetLineThickness(1);
  // Comparing with the full mask requires every bit of the group; a plain non-zero test would pass
  // with a single border set.
  EXPECT_EQ(ModelTable().UseValue() & TTableMasks::MaskUseBorders, TTableMasks::MaskUseBorders);
  // A value outside the group, set directly in the model, to show that the group reset leaves
  // other formatting alone.
  ModelTable().SetBackgroundColor(TdxAlphaColor{0xFFFF0000});
  Table->Reset(TableOptionMask(TTableOption::UseBorders));
  EXPECT_EQ(ModelTable().UseValue() & TTableMasks::MaskUseBorders, 0);
  EXPECT_EQ(Table->TableBackgroundColor(), TdxAlphaColor{0xFFFF0000});

  borders->Left()->SetLineThickness(1);
  borders->Top()->SetLineThickness(1);
  // The option for a single border clears just that border, while the top one set beside it stays
  // in use.
  Table->Reset(TableOptionMask(TTableOption::UseLeftBorder));
  EXPECT_FALSE(ModelTable().UseLeftBorder());
  EXPECT_TRUE(ModelTable().UseTopBorder());
  // Without an argument everything goes, the background colour included, so the whole flag word is
  // 0.
  Table->Reset();
  EXPECT_EQ(ModelTable().UseValue(), 0);
}

TEST_F(TdxNativeTablePropertiesTest, BorderObjectsAreKept) {
  // These compare shared pointers, so they demand the very same object on each call and not merely
  // an equal one. A caller may therefore keep a border and go on writing through it.
  EXPECT_EQ(Table->TableBorders(), Table->TableBorders());
  EXPECT_EQ(Table->TableBorders()->Left(), Table->TableBorders()->Left());
  EXPECT_NE(Table->TableBorders()->Left(), Table->TableBorders()->Right());
  EXPECT_EQ(Cell->TableCellBorders(), Cell->TableCellBorders());
  EXPECT_EQ(Cell->TableCellBorders()->Top(), Cell->TableCellBorders()->Top());
}

TEST_F(TdxNativeTablePropertiesTest, LineThicknessIsStoredInWholeModelUnits) {
  const std::shared_ptr<TdxNativeStyleBorder> border = Cell->TableCellBorders()->Bottom();
  struct TCase {
    float Points;
    int32_t Width;
    float ReadBack;
  };
  // 20 model units a point; halves round to even.
  const std::vector<TCase> cases{{0.75f, 15, 0.75f}, {0.125f, 2, 0.1f}, {0.375f, 8, 0.4f}, {3, 60, 3}};
  for (const TCase& c : cases) {
    border->SetLineThickness(c.Points);
    EXPECT_EQ(ModelCell().Borders()->BottomBorder()->Width(), c.Width) << c.Points;
    EXPECT_FLOAT_EQ(border->LineThickness(), c.ReadBack) << c.Points;
  }
  // Writing the thickness also marked the border as used; without the flag the stored width would
  // not count as set.
  EXPECT_TRUE(ModelCell().Borders()->UseBottomBorder());
  // A negative thickness throws before anything is stored, so the 60 of the last case is still
  // there.
  EXPECT_THROW(border->SetLineThickness(-1), EdxRichEditException);
  EXPECT_EQ(ModelCell().Borders()->BottomBorder()->Width(), 60);

  border->SetLineStyle(TdxRichEditTableBorderLineStyle::Double);
  border->SetLineColor(TdxAlphaColor{0xFF0000FF});
  EXPECT_EQ(ModelCell().Borders()->BottomBorder()->Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(border->LineStyle(), TdxRichEditTableBorderLineStyle::Double);
  EXPECT_EQ(border->LineColor(), TdxAlphaColor{0xFF0000FF});
  // Art borders have no API value.
  ModelCell().Borders()->BottomBorder()->SetStyle(TdxBorderLineStyle::ZigZag);
  // The getter has to return something for a model style it cannot express, and falls back to
  // Single.
  EXPECT_EQ(border->LineStyle(), TdxRichEditTableBorderLineStyle::Single);
}

TEST_F(TdxNativeTablePropertiesTest, CellPaddingIsOneUndoStepOnItsSideOnly) {
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  TdxCellMargins& margins = *ModelCell().CellMargins();
  // Gives two other sides contents of their own, so that a write reaching the wrong side would
  // show. ResetAllUse then clears the use flags, and the values are recorded only after it, so
  // whatever it leaves behind is the baseline.
  margins.Right()->SetValue(100);
  margins.Top()->SetType(TdxWidthUnitType::FiftiethsOfPercent);
  ModelCell().ResetAllUse();
  const std::vector<TdxMarginUnitBase*> others{margins.Right(), margins.Top(), margins.Bottom()};
  std::vector<std::pair<TdxWidthUnitType, int32_t>> before;
  for (TdxMarginUnitBase* margin : others) before.emplace_back(margin->Type(), margin->Value());
  const int32_t steps = History().CurrentIndex();
  Cell->SetCellLeftPadding(0.5f);
  // Value, unit type and use flag change together in one history entry, which a single Undo takes
  // back below.
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // Half an inch at 1440 model units an inch is 720.
  EXPECT_EQ(ModelCell().CellMargins()->Left()->Value(), 720);
  EXPECT_EQ(ModelCell().CellMargins()->Left()->Type(), TdxWidthUnitType::ModelUnits);
  // Equality with the one mask, and not a bit test, proves that no other flag came on.
  EXPECT_EQ(ModelCell().UseValue(), TCellMasks::MaskUseLeftMargin);
  EXPECT_FLOAT_EQ(*Cell->CellLeftPadding(), 0.5f);
  for (const std::optional<float>& other :
       {Cell->CellRightPadding(), Cell->CellTopPadding(), Cell->CellBottomPadding()})
    EXPECT_FALSE(other.has_value());
  // An unused side reads as empty through the API whatever it stores, so the model values are
  // compared as well.
  for (size_t i = 0; i < others.size(); ++i) {
    EXPECT_EQ(others[i]->Type(), before[i].first) << i;
    EXPECT_EQ(others[i]->Value(), before[i].second) << i;
  }
  // One Undo must remove the flag too, or the padding would still read as set.
  History().Undo();
  EXPECT_FALSE(Cell->CellLeftPadding().has_value());
  EXPECT_EQ(ModelCell().UseValue(), 0);

  // The same rules on the table side: 0.25 inch is 360 units, and an empty optional clears the
  // flag again.
  Table->SetTopPadding(0.25f);
  EXPECT_EQ(ModelTable().CellMargins()->Top()->Value(), 360);
  EXPECT_EQ(ModelTable().UseValue(), TTableMasks::MaskUseTopMargin);
  Table->SetTopPadding(std::nullopt);
  EXPECT_FALSE(Table->TopPadding().has_value());
}

TEST_F(TdxNativeTablePropertiesTest, CellVerticalAlignmentHasNoBoth) {
  struct TRead {
    TdxVerticalAlignment Model;
    TdxRichEditTableCellVerticalAlignment Api;
  };
  // Reading maps four model values to three: Both has no counterpart in the API and comes out as
  // Top.
  const std::vector<TRead> reads{
      {TdxVerticalAlignment::Top, TdxRichEditTableCellVerticalAlignment::Top},
      {TdxVerticalAlignment::Both, TdxRichEditTableCellVerticalAlignment::Top},
      {TdxVerticalAlignment::Center, TdxRichEditTableCellVerticalAlignment::Center},
      {TdxVerticalAlignment::Bottom, TdxRichEditTableCellVerticalAlignment::Bottom},
  };
  EXPECT_FALSE(Cell->VerticalAlignment().has_value());
  for (const TRead& r : reads) {
    ModelCell().SetVerticalAlignment(r.Model);
    // An empty optional never equals a value, so this also checks that the property reads as set.
    EXPECT_EQ(Cell->VerticalAlignment(), r.Api) << static_cast<int>(r.Model);
  }
  const std::vector<TRead> writes{
      {TdxVerticalAlignment::Top, TdxRichEditTableCellVerticalAlignment::Top},
      {TdxVerticalAlignment::Center, TdxRichEditTableCellVerticalAlignment::Center},
      {TdxVerticalAlignment::Bottom, TdxRichEditTableCellVerticalAlignment::Bottom},
  };
  for (const TRead& w : writes) {
    // Starts every write from Both. It reads as Top, so a setter that skipped writes equal to the
    // value it reads would leave Both in place when Top is written.
    ModelCell().SetVerticalAlignment(TdxVerticalAlignment::Both);
    Cell->SetVerticalAlignment(w.Api);
    EXPECT_EQ(ModelCell().VerticalAlignment(), w.Model) << static_cast<int>(w.Api);
  }
  // None clears the use flag instead of storing some default alignment.
  Cell->SetVerticalAlignment(std::nullopt);
  EXPECT_FALSE(ModelCell().UseVerticalAlignment());
}

TEST_F(TdxNativeTablePropertiesTest, ValuesReadNoneUntilSetAndNoneResets) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  // A fresh style uses none of these properties, and the wrapper reports that as empty instead of
  // showing the model's default value.
  EXPECT_FALSE(Table->TableAlignment().has_value());
  EXPECT_FALSE(Table->TableLayout().has_value());
  EXPECT_FALSE(Table->TableCellSpacing().has_value());
  EXPECT_FALSE(Cell->NoWrap().has_value());
  EXPECT_FALSE(Cell->CellBackgroundColor().has_value());

  Table->SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  Table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  Table->SetTableCellSpacing(3);
  Cell->SetNoWrap(true);
  Cell->SetCellBackgroundColor(TdxAlphaColor{0xFF008000});
  EXPECT_EQ(Table->TableAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(Table->TableLayout(), TdxRichEditTableLayoutType::Fixed);
  // 3 points at 20 units each.
  EXPECT_EQ(ModelTable().CellSpacing()->Value(), 60);
  EXPECT_FLOAT_EQ(*Table->TableCellSpacing(), 3);
  EXPECT_EQ(Cell->NoWrap(), true);
  EXPECT_EQ(Cell->CellBackgroundColor(), TdxAlphaColor{0xFF008000});

  Table->SetTableAlignment(std::nullopt);
  Table->SetTableLayout(std::nullopt);
  Table->SetTableCellSpacing(std::nullopt);
  Cell->SetNoWrap(std::nullopt);
  Cell->SetCellBackgroundColor(std::nullopt);
  // A whole flag word of 0 shows that each setter given none cleared the flag it had turned on,
  // and that no setter turned on a second one.
  EXPECT_EQ(ModelTable().UseValue(), 0);
  EXPECT_EQ(ModelCell().UseValue(), 0);
}

TEST_F(TdxNativeTablePropertiesTest, DocumentDefaultsCannotBeReset) {
  const std::shared_ptr<TdxNativeDefaultTableProperties>& defaults = Document->DefaultTableProperties();
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  // Setting a default is allowed: 6 points become 120 units.
  defaults->SetLeftPadding(6);
  EXPECT_EQ(Model->DefaultTableProperties()->CellMargins()->Left()->Value(), 120);
  // The flags are recorded after that write, so the refused resets below are measured against a
  // state with the left margin in use.
  const int32_t used = Model->DefaultTableProperties()->UseValue();
  EXPECT_THROW_MESSAGE(defaults->Reset(), platform::InvalidOperationException,
                       u"Can not reset default style settings.");
  // Naming one option is refused just like a full reset.
  EXPECT_THROW_MESSAGE(defaults->Reset(TableOptionMask(TTableOption::UseLeftPadding)),
                       platform::InvalidOperationException, u"Can not reset default style settings.");
  // For a setter none means reset, so the defaults refuse it with the same message.
  EXPECT_THROW_MESSAGE(defaults->SetLeftPadding(std::nullopt), platform::InvalidOperationException,
                       u"Can not reset default style settings.");
  {
    const TdxLocaleScope russian(1049);
    EXPECT_THROW_MESSAGE(defaults->Reset(), platform::InvalidOperationException,
                         u"Невозможно сбросить свойства стиля по умолчанию.");
  }
  // Every refusal came before any flag was touched.
  EXPECT_EQ(Model->DefaultTableProperties()->UseValue(), used);
}

}  // namespace

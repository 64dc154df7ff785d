#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/FieldTestSupport.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/LayoutServices.h"

namespace {

// Pages of five rows of ten characters, in twips that are layout units, set up as the word
// processor sets up its documents: field services and the layout's services.
class TdxDocumentModelForExportLayoutTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    SetPage(100, 100);
    Provider = std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get());
    AddFieldServices(Model);
  }
  // "{NUMPAGES}?" and then rows for three pages, the last not full, so that the count does not
  // depend on the empty paragraph a copy starts with.
  void ThreePagesWithAPageCount() {
    Main().InsertText(0, u"NUMPAGES?");
    Main().CreateFieldWithResult(0, 8, 1);
    SingleSpaced(*Main().Paragraphs()->First());
    AppendRows(12);
  }
  // ARows paragraphs of one row each at the end.
  void AppendRows(int32_t ARows) {
    for (int32_t i = 0; i < ARows; ++i) SingleSpaced(AppendHeadingParagraph(Model, u"row", 0));
  }
  static void SingleSpaced(TdxParagraph& AParagraph) {
    AParagraph.ParagraphProperties()->SetSpacingBefore(0);
    AParagraph.ParagraphProperties()->SetSpacingAfter(0);
    AParagraph.ParagraphProperties()->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  }
  // The copy measures as its source: the same fonts and layout unit, and the field engine.
  std::unique_ptr<TdxDocumentModel> CopyForExport() {
    return Model.CreateDocumentModelForExport([this](TdxDocumentModel& ACopy) {
      ACopy.SetFontCache(Fonts);
      ACopy.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
      AddFieldServices(ACopy);
    });
  }
  static std::string FirstFieldResult(TdxDocumentModel& AModel) {
    TdxPieceTable& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    if (main.Fields().Count() == 0) return "no field";
    const std::vector<std::string> lines = FieldResultLines(main, *main.Fields()[0]);
    return lines.empty() ? "" : lines.front();
  }

  // The fixture's measurer for its own document, a new one for any other (a copy for export).
  TdxBoxMeasurerProviderFactory MeasurerFactory() {
    return [this](TdxDocumentModel& AModel) -> std::shared_ptr<IdxBoxMeasurerProvider> {
      if (&AModel == &Model) return Provider;
      ++MadeMeasurers;
      return std::make_shared<TOwningProvider>(
          std::make_unique<TdxFixedWidthBoxMeasurer>(&AModel, Fonts->Fixed().CharWidth));
    };
  }

  // Hands out a measurer of its own.
  class TOwningProvider : public IdxBoxMeasurerProvider {
   public:
    explicit TOwningProvider(std::unique_ptr<TdxBoxMeasurer> AMeasurer) : FMeasurer(std::move(AMeasurer)) {}
    TdxBoxMeasurer* GetMeasurer() override { return FMeasurer.get(); }

   private:
    std::unique_ptr<TdxBoxMeasurer> FMeasurer;
  };

  std::shared_ptr<IdxBoxMeasurerProvider> Provider;
  int32_t MadeMeasurers = 0;
};

}  // namespace

// The page count of a copy for export is counted on a layout of the copy, which the copy has
// only while it is filled; without a layout of its own the count is not known, and the field
// keeps the result it had.
TEST_F(TdxDocumentModelForExportLayoutTest, TheCopyCountsItsPagesOnALayoutOfItsOwn) {
  ThreePagesWithAPageCount();
  EXPECT_EQ(FirstFieldResult(*CopyForExport()), "?");

  // The source's own measurer cannot measure the copy: with it alone the copy gets no layout.
  AddLayoutServices(Model, Provider);
  EXPECT_EQ(FirstFieldResult(*CopyForExport()), "?");

  AddLayoutServices(Model, MeasurerFactory());
  ASSERT_NE(Model.GetService<IdxDocumentLayoutService>(), nullptr);
  std::unique_ptr<TdxDocumentModel> copy = CopyForExport();
  EXPECT_EQ(MadeMeasurers, 1);
  EXPECT_EQ(FirstFieldResult(*copy), "3");
  EXPECT_EQ(copy->GetService<IdxDocumentLayoutService>(), nullptr);
  EXPECT_EQ(copy->GetService<IdxPageNumberService>(), nullptr);
  EXPECT_NE(Model.GetService<IdxDocumentLayoutService>(), nullptr);
  EXPECT_NE(Model.GetService<IdxPageNumberService>(), nullptr);
  EXPECT_EQ(FirstFieldResult(Model), "?");  // the source is not updated
}

// The copy's fields are updated on the content it keeps: a document that fills its last page
// exactly counts no page for the empty paragraph the copy started with.
TEST_F(TdxDocumentModelForExportLayoutTest, TheCopyCountsThePagesOfItsSourceAtAPageBoundary) {
  struct TCase {
    int32_t Rows;  // the field's row included
    int32_t Pages;
  };
  ThreePagesWithAPageCount();  // 13 rows
  AddLayoutServices(Model, MeasurerFactory());
  const std::shared_ptr<IdxDocumentLayoutService> layout = Model.GetService<IdxDocumentLayoutService>();
  // One row short of full pages, the last page exactly full, and one row on a page of its own.
  for (const TCase& c : {TCase{14, 3}, TCase{15, 3}, TCase{16, 4}}) {
    SCOPED_TRACE(c.Rows);
    AppendRows(1);
    layout->ResetLayout();
    ASSERT_EQ(Model.GetService<IdxPageNumberService>()->GetPageCount(), c.Pages);
    std::unique_ptr<TdxDocumentModel> copy = CopyForExport();
    EXPECT_EQ(FirstFieldResult(*copy), std::to_string(c.Pages));
    EXPECT_EQ(copy->MainPieceTable()->Paragraphs()->Count(), c.Rows);  // the start paragraph went
  }
}

// The layout service answers the layout that the page numbers come from, and forgets it on
// request.
TEST_F(TdxDocumentModelForExportLayoutTest, TheLayoutServiceIsThePageNumbersLayout) {
  ThreePagesWithAPageCount();
  AddLayoutServices(Model, Provider);
  const std::shared_ptr<IdxDocumentLayoutService> service = Model.GetService<IdxDocumentLayoutService>();
  TdxDocumentLayout* layout = service->CalculateDocumentLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(Model.GetService<IdxPageNumberService>()->GetPageCount(), 3);
  EXPECT_EQ(service->CalculateDocumentLayout(), layout);  // kept
  service->ResetLayout();
  auto pageNumbers =
      std::dynamic_pointer_cast<TdxLayoutPageNumberService>(Model.GetService<IdxPageNumberService>());
  ASSERT_NE(pageNumbers, nullptr);
  EXPECT_FALSE(pageNumbers->HasLayout());
}

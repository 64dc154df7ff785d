#include <gtest/gtest.h>

#include <string>

#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/LoadedDocumentLayout.h"

// Pages with values at the ends of their type: each is read as the nearest a user could set, and
// what loaded lays out (under the sanitizers an overflow in the layout fails the test too).

namespace {

class HtmlHostileInputTest : public TdxHtmlPageTest {
 protected:
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }
  const TdxParagraphFormattingInfo& Formatting(int32_t AParagraph) const {
    return Main().Paragraphs()->GetItem(AParagraph)->MergedParagraphFormatting();
  }
  int32_t Twips(int32_t AValue) const { return FModel->UnitConverter()->TwipsToModelUnits(AValue); }
};

}  // namespace

TEST_F(HtmlHostileInputTest, LineHeightsAreHeldToWhatAParagraphAllows) {
  using S = TdxRichEditParagraphLineSpacing;
  Load(
      "<p style='line-height:1e30'>a</p><p style='line-height:1e30%'>b</p>"
      "<p style='line-height:1e30pt'>c</p><p style='line-height:1e30em'>d</p>");
  EXPECT_EQ(Formatting(0).LineSpacingType(), S::Multiple);
  EXPECT_EQ(Formatting(0).LineSpacing(), 132.0f);
  EXPECT_EQ(Formatting(1).LineSpacing(), 132.0f);
  EXPECT_EQ(Formatting(2).LineSpacingType(), S::AtLeast);
  EXPECT_EQ(Formatting(2).LineSpacing(), static_cast<float>(Twips(31680)));
  EXPECT_LE(Formatting(3).LineSpacing(), static_cast<float>(Twips(31680)));
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

TEST_F(HtmlHostileInputTest, TableBordersAndCellSpacingAreHeldToWhatATableAllows) {
  Load(
      "<table border=2147483647 cellspacing=2147483647><tr><td>a</td><td>b</td></tr>"
      "<tr><td>c</td><td>d</td></tr></table><p>after</p>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  const TdxTable& table = *Main().Tables()->First();
  EXPECT_EQ(table.TableProperties()->Borders()->TopBorder()->Width(),
            FModel->UnitConverter()->PointsToModelUnits(31));
  EXPECT_EQ(table.CellSpacing().Value(), Twips(31680));
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

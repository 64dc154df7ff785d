#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/FloatingObjectLayoutSupport.h"
#include "platform/testing/FormattingRun.h"
#include "platform/testing/LayoutMeasurerDouble.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

// Whole formatting runs of documents whose objects leave the text no room, with the fixed fonts.
class TdxHostileObjectsLayoutTest : public TdxTwipLayoutFixture {};

}  // namespace

// A line break, then an object as wide as the column and taller than its page (moved up to end at
// the page's bottom), then a space: the row after the anchor finds no room beside or below the
// object on the next, empty page, where it is laid out as if the object were not there. It once
// went on looking for room a unit lower at every box it took, past the formatter's bound.
TEST_F(TdxHostileObjectsLayoutTest, ARowInAColumnAnObjectCoversLaysOutOnce) {
  for (const auto vertical : {TdxRichEditShapeRelativeVerticalPosition::Line,
                              TdxRichEditShapeRelativeVerticalPosition::Paragraph}) {
    SCOPED_TRACE(static_cast<int>(vertical));
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    SetPage(12240, 15840, {1800, 1440, 1800, 1440});
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    Main().InsertPlainText(0, u"\v ");
    PlainParagraphs();
    TdxFloatingObjectAnchorRun* run =
        InsertSquareWrappedPicture(Main(), 1, TSize{9630, 14445}, 0, 0, vertical);
    run->FloatingObjectProperties()->SetHorizontalPositionAlignment(
        TdxRichEditShapeHorizontalAlignment::Left);
    const std::unique_ptr<TdxFormattingRun> layout = FormatFresh();
    ASSERT_EQ(layout->Layout.Pages().Count(), 2);
    EXPECT_TRUE(layout->Layout.Pages().Last()->PrimaryFormattingComplete());
  }
}

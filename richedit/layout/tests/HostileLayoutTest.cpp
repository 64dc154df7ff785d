/*
 * Lays out whole documents with extreme measurements or oversized objects and checks that
 * formatting runs through to a finished last page. A table pairs names with functions that each
 * write one value into a newly built document; the first test runs every function with four values
 * and formats whatever the model accepts. The second test uses a fixture instead, and places a
 * picture that covers the column. The expectations concern page counts and completion, not
 * positions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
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
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

// Whatever a reader lets into the model, the layout adds up and doubles without overflowing:
// every length and number below is set to the ends of its type and laid out, under the
// sanitizers. The readers hold files to the ranges the formats allow; these are the values
// that no reader should let through and that the layout must survive all the same.

namespace {

// Five paragraphs, the second and third a table of two rows of one cell, numbered lines, with the
// fixed fonts, laid out in twips that are layout units (so that no conversion scales a value
// down).
class TdxExtremeValuesDocument {
 public:
  TdxExtremeValuesDocument() {
    Model.SetFontCache(Fonts);
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Measurer = std::make_unique<TdxFixedWidthBoxMeasurer>(&Model, Fonts->Fixed().CharWidth);
    // Each \r ends a paragraph, which gives indices 0 to 4 with "six" as the last. The tab in
    // paragraph 0 is what the tab stop and default tab width cases act on.
    Main().InsertPlainText(0, u"one\ttwo three\rcell one\rcell two\rfour five\rsix");
    // Needs the paragraphs in place: the table starts at index 1, so "cell one" becomes row 0 and
    // "cell two" row 1.
    Table = Main().ConvertParagraphsToTable(1, 2, 1);
    MakeCellsPlain(Table, 2000);
    // A step of 1 numbers the lines, so the cases that change only the starting number or the
    // distance still have numbers to lay out.
    Section().LineNumbering()->SetStep(1);
    Section().LineNumbering()->SetDistance(200);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSection& Section() { return *Model.GetSection(0); }
  // Indices 1 and 2 are the table's cells; 0, 3 and 4 are text outside it.
  TdxParagraphProperties& Paragraph(int32_t AIndex) {
    return *Main().Paragraphs()->GetItem(AIndex)->ParagraphProperties();
  }
  TdxTableCell& Cell(int32_t ARow) { return *Table->Rows()->Items(ARow)->Cells()->Items(0); }

  // Members are destroyed in reverse order, so Measurer, which was given the address of Model,
  // goes before Model. Keep this order of declaration.
  std::shared_ptr<TdxFixedFontCache> Fonts = std::make_shared<TdxFixedFontCache>();
  TdxDocumentModel Model;
  std::unique_ptr<TdxFixedWidthBoxMeasurer> Measurer;
  // Not owned: it points at the table made inside Model and is valid only as long as Model is.
  TdxTable* Table = nullptr;
};

// Apply may throw a platform exception part way through, when the model refuses the value; Name
// goes into the failure trace beside that value.
struct TExtremeValueCase {
  std::string Name;
  std::function<void(TdxExtremeValuesDocument&, int32_t)> Apply;
};

void SetBorder(TdxBorderBase& ABorder, int32_t AWidth) {
  ABorder.SetStyle(TdxBorderLineStyle::Single);
  ABorder.SetWidth(AWidth);
}

// A braced list in a range-based for needs a single element type, hence the casts to the common
// base.
void SetAllCellBorders(TdxTableCell& ACell, int32_t AWidth) {
  TdxTableCellBorders& borders = *ACell.Properties()->Borders();
  for (TdxBorderBase* border :
       {static_cast<TdxBorderBase*>(borders.LeftBorder()), static_cast<TdxBorderBase*>(borders.RightBorder()),
        static_cast<TdxBorderBase*>(borders.TopBorder()),
        static_cast<TdxBorderBase*>(borders.BottomBorder())})
    SetBorder(*border, AWidth);
}

// The type is set as well, so that the number counts as a length in model units and not under
// whatever type the unit had before.
void SetWidthUnit(TdxWidthUnit& AUnit, int32_t AValue) {
  AUnit.SetType(TdxWidthUnitType::ModelUnits);
  AUnit.SetValue(AValue);
}

std::vector<TExtremeValueCase> ExtremeValueCases() {
  using D = TdxExtremeValuesDocument;
  using S = TdxRichEditParagraphLineSpacing;
  // Makes an Apply function for one spacing type. AType is captured by value because the returned
  // function outlives this call. The cast to float rounds: 2147483647 becomes 2147483648.0,
  // already one past what int32_t holds, so converting a spacing back to an integer is put to the
  // test too.
  const auto spacing = [](S AType) {
    return [AType](D& ADocument, int32_t AValue) {
      // One paragraph before the table, one in its first cell and one after it.
      for (int32_t p : {0, 1, 3}) {
        ADocument.Paragraph(p).SetLineSpacingType(AType);
        ADocument.Paragraph(p).SetLineSpacing(static_cast<float>(AValue));
      }
    };
  };
  return {
      {"starting line number",
       [](D& ADocument, int32_t AValue) {
         ADocument.Section().LineNumbering()->SetStartingLineNumber(AValue);
       }},
      {"line number distance",
       [](D& ADocument, int32_t AValue) { ADocument.Section().LineNumbering()->SetDistance(AValue); }},
      {"line number step",
       [](D& ADocument, int32_t AValue) { ADocument.Section().LineNumbering()->SetStep(AValue); }},
      {"exact line spacing", spacing(S::Exactly)},
      {"at-least line spacing", spacing(S::AtLeast)},
      {"multiple line spacing", spacing(S::Multiple)},
      {"multiple line spacing of 1e30",
       [](D& ADocument, int32_t AValue) {
         // Only the sign of AValue counts here: the two positive values give 1e30 and the two
         // negative ones 1e-30, a factor far beyond any integer length and one that shrinks a line
         // to almost nothing.
         ADocument.Paragraph(0).SetLineSpacingType(S::Multiple);
         ADocument.Paragraph(0).SetLineSpacing(AValue > 0 ? 1e30f : 1e-30f);
       }},
      {"spacing before and after",
       [](D& ADocument, int32_t AValue) {
         for (int32_t p : {0, 1, 3}) {
           ADocument.Paragraph(p).SetSpacingBefore(AValue);
           ADocument.Paragraph(p).SetSpacingAfter(AValue);
         }
       }},
      {"indents",
       [](D& ADocument, int32_t AValue) {
         // The first paragraph, the second cell and the last paragraph. Left, right and first line
         // indents all get the same value, so that their sums leave the range as well as the
         // single numbers.
         for (int32_t p : {0, 2, 4}) {
           ADocument.Paragraph(p).SetLeftIndent(AValue);
           ADocument.Paragraph(p).SetRightIndent(AValue);
           ADocument.Paragraph(p).SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
           ADocument.Paragraph(p).SetFirstLineIndent(AValue);
         }
       }},
      {"top margin", [](D& ADocument, int32_t AValue) { ADocument.Section().Margins()->SetTop(AValue); }},
      {"bottom margin",
       [](D& ADocument, int32_t AValue) { ADocument.Section().Margins()->SetBottom(AValue); }},
      {"left and right margins",
       [](D& ADocument, int32_t AValue) {
         // Both sides change together, so the width between them is the page width less twice the
         // value.
         ADocument.Section().Margins()->SetLeft(AValue);
         ADocument.Section().Margins()->SetRight(AValue);
       }},
      {"header and footer offsets",
       [](D& ADocument, int32_t AValue) {
         ADocument.Section().Margins()->SetHeaderOffset(AValue);
         ADocument.Section().Margins()->SetFooterOffset(AValue);
       }},
      {"gutter", [](D& ADocument, int32_t AValue) { ADocument.Section().Margins()->SetGutter(AValue); }},
      {"page size",
       [](D& ADocument, int32_t AValue) {
         ADocument.Section().Page()->SetWidth(AValue);
         ADocument.Section().Page()->SetHeight(AValue);
       }},
      {"column spacing",
       [](D& ADocument, int32_t AValue) {
         // Space between columns needs at least two columns to have an effect.
         ADocument.Section().Columns()->SetColumnCount(2);
         ADocument.Section().Columns()->SetSpace(AValue);
       }},
      {"table cell spacing",
       [](D& ADocument, int32_t AValue) {
         // Set on the table and on both rows, so the value is there at whichever level the spacing
         // is read.
         SetWidthUnit(*ADocument.Table->TableProperties()->CellSpacing(), AValue);
         for (int32_t r = 0; r < 2; ++r)
           SetWidthUnit(*ADocument.Table->Rows()->Items(r)->Properties()->CellSpacing(), AValue);
       }},
      {"table borders",
       [](D& ADocument, int32_t AValue) {
         TdxTableBorders& borders = *ADocument.Table->TableProperties()->Borders();
         for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.TopBorder()),
                                       static_cast<TdxBorderBase*>(borders.BottomBorder()),
                                       static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                       static_cast<TdxBorderBase*>(borders.RightBorder()),
                                       static_cast<TdxBorderBase*>(borders.InsideHorizontalBorder()),
                                       static_cast<TdxBorderBase*>(borders.InsideVerticalBorder())})
           SetBorder(*border, AValue);
         SetAllCellBorders(ADocument.Cell(0), AValue);
         SetAllCellBorders(ADocument.Cell(1), AValue);
       }},
      {"table borders with cell spacing",
       [](D& ADocument, int32_t AValue) {
         // A small fixed spacing sets the cells apart, so their wide borders are laid out next to
         // a gap; here the table's own borders are not changed.
         SetWidthUnit(*ADocument.Table->TableProperties()->CellSpacing(), 20);
         SetAllCellBorders(ADocument.Cell(0), AValue);
         SetAllCellBorders(ADocument.Cell(1), AValue);
       }},
      {"cell margins",
       [](D& ADocument, int32_t AValue) {
         for (int32_t r = 0; r < 2; ++r) {
           TdxCellMargins& margins = *ADocument.Cell(r).Properties()->CellMargins();
           for (TdxMarginUnitBase* margin :
                {margins.Top(), margins.Bottom(), margins.Left(), margins.Right()}) {
             margin->SetType(TdxWidthUnitType::ModelUnits);
             margin->SetValue(AValue);
           }
         }
       }},
      {"cell width",
       [](D& ADocument, int32_t AValue) {
         for (int32_t r = 0; r < 2; ++r)
           SetWidthUnit(*ADocument.Cell(r).Properties()->PreferredWidth(), AValue);
       }},
      {"row height",
       [](D& ADocument, int32_t AValue) {
         for (int32_t r = 0; r < 2; ++r) {
           TdxHeightUnit& height = *ADocument.Table->Rows()->Items(r)->Properties()->Height();
           // With an exact height the row takes the value itself instead of growing to fit its
           // content.
           height.SetType(TdxHeightUnitType::Exact);
           height.SetValue(AValue);
         }
       }},
      {"table indent",
       [](D& ADocument, int32_t AValue) {
         SetWidthUnit(*ADocument.Table->TableProperties()->TableIndent(), AValue);
       }},
      {"unequal columns",
       [](D& ADocument, int32_t AValue) {
         TdxSectionColumns& columns = *ADocument.Section().Columns();
         // Equal widths are switched off so that the columns listed below count.
         columns.SetEqualWidthColumns(false);
         TdxColumnInfoCollection infos(true);
         // Both numbers of both columns are the value, so a total over the columns reaches four
         // times it.
         infos.Add(std::make_unique<TdxColumnInfo>(AValue, AValue));
         infos.Add(std::make_unique<TdxColumnInfo>(AValue, AValue));
         columns.SetColumns(infos);
       }},
      {"tab stop",
       [](D& ADocument, int32_t AValue) {
         TdxTabFormattingInfo tabs;
         // A right tab puts the end of the following text at the stop, so the start of that text
         // depends on both the value and the text's width.
         tabs.Add(TdxTabInfo(AValue, TdxRichEditTabAlignmentType::Right));
         ADocument.Main().Paragraphs()->GetItem(0)->SetOwnTabs(tabs);
       }},
      {"default tab width",
       [](D& ADocument, int32_t AValue) {
         ADocument.Model.DocumentProperties()->SetDefaultTabWidth(AValue);
       }},
      {"floating picture size and offset",
       [](D& ADocument, int32_t AValue) {
         // The value serves as width, height and both offsets, so a far edge is offset plus size:
         // 1073741824 twice gives 2147483648, which no longer fits.
         InsertSquareWrappedPicture(ADocument.Main(), 2, TSize{AValue, AValue}, AValue, AValue,
                                    TdxRichEditShapeRelativeVerticalPosition::Paragraph);
       }},
      {"text box size and offset",
       [](D& ADocument, int32_t AValue) {
         // The \r gives the box two paragraphs, so its inner text takes more than one row.
         InsertSquareWrappedTextBox(ADocument.Model, ADocument.Main(), 2, TSize{AValue, AValue}, u"in\rbox",
                                    AValue, AValue);
       }},
      {"frame size and position",
       [](D& ADocument, int32_t AValue) {
         // Starts at paragraph 3, "four five", which directly follows the table.
         FrameParagraphs(ADocument.Main(), 3, 3, AValue, AValue, AValue, AValue);
       }},
  };
}

}  // namespace

TEST(TdxExtremeValuesLayout, EveryLengthAndNumberAtTheEndsOfItsRangeLaysOut) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Besides the two ends, kMax / 2 + 1 = 1073741824 is the smallest value whose double overflows,
  // kMin is the one negative number that cannot be negated, and -1 is the mildest negative length.
  for (const TExtremeValueCase& c : ExtremeValueCases())
    for (const int32_t value : {kMax, kMin, kMax / 2 + 1, -1}) {
      SCOPED_TRACE(c.Name + " " + std::to_string(value));
      // Built anew for each pair, because a refused Apply may already have set some of its
      // properties.
      TdxExtremeValuesDocument document;
      // Only Apply stands inside the try: an exception thrown while formatting is not swallowed
      // and fails the test.
      try {
        c.Apply(document, value);
      } catch (const platform::Exception&) {
        continue;  // a value the model refuses never reaches the layout
      }
      const std::unique_ptr<TdxFormattingRun> run =
          FormatFresh(document.Model, document.Main(), document.Measurer.get());
      // An assertion and not an expectation, since Last() below needs a page. A failure here ends
      // the whole test, leaving the remaining cases unrun.
      ASSERT_GE(run->Layout.Pages().Count(), 1);
      EXPECT_TRUE(run->Layout.Pages().Last()->PrimaryFormattingComplete());
    }
}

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
    // The enum is printed as its number, which tells the two passes apart in a failure.
    SCOPED_TRACE(static_cast<int>(vertical));
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    // Opposite margins take at least 2880 off each dimension, so the text area is at most 9360
    // wide and 12960 high. The picture inserted below, 9630 by 14445, exceeds both, yet 14445 is
    // still less than the page height of 15840. Changing either size must keep these relations.
    SetPage(12240, 15840, {1800, 1440, 1800, 1440});
    // Both passes share the fixture's document, so the text and picture of the first pass have to
    // go before the second.
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    // The line break takes position 0 and the space position 1, so a picture inserted at 1 is
    // anchored at the start of the second row.
    Main().InsertPlainText(0, u"\v ");
    PlainParagraphs();
    TdxFloatingObjectAnchorRun* run =
        InsertSquareWrappedPicture(Main(), 1, TSize{9630, 14445}, 0, 0, vertical);
    // Aligned to the left instead of placed by its offset of 0, so that no strip stays free on the
    // left for text.
    run->FloatingObjectProperties()->SetHorizontalPositionAlignment(
        TdxRichEditShapeHorizontalAlignment::Left);
    const std::unique_ptr<TdxFormattingRun> layout = FormatFresh();
    // Exactly two: the row that finds no room moves on once, to the second page, and is laid out
    // there. A third page would mean that it was pushed on again.
    ASSERT_EQ(layout->Layout.Pages().Count(), 2);
    EXPECT_TRUE(layout->Layout.Pages().Last()->PrimaryFormattingComplete());
  }
}

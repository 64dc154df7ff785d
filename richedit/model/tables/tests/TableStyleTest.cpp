/*
 * Checks table styles, their conditional parts and table cell styles against a live document
 * model: which object answers for a formatting option, how values merge along the parent chain,
 * and what deleting, undoing and copying do. AddStyle registers a style in the model's collection,
 * and Part gives it the conditional part on which a test then sets values. Lookup tests mostly
 * compare pointers to property objects, so they show who answered, while merge tests compare the
 * resulting values. The copy tests bring in a second model as the destination.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TsPart = TdxRichEditConditionalTableStyleFormattingType;
using TsRow = TdxConditionalRowType;
using TsCol = TdxConditionalColumnType;
using TsTableOpt = TdxTablePropertiesOptions;
using TsCellOpt = TdxTableCellPropertiesOptions;

const char16_t* const kTableStyleInternalError = u"An internal error occurred";

// GoogleTest builds a new fixture object for each test, so each one starts from a fresh model
// whose collection holds just the two built-in styles, at indices 0 and 1. No test depends on
// styles left by another.
class TdxTableStyleTest : public ::testing::Test {
 protected:
  TdxDocumentModel Model{96, 96};
  TdxTableStyleCollection& Styles() { return *Model.TableStyles(); }

  // The raw pointer is taken before the move because Add takes over ownership. It stays usable
  // after the style is deleted from the collection, since Delete can be undone and the object is
  // kept. A parent has to be created before its child, as it is passed in as a plain pointer.
  TdxTableStyle* AddStyle(const String& AName, TdxTableStyle* AParent = nullptr) {
    auto style = std::make_unique<TdxTableStyle>(&Model, AName, AParent);
    TdxTableStyle* raw = style.get();
    Styles().Add(std::move(style));
    return raw;
  }
  // Creates the part if the style has none of this type, so callers can set values on the result
  // without a null check. Tests that must not create anything read through GetConditionalStyle or
  // the Peek accessor instead.
  static TdxTableConditionalStyle* Part(TdxTableStyle* AStyle, TsPart AType) {
    return AStyle->ConditionalStyleProperties()->GetStyleSafe(AType);
  }
};

TEST_F(TdxTableStyleTest, ANewDocumentHasTheBuiltInTableAndCellStyles) {
  // ASSERT rather than EXPECT, because the GetItem calls below rely on both items being there.
  ASSERT_EQ(Styles().Count(), 2);
  const TdxTableStyle* normal = Styles().GetItem(0);
  const TdxTableStyle* simple = Styles().GetItem(1);
  EXPECT_EQ(normal->StyleName(), u"Normal Table");
  EXPECT_EQ(normal->Parent(), nullptr);
  EXPECT_EQ(simple->StyleName(), u"Table Simple 1");
  EXPECT_EQ(simple->Parent(), normal);
  // The result is an index into the collection, not a pointer, and it is -1 when the style is
  // deleted, as the end of this test shows.
  EXPECT_EQ(Styles().GetTableSimpleStyle(), 1);

  const TdxTableProperties& normalProperties = *normal->TableProperties();
  // The use value is a bit mask of the options a style sets itself. Comparing the whole mask
  // proves that no further option is marked. The top and bottom margins are in it although their
  // value is 0: a margin set to zero is different from one not set.
  const int32_t margins = TsTableOpt::MaskUseLeftMargin | TsTableOpt::MaskUseRightMargin |
                          TsTableOpt::MaskUseTopMargin | TsTableOpt::MaskUseBottomMargin;
  EXPECT_EQ(normalProperties.UseValue(), margins);
  EXPECT_EQ(normalProperties.CellMargins()->Left()->Value(), 108);
  EXPECT_EQ(normalProperties.CellMargins()->Right()->Value(), 108);
  EXPECT_EQ(normalProperties.CellMargins()->Top()->Value(), 0);
  EXPECT_EQ(normalProperties.CellMargins()->Bottom()->Value(), 0);
  EXPECT_EQ(normalProperties.CellMargins()->Left()->Type(), TdxWidthUnitType::ModelUnits);

  const TdxTableProperties& simpleProperties = *simple->TableProperties();
  // The simple style sets the four margins again and adds the borders, so its margins do not
  // depend on its parent.
  EXPECT_EQ(simpleProperties.UseValue(), margins | TsTableOpt::MaskUseBorders);
  // A braced list in a range-for needs one element type, hence the casts to the common border
  // base.
  for (const TdxBorderBase* border :
       {static_cast<const TdxBorderBase*>(simpleProperties.Borders()->LeftBorder()),
        static_cast<const TdxBorderBase*>(simpleProperties.Borders()->InsideVerticalBorder()),
        static_cast<const TdxBorderBase*>(simpleProperties.Borders()->InsideHorizontalBorder())}) {
    EXPECT_EQ(border->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(border->Width(), 10);
  }

  TdxTableCellStyleCollection& cells = *Model.TableCellStyles();
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.GetItem(0)->StyleName(), u"Normal Table Cell");
  // Peek is used so that the check sees whether the properties object exists at all; the base cell
  // style has none.
  EXPECT_EQ(cells.GetItem(0)->PeekTableCellProperties(), nullptr);
  EXPECT_EQ(cells.GetItem(1)->StyleName(), u"Table Cell Simple 1");
  EXPECT_EQ(cells.GetItem(1)->Parent(), cells.GetItem(0));
  const TdxTableCellProperties& simpleCell = *cells.GetItem(1)->TableCellProperties();
  EXPECT_TRUE(simpleCell.Borders()->UseTopBorder());
  EXPECT_TRUE(simpleCell.UseTopMargin());
  EXPECT_EQ(simpleCell.CellMargins()->Right()->Value(), 108);
  EXPECT_EQ(simpleCell.Borders()->BottomBorder()->Width(), 10);

  // This has to be checked before the Delete below, which adds an undo step of its own.
  EXPECT_FALSE(Model.History()->CanUndo());  // built without history

  // The index lookup skips a deleted style, and undoing the deletion brings it back at the same
  // index, 1. Callers that keep the index have to expect -1.
  Styles().Delete(Styles().GetItem(1));
  EXPECT_EQ(Styles().GetTableSimpleStyle(), -1);
  Model.Undo();
  EXPECT_EQ(Styles().GetTableSimpleStyle(), 1);
}

TEST_F(TdxTableStyleTest, ClearingTheDocumentBringsBackOnlyTheBuiltInStyles) {
  // With this style the collection holds three, so the count of 2 after clearing shows that it was
  // dropped and that the built-in styles were not added a second time. The returned pointer is not
  // kept, since the collection no longer lists the style.
  AddStyle(u"Mine");
  Model.ClearDocument();
  ASSERT_EQ(Styles().Count(), 2);
  EXPECT_EQ(Styles().GetItem(1)->StyleName(), u"Table Simple 1");
  // The name alone would not show that the rebuilt style also got its formatting back.
  EXPECT_EQ(Styles().GetItem(1)->TableProperties()->Borders()->TopBorder()->Width(), 10);
}

// A first-row part that sets only bold keeps the whole table's borders and shading; the part
// decides only what it sets.
TEST_F(TdxTableStyleTest, APartThatDoesNotSetTheAskedPropertyGivesWayToTheNextCandidate) {
  TdxTableStyle* style = AddStyle(u"Grid");
  style->TableProperties()->Borders()->TopBorder()->SetWidth(30);
  style->TableCellProperties()->SetBackgroundColor(0xFF00FF00);
  // The result is not needed. A whole-table part shares the style's own table and cell properties,
  // so the width of 30 and the background set above are also what this part answers with.
  Part(style, TsPart::WholeTable);
  TdxTableConditionalStyle* firstRow = Part(style, TsPart::FirstRow);
  firstRow->CharacterProperties()->SetFontBold(true);

  // Starts as true so that the false written by the lookup can be seen; a start value of false
  // would pass even if the lookup never touched it.
  bool inside = true;
  EXPECT_EQ(
      style->GetTableProperties(TsTableOpt::MaskUseTopBorder, TsRow::FirstRow, inside, true, TsCol::Normal),
      style->TableProperties());
  EXPECT_FALSE(inside);
  // The first-row part is asked first here too, but it sets no background, so the answer is the
  // style's own object.
  EXPECT_EQ(style->GetTableCellProperties(TsCellOpt::MaskUseBackgroundColor, TsRow::FirstRow, TsCol::Normal),
            style->TableCellProperties());
  EXPECT_EQ(style->GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption::UseFontBold,
                                          TsRow::FirstRow, TsCol::Normal),
            firstRow->CharacterProperties());
  // The merged cell formatting of a first-row cell still has the whole table's shading.
  EXPECT_EQ(style->GetMergedTableCellProperties(TsRow::FirstRow, TsCol::Normal)
                ->Info()
                .GeneralSettings.BackgroundColor(),
            0xFF00FF00u);
  // Bold comes from the first-row part. For an odd band row no part applies except the whole
  // table, which sets no bold, so the next check is false.
  EXPECT_TRUE(style->GetMergedCharacterProperties(TsRow::FirstRow, TsCol::Normal)->Info().FontBold());
  EXPECT_FALSE(style->GetMergedCharacterProperties(TsRow::OddRowBand, TsCol::Normal)->Info().FontBold());

  // Once the part sets the border itself, it wins for first-row cells only.
  firstRow->TableProperties()->Borders()->TopBorder()->SetWidth(60);
  // This overload leaves out the inside flag. The first-row part now has its own top border of 60
  // and is asked before the whole table with its 30.
  EXPECT_EQ(style->GetTableProperties(TsTableOpt::MaskUseTopBorder, TsRow::FirstRow, TsCol::Normal),
            firstRow->TableProperties());
  EXPECT_EQ(style->GetTableProperties(TsTableOpt::MaskUseTopBorder, TsRow::OddRowBand, TsCol::Normal),
            style->TableProperties());
}

// Every part gets a background colour built from its own enum value, so the colour that a lookup
// returns tells which part answered.
TEST_F(TdxTableStyleTest, CandidatesComeInCornerRowColumnBandWholeTableOrder) {
  TdxTableStyle* style = AddStyle(u"Corners");
  for (TsPart type : {TsPart::TopLeftCell, TsPart::FirstRow, TsPart::FirstColumn, TsPart::OddRowBanding,
                      TsPart::WholeTable})
    Part(style, type)->TableCellProperties()->SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(type));
  struct Case {
    TsRow Row;
    TsCol Column;
    TsPart Expected;
  };
  // Rows one to four show the order while several parts fit. In the first, corner, row and column
  // parts all exist and the corner wins; in the third, the column wins over the band. The last two
  // show the fallback: no even-band part exists, so the whole table answers, and with neither a
  // top-right corner nor a last-column part the first row does.
  const Case cases[] = {
      {TsRow::FirstRow, TsCol::FirstColumn, TsPart::TopLeftCell},
      {TsRow::FirstRow, TsCol::Normal, TsPart::FirstRow},
      {TsRow::OddRowBand, TsCol::FirstColumn, TsPart::FirstColumn},
      {TsRow::OddRowBand, TsCol::Normal, TsPart::OddRowBanding},
      {TsRow::EvenRowBand, TsCol::Normal, TsPart::WholeTable},
      {TsRow::FirstRow, TsCol::LastColumn, TsPart::FirstRow},
  };
  for (const Case& c : cases) {
    // All cases run through the same assertions, so the expected part is added to the failure
    // output to tell them apart.
    SCOPED_TRACE(static_cast<int>(c.Expected));
    const TdxTableCellProperties* found =
        style->GetTableCellProperties(TsCellOpt::MaskUseBackgroundColor, c.Row, c.Column);
    // Stops before the dereference below if no part answered.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->BackgroundColor(), 0xFF000000u | static_cast<uint32_t>(c.Expected));
  }
  // The mask lists the existing parts that apply to the cell, not just the winner. The odd-band
  // part exists as well but is absent, because a cell in the first row and first column is not in
  // a band.
  EXPECT_EQ(style->GetConditionalPropertiesMask(TsRow::FirstRow, TsCol::FirstColumn),
            TdxRichEditConditionalTableStyleFormattingTypes(
                {TsPart::TopLeftCell, TsPart::FirstRow, TsPart::FirstColumn, TsPart::WholeTable}));

  // The border lookup: a corner says outer borders, a row part on an inner cell the inside ones.
  for (TsPart type : {TsPart::TopLeftCell, TsPart::FirstRow})
    Part(style, type)->TableProperties()->Borders()->LeftBorder()->SetWidth(5);
  // Set on the first-row part alone, whereas the left border of 5 is set on both the corner and
  // the row part. The first lookup below is therefore decided by order, the second by who has the
  // border.
  Part(style, TsPart::FirstRow)->TableProperties()->Borders()->InsideHorizontalBorder()->SetWidth(7);
  // Both directions are tested with one variable: the first lookup has to turn true into false,
  // and the second has to turn that false back into true.
  bool inside = true;
  EXPECT_EQ(style->GetConditionalPropertiesSource(TsRow::FirstRow, TsCol::FirstColumn, inside, false,
                                                  TsTableOpt::MaskUseLeftBorder),
            style->GetConditionalStyle(TsPart::TopLeftCell));
  EXPECT_FALSE(inside);
  EXPECT_EQ(style->GetConditionalPropertiesSource(TsRow::FirstRow, TsCol::Normal, inside, false,
                                                  TsTableOpt::MaskUseInsideHorizontalBorder),
            style->GetConditionalStyle(TsPart::FirstRow));
  EXPECT_TRUE(inside);
}

// The child starts without any part. Lookups, HasRowStyle and merges all have to continue with the
// parent instead of stopping at the child.
TEST_F(TdxTableStyleTest, AChildWithoutAPartFindsItsParentsPart) {
  TdxTableStyle* parent = AddStyle(u"Parent");
  TdxTableStyle* child = AddStyle(u"Child", parent);
  Part(parent, TsPart::FirstRow)->CharacterProperties()->SetFontItalic(true);
  const auto italic = TdxRichEditUsedCharacterFormattingOption::UseFontItalic;
  // Null because no part was ever asked for on the child. The lookup on the next line has to cope
  // with this and must go on to the parent.
  EXPECT_EQ(child->PeekConditionalStyleProperties(), nullptr);
  EXPECT_EQ(child->GetCharacterProperties(italic, TsRow::FirstRow, TsCol::Normal),
            parent->GetConditionalStyle(TsPart::FirstRow)->CharacterProperties());
  // True although the child has no part itself: the question covers the parent chain. No style in
  // the chain has a last-row part, so the next check is false.
  EXPECT_TRUE(child->HasRowStyle(TsRow::FirstRow));
  EXPECT_FALSE(child->HasRowStyle(TsRow::LastRow));
  EXPECT_TRUE(child->GetMergedCharacterProperties(TsPart::FirstRow)->Info().FontItalic());
  // The options are checked rather than a value, because a value can be read even if nobody set
  // it. Zero means that no option was merged in from any style.
  EXPECT_EQ(child->GetMergedCharacterProperties(TsPart::LastRow)->Options().Value(), 0u);
  // A part of the child shadows the parent's only for what it sets.
  Part(child, TsPart::FirstRow)->CharacterProperties()->SetFontBold(true);
  // The same lookup as before, but the child now has a first-row part that sets only bold. That
  // part is passed over for italic, and the parent's part answers again.
  EXPECT_EQ(child->GetCharacterProperties(italic, TsRow::FirstRow, TsCol::Normal),
            parent->GetConditionalStyle(TsPart::FirstRow)->CharacterProperties());
  // Merging works option by option: bold comes from the child's part and italic from the parent's
  // part of the same type.
  const auto merged = child->GetMergedCharacterProperties(TsPart::FirstRow);
  EXPECT_TRUE(merged->Info().FontBold());
  EXPECT_TRUE(merged->Info().FontItalic());
}

// The two kinds of formatting merge in opposite order. For cell formatting the style's own
// background 0xFF111111 wins over the part's 0xFF222222; for paragraph formatting the part's
// indent of 200 wins over the style's own 100. Code that merges both kinds must not assume one
// common order.
TEST_F(TdxTableStyleTest, MergesPutOwnCellButPartParagraphFormattingFirst) {
  TdxTableStyle* style = AddStyle(u"Order");
  style->TableCellProperties()->SetBackgroundColor(0xFF111111);
  style->ParagraphProperties()->SetLeftIndent(100);
  TdxTableConditionalStyle* firstRow = Part(style, TsPart::FirstRow);
  firstRow->TableCellProperties()->SetBackgroundColor(0xFF222222);
  // Only the part sets this option, so finding it in the merged result shows that the part is
  // merged after the style's own values and not left out.
  firstRow->TableCellProperties()->SetNoWrap(true);
  firstRow->ParagraphProperties()->SetLeftIndent(200);
  const auto cell = style->GetMergedTableCellProperties(TsRow::FirstRow, TsCol::Normal);
  EXPECT_EQ(cell->Info().GeneralSettings.BackgroundColor(), 0xFF111111u);
  EXPECT_TRUE(cell->Info().GeneralSettings.NoWrap());
  EXPECT_EQ(style->GetMergedParagraphProperties(TsRow::FirstRow, TsCol::Normal)->Info().LeftIndent(), 200);
  // No part exists for an odd band row, so the style's own indent of 100 comes through.
  EXPECT_EQ(style->GetMergedParagraphProperties(TsRow::OddRowBand, TsCol::Normal)->Info().LeftIndent(), 100);
}

TEST_F(TdxTableStyleTest, ABandPartGivesTheStyleABandSizeOnlyWhenItHasNone) {
  TdxTableStyle* plain = AddStyle(u"Plain");
  TdxTableStyle* sized = AddStyle(u"Sized");
  // Set before the band part is added, so that adding the part finds a size and leaves it at 2.
  // The plain style has none and is given 1.
  sized->TableProperties()->SetTableStyleRowBandSize(2);
  // The order matters for the undo steps below: the sized style gets its part last, so its step is
  // the first to be undone.
  for (TdxTableStyle* style : {plain, sized})
    style->ConditionalStyleProperties()->AddStyle(
        std::make_unique<TdxTableConditionalStyle>(style, TsPart::EvenRowBanding));
  EXPECT_EQ(plain->TableProperties()->TableStyleRowBandSize(), 1);
  // Checked besides the value, because only the flag shows that the style itself now sets the
  // size.
  EXPECT_TRUE(plain->TableProperties()->UseTableStyleRowBandSize());
  EXPECT_EQ(sized->TableProperties()->TableStyleRowBandSize(), 2);
  EXPECT_TRUE(plain->HasRowBandingStyleProperties());
  EXPECT_FALSE(plain->HasColumnBandingStyleProperties());
  // One undo step takes the part and the size back.
  Model.Undo();
  // This step belongs to the sized style. Only its part goes, as its band size was set in an
  // earlier step.
  EXPECT_FALSE(sized->HasConditionalStyleProperties());
  Model.Undo();
  EXPECT_FALSE(plain->HasRowBandingStyleProperties());
  EXPECT_FALSE(plain->TableProperties()->UseTableStyleRowBandSize());
  // Redoes just the plain style's step, which has to bring back both the part and the size of 1.
  Model.Redo();
  EXPECT_TRUE(plain->HasRowBandingStyleProperties());
  EXPECT_EQ(plain->TableProperties()->TableStyleRowBandSize(), 1);
}

TEST_F(TdxTableStyleTest, ForEachStyleVisitsAllThirteenSlots) {
  TdxTableStyle* style = AddStyle(u"Whole");
  Part(style, TsPart::WholeTable);
  int32_t calls = 0;
  int32_t empty = 0;
  // The callback also runs for slots without a part and then gets null, so each callback has to
  // test its argument. Here one part was created, which leaves 12 of the 13 calls with null.
  style->ConditionalStyleProperties()->ForEachStyle([&](TdxTableConditionalStyle* AStyle) {
    ++calls;
    if (AStyle == nullptr) ++empty;
  });
  EXPECT_EQ(calls, 13);
  EXPECT_EQ(empty, 12);
  // The whole-table part works on the owner's own objects, except the row formatting.
  TdxTableConditionalStyle* whole = style->GetConditionalStyle(TsPart::WholeTable);
  // Pointers are compared, not values: a change made through the whole-table part is a change to
  // the style itself. The row properties are the one kind with separate objects, so a row setting
  // on the part does not reach the style.
  EXPECT_EQ(whole->CharacterProperties(), style->CharacterProperties());
  EXPECT_EQ(whole->ParagraphProperties(), style->ParagraphProperties());
  EXPECT_EQ(whole->TableCellProperties(), style->TableCellProperties());
  EXPECT_EQ(whole->TableProperties(), style->TableProperties());
  EXPECT_NE(whole->TableRowProperties(), style->TableRowProperties());
}

// Deleting marks the style and keeps the object alive for undo, so these calls work on a valid
// pointer, and the exception comes from the lookups' own check.
TEST_F(TdxTableStyleTest, EveryLookupOnADeletedStyleRaisesTheInternalError) {
  TdxTableStyle* style = AddStyle(u"Gone");
  Styles().Delete(style);
  // Wrapping the calls in std::function lets one loop run lookups with different arguments and
  // result types; each lambda drops its result. They capture by reference, which holds because
  // they run before the style variable goes out of scope.
  const std::function<void()> lookups[] = {
      [&] { style->GetTableProperties(TsTableOpt::MaskUseLeftMargin, TsRow::Normal, TsCol::Normal); },
      [&] { style->GetTableRowProperties(1, TsRow::Normal); },
      [&] { style->GetTableCellProperties(1, TsRow::Normal, TsCol::Normal); },
      [&] {
        style->GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption::UseFontBold, TsRow::Normal,
                                      TsCol::Normal);
      },
      [&] {
        style->GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent, TsRow::Normal,
                                      TsCol::Normal);
      },
      [&] { style->GetMergedTableProperties(); },
      [&] { style->GetMergedTableRowProperties(TsRow::FirstRow); },
      [&] { style->GetMergedTableCellProperties(TsRow::Normal, TsCol::Normal); },
      [&] { style->GetMergedParagraphProperties(TsRow::Normal, TsCol::Normal); },
      [&] { style->GetMergedCharacterProperties(TsRow::Normal, TsCol::Normal); },
      [&] { style->GetMergedWithDefaultTableProperties(); },
  };
  for (const auto& lookup : lookups)
    EXPECT_THROW_MESSAGE(lookup(), EdxRichEditException, kTableStyleInternalError);
}

// Deleting a style in the middle of a chain relinks its children to the next parent up and copies
// into them what they inherited from it, so their look does not change.
TEST_F(TdxTableStyleTest, DeletingAParentHandsItsBordersToTheChild) {
  TdxTableStyle* grandparent = AddStyle(u"Grandparent");
  TdxTableStyle* parent = AddStyle(u"Parent", grandparent);
  TdxTableStyle* child = AddStyle(u"Child", parent);
  // The parent and the child set different sides. The bottom border of 40 has to be handed down,
  // while the child's own top border of 15 must survive.
  parent->TableProperties()->Borders()->BottomBorder()->SetWidth(40);
  child->TableProperties()->Borders()->TopBorder()->SetWidth(15);
  Styles().Delete(parent);
  EXPECT_TRUE(parent->Deleted());
  EXPECT_EQ(child->Parent(), grandparent);
  EXPECT_TRUE(child->TableProperties()->Borders()->UseBottomBorder());
  EXPECT_EQ(child->TableProperties()->Borders()->BottomBorder()->Width(), 40);
  EXPECT_EQ(child->TableProperties()->Borders()->TopBorder()->Width(), 15);
  // One step takes back all three effects: the deleted mark, the parent link and the copied
  // border, which the child then inherits again instead of owning.
  Model.Undo();
  EXPECT_FALSE(parent->Deleted());
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_FALSE(child->TableProperties()->Borders()->UseBottomBorder());
}

// The chain is Child, Shaded, then built-in cell styles 1 and 0. Each level sets something
// different, so every answer shows how far the lookup went.
TEST_F(TdxTableStyleTest, CellStylesAnswerThroughTheirChainAndCopyWithIt) {
  TdxTableCellStyleCollection& cells = *Model.TableCellStyles();
  auto parent = std::make_unique<TdxTableCellStyle>(&Model, u"Shaded", cells.GetItem(1));
  // Taken before ownership moves to the collection, because the child's constructor and the checks
  // below need the pointer.
  TdxTableCellStyle* shaded = parent.get();
  cells.Add(std::move(parent));
  shaded->TableCellProperties()->SetBackgroundColor(0xFF123456);
  shaded->CharacterProperties()->SetFontItalic(true);
  auto child = std::make_unique<TdxTableCellStyle>(&Model, u"Child", shaded);
  TdxTableCellStyle* raw = child.get();
  cells.Add(std::move(child));
  raw->TableCellProperties()->SetNoWrap(true);

  EXPECT_EQ(raw->GetTableCellProperties(TsCellOpt::MaskUseBackgroundColor), shaded->TableCellProperties());
  // The top border is set two levels up, in the built-in style, past both new styles.
  EXPECT_EQ(raw->GetTableCellProperties(TsCellOpt::MaskUseTopBorder),
            cells.GetItem(1)->TableCellProperties());
  // Nobody in the chain sets shading, so the result is null. Callers have to test for it before
  // they use the answer.
  EXPECT_EQ(raw->GetTableCellProperties(TsCellOpt::MaskUseShading), nullptr);
  // Gathers one value from each level: the background from the parent, no-wrap from the child
  // itself, and a left margin of 108 that neither new style sets.
  const auto merged = raw->GetMergedWithDefaultTableCellProperties();
  EXPECT_EQ(merged->Info().GeneralSettings.BackgroundColor(), 0xFF123456u);
  EXPECT_TRUE(merged->Info().GeneralSettings.NoWrap());
  EXPECT_EQ(merged->Info().CellMargins.Left().Value(), 108);
  EXPECT_TRUE(raw->GetMergedCharacterProperties()->Info().FontItalic());

  TdxDocumentModel target{96, 96};
  // Copying the child copies its missing parent as well. The built-in style above them is not
  // duplicated; the copied parent is linked to the target's own style at index 1.
  const int32_t index = raw->Copy(&target);
  TdxTableCellStyle* copy = target.TableCellStyles()->GetItem(index);
  ASSERT_NE(copy->Parent(), nullptr);
  EXPECT_EQ(copy->Parent()->StyleName(), u"Shaded");
  EXPECT_EQ(copy->Parent()->Parent(), target.TableCellStyles()->GetItem(1));
  EXPECT_EQ(copy->GetMergedTableCellProperties()->Info().GeneralSettings.BackgroundColor(), 0xFF123456u);

  cells.Delete(raw);
  EXPECT_THROW_MESSAGE(raw->GetMergedTableCellProperties(), EdxRichEditException, kTableStyleInternalError);
  EXPECT_THROW_MESSAGE(raw->GetTableCellProperties(1), EdxRichEditException, kTableStyleInternalError);
}

// Adds the destination model. Members of the base class are destroyed after those of the derived
// class, so the target model goes away before the source model.
class TdxTableStyleCopyTest : public TdxTableStyleTest {
 protected:
  TdxDocumentModel Target{96, 96};
};

TEST_F(TdxTableStyleCopyTest, AStyleIsCopiedWithItsParentAndParts) {
  TdxTableStyle* parent = AddStyle(u"Base");
  parent->TableProperties()->Borders()->LeftBorder()->SetWidth(25);
  TdxTableStyle* child = AddStyle(u"Fancy", parent);
  child->CharacterProperties()->SetFontBold(true);
  Part(child, TsPart::LastRow)->TableCellProperties()->SetBackgroundColor(0xFF0000FF);

  // Returns the index of the copy in the target. The count of 4 below is the two built-in styles
  // plus Base and Fancy.
  const int32_t index = child->Copy(&Target);
  TdxTableStyleCollection& target = *Target.TableStyles();
  ASSERT_EQ(target.Count(), 4);
  TdxTableStyle* copy = target.GetItem(index);
  EXPECT_EQ(copy->StyleName(), u"Fancy");
  ASSERT_NE(copy->Parent(), nullptr);
  EXPECT_EQ(copy->Parent()->StyleName(), u"Base");
  EXPECT_EQ(copy->Parent()->TableProperties()->Borders()->LeftBorder()->Width(), 25);
  EXPECT_TRUE(copy->GetMergedWithDefaultCharacterProperties(TsRow::Normal, TsCol::Normal)->Info().FontBold());
  ASSERT_NE(copy->GetConditionalStyle(TsPart::LastRow), nullptr);
  // The part is looked up on the copy itself, so conditional formatting has to travel with the
  // style.
  EXPECT_EQ(copy->GetConditionalStyle(TsPart::LastRow)->TableCellProperties()->BackgroundColor(),
            0xFF0000FFu);

  // A second copy finds the style by name and adds nothing.
  EXPECT_EQ(child->Copy(&Target), index);
  EXPECT_EQ(target.Count(), 4);
  // An existing style of the name is taken as it is.
  EXPECT_EQ(Styles().GetItem(1)->Copy(&Target), 1);
}

// Copy looks for an existing style by name. A deleted style is still around for undo, so a match
// on the name alone could return one whose lookups throw.
TEST_F(TdxTableStyleCopyTest, ACopyNeverLandsOnADeletedStyleOfTheSameName) {
  TdxTableStyle* style = AddStyle(u"Reused");
  style->TableProperties()->Borders()->RightBorder()->SetWidth(12);
  TdxTableStyleCollection& target = *Target.TableStyles();
  // Has the name of the source style but no border width of its own, so the width of 12 below can
  // only come from a real copy.
  auto stale = std::make_unique<TdxTableStyle>(&Target, u"Reused");
  TdxTableStyle* staleRaw = stale.get();
  target.Add(std::move(stale));
  target.Delete(staleRaw);

  const int32_t index = style->Copy(&Target);
  TdxTableStyle* copy = target.GetItem(index);
  EXPECT_NE(copy, staleRaw);
  EXPECT_FALSE(copy->Deleted());
  EXPECT_EQ(copy->TableProperties()->Borders()->RightBorder()->Width(), 12);
  // The target now knows two styles of this name, one deleted and one live, and the second copy
  // has to settle on the live one.
  EXPECT_EQ(style->Copy(&Target), index);
}

}  // namespace

/*
 * Checks table styles made through the API: how they enter the document's collection, where their
 * formatting is stored and how their conditional styles come into being. A style is created, named
 * and then added; until the add it is unknown to the collection. API style objects are thin
 * wrappers over a model style, so two wrappers of one style see each other's writes, and the tests
 * compare them with Equals or through InnerStyle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/api/NativeTableStyles.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

using TCondition = TdxRichEditConditionalTableStyleFormattingType;

class TdxNativeTableStylesTest : public apitest::TdxApiTest {
 protected:
  // Returns the style as looked up by name after the add, not the object from CreateNew, so the
  // tests work on what the collection hands out.
  std::shared_ptr<TdxNativeTableStyle> AddTableStyle(const String& AName) {
    const auto style = Document->TableStyles()->CreateNew();
    style->SetName(AName);
    Document->TableStyles()->Add(style);
    return Document->TableStyles()->Items(AName);
  }
};

TEST_F(TdxNativeTableStylesTest, ANewTableStyleJoinsTheCollectionOnlyAtAdd) {
  const auto styles = Document->TableStyles();
  const int32_t count = styles->Count();
  const auto style = styles->CreateNew();
  style->SetName(u"Grid");
  EXPECT_EQ(styles->Count(), count);
  // Looking up an unknown name gives null and does not throw.
  EXPECT_EQ(styles->Items(u"Grid"), nullptr);
  styles->Add(style);
  EXPECT_EQ(styles->Count(), count + 1);
  const auto found = styles->Items(u"Grid");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->Equals(style.get()));
  // The style is appended, so the old count is its index, and the model holds the same inner style
  // the wrapper had before the add.
  EXPECT_EQ(Model->TableStyles()->GetItem(count), style->InnerStyle());

  found->SetParent(styles->Items(u"Normal Table"));
  // The parent was set through found and is read through style, which works because both wrap one
  // inner style. Normal Table is the model's default item.
  EXPECT_EQ(style->InnerStyle()->Parent(), Model->TableStyles()->DefaultItem());
  EXPECT_EQ(styles->Items(u"Grid")->Parent()->Name(), u"Normal Table");
  // A null parent is accepted and detaches the style.
  found->SetParent(nullptr);
  EXPECT_EQ(found->Parent(), nullptr);

  styles->Delete(found);
  // Deleting marks the style but leaves it in its slot, so index count is still readable and Undo
  // only has to lift the mark.
  EXPECT_TRUE(styles->Items(count)->IsDeleted());
  History().Undo();
  EXPECT_FALSE(styles->Items(count)->IsDeleted());
}

TEST_F(TdxNativeTableStylesTest, FormattingGoesToTheTableStyle) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto style = AddTableStyle(u"Grid");
  style->TableProperties()->SetLeftPadding(4);
  style->TableCellProperties()->SetNoWrap(true);
  style->CharacterProperties()->SetBold(true);
  TdxTableStyle& inner = *style->InnerStyle();
  // 4 points at 20 units each.
  EXPECT_EQ(inner.TableProperties()->CellMargins()->Left()->Value(), 80);
  EXPECT_TRUE(inner.TableCellProperties()->NoWrap());
  // A fresh wrapper reads the same values.
  const auto again = Document->TableStyles()->Items(u"Grid");
  EXPECT_FLOAT_EQ(*again->TableProperties()->LeftPadding(), 4);
  EXPECT_EQ(again->TableCellProperties()->NoWrap(), true);
  EXPECT_EQ(again->CharacterProperties()->Bold(), true);
}

TEST_F(TdxNativeTableStylesTest, ConditionalStylesAreNoneUntilCreatedAndKeptAfterwards) {
  const auto style = AddTableStyle(u"Grid");
  // Taken by reference from the style, whose wrapper must outlive it.
  TdxNativeTableConditionalStyleProperties& conditions = style->ConditionalStyleProperties();
  EXPECT_EQ(conditions.Owner(), style.get());
  for (TCondition type :
       {TCondition::BottomLeftCell, TCondition::FirstRow, TCondition::LastRow, TCondition::WholeTable})
    EXPECT_EQ(conditions.Items(type), nullptr) << static_cast<int>(type);

  const auto first = conditions.CreateConditionalStyle(TCondition::FirstRow);
  ASSERT_NE(first, nullptr);
  // Creating a condition a second time returns the existing object, so its formatting is not lost.
  EXPECT_EQ(conditions.CreateConditionalStyle(TCondition::FirstRow), first);
  EXPECT_EQ(conditions.Items(TCondition::FirstRow), first);
  EXPECT_EQ(conditions.Items(TCondition::LastRow), nullptr);
  EXPECT_EQ(first->InnerStyle(), style->InnerStyle()->GetConditionalStyle(TCondition::FirstRow));
  // Only the requested condition was created in the model; its neighbours stay null.
  EXPECT_EQ(style->InnerStyle()->GetConditionalStyle(TCondition::LastRow), nullptr);

  first->TableCellProperties()->SetCellBackgroundColor(TdxAlphaColor{0xFF00FF00});
  EXPECT_EQ(first->InnerStyle()->TableCellProperties()->BackgroundColor(), TdxAlphaColor{0xFF00FF00});
  EXPECT_EQ(first->TableCellProperties(), first->TableCellProperties());
  // The colour went to the first-row style alone, and the style around it still reads none.
  EXPECT_FALSE(style->TableCellProperties()->CellBackgroundColor().has_value());
}

}  // namespace

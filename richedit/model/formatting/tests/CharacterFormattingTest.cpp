/*
 * Checks character formatting from the bottom up: the packed value object, the option bits that
 * say which values are set, the pair of both, the cache that interns such pairs, and finally the
 * properties object on a document. The rule running through the tests is that a value and its use
 * bit are separate, so setting a default value is still a change. The document tests share a
 * fixture with a recording model and look at the cache index, the undo count and the reported
 * actions to see whether a change really took place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

using TAction = TdxDocumentModelChangeAction;
using TKind = TdxCharacterFormattingChangeType;
using TOption = TdxRichEditUsedCharacterFormattingOption;

// The actions common to the kinds that change text measurement; the table below adds to this set
// where a kind needs more.
const TdxDocumentModelChangeActions kLayout{TAction::Redraw, TAction::ResetPrimaryLayout,
                                            TAction::ResetSecondaryLayout, TAction::ResetSelectionLayout,
                                            TAction::ResetCaretInputPositionFormatting};

TdxDocumentModelChangeActions LayoutPlus(std::initializer_list<TAction> AExtra) {
  return kLayout + TdxDocumentModelChangeActions(AExtra);
}

}  // namespace

// Sets are compared for equality, so a superfluous action fails as well as a lacking one. The
// colour kinds do without a primary layout reset. A batch validates the selection as Hidden does,
// but does not split runs by charset, even though a font name change alone would.
TEST(TdxCharacterFormatting, ChangeKindsMapToTheirActions) {
  const struct {
    TKind Kind;
    TdxDocumentModelChangeActions Expected;
  } cases[] = {
      {TKind::None, {}},
      {TKind::FontName, LayoutPlus({TAction::SplitRunByCharset})},
      {TKind::FontSize, kLayout},
      {TKind::FontBold, kLayout},
      {TKind::FontItalic, kLayout},
      {TKind::FontUnderlineType, kLayout},
      {TKind::FontStrikeoutType, kLayout},
      {TKind::AllCaps, kLayout},
      {TKind::ForeColor, {TAction::Redraw, TAction::ResetCaretInputPositionFormatting}},
      {TKind::BackColor,
       {TAction::Redraw, TAction::ResetSecondaryLayout, TAction::ResetCaretInputPositionFormatting}},
      {TKind::UnderlineColor, {TAction::Redraw, TAction::ResetCaretInputPositionFormatting}},
      {TKind::StrikeoutColor, {TAction::Redraw, TAction::ResetCaretInputPositionFormatting}},
      {TKind::UnderlineWordsOnly,
       {TAction::Redraw, TAction::ResetSecondaryLayout, TAction::ResetCaretInputPositionFormatting}},
      {TKind::StrikeoutWordsOnly,
       {TAction::Redraw, TAction::ResetSecondaryLayout, TAction::ResetCaretInputPositionFormatting}},
      {TKind::Script, kLayout},
      {TKind::CharacterStyle, LayoutPlus({TAction::SplitRunByCharset})},
      {TKind::Hidden, LayoutPlus({TAction::ValidateSelectionInterval})},
      {TKind::NoProof, LayoutPlus({TAction::ResetUncheckedIntervals, TAction::ValidateSelectionInterval})},
      {TKind::BatchUpdate, LayoutPlus({TAction::ValidateSelectionInterval})},
  };
  for (const auto& c : cases) {
    // Adds the number of the kind to a failure message, since all cases share the same expectation
    // line.
    SCOPED_TRACE(static_cast<int>(c.Kind));
    EXPECT_TRUE(CalculateCharacterFormattingChangeActions(c.Kind) == c.Expected);
  }
}

TEST(TdxCharacterFormattingInfo, DefaultItemIsTheDefaultFontOfNewDocuments) {
  EXPECT_EQ(TdxRichEditControlCompatibility::DefaultDoubleFontSize(), 22);
  const auto info = TdxCharacterFormattingInfo::CreateDefaultItem();
  EXPECT_EQ(info->FontName(), u"Calibri");
  EXPECT_EQ(info->DoubleFontSize(), 22);
  EXPECT_EQ(info->BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(info->ForeColor(), 0u);
  EXPECT_EQ(info->UnderlineColor(), 0u);
  EXPECT_EQ(info->StrikeoutColor(), 0u);
  EXPECT_EQ(info->FontUnderlineType(), TdxRichEditUnderlineType::None);
  EXPECT_FALSE(info->FontBold());
}

// Values wider than their field are cut to it and must not spill into the neighbours: 0xFF comes
// back as 0x1F from the five underline bits and as 3 from the two bits each of strikeout and
// script. Italic, never set here, has to stay false.
TEST(TdxCharacterFormattingInfo, PackedFieldsKeepTheirWidth) {
  TdxCharacterFormattingInfo info;
  info.SetFontBold(true);
  info.SetNoProof(true);
  info.SetFontUnderlineType(static_cast<TdxRichEditUnderlineType>(0xFF));
  info.SetFontStrikeoutType(static_cast<TdxRichEditStrikeoutType>(0xFF));
  info.SetScript(static_cast<TdxCharacterFormattingScript>(0xFF));
  EXPECT_EQ(static_cast<int>(info.FontUnderlineType()), 0x1F);
  EXPECT_EQ(static_cast<int>(info.FontStrikeoutType()), 3);
  EXPECT_EQ(static_cast<int>(info.Script()), 3);
  EXPECT_TRUE(info.FontBold());
  EXPECT_FALSE(info.FontItalic());
  EXPECT_TRUE(info.NoProof());
  EXPECT_EQ(info.DoubleFontSize(), 0);

  // 0x12345 keeps its low 16 bits, 0x2345. The lost top bit must not turn up in another field,
  // hence the look at bold afterwards.
  info.SetDoubleFontSize(0x12345);  // the size field is 16 bits
  EXPECT_EQ(info.DoubleFontSize(), 0x2345);
  EXPECT_TRUE(info.FontBold());
  // The field holds 0x1F at this point, so the setter has to clear the old bits first; merely
  // adding the new ones would leave 0x1F.
  info.SetFontUnderlineType(TdxRichEditUnderlineType::Wave);
  EXPECT_EQ(info.FontUnderlineType(), TdxRichEditUnderlineType::Wave);
  EXPECT_EQ(static_cast<int>(info.FontStrikeoutType()), 3);
}

// The Cyrillic pair fails if only ASCII letters are folded, and the Arial pair fails if a common
// prefix is enough.
TEST(TdxCharacterFormattingInfo, FontNamesCompareWithoutCaseAndHashAlike) {
  const struct {
    const Char* A;
    const Char* B;
    bool Equal;
  } cases[] = {
      {u"Calibri", u"CALIBRI", true},
      {u"Times New Roman", u"times new roman", true},
      {u"Шрифт", u"ШРИФТ", true},
      {u"Arial", u"Arial Narrow", false},
      {u"", u"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.A));
    TdxCharacterFormattingInfo a, b;
    a.SetFontName(c.A);
    b.SetFontName(c.B);
    EXPECT_EQ(a.Equals(b), c.Equal);
    // Equal infos must have equal hashes or a lookup by hash would miss them. Unequal ones may
    // collide, so nothing is demanded of them.
    if (c.Equal) {
      EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    }
  }
}

TEST(TdxCharacterFormattingInfo, EveryFieldTakesPartInEquality) {
  const TdxCharacterFormattingInfo base;
  // Each entry changes one field of a fresh info, so a field left out of Equals shows up under its
  // own index. The new value has to differ from that of a default-constructed info, which is why
  // the back colour is set to 0 and the others to 1.
  const std::vector<void (*)(TdxCharacterFormattingInfo&)> changes = {
      [](TdxCharacterFormattingInfo& i) { i.SetForeColor(1); },
      [](TdxCharacterFormattingInfo& i) { i.SetBackColor(0); },
      [](TdxCharacterFormattingInfo& i) { i.SetUnderlineColor(1); },
      [](TdxCharacterFormattingInfo& i) { i.SetStrikeoutColor(1); },
      [](TdxCharacterFormattingInfo& i) { i.SetHidden(true); },
      [](TdxCharacterFormattingInfo& i) { i.SetDoubleFontSize(24); },
      [](TdxCharacterFormattingInfo& i) { i.SetFontName(u"Arial"); },
  };
  for (size_t n = 0; n < changes.size(); ++n) {
    SCOPED_TRACE(n);
    TdxCharacterFormattingInfo changed;
    changes[n](changed);
    EXPECT_FALSE(changed.Equals(base));
    auto copy = TdxCloneable::CloneOf(&changed);
    EXPECT_TRUE(copy->Equals(changed));
    EXPECT_EQ(copy->GetHashCode(), changed.GetHashCode());
  }
}

// The options fit a 16-bit mask, so index 16 is the first one outside; it is ignored when written
// and reads as false.
TEST(TdxCharacterFormattingOptions, OptionIndicesAbove15AreIgnored) {
  TdxCharacterFormattingOptions options;
  options.SetValue(static_cast<TOption>(16), true);
  EXPECT_EQ(options.Value(), 0);
  EXPECT_FALSE(options.GetValue(static_cast<TOption>(16)));
  options.SetValue(TOption::UseNoProof, true);
  options.SetValue(TOption::UseFontName, true);
  // UseNoProof is bit 15 and UseFontName bit 0, together 0x8001.
  EXPECT_EQ(options.Value(), 0x8001);
  // Takes a mask, not an option index: 0x8000 clears bit 15 and leaves bit 0.
  options.ResetUse(0x8000);
  EXPECT_EQ(options.Value(), 0x0001);
  EXPECT_TRUE(TdxCharacterFormattingOptions::AllOptions().GetValue(TOption::UseNoProof));
  EXPECT_EQ(TdxCharacterFormattingOptions::AllOptions().Value(), 0xFFFF);
}

TEST(TdxCharacterFormattingBase, SetterWritesWhenTheValueDiffersOrTheBitIsClear) {
  TdxCharacterFormattingInfo info;
  TdxCharacterFormattingBase base(nullptr, TdxCharacterFormattingOptions(), &info, nullptr);
  base.SetFontBold(false);  // same value, bit clear: the bit is set
  EXPECT_TRUE(base.Options().GetValue(TOption::UseFontBold));
  EXPECT_FALSE(base.FontBold());

  base.SetFontName(u"Calibri");
  // The bit is already set by the line before, so the write depends on the exact spelling being
  // different. Equals, in contrast, treats both names as the same.
  base.SetFontName(u"CALIBRI");  // names are written case-sensitively
  EXPECT_EQ(base.FontName(), u"CALIBRI");
  // Bit 0 is the font name and bit 2 is bold, the two setters called so far.
  EXPECT_EQ(base.Options().Value(), (1u << 0) | (1u << 2));
  EXPECT_EQ(info.FontName(), u"");  // the base holds its own copy
}

TEST(TdxCharacterFormattingBase, EqualityNeedsEqualInfosAndOptions) {
  TdxCharacterFormattingInfo info;
  TdxCharacterFormattingBase a(nullptr, TdxCharacterFormattingOptions(), &info, nullptr);
  TdxCharacterFormattingBase b(nullptr, TdxCharacterFormattingOptions(), &info, nullptr);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.SetFontBold(false);  // differs only in the use bit
  EXPECT_FALSE(a.Equals(b));
  a.SetFontBold(false);
  EXPECT_TRUE(a.Equals(b));
  // Clone returns the base type, so the cast checks that the concrete class survived, not just its
  // values.
  std::unique_ptr<TdxCloneable> clone = a.Clone();
  EXPECT_NE(dynamic_cast<TdxCharacterFormattingBase*>(clone.get()), nullptr);
  EXPECT_TRUE(clone->Equals(a));
}

TEST(TdxCharacterFormattingCache, FixedItemsShareTheDefaultInfo) {
  // Declared before the cache, whose items point at its default info, so that it is destroyed
  // after them.
  TdxCharacterFormattingInfoCache infoCache(nullptr);
  TdxCharacterFormattingCache cache(nullptr, nullptr, nullptr, infoCache);
  ASSERT_EQ(cache.Count(), 2);
  // Compares addresses: both fixed items refer to the one default info and differ in their options
  // alone, none for item 0 and all for item 1.
  EXPECT_EQ(cache.GetItem(0).Info(), &infoCache.DefaultItem());
  EXPECT_EQ(cache.GetItem(1).Info(), &infoCache.DefaultItem());
  EXPECT_EQ(cache.GetItem(0).Options().Value(), 0);
  EXPECT_EQ(cache.GetItem(1).Options().Value(), 0xFFFF);

  // A clone of a fixed item gets its own info, so writing it leaves the shared default alone.
  auto clone = TdxCloneable::CloneOf(&cache.GetItem(0));
  EXPECT_NE(clone->Info(), &infoCache.DefaultItem());
  clone->SetFontName(u"Arial");
  EXPECT_EQ(infoCache.DefaultItem().FontName(), u"Calibri");

  // A probe equal to an item apart from the font name's case interns to that item.
  TdxCharacterFormattingBase probe(nullptr, TdxCharacterFormattingOptions::AllOptions(),
                                   &infoCache.DefaultItem(), nullptr);
  probe.SetFontName(u"CALIBRI");
  // The probe carries all options, so it matches item 1 and not item 0. The item keeps the
  // spelling it was stored with.
  EXPECT_EQ(cache.GetItemIndex(probe), 1);
  EXPECT_EQ(cache.GetItem(1).FontName(), u"Calibri");
}

// The merged object starts as a copy of the own level. A later level supplies a property if its
// bit is set there and still clear in the result, so merging must go from the nearest level
// outwards.
TEST(TdxMergedCharacterProperties, TheFirstLevelThatSetsAPropertyWins) {
  TdxCharacterFormattingInfo ownInfo;
  ownInfo.SetFontItalic(true);
  TdxCharacterFormattingOptions ownOptions;
  ownOptions.SetValue(TOption::UseFontItalic, true);
  TdxMergedCharacterProperties merged(ownInfo, ownOptions);

  TdxCharacterFormattingInfo styleInfo;
  styleInfo.SetFontItalic(false);
  styleInfo.SetFontBold(true);
  styleInfo.SetFontName(u"Arial");
  styleInfo.SetDoubleFontSize(30);
  TdxCharacterFormattingOptions styleOptions;
  styleOptions.SetValue(TOption::UseFontItalic, true);
  styleOptions.SetValue(TOption::UseFontBold, true);
  styleOptions.SetValue(TOption::UseFontName, true);  // the size is not set by the style
  merged.MergeCore(styleInfo, styleOptions);

  EXPECT_TRUE(merged.Info().FontItalic());
  EXPECT_TRUE(merged.Info().FontBold());
  EXPECT_EQ(merged.Info().FontName(), u"Arial");
  // The style holds 30 but its bit is clear, so the value is not taken and the 0 of the own info
  // remains.
  EXPECT_EQ(merged.Info().DoubleFontSize(), 0);
  EXPECT_FALSE(merged.Options().GetValue(TOption::UseDoubleFontSize));
  // Bits 0, 2 and 3 are name, bold and italic: 1 + 4 + 8 = 13.
  EXPECT_EQ(merged.Options().Value(), (1u << 0) | (1u << 2) | (1u << 3));
  EXPECT_FALSE(ownInfo.FontBold());  // the source of the copy is untouched
}

// --- character properties on a document -------------------------------------------------------

namespace {

// The members depend on each other in this order: the piece table comes from the model, the owner
// needs the piece table, and Props refers into the owner. Members are initialised as declared, so
// moving one up would use something not yet built.
class TdxCharacterPropertiesTest : public ::testing::Test {
 protected:
  TdxRecordingDocumentModel Model;
  TdxCustomPieceTable* PieceTable = Model.MainPieceTable();
  TdxTestRangeCharacterOwner Owner{PieceTable, 0, 0};
  TdxCharacterProperties& Props = Owner.Properties();
};

}  // namespace

TEST_F(TdxCharacterPropertiesTest, NewPropertiesReadTheDefaultsAndSetNothing) {
  EXPECT_EQ(Props.Index(), TdxCharacterFormattingCache::EmptyCharacterFormattingIndex);
  EXPECT_EQ(Props.FontName(), u"Calibri");
  EXPECT_EQ(Props.DoubleFontSize(), 22);
  EXPECT_EQ(Props.BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(Props.ForeColor(), 0u);
  // Runs to 16 on purpose, one past the last option, which has to read as not set too.
  for (int bit = 0; bit <= 16; ++bit) {
    SCOPED_TRACE(bit);
    EXPECT_FALSE(Props.UseVal(static_cast<TOption>(bit)));
  }
}

// An explicit false differs from no setting at all, since it can override a style. It therefore
// needs another cache item and one undo step, although the visible value stays the same.
TEST_F(TdxCharacterPropertiesTest, SettingTheDefaultValueStillSetsTheBit) {
  const int32_t undoCount = Model.UndoCount();
  Props.SetFontBold(false);
  EXPECT_NE(Props.Index(), 0);
  EXPECT_TRUE(Props.UseFontBold());
  EXPECT_FALSE(Props.FontBold());
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
}

TEST_F(TdxCharacterPropertiesTest, FontNamesDifferingInCaseShareAnItem) {
  Props.SetFontName(u"Calibri");
  const int32_t index = Props.Index();
  TdxTestCharacterOwner other(PieceTable);
  other.Properties().SetFontName(u"CALIBRI");
  EXPECT_EQ(other.Properties().Index(), index);
  // The second owner reads back the spelling stored first, not the one it has just set, because
  // both share one interned item.
  EXPECT_EQ(other.Properties().FontName(), u"Calibri");
}

TEST_F(TdxCharacterPropertiesTest, FontSizeOutsideItsFieldIsRefused) {
  // Moves away from the default item, so that the unchanged index below cannot be confused with a
  // reset to 0.
  Props.SetDoubleFontSize(24);
  const int32_t index = Props.Index();
  const int32_t undoCount = Model.UndoCount();
  // Negative sizes and sizes above 65535 are refused with different messages, so the two ranges
  // are tested apart.
  for (int32_t bad : {-1, -100, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(Props.SetDoubleFontSize(bad), EdxRichEditException, u"An internal error occurred");
  }
  for (int32_t bad : {65536, 70000, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(Props.SetDoubleFontSize(bad), EdxRichEditException,
                         platform::Format(u"'%d' is not a valid value for 'DoubleFontSize'", {bad}));
  }
  // A refused size leaves neither a new index nor an undo step behind.
  EXPECT_EQ(Props.Index(), index);
  EXPECT_EQ(Model.UndoCount(), undoCount);
  // 0 and 65535 are the ends of the 16-bit field and both are valid.
  for (int32_t good : {0, 1, 65535}) {
    SCOPED_TRACE(good);
    Props.SetDoubleFontSize(good);
    EXPECT_EQ(Props.DoubleFontSize(), good);
  }
}

TEST_F(TdxCharacterPropertiesTest, EachSetterReportsTheActionsOfItsKind) {
  using K = TdxCharacterFormattingChangeType;
  const struct {
    K Kind;
    std::function<void(TdxCharacterProperties&)> Set;
  } cases[] = {
      {K::FontName, [](TdxCharacterProperties& p) { p.SetFontName(u"Arial"); }},
      {K::FontSize, [](TdxCharacterProperties& p) { p.SetDoubleFontSize(30); }},
      {K::FontItalic, [](TdxCharacterProperties& p) { p.SetFontItalic(true); }},
      {K::FontUnderlineType,
       [](TdxCharacterProperties& p) { p.SetFontUnderlineType(TdxRichEditUnderlineType::Wave); }},
      {K::ForeColor, [](TdxCharacterProperties& p) { p.SetForeColor(0xFF0000FF); }},
      {K::BackColor, [](TdxCharacterProperties& p) { p.SetBackColor(0xFFFFFF00); }},
      {K::UnderlineWordsOnly, [](TdxCharacterProperties& p) { p.SetUnderlineWordsOnly(true); }},
      {K::Script, [](TdxCharacterProperties& p) { p.SetScript(TdxCharacterFormattingScript::Superscript); }},
      {K::Hidden, [](TdxCharacterProperties& p) { p.SetHidden(true); }},
      {K::NoProof, [](TdxCharacterProperties& p) { p.SetNoProof(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    // A new owner for each case starts from the defaults again, so every setter makes a real
    // change. The range starts at 4 so that the reported position cannot pass for a default of 0.
    TdxTestRangeCharacterOwner owner(PieceTable, 4, 4);
    // Cleared after the owner is built, so the single report counted below comes from the setter.
    Model.Reports.clear();
    c.Set(owner.Properties());
    ASSERT_EQ(Model.Reports.size(), 1u);
    EXPECT_TRUE(Model.Reports[0].Actions == CalculateCharacterFormattingChangeActions(c.Kind));
    EXPECT_EQ(Model.Reports[0].Start, 4);
  }
}

// With the capability disabled the setters return quietly: no exception, no new index and no undo
// step.
TEST_F(TdxCharacterPropertiesTest, ForbiddenCharacterFormattingRecordsNothing) {
  Model.DocumentCapabilities()->SetCharacterFormatting(TdxDocumentCapability::Disabled);
  const int32_t undoCount = Model.UndoCount();
  Props.SetFontBold(true);
  Props.SetFontName(u"Arial");
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_FALSE(Props.FontBold());
  EXPECT_EQ(Model.UndoCount(), undoCount);
}

TEST_F(TdxCharacterPropertiesTest, ResetInsideABatchMovesOnceToTheEmptyItem) {
  Props.SetFontBold(true);
  Props.SetHidden(true);
  // Taken after the two setters, each of which made its own step, so that the batch alone is
  // measured.
  const int32_t undoCount = Model.UndoCount();
  Props.BeginUpdate();
  Props.Reset();
  EXPECT_NE(Props.Index(), 0);  // only the batch copy so far
  // Inside a batch the getters read the pending copy, so the bit is already clear while the index
  // still points to the old item.
  EXPECT_FALSE(Props.UseFontBold());
  Props.EndUpdate();
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
}

TEST_F(TdxCharacterPropertiesTest, ResetUseClearsBitsButKeepsValues) {
  Props.SetFontBold(true);
  Props.SetFontItalic(true);
  Props.ResetUse(TOption::UseFontBold);
  EXPECT_FALSE(Props.UseFontBold());
  EXPECT_TRUE(Props.UseFontItalic());
  EXPECT_TRUE(Props.FontBold());             // the info stays
  Props.ResetUse(static_cast<TOption>(20));  // no such option: nothing to clear
  EXPECT_TRUE(Props.UseFontItalic());
  Props.ResetAllUse();
  EXPECT_FALSE(Props.UseFontItalic());
  // ResetAllUse is a single step, so one undo brings the italic bit back; the bold bit, cleared by
  // an earlier step, stays clear.
  Model.Undo();
  EXPECT_TRUE(Props.UseFontItalic());
}

TEST_F(TdxCharacterPropertiesTest, MergeKeepsOwnValuesAndTakesTheRest) {
  // The explicit false sets the italic bit, and that bit is what keeps the style's true out of the
  // merge. Bold has no bit here, so its value and bit both come from the style.
  Props.SetFontItalic(false);
  TdxTestCharacterOwner style(PieceTable);
  style.Properties().SetFontItalic(true);
  style.Properties().SetFontBold(true);
  Props.Merge(style.Properties());
  EXPECT_FALSE(Props.FontItalic());
  EXPECT_TRUE(Props.FontBold());
  EXPECT_TRUE(Props.UseFontBold());
  // Neither side sets the name, so it stays unset after the merge.
  EXPECT_FALSE(Props.UseFontName());
}

TEST_F(TdxCharacterPropertiesTest, ApplyPropertiesDiffSetsOnlyDifferingValues) {
  const auto target = TdxCharacterFormattingInfo::CreateDefaultItem();
  TdxCharacterFormattingInfo source;
  // Starting from the target's values leaves name and bold as the sole differences. A
  // default-constructed info would also differ in size, 0 against 22, and the last expectation
  // would fail.
  source.CopyFrom(*target);
  source.SetFontName(u"Arial");
  source.SetFontBold(true);
  TdxCharacterProperties::ApplyPropertiesDiff(Props, *target, source);
  EXPECT_EQ(Props.FontName(), u"Arial");
  EXPECT_TRUE(Props.FontBold());
  EXPECT_TRUE(Props.UseFontName());
  EXPECT_FALSE(Props.UseDoubleFontSize());  // equal in both: untouched
}

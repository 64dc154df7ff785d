/*
 * Checks the galleries that offer a document's styles, from filling their items to applying a
 * picked one. FillGallery adds a group to the shared Groups, UpdateTarget binds the control and
 * brings the items in line with the document's styles, and NeedsRebuild tells whether the two have
 * drifted apart. GetGalleryValue and SetGalleryValue work on the selection and identify a style by
 * its name, not by its caption. Most tests edit the model directly and then call UpdateTarget by
 * hand, in place of the idle update of a running program.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlStyleGalleryAction.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/ControlTestDoubles.h"

namespace {

class TdxRichEditControlStyleGalleryActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // The registry is shared by the whole process, so commands left by an earlier test are dropped
    // before the control is built.
    TdxControlCommandRegistry::Clear();
    Control = std::make_unique<TdxRichEditControl>();
    Info = std::make_unique<TdxActionGalleryInfo>(&Groups);
  }
  void TearDown() override { Control.reset(); }

  TdxDocumentModel& Model() { return *Control->DocumentModel(); }
  // The cast is unchecked: it relies on the main piece table being a TdxPieceTable.
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  // Returns the index the collection gave the style, which is what SetParagraphStyleIndex takes;
  // the collection owns the style from then on.
  int32_t AddParagraphStyle(const String& AName, bool APrimary) {
    auto style = std::make_unique<TdxParagraphStyle>(&Model(), AName);
    style->SetPrimary(APrimary);
    return Model().ParagraphStyles()->Add(std::move(style));
  }
  int32_t AddCharacterStyle(const String& AName, bool APrimary) {
    auto style = std::make_unique<TdxCharacterStyle>(&Model(), AName);
    style->SetPrimary(APrimary);
    return Model().CharacterStyles()->Add(std::move(style));
  }
  // Takes no primary flag, unlike its two siblings: the table gallery is expected to show table
  // styles whether primary or not.
  int32_t AddTableStyle(const String& AName) {
    return Model().TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model(), AName));
  }
  // The captions of one kind of style in gallery order: tag 0 is a paragraph style, 1 a character
  // style, 2 a table style. Reads the first group, so FillGallery has to run before it.
  std::vector<String> Captions(int32_t ATag) const {
    std::vector<String> result;
    const TdxCustomGalleryGroup& group = Groups.Items(0);
    for (int32_t i = 0; i < group.Count(); ++i)
      if (group.Items(i).Tag == ATag) result.push_back(group.Items(i).Caption);
    return result;
  }
  void Select(int32_t AStart, int32_t AEnd) {
    Model().Selection()->SetStart(AStart);
    Model().Selection()->SetEnd(AEnd);
  }

  std::unique_ptr<TdxRichEditControl> Control;
  // Declared before Info, which is built on its address, so that it is destroyed after Info.
  TdxCustomGalleryGroups Groups;
  std::unique_ptr<TdxActionGalleryInfo> Info;
};

// The null answer of GetGalleryValue: there is no control, or the selection has no single style to
// name.
const platform::Variant NoStyle{platform::VariantNull{}};

TEST_F(TdxRichEditControlStyleGalleryActionTest, QuickStylesShowOnlyPrimaryStylesAndFollowTheDocument) {
  TdxRichEditControlQuickStylesGallery gallery;
  gallery.UpdateTarget(Control.get());
  EXPECT_FALSE(gallery.isEnabled());  // no group linked
  gallery.FillGallery(*Info);
  ASSERT_EQ(Groups.Count(), 1);
  EXPECT_EQ(Groups.Items(0).Count(), 0);  // items come with the update
  AddParagraphStyle(u"Heading 1", true);
  AddParagraphStyle(u"Hidden helper", false);
  AddCharacterStyle(u"Emphasis", true);
  AddCharacterStyle(u"Not primary", false);
  ASSERT_TRUE(gallery.NeedsRebuild());
  // Read after the four additions and just before the update, so the count must rise by one, not
  // by one for each style or item.
  const int32_t changes = Groups.Items(0).ChangeCount();
  gallery.UpdateTarget(Control.get());
  EXPECT_EQ(Groups.Items(0).ChangeCount(), changes + 1);  // one bracket for the whole rebuild
  // The exact lists also show that the styles a new document starts with stay out of this gallery.
  EXPECT_EQ(Captions(0), std::vector<String>{u"Heading 1"});
  EXPECT_EQ(Captions(1), std::vector<String>{u"Emphasis"});
  EXPECT_TRUE(gallery.isEnabled());
  EXPECT_FALSE(gallery.NeedsRebuild());
  const TdxCustomGalleryItem& heading = Groups.Items(0).Items(0);
  EXPECT_EQ(heading.Value, platform::Variant(u"Heading 1"));
  EXPECT_EQ(heading.Glyph.size(), QSize(64, 48));
  EXPECT_FALSE(heading.Glyph.isNull());
  // A style deleted from the document leaves at the next update; a non-primary one never comes.
  Model().ParagraphStyles()->Delete(Model().ParagraphStyles()->GetStyleByName(u"Heading 1"));
  gallery.UpdateTarget(Control.get());
  EXPECT_TRUE(Captions(0).empty());
  EXPECT_EQ(Captions(1), std::vector<String>{u"Emphasis"});
}

TEST_F(TdxRichEditControlStyleGalleryActionTest, RandomStyleEditsKeepTheItemsInLineWithTheStyles) {
  TdxRichEditControlQuickStylesGallery gallery;
  gallery.FillGallery(*Info);
  // A fixed seed gives the same edits on every run, so a failing step, named by the trace, can be
  // repeated.
  std::mt19937 random(76);
  // Shared by both kinds, so no two styles of the test have the same name.
  int32_t made = 0;
  for (int32_t step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const bool paragraph = random() % 2 == 0;
    // The cast gives the conditional expression a common type, since neither collection pointer
    // converts to the other.
    TdxStyleCollectionBase* styles = paragraph
                                         ? static_cast<TdxStyleCollectionBase*>(Model().ParagraphStyles())
                                         : Model().CharacterStyles();
    // About two steps in three add a style, and so does any step that finds fewer than three in
    // the chosen collection, which leaves the deletion below something to choose from.
    if (random() % 3 != 0 || styles->Count() < 3) {
      const String name = platform::Format(u"S%d", {made++});
      if (paragraph)
        AddParagraphStyle(name, random() % 4 != 0);
      else
        AddCharacterStyle(name, random() % 4 != 0);
    } else {
      // Index 0, the default style, is never picked: with a Count of 3 the result is 1 or 2. Count
      // includes styles already deleted, which stay in the collection with a flag, hence the test
      // before Delete.
      TdxStyleBase* style = styles->GetItem(1 + static_cast<int32_t>(random() % (styles->Count() - 1)));
      if (!style->Deleted()) styles->Delete(style);
    }
    if (random() % 4 == 0) continue;  // several edits before the next idle moment
    gallery.UpdateTarget(Control.get());
    EXPECT_FALSE(gallery.NeedsRebuild());
    // What a fresh gallery would show: the live primary styles of each kind.
    for (int32_t type : {0, 1}) {
      const TdxStyleCollectionBase* collection =
          type == 0 ? static_cast<TdxStyleCollectionBase*>(Model().ParagraphStyles())
                    : Model().CharacterStyles();
      std::multiset<String> expected;
      for (int32_t i = 0; i < collection->Count(); ++i)
        if (collection->GetItem(i)->Primary() && !collection->GetItem(i)->Deleted())
          expected.insert(collection->GetItem(i)->StyleName());
      const std::vector<String> shown = Captions(type);
      // Multisets compare the names and how often each occurs, but not their order.
      ASSERT_EQ(std::multiset<String>(shown.begin(), shown.end()), expected);
    }
  }
}

TEST_F(TdxRichEditControlStyleGalleryActionTest,
       TheSelectionStyleIsTheParagraphStyleOrTheSharedCharacterStyle) {
  TdxRichEditControlQuickStylesGallery gallery;
  EXPECT_EQ(gallery.GetGalleryValue(), NoStyle);  // no control
  gallery.UpdateTarget(Control.get());
  const int32_t heading = AddParagraphStyle(u"Heading 1", true);
  const int32_t quote = AddParagraphStyle(u"Quote", true);
  // The text now holds "one" at 0 to 2, the paragraph mark at 3 and "two" at 4 to 6, so the
  // selection from 0 to 6 reaches both paragraphs.
  Main().InsertText(0, u"one");
  Main().InsertParagraph(3);
  Main().InsertText(4, u"two");
  Main().Paragraphs()->GetItem(0)->SetParagraphStyleIndex(heading);
  Main().Paragraphs()->GetItem(1)->SetParagraphStyleIndex(heading);
  Select(0, 6);
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(u"Heading 1"));
  // Different paragraph styles and no character styles: the character style every run shares.
  Main().Paragraphs()->GetItem(1)->SetParagraphStyleIndex(quote);
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(Model().CharacterStyles()->GetItem(0)->StyleName()));
  // A run with a character style of its own among runs without one: no style.
  const int32_t emphasis = AddCharacterStyle(u"Emphasis", true);
  // Only the start of "one" gets the style, so the selection from 0 to 6 mixes styled and unstyled
  // runs, while the one from 0 to 1 below lies within the styled part.
  Main().ApplyCharacterStyle(0, 2, emphasis);
  EXPECT_EQ(gallery.GetGalleryValue(), NoStyle);
  Select(0, 1);
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(u"Emphasis"));
}

TEST_F(TdxRichEditControlStyleGalleryActionTest, PickingACharacterStyleResetsTheParagraphStyle) {
  TdxRichEditControlQuickStylesGallery gallery;
  gallery.UpdateTarget(Control.get());
  const int32_t heading = AddParagraphStyle(u"Heading 1", true);
  const int32_t emphasis = AddCharacterStyle(u"Emphasis", true);
  Main().InsertText(0, u"one");
  Main().Paragraphs()->GetItem(0)->SetParagraphStyleIndex(heading);
  Select(0, 2);
  gallery.SetGalleryValue(platform::Variant(u"Emphasis"));
  // Index 0 is the default paragraph style: the heading set above is gone after one pick.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 0);
  auto* run = dynamic_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->CharacterStyleIndex(), emphasis);
  // A paragraph style clears the runs' character styles.
  gallery.SetGalleryValue(platform::Variant(u"Heading 1"));
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), heading);
  // The run is fetched again after each change, so the check does not depend on the earlier run
  // object still being in use.
  EXPECT_EQ(dynamic_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0))->CharacterStyleIndex(), 0);
  // A name that is no style does nothing.
  gallery.SetGalleryValue(platform::Variant(u"Missing"));
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), heading);
  // Each choice is one undo step.
  Model().History()->Undo();
  // One Undo takes back both halves of the "Heading 1" pick, the paragraph style and the cleared
  // character style. It also shows that the "Missing" pick left no step of its own, as this Undo
  // would then have gone to that one.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 0);
  EXPECT_EQ(dynamic_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0))->CharacterStyleIndex(), emphasis);
}

// In Russian the galleries show the built-in styles by their Russian names while the items still
// stand for the styles by their own names: the gallery stays in step with the document, and a
// picked item applies the style.
TEST_F(TdxRichEditControlStyleGalleryActionTest, BuiltInStylesShowTheirNamesInTheUsersLanguage) {
  platform::Localizer& localizer = platform::Localizer::Instance();
  const uint32_t previous = localizer.Locale();
  // The localizer is one object for the whole process. The guard is set up before the locale
  // changes, so later tests get the previous language back however this one ends.
  const platform::ScopeExit restore([&] { localizer.SetLocale(previous); });
  localizer.SetLocale(1049);
  AddParagraphStyle(u"heading 2", true);
  // Not a built-in name, so its caption must come through untranslated.
  AddParagraphStyle(u"Своё", true);
  AddCharacterStyle(u"Heading 2 Char", true);
  AddTableStyle(u"Table Simple 1");
  const auto shownNames = [](const TdxCustomGalleryGroups& AGroups) {
    std::map<String, std::string> shown;  // style name -> caption
    const TdxCustomGalleryGroup& group = AGroups.Items(0);
    for (int32_t i = 0; i < group.Count(); ++i)
      shown[group.Items(i).Value.ToString()] = platform::ToUtf8(group.Items(i).Caption);
    return shown;
  };
  TdxRichEditControlQuickStylesGallery quick;
  quick.FillGallery(*Info);
  quick.UpdateTarget(Control.get());
  EXPECT_FALSE(quick.NeedsRebuild()) << "the gallery is out of step under translated captions";
  std::map<String, std::string> shown = shownNames(Groups);
  // Looking up a name the gallery lacks yields an empty caption, so a missing item fails the
  // comparison like a wrong one.
  EXPECT_EQ(shown[u"heading 2"], "Заголовок 2");
  EXPECT_EQ(shown[u"Своё"], "Своё");
  EXPECT_EQ(shown[u"Heading 2 Char"], "Заголовок 2 Знак");
  Main().InsertText(0, u"text");
  // A caret without a range: the paragraph style still goes to the paragraph that holds it.
  Select(1, 1);
  quick.SetGalleryValue(platform::Variant(String(u"heading 2")));
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyle()->StyleName(), u"heading 2");

  // The table gallery gets groups of its own, because shownNames reads the first group, and in the
  // fixture's Groups that one belongs to the quick styles.
  TdxCustomGalleryGroups tableGroups;
  TdxActionGalleryInfo tableInfo(&tableGroups);
  TdxRichEditControlTableStylesGallery tables;
  tables.FillGallery(tableInfo);
  tables.UpdateTarget(Control.get());
  EXPECT_FALSE(tables.NeedsRebuild());
  shown = shownNames(tableGroups);
  EXPECT_EQ(shown[u"Table Simple 1"], "Простая таблица 1");
}

TEST_F(TdxRichEditControlStyleGalleryActionTest, EveryTableStyleEntersTheTableGalleryAndLeavesWhenDeleted) {
  TdxRichEditControlTableStylesGallery gallery;
  gallery.FillGallery(*Info);
  // A new document may bring table styles of its own, so the expected sizes are counted from here.
  const int32_t before = Model().TableStyles()->Count();
  AddTableStyle(u"Grid A");
  AddTableStyle(u"Grid B");
  gallery.UpdateTarget(Control.get());
  const std::vector<String> captions = Captions(2);
  ASSERT_EQ(static_cast<int32_t>(captions.size()), before + 2);
  EXPECT_EQ(captions[captions.size() - 2], u"Grid A");
  EXPECT_EQ(captions.back(), u"Grid B");
  EXPECT_EQ(Groups.Items(0).Items(Groups.Items(0).Count() - 1).Glyph.size(), QSize(65, 46));
  Model().TableStyles()->Delete(Model().TableStyles()->GetStyleByName(u"Grid A"));
  EXPECT_TRUE(gallery.NeedsRebuild());
  gallery.UpdateTarget(Control.get());
  EXPECT_EQ(Captions(2).back(), u"Grid B");
  EXPECT_EQ(static_cast<int32_t>(Captions(2).size()), before + 1);
  AddTableStyle(u"Grid C");
  gallery.UpdateTarget(Control.get());
  EXPECT_EQ(Captions(2).back(), u"Grid C");
  EXPECT_FALSE(Groups.Items(0).Items(Groups.Items(0).Count() - 1).Glyph.isNull());
}

TEST_F(TdxRichEditControlStyleGalleryActionTest, BordersWiderThan20UnitsPreviewAsDoubledLines) {
  // The widths stand on both sides of the limit: 20 must still give a single line and 21 the first
  // doubled one.
  for (int32_t width : {10, 20, 21, 40}) {
    SCOPED_TRACE(width);
    const String name = u"Bordered " + platform::Format(u"%d", {width});
    TdxTableStyle* style = Model().TableStyles()->GetItem(AddTableStyle(name));
    TdxTableBorders* borders = style->TableProperties()->Borders();
    for (TdxBorderBase* border : std::initializer_list<TdxBorderBase*>{
             borders->LeftBorder(), borders->RightBorder(), borders->TopBorder(), borders->BottomBorder(),
             borders->InsideHorizontalBorder(), borders->InsideVerticalBorder()}) {
      border->SetStyle(TdxBorderLineStyle::Single);
      border->SetWidth(width);
      // The colour is alpha, red, green, blue from the high byte down: opaque blue, the same as
      // the pixel value compared below.
      border->SetColor(0xFF0000FF);
    }
    const QImage preview = TdxRichEditControlTableStylesGallery::TableStylePreview(*style);
    // A fatal check, since the pixel reads below make sense only within an image of this size.
    ASSERT_EQ(preview.size(), QSize(65, 46));
    const bool doubled = width > 20;
    // The middle cell, row 2 and column 2: left 26, top 18, right 38, bottom 26.
    const QRgb blue = qRgba(0, 0, 255, 255);
    // Row 21 lies between the cell's top at 18 and bottom at 26, and column 31 between its left at
    // 26 and right at 38, so each sample crosses one edge away from the corners. A doubled line
    // adds the next pixel to the right or below: at width 21 both 26 and 27 are blue in row 21, at
    // width 20 only 26 is.
    EXPECT_EQ(preview.pixel(26, 21), blue);  // left edge
    EXPECT_EQ(preview.pixel(27, 21) == blue, doubled);
    EXPECT_EQ(preview.pixel(31, 18), blue);  // top edge
    EXPECT_EQ(preview.pixel(31, 19) == blue, doubled);
    EXPECT_EQ(preview.pixel(38, 21), blue);  // right edge, one pixel right of it when doubled
    EXPECT_EQ(preview.pixel(39, 21) == blue, doubled);
    EXPECT_EQ(preview.pixel(31, 26), blue);  // bottom edge
    EXPECT_EQ(preview.pixel(31, 27) == blue, doubled);
    // The text mark, and nothing beyond the table.
    EXPECT_EQ(qAlpha(preview.pixel(31, 23)), 255);
    // The last pixel of the 65 x 46 image must stay fully transparent.
    EXPECT_EQ(qAlpha(preview.pixel(64, 45)), 0);
  }
}

TEST_F(TdxRichEditControlStyleGalleryActionTest, TheTablesOfTheSelectionReportTheirSharedStyle) {
  // FillGallery is not called: reading and setting the value needs the target but no items.
  TdxRichEditControlTableStylesGallery gallery;
  gallery.UpdateTarget(Control.get());
  const int32_t a = AddTableStyle(u"Style A");
  const int32_t b = AddTableStyle(u"Style B");
  // Spare paragraphs, so that the second table can go into the last one, apart from the first.
  Main().InsertParagraphs(0, 6);
  TdxTable* first = Main().InsertTable(0, 1, 1);
  TdxTable* second =
      Main().InsertTable(Main().Paragraphs()->GetItem(Main().Paragraphs()->Count() - 1)->LogPosition(), 1, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->SetStyleIndex(a);
  // Taken after both insertions, since each table shifts the positions behind it.
  const int32_t end = Main().Paragraphs()->GetItem(Main().Paragraphs()->Count() - 1)->EndLogPosition();
  Select(0, end);
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(u"Style A"));  // the unstyled table is passed over
  second->SetStyleIndex(b);
  EXPECT_EQ(gallery.GetGalleryValue(), NoStyle);
  // Picking a style gives it to every table of the selection.
  gallery.SetGalleryValue(platform::Variant(u"Style B"));
  EXPECT_EQ(first->StyleIndex(), b);
  EXPECT_EQ(second->StyleIndex(), b);
  EXPECT_EQ(gallery.GetGalleryValue(), platform::Variant(u"Style B"));
  gallery.SetGalleryValue(platform::Variant(u"Missing"));
  EXPECT_EQ(first->StyleIndex(), b);
  // A caret in the first table names its style alone.
  Select(0, 0);
  // With the caret at 0 only the first table is in the selection, so the second keeps "Style B".
  gallery.SetGalleryValue(platform::Variant(u"Style A"));
  EXPECT_EQ(first->StyleIndex(), a);
  EXPECT_EQ(second->StyleIndex(), b);
}

}  // namespace

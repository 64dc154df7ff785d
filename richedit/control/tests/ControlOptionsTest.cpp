/*
 * Checks the option groups of the rich edit control: how setters limit values, what Reset and
 * Assign carry over, and which changes are announced. A recorder subscribes to a group's Changed
 * event and keeps every announced set of actions, so tests can count the announcements as well as
 * compare their contents. A change outside a bracket is announced at once, while changes between
 * BeginUpdate and EndUpdate arrive as one set. Changes in a nested group can also reach its owner,
 * up to the option root of a document server.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "richedit/control/ControlOptions.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/view/ViewLayoutOptions.h"

namespace {

using Action = TdxRichEditOptionsAction;

// Every announcement of a group, in order.
struct TAnnouncements {
  explicit TAnnouncements(TdxRichEditNotificationOptions& AOptions) {
    // The handler captures this and is never unsubscribed here, so a recorder must stay where it
    // was built and its group must not announce after the recorder is gone. The tests declare each
    // recorder after the group it watches.
    AOptions.Changed.Subscribe(
        [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
          Sets.push_back(AArgs.Actions);
        });
  }
  std::vector<TdxRichEditOptionsActions> Sets;
};

}  // namespace

TEST(TdxRichEditBehaviorOptions, ZoomLimitsStayWithinTenAndFiveHundredPercent) {
  struct TCase {
    float Min, Max;  // set first: the maximum, then the minimum
    float SetMin;    // the value written
    float ExpectedMin;
  } cases[] = {
      {0.1f, 5.0f, 0.05f, 0.1f},  // below 10 %
      {0.1f, 5.0f, 7.0f, 5.0f},   // above the maximum
      {0.1f, 2.0f, 3.0f, 2.0f},   // above a lowered maximum
      {0.1f, 5.0f, 0.5f, 0.5f},  {0.1f, 5.0f, std::numeric_limits<float>::quiet_NaN(), 5.0f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SetMin);
    TdxRichEditBehaviorOptions options;
    // The maximum has to come first, because the minimum is limited by the maximum in force when
    // it is written. In the third case a 3 written before the maximum of 2 would still have been
    // within the range.
    options.SetMaxZoomFactor(c.Max);
    options.SetMinZoomFactor(c.SetMin);
    EXPECT_FLOAT_EQ(options.MinZoomFactor(), c.ExpectedMin);
  }
  TdxRichEditBehaviorOptions options;
  // The maximum is held between the current minimum, 0.1 by default, and 5: 0.01 is raised to 0.1
  // and 9 is lowered to 5.
  options.SetMaxZoomFactor(0.01f);  // below the minimum
  EXPECT_FLOAT_EQ(options.MaxZoomFactor(), 0.1f);
  options.SetMaxZoomFactor(9.0f);
  EXPECT_FLOAT_EQ(options.MaxZoomFactor(), 5.0f);
}

TEST(TdxRichEditBehaviorOptions, AZoomFactorWithinTheToleranceAnnouncesNothing) {
  TdxRichEditBehaviorOptions options;
  TAnnouncements announced(options);
  // This is 0.000001 away from the default of 0.1 and counts as the same value; the 0.2 below is a
  // real change.
  options.SetMinZoomFactor(0.1f + 0.000001f);
  EXPECT_TRUE(announced.Sets.empty());
  options.SetMinZoomFactor(0.2f);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == TdxRichEditOptionsActions{Action::MinZoomFactor});
}

TEST(TdxRichEditBehaviorOptions, ResetLeavesTouchScrollingAndLineBreaksAlone) {
  TdxRichEditBehaviorOptions options;
  // These values are set before the recorder is attached, so that it sees the announcement of
  // Reset alone.
  options.SetTouch(TdxDocumentCapability::Disabled);
  options.SetCopy(TdxDocumentCapability::Hidden);
  options.SetMinZoomFactor(2);
  TAnnouncements announced(options);
  options.Reset();
  // Touch keeps its changed value and is therefore also absent from the announced set below.
  EXPECT_EQ(options.Touch(), TdxDocumentCapability::Disabled);
  EXPECT_EQ(options.Copy(), TdxDocumentCapability::Default);
  EXPECT_FLOAT_EQ(options.MinZoomFactor(), 0.1f);
  ASSERT_EQ(announced.Sets.size(), 1u);  // one announcement for the whole reset
  // The inner parentheses are needed: without them the preprocessor would take the comma between
  // the two actions as the start of another macro argument.
  EXPECT_TRUE(announced.Sets[0] == (TdxRichEditOptionsActions{Action::AllowCopy, Action::MinZoomFactor}));
  // Default counts as allowed, just as Enabled does.
  EXPECT_TRUE(options.CopyAllowed());
}

TEST(TdxRichEditNotificationOptions, ChangesInABracketAreAnnouncedOnceTogether) {
  TdxRichEditBehaviorOptions options;
  TAnnouncements announced(options);
  options.BeginUpdate();
  options.SetPasteSingleCellAsText(true);
  options.SetOvertypeAllowed(false);
  options.SetTabMarker(u"    ");
  options.SetTabMarker(u"    ");  // the current value: nothing more
  // The setters have already run, but their actions are held back until EndUpdate.
  EXPECT_TRUE(announced.Sets.empty());
  options.EndUpdate();
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == (TdxRichEditOptionsActions{Action::PasteSingleCellAsText,
                                                              Action::OvertypeAllowed, Action::TabMarker}));
}

TEST(TdxRichEditNotificationOptions, ACancelledBracketHandsItsActionsToTheNextAnnouncement) {
  TdxTableOptions options;
  TAnnouncements announced(options);
  options.BeginUpdate();
  options.SetGridLines(TdxRichEditTableGridLinesVisibility::Visible);
  // Ends the bracket without an announcement. The pending GridLines action joins that of the next
  // change, and as both are the same action the set below holds it once.
  options.CancelUpdate();
  EXPECT_TRUE(announced.Sets.empty());
  TdxFormattingMarkVisibilityOptions marks;  // another group changes nothing here
  marks.SetTabCharacter(TdxRichEditFormattingMarkVisibility::Visible);
  options.SetGridLines(TdxRichEditTableGridLinesVisibility::Hidden);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == TdxRichEditOptionsActions{Action::GridLines});
}

TEST(TdxRichEditNotificationOptions, ChangesWithoutListenersAreDropped) {
  TdxRichEditBehaviorOptions options;
  // Nobody listens yet, so this action is not saved up: the recorder later gets AllowOpen without
  // AllowSave. A cancelled bracket differs in this, as it keeps its actions.
  options.SetSave(TdxDocumentCapability::Disabled);
  TAnnouncements announced(options);
  options.SetOpen(TdxDocumentCapability::Disabled);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == TdxRichEditOptionsActions{Action::AllowOpen});
}

TEST(TdxDocumentCapabilitiesOptions, NumberingChangesReachTheOwnerAndResetIsSilentForNumbering) {
  TdxDocumentCapabilitiesOptions capabilities;
  TAnnouncements owner(capabilities);
  // The nested numbering group and its owner are recorded separately, to tell an announcement of
  // the group from one passed on to the owner.
  TAnnouncements numbering(*capabilities.Numbering());
  capabilities.Numbering()->SetBulleted(TdxDocumentCapability::Hidden);
  ASSERT_EQ(owner.Sets.size(), 1u);
  EXPECT_TRUE(owner.Sets[0] == TdxRichEditOptionsActions{Action::Bulleted});
  EXPECT_FALSE(capabilities.Numbering()->BulletedAllowed());
  // Forgets the announcement of SetBulleted, so that anything found below comes from Reset.
  numbering.Sets.clear();
  capabilities.Numbering()->Reset();
  EXPECT_EQ(capabilities.Numbering()->Bulleted(), TdxDocumentCapability::Default);
  // The value did go from Hidden back to Default, yet the numbering group's listeners hear
  // nothing; code that caches these values has to read them again after a Reset.
  EXPECT_TRUE(numbering.Sets.empty());
  for (TdxDocumentCapability value : {TdxDocumentCapability::Default, TdxDocumentCapability::Enabled,
                                      TdxDocumentCapability::Disabled, TdxDocumentCapability::Hidden}) {
    capabilities.SetTables(value);
    // Only Default and Enabled allow the feature; Hidden forbids it just as Disabled does.
    EXPECT_EQ(capabilities.TablesAllowed(),
              value == TdxDocumentCapability::Default || value == TdxDocumentCapability::Enabled);
  }
}

TEST(TdxDocumentCapabilitiesOptions, AssignCopiesThroughTheSettersAndNoneResets) {
  TdxDocumentCapabilitiesOptions source;
  source.SetFields(TdxDocumentCapability::Disabled);
  source.Numbering()->SetSimple(TdxDocumentCapability::Hidden);
  TdxDocumentCapabilitiesOptions target;
  TAnnouncements announced(target);
  // Copies the group's own options and those of the nested numbering group. The two changes reach
  // the target's listeners in one set, Fields from the group itself and Simple from the nested
  // one.
  target.Assign(&source);
  EXPECT_EQ(target.Fields(), TdxDocumentCapability::Disabled);
  EXPECT_EQ(target.Numbering()->Simple(), TdxDocumentCapability::Hidden);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == (TdxRichEditOptionsActions{Action::Fields, Action::Simple}));
  TdxTableOptions other;
  target.Assign(&other);  // another class: nothing
  EXPECT_EQ(target.Fields(), TdxDocumentCapability::Disabled);
  // A null source puts the defaults back, unlike a source of another class, which leaves the
  // target untouched.
  target.Assign(nullptr);
  EXPECT_EQ(target.Fields(), TdxDocumentCapability::Default);
}

TEST(TdxDocumentSaveOptions, ANameOfWhiteSpaceIsNoName) {
  TdxDocumentSaveOptions options;
  TAnnouncements announced(options);
  options.SetCurrentFileName(u"letter.rtf");
  options.SetCurrentFileName(u"   ");
  EXPECT_EQ(options.CurrentFileName(), u"");
  options.SetCurrentFileName(u"   ");  // still no name: nothing announced
  // The first name is announced, and so is its change to no name. The third write is blank again
  // and finds the name already empty, so the count stays at two.
  EXPECT_EQ(announced.Sets.size(), 2u);
  options.SetCurrentFileName(u" a b ");
  EXPECT_EQ(options.CurrentFileName(), u" a b ");  // kept exactly as given
  EXPECT_EQ(options.DefaultFormat(), TdxRichEditDocumentFormat::Rtf);
}

TEST(TdxHyperlinkOptions, CtrlAsAKeyOrAFlagFollowsALinkOnCtrlClick) {
  TdxHyperlinkOptions options;
  EXPECT_EQ(options.RequiredModifierFlags(), 0x4000);
  // Writes Ctrl as a flag instead of the default form; both give the same required flags, so code
  // that handles clicks need not know which form is stored.
  options.ResetModifierKeysToCtrlFlag();
  EXPECT_EQ(options.RequiredModifierFlags(), 0x4000);
  EXPECT_FALSE(options.ModifierKeysDiffersFromCtrlFlag());
  // A modifier given as a key, here 18, is turned into its flag, 0x8000, before it is returned.
  options.SetModifierKeys(18);
  EXPECT_EQ(options.RequiredModifierFlags(), 0x8000);
}

TEST(TdxRichEditLayoutOptions, EachViewHasItsDefaultsAndResetRestoresThem) {
  struct TCase {
    TdxRichEditViewType View;
    bool AllowTablesToExtendIntoMargins;
    bool MatchHorizontalTableIndentsToTextEdge;
  };
  const TCase cases[] = {{TdxRichEditViewType::Draft, true, false},
                         {TdxRichEditViewType::PrintLayout, false, false},
                         {TdxRichEditViewType::Simple, true, false}};
  TdxRichEditLayoutOptions layout;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.View));
    // A reference to the layout's own group, not a copy: the values flipped through it are the
    // ones Reset has to restore below.
    TdxViewLayoutOptionsBase& group = layout.ForView(c.View);
    EXPECT_EQ(group.AllowTablesToExtendIntoMargins(), c.AllowTablesToExtendIntoMargins);
    EXPECT_EQ(group.MatchHorizontalTableIndentsToTextEdge(), c.MatchHorizontalTableIndentsToTextEdge);
    // Both values are flipped in every view, so a view that Reset passed over would fail in the
    // last loop.
    group.SetAllowTablesToExtendIntoMargins(!c.AllowTablesToExtendIntoMargins);
    group.SetMatchHorizontalTableIndentsToTextEdge(!c.MatchHorizontalTableIndentsToTextEdge);
  }
  EXPECT_EQ(&layout.ForView(TdxRichEditViewType::Draft), &layout.DraftView());
  EXPECT_EQ(&layout.ForView(TdxRichEditViewType::Simple), &layout.SimpleView());
  TAnnouncements announced(layout);
  layout.Reset();
  // Six values in three views go back, but the announcement is a single set of two actions. It
  // does not tell which view changed, so a listener has to look at the views itself.
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] ==
              (TdxRichEditOptionsActions{Action::AllowTablesToExtendIntoMargins,
                                         Action::MatchHorizontalTableIndentsToTextEdge}));
  for (const TCase& c : cases) {
    EXPECT_EQ(layout.ForView(c.View).AllowTablesToExtendIntoMargins(), c.AllowTablesToExtendIntoMargins);
    EXPECT_EQ(layout.ForView(c.View).MatchHorizontalTableIndentsToTextEdge(),
              c.MatchHorizontalTableIndentsToTextEdge);
  }
}

TEST(TdxRichEditLayoutOptions, AViewsChangeIsAnnouncedByItsGroupAndTheLayoutOnlyWhenTheValueChanges) {
  TdxRichEditLayoutOptions layout;
  TAnnouncements byLayout(layout);
  TAnnouncements bySimple(layout.SimpleView());
  TAnnouncements byDraft(layout.DraftView());
  // These two writes repeat the defaults of the simple view, true and false, so neither the group
  // nor the layout has anything to announce.
  layout.SimpleView().SetAllowTablesToExtendIntoMargins(true);
  layout.SimpleView().SetMatchHorizontalTableIndentsToTextEdge(false);
  EXPECT_TRUE(byLayout.Sets.empty());
  // A real change is announced twice, first-hand by the simple view's group and again by the
  // layout that owns it. The draft view's group stays silent.
  layout.SimpleView().SetAllowTablesToExtendIntoMargins(false);
  ASSERT_EQ(bySimple.Sets.size(), 1u);
  EXPECT_TRUE(bySimple.Sets[0] == TdxRichEditOptionsActions{Action::AllowTablesToExtendIntoMargins});
  ASSERT_EQ(byLayout.Sets.size(), 1u);
  EXPECT_TRUE(byLayout.Sets[0] == TdxRichEditOptionsActions{Action::AllowTablesToExtendIntoMargins});
  EXPECT_TRUE(byDraft.Sets.empty());
}

TEST(TdxRichEditLayoutOptions, AViewsGroupCopiesAnyViewsGroupButTheLayoutAsAWholeCopiesNothing) {
  TdxPrintLayoutViewLayoutOptions print;
  TdxDraftViewLayoutOptions draft;
  draft.SetMatchHorizontalTableIndentsToTextEdge(true);
  // The source belongs to another view's class and is still copied: the first value is true by the
  // draft view's default, the second because it was set above. The print layout defaults are false
  // for both.
  print.Assign(&draft);
  EXPECT_TRUE(print.AllowTablesToExtendIntoMargins());
  EXPECT_TRUE(print.MatchHorizontalTableIndentsToTextEdge());
  // Null brings back the print layout view's own defaults, not those of the draft view it was last
  // assigned from.
  print.Assign(nullptr);
  EXPECT_FALSE(print.AllowTablesToExtendIntoMargins());
  EXPECT_FALSE(print.MatchHorizontalTableIndentsToTextEdge());

  TdxRichEditLayoutOptions source;
  TdxRichEditLayoutOptions target;
  source.PrintLayoutView().SetAllowTablesToExtendIntoMargins(true);
  // Assigning the whole layout leaves the target's views as they were; a view's options are
  // carried over by that view's setter, as the next step shows.
  target.Assign(&source);
  EXPECT_FALSE(target.PrintLayoutView().AllowTablesToExtendIntoMargins());
  target.SetPrintLayoutView(&source.PrintLayoutView());
  EXPECT_TRUE(target.PrintLayoutView().AllowTablesToExtendIntoMargins());
}

class TdxRichEditControlOptionsBaseTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the formats and measurement factories are
  // registered by the time a server is built.
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    RegisterScreenMeasurementFactories();
  }
};

TEST_F(TdxRichEditControlOptionsBaseTest, TheRootAnnouncesTheGroupsItWatchesOnly) {
  TdxInternalRichEditDocumentServer server;
  TdxRichEditControlOptionsBase& root = *server.Options();
  TAnnouncements announced(root);
  root.Behavior()->SetZooming(TdxDocumentCapability::Disabled);
  ASSERT_EQ(announced.Sets.size(), 1u);
  EXPECT_TRUE(announced.Sets[0] == TdxRichEditOptionsActions{Action::AllowZooming});
  // The root does not pass on changes of the table options, so the count stays at one.
  root.TableOptions()->SetGridLines(TdxRichEditTableGridLinesVisibility::Visible);
  EXPECT_EQ(announced.Sets.size(), 1u);
  // The name was empty and blanks mean no name, so nothing changes; the count of two after the
  // ruler's change below confirms that nothing was announced here.
  root.DocumentSaveOptions()->SetCurrentFileName(u"   ");
  EXPECT_EQ(root.DocumentSaveOptions()->CurrentFileName(), u"");
  root.HorizontalRuler()->SetShowTabs(false);
  ASSERT_EQ(announced.Sets.size(), 2u);
  EXPECT_TRUE(announced.Sets[1] == TdxRichEditOptionsActions{Action::ShowTabs});
  ASSERT_NE(root.Layout(), nullptr);
  // The root hands out the very layout options that belong to the document model, so a change made
  // through either one is seen through the other.
  EXPECT_EQ(root.Layout(), &TdxRichEditLayoutOptions::Of(*server.DocumentModel()));
  // This change climbs two levels, from the simple view's group to the layout and from there to
  // the root.
  root.Layout()->SimpleView().SetAllowTablesToExtendIntoMargins(false);
  ASSERT_EQ(announced.Sets.size(), 3u);
  EXPECT_TRUE(announced.Sets[2] == TdxRichEditOptionsActions{Action::AllowTablesToExtendIntoMargins});
}

TEST_F(TdxRichEditControlOptionsBaseTest, AssigningARootCopiesShowHiddenTextAndAnnouncesIt) {
  TdxInternalRichEditDocumentServer source;
  TdxInternalRichEditDocumentServer target;
  // Each source value differs from its default, so the target can only have got it from Assign.
  source.Options()->FormattingMarkVisibility()->SetShowHiddenText(true);
  source.Options()->Behavior()->SetMaxZoomFactor(3);
  source.Options()->Layout()->DraftView().SetMatchHorizontalTableIndentsToTextEdge(true);
  TAnnouncements announced(*target.Options());
  target.Options()->Assign(source.Options());
  EXPECT_TRUE(target.Options()->FormattingMarkVisibility()->ShowHiddenText());
  EXPECT_FLOAT_EQ(target.Options()->Behavior()->MaxZoomFactor(), 3.0f);
  // The root's Assign does carry over the views' options, although assigning one layout to another
  // does not.
  EXPECT_TRUE(target.Options()->Layout()->DraftView().MatchHorizontalTableIndentsToTextEdge());
  ASSERT_EQ(announced.Sets.size(), 1u);
  // Tested with Contains and not for equality, because other groups are copied in the same step
  // and may add their actions to the set.
  EXPECT_TRUE(announced.Sets[0].Contains(Action::ShowHiddenText));
  EXPECT_TRUE(announced.Sets[0].Contains(Action::MaxZoomFactor));
}

TEST_F(TdxRichEditControlOptionsBaseTest, AServerLoadsThePicturesOfHtmlWhileThePageLoads) {
  TdxInternalRichEditDocumentServer server;
  // The settings hand out options by format, so the cast also checks that the importer options for
  // HTML are of the expected class; if not, it gives null and the test stops before using them.
  const auto* html = dynamic_cast<const TdxHtmlDocumentImporterOptions*>(
      TdxDocumentFormatSettings::Of(*server.DocumentModel())
          .DocumentImportOptions()
          .GetOptions(TdxRichEditDocumentFormat::Html));
  ASSERT_NE(html, nullptr);
  EXPECT_FALSE(html->AsyncImageLoading());
  EXPECT_FALSE(html->DefaultAsyncImageLoading());
  EXPECT_EQ(html->Encoding(), 65001);
}

TEST(TdxHtmlDocumentExporterOptions, EmptyNoteTextsHaveTheirStandIns) {
  TdxHtmlDocumentExporterOptions options;
  // Nothing has been set yet, so the Actual getters supply their own texts in place of the empty
  // ones.
  EXPECT_EQ(options.ActualFootNoteNamePrefix(), u"_ftn");
  EXPECT_EQ(options.ActualEndNoteNamePrefix(), u"_endn");
  EXPECT_EQ(options.ActualFootNoteNumberStringFormat(), u"[%0:s]");
  // Set on the source only. Were CopyFrom to take the prefix along, the copy would answer "note"
  // below; EmbedImages shows that the copying itself took place.
  options.SetFootNoteNamePrefix(u"note");
  TdxHtmlDocumentExporterOptions copy;
  options.SetEmbedImages(true);
  copy.CopyFrom(options);
  EXPECT_TRUE(copy.EmbedImages());
  EXPECT_EQ(copy.ActualFootNoteNamePrefix(), u"_ftn");  // the prefixes stay the target's own
}

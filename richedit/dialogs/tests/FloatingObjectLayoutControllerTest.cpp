/*
 * Exercises the controller and command behind the layout options dialog on a document holding "a",
 * one inline picture and "b". Each test gets its parameters from the command for the current
 * selection, builds a controller on them, changes its state and, where the document matters, calls
 * ApplyChanges and looks up the run again. Selection drives everything: positions 1 to 2 must
 * cover the picture or its anchor before parameters are requested. Sizes and offsets are in twips,
 * 1440 to the inch, while the placement rectangles are in layout units.
 */
#include <gtest/gtest.h>

#include <optional>

#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TWrap = TdxFloatingObjectTextWrapType;
using THAlign = TdxRichEditShapeHorizontalAlignment;
using TVAlign = TdxRichEditShapeVerticalAlignment;
using THType = TdxRichEditShapeRelativeHorizontalPosition;
using TVType = TdxRichEditShapeRelativeVerticalPosition;

// "a", a picture of 2 x 1 inches, "b".
const char16_t* const PictureRtf =
    u"{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal2880\\pichgoal1440 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}b\\par}";

class TdxFloatingObjectLayoutTest : public TdxDialogControllerTest {
 protected:
  // The base set-up has to run first, because the text is loaded into the Control it provides. The
  // picture takes one character position, so selecting 1 to 2 covers exactly the picture.
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    Control->SetRtfText(PictureRtf);
    Select(1, 2);
  }
  // Looks the run up afresh by position. Applying the dialog can replace the run at a position, so
  // tests call this again after a change instead of keeping the earlier pointer.
  TdxRunBase* RunAt(int32_t ALogPosition) {
    return Main().Runs()->GetItem(Main().FindRunInfo(ALogPosition, 1)->Start().RunIndex());
  }
  // Goes through the command, as opening the dialog would, so the result depends on the selection
  // at the time of the call. It is empty when the selection is neither a picture nor a floating
  // object, and callers that dereference it directly rely on a suitable selection.
  std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters> Parameters() {
    TdxShowFloatingObjectLayoutOptionsFormCommand command(&Window);
    return command.CreateParameters();
  }
  // The picture as a floating object: Square on the inline picture, then the anchor selected.
  TdxFloatingObjectAnchorRun* MakeFloating() {
    TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
    controller.ApplyPreset(FloatingObjectLayoutPresets[0]);
    controller.ApplyChanges();
    // Applying replaces the picture with an anchor, so the selection is set again. Tests that call
    // Parameters() after this helper depend on the anchor being selected.
    Select(1, 2);
    // The cast gives null if the picture did not become floating, which is why callers check the
    // result with ASSERT_NE before using it.
    return dynamic_cast<TdxFloatingObjectAnchorRun*>(RunAt(1));
  }
};

TEST_F(TdxFloatingObjectLayoutTest, AnInlinePictureOpensInlineWithTheDefaultsOfAFloatingOne) {
  ASSERT_NE(dynamic_cast<TdxInlinePictureRun*>(RunAt(1)), nullptr);
  TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
  EXPECT_TRUE(controller.IsInlinePicture());
  EXPECT_EQ(controller.TextWrapType, TWrap::Inline);
  // Inline wrapping matches none of the presets, so no button may look pressed until the user
  // picks one.
  for (const uint16_t preset : FloatingObjectLayoutPresets) EXPECT_FALSE(controller.IsPresetPressed(preset));
  EXPECT_EQ(controller.HorizontalPositionAlignment, THAlign::Center);
  EXPECT_EQ(controller.HorizontalPositionType, THType::Column);
  EXPECT_EQ(controller.VerticalPositionAlignment, TVAlign::Top);
  EXPECT_EQ(controller.VerticalPositionType, TVType::Paragraph);
  EXPECT_FALSE(controller.OffsetX);
  EXPECT_FALSE(controller.Rotation);
  EXPECT_EQ(controller.ActualWidth, 2880);
  EXPECT_EQ(controller.ActualHeight, 1440);
}

TEST_F(TdxFloatingObjectLayoutTest, SquareTurnsTheInlinePictureIntoAFloatingObjectInOneUndoStep) {
  const std::string before = Dump();
  // The index is compared after the change: a rise of exactly one shows that inserting the anchor,
  // removing the picture and setting the properties are grouped into one undo step.
  const int32_t index = Model().History()->CurrentIndex();
  TdxFloatingObjectAnchorRun* anchor = MakeFloating();
  ASSERT_NE(anchor, nullptr);
  // With the picture replaced by one anchor character, "b" stays at position 2. If the picture's
  // character had been left beside the anchor, "b" would have moved to position 3 and this would
  // fail.
  EXPECT_EQ(Main().GetPlainText(0, 3).substr(2), u"b") << "the picture's character is gone";
  const TdxFloatingObjectProperties& properties = *anchor->FloatingObjectProperties();
  EXPECT_EQ(properties.TextWrapType(), TWrap::Square);
  EXPECT_EQ(properties.HorizontalPositionAlignment(), THAlign::Center);
  EXPECT_EQ(properties.HorizontalPositionType(), THType::Column);
  EXPECT_EQ(properties.VerticalPositionAlignment(), TVAlign::Top);
  EXPECT_EQ(properties.VerticalPositionType(), TVType::Paragraph);
  EXPECT_EQ(properties.ActualSize(), (TSize{2880, 1440}));
  EXPECT_NE(dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()), nullptr);
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  // A single Undo must restore the complete dump, not just the picture. The anchor and its
  // properties belong to the undone state, so nothing reads them past this point.
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxFloatingObjectLayoutTest, ARotationFloatsAnInlinePictureInFrontOfText) {
  TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
  // An inline picture cannot keep a rotation here, so setting a non-zero angle also switches the
  // wrap type to None in front of text. The call reports true in this case.
  EXPECT_TRUE(controller.SetRotationDegrees(30));
  EXPECT_EQ(controller.TextWrapType, TWrap::None);
  EXPECT_EQ(controller.IsBehindDocument, false);
  EXPECT_TRUE(controller.IsPresetPressed(FloatingObjectLayoutPresets[5]));
  EXPECT_FALSE(controller.IsPresetPressed(FloatingObjectLayoutPresets[4]));
  controller.ApplyChanges();
  Select(1, 2);
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(RunAt(1));
  ASSERT_NE(anchor, nullptr);
  // The shape stores 60000 units to the degree: 30 * 60000 = 1800000.
  EXPECT_EQ(anchor->Shape()->Rotation(), 1800000);
  EXPECT_EQ(anchor->FloatingObjectProperties()->TextWrapType(), TWrap::None);
  EXPECT_FALSE(anchor->FloatingObjectProperties()->IsBehindDoc());
}

TEST_F(TdxFloatingObjectLayoutTest, AnUnchangedInlinePictureStaysInline) {
  const std::string before = Dump();
  TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
  // An angle of 0 on a picture without rotation is no change, so it must not trigger the switch to
  // a floating object that 30 degrees does.
  controller.SetRotationDegrees(0);
  controller.ApplyChanges();
  EXPECT_EQ(Dump(), before);
  EXPECT_NE(dynamic_cast<TdxInlinePictureRun*>(RunAt(1)), nullptr);
}

TEST_F(TdxFloatingObjectLayoutTest, ALockedAspectRatioFollowsTheOriginalSize) {
  TdxFloatingInlineObjectLayoutOptionsFormControllerParameters parameters = *Parameters();
  // The original size is set by hand to fix the ratio at 2:1, whatever size the picture data
  // itself reports.
  parameters.OriginalWidth = 2880;
  parameters.OriginalHeight = 1440;
  TdxFloatingObjectLayoutOptionsFormController controller(parameters);
  // Width follows from the original ratio: 720 * 2880 / 1440 = 1440.
  controller.RecalculateSizeDependingOnHeight(true, 720);
  EXPECT_EQ(controller.ActualHeight, 720);
  EXPECT_EQ(controller.ActualWidth, 1440);
  // The other direction: 4320 * 1440 / 2880 = 2160.
  controller.RecalculateSizeDependingOnWidth(true, 4320);
  EXPECT_EQ(controller.ActualHeight, 2160);
  controller.RecalculateSizeDependingOnHeight(false, 100);
  EXPECT_EQ(controller.ActualWidth, 4320) << "unlocked, the width stays";
  // The ratio needs a divisor, so a second controller is built with an original height of 0 to
  // cover that case; the width then becomes 0.
  parameters.OriginalHeight = 0;
  TdxFloatingObjectLayoutOptionsFormController flat(parameters);
  flat.RecalculateSizeDependingOnHeight(true, 720);
  EXPECT_EQ(flat.ActualWidth, 0) << "no division by an original height of 0";
}

TEST_F(TdxFloatingObjectLayoutTest, ResetRestoresTheOriginalSizeAndNoRotation) {
  TdxFloatingInlineObjectLayoutOptionsFormControllerParameters parameters = *Parameters();
  // These values differ from the picture's actual 2880 x 1440, so the checks below can tell a
  // reset to the original size from a return to the size the dialog opened with.
  parameters.OriginalWidth = 300;
  parameters.OriginalHeight = 200;
  TdxFloatingObjectLayoutOptionsFormController controller(parameters);
  controller.RecalculateSizeDependingOnHeight(false, 999);
  controller.SetRotationDegrees(45);
  controller.ResetActualHeight();
  controller.ResetActualWidth();
  controller.ResetRotation();
  EXPECT_EQ(controller.ActualWidth, 300);
  EXPECT_EQ(controller.ActualHeight, 200);
  EXPECT_EQ(controller.Rotation, 0);
}

TEST_F(TdxFloatingObjectLayoutTest, AnAbsolutePositionIsStoredWithoutAlignment) {
  TdxFloatingObjectAnchorRun* anchor = MakeFloating();
  ASSERT_NE(anchor, nullptr);
  TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
  EXPECT_FALSE(controller.IsHorizontalAbsolutePosition);
  // MakeFloating stored the alignment Center. Choosing an absolute position must replace it with
  // None on applying, as the offset is what places the object from then on.
  controller.IsHorizontalAbsolutePosition = true;
  controller.HorizontalPositionType = THType::Page;
  controller.OffsetX = 1440;
  controller.ApplyChanges();
  // The anchor was obtained before ApplyChanges and is read again here, so the test also relies on
  // an already floating object being changed in place and not replaced by a new run.
  const TdxFloatingObjectProperties& properties = *anchor->FloatingObjectProperties();
  EXPECT_EQ(properties.HorizontalPositionAlignment(), THAlign::None);
  EXPECT_EQ(properties.HorizontalPositionType(), THType::Page);
  EXPECT_EQ(properties.OffsetX(), 1440);
  // A second controller on fresh parameters shows that the absolute mode is recognised again from
  // the stored properties.
  TdxFloatingObjectLayoutOptionsFormController reopened(*Parameters());
  EXPECT_TRUE(reopened.IsHorizontalAbsolutePosition);
  EXPECT_EQ(reopened.OffsetX, 1440);
}

TEST_F(TdxFloatingObjectLayoutTest, AnotherReferenceKeepsTheObjectWhereItStands) {
  TdxFloatingInlineObjectLayoutOptionsFormControllerParameters parameters = *Parameters();
  // The controller takes offsets in model units but bounds in layout units, so the rectangles are
  // converted here. The page is 12240 x 15840 twips, its text area starts at 1440 and its column
  // at 2160.
  const TdxDocumentModelUnitToLayoutUnitConverter& layout = *Model().ToDocumentLayoutUnitConverter();
  // A page whose text starts an inch in; its column half an inch further.
  parameters.PlacementInfo.FPageBounds =
      TRect{0, 0, layout.ToLayoutUnits(12240), layout.ToLayoutUnits(15840)};
  parameters.PlacementInfo.FPageClientBounds =
      TRect{layout.ToLayoutUnits(1440), layout.ToLayoutUnits(1440), layout.ToLayoutUnits(10800),
            layout.ToLayoutUnits(14400)};
  parameters.PlacementInfo.SetColumnBounds(TRect{layout.ToLayoutUnits(2160), layout.ToLayoutUnits(1440),
                                                 layout.ToLayoutUnits(10800), layout.ToLayoutUnits(14400)});
  TdxFloatingObjectLayoutOptionsFormController controller(parameters);
  controller.HorizontalPositionType = THType::Page;
  controller.OffsetX = 2880;
  // The object stays 2880 from the page's left edge; measured from the margin at 1440 that is 2880
  // - 1440 = 1440.
  EXPECT_EQ(controller.ChangeHorizontalAbsoluteReference(THType::Margin), 1440);
  EXPECT_EQ(controller.OffsetX, 1440);
  EXPECT_EQ(controller.HorizontalPositionAlignment, THAlign::None);
  // The previous call must have moved the reference to Margin as well as the offset: 1440 + 1440 -
  // 2160 = 720. Starting from Page again would give -720.
  EXPECT_EQ(controller.ChangeHorizontalAbsoluteReference(THType::Column), 720);
  // To or from the character (the line, vertically) the offset starts again at 0.
  EXPECT_EQ(controller.ChangeHorizontalAbsoluteReference(THType::Character), 0);
  controller.OffsetX = 500;
  // Leaving the character reference discards the 500 just set, since the result is 0 and not a
  // converted offset.
  EXPECT_EQ(controller.ChangeHorizontalAbsoluteReference(THType::Page), 0);
  controller.VerticalPositionType = TVType::Page;
  controller.OffsetY = 2880;
  EXPECT_EQ(controller.ChangeVerticalAbsoluteReference(TVType::Margin), 1440);
  EXPECT_EQ(controller.ChangeVerticalAbsoluteReference(TVType::Line), 0);
  // Without an offset there is nothing to keep.
  controller.VerticalPositionType = TVType::Page;
  // An empty offset differs from 0: it has to stay empty, where 0 from the page would convert to
  // -1440 from the margin.
  controller.OffsetY.reset();
  EXPECT_EQ(controller.ChangeVerticalAbsoluteReference(TVType::Margin), std::nullopt);
}

TEST_F(TdxFloatingObjectLayoutTest, BehindAndInFrontOfTextDifferOnlyInTheBehindFlag) {
  TdxFloatingObjectLayoutOptionsFormController controller(*Parameters());
  controller.ApplyPreset(FloatingObjectLayoutPresets[4]);
  EXPECT_EQ(controller.TextWrapType, TWrap::None);
  EXPECT_EQ(controller.IsBehindDocument, true);
  EXPECT_TRUE(controller.IsPresetPressed(FloatingObjectLayoutPresets[4]));
  EXPECT_FALSE(controller.IsPresetPressed(FloatingObjectLayoutPresets[5]));
  controller.ApplyPreset(FloatingObjectLayoutPresets[5]);
  EXPECT_EQ(controller.IsBehindDocument, false);
  EXPECT_TRUE(controller.IsPresetPressed(FloatingObjectLayoutPresets[5]));
}

TEST_F(TdxFloatingObjectLayoutTest, TheCommandWantsAPictureOrAFloatingObject) {
  // Builds a new command and state on each call, so the answer reflects the selection at that
  // moment.
  const auto enabled = [&] {
    TdxShowFloatingObjectLayoutOptionsFormCommand command(&Window);
    IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Enabled();
  };
  EXPECT_TRUE(enabled());
  // Selects only the letter "a", for which the command is disabled and also yields no parameters.
  Select(0, 1);
  EXPECT_FALSE(enabled());
  EXPECT_FALSE(Parameters());
  Select(1, 2);
  ASSERT_NE(MakeFloating(), nullptr);
  EXPECT_TRUE(enabled());
  const auto parameters = Parameters();
  ASSERT_TRUE(parameters);
  // For a floating object the parameters carry a pointer to its properties.
  EXPECT_NE(parameters->FloatingObjectProperties, nullptr);
}

}  // namespace

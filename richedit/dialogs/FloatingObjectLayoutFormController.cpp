/*
 * Backs the layout dialog for one selected picture or floating object, from opening it to writing
 * the result into the document. The command takes the run from a one-character selection, adds the
 * page and column frames where layout can supply them, and hands these parameters to the dialog.
 * The controller copies the object's settings into its own fields when constructed; the dialog's
 * edits change those fields alone until ApplyChanges writes them inside one model update. Optional
 * fields left unset are skipped on writing. An inline picture given a floating wrap is replaced by
 * an anchor run at the same position before the settings are written.
 */
#include "richedit/dialogs/FloatingObjectLayoutFormController.h"

#include "platform/core/TryFinally.h"
#include "richedit/commands/FloatingObjectCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

using THAlign = TdxRichEditShapeHorizontalAlignment;
using TVAlign = TdxRichEditShapeVerticalAlignment;
using THType = TdxRichEditShapeRelativeHorizontalPosition;
using TVType = TdxRichEditShapeRelativeVerticalPosition;
using TWrap = TdxFloatingObjectTextWrapType;

// An unset value means there is nothing to write, so the property stays as it is. Comparing first
// also keeps the setter from being called for a value the property already has.
template <typename T, typename TSet>
void SetWhenDiffers(const std::optional<T>& AValue, const T& ACurrent, TSet ASet) {
  if (AValue && *AValue != ACurrent) ASet(*AValue);
}

// The run a one-character selection holds; none for any other selection.
TdxRunBase* SelectedRun(TdxDocumentModel& AModel) {
  // The cast gives null both for a missing selection and for one of another class, so the single
  // check below covers the two cases.
  auto* selection = dynamic_cast<TdxSelection*>(AModel.Selection());
  if (selection == nullptr || selection->Length() != 1) return nullptr;
  const TdxDocumentModelPosition& start = selection->ActiveSelection()->Interval().NormalizedStart();
  const TdxRunCollection* runs = selection->PieceTable()->Runs();
  // The index is checked against the run collection before use; a selection whose start lies
  // outside it counts as holding no object.
  if (start.RunIndex() < 0 || start.RunIndex() >= runs->Count()) return nullptr;
  return runs->GetItem(start.RunIndex());
}

}  // namespace

// Takes the original size from whichever run the object parameters hold. Only an anchor supplies
// FloatingObjectProperties, and Load relies on that pointer to tell a floating object from an
// inline picture. With neither run the original sizes are not filled in, and the controller's size
// methods then read them as 0.
TdxFloatingInlineObjectLayoutOptionsFormControllerParameters::
    TdxFloatingInlineObjectLayoutOptionsFormControllerParameters(
        IdxRichEditControl* AControl, const TdxFloatingInlineObjectParameters& AObjectParameters)
    : Control(AControl), FloatingInlineObjectParameters(AObjectParameters) {
  if (TdxFloatingObjectAnchorRun* anchor = AObjectParameters.FloatingObjectAnchorRun()) {
    FloatingObjectProperties = anchor->FloatingObjectProperties();
    OriginalWidth = anchor->OriginalSize().cx;
    OriginalHeight = anchor->OriginalSize().cy;
  } else if (TdxInlinePictureRun* picture = AObjectParameters.InlinePictureRun()) {
    OriginalWidth = picture->OriginalSize().cx;
    OriginalHeight = picture->OriginalSize().cy;
  }
}

// FParameters is the controller's own copy, which ApplyChanges updates when it turns a picture
// into a floating object. The caller's parameters do not see that change.
TdxFloatingObjectLayoutOptionsFormController::TdxFloatingObjectLayoutOptionsFormController(
    const TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  Load();
}

TdxDocumentModel* TdxFloatingObjectLayoutOptionsFormController::DocumentModel() const {
  return FParameters.Control ? FParameters.Control->DocumentModel() : nullptr;
}

// Fills the fields from the floating object's properties when there are any, else from the inline
// picture. It reads the model and writes nothing to it.
void TdxFloatingObjectLayoutOptionsFormController::Load() {
  if (const TdxFloatingObjectProperties* properties = FParameters.FloatingObjectProperties) {
    HorizontalPositionAlignment = properties->HorizontalPositionAlignment();
    VerticalPositionAlignment = properties->VerticalPositionAlignment();
    HorizontalPositionType = properties->HorizontalPositionType();
    VerticalPositionType = properties->VerticalPositionType();
    Locked = properties->Locked();
    OffsetX = properties->OffsetX();
    OffsetY = properties->OffsetY();
    IsBehindDocument = properties->IsBehindDoc();
    TextWrapType = properties->TextWrapType();
    TextWrapSide = properties->TextWrapSide();
    TopDistance = properties->TopDistance();
    BottomDistance = properties->BottomDistance();
    LeftDistance = properties->LeftDistance();
    RightDistance = properties->RightDistance();
    LockAspectRatio = properties->LockAspectRatio();
    ActualHeight = properties->ActualHeight();
    ActualWidth = properties->ActualWidth();
    // Rotation belongs to the anchor's shape, not to the floating object properties, so it is read
    // separately. Without an anchor it is not filled in here.
    if (TdxFloatingObjectAnchorRun* anchor =
            FParameters.FloatingInlineObjectParameters.FloatingObjectAnchorRun())
      Rotation = anchor->Shape()->Rotation();
    // Alignment and offset exclude each other: an alignment of None means the object is placed by
    // its offset. WriteProperties later follows these two flags, not the alignment fields, to
    // choose which of the two to store.
    IsHorizontalAbsolutePosition = HorizontalPositionAlignment == THAlign::None;
    IsVerticalAbsolutePosition = VerticalPositionAlignment == TVAlign::None;
    return;
  }
  // An inline picture starts as one would float by default: centred in its column, at the top
  // of its paragraph.
  HorizontalPositionAlignment = THAlign::Center;
  HorizontalPositionType = THType::Column;
  VerticalPositionAlignment = TVAlign::Top;
  VerticalPositionType = TVType::Paragraph;
  TextWrapType = TWrap::Inline;
  // For a picture in a line only the aspect lock and the current size come from the run; offsets,
  // text distances and rotation are not loaded in this branch.
  if (TdxInlinePictureRun* picture = FParameters.FloatingInlineObjectParameters.InlinePictureRun()) {
    LockAspectRatio = picture->LockAspectRatio();
    ActualWidth = picture->ActualSize().cx;
    ActualHeight = picture->ActualSize().cy;
  }
}

// A preset packs two settings: the low byte is the wrap type's numeric value, and any nonzero high
// byte puts the object behind the text. For example, 0x0103 splits into wrap value 3 and
// behind-text true. Both fields are overwritten together, so a behind-text flag from an earlier
// preset does not linger.
void TdxFloatingObjectLayoutOptionsFormController::ApplyPreset(uint16_t APreset) {
  TextWrapType = static_cast<TWrap>(APreset & 0xFF);
  IsBehindDocument = (APreset >> 8) != 0;
}

// Uses the same packing as ApplyPreset, but the high byte counts only for the None wrap, where the
// in-front and behind presets share one wrap type. For other wraps a matching low byte is enough.
// While IsBehindDocument is unset, neither of the None presets shows as pressed.
bool TdxFloatingObjectLayoutOptionsFormController::IsPresetPressed(uint16_t APreset) const {
  const auto type = static_cast<TWrap>(APreset & 0xFF);
  if (TextWrapType != type) return false;
  if (type != TWrap::None) return true;
  return IsBehindDocument && *IsBehindDocument == ((APreset >> 8) != 0);
}

// Touches the height alone; the width is not recalculated even when the aspect ratio is locked. An
// unknown original height gives 0.
void TdxFloatingObjectLayoutOptionsFormController::ResetActualHeight() {
  ActualHeight = FParameters.OriginalHeight.value_or(0);
}

void TdxFloatingObjectLayoutOptionsFormController::ResetActualWidth() {
  ActualWidth = FParameters.OriginalWidth.value_or(0);
}

// An unset rotation stays unset rather than becoming 0, so WriteProperties still leaves the
// shape's rotation alone.
void TdxFloatingObjectLayoutOptionsFormController::ResetRotation() {
  if (Rotation) Rotation = 0;
}

// Under the lock the width follows from the original proportions, not from the current size, so
// repeated edits do not pile up rounding errors. With an original of 400 by 300, a height of 150
// gives 400 * 150 / 300 = 200. The product is formed in 64 bits because two 32-bit sizes can
// overflow, and the division drops the fraction.
void TdxFloatingObjectLayoutOptionsFormController::RecalculateSizeDependingOnHeight(bool ALockAspectRatio,
                                                                                    int32_t AHeight) {
  ActualHeight = AHeight;
  if (!ALockAspectRatio) return;
  const int32_t width = FParameters.OriginalWidth.value_or(0);
  const int32_t height = FParameters.OriginalHeight.value_or(0);
  // An original height of 0, which also stands for an unknown one, would divide by zero; the width
  // becomes 0 instead.
  ActualWidth = height == 0 ? 0 : static_cast<int32_t>(int64_t{width} * AHeight / height);
}

// Mirror of the height version: with an original of 400 by 300, a width of 100 gives a height of
// 300 * 100 / 400 = 75. The same zero guard applies, here on the original width.
void TdxFloatingObjectLayoutOptionsFormController::RecalculateSizeDependingOnWidth(bool ALockAspectRatio,
                                                                                   int32_t AWidth) {
  ActualWidth = AWidth;
  if (!ALockAspectRatio) return;
  const int32_t width = FParameters.OriginalWidth.value_or(0);
  const int32_t height = FParameters.OriginalHeight.value_or(0);
  ActualHeight = width == 0 ? 0 : static_cast<int32_t>(int64_t{height} * AWidth / width);
}

// Rotation is held in 60000ths of a degree, so 90 degrees is stored as 5400000. The result is true
// only when the call also moved the object out of the line, which tells the caller that the wrap
// fields changed as well. Returning to 0 degrees later does not restore the inline wrap.
bool TdxFloatingObjectLayoutOptionsFormController::SetRotationDegrees(int32_t ADegrees) {
  Rotation = static_cast<int32_t>(int64_t{ADegrees} * 60000);
  if (*Rotation == 0 || TextWrapType != TWrap::Inline) return false;
  // A turned picture cannot stand in a line: it floats in front of the text.
  TextWrapType = TWrap::None;
  IsBehindDocument = false;
  return true;
}

// The horizontal coordinate, in layout units, from which an offset of the given type is measured.
// Several types share an edge: the left and inside margins start at the page's left edge, the
// right and outside margins at the right edge of the client area. A value outside the enum falls
// through to 0.
int32_t TdxFloatingObjectLayoutOptionsFormController::HorizontalBase(THType AType) const {
  const TdxFloatingObjectTargetPlacementInfo& info = FParameters.PlacementInfo;
  switch (AType) {
    case THType::Page:
    case THType::LeftMargin:
    case THType::InsideMargin:
      return info.FPageBounds.Left;
    case THType::Character:
      return info.FOriginX;
    case THType::Column:
      return info.FColumnBounds.Left;
    case THType::Margin:
      return info.FPageClientBounds.Left;
    case THType::RightMargin:
    case THType::OutsideMargin:
      return info.FPageClientBounds.Right;
  }
  return 0;
}

// The vertical counterpart of HorizontalBase, also in layout units. Line and Paragraph share one
// origin, so switching between these two involves no difference in base.
int32_t TdxFloatingObjectLayoutOptionsFormController::VerticalBase(TVType AType) const {
  const TdxFloatingObjectTargetPlacementInfo& info = FParameters.PlacementInfo;
  switch (AType) {
    case TVType::Page:
    case TVType::TopMargin:
    case TVType::InsideMargin:
    case TVType::OutsideMargin:
      return info.FPageBounds.Top;
    case TVType::Line:
    case TVType::Paragraph:
      return info.FOriginY;
    case TVType::Margin:
      return info.FColumnBounds.Top;
    case TVType::BottomMargin:
      return info.FPageBounds.Bottom;
  }
  return 0;
}

namespace {

// The offset that keeps the object where it stands when its reference moves from AOldBase to
// ANewBase; none without an offset.
std::optional<int32_t> KeptOffset(const TdxDocumentModel* AModel, std::optional<int32_t> AOffset,
                                  int32_t AOldBase, int32_t ANewBase) {
  // Staying unset lets the callers below tell an unknown offset from a real 0 and leave their
  // alignment and offset fields untouched.
  if (!AOffset) return std::nullopt;
  const TdxDocumentModelUnitToLayoutUnitConverter* converter =
      AModel ? AModel->ToDocumentLayoutUnitConverter() : nullptr;
  // Without a converter the units are taken as equal: an offset of 100 from base 500 becomes 100 +
  // 500 - 200 = 400 from base 200, the same absolute place.
  if (converter == nullptr) return *AOffset + AOldBase - ANewBase;
  // The offset is in model units and the bases are in layout units, so it must be converted before
  // they are added and converted back afterwards. The sum is kept in 64 bits and clamped to the
  // 32-bit range before the return conversion.
  const int64_t absolute = int64_t{converter->ToLayoutUnits(*AOffset)} + AOldBase;
  return converter->ToModelUnits(dxUnits::SaturateToInt32(absolute - ANewBase));
}

}  // namespace

std::optional<int32_t> TdxFloatingObjectLayoutOptionsFormController::ChangeHorizontalAbsoluteReference(
    THType AType) {
  // The offset restarts at 0 when the old or new type is Character, or when the old type is unset;
  // only moves between the other types keep the object in place.
  std::optional<int32_t> offset = 0;
  // An unset type counts as Character here, which also guards the dereference of
  // HorizontalPositionType in the call below.
  const bool fromCharacter = !HorizontalPositionType || *HorizontalPositionType == THType::Character;
  if (AType != THType::Character && !fromCharacter)
    offset =
        KeptOffset(DocumentModel(), OffsetX, HorizontalBase(*HorizontalPositionType), HorizontalBase(AType));
  // The type may be replaced only now, since the old one was needed above to find the old base. It
  // changes even when no offset results.
  HorizontalPositionType = AType;
  // A known offset switches the fields to offset placement by clearing the alignment. When the
  // offset is unset, both fields keep their values and the caller receives an empty result.
  if (offset) {
    HorizontalPositionAlignment = THAlign::None;
    OffsetX = *offset;
  }
  return offset;
}

// Works as the horizontal version does, with Line in the role of Character: moving to or from
// Line, or from an unset type, gives 0. Moving from Page to Paragraph instead adds the page's top
// and subtracts the paragraph's origin, so the object stays at its height.
std::optional<int32_t> TdxFloatingObjectLayoutOptionsFormController::ChangeVerticalAbsoluteReference(
    TVType AType) {
  std::optional<int32_t> offset = 0;
  const bool fromLine = !VerticalPositionType || *VerticalPositionType == TVType::Line;
  if (AType != TVType::Line && !fromLine)
    offset = KeptOffset(DocumentModel(), OffsetY, VerticalBase(*VerticalPositionType), VerticalBase(AType));
  VerticalPositionType = AType;
  if (offset) {
    VerticalPositionAlignment = TVAlign::None;
    OffsetY = *offset;
  }
  return offset;
}

// Copies the fields onto the object, skipping unset optionals and values that already match.
// ApplyChanges calls it inside both the model's and the properties' update.
void TdxFloatingObjectLayoutOptionsFormController::WriteProperties(TdxFloatingObjectProperties& AProperties,
                                                                   TdxShape& AShape) {
  SetWhenDiffers(HorizontalPositionType, AProperties.HorizontalPositionType(),
                 [&](THType AValue) { AProperties.SetHorizontalPositionType(AValue); });
  // Exactly one way of placing the object is stored. With an alignment any leftover offset is
  // reset to 0; with an absolute position the alignment is forced to None, whatever the alignment
  // field still holds.
  if (!IsHorizontalAbsolutePosition) {
    SetWhenDiffers(HorizontalPositionAlignment, AProperties.HorizontalPositionAlignment(),
                   [&](THAlign AValue) { AProperties.SetHorizontalPositionAlignment(AValue); });
    if (AProperties.OffsetX() != 0) AProperties.SetOffsetX(0);
  } else {
    if (AProperties.HorizontalPositionAlignment() != THAlign::None)
      AProperties.SetHorizontalPositionAlignment(THAlign::None);
    SetWhenDiffers(OffsetX, AProperties.OffsetX(), [&](int32_t AValue) { AProperties.SetOffsetX(AValue); });
  }
  SetWhenDiffers(VerticalPositionType, AProperties.VerticalPositionType(),
                 [&](TVType AValue) { AProperties.SetVerticalPositionType(AValue); });
  // The same choice for the vertical axis, made on its own, so an object can be centred
  // horizontally and still sit at a fixed vertical offset.
  if (!IsVerticalAbsolutePosition) {
    SetWhenDiffers(VerticalPositionAlignment, AProperties.VerticalPositionAlignment(),
                   [&](TVAlign AValue) { AProperties.SetVerticalPositionAlignment(AValue); });
    if (AProperties.OffsetY() != 0) AProperties.SetOffsetY(0);
  } else {
    if (AProperties.VerticalPositionAlignment() != TVAlign::None)
      AProperties.SetVerticalPositionAlignment(TVAlign::None);
    SetWhenDiffers(OffsetY, AProperties.OffsetY(), [&](int32_t AValue) { AProperties.SetOffsetY(AValue); });
  }
  SetWhenDiffers(Locked, AProperties.Locked(), [&](bool AValue) { AProperties.SetLocked(AValue); });

  // The wrap type is a plain field with no unset state, so it is compared directly; the size and
  // the aspect lock below are handled the same way.
  if (TextWrapType != AProperties.TextWrapType()) AProperties.SetTextWrapType(TextWrapType);
  SetWhenDiffers(TextWrapSide, AProperties.TextWrapSide(),
                 [&](TdxFloatingObjectTextWrapSide AValue) { AProperties.SetTextWrapSide(AValue); });
  SetWhenDiffers(TopDistance, AProperties.TopDistance(),
                 [&](int32_t AValue) { AProperties.SetTopDistance(AValue); });
  SetWhenDiffers(BottomDistance, AProperties.BottomDistance(),
                 [&](int32_t AValue) { AProperties.SetBottomDistance(AValue); });
  SetWhenDiffers(RightDistance, AProperties.RightDistance(),
                 [&](int32_t AValue) { AProperties.SetRightDistance(AValue); });
  SetWhenDiffers(LeftDistance, AProperties.LeftDistance(),
                 [&](int32_t AValue) { AProperties.SetLeftDistance(AValue); });
  SetWhenDiffers(IsBehindDocument, AProperties.IsBehindDoc(),
                 [&](bool AValue) { AProperties.SetIsBehindDoc(AValue); });

  if (ActualHeight != AProperties.ActualHeight()) AProperties.SetActualHeight(ActualHeight);
  if (ActualWidth != AProperties.ActualWidth()) AProperties.SetActualWidth(ActualWidth);
  // The one setting written to the shape instead of the properties, which is why the shape is
  // passed in.
  SetWhenDiffers(Rotation, AShape.Rotation(), [&](int32_t AValue) { AShape.SetRotation(AValue); });
  if (LockAspectRatio != AProperties.LockAspectRatio()) AProperties.SetLockAspectRatio(LockAspectRatio);
}

// Either updates the picture in its line, or makes sure there is an anchor run and writes all
// settings to it. Does nothing without a control or model.
void TdxFloatingObjectLayoutOptionsFormController::ApplyChanges() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  TdxFloatingObjectAnchorRun* anchor = FParameters.FloatingInlineObjectParameters.FloatingObjectAnchorRun();
  TdxInlinePictureRun* picture = FParameters.FloatingInlineObjectParameters.InlinePictureRun();
  model->BeginUpdate();
  // The early returns below leave only this first lambda, so the model's EndUpdate in the second
  // one still pairs with the BeginUpdate above.
  platform::TryFinally(
      [&] {
        // Staying in the line needs both the Inline wrap and no rotation; an unset rotation counts
        // as none. Size and aspect lock are then the only settings written, each only when it
        // differs.
        if (TextWrapType == TWrap::Inline && (!Rotation || *Rotation == 0)) {
          if (picture == nullptr) return;
          const TSize size{ActualWidth, ActualHeight};
          if (picture->ActualSize() != size) picture->SetActualSize(size);
          if (picture->LockAspectRatio() != LockAspectRatio) picture->SetLockAspectRatio(LockAspectRatio);
          return;
        }
        if (anchor == nullptr) {
          if (picture == nullptr) return;
          // The picture becomes a floating object anchored where it stood.
          auto* pieceTable = dynamic_cast<TdxPieceTable*>(picture->PieceTable());
          if (pieceTable == nullptr) return;
          // The position and the original size are read before the insertion below changes the
          // runs.
          const int32_t position = pieceTable->GetRunLogPosition(picture->GetRunIndex());
          const TSize originalSize = picture->OriginalSize();
          anchor = pieceTable->InsertFloatingObjectAnchor(position);
          if (anchor == nullptr) return;
          // The content is built from the picture's image, so this has to come before the
          // picture's deletion further down.
          auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, *picture->Image());
          content->SetOriginalSize(originalSize);
          anchor->SetContent(std::move(content));
          anchor->FloatingObjectProperties()->SetZOrder(TdxInsertFloatingObjectCoreCommandBase::GetNextZOrder(
              *pieceTable, anchor->FloatingObjectProperties()));
          // The anchor took the picture's position and pushed the picture one further: a picture
          // at 40 now stands at 41, behind the anchor at 40. Deleting one character at position +
          // 1 therefore removes the picture and keeps the anchor.
          pieceTable->DeleteContent(position + 1, 1, false);
          // From here the controller refers to the new anchor, so applying again edits the
          // floating object instead of reaching for the deleted picture.
          FParameters.FloatingInlineObjectParameters = TdxFloatingInlineObjectParameters(anchor);
          FParameters.FloatingObjectProperties = anchor->FloatingObjectProperties();
        }
        TdxFloatingObjectProperties& properties = *anchor->FloatingObjectProperties();
        // The properties get an update of their own inside the model's, so the many setters in
        // WriteProperties run as one batch, closed before the model's update ends.
        properties.BeginUpdate();
        platform::TryFinally([&] { WriteProperties(properties, *anchor->Shape()); },
                             [&] { properties.EndUpdate(); });
      },
      [&] { model->EndUpdate(); });
}

// None has no caption and gives an empty string, as does a value outside the enum.
String TdxFloatingObjectLayoutOptionsFormController::GetHorizontalPositionAlignmentText(THAlign AValue) {
  switch (AValue) {
    case THAlign::None:
      return String();
    case THAlign::Left:
      return platform::GetResourceString(sdxFloatingObjectLayoutOptionsForm_HorizontalPositionAlignmentLeft);
    case THAlign::Center:
      return platform::GetResourceString(
          sdxFloatingObjectLayoutOptionsForm_HorizontalPositionAlignmentCenter);
    case THAlign::Right:
      return platform::GetResourceString(sdxFloatingObjectLayoutOptionsForm_HorizontalPositionAlignmentRight);
    case THAlign::Inside:
      return platform::GetResourceString(
          sdxFloatingObjectLayoutOptionsForm_HorizontalPositionAlignmentInside);
    case THAlign::Outside:
      return platform::GetResourceString(
          sdxFloatingObjectLayoutOptionsForm_HorizontalPositionAlignmentOutside);
  }
  return String();
}

String TdxFloatingObjectLayoutOptionsFormController::GetHorizontalPositionTypeText(THType AValue) {
  // The enum's numeric value is the index, so the entries must stay in the enum's order: value 2
  // picks the Column caption. A new enum value needs its entry at the matching place.
  static const platform::ResourceString* const texts[] = {
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypePage,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeCharacter,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeColumn,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeMargin,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeLeftMargin,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeRightMargin,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeInsideMargin,
      &sdxFloatingObjectLayoutOptionsForm_HorizontalPositionTypeOutsideMargin};
  // A negative value would turn into a huge unsigned index, so the one upper bound check rejects
  // it too and gives an empty string.
  const auto index = static_cast<size_t>(AValue);
  return index < std::size(texts) ? platform::GetResourceString(texts[index]) : String();
}

String TdxFloatingObjectLayoutOptionsFormController::GetVerticalPositionAlignmentText(TVAlign AValue) {
  // Slot 0 is null because the alignment with value 0 has no caption. It must stay to keep the
  // later entries at their indexes, and the lookup below tests for it before loading a string.
  static const platform::ResourceString* const texts[] = {
      nullptr,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionAlignmentTop,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionAlignmentCenter,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionAlignmentBottom,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionAlignmentInside,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionAlignmentOutside};
  const auto index = static_cast<size_t>(AValue);
  return index < std::size(texts) && texts[index] ? platform::GetResourceString(texts[index]) : String();
}

String TdxFloatingObjectLayoutOptionsFormController::GetVerticalPositionTypeText(TVType AValue) {
  // Indexed by the enum's value like the horizontal table, but with its own order: here value 1 is
  // Line and value 2 is Paragraph.
  static const platform::ResourceString* const texts[] = {
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypePage,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeLine,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeParagraph,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeMargin,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeTopMargin,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeBottomMargin,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeInsideMargin,
      &sdxFloatingObjectLayoutOptionsForm_VerticalPositionTypeOutsideMargin};
  const auto index = static_cast<size_t>(AValue);
  return index < std::size(texts) ? platform::GetResourceString(texts[index]) : String();
}

// Returns a reference, so the same call serves to install the handler and to read it. The one
// shared instance is created on first use and is empty until something is assigned.
std::function<void(TdxFloatingInlineObjectLayoutOptionsFormControllerParameters&)>&
FloatingObjectLayoutFormHandler() {
  static std::function<void(TdxFloatingInlineObjectLayoutOptionsFormControllerParameters&)> handler;
  return handler;
}

// TdxShowFloatingObjectLayoutOptionsFormCommand

TdxShowFloatingObjectLayoutOptionsFormCommand::TdxObjectType
TdxShowFloatingObjectLayoutOptionsFormCommand::SelectedObjectType() const {
  TdxDocumentModel* model = GetDocumentModel();
  TdxRunBase* run = model ? SelectedRun(*model) : nullptr;
  // A dynamic_cast of a null run gives null, so no selection and a selected run of another kind
  // both end as None.
  if (dynamic_cast<TdxFloatingObjectAnchorRun*>(run)) return TdxObjectType::FloatingObject;
  if (dynamic_cast<TdxInlinePictureRun*>(run)) return TdxObjectType::InlineObject;
  return TdxObjectType::None;
}

void TdxShowFloatingObjectLayoutOptionsFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Keeps the kind found at this update; CreateParameters looks the selection up again and does
  // not depend on it.
  FObjectType = SelectedObjectType();
  const bool enabled = FObjectType != TdxObjectType::None && IsEditable();
  AState.SetEnabled(enabled);
  AState.SetVisible(enabled);
  // Comes last because it works on the enabled and visible state set just above.
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

// Empty when the selection holds neither kind of object. When the object is there but its layout
// cannot be found, the parameters are still returned, only without the frames filled in here, so
// the dialog can open all the same.
std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters>
TdxShowFloatingObjectLayoutOptionsFormCommand::CreateParameters() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxRunBase* run = model ? SelectedRun(*model) : nullptr;
  std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters> result;
  if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(run))
    result.emplace(GetControl(), TdxFloatingInlineObjectParameters(anchor));
  else if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(run))
    result.emplace(GetControl(), TdxFloatingInlineObjectParameters(picture));
  // Past this point one of the casts succeeded, so run is not null and can be used without another
  // check.
  if (!result) return result;
  // The frames of the column that holds the paragraph's first character.
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(run->PieceTable());
  TdxRichEditView* view = ActiveView();
  TdxDocumentLayout* layout = view ? view->DocumentLayout() : nullptr;
  if (pieceTable == nullptr || layout == nullptr) return result;
  const int32_t start = run->Paragraph()->LogPosition();
  // The position lookup below reads finished pages, so the layout has to have reached the
  // paragraph's start first.
  WaitForLayoutReaches(start);
  std::unique_ptr<TdxDocumentLayoutPosition> position = layout->CreateLayoutPosition(pieceTable, start, -1);
  // The frames are set together or not at all: a lookup that finds no column leaves PlacementInfo
  // as it was created.
  if (position && position->Update(layout->Pages(), TdxLayoutDetailsLevel::Column) && position->Column()) {
    result->PlacementInfo.SetColumnBounds(position->Column()->Bounds());
    result->PlacementInfo.FPageBounds = position->Page()->Bounds();
    result->PlacementInfo.FPageClientBounds = position->Page()->ClientBounds();
  }
  return result;
}

void TdxShowFloatingObjectLayoutOptionsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // Built anew at each run of the command from the current selection; an empty result means no
  // dialog is opened.
  std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters> parameters = CreateParameters();
  // The dialog writes the object itself.
  if (parameters)
    ShowDialogForm(GetControl(),
                   &TdxRichEditFormShowingEvents::OnFloatingInlineObjectLayoutOptionsFormShowing, *parameters,
                   FloatingObjectLayoutFormHandler());
}

// The description is built on the first call and shared afterwards, so the returned reference
// stays valid for later callers.
const TdxCommandClass& TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowFloatingObjectLayoutOptionsFormCommand>(
      TdxRichEditCommandId::ShowFloatingObjectLayoutOptionsForm,
      &sdxRichEditCommandShowFloatingObjectLayoutOptionsFormMenuCaption,
      &sdxRichEditCommandShowFloatingObjectLayoutOptionsFormDescription, u"Rich Edit\\Layout.png");
  return info;
}

// Can be called repeatedly: it first looks for the command's id in the control's table and returns
// if it is there, which keeps the command from being registered twice.
void RegisterFloatingObjectLayoutCommands() {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowFloatingObjectLayoutOptionsForm) return;
  TdxControlCommandRegistry::RegisterCommandTableClass(
      TdxCommandTableKind::Control, TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo());
}

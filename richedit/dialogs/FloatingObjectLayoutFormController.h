#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/String.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/layout/FloatingObjectPositionCalculators.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

class TdxDocumentModel;
class TdxShape;

// The Layout dialog without a window: where a picture or text box stands, how text wraps around
// it, its distances, size, rotation and aspect-ratio lock. OK writes every change in one model
// update (one undo step); an inline picture given a wrapping style or a rotation becomes a
// floating object. Lengths are twips, rotations 1/60000 degree.

struct TdxFloatingInlineObjectLayoutOptionsFormControllerParameters {
  TdxFloatingInlineObjectLayoutOptionsFormControllerParameters(
      IdxRichEditControl* AControl, const TdxFloatingInlineObjectParameters& AObjectParameters);

  IdxRichEditControl* Control;  // not owned
  TdxFloatingInlineObjectParameters FloatingInlineObjectParameters;
  // The anchor run's; none for an inline picture.
  TdxFloatingObjectProperties* FloatingObjectProperties = nullptr;  // not owned
  // The frames the object's references measure from, in layout units; zero without a layout.
  TdxFloatingObjectTargetPlacementInfo PlacementInfo;
  std::optional<int32_t> OriginalWidth;
  std::optional<int32_t> OriginalHeight;
};

// The wrapping presets: the low byte is the wrap type, the high byte the behind-text flag.
constexpr uint16_t MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType AType, bool ABehind) {
  return static_cast<uint16_t>(static_cast<uint16_t>(AType) | (ABehind ? 0x100 : 0));
}
inline constexpr uint16_t FloatingObjectLayoutPresets[6] = {
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::Square, false),
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::Tight, false),
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::Through, false),
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::TopAndBottom, false),
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::None, true),
    MakeFloatingObjectLayoutPreset(TdxFloatingObjectTextWrapType::None, false)};

class TdxFloatingObjectLayoutOptionsFormController : public TdxFormController {
 public:
  explicit TdxFloatingObjectLayoutOptionsFormController(
      const TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters);

  const TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& Parameters() const {
    return FParameters;
  }
  TdxDocumentModel* DocumentModel() const;
  bool IsInlinePicture() const { return FParameters.FloatingObjectProperties == nullptr; }

  void ApplyChanges() override;

  void ApplyPreset(uint16_t APreset);
  // Whether a preset's button shows pressed: its wrap type, and for the two in-front and behind
  // presets (both None) the behind flag.
  bool IsPresetPressed(uint16_t APreset) const;
  void ResetActualHeight();
  void ResetActualWidth();
  void ResetRotation();
  void RecalculateSizeDependingOnHeight(bool ALockAspectRatio, int32_t AHeight);
  void RecalculateSizeDependingOnWidth(bool ALockAspectRatio, int32_t AWidth);
  // Whole degrees from the rotation edit: a turned inline picture floats in front of text at
  // once. True when that switch happened (the form then updates itself as a whole).
  bool SetRotationDegrees(int32_t ADegrees);
  // The absolute references: the object keeps its place on the page; to or from Character (Line
  // vertically) the offset becomes 0. None when there was no offset to keep.
  std::optional<int32_t> ChangeHorizontalAbsoluteReference(TdxRichEditShapeRelativeHorizontalPosition AType);
  std::optional<int32_t> ChangeVerticalAbsoluteReference(TdxRichEditShapeRelativeVerticalPosition AType);
  // The base of a reference in the placement info, layout units.
  int32_t HorizontalBase(TdxRichEditShapeRelativeHorizontalPosition AType) const;
  int32_t VerticalBase(TdxRichEditShapeRelativeVerticalPosition AType) const;

  // The texts of the lists' values; empty for a value without one (None).
  static String GetHorizontalPositionAlignmentText(TdxRichEditShapeHorizontalAlignment AValue);
  static String GetHorizontalPositionTypeText(TdxRichEditShapeRelativeHorizontalPosition AValue);
  static String GetVerticalPositionAlignmentText(TdxRichEditShapeVerticalAlignment AValue);
  static String GetVerticalPositionTypeText(TdxRichEditShapeRelativeVerticalPosition AValue);

  std::optional<TdxRichEditShapeHorizontalAlignment> HorizontalPositionAlignment;
  std::optional<TdxRichEditShapeVerticalAlignment> VerticalPositionAlignment;
  std::optional<TdxRichEditShapeRelativeHorizontalPosition> HorizontalPositionType;
  std::optional<TdxRichEditShapeRelativeVerticalPosition> VerticalPositionType;
  bool IsHorizontalAbsolutePosition = false;
  bool IsVerticalAbsolutePosition = false;
  std::optional<int32_t> OffsetX;
  std::optional<int32_t> OffsetY;
  std::optional<bool> Locked;
  TdxFloatingObjectTextWrapType TextWrapType = TdxFloatingObjectTextWrapType::Inline;
  std::optional<TdxFloatingObjectTextWrapSide> TextWrapSide;
  std::optional<bool> IsBehindDocument;
  std::optional<int32_t> TopDistance;
  std::optional<int32_t> BottomDistance;
  std::optional<int32_t> LeftDistance;
  std::optional<int32_t> RightDistance;
  int32_t ActualHeight = 0;
  int32_t ActualWidth = 0;
  std::optional<int32_t> Rotation;
  bool LockAspectRatio = false;

 private:
  void Load();
  void WriteProperties(TdxFloatingObjectProperties& AProperties, TdxShape& AShape);

  TdxFloatingInlineObjectLayoutOptionsFormControllerParameters FParameters;
};

// How the dialog is shown: the forms library installs its form, tests their doubles. The form
// applies its changes itself and answers whether it closed with OK.
std::function<bool(TdxFloatingInlineObjectLayoutOptionsFormControllerParameters&)>&
FloatingObjectLayoutFormHandler();

// The Layout dialog over AParameters, its form-showing event first. After OK (the form's, or a
// handler's that took the dialog over) ACallback, when given, receives the object parameters of
// AParameters, as the dialog or the handler left them.
void ShowFloatingInlineObjectLayoutOptionsForm(
    TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters,
    const std::function<void(const TdxFloatingInlineObjectParameters&)>& ACallback);

// Layout for the floating object or inline picture at the selection's start.
class TdxShowFloatingObjectLayoutOptionsFormCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
 public:
  enum class TdxObjectType : uint8_t { FloatingObject = 0, InlineObject = 1, None = 2 };
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;
  bool ShowsModalDialog() const override { return true; }
  TdxObjectType ObjectType() const { return FObjectType; }
  // The dialog's parameters for the selected object, its frames taken from the layout; none
  // when nothing of the kind is selected.
  std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters> CreateParameters();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  TdxObjectType SelectedObjectType() const;
  TdxObjectType FObjectType = TdxObjectType::None;
};

void RegisterFloatingObjectLayoutCommands();

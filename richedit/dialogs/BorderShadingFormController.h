#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/BorderInfo.h"

class IdxRichEditControl;
class TdxDocumentModel;
class TdxSelectedCellsCollection;

// The presets of the borders dialog.
enum class TdxSetMode : uint8_t { None = 0, Box = 1, All = 2, Grid = 3, Custom = 4 };
// The six lines the dialog edits, in the order of every six-element set.
enum class TdxTableCellBorderLine : uint8_t {
  Up = 0,
  Down = 1,
  HorizontalIn = 2,
  Left = 3,
  Right = 4,
  VerticalIn = 5
};
// How the preview shows a line.
enum class TdxBorderLineState : uint8_t { Known = 0, Unknown = 1, No = 2 };

inline constexpr int32_t kBorderLineCount = 6;

// A border value that may be missing (the selection disagrees): copied freely.
using TdxOptionalBorder = std::shared_ptr<const TdxBorderInfo>;
TdxOptionalBorder MakeBorder(const TdxBorderInfo& ABorder);
bool IsSameLine(const TdxBorderInfo& A, const TdxBorderInfo& B);

struct TdxBorderShadingFormControllerParameters {
  IdxRichEditControl* Control = nullptr;                      // not owned
  const TdxSelectedCellsCollection* SelectedCells = nullptr;  // not owned
  TdxDocumentModel* DocumentModel = nullptr;                  // not owned
};

// The borders and shading of the selected cells: six lines, each none where the cells disagree,
// and the fill colour; OK applies each line that has a value and the fill colour in one update.
class TdxBorderShadingFormController : public TdxFormController {
 public:
  explicit TdxBorderShadingFormController(const TdxBorderShadingFormControllerParameters& AParameters);

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  IdxRichEditControl* RichEditControl() const { return FControl; }
  const TdxOptionalBorder& BorderLine(TdxTableCellBorderLine ALine) const {
    return FLines[static_cast<size_t>(ALine)];
  }
  void SetBorderLine(TdxTableCellBorderLine ALine, TdxOptionalBorder ABorder) {
    FLines[static_cast<size_t>(ALine)] = std::move(ABorder);
  }
  bool BorderLineHorizontalInVisible() const { return FHorizontalInVisible; }
  bool BorderLineVerticalInVisible() const { return FVerticalInVisible; }
  std::optional<TdxAlphaColor> FillColor;

  // The preset the six lines show.
  TdxSetMode SetModeButton() const;
  TdxAlphaColor GetActiveColor() const { return FillColor.value_or(TdxAlphaColor(0)); }
  // The first line with a style, else the table border repository's current item.
  TdxOptionalBorder GetInitialBorder() const;
  int32_t GridWidth() const { return FGridWidth; }

  void ApplyChanges() override;

 private:
  IdxRichEditControl* FControl;              // not owned
  const TdxSelectedCellsCollection* FCells;  // not owned
  TdxDocumentModel* FDocumentModel;          // not owned
  std::array<TdxOptionalBorder, kBorderLineCount> FLines;
  bool FHorizontalInVisible = false;
  bool FVerticalInVisible = false;
  int32_t FGridWidth = 15;
};

// The side buttons, presets and current border of the dialog without a window: which buttons are
// down, what each line holds and how the preview shows it.
class TdxBorderShadingUserControlHelper {
 public:
  TdxBorderShadingUserControlHelper();

  const TdxOptionalBorder& BorderLine(TdxTableCellBorderLine ALine) const {
    return FLines[static_cast<size_t>(ALine)];
  }
  // A line from the controller: none is mixed (button up, Unknown), style None is off.
  void SetBorderLine(TdxTableCellBorderLine ALine, const TdxOptionalBorder& ABorder);
  TdxBorderLineState LineState(TdxTableCellBorderLine ALine) const {
    return FStates[static_cast<size_t>(ALine)];
  }
  bool ButtonDown(TdxTableCellBorderLine ALine) const { return FButtons[static_cast<size_t>(ALine)]; }
  // Changes a side button and, when its state changed, runs its click.
  void SetButtonDown(TdxTableCellBorderLine ALine, bool ADown);
  // A click on a side button as the user makes it: the button toggles.
  void ToggleButton(TdxTableCellBorderLine ALine) { SetButtonDown(ALine, !ButtonDown(ALine)); }

  bool BorderLineHorizontalInVisible() const { return FHorizontalInVisible; }
  void SetBorderLineHorizontalInVisible(bool AValue);
  bool BorderLineVerticalInVisible() const { return FVerticalInVisible; }
  void SetBorderLineVerticalInVisible(bool AValue);

  const TdxBorderInfo& CurrentBorderInfo() const { return FCurrent; }
  // Outside Custom the preset is applied again, so its lines follow the new border.
  void SetCurrentBorderInfo(const TdxBorderInfo& ABorder);
  TdxSetMode Mode() const { return FMode; }
  // The mode alone, as the dialog starts on the preset its lines show: no button changes.
  void SetCurrentMode(TdxSetMode AMode) { FMode = AMode; }
  // Presses and releases the side buttons of a mode; each button that changes sets its line.
  void SetMode(TdxSetMode AMode);
  // A preset button pressed: the sequence of modes that sets every line again.
  void ApplyPreset(TdxSetMode AMode);
  void SetGridWidth(int32_t AValue) { FGridWidth = AValue; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }

  // A line the user set (by a side button or a preset).
  std::function<void(TdxTableCellBorderLine)> OnBorderLineChanged;
  // Anything the preview shows changed.
  std::function<void()> OnChange;

 private:
  void ButtonClicked(TdxTableCellBorderLine ALine);
  bool IsInner(TdxTableCellBorderLine ALine) const;
  bool IsVisible(TdxTableCellBorderLine ALine) const;
  void Changed() {
    if (OnChange) OnChange();
  }

  std::array<TdxOptionalBorder, kBorderLineCount> FLines;
  std::array<bool, kBorderLineCount> FButtons{};
  std::array<TdxBorderLineState, kBorderLineCount> FStates{};
  TdxBorderInfo FCurrent;
  TdxBorderInfo FInactive;
  TdxSetMode FMode = TdxSetMode::Custom;
  int32_t FUpdateCount = 0;
  bool FHorizontalInVisible = true;
  bool FVerticalInVisible = true;
  int32_t FGridWidth = 15;
};

// The widths the width combo offers, in points.
inline constexpr double kBorderWidthPoints[] = {0.25, 0.5, 0.75, 1, 1.5, 2.25, 3, 4.5, 6};
// The styles the style list offers, in the repository's order (None and the raised and sunk styles
// left out).
std::vector<TdxBorderLineStyle> BorderShadingLineStyles(const TdxDocumentModel& ADocumentModel);

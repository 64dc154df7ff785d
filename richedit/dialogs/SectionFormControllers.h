#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/ColumnsInfoUI.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

class IdxRichEditControl;

// The page setup, columns and line numbering dialogs without a window. Each edits a copy of the
// caller's record and writes it back in ApplyChanges; the show-form commands apply the record
// to the sections in one undo step.

enum class TdxPageSetupFormInitialTabPage : uint8_t { Margins = 0, Paper = 1, Layout = 2 };

// One section's page as it stands, so that the margins are checked against each section's own
// size when the dialog leaves the size alone.
struct TdxSectionPageGeometry {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;
  bool Landscape = false;
};

struct TdxPageSetupFormControllerParameters {
  IdxRichEditControl* Control = nullptr;      // not owned
  TdxPageSetupInfo* PageSetupInfo = nullptr;  // the caller's, not owned
  TdxPageSetupFormInitialTabPage InitialTabPage = TdxPageSetupFormInitialTabPage::Margins;
  // The sections each scope reaches; empty lists check the dialog's own values alone.
  std::vector<TdxSectionPageGeometry> DocumentSections;
  std::vector<TdxSectionPageGeometry> SelectedSections;
};

// Every paper kind from Letter to the last, without Custom and the two reserved values (116).
const std::vector<TdxRichEditPaperKind>& FullPaperKindList();

class TdxPageSetupFormController : public TdxFormController {
 public:
  explicit TdxPageSetupFormController(TdxPageSetupFormControllerParameters& AParameters);

  // The working copy; setters of PaperKind and Landscape do more than store.
  TdxPageSetupInfo& Info() { return FInfo; }
  const TdxPageSetupInfo& Info() const { return FInfo; }
  TdxPageSetupFormInitialTabPage InitialTabPage() const { return FParameters.InitialTabPage; }
  int32_t CustomWidth() const { return FCustomWidth; }
  int32_t CustomHeight() const { return FCustomHeight; }
  void SetCustomWidth(int32_t AValue) { FCustomWidth = AValue; }
  void SetCustomHeight(int32_t AValue) { FCustomHeight = AValue; }

  void SetPaperKind(std::optional<TdxRichEditPaperKind> AValue);
  void SetLandscape(std::optional<bool> AValue);
  // A typed width or height: the remembered custom size follows, and the kind that fits.
  void SetPaperWidth(int32_t AValue);
  void SetPaperHeight(int32_t AValue);
  void ChangeOrientation();
  void UpdatePaperKind();
  TdxPaperSize CalculateCustomSize() const;

  // The margins of every section the chosen scope reaches, as they would be after OK, fit its
  // page: top and bottom by their absolute values within the height, left and right within the
  // width. A section keeps its own size where the dialog has none.
  bool IsTopBottomMarginsValid() const;
  bool IsLeftRightMarginsValid() const;
  // The message of the first failing check; none when both pass.
  std::optional<String> ValidateMargins() const;

  void ApplyChanges() override;

 private:
  // The pages the checks look at: each section of the scope with the dialog's values applied.
  std::vector<TdxSectionPageGeometry> PagesAfterChanges() const;

  TdxPageSetupFormControllerParameters& FParameters;
  TdxPageSetupInfo FInfo;
  int32_t FCustomWidth = 0;
  int32_t FCustomHeight = 0;
};

struct TdxColumnsSetupFormControllerParameters {
  IdxRichEditControl* Control = nullptr;    // not owned
  TdxColumnsInfoUI* ColumnsInfo = nullptr;  // the caller's, not owned
};

// What one row of the width-and-spacing grid lets the user change.
struct TdxColumnRowPermissions {
  bool AllowWidth = false;
  bool AllowSpacing = false;
  bool operator==(const TdxColumnRowPermissions&) const = default;
};

class TdxColumnsSetupFormController : public TdxFormController {
 public:
  explicit TdxColumnsSetupFormController(TdxColumnsSetupFormControllerParameters& AParameters);

  TdxColumnsInfoUI& Info() { return *FInfo; }
  const TdxColumnsInfoUI& Info() const { return *FInfo; }

  void ChangeColumnCount(int32_t ACount);
  // The count typed in the dialog: a first column left without spacing by a single-column page
  // gets the usual 1800 first, so that the new columns are spaced.
  void ColumnCountChanged(int32_t ACount);
  void SetEqualColumnWidth(bool AValue);
  void ApplyPreset(const TdxColumnsInfoPreset& APreset);
  // A row's typed width or spacing, and the recalculation it starts.
  void SetColumnWidth(int32_t AIndex, int32_t AValue);
  void SetColumnSpacing(int32_t AIndex, int32_t AValue);
  // Per row: with equal widths only the first row is editable; the last spacing never is;
  // nothing is while the sections disagree on the count or on equal widths.
  std::vector<TdxColumnRowPermissions> RowPermissions() const;

  void ApplyChanges() override;

 private:
  TdxColumnsSetupFormControllerParameters& FParameters;
  std::unique_ptr<TdxColumnsInfoUI> FInfo;
};

// The five presets of the columns dialog, in button order: one, two, three, left, right.
const std::vector<std::unique_ptr<TdxColumnsInfoPreset>>& ColumnsInfoPresets();

struct TdxLineNumberingFormControllerParameters {
  IdxRichEditControl* Control = nullptr;              // not owned
  TdxLineNumberingInfo* LineNumberingInfo = nullptr;  // the caller's, not owned
};

class TdxLineNumberingFormController : public TdxFormController {
 public:
  static constexpr int32_t MinStartingLineNumber = 1;
  static constexpr int32_t MaxStartingLineNumber = 32767;
  static constexpr int32_t MinStep = 1;
  static constexpr int32_t MaxStep = 100;

  explicit TdxLineNumberingFormController(TdxLineNumberingFormControllerParameters& AParameters);

  TdxLineNumberingInfo& Info() { return FInfo; }
  const TdxLineNumberingInfo& Info() const { return FInfo; }

  // The form's choices: Step is the count when numbering is on and 0 otherwise; a restart index
  // outside 0 to 2 counts as each page; no distance means the automatic one (0).
  void StoreForm(bool AAddLineNumbering, int32_t ACountBy, int32_t ARestartIndex, int32_t AStartAt,
                 std::optional<int32_t> ADistance);

  void ApplyChanges() override;

 private:
  TdxLineNumberingFormControllerParameters& FParameters;
  TdxLineNumberingInfo FInfo;
};

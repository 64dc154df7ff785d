#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"

class TdxField;
class TdxPieceTable;
class TdxTocField;

// The table of contents dialog without a window: four settings, each one switch of the field's
// code. OK rewrites only the switches whose setting changed, so an unchanged OK keeps the code,
// and updates the field.
struct TdxTOCFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxField* TocField = nullptr;           // not owned
};

// One line of the dialog's preview.
struct TdxTocPreviewEntry {
  String Text;  // "Heading1", "Heading2" …
  int32_t Level = 1;
  std::optional<int32_t> PageNumber;
  bool RightAligned = false;
};

class TdxTableOfContentsFormController : public TdxFormController {
 public:
  explicit TdxTableOfContentsFormController(const TdxTOCFormControllerParameters& AParameters);
  ~TdxTableOfContentsFormController() override;

  bool ShowPageNumbers = true;
  bool RightAlignPageNumbers = true;
  bool UseHyperlinks = false;
  int32_t ShowLevels = 9;

  std::vector<TdxTocPreviewEntry> PreviewEntries() const;
  // Text a switch's argument is written as: quoted when it holds a blank, a backslash or a
  // quote, those escaped inside.
  static String GetEscapedArgument(const String& AText, bool ATrim = true);

  // One model update (one undo step); nothing when no setting changed.
  void ApplyChanges() override;

 private:
  TdxTOCFormControllerParameters FParameters;
  TdxPieceTable* FPieceTable = nullptr;
  std::unique_ptr<TdxTocField> FParsedInfo;
  bool FReadShowPageNumbers = true;
  bool FReadRightAlignPageNumbers = true;
  bool FReadUseHyperlinks = false;
  int32_t FReadShowLevels = 9;
};

// The TOC field that holds the selection's start in the active piece table; none outside one.
TdxField* FindTocFieldAtSelection(IdxRichEditControl* AControl);

// How the dialog is shown: the forms library installs its form, tests their doubles. The form
// applies its result itself.
std::function<void(TdxTOCFormControllerParameters&)>& TableOfContentsFormHandler();

// Edit Table of Contents: visible when the selection lies in a table of contents.
class TdxShowTOCFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

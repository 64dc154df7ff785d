#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableStyle.h"

class TdxDocumentModel;
class TdxTable;

// The table style dialog ("Modify Style") without a window. Every edit goes to a copy of the
// style in the preview's own document; OK writes the copy back onto the document's style (name,
// parent, properties and parts) in one model update, one undo step.

struct TdxTableStyleFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  // The style the dialog opens on, a style of the control's document; a handler that takes the
  // dialog over may point it at a style of its own, stored on OK (StoreTableStyle). Not owned.
  TdxTableStyle* TableSourceStyle = nullptr;
  bool CurrentStyleEnabled = true;
};

// The borders one border action of the dialog works on.
enum class TdxTableStyleBorders : uint8_t {
  All,
  None,  // always removes all six
  Outside,
  Inside,
  Top,
  Bottom,
  Left,
  Right,
  InsideHorizontal,
  InsideVertical
};

class TdxTableStyleFormController : public TdxFormController {
 public:
  // The preview model receives copies of AModel's live table styles (its own tables and table
  // styles dropped first); both models outlive the controller.
  TdxTableStyleFormController(TdxDocumentModel& AModel, TdxTableStyle& ASourceStyle,
                              TdxDocumentModel& APreviewModel);

  void ApplyChanges() override;

  TdxDocumentModel& Model() const { return FModel; }
  TdxDocumentModel& PreviewModel() const { return FPreviewModel; }
  TdxTableStyle& SourceStyle() const { return FSourceStyle; }
  TdxTableStyle& IntermediateTableStyle() const { return *FEditedTableStyle; }
  int32_t StyleIndex() const { return FEditedTableStyleIndex; }

  // The part the formatting controls edit; choosing one creates nothing.
  TdxConditionType ConditionalStyleType() const { return FConditionalStyleType; }
  void SetConditionalStyleType(TdxConditionType AValue) { FConditionalStyleType = AValue; }
  TdxTableConditionalStyle* CurrentConditionalStyle() const;

  // The copy's stored name, what the document and its files keep.
  String StyleName() const { return FEditedTableStyle->StyleName(); }
  void SetStyleName(const String& AValue);
  // The name field's text and back, as the style dialog's (ShownStyleNameInField): "Normal
  // Table" shows as "Обычная таблица" in Russian and keeps its name while the text stays so.
  String ShownStyleName() const;
  void SetShownStyleName(const String& AText);
  // The parent as the document's style of that name; none is "(underlying properties)".
  TdxTableStyle* Parent() const;
  void SetParent(const TdxTableStyle* ADocumentStyle);
  // The document's table styles the current-style list offers: all live ones but the default.
  std::vector<TdxTableStyle*> CurrentStyles() const;
  // The document's table styles that may be the edited style's parent.
  std::vector<TdxTableStyle*> ParentCandidates() const;

  // The 25 texts of the preview table, row by row.
  static std::array<String, 25> PreviewTexts();
  // The preview's 5 x 5 table in the edited style, made at the end of the preview document when
  // it has none; AOuterWidth in model units (0: the insertion decides).
  TdxTable* FillPreviewTable(int32_t AOuterWidth);
  // Makes the preview table show the current part (its table look gains the part's rows and
  // columns; the look only grows).
  void ShowCurrentPartInPreview();
  TdxTable* PreviewTable() const;

  // The current part, created in the edited style on the first change made to it.
  void AddStyle();
  void ChangeFontBold(bool AValue);
  void ChangeFontItalic(bool AValue);
  void ChangeFontUnderlineType(TdxRichEditUnderlineType AValue);
  void ChangeFontName(const String& AValue);
  void ChangeForeColor(TdxAlphaColor AValue);
  void ChangeDoubleFontSize(int32_t AValue);
  void ChangeBackgroundColor(TdxAlphaColor AValue);
  void ChangeAlignment(TdxVerticalAlignment AVertical, TdxRichEditParagraphAlignment AParagraph);

  // What the formatting controls show: the current part's values merged with its parents' and
  // the document defaults (the style's own for a part it does not have).
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties() const;
  // The border the line controls start from: the current part's left border, a missing style
  // shown as Single and a missing width as half a point.
  void GetCurrentLineBorder(TdxBorderInfo& AResult) const;

  // A border action with ABorder: when every border it governs already looks like ABorder they
  // are removed, else each takes ABorder's style, width and colour. Whole table acts on the
  // style's table borders, any other part on its cell borders. None always removes the six.
  void ToggleBorders(TdxTableStyleBorders ABorders, const TdxBorderInfo& ABorder);
  bool AreBordersApplied(TdxTableStyleBorders ABorders, const TdxBorderInfo& ABorder) const;

  // The font and paragraph dialogs' results taken into the current part, value by value.
  void CopyCharacterPropertiesFromMerged(const TdxMergedCharacterProperties& AResult);
  void CopyParagraphPropertiesFromMerged(const TdxMergedParagraphProperties& AResult);
  std::unique_ptr<TdxTabFormattingInfo> GetTabInfo() const;
  void SetTabs(const TdxTabFormattingInfo& ATabs);

  // OK's name check: the style's own name, any name for a deleted style, else a name no table
  // style of the document has.
  bool IsValidName(const String& AName) const;
  // Whether anything was edited; OK writes nothing otherwise.
  bool Modified() const { return FModified; }

 private:
  TdxCharacterProperties& CurrentCharacterProperties();
  TdxParagraphProperties& CurrentParagraphProperties();
  TdxTableCellProperties& CurrentTableCellProperties();
  std::vector<TdxBorderBase*> GovernedBorders(TdxTableStyleBorders ABorders) const;

  TdxDocumentModel& FModel;
  TdxTableStyle& FSourceStyle;
  TdxDocumentModel& FPreviewModel;
  TdxTableStyle* FEditedTableStyle = nullptr;  // owned by the preview model
  int32_t FEditedTableStyleIndex = -1;
  TdxConditionType FConditionalStyleType = TdxConditionType::WholeTable;
  bool FModified = false;
};

// The table style the dialog opens on for the selection: the style every table of the selection
// has, else none (no table, tables of different styles, or the default style).
TdxTableStyle* FindTableStyleToEdit(TdxDocumentModel& AModel);

// Stores AStyle in AModel in one model update and one undo step: the live table style of its
// name takes its properties and parts, or, with none of that name, a copy of it is added. The
// document's own style of that name is left as it is.
void StoreTableStyle(TdxDocumentModel& AModel, TdxTableStyle& AStyle);

// How the dialog is shown: the forms library installs its form, tests their doubles. The form
// writes the style itself on OK.
struct TdxTableStyleDialogHandlers {
  std::function<void(TdxTableStyleFormControllerParameters&)> TableStyle;
};
TdxTableStyleDialogHandlers& TableStyleDialogHandlers();

// "Modify Style..." for table styles: Style when set, else the style of the selection's tables.
class TdxShowTableStyleFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }
  TdxTableStyle* Style() const { return FStyle; }
  void SetStyle(TdxTableStyle* AValue) { FStyle = AValue; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  TdxTableStyle* FStyle = nullptr;  // not owned
};

#pragma once

#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphProperties.h"

// The paragraph dialog's copy of the selected paragraphs' formatting, in model units; a value is
// present only where all paragraphs agree. ApplyChanges rewrites the caller's merged properties so
// that exactly the changed properties carry their use bits.
class TdxParagraphFormController : public TdxFormController {
 public:
  // ASource stays the caller's and must outlive the controller.
  TdxParagraphFormController(TdxMergedParagraphProperties& ASource, bool ACanEditTabs);

  void ApplyChanges() override;

  TdxMergedParagraphProperties& SourceProperties() const { return FSource; }
  bool CanEditTabs() const { return FCanEditTabs; }

  TdxNullableValue<TdxRichEditParagraphAlignment> Alignment;
  TdxNullableValue<int32_t> FirstLineIndent;
  TdxNullableValue<TdxRichEditParagraphFirstLineIndent> FirstLineIndentType;
  TdxNullableValue<int32_t> LeftIndent;
  TdxNullableValue<int32_t> RightIndent;
  TdxNullableValue<int32_t> SpacingAfter;
  TdxNullableValue<int32_t> SpacingBefore;
  TdxNullableValue<float> LineSpacing;
  TdxNullableValue<TdxRichEditParagraphLineSpacing> LineSpacingType;
  TdxNullableValue<bool> SuppressHyphenation;
  TdxNullableValue<bool> SuppressLineNumbers;
  TdxNullableValue<int32_t> OutlineLevel;
  TdxNullableValue<bool> KeepLinesTogether;
  TdxNullableValue<bool> PageBreakBefore;
  TdxNullableValue<bool> ContextualSpacing;

 private:
  void ApplyFirstLineIndent();
  void ApplyLineSpacing();

  TdxMergedParagraphProperties& FSource;  // not owned
  bool FCanEditTabs;
};

// What the indent boxes show and how they read back: the model's left indent includes a hanging
// amount, while the dialog's Left box shows where the first line starts.
struct TdxParagraphIndentView {
  TdxNullableValue<int32_t> Left;
  TdxNullableValue<int32_t> By;
};
TdxParagraphIndentView ParagraphIndentView(const TdxParagraphFormController& AController);
// Reads the boxes back into the controller (ALeft, ABy in model units, none when empty).
void ReadParagraphIndents(TdxParagraphFormController& AController, TdxNullableValue<int32_t> ALeft,
                          TdxNullableValue<int32_t> ARight,
                          TdxNullableValue<TdxRichEditParagraphFirstLineIndent> AType,
                          TdxNullableValue<int32_t> ABy);
// Reads the line spacing back: a Multiple of 1, 1.5 or 2 is saved as Single, 1.5 lines or Double,
// and the fixed kinds carry no value.
void ReadParagraphLineSpacing(TdxParagraphFormController& AController,
                              TdxNullableValue<TdxRichEditParagraphLineSpacing> AType,
                              TdxNullableValue<float> AValue);

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxCharacterStyle;
class TdxDocumentModel;
class TdxParagraphStyle;
class TdxStyleBase;
class TdxStyleCollectionBase;

// The style editing dialog's work: every edit goes to a copy of the style in a scratch document
// (the preview's), and OK copies that style back onto the document's in one model update, its
// parent and following-paragraph style included.
class TdxEditStyleFormController : public TdxFormController {
 public:
  // ASourceStyle is a paragraph style (AIsParagraphStyle) or a character style of AModel; the
  // scratch model receives copies of AModel's styles. Both models outlive the controller.
  TdxEditStyleFormController(TdxDocumentModel& AModel, TdxStyleBase& ASourceStyle, bool AIsParagraphStyle,
                             int32_t AParagraphIndex, TdxDocumentModel& AIntermediateModel);

  void ApplyChanges() override;

  bool IsParagraphStyle() const { return FIsParagraphStyle; }
  TdxDocumentModel& Model() const { return FModel; }
  TdxDocumentModel& IntermediateModel() const { return FIntermediateModel; }
  TdxStyleBase& SourceStyle() const { return FSourceStyle; }
  TdxParagraphStyle* IntermediateParagraphStyle() const { return FIntermediateParagraphStyle; }
  TdxCharacterStyle* IntermediateCharacterStyle() const { return FIntermediateCharacterStyle; }
  TdxStyleBase& IntermediateStyle() const;
  int32_t ParagraphIndex() const { return FParagraphIndex; }

  // The copy's stored name, what the document and its files keep.
  String StyleName() const;
  void SetStyleName(const String& AValue);
  // The name field's text: the style's shown name (a built-in style's in the user's language)
  // while its name is unchanged, else the name as typed. Setting it stores the style's own name
  // again when the text is that shown name, else the text.
  String ShownStyleName() const;
  void SetShownStyleName(const String& AText);
  // The parent by the document's style of that name; none is "(underlying properties)".
  TdxStyleBase* Parent() const;
  void SetParent(const TdxStyleBase* ADocumentStyle);
  // The following-paragraph style (paragraph styles only), by the document's style.
  TdxParagraphStyle* NextStyle() const;
  void SetNextStyle(const TdxParagraphStyle* ADocumentStyle);
  // The styles the parent list offers: of the edited kind, not deleted, not the style itself nor
  // one based on it.
  std::vector<TdxStyleBase*> ParentCandidates() const;
  // The styles the following-paragraph list offers: every live paragraph style, the edited one
  // included (none for a character style).
  std::vector<TdxParagraphStyle*> NextStyleCandidates() const;

  // The text of the preview's sample paragraph: the source paragraph without its mark, at most
  // 255 characters; "Sample Text " 21 times when it holds nothing.
  String SampleText() const;

  // The formatting bar's spacing and indent steps (6 pt, 1.27 cm), on the style's own values.
  void IncreaseSpacing();
  void DecreaseSpacing();
  void IncreaseIndent();
  void DecreaseIndent();

  // The style's character properties as the text shows them (own over inherited over defaults).
  std::unique_ptr<TdxMergedCharacterProperties> GetIntermediateMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetIntermediateMergedParagraphProperties() const;
  // The font dialog's result: each changed property is stored as the style's own value, unless it
  // equals the parent's, which leaves it inherited.
  void CopyCharacterPropertiesFromMerged(const TdxMergedCharacterProperties& AResult);
  // The paragraph dialog's result: each changed property is stored as the style's own value.
  void CopyParagraphPropertiesFromMerged(const TdxMergedParagraphProperties& AResult);
  std::unique_ptr<TdxTabFormattingInfo> GetTabs() const;
  void SetTabs(const TdxTabFormattingInfo& ATabs);

  // The name check of OK: the style's own stored name, any name when the style is deleted, else
  // a name no style of the kind has (deleted ones included; letter case counts).
  static bool IsValidStyleName(const String& AName, const TdxStyleBase& ASourceStyle,
                               const TdxStyleCollectionBase& AStyles);
  bool CanUseStyleName(const String& AName) const;
  String MakeUniqueStyleName(const String& AName) const;

 private:
  // The scratch copy of a document's style and back; the edited style maps to its copy whatever
  // name it has been given.
  TdxStyleBase* ScratchStyleOf(const TdxStyleBase* ADocumentStyle) const;
  TdxStyleBase* DocumentStyleOf(const TdxStyleBase* AScratchStyle) const;
  TdxCharacterProperties& OwnCharacterProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> ParentCharacterProperties() const;
  const TdxStyleCollectionBase& DocumentStylesOfKind() const;

  TdxDocumentModel& FModel;
  TdxStyleBase& FSourceStyle;
  bool FIsParagraphStyle;
  int32_t FParagraphIndex;
  TdxDocumentModel& FIntermediateModel;
  TdxParagraphStyle* FIntermediateParagraphStyle = nullptr;  // owned by the scratch model
  TdxCharacterStyle* FIntermediateCharacterStyle = nullptr;  // owned by the scratch model
};

// What a style dialog's list shows for AStyles, in order: each style's shown name (a built-in
// style's in the user's language, any other's own). Where two entries would read alike (a user's
// style named as a built-in one is shown), each translated one adds its stored name in brackets.
std::vector<String> StyleListCaptions(const std::vector<const TdxStyleBase*>& AStyles);
template <typename TStyle>
std::vector<String> StyleListCaptions(const std::vector<TStyle*>& AStyles) {
  return StyleListCaptions(std::vector<const TdxStyleBase*>(AStyles.begin(), AStyles.end()));
}

// A style dialog's name field over ASource: the text it shows while the edited copy is called
// AEditedName, and the stored name its text AText gives (ASource's own name when AText is how
// ASource is shown: leaving "Обычный" as it stands keeps "Normal").
String ShownStyleNameInField(const TdxStyleBase& ASource, const String& AEditedName);
String StoredStyleNameFromField(const TdxStyleBase& ASource, const String& AText);

// The style the style dialog opens on for the selection: none when its runs lie in paragraphs of
// different styles; the paragraph style when the runs differ in character style or one has the
// default one; else the first run's character style. The paragraph is the first run's.
struct TdxStyleToEdit {
  TdxStyleBase* Style = nullptr;
  bool IsParagraphStyle = false;
  int32_t ParagraphIndex = -1;
};
TdxStyleToEdit FindStyleToEdit(TdxDocumentModel& AModel);

// What the style dialog's form-showing event carries: the document's style it opens on and the
// paragraph its preview shows. The dialog writes the style itself.
struct TdxEditStyleFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxStyleToEdit Target;
};

// How the show-form command below reaches the style dialog: the toolkit's half fills it in (no
// dialog is shown while it is empty).
struct TdxEditStyleDialogHandlers {
  std::function<void(TdxEditStyleFormControllerParameters&)> EditStyle;
};
TdxEditStyleDialogHandlers& EditStyleDialogHandlers();

// "Modify Style..." for the paragraph or character style of the selection: the style dialog
// writes the style itself.
class TdxShowEditStyleFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// The font dialog's result taken into a style's own character properties: each value the result
// uses that differs from what the style shows (ANow) becomes the style's own, unless it equals
// the inherited value (AInherited, when given), which leaves it inherited.
void CopyChangedCharacterProperties(TdxCharacterProperties& AOwn, const TdxMergedCharacterProperties& ANow,
                                    const TdxMergedCharacterProperties* AInherited,
                                    const TdxMergedCharacterProperties& AResult);
// The paragraph dialog's result: each value it uses that differs from ANow becomes the own one.
void CopyChangedParagraphProperties(TdxParagraphProperties& AOwn, const TdxMergedParagraphProperties& ANow,
                                    const TdxMergedParagraphProperties& AResult);

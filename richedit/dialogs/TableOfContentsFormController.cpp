/*
 * Turns the switches of a table of contents field into four dialog settings, and the settings
 * changed there back into edits of the field's code. The constructor parses the field and keeps
 * each setting twice, once for editing and once as read; ApplyChanges compares the two, collects
 * text edits and carries them out in one model update before it updates the field. The edits use
 * document intervals from the constructor's parse, so the field's code must not change between
 * construction and ApplyChanges. The command at the end looks for the field at the selection's
 * start and hands it to the installed form handler.
 */
#include "richedit/dialogs/TableOfContentsFormController.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/TocField.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// One rewritten stretch of the code, or (a null interval) a switch appended at the code's end.
struct TCodeEdit {
  TdxDocumentLogInterval Interval;
  String Text;
};

}  // namespace

TdxTableOfContentsFormController::TdxTableOfContentsFormController(
    const TdxTOCFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  TdxDocumentModel* model = AParameters.Control ? AParameters.Control->DocumentModel() : nullptr;
  // Without a model or a field FParsedInfo stays null: the settings keep their defaults and
  // ApplyChanges returns at once.
  if (model == nullptr || AParameters.TocField == nullptr) return;
  FPieceTable = static_cast<TdxPieceTable*>(model->ActivePieceTable());
  std::unique_ptr<TdxCalculatedFieldBase> parsed =
      TdxFieldCalculatorService::ParseField(*FPieceTable, *AParameters.TocField);
  // Ownership moves to FParsedInfo only when the cast succeeds; a field of another kind is
  // destroyed with parsed and leaves the controller without a field to edit.
  if (auto* toc = dynamic_cast<TdxTocField*>(parsed.get())) {
    parsed.release();
    FParsedInfo.reset(toc);
  }
  if (!FParsedInfo) return;
  const TdxTocGeneratorOptions& options = FParsedInfo->Options();
  UseHyperlinks = options.CreateHyperlinks();
  // One level without a page number is enough to read the setting as off.
  ShowPageNumbers = options.NoPageNumberLevels().empty();
  // A missing or an empty separator both mean right alignment; other text in it, even a single
  // blank, reads as off.
  RightAlignPageNumbers = !options.PageNumberSeparator() || options.PageNumberSeparator()->empty();
  // This is a count of levels, not the highest one: levels 2 to 4 read as 3, and a change to 4
  // writes the range 1-4.
  ShowLevels = static_cast<int32_t>(options.HeaderLevels().size());
  FReadShowPageNumbers = ShowPageNumbers;
  FReadRightAlignPageNumbers = RightAlignPageNumbers;
  FReadUseHyperlinks = UseHyperlinks;
  FReadShowLevels = ShowLevels;
}

TdxTableOfContentsFormController::~TdxTableOfContentsFormController() = default;

std::vector<TdxTocPreviewEntry> TdxTableOfContentsFormController::PreviewEntries() const {
  std::vector<TdxTocPreviewEntry> result;
  const String heading = platform::GetResourceString(sdxRichEditTableOfContentsListParagraphContent);
  for (int32_t i = 1; i <= ShowLevels; ++i) {
    TdxTocPreviewEntry entry;
    entry.Text = heading + platform::IntToStr(i);
    entry.Level = i;
    // Sample numbers, not real pages: levels 1, 2 and 3 show 1, 3 and 5.
    if (ShowPageNumbers) entry.PageNumber = 2 * i - 1;
    entry.RightAligned = ShowPageNumbers && RightAlignPageNumbers;
    result.push_back(entry);
  }
  return result;
}

// Plain text comes back without quotes, so 1-3 stays 1-3, while a"b becomes "a\"b". A lone blank
// is trimmed to nothing by default and becomes a quoted blank only with ATrim false.
String TdxTableOfContentsFormController::GetEscapedArgument(const String& AText, bool ATrim) {
  if (AText.empty()) return String();
  const String text = ATrim ? platform::Trim(AText) : AText;
  if (text.find_first_of(u" \\\"") == String::npos) return text;
  String result = u"\"";
  for (const Char c : text) {
    if (c == u'\\' || c == u'"') result.push_back(u'\\');
    result.push_back(c);
  }
  return result + u"\"";
}

void TdxTableOfContentsFormController::ApplyChanges() {
  if (!FParsedInfo || FPieceTable == nullptr) return;
  const TdxInstructionCollection& code = FParsedInfo->Switches();
  std::vector<TCodeEdit> edits;
  // A switch set to an argument: its argument rewritten when it has one, appended when absent.
  const auto setSwitch = [&](const String& AName, const String& AArgument, bool ATrim) {
    const String argument = GetEscapedArgument(AArgument, ATrim);
    if (code.GetBool(AName)) {
      const TdxDocumentLogInterval interval = code.GetSwitchArgumentDocumentInterval(AName, true);
      if (!interval.IsNull() && interval.IsValid()) edits.push_back({interval, argument});
      return;
    }
    // The null interval marks the edit as an append; the text is the bare switch, as \h, or the
    // switch with its argument, as \o 1-4.
    edits.push_back(
        {TdxDocumentLogInterval{}, argument.empty() ? u"\\" + AName : u"\\" + AName + u" " + argument});
  };
  const auto removeSwitch = [&](const String& AName) {
    if (!code.GetBool(AName)) return;
    TdxDocumentLogInterval interval = code.GetSwitchDocumentInterval(AName);
    const TdxDocumentLogInterval argument = code.GetSwitchArgumentDocumentInterval(AName, true);
    // The stretch grows to take in the argument and the blank before it. A switch at 10 with a
    // three-character argument at 13 gives 13 + 3 - 10 = 6 characters.
    if (!argument.IsNull() && argument.IsValid())
      interval.Length = argument.Start + argument.Length - interval.Start;
    edits.push_back({interval, String()});
  };
  // Only what the user changed is rewritten.
  if (ShowPageNumbers != FReadShowPageNumbers) {
    // The switch n suppresses page numbers, so turning them on removes it and turning them off
    // adds it.
    if (ShowPageNumbers)
      removeSwitch(u"n");
    else
      setSwitch(u"n", String(), true);
  }
  // Alignment is turned off by a separator of one blank, passed untrimmed; trimmed, it would be
  // empty, which the constructor reads as right-aligned.
  if (RightAlignPageNumbers != FReadRightAlignPageNumbers) {
    if (RightAlignPageNumbers)
      removeSwitch(u"p");
    else
      setSwitch(u"p", u" ", false);
  }
  if (UseHyperlinks != FReadUseHyperlinks) {
    if (UseHyperlinks)
      setSwitch(u"h", String(), true);
    else
      removeSwitch(u"h");
  }
  if (ShowLevels != FReadShowLevels) {
    // Nine levels are written by having no o switch, other counts as a range from 1: 4 gives 1-4,
    // and 0 is raised to 1-1.
    if (ShowLevels == 9)
      removeSwitch(u"o");
    else
      setSwitch(u"o", u"1-" + platform::IntToStr(std::max(ShowLevels, 1)), true);
  }
  if (edits.empty()) return;
  TdxField* field = FParameters.TocField;
  TdxDocumentModel* model = static_cast<TdxDocumentModel*>(FPieceTable->DocumentModel());
  // Computed anew at each call, because every insertion or deletion in the code moves its end.
  const auto codeEnd = [&] { return FPieceTable->GetRunLogPosition(field->Code().End()); };
  // Where there is no text the answer is 0, which never matches a blank.
  const auto charAt = [&](int32_t APosition) {
    const String text = FPieceTable->GetPlainText(APosition, 1);
    return text.empty() ? Char(0) : text[0];
  };
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        // Appended switches first, each after one blank; they leave the earlier intervals alone.
        for (const TCodeEdit& edit : edits) {
          if (!edit.Interval.IsNull()) continue;
          FPieceTable->InsertText(codeEnd(), u" " + edit.Text);
        }
        // Then the rewritten stretches from the code's end towards its start.
        std::vector<TCodeEdit> updates;
        std::copy_if(edits.begin(), edits.end(), std::back_inserter(updates),
                     [](const TCodeEdit& AEdit) { return !AEdit.Interval.IsNull(); });
        // An edit shifts only the text behind it, so going from the highest start down keeps the
        // intervals still to come valid. With edits at 10 and 20, doing 10 first would move the
        // other one.
        std::sort(updates.begin(), updates.end(),
                  [](const TCodeEdit& A, const TCodeEdit& B) { return A.Interval.Start > B.Interval.Start; });
        for (const TCodeEdit& edit : updates) {
          const int32_t start = edit.Interval.Start;
          FPieceTable->DeleteContent(start, edit.Interval.Length);
          if (!edit.Text.empty()) {
            FPieceTable->InsertText(start, edit.Text);
          } else if (start > 0 && charAt(start - 1) == u' ' && charAt(start) == u' ') {
            // A switch taken from between two others leaves one blank.
            FPieceTable->DeleteContent(start, 1);
          }
        }
        const int32_t end = codeEnd();
        // Removing the last switch leaves the blank that stood before it at the code's end; that
        // one blank goes too.
        if (end > 0 && charAt(end - 1) == u' ') FPieceTable->DeleteContent(end - 1, 1);
        // The entries are read from the document as it now stands, in the same undo step.
        model->ResetTemporaryLayout();
        // The update comes after all edits so that it sees the final switches. Without an updater
        // the code is still changed, but the entries stay as they were.
        if (IdxFieldUpdater* updater = FPieceTable->FieldUpdater())
          updater->UpdateField(field, TdxUpdateFieldOperationType::Normal);
      },
      [&] { model->EndUpdate(); });
}

TdxField* FindTocFieldAtSelection(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  if (model == nullptr) return nullptr;
  auto* table = dynamic_cast<TdxPieceTable*>(model->ActivePieceTable());
  if (table == nullptr) return nullptr;
  const int32_t position = model->Selection()->NormalizedStart();
  // A field spans from the start of its code to the end of its result, both ends included, so a
  // caret directly behind the table still finds it. The first match in the list's order wins.
  for (TdxField* field : table->GetTocFields()) {
    const int32_t start = table->GetRunLogPosition(field->Code().Start());
    const int32_t end = table->GetRunLogPosition(field->Result().End());
    if (start <= position && position <= end) return field;
  }
  return nullptr;
}

// One handler shared by the whole program, created empty on the first call; ExecuteCore does
// nothing until a form is installed.
std::function<void(TdxTOCFormControllerParameters&)>& TableOfContentsFormHandler() {
  static std::function<void(TdxTOCFormControllerParameters&)> handler;
  return handler;
}

void TdxShowTOCFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const bool found = FindTocFieldAtSelection(GetControl()) != nullptr;
  AState.SetVisible(found);
  // In content that can't be edited the command stays visible but disabled.
  AState.SetEnabled(found && IsContentEditable());
}

void TdxShowTOCFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // The field is looked up afresh here, since the selection may have moved after the last state
  // update.
  TdxTOCFormControllerParameters parameters{GetControl(), FindTocFieldAtSelection(GetControl())};
  if (parameters.TocField == nullptr || !TableOfContentsFormHandler()) return;
  TableOfContentsFormHandler()(parameters);
}

const TdxCommandClass& TdxShowTOCFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowTOCFormCommand>(
      TdxRichEditCommandId::ShowTOCForm, &sdxRichEditCommandShowTOCFormMenuCaption,
      &sdxRichEditCommandShowTOCFormDescription, u"Rich Edit\\EditTOC.png");
  return info;
}

/*
 * Takes the selected paragraphs to a list dialog that is reached through a replaceable handler,
 * and puts the command for it in the control's command table. Execution gathers the paragraphs,
 * fills the parameters and passes them with the form-showing event and the handler to
 * ShowDialogForm. The handler and the command's class information are function-local statics, so
 * the whole process shares one of each.
 */
#include "richedit/dialogs/ListFormCommands.h"

#include <algorithm>

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

std::function<void(TdxNumberingListFormControllerParameters&)>& NumberingListFormHandler() {
  // Created on the first call and returned by reference, so assigning to the result replaces the
  // handler for later executions.
  static std::function<void(TdxNumberingListFormControllerParameters&)> handler;
  return handler;
}

TdxParagraphList TdxShowNumberingListFormCommand::SelectedParagraphs() const {
  TdxParagraphList result;
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr) return result;
  // Entries that are not TdxParagraph are dropped, and a paragraph reported twice is kept once.
  // The search is linear, so the cost grows with the square of the number of selected paragraphs.
  for (TdxParagraphBase* paragraph : selection->GetSelectedParagraphs())
    if (auto* item = dynamic_cast<TdxParagraph*>(paragraph))
      if (std::find(result.begin(), result.end(), item) == result.end()) result.push_back(item);
  std::sort(result.begin(), result.end(),
            [](const TdxParagraph* A, const TdxParagraph* B) { return A->Index() < B->Index(); });
  return result;
}

void TdxShowNumberingListFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  // One permitted kind of list is enough: with bulleted and simple lists denied but multi-level
  // allowed, the command stays available. A null capabilities pointer restricts nothing.
  const bool allowed = capabilities == nullptr || capabilities->Numbering()->BulletedAllowed() ||
                       capabilities->Numbering()->SimpleAllowed() ||
                       capabilities->Numbering()->MultiLevelAllowed();
  AState.SetEnabled(allowed && IsContentEditable() && CanEditSelection());
  AState.SetVisible(true);
}

void TdxShowNumberingListFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxNumberingListFormControllerParameters parameters;
  parameters.Control = GetControl();
  parameters.Paragraphs = SelectedParagraphs();
  // With no paragraphs there is nothing to apply a list to, so ShowDialogForm is not reached.
  if (parameters.Paragraphs.empty()) return;
  // The dialog applies the chosen list itself.
  ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnNumberingListFormShowing, parameters,
                 NumberingListFormHandler());
}

const TdxCommandClass& TdxShowNumberingListFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowNumberingListFormCommand>(
      TdxRichEditCommandId::ShowNumberingListForm, &sdxRichEditCommandShowNumberingListFormMenuCaption,
      &sdxRichEditCommandShowNumberingListFormDescription, u"Format\\ListBullets.png");
  return info;
}

void RegisterNumberingListDialogCommands() {
  // The id is looked up first, so a second call finds the entry and returns before adding a
  // duplicate.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowNumberingListForm) return;
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control,
                                                       TdxShowNumberingListFormCommand::ClassInfo());
}

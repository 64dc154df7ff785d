/*
 * Builds the context menu of a rich edit control out of commands and runs the one the user picks.
 * Popup goes through Initialize, which empties the adapter and the command list and calls
 * PopulateMenu; that asks for items by command identifier, and AddCommand turns each command's
 * current UI state into a menu item or leaves it out. The item's tag is the command's index in
 * FCommands, so ExecuteMenuCommand finds the command again and its tags hold only until the next
 * Initialize. Suggestion commands may come from factories kept in a map shared by the whole
 * process and guarded by one mutex.
 */
#include "richedit/control/RichEditPopupMenu.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlTexts.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/view/Command.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

using Id = TdxRichEditCommandId;

// Position in the strip = image index.
constexpr std::array<Id, TdxRichEditPopupMenuImagesManager::ImageCount> PopupMenuImageCommands = {
    Id::UpdateField,
    Id::ToggleFieldCodes,
    Id::CutSelection,
    Id::CopySelection,
    Id::PasteSelection,
    Id::ToggleTableAutoFitContents,
    Id::ToggleTableAutoFitWindow,
    Id::ToggleTableFixedColumnWidth,
    Id::MergeTableElement,
    Id::ShowSplitTableCellsFormMenuItem,
    Id::ShowTablePropertiesFormMenuItem,
    Id::InsertTableColumnToTheLeft,
    Id::InsertTableColumnToTheRight,
    Id::InsertTableRowAbove,
    Id::InsertTableRowBelow,
    Id::ShowInsertTableCellsForm,
    Id::ToggleTableCellsTopLeftAlignment,
    Id::ToggleTableCellsTopCenterAlignment,
    Id::ToggleTableCellsTopRightAlignment,
    Id::ToggleTableCellsMiddleLeftAlignment,
    Id::ToggleTableCellsMiddleCenterAlignment,
    Id::ToggleTableCellsMiddleRightAlignment,
    Id::ToggleTableCellsBottomLeftAlignment,
    Id::ToggleTableCellsBottomCenterAlignment,
    Id::ToggleTableCellsBottomRightAlignment,
    Id::IncreaseIndent,
    Id::DecreaseIndent,
    Id::ShowFontForm,
    Id::ShowParagraphForm,
    Id::ShowNumberingListForm,
    Id::ShowFloatingObjectLayoutOptionsForm,
    Id::CreateBookmark,
    Id::CreateHyperlink,
    Id::EditHyperlink,
    Id::RemoveHyperlink,
    Id::SetFloatingObjectSquareTextWrapType,
    Id::SetFloatingObjectTightTextWrapType,
    Id::SetFloatingObjectThroughTextWrapType,
    Id::SetFloatingObjectTopAndBottomTextWrapType,
    Id::SetFloatingObjectBehindTextWrapType,
    Id::SetFloatingObjectInFrontOfTextWrapType,
    Id::FloatingObjectBringToFront,
    Id::FloatingObjectBringForward,
    Id::FloatingObjectBringInFrontOfText,
    Id::FloatingObjectSendToBack,
    Id::FloatingObjectSendBackward,
    Id::FloatingObjectSendBehindText,
};

// A function-local static is built on first use, so a factory can be registered during the static
// initialization of another source file without depending on its order.
std::mutex& SuggestionFactoriesLock() {
  static std::mutex lock;
  return lock;
}

// Touch the map only with SuggestionFactoriesLock held; the reference returned here carries no
// lock of its own.
std::map<Id, TdxSuggestionCommandFactory>& SuggestionFactories() {
  static std::map<Id, TdxSuggestionCommandFactory> factories;
  return factories;
}

// The sub-menu of the table insertions has no identifier of its own: as a menu item it shows
// only while the row insertion it holds could run (in a table), not merely while the insertion's
// button would show.
class TInsertTableElementSubMenuCommand : public TdxControlCommand {
 public:
  using TdxControlCommand::TdxControlCommand;
  const TdxCommandClass& CommandClass() const override {
    // Built once, on the first call, and shared by all instances, so the returned reference stays
    // valid after the command itself is gone.
    static const TdxCommandClass commandClass = [] {
      TdxCommandClass result;
      result.GetMenuCaption = [] {
        return platform::GetResourceString(sdxRichEditPopupMenuInsertTableElementCaption);
      };
      return result;
    }();
    return commandClass;
  }
  // Choosing the item only opens the sub-menu, so there is nothing to run.
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  // Borrows the state of a temporary row insertion command, which writes straight into AState and
  // is then dropped. Visible and enabled are folded into visible: a row command that is visible
  // but disabled hides the whole sub-menu instead of greying it.
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    IdxInnerControl* inner = RichEditControl()->GetInnerControl();
    std::unique_ptr<TdxControlCommand> row = inner ? inner->CreateCommand(Id::InsertTableRowAbove) : nullptr;
    if (!row) {
      AState.SetVisible(false);
      return;
    }
    row->UpdateUIState(AState);
    AState.SetVisible(AState.Visible() && AState.Enabled());
  }
};

// Null when the control, its model or the active piece table is missing, and also when the active
// piece table is of another type than TdxPieceTable, so callers have one check to make.
TdxPieceTable* ActivePieceTableOf(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  return model ? dynamic_cast<TdxPieceTable*>(model->ActivePieceTable()) : nullptr;
}

}  // namespace

// A linear search that gives -1 for a command without an image. UpdateField gives 0 and
// CopySelection 3, so inserting an entry in the middle of the table shifts the images of all later
// commands unless the strip changes with it.
int32_t TdxRichEditPopupMenuImagesManager::GetImageIndex(TdxRichEditCommandId AId) {
  const auto found = std::find(PopupMenuImageCommands.begin(), PopupMenuImageCommands.end(), AId);
  return found == PopupMenuImageCommands.end() ? -1
                                               : static_cast<int32_t>(found - PopupMenuImageCommands.begin());
}

// The inverse of GetImageIndex: 3 gives CopySelection, while -1 or ImageCount gives
// TdxRichEditCommandIdNone.
TdxRichEditCommandId TdxRichEditPopupMenuImagesManager::CommandOfImage(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ImageCount) return TdxRichEditCommandIdNone;
  return PopupMenuImageCommands[static_cast<size_t>(AIndex)];
}

// A second registration for the same identifier replaces the first. Menus pick the factory up when
// they are next populated; commands already created stay as they are.
void RegisterSuggestionCommandFactory(TdxRichEditCommandId AId, TdxSuggestionCommandFactory AFactory) {
  const std::lock_guard lock(SuggestionFactoriesLock());
  SuggestionFactories()[AId] = std::move(AFactory);
}

// Erasing an identifier that was not registered does nothing; afterwards AddSuggestionItems goes
// back to the control's own command for it.
void UnregisterSuggestionCommandFactory(TdxRichEditCommandId AId) {
  const std::lock_guard lock(SuggestionFactoriesLock());
  SuggestionFactories().erase(AId);
}

// --- TdxRichEditCustomPopupMenu ----------------------------------------------------------------

TdxRichEditCustomPopupMenu::TdxRichEditCustomPopupMenu(IdxRichEditControl* AControl,
                                                       IdxPopupMenuAdapter* AAdapter)
    : FControl(AControl), FAdapter(AAdapter) {
  // Saves reallocations while the menu is filled; it is no upper limit. References to the commands
  // survive growth anyway, since the vector holds pointers to them.
  FCommands.reserve(32);
}

TdxRichEditCustomPopupMenu::~TdxRichEditCustomPopupMenu() = default;

int32_t TdxRichEditCustomPopupMenu::AddCommand(std::unique_ptr<TdxControlCommand> ACommand, bool AAsSubMenu,
                                               bool AAsCheckItem, int32_t AParent) {
  // A parent of NotAdded means the sub-menu itself was left out, so its children are dropped with
  // it rather than landing at the top level.
  if (!ACommand || AParent == NotAdded) return NotAdded;
  TdxControlCommand& command = *ACommand;
  // The command is stored before its visibility is known, and a hidden one stays in the list.
  // Hence tags may have gaps: if the third command is hidden, the items around it carry the tags 1
  // and 3.
  FCommands.push_back(std::move(ACommand));
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  if (!state->Visible()) return NotAdded;
  IdxPopupMenuAdapter::TItem item;
  try {
    item.Caption = command.GetObjectMenuCaption();
  } catch (const platform::AbstractException&) {
    // A command class without a caption of its own: the item shows its image only.
  }
  // The index of the command just pushed: with four commands in the list the tag is 3. This must
  // stay in step with the push above, because ExecuteMenuCommand indexes the list with it.
  item.Tag = static_cast<int32_t>(FCommands.size()) - 1;
  item.Parent = AParent;
  item.Enabled = state->Enabled();
  item.ImageIndex = TdxRichEditPopupMenuImagesManager::GetImageIndex(command.Id());
  item.CheckItem = AAsCheckItem;
  // A plain item never shows a check mark, even if its command reports itself checked; use
  // AddMenuCheckItem where the mark matters.
  item.Checked = AAsCheckItem && state->Checked();
  return AAsSubMenu ? FAdapter->AddSubMenu(item) : FAdapter->AddItem(item);
}

// Returns the adapter's handle for the item, or NotAdded when there is no inner control, no such
// command, or the command is not visible now.
int32_t TdxRichEditCustomPopupMenu::AddMenuItem(TdxRichEditCommandId AId, int32_t AParent) {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  return inner ? AddCommand(inner->CreateCommand(AId), /*AAsSubMenu=*/false, /*AAsCheckItem=*/false, AParent)
               : NotAdded;
}

int32_t TdxRichEditCustomPopupMenu::AddMenuCheckItem(TdxRichEditCommandId AId, int32_t AParent) {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  return inner ? AddCommand(inner->CreateCommand(AId), /*AAsSubMenu=*/false, /*AAsCheckItem=*/true, AParent)
               : NotAdded;
}

// Keep the result and pass it as AParent for the children. The identifier's command supplies only
// caption, image and state here, so its visibility decides whether the whole branch appears.
int32_t TdxRichEditCustomPopupMenu::AddSubMenu(TdxRichEditCommandId AId, int32_t AParent) {
  IdxInnerControl* inner = FControl ? FControl->GetInnerControl() : nullptr;
  return inner ? AddCommand(inner->CreateCommand(AId), /*AAsSubMenu=*/true, /*AAsCheckItem=*/false, AParent)
               : NotAdded;
}

void TdxRichEditCustomPopupMenu::AddSeparator(int32_t AParent) {
  if (AParent != NotAdded) FAdapter->AddSeparator(AParent);
}

void TdxRichEditCustomPopupMenu::Initialize() {
  // The adapter is emptied first, so that it holds no item whose tag points into a cleared command
  // list.
  FAdapter->Clear();
  FCommands.clear();
  PopulateMenu();
}

bool TdxRichEditCustomPopupMenu::Popup(const TPoint& AScreenPoint) {
  // Rebuilt at each opening, because visibility, enabling and captions are read only while
  // populating and the selection may have changed since.
  Initialize();
  return FAdapter->Popup(AScreenPoint);
}

void TdxRichEditCustomPopupMenu::ExecuteMenuCommand(int32_t ATag) {
  // Valid tags run from 0 to CommandCount() - 1, counting hidden commands too. The commands
  // outlive Popup, so a choice may be reported after it returns.
  if (ATag < 0 || ATag >= CommandCount())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {ATag}));
  FCommands[static_cast<size_t>(ATag)]->Execute();
}

// --- TdxRichEditContentPopupMenu ---------------------------------------------------------------

TdxField* TdxRichEditContentPopupMenu::FindFieldAtSelection() const {
  // Finds the field that the whole selection belongs to, judging by its first and last runs only.
  // Null means there is no field at the start, or the two ends lie in unrelated fields. At the end
  // a field hidden by its parent gives way to that parent, so the menu acts on one the user can
  // see.
  TdxPieceTable* pieceTable = ActivePieceTableOf(Control());
  TdxSimpleSelection* selection = Control()->DocumentModel()->Selection();
  if (!pieceTable || !selection) return nullptr;
  const int32_t end = pieceTable->DocumentEndLogPosition();
  // Keeps both ends within the piece table before they are turned into model positions.
  const int32_t from = std::clamp(selection->NormalizedStart(), 0, end);
  const int32_t to = std::clamp(selection->NormalizedEnd(), 0, end);
  const auto startRun = TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, from).RunIndex();
  // The selection's end is exclusive, so its last character is at to - 1: for 5 to 9 the run at 8
  // is looked up. A bare caret at 5 would give 4, and the max brings it back to 5, which makes
  // both runs the same.
  const auto endRun =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, std::max(from, to - 1)).RunIndex();
  TdxField* field = pieceTable->FindFieldByRunIndex(startRun);
  if (field && startRun != endRun) {
    TdxField* other = pieceTable->FindFieldByRunIndex(endRun);
    if (other != field) {
      // Ends in different fields still count as one when both share a top-level parent, for
      // example two fields nested in the same outer one; the outer field is then taken.
      TdxField* top = field->GetTopLevelParent();
      field = other && other->GetTopLevelParent() == top ? top : nullptr;
    }
  }
  while (field && field->HideByParent() && field->Parent()) field = field->Parent();
  return field;
}

// The separator belongs to the field group, so without a field nothing at all is added.
void TdxRichEditContentPopupMenu::AddFieldItems(TdxField* AField) {
  if (!AField) return;
  TdxPieceTable* pieceTable = ActivePieceTableOf(Control());
  if (pieceTable && pieceTable->IsHyperlinkField(AField)) {
    AddMenuItem(Id::EditHyperlink);
    AddMenuItem(Id::OpenHyperlink);
    AddMenuItem(Id::RemoveHyperlink);
  } else {
    AddMenuItem(Id::UpdateField);
    AddMenuItem(Id::ToggleFieldCodes);
  }
  AddSeparator();
}

// Adds one item per suggestion, each with its own command carrying that text. The text goes in
// before AddCommand, which reads the command's caption and state at once.
void TdxRichEditContentPopupMenu::AddSuggestionItems(TdxRichEditCommandId AId,
                                                     const std::vector<String>& ASuggestions,
                                                     int32_t AParent) {
  TdxSuggestionCommandFactory factory;
  {
    // The factory is copied out and called after the lock is released. The mutex is not recursive,
    // so a factory that registered or unregistered another one would otherwise block itself.
    const std::lock_guard lock(SuggestionFactoriesLock());
    auto found = SuggestionFactories().find(AId);
    if (found != SuggestionFactories().end()) factory = found->second;
  }
  IdxInnerControl* inner = Control()->GetInnerControl();
  const auto make = [&](const String& ASuggestion) -> std::unique_ptr<TdxControlCommand> {
    if (factory) return factory(Control(), ASuggestion);
    std::unique_ptr<TdxControlCommand> command = inner ? inner->CreateCommand(AId) : nullptr;
    if (auto* text = dynamic_cast<IdxTextCommand*>(command.get())) text->SetText(ASuggestion);
    return command;
  };
  // With no suggestions a single command with an empty text is still offered; its own UI state
  // decides whether and how it shows.
  if (ASuggestions.empty()) {
    AddCommand(make(String()), /*AAsSubMenu=*/false, /*AAsCheckItem=*/false, AParent);
    return;
  }
  for (const String& suggestion : ASuggestions)
    AddCommand(make(suggestion), /*AAsSubMenu=*/false, /*AAsCheckItem=*/false, AParent);
}

// Works in two steps: everything about the misspelled interval is copied into locals under the
// spell checker lock, then the items are built from those copies without it. Nothing is added, not
// even the spelling check item, when the start of the selection lies in no interval.
void TdxRichEditContentPopupMenu::AddSpellingItems() {
  const std::shared_ptr<IdxSpellChecker3> spellChecker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  TdxPieceTable* pieceTable = ActivePieceTableOf(Control());
  TdxSimpleSelection* selection = Control()->DocumentModel()->Selection();
  if (!spellChecker || !pieceTable || !selection || !pieceTable->SpellCheckerManager()) return;
  TdxSpellingError errorType = TdxSpellingError::seUnknown;
  String word;
  std::vector<String> suggestions;
  TdxSpellCheckerPopupMenuItems items = AllSpellCheckerPopupMenuItems();
  int32_t suggestionCount = 0;
  {
    // The worker writes the intervals while it checks; the suggestions are the checker's.
    const std::lock_guard lock(SpellCheckerLock());
    // The interval belongs to the manager's collection, so this pointer must not be used beyond
    // the locked block.
    const TdxMisspelledInterval* interval =
        pieceTable->SpellCheckerManager()->MisspelledIntervals().FindInterval(selection->NormalizedStart());
    if (!interval) return;
    errorType = interval->ErrorType();
    const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
    // Runs the filter hides are left out, so the checker receives the word as it reads on screen.
    word = pieceTable->GetFilteredPlainText(
        TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, interval->NormalizedStart()),
        TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, interval->NormalizedEnd()),
        [filter](int32_t ARun) { return filter->IsRunVisible(ARun); });
    if (const TdxSpellCheckerCustomCheckAsYouTypeOptions* options = spellChecker->CheckAsYouTypeOptions()) {
      items = options->PopupMenuItems();
      suggestionCount = options->SuggestionCount();
    }
    if (errorType == TdxSpellingError::seMisspelling &&
        items.Contains(TdxSpellCheckerPopupMenuItem::scmiSuggestions)) {
      suggestions = spellChecker->GetSuggestions(word);
      // With a limit of 5, seven suggestions are cut to five. A negative limit counts as 0, and so
      // does a checker without options, which leaves the list empty.
      if (static_cast<int32_t>(suggestions.size()) > std::max(0, suggestionCount))
        suggestions.resize(static_cast<size_t>(std::max(0, suggestionCount)));
    }
  }
  using I = TdxSpellCheckerPopupMenuItem;
  const bool misspelling = errorType == TdxSpellingError::seMisspelling;
  if (misspelling) {
    if (items.Contains(I::scmiSuggestions)) {
      AddSeparator();
      AddSuggestionItems(Id::ReplaceMisspelling, suggestions, IdxPopupMenuAdapter::TopLevel);
    }
    AddSeparator();
    if (items.Contains(I::scmiIgnore)) AddMenuItem(Id::IgnoreMisspelling);
    if (items.Contains(I::scmiIgnoreAll)) AddMenuItem(Id::IgnoreAllMisspellings);
    if (items.Contains(I::scmiAddToDictionary)) AddMenuItem(Id::AddWordToDictionary);
  } else if (errorType == TdxSpellingError::seRepeating) {
    if (items.Contains(I::scmiDelete)) AddMenuItem(Id::DeleteRepeatedWord);
    if (items.Contains(I::scmiIgnore)) AddMenuItem(Id::IgnoreMisspelling);
  }
  AddSeparator();
  // Reuses the list gathered above, which is filled only if the suggestions item is also enabled;
  // otherwise the sub-menu gets the single empty-text command.
  if (misspelling && items.Contains(I::scmiAutoCorrect)) {
    const int32_t parent = AddSubMenu(Id::AutoCorrectPlaceholder);
    if (parent != NotAdded) AddSuggestionItems(Id::AutoCorrectMisspelling, suggestions, parent);
  }
  if (items.Contains(I::scmiSpelling)) {
    AddMenuItem(Id::CheckSpelling);
    AddSeparator();
  }
}

// Does not test whether the selection is in a table: each command's own state hides it where it
// does not apply. The checks on sub-menu handles spare creating children that AddCommand would
// refuse anyway.
void TdxRichEditContentPopupMenu::AddTableItems() {
  const int32_t insert =
      AddCommand(std::make_unique<TInsertTableElementSubMenuCommand>(Control()),
                 /*AAsSubMenu=*/true, /*AAsCheckItem=*/false, IdxPopupMenuAdapter::TopLevel);
  if (insert != NotAdded) {
    AddMenuItem(Id::InsertTableColumnToTheLeft, insert);
    AddMenuItem(Id::InsertTableColumnToTheRight, insert);
    AddMenuItem(Id::InsertTableRowAbove, insert);
    AddMenuItem(Id::InsertTableRowBelow, insert);
    AddMenuItem(Id::ShowInsertTableCellsForm, insert);
  }
  AddMenuItem(Id::DeleteTableRowsMenuItem);
  AddMenuItem(Id::DeleteTableColumnsMenuItem);
  AddMenuItem(Id::ShowDeleteTableCellsFormMenuItem);
  AddMenuItem(Id::MergeTableElement);
  AddMenuItem(Id::ShowSplitTableCellsFormMenuItem);
  const int32_t alignment = AddSubMenu(Id::ChangeTableCellsContentAlignmentPlaceholder);
  if (alignment != NotAdded) {
    // Nine check items in three groups of three, top, middle and bottom, so the menu can mark the
    // alignment the cells have now.
    AddMenuCheckItem(Id::ToggleTableCellsTopLeftAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsTopCenterAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsTopRightAlignment, alignment);
    AddSeparator(alignment);
    AddMenuCheckItem(Id::ToggleTableCellsMiddleLeftAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsMiddleCenterAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsMiddleRightAlignment, alignment);
    AddSeparator(alignment);
    AddMenuCheckItem(Id::ToggleTableCellsBottomLeftAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsBottomCenterAlignment, alignment);
    AddMenuCheckItem(Id::ToggleTableCellsBottomRightAlignment, alignment);
  }
  const int32_t autoFit = AddSubMenu(Id::ToggleTableAutoFitMenuPlaceholder);
  if (autoFit != NotAdded) {
    AddMenuItem(Id::ToggleTableAutoFitContents, autoFit);
    AddMenuItem(Id::ToggleTableAutoFitWindow, autoFit);
    AddMenuItem(Id::ToggleTableFixedColumnWidth, autoFit);
  }
  AddMenuItem(Id::ShowTablePropertiesFormMenuItem);
  AddSeparator();
}

// As with the table items, visibility is left to the commands. Each sub-menu is added before its
// children, which need its handle as their parent.
void TdxRichEditContentPopupMenu::AddFloatingObjectItems() {
  const int32_t wrap = AddSubMenu(Id::ChangeFloatingObjectTextWrapType);
  if (wrap != NotAdded)
    for (Id id : {Id::SetFloatingObjectSquareTextWrapType, Id::SetFloatingObjectTightTextWrapType,
                  Id::SetFloatingObjectThroughTextWrapType, Id::SetFloatingObjectTopAndBottomTextWrapType,
                  Id::SetFloatingObjectBehindTextWrapType, Id::SetFloatingObjectInFrontOfTextWrapType})
      AddMenuItem(id, wrap);
  const int32_t forward = AddSubMenu(Id::FloatingObjectBringForwardPlaceholder);
  if (forward != NotAdded)
    for (Id id : {Id::FloatingObjectBringToFront, Id::FloatingObjectBringForward,
                  Id::FloatingObjectBringInFrontOfText})
      AddMenuItem(id, forward);
  const int32_t backward = AddSubMenu(Id::FloatingObjectSendBackwardPlaceholder);
  if (backward != NotAdded)
    for (Id id :
         {Id::FloatingObjectSendToBack, Id::FloatingObjectSendBackward, Id::FloatingObjectSendBehindText})
      AddMenuItem(id, backward);
  AddMenuItem(Id::ShowFloatingObjectLayoutOptionsForm);
}

void TdxRichEditContentPopupMenu::PopulateMenu() {
  // Looked up once for two uses: the field items at the top, and the choice further down between
  // ShowTOCForm and CreateHyperlink.
  TdxField* field = FindFieldAtSelection();
  AddFieldItems(field);
  AddSpellingItems();
  AddMenuItem(Id::CutSelection);
  AddMenuItem(Id::CopySelection);
  AddMenuItem(Id::PasteSelection);
  AddSeparator();
  AddTableItems();
  AddMenuItem(Id::IncreaseIndent);
  AddMenuItem(Id::DecreaseIndent);
  AddSeparator();
  AddMenuItem(Id::ShowFontForm);
  AddMenuItem(Id::ShowParagraphForm);
  AddMenuItem(Id::ShowNumberingListForm);
  AddSeparator();
  AddMenuItem(Id::CreateBookmark);
  // Inside any field the hyperlink creation is not offered; ShowTOCForm is tried in its place and
  // appears only if its state is visible.
  AddMenuItem(field ? Id::ShowTOCForm : Id::CreateHyperlink);
  AddFloatingObjectItems();
}

#include "richedit/control/KeyboardHandler.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CharClass.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

constexpr uint32_t kPendingTextFlushInterval = 100;
constexpr uint16_t kKeyboardHandlerVkRightMenu = 0xA5;

TdxTickCountProvider& KeyboardTickCountProvider() {
  static TdxTickCountProvider provider;
  return provider;
}

}  // namespace

void SetKeyboardTickCountProvider(TdxTickCountProvider AProvider) {
  KeyboardTickCountProvider() = std::move(AProvider);
}

uint32_t KeyboardTickCount() {
  if (const TdxTickCountProvider& provider = KeyboardTickCountProvider()) return provider();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// A selected floating object and typing

namespace {

// The anchor run of the selected floating object; none when no floating object is selected.
const TdxFloatingObjectAnchorRun* SelectedAnchor(const TdxDocumentModel& AModel) {
  const auto* selection = dynamic_cast<const TdxSelection*>(AModel.Selection());
  if (selection == nullptr || !selection->IsFloatingObjectSelected()) return nullptr;
  auto* table = static_cast<TdxPieceTable*>(selection->PieceTable());
  const TdxDocumentModelPosition at =
      TdxDocumentModelPosition::LogPositionToModelPosition(table, selection->NormalizedStart());
  return dynamic_cast<const TdxFloatingObjectAnchorRun*>(table->Runs()->GetItem(at.RunIndex()));
}

}  // namespace

TdxTextBoxContentType* SelectedTextBoxStory(const TdxDocumentModel& AModel) {
  const TdxFloatingObjectAnchorRun* anchor = SelectedAnchor(AModel);
  const auto* box =
      anchor ? dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchor->Content()) : nullptr;
  return box ? box->StoryTextBox() : nullptr;
}

bool IsSelectedObjectClosedToText(const TdxDocumentModel& AModel) {
  return SelectedAnchor(AModel) != nullptr && SelectedTextBoxStory(AModel) == nullptr;
}

namespace {

// Where typing ends a row of a box's text: after its last character that shows, before the
// spaces a wrapped row ends with and the mark of a paragraph or line; the row's start when it
// shows nothing else. After the spaces would be the next row's start, which the box may not show.
// None for a row that ends inside a word (a word wider than the box, broken): the letters would
// split it.
std::optional<int32_t> RowTypingEnd(TdxRow& ARow, TdxPieceTable& AText) {
  const TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return std::nullopt;
  const TdxBox* last = boxes[boxes.Count() - 1];
  if (!last->IsLineBreak() && last->IsNotWhiteSpaceBox()) return std::nullopt;
  for (int32_t i = boxes.Count() - 1; i >= 0; --i) {
    TdxBox* box = boxes[i];
    if (box->IsLineBreak() || !box->IsNotWhiteSpaceBox()) continue;
    return box->GetLastPosition(&AText).LogPosition() + 1;
  }
  return ARow.GetFirstPosition(&AText).LogPosition();
}

// The first column of a box's own layout: its rows, and the bounds of the text area (a box of a
// fixed size lays all its text out, the column's bottom is where the box stops showing it).
TdxColumn* TextBoxColumn(TdxDocumentLayout* ALayout) {
  if (ALayout == nullptr || ALayout->Pages().Empty()) return nullptr;
  TdxPage* page = ALayout->Pages().First();
  if (page->Areas().Empty() || page->Areas().First()->Columns().Empty()) return nullptr;
  return page->Areas().First()->Columns().First();
}

// The typing position in the box of ALayout's pages that lays out the end of AStory; none when
// that box shows the end (or no box of the layout holds it, or no row it shows whole ends between
// words).
std::optional<int32_t> ClippedTextBoxTypingPosition(TdxDocumentLayout& ALayout,
                                                    const TdxTextBoxContentType& AStory,
                                                    TdxPieceTable& AText) {
  const int32_t end = AText.DocumentEndLogPosition();
  TdxPageCollection& pages = ALayout.Pages();
  for (int32_t p = 0; p < pages.Count(); ++p) {
    TdxPage& page = *pages[p];
    for (TdxPageFloatingObjectList* list :
         {&page.BackgroundFloatingObjects(), &page.FloatingObjects(), &page.ForegroundFloatingObjects()}) {
      for (int32_t k = 0; k < list->Count(); ++k) {
        TdxFloatingObjectBox* box = (*list)[k];
        const TdxFloatingObjectAnchorRun* run = box ? box->GetFloatingObjectRun() : nullptr;
        const auto* content =
            run ? dynamic_cast<const TdxTextBoxFloatingObjectContent*>(run->Content()) : nullptr;
        if (content == nullptr || content->StoryTextBox() != &AStory) continue;
        TdxColumn* column = TextBoxColumn(box->DocumentLayout());
        if (column == nullptr || column->Rows().Empty()) continue;
        TdxRowCollection& rows = column->Rows();
        // A box of a chain that stops before the story's end leaves it to a box after it.
        if (rows.Last()->GetLastPosition(&AText).LogPosition() < end) continue;
        const int32_t bottom = column->Bounds().Bottom;
        if (rows.Last()->Bounds().Bottom <= bottom) return std::nullopt;
        int32_t shown = rows.Count() - 1;
        while (shown > 0 && rows[shown]->Bounds().Bottom > bottom) --shown;
        for (; shown >= 0; --shown)
          if (const std::optional<int32_t> at = RowTypingEnd(*rows[shown], AText)) return at;
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int32_t TextBoxTypingPosition(IdxInnerControl& AInner, const TdxTextBoxContentType& AStory) {
  auto* text = static_cast<TdxPieceTable*>(AStory.PieceTable());
  const int32_t end = text->DocumentEndLogPosition();
  TdxRichEditView* view = AInner.ActiveView();
  if (view == nullptr) return end;
  std::optional<int32_t> at;
  // The layout is read on the formatting thread's baton, the visible pages formatted.
  AInner.BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        if (TdxDocumentLayout* layout = view->DocumentLayout())
          at = ClippedTextBoxTypingPosition(*layout, AStory, *text);
      },
      [&AInner] { AInner.EndDocumentRendering(); });
  return std::clamp(at.value_or(end), 0, end);
}

bool PrepareSelectionForTyping(TdxDocumentModel& AModel, bool AEditable, IdxInnerControl* AInner) {
  if (SelectedAnchor(AModel) == nullptr) return true;
  // A selected picture, shape or text box (its handles shown) is no text to type over: what is
  // typed goes into a text box's text, where a user who starts typing at a selected box wants
  // it, and nowhere for a picture or a shape. Delete and Backspace still remove the object.
  TdxTextBoxContentType* story = SelectedTextBoxStory(AModel);
  auto* text = story ? static_cast<TdxPieceTable*>(story->PieceTable()) : nullptr;
  if (!text || !AEditable) return false;
  // At the end of the text, unless the box clips it: then after the last text it shows, so that
  // the letters typed are seen (the box keeps its size, and its text is not scrolled).
  const int32_t at = AInner ? TextBoxTypingPosition(*AInner, *story) : text->DocumentEndLogPosition();
  // A box of a header stays edited in the section its header was opened in.
  AModel.SetActivePieceTable(text, AModel.GetActiveSection());
  AModel.BeginUpdate();
  platform::TryFinally(
      [&] {
        auto* caret = static_cast<TdxSelection*>(AModel.Selection());
        caret->ClearMultiSelection();
        caret->SetStart(at);
        caret->SetEnd(at);
      },
      [&AModel] { AModel.EndUpdate(); });
  return true;
}

// TdxRichEditKeyboardCustomHandler

TdxRichEditKeyboardCustomHandler::TdxRichEditKeyboardCustomHandler(TdxRichEditKeyboardController* AController)
    : FController(AController) {}

void TdxRichEditKeyboardCustomHandler::RegisterKeyCommand(uint16_t AKey, TShiftState AShift,
                                                          const TdxCommandClass& AClass) {
  const TShortCut shortCut = ShortCut(AKey, AShift);
  if (!FKeyHandlerIdTable.emplace(shortCut, AClass.Id).second)
    throw platform::InvalidOperationException(u"Duplicates not allowed");
  if (FController && FController->InnerControl()) FController->InnerControl()->RegisterCommand(AClass);
}

void TdxRichEditKeyboardCustomHandler::RegisterKeyCharCommand(Char AChar, TShiftState AShift,
                                                              const TdxCommandClass& AClass) {
  if (const std::optional<uint16_t> key = CharToKey(AChar)) RegisterKeyCommand(*key, AShift, AClass);
}

void TdxRichEditKeyboardCustomHandler::RegisterTable(TdxKeyboardTableKind AKind) {
  for (const TdxKeyboardTableRow& row : TdxControlCommandRegistry::KeyboardTable(AKind)) {
    if (row.ByChar)
      RegisterKeyCharCommand(row.Character, row.Shift, row.Class);
    else
      RegisterKeyCommand(row.Key, row.Shift, row.Class);
  }
}

TdxRichEditCommandId TdxRichEditKeyboardCustomHandler::GetKeyHandlerIdByShortCut(TShortCut AShortCut) const {
  const auto found = FKeyHandlerIdTable.find(AShortCut);
  return found == FKeyHandlerIdTable.end() ? TdxRichEditCommandIdNone : found->second;
}

bool TdxRichEditKeyboardCustomHandler::CanKeyDownModifyEdit(const TdxKeyEventArgs& Args) {
  const TdxRichEditCommandId id = GetKeyHandlerIdByShortCut(Args.ShortCut());
  return id != TdxRichEditCommandIdNone && TdxControlCommandRegistry::IsEditingCommandId(id);
}

std::unique_ptr<TdxControlCommand> TdxRichEditKeyboardCustomHandler::CreateHandlerCommand(
    TdxRichEditCommandId AId) {
  if (!FController || !FController->InnerControl()) return nullptr;
  return FController->InnerControl()->CreateCommand(AId);
}

std::unique_ptr<TdxControlCommand> TdxRichEditKeyboardCustomHandler::GetKeyHandlerByShortCut(
    TShortCut AShortCut) {
  const TdxRichEditCommandId id = GetKeyHandlerIdByShortCut(AShortCut);
  return id == TdxRichEditCommandIdNone ? nullptr : CreateHandlerCommand(id);
}

bool TdxRichEditKeyboardCustomHandler::ExecuteHandlerCommand(TdxControlCommand* ACommand,
                                                             TShortCut AShortCut) {
  if (ACommand == nullptr) return false;
  ExecuteCommand(*ACommand, AShortCut);
  return true;
}

void TdxRichEditKeyboardCustomHandler::ExecuteCommand(TdxControlCommand& ACommand, TShortCut) {
  ACommand.SetCommandSourceType(TdxCommandSourceType::Keyboard);
  ACommand.Execute();
}

bool TdxRichEditKeyboardCustomHandler::ProcessShortCut(TShortCut AShortCut) {
  const TdxRichEditCommandId id = GetKeyHandlerIdByShortCut(AShortCut);
  if (id == TdxRichEditCommandIdNone) return false;
  // A shortcut whose identifier has no class makes no command: the key is left to others.
  const std::unique_ptr<TdxControlCommand> command = GetKeyHandlerByShortCut(AShortCut);
  if (!command) return false;
  TdxRichEditShortCutEventArgs args(id, ShortCutShiftState(AShortCut),
                                    IsKeyPressed(kKeyboardHandlerVkRightMenu), ShortCutKey(AShortCut));
  if (FController) FController->DoShortCut(args);
  if (args.Allow() && !args.Handled()) ExecuteHandlerCommand(command.get(), AShortCut);
  return args.Allow();
}

bool TdxRichEditKeyboardCustomHandler::HandleKeyDown(const TdxKeyEventArgs& Args) {
  return ProcessShortCut(Args.ShortCut());
}

bool TdxRichEditKeyboardCustomHandler::HandleKeyPress(Char AChar, TShiftState AShift) {
  const std::optional<uint16_t> key = CharToKey(AChar);
  return key && ProcessShortCut(ShortCut(*key, AShift));
}

// TdxRichEditKeyboardDefaultHandler

TdxRichEditKeyboardDefaultHandler::TdxRichEditKeyboardDefaultHandler(
    TdxRichEditKeyboardController* AController)
    : TdxRichEditKeyboardCustomHandler(AController), FLastFlushTime(KeyboardTickCount()) {}

void TdxRichEditKeyboardDefaultHandler::PopulateCommandTable() {
  PopulateNavigationCommands();
  PopulateControlCommands();
  PopulatePageBreakCommand();
  RegisterTable(TdxKeyboardTableKind::Main);
}

bool TdxRichEditKeyboardDefaultHandler::IsTextSplitCharacter(Char AChar) {
  if ((AChar >= 9 && AChar <= 13) || AChar == 32 || AChar == 133 || AChar == 160 || AChar == 173) return true;
  return platform::text::IsSeparator(AChar) || platform::text::IsPunctuation(AChar);
}

void TdxRichEditKeyboardDefaultHandler::ExecuteCommand(TdxControlCommand& ACommand, TShortCut AShortCut) {
  FlushPendingTextInput();
  // Enter, Tab and the breaks at a selected picture or shape go in after its anchor, where the
  // insertion commands put every insertion made with an object selected.
  TdxInnerRichEditControl* inner = Controller() ? Controller()->InnerControl() : nullptr;
  const bool besideObject =
      inner && inner->DocumentModel() && IsSelectedObjectClosedToText(*inner->DocumentModel());
  if (TypesText(ACommand.Id()) && !besideObject && !PrepareSelectionForTyping()) return;
  TdxRichEditKeyboardCustomHandler::ExecuteCommand(ACommand, AShortCut);
}

bool TdxRichEditKeyboardDefaultHandler::TypesText(TdxRichEditCommandId AId) {
  using Id = TdxRichEditCommandId;
  static constexpr Id kTyping[] = {Id::EnterKey,
                                   Id::InsertParagraph,
                                   Id::InsertLineBreak,
                                   Id::InsertPageBreak,
                                   Id::InsertColumnBreak,
                                   Id::TabKey,
                                   Id::InsertTab,
                                   Id::InsertNonBreakingSpace,
                                   Id::InsertEnDash,
                                   Id::InsertEmDash,
                                   Id::InsertCopyrightSymbol,
                                   Id::InsertRegisteredTrademarkSymbol,
                                   Id::InsertTrademarkSymbol,
                                   Id::InsertEllipsis};
  return std::find(std::begin(kTyping), std::end(kTyping), AId) != std::end(kTyping);
}

bool TdxRichEditKeyboardDefaultHandler::PrepareSelectionForTyping() {
  TdxInnerRichEditControl* inner = Controller() ? Controller()->InnerControl() : nullptr;
  TdxDocumentModel* model = inner ? inner->DocumentModel() : nullptr;
  return model == nullptr || ::PrepareSelectionForTyping(*model, inner->IsEditable(), inner);
}

std::unique_ptr<TdxControlCommand> TdxRichEditKeyboardDefaultHandler::GetKeyHandlerByShortCut(
    TShortCut AShortCut) {
  std::unique_ptr<TdxControlCommand> command =
      TdxRichEditKeyboardCustomHandler::GetKeyHandlerByShortCut(AShortCut);
  // The text typed before the shortcut goes in first, so the command sees it.
  if (command) FlushPendingTextInput();
  return command;
}

bool TdxRichEditKeyboardDefaultHandler::HandleKeyDown(const TdxKeyEventArgs& Args) {
  if (ProcessShortCut(Args.ShortCut())) return true;
  UpdateCursorForHyperlink();
  return false;
}

bool TdxRichEditKeyboardDefaultHandler::HandleKeyUp(const TdxKeyEventArgs&) {
  RestoreCursor();
  return false;
}

bool TdxRichEditKeyboardDefaultHandler::HandleKeyPress(Char AChar, TShiftState AShift) {
  if (TdxRichEditKeyboardCustomHandler::HandleKeyPress(AChar, AShift)) return true;
  if (AChar <= 31) return false;
  // A character made with Ctrl is a shortcut no table took, never text: Ctrl with the minus key
  // would put a visible hyphen in the document. Ctrl with Alt is how some keyboards give AltGr,
  // whose characters are typed.
  if (AShift.Contains(TShiftStateItem::ssCtrl) && !AShift.Contains(TShiftStateItem::ssAlt)) return true;
  FText.push_back(AChar);
  FlushIfNeeded();
  return true;
}

void TdxRichEditKeyboardDefaultHandler::FlushIfNeeded() {
  if (FBeginProcessMultipleKeyPressCount > 0) return;
  if (KeyboardTickCount() - FLastFlushTime > kPendingTextFlushInterval) FlushPendingTextInput();
}

void TdxRichEditKeyboardDefaultHandler::EndProcessMultipleKeyPress() {
  if (FBeginProcessMultipleKeyPressCount == 0) return;
  if (--FBeginProcessMultipleKeyPressCount == 0) FlushIfNeeded();
}

void TdxRichEditKeyboardDefaultHandler::FlushPendingTextInput() {
  // Only an insert counts as a flush: the focused control's timer calls this every 100 ms, and
  // were an empty call to count, a key's own flush (more than 100 ms since the last) could never
  // fire and every letter would wait for the next tick.
  if (FText.empty()) return;
  // Taken first: a command that flushes again on its way in finds nothing left.
  const String text = std::move(FText);
  FText.clear();
  InsertPendingText(text);
  FLastFlushTime = KeyboardTickCount();
}

void TdxRichEditKeyboardDefaultHandler::InsertPendingText(const String& AText) {
  if (!PrepareSelectionForTyping()) return;
  if (AText.size() == 1) {
    InsertPiece(AText);
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (!IsTextSplitCharacter(AText[i])) continue;
    InsertPiece(AText.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < AText.size()) InsertPiece(AText.substr(start));
}

void TdxRichEditKeyboardDefaultHandler::InsertPiece(const String& AText) {
  TdxInnerRichEditControl* inner = Controller() ? Controller()->InnerControl() : nullptr;
  if (inner == nullptr) return;
  std::unique_ptr<TdxControlCommand> command =
      inner->CreateCommand(inner->Overtype() ? TdxOvertypeTextCommandId : TdxInsertTextCommandId);
  auto* textCommand = dynamic_cast<IdxTextCommand*>(command.get());
  if (textCommand == nullptr) return;
  textCommand->SetText(AText);
  command->SetCommandSourceType(TdxCommandSourceType::Keyboard);
  command->Execute();
}

void TdxRichEditKeyboardDefaultHandler::UpdateCursorForHyperlink() {
  IdxRichEditControl* control = Controller() ? Controller()->GetRichEditControl() : nullptr;
  if (control == nullptr) return;
  const TdxRichEditCursor hand = TdxRichEditCursor::Hand;
  if (control->GetCursor() == hand || (FPreviousCursor && *FPreviousCursor == hand)) return;
  if (!control->IsHyperlinkActive()) return;
  FPreviousCursor = control->GetCursor();
  control->SetCursor(hand);
}

void TdxRichEditKeyboardDefaultHandler::RestoreCursor() {
  if (!FPreviousCursor) return;
  IdxRichEditControl* control = Controller() ? Controller()->GetRichEditControl() : nullptr;
  if (control) control->SetCursor(*FPreviousCursor);
  FPreviousCursor.reset();
}

// The controllers

TdxRichEditKeyboardController::TdxRichEditKeyboardController(TdxInnerRichEditControl* AInnerControl)
    : FInnerControl(AInnerControl) {}

TdxRichEditKeyboardController::~TdxRichEditKeyboardController() {
  if (FDefaultHandler) RemoveHandler(FDefaultHandler);
}

void TdxRichEditKeyboardController::Initialize() {
  if (FDefaultHandler) return;
  FDefaultHandler = CreateDefaultHandler();
  static_cast<TdxRichEditKeyboardCustomHandler&>(*FDefaultHandler).PopulateCommandTable();
  AddHandler(FDefaultHandler);
}

std::shared_ptr<TdxRichEditKeyboardDefaultHandler> TdxRichEditKeyboardController::CreateDefaultHandler() {
  return std::make_shared<TdxRichEditKeyboardDefaultHandler>(this);
}

std::shared_ptr<TdxRichEditKeyboardDefaultHandler>
TdxRichEditControlKeyboardController::CreateDefaultHandler() {
  return std::make_shared<TdxRichEditControlKeyboardDefaultHandler>(this);
}

void TdxRichEditKeyboardController::DoShortCut(TdxRichEditShortCutEventArgs& AArgs) {
  if (FInnerControl) FInnerControl->OnShortCut.Invoke(AArgs);
}

IdxRichEditControl* TdxRichEditKeyboardController::GetRichEditControl() const {
  return FInnerControl && FInnerControl->Owner() ? FInnerControl->Owner()->GetRichEditControl() : nullptr;
}

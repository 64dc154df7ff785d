/*
 * Carries a search from the find and replace dialog to the commands that perform it, and handles
 * what happens when a search reaches its end. The controller copies the dialog's options into the
 * model's search parameters, then has the helper create and run the command for the chosen
 * direction. While it lives, the helper also listens for the control's search-complete event and
 * decides whether to go on, ask or report. The options must be copied before the command runs,
 * because the helper's error handling reads them back from the model.
 */
#include "richedit/dialogs/SearchFormController.h"

#include "platform/core/Exceptions.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/commands/FindReplaceCommands.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// The start of the document or of a paragraph: the search's own "^" matches only at the start
// of the text it is given, so a paragraph mark before the match counts too.
constexpr char16_t kBeginningOfParagraph[] = u"(?:^|(?<=[\\r\\n]))";

// Null both for a null control and for an inner control of another type; callers then skip hooking
// the event.
TdxInnerRichEditControl* InnerOf(IdxRichEditControl* AControl) {
  return AControl ? dynamic_cast<TdxInnerRichEditControl*>(AControl->GetInnerControl()) : nullptr;
}

}  // namespace

// Rewrites "^" and "$" so that they work per paragraph: "$" becomes a class that matches the
// paragraph mark itself, which is then part of the match. A "^" right after "[" stays, as it
// negates a character class: "[^a]$" turns into "[^a][\r\n]".
String GetRegexSearchString(const String& ASearchString) {
  // An empty paragraph is its mark at a paragraph start, so this pattern is built directly with a
  // single "\r".
  if (ASearchString == u"^$") return String(kBeginningOfParagraph) + u'\r';
  String result;
  for (size_t i = 0; i < ASearchString.size(); ++i) {
    const Char c = ASearchString[i];
    if (c == u'$')
      result += u"[\\r\\n]";
    else if (c == u'^' && !(i > 0 && ASearchString[i - 1] == u'['))
      result += kBeginningOfParagraph;
    else
      result.push_back(c);
  }
  return result;
}

bool ContainsWhiteSpace(const String& AText) {
  for (const Char c : AText) {
    // Codes up to 255 are decided by this line alone; tab, line feed and carriage return fall
    // within 9 to 13. IsSeparator is asked just for higher codes.
    if ((c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160) return true;
    if (c > 255 && platform::text::IsSeparator(c)) return true;
  }
  return false;
}

// TdxSearchHistory

std::vector<String>& TdxSearchHistory::SearchStrings() {
  // One list for the whole process, so entries outlive the dialog that added them.
  static std::vector<String> history;
  return history;
}

std::vector<String>& TdxSearchHistory::ReplaceStrings() {
  static std::vector<String> history;
  return history;
}

bool TdxSearchHistory::Contains(const std::vector<String>& AList, const String& AText) {
  for (const String& entry : AList)
    if (platform::text::AnsiSameText(entry, AText)) return true;
  return false;
}

// Returns whether the list grew. Case is ignored, so adding "Word" after "word" returns false and
// keeps the first spelling.
bool TdxSearchHistory::Add(std::vector<String>& AList, const String& AText) {
  if (Contains(AList, AText)) return false;
  AList.push_back(AText);
  return true;
}

// TdxSearchHelperBase

TdxSearchHelperBase::TdxSearchHelperBase(IdxRichEditControl* AControl) : FControl(AControl) {
  // The handler captures this, so the destructor has to clear it. The destructor goes through
  // FControl again, which means the control must outlive the helper.
  if (TdxInnerRichEditControl* inner = InnerOf(FControl))
    inner->SearchComplete = [this](TdxSearchCompleteEventArgs& AArgs) { OnSearchComplete(AArgs); };
}

TdxSearchHelperBase::~TdxSearchHelperBase() {
  if (TdxInnerRichEditControl* inner = InnerOf(FControl)) inner->SearchComplete = nullptr;
}

std::unique_ptr<TdxCommand> TdxSearchHelperBase::CreateFindCommand() {
  // Only Up searches backward; Down and All both start forward. The replace commands choose in the
  // same way.
  if (FDirection == TdxTextSearchDirection::Up)
    return std::make_unique<TdxFindAndSelectBackwardCommand>(FControl);
  return std::make_unique<TdxFindAndSelectForwardCommand>(FControl);
}

std::unique_ptr<TdxCommand> TdxSearchHelperBase::CreateReplaceCommand() {
  if (FDirection == TdxTextSearchDirection::Up) return std::make_unique<TdxReplaceBackwardCommand>(FControl);
  return std::make_unique<TdxReplaceForwardCommand>(FControl);
}

std::unique_ptr<TdxCommand> TdxSearchHelperBase::CreateReplaceAllCommand() {
  if (FDirection == TdxTextSearchDirection::Up)
    return std::make_unique<TdxReplaceAllBackwardCommand>(FControl);
  return std::make_unique<TdxReplaceAllForwardCommand>(FControl);
}

void TdxSearchHelperBase::ShowIncorrectPatternError() {
  ShowError(platform::GetResourceString(sdxRichEditExceptionIncorrectPattern));
}

// An exception is taken for a bad pattern only while regular expressions are on; otherwise it is
// rethrown to the caller.
void TdxSearchHelperBase::ExecuteCommand(std::unique_ptr<TdxCommand> ACommand) {
  try {
    ACommand->Execute();
  } catch (const platform::Exception&) {
    TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
    if (model == nullptr || !model->SearchParameters()->UseRegularExpression()) throw;
    ShowIncorrectPatternError();
  }
}

void TdxSearchHelperBase::ExecuteFindCommand() { ExecuteCommand(CreateFindCommand()); }
void TdxSearchHelperBase::ExecuteReplaceCommand() { ExecuteCommand(CreateReplaceCommand()); }
void TdxSearchHelperBase::ExecuteReplaceAllCommand() { ExecuteCommand(CreateReplaceAllCommand()); }

// A cancelled search ends silently. If part of the document is still unsearched, the search goes
// on by itself or after a question; answering no falls through to the same completion message as a
// full search, and the search context is stopped.
void TdxSearchHelperBase::OnSearchComplete(TdxSearchCompleteEventArgs& AArgs) {
  if (AArgs.Cancel()) return;
  const bool replaceAll = AArgs.Action() == TdxSearchAction::ReplaceAll;
  if (!AArgs.EntireDocument()) {
    const bool above = AArgs.SearchScope() == TdxSearchScope::AboveSelectedText;
    // With direction All the search continues without asking, unless the scope is the text above
    // the selection; then the user is asked even here.
    if (FDirection == TdxTextSearchDirection::All && !above) {
      AArgs.SetContinue(true);
      return;
    }
    if (ShowQuestion(replaceAll ? CreateReplaceAllQuestion(AArgs) : CreateFindQuestion(AArgs))) {
      AArgs.SetContinue(true);
      return;
    }
  }
  ShowInformation(replaceAll ? CreateReplaceAllCompleteMessage(AArgs) : CreateFindCompleteMessage(AArgs));
  if (TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr)
    model->SearchContext()->StopSearching();
}

// TdxSearchFormController

TdxSearchFormController::TdxSearchFormController(IdxRichEditControl* AControl,
                                                 std::unique_ptr<TdxSearchHelperBase> AHelper)
    : FControl(AControl), FSearchHelper(std::move(AHelper)) {}

// Offers the selection as search text only if it is one word after trimming: "word " gives "word",
// "two words" gives nothing. UpdateFindInSelection treats the latter as the area to search
// instead.
std::optional<String> TdxSearchFormController::TryGetSearchStringFromSelection() const {
  const TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (model == nullptr || !model->IsTextSelectedOnly()) return std::nullopt;
  const String text = platform::Trim(model->GetSelectionText());
  if (text.empty() || ContainsWhiteSpace(text)) return std::nullopt;
  return text;
}

void TdxSearchFormController::UpdateFindInSelection() {
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  // The scope is decided just at the start of a search. Later the selection may be the last match,
  // which must not change where the search looks.
  if (model == nullptr || !model->SearchContext()->StartOfSearch()) return;
  model->SearchParameters()->SetFindInSelection(
      ContainsWhiteSpace(platform::Trim(model->GetSelectionText())));
}

void TdxSearchFormController::CopyOptionsToSearchParameters() {
  TdxDocumentModel* model = FControl ? FControl->DocumentModel() : nullptr;
  if (model == nullptr) return;
  TdxSearchParameters& parameters = *model->SearchParameters();
  // The pattern is rewritten only in regular expression mode; otherwise "^" and "$" are passed on
  // as typed. The dialog's own SearchString stays unchanged.
  parameters.SetSearchString(RegularExpression ? GetRegexSearchString(SearchString) : SearchString);
  parameters.SetUseRegularExpression(RegularExpression);
  parameters.SetCaseSensitive(CaseSensitive);
  parameters.SetFindWholeWord(FindWholeWord);
  parameters.SetReplaceString(ReplaceString);
}

// Find, Replace and ReplaceAll share this order: scope, options, command. The command takes no
// arguments, so whatever it should see has to be in the model first.
void TdxSearchFormController::Find() {
  UpdateFindInSelection();
  CopyOptionsToSearchParameters();
  FSearchHelper->ExecuteFindCommand();
}

void TdxSearchFormController::Replace() {
  UpdateFindInSelection();
  CopyOptionsToSearchParameters();
  FSearchHelper->ExecuteReplaceCommand();
}

void TdxSearchFormController::ReplaceAll() {
  UpdateFindInSelection();
  CopyOptionsToSearchParameters();
  FSearchHelper->ExecuteReplaceAllCommand();
}

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/dialogs/FormController.h"

class IdxRichEditControl;
class TdxCommand;
class TdxSearchCompleteEventArgs;

// The find and replace dialog without a window: the options and texts it gathers, the search
// commands it runs through its helper, the helper's answers when a scope is exhausted, the
// regular-expression pattern it hands to the search, and the process-wide histories.

// The direction chosen in the dialog.
enum class TdxTextSearchDirection : uint8_t { All = 0, Down = 1, Up = 2 };

// The pattern given to the search for a regular expression typed in the dialog: "$" is a
// paragraph end; "^" (not after "[") is the start of the document or of a paragraph.
String GetRegexSearchString(const String& ASearchString);

// Whether a text holds a white-space character: 9 to 13, space, next line, no-break space, or
// above 255 a Unicode space, line or paragraph separator.
bool ContainsWhiteSpace(const String& AText);

// The search and replacement histories shared by every dialog of the process, newest last.
// A text is added once, whatever its letter case.
class TdxSearchHistory {
 public:
  static std::vector<String>& SearchStrings();
  static std::vector<String>& ReplaceStrings();
  // False when the list holds the text already in any letter case.
  static bool Add(std::vector<String>& AList, const String& AText);
  static bool Contains(const std::vector<String>& AList, const String& AText);
};

// Runs the search commands in the dialog's direction and answers the commands' notification
// that a scope is exhausted. It holds the control's search-complete handler while it lives. It asks
// whether to go on past the scope, reports "N replacements were made." after a replace-all, and a
// regular expression that fails as "Incorrect pattern.".
class TdxSearchHelperBase {
 public:
  explicit TdxSearchHelperBase(IdxRichEditControl* AControl);
  virtual ~TdxSearchHelperBase();
  TdxSearchHelperBase(const TdxSearchHelperBase&) = delete;
  TdxSearchHelperBase& operator=(const TdxSearchHelperBase&) = delete;

  IdxRichEditControl* Control() const { return FControl; }
  TdxTextSearchDirection Direction() const { return FDirection; }
  void SetDirection(TdxTextSearchDirection AValue) { FDirection = AValue; }

  virtual std::unique_ptr<TdxCommand> CreateFindCommand();
  virtual std::unique_ptr<TdxCommand> CreateReplaceCommand();
  virtual std::unique_ptr<TdxCommand> CreateReplaceAllCommand();
  virtual void ShowInformation(const String& AText) = 0;
  virtual bool ShowQuestion(const String& AText) = 0;
  virtual void ShowError(const String&) {}
  virtual void ShowIncorrectPatternError();
  virtual void OnSearchComplete(TdxSearchCompleteEventArgs& AArgs);

  void ExecuteFindCommand();
  void ExecuteReplaceCommand();
  void ExecuteReplaceAllCommand();

 private:
  // Runs a search command; a failure while a regular expression is on is a bad pattern.
  void ExecuteCommand(std::unique_ptr<TdxCommand> ACommand);

  IdxRichEditControl* FControl;  // not owned
  TdxTextSearchDirection FDirection = TdxTextSearchDirection::All;
};

class TdxSearchFormController : public TdxFormController {
 public:
  TdxSearchFormController(IdxRichEditControl* AControl, std::unique_ptr<TdxSearchHelperBase> AHelper);

  bool CaseSensitive = false;
  bool FindWholeWord = false;
  bool RegularExpression = false;
  String SearchString;
  String ReplaceString;

  IdxRichEditControl* Control() const { return FControl; }
  TdxSearchHelperBase& SearchHelper() const { return *FSearchHelper; }
  TdxTextSearchDirection Direction() const { return FSearchHelper->Direction(); }
  void SetDirection(TdxTextSearchDirection AValue) { FSearchHelper->SetDirection(AValue); }

  void Find();
  void Replace();
  void ReplaceAll();
  // The selection as a search text: only plain text, trimmed, one word; none otherwise.
  std::optional<String> TryGetSearchStringFromSelection() const;
  // At the start of a search: a selection of several words is searched within.
  void UpdateFindInSelection();
  // The options and texts into the document's search parameters.
  void CopyOptionsToSearchParameters();

  // Every action works at once; there is nothing to carry back.
  void ApplyChanges() override {}

 private:
  IdxRichEditControl* FControl;  // not owned
  std::unique_ptr<TdxSearchHelperBase> FSearchHelper;
};

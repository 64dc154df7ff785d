#pragma once

// Find next, replace and replace all, forward and backward, for the search dialog and anyone else
// who holds the command identifiers. What to look for comes from the document's search
// parameters; progress is kept in the document's search context, so that one find continues
// where the last stopped. After every exhausted scope the control's search-complete notification
// lets its handler decide whether the search goes on.

#include <memory>

#include "richedit/commands/MultiCommand.h"
#include "richedit/commands/RichEditSelectionCommand.h"
#include "richedit/commands/SearchProvider.h"
#include "richedit/model/editing/SearchContext.h"

// The texts the search dialog shows when a scope is exhausted.
String CreateFindQuestion(const TdxSearchCompleteEventArgs& AArgs);
String CreateReplaceAllQuestion(const TdxSearchCompleteEventArgs& AArgs);
String CreateFindCompleteMessage(const TdxSearchCompleteEventArgs& AArgs);
String CreateReplaceAllCompleteMessage(const TdxSearchCompleteEventArgs& AArgs);

// The replacement in the letter case of the text it replaces, for a search that does not match
// case: a found text all in capitals (two letters or more) gives the replacement in capitals, one
// that starts with a capital gives the replacement with its first letter a capital; any other
// (or one without letters) gives the replacement as typed.
String ReplacementInCaseOf(const String& AFound, const String& AReplacement);

// What the search commands share: the document's search parameters and context and a provider of
// the command's direction on the active piece table.
class TdxSearchCommandSupport {
 public:
  virtual ~TdxSearchCommandSupport() = default;

 protected:
  static TdxSearchParameters* SearchParameters(const TdxRichEditCommand& ACommand);
  static TdxSearchContext* SearchContext(const TdxRichEditCommand& ACommand);
  static std::unique_ptr<TdxTextSearchProvider> CreateProvider(const TdxRichEditCommand& ACommand,
                                                               TdxRichEditSearchDirection ADirection);
  // Raises the control's search-complete notification; true when the search goes on.
  static bool NotifySearchComplete(const TdxRichEditCommand& ACommand);
};

// ---------------------------------------------------------------------------------------------
// Core commands

class TdxFindAndSelectCoreCommandBase : public TdxRichEditSelectionCommand,
                                        protected TdxSearchCommandSupport {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;

 protected:
  virtual TdxRichEditSearchDirection Direction() const = 0;
  virtual std::unique_ptr<TdxRunInfo> FindNext();

  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ChangeSelection(TdxSelection& ASelection) override;
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return true; }
  bool ExtendsSelection() const override { return true; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
};

class TdxFindAndSelectForwardCoreCommand : public TdxFindAndSelectCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFindAndSelectCoreCommandBase::TdxFindAndSelectCoreCommandBase;

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Forward; }
};

class TdxFindAndSelectBackwardCoreCommand : public TdxFindAndSelectCoreCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxFindAndSelectCoreCommandBase::TdxFindAndSelectCoreCommandBase;

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Backward; }
};

// Puts back the selection the search began with, once the whole document has been searched.
class TdxEndSearchCoreCommand : public TdxFindAndSelectForwardCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxFindAndSelectForwardCoreCommand::TdxFindAndSelectForwardCoreCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ChangeSelection(TdxSelection& ASelection) override;
};

// A replace-all starts at the selection's end.
class TdxBeginReplaceAllCoreCommand : public TdxFindAndSelectForwardCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxFindAndSelectForwardCoreCommand::TdxFindAndSelectForwardCoreCommand;

 protected:
  bool PreservesCaretX() const override { return true; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ChangeSelection(TdxSelection& ASelection) override;
};

// Replaces the selection when it is the match just found (or, at the start of a plain search, a
// text equal to the search string in any letter case).
class TdxReplaceCoreCommand : public TdxRichEditMenuItemSimpleCommand, protected TdxSearchCommandSupport {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

  virtual bool CanReplace() const;
  // Replaces ALength characters at APosition by the replacement (expanded against the last
  // regular-expression match) and counts it.
  virtual void Replace(int32_t APosition, int32_t ALength);
  // The same in APieceTable, the replacement expanded against AMatch (none: a plain search).
  void ReplaceIn(TdxPieceTable& APieceTable, int32_t APosition, int32_t ALength,
                 const TdxBufferedRegexSearchResult* AMatch);

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxReplaceAllCoreCommand : public TdxRichEditMenuItemSimpleCommand, protected TdxSearchCommandSupport {
 public:
  explicit TdxReplaceAllCoreCommand(IdxRichEditControl* AControl);

 protected:
  virtual TdxRichEditSearchDirection Direction() const = 0;
  // Protected ranges are searched and counted but left as they are.
  virtual bool CanReplaceRange(int32_t AStart, int32_t ALength) const;
  virtual void ReplaceAllCore();
  // Once the main text has been searched whole: the same replacement in every other story of the
  // document (headers and footers, text boxes, footnotes and endnotes), from its start to its end.
  void ReplaceInOtherStories();

  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  std::unique_ptr<TdxReplaceCoreCommand> FInnerReplaceCommand;
};

class TdxReplaceAllForwardCoreCommand : public TdxReplaceAllCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxReplaceAllCoreCommand::TdxReplaceAllCoreCommand;

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Forward; }
};

class TdxReplaceAllBackwardCoreCommand : public TdxReplaceAllCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxReplaceAllCoreCommand::TdxReplaceAllCoreCommand;

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Backward; }
};

// ---------------------------------------------------------------------------------------------
// The commands the user runs

// Announces its action and direction to the search context around its children, whose last one
// puts the selection back when the search is finished.
class TdxSearchCommandBase : public TdxMultiCommand {
 public:
  using TdxMultiCommand::TdxMultiCommand;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  virtual TdxSearchAction Action() const = 0;
  virtual TdxRichEditSearchDirection Direction() const = 0;
  virtual void AddSearchCommands() = 0;
  void CreateCommands() override;
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteAllAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
  std::unique_ptr<TdxCommand> CreateSearchCoreCommand() const;
};

class TdxFindAndSelectForwardCommand : public TdxSearchCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxFindAndSelectForwardCommand(IdxRichEditControl* AControl) : TdxSearchCommandBase(AControl) {
    Initialize();
  }

 protected:
  // For a descendant, which fills the children itself.
  TdxFindAndSelectForwardCommand(IdxRichEditControl* AControl, int) : TdxSearchCommandBase(AControl) {}
  TdxSearchAction Action() const override { return TdxSearchAction::Find; }
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Forward; }
  void AddSearchCommands() override;
};

class TdxFindAndSelectBackwardCommand : public TdxFindAndSelectForwardCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxFindAndSelectBackwardCommand(IdxRichEditControl* AControl)
      : TdxFindAndSelectForwardCommand(AControl, 0) {
    Initialize();
  }

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Backward; }
};

class TdxReplaceForwardCommand : public TdxSearchCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxReplaceForwardCommand(IdxRichEditControl* AControl) : TdxSearchCommandBase(AControl) {
    Initialize();
  }

 protected:
  TdxReplaceForwardCommand(IdxRichEditControl* AControl, int) : TdxSearchCommandBase(AControl) {}
  TdxSearchAction Action() const override { return TdxSearchAction::Replace; }
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Forward; }
  void AddSearchCommands() override;
};

class TdxReplaceBackwardCommand : public TdxReplaceForwardCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxReplaceBackwardCommand(IdxRichEditControl* AControl) : TdxReplaceForwardCommand(AControl, 0) {
    Initialize();
  }

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Backward; }
};

class TdxReplaceAllForwardCommand : public TdxSearchCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxReplaceAllForwardCommand(IdxRichEditControl* AControl) : TdxSearchCommandBase(AControl) {
    Initialize();
  }

 protected:
  TdxReplaceAllForwardCommand(IdxRichEditControl* AControl, int) : TdxSearchCommandBase(AControl) {}
  TdxSearchAction Action() const override { return TdxSearchAction::ReplaceAll; }
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Forward; }
  void AddSearchCommands() override;
};

class TdxReplaceAllBackwardCommand : public TdxReplaceAllForwardCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxReplaceAllBackwardCommand(IdxRichEditControl* AControl)
      : TdxReplaceAllForwardCommand(AControl, 0) {
    Initialize();
  }

 protected:
  TdxRichEditSearchDirection Direction() const override { return TdxRichEditSearchDirection::Backward; }
};

// Adds the search commands to the control's command table.
void RegisterSearchCommands();

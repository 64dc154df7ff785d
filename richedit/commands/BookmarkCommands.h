#pragma once

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxBookmark;

// Makes a bookmark of the ALength characters at APosition of the active piece table.
class TdxCreateBookmarkCoreCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  TdxCreateBookmarkCoreCommand(IdxRichEditControl* AControl, const String& ABookmarkName, int32_t APosition,
                               int32_t ALength)
      : TdxRichEditMenuItemSimpleCommand(AControl),
        FBookmarkName(ABookmarkName),
        FPosition(APosition),
        FLength(ALength) {}
  String GetObjectMenuCaption() const override { return u"InternalError"; }
  String GetObjectDescription() const override { return u"InternalError"; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  String FBookmarkName;
  int32_t FPosition;
  int32_t FLength;
};

// Makes a bookmark from the start of the first selection item to the end of the last (the
// bookmark dialog's Add).
class TdxCreateBookmarkCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  TdxCreateBookmarkCommand(IdxRichEditControl* AControl, const String& ABookmarkName)
      : TdxRichEditMenuItemSimpleCommand(AControl), FBookmarkName(ABookmarkName) {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  String FBookmarkName;
};

// Deletes a bookmark from its own piece table; one that piece table does not hold raises the
// argument error naming "Bookmark".
class TdxDeleteBookmarkCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  TdxDeleteBookmarkCommand(IdxRichEditControl* AControl, TdxBookmark* ABookmark)
      : TdxRichEditMenuItemSimpleCommand(AControl), FBookmark(ABookmark) {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  TdxBookmark* FBookmark;  // not owned
};

// Insert > Bookmark: the control shows its bookmark dialog, which calls back the create, select
// and delete commands with the user's answers.
class TdxShowBookmarkFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxCreateBookmarkContextMenuItemCommand : public TdxShowBookmarkFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowBookmarkFormCommand::TdxShowBookmarkFormCommand;
};

// Adds the commands to the command table.
void RegisterBookmarkCommands();

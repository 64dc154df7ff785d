#pragma once

#include <functional>

#include "richedit/commands/CaretMovementCommands.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/control/ControlCommandRegistry.h"

class TdxBookmark;
class TdxHyperlinkInfo;
class TdxPieceTable;

// Hands a web or mail address to the desktop's handler; the program installs it (a test its
// double). True when the handler took the address. The same handler as platform::UrlOpener's.
using TdxHyperlinkOpener = std::function<bool(const String& AAddress)>;
void SetHyperlinkOpener(TdxHyperlinkOpener AOpener);

// Whether an address is one the desktop may open without asking: http, https or mailto.
bool IsSafeHyperlinkAddress(const String& AAddress);

// Follows a hyperlink field. A web or mail address goes to the desktop's handler at once; any
// other target (a path, relative ones resolved against the document's folder, file: or another
// scheme) is shown resolved and opened only when the user agrees; programs and desktop entries
// are never opened. A link to an anchor selects the bookmark of that name, or goes to the
// document start when there is none.
class TdxFollowHyperlinkCommand : public TdxRichEditMenuItemSimpleCommand, public IdxFieldCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  void SetField(const TdxField* AField) override { FField = AField; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
  virtual void NavigateToUri(const TdxHyperlinkInfo& AInfo);
  virtual void NavigateToAnchor(const String& AAnchor);
  // Makes the bookmark's part active: the body, or a header or footer where the nearest page
  // shows it.
  virtual void ActivateBookmarkPieceTable(TdxBookmark& ABookmark);
  virtual void SelectBookmark(TdxBookmark& ABookmark);
  virtual void ActivateHeaderFooter(TdxPieceTable& APieceTable);
  virtual void NavigateToDocumentStart();
  // The first bookmark of the document, hidden ones too, whose name equals AName in any case.
  virtual TdxBookmark* FindBookmark(const String& AName) const;

 private:
  const TdxField* FField = nullptr;  // not owned
};

// Selects a bookmark's interval of the active piece table.
class TdxSelectBookmarkCommand : public TdxMovementCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  TdxSelectBookmarkCommand(IdxRichEditControl* AControl, TdxBookmark* ABookmark)
      : TdxMovementCommandBase(AControl), FBookmark(ABookmark) {}

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  void ChangeSelection(TdxSelection& ASelection) override;

 private:
  TdxBookmark* FBookmark;  // not owned
};

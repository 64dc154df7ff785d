#pragma once

#include "richedit/commands/CaretMovementCommands.h"

// Ctrl+Page Up and Ctrl+Page Down: the first position of the page before or after the caret's
// layout page. Page Up on the first page stays on it; Page Down on the last page goes to its
// start, or extending to the document end.
class TdxPrevNextPageCommandBase : public TdxMovementCommandBase {
 public:
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdatePage; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  // The page the caret moved to shows from its start: its row goes to the view's top with an
  // inch (72 points) above it.
  std::unique_ptr<TdxEnsureCaretVisibleVerticallyCommand> CreateEnsureCaretVisibleVerticallyCommand()
      const override;
  virtual bool MovesDown() const = 0;
};

class TdxPreviousPageCommand : public TdxPrevNextPageCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextPageCommandBase::TdxPrevNextPageCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return true; }
  bool MovesDown() const override { return false; }
};

class TdxExtendPreviousPageCommand : public TdxPreviousPageCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousPageCommand::TdxPreviousPageCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

class TdxNextPageCommand : public TdxPrevNextPageCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextPageCommandBase::TdxPrevNextPageCommandBase;

 protected:
  bool StartIsCurrentPosition() const override { return false; }
  bool MovesDown() const override { return true; }
};

class TdxExtendNextPageCommand : public TdxNextPageCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextPageCommand::TdxNextPageCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

// Page Up and Page Down: the view scrolls by one screen through its vertical scroll bar and the
// caret goes to the character now under the point where it stood, keeping its place on the
// screen; where that character is no further the way the screen moved (a short cell of a tall
// table row, a page's margins), to the nearest one on the screen that is. When the view cannot
// scroll further the caret goes to the document's start or end; without a scroll bar (a control
// without a screen) too.
class TdxPrevNextScreenCommandBase : public TdxMovementCommandBase {
 public:
  using TdxMovementCommandBase::TdxMovementCommandBase;

 protected:
  bool PreservesCaretX() const override { return true; }
  bool StartIsCurrentPosition() const override { return true; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateCharacter; }
  int32_t ChangePosition(const TdxDocumentModelPosition&) override { return MovesDown() ? DocumentEnd() : 0; }
  void ChangeSelection(TdxSelection& ASelection) override;
  // Down: lays out the screens below before the view scrolls there (the scroll bar's range and
  // the characters under the point come from the layout, which may not have got so far).
  void BeforeUpdate() override;
  virtual bool MovesDown() const = 0;

 private:
  // The position under APhysicalPoint of the scrolled view; -1 when no character is there.
  int32_t PositionAtPhysicalPoint(const TPoint& APhysicalPoint) const;
  // The position under APhysicalPoint when it is further than AFrom the way the screen moves,
  // else the first further one on the screen (see the source); else the one under the point.
  int32_t PositionFurtherOnScreen(const TPoint& APhysicalPoint, int32_t AFrom) const;
};

class TdxPreviousScreenCommand : public TdxPrevNextScreenCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextScreenCommandBase::TdxPrevNextScreenCommandBase;

 protected:
  bool MovesDown() const override { return false; }
};

class TdxExtendPreviousScreenCommand : public TdxPreviousScreenCommand {
  OFFICE_COMMAND_CLASS
  using TdxPreviousScreenCommand::TdxPreviousScreenCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

class TdxNextScreenCommand : public TdxPrevNextScreenCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPrevNextScreenCommandBase::TdxPrevNextScreenCommandBase;

 protected:
  bool MovesDown() const override { return true; }
};

class TdxExtendNextScreenCommand : public TdxNextScreenCommand {
  OFFICE_COMMAND_CLASS
  using TdxNextScreenCommand::TdxNextScreenCommand;

 protected:
  bool ExtendsSelection() const override { return true; }
};

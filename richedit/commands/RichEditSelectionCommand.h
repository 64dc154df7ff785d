#pragma once

#include <memory>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxEnsureCaretVisibleVerticallyCommand;
class TdxPieceTable;
class TdxSelection;
class TdxTableCell;

// The caret's layout details levels a command brings the caret up to; none: no update.
inline constexpr int32_t CaretUpdateNone = -1;
inline constexpr int32_t CaretUpdatePage = 0;
inline constexpr int32_t CaretUpdateColumn = 2;
inline constexpr int32_t CaretUpdateRow = 5;
inline constexpr int32_t CaretUpdateCharacter = 7;

// Whether a log position stands between the two halves of a surrogate pair of the piece table's
// text; the caret and the deletions never stop there.
bool IsInsideSurrogatePair(const TdxPieceTable& APieceTable, int32_t ALogPosition);

// The paragraph-mark rules of an extending selection, shared by the keyboard and the mouse: the
// anchor moves past a paragraph mark it stands on when the selection's end lies in a later
// paragraph of more than the mark; an end put on the mark of the end's paragraph is drawn past it.
int32_t ExtendSelectionStartToParagraphMark(const TdxPieceTable& APieceTable, const TdxSelection& ASelection,
                                            int32_t ALogPosition);
int32_t ExtendSelectionEndToParagraphMark(const TdxPieceTable& APieceTable, const TdxSelection& ASelection,
                                          int32_t ALogPosition);

// The base of caret movement and selection, and of the commands that edit at the selection: one
// new position from the current one, written into the selection inside one model update, with
// the caret kept visible and its horizontal place remembered for the next vertical move.
class TdxRichEditSelectionCommand : public TdxRichEditCaretBasedCommand {
 public:
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

  bool ShouldEnsureCaretVisibleVerticallyBeforeUpdate() const { return FEnsureVisibleBefore; }
  void SetShouldEnsureCaretVisibleVerticallyBeforeUpdate(bool AValue) { FEnsureVisibleBefore = AValue; }
  bool ShouldEnsureCaretVisibleVerticallyAfterUpdate() const { return FEnsureVisibleAfter; }
  void SetShouldEnsureCaretVisibleVerticallyAfterUpdate(bool AValue) { FEnsureVisibleAfter = AValue; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

  virtual bool PreservesCaretX() const = 0;
  virtual bool StartIsCurrentPosition() const = 0;
  virtual bool ExtendsSelection() const = 0;
  virtual int32_t CaretUpdateDetailsLevel() const = 0;
  virtual bool UpdatesCaretTableAnchor() const { return true; }
  virtual bool CanChangePosition(const TdxDocumentModelPosition& APosition) const = 0;
  virtual int32_t ChangePosition(const TdxDocumentModelPosition& APosition) = 0;
  virtual TdxDocumentModelPosition GetCurrentPosition() const;
  virtual int32_t ExtendSelectionStartToParagraphMark(const TdxSelection& ASelection,
                                                      int32_t ALogPosition) const;
  virtual int32_t ExtendSelectionEndToParagraphMark(const TdxSelection& ASelection,
                                                    int32_t ALogPosition) const;
  virtual void UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition);
  // A selection that grew takes in the fields it cuts; one that shrank stops short of them.
  virtual void ValidateSelectionFields(TdxSelection& ASelection, bool AGrew);
  virtual bool ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition);
  virtual void ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition);
  virtual void BeforeUpdate() {}
  virtual void AfterUpdate() {}
  virtual bool PerformChangeSelection();
  virtual void EnsureCaretVisible();
  virtual std::unique_ptr<TdxEnsureCaretVisibleVerticallyCommand> CreateEnsureCaretVisibleVerticallyCommand()
      const;
  virtual void PerformModifyModel() {}
  virtual void ChangeSelection(TdxSelection& ASelection);

  int32_t GetLastSelectedParagraphIndex() const;
  bool IsLastSelectedParagraphInCell() const;
  TdxTableCell* GetLastSelectedCell() const;
  bool UpdateCaretPosition() {
    return TdxRichEditCaretBasedCommand::UpdateCaretPosition(CaretUpdateDetailsLevel());
  }
  using TdxRichEditCaretBasedCommand::UpdateCaretPosition;
  int32_t GetVisiblePosition(const TdxDocumentModelPosition& APosition) const;
  TdxPieceTable* PieceTable() const { return GetActivePieceTable(); }
  int32_t DocumentEnd() const;
  TdxDocumentModelPosition ModelPosition(int32_t ALogPosition) const;

 private:
  void ExecuteCoreHoldingLayout();

  bool FEnsureVisibleBefore = true;
  bool FEnsureVisibleAfter = true;
};

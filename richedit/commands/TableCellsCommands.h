#pragma once

#include <vector>

#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

class TdxBorderBase;
class TdxBorderInfo;
class TdxBorderInfoRepository;

// On which edges of the selection rectangle a collected cell lies.
struct TdxSelectedCellEdges {
  bool Top = false;
  bool Bottom = false;
  bool Left = false;
  bool Right = false;
};

// The base of the border and alignment commands: walks the selected cells row by row, a
// rectangle's vertically merged cells as their whole group, and tells each its edges.
class TdxChangeTableCellsCommandBase : public TdxTableSelectionCommandBase {
 public:
  using TdxTableSelectionCommandBase::TdxTableSelectionCommandBase;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual void UpdateUIStateForTableSelection(IdxCommandUIState&) {}
  void PerformModifyModel() override;
  // The selected cells stay selected.
  void ChangeSelection(TdxSelection&) override {}
  virtual void ChangeCells(const TdxSelectedCellsCollection& ACells) = 0;
  void CollectCells(const TdxSelectedCellsCollection& ACells);
  // The cells the selection covers, collected for a state; false (the state disabled) when there
  // are none.
  bool CollectCellsForState(IdxCommandUIState& AState);
  virtual void AddCell(TdxTableCell* ACell, const TdxSelectedCellEdges& AEdges);
  // The table's inside borders follow the cells' after a change.
  void UpdateTableInsideBorders(TdxTable& ATable);

  std::vector<TdxTableCell*> FCells;  // the cells collected, each once; not owned
  std::vector<TdxSelectedCellEdges> FEdges;
  bool FIsSelectedCellsSquare = false;
  bool FExecuteStateChecked = false;
};

// Which borders a border command changes: of a cell by its edges, of the table when the whole
// table is selected, and of the neighbouring cells when the cells touch (cell spacing 0).
struct TdxGovernedBorders {
  enum TdxCellRule : uint8_t { Always, OnEdge, OffEdge, Never };
  TdxCellRule Top = Never, Bottom = Never, Left = Never, Right = Never;
  bool TableTop = false, TableBottom = false, TableLeft = false, TableRight = false;
  bool Above = false, Below = false, Before = false, After = false;
};

// Checked when every governed actual border of the selected cells already is the current
// border; executing then removes the borders, otherwise applies the current border.
class TdxToggleTableCellsBordersCommandBase : public TdxChangeTableCellsCommandBase {
 public:
  using TdxChangeTableCellsCommandBase::TdxChangeTableCellsCommandBase;

  // None: the document's table border repository's current item.
  const TdxBorderInfo* NewBorder() const { return FNewBorder; }
  void SetNewBorder(const TdxBorderInfo* AValue) { FNewBorder = AValue; }

  // Whether the selected cells' drawn borders are exactly the ones this command governs on them,
  // whatever their line: each governed side drawn, every other side of the cells not, and at
  // least one side governed. What the Borders menu ticks, where Checked tells what running the
  // command does; false outside a table.
  bool MatchesSelectedBorders();

 protected:
  virtual TdxGovernedBorders Governed() const = 0;
  // The cell sides that MatchesSelectedBorders wants drawn; the governed ones.
  virtual TdxGovernedBorders DrawnForMatch() const { return Governed(); }
  void UpdateUIStateForTableSelection(IdxCommandUIState& AState) override;
  void ChangeCells(const TdxSelectedCellsCollection& ACells) override;
  void CollectBorders(const TdxSelectedCellsCollection& ACells);
  bool AreBordersApplied() const;
  const TdxBorderInfo& CurrentBorder() const;

  // What a border looks like, as the checked state compares it.
  struct TLook {
    int32_t Style;
    int32_t Width;
    uint32_t Color;
    bool operator==(const TLook&) const = default;
  };
  static TLook LookOf(const TdxBorderInfo& ABorder);

  std::vector<TdxBorderBase*> FBorders;  // not owned; each once
  std::vector<TLook> FActualBorders;

 private:
  const TdxBorderInfo* FNewBorder = nullptr;  // not owned
};

#define OFFICE_BORDER_COMMAND(AClass)                                                   \
  class AClass : public TdxToggleTableCellsBordersCommandBase {                         \
    OFFICE_COMMAND_CLASS                                                                \
    using TdxToggleTableCellsBordersCommandBase::TdxToggleTableCellsBordersCommandBase; \
                                                                                        \
   protected:                                                                           \
    TdxGovernedBorders Governed() const override;                                       \
  };

OFFICE_BORDER_COMMAND(TdxToggleTableCellsAllBordersCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsOutsideBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsInsideBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsInsideHorizontalBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsInsideVerticalBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsTopBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsBottomBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsLeftBorderCommand)
OFFICE_BORDER_COMMAND(TdxToggleTableCellsRightBorderCommand)
#undef OFFICE_BORDER_COMMAND

// No Border: always checked, so executing it always removes the borders All Borders governs. It
// matches the selection (MatchesSelectedBorders) when no side of the cells is drawn.
class TdxResetTableCellsBordersCommand : public TdxToggleTableCellsAllBordersCommand {
  OFFICE_COMMAND_CLASS
  using TdxToggleTableCellsAllBordersCommand::TdxToggleTableCellsAllBordersCommand;

 protected:
  void UpdateUIStateForTableSelection(IdxCommandUIState& AState) override;
  TdxGovernedBorders DrawnForMatch() const override { return TdxGovernedBorders(); }
};

// Sets the vertical alignment of the selected cells and the alignment of their paragraphs;
// checked when they all have both already. Executing never switches anything off.
class TdxToggleTableCellsContentAlignmentCommandBase : public TdxChangeTableCellsCommandBase {
 public:
  using TdxChangeTableCellsCommandBase::TdxChangeTableCellsCommandBase;

 protected:
  virtual TdxRichEditParagraphAlignment ParagraphAlignment() const = 0;
  virtual TdxVerticalAlignment CellVerticalAlignment() const = 0;
  void UpdateUIStateForTableSelection(IdxCommandUIState& AState) override;
  void ChangeCells(const TdxSelectedCellsCollection& ACells) override;
};

#define OFFICE_ALIGNMENT_COMMAND(AClass, AVertical, AParagraph)                                             \
  class AClass : public TdxToggleTableCellsContentAlignmentCommandBase {                                    \
    OFFICE_COMMAND_CLASS                                                                                    \
    using TdxToggleTableCellsContentAlignmentCommandBase::TdxToggleTableCellsContentAlignmentCommandBase;   \
                                                                                                            \
   protected:                                                                                               \
    TdxRichEditParagraphAlignment ParagraphAlignment() const override {                                     \
      return TdxRichEditParagraphAlignment::AParagraph;                                                     \
    }                                                                                                       \
    TdxVerticalAlignment CellVerticalAlignment() const override { return TdxVerticalAlignment::AVertical; } \
  };

OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsTopLeftAlignmentCommand, Top, Left)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsTopCenterAlignmentCommand, Top, Center)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsTopRightAlignmentCommand, Top, Right)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsMiddleLeftAlignmentCommand, Center, Left)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsMiddleCenterAlignmentCommand, Center, Center)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsMiddleRightAlignmentCommand, Center, Right)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsBottomLeftAlignmentCommand, Bottom, Left)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsBottomCenterAlignmentCommand, Bottom, Center)
OFFICE_ALIGNMENT_COMMAND(TdxToggleTableCellsBottomRightAlignmentCommand, Bottom, Right)
#undef OFFICE_ALIGNMENT_COMMAND

// The cell alignment drop-down's holder.
class TdxChangeTableCellsContentAlignmentPlaceholderCommand : public TdxChangeTableCellsCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeTableCellsCommandBase::TdxChangeTableCellsCommandBase;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void PerformModifyModel() override {}
  void ChangeCells(const TdxSelectedCellsCollection&) override {}
};

// The pen the border toggles draw with: the style, weight (model units) and colour of the
// document's table border repository's current item, which the border drop-down's pickers set.
// They change the repository, not the document, so they take no undo step. Their identifiers
// stay out of the command table: the drop-down makes them itself.
template <typename T>
class TdxChangeTableCellsBorderPenCommandBase : public TdxRichEditCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override {
    return std::make_shared<TdxDefaultValueBasedCommandUIState<T>>();
  }
  // The state's value becomes the pen's.
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  // Enabled while the document allows tables; the value is the pen's.
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual T PenValue(const TdxBorderInfo& APen) const = 0;
  virtual void SetPenValue(TdxBorderInfoRepository& ARepository, const T& AValue) const = 0;
  // A weight or colour chosen while the pen draws no line gives a single line.
  static void EnsureVisibleLine(TdxBorderInfoRepository& ARepository);
};

class TdxChangeTableCellsBorderLineStyleCommand
    : public TdxChangeTableCellsBorderPenCommandBase<TdxBorderLineStyle> {
  OFFICE_COMMAND_CLASS
  using TdxChangeTableCellsBorderPenCommandBase::TdxChangeTableCellsBorderPenCommandBase;

 protected:
  TdxBorderLineStyle PenValue(const TdxBorderInfo& APen) const override;
  // The pen's weight and colour carry over to the new style; a style the repository does not
  // offer changes nothing.
  void SetPenValue(TdxBorderInfoRepository& ARepository, const TdxBorderLineStyle& AValue) const override;
};

class TdxChangeTableCellsBorderLineWeightCommand : public TdxChangeTableCellsBorderPenCommandBase<int32_t> {
  OFFICE_COMMAND_CLASS
  using TdxChangeTableCellsBorderPenCommandBase::TdxChangeTableCellsBorderPenCommandBase;

 protected:
  int32_t PenValue(const TdxBorderInfo& APen) const override;
  // At least 1.
  void SetPenValue(TdxBorderInfoRepository& ARepository, const int32_t& AValue) const override;
};

class TdxChangeTableCellsBorderColorCommand : public TdxChangeTableCellsBorderPenCommandBase<TdxAlphaColor> {
  OFFICE_COMMAND_CLASS
  using TdxChangeTableCellsBorderPenCommandBase::TdxChangeTableCellsBorderPenCommandBase;

 protected:
  TdxAlphaColor PenValue(const TdxBorderInfo& APen) const override;
  void SetPenValue(TdxBorderInfoRepository& ARepository, const TdxAlphaColor& AValue) const override;
};

// Adds the border and alignment commands to the command table.
void RegisterTableCellsCommands();

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/model/formatting/NumberingList.h"

class TdxAbstractNumberingList;
class TdxParagraph;

// Paragraph indices, both inclusive.
struct TdxParagraphInterval {
  int32_t FStart = 0;
  int32_t FEnd = 0;
  bool operator<(const TdxParagraphInterval& AOther) const { return FStart < AOther.FStart; }
};
using TdxParagraphIntervalList = std::vector<TdxParagraphInterval>;

// The base of the commands that put paragraphs into lists, take them out and change their level:
// one interval of paragraphs per selection item, sorted, changed inside one model update; the
// selection stays as it is.
class TdxNumberingListCommandBase : public TdxInsertObjectCommandBase {
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  int32_t CaretUpdateDetailsLevel() const override { return 1; }
  void ChangeSelection(TdxSelection&) override {}
  void ModifyModel() override;
  virtual void ModifyParagraphIntervals(const TdxParagraphIntervalList& AIntervals);
  virtual void ModifyParagraphs(int32_t AFirstParagraphIndex, int32_t ALastParagraphIndex) = 0;
  // Where the paragraph's first visible character starts, in model units from the text's edge:
  // its first-line start plus the leading tabs (to their stops) and spaces.
  int32_t GetTextStartOffset(TdxParagraph& AParagraph) const;
  // The number of tab and space characters the paragraph starts with.
  int32_t GetLeadingWhiteSpaceLength(TdxParagraph& AParagraph) const;
  TdxParagraph* Paragraph(int32_t AIndex) const;

  std::map<int32_t, int32_t> FParagraphsLevelIndex;
};

// Puts the selected paragraphs into a list made from a template of the control's template
// document, or continues an adjacent list of the same kind; each paragraph's level comes from
// where its text starts.
class TdxInsertMultiLevelListCommand : public TdxNumberingListCommandBase {
  OFFICE_COMMAND_CLASS
  // ATemplateListIndex: a template of the control's template document; -1 the default one.
  explicit TdxInsertMultiLevelListCommand(IdxRichEditControl* AControl, int32_t ATemplateListIndex = -1)
      : TdxNumberingListCommandBase(AControl), FTemplateListIndex(ATemplateListIndex) {}

  // Every selected paragraph is in a list whose level is of this command's type.
  bool IsListApplied() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyParagraphIntervals(const TdxParagraphIntervalList& AIntervals) override;
  void ModifyParagraphs(int32_t, int32_t) override {}
  virtual TdxRichEditNumberingType GetNumberingType() const { return TdxRichEditNumberingType::MultiLevel; }
  virtual bool CanApplyList(const TdxParagraphIntervalList& AIntervals);
  virtual int32_t GetDefaultTemplateIndex() const;
  virtual int32_t CalculateNumberingListIndex(const TdxParagraphIntervalList& AIntervals);
  virtual void CalculateParagraphsLevels(const TdxParagraphIntervalList& AIntervals);
  virtual int32_t CalculateParagraphLevel(TdxParagraph& AParagraph, int32_t AOffset);
  virtual void AssignParagraphToList(TdxParagraph& AParagraph, int32_t AListIndex, int32_t ALevel);
  virtual void RemoveParagraphNumbering(int32_t AParagraphIndex);
  int32_t FindLevelByIndent(int32_t AOffset, int32_t AListIndex) const;
  bool AreParagraphsOnOneLevel(const TdxParagraphIntervalList& AIntervals) const;
  // The templates: the abstract lists of the control's template document.
  const TdxAbstractNumberingListCollection& Templates() const;
  TdxAbstractNumberingList& TemplateList() const;
  void ApplyListToParagraphs(const TdxParagraphIntervalList& AIntervals);

  int32_t FTemplateListIndex;
  int32_t FListIndex = -1;
  bool FContinueList = false;
};

// How the list dialog's command chooses each paragraph's level.
enum class TdxInsertListMode { KeepLevelIndex = 0, CalculateLevelIndexByIndent = 1, ChangeLevelIndex = 2 };

// The list dialog's command: always a new list made from the list the dialog chose (never
// continuing a neighbour), each paragraph at its current level (KeepLevelIndex, for paragraphs
// already in a list), at ALevelIndex (ChangeLevelIndex), or by where its text starts.
class TdxInsertListFormCommand : public TdxInsertMultiLevelListCommand {
  OFFICE_COMMAND_CLASS
  TdxInsertListFormCommand(IdxRichEditControl* AControl, TdxInsertListMode AMode, int32_t ALevelIndex,
                           TdxAbstractNumberingList* AList)
      : TdxInsertMultiLevelListCommand(AControl), FMode(AMode), FLevelIndex(ALevelIndex), FList(AList) {}

 protected:
  bool CanApplyList(const TdxParagraphIntervalList&) override { return true; }
  int32_t CalculateNumberingListIndex(const TdxParagraphIntervalList& AIntervals) override;
  int32_t CalculateParagraphLevel(TdxParagraph& AParagraph, int32_t AOffset) override;
  void AssignParagraphToList(TdxParagraph& AParagraph, int32_t AListIndex, int32_t ALevel) override;

 private:
  TdxInsertListMode FMode;
  int32_t FLevelIndex;
  TdxAbstractNumberingList* FList;  // not owned: the dialog's
};

class TdxInsertSimpleListCommand : public TdxInsertMultiLevelListCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertMultiLevelListCommand::TdxInsertMultiLevelListCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxRichEditNumberingType GetNumberingType() const override { return TdxRichEditNumberingType::Simple; }
  // Paragraphs on one level all go to level 0, and a new list moves to the first paragraph's
  // indent; others choose their levels by position.
  void CalculateParagraphsLevels(const TdxParagraphIntervalList& AIntervals) override;
};

class TdxInsertBulletListCommand : public TdxInsertSimpleListCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertSimpleListCommand::TdxInsertSimpleListCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  TdxRichEditNumberingType GetNumberingType() const override { return TdxRichEditNumberingType::Bullet; }
};

// Takes the paragraphs out of their lists; the text stays where the number put it.
class TdxDeleteNumerationFromParagraphCommand : public TdxNumberingListCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxNumberingListCommandBase::TdxNumberingListCommandBase;

 protected:
  void ModifyParagraphs(int32_t AFirstParagraphIndex, int32_t ALastParagraphIndex) override;
};

// One list level deeper (shallower); paragraphs at level 8 (0) stay.
class TdxIncrementNumerationFromParagraphCommand : public TdxNumberingListCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxNumberingListCommandBase::TdxNumberingListCommandBase;

 protected:
  void ModifyParagraphs(int32_t AFirstParagraphIndex, int32_t ALastParagraphIndex) override;
};

class TdxDecrementNumerationFromParagraphCommand : public TdxNumberingListCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxNumberingListCommandBase::TdxNumberingListCommandBase;

 protected:
  void ModifyParagraphs(int32_t AFirstParagraphIndex, int32_t ALastParagraphIndex) override;
};

// The ribbon's list buttons: Checked while the selection is in such a list, and then pressing
// takes the paragraphs out of it.
class TdxToggleListCommandBase : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxToggleListCommandBase(IdxRichEditControl* AControl);
  void UpdateUIState(IdxCommandUIState& AState) override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
  void ExecuteCore() override {}
  virtual TdxInsertMultiLevelListCommand& GetInsertNumerationCommand() const = 0;

  std::unique_ptr<TdxDeleteNumerationFromParagraphCommand> FDeleteNumerationCommand;
};

class TdxToggleBulletedListCommand : public TdxToggleListCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxToggleBulletedListCommand(IdxRichEditControl* AControl)
      : TdxToggleListCommandBase(AControl),
        FInsertNumerationCommand(std::make_unique<TdxInsertBulletListCommand>(AControl, -1)) {}

 protected:
  TdxInsertMultiLevelListCommand& GetInsertNumerationCommand() const override {
    return *FInsertNumerationCommand;
  }

 private:
  std::unique_ptr<TdxInsertBulletListCommand> FInsertNumerationCommand;
};

class TdxToggleSimpleNumberingListCommand : public TdxToggleListCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxToggleSimpleNumberingListCommand(IdxRichEditControl* AControl)
      : TdxToggleListCommandBase(AControl),
        FInsertNumerationCommand(std::make_unique<TdxInsertSimpleListCommand>(AControl, -1)) {}

 protected:
  TdxInsertMultiLevelListCommand& GetInsertNumerationCommand() const override {
    return *FInsertNumerationCommand;
  }

 private:
  std::unique_ptr<TdxInsertSimpleListCommand> FInsertNumerationCommand;
};

class TdxToggleMultiLevelListCommand : public TdxToggleListCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxToggleMultiLevelListCommand(IdxRichEditControl* AControl)
      : TdxToggleListCommandBase(AControl),
        FInsertNumerationCommand(std::make_unique<TdxInsertMultiLevelListCommand>(AControl, -1)) {}

 protected:
  TdxInsertMultiLevelListCommand& GetInsertNumerationCommand() const override {
    return *FInsertNumerationCommand;
  }

 private:
  std::unique_ptr<TdxInsertMultiLevelListCommand> FInsertNumerationCommand;
};

// Moves a whole list to the next (previous) stop: every level shifts by the distance level 0's
// number moves. Run when the first selected paragraph is its list's first.
class TdxNumerationParagraphIndentCommandBase : public TdxChangeParagraphIndentCommandBase<int32_t> {
 public:
  using TdxChangeParagraphIndentCommandBase::TdxChangeParagraphIndentCommandBase;

 protected:
  void ModifyDocumentModel(IdxCommandUIState& AState) override;
  // No path of these commands builds a modifier.
  std::unique_ptr<TdxParagraphPropertyModifier<int32_t>> CreateModifier(IdxCommandUIState& AState) override;
  virtual int32_t ChangeNumberPosition(TdxAbstractNumberingList& AList, int32_t ANumberPosition) = 0;
  static int32_t GetNumberPosition(int32_t ALeftIndent, int32_t AFirstLineIndent,
                                   TdxRichEditParagraphFirstLineIndent AType);
  int32_t GetIndentDelta(int32_t ATarget, int32_t ALeftIndent, TdxRichEditParagraphFirstLineIndent AType,
                         int32_t AFirstLineIndent) const;
  void MoveListLevels(TdxAbstractNumberingList& AList, int32_t ATarget);
};

class TdxIncrementNumerationParagraphIndentCommand : public TdxNumerationParagraphIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxNumerationParagraphIndentCommandBase::TdxNumerationParagraphIndentCommandBase;

 protected:
  void FillTabsList() override;
  int32_t ChangeNumberPosition(TdxAbstractNumberingList& AList, int32_t ANumberPosition) override;
};

class TdxDecrementNumerationParagraphIndentCommand : public TdxNumerationParagraphIndentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxNumerationParagraphIndentCommandBase::TdxNumerationParagraphIndentCommandBase;

 protected:
  int32_t ChangeNumberPosition(TdxAbstractNumberingList& AList, int32_t ANumberPosition) override;
};

// Adds the list commands to the command table and their shortcuts to the main keyboard table.
void RegisterListCommands();

#pragma once

#include <functional>
#include <memory>

#include "richedit/commands/MultiCommand.h"
#include "richedit/commands/RichEditSelectionCommand.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/view/CommandUIState.h"

class TdxField;
class TdxInputPosition;
class TdxParagraph;
class TdxPieceTable;
class TdxTableCell;

// The base of every insertion at the caret: the edit runs in one model update, then the selection
// collapses after what was inserted.
class TdxInsertObjectCommandBase : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;

 protected:
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override;
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  void PerformModifyModel() override;
  virtual void ModifyModel() = 0;
  // The input position typing uses: made when the keyboard started the command, else only the
  // one the caret already has.
  TdxInputPosition* InsertionInputPosition() const;
};

class TdxInsertTextCoreBaseCommand : public TdxInsertObjectCommandBase {
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
  virtual bool ShouldApplyAutoCorrect() const { return CommandSourceType() != TdxCommandSourceType::Unknown; }
  virtual String GetInsertedText() const = 0;
  virtual void InsertTextCore();
  virtual bool ShouldResetMerging() const { return false; }
  virtual void AfterInsertText(int32_t, int32_t) {}
};

class TdxInsertTextCoreCommand : public TdxInsertTextCoreBaseCommand {
  OFFICE_COMMAND_CLASS
  TdxInsertTextCoreCommand(IdxRichEditControl* AControl, String AText = String())
      : TdxInsertTextCoreBaseCommand(AControl), FText(std::move(AText)) {}
  const String& Text() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }

 protected:
  String GetInsertedText() const override { return FText; }

 private:
  String FText;
};

// Typing over the following characters of the paragraph; past its end the rest is inserted.
class TdxOvertypeTextCoreCommand : public TdxInsertTextCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertTextCoreCommand::TdxInsertTextCoreCommand;
  bool CanEditSelection() const override;

 protected:
  void AfterInsertText(int32_t ALogPosition, int32_t ALength) override;
  // How many characters from AStart on are plain text or inline objects, at most AMaximum.
  int32_t OverwritableLength(int32_t AStart, int32_t AMaximum) const;
};

// One character, or the text the behaviour options give (the tab).
class TdxInsertSpecialCharacterCommandBase : public TdxInsertTextCoreBaseCommand {
 public:
  using TdxInsertTextCoreBaseCommand::TdxInsertTextCoreBaseCommand;

 protected:
  virtual Char GetCharacter() const = 0;
  String GetInsertedText() const override { return String(1, GetCharacter()); }
};

template <Char ACharacter>
class TdxInsertCharacterCoreCommand : public TdxInsertSpecialCharacterCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertSpecialCharacterCommandBase::TdxInsertSpecialCharacterCommandBase;

 protected:
  Char GetCharacter() const override { return ACharacter; }
};

using TdxInsertLineBreakCoreCommand = TdxInsertCharacterCoreCommand<u'\v'>;
using TdxInsertNonBreakingSpaceCoreCommand = TdxInsertCharacterCoreCommand<u'\u00A0'>;
using TdxInsertEnDashCoreCommand = TdxInsertCharacterCoreCommand<u'\u2013'>;
using TdxInsertEmDashCoreCommand = TdxInsertCharacterCoreCommand<u'\u2014'>;
using TdxInsertCopyrightSymbolCoreCommand = TdxInsertCharacterCoreCommand<u'\u00A9'>;
using TdxInsertRegisteredTrademarkSymbolCoreCommand = TdxInsertCharacterCoreCommand<u'\u00AE'>;
using TdxInsertTrademarkSymbolCoreCommand = TdxInsertCharacterCoreCommand<u'\u2122'>;
using TdxInsertEllipsisCoreCommand = TdxInsertCharacterCoreCommand<u'\u2026'>;
template <>
const TdxCommandClass& TdxInsertLineBreakCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertNonBreakingSpaceCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertEnDashCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertEmDashCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertCopyrightSymbolCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertRegisteredTrademarkSymbolCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertTrademarkSymbolCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertEllipsisCoreCommand::ClassInfo();

// A page or column break: a run of its own, in the main text outside tables.
template <Char ACharacter>
class TdxInsertBreakCoreCommand : public TdxInsertSpecialCharacterCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxInsertSpecialCharacterCommandBase::TdxInsertSpecialCharacterCommandBase;

 protected:
  Char GetCharacter() const override { return ACharacter; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool ShouldResetMerging() const override { return true; }
};

using TdxInsertPageBreakCoreCommand = TdxInsertBreakCoreCommand<u'\f'>;
using TdxInsertColumnBreakCoreCommand = TdxInsertBreakCoreCommand<u'\u000E'>;
template <>
const TdxCommandClass& TdxInsertPageBreakCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertColumnBreakCoreCommand::ClassInfo();
template <>
void TdxInsertPageBreakCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState);
template <>
void TdxInsertColumnBreakCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState);

// The tab key's text: the behaviour options' tab marker.
class TdxInsertTabCoreCommand : public TdxInsertTextCoreBaseCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertTextCoreBaseCommand::TdxInsertTextCoreBaseCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  String GetInsertedText() const override;
};

// The first cell of a table that begins at AParagraph with no paragraph before it to hold the
// caret: at the start of the text or of its outer cell, or right after another table of its
// nesting level. None otherwise.
TdxTableCell* dxTableStartWithoutRoomBefore(const TdxPieceTable& APieceTable, const TdxParagraph& AParagraph);

class TdxInsertParagraphCoreCommand : public TdxInsertObjectCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertParagraphCoreCommand(IdxRichEditControl* AControl);
  ~TdxInsertParagraphCoreCommand() override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void BeforeUpdate() override;
  void AfterUpdate() override;
  void ModifyModel() override;
  virtual bool ShouldApplyAutoCorrect() const { return CommandSourceType() != TdxCommandSourceType::Unknown; }

 private:
  std::unique_ptr<TdxInputPosition> FOldInputPosition;
};

// The paragraph split before a page or column break; only when the paragraph holds text.
class TdxInsertParagraphIntoNonEmptyParagraphCoreCommand : public TdxInsertParagraphCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertParagraphCoreCommand::TdxInsertParagraphCoreCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxInsertSectionBreakCoreCommand : public TdxInsertParagraphCoreCommand {
 public:
  using TdxInsertParagraphCoreCommand::TdxInsertParagraphCoreCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
  virtual TdxRichEditSectionStartType GetStartType() const = 0;
};

template <TdxRichEditSectionStartType AStartType>
class TdxInsertSectionBreakOfTypeCoreCommand : public TdxInsertSectionBreakCoreCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertSectionBreakCoreCommand::TdxInsertSectionBreakCoreCommand;

 protected:
  TdxRichEditSectionStartType GetStartType() const override { return AStartType; }
};

using TdxInsertSectionBreakNextPageCoreCommand =
    TdxInsertSectionBreakOfTypeCoreCommand<TdxRichEditSectionStartType::NextPage>;
using TdxInsertSectionBreakOddPageCoreCommand =
    TdxInsertSectionBreakOfTypeCoreCommand<TdxRichEditSectionStartType::OddPage>;
using TdxInsertSectionBreakEvenPageCoreCommand =
    TdxInsertSectionBreakOfTypeCoreCommand<TdxRichEditSectionStartType::EvenPage>;
using TdxInsertSectionBreakContinuousCoreCommand =
    TdxInsertSectionBreakOfTypeCoreCommand<TdxRichEditSectionStartType::Continuous>;
template <>
const TdxCommandClass& TdxInsertSectionBreakNextPageCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertSectionBreakOddPageCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertSectionBreakEvenPageCoreCommand::ClassInfo();
template <>
const TdxCommandClass& TdxInsertSectionBreakContinuousCoreCommand::ClassInfo();

// The user-facing form of an insertion: delete the selection (keeping its last paragraph mark and
// the caret's formatting), then insert, as one undo step. It reports its insert command's state.
// A selected floating object (its handles shown) is no text to insert over: whatever is inserted
// goes beside it, after its anchor, and the object stays.
class TdxTransactedInsertObjectCommand : public TdxTransactedMultiCommand {
 public:
  using TdxTransactedMultiCommand::TdxTransactedMultiCommand;

  TdxCommand* InsertObjectCommand() const;
  void UpdateUIState(IdxCommandUIState& AState) override;
  String GetObjectMenuCaption() const override;
  String GetObjectDescription() const override;

 protected:
  void CreateCommands() override;
  void ForceExecuteCore(IdxCommandUIState& AState) override;
  virtual std::unique_ptr<TdxCommand> CreateDeleteCommand();
  virtual std::unique_ptr<TdxCommand> CreateInsertObjectCommand() = 0;
  virtual void AddInsertObjectCommand() { Commands().Add(CreateInsertObjectCommand()); }
  virtual int32_t InsertObjectCommandIndex() const { return 1; }
  virtual bool KeepLastParagraph() const { return true; }
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteAllAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

// A transacted insertion of one core command class; its texts and image are the core's.
template <typename TCore>
class TdxTransactedInsertCommand : public TdxTransactedInsertObjectCommand {
 public:
  // The final class calls Initialize, so that its own list-building overrides take part.
  explicit TdxTransactedInsertCommand(IdxRichEditControl* AControl)
      : TdxTransactedInsertObjectCommand(AControl) {}

 protected:
  std::unique_ptr<TdxCommand> CreateInsertObjectCommand() override {
    return std::make_unique<TCore>(RichEditControl());
  }
};

class TdxInsertTextCommand : public TdxTransactedInsertCommand<TdxInsertTextCoreCommand>,
                             public IdxTextCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertTextCommand(IdxRichEditControl* AControl) : TdxTransactedInsertCommand(AControl) {
    Initialize();
  }
  String Text() const;
  void SetText(const String& AValue) override;
};

class TdxOvertypeTextCommand : public TdxTransactedInsertCommand<TdxOvertypeTextCoreCommand>,
                               public IdxTextCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxOvertypeTextCommand(IdxRichEditControl* AControl) : TdxTransactedInsertCommand(AControl) {
    Initialize();
  }
  String Text() const;
  void SetText(const String& AValue) override;
};

// Page and column breaks first split a paragraph that holds text.
template <typename TCore>
class TdxTransactedInsertBreakCommand : public TdxTransactedInsertCommand<TCore> {
 public:
  explicit TdxTransactedInsertBreakCommand(IdxRichEditControl* AControl)
      : TdxTransactedInsertCommand<TCore>(AControl) {}

 protected:
  void AddInsertObjectCommand() override {
    this->Commands().Add(
        std::make_unique<TdxInsertParagraphIntoNonEmptyParagraphCoreCommand>(this->RichEditControl()));
    TdxTransactedInsertCommand<TCore>::AddInsertObjectCommand();
  }
  int32_t InsertObjectCommandIndex() const override { return 2; }
};

#define OFFICE_INSERT_COMMAND(AClass, ABase)                                          \
  class AClass : public ABase {                                                       \
    OFFICE_COMMAND_CLASS                                                              \
    explicit AClass(IdxRichEditControl* AControl) : ABase(AControl) { Initialize(); } \
  };

OFFICE_INSERT_COMMAND(TdxInsertParagraphCommand, TdxTransactedInsertCommand<TdxInsertParagraphCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertLineBreakCommand, TdxTransactedInsertCommand<TdxInsertLineBreakCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertNonBreakingSpaceCommand,
                      TdxTransactedInsertCommand<TdxInsertNonBreakingSpaceCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertEnDashCommand, TdxTransactedInsertCommand<TdxInsertEnDashCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertEmDashCommand, TdxTransactedInsertCommand<TdxInsertEmDashCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertCopyrightSymbolCommand,
                      TdxTransactedInsertCommand<TdxInsertCopyrightSymbolCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertRegisteredTrademarkSymbolCommand,
                      TdxTransactedInsertCommand<TdxInsertRegisteredTrademarkSymbolCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertTrademarkSymbolCommand,
                      TdxTransactedInsertCommand<TdxInsertTrademarkSymbolCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertEllipsisCommand, TdxTransactedInsertCommand<TdxInsertEllipsisCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertTabCommand, TdxTransactedInsertCommand<TdxInsertTabCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertPageBreakCommand,
                      TdxTransactedInsertBreakCommand<TdxInsertPageBreakCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertColumnBreakCommand,
                      TdxTransactedInsertBreakCommand<TdxInsertColumnBreakCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertSectionBreakNextPageCommand,
                      TdxTransactedInsertCommand<TdxInsertSectionBreakNextPageCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertSectionBreakOddPageCommand,
                      TdxTransactedInsertCommand<TdxInsertSectionBreakOddPageCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertSectionBreakEvenPageCommand,
                      TdxTransactedInsertCommand<TdxInsertSectionBreakEvenPageCoreCommand>)
OFFICE_INSERT_COMMAND(TdxInsertSectionBreakContinuousCommand,
                      TdxTransactedInsertCommand<TdxInsertSectionBreakContinuousCoreCommand>)
#undef OFFICE_INSERT_COMMAND

// The state that carries a symbol from the symbol dialog to the command that inserts it.
class TdxInsertSymbolCommandUIState : public TdxDefaultValueBasedCommandUIState<TdxSymbolProperties> {};

// A symbol in its font: the character inserted as typed text is (no auto-correct), then the font,
// when the symbol names one, given to that character alone; the caret stays after it. A half of a
// surrogate pair is no character and inserts nothing.
class TdxInsertSymbolCoreCommand : public TdxInsertTextCoreBaseCommand {
  OFFICE_COMMAND_CLASS
  using TdxInsertTextCoreBaseCommand::TdxInsertTextCoreBaseCommand;
  const TdxSymbolProperties& SymbolInfo() const { return FSymbolInfo; }
  void SetSymbolInfo(const TdxSymbolProperties& AValue) { FSymbolInfo = AValue; }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  // Takes the symbol from a symbol state; any other state runs nothing.
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool ShouldApplyAutoCorrect() const override { return false; }
  String GetInsertedText() const override;
  void ModifyModel() override;

 private:
  TdxSymbolProperties FSymbolInfo;
};

// The symbol dialog's insertion: the selection deleted, then the symbol, as one undo step. The
// dialog sets the symbol as the value of the command's state and runs ForceExecute with it.
class TdxInsertSymbolCommand : public TdxTransactedInsertCommand<TdxInsertSymbolCoreCommand> {
  OFFICE_COMMAND_CLASS
  explicit TdxInsertSymbolCommand(IdxRichEditControl* AControl) : TdxTransactedInsertCommand(AControl) {
    Initialize();
  }
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
};

// Follows the hyperlink the caret stands on, as a click with the hyperlink keys would.
class TdxOpenHyperlinkAtCaretPositionCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  // The hyperlink field at the caret, found once per command; none when the caret stands on none
  // (or at the very start of the field's code, or on a field shown as its code).
  const TdxField* HyperlinkField();

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  bool FHyperlinkFieldFound = false;
  const TdxField* FHyperlinkField = nullptr;  // not owned
};

// Enter: follows a hyperlink at the caret, else a new paragraph; at the start of a table with no
// paragraph before it, a new empty paragraph before the table.
class TdxEnterKeyCommand : public TdxMultiCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxEnterKeyCommand(IdxRichEditControl* AControl) : TdxMultiCommand(AControl) { Initialize(); }

 protected:
  void CreateCommands() override;
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
};

class TdxToggleOvertypeCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// The drop-down that groups the break commands; it runs nothing itself.
class TdxInsertBreakCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}
};

#pragma once

// Commands that put fields into the text and act on them: create a field from the selection,
// insert a field with a code (page number, page count, merge field), update one field or those of
// the selection, and switch fields between code and result.

#include <memory>

#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"

class TdxDocumentModel;
class TdxField;

// A command on one field: the one it was given, or the one holding the caret; without a field it
// does nothing.
class TdxFieldBasedRichEditMenuItemSimpleCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  explicit TdxFieldBasedRichEditMenuItemSimpleCommand(IdxRichEditControl* AControl,
                                                      TdxField* AField = nullptr)
      : TdxRichEditMenuItemSimpleCommand(AControl), FField(AField) {}
  void ForceExecute(IdxCommandUIState& AState) override;
  TdxField* Field() const { return FField; }

 protected:
  virtual bool EnsureField();
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

  TdxField* FField;  // not owned
};

class TdxToggleFieldCodesCommand : public TdxFieldBasedRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxFieldBasedRichEditMenuItemSimpleCommand::TdxFieldBasedRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
};

class TdxUpdateFieldCommand : public TdxFieldBasedRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxFieldBasedRichEditMenuItemSimpleCommand::TdxFieldBasedRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override;
};

class TdxShowAllFieldCodesCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  virtual bool ShowCodes() const { return true; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxShowAllFieldResultsCommand : public TdxShowAllFieldCodesCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowAllFieldCodesCommand::TdxShowAllFieldCodesCommand;

 protected:
  bool ShowCodes() const override { return false; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Turns the selection into the code of a new field; an empty selection gets a code of two
// spaces with the caret between them. One undo step.
class TdxCreateFieldCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  virtual TdxField* CreateField(bool AForceVisible, int32_t ALogPosition, int32_t ALength);
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Inserts " code " at the caret, makes it a field's code and calculates the field at once.
class TdxInsertFieldCoreCommand : public TdxInsertTextCoreBaseCommand {
  OFFICE_COMMAND_CLASS
 public:
  TdxInsertFieldCoreCommand(IdxRichEditControl* AControl, String AFieldCode = String())
      : TdxInsertTextCoreBaseCommand(AControl), FFieldCode(std::move(AFieldCode)) {}
  const String& FieldCode() const { return FFieldCode; }
  void SetFieldCode(const String& AValue) { FFieldCode = AValue; }

 protected:
  String GetInsertedText() const override;
  bool ShouldApplyAutoCorrect() const override { return false; }
  void AfterInsertText(int32_t ALogPosition, int32_t ALength) override;
  virtual void UpdateInsertedField(TdxField& AField);

 private:
  String FFieldCode;
};

// The selection deleted (keeping the last paragraph mark), then the field inserted: one undo step.
class TdxInsertFieldCommand : public TdxTransactedInsertCommand<TdxInsertFieldCoreCommand> {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertFieldCommand(IdxRichEditControl* AControl, const String& AFieldCode = String())
      : TdxTransactedInsertCommand(AControl) {
    Initialize();
    SetFieldCode(AFieldCode);
  }
  String FieldCode() const;
  void SetFieldCode(const String& AValue);
};

// PAGE and NUMPAGES, only in a header or footer.
class TdxInsertPageNumberFieldCommand : public TdxInsertFieldCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertPageNumberFieldCommand(IdxRichEditControl* AControl)
      : TdxInsertFieldCommand(AControl, u"PAGE") {}
  void UpdateUIState(IdxCommandUIState& AState) override;
};

class TdxInsertPageCountFieldCommand : public TdxInsertFieldCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertPageCountFieldCommand(IdxRichEditControl* AControl)
      : TdxInsertFieldCommand(AControl, u"NUMPAGES") {}
  void UpdateUIState(IdxCommandUIState& AState) override;
};

// MERGEFIELD with the name, in double quotes when it holds a space. The merge-field dialog hands
// the name over as the value of the command's state.
class TdxInsertMergeFieldCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& AValue) { FFieldName = AValue; }
  static String MergeFieldCode(const String& AFieldName);
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override;
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  String FFieldName;
};

// Updates the top-level fields from the one holding the selection's start to the one holding its
// end (nested fields through their parents). One undo step.
class TdxUpdateFieldsCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Whether the document's merge fields have records to read (a record set bound and ready).
bool IsMailMergeDataReady(TdxDocumentModel& ADocumentModel);

// Opens the merge-field dialog of the control; only with records to choose a field from.
class TdxShowInsertMergeFieldFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// Merge fields show the current record's values, or their placeholders again; checked while the
// values are shown. The fields' new results are an update of their text, one undo step.
class TdxToggleViewMergedDataCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

void RegisterFieldCommands();

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/InsertCommands.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

class IdxDataObject;
class TdxCopySelectionManager;
class TdxDocumentModelPositionAnchor;
class TdxCaretPosition;
class TdxOfficeImage;
class TdxPieceTablePasteContentCommand;
class TdxTableCell;

// The base of the commands that paste one clipboard format at the caret.
class TdxPasteContentCommandBase : public TdxInsertObjectCommandBase {
 public:
  explicit TdxPasteContentCommandBase(IdxRichEditControl* AControl);

  virtual const std::shared_ptr<IdxPasteSource>& PasteSource() const { return FPasteSource; }
  virtual void SetPasteSource(std::shared_ptr<IdxPasteSource> AValue) { FPasteSource = std::move(AValue); }
  // The document format this command pastes; Undefined for pictures and files.
  virtual TdxRichEditDocumentFormat Format() const = 0;
  virtual bool IsDataAvailable() const = 0;
  // The files of the source's "FileDrop" data.
  std::vector<String> GetFileNames() const;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  std::shared_ptr<IdxPasteSource> FPasteSource;
};

// A paste through a piece-table paste command (the format's reader fills an intermediate
// document, whose content is inserted).
class TdxPasteContentConvertedToDocumentModelCommandBase : public TdxPasteContentCommandBase {
 public:
  explicit TdxPasteContentConvertedToDocumentModelCommandBase(IdxRichEditControl* AControl);
  ~TdxPasteContentConvertedToDocumentModelCommandBase() override;

  const std::shared_ptr<IdxPasteSource>& PasteSource() const override;
  void SetPasteSource(std::shared_ptr<IdxPasteSource> AValue) override;
  bool IsDataAvailable() const override;
  // Cells to paste a copied table over (see TdxPieceTablePasteContentConvertedToDocumentModelCommandBase).
  void SetTargetCell(TdxTableCell* AValue) { FTargetCell = AValue; }
  // Where the last run put the copy's last cell; none unless it pasted over cells.
  TdxTableCell* PastedLastCell() const;

 protected:
  // Called by the final class's constructor.
  void CreateInner();
  virtual std::unique_ptr<TdxPieceTablePasteContentCommand> CreateInnerCommand() = 0;
  TdxPieceTablePasteContentCommand* InnerCommand() const { return FInnerCommand.get(); }
  void ModifyModel() override;

 private:
  std::unique_ptr<TdxPieceTablePasteContentCommand> FInnerCommand;
  TdxTableCell* FTargetCell = nullptr;  // not owned
};

class TdxPasteRtfTextCommand : public TdxPasteContentConvertedToDocumentModelCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxPasteRtfTextCommand(IdxRichEditControl* AControl);
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Rtf; }

 protected:
  std::unique_ptr<TdxPieceTablePasteContentCommand> CreateInnerCommand() override;
};

// HTML: the clipboard's "HTML Format" through the HTML reader.
class TdxPasteHtmlTextCommand : public TdxPasteContentConvertedToDocumentModelCommandBase {
  OFFICE_COMMAND_CLASS
  explicit TdxPasteHtmlTextCommand(IdxRichEditControl* AControl);
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Html; }

 protected:
  std::unique_ptr<TdxPieceTablePasteContentCommand> CreateInnerCommand() override;
};

class TdxPastePlainTextCommand : public TdxPasteContentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPasteContentCommandBase::TdxPasteContentCommandBase;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::PlainText; }
  bool IsDataAvailable() const override;

 protected:
  void ModifyModel() override;
};

// A picture of the clipboard, scaled to fit the room at the caret (never below 1 percent).
class TdxPasteImageCommand : public TdxPasteContentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPasteContentCommandBase::TdxPasteContentCommandBase;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Undefined; }
  bool IsDataAvailable() const override;
  // The percentage at which a picture of AWidth x AHeight layout units fits ABounds: 100 when it
  // fits, else the smaller axis factor, truncated, at least 1.
  static int32_t CalculateImageScale(int64_t AWidth, int64_t AHeight, const TRect& ABounds);
  // The room a picture that comes in at the caret is fitted into, in layout units: the width of
  // the caret's column and the height of its page's text. A column may be short (a continuous
  // section that starts low on the page, balanced columns, an empty paragraph at the page's
  // foot), but a picture taller than what is left of it goes on to the next column, where the
  // page's height is free. In a header, footer or text box, which grow with their text, the
  // column's height or a third of the page, whichever is more. No limit without a laid-out caret.
  static TRect PictureRoom(const TdxCaretPosition* ACaret, bool AInMainText);
  // The room a pasted picture must fit (PictureRoom at the caret, laid out first).
  TRect GetAvailableBounds();
  // True when the picture was inserted.
  bool InsertImage(const TdxOfficeImage& AImage, const TRect& ABounds);

 protected:
  void ModifyModel() override;
  virtual std::unique_ptr<TdxOfficeImage> GetImage() const;
};

class TdxPasteImagesFromFilesCommand : public TdxPasteContentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPasteContentCommandBase::TdxPasteContentCommandBase;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Undefined; }
  bool IsDataAvailable() const override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
};

// One dropped document file opens as the control's document. A file that fails to load leaves
// the open document as it was and says why.
class TdxPasteLoadDocumentFromFileCommand : public TdxPasteContentCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxPasteContentCommandBase::TdxPasteContentCommandBase;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Undefined; }
  bool IsDataAvailable() const override;

 protected:
  void ExecuteCore() override;
  void ModifyModel() override {}
};

// The class of the HTML paste, which the HTML format names; none adds no HTML paste.
using TdxPasteCommandFactory =
    std::function<std::unique_ptr<TdxPasteContentCommandBase>(IdxRichEditControl*)>;
void SetPasteHtmlTextCommandClass(TdxPasteCommandFactory AFactory);
const TdxPasteCommandFactory& PasteHtmlTextCommandClass();

// The first clipboard format that can be pasted, in order of preference: RTF before HTML, except
// HTML first when a spreadsheet or a browser put the data there ("XML Spreadsheet" or
// "msSourceUrl" on the clipboard).
class TdxPasteSelectionCoreCommand : public TdxMultiCommand {
  OFFICE_COMMAND_CLASS
  TdxPasteSelectionCoreCommand(IdxRichEditControl* AControl, std::shared_ptr<IdxPasteSource> APasteSource);

  const std::shared_ptr<IdxPasteSource>& PasteSource() const { return FPasteSource; }
  TdxRichEditDocumentFormat Format() const { return FFormat; }
  // Only commands of the format stay in the list; Undefined keeps every one.
  void SetFormat(TdxRichEditDocumentFormat AValue);
  // With a target cell, only a format that can hold a table is tried, and a copy that is one
  // table replaces the cells from there; PastedLastCell says whether and where it went.
  void SetTargetCell(TdxTableCell* AValue) { FTargetCell = AValue; }
  TdxTableCell* PastedLastCell() const { return FPastedLastCell; }

 protected:
  void CreateCommands() override;
  virtual void AddCommands();
  void AddCommand(std::unique_ptr<TdxPasteContentCommandBase> ACommand);
  // A command whose reader fails counts as not run: the next format is tried.
  bool ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState) override;
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteFirstAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }

 private:
  void HandOutPasteSource();

  std::shared_ptr<IdxPasteSource> FPasteSource;
  TdxRichEditDocumentFormat FFormat = TdxRichEditDocumentFormat::Undefined;
  TdxTableCell* FTargetCell = nullptr;      // not owned
  TdxTableCell* FPastedLastCell = nullptr;  // not owned
};

// The list for a dropped data object: a document file, RTF, plain text, a picture, picture files.
class TdxPasteDataObjectCoreCommand : public TdxPasteSelectionCoreCommand {
  OFFICE_COMMAND_CLASS
  TdxPasteDataObjectCoreCommand(IdxRichEditControl* AControl, std::shared_ptr<IdxDataObject> ADataObject);
  std::shared_ptr<IdxDataObject> DataObject() const;
  void SetDataObject(std::shared_ptr<IdxDataObject> AValue);

 protected:
  void AddCommands() override;
};

class TdxPasteSelectionCommand : public TdxTransactedInsertObjectCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxPasteSelectionCommand(IdxRichEditControl* AControl);
  TdxRichEditDocumentFormat Format() const;
  void SetFormat(TdxRichEditDocumentFormat AValue);
  void UpdateUIState(IdxCommandUIState& AState) override;

 protected:
  std::unique_ptr<TdxCommand> CreateInsertObjectCommand() override;
  bool KeepLastParagraph() const override { return false; }
  // Whole cells selected and a table copied: the copy replaces the cells, cell for cell.
  void ForceExecuteCore(IdxCommandUIState& AState) override;

 private:
  bool PasteOverSelectedCells(IdxCommandUIState& AState);
};

class TdxCopySelectionCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxCopySelectionCommand(IdxRichEditControl* AControl);
  ~TdxCopySelectionCommand() override;
  // Whether the last run put the selection on the clipboard.
  bool Copied() const { return FCopied; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  std::unique_ptr<TdxCopySelectionManager> FCopySelectionManager;
  bool FCopied = false;
};

class TdxCutSelectionCommand : public TdxMultiCommand {
  OFFICE_COMMAND_CLASS
  explicit TdxCutSelectionCommand(IdxRichEditControl* AControl) : TdxMultiCommand(AControl) { Initialize(); }
  void UpdateUIState(IdxCommandUIState& AState) override;

 protected:
  void CreateCommands() override;
  // The deletion runs only after the clipboard took the copy.
  bool ExecuteCommand(TdxCommand& ACommand, IdxCommandUIState& AState) override;
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteAllAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAllAvailable;
  }

 private:
  bool FCopied = false;
};

// Keeps the selection as RTF in memory for a drag within the control.
class TdxCopyAndSaveContentCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;
  const String& RtfText() const { return FRtfText; }
  const String& SuppressStoreImageSizeCollection() const { return FSuppressStoreImageSizeCollection; }
  // The selection was cells of a table short of the whole table, as a copy marks them.
  bool TableCells() const { return FTableCells; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  String FRtfText;
  String FSuppressStoreImageSizeCollection;
  bool FTableCells = false;
};

// Pastes what a copy-and-save command kept.
class TdxPasteSavedContentCommand : public TdxPasteRtfTextCommand {
  OFFICE_COMMAND_CLASS
  TdxPasteSavedContentCommand(IdxRichEditControl* AControl, const TdxCopyAndSaveContentCommand* ACopyCommand);
  bool IsDataAvailable() const override;

 protected:
  void ModifyModel() override;

 private:
  const TdxCopyAndSaveContentCommand* FCopyCommand;  // not owned
};

// A drag within the control: keep the selection as RTF, delete it (a move), put the caret at the
// drop position (which follows the deletion) and paste there, as one undo step.
class TdxDragMoveContentCommandBase : public TdxTransactedMultiCommand {
 public:
  TdxDragMoveContentCommandBase(IdxRichEditControl* AControl, const TdxDocumentModelPosition& APosition);
  ~TdxDragMoveContentCommandBase() override;
  void UpdateUIState(IdxCommandUIState& AState) override;

 protected:
  void CreateCommands() override;
  virtual bool KeepSource() const = 0;
  virtual std::unique_ptr<TdxCopyAndSaveContentCommand> CreateCopyCommand();
  virtual std::unique_ptr<TdxCommand> CreatePasteCommand();
  void ForceExecuteCore(IdxCommandUIState& AState) override;
  TdxMultiCommandExecutionMode ExecutionMode() const override {
    return TdxMultiCommandExecutionMode::ExecuteAllAvailable;
  }
  TdxMultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
  TdxDocumentModelPosition& DropPosition() { return FPosition; }
  TdxCopyAndSaveContentCommand* CopyCommand() const { return FCopyCommand; }

 private:
  TdxDocumentModelPosition FPosition;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FAnchor;
  TdxCopyAndSaveContentCommand* FCopyCommand = nullptr;  // owned by the list
};

class TdxDragMoveContentCommand : public TdxDragMoveContentCommandBase {
  OFFICE_COMMAND_CLASS
  TdxDragMoveContentCommand(IdxRichEditControl* AControl, const TdxDocumentModelPosition& APosition)
      : TdxDragMoveContentCommandBase(AControl, APosition) {
    Initialize();
  }

 protected:
  bool KeepSource() const override { return false; }
};

class TdxDragCopyContentCommand : public TdxDragMoveContentCommandBase {
  OFFICE_COMMAND_CLASS
  TdxDragCopyContentCommand(IdxRichEditControl* AControl, const TdxDocumentModelPosition& APosition)
      : TdxDragMoveContentCommandBase(AControl, APosition) {
    Initialize();
  }

 protected:
  // For a descendant that builds its own list.
  TdxDragCopyContentCommand(IdxRichEditControl* AControl, const TdxDocumentModelPosition& APosition, bool)
      : TdxDragMoveContentCommandBase(AControl, APosition) {}
  bool KeepSource() const override { return true; }
};

// A drop from another program: the data object is pasted at the drop position and selected.
class TdxDragCopyExternalContentCommand : public TdxDragCopyContentCommand {
  OFFICE_COMMAND_CLASS
  TdxDragCopyExternalContentCommand(IdxRichEditControl* AControl, std::shared_ptr<IdxDataObject> ADataObject,
                                    const TdxDocumentModelPosition& APosition);
  void ForceExecute(IdxCommandUIState& AState) override;
  void UpdateUIState(IdxCommandUIState& AState) override { TdxMultiCommand::UpdateUIState(AState); }

 protected:
  std::unique_ptr<TdxCopyAndSaveContentCommand> CreateCopyCommand() override { return nullptr; }
  std::unique_ptr<TdxCommand> CreatePasteCommand() override;

 private:
  std::shared_ptr<IdxDataObject> FDataObject;
};

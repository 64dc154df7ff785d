#pragma once

#include <climits>
#include <functional>
#include <memory>

#include "richedit/commands/FloatingObjectCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/formats/ImportExportHelper.h"

class TdxOfficeImageReference;

using TdxPictureImportSource = TdxImportSource<TdxOfficeImageFormat, TdxPictureImportResult>;

// A picture file chosen for insertion and the picture read from it, once.
class TdxChosenPicture {
 public:
  TdxPictureImportSource* ImportSource() const { return FImportSource.get(); }
  // Replacing the source drops the picture read from the previous one.
  void SetImportSource(std::unique_ptr<TdxPictureImportSource> AValue);
  // False without a source or when the file is no picture its importer can read.
  bool Load(TdxDocumentModel* AModel);
  TdxOfficeImageReference* Image() const { return FImage.get(); }
  // Why the last Load failed, when the reader said (a file past the size limit); else empty.
  const String& Error() const { return FError; }
  // The chosen file's name without its folder: what an inserted picture is described by.
  String FileName() const;

 private:
  std::unique_ptr<TdxPictureImportSource> FImportSource;
  std::shared_ptr<TdxOfficeImageReference> FImage;
  String FError;
};

// Inserts the chosen picture as a floating object anchored at the start of the paragraph holding
// the selection's end, centred in the column and scaled to fit the room PictureRoom gives; its
// aspect ratio is locked.
class TdxInsertFloatingObjectPictureCoreCommand : public TdxInsertFloatingObjectCoreCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxInsertFloatingObjectCoreCommandBase::TdxInsertFloatingObjectCoreCommandBase;
  ~TdxInsertFloatingObjectPictureCoreCommand() override;

  // The file chosen and the picture read from it.
  TdxChosenPicture& Picture() { return FPicture; }
  TdxOfficeImageReference* Image() const { return FPicture.Image(); }

 protected:
  void ModifyModel() override;
  void InitializeFloatingObjectProperties(TdxFloatingObjectProperties& AProperties,
                                          TdxFloatingObjectAnchorRun& ARun) override;
  void InitializeShape(TdxShape&, TdxFloatingObjectAnchorRun&) override {}
  void CreateDefaultFloatingObjectContent(TdxFloatingObjectAnchorRun& ARun) override;

 private:
  TdxChosenPicture FPicture;
  TRect FColumnBounds{0, 0, INT32_MAX, INT32_MAX};
};

// Insert > Picture: asks for a picture file through the program's open dialog (the import and
// export user interface); a cancelled dialog changes nothing, a file that is no readable picture
// shows "The specified image is not valid." and changes nothing either.
class TdxInsertFloatingObjectPictureCommand : public TdxInsertFloatingObjectCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertFloatingObjectPictureCommand(IdxRichEditControl* AControl)
      : TdxInsertFloatingObjectCommandBase(AControl) {
    Initialize();
  }
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  std::unique_ptr<TdxCommand> CreateInsertObjectCommand() override {
    return std::make_unique<TdxInsertFloatingObjectPictureCoreCommand>(RichEditControl());
  }
};

// Asks for a picture file in the program's open dialog and reads it for AChosen. False when the
// dialog is cancelled, and when the file is no picture (AWarn has said so then).
bool ChoosePictureFile(TdxDocumentModel& AModel, TdxChosenPicture& AChosen,
                       const std::function<void(const String&)>& AWarn);

// Inserts the chosen picture inline at the caret, at the percentage that fits the room
// TdxPasteImageCommand::PictureRoom gives (the caret's column as wide and its page's text as
// high; at least 1 percent); 100 percent in the simple view.
class TdxInsertPictureCoreCommand : public TdxInsertObjectCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;
  ~TdxInsertPictureCoreCommand() override;

  // The file chosen and the picture read from it.
  TdxChosenPicture& Picture() { return FPicture; }
  TdxOfficeImageReference* Image() const { return FPicture.Image(); }

 protected:
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateColumn; }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ModifyModel() override;
  // The room the picture must fit (PictureRoom at the caret), else no limit.
  TRect AvailableBounds() const;

 private:
  TdxChosenPicture FPicture;
};

// Insert > Inline Picture: the file from the program's open dialog; a cancelled dialog changes
// nothing, a file that is no readable picture shows "The specified image is not valid." and
// changes nothing either (the selection stays too). One undo step.
class TdxInsertPictureCommand : public TdxTransactedInsertCommand<TdxInsertPictureCoreCommand> {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertPictureCommand(IdxRichEditControl* AControl) : TdxTransactedInsertCommand(AControl) {
    Initialize();
  }
  void ForceExecute(IdxCommandUIState& AState) override;
};

// Adds the commands to the command table.
void RegisterPictureCommands();

#pragma once

#include <climits>
#include <memory>

#include "richedit/commands/FloatingObjectCommands.h"
#include "richedit/formats/ImportExportHelper.h"

class TdxOfficeImageReference;

using TdxPictureImportSource = TdxImportSource<TdxOfficeImageFormat, TdxPictureImportResult>;

// Inserts the chosen picture as a floating object anchored at the start of the paragraph holding
// the selection's end, centred in the column and scaled to fit it; its aspect ratio is locked.
class TdxInsertFloatingObjectPictureCoreCommand : public TdxInsertFloatingObjectCoreCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxInsertFloatingObjectCoreCommandBase::TdxInsertFloatingObjectCoreCommandBase;
  ~TdxInsertFloatingObjectPictureCoreCommand() override;

  TdxPictureImportSource* ImportSource() const { return FImportSource.get(); }
  // Replacing the source drops the picture loaded from the previous one.
  void SetImportSource(std::unique_ptr<TdxPictureImportSource> AValue);
  // Reads the picture once; false without a source or when the file is no picture it can read.
  bool LoadImage();
  TdxOfficeImageReference* Image() const { return FImage.get(); }

 protected:
  void ModifyModel() override;
  void InitializeFloatingObjectProperties(TdxFloatingObjectProperties& AProperties,
                                          TdxFloatingObjectAnchorRun& ARun) override;
  void InitializeShape(TdxShape&, TdxFloatingObjectAnchorRun&) override {}
  void CreateDefaultFloatingObjectContent(TdxFloatingObjectAnchorRun& ARun) override;

 private:
  std::unique_ptr<TdxPictureImportSource> FImportSource;
  std::shared_ptr<TdxOfficeImageReference> FImage;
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

// Adds the command to the command table.
void RegisterPictureCommands();

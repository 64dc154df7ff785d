#include "richedit/commands/PictureCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/formats/PictureImporter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"

TdxInsertFloatingObjectPictureCoreCommand::~TdxInsertFloatingObjectPictureCoreCommand() = default;

void TdxInsertFloatingObjectPictureCoreCommand::SetImportSource(
    std::unique_ptr<TdxPictureImportSource> AValue) {
  FImportSource = std::move(AValue);
  FImage.reset();
}

bool TdxInsertFloatingObjectPictureCoreCommand::LoadImage() {
  if (!FImportSource) return false;
  if (FImage) return true;
  TdxDocumentModel* model = GetDocumentModel();
  const std::shared_ptr<IdxPictureImporter>& importer = FImportSource->Importer();
  if (model == nullptr || !importer) return false;
  try {
    const std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
    const std::unique_ptr<platform::Stream> stream = FImportSource->GetStream();
    if (!stream) return false;
    TdxPictureImportResult image = importer->LoadDocument(model, *stream, options.get());
    if (!image) return false;
    image->SetUri(FImportSource->FileName());
    FImage = std::move(image);
  } catch (const std::exception&) {
    // Whatever the file holds, a picture that cannot be read is reported by the caller.
    FImage.reset();
    return false;
  }
  return true;
}

void TdxInsertFloatingObjectPictureCoreCommand::ModifyModel() {
  if (!FImportSource || !LoadImage()) return;
  FColumnBounds = TRect{0, 0, INT32_MAX, INT32_MAX};
  if (UpdateCaretPosition(CaretUpdateColumn))
    if (const TdxColumn* column = CaretPosition()->Position().Column()) FColumnBounds = column->Bounds();
  TdxInsertFloatingObjectCoreCommandBase::ModifyModel();
}

void TdxInsertFloatingObjectPictureCoreCommand::CreateDefaultFloatingObjectContent(
    TdxFloatingObjectAnchorRun& ARun) {
  auto content = std::make_unique<TdxPictureFloatingObjectContent>(&ARun, *FImage);
  const TSize own = FImage->CalculateImageSizeInModelUnits(*GetDocumentModel()->UnitConverter());
  content->SetOriginalSize(TSize{std::max(1, own.cx), std::max(1, own.cy)});
  ARun.SetContent(std::move(content));
}

namespace {

int32_t ScaledPictureExtent(int32_t AOriginal, int32_t AScale) {
  return static_cast<int32_t>(std::max<int64_t>(1, int64_t{AOriginal} * AScale / 100));
}

}  // namespace

void TdxInsertFloatingObjectPictureCoreCommand::InitializeFloatingObjectProperties(
    TdxFloatingObjectProperties& AProperties, TdxFloatingObjectAnchorRun& ARun) {
  // The size is set here, among the properties' initial values, and not through the run: a
  // change outside the initialisation is an undo step of its own, and undoing it would drop
  // the initial values too.
  const TSize original = ARun.OriginalSize();
  const int32_t scale =
      GetActiveViewType() == TdxRichEditViewType::Simple
          ? 100
          : TdxPasteImageCommand::CalculateImageScale(original.cx, original.cy, FColumnBounds);
  AProperties.SetActualSize(
      TSize{ScaledPictureExtent(original.cx, scale), ScaledPictureExtent(original.cy, scale)});
  AProperties.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
  AProperties.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Center);
  AProperties.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  AProperties.SetLockAspectRatio(true);
  AProperties.SetZOrder(GetNextZOrder(*PieceTable(), &AProperties));
}

void TdxInsertFloatingObjectPictureCommand::ForceExecute(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  TdxPictureFormatsManagerService manager;
  TdxRichEditImageImportHelper helper(model);
  std::unique_ptr<TdxPictureImportSource> source = helper.InvokeImportDialog(nullptr, &manager);
  if (!source) return;
  auto* core = dynamic_cast<TdxInsertFloatingObjectPictureCoreCommand*>(InsertObjectCommand());
  if (core == nullptr) return;
  core->SetImportSource(std::move(source));
  if (!core->LoadImage()) {
    ShowWarningMessage(platform::GetResourceString(sdxRichEditExceptionInvalidImageFile));
    return;
  }
  TdxInsertFloatingObjectCommandBase::ForceExecute(AState);
}

const TdxCommandClass& TdxInsertFloatingObjectPictureCoreCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxInsertFloatingObjectPictureCoreCommand>(
      TdxRichEditCommandId::InsertFloatingPicture, &sdxRichEditCommandInsertFloatingObjectPictureMenuCaption,
      &sdxRichEditCommandInsertFloatingObjectPictureDescription, u"Content\\Image.png");
  return info;
}

const TdxCommandClass& TdxInsertFloatingObjectPictureCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxInsertFloatingObjectPictureCommand>(
      TdxRichEditCommandId::InsertFloatingPicture, &sdxRichEditCommandInsertFloatingObjectPictureMenuCaption,
      &sdxRichEditCommandInsertFloatingObjectPictureDescription, u"Content\\Image.png");
  return info;
}

void RegisterPictureCommands() {
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxInsertFloatingObjectPictureCommand::ClassInfo());
}

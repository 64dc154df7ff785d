#include "richedit/commands/PictureCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/formats/PictureImporter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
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

std::unique_ptr<TdxPictureImportSource> ChoosePictureFile(TdxDocumentModel& AModel) {
  TdxPictureFormatsManagerService manager;
  TdxRichEditImageImportHelper helper(&AModel);
  return helper.InvokeImportDialog(nullptr, &manager);
}

TdxPictureImportResult LoadPictureFromSource(TdxDocumentModel& AModel, TdxPictureImportSource& ASource) {
  const std::shared_ptr<IdxPictureImporter>& importer = ASource.Importer();
  if (!importer) return nullptr;
  try {
    const std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
    const std::unique_ptr<platform::Stream> stream = ASource.GetStream();
    if (!stream) return nullptr;
    TdxPictureImportResult image = importer->LoadDocument(&AModel, *stream, options.get());
    if (image) image->SetUri(ASource.FileName());
    return image;
  } catch (const std::exception&) {
    // Whatever the file holds, a picture that cannot be read is reported by the caller.
    return nullptr;
  }
}

bool TdxInsertFloatingObjectPictureCoreCommand::LoadImage() {
  if (!FImportSource) return false;
  if (!FImage && GetDocumentModel()) FImage = LoadPictureFromSource(*GetDocumentModel(), *FImportSource);
  return FImage != nullptr;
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
  std::unique_ptr<TdxPictureImportSource> source = ChoosePictureFile(*model);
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

// Inline pictures

TdxInsertPictureCoreCommand::~TdxInsertPictureCoreCommand() = default;

void TdxInsertPictureCoreCommand::SetImportSource(std::unique_ptr<TdxPictureImportSource> AValue) {
  FImportSource = std::move(AValue);
  FImage.reset();
}

bool TdxInsertPictureCoreCommand::LoadImage() {
  if (!FImportSource) return false;
  if (!FImage && GetDocumentModel()) FImage = LoadPictureFromSource(*GetDocumentModel(), *FImportSource);
  return FImage != nullptr;
}

void TdxInsertPictureCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertObjectCommandBase::UpdateUIStateCore(AState);
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->InlinePictures(), AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

TRect TdxInsertPictureCoreCommand::AvailableBounds() const {
  TdxCaretPosition* caret = CaretPosition();
  if (caret == nullptr || !caret->Position().IsValid(TdxLayoutDetailsLevel::Column))
    return {0, 0, INT32_MAX, INT32_MAX};
  TRect bounds = caret->Position().Column()->Bounds();
  const TdxPage* page = caret->Position().Page();
  // A header, footer or text box is laid out no taller than its text: it may grow to a third
  // of the page.
  if (!PieceTable()->IsMain() && page != nullptr)
    bounds.Bottom = static_cast<int32_t>(std::min<int64_t>(
        INT32_MAX, int64_t{bounds.Top} + std::max(bounds.Height(), page->ClientBounds().Height() / 3)));
  return bounds;
}

void TdxInsertPictureCoreCommand::ModifyModel() {
  if (!FImportSource || !LoadImage()) return;
  int32_t scale = 100;
  if (GetActiveViewType() != TdxRichEditViewType::Simple) {
    const TSize twips = FImage->SizeInTwips();
    const TdxDocumentLayoutUnitConverter* converter = GetDocumentModel()->LayoutUnitConverter();
    const int64_t width = converter ? converter->TwipsToLayoutUnits(twips.cx) : twips.cx;
    const int64_t height = converter ? converter->TwipsToLayoutUnits(twips.cy) : twips.cy;
    scale = TdxPasteImageCommand::CalculateImageScale(width, height, AvailableBounds());
  }
  const int32_t end = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  PieceTable()->InsertInlinePicture(end, *FImage, static_cast<float>(scale), static_cast<float>(scale),
                                    ShouldForceVisible());
}

void TdxInsertPictureCommand::ForceExecute(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  std::unique_ptr<TdxPictureImportSource> source = ChoosePictureFile(*model);
  if (!source) return;
  auto* core = dynamic_cast<TdxInsertPictureCoreCommand*>(InsertObjectCommand());
  if (core == nullptr) return;
  core->SetImportSource(std::move(source));
  if (!core->LoadImage()) {
    ShowWarningMessage(platform::GetResourceString(sdxRichEditExceptionInvalidImageFile));
    return;
  }
  TdxTransactedInsertCommand::ForceExecute(AState);
}

const TdxCommandClass& TdxInsertPictureCoreCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxInsertPictureCoreCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandInsertPictureMenuCaption,
      &sdxRichEditCommandInsertPictureDescription, u"Content\\Image.png");
  return info;
}

const TdxCommandClass& TdxInsertPictureCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxInsertPictureCommand>(
      TdxRichEditCommandId::InsertPicture, &sdxRichEditCommandInsertPictureMenuCaption,
      &sdxRichEditCommandInsertPictureDescription, u"Content\\Image.png");
  return info;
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
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxInsertPictureCommand::ClassInfo());
}

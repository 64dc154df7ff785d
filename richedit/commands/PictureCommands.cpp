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

void TdxChosenPicture::SetImportSource(std::unique_ptr<TdxPictureImportSource> AValue) {
  FImportSource = std::move(AValue);
  FImage.reset();
}

bool TdxChosenPicture::Load(TdxDocumentModel* AModel) {
  if (!FImportSource || AModel == nullptr) return false;
  if (FImage) return true;
  FError.clear();
  const std::shared_ptr<IdxPictureImporter>& importer = FImportSource->Importer();
  if (!importer) return false;
  try {
    const std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
    const std::unique_ptr<platform::Stream> stream = FImportSource->GetStream();
    if (!stream) return false;
    TdxPictureImportResult image = importer->LoadDocument(AModel, *stream, options.get());
    if (!image) return false;
    image->SetUri(FImportSource->FileName());
    FImage = std::move(image);
  } catch (const EdxRichEditException& AError) {
    // The reader's own message (a file too large to read) is the one the caller shows.
    FImage.reset();
    FError = AError.Message();
    return false;
  } catch (const std::exception&) {
    // Whatever the file holds, a picture that cannot be read is reported by the caller.
    FImage.reset();
    return false;
  }
  return true;
}

String TdxChosenPicture::FileName() const {
  if (!FImportSource) return String();
  const String path = FImportSource->FileName();
  const size_t slash = path.find_last_of(u"/\\");
  return slash == String::npos ? path : path.substr(slash + 1);
}

bool ChoosePictureFile(TdxDocumentModel& AModel, TdxChosenPicture& AChosen,
                       const std::function<void(const String&)>& AWarn) {
  TdxPictureFormatsManagerService manager;
  TdxRichEditImageImportHelper helper(&AModel);
  std::unique_ptr<TdxPictureImportSource> source = helper.InvokeImportDialog(nullptr, &manager);
  if (!source) return false;
  AChosen.SetImportSource(std::move(source));
  if (AChosen.Load(&AModel)) return true;
  AWarn(AChosen.Error().empty() ? platform::GetResourceString(sdxRichEditExceptionInvalidImageFile)
                                : AChosen.Error());
  return false;
}

void TdxInsertFloatingObjectPictureCoreCommand::ModifyModel() {
  if (!FPicture.Load(GetDocumentModel())) return;
  // A caret scrolled out of sight has no page on the screen, but its column is laid out all the same.
  UpdateCaretPosition(CaretUpdateColumn);
  FColumnBounds = TdxPasteImageCommand::PictureRoom(CaretPosition(), PieceTable()->IsMain());
  TdxInsertFloatingObjectCoreCommandBase::ModifyModel();
}

void TdxInsertFloatingObjectPictureCoreCommand::CreateDefaultFloatingObjectContent(
    TdxFloatingObjectAnchorRun& ARun) {
  auto content = std::make_unique<TdxPictureFloatingObjectContent>(&ARun, *Image());
  const TSize own = Image()->CalculateImageSizeInModelUnits(*GetDocumentModel()->UnitConverter());
  content->SetOriginalSize(TSize{std::max(1, own.cx), std::max(1, own.cy)});
  ARun.SetContent(std::move(content));
  ARun.SetDescription(FPicture.FileName());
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
  // The size is in model units, the room in layout units: the fit compares them in one unit.
  const TdxDocumentModelUnitToLayoutUnitConverter* toLayout =
      GetDocumentModel()->ToDocumentLayoutUnitConverter();
  const int64_t width = toLayout ? toLayout->ToLayoutUnits(original.cx) : original.cx;
  const int64_t height = toLayout ? toLayout->ToLayoutUnits(original.cy) : original.cy;
  const int32_t scale = GetActiveViewType() == TdxRichEditViewType::Simple
                            ? 100
                            : TdxPasteImageCommand::CalculateImageScale(width, height, FColumnBounds);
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
  auto* core = dynamic_cast<TdxInsertFloatingObjectPictureCoreCommand*>(InsertObjectCommand());
  if (core == nullptr) return;
  if (!ChoosePictureFile(*model, core->Picture(), [this](const String& AText) { ShowWarningMessage(AText); }))
    return;
  TdxInsertFloatingObjectCommandBase::ForceExecute(AState);
}

// Inline pictures

TdxInsertPictureCoreCommand::~TdxInsertPictureCoreCommand() = default;

void TdxInsertPictureCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertObjectCommandBase::UpdateUIStateCore(AState);
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->InlinePictures(), AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

TRect TdxInsertPictureCoreCommand::AvailableBounds() const {
  return TdxPasteImageCommand::PictureRoom(CaretPosition(), PieceTable()->IsMain());
}

void TdxInsertPictureCoreCommand::ModifyModel() {
  if (!FPicture.Load(GetDocumentModel())) return;
  TdxOfficeImageReference& image = *FPicture.Image();
  int32_t scale = 100;
  if (GetActiveViewType() != TdxRichEditViewType::Simple) {
    const TSize twips = image.SizeInTwips();
    const TdxDocumentLayoutUnitConverter* converter = GetDocumentModel()->LayoutUnitConverter();
    const int64_t width = converter ? converter->TwipsToLayoutUnits(twips.cx) : twips.cx;
    const int64_t height = converter ? converter->TwipsToLayoutUnits(twips.cy) : twips.cy;
    scale = TdxPasteImageCommand::CalculateImageScale(width, height, AvailableBounds());
  }
  const int32_t end = std::clamp(DocumentSelection()->NormalizedEnd(), 0, DocumentEnd());
  TdxInlinePictureRun* run = PieceTable()->InsertInlinePicture(
      end, image, static_cast<float>(scale), static_cast<float>(scale), ShouldForceVisible());
  if (run != nullptr) run->SetDescription(FPicture.FileName());
}

void TdxInsertPictureCommand::ForceExecute(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return;
  auto* core = dynamic_cast<TdxInsertPictureCoreCommand*>(InsertObjectCommand());
  if (core == nullptr) return;
  if (!ChoosePictureFile(*model, core->Picture(), [this](const String& AText) { ShowWarningMessage(AText); }))
    return;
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

#include "richedit/model/document/InlineObjectRun.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

TdxSimpleDocumentModel& SimpleModelOf(TdxCustomDocumentModel* AModel) {
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(AModel);
  if (model == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *model;
}

// The picture in the document's image cache: a reference is cloned there, a bare picture interned.
std::unique_ptr<TdxOfficeImageReference> ReferenceIn(TdxSimpleDocumentModel& AModel,
                                                     const TdxOfficeImage& AImage) {
  if (const auto* reference = dynamic_cast<const TdxOfficeImageReference*>(&AImage))
    return reference->Clone(AModel.ImageCache());
  return AModel.ImageCache()->CreateReference(AImage.Clone());
}

using platform::RoundToInt32;

}  // namespace

void CheckPositiveOriginalSize(const TSize& AValue) {
  if (AValue.cx <= 0 || AValue.cy <= 0) TdxRichEditExceptions::RaiseInvalidSizeValue(u"OriginalSize", AValue);
}

float CalculateInlineObjectScale(int32_t AActual, int32_t AOriginal, float ADefault) {
  float result = ADefault;
  if (AActual > 0) {
    const double original = AOriginal <= 0 ? 1 : AOriginal;
    const double x = AActual * 100.0 / original;
    result = static_cast<float>(x < 1 ? 1 : x);
  }
  return result < 1 ? 1 : result;
}

// Picture content

TdxPictureFloatingObjectContent::TdxPictureFloatingObjectContent(IdxPictureContainerRun* ARun,
                                                                 const TdxOfficeImage& AImage)
    : TdxCustomObjectContent(ARun->GetRun()), FPictureContainerRun(ARun) {
  TdxSimpleDocumentModel& model = SimpleModelOf(ARun->GetDocumentModel());
  FImage = ReferenceIn(model, AImage);
  SetOriginalSize(FImage->CalculateImageSizeInModelUnits(*model.UnitConverter()));
  SubscribeImageEvents();
}

TdxPictureFloatingObjectContent::~TdxPictureFloatingObjectContent() { UnsubscribeImageEvents(); }

void TdxPictureFloatingObjectContent::SetOriginalSize(const TSize& AValue) {
  CheckPositiveOriginalSize(AValue);
  FOriginalSize = AValue;
}

std::unique_ptr<TdxPictureFloatingObjectContent> TdxPictureFloatingObjectContent::Clone(
    IdxPictureContainerRun* ARun) const {
  return std::make_unique<TdxPictureFloatingObjectContent>(ARun, *FImage);
}

void TdxPictureFloatingObjectContent::AfterRunInserted() {
  UnsubscribeImageEvents();
  SubscribeImageEvents();
}

void TdxPictureFloatingObjectContent::BeforeRunRemoved() { UnsubscribeImageEvents(); }

void TdxPictureFloatingObjectContent::SubscribeImageEvents() {
  FChangingToken = FImage->NativeImageChanging().Subscribe(
      [this](TdxOfficeImage* ASender) { NativeImageChanging(ASender); });
  FChangedToken = FImage->NativeImageChanged().Subscribe(
      [this](TdxOfficeImage* ASender, const TdxNativeImageChangedEventArgs& AArgs) {
        NativeImageChanged(ASender, AArgs);
      });
}

void TdxPictureFloatingObjectContent::UnsubscribeImageEvents() {
  if (FChangingToken) FImage->NativeImageChanging().Unsubscribe(FChangingToken);
  if (FChangedToken) FImage->NativeImageChanged().Unsubscribe(FChangedToken);
  FChangingToken = FChangedToken = 0;
}

void TdxPictureFloatingObjectContent::NativeImageChanging(TdxOfficeImage*) {
  TdxCustomDocumentModel* model = DocumentModel();
  if (model->IsDestroying() || FChangingOpenedUpdate) return;
  // The size follows the picture without an undo step: the history is disabled (and kept) until
  // the bracket that the size changes go into has closed.
  model->History()->DisableHistory();
  platform::ScopeExit enable([model] { model->History()->EnableHistory(); });
  model->BeginUpdate();
  enable.Dismiss();
  FChangingOpenedUpdate = true;
}

void TdxPictureFloatingObjectContent::NativeImageChanged(TdxOfficeImage*,
                                                         const TdxNativeImageChangedEventArgs& AArgs) {
  TdxCustomDocumentModel* model = DocumentModel();
  // The bracket opened by the changing notification is closed on every way out, then the
  // history enabled again.
  platform::ScopeExit close([this, model] {
    if (!FChangingOpenedUpdate) return;
    FChangingOpenedUpdate = false;
    platform::ScopeExit enable([model] { model->History()->EnableHistory(); });
    model->EndUpdate();
  });
  if (model->IsDestroying() || !FChangingOpenedUpdate) return;
  ProcessNativeImageChanged(AArgs);
}

TSize TdxPictureFloatingObjectContent::DesiredSizeToActualSize(const TSize& ADesired) const {
  TdxSimpleDocumentModel& model = SimpleModelOf(DocumentModel());
  if (ADesired.cx <= 0 && ADesired.cy <= 0) {
    TSize natural;
    if (FIsScreenDpiUsed) {
      const TSize pixels = FImage->SizeInPixels();
      const float dpiX = model.UnitConverter()->ScreenDpiX(), dpiY = model.UnitConverter()->ScreenDpiY();
      natural.cx = dpiX == 0 ? 0 : static_cast<int32_t>(std::trunc(pixels.cx * 1440.0 / dpiX));
      natural.cy = dpiY == 0 ? 0 : static_cast<int32_t>(std::trunc(pixels.cy * 1440.0 / dpiY));
    } else {
      natural = FImage->CalculateImageSizeInModelUnits(*model.UnitConverter());
    }
    const float scaleX = FPictureContainerRun->PictureScaleX(),
                scaleY = FPictureContainerRun->PictureScaleY();
    if (scaleX > 0) natural.cx = std::max(1, RoundToInt32(scaleX * natural.cx / 100.0));
    if (scaleY > 0) natural.cy = std::max(1, RoundToInt32(scaleY * natural.cy / 100.0));
    return natural;
  }
  TSize size = model.UnitConverter()->TwipsToModelUnits(ADesired);
  const TSize original = FImage->SizeInOriginalUnits();
  const double ratio = original.cy > 0 ? static_cast<double>(original.cx) / original.cy : 1.0;
  if (size.cx <= 0) size.cx = RoundToInt32(size.cy * ratio);
  if (size.cy <= 0) size.cy = ratio > 0 ? RoundToInt32(size.cx / ratio) : size.cx;
  return size;
}

void TdxPictureFloatingObjectContent::ProcessNativeImageChanged(const TdxNativeImageChangedEventArgs& AArgs) {
  TdxTextRunBase* run = Run();
  const int32_t runIndex = run->PieceTable()->Runs()->IndexOf(run);
  if (runIndex < 0) return;
  TdxSimpleDocumentModel& model = SimpleModelOf(DocumentModel());
  SetOriginalSize(FImage->CalculateImageSizeInModelUnits(*model.UnitConverter()));
  const TSize size = DesiredSizeToActualSize(AArgs.DesiredImageSizeInTwips);
  if (!(size == FPictureContainerRun->PictureActualSize())) FPictureContainerRun->SetActualSizeInternal(size);
  if (FImage->IsLoaded() && FImage->ShouldSetDesiredSizeAfterLoad())
    FPictureContainerRun->SetActualSizeInternal(FImage->DesiredSizeAfterLoad());
  run->PieceTable()->ApplyChangesCore(FPictureContainerRun->GetBatchUpdateChangeActions(), runIndex,
                                      runIndex);
}

// Inline object run

TdxInlineObjectRun::TdxInlineObjectRun(TdxParagraphBase* AParagraph, int32_t AStartIndex)
    : TdxTextRunBase(AParagraph, AStartIndex, 1) {}

std::unique_ptr<TdxTextRunBase> TdxInlineObjectRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

void TdxInlineObjectRun::Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer&) { ABoxInfo.Size = OriginalSize(); }

TSizeF TdxInlineObjectRun::ActualSizeF() const {
  const TSize original = OriginalSize();
  return {ScaleX() * original.cx / 100.0f, ScaleY() * original.cy / 100.0f};
}

TSize TdxInlineObjectRun::ActualSize() const {
  const TSize original = OriginalSize();
  return {RoundToInt32(static_cast<double>(ScaleX()) * original.cx / 100.0),
          RoundToInt32(static_cast<double>(ScaleY()) * original.cy / 100.0)};
}

void TdxInlineObjectRun::SetActualSize(const TSize& AValue) { SetActualSizeCore(AValue); }

void TdxInlineObjectRun::SetActualSizeCore(const TSize& AValue) {
  TdxCustomDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    const TSize original = OriginalSize();
    SetScaleX(CalculateInlineObjectScale(AValue.cx, original.cx, 100));
    SetScaleY(CalculateInlineObjectScale(AValue.cy, original.cy, 100));
  });
}

TdxIndexBasedObject<>* TdxRunInlinePicturePropertiesChangedHistoryItem::GetObject() {
  auto* run = dynamic_cast<TdxInlineObjectRun*>(PieceTable()->Runs()->GetItem(FRunIndex));
  if (run == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return run->InlineObjectPropertiesObject();
}

// Inline picture run

TdxInlinePictureRun::TdxInlinePictureRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                         const TdxOfficeImage& AImage)
    : TdxInlineObjectRunBase(AParagraph, AStartIndex) {
  FImageContent = std::make_unique<TdxPictureFloatingObjectContent>(this, AImage);
  FRangeToken = Properties()->OnObtainAffectedRange().Subscribe(
      [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        NotifyObtainAffectedRange(AArgs);
      });
}

TdxInlinePictureRun::~TdxInlinePictureRun() {
  Properties()->OnObtainAffectedRange().Unsubscribe(FRangeToken);
}

void TdxInlinePictureRun::InitializeOriginalSize(const TSize& ASize) {
  if (FImageContent) FImageContent->SetOriginalSize(ASize);
}

void TdxInlinePictureRun::SetActualSize(const TSize& AValue) {
  TdxInlineObjectRun::SetActualSize(AValue);
  TdxOfficeImageReference* image = Image();
  if (!image->IsLoaded()) {
    image->SetDesiredSizeAfterLoad(AValue);
    image->SetShouldSetDesiredSizeAfterLoad(true);
  }
}

void TdxInlinePictureRun::SetScaleX(float AValue) {
  TdxInlineObjectRunBase::SetScaleX(AValue);
  if (!Image()->IsLoaded()) Image()->SetShouldSetDesiredSizeAfterLoad(false);
}

void TdxInlinePictureRun::SetScaleY(float AValue) {
  TdxInlineObjectRunBase::SetScaleY(AValue);
  if (!Image()->IsLoaded()) Image()->SetShouldSetDesiredSizeAfterLoad(false);
}

void TdxInlinePictureRun::SetLockAspectRatio(bool AValue) {
  if (AValue != LockAspectRatio()) Properties()->SetLockAspectRatio(AValue);
}

void TdxInlinePictureRun::SetSizing(TdxImageSizeMode AValue) {
  if (AValue != Sizing()) Properties()->SetSizing(AValue);
}

void TdxInlinePictureRun::SetResizingShadowDisplayMode(TdxResizingShadowDisplayMode AValue) {
  if (AValue != ResizingShadowDisplayMode()) Properties()->SetResizingShadowDisplayMode(AValue);
}

void TdxInlinePictureRun::AfterRunInserted() {
  TdxTextRunBase::AfterRunInserted();
  FImageContent->AfterRunInserted();
}

void TdxInlinePictureRun::BeforeRunRemoved() {
  TdxTextRunBase::BeforeRunRemoved();
  FImageContent->BeforeRunRemoved();
}

void TdxInlinePictureRun::Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) {
  ABoxInfo.Size = AMeasurer.MeasureRectangularObject(*this);
}

TdxDocumentModelChangeActions TdxInlinePictureRun::GetBatchUpdateChangeActions() const {
  return Properties()->BatchUpdateChangeActions();
}

void TdxInlinePictureRun::EnsurePictureLoaded(int32_t ATimeOut) const {
  Image()->EnsureLoadComplete(ATimeOut);
}

TdxInlinePictureRun* TdxInlinePictureRun::InsertPictureCopy(TdxSimplePieceTable* ATargetPieceTable,
                                                            int32_t ALogPosition) const {
  return InsertInlinePicture(ATargetPieceTable, ALogPosition, *Image(), 100, 100, false);
}

TdxTextRunBase* TdxInlinePictureRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  TdxSimplePieceTable* target = ACopyManager.TargetPieceTable();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  TdxInlinePictureRun* run = InsertPictureCopy(target, position.LogPosition());
  run->Properties()->CopyFrom(Properties()->Info());
  TdxCustomDocumentModel* targetModel = ACopyManager.TargetModel();
  if (targetModel->DocumentCapabilities()->CharacterFormattingAllowed())
    run->CharacterProperties()->CopyFrom(CharacterProperties()->Info());
  if (TdxCharacterStyle* style = CharacterStyle()) run->SetCharacterStyleIndex(style->Copy(targetModel));
  run->ApplyCopiedOriginalSize(OriginalSize());
  run->SetName(FName);
  run->SetDescription(FDescription);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

// Inline custom object run

TdxInlineCustomObjectRun::TdxInlineCustomObjectRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                   std::shared_ptr<IdxInlineCustomObject> ACustomObject)
    : TdxInlineObjectRunBase(AParagraph, AStartIndex), FCustomObject(std::move(ACustomObject)) {
  if (!FCustomObject) TdxRichEditExceptions::RaiseInvalidValue(u"customObject", u"nil");
  const TSize size = FCustomObject->CalculateOriginalSizeInModelUnits(*DocumentModel()->UnitConverter());
  CheckPositiveOriginalSize(size);
  FOriginalSize = size;
}

TdxTextRunBase* TdxInlineCustomObjectRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  std::shared_ptr<IdxInlineCustomObject> copy = FCustomObject->Clone();
  TdxInlineCustomObjectRun* run =
      InsertInlineCustomObject(ACopyManager.TargetPieceTable(), ACopyManager.TargetPosition().LogPosition(),
                               std::move(copy), 100, 100, false);
  run->Properties()->CopyFrom(Properties()->Info());
  run->ApplyCopiedOriginalSize(FOriginalSize);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

// Insertion

namespace {

template <typename TInfo>
int32_t ScaledInfoIndex(TdxUniqueItemsCache<TInfo>& ACache, float AScaleX, float AScaleY) {
  std::unique_ptr<TInfo> info = TInfo::CloneOf(&ACache.DefaultItem());
  info->SetScaleX(AScaleX);
  info->SetScaleY(AScaleY);
  return ACache.GetItemIndex(*info);
}

void CheckScale(const String& AName, float AValue) {
  if (!(AValue > 0 && AValue < 1e7f))
    TdxRichEditExceptions::RaiseInvalidValue(AName, platform::FloatToStr(AValue));
}

}  // namespace

TdxInlinePictureRunInsertedHistoryItem::TdxInlinePictureRunInsertedHistoryItem(
    TdxSimplePieceTable* APieceTable, const TdxOfficeImage& AImage, float AScaleX, float AScaleY)
    : TdxMarkRunInsertedHistoryItemBase(APieceTable), FScaleX(AScaleX), FScaleY(AScaleY) {
  FImage = ReferenceIn(SimpleModelOf(APieceTable->DocumentModel()), AImage);
}

TdxInlinePictureRunInsertedHistoryItem::~TdxInlinePictureRunInsertedHistoryItem() = default;

std::unique_ptr<TdxTextRunBase> TdxInlinePictureRunInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  auto run = std::make_unique<TdxInlinePictureRun>(AParagraph, FStartIndex, *FImage);
  TdxSimpleDocumentCache& cache = SimpleDocumentCacheOf(PieceTable()->DocumentModel());
  run->Properties()->SetIndexInitial(
      FPropertiesIndex >= 0 ? FPropertiesIndex
                            : ScaledInfoIndex(*cache.InlinePictureInfoCache(), FScaleX, FScaleY));
  run->SetName(FName);
  run->SetDescription(FDescription);
  return run;
}

void TdxInlinePictureRunInsertedHistoryItem::SetLastInsertedRun(TdxTextRunBase* ARun) {
  TdxLastInsertedInlinePictureRunInfo& info = PieceTable()->LastInsertedInlinePictureRunInfo();
  info.SetRun(ARun);
  info.SetRunIndex(FRunIndex);
  info.SetHistoryItem(this);
}

void TdxInlinePictureRunInsertedHistoryItem::UndoCore() {
  if (auto* run = dynamic_cast<TdxInlinePictureRun*>(PieceTable()->Runs()->GetItem(FRunIndex))) {
    FPropertiesIndex = run->Properties()->Index();
    FName = run->Name();
    FDescription = run->Description();
  }
  TdxMarkRunInsertedHistoryItemBase::UndoCore();
}

TdxInlineCustomObjectRunInsertedHistoryItem::TdxInlineCustomObjectRunInsertedHistoryItem(
    TdxSimplePieceTable* APieceTable, std::shared_ptr<IdxInlineCustomObject> AObject, float AScaleX,
    float AScaleY)
    : TdxMarkRunInsertedHistoryItemBase(APieceTable),
      FObject(std::move(AObject)),
      FScaleX(AScaleX),
      FScaleY(AScaleY) {}

std::unique_ptr<TdxTextRunBase> TdxInlineCustomObjectRunInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  auto run = std::make_unique<TdxInlineCustomObjectRun>(AParagraph, FStartIndex, FObject);
  TdxSimpleDocumentCache& cache = SimpleDocumentCacheOf(PieceTable()->DocumentModel());
  run->Properties()->SetIndexInitial(
      FPropertiesIndex >= 0 ? FPropertiesIndex
                            : ScaledInfoIndex(*cache.InlineCustomObjectInfoCache(), FScaleX, FScaleY));
  if (FOriginalSize.cx > 0) run->InitializeOriginalSize(FOriginalSize);
  return run;
}

void TdxInlineCustomObjectRunInsertedHistoryItem::UndoCore() {
  if (auto* run = dynamic_cast<TdxInlineCustomObjectRun*>(PieceTable()->Runs()->GetItem(FRunIndex))) {
    FPropertiesIndex = run->Properties()->Index();
    FOriginalSize = run->OriginalSize();
  }
  TdxMarkRunInsertedHistoryItemBase::UndoCore();
}

TdxInlinePictureInserter::TdxInlinePictureInserter(TdxSimplePieceTable* APieceTable,
                                                   const TdxOfficeImage& AImage, float AScaleX, float AScaleY)
    : TdxSimplePieceTableObjectInserter(APieceTable), FImage(AImage), FScaleX(AScaleX), FScaleY(AScaleY) {}

void TdxInlinePictureInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t,
                                             bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item = std::make_unique<TdxInlinePictureRunInsertedHistoryItem>(pieceTable, FImage, FScaleX, FScaleY);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

TdxInlineCustomObjectInserter::TdxInlineCustomObjectInserter(TdxSimplePieceTable* APieceTable,
                                                             std::shared_ptr<IdxInlineCustomObject> AObject,
                                                             float AScaleX, float AScaleY)
    : TdxSimplePieceTableObjectInserter(APieceTable),
      FObject(std::move(AObject)),
      FScaleX(AScaleX),
      FScaleY(AScaleY) {}

void TdxInlineCustomObjectInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t,
                                                  bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item =
      std::make_unique<TdxInlineCustomObjectRunInsertedHistoryItem>(pieceTable, FObject, FScaleX, FScaleY);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

namespace {

template <typename TRun, typename TInserter>
TRun* InsertInlineObjectCore(TdxSimplePieceTable& APieceTable, int32_t AParagraphIndex, int32_t ALogPosition,
                             TInserter& AInserter, bool AForceVisible) {
  APieceTable.TextBuffer().Append(InlineObjectMark);
  const int32_t runIndex =
      APieceTable.InsertObjectCore(AInserter, AParagraphIndex, ALogPosition, AForceVisible);
  auto* run = dynamic_cast<TRun*>(APieceTable.Runs()->GetItem(runIndex));
  if (run == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return run;
}

}  // namespace

void CheckInlineObjectScale(const String& AName, float AValue) { CheckScale(AName, AValue); }

std::unique_ptr<TdxOfficeImageReference> CloneIntoImageCache(TdxCustomDocumentModel* ADocumentModel,
                                                             const TdxOfficeImage& AImage) {
  return ReferenceIn(SimpleModelOf(ADocumentModel), AImage);
}

TdxInlinePictureRun* TdxSimplePieceTable::InsertInlineImageCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                                const TdxOfficeImage& AImage, float AScaleX,
                                                                float AScaleY, bool AUseScreenDpi,
                                                                bool AForceVisible) {
  TdxInlinePictureInserter inserter(this, AImage, AScaleX, AScaleY);
  auto* run = InsertInlineObjectCore<TdxInlinePictureRun>(*this, AParagraphIndex, ALogPosition, inserter,
                                                          AForceVisible);
  run->PictureContent()->EnsureActualSize(AUseScreenDpi);
  return run;
}

TdxInlineCustomObjectRun* TdxSimplePieceTable::InsertInlineCustomObjectCore(
    int32_t AParagraphIndex, int32_t ALogPosition, std::shared_ptr<IdxInlineCustomObject> AObject,
    float AScaleX, float AScaleY, bool AForceVisible) {
  TdxInlineCustomObjectInserter inserter(this, std::move(AObject), AScaleX, AScaleY);
  return InsertInlineObjectCore<TdxInlineCustomObjectRun>(*this, AParagraphIndex, ALogPosition, inserter,
                                                          AForceVisible);
}

TdxInlinePictureRun* TdxSimplePieceTable::InsertInlinePicture(int32_t ALogPosition,
                                                              const TdxOfficeImage& AImage, float AScaleX,
                                                              float AScaleY, bool AForceVisible) {
  TdxPieceTableInsertInlinePictureAtLogPositionCommand command(this, ALogPosition, AImage, AScaleX, AScaleY,
                                                               AForceVisible);
  command.Execute();
  return command.Result();
}

TdxInlineCustomObjectRun* TdxSimplePieceTable::InsertInlineCustomObject(
    int32_t ALogPosition, std::shared_ptr<IdxInlineCustomObject> AObject, float AScaleX, float AScaleY,
    bool AForceVisible) {
  TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand command(this, ALogPosition, std::move(AObject),
                                                                    AScaleX, AScaleY, AForceVisible);
  command.Execute();
  return command.Result();
}

TdxInlinePictureRun* InsertInlinePicture(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                         const TdxOfficeImage& AImage, float AScaleX, float AScaleY,
                                         bool AForceVisible) {
  if (APieceTable == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"pieceTable", u"nil");
  return APieceTable->InsertInlinePicture(ALogPosition, AImage, AScaleX, AScaleY, AForceVisible);
}

TdxInlineCustomObjectRun* InsertInlineCustomObject(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                                   std::shared_ptr<IdxInlineCustomObject> AObject,
                                                   float AScaleX, float AScaleY, bool AForceVisible) {
  if (APieceTable == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"pieceTable", u"nil");
  return APieceTable->InsertInlineCustomObject(ALogPosition, std::move(AObject), AScaleX, AScaleY,
                                               AForceVisible);
}

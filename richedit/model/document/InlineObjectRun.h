#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/InlineObjectFormatting.h"
#include "richedit/model/utils/GraphicsHelpers.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxCustomDocumentModelCopyManager;
class TdxInlinePictureRun;
class TdxPictureFloatingObjectContent;
class TdxSimpleDocumentModel;

// The character that stands for an inline picture or custom object in the text buffer.
constexpr Char InlineObjectMark = 0xFFFC;

// An object whose size is its original size times its scales.
class IdxRectangularScalableObject : public IdxRectangularObject {
 public:
  virtual void SetActualSize(const TSize& AValue) = 0;
  virtual TSize OriginalSize() const = 0;
  virtual float ScaleX() const = 0;
  virtual float ScaleY() const = 0;
  virtual void SetScaleX(float AValue) = 0;
  virtual void SetScaleY(float AValue) = 0;
};

// A run that shows a picture: the inline picture run and the floating-object anchor run.
class IdxPictureContainerRun {
 public:
  virtual ~IdxPictureContainerRun() = default;
  virtual TdxTextRunBase* GetRun() = 0;
  virtual TSize PictureActualSize() const = 0;
  virtual TSizeF ActualSizeF() const = 0;
  virtual bool LockAspectRatio() const = 0;
  virtual void SetLockAspectRatio(bool AValue) = 0;
  virtual float PictureScaleX() const = 0;
  virtual float PictureScaleY() const = 0;
  virtual TdxCustomDocumentModel* GetDocumentModel() const = 0;
  virtual TdxPictureFloatingObjectContent* PictureContent() const = 0;
  virtual void SetPictureActualSize(const TSize& AValue) = 0;
  virtual TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const = 0;
  // Sets the size as scales of the original size, without a desired size for a pending picture.
  virtual void SetActualSizeInternal(const TSize& AValue) = 0;
};

// What a custom object must offer: a copy of itself and its natural size.
class IdxInlineCustomObject {
 public:
  virtual ~IdxInlineCustomObject() = default;
  virtual std::shared_ptr<IdxInlineCustomObject> Clone() const = 0;
  virtual TSize CalculateOriginalSizeInModelUnits(
      const IdxDocumentModelUnitConverter& AUnitConverter) const = 0;
};

// "(cx: 1, cy: -2)"-style checks of a size that must be positive on both axes.
void CheckPositiveOriginalSize(const TSize& AValue);

// The scale (percent) that makes AOriginal as large as AActual; ADefault for no actual size.
float CalculateInlineObjectScale(int32_t AActual, int32_t AOriginal, float ADefault);

// The content of a run or floating object; belongs to its holder.
class TdxCustomObjectContent {
 public:
  explicit TdxCustomObjectContent(TdxTextRunBase* ARun) : FRun(ARun) {}
  virtual ~TdxCustomObjectContent() = default;
  TdxCustomObjectContent(const TdxCustomObjectContent&) = delete;
  TdxCustomObjectContent& operator=(const TdxCustomObjectContent&) = delete;

  TdxTextRunBase* Run() const { return FRun; }
  TdxCustomDocumentModel* DocumentModel() const { return FRun->DocumentModel(); }
  virtual TSize OriginalSize() const = 0;
  virtual void SetOriginalSize(const TSize& AValue) = 0;

 private:
  TdxTextRunBase* FRun;  // not owned
};

// A picture shown by a run: its own reference into the document's image cache, the picture's
// original size in model units, and the updates when a picture that is still loading arrives.
class TdxPictureFloatingObjectContent : public TdxCustomObjectContent {
 public:
  // AImage is cloned into the run's document: a reference of any cache, or a bare picture, which is
  // interned.
  TdxPictureFloatingObjectContent(IdxPictureContainerRun* ARun, const TdxOfficeImage& AImage);
  ~TdxPictureFloatingObjectContent() override;

  TdxOfficeImageReference* Image() const { return FImage.get(); }
  bool InvalidActualSize() const { return FInvalidActualSize; }
  void SetInvalidActualSize(bool AValue) { FInvalidActualSize = AValue; }
  TSize OriginalSize() const override { return FOriginalSize; }
  // Both members must be positive; otherwise the invalid-value error for "OriginalSize".
  void SetOriginalSize(const TSize& AValue) override;
  void EnsureActualSize(bool AUseScreenDpi) { FIsScreenDpiUsed = AUseScreenDpi; }
  std::unique_ptr<TdxPictureFloatingObjectContent> Clone(IdxPictureContainerRun* ARun) const;

  void AfterRunInserted();
  void BeforeRunRemoved();

 protected:
  virtual void ProcessNativeImageChanged(const TdxNativeImageChangedEventArgs& AArgs);
  void NativeImageChanging(TdxOfficeImage* ASender);
  void NativeImageChanged(TdxOfficeImage* ASender, const TdxNativeImageChangedEventArgs& AArgs);
  void SubscribeImageEvents();
  void UnsubscribeImageEvents();

 private:
  TSize DesiredSizeToActualSize(const TSize& ADesiredSizeInTwips) const;

  std::unique_ptr<TdxOfficeImageReference> FImage;
  bool FInvalidActualSize = false;
  TSize FOriginalSize{1, 1};
  IdxPictureContainerRun* FPictureContainerRun;  // not owned
  bool FIsScreenDpiUsed = false;
  bool FChangingOpenedUpdate = false;
  platform::MulticastEvent<TdxOfficeImage*>::Token FChangingToken = 0;
  platform::MulticastEvent<TdxOfficeImage*, const TdxNativeImageChangedEventArgs&>::Token FChangedToken = 0;
};

// An object laid out like one large character.
class TdxInlineObjectRun : public TdxTextRunBase, public IdxRectangularScalableObject {
 public:
  TdxInlineObjectRun(TdxParagraphBase* AParagraph, int32_t AStartIndex);

  bool CanSetLength(int32_t AValue) const override { return AValue == 1; }
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(); }
  // One character is never split: asking for a run over another stretch is an internal error.
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;

  virtual void ApplyCopiedOriginalSize(const TSize& ASize) = 0;
  virtual void InitializeOriginalSize(const TSize& ASize) = 0;
  // The property object that holds the scales, for the undo records that find the run by index.
  virtual TdxIndexBasedObject<>* InlineObjectPropertiesObject() const = 0;
  TSizeF ActualSizeF() const;
  TSize ActualSize() const override;
  // Sets the scales that give the size, in one update of the document.
  void SetActualSize(const TSize& AValue) override;
  void SetActualSizeCore(const TSize& AValue);
};

template <typename T, typename TProperties>
class TdxInlineObjectRunBase : public TdxInlineObjectRun,
                               public IdxInlinePicturePropertiesContainer,
                               public IdxObtainAffectedRangeListener {
 public:
  TdxInlineObjectRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex)
      : TdxInlineObjectRun(AParagraph, AStartIndex), FProperties(std::make_unique<TProperties>(this)) {}

  TProperties* Properties() const { return FProperties.get(); }
  TdxIndexBasedObject<>* InlineObjectPropertiesObject() const override { return FProperties.get(); }
  float ScaleX() const override { return FProperties->ScaleX(); }
  float ScaleY() const override { return FProperties->ScaleY(); }
  void SetScaleX(float AValue) override {
    if (AValue != ScaleX()) FProperties->SetScaleX(AValue);
  }
  void SetScaleY(float AValue) override {
    if (AValue != ScaleY()) FProperties->SetScaleY(AValue);
  }

  // IdxInlinePicturePropertiesContainer
  TdxCustomPieceTable* PieceTable() const override { return TdxTextRunBase::PieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateInlinePicturePropertiesChangedHistoryItem() override;
  void OnInlineCharacterPropertiesChanged() override {}
  // The object's changes are the run's own: its index for both ends.
  void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    TdxTextRunBase::NotifyObtainAffectedRange(AArgs);
  }

 private:
  std::unique_ptr<TProperties> FProperties;
};

// The undo record of an inline object's properties index; finds the run by index, since the run
// object may have been made anew in between.
class TdxRunInlinePicturePropertiesChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  TdxRunInlinePicturePropertiesChangedHistoryItem(TdxCustomPieceTable* APieceTable, int32_t ARunIndex)
      : TdxIndexChangedHistoryItemCore(APieceTable), FRunIndex(ARunIndex) {}
  TdxIndexBasedObject<>* GetObject() override;

 private:
  int32_t FRunIndex;
};

template <typename T, typename TProperties>
std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxInlineObjectRunBase<T, TProperties>::CreateInlinePicturePropertiesChangedHistoryItem() {
  return std::make_unique<TdxRunInlinePicturePropertiesChangedHistoryItem>(PieceTable(), GetRunIndex());
}

class TdxInlinePictureRun : public TdxInlineObjectRunBase<TdxInlinePictureInfo, TdxInlinePictureProperties>,
                            public IdxPictureContainerRun,
                            public IdxHighlightableTextRun {
 public:
  TdxInlinePictureRun(TdxParagraphBase* AParagraph, int32_t AStartIndex, const TdxOfficeImage& AImage);
  ~TdxInlinePictureRun() override;

  TdxOfficeImageReference* Image() const { return FImageContent->Image(); }
  TdxInlinePictureProperties* PictureProperties() const { return Properties(); }
  TSize OriginalSize() const override { return FImageContent->OriginalSize(); }
  void InitializeOriginalSize(const TSize& ASize) override;
  void ApplyCopiedOriginalSize(const TSize& ASize) override { FImageContent->SetOriginalSize(ASize); }
  // While the picture is still loading, the size is also kept as the size to take once it arrives.
  void SetActualSize(const TSize& AValue) override;
  // An explicit scale wins over a pending desired size.
  void SetScaleX(float AValue) override;
  void SetScaleY(float AValue) override;
  void SetLockAspectRatio(bool AValue) override;
  bool LockAspectRatio() const override { return Properties()->LockAspectRatio(); }
  TdxImageSizeMode Sizing() const { return Properties()->Sizing(); }
  void SetSizing(TdxImageSizeMode AValue);
  TdxResizingShadowDisplayMode ResizingShadowDisplayMode() const {
    return Properties()->ResizingShadowDisplayMode();
  }
  void SetResizingShadowDisplayMode(TdxResizingShadowDisplayMode AValue);
  // The picture's name and its description (the text shown for it where it is not seen), as a
  // file or the insert gives them; empty for none. A copy takes them, and so does the run an
  // insertion's redo makes anew.
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }

  void AfterRunInserted() override;
  void BeforeRunRemoved() override;
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  // Copies the picture into the copy manager's target: a space where the target allows no pictures.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  TdxInlinePictureRun* InsertPictureCopy(TdxSimplePieceTable* ATargetPieceTable, int32_t ALogPosition) const;
  // Waits for a picture that is still loading at most ATimeOut milliseconds, so that an export
  // never hangs on a slow source; it then writes what is there.
  void EnsurePictureLoaded(int32_t ATimeOut) const;
  static constexpr int32_t ExportLoadTimeOut = 10000;

  // IdxHighlightableTextRun: the colour painted behind the picture.
  TdxAlphaColor GetBackColor() override { return BackColor(); }

  // IdxPictureContainerRun
  TdxTextRunBase* GetRun() override { return this; }
  TSize PictureActualSize() const override { return ActualSize(); }
  TSizeF ActualSizeF() const override { return TdxInlineObjectRun::ActualSizeF(); }
  float PictureScaleX() const override { return ScaleX(); }
  float PictureScaleY() const override { return ScaleY(); }
  TdxCustomDocumentModel* GetDocumentModel() const override { return DocumentModel(); }
  TdxPictureFloatingObjectContent* PictureContent() const override { return FImageContent.get(); }
  void SetPictureActualSize(const TSize& AValue) override { SetActualSize(AValue); }
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  void SetActualSizeInternal(const TSize& AValue) override { TdxInlineObjectRun::SetActualSize(AValue); }

 private:
  std::unique_ptr<TdxPictureFloatingObjectContent> FImageContent;
  String FName;
  String FDescription;
  platform::MulticastEvent<TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs&>::Token FRangeToken = 0;
};

// A custom object of the caller's shown in the text.
class TdxInlineCustomObjectRun
    : public TdxInlineObjectRunBase<TdxInlineCustomObjectInfo, TdxInlineCustomObjectProperties> {
 public:
  TdxInlineCustomObjectRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                           std::shared_ptr<IdxInlineCustomObject> ACustomObject);

  IdxInlineCustomObject* CustomObject() const { return FCustomObject.get(); }
  const std::shared_ptr<IdxInlineCustomObject>& CustomObjectReference() const { return FCustomObject; }
  TSize OriginalSize() const override { return FOriginalSize; }
  void InitializeOriginalSize(const TSize& ASize) override { FOriginalSize = ASize; }
  void ApplyCopiedOriginalSize(const TSize& ASize) override { FOriginalSize = ASize; }
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;

 private:
  std::shared_ptr<IdxInlineCustomObject> FCustomObject;
  TSize FOriginalSize{1, 1};
};

// The undo records of inserted inline objects: the run is made anew at every redo, with the
// picture (or custom object) and the properties index it had, and a picture's name and
// description.
class TdxInlinePictureRunInsertedHistoryItem : public TdxMarkRunInsertedHistoryItemBase {
 public:
  TdxInlinePictureRunInsertedHistoryItem(TdxSimplePieceTable* APieceTable, const TdxOfficeImage& AImage,
                                         float AScaleX, float AScaleY);
  ~TdxInlinePictureRunInsertedHistoryItem() override;

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
  void SetLastInsertedRun(TdxTextRunBase* ARun) override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxOfficeImageReference> FImage;
  float FScaleX;
  float FScaleY;
  // What the run had when its insertion was undone.
  int32_t FPropertiesIndex = -1;
  String FName;
  String FDescription;
};

class TdxInlineCustomObjectRunInsertedHistoryItem : public TdxMarkRunInsertedHistoryItemBase {
 public:
  TdxInlineCustomObjectRunInsertedHistoryItem(TdxSimplePieceTable* APieceTable,
                                              std::shared_ptr<IdxInlineCustomObject> AObject, float AScaleX,
                                              float AScaleY);

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
  void UndoCore() override;

 private:
  std::shared_ptr<IdxInlineCustomObject> FObject;
  float FScaleX;
  float FScaleY;
  int32_t FPropertiesIndex = -1;
  TSize FOriginalSize{-1, -1};
};

class TdxInlinePictureInserter : public TdxSimplePieceTableObjectInserter {
 public:
  TdxInlinePictureInserter(TdxSimplePieceTable* APieceTable, const TdxOfficeImage& AImage, float AScaleX,
                           float AScaleY);
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;

 private:
  const TdxOfficeImage& FImage;
  float FScaleX;
  float FScaleY;
};

class TdxInlineCustomObjectInserter : public TdxSimplePieceTableObjectInserter {
 public:
  TdxInlineCustomObjectInserter(TdxSimplePieceTable* APieceTable,
                                std::shared_ptr<IdxInlineCustomObject> AObject, float AScaleX, float AScaleY);
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;

 private:
  std::shared_ptr<IdxInlineCustomObject> FObject;
  float FScaleX;
  float FScaleY;
};

// A scale of an inline object, in percent: above 0 and below 10^7, else the invalid-value error
// naming AName.
void CheckInlineObjectScale(const String& AName, float AValue);
// A reference to the picture in the document's image cache: a reference of any cache is cloned
// there, a bare picture interned.
std::unique_ptr<TdxOfficeImageReference> CloneIntoImageCache(TdxCustomDocumentModel* ADocumentModel,
                                                             const TdxOfficeImage& AImage);

// Inserts an inline picture at a log position through the piece table's command (one undo step);
// returns the new run. A position outside the piece table raises the invalid-value error.
TdxInlinePictureRun* InsertInlinePicture(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                         const TdxOfficeImage& AImage, float AScaleX = 100,
                                         float AScaleY = 100, bool AForceVisible = false);
TdxInlineCustomObjectRun* InsertInlineCustomObject(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                                   std::shared_ptr<IdxInlineCustomObject> AObject,
                                                   float AScaleX = 100, float AScaleY = 100,
                                                   bool AForceVisible = false);

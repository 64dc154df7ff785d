#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/FloatingObjectFormattingBase.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;
class TdxIndexChangedHistoryItemCore;

// The drawing attributes of a floating object's shape; the default is the all-zero record.
class TdxShapeInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxShapeInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  TdxAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TdxAlphaColor AValue) { FFillColor = AValue; }
  TdxAlphaColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(TdxAlphaColor AValue) { FOutlineColor = AValue; }
  int32_t OutlineWidth() const { return FOutlineWidth; }
  void SetOutlineWidth(int32_t AValue) { FOutlineWidth = AValue; }
  // In 1/60000 of a degree.
  int32_t Rotation() const { return FRotation; }
  void SetRotation(int32_t AValue) { FRotation = AValue; }

 private:
  TdxAlphaColor FFillColor = 0;
  TdxAlphaColor FOutlineColor = 0;
  int32_t FOutlineWidth = 0;
  int32_t FRotation = 0;
};

enum class TdxUsedShapeOption : uint8_t {
  UseFillColor = 0,
  UseOutlineColor = 1,
  UseOutlineWidth = 2,
  UseRotation = 3
};

using TdxShapeOptions = TdxUseOptionSet<TdxUsedShapeOption, uint8_t>;

enum class TdxShapeChangeType : uint8_t {
  None = 0,
  FillColor = 1,
  OutlineColor = 2,
  OutlineWidth = 3,
  Rotation = 4,
  BatchUpdate = 5
};

TdxDocumentModelChangeActions CalculateShapeFormattingChangeActions(TdxShapeChangeType AKind);

class TdxShapeInfoCache : public TdxUniqueItemsCache<TdxShapeInfo> {
 public:
  explicit TdxShapeInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxShapeInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxShapeInfo>();
  }
};

class TdxShapeFormatting : public TdxFloatingFormattingBase<TdxShapeInfo, TdxShapeOptions> {
 public:
  using TOption = TdxUsedShapeOption;
  TdxShapeFormatting(TdxCustomPieceTable* APieceTable, const TdxShapeOptions& AOptions,
                     const TdxShapeInfo* AInfo, TdxCustomDocumentModel* ADocumentModel)
      : TdxFloatingFormattingBase(APieceTable, AOptions, AInfo, ADocumentModel) {}

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxShapeFormatting>(PieceTable(), Options(), Info(), DocumentModel());
  }
  using TdxFloatingFormattingBase::CopyFrom;

  TdxAlphaColor FillColor() const { return Info()->FillColor(); }
  void SetFillColor(TdxAlphaColor AValue) {
    SetValueCore(TOption::UseFillColor, AValue, &TdxShapeInfo::FillColor, &TdxShapeInfo::SetFillColor);
  }
  TdxAlphaColor OutlineColor() const { return Info()->OutlineColor(); }
  void SetOutlineColor(TdxAlphaColor AValue) {
    SetValueCore(TOption::UseOutlineColor, AValue, &TdxShapeInfo::OutlineColor,
                 &TdxShapeInfo::SetOutlineColor);
  }
  int32_t OutlineWidth() const { return Info()->OutlineWidth(); }
  void SetOutlineWidth(int32_t AValue) {
    SetValueCore(TOption::UseOutlineWidth, AValue, &TdxShapeInfo::OutlineWidth,
                 &TdxShapeInfo::SetOutlineWidth);
  }
  int32_t Rotation() const { return Info()->Rotation(); }
  void SetRotation(int32_t AValue) {
    SetValueCore(TOption::UseRotation, AValue, &TdxShapeInfo::Rotation, &TdxShapeInfo::SetRotation);
  }
};

class TdxShapeFormattingCache : public TdxUniqueItemsCache<TdxShapeFormatting> {
 public:
  TdxShapeFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                          TdxDocumentModelUnitConverter* AUnitConverter,
                          TdxCustomPieceTable* AMainPieceTable);
  const TdxShapeInfo& DefaultShapeInfo() const { return *FDefaultShapeInfo; }

 protected:
  std::unique_ptr<TdxShapeFormatting> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return nullptr;
  }

 private:
  std::unique_ptr<TdxShapeInfo> FDefaultShapeInfo;
};

class IdxShapeContainer {
 public:
  virtual ~IdxShapeContainer() = default;
  virtual TdxCustomPieceTable* GetPieceTable() const = 0;
  virtual void OnShapeChanged() = 0;
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateShapeChangedHistoryItem() = 0;
};

// The undoable fill, outline and rotation of a floating object.
class TdxShape : public TdxRichEditIndexBasedObject<TdxShapeFormatting> {
 public:
  using TOption = TdxUsedShapeOption;
  explicit TdxShape(IdxShapeContainer* AOwner);

  IdxShapeContainer* Owner() const { return FOwner; }

  TdxAlphaColor FillColor() const { return Info().FillColor(); }
  void SetFillColor(TdxAlphaColor AValue);
  TdxAlphaColor OutlineColor() const { return Info().OutlineColor(); }
  void SetOutlineColor(TdxAlphaColor AValue);
  int32_t OutlineWidth() const { return Info().OutlineWidth(); }
  void SetOutlineWidth(int32_t AValue);
  int32_t Rotation() const { return Info().Rotation(); }
  void SetRotation(int32_t AValue);

  bool UseFillColor() const { return UseVal(TOption::UseFillColor); }
  bool UseOutlineColor() const { return UseVal(TOption::UseOutlineColor); }
  bool UseOutlineWidth() const { return UseVal(TOption::UseOutlineWidth); }
  bool UseRotation() const { return UseVal(TOption::UseRotation); }
  bool UseVal(TOption AOption) const { return Info().Options().GetValue(AOption); }

  void Reset();
  // Clears the given flags; the values stay.
  void ResetUse(uint8_t AOptions);
  void ResetAllUse() { ResetUse(0xFF); }
  // Takes another formatting's info and options (a copy between documents as well).
  void CopyFrom(const TdxShapeFormatting& AFormatting);
  using TdxUndoableIndexBasedObject<TdxShapeFormatting>::CopyFrom;

  // Same document: equal indices; another document: equal formattings.
  bool Equals(const TdxShape& AOther) const;
  int32_t GetHashCode() const { return Index(); }

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxShapeFormatting>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;

 private:
  template <typename TValue>
  void SetValue(TdxShapeChangeType AKind, TOption AOption, const TValue& ACurrent, const TValue& AValue,
                void (TdxShapeFormatting::*ASet)(TValue));
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  IdxShapeContainer* FOwner;  // not owned
};

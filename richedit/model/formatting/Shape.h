/*
 * Declares a floating object's drawing attributes in three layers. TdxShapeInfo is the plain
 * record of values, TdxShapeFormatting joins such a record with flags telling which values were
 * set explicitly, and TdxShape is the undoable property object that documents edit. Records and
 * formattings are kept in unique-item caches, and a TdxShape reads its values through the
 * formatting its index selects. An IdxShapeContainer owns the shape's context: it supplies the
 * piece table and the history item and hears about each index change.
 */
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

// The outline a floating object is drawn with. A picture or a text box keeps the rectangle
// unless its file gives it another outline.
enum class TdxShapeGeometryType : uint8_t {
  // Zero, so it agrees with the default FGeometry in TdxShapeInfo.
  Rectangle = 0,
  RoundRectangle = 1,
  Ellipse = 2,
  Triangle = 3,
  RightArrow = 4,
  Line = 5
};

// The ends of a line; the ordinals are the ones binary drawings store.
enum class TdxShapeArrowheadType : uint8_t {
  None = 0,
  Triangle = 1,
  Stealth = 2,
  Diamond = 3,
  Oval = 4,
  Open = 5
};

// The drawing attributes of a floating object's shape; the default is the all-zero record.
class TdxShapeInfo : public TdxCloneable {
 public:
  // Gives a default record and not a copy; a CopyFrom call has to follow to carry the values over.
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
  // Stored as given, with no range check or wrapping. A quarter turn is 90 * 60000 = 5400000, and
  // a full turn, 21600000, is a different record from 0 although it looks the same.
  void SetRotation(int32_t AValue) { FRotation = AValue; }
  TdxShapeGeometryType Geometry() const { return FGeometry; }
  void SetGeometry(TdxShapeGeometryType AValue) { FGeometry = AValue; }
  TdxShapeArrowheadType StartArrowhead() const { return FStartArrowhead; }
  void SetStartArrowhead(TdxShapeArrowheadType AValue) { FStartArrowhead = AValue; }
  TdxShapeArrowheadType EndArrowhead() const { return FEndArrowhead; }
  void SetEndArrowhead(TdxShapeArrowheadType AValue) { FEndArrowhead = AValue; }
  // A line runs from the top left to the bottom right of its box; the flips mirror it.
  bool FlipHorizontal() const { return FFlipHorizontal; }
  // With this flip alone a line runs from the top right to the bottom left. With both flips it
  // covers the original diagonal again but starts at the bottom right, so the start and end
  // arrowheads trade places.
  void SetFlipHorizontal(bool AValue) { FFlipHorizontal = AValue; }
  bool FlipVertical() const { return FFlipVertical; }
  void SetFlipVertical(bool AValue) { FFlipVertical = AValue; }

 private:
  // These initial values are the default that the caches and Reset rely on; changing one changes
  // what an untouched shape looks like.
  TdxAlphaColor FFillColor = 0;
  TdxAlphaColor FOutlineColor = 0;
  int32_t FOutlineWidth = 0;
  int32_t FRotation = 0;
  TdxShapeGeometryType FGeometry = TdxShapeGeometryType::Rectangle;
  TdxShapeArrowheadType FStartArrowhead = TdxShapeArrowheadType::None;
  TdxShapeArrowheadType FEndArrowhead = TdxShapeArrowheadType::None;
  bool FFlipHorizontal = false;
  bool FFlipVertical = false;
};

// Seven flags cover nine attributes, since the two arrowheads share one and the two flips share
// one. Setting either of a pair therefore marks both as explicit, the other with whatever value it
// holds.
enum class TdxUsedShapeOption : uint8_t {
  UseFillColor = 0,
  UseOutlineColor = 1,
  UseOutlineWidth = 2,
  UseRotation = 3,
  UseGeometry = 4,
  UseArrowheads = 5,  // both ends
  UseFlips = 6        // both directions
};

using TdxShapeOptions = TdxUseOptionSet<TdxUsedShapeOption, uint8_t>;

// Names what changed when change actions are requested. CalculateShapeFormattingChangeActions
// rejects ordinals above FlipVertical, so that one has to stay the highest or the check has to
// move with it.
enum class TdxShapeChangeType : uint8_t {
  None = 0,
  FillColor = 1,
  OutlineColor = 2,
  OutlineWidth = 3,
  Rotation = 4,
  // Stands for a change of several attributes at once, as GetBatchUpdateChangeActions reports it.
  BatchUpdate = 5,
  Geometry = 6,
  StartArrowhead = 7,
  EndArrowhead = 8,
  FlipHorizontal = 9,
  FlipVertical = 10
};

// None gives an empty set, each other listed kind the same full set, and an ordinal outside the
// enum raises an internal error.
TdxDocumentModelChangeActions CalculateShapeFormattingChangeActions(TdxShapeChangeType AKind);

// Unique shape records, with the all-default one added by the constructor. It belongs to no
// document: the base class gets a null document model.
class TdxShapeInfoCache : public TdxUniqueItemsCache<TdxShapeInfo> {
 public:
  explicit TdxShapeInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // The unit converter goes unused because the default record holds only zeros and needs no
  // conversion.
  std::unique_ptr<TdxShapeInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxShapeInfo>();
  }
};

// A shape record plus its use flags. The getters return the record's value whether or not its flag
// is set, so a caller that cares about explicit values has to check the options too. Each setter
// hands SetValueCore the flag together with the record's getter and setter for that attribute.
class TdxShapeFormatting : public TdxFloatingFormattingBase<TdxShapeInfo, TdxShapeOptions> {
 public:
  using TOption = TdxUsedShapeOption;
  TdxShapeFormatting(TdxCustomPieceTable* APieceTable, const TdxShapeOptions& AOptions,
                     const TdxShapeInfo* AInfo, TdxCustomDocumentModel* ADocumentModel)
      : TdxFloatingFormattingBase(APieceTable, AOptions, AInfo, ADocumentModel) {}

  // Unlike TdxShapeInfo::Create, this passes on the current options and info, along with the same
  // piece table and document model.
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
  TdxShapeGeometryType Geometry() const { return Info()->Geometry(); }
  void SetGeometry(TdxShapeGeometryType AValue) {
    SetValueCore(TOption::UseGeometry, AValue, &TdxShapeInfo::Geometry, &TdxShapeInfo::SetGeometry);
  }
  TdxShapeArrowheadType StartArrowhead() const { return Info()->StartArrowhead(); }
  // Shares UseArrowheads with SetEndArrowhead, so the flag alone can't tell which end was set.
  void SetStartArrowhead(TdxShapeArrowheadType AValue) {
    SetValueCore(TOption::UseArrowheads, AValue, &TdxShapeInfo::StartArrowhead,
                 &TdxShapeInfo::SetStartArrowhead);
  }
  TdxShapeArrowheadType EndArrowhead() const { return Info()->EndArrowhead(); }
  void SetEndArrowhead(TdxShapeArrowheadType AValue) {
    SetValueCore(TOption::UseArrowheads, AValue, &TdxShapeInfo::EndArrowhead, &TdxShapeInfo::SetEndArrowhead);
  }
  bool FlipHorizontal() const { return Info()->FlipHorizontal(); }
  // Shares UseFlips with SetFlipVertical in the same way.
  void SetFlipHorizontal(bool AValue) {
    SetValueCore(TOption::UseFlips, AValue, &TdxShapeInfo::FlipHorizontal, &TdxShapeInfo::SetFlipHorizontal);
  }
  bool FlipVertical() const { return Info()->FlipVertical(); }
  void SetFlipVertical(bool AValue) {
    SetValueCore(TOption::UseFlips, AValue, &TdxShapeInfo::FlipVertical, &TdxShapeInfo::SetFlipVertical);
  }
};

// The document's unique formattings. A TdxShape stores an index into this cache, and index 0 is
// the default formatting.
class TdxShapeFormattingCache : public TdxUniqueItemsCache<TdxShapeFormatting> {
 public:
  TdxShapeFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                          TdxDocumentModelUnitConverter* AUnitConverter,
                          TdxCustomPieceTable* AMainPieceTable);
  const TdxShapeInfo& DefaultShapeInfo() const { return *FDefaultShapeInfo; }

 protected:
  // Gives no default, because a formatting needs the piece table and document model that this
  // signature doesn't pass. The constructor appends item 0 itself.
  std::unique_ptr<TdxShapeFormatting> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return nullptr;
  }

 private:
  std::unique_ptr<TdxShapeInfo> FDefaultShapeInfo;
};

// What a TdxShape needs from the object that holds it. The shape keeps a plain pointer to its
// container, so the container must outlive it.
class IdxShapeContainer {
 public:
  virtual ~IdxShapeContainer() = default;
  // Called while the shape is being constructed. A container that holds its shape as a member must
  // have set up whatever this reads before that member is initialized.
  virtual TdxCustomPieceTable* GetPieceTable() const = 0;
  // Called after the shape's index has been set, when the new values can already be read.
  virtual void OnShapeChanged() = 0;
  // Used in place of the base class's item whenever the shape has an owner.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateShapeChangedHistoryItem() = 0;
};

// The undoable fill, outline, rotation and outline kind of a floating object.
class TdxShape : public TdxRichEditIndexBasedObject<TdxShapeFormatting> {
 public:
  using TOption = TdxUsedShapeOption;
  // AOwner may be null, which leaves the shape without a piece table and without change notices.
  explicit TdxShape(IdxShapeContainer* AOwner);

  IdxShapeContainer* Owner() const { return FOwner; }

  // The getters read through Info(), so they follow the current index and hold no value of their
  // own.
  TdxAlphaColor FillColor() const { return Info().FillColor(); }
  void SetFillColor(TdxAlphaColor AValue);
  TdxAlphaColor OutlineColor() const { return Info().OutlineColor(); }
  void SetOutlineColor(TdxAlphaColor AValue);
  int32_t OutlineWidth() const { return Info().OutlineWidth(); }
  void SetOutlineWidth(int32_t AValue);
  int32_t Rotation() const { return Info().Rotation(); }
  void SetRotation(int32_t AValue);
  TdxShapeGeometryType Geometry() const { return Info().Geometry(); }
  void SetGeometry(TdxShapeGeometryType AValue);
  TdxShapeArrowheadType StartArrowhead() const { return Info().StartArrowhead(); }
  void SetStartArrowhead(TdxShapeArrowheadType AValue);
  TdxShapeArrowheadType EndArrowhead() const { return Info().EndArrowhead(); }
  void SetEndArrowhead(TdxShapeArrowheadType AValue);
  bool FlipHorizontal() const { return Info().FlipHorizontal(); }
  void SetFlipHorizontal(bool AValue);
  bool FlipVertical() const { return Info().FlipVertical(); }
  void SetFlipVertical(bool AValue);

  bool UseFillColor() const { return UseVal(TOption::UseFillColor); }
  bool UseOutlineColor() const { return UseVal(TOption::UseOutlineColor); }
  bool UseOutlineWidth() const { return UseVal(TOption::UseOutlineWidth); }
  bool UseRotation() const { return UseVal(TOption::UseRotation); }
  bool UseGeometry() const { return UseVal(TOption::UseGeometry); }
  bool UseArrowheads() const { return UseVal(TOption::UseArrowheads); }
  bool UseFlips() const { return UseVal(TOption::UseFlips); }
  // Tells whether the attribute was set explicitly, which its value can't show: an explicit zero
  // rotation and an untouched one both read 0.
  bool UseVal(TOption AOption) const { return Info().Options().GetValue(AOption); }

  // Returns both the values and the use flags to the document's default formatting, unlike
  // ResetUse, which touches only the flags.
  void Reset();
  // Clears the given flags; the values stay.
  void ResetUse(uint8_t AOptions);
  // The mask has all eight bits set, which is more than the seven flags need.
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
  // Defined in the source file along with its callers, so these two templates can be instantiated
  // only there.
  template <typename TValue>
  void SetValue(TdxShapeChangeType AKind, TOption AOption, const TValue& ACurrent, const TValue& AValue,
                void (TdxShapeFormatting::*ASet)(TValue));
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  IdxShapeContainer* FOwner;  // not owned
};

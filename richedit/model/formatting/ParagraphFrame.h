/*
 * Describes the frame around a paragraph in three layers: plain values with use bits, caches that
 * share equal values by index, and objects that change or combine them. A use bit tells whether a
 * property is set explicitly or is left to the style. TdxFrameProperties holds an index into the
 * frame cache, so an edit builds a changed value, looks up its index and records the index change
 * for undo. TdxMergedFrameProperties works on its own info and options and fills the gaps of a
 * paragraph from its style and the style's ancestors. The items at low cache indices have fixed
 * meanings, so their order in the caches matters.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

// This header uses these types through pointers alone, so declarations are enough; a source that
// calls their members needs the full headers.
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;
class IdxParagraphPropertiesContainer;

// The ordinals of this and the following enumerations are stored in bit fields of FPackedValues,
// so reordering the values changes what stored words mean. Three values fit the two bits reserved
// here; a fifth value would be cut off by the mask in SetBits.
enum class TdxParagraphFrameHorizontalRule : uint8_t { Auto, AtLeast, Exact };
// Six values in a three-bit field, which leaves room for two more before the layout has to change.
enum class TdxParagraphFrameTextWrapType : uint8_t { Auto, Around, None, NotBeside, Through, Tight };
enum class TdxParagraphFrameHorizontalPositionType : uint8_t { Page, Column, Margin };
enum class TdxParagraphFrameHorizontalPositionAlignment : uint8_t {
  None,
  Left,
  Center,
  Right,
  Inside,
  Outside
};
enum class TdxParagraphFrameVerticalPositionType : uint8_t { Page, Paragraph, Margin };
// Seven values in a four-bit field, one bit wider than the horizontal alignment has.
enum class TdxParagraphFrameVerticalPositionAlignment : uint8_t {
  None,
  Top,
  Center,
  Bottom,
  Inline,
  Inside,
  Outside
};
enum class TdxDropCapLocation : uint8_t { None, Drop, Margin };

// The use bits of frame formatting; the bit number is the position in this list.
struct TdxParagraphFrameFormattingOptions {
  // These are bit numbers, not masks: UseWidth is 8 and stands for the mask 1 << 8 = 0x100. Code
  // that needs a TMasks word, such as ResetUse of the frame properties, has to be given the
  // shifted form.
  enum class TMask : uint8_t {
    UseHorizontalPosition = 0,
    UseVerticalPosition = 1,
    UseHorizontalPadding = 2,
    UseVerticalPadding = 3,
    UseHorizontalRule = 4,
    UseTextWrapType = 5,
    UseX = 6,
    UseY = 7,
    UseWidth = 8,
    UseHeight = 9,
    UseHorizontalPositionAlignment = 10,
    UseVerticalPositionAlignment = 11,
    UseHorizontalPositionType = 12,
    UseVerticalPositionType = 13,
    UseDropCap = 14,
    UseDropCapVerticalHeightInLines = 15,
    UseLockFrameAnchorToParagraph = 16,
  };
  using TMasks = uint32_t;
  // One more than the highest bit number in TMask. A new use bit needs this count and the constant
  // in AllOptions raised together.
  static constexpr int32_t BitCount = 17;

  TMasks FValue = 0;

  TdxParagraphFrameFormattingOptions() = default;
  // Takes the word as it is; bits above 16 are not removed and take part in comparison and hash.
  explicit TdxParagraphFrameFormattingOptions(TMasks AValue) : FValue(AValue) {}
  static TdxParagraphFrameFormattingOptions EmptyOptions() { return TdxParagraphFrameFormattingOptions(0); }
  static TdxParagraphFrameFormattingOptions AllOptions() {
    // The 17 low bits: (1 << 17) - 1 = 0x1FFFF.
    return TdxParagraphFrameFormattingOptions(0x1FFFF);
  }

  TMasks Value() const { return FValue; }
  int32_t GetHashCode() const { return static_cast<int32_t>(FValue); }
  bool operator==(const TdxParagraphFrameFormattingOptions& AOther) const { return FValue == AOther.FValue; }
  // Indices above 31 change nothing and answer False.
  void SetValue(int32_t ABit, bool AValue) {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined in C++, so the
    // range is tested before the mask is built.
    if (ABit < 0 || ABit > 31) return;
    const uint32_t mask = 1u << ABit;
    // The other bits keep their state. From 0x100, setting bit 6 gives 0x140, and clearing bit 8
    // after that gives 0x40.
    FValue = AValue ? (FValue | mask) : (FValue & ~mask);
  }
  // The range tests stand before the shift and short-circuit it, so an index out of range reads as
  // a clear bit.
  bool GetValue(int32_t ABit) const { return ABit >= 0 && ABit <= 31 && ((FValue >> ABit) & 1u) != 0; }
  // A scoped enumeration does not convert to an integer by itself, so these two overloads cast the
  // bit number and share the range check of the integer versions.
  void SetValue(TMask AMask, bool AValue) { SetValue(static_cast<int32_t>(AMask), AValue); }
  bool GetValue(TMask AMask) const { return GetValue(static_cast<int32_t>(AMask)); }
};

// The frame value: enumerations packed into one word, then nine integers (model units).
class TdxParagraphFrameFormattingInfo : public TdxCloneable {
 public:
  // Column-relative horizontally and margin-relative vertically, everything else 0.
  TdxParagraphFrameFormattingInfo();
  // The default frame of new paragraphs: left aligned, inline.
  static std::unique_ptr<TdxParagraphFrameFormattingInfo> CreateDefault();

  // Gives a fresh info with the constructor's values, not a copy of this one; the values have to
  // be brought over with CopyFrom.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxParagraphFrameFormattingInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  uint32_t PackedValues() const { return FPackedValues; }

  // The accessors from here to LockFrameAnchorToParagraph share one word. Getter and setter must
  // name the same shift and width, and the ranges must not overlap: bits 0-1, 2-4, 5-6, 7-8, 9-11,
  // 12-15, 16-17 and 18.
  TdxParagraphFrameHorizontalRule HorizontalRule() const {
    return static_cast<TdxParagraphFrameHorizontalRule>(Bits(0, 2));
  }
  void SetHorizontalRule(TdxParagraphFrameHorizontalRule AValue) {
    SetBits(0, 2, static_cast<uint32_t>(AValue));
  }
  TdxParagraphFrameTextWrapType TextWrapType() const {
    return static_cast<TdxParagraphFrameTextWrapType>(Bits(2, 3));
  }
  void SetTextWrapType(TdxParagraphFrameTextWrapType AValue) { SetBits(2, 3, static_cast<uint32_t>(AValue)); }
  TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const {
    return static_cast<TdxParagraphFrameHorizontalPositionType>(Bits(5, 2));
  }
  void SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType AValue) {
    SetBits(5, 2, static_cast<uint32_t>(AValue));
  }
  TdxParagraphFrameVerticalPositionType VerticalPositionType() const {
    return static_cast<TdxParagraphFrameVerticalPositionType>(Bits(7, 2));
  }
  void SetVerticalPositionType(TdxParagraphFrameVerticalPositionType AValue) {
    SetBits(7, 2, static_cast<uint32_t>(AValue));
  }
  TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const {
    return static_cast<TdxParagraphFrameHorizontalPositionAlignment>(Bits(9, 3));
  }
  void SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment AValue) {
    SetBits(9, 3, static_cast<uint32_t>(AValue));
  }
  TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const {
    return static_cast<TdxParagraphFrameVerticalPositionAlignment>(Bits(12, 4));
  }
  void SetVerticalPositionAlignment(TdxParagraphFrameVerticalPositionAlignment AValue) {
    SetBits(12, 4, static_cast<uint32_t>(AValue));
  }
  TdxDropCapLocation DropCap() const { return static_cast<TdxDropCapLocation>(Bits(16, 2)); }
  void SetDropCap(TdxDropCapLocation AValue) { SetBits(16, 2, static_cast<uint32_t>(AValue)); }
  // Bit 18 is the highest one in use, so a further packed property would start at bit 19.
  bool LockFrameAnchorToParagraph() const { return Bits(18, 1) != 0; }
  void SetLockFrameAnchorToParagraph(bool AValue) { SetBits(18, 1, AValue ? 1u : 0u); }

  // The integer properties are stored without a range check; negative numbers are kept as given.
  int32_t VerticalPosition() const { return FVerticalPosition; }
  void SetVerticalPosition(int32_t AValue) { FVerticalPosition = AValue; }
  int32_t HorizontalPosition() const { return FHorizontalPosition; }
  void SetHorizontalPosition(int32_t AValue) { FHorizontalPosition = AValue; }
  int32_t HorizontalPadding() const { return FHorizontalPadding; }
  void SetHorizontalPadding(int32_t AValue) { FHorizontalPadding = AValue; }
  int32_t VerticalPadding() const { return FVerticalPadding; }
  void SetVerticalPadding(int32_t AValue) { FVerticalPadding = AValue; }
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValue) { FHeight = AValue; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }
  int32_t X() const { return FX; }
  void SetX(int32_t AValue) { FX = AValue; }
  int32_t Y() const { return FY; }
  void SetY(int32_t AValue) { FY = AValue; }
  int32_t DropCapVerticalHeightInLines() const { return FDropCapVerticalHeightInLines; }
  void SetDropCapVerticalHeightInLines(int32_t AValue) { FDropCapVerticalHeightInLines = AValue; }

  // The property of a use bit as an integer (enumerations by ordinal), so that the merge, the
  // difference and the use-bit setters treat every property alike.
  int32_t GetByBit(int32_t ABit) const;
  // AValue is the ordinal for an enumeration and 0 or 1 for a flag. ABit has to be one of the
  // TMask numbers, the same numbering that the use bits follow.
  void SetByBit(int32_t ABit, int32_t AValue);

 private:
  // Moves the field down to bit 0 and masks off what lies above it. For the word 0x120, Bits(5, 2)
  // computes 0x120 >> 5 = 9 and 9 & 3 = 1, which is Column; Bits(7, 2) gives 2, which is Margin.
  uint32_t Bits(int AShift, int AWidth) const { return (FPackedValues >> AShift) & ((1u << AWidth) - 1u); }
  void SetBits(int AShift, int AWidth, uint32_t AValue) {
    // The mask covers the field in place: shift 5 and width 2 give 3 << 5 = 0x60.
    const uint32_t mask = ((1u << AWidth) - 1u) << AShift;
    // Clears the field before writing, since a plain OR would mix old and new bits: writing 2 over
    // 1 would give 3. From 0x120, SetBits(5, 2, 2) keeps 0x100 and adds 0x40, giving 0x140. The
    // final mask cuts a value that is too wide, so that it cannot spill into the neighbouring
    // field.
    FPackedValues = (FPackedValues & ~mask) | ((AValue << AShift) & mask);
  }

  // Zero means the first value of every packed enumeration, such as Auto, Page or None, and an
  // unlocked anchor.
  uint32_t FPackedValues = 0;
  int32_t FVerticalPosition = 0;
  int32_t FHorizontalPosition = 0;
  int32_t FHorizontalPadding = 0;
  int32_t FVerticalPadding = 0;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
  int32_t FX = 0;
  int32_t FY = 0;
  int32_t FDropCapVerticalHeightInLines = 0;
};

// A frame value together with its use bits; this pair is what the frame cache stores and what an
// index of TdxFrameProperties stands for. Two frames with equal numbers but different use bits are
// therefore different values.
class TdxParagraphFrameFormattingBase
    : public TdxIndexBasedObjectB<TdxParagraphFrameFormattingInfo, TdxParagraphFrameFormattingOptions> {
 public:
  TdxParagraphFrameFormattingBase(TdxCustomPieceTable* APieceTable,
                                  const TdxParagraphFrameFormattingOptions& AOptions,
                                  const TdxParagraphFrameFormattingInfo* AInfo,
                                  TdxCustomDocumentModel* ADocumentModel)
      : TdxIndexBasedObjectB(APieceTable, AOptions, AInfo, ADocumentModel) {}

  // Unlike Create of the info, this starts from the current options and info and stays with the
  // same piece table and document model.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxParagraphFrameFormattingBase>(PieceTable(), Options(), Info(),
                                                             DocumentModel());
  }
  bool EqualsCore(const TdxIndexBasedObject& AObj) const override { return SameValue(AObj); }
  // Frames are paragraph formatting: they change only while the document allows that.
  bool IsChangeAllowed() const override;
  // The overload below would hide the inherited CopyFrom by name, so the whole-object form is
  // declared here as well.
  void CopyFrom(const TdxCloneable& ASource) override { TdxIndexBasedObjectB::CopyFrom(ASource); }
  void CopyFrom(const TdxParagraphFrameFormattingInfo& AInfo,
                const TdxParagraphFrameFormattingOptions& AOptions) {
    // Value and use bits are replaced in one step, so there is no moment at which the new numbers
    // stand beside the old bits.
    ReplaceInfo(&AInfo, AOptions);
  }
  TdxParagraphFrameFormattingOptions::TMasks UseValue() const { return Options().Value(); }
  // Replaces the whole set of use bits; bits that are not in AValue are cleared. The values
  // themselves are not passed along.
  void SetUseValue(TdxParagraphFrameFormattingOptions::TMasks AValue) {
    SetOptions(TdxParagraphFrameFormattingOptions(AValue));
  }
  // Writes the property of use bit ABit and sets the bit, when the value differs or the bit is
  // clear and the document allows it.
  void SetByBit(int32_t ABit, int32_t AValue);
};

// The shared frame infos without use bits. Its first two positions are relied on by number, so
// nothing may be inserted before them.
class TdxParagraphFrameFormattingInfoCache : public TdxUniqueItemsCache<TdxParagraphFrameFormattingInfo> {
 public:
  explicit TdxParagraphFrameFormattingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);
  // Item 1, the default frame of new paragraphs; item 0 is the plain created info.
  const TdxParagraphFrameFormattingInfo& DefaultItem() const { return GetItem(1); }

 protected:
  // The plain info needs no unit conversion, so the converter is left unused.
  std::unique_ptr<TdxParagraphFrameFormattingInfo> CreateDefaultItem(
      TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxParagraphFrameFormattingInfo>();
  }
};

// The shared pairs of info and use bits. Paragraphs and styles refer to them by index, and the
// constants below are compared or assigned as indices, so these items must stay at their
// positions.
class TdxParagraphFrameFormattingCache : public TdxUniqueItemsCache<TdxParagraphFrameFormattingBase> {
 public:
  static constexpr int32_t EmptyFrameIndex = 0;
  // Explicitly no frame: a paragraph at this index ignores its style's frame.
  static constexpr int32_t DefaultFrameIndex = 2;

  TdxParagraphFrameFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                   TdxDocumentModelUnitConverter* AUnitConverter,
                                   TdxCustomPieceTable* AMainPieceTable);

 protected:
  // The hook yields no item: its only argument is a unit converter, while a frame value is
  // constructed from a piece table, options, an info and a document model.
  std::unique_ptr<TdxParagraphFrameFormattingBase> CreateDefaultItem(
      TdxDocumentModelUnitConverter*) override {
    return nullptr;
  }

 private:
  // Both infos belong to the cache and are released with it.
  std::unique_ptr<TdxParagraphFrameFormattingInfo> FEmptyParagraphFrameFormattingInfo;
  std::unique_ptr<TdxParagraphFrameFormattingInfo> FDefaultParagraphFrameFormattingInfo;
};

// Declared ahead because CopyFrom below takes the merged type, while the constructor of the merged
// type reads the properties and so needs that class complete first.
class TdxMergedFrameProperties;

// The undoable frame of one paragraph or paragraph style.
class TdxFrameProperties : public TdxRichEditIndexBasedObject<TdxParagraphFrameFormattingBase> {
 public:
  using TMask = TdxParagraphFrameFormattingOptions::TMask;
  // The owner supplies the context of the properties; it is kept as a plain pointer.
  explicit TdxFrameProperties(IdxParagraphPropertiesContainer* AOwner);

  IdxParagraphPropertiesContainer* Owner() const { return FOwner; }
  // Reads through the shared value of the current index. After a change of index the reference may
  // stand for the former value, so fetch it again instead of keeping it.
  const TdxParagraphFrameFormattingInfo& FrameInfo() const { return *Info().Info(); }
  const TdxParagraphFrameFormattingOptions& FrameOptions() const { return Info().Options(); }

// Builds a getter, a setter and a use query from one name, so Name has to exist both as a getter
// of the info and, with the prefix Use, in TMask. SetDropCap(TdxDropCapLocation::Margin) becomes
// SetByBit(14, 2). The getter returns the stored value even when the use bit is clear; ask
// Use##Name whether it counts.
#define DX_FRAME_PROPERTY(Type, Name)                                               \
  Type Name() const { return FrameInfo().Name(); }                                  \
  void Set##Name(Type AValue) {                                                     \
    SetByBit(static_cast<int32_t>(TMask::Use##Name), static_cast<int32_t>(AValue)); \
  }                                                                                 \
  bool Use##Name() const { return FrameOptions().GetValue(TMask::Use##Name); }
  // Each of the 17 use bits has one entry. The order is free here, since the bit is found by name.
  DX_FRAME_PROPERTY(int32_t, VerticalPosition)
  DX_FRAME_PROPERTY(int32_t, HorizontalPosition)
  DX_FRAME_PROPERTY(int32_t, HorizontalPadding)
  DX_FRAME_PROPERTY(int32_t, VerticalPadding)
  DX_FRAME_PROPERTY(TdxParagraphFrameHorizontalRule, HorizontalRule)
  DX_FRAME_PROPERTY(TdxParagraphFrameTextWrapType, TextWrapType)
  DX_FRAME_PROPERTY(int32_t, X)
  DX_FRAME_PROPERTY(int32_t, Y)
  DX_FRAME_PROPERTY(TdxParagraphFrameHorizontalPositionAlignment, HorizontalPositionAlignment)
  DX_FRAME_PROPERTY(TdxParagraphFrameVerticalPositionAlignment, VerticalPositionAlignment)
  DX_FRAME_PROPERTY(TdxParagraphFrameHorizontalPositionType, HorizontalPositionType)
  DX_FRAME_PROPERTY(TdxParagraphFrameVerticalPositionType, VerticalPositionType)
  DX_FRAME_PROPERTY(int32_t, Width)
  DX_FRAME_PROPERTY(int32_t, Height)
  DX_FRAME_PROPERTY(bool, LockFrameAnchorToParagraph)
  DX_FRAME_PROPERTY(TdxDropCapLocation, DropCap)
  DX_FRAME_PROPERTY(int32_t, DropCapVerticalHeightInLines)
#undef DX_FRAME_PROPERTY

  void Reset();
  // Clears the given use bits; the values stay.
  void ResetUse(TdxParagraphFrameFormattingOptions::TMasks AMasks);
  // Leaves the decision on every property to the style, which differs from MakeDefault: that one
  // states explicitly that there is no frame.
  void ResetAllUse();
  // Explicitly no frame (index 2), recorded directly.
  void MakeDefault();
  // An overload declared here hides the inherited ones by name, which is why the using declaration
  // follows.
  void CopyFrom(const TdxMergedFrameProperties& AProperties);
  using TdxUndoableIndexBasedObject<TdxParagraphFrameFormattingBase>::CopyFrom;
  // These properties with the other's merged in where these do not set a property.
  void Merge(const TdxFrameProperties& AProperties);
  // Whether two paragraphs with these frames belong to one frame.
  bool CanMerge(const TdxFrameProperties& AProperties) const;
  bool Equals(const TdxFrameProperties* AOther) const;
  // The index identifies the value only within the cache of one document model, and it changes
  // with an edit, so it does not suit a key that has to outlive a change.
  int32_t GetHashCode() const { return Index(); }
  // Sets on ATarget every property whose value differs between the two merged infos.
  static void ApplyPropertiesDiff(TdxFrameProperties& ATarget,
                                  const TdxParagraphFrameFormattingInfo& ATargetMergedInfo,
                                  const TdxParagraphFrameFormattingInfo& ASourceMergedInfo);

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxParagraphFrameFormattingBase>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  // The common path of all the setters that the macro generates.
  void SetByBit(int32_t ABit, int32_t AValue);
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  // The owner has to outlive this object.
  IdxParagraphPropertiesContainer* FOwner;  // not owned
};

// The effective frame built from a paragraph, its style and the style's ancestors.
class TdxMergedFrameProperties
    : public TdxMergedProperties<TdxParagraphFrameFormattingInfo, TdxParagraphFrameFormattingOptions> {
 public:
  // The first source has the highest priority, because later merges only fill properties whose use
  // bit is still clear. Start with the paragraph, then merge its style, then the ancestors from
  // near to far. If the paragraph sets a width of 300 and the style sets a width of 500 and a
  // height of 200, the result is 300 by 200.
  explicit TdxMergedFrameProperties(const TdxFrameProperties& AProperties)
      : TdxMergedProperties(AProperties.FrameInfo(), AProperties.FrameOptions()) {}
  // Being explicit, this copy constructor rules out silent copies, for instance when passing by
  // value; a copy has to be written out.
  explicit TdxMergedFrameProperties(const TdxMergedFrameProperties& AProperties)
      : TdxMergedProperties(AProperties.Info(), AProperties.Options()) {}

  // A property that this object does not set yet is taken where the source sets it.
  void Merge(const TdxFrameProperties* AProperties);
  void Merge(const TdxMergedFrameProperties* AProperties);
  // Both arguments must come from the same source, since a bit in AOptions tells whether the
  // matching value in AInfo counts.
  void MergeCore(const TdxParagraphFrameFormattingInfo& AInfo,
                 const TdxParagraphFrameFormattingOptions& AOptions);
  bool CanMerge(const TdxMergedFrameProperties& AProperties) const;
  // False for merged properties that describe no size, no position and no wrapping.
  virtual bool IsParagraphFrame() const;
  bool Equals(const TdxMergedFrameProperties* AOther) const;
  // Covers the values but not the use bits, so objects that differ in their bits alone share a
  // hash and have to be told apart by comparison.
  int32_t GetHashCode() const { return Info().GetHashCode(); }

  // These getters return the merged value whether or not any source set it, so a 0 may also mean
  // that the property was never set.
  int32_t X() const { return Info().X(); }
  int32_t Y() const { return Info().Y(); }
  int32_t Width() const { return Info().Width(); }
  int32_t Height() const { return Info().Height(); }
  TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const {
    return Info().HorizontalPositionAlignment();
  }
  TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const {
    return Info().VerticalPositionAlignment();
  }
  TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const {
    return Info().HorizontalPositionType();
  }
  TdxParagraphFrameVerticalPositionType VerticalPositionType() const { return Info().VerticalPositionType(); }
};

// The frame change of a paragraph, found by the paragraph's index at undo and redo time; a
// paragraph that no longer has a frame there takes nothing.
class TdxParagraphFramePropertiesChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  TdxParagraphFramePropertiesChangedHistoryItem(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex)
      : TdxIndexChangedHistoryItemCore(APieceTable), FParagraphIndex(AParagraphIndex) {}
  TdxIndexBasedObject<>* GetObject() override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  // A position in the paragraph list, fixed at construction. It finds the right paragraph only
  // while undo and redo replay the document's changes in order.
  int32_t FParagraphIndex;
};

// Whether two frames belong to one frame, from their values and use bits.
bool CanMergeFrames(const TdxParagraphFrameFormattingInfo& AInfo1,
                    const TdxParagraphFrameFormattingOptions& AOptions1,
                    const TdxParagraphFrameFormattingInfo& AInfo2,
                    const TdxParagraphFrameFormattingOptions& AOptions2);

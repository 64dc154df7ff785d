/*
 * Holds the formatting values of a paragraph together with a record of which of them an object
 * sets itself. TdxParagraphFormattingInfo carries the values, TdxParagraphFormattingOptions the
 * use bits, and TdxParagraphFormattingBase joins both into one value. Reads pass from the base
 * object straight to its info, while a write changes the info and sets the matching use bit in one
 * step. Two caches intern the infos and the joined values, so equal values can share an item and
 * be named by index. The info cache has to exist first, because the formatting cache takes its
 * default info from it.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/Bits.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;

// Stored in two bits of the packed word, which these four values fill. A fifth value would need a
// wider field and new positions for the fields above it.
enum class TdxRichEditParagraphAlignment : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };
// Stored in three bits, so 6 and 7 are still free. The ordinals go into the packed word as they
// are, and renumbering them changes what a packed word means.
enum class TdxRichEditParagraphLineSpacing : uint8_t {
  Single = 0,
  Sesquialteral = 1,
  Double = 2,
  Multiple = 3,
  Exactly = 4,
  AtLeast = 5,
};
// Stored in two bits, with 3 still free.
enum class TdxRichEditParagraphFirstLineIndent : uint8_t { None = 0, Indented = 1, Hanging = 2 };

// The use bit of each paragraph property; the ordinal is the bit number.
enum class TdxRichEditUsedParagraphFormattingOption : uint8_t {
  // These bit numbers are separate from the positions in the info's packed word: alignment has use
  // bit 0 here but sits in bits 5 and 6 there.
  UseAlignment = 0,
  UseLeftIndent = 1,
  UseRightIndent = 2,
  UseSpacingBefore = 3,
  UseSpacingAfter = 4,
  // The info has 24 properties but there are 22 options, because this one and UseFirstLineIndent
  // each stand for a type and its amount. The two halves are therefore overridden, or left alone,
  // together.
  UseLineSpacing = 5,
  UseFirstLineIndent = 6,
  UseSuppressHyphenation = 7,
  UseSuppressLineNumbers = 8,
  UseContextualSpacing = 9,
  UsePageBreakBefore = 10,
  UseBeforeAutoSpacing = 11,
  UseAfterAutoSpacing = 12,
  UseKeepWithNext = 13,
  UseKeepLinesTogether = 14,
  UseWidowOrphanControl = 15,
  UseOutlineLevel = 16,
  UseBackColor = 17,
  UseLeftBorder = 18,
  UseRightBorder = 19,
  UseTopBorder = 20,
  // The last option. Adding another means widening MaskAll and raising the limit of 22 in GetValue
  // and SetValue, or its bit is dropped without an error.
  UseBottomBorder = 21,
};

// A set of the options above in 32 bits, bit n for option n.
using TdxUsedParagraphFormattingOptions = uint32_t;

// Paragraph change kinds 0 to 27 (1..20 one per property, 21 style, 22 batch update, 23 numbering
// list, 24..27 the borders) to their change actions; kinds outside the table give none.
TdxDocumentModelChangeActions CalculateParagraphFormattingChangeActions(int32_t AKind);

// The interned value of paragraph formatting. Lengths are model units.
class TdxParagraphFormattingInfo : public TdxCloneable {
 public:
  // With every bit and number at zero this reads as Left, Single, no first line indent, outline
  // level 0 and all flags off. It is neither the value of CreateDefault nor the default item of
  // the info cache.
  TdxParagraphFormattingInfo() = default;
  // Only WidowOrphanControl on: the default of the small editors that dialogs embed.
  static std::unique_ptr<TdxParagraphFormattingInfo> CreateDefault();

  // Gives a blank info, not a copy of this one; a copy takes a CopyFrom afterwards.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxParagraphFormattingInfo>();
  }
  // The owned borders rule out the implicit copy constructor and assignment, so infos are copied
  // through this method.
  void CopyFrom(const TdxCloneable& ASource) override;
  // The cache interns by value, so a new field has to be added here and to CopyFrom, or two
  // different infos could be taken for one. The hash may leave a field out, but it must be the
  // same for infos that compare equal.
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;
  bool SkipCompareLineSpacing() const { return false; }
  bool SkipCompareFirstLineIndent() const { return false; }

  uint32_t PackedValues() const { return FPackedValues; }

  TdxRichEditParagraphAlignment Alignment() const {
    return static_cast<TdxRichEditParagraphAlignment>((FPackedValues >> 5) & 0x3);
  }
  void SetAlignment(TdxRichEditParagraphAlignment AValue) { SetBits(5, 0x3, static_cast<uint32_t>(AValue)); }
  int32_t LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(int32_t AValue) { FLeftIndent = AValue; }
  int32_t RightIndent() const { return FRightIndent; }
  void SetRightIndent(int32_t AValue) { FRightIndent = AValue; }
  int32_t SpacingBefore() const { return FSpacingBefore; }
  void SetSpacingBefore(int32_t AValue);  // negative raises the invalid-value error
  int32_t SpacingAfter() const { return FSpacingAfter; }
  void SetSpacingAfter(int32_t AValue);
  TdxRichEditParagraphLineSpacing LineSpacingType() const {
    return static_cast<TdxRichEditParagraphLineSpacing>(FPackedValues & 0x7);
  }
  void SetLineSpacingType(TdxRichEditParagraphLineSpacing AValue) {
    SetBits(0, 0x7, static_cast<uint32_t>(AValue));
  }
  float LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(float AValue);  // negative or not a number raises the invalid-value error
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() const {
    return static_cast<TdxRichEditParagraphFirstLineIndent>((FPackedValues >> 3) & 0x3);
  }
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue) {
    SetBits(3, 0x3, static_cast<uint32_t>(AValue));
  }
  int32_t FirstLineIndent() const { return FFirstLineIndent; }
  void SetFirstLineIndent(int32_t AValue);
  bool SuppressHyphenation() const { return GetFlag(11); }
  void SetSuppressHyphenation(bool AValue) { SetFlag(11, AValue); }
  bool SuppressLineNumbers() const { return GetFlag(12); }
  void SetSuppressLineNumbers(bool AValue) { SetFlag(12, AValue); }
  bool ContextualSpacing() const { return GetFlag(13); }
  void SetContextualSpacing(bool AValue) { SetFlag(13, AValue); }
  bool PageBreakBefore() const { return GetFlag(14); }
  void SetPageBreakBefore(bool AValue) { SetFlag(14, AValue); }
  bool BeforeAutoSpacing() const { return GetFlag(15); }
  void SetBeforeAutoSpacing(bool AValue) { SetFlag(15, AValue); }
  bool AfterAutoSpacing() const { return GetFlag(16); }
  void SetAfterAutoSpacing(bool AValue) { SetFlag(16, AValue); }
  bool KeepWithNext() const { return GetFlag(17); }
  void SetKeepWithNext(bool AValue) { SetFlag(17, AValue); }
  bool KeepLinesTogether() const { return GetFlag(18); }
  void SetKeepLinesTogether(bool AValue) { SetFlag(18, AValue); }
  bool WidowOrphanControl() const { return GetFlag(19); }
  void SetWidowOrphanControl(bool AValue) { SetFlag(19, AValue); }
  // 0 to 15; a larger value keeps its low 4 bits.
  int32_t OutlineLevel() const { return static_cast<int32_t>((FPackedValues >> 7) & 0xF); }
  // 17 is 10001 in binary and is stored as 1, while -1 is stored as 15. Callers that need another
  // result for such values must check the range first.
  void SetOutlineLevel(int32_t AValue) { SetBits(7, 0xF, static_cast<uint32_t>(AValue)); }
  TdxAlphaColor BackColor() const { return FBackColor; }
  void SetBackColor(TdxAlphaColor AValue) { FBackColor = AValue; }
  // The border setters copy the given border into the owned one.
  const TdxBorderInfo& LeftBorder() const { return *FLeftBorder; }
  // The owned border object stays the same and only its contents change, so a reference taken
  // earlier from LeftBorder() shows the new values. The caller keeps its own border.
  void SetLeftBorder(const TdxBorderInfo& AValue) { FLeftBorder->CopyFrom(AValue); }
  const TdxBorderInfo& RightBorder() const { return *FRightBorder; }
  void SetRightBorder(const TdxBorderInfo& AValue) { FRightBorder->CopyFrom(AValue); }
  const TdxBorderInfo& TopBorder() const { return *FTopBorder; }
  void SetTopBorder(const TdxBorderInfo& AValue) { FTopBorder->CopyFrom(AValue); }
  const TdxBorderInfo& BottomBorder() const { return *FBottomBorder; }
  void SetBottomBorder(const TdxBorderInfo& AValue) { FBottomBorder->CopyFrom(AValue); }

 private:
  bool GetFlag(int ABit) const { return platform::GetBit(FPackedValues, ABit); }
  void SetFlag(int ABit, bool AValue) { platform::SetBit(FPackedValues, ABit, AValue); }
  // AMask is the mask before shifting, for example 0x3 for a field of two bits, not a bit count.
  void SetBits(int AShift, uint32_t AMask, uint32_t AValue) {
    platform::SetBitField(FPackedValues, AShift, AMask, AValue);
  }

  // Bits 0-2 hold the line spacing type, 3-4 the first line indent type, 5-6 the alignment, 7-10
  // the outline level and 11-19 one flag each. For example 0x63 reads as Multiple (low three bits
  // 3), no first line indent (next two bits 0) and Justify (0x63 shifted right by 5 is 3). The
  // fields must not overlap, so a new one starts at bit 20.
  uint32_t FPackedValues = 0;
  int32_t FLeftIndent = 0;
  int32_t FRightIndent = 0;
  int32_t FSpacingBefore = 0;
  int32_t FSpacingAfter = 0;
  int32_t FFirstLineIndent = 0;
  float FLineSpacing = 0.0f;
  TdxAlphaColor FBackColor = 0;
  // The borders are created with the info, which is why the getters can dereference them without a
  // null check.
  std::unique_ptr<TdxBorderInfo> FLeftBorder = std::make_unique<TdxBorderInfo>();    // owned
  std::unique_ptr<TdxBorderInfo> FRightBorder = std::make_unique<TdxBorderInfo>();   // owned
  std::unique_ptr<TdxBorderInfo> FTopBorder = std::make_unique<TdxBorderInfo>();     // owned
  std::unique_ptr<TdxBorderInfo> FBottomBorder = std::make_unique<TdxBorderInfo>();  // owned
};

// Which paragraph properties a formatting object sets itself.
struct TdxParagraphFormattingOptions {
  // Bits 22 and up must stay clear: operator== compares the whole word, so a stray high bit would
  // make two equal sets differ. The constructor and SetValue keep to this rule, and code that
  // writes the field directly has to do the same.
  TdxUsedParagraphFormattingOptions FValue = 0;

  // 22 ones, bits 0 to 21, one for each option.
  static constexpr TdxUsedParagraphFormattingOptions MaskAll = 0x3FFFFF;

  TdxParagraphFormattingOptions() = default;
  // Bits that name no option are dropped here, so 0xFFFFFFFF gives the same set as AllOptions().
  explicit TdxParagraphFormattingOptions(TdxUsedParagraphFormattingOptions AUsedValues)
      : FValue(AUsedValues & MaskAll) {}
  static TdxParagraphFormattingOptions EmptyOptions() { return TdxParagraphFormattingOptions(0); }
  static TdxParagraphFormattingOptions AllOptions() { return TdxParagraphFormattingOptions(MaskAll); }

  TdxUsedParagraphFormattingOptions Value() const { return FValue; }
  bool operator==(const TdxParagraphFormattingOptions& AOther) const { return FValue == AOther.FValue; }
  void CopyFrom(const TdxParagraphFormattingOptions& ASource) { FValue = ASource.FValue; }
  TdxParagraphFormattingOptions Clone() const { return *this; }
  // The set is its own hash. It fits in 22 bits, so the cast cannot turn it negative.
  int32_t GetHashCode() const { return static_cast<int32_t>(FValue); }
  // AOptions is a set of bits, not an option's ordinal. With bits 0 and 2 set (value 5),
  // ResetUse(4) leaves 1: the alignment stays in use and the right indent does not.
  void ResetUse(TdxUsedParagraphFormattingOptions AOptions) { FValue &= ~AOptions; }
  bool GetValue(TdxRichEditUsedParagraphFormattingOption AIndex) const {
    // The enumeration is a byte and could be cast from as much as 255. The limit is tested before
    // the shift, since shifting a 32-bit value by 32 or more is undefined.
    const uint32_t bit = static_cast<uint32_t>(AIndex);
    return bit < 22 && ((FValue >> bit) & 1u) != 0;
  }
  void SetValue(TdxRichEditUsedParagraphFormattingOption AIndex, bool AValue) {
    const uint32_t bit = static_cast<uint32_t>(AIndex);
    // An ordinal outside the set is ignored, and GetValue answers false for it.
    if (bit >= 22) return;
    if (AValue)
      FValue |= 1u << bit;
    else
      FValue &= ~(1u << bit);
  }
};

// The value the paragraph formatting cache interns: an info with its use bits.
class TdxParagraphFormattingBase
    : public TdxIndexBasedObjectB<TdxParagraphFormattingInfo, TdxParagraphFormattingOptions> {
 public:
  using TOption = TdxRichEditUsedParagraphFormattingOption;

  // The base class takes the options before the info, the reverse of the order here.
  TdxParagraphFormattingBase(TdxCustomPieceTable* APieceTable, TdxCustomDocumentModel* ADocumentModel,
                             const TdxParagraphFormattingInfo* AFormattingInfo,
                             const TdxParagraphFormattingOptions& AFormattingOptions)
      : TdxIndexBasedObjectB(APieceTable, AFormattingOptions, AFormattingInfo, ADocumentModel) {}

  std::unique_ptr<TdxCloneable> Create() const override;
  // Forwards to the virtual CreateClone, so a derived class overrides that one method and callers
  // get either the general or the typed pointer.
  std::unique_ptr<TdxCloneable> Clone() const override { return CreateClone(); }
  bool EqualsCore(const TdxIndexBasedObject& AObj) const override { return SameValue(AObj); }
  virtual std::unique_ptr<TdxParagraphFormattingBase> CreateClone() const;
  // Whether the document allows paragraph formatting at all.
  bool CanChangeParagraphFormatting() const;

  void CopyFrom(const TdxCloneable& ASource) override { TdxIndexBasedObjectB::CopyFrom(ASource); }
  // Takes values and use bits together. Declaring this overload hides the CopyFrom of the base
  // class, so the override above is also what keeps the general form callable on this type.
  void CopyFrom(const TdxParagraphFormattingInfo& AInfo, const TdxParagraphFormattingOptions& AOptions);

  // These getters do not look at the use bits: a property that is not in use still returns the
  // number held in the info. Code that must tell a set value from an unset one has to ask the
  // options as well.
  TdxRichEditParagraphAlignment Alignment() const { return Info()->Alignment(); }
  int32_t LeftIndent() const { return Info()->LeftIndent(); }
  int32_t RightIndent() const { return Info()->RightIndent(); }
  int32_t SpacingBefore() const { return Info()->SpacingBefore(); }
  int32_t SpacingAfter() const { return Info()->SpacingAfter(); }
  TdxRichEditParagraphLineSpacing LineSpacingType() const { return Info()->LineSpacingType(); }
  float LineSpacing() const { return Info()->LineSpacing(); }
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() const { return Info()->FirstLineIndentType(); }
  int32_t FirstLineIndent() const { return Info()->FirstLineIndent(); }
  bool SuppressHyphenation() const { return Info()->SuppressHyphenation(); }
  bool SuppressLineNumbers() const { return Info()->SuppressLineNumbers(); }
  bool ContextualSpacing() const { return Info()->ContextualSpacing(); }
  bool PageBreakBefore() const { return Info()->PageBreakBefore(); }
  bool BeforeAutoSpacing() const { return Info()->BeforeAutoSpacing(); }
  bool AfterAutoSpacing() const { return Info()->AfterAutoSpacing(); }
  bool KeepWithNext() const { return Info()->KeepWithNext(); }
  bool KeepLinesTogether() const { return Info()->KeepLinesTogether(); }
  bool WidowOrphanControl() const { return Info()->WidowOrphanControl(); }
  int32_t OutlineLevel() const { return Info()->OutlineLevel(); }
  TdxAlphaColor BackColor() const { return Info()->BackColor(); }
  // The border getters return references into the current info, so they should not be kept across
  // a change of this object.
  const TdxBorderInfo& LeftBorder() const { return Info()->LeftBorder(); }
  const TdxBorderInfo& RightBorder() const { return Info()->RightBorder(); }
  const TdxBorderInfo& TopBorder() const { return Info()->TopBorder(); }
  const TdxBorderInfo& BottomBorder() const { return Info()->BottomBorder(); }

  // Each writes when the value differs or its use bit is clear, and sets the bit; nothing when
  // the document forbids paragraph formatting.
  void SetAlignment(TdxRichEditParagraphAlignment AValue);
  void SetLeftIndent(int32_t AValue);
  void SetRightIndent(int32_t AValue);
  void SetSpacingBefore(int32_t AValue);
  void SetSpacingAfter(int32_t AValue);
  // Writes the type and zeroes the line spacing; shares the line spacing's use bit.
  void SetLineSpacingType(TdxRichEditParagraphLineSpacing AValue);
  // Call this after SetLineSpacingType. Going from Single to Exactly with an amount of 240 works
  // in that order; the other way round, the change of type puts the amount back to 0.
  void SetLineSpacing(float AValue);
  // Writes the type and zeroes the indent; shares the indent's use bit.
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue);
  // The same order applies here: first SetFirstLineIndentType with Hanging, then the indent, or
  // the indent is lost.
  void SetFirstLineIndent(int32_t AValue);
  void SetSuppressHyphenation(bool AValue);
  void SetSuppressLineNumbers(bool AValue);
  void SetContextualSpacing(bool AValue);
  void SetPageBreakBefore(bool AValue);
  void SetBeforeAutoSpacing(bool AValue);
  void SetAfterAutoSpacing(bool AValue);
  void SetKeepWithNext(bool AValue);
  void SetKeepLinesTogether(bool AValue);
  void SetWidowOrphanControl(bool AValue);
  void SetOutlineLevel(int32_t AValue);
  void SetBackColor(TdxAlphaColor AValue);
  void SetLeftBorder(const TdxBorderInfo& AValue);
  void SetRightBorder(const TdxBorderInfo& AValue);
  void SetTopBorder(const TdxBorderInfo& AValue);
  void SetBottomBorder(const TdxBorderInfo& AValue);
  // Chooses Single, Sesquialteral, Double or Multiple from a factor of the single line height.
  void SetMultipleLineSpacing(float ANewLineSpacing);

 private:
  template <typename TValue, typename TGet, typename TSet>
  void SetValueCore(TOption AOption, const TValue& AValue, TGet AGet, TSet ASet);
};

// The two fixed items of the paragraph formatting cache share the info cache's default item.
class TdxDefaultParagraphFormattingBase : public TdxParagraphFormattingBase {
 public:
  TdxDefaultParagraphFormattingBase(TdxCustomPieceTable* APieceTable, TdxCustomDocumentModel* ADocumentModel,
                                    const TdxParagraphFormattingInfo* AFormattingInfo,
                                    const TdxParagraphFormattingOptions& AFormattingOptions);
  const TdxParagraphFormattingInfo* DefaultInfo() const { return FDefaultInfo; }

 private:
  const TdxParagraphFormattingInfo* FDefaultInfo;  // not owned; the info cache's default item
};

// Interns the values alone, without use bits; TdxParagraphFormattingCache interns them paired with
// their bits.
class TdxParagraphFormattingInfoCache : public TdxUniqueItemsCache<TdxParagraphFormattingInfo> {
 public:
  // The document model is optional, so an info cache can be made with just a unit converter.
  explicit TdxParagraphFormattingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                           TdxCustomDocumentModel* ADocumentModel = nullptr);
  // SpacingAfter 10 points, Multiple 1.15, widow and orphan control on. The caller owns it.
  static std::unique_ptr<TdxParagraphFormattingInfo> CreateDefaultInfo(
      TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // Item creation is virtual, whereas CreateDefaultInfo is static and can be called without a
  // cache. Both take the converter because lengths are kept in model units, so 10 points becomes a
  // number that depends on it.
  std::unique_ptr<TdxParagraphFormattingInfo> CreateDefaultItem(
      TdxDocumentModelUnitConverter* AUnitConverter) override;
};

class TdxParagraphFormattingCache : public TdxUniqueItemsCache<TdxParagraphFormattingBase> {
 public:
  // Fixed positions let callers name these two items without a search by value, so both have to be
  // in place before any other item is added.
  static constexpr int32_t EmptyParagraphFormattingOptionsItem = 0;
  static constexpr int32_t DefaultParagraphFormattingOptionsItem = 1;

  // AInfoCache gives the default info that items 0 and 1 share; it must outlive this cache.
  TdxParagraphFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                              TdxDocumentModelUnitConverter* AUnitConverter,
                              TdxCustomPieceTable* AMainPieceTable,
                              const TdxParagraphFormattingInfoCache& AInfoCache);

  // A reference to the shared info inside the cache, not a copy; it must not be changed or freed.
  // Use CreateDefaultInfo for an info that can be edited.
  const TdxParagraphFormattingInfo& DefaultInfo() const { return *DefaultItem().Info(); }
  // A new default info for the document's unit converter; the caller owns it.
  virtual std::unique_ptr<TdxParagraphFormattingInfo> CreateDefaultInfo() const;

 protected:
  std::unique_ptr<TdxParagraphFormattingBase> CreateDefaultItem(
      TdxDocumentModelUnitConverter* AUnitConverter) override;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/Bits.h"
#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/formatting/FontName.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;

enum class TdxRichEditUnderlineType : uint8_t {
  None = 0,
  Single = 1,
  Dotted = 2,
  Dashed = 3,
  DashDotted = 4,
  DashDotDotted = 5,
  Double = 6,
  HeavyWave = 7,
  LongDashed = 8,
  ThickSingle = 9,
  ThickDotted = 10,
  ThickDashed = 11,
  ThickDashDotted = 12,
  ThickDashDotDotted = 13,
  ThickLongDashed = 14,
  DoubleWave = 15,
  Wave = 16,
  DashSmallGap = 17,
};

enum class TdxRichEditStrikeoutType : uint8_t { None = 0, Single = 1, Double = 2 };

enum class TdxCharacterFormattingScript : uint8_t { Normal = 0, Subscript = 1, Superscript = 2 };

// The use bit of each character property; the ordinal is the bit number.
enum class TdxRichEditUsedCharacterFormattingOption : uint8_t {
  UseFontName = 0,
  UseDoubleFontSize = 1,
  UseFontBold = 2,
  UseFontItalic = 3,
  UseFontStrikeoutType = 4,
  UseFontUnderlineType = 5,
  UseAllCaps = 6,
  UseForeColor = 7,
  UseBackColor = 8,
  UseUnderlineColor = 9,
  UseStrikeoutColor = 10,
  UseUnderlineWordsOnly = 11,
  UseStrikeoutWordsOnly = 12,
  UseScript = 13,
  UseHidden = 14,
  UseNoProof = 15,
};

// A 16-bit set of the options above: bit n for option n.
using TdxUsedCharacterFormattingOptions = uint16_t;

// The kind of a character property change; each maps to a fixed set of change actions.
enum class TdxCharacterFormattingChangeType : uint8_t {
  None = 0,
  FontName = 1,
  FontSize = 2,
  FontBold = 3,
  FontItalic = 4,
  FontUnderlineType = 5,
  FontStrikeoutType = 6,
  AllCaps = 7,
  ForeColor = 8,
  BackColor = 9,
  UnderlineColor = 10,
  StrikeoutColor = 11,
  UnderlineWordsOnly = 12,
  StrikeoutWordsOnly = 13,
  Script = 14,
  CharacterStyle = 15,
  Hidden = 16,
  NoProof = 17,
  BatchUpdate = 18,
};

TdxDocumentModelChangeActions CalculateCharacterFormattingChangeActions(
    TdxCharacterFormattingChangeType AKind);

// The default font of new documents.
class TdxRichEditControlCompatibility {
 public:
  static String DefaultFontName() { return FDefaultFontName; }
  static void SetDefaultFontName(const String& AValue) { FDefaultFontName = AValue; }
  static float DefaultFontSize() { return FDefaultFontSize; }
  static void SetDefaultFontSize(float AValue) { FDefaultFontSize = AValue; }
  static int32_t DefaultDoubleFontSize();

 private:
  static inline String FDefaultFontName = u"Calibri";
  static inline float FDefaultFontSize = 11.0f;
};

// The 16 character properties, read and written alike by infos, formatting bases, property
// objects and text runs.
class IdxCharacterProperties {
 public:
  virtual ~IdxCharacterProperties() = default;
  virtual bool AllCaps() const = 0;
  virtual TdxAlphaColor BackColor() const = 0;
  virtual int32_t DoubleFontSize() const = 0;
  virtual bool FontBold() const = 0;
  virtual TdxAlphaColor ForeColor() const = 0;
  virtual bool FontItalic() const = 0;
  virtual String FontName() const = 0;
  virtual TdxRichEditUnderlineType FontUnderlineType() const = 0;
  virtual TdxRichEditStrikeoutType FontStrikeoutType() const = 0;
  virtual bool Hidden() const = 0;
  virtual bool NoProof() const = 0;
  virtual TdxCharacterFormattingScript Script() const = 0;
  virtual TdxAlphaColor StrikeoutColor() const = 0;
  virtual bool StrikeoutWordsOnly() const = 0;
  virtual TdxAlphaColor UnderlineColor() const = 0;
  virtual bool UnderlineWordsOnly() const = 0;

  virtual void SetAllCaps(bool AValue) = 0;
  virtual void SetBackColor(TdxAlphaColor AValue) = 0;
  virtual void SetDoubleFontSize(int32_t AValue) = 0;
  virtual void SetFontBold(bool AValue) = 0;
  virtual void SetForeColor(TdxAlphaColor AValue) = 0;
  virtual void SetFontItalic(bool AValue) = 0;
  virtual void SetFontName(const String& AValue) = 0;
  virtual void SetFontUnderlineType(TdxRichEditUnderlineType AValue) = 0;
  virtual void SetFontStrikeoutType(TdxRichEditStrikeoutType AValue) = 0;
  virtual void SetHidden(bool AValue) = 0;
  virtual void SetNoProof(bool AValue) = 0;
  virtual void SetScript(TdxCharacterFormattingScript AValue) = 0;
  virtual void SetStrikeoutColor(TdxAlphaColor AValue) = 0;
  virtual void SetStrikeoutWordsOnly(bool AValue) = 0;
  virtual void SetUnderlineColor(TdxAlphaColor AValue) = 0;
  virtual void SetUnderlineWordsOnly(bool AValue) = 0;
};

// The interned value of character formatting. Enumerations, flags and the size share one word.
class TdxCharacterFormattingInfo : public TdxCloneableIUnknownObject, public IdxCharacterProperties {
 public:
  TdxCharacterFormattingInfo() = default;
  // The default character formatting of new documents.
  static std::unique_ptr<TdxCharacterFormattingInfo> CreateDefaultItem();

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxCharacterFormattingInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  uint32_t PackedValues() const { return FPackedValues; }

  bool AllCaps() const override { return GetFlag(11); }
  TdxAlphaColor BackColor() const override { return FBackColor; }
  int32_t DoubleFontSize() const override { return static_cast<int32_t>(FPackedValues >> 16); }
  bool FontBold() const override { return GetFlag(9); }
  TdxAlphaColor ForeColor() const override { return FForeColor; }
  bool FontItalic() const override { return GetFlag(10); }
  String FontName() const override { return FontNameRef(); }
  // The font name without a copy.
  const String& FontNameRef() const;
  TdxRichEditUnderlineType FontUnderlineType() const override {
    return static_cast<TdxRichEditUnderlineType>(FPackedValues & 0x1F);
  }
  TdxRichEditStrikeoutType FontStrikeoutType() const override {
    return static_cast<TdxRichEditStrikeoutType>((FPackedValues >> 5) & 0x3);
  }
  bool Hidden() const override { return GetFlag(14); }
  bool NoProof() const override { return GetFlag(15); }
  TdxCharacterFormattingScript Script() const override {
    return static_cast<TdxCharacterFormattingScript>((FPackedValues >> 7) & 0x3);
  }
  TdxAlphaColor StrikeoutColor() const override { return FStrikeoutColor; }
  bool StrikeoutWordsOnly() const override { return GetFlag(13); }
  TdxAlphaColor UnderlineColor() const override { return FUnderlineColor; }
  bool UnderlineWordsOnly() const override { return GetFlag(12); }

  void SetAllCaps(bool AValue) override { SetFlag(11, AValue); }
  void SetBackColor(TdxAlphaColor AValue) override { FBackColor = AValue; }
  // The size field is 16 bits wide; larger values keep their low 16 bits.
  void SetDoubleFontSize(int32_t AValue) override { SetBits(16, 0xFFFFu, static_cast<uint32_t>(AValue)); }
  void SetFontBold(bool AValue) override { SetFlag(9, AValue); }
  void SetForeColor(TdxAlphaColor AValue) override { FForeColor = AValue; }
  void SetFontItalic(bool AValue) override { SetFlag(10, AValue); }
  void SetFontName(const String& AValue) override;
  // The shared name itself: a reader that takes its names from a TdxFontNameTable gives every run
  // the table's name, so that neither a copy nor a folding of the text is made per run.
  const TdxSharedFontName& SharedFontName() const { return FFontName; }
  void SetSharedFontName(TdxSharedFontName AValue) { FFontName = std::move(AValue); }
  // Copies of a formatting share one font name until one of them is given another (the same name
  // again keeps it): a reader that saves its formatting for every nested group keeps a long name
  // once, and can tell which copies hold a name of their own.
  bool SharesFontNameWith(const TdxCharacterFormattingInfo& AOther) const {
    return FFontName == AOther.FFontName;
  }
  void SetFontUnderlineType(TdxRichEditUnderlineType AValue) override {
    SetBits(0, 0x1F, static_cast<uint32_t>(AValue));
  }
  void SetFontStrikeoutType(TdxRichEditStrikeoutType AValue) override {
    SetBits(5, 0x3, static_cast<uint32_t>(AValue));
  }
  void SetHidden(bool AValue) override { SetFlag(14, AValue); }
  void SetNoProof(bool AValue) override { SetFlag(15, AValue); }
  void SetScript(TdxCharacterFormattingScript AValue) override {
    SetBits(7, 0x3, static_cast<uint32_t>(AValue));
  }
  void SetStrikeoutColor(TdxAlphaColor AValue) override { FStrikeoutColor = AValue; }
  void SetStrikeoutWordsOnly(bool AValue) override { SetFlag(13, AValue); }
  void SetUnderlineColor(TdxAlphaColor AValue) override { FUnderlineColor = AValue; }
  void SetUnderlineWordsOnly(bool AValue) override { SetFlag(12, AValue); }

 private:
  bool GetFlag(int ABit) const { return platform::GetBit(FPackedValues, ABit); }
  void SetFlag(int ABit, bool AValue) { platform::SetBit(FPackedValues, ABit, AValue); }
  void SetBits(int AShift, uint32_t AMask, uint32_t AValue) {
    platform::SetBitField(FPackedValues, AShift, AMask, AValue);
  }

  uint32_t FPackedValues = 0;
  TdxAlphaColor FBackColor = 0x00FFFFFF;
  TdxAlphaColor FForeColor = 0;
  TdxAlphaColor FStrikeoutColor = 0;
  TdxAlphaColor FUnderlineColor = 0;
  TdxSharedFontName FFontName;  // none for the empty name
};

// Which character properties a formatting object sets itself.
struct TdxCharacterFormattingOptions {
  TdxUsedCharacterFormattingOptions FValue = 0;

  static constexpr TdxUsedCharacterFormattingOptions MaskAll = 0xFFFF;

  TdxCharacterFormattingOptions() = default;
  explicit TdxCharacterFormattingOptions(TdxUsedCharacterFormattingOptions AUsedValues)
      : FValue(AUsedValues) {}
  static TdxCharacterFormattingOptions EmptyOptions() { return TdxCharacterFormattingOptions(0); }
  static TdxCharacterFormattingOptions AllOptions() { return TdxCharacterFormattingOptions(MaskAll); }

  TdxUsedCharacterFormattingOptions Value() const { return FValue; }
  void CopyFrom(const TdxCharacterFormattingOptions& ASource) { FValue = ASource.FValue; }
  TdxCharacterFormattingOptions Clone() const { return *this; }
  void Init() { FValue = 0; }
  int32_t GetHashCode() const { return FValue; }
  bool operator==(const TdxCharacterFormattingOptions& AOther) const { return FValue == AOther.FValue; }
  void ResetUse(TdxUsedCharacterFormattingOptions AOptions) {
    FValue = static_cast<TdxUsedCharacterFormattingOptions>(FValue & ~AOptions);
  }
  // An option index above 15 is ignored.
  void SetValue(TdxRichEditUsedCharacterFormattingOption AOption, bool AValue) {
    const uint32_t bit = static_cast<uint32_t>(AOption);
    if (bit > 15) return;
    if (AValue)
      FValue = static_cast<TdxUsedCharacterFormattingOptions>(FValue | (1u << bit));
    else
      FValue = static_cast<TdxUsedCharacterFormattingOptions>(FValue & ~(1u << bit));
  }
  bool GetValue(TdxRichEditUsedCharacterFormattingOption AOption) const {
    const uint32_t bit = static_cast<uint32_t>(AOption);
    return bit <= 15 && ((FValue >> bit) & 1u) != 0;
  }
  void SetUsedValues(TdxUsedCharacterFormattingOptions AValue) { FValue = AValue; }
};

// The value the character formatting cache interns: an info with its use bits.
class TdxCharacterFormattingBase
    : public TdxIndexBasedObjectB<TdxCharacterFormattingInfo, TdxCharacterFormattingOptions>,
      public IdxCharacterProperties {
 public:
  using TOption = TdxRichEditUsedCharacterFormattingOption;

  TdxCharacterFormattingBase(TdxCustomPieceTable* APieceTable,
                             const TdxCharacterFormattingOptions& AFormattingOptions,
                             const TdxCharacterFormattingInfo* AFormattingInfo,
                             TdxCustomDocumentModel* ADocumentModel)
      : TdxIndexBasedObjectB(APieceTable, AFormattingOptions, AFormattingInfo, ADocumentModel) {}

  std::unique_ptr<TdxCloneable> Create() const override;
  std::unique_ptr<TdxCloneable> Clone() const override { return CreateClone(); }
  bool EqualsCore(const TdxIndexBasedObject& AObj) const override { return SameValue(AObj); }
  virtual std::unique_ptr<TdxCharacterFormattingBase> CreateClone() const;
  // Whether the document allows character formatting at all.
  bool IsChangeAllowed() const override;

  void CopyFrom(const TdxCloneable& ASource) override { TdxIndexBasedObjectB::CopyFrom(ASource); }
  void CopyFrom(const TdxCharacterFormattingInfo& AInfo, const TdxCharacterFormattingOptions& AOptions);
  void ResetUse(TdxUsedCharacterFormattingOptions AResetOptions) { MutableOptions().ResetUse(AResetOptions); }

  bool AllCaps() const override { return Info()->AllCaps(); }
  TdxAlphaColor BackColor() const override { return Info()->BackColor(); }
  int32_t DoubleFontSize() const override { return Info()->DoubleFontSize(); }
  bool FontBold() const override { return Info()->FontBold(); }
  TdxAlphaColor ForeColor() const override { return Info()->ForeColor(); }
  bool FontItalic() const override { return Info()->FontItalic(); }
  String FontName() const override { return Info()->FontName(); }
  TdxRichEditUnderlineType FontUnderlineType() const override { return Info()->FontUnderlineType(); }
  TdxRichEditStrikeoutType FontStrikeoutType() const override { return Info()->FontStrikeoutType(); }
  bool Hidden() const override { return Info()->Hidden(); }
  bool NoProof() const override { return Info()->NoProof(); }
  TdxCharacterFormattingScript Script() const override { return Info()->Script(); }
  TdxAlphaColor StrikeoutColor() const override { return Info()->StrikeoutColor(); }
  bool StrikeoutWordsOnly() const override { return Info()->StrikeoutWordsOnly(); }
  TdxAlphaColor UnderlineColor() const override { return Info()->UnderlineColor(); }
  bool UnderlineWordsOnly() const override { return Info()->UnderlineWordsOnly(); }

  // Each writes when the value differs or its use bit is clear, and sets the bit; nothing when
  // the document forbids character formatting.
  void SetAllCaps(bool AValue) override;
  void SetBackColor(TdxAlphaColor AValue) override;
  void SetDoubleFontSize(int32_t AValue) override;
  void SetFontBold(bool AValue) override;
  void SetForeColor(TdxAlphaColor AValue) override;
  void SetFontItalic(bool AValue) override;
  void SetFontName(const String& AValue) override;
  // The same for a shared name (see TdxCharacterFormattingInfo::SetSharedFontName).
  void SetSharedFontName(const TdxSharedFontName& AValue);
  void SetFontUnderlineType(TdxRichEditUnderlineType AValue) override;
  void SetFontStrikeoutType(TdxRichEditStrikeoutType AValue) override;
  void SetHidden(bool AValue) override;
  void SetNoProof(bool AValue) override;
  void SetScript(TdxCharacterFormattingScript AValue) override;
  void SetStrikeoutColor(TdxAlphaColor AValue) override;
  void SetStrikeoutWordsOnly(bool AValue) override;
  void SetUnderlineColor(TdxAlphaColor AValue) override;
  void SetUnderlineWordsOnly(bool AValue) override;

 private:
  template <typename TValue, typename TGet, typename TSet>
  void SetValueCore(TOption AOption, const TValue& AValue, TGet AGet, TSet ASet);
};

// The two fixed items of the character formatting cache: they share the info cache's default item.
class TdxDefaultCharacterFormattingBase : public TdxCharacterFormattingBase {
 public:
  TdxDefaultCharacterFormattingBase(TdxCustomPieceTable* APieceTable,
                                    const TdxCharacterFormattingOptions& AFormattingOptions,
                                    const TdxCharacterFormattingInfo* AFormattingInfo,
                                    TdxCustomDocumentModel* ADocumentModel);
  const TdxCharacterFormattingInfo* DefaultInfo() const { return FDefaultInfo; }

 private:
  const TdxCharacterFormattingInfo* FDefaultInfo;  // not owned; the info cache's default item
};

class TdxCharacterFormattingInfoCache : public TdxUniqueItemsCache<TdxCharacterFormattingInfo> {
 public:
  TdxCharacterFormattingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                  TdxCustomDocumentModel* ADocumentModel = nullptr);

  // Whether some item hides its text. Items are never removed or changed, so while this is false
  // no run whose merged formatting is kept here is hidden, whatever the edits and their undo did:
  // the layout asks for every run it steps over, and most documents hide nothing.
  bool HasHiddenItems() const { return FHasHiddenItems.load(std::memory_order_acquire); }

 protected:
  std::unique_ptr<TdxCharacterFormattingInfo> CreateDefaultItem(
      TdxDocumentModelUnitConverter* AUnitConverter) override;
  int32_t AddItemCore(const TdxCharacterFormattingInfo* AItem) override;

 private:
  // Set before the hidden item is published, so that a reader that sees the item sees this too.
  std::atomic<bool> FHasHiddenItems{false};
};

class TdxCharacterFormattingCache : public TdxUniqueItemsCache<TdxCharacterFormattingBase> {
 public:
  static constexpr int32_t EmptyCharacterFormattingIndex = 0;
  static constexpr int32_t DefaultCharacterFormattingIndex = 1;

  // AInfoCache gives the default info that items 0 and 1 share; it must outlive this cache.
  TdxCharacterFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                              TdxDocumentModelUnitConverter* AUnitConverter,
                              TdxCustomPieceTable* AMainPieceTable,
                              const TdxCharacterFormattingInfoCache& AInfoCache);

 protected:
  std::unique_ptr<TdxCharacterFormattingBase> CreateDefaultItem(
      TdxDocumentModelUnitConverter* AUnitConverter) override;
};

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/model/formatting/FontName.h"

// One font-table entry.
class TdxRtfFontInfo {
 public:
  int32_t Charset() const { return FCharset; }
  void SetCharset(int32_t AValue) { FCharset = AValue; }
  // Charset 2 (symbol) or a family known to be a symbol font (Symbol, the Wingdings and the like).
  bool IsSymbolFont() const;
  int32_t ID() const { return FID; }
  void SetID(int32_t AValue) { FID = AValue; }
  // The name as read; once the entry is in the table, the table's shared name holds it.
  const String& Name() const { return FSharedName ? FSharedName->Text() : FName; }
  void SetName(const String& AValue) { FName = AValue; }
  String& NameRef() { return FName; }
  // The name every selection of the font gives its runs; none before the entry is in the table.
  const TdxSharedFontName& SharedName() const { return FSharedName; }

 private:
  friend class TdxRtfFontInfoCollection;

  int32_t FCharset = -1;  // -1: no "fcharset"
  int32_t FID = 0;
  String FName;
  TdxSharedFontName FSharedName;
};

class TdxRtfFontInfoCollection {
 public:
  TdxRtfFontInfoCollection();
  void Add(std::unique_ptr<TdxRtfFontInfo> AInfo);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxRtfFontInfo& operator[](int32_t AIndex) const { return *FItems[static_cast<size_t>(AIndex)]; }
  // The last entry with that number wins; the fallback entry when none has it.
  const TdxRtfFontInfo& GetRtfFontInfoById(int32_t AId) const;
  const TdxRtfFontInfo& DefaultRtfFontInfo() const { return FDefaultRtfFontInfo; }

 private:
  std::vector<std::unique_ptr<TdxRtfFontInfo>> FItems;
  // Number -> the last entry of that number; the table is read back after every entry of it.
  std::unordered_map<int32_t, size_t> FIndexById;
  TdxRtfFontInfo FDefaultRtfFontInfo;  // "Times New Roman", number 2147483647, no charset
  // One name per distinct text, so that entries that repeat a name, or differ from another only in
  // letter case, give their runs names that compare by identity.
  TdxFontNameTable FNames;
};

// Colours by index, alpha in the top byte; 0 is the empty (automatic) colour.
class TdxRtfColorCollection {
 public:
  void Add(uint32_t AColor) { FItems.push_back(AColor); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  uint32_t GetRtfColorById(int32_t AIndex) const;

  // The 18 colours an entry without components takes by its index.
  static const uint32_t DefaultPalette[18];

 private:
  std::vector<uint32_t> FItems;
};

class TdxFontTableDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxFontTableDestination(TdxRtfImporter* AImporter, bool ANestedState);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void AfterPopRtfState() override;
  void BeforePopRtfState() override;

 protected:
  void ProcessCharCore(Char ACh) override;
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
  size_t OwnedBytes() const override;

 private:
  void AddFontInfo();

  bool FEmptyFontInfo = true;
  std::unique_ptr<TdxRtfFontInfo> FFontInfo;
  // The face of the entry's family keyword, for an entry that gives no name ("" for none).
  String FFamilyFontName;
  bool FNestedState;
};

class TdxColorTableDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  void ProcessCharCore(Char ACh) override;
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;

 private:
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;
  bool FWasColor = false;
};

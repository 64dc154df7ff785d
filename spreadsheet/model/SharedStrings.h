#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/String.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/HashTable.h"

class TdxSpreadSheetSharedStringTable;

// One distinct text of the workbook, shared by every cell that shows it.
class TdxSpreadSheetSharedString : public TdxHashTableItem {
 public:
  // A new, unshared plain string (count 0, in no table).
  static TdxSpreadSheetSharedString* CreateObject(const String& AValue);
  const String& Value() const { return FValue; }

  void CalculateHash() override;
  virtual int32_t GetStringKind() const { return 0; }
  virtual void LoadFromStream(TcxReader& AReader);
  virtual void SaveToStream(TcxWriter& AWriter) const;

 protected:
  explicit TdxSpreadSheetSharedString(const String& AValue) : FValue(AValue) {}
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;
  void SetTable(TdxSpreadSheetSharedStringTable* ATable) { FTable = ATable; }
  TdxSpreadSheetSharedStringTable* FTable = nullptr;  // not owned; set while reading
  String FValue;

 private:
  friend class TdxSpreadSheetSharedStringTable;
};

// The font of the characters of a rich text from StartIndex on.
class TdxSpreadSheetFormattedSharedStringRun {
 public:
  TdxSpreadSheetFormattedSharedStringRun() = default;
  ~TdxSpreadSheetFormattedSharedStringRun();
  TdxSpreadSheetFormattedSharedStringRun(const TdxSpreadSheetFormattedSharedStringRun&) = delete;
  TdxSpreadSheetFormattedSharedStringRun& operator=(const TdxSpreadSheetFormattedSharedStringRun&) = delete;

  TdxSpreadSheetFontHandle* FontHandle() const { return FFontHandle; }
  void SetFontHandle(TdxSpreadSheetFontHandle* AValue) { ReplaceSharedHandle(FFontHandle, AValue); }
  int32_t StartIndex() const { return FStartIndex; }
  void SetStartIndex(int32_t AValue) { FStartIndex = AValue; }
  uintptr_t Tag() const { return FTag; }
  void SetTag(uintptr_t AValue) { FTag = AValue; }

  void Assign(const TdxSpreadSheetFormattedSharedStringRun& ASource);
  void Offset(int32_t ADelta) { FStartIndex += ADelta; }

 private:
  TdxSpreadSheetFontHandle* FFontHandle = nullptr;  // one reference
  int32_t FStartIndex = 0;
  uintptr_t FTag = 0;
};

class TdxSpreadSheetFormattedSharedStringRuns {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetFormattedSharedStringRun& Items(int32_t AIndex) const;
  TdxSpreadSheetFormattedSharedStringRun& Add();
  TdxSpreadSheetFormattedSharedStringRun& Add(int32_t AStartIndex, TdxSpreadSheetFontHandle* AFontHandle,
                                              uintptr_t ATag = 0);
  void Append(const TdxSpreadSheetFormattedSharedStringRuns& ASource);
  void Assign(const TdxSpreadSheetFormattedSharedStringRuns& ASource);
  void Clear() { FItems.clear(); }
  void Offset(int32_t ADelta);

 private:
  std::vector<std::unique_ptr<TdxSpreadSheetFormattedSharedStringRun>> FItems;
};

// A text with runs of fonts (rich text inside one cell).
class TdxSpreadSheetFormattedSharedString : public TdxSpreadSheetSharedString {
 public:
  static TdxSpreadSheetFormattedSharedString* CreateObject(const String& AValue);
  TdxSpreadSheetFormattedSharedStringRuns& Runs() { return FRuns; }
  const TdxSpreadSheetFormattedSharedStringRuns& Runs() const { return FRuns; }

  void CalculateHash() override;
  int32_t GetStringKind() const override { return 1; }
  void LoadFromStream(TcxReader& AReader) override;
  void SaveToStream(TcxWriter& AWriter) const override;

 protected:
  explicit TdxSpreadSheetFormattedSharedString(const String& AValue) : TdxSpreadSheetSharedString(AValue) {}
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;

 private:
  TdxSpreadSheetFormattedSharedStringRuns FRuns;
};

// The workbook's texts. Count() is the number of references held by cells and other holders.
class TdxSpreadSheetSharedStringTable : public TdxHashTable {
 public:
  explicit TdxSpreadSheetSharedStringTable(TdxSpreadSheetFonts* AFontTable) : FFontTable(AFontTable) {}
  ~TdxSpreadSheetSharedStringTable() override;

  TdxSpreadSheetFonts* FontTable() const { return FFontTable; }
  // The shared string of a text; the caller takes its reference with AddRef.
  TdxSpreadSheetSharedString* Add(const String& AValue);
  // Add-or-find; an equal string already in the table is returned and AString freed.
  TdxSpreadSheetSharedString* Add(TdxSpreadSheetSharedString* AString);
  TdxSpreadSheetSharedString* LoadItemFromStream(TcxReader& AReader);
  int32_t UniqueCount() const { return ItemCount(); }

 protected:
  virtual TdxSpreadSheetSharedString* CreateString(int32_t AKind);

 private:
  TdxSpreadSheetFonts* FFontTable;  // not owned: the workbook's font cache
};

// The string a cell holds after the font of its style changed from AOldFont to ANewFont: each run
// takes over what changed; AString itself stays as it is. The result is interned in ATable.
TdxSpreadSheetSharedString* ApplyFontChangeToRuns(TdxSpreadSheetSharedStringTable& ATable,
                                                  const TdxSpreadSheetFormattedSharedString& AString,
                                                  const TdxSpreadSheetFontHandle& AOldFont,
                                                  const TdxSpreadSheetFontHandle& ANewFont);

// A measured rich-text object that the text service builds for a formatted string; the render
// cache owns it once it is added.
class TdxSpreadSheetFormattedSharedStringRender {
 public:
  virtual ~TdxSpreadSheetFormattedSharedStringRender() = default;
};

// Keeps the last rendered objects per (string, default font) pair; the oldest goes first.
class TdxSpreadSheetFormattedSharedStringCache {
 public:
  static constexpr int32_t MaxItemCount = 128;

  TdxSpreadSheetFormattedSharedStringCache() = default;
  ~TdxSpreadSheetFormattedSharedStringCache();
  TdxSpreadSheetFormattedSharedStringCache(const TdxSpreadSheetFormattedSharedStringCache&) = delete;
  TdxSpreadSheetFormattedSharedStringCache& operator=(const TdxSpreadSheetFormattedSharedStringCache&) =
      delete;

  bool TryGetRender(const TdxSpreadSheetSharedString* AString,
                    const TdxSpreadSheetFontHandle* ADefaultFontHandle,
                    TdxSpreadSheetFormattedSharedStringRender*& ARender) const;
  // Takes ARender; when the pair is cached already, ARender is freed and the cached one kept.
  void AddRender(TdxSpreadSheetSharedString* AString, TdxSpreadSheetFontHandle* ADefaultFontHandle,
                 std::unique_ptr<TdxSpreadSheetFormattedSharedStringRender> ARender);
  void RemoveItems(const TdxSpreadSheetSharedString* AString);
  void RemoveItems(const TdxSpreadSheetFontHandle* ADefaultFontHandle);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }

 private:
  // One reference on both the string and the font for as long as the entry lives.
  struct TKey {
    platform::CountedHandle<TdxSpreadSheetSharedString> FString;
    platform::CountedHandle<TdxSpreadSheetFontHandle> FDefaultFontHandle;
  };
  struct TEntry {
    TKey Key;
    std::unique_ptr<TdxSpreadSheetFormattedSharedStringRender> Render;
  };
  void Free(TEntry& AEntry);
  template <typename TPredicate>
  void RemoveIf(TPredicate APredicate);

  std::vector<TEntry> FList;  // in the order the entries were added
};

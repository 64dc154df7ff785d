#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/xml/XmlWriter.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/ExcelColumnWidthHelper.h"

class TdxSpreadSheetSharedString;
class TdxSpreadSheetTableView;

// Shared model items in the order of their first use, with their positions. Equal styles are
// one shared handle in the model's caches, so identity is equality.
template <typename T>
class TdxSpreadSheetXLSXWriterResourceList {
 public:
  int32_t Add(T* AItem) {
    auto [it, added] = FIndex.try_emplace(AItem, static_cast<int32_t>(FData.size()));
    if (added) FData.push_back(AItem);
    return it->second;
  }
  // The position of an item that was added before.
  int32_t IndexOf(T* AItem) const {
    auto it = FIndex.find(AItem);
    return it == FIndex.end() ? -1 : it->second;
  }
  int32_t Count() const { return static_cast<int32_t>(FData.size()); }
  T* Items(int32_t AIndex) const { return FData[static_cast<size_t>(AIndex)]; }

 private:
  std::vector<T*> FData;  // not owned: the model's caches hold them while the save runs
  std::unordered_map<T*, int32_t> FIndex;
};

// The relationships of one part being written.
class TdxSpreadSheetXLSXWriterRels {
 public:
  struct TItem {
    String Id;
    std::string Type;
    String Target;
    bool External = false;
  };
  String AddRelationship(std::string_view AType, const String& ATarget);
  String AddExternalRelationship(std::string_view AType, const String& ATarget);
  String GetRelationshipId(const String& ATarget) const;
  bool Empty() const { return FItems.empty(); }
  std::vector<uint8_t> Save() const;

 private:
  std::vector<TItem> FItems;
};

// Where the package of a workbook with a password is built before it is encrypted: a base of
// the writer, so that it exists before the packed writer is created on it.
struct TdxSpreadSheetXLSXWriterPackageBuffer {
  explicit TdxSpreadSheetXLSXWriterPackageBuffer(bool AEncrypted);
  // The plain package is the secret the password protects: it leaves no copy in freed memory.
  ~TdxSpreadSheetXLSXWriterPackageBuffer();
  std::unique_ptr<platform::MemoryStream> FPackage;  // none when the workbook has no password
};

// Saves a workbook as a workbook package; the template writer differs only in the workbook
// part's content type. With a password the package is built in memory and written to the
// target as a Standard-encrypted compound file once it is complete.
class TdxSpreadSheetXLSXWriter : private TdxSpreadSheetXLSXWriterPackageBuffer,
                                 public TdxSpreadSheetCustomPackedWriter {
 public:
  TdxSpreadSheetXLSXWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetXLSXWriter() override;

  void WriteData() override;

  virtual std::string_view GetWorkbookContentType() const;
  // Adds the relationship (target "/" + part name) and the content-type override of a part.
  void RegisterFile(const String& AFileName, std::string_view AContentType,
                    std::string_view ARelationshipType, TdxSpreadSheetXLSXWriterRels* AOwnerRels);
  void WriteRels(const String& AFileName, const TdxSpreadSheetXLSXWriterRels& ARels);
  // The media part of a picture's bytes, written once per save whoever shows it; the image
  // relationship to it is added to ARels once. Gives that relationship's id.
  String WriteImage(const std::vector<uint8_t>& AData, TdxSpreadSheetXLSXWriterRels& ARels);
  // 164 and up for custom formats, in the order of first use; the built-in id otherwise.
  int32_t GetFormatID(TdxSpreadSheetFormatHandle* AFormat);

  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetBordersHandle>& Borders() { return FBorders; }
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetCellStyleHandle>& CellStyles() { return FCellStyles; }
  // The styles of conditional-formatting rules, written as "dxfs"; the position is the "dxfId".
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetCellStyleHandle>& ConditionalFormattingStyles() {
    return FConditionalFormattingStyles;
  }
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFormatHandle>& CustomFormats() { return FCustomFormats; }
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetBrushHandle>& Fills() { return FFills; }
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFontHandle>& Fonts() { return FFonts; }
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetSharedString>& SharedStrings() { return FSharedStrings; }
  TdxSpreadSheetCellStyleHandle* CellStyleDefault() const { return FCellStyleDefault.Get(); }
  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper() { return *FColumnWidthHelper; }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

 private:
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetBordersHandle> FBorders;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetCellStyleHandle> FCellStyles;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetCellStyleHandle> FConditionalFormattingStyles;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFormatHandle> FCustomFormats;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetBrushHandle> FFills;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFontHandle> FFonts;
  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetSharedString> FSharedStrings;
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> FCellStyleDefault;
  platform::CountedHandle<TdxSpreadSheetBrushHandle> FGray125Brush;
  std::unique_ptr<TdxSpreadSheetExcelColumnWidthHelper> FColumnWidthHelper;
  std::vector<std::pair<String, std::string>> FContentTypeOverrides;
  // Media parts by a hash of their bytes; the bytes stay the model's while the save runs.
  std::unordered_map<uint32_t, std::vector<std::pair<const std::vector<uint8_t>*, String>>> FMedia;
  std::vector<std::string> FMediaExtensions;  // beyond the package's defaults
  int32_t FMediaCount = 0;
  platform::Stream* FTargetStream = nullptr;  // the caller's stream when the package is encrypted
};

class TdxSpreadSheetXLTXWriter : public TdxSpreadSheetXLSXWriter {
 public:
  using TdxSpreadSheetXLSXWriter::TdxSpreadSheetXLSXWriter;
  std::string_view GetWorkbookContentType() const override;
};

// A run's font as the "rPr" of rich text, and a text as its "t" element.
void dxXLSXWriteRunFont(platform::XmlWriter& AWriter, const TdxSpreadSheetFontHandle& AFont);
void dxXLSXWriteTextElement(platform::XmlWriter& AWriter, const String& AText);

// The shortest text that reads back as the same double, with "." as decimal separator.
std::string dxXLSXFloatToString(double AValue);

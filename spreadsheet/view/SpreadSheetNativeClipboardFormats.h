#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

class TdxSpreadSheetCellStyleHandle;

// Data that knows the area it came from, the sheet and whether it was copied or cut; pastes with
// paste options.
class TdxSpreadSheetNativeClipboardFormatData : public TdxSpreadSheetCustomClipboardData {
 public:
  TdxSpreadSheetNativeClipboardFormatData()
      : TdxSpreadSheetCustomClipboardData(TdxSpreadSheetClipboardCopyMode::ccmNone, {}) {}

  // Takes AArea of AView, or AContainer alone when one is given.
  void Copy(const TRect& AArea, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* AView,
            TdxSpreadSheetClipboardCopyMode AMode);
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
             const TdxSpreadSheetClipboardPasteOptions& AOptions) override;

  // The part of the copied area that holds data, moved so that its top-left is (0, 0).
  const TRect& DataArea() const { return FDataArea; }
  // The copied area as selected; cxInvalidRect for a container.
  const TRect& OriginalArea() const { return FOriginalArea; }

  // What a paste clears of the copied size before it pastes.
  virtual TdxSpreadSheetTableViewClearCellsOptions GetClearCellsOptions(
      const TdxSpreadSheetClipboardPasteOptions& AOptions) const;

 protected:
  virtual void StoreData(TdxSpreadSheetTableView* AView) = 0;
  virtual void StoreContainer(TdxSpreadSheetContainer* AContainer) = 0;
  virtual void PasteCore(TdxSpreadSheetTableView* AView, const TRect& ADestArea,
                         const TdxSpreadSheetClipboardPasteOptions& AOptions) = 0;
  // Pasted styles meet the cells around them: a side of a cell of AArea whose border is the
  // default takes the facing border of its neighbour on that side, when that cell exists.
  static void MergeBordersForInsertedCells(TdxSpreadSheetTableView* AView, const TRect& AArea);

  TRect FDataArea{0, 0, 0, 0};
  TRect FOriginalArea = cxInvalidRect;
};

// A copied part of an array formula: where it lies in the copied area, its size, its text and
// the array's top-left cell on the source sheet.
struct TdxSpreadSheetBinaryClipboardFormatArrayFormulaInfo {
  TPoint FAnchor{0, 0};  // X column, Y row
  TSize FAreaSize{1, 1};
  int32_t FColumnIndex = 0;
  String FFormulaStr;
  int32_t FRowIndex = 0;

  int64_t Size() const { return 28 + 2 * static_cast<int64_t>(FFormulaStr.size()); }
};

// The program's own chunked data: cells with their value records and styles, merged areas,
// column widths, array formulas, comments, hyperlinks, or one floating object.
class TdxSpreadSheetBinaryClipboardFormatData : public TdxSpreadSheetNativeClipboardFormatData {
 public:
  static constexpr int32_t CurrentVersion = 13;

  // The chunks "INFO", "CELS", "MCEL", "COLW", "ARRF", "CONS", "COMM", "HLNK", in this order.
  void SaveToStream(platform::Stream& AStream) const;
  // Chunks it does not know, and unread bytes of a chunk, are skipped. Sizes, counts and lengths
  // are checked against the bytes left: a bad stream raises EdxSpreadSheetReaderError
  // ("Document is corrupted") before any cell changes.
  void LoadFromStream(platform::Stream& AStream);

  const std::vector<TdxSpreadSheetBinaryClipboardFormatArrayFormulaInfo>& ArrayFormulas() const {
    return FArrayFormulasInfo;
  }
  const std::vector<TRect>& MergedCells() const { return FMergedCells; }
  int32_t Version() const { return FVersion; }

 protected:
  void StoreData(TdxSpreadSheetTableView* AView) override;
  void StoreContainer(TdxSpreadSheetContainer* AContainer) override;
  void PasteCore(TdxSpreadSheetTableView* AView, const TRect& ADestArea,
                 const TdxSpreadSheetClipboardPasteOptions& AOptions) override;
  virtual void PasteCells(TdxSpreadSheetTableView* AView,
                          const std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles,
                          const TdxSpreadSheetClipboardPasteOptions& AOptions, const TRect& ADestArea);

 private:
  void PasteContainer(TdxSpreadSheetTableView* AView);
  void PasteComments(TdxSpreadSheetTableView* AView, const TRect& ADestArea);

  std::vector<TdxSpreadSheetBinaryClipboardFormatArrayFormulaInfo> FArrayFormulasInfo;
  std::vector<uint8_t> FCells;
  std::vector<uint8_t> FColumnWidths;
  std::vector<uint8_t> FComments;
  std::vector<uint8_t> FContainers;
  std::vector<uint8_t> FHyperLinks;
  std::vector<TRect> FMergedCells;
  std::vector<uint8_t> FStyles;
  int32_t FStyleCount = 0;
  int32_t FVersion = CurrentVersion;
};

// The formats that carry the copied area and take paste options.
class TdxSpreadSheetNativeClipboardFormat : public TdxSpreadSheetCustomClipboardFormat {
 public:
  bool IsPasteOptionsSupported() const override { return true; }
  // The source sheet's GUID text, the copy mode and the copied area of the clipboard's data of
  // this format; false when there is none.
  virtual bool GetInfoFromClipboard(const platform::MimeSource& AClipboard, String& AViewGUID,
                                    TdxSpreadSheetClipboardCopyMode& ACopyMode, TRect& AArea) const;
};

class TdxSpreadSheetBinaryClipboardFormat : public TdxSpreadSheetNativeClipboardFormat {
 public:
  static const TdxSpreadSheetBinaryClipboardFormat& Instance();

  TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                       TdxSpreadSheetTableView* AView,
                                       TdxSpreadSheetClipboardCopyMode AMode) const override;
  std::string GetFormatID() const override { return "DXSpreadSheet"; }
  TdxSpreadSheetClipboardDataRef LoadFromStream(platform::Stream& AStream) const override;
  void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const override;
};

// An XML Spreadsheet 2003 document of the copied cells, as other spreadsheet programs exchange
// them. A formula travels as a formula only when all it refers to was copied with it.
class TdxSpreadSheetXMLSSClipboardData : public TdxSpreadSheetNativeClipboardFormatData {
 public:
  // The largest document taken, as for files of the vocabulary.
  static constexpr int64_t MaxDocumentSize = int64_t{255} << 20;

  void SaveToStream(platform::Stream& AStream) const;
  // Reads the whole document, refusing one that is not well-formed, too large or carries a
  // document type; the area is the first table's expanded column and row counts, each held to
  // the grid (1 when absent). Another program's data has no copy mode and no source sheet.
  void LoadFromStream(platform::Stream& AStream);
  const std::vector<uint8_t>& Document() const { return FDocument; }

  TdxSpreadSheetTableViewClearCellsOptions GetClearCellsOptions(
      const TdxSpreadSheetClipboardPasteOptions& AOptions) const override;

 protected:
  void StoreData(TdxSpreadSheetTableView* AView) override;
  // Never reached: no data is built for a floating object.
  void StoreContainer(TdxSpreadSheetContainer* AContainer) override;
  void PasteCore(TdxSpreadSheetTableView* AView, const TRect& ADestArea,
                 const TdxSpreadSheetClipboardPasteOptions& AOptions) override;

 private:
  std::vector<uint8_t> FDocument;  // UTF-8
};

class TdxSpreadSheetXMLSSClipboardFormat : public TdxSpreadSheetNativeClipboardFormat {
 public:
  static const TdxSpreadSheetXMLSSClipboardFormat& Instance();

  TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                       TdxSpreadSheetTableView* AView,
                                       TdxSpreadSheetClipboardCopyMode AMode) const override;
  std::string GetFormatID() const override { return "XML Spreadsheet"; }
  TdxSpreadSheetClipboardDataRef LoadFromStream(platform::Stream& AStream) const override;
  void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const override;
};

// Where a pasted object goes: 10 pixels right and down of the focused object, else the focused
// cell's top-left, else the sheet's.
TPoint dxSpreadSheetContainerPastePosition(TdxSpreadSheetTableView* AView);

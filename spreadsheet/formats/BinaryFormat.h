#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetContainer;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableItemGroup;
class TdxSpreadSheetCustomProtectionOptions;

// The native workbook stream: one little-endian stream that keeps a whole workbook, for the
// clipboard, the load snapshot and files of its own. It starts with "DXSSv2BF" and the version;
// version 14 keeps protection as its password hash, never as the password itself; version 15
// adds the runs of rows and columns hidden or resized at once (one record a run); versions 1 to
// 14 still read.
class TdxSpreadSheetBinaryFormat : public TdxSpreadSheetCustomFormat {
 public:
  static constexpr int32_t CurrentVersion = 15;

  bool CanReadFromStream(platform::Stream& AStream) const override;
  String GetExt() const override { return u".bin"; }
  TdxSpreadSheetCustomReaderClass GetReader() const override;
  TdxSpreadSheetCustomWriterClass GetWriter() const override;

  // The version of a valid header at the stream's position (the position is restored), else 0.
  static int32_t ReadHeaderVersion(platform::Stream& AStream);
};

class TdxSpreadSheetBinaryReader : public TdxSpreadSheetCustomReader {
 public:
  TdxSpreadSheetBinaryReader(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetBinaryReader() override;

  void ReadData() override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

  virtual void ReadCellStyles();
  virtual void ReadDefinedNames();
  virtual void ReadExternalLinks();
  virtual void ReadHyperlinks();
  virtual void ReadProperties();
  virtual void ReadTableView(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewCells(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewConditionalFormatting(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewItems(TdxSpreadSheetTableItems& AItems);
  virtual void ReadTableViewItemGroups(TdxSpreadSheetTableItems& AItems);
  virtual void ReadTableViewMergedCells(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewPrintOptions(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewOptions(TdxSpreadSheetTableView* AView);
  virtual void ReadTableViewSelection(TdxSpreadSheetTableView* AView);
  virtual bool ReadView();
  virtual bool ReadViewContainers(TdxSpreadSheetTableView* AView);
  virtual void ReadViews();

 private:
  void ReadMarker();
  // A count of items each taking at least AItemSize bytes; one the bytes left cannot hold is
  // damage ("Document is corrupted") and allocates nothing.
  int32_t ReadCount(int64_t AItemSize);
  TRect ReadRect();
  // The style a cell or item names by its position in the stream's style list; a position
  // outside it is damage.
  TdxSpreadSheetCellStyleHandle* StyleAt(int32_t APosition);
  void ReadProtection(TdxSpreadSheetCustomProtectionOptions& AOptions);
  void ReadGroups(TdxSpreadSheetTableItems& AItems, int32_t ADepth,
                  std::vector<std::pair<int32_t, int32_t>>& ACollapsed);
  [[noreturn]] void Corrupted();

  std::unique_ptr<TcxReader> FReader;
  std::vector<platform::CountedHandle<TdxSpreadSheetCellStyleHandle>> FCellStyles;
  TdxSpreadSheetFormulaAsTextInfoList FFormulaRefs;
};

class TdxSpreadSheetBinaryWriter : public TdxSpreadSheetCustomWriter {
 public:
  TdxSpreadSheetBinaryWriter(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  ~TdxSpreadSheetBinaryWriter() override;

  void WriteData() override;

 protected:
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() override;

  virtual void WriteCellStyles();
  virtual void WriteDefinedNames();
  virtual void WriteExternalLinks();
  virtual void WriteHyperlinks();
  virtual void WriteProperties();
  virtual void WriteMarker();
  virtual void WriteTableView(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewCells(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewConditionalFormatting(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewItems(TdxSpreadSheetTableItems& AItems);
  virtual void WriteTableViewItemGroups(TdxSpreadSheetTableItems& AItems);
  virtual void WriteTableViewMergedCells(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewPrintOptions(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewOptions(TdxSpreadSheetTableView* AView);
  virtual void WriteTableViewSelection(TdxSpreadSheetTableView* AView);
  virtual void WriteView(int32_t AIndex);
  virtual void WriteViewContainers(TdxSpreadSheetTableView* AView);
  virtual void WriteViews();

 private:
  void WriteRect(const TRect& ARect);
  void WriteProtection(const TdxSpreadSheetCustomProtectionOptions& AOptions);
  void WriteGroup(const TdxSpreadSheetTableItemGroup& AGroup);
  void CollectStyle(TdxSpreadSheetCellStyleHandle* AStyle);
  int32_t StylePosition(TdxSpreadSheetCellStyleHandle* AStyle) const;

  std::unique_ptr<TcxWriter> FWriter;
  std::vector<TdxSpreadSheetCellStyleHandle*> FCellStyles;  // not owned: the workbook's
  std::unordered_map<const TdxSpreadSheetCellStyleHandle*, int32_t> FStylePositions;
};

// Registers the format with the format registry once; later calls do nothing.
void dxSpreadSheetRegisterBinaryFormat();

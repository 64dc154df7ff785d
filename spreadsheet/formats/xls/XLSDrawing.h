#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyles.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetContainer;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetSharedImageHandle;
class TdxSpreadSheetGrid;
class TdxSpreadSheetTableView;

// Drawing records that claim more than their BIFF record holds, or property tables that
// do not fit: the object they describe is dropped.
class EdxXLSDrawingError : public platform::Exception {
  using platform::Exception::Exception;
};

// Reads the drawing data of MSODRAWINGGROUP (the picture store) and MSODRAWING (one
// object) bodies; an OBJ record then makes the sheet object of the shape read last.
class TdxSpreadSheetMSODrawingReader {
 public:
  // What a metafile picture may inflate to.
  static constexpr int64_t MaxMetafileSize = int64_t{64} * 1024 * 1024;

  TdxSpreadSheetMSODrawingReader(TdxCustomSpreadSheet* ASpreadSheet,
                                 std::function<TColor(int32_t)> APaletteColor);
  ~TdxSpreadSheetMSODrawingReader();

  // Consumes one body. Every length and count is checked against the body first; a record that
  // claims more raises EdxXLSDrawingError and leaves no shape waiting.
  void Read(const uint8_t* AData, size_t ASize, TdxSpreadSheetTableView* ASheet);
  bool HasData() const { return FHasData; }
  // The sheet object of the shape read last (a negative object type: chosen from the shape).
  // Raises platform::InvalidOperationException without a shape waiting.
  TdxSpreadSheetContainer* CreateContainer(int32_t AObjectType, TdxSpreadSheetTableView* ASheet);

  // Object hyperlinks with the target each takes once every sheet exists.
  std::vector<std::pair<String, TdxSpreadSheetHyperlink*>>* Hyperlinks = nullptr;  // not owned
  // The picture entries of the store, in order (an entry that did not decode is empty).
  const std::vector<std::vector<uint8_t>>& Images() const { return FImages; }
  // The geometry of a sheet, gathered at its first object (its rows and columns are read by then)
  // and kept while its objects are read.
  const TdxSpreadSheetGrid& Grid(TdxSpreadSheetTableView* ASheet);

 private:
  struct TAnchor {
    uint16_t Flags = 0, Col1 = 0, Dx1 = 0, Row1 = 0, Dy1 = 0, Col2 = 0, Dx2 = 0, Row2 = 0, Dy2 = 0;
  };
  struct TColorRef {
    uint32_t Color = 0;
    int32_t Position = 0;
  };
  void Reset();
  void ReadRecords(const uint8_t* AData, size_t ASize);
  void ReadBlip(uint16_t AInstance, const uint8_t* AData, size_t ASize);
  void ReadProperties(uint16_t ACount, const uint8_t* AData, size_t ASize);
  void SimpleProperty(uint16_t AId, uint32_t AValue);
  void ComplexProperty(uint16_t AId, const uint8_t* AData, size_t ASize);
  uint32_t ColorOf(uint32_t AValue, bool AWithAlpha) const;

  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  std::function<TColor(int32_t)> FPaletteColor;
  std::vector<std::vector<uint8_t>> FImages;
  int32_t FBlipCount = 0;
  TdxSpreadSheetTableView* FSheet = nullptr;  // not owned: the sheet of the body being read
  std::unique_ptr<TdxSpreadSheetGrid> FGrid;
  TdxSpreadSheetTableView* FGridSheet = nullptr;  // not owned

  bool FHasData = false;
  bool FHidden = false;
  int32_t FBlipID = -1, FFillBlipID = -1, FShapeType = 0;
  uint32_t FShapeFlags = 0;
  TAnchor FAnchor;
  bool FAnchorAssigned = false;
  int32_t FAnchorType = 2;  // two-cell
  int32_t FPenStyle = 0;
  float FPenWidth = 1;
  uint32_t FPenColor = 0, FBrushColor = 0, FBrushBottomColor = 0;
  bool FPenColorSet = false, FBrushColorSet = false;
  int32_t FBrushAlpha = 255;
  std::vector<TColorRef> FBrushColors;
  int32_t FBrushGradientMode = 1;
  bool FBrushGradientModeInverseOrder = false;
  bool FHasGradient = false;
  double FRotationAngle = 0;
  int32_t FTextPadding[4] = {10, 5, 10, 5};
  bool FWrapText = true;
  String FName, FDescription;
  uint32_t FLocks = 0;          // the protection flags with their use bits
  uint32_t FShapeBooleans = 0;  // the shape's flags with their use bits
  String FHyperlinkTarget, FHyperlinkTip;
  bool FHasHyperlink = false;
};

// Builds the drawing data of a workbook being saved: the picture store, in which every
// picture is stored once, whoever shows it, and the data of each sheet object.
class TdxSpreadSheetMSODrawingWriter {
 public:
  // AFontIndex: the BIFF font index of a text box's font.
  explicit TdxSpreadSheetMSODrawingWriter(std::function<uint16_t(TdxSpreadSheetFontHandle*)> AFontIndex)
      : FFontIndex(std::move(AFontIndex)) {}

  // Gives every object that will be written its object id and collects the pictures.
  void Prepare(const std::vector<TdxSpreadSheetTableView*>& ASheets);
  bool Empty() const { return FObjectIds.empty(); }
  // The object id of a container, 0 for one that is not written.
  int32_t ObjectId(const TdxSpreadSheetContainer* AContainer) const;
  // The body of MSODRAWINGGROUP.
  std::vector<uint8_t> DrawingGroup();
  // The MSODRAWING body of one object; the sheet's first gets the drawing and group headers.
  // AGrid: the geometry of the object's sheet.
  std::vector<uint8_t> ContainerData(const TdxSpreadSheetGrid& AGrid, TdxSpreadSheetContainer& AContainer,
                                     bool AFirstOnSheet);
  // OBJ, and for the text-box family TXO with its CONTINUE bodies: (id, body) records in order.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> ObjectRecords(TdxSpreadSheetContainer& AContainer);
  int32_t PictureCount() const { return static_cast<int32_t>(FPictures.size()); }

 private:
  struct TPicture {
    const std::vector<uint8_t>* Data = nullptr;  // the model's bytes, alive while the save runs
    int32_t References = 0;
  };
  int32_t PictureEntry(const std::vector<uint8_t>& AData);  // 1-based, 0 for none

  std::function<uint16_t(TdxSpreadSheetFontHandle*)> FFontIndex;
  std::unordered_map<const TdxSpreadSheetContainer*, int32_t> FObjectIds;
  std::vector<TPicture> FPictures;
  std::unordered_map<uint32_t, std::vector<int32_t>> FPictureIndex;  // hash of the bytes -> entries
  int32_t FShapeCount = 0;
  int32_t FMaxObjectId = 0;
};

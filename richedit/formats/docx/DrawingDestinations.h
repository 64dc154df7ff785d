#pragma once

// The DrawingML content of a run (`w:drawing`): inline and anchored pictures and text boxes,
// collected into one record and inserted when the drawing closes.

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"

class TdxInlinePictureRun;
class TdxOfficeImage;
class TdxTextBoxContentType;

// An a:xfrm in EMU: the box of a shape, picture or group (a:off, a:ext) and, for a group, the box
// its members' own boxes are given in (a:chOff, a:chExt). A size below 0 was not given.
struct TdxDrawingTransform {
  int64_t X = 0;
  int64_t Y = 0;
  int64_t Width = -1;
  int64_t Height = -1;
  int64_t ChildX = 0;
  int64_t ChildY = 0;
  int64_t ChildWidth = -1;
  int64_t ChildHeight = -1;
};

// What a drawing or a VML picture collects before it is inserted. The property values are held
// as formattings of the document and copied into the run made for them; nothing reaches the
// document before the element that owns the record closes.
class TdxFloatingObjectImportInfo {
 public:
  static constexpr int32_t Unset = INT32_MIN;
  static constexpr int32_t TextBoxShapeType = 202;

  explicit TdxFloatingObjectImportInfo(TdxSimplePieceTable* APieceTable);
  ~TdxFloatingObjectImportInfo();
  TdxFloatingObjectImportInfo(const TdxFloatingObjectImportInfo&) = delete;
  TdxFloatingObjectImportInfo& operator=(const TdxFloatingObjectImportInfo&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  bool IsFloatingObject() const { return FIsFloatingObject; }
  void SetIsFloatingObject(bool AValue) { FIsFloatingObject = AValue; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValue) { FHeight = AValue; }
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  const std::shared_ptr<TdxOfficeImage>& Image() const { return FImage; }
  void SetImage(std::shared_ptr<TdxOfficeImage> AValue) { FImage = std::move(AValue); }
  int32_t ShapeType() const { return FShapeType; }
  void SetShapeType(int32_t AValue) { FShapeType = AValue; }
  TdxTextBoxContentType* TextBoxContent() const { return FTextBoxContent.get(); }
  void SetTextBoxContent(std::unique_ptr<TdxTextBoxContentType> AValue);
  bool IsTextBox() const { return FShapeType == TextBoxShapeType; }
  // A `wps:wsp` shape: kept without content when it has neither text nor picture.
  bool IsDrawnShape() const { return FIsDrawnShape; }
  void SetIsDrawnShape(bool AValue) { FIsDrawnShape = AValue; }

  // The tight and through wrapping outline, 21600 x 21600 the object's box.
  std::vector<TPoint>& WrapPolygon() { return FWrapPolygon; }
  // A linked text box: its chain and its place in it (0 the box that holds the story).
  int32_t TextBoxChainId() const { return FTextBoxChainId; }
  int32_t TextBoxChainSequence() const { return FTextBoxChainSequence; }
  void SetTextBoxChain(int32_t AChainId, int32_t ASequence) {
    FTextBoxChainId = AChainId;
    FTextBoxChainSequence = ASequence;
  }

  TdxDrawingTransform& Transform() { return FTransform; }
  // A group drawing's shapes and pictures, each with its box in EMU from the drawing's top left
  // corner; the drawing inserts them one by one in its place.
  struct TGroupMember {
    std::shared_ptr<TdxFloatingObjectImportInfo> Info;
    TdxDrawingTransform Box;
  };
  std::vector<TGroupMember>& GroupMembers() { return FGroupMembers; }

  TdxFloatingObjectFormatting& FloatingObjectProperties() { return *FFloatingObjectProperties; }
  TdxShapeFormatting& Shape() { return *FShape; }
  TdxTextBoxFormatting& TextBoxProperties() { return *FTextBoxProperties; }

  // Inserts the anchor run of a complete record (a text box with content, a drawn shape, anything
  // else with a picture) at the input position, which moves past it; an incomplete record, a piece table
  // that holds no floating objects, or a document that does not allow them inserts nothing.
  void InsertFloatingObject(TdxImportInputPosition& APosition);

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
  bool FIsFloatingObject = false;
  int32_t FWidth = Unset;
  int32_t FHeight = Unset;
  String FName;
  String FDescription;
  std::shared_ptr<TdxOfficeImage> FImage;
  int32_t FShapeType = 0;
  bool FIsDrawnShape = false;
  std::unique_ptr<TdxTextBoxContentType> FTextBoxContent;
  std::unique_ptr<TdxFloatingObjectFormatting> FFloatingObjectProperties;
  std::unique_ptr<TdxShapeFormatting> FShape;
  std::unique_ptr<TdxTextBoxFormatting> FTextBoxProperties;
  std::vector<TPoint> FWrapPolygon;
  TdxDrawingTransform FTransform;
  std::vector<TGroupMember> FGroupMembers;
  int32_t FTextBoxChainId = 0;
  int32_t FTextBoxChainSequence = 0;
};

// Inserts an inline picture at the input position with the position's character formatting and
// moves the position past it; the run made.
TdxInlinePictureRun* InsertImportedInlinePicture(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                                 const TdxOfficeImage& AImage, float AScaleX, float AScaleY);

// The scheme colours a theme-less document resolves `schemeClr` by; 0 for a name not held.
class TdxColorScheme {
 public:
  static TdxAlphaColor GetColorByName(StringView AName);
};

// Reads and sets one colour (a fill, an outline) of a shape being read.
class IdxColorAccessor {
 public:
  virtual ~IdxColorAccessor() = default;
  virtual TdxAlphaColor GetColor() const = 0;
  virtual void SetColor(TdxAlphaColor AValue) = 0;
};

class IdxSolidFillAccessor : public IdxColorAccessor {};

class IdxOutlineAccessor : public IdxColorAccessor {
 public:
  virtual int32_t GetWidth() const = 0;
  virtual void SetWidth(int32_t AValue) = 0;
};

using TdxColorAccessorPtr = std::shared_ptr<IdxColorAccessor>;

// w:drawing: owns the record; inserts what it collected when it closes.
class TdxDrawingDestination : public TdxElementDestination {
 public:
  explicit TdxDrawingDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementClose(platform::XmlReader& AReader) override;
  TdxFloatingObjectImportInfo& Info() const { return *FInfo; }

 private:
  static void InsertGroupMembers(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                 TdxFloatingObjectImportInfo& AGroup);

  std::shared_ptr<TdxFloatingObjectImportInfo> FInfo;
};

// The children of wp:inline and wp:anchor share the record of their drawing.
class TdxDrawingContentDestination : public TdxElementDestination {
 public:
  TdxDrawingContentDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                               std::shared_ptr<TdxFloatingObjectImportInfo> AInfo)
      : TdxElementDestination(AImporter), FInfo(std::move(AInfo)) {}
  TdxFloatingObjectImportInfo& Info() const { return *FInfo; }
  const std::shared_ptr<TdxFloatingObjectImportInfo>& SharedInfo() const { return FInfo; }

 private:
  std::shared_ptr<TdxFloatingObjectImportInfo> FInfo;
};

class TdxDrawingInlineDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxDrawingAnchorDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  bool IsChoiceNamespaceSupported(const String& ANamespace) const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  bool UseSimplePosition() const { return FUseSimplePosition; }

 private:
  bool FUseSimplePosition = false;
};

// wp:positionH, wp:positionV: the offset, percent offset and alignment read inside, applied when
// the element closes.
class TdxDrawingAnchorPositionBaseDestination : public TdxDrawingContentDestination {
 public:
  TdxDrawingAnchorPositionBaseDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                          std::shared_ptr<TdxFloatingObjectImportInfo> AInfo,
                                          bool AUseSimplePosition)
      : TdxDrawingContentDestination(AImporter, std::move(AInfo)), FUseSimplePosition(AUseSimplePosition) {}
  void ProcessElementClose(platform::XmlReader& AReader) override;

  void SetOffset(int32_t AValue) { FOffset = AValue; }
  void SetPercentOffset(int32_t AValue) { FPercentOffset = AValue; }
  virtual void SetAlignmentText(const String& AText) = 0;

 protected:
  virtual void ApplyValues(std::optional<int32_t> AOffset, std::optional<int32_t> APercentOffset) = 0;

 private:
  bool FUseSimplePosition;
  std::optional<int32_t> FOffset;
  std::optional<int32_t> FPercentOffset;
};

class TdxDrawingAnchorHorizontalPositionDestination : public TdxDrawingAnchorPositionBaseDestination {
 public:
  using TdxDrawingAnchorPositionBaseDestination::TdxDrawingAnchorPositionBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void SetAlignmentText(const String& AText) override;

 protected:
  void ApplyValues(std::optional<int32_t> AOffset, std::optional<int32_t> APercentOffset) override;

 private:
  TdxRichEditShapeHorizontalAlignment FAlignment = TdxRichEditShapeHorizontalAlignment::None;
  TdxRichEditShapeRelativeHorizontalPosition FRelativeFrom = TdxRichEditShapeRelativeHorizontalPosition::Page;
};

class TdxDrawingAnchorVerticalPositionDestination : public TdxDrawingAnchorPositionBaseDestination {
 public:
  using TdxDrawingAnchorPositionBaseDestination::TdxDrawingAnchorPositionBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void SetAlignmentText(const String& AText) override;

 protected:
  void ApplyValues(std::optional<int32_t> AOffset, std::optional<int32_t> APercentOffset) override;

 private:
  TdxRichEditShapeVerticalAlignment FAlignment = TdxRichEditShapeVerticalAlignment::None;
  TdxRichEditShapeRelativeVerticalPosition FRelativeFrom = TdxRichEditShapeRelativeVerticalPosition::Page;
};

// wp14:sizeRelH, wp14:sizeRelV: a relative size, applied when the element closes.
class TdxDrawingAnchorRelativeSizeBaseDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  void ProcessElementClose(platform::XmlReader& AReader) override;
  void SetValue(int32_t AValue) { FValue = AValue; }

 protected:
  virtual void ApplyValue(int32_t AValue) = 0;

 private:
  int32_t FValue = 100000;
};

class TdxDrawingAnchorHorizontalRelativeSizeDestination : public TdxDrawingAnchorRelativeSizeBaseDestination {
 public:
  using TdxDrawingAnchorRelativeSizeBaseDestination::TdxDrawingAnchorRelativeSizeBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 protected:
  void ApplyValue(int32_t AValue) override;

 private:
  TdxFloatingObjectRelativeFromHorizontal FFrom = TdxFloatingObjectRelativeFromHorizontal::Page;
};

class TdxDrawingAnchorVerticalRelativeSizeDestination : public TdxDrawingAnchorRelativeSizeBaseDestination {
 public:
  using TdxDrawingAnchorRelativeSizeBaseDestination::TdxDrawingAnchorRelativeSizeBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 protected:
  void ApplyValue(int32_t AValue) override;

 private:
  TdxFloatingObjectRelativeFromVertical FFrom = TdxFloatingObjectRelativeFromVertical::Page;
};

// wps:txbx and VML v:textbox: the content goes into a text-box piece table of its own, which
// becomes the record's text-box content when the element closes.
class TdxTextBoxDestination : public TdxElementDestination {
 public:
  TdxTextBoxDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                        std::shared_ptr<TdxFloatingObjectImportInfo> AInfo);
  ~TdxTextBoxDestination() override;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  std::shared_ptr<TdxFloatingObjectImportInfo> FInfo;
  // Until the element closes; a read that fails drops it with the import's model.
  std::unique_ptr<TdxTextBoxContentType> FContent;
};

// w:txbxContent: a story of its own.
class TdxTextBoxContentDestination : public TdxBodyDestinationBase {
 public:
  using TdxBodyDestinationBase::TdxBodyDestinationBase;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

// The VML text-box margins of an `inset` attribute, left, top, right, bottom; a missing, empty,
// unreadable or negative length takes its side's default (0.1 inch left and right, 0.05 inch top
// and bottom).
void ApplyTextBoxInset(TdxRichEditDestinationAndXmlBasedImporter& AImporter, const String& AInset,
                       TdxTextBoxFormatting& AProperties);

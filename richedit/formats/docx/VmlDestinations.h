#pragma once

// The VML pictures and text boxes of older files and of fallback branches (`w:pict`,
// `w:object`): the `v:shape` and its style collected into the drawing record, inserted when the
// element closes.

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/CssParser.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DrawingDestinations.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

// The declarations of a VML `style` attribute that place and size a picture. Lengths are CSS
// lengths; a length out of range or with an unknown unit is dropped, the other declarations stay.
class TdxInlinePictureCssParser : public TdxCustomCssParser {
 public:
  TdxInlinePictureCssParser(TdxDocumentModel* ADocumentModel, TSize AReferenceSize);
  ~TdxInlinePictureCssParser() override;

  TSize Size() const { return FSize; }
  int32_t TopDistance() const { return FTopDistance; }
  int32_t BottomDistance() const { return FBottomDistance; }
  int32_t LeftDistance() const { return FLeftDistance; }
  int32_t RightDistance() const { return FRightDistance; }
  TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment() const { return FHorizontalAlignment; }
  TdxRichEditShapeVerticalAlignment VerticalPositionAlignment() const { return FVerticalAlignment; }
  const String& HorizontalPositionTypeText() const { return FHorizontalPositionType; }
  const String& VerticalPositionTypeText() const { return FVerticalPositionType; }
  TPoint Offset() const { return FOffset; }
  int32_t ZOrder() const { return FZOrder; }
  int32_t Rotation() const { return FRotation; }
  bool UseRotation() const { return FUseRotation; }
  TdxVerticalAlignment TextBoxVerticalAlignment() const { return FTextBoxVerticalAlignment; }
  bool WrapText() const { return FWrapText; }
  bool UseWrapText() const { return FUseWrapText; }
  int32_t WidthPercent() const { return FWidthPercent; }
  TdxFloatingObjectRelativeFromHorizontal FromWidth() const { return FFromWidth; }
  bool UseRelativeWidth() const { return FUseRelativeWidth; }
  int32_t HeightPercent() const { return FHeightPercent; }
  TdxFloatingObjectRelativeFromVertical FromHeight() const { return FFromHeight; }
  bool UseRelativeHeight() const { return FUseRelativeHeight; }

  // "40%" is 40000, "400" (tenths of a percent) 40000 as well; anything else 100000.
  static int32_t ParsePercent(const String& AValue);

 protected:
  const TdxCssKeywordTranslatorTable& GetPropertiesTable() const override { return FTable; }

 private:
  void BuildTable();
  // The first value as a length in model units; none for a value out of range or with an unknown
  // unit.
  std::optional<int32_t> Length(const std::vector<String>& AValues, int32_t AReference) const;

  TdxCssKeywordTranslatorTable FTable;
  TdxDocumentModel* FModel;  // not owned
  TSize FReferenceSize;
  TSize FSize;
  int32_t FTopDistance = 0;
  int32_t FBottomDistance = 0;
  int32_t FLeftDistance;
  int32_t FRightDistance;
  TdxRichEditShapeHorizontalAlignment FHorizontalAlignment = TdxRichEditShapeHorizontalAlignment::None;
  TdxRichEditShapeVerticalAlignment FVerticalAlignment = TdxRichEditShapeVerticalAlignment::None;
  String FHorizontalPositionType;
  String FVerticalPositionType;
  TPoint FOffset{0, 0};
  int32_t FZOrder = 0;
  int32_t FRotation = 0;
  bool FUseRotation = false;
  TdxVerticalAlignment FTextBoxVerticalAlignment = TdxVerticalAlignment::Top;
  bool FWrapText = false;
  bool FUseWrapText = false;
  int32_t FWidthPercent = 0;
  TdxFloatingObjectRelativeFromHorizontal FFromWidth = TdxFloatingObjectRelativeFromHorizontal::Page;
  bool FUseRelativeWidth = false;
  int32_t FHeightPercent = 0;
  TdxFloatingObjectRelativeFromVertical FFromHeight = TdxFloatingObjectRelativeFromVertical::Page;
  bool FUseRelativeHeight = false;
};

// w:object: owns the record and the style text of its shape; inserts when it closes.
class TdxInlineObjectDestination : public TdxDrawingContentDestination {
 public:
  explicit TdxInlineObjectDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  const String& Style() const { return FStyle; }
  void SetStyle(const String& AValue) { FStyle = AValue; }

  static TdxRichEditShapeRelativeHorizontalPosition ConvertToHorizontalPositionType(const String& AText);
  static TdxRichEditShapeRelativeVerticalPosition ConvertToVerticalPositionType(const String& AText);

 private:
  void ApplyStyle(const TdxInlinePictureCssParser& AParser);

  String FStyle;
};

// w:pict: the same as w:object.
class TdxInlinePictureDestination : public TdxInlineObjectDestination {
 public:
  using TdxInlineObjectDestination::TdxInlineObjectDestination;
};

// v:shape: the style, the floating flags, the outline and fill, and the children.
class TdxVMLShapeDestination : public TdxDrawingContentDestination {
 public:
  TdxVMLShapeDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                         TdxInlineObjectDestination& AOwner);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;
  TdxInlineObjectDestination& Owner() const { return FOwner; }

  static constexpr float UnsetWidth = -3.4028235e38f;

 private:
  TdxInlineObjectDestination& FOwner;
  bool FStroked = true;
  bool FFilled = true;
  TdxAlphaColor FOutlineColor = 0;
  TdxAlphaColor FFillColor = 0;
  float FOutlineWidth = UnsetWidth;
};

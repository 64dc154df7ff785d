#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Alignment.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyles.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetContainer;
class TdxSpreadSheetCustomTextBox;
class TdxSpreadSheetSharedImageHandle;
class TdxSpreadSheetSharedString;

enum class TdxGPBrushStyle : uint8_t { gpbsSolid, gpbsGradient, gpbsTexture, gpbsClear };
enum class TdxGPBrushGradientMode : uint8_t {
  gpbgmHorizontal,
  gpbgmVertical,
  gpbgmForwardDiagonal,
  gpbgmBackwardDiagonal
};
enum class TdxGPPenStyle : uint8_t { gppsSolid, gppsDash, gppsDot, gppsDashDot, gppsDashDotDot };

// One colour of a gradient at an offset from 0 (its start) to 1 (its end).
struct TdxGPBrushGradientPoint {
  float Offset = 0;
  uint32_t Color = 0;  // ARGB
  bool operator==(const TdxGPBrushGradientPoint&) const = default;
};

// The fill of a drawing: a solid colour, a gradient through points, a texture picture or nothing.
// A new brush is solid with the colour 0, fully transparent.
class TdxGPBrush {
 public:
  TdxGPBrush() = default;
  TdxGPBrush(const TdxGPBrush& ASource) { CopyFrom(ASource); }
  TdxGPBrush& operator=(const TdxGPBrush&) = delete;

  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t AValue);
  TdxGPBrushStyle Style() const { return FStyle; }
  void SetStyle(TdxGPBrushStyle AValue);
  TdxGPBrushGradientMode GradientMode() const { return FGradientMode; }
  void SetGradientMode(TdxGPBrushGradientMode AValue);
  const std::vector<TdxGPBrushGradientPoint>& GradientPoints() const { return FGradientPoints; }
  void AddGradientPoint(float AOffset, uint32_t AColor);
  void ClearGradientPoints();
  // The texture picture's file bytes; empty without a texture. Bytes that do not decode raise
  // the picture error and keep the texture the brush had.
  const std::vector<uint8_t>& Texture() const { return FTexture; }
  void SetTexture(std::vector<uint8_t> AValue);
  // Paints nothing: cleared, a transparent solid colour, a gradient without points or a texture
  // without a picture.
  bool IsEmpty() const;

  void Assign(const TdxGPBrush& ASource);
  // The brush record: colour, style, gradient mode, the gradient points and the texture's bytes.
  void SaveToStream(TcxWriter& AWriter) const;
  // A brush read from its record, every count checked against the bytes left ("Document is
  // corrupted") and the texture decoded within the picture limits.
  static TdxGPBrush ReadFromStream(TcxReader& AReader);
  bool operator==(const TdxGPBrush& AOther) const;

  std::function<void()> OnChange;

 private:
  void CopyFrom(const TdxGPBrush& ASource);
  void Changed();

  uint32_t FColor = 0;
  TdxGPBrushStyle FStyle = TdxGPBrushStyle::gpbsSolid;
  TdxGPBrushGradientMode FGradientMode = TdxGPBrushGradientMode::gpbgmHorizontal;
  std::vector<TdxGPBrushGradientPoint> FGradientPoints;
  std::vector<uint8_t> FTexture;
};

// The border of a drawing: a style, a width in pixels and a brush of its own. A new pen is solid,
// 1 pixel wide, with a transparent brush.
class TdxGPPen {
 public:
  TdxGPPen() {
    FBrush.OnChange = [this] { Changed(); };
  }
  TdxGPPen(const TdxGPPen&) = delete;
  TdxGPPen& operator=(const TdxGPPen&) = delete;

  TdxGPPenStyle Style() const { return FStyle; }
  void SetStyle(TdxGPPenStyle AValue);
  float Width() const { return FWidth; }
  void SetWidth(float AValue);
  TdxGPBrush& Brush() { return FBrush; }
  const TdxGPBrush& Brush() const { return FBrush; }
  float MiterLimit() const { return FMiterLimit; }
  void SetMiterLimit(float AValue) { FMiterLimit = AValue; }
  bool IsEmpty() const { return FBrush.IsEmpty(); }
  void Assign(const TdxGPPen& ASource);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  TdxGPPenStyle FStyle = TdxGPPenStyle::gppsSolid;
  float FWidth = 1;
  TdxGPBrush FBrush;
  float FMiterLimit = 10;
};

// The base of the parts a floating object draws with; each change of a part is a change of the
// object's content.
class TdxSpreadSheetCustomDrawingObject {
 public:
  explicit TdxSpreadSheetCustomDrawingObject(TdxSpreadSheetContainer* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetCustomDrawingObject() = default;
  TdxSpreadSheetCustomDrawingObject(const TdxSpreadSheetCustomDrawingObject&) = delete;
  TdxSpreadSheetCustomDrawingObject& operator=(const TdxSpreadSheetCustomDrawingObject&) = delete;

  TdxSpreadSheetContainer* Owner() const { return FOwner; }
  // The workbook of the object's sheet, none while the object is on no sheet.
  TdxCustomSpreadSheet* SpreadSheet() const;

  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
  TdxSpreadSheetContainer* FOwner;  // not owned: the object owns its part
};

enum class TdxSpreadSheetShapeType : uint8_t { stRect, stRoundRect, stEllipse };

class TdxSpreadSheetShape : public TdxSpreadSheetCustomDrawingObject {
 public:
  explicit TdxSpreadSheetShape(TdxSpreadSheetContainer* AOwner);

  TdxGPBrush& Brush() { return FBrush; }
  const TdxGPBrush& Brush() const { return FBrush; }
  TdxGPPen& Pen() { return FPen; }
  const TdxGPPen& Pen() const { return FPen; }
  TdxSpreadSheetShapeType ShapeType() const { return FShapeType; }
  void SetShapeType(TdxSpreadSheetShapeType AValue);
  // Draws nothing: no border, no fill and a plain rectangle.
  bool IsEmpty() const;
  void Assign(const TdxSpreadSheetShape& ASource);

  // The shape part of an object's record, and back: read aside (a bad record raises, the shape
  // unchanged), the returned step takes it over.
  void SaveToStream(TcxWriter& AWriter) const;
  std::function<void()> LoadFromStream(TcxReader& AReader);

 private:
  TdxGPBrush FBrush;
  TdxGPPen FPen;
  TdxSpreadSheetShapeType FShapeType = TdxSpreadSheetShapeType::stRect;
};

// A picture held as a shared handle of the workbook's picture cache, with the margins by which it
// reaches past the object's box (positive values crop).
class TdxSpreadSheetPicture : public TdxSpreadSheetCustomDrawingObject {
 public:
  using TdxSpreadSheetCustomDrawingObject::TdxSpreadSheetCustomDrawingObject;
  ~TdxSpreadSheetPicture() override;

  // The shared picture, none without one.
  TdxSpreadSheetSharedImageHandle* Image() const { return FImageHandle; }
  // Through the workbook's cache (equal pictures share one handle); empty data means none.
  void SetImage(const std::vector<uint8_t>& AData);
  void SetImageHandle(TdxSpreadSheetSharedImageHandle* AValue);
  const TRect& CropMargins() const { return FCropMargins; }
  void SetCropMargins(const TRect& AValue);
  bool Empty() const;
  void Assign(const TdxSpreadSheetPicture& ASource);

 private:
  TRect FCropMargins;
  TdxSpreadSheetSharedImageHandle* FImageHandle = nullptr;  // one reference
};

// The font of a text box: a facade over the workbook's shared font handles.
class TdxSpreadSheetTextBoxFont : public TdxSpreadSheetFont {
 public:
  TdxSpreadSheetTextBoxFont(TdxSpreadSheetCustomTextBox* AOwner, TdxSpreadSheetFonts* AFonts)
      : TdxSpreadSheetFont(AFonts), FOwner(AOwner) {}
  TdxSpreadSheetCustomTextBox* Owner() const { return FOwner; }

 protected:
  void Changed() override;

 private:
  TdxSpreadSheetCustomTextBox* FOwner;  // not owned
};

// A text in a box: its alignment, insets, font, wrapping and automatic sizing. The text is a
// shared string of the workbook.
class TdxSpreadSheetCustomTextBox : public TdxSpreadSheetCustomDrawingObject {
 public:
  explicit TdxSpreadSheetCustomTextBox(TdxSpreadSheetContainer* AOwner);
  ~TdxSpreadSheetCustomTextBox() override;

  TAlignment AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TAlignment AValue);
  TVerticalAlignment AlignVert() const { return FAlignVert; }
  void SetAlignVert(TVerticalAlignment AValue);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // Insets between the box and its text; values below 1 are kept as 0.
  const TRect& ContentOffsets() const { return FContentOffsets; }
  void SetContentOffsets(const TRect& AValue);
  TdxSpreadSheetTextBoxFont& Font() { return *FFont; }
  const TdxSpreadSheetTextBoxFont& Font() const { return *FFont; }
  TdxSpreadSheetSharedString* Text() const { return FText; }
  void SetText(TdxSpreadSheetSharedString* AValue);
  String TextAsString() const;
  void SetTextAsString(const String& AValue);
  bool IsEmpty() const { return TextAsString().empty(); }
  bool WordWrapValue() const { return FWordWrap; }

  void Assign(const TdxSpreadSheetCustomTextBox& ASource);
  // The text-box part of an object's record; the text only with content.
  void SaveToStream(TcxWriter& AWriter, bool AWithContent) const;
  std::function<void()> LoadFromStream(TcxReader& AReader, bool AWithContent);

  void TextBoxChanged() { Changed(); }

 protected:
  void SetWordWrapValue(bool AValue);
  bool FWordWrap = false;

 private:
  TdxSpreadSheetFonts& Fonts() const;
  TAlignment FAlignHorz = TAlignment::taLeftJustify;
  TVerticalAlignment FAlignVert = TVerticalAlignment::taAlignTop;
  bool FAutoSize = false;
  TRect FContentOffsets;
  std::unique_ptr<TdxSpreadSheetTextBoxFont> FFont;
  TdxSpreadSheetSharedString* FText = nullptr;  // one reference
};

class TdxSpreadSheetTextBox : public TdxSpreadSheetCustomTextBox {
 public:
  using TdxSpreadSheetCustomTextBox::TdxSpreadSheetCustomTextBox;
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue) { SetWordWrapValue(AValue); }
};

// A comment's text wraps from the start.
class TdxSpreadSheetCommentTextBox : public TdxSpreadSheetCustomTextBox {
 public:
  explicit TdxSpreadSheetCommentTextBox(TdxSpreadSheetContainer* AOwner)
      : TdxSpreadSheetCustomTextBox(AOwner) {
    FWordWrap = true;
  }
};

/*
 * Implements the fill, border, picture and text that a floating object draws with, and how shapes
 * and text boxes are written to and read from a stream. Property setters compare first and raise
 * OnChange on a real difference; a pen passes on its brush's changes, a shape those of its brush
 * and pen, and a text box those of its font. Pictures, strings and fonts come from the workbook's
 * shared tables, so a part holds counted handles and reaches the tables through its owner's sheet.
 * Loading has two steps: LoadFromStream reads and checks the whole record into locals, then
 * returns a function that applies it through the setters.
 */
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

[[noreturn]] void RaiseDrawingCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// Reads an element count and rejects it when negative or when that many items of AItemSize bytes
// can't fit in what is left, so a damaged count can't cause a huge allocation. With 500 bytes
// left, 100 items of 8 bytes need 800 and raise. The product is taken in 64 bits because a large
// count times 8 would overflow 32.
int32_t ReadDrawingCount(TcxReader& AReader, int64_t AItemSize) {
  const int32_t count = AReader.ReadInteger();
  if (count < 0 || static_cast<int64_t>(count) * AItemSize > AReader.Remaining()) RaiseDrawingCorrupted();
  return count;
}

// Turns a stored number into an enumerator. ALast must be the enum's last member and the values
// must run from 0 without gaps: with gpbsClear as the last style, 3 passes and 4 raises. An
// enumerator appended to such an enum needs the callers' ALast moved along with it.
template <typename E>
E ReadDrawingOrdinal(int32_t AValue, E ALast) {
  if (AValue < 0 || AValue > static_cast<int32_t>(ALast)) RaiseDrawingCorrupted();
  return static_cast<E>(AValue);
}

}  // namespace

// --- brush and pen -----------------------------------------------------------------------------

void TdxGPBrush::CopyFrom(const TdxGPBrush& ASource) {
  // OnChange is left out on purpose: a copied brush starts without a listener, and a brush
  // assigned to keeps reporting to its own owner.
  FColor = ASource.FColor;
  FStyle = ASource.FStyle;
  FGradientMode = ASource.FGradientMode;
  FGradientPoints = ASource.FGradientPoints;
  FTexture = ASource.FTexture;
}

void TdxGPBrush::Changed() {
  if (OnChange) OnChange();
}

void TdxGPBrush::SetColor(uint32_t AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

void TdxGPBrush::SetStyle(TdxGPBrushStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  Changed();
}

void TdxGPBrush::SetGradientMode(TdxGPBrushGradientMode AValue) {
  if (AValue == FGradientMode) return;
  FGradientMode = AValue;
  Changed();
}

void TdxGPBrush::AddGradientPoint(float AOffset, uint32_t AColor) {
  // Points stay in the order they are added, not sorted by offset. An offset of 1.5 is stored as
  // 1.
  FGradientPoints.push_back({std::clamp(AOffset, 0.0f, 1.0f), AColor});
  Changed();
}

void TdxGPBrush::ClearGradientPoints() {
  if (FGradientPoints.empty()) return;
  FGradientPoints.clear();
  Changed();
}

void TdxGPBrush::SetTexture(std::vector<uint8_t> AValue) {
  if (AValue == FTexture) return;
  // The decoded picture is thrown away; the call is here for its exception, so it has to come
  // before the assignment.
  if (!AValue.empty()) platform::DecodeBitmap(AValue);  // raises for bytes that are no picture
  FTexture = std::move(AValue);
  Changed();
}

// Looks only at the data the current style uses: a gradient brush without points is empty even if
// its colour is opaque.
bool TdxGPBrush::IsEmpty() const {
  switch (FStyle) {
    case TdxGPBrushStyle::gpbsSolid:
      // The top byte of the colour is alpha: 0x00FF0000 gives 0 and is empty, 0x80FF0000 gives
      // 0x80 and is not.
      return (FColor >> 24) == 0;
    case TdxGPBrushStyle::gpbsGradient:
      return FGradientPoints.empty();
    case TdxGPBrushStyle::gpbsTexture:
      return FTexture.empty();
    case TdxGPBrushStyle::gpbsClear:
      return true;
  }
  return true;
}

bool TdxGPBrush::operator==(const TdxGPBrush& AOther) const {
  return FColor == AOther.FColor && FStyle == AOther.FStyle && FGradientMode == AOther.FGradientMode &&
         FGradientPoints == AOther.FGradientPoints && FTexture == AOther.FTexture;
}

void TdxGPBrush::Assign(const TdxGPBrush& ASource) {
  // Comparing the whole brush first keeps an equal assignment silent; a differing one is reported
  // once, however many fields change.
  if (&ASource == this || *this == ASource) return;
  CopyFrom(ASource);
  Changed();
}

// The field order is the format and has to match ReadFromStream. Both counts are written even when
// 0, since the reader expects them regardless of the style.
void TdxGPBrush::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(static_cast<int32_t>(FColor));
  AWriter.WriteInteger(static_cast<int32_t>(FStyle));
  AWriter.WriteInteger(static_cast<int32_t>(FGradientMode));
  AWriter.WriteInteger(static_cast<int32_t>(FGradientPoints.size()));
  for (const TdxGPBrushGradientPoint& point : FGradientPoints) {
    AWriter.WriteSingle(point.Offset);
    AWriter.WriteInteger(static_cast<int32_t>(point.Color));
  }
  AWriter.WriteInteger(static_cast<int32_t>(FTexture.size()));
  if (!FTexture.empty()) AWriter.WriteBuffer(FTexture.data(), static_cast<int64_t>(FTexture.size()));
}

TdxGPBrush TdxGPBrush::ReadFromStream(TcxReader& AReader) {
  TdxGPBrush result;
  result.FColor = static_cast<uint32_t>(AReader.ReadInteger());
  result.FStyle = ReadDrawingOrdinal(AReader.ReadInteger(), TdxGPBrushStyle::gpbsClear);
  result.FGradientMode =
      ReadDrawingOrdinal(AReader.ReadInteger(), TdxGPBrushGradientMode::gpbgmBackwardDiagonal);
  // One point takes 8 bytes: a 4-byte offset and a 4-byte colour.
  const int32_t count = ReadDrawingCount(AReader, 8);
  result.FGradientPoints.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const float offset = AReader.ReadSingle();
    const uint32_t color = static_cast<uint32_t>(AReader.ReadInteger());
    // NaN would pass through clamp unchanged, so it is caught first. An infinite offset also
    // becomes 0, not the nearer end.
    result.FGradientPoints.push_back({std::isfinite(offset) ? std::clamp(offset, 0.0f, 1.0f) : 0.0f, color});
  }
  const int32_t size = ReadDrawingCount(AReader, 1);
  if (size > 0) {
    result.FTexture.resize(static_cast<size_t>(size));
    AReader.ReadBuffer(result.FTexture.data(), size);
    platform::DecodeBitmap(result.FTexture);  // a texture that is no picture fails the record
  }
  return result;
}

void TdxGPPen::SetStyle(TdxGPPenStyle AValue) {
  if (AValue == FStyle) return;
  FStyle = AValue;
  Changed();
}

void TdxGPPen::SetWidth(float AValue) {
  // NaN differs even from itself, so storing it would make each later SetWidth with NaN look like
  // a change. It becomes 0 here, as do infinities, and negative widths follow on the next line.
  if (!std::isfinite(AValue)) AValue = 0;
  AValue = std::max(AValue, 0.0f);
  if (AValue == FWidth) return;
  FWidth = AValue;
  Changed();
}

// Unlike the brush's Assign, this reports part by part: style, width and brush can each raise
// OnChange, up to three times in all. The miter limit is copied without a notification.
void TdxGPPen::Assign(const TdxGPPen& ASource) {
  if (&ASource == this) return;
  SetStyle(ASource.FStyle);
  SetWidth(ASource.FWidth);
  FMiterLimit = ASource.FMiterLimit;
  FBrush.Assign(ASource.FBrush);
}

// --- drawing parts -----------------------------------------------------------------------------

TdxCustomSpreadSheet* TdxSpreadSheetCustomDrawingObject::SpreadSheet() const {
  return FOwner != nullptr && FOwner->Parent() != nullptr ? FOwner->Parent()->SpreadSheet() : nullptr;
}

TdxSpreadSheetShape::TdxSpreadSheetShape(TdxSpreadSheetContainer* AOwner)
    : TdxSpreadSheetCustomDrawingObject(AOwner) {
  // Both lambdas hold this shape's address, so the shape must stay where it was built. A change to
  // the pen's brush arrives here by way of the pen.
  FBrush.OnChange = [this] { Changed(); };
  FPen.OnChange = [this] { Changed(); };
  // Corners are cut where the border meets itself at a sharp angle.
  FPen.SetMiterLimit(0);
}

void TdxSpreadSheetShape::SetShapeType(TdxSpreadSheetShapeType AValue) {
  if (AValue == FShapeType) return;
  FShapeType = AValue;
  Changed();
}

// The shape type counts too: an ellipse with no visible border or fill is still not empty.
bool TdxSpreadSheetShape::IsEmpty() const {
  return FPen.IsEmpty() && FBrush.IsEmpty() && FShapeType == TdxSpreadSheetShapeType::stRect;
}

void TdxSpreadSheetShape::Assign(const TdxSpreadSheetShape& ASource) {
  if (&ASource == this) return;
  FBrush.Assign(ASource.FBrush);
  FPen.Assign(ASource.FPen);
  SetShapeType(ASource.FShapeType);
}

// The pen's miter limit is not part of the record; a loaded shape keeps the one it has.
void TdxSpreadSheetShape::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(static_cast<int32_t>(FShapeType));
  FBrush.SaveToStream(AWriter);
  AWriter.WriteInteger(static_cast<int32_t>(FPen.Style()));
  AWriter.WriteSingle(FPen.Width());
  FPen.Brush().SaveToStream(AWriter);
}

std::function<void()> TdxSpreadSheetShape::LoadFromStream(TcxReader& AReader) {
  const auto shapeType = ReadDrawingOrdinal(AReader.ReadInteger(), TdxSpreadSheetShapeType::stEllipse);
  // Held by shared_ptr so that copying the returned function doesn't copy the gradient points and
  // texture bytes.
  auto brush = std::make_shared<TdxGPBrush>(TdxGPBrush::ReadFromStream(AReader));
  const auto penStyle = ReadDrawingOrdinal(AReader.ReadInteger(), TdxGPPenStyle::gppsDashDotDot);
  const float penWidth = AReader.ReadSingle();
  auto penBrush = std::make_shared<TdxGPBrush>(TdxGPBrush::ReadFromStream(AReader));
  // Captures this, so it has to run while the shape is alive. The width is taken as read and
  // brought into range by SetWidth.
  return [this, shapeType, brush, penStyle, penWidth, penBrush] {
    SetShapeType(shapeType);
    FBrush.Assign(*brush);
    FPen.SetStyle(penStyle);
    FPen.SetWidth(penWidth);
    FPen.Brush().Assign(*penBrush);
  };
}

TdxSpreadSheetPicture::~TdxSpreadSheetPicture() {
  // Gives back the picture's reference directly instead of through SetImageHandle, so no OnChange
  // is raised during destruction.
  ReplaceSharedHandle(FImageHandle, static_cast<TdxSpreadSheetSharedImageHandle*>(nullptr));
}

void TdxSpreadSheetPicture::SetImage(const std::vector<uint8_t>& AData) {
  TdxCustomSpreadSheet* book = SpreadSheet();
  // Without a workbook there is no cache to enter the data into, so the picture is cleared just as
  // for empty data.
  if (AData.empty() || book == nullptr) {
    SetImageHandle(nullptr);
    return;
  }
  TdxSpreadSheetSharedImageHandle* handle = book->SharedImages().Add(AData);
  // An empty picture is no picture; the cache drops the handle once nobody holds it.
  const platform::CountedHandle<TdxSpreadSheetSharedImageHandle> hold(handle);
  SetImageHandle(handle->Empty() ? nullptr : handle);
}

void TdxSpreadSheetPicture::SetImageHandle(TdxSpreadSheetSharedImageHandle* AValue) {
  if (ReplaceSharedHandle(FImageHandle, AValue)) Changed();
}

void TdxSpreadSheetPicture::SetCropMargins(const TRect& AValue) {
  if (AValue == FCropMargins) return;
  FCropMargins = AValue;
  Changed();
}

bool TdxSpreadSheetPicture::Empty() const { return FImageHandle == nullptr || FImageHandle->Empty(); }

void TdxSpreadSheetPicture::Assign(const TdxSpreadSheetPicture& ASource) {
  if (&ASource == this) return;
  SetCropMargins(ASource.FCropMargins);
  // A picture of another workbook is entered into this one's cache.
  if (ASource.SpreadSheet() == SpreadSheet())
    SetImageHandle(ASource.FImageHandle);
  else
    SetImage(ASource.FImageHandle != nullptr ? ASource.FImageHandle->Data() : std::vector<uint8_t>());
}

// --- text boxes --------------------------------------------------------------------------------

void TdxSpreadSheetTextBoxFont::Changed() {
  if (FOwner != nullptr) FOwner->TextBoxChanged();
}

// The font needs the workbook's font table at once, so the owner must already be on a sheet;
// otherwise Fonts() raises and no text box is created.
TdxSpreadSheetCustomTextBox::TdxSpreadSheetCustomTextBox(TdxSpreadSheetContainer* AOwner)
    : TdxSpreadSheetCustomDrawingObject(AOwner) {
  FFont = std::make_unique<TdxSpreadSheetTextBoxFont>(this, &Fonts());
}

TdxSpreadSheetCustomTextBox::~TdxSpreadSheetCustomTextBox() {
  // Goes through the setter, so OnChange can still be raised here if the box had a text.
  SetText(nullptr);
  FFont.reset();
}

TdxSpreadSheetFonts& TdxSpreadSheetCustomTextBox::Fonts() const {
  TdxCustomSpreadSheet* book = SpreadSheet();
  if (book == nullptr) throw platform::InvalidOperationException(u"A text box belongs to a sheet");
  return book->CellStyles().Fonts();
}

void TdxSpreadSheetCustomTextBox::SetAlignHorz(TAlignment AValue) {
  if (AValue == FAlignHorz) return;
  FAlignHorz = AValue;
  Changed();
}

void TdxSpreadSheetCustomTextBox::SetAlignVert(TVerticalAlignment AValue) {
  if (AValue == FAlignVert) return;
  FAlignVert = AValue;
  Changed();
}

void TdxSpreadSheetCustomTextBox::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  Changed();
}

void TdxSpreadSheetCustomTextBox::SetContentOffsets(const TRect& AValue) {
  auto inset = [](int32_t AInset) { return AInset < 1 ? 0 : AInset; };
  // Normalised before the comparison: {-3, 0, 2, 5} becomes {0, 0, 2, 5}, and setting it again
  // raises no change.
  const TRect value{inset(AValue.Left), inset(AValue.Top), inset(AValue.Right), inset(AValue.Bottom)};
  if (value == FContentOffsets) return;
  FContentOffsets = value;
  Changed();
}

void TdxSpreadSheetCustomTextBox::SetWordWrapValue(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  Changed();
}

void TdxSpreadSheetCustomTextBox::SetText(TdxSpreadSheetSharedString* AValue) {
  if (ReplaceSharedHandle(FText, AValue)) Changed();
}

String TdxSpreadSheetCustomTextBox::TextAsString() const {
  return FText != nullptr ? FText->Value() : String();
}

void TdxSpreadSheetCustomTextBox::SetTextAsString(const String& AValue) {
  // No text and an empty text both read as an empty string. The null check lets an empty string
  // still be entered as a real shared string when the box has none.
  if (AValue == TextAsString() && FText != nullptr) return;
  TdxCustomSpreadSheet* book = SpreadSheet();
  if (book == nullptr) return;
  TdxSpreadSheetSharedString* text = book->StringTable().Add(AValue);
  // Keeps the string referenced until SetText has taken the box's own reference.
  const platform::CountedHandle<TdxSpreadSheetSharedString> hold(text);
  SetText(text);
}

void TdxSpreadSheetCustomTextBox::Assign(const TdxSpreadSheetCustomTextBox& ASource) {
  if (&ASource == this) return;
  SetAlignHorz(ASource.FAlignHorz);
  SetAlignVert(ASource.FAlignVert);
  SetAutoSize(ASource.FAutoSize);
  SetContentOffsets(ASource.FContentOffsets);
  // A shared string belongs to one workbook's table, so the handle is passed on only within the
  // same workbook; otherwise the characters are entered into this one's table.
  if (ASource.SpreadSheet() == SpreadSheet())
    SetText(ASource.FText);
  else
    SetTextAsString(ASource.TextAsString());
  FFont->Assign(*ASource.FFont);
  SetWordWrapValue(ASource.FWordWrap);
}

// AWithContent itself is not written, so LoadFromStream must be called with the same value or it
// will misread what follows. With content, a flag tells a missing text from a stored one.
void TdxSpreadSheetCustomTextBox::SaveToStream(TcxWriter& AWriter, bool AWithContent) const {
  AWriter.WriteByte(static_cast<uint8_t>(FAlignHorz));
  AWriter.WriteByte(static_cast<uint8_t>(FAlignVert));
  AWriter.WriteBoolean(FAutoSize);
  for (int32_t value :
       {FContentOffsets.Left, FContentOffsets.Top, FContentOffsets.Right, FContentOffsets.Bottom})
    AWriter.WriteInteger(value);
  AWriter.WriteBoolean(FWordWrap);
  FFont->GetHandle()->SaveToStream(AWriter);
  if (!AWithContent) return;
  AWriter.WriteBoolean(FText != nullptr);
  if (FText != nullptr) FText->SaveToStream(AWriter);
}

std::function<void()> TdxSpreadSheetCustomTextBox::LoadFromStream(TcxReader& AReader, bool AWithContent) {
  const auto alignHorz = ReadDrawingOrdinal(AReader.ReadByte(), TAlignment::taCenter);
  const auto alignVert = ReadDrawingOrdinal(AReader.ReadByte(), TVerticalAlignment::taVerticalCenter);
  const bool autoSize = AReader.ReadBoolean();
  const TRect offsets = AReader.ReadRect();
  const bool wordWrap = AReader.ReadBoolean();
  // Interned as soon as read; held here, so that a failure further on lets them go again.
  auto font =
      std::make_shared<platform::CountedHandle<TdxSpreadSheetFontHandle>>(Fonts().CreateFromStream(AReader));
  // Separates two cases that both leave the handle null: a record without content keeps the box's
  // present text, while one with content but no text clears it.
  bool setText = false;
  auto text = std::make_shared<platform::CountedHandle<TdxSpreadSheetSharedString>>();
  if (AWithContent) {
    setText = true;
    if (AReader.ReadBoolean()) {
      TdxCustomSpreadSheet* book = SpreadSheet();
      if (book == nullptr) RaiseDrawingCorrupted();
      text->Reset(book->StringTable().LoadItemFromStream(AReader));
    }
  }
  // The copied shared pointers keep the font and string referenced for as long as this function
  // exists. Dropping it without a call releases them and leaves the box as it was.
  return [=, this] {
    SetAlignHorz(alignHorz);
    SetAlignVert(alignVert);
    SetAutoSize(autoSize);
    SetContentOffsets(offsets);
    SetWordWrapValue(wordWrap);
    FFont->SetHandle(font->Get());
    if (setText) SetText(text->Get());
  };
}

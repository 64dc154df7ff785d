/*
 * Keeps a workbook's formatting as shared handles, so that equal fonts, brushes, borders, number
 * formats and styles are stored once. Adding to a cache computes the item's key and lets the hash
 * table return the item or an equal one already there, so callers go on with the result. A style
 * refers to four component handles; components are therefore interned before the style on load and
 * on cloning, and styles are destroyed before the component caches. The value facades near the end
 * read a handle, clone it with changes, intern the clone and pass it to SetHandle.
 */
#include "spreadsheet/model/CellStyles.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

// One bit per style, at the position of its enumeration value: values 0 and 2 give 1 + 4 = 5. The
// byte goes into streams, so renumbering the enumeration would change the meaning of saved data.
uint8_t dxFontStylesToByte(const TFontStyles& AStyles) {
  uint8_t result = 0;
  AStyles.ForEach(
      [&](TFontStyle AStyle) { result |= static_cast<uint8_t>(1u << static_cast<uint8_t>(AStyle)); });
  return result;
}

// Just the low four bits are looked at, so stray high bits from a stream are dropped: 0xF5 reads
// as 5.
TFontStyles dxByteToFontStyles(uint8_t AValue) {
  TFontStyles result;
  for (uint8_t i = 0; i < 4; ++i)
    if (AValue & (1u << i)) result.Include(static_cast<TFontStyle>(i));
  return result;
}

uint8_t dxCellStatesToByte(const TdxSpreadSheetCellStates& AStates) {
  uint8_t result = 0;
  AStates.ForEach([&](TdxSpreadSheetCellState AState) {
    result |= static_cast<uint8_t>(1u << static_cast<uint8_t>(AState));
  });
  return result;
}

// The loop ends at csQuotePrefix. A state added after it would be written by dxCellStatesToByte
// but skipped here and in the style's CalculateHash until both limits are raised.
TdxSpreadSheetCellStates dxByteToCellStates(uint8_t AValue) {
  TdxSpreadSheetCellStates result;
  for (uint8_t i = 0; i <= static_cast<uint8_t>(TdxSpreadSheetCellState::csQuotePrefix); ++i)
    if (AValue & (1u << i)) result.Include(static_cast<TdxSpreadSheetCellState>(i));
  return result;
}

// Borders

TdxSpreadSheetBordersHandle::TdxSpreadSheetBordersHandle() {
  BorderColor.fill(clDefault);
  BorderStyle.fill(TdxSpreadSheetCellBorderStyle::sscbsDefault);
}

// Copies the values but not FKey, so the copy has no valid key until AddBorders computes one.
void TdxSpreadSheetBordersHandle::Assign(const TdxSpreadSheetBordersHandle& ASource) {
  BorderColor = ASource.BorderColor;
  BorderStyle = ASource.BorderStyle;
}

TdxSpreadSheetBordersHandle* TdxSpreadSheetBordersHandle::Clone() const {
  auto* result = new TdxSpreadSheetBordersHandle();
  result->Assign(*this);
  return result;
}

// Must use no field that DoIsEqual ignores, or equal handles could get different keys and be
// stored twice. FKey does not follow later changes to the fields.
void TdxSpreadSheetBordersHandle::CalculateHash() {
  TdxHashBuilder hash;
  for (size_t i = 0; i < 4; ++i) hash.AddValue(BorderColor[i]).AddValue(BorderStyle[i]);
  FKey = hash.Value();
}

// The cast gives null for a null item or another item type, and both count as unequal.
bool TdxSpreadSheetBordersHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetBordersHandle*>(AItem);
  return other != nullptr && BorderColor == other->BorderColor && BorderStyle == other->BorderStyle;
}

namespace {
// AMax must be the enumeration's last value. If that is 7, a byte of 200 becomes 7, while bytes up
// to 7 pass unchanged.
template <typename E>
E ReadEnum(TcxReader& AReader, E AMax) {
  const uint8_t value = AReader.ReadByte();
  // A value outside the enumeration would be undefined behaviour later; clamp it to the last one.
  return static_cast<E>(std::min<uint8_t>(value, static_cast<uint8_t>(AMax)));
}
}  // namespace

// For each side the colour comes first and then the style byte, as SaveToStream writes them. A
// change to one method needs the same change in the other.
void TdxSpreadSheetBordersHandle::LoadFromStream(TcxReader& AReader) {
  for (size_t i = 0; i < 4; ++i) {
    BorderColor[i] = AReader.ReadInteger();
    BorderStyle[i] = ReadEnum(AReader, TdxSpreadSheetCellBorderStyle::sscbsNone);
  }
}

void TdxSpreadSheetBordersHandle::SaveToStream(TcxWriter& AWriter) const {
  for (size_t i = 0; i < 4; ++i) {
    AWriter.WriteInteger(BorderColor[i]);
    AWriter.WriteByte(static_cast<uint8_t>(BorderStyle[i]));
  }
}

// Brush

void TdxSpreadSheetBrushHandle::Assign(const TdxSpreadSheetBrushHandle& ASource) {
  BackgroundColor = ASource.BackgroundColor;
  ForegroundColor = ASource.ForegroundColor;
  Style = ASource.Style;
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushHandle::Clone() const {
  auto* result = new TdxSpreadSheetBrushHandle();
  result->Assign(*this);
  return result;
}

void TdxSpreadSheetBrushHandle::CalculateHash() {
  FKey = TdxHashBuilder().AddValue(ForegroundColor).AddValue(BackgroundColor).AddValue(Style).Value();
}

bool TdxSpreadSheetBrushHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetBrushHandle*>(AItem);
  return other != nullptr && BackgroundColor == other->BackgroundColor &&
         ForegroundColor == other->ForegroundColor && Style == other->Style;
}

void TdxSpreadSheetBrushHandle::LoadFromStream(TcxReader& AReader) {
  BackgroundColor = AReader.ReadInteger();
  ForegroundColor = AReader.ReadInteger();
  Style = ReadEnum(AReader, TdxSpreadSheetCellFillStyle::sscfsThinThickCrossHatch);
}

void TdxSpreadSheetBrushHandle::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(BackgroundColor);
  AWriter.WriteInteger(ForegroundColor);
  AWriter.WriteByte(static_cast<uint8_t>(Style));
}

// Font

void TdxSpreadSheetFontHandle::Assign(const TdxSpreadSheetFontHandle& ASource) {
  Charset = ASource.Charset;
  Color = ASource.Color;
  Name = ASource.Name;
  Pitch = ASource.Pitch;
  Script = ASource.Script;
  Size = ASource.Size;
  Style = ASource.Style;
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFontHandle::Clone() const {
  auto* result = new TdxSpreadSheetFontHandle();
  result->Assign(*this);
  return result;
}

void TdxSpreadSheetFontHandle::CalculateHash() {
  FKey = TdxHashBuilder()
             .AddText(Name)
             .AddValue(Charset)
             .AddValue(Color)
             .AddValue(Size)
             .AddValue(Pitch)
             .AddValue(dxFontStylesToByte(Style))
             .AddValue(Script)
             .Value();
}

// Font names are compared without regard to case, so "Arial" and "ARIAL" count as the same name;
// the other fields must match exactly.
bool TdxSpreadSheetFontHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetFontHandle*>(AItem);
  return other != nullptr && Charset == other->Charset && Color == other->Color && Size == other->Size &&
         Pitch == other->Pitch && Style == other->Style && Script == other->Script &&
         platform::text::SameText(Name, other->Name);
}

void TdxSpreadSheetFontHandle::LoadFromStream(TcxReader& AReader) {
  Charset = AReader.ReadByte();
  Color = AReader.ReadInteger();
  Size = AReader.ReadInteger();
  Name = AReader.ReadWideString();
  Pitch = ReadEnum(AReader, TFontPitch::fpFixed);
  Style = dxByteToFontStyles(AReader.ReadByte());
  // Set before the version test, because the handle may be a clone that carries another script. A
  // version 9 stream leaves fsNone, while version 10 reads the byte.
  Script = TdxSpreadSheetFontScript::fsNone;
  if (AReader.Version() > 9) Script = ReadEnum(AReader, TdxSpreadSheetFontScript::fsSubscript);
}

void TdxSpreadSheetFontHandle::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteByte(Charset);
  AWriter.WriteInteger(Color);
  AWriter.WriteInteger(Size);
  AWriter.WriteWideString(Name);
  AWriter.WriteByte(static_cast<uint8_t>(Pitch));
  AWriter.WriteByte(dxFontStylesToByte(Style));
  // Streams of version 9 and older have no script byte (the writer writes version 13).
  if (AWriter.Version() > 9) AWriter.WriteByte(static_cast<uint8_t>(Script));
}

// Format

TdxSpreadSheetFormatHandle::TdxSpreadSheetFormatHandle(const String& AFormatCode, int32_t AFormatCodeID)
    : FFormatCode(AFormatCode), FFormatCodeID(AFormatCodeID) {}

void TdxSpreadSheetFormatHandle::Assign(const TdxSpreadSheetFormatHandle& ASource) {
  FFormatCode = ASource.FFormatCode;
  FFormatCodeID = ASource.FFormatCodeID;
  // The parsed formatter belongs to the old code. Dropping it makes Formatter() parse the new code
  // on its next use.
  FFormatter.reset();
}

TdxSpreadSheetFormatHandle* TdxSpreadSheetFormatHandle::Clone() const {
  return new TdxSpreadSheetFormatHandle(FFormatCode, FFormatCodeID);
}

// The id is left out of the key but is compared in DoIsEqual. The code 0.00 with id 2 and with id
// -1 thus share a key and still remain two entries.
void TdxSpreadSheetFormatHandle::CalculateHash() { FKey = TdxHashBuilder().AddText(FFormatCode).Value(); }

bool TdxSpreadSheetFormatHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetFormatHandle*>(AItem);
  return other != nullptr && FFormatCodeID == other->FFormatCodeID && FFormatCode == other->FFormatCode;
}

void TdxSpreadSheetFormatHandle::LoadFromStream(TcxReader& AReader) {
  FFormatCode = AReader.ReadWideString();
  FFormatCodeID = AReader.ReadInteger();
  FFormatter.reset();
}

void TdxSpreadSheetFormatHandle::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteWideString(FFormatCode);
  AWriter.WriteInteger(FFormatCodeID);
}

// Cell style

TdxSpreadSheetCellStyleHandle::~TdxSpreadSheetCellStyleHandle() {
  // Null makes the setter give back the reference this style holds on the component.
  SetBorders(nullptr);
  SetBrush(nullptr);
  SetDataFormat(nullptr);
  SetFont(nullptr);
}

// Keeps the indent within 0 to 250: -5 is stored as 0 and 300 as 250.
void TdxSpreadSheetCellStyleHandle::SetAlignHorzIndent(int32_t AValue) {
  FAlignHorzIndent = std::clamp(AValue, 0, 250);
}

// Components are shared and not copied; going through the setters keeps their reference counts
// right. FIsDefault is left out, so a clone of the default style is an ordinary style.
void TdxSpreadSheetCellStyleHandle::Assign(const TdxSpreadSheetCellStyleHandle& ASource) {
  FAlignHorz = ASource.FAlignHorz;
  SetAlignHorzIndent(ASource.FAlignHorzIndent);
  FAlignVert = ASource.FAlignVert;
  FStates = ASource.FStates;
  FRotation = ASource.FRotation;
  SetFont(ASource.FFont);
  SetDataFormat(ASource.FDataFormat);
  SetBrush(ASource.FBrush);
  SetBorders(ASource.FBorders);
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyleHandle::Clone() const {
  auto* result = new TdxSpreadSheetCellStyleHandle();
  result->Assign(*this);
  return result;
}

void TdxSpreadSheetCellStyleHandle::CalculateHash() {
  TdxHashBuilder hash;
  hash.AddValue(FAlignHorz).AddValue(FAlignHorzIndent).AddValue(FAlignVert);
  // Hashes the component pointers and not their contents. This relies on the components being
  // interned in the same caches: with equal fonts at two addresses, equal styles would get
  // different keys.
  hash.AddValue(FFont).AddValue(FDataFormat).AddValue(FBrush).AddValue(FBorders);
  hash.AddValue(FRotation);
  for (uint8_t i = 0; i <= static_cast<uint8_t>(TdxSpreadSheetCellState::csQuotePrefix); ++i) {
    const uint8_t bit = FStates.Contains(static_cast<TdxSpreadSheetCellState>(i)) ? 1 : 0;
    hash.AddValue(bit);
  }
  FKey = hash.Value();
}

bool TdxSpreadSheetCellStyleHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetCellStyleHandle*>(AItem);
  if (other == nullptr) return false;
  // Identical pointers, two nulls included, settle the matter at once. Otherwise the contents are
  // compared, so styles with components from different caches can still be equal.
  auto same = [](const TdxHashTableItem* A, const TdxHashTableItem* B) {
    return A == B || (A != nullptr && A->IsEqual(B));
  };
  return FAlignHorz == other->FAlignHorz && FAlignHorzIndent == other->FAlignHorzIndent &&
         FAlignVert == other->FAlignVert && FRotation == other->FRotation && FStates == other->FStates &&
         same(FFont, other->FFont) && same(FDataFormat, other->FDataFormat) && same(FBrush, other->FBrush) &&
         same(FBorders, other->FBorders);
}

// Reads just the style's own fields; CreateStyleFromStream has read and attached the components
// before this. The order has to match SaveToStream.
void TdxSpreadSheetCellStyleHandle::LoadFromStream(TcxReader& AReader) {
  FAlignHorz = ReadEnum(AReader, TdxSpreadSheetDataAlignHorz::ssahDistributed);
  FAlignVert = ReadEnum(AReader, TdxSpreadSheetDataAlignVert::ssavDistributed);
  // Clamped like the setter: an indent from a file is outside input and feeds layout arithmetic.
  SetAlignHorzIndent(AReader.ReadInteger());
  FRotation = AReader.ReadInteger();
  FStates = dxByteToCellStates(AReader.ReadByte());
}

void TdxSpreadSheetCellStyleHandle::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteByte(static_cast<uint8_t>(FAlignHorz));
  AWriter.WriteByte(static_cast<uint8_t>(FAlignVert));
  AWriter.WriteInteger(FAlignHorzIndent);
  AWriter.WriteInteger(FRotation);
  AWriter.WriteByte(dxCellStatesToByte(FStates));
}

// Component caches

TdxSpreadSheetBorders::TdxSpreadSheetBorders(TdxSpreadSheetCellStyles* AStyles) : FStyles(AStyles) {
  // The counted reference keeps the default entry cached even when no style uses it.
  FDefaultBorders.Reset(AddBorders(new TdxSpreadSheetBordersHandle()));
}

TdxSpreadSheetBorders::~TdxSpreadSheetBorders() {
  // The cache's own reference has to go before Clear empties the table, while the handle it points
  // to still exists.
  FDefaultBorders.Reset();
  Clear();
}

// Takes ownership of AHandle. The key must be computed first, because the table looks for an equal
// entry by it. If there is one, that entry is returned and AHandle must not be used again.
TdxSpreadSheetBordersHandle* TdxSpreadSheetBorders::AddBorders(TdxSpreadSheetBordersHandle* AHandle) {
  AHandle->CalculateHash();
  return static_cast<TdxSpreadSheetBordersHandle*>(Add(AHandle));
}

// Brings a handle from another cache into this one by copying its values; the source is left
// alone. Null passes through as null.
TdxSpreadSheetBordersHandle* TdxSpreadSheetBorders::AddClone(const TdxSpreadSheetBordersHandle* AHandle) {
  if (AHandle == nullptr) return nullptr;
  TdxSpreadSheetBordersHandle* handle = CreateBorders();
  handle->Assign(*AHandle);
  return AddBorders(handle);
}

TdxSpreadSheetBordersHandle* TdxSpreadSheetBorders::CreateBorders() const { return FDefaultBorders->Clone(); }

TdxSpreadSheetBordersHandle* TdxSpreadSheetBorders::CreateFromStream(TcxReader& AReader) {
  // The unique_ptr frees the handle if reading throws. Ownership moves to the cache once the
  // fields are loaded, since the key is computed from them.
  std::unique_ptr<TdxSpreadSheetBordersHandle> handle(CreateBorders());
  handle->LoadFromStream(AReader);
  return AddBorders(handle.release());
}

TdxSpreadSheetBrushes::TdxSpreadSheetBrushes(TdxSpreadSheetCellStyles* AStyles) : FStyles(AStyles) {
  FDefaultBrush.Reset(AddBrush(new TdxSpreadSheetBrushHandle()));
}

TdxSpreadSheetBrushes::~TdxSpreadSheetBrushes() {
  FDefaultBrush.Reset();
  Clear();
}

// Same contract as AddBorders: the argument is given away, and the returned handle is the one to
// keep.
TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushes::AddBrush(TdxSpreadSheetBrushHandle* AHandle) {
  AHandle->CalculateHash();
  return static_cast<TdxSpreadSheetBrushHandle*>(Add(AHandle));
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushes::AddClone(const TdxSpreadSheetBrushHandle* AHandle) {
  if (AHandle == nullptr) return nullptr;
  TdxSpreadSheetBrushHandle* handle = CreateBrush();
  handle->Assign(*AHandle);
  return AddBrush(handle);
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushes::CreateBrush() const { return FDefaultBrush->Clone(); }

TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushes::CreateFromStream(TcxReader& AReader) {
  std::unique_ptr<TdxSpreadSheetBrushHandle> handle(CreateBrush());
  handle->LoadFromStream(AReader);
  return AddBrush(handle.release());
}

TdxSpreadSheetFonts::TdxSpreadSheetFonts(TdxSpreadSheetCellStyles* AStyles) : FStyles(AStyles) {
  auto* font = new TdxSpreadSheetFontHandle();
  // Default font of the workbook, with its size in points. The values are set before AddFont
  // because the key depends on them.
  font->Name = u"Calibri";
  font->Size = 11;
  font->Charset = DEFAULT_CHARSET;
  FDefaultFont.Reset(AddFont(font));
}

TdxSpreadSheetFonts::~TdxSpreadSheetFonts() {
  FDefaultFont.Reset();
  Clear();
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFonts::AddFont(TdxSpreadSheetFontHandle* AHandle) {
  AHandle->CalculateHash();
  return static_cast<TdxSpreadSheetFontHandle*>(Add(AHandle));
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFonts::AddClone(const TdxSpreadSheetFontHandle* AHandle) {
  if (AHandle == nullptr) return nullptr;
  TdxSpreadSheetFontHandle* handle = CreateFont();
  handle->Assign(*AHandle);
  return AddFont(handle);
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFonts::CreateFont() const {
  TdxSpreadSheetFontHandle* handle = FDefaultFont->Clone();
  // Set again here, so a created font starts with DEFAULT_CHARSET whatever charset the default
  // font's handle has.
  handle->Charset = DEFAULT_CHARSET;
  return handle;
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFonts::CreateFromStream(TcxReader& AReader) {
  std::unique_ptr<TdxSpreadSheetFontHandle> handle(CreateFont());
  handle->LoadFromStream(AReader);
  return AddFont(handle.release());
}

// Predefined formats

TdxSpreadSheetPredefinedFormats::~TdxSpreadSheetPredefinedFormats() = default;

// The stored handle holds a reference, which keeps a built-in format cached even if no cell uses
// it.
void TdxSpreadSheetPredefinedFormats::Add(TdxSpreadSheetFormatHandle* AHandle) {
  FItems.emplace_back(AHandle);
}

// Linear search that gives null for an id with no entry, such as 30. The returned pointer is
// borrowed.
TdxSpreadSheetFormatHandle* TdxSpreadSheetPredefinedFormats::GetFormatHandleByID(int32_t AID) const {
  for (const auto& handle : FItems)
    if (handle->FormatCodeID() == AID) return handle.Get();
  return nullptr;
}

// Exact text match in which the first entry wins; -1 means the code is not built in. Lower-case
// "general" is not found, since the table holds GENERAL.
int32_t TdxSpreadSheetPredefinedFormats::GetIDByFormatCode(const String& AFormatCode) const {
  for (const auto& handle : FItems)
    if (handle->FormatCode() == AFormatCode) return handle->FormatCodeID();
  return -1;
}

// Compares addresses and not contents: an equal code interned under another id is not a built-in
// format.
bool TdxSpreadSheetPredefinedFormats::Contains(const TdxSpreadSheetFormatHandle* AHandle) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& AItem) { return AItem.Get() == AHandle; });
}

// Builds the currency codes from the locale, so the same id can give different codes on different
// machines. Ids 5 to 8 are the plain forms and 41 to 44 the accounting forms; other ids give an
// empty string.
String dxSpreadSheetBuiltInCurrencyFormatCode(int32_t AFormatCodeID) {
  using Helper = TdxSpreadSheetCurrencyFormatHelper;
  const platform::FormatSettings& locale = platform::FormatSettings::Default();
  const bool accounting = AFormatCodeID >= 41 && AFormatCodeID <= 44;
  if (!accounting && (AFormatCodeID < 5 || AFormatCodeID > 8)) return String();
  String symbol = locale.CurrencyString;
  const bool showSymbol = !(AFormatCodeID == 41 || AFormatCodeID == 43);
  if (!showSymbol) {
    // For a symbol that follows the number, the underscore reserves its width, so figures line up
    // with those that show it. An underscore covers just one character, so longer symbols are
    // dropped.
    if (symbol.size() == 1 && Helper::IsCurrencySymbolFollowsValue(locale.NegCurrFormat))
      symbol = u"_" + symbol;  // a blank as wide as the symbol
    else
      symbol.clear();
  }
  const bool quoted = showSymbol;
  // Ids 5, 6, 41 and 42 have no decimals; 7, 8, 43 and 44 have two. In the accounting patterns the
  // asterisk repeats the blank after it to fill the cell's width.
  const String pattern = accounting ? String(AFormatCodeID <= 42 ? u"* #,##0" : u"* #,##0.00")
                                    : String(AFormatCodeID <= 6 ? u"#,##0" : u"#,##0.00");
  const String p = Helper::GetPositiveFormat(symbol, pattern, quoted, locale.CurrencyFormat);
  const String n = Helper::GetNegativeFormat(symbol, pattern, quoted, locale.NegCurrFormat);
  if (!accounting) {
    const bool red = AFormatCodeID == 6 || AFormatCodeID == 8;
    // The _) leaves the width of a closing bracket, so positive numbers line up with bracketed
    // negative ones. For ids 6 and 8, [Red] stands before the negative section.
    return p + u"_);" + (red ? u"[Red]" : u"") + n;
  }
  const String z1 = u"* \"-\"";
  // Zero shows as a dash. Ids 43 and 44 add two question marks, which hold the space of two
  // decimals and keep the dash in line with the other figures.
  const String zeroPattern = AFormatCodeID <= 42 ? z1 : z1 + u"?\?";
  const String z = Helper::GetPositiveFormat(symbol, zeroPattern, quoted, locale.CurrencyFormat);
  // Four sections in the order a format code requires: positive, negative, zero, text.
  return u"_(" + p + u"_);_(" + n + u";_(" + z + u"_);_(@_)";
}

// Formats

TdxSpreadSheetFormats::TdxSpreadSheetFormats(TdxSpreadSheetCellStyles* AStyles)
    : FPredefinedFormats(std::make_unique<TdxSpreadSheetPredefinedFormats>()), FStyles(AStyles) {
  // Must run before the next line, which takes the first entry, GENERAL, as the default format.
  CreatePredefinedFormats();
  FDefaultFormat.Reset(FPredefinedFormats->Items(0));
}

TdxSpreadSheetFormats::~TdxSpreadSheetFormats() {
  FDefaultFormat.Reset();
  FPredefinedFormats.reset();
  Clear();
}

void TdxSpreadSheetFormats::CreatePredefinedFormats() {
  // Built-in formats live in the same table as custom ones; the list just holds references to
  // them. Ids with no entry, such as 23 to 36, make SetFormatCodeID throw.
  auto add = [&](int32_t AID, const String& ACode) { FPredefinedFormats->Add(AddFormat(ACode, AID)); };
  add(0, u"GENERAL");
  add(1, u"0");
  add(2, u"0.00");
  add(3, u"#,##0");
  add(4, u"#,##0.00");
  for (int32_t id : {5, 6, 7, 8, 41, 42, 43, 44}) add(id, dxSpreadSheetBuiltInCurrencyFormatCode(id));
  add(9, u"0%");
  add(10, u"0.00%");
  add(11, u"0.00E+00");
  add(12, u"# ?/?");
  add(13, u"# ?\?/?\?");
  add(14, u"m/d/yy");
  add(15, u"d-mmm-yy");
  add(16, u"d-mmm");
  add(17, u"mmm-yy");
  add(18, u"h:mm AM/PM");
  add(19, u"h:mm:ss AM/PM");
  add(20, u"h:mm");
  add(21, u"h:mm:ss");
  add(22, u"m/d/yy h:mm");
  add(37, u"#,##0_);(#,##0)");
  add(38, u"#,##0_);[Red](#,##0)");
  add(39, u"#,##0.00_);(#,##0.00)");
  add(40, u"#,##0.00_);[Red](#,##0.00)");
  add(45, u"mm:ss");
  add(46, u"[h]:mm:ss");
  add(47, u"mm:ss.0");
  add(48, u"##0.0E+0");
  add(49, u"@");
}

// The returned entry matches both code and id, so a code added with -1 does not merge with the
// built-in entry of the same code. SetFormatCode looks up the built-in one first for that reason.
TdxSpreadSheetFormatHandle* TdxSpreadSheetFormats::AddFormat(const String& AFormatCode,
                                                             int32_t AFormatCodeID) {
  auto* handle = new TdxSpreadSheetFormatHandle(AFormatCode, AFormatCodeID);
  handle->CalculateHash();
  return static_cast<TdxSpreadSheetFormatHandle*>(Add(handle));
}

TdxSpreadSheetFormatHandle* TdxSpreadSheetFormats::AddClone(const TdxSpreadSheetFormatHandle* AFormat) {
  if (AFormat == nullptr) return nullptr;
  return AddFormat(AFormat->FormatCode(), AFormat->FormatCodeID());
}

// Reads the fields itself and not through LoadFromStream, so the order here, code and then id,
// also has to match SaveToStream.
TdxSpreadSheetFormatHandle* TdxSpreadSheetFormats::CreateFromStream(TcxReader& AReader) {
  String code = AReader.ReadWideString();
  const int32_t id = AReader.ReadInteger();
  return AddFormat(code, id);
}

// One of three things makes a format custom: a negative id, a localized code, or a handle that is
// not one of this cache's own built-in objects. A built-in handle of another workbook therefore
// counts as custom.
bool TdxSpreadSheetFormats::IsCustom(const TdxSpreadSheetFormatHandle* AFormat) const {
  return AFormat->FormatCodeID() < 0 || AFormat->IsLocalized() || !FPredefinedFormats->Contains(AFormat);
}

// Cell styles

TdxSpreadSheetCellStyles::TdxSpreadSheetCellStyles() {
  // CreateStyle falls back on the default components, so the four caches must exist before the
  // default style is built.
  FFonts = std::make_unique<TdxSpreadSheetFonts>(this);
  FBrushes = std::make_unique<TdxSpreadSheetBrushes>(this);
  FFormats = std::make_unique<TdxSpreadSheetFormats>(this);
  FBorders = std::make_unique<TdxSpreadSheetBorders>(this);
  TdxSpreadSheetCellStyleHandle* style = CreateStyle();
  style->FIsDefault = true;
  style->CalculateHash();
  Adopt(style);
  FDefaultStyle.Reset(style);
}

TdxSpreadSheetCellStyles::~TdxSpreadSheetCellStyles() {
  // Styles go first. Their destructor gives back references to components, so the component caches
  // must still be alive then.
  FDefaultStyle.Reset();
  Clear();
  FBorders.reset();
  FBrushes.reset();
  FFormats.reset();
  FFonts.reset();
}

// A null argument stands for the default component. The new style is not interned, and the caller
// owns it until it is passed to AddStyle.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyles::CreateStyle(TdxSpreadSheetFontHandle* AFont,
                                                                     TdxSpreadSheetFormatHandle* AFormat,
                                                                     TdxSpreadSheetBordersHandle* ABorders,
                                                                     TdxSpreadSheetBrushHandle* ABrush) {
  auto* style = new TdxSpreadSheetCellStyleHandle();
  style->SetFont(AFont != nullptr ? AFont : FFonts->DefaultFont());
  style->SetDataFormat(AFormat != nullptr ? AFormat : FFormats->DefaultFormat());
  style->SetBorders(ABorders != nullptr ? ABorders : FBorders->DefaultBorders());
  style->SetBrush(ABrush != nullptr ? ABrush : FBrushes->DefaultBrush());
  return style;
}

// Takes ownership of AStyle, which may be deleted here. A style equal to the default gives back
// the default handle itself, so a cell edited back to default formatting reports IsDefault()
// again. Comparing keys first spares most full comparisons.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyles::AddStyle(TdxSpreadSheetCellStyleHandle* AStyle) {
  AStyle->CalculateHash();
  if (FDefaultStyle && AStyle != FDefaultStyle.Get() && AStyle->Key() == FDefaultStyle->Key() &&
      FDefaultStyle->IsEqual(AStyle)) {
    delete AStyle;
    return FDefaultStyle.Get();
  }
  return static_cast<TdxSpreadSheetCellStyleHandle*>(Add(AStyle));
}

// Copies a style from another workbook. Interning the components here first gives the new style
// pointers into this workbook's caches, on which its hash depends; reusing the source's pointers
// would tie the two workbooks together.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyles::AddClone(
    const TdxSpreadSheetCellStyleHandle* AStyle) {
  if (AStyle == nullptr) return nullptr;
  TdxSpreadSheetFontHandle* font = FFonts->AddClone(AStyle->Font());
  TdxSpreadSheetBrushHandle* brush = FBrushes->AddClone(AStyle->Brush());
  TdxSpreadSheetBordersHandle* borders = FBorders->AddClone(AStyle->Borders());
  TdxSpreadSheetFormatHandle* format = FFormats->AddClone(AStyle->DataFormat());
  TdxSpreadSheetCellStyleHandle* style = CreateStyle(font, format, borders, brush);
  style->FAlignHorz = AStyle->FAlignHorz;
  style->SetAlignHorzIndent(AStyle->FAlignHorzIndent);
  style->FAlignVert = AStyle->FAlignVert;
  style->FStates = AStyle->FStates;
  style->FRotation = AStyle->FRotation;
  return AddStyle(style);
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyles::CreateStyleFromStream(TcxReader& AReader) {
  // Each component is interned as soon as it is read; a failure further on leaves only
  // unreferenced entries that the caches drop with the workbook.
  TdxSpreadSheetFontHandle* font = FFonts->CreateFromStream(AReader);
  TdxSpreadSheetBrushHandle* brush = FBrushes->CreateFromStream(AReader);
  TdxSpreadSheetBordersHandle* borders = FBorders->CreateFromStream(AReader);
  TdxSpreadSheetFormatHandle* format = FFormats->CreateFromStream(AReader);
  // Owned here in case loading throws; the destructor then gives back the component references.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> style(CreateStyle(font, format, borders, brush));
  style->LoadFromStream(AReader);
  return AddStyle(style.release());
}

// The components are written in full ahead of the style's own fields, in the order
// CreateStyleFromStream reads them. All four must be non-null.
void TdxSpreadSheetCellStyles::SaveStyleToStream(const TdxSpreadSheetCellStyleHandle& AStyle,
                                                 TcxWriter& AWriter) {
  AStyle.Font()->SaveToStream(AWriter);
  AStyle.Brush()->SaveToStream(AWriter);
  AStyle.Borders()->SaveToStream(AWriter);
  AStyle.DataFormat()->SaveToStream(AWriter);
  AStyle.SaveToStream(AWriter);
}

// Reacts when the default style's own handle is removed. FDefaultStyle is null afterwards, a case
// that AddStyle checks for.
void TdxSpreadSheetCellStyles::DoItemRemoved(TdxHashTableItem* AItem) {
  if (AItem == FDefaultStyle.Get()) {
    DecCount();
    (void)FDefaultStyle.Detach();  // it is being freed: its last reference is gone already
  }
}

// Value facades

void TdxSpreadSheetCustomFont::ChangeFont(const String& AName, TFontCharset ACharset,
                                          const TFontStyles& AStyle, TFontPitch APitch, int32_t ASize,
                                          TColor AColor) {
  // The font setters end here with a full set of values. An unchanged set returns before
  // SetHandle, so no notification follows.
  const TdxSpreadSheetFontHandle* current = GetHandle();
  if (current->Name == AName && current->Charset == ACharset && current->Style == AStyle &&
      current->Pitch == APitch && current->Size == ASize && current->Color == AColor)
    return;
  // Starting from a clone keeps Script, which is not among the parameters: recolouring a subscript
  // font leaves it subscript.
  TdxSpreadSheetFontHandle* clone = current->Clone();
  clone->Name = AName;
  clone->Charset = ACharset;
  clone->Style = AStyle;
  clone->Pitch = APitch;
  clone->Size = ASize;
  clone->Color = AColor;
  // SetHandle must come last. AName and AStyle may refer into the current handle, which can be
  // freed once it is replaced.
  SetHandle(FFonts->AddFont(clone));
}

void TdxSpreadSheetCustomFont::SetCharset(TFontCharset AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(h->Name, AValue, h->Style, h->Pitch, h->Size, h->Color);
}
void TdxSpreadSheetCustomFont::SetColor(TColor AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(h->Name, h->Charset, h->Style, h->Pitch, h->Size, AValue);
}
void TdxSpreadSheetCustomFont::SetName(const String& AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(AValue, h->Charset, h->Style, h->Pitch, h->Size, h->Color);
}
void TdxSpreadSheetCustomFont::SetPitch(TFontPitch AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(h->Name, h->Charset, h->Style, AValue, h->Size, h->Color);
}
void TdxSpreadSheetCustomFont::SetSize(int32_t AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(h->Name, h->Charset, h->Style, h->Pitch, AValue, h->Color);
}
void TdxSpreadSheetCustomFont::SetStyle(const TFontStyles& AValue) {
  const TdxSpreadSheetFontHandle* h = GetHandle();
  ChangeFont(h->Name, h->Charset, AValue, h->Pitch, h->Size, h->Color);
}

// Points at 96 pixels per inch; the height in pixels is negative, as a character height.
int32_t TdxSpreadSheetCustomFont::Height() const { return -platform::MulDiv(Size(), 96, 72); }
// Inverse of Height(): -16 gives 16 * 72 / 96 = 12 points, and 12 points give -16 again.
void TdxSpreadSheetCustomFont::SetHeight(int32_t AValue) { SetSize(-platform::MulDiv(AValue, 72, 96)); }

void TdxSpreadSheetCustomFont::Assign(const TdxSpreadSheetCustomFont& AFont) {
  const TdxSpreadSheetFontHandle* h = AFont.GetHandle();
  ChangeFont(h->Name, h->Charset, h->Style, h->Pitch, h->Size, h->Color);
}

TdxSpreadSheetFont::TdxSpreadSheetFont(TdxSpreadSheetFonts* AFonts) : TdxSpreadSheetCustomFont(AFonts) {
  ReplaceSharedHandle(FHandle, AFonts->DefaultFont());
}

TdxSpreadSheetFont::~TdxSpreadSheetFont() {
  ReplaceSharedHandle(FHandle, static_cast<TdxSpreadSheetFontHandle*>(nullptr));
}

// Null is ignored, so the font keeps a handle to read from. Changed() follows just when the handle
// was really replaced.
void TdxSpreadSheetFont::SetHandle(TdxSpreadSheetFontHandle* AValue) {
  if (AValue == nullptr) return;
  if (ReplaceSharedHandle(FHandle, AValue)) Changed();
}

void TdxSpreadSheetCustomBrush::ChangeBrush(TdxSpreadSheetCellFillStyle AStyle, TColor ABackgroundColor,
                                            TColor AForegroundColor) {
  // Same steps as ChangeFont. The virtual SetHandle decides where the result goes, for example
  // through a cell style's bracket.
  const TdxSpreadSheetBrushHandle* current = GetHandle();
  if (current->Style == AStyle && current->BackgroundColor == ABackgroundColor &&
      current->ForegroundColor == AForegroundColor)
    return;
  TdxSpreadSheetBrushHandle* clone = current->Clone();
  clone->Style = AStyle;
  clone->BackgroundColor = ABackgroundColor;
  clone->ForegroundColor = AForegroundColor;
  SetHandle(FBrushes->AddBrush(clone));
}

void TdxSpreadSheetCustomBrush::SetBackgroundColor(TColor AValue) {
  ChangeBrush(Style(), AValue, ForegroundColor());
}
void TdxSpreadSheetCustomBrush::SetForegroundColor(TColor AValue) {
  ChangeBrush(Style(), BackgroundColor(), AValue);
}
void TdxSpreadSheetCustomBrush::SetStyle(TdxSpreadSheetCellFillStyle AValue) {
  ChangeBrush(AValue, BackgroundColor(), ForegroundColor());
}
void TdxSpreadSheetCustomBrush::Assign(const TdxSpreadSheetCustomBrush& ABrush) {
  ChangeBrush(ABrush.Style(), ABrush.BackgroundColor(), ABrush.ForegroundColor());
}

void TdxSpreadSheetCustomDataFormat::SetFormatCode(const String& AValue) {
  if (AValue == FormatCode()) return;
  // A built-in code is switched to its built-in entry, so 0.00 gets id 2. A code such as 0.000
  // matches none and is added with id -1.
  const int32_t id = FFormats->PredefinedFormats().GetIDByFormatCode(AValue);
  if (id >= 0)
    SetFormatCodeID(id);
  else
    SetHandle(FFormats->AddFormat(AValue, -1));
}

// An id with no built-in entry, such as 30, throws before anything is changed.
void TdxSpreadSheetCustomDataFormat::SetFormatCodeID(int32_t AValue) {
  if (AValue == FormatCodeID()) return;
  TdxSpreadSheetFormatHandle* handle = FFormats->PredefinedFormats().GetFormatHandleByID(AValue);
  if (handle == nullptr)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidFormatCodeID), {AValue}));
  SetHandle(handle);
}

// Goes by the code alone, so the id is looked up afresh in this object's own cache.
void TdxSpreadSheetCustomDataFormat::Assign(const TdxSpreadSheetCustomDataFormat& ADataFormat) {
  SetFormatCode(ADataFormat.FormatCode());
}

// Formatting through the parsed format

TdxSpreadSheetNumberFormat& TdxSpreadSheetFormatHandle::Formatter() {
  // Parsed on first use and then shared by the styles with this handle. Code that changes
  // FFormatCode has to reset FFormatter, as Assign and LoadFromStream do.
  if (!FFormatter) FFormatter = std::make_shared<TdxSpreadSheetNumberFormat>(FFormatCode, FFormatCodeID);
  return *FFormatter;
}

void TdxSpreadSheetFormatHandle::Format(const platform::Variant& AValue,
                                        TdxSpreadSheetCellDataType AValueType,
                                        TdxSpreadSheetNumberFormatResult& AResult,
                                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  Formatter().Format(AValue, AValueType, AResult, AFormatSettings);
}

// These queries are not const, because the first one on a handle may build the formatter.
bool TdxSpreadSheetFormatHandle::IsDateTime() { return Formatter().IsDateTime(); }
bool TdxSpreadSheetFormatHandle::IsText() { return Formatter().IsText(); }
bool TdxSpreadSheetFormatHandle::IsTime() { return Formatter().IsTime(); }
bool TdxSpreadSheetFormatHandle::ShowsNumbersAsNumbers() { return Formatter().ShowsNumbersAsNumbers(); }

/*
 * Holds the formatting of spreadsheet cells as small reference-counted handles for borders, fill,
 * font and number format, and a cell style that combines one of each. Handles live in hash tables
 * that compare them by content, so cells that look the same can share one object. The style cache
 * owns the four component tables, and they point back to it. Because handles are shared, a change
 * follows a fixed order: clone the current handle, alter the clone, enter it in its table, then
 * hold the handle that comes back. The facade classes at the end wrap that sequence behind
 * ordinary getters and setters.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/HashTable.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// Declared ahead because the component caches point back to this class, while it in turn owns them
// and can only be defined after them.
class TdxSpreadSheetCellStyles;
class TdxSpreadSheetNumberFormat;
struct TdxSpreadSheetNumberFormatResult;
class TdxSpreadSheetCustomFormatSettings;

// Values run from 0 (sscbsDefault) to 14 (sscbsNone). "Default" and "none" are separate values at
// opposite ends, so testing for zero does not find a side without a border. Inserting a member in
// the middle renumbers those after it.
enum class TdxSpreadSheetCellBorderStyle : uint8_t {
  sscbsDefault,
  sscbsHair,
  sscbsDotted,
  sscbsDashDotDot,
  sscbsDashDot,
  sscbsDashed,
  sscbsThin,
  sscbsMediumDashDotDot,
  sscbsSlantedDashDot,
  sscbsMediumDashDot,
  sscbsMediumDashed,
  sscbsMedium,
  sscbsThick,
  sscbsDouble,
  sscbsNone
};

// Solid is the zero value and also the style a new brush starts with. The six patterns from
// sscfsHorzStrip (6) to sscfsThickCrossHatch (11) are followed by their thin forms in the same
// order, so a thin form lies 6 higher: sscfsVertStrip is 7 and sscfsThinVertStrip is 13.
enum class TdxSpreadSheetCellFillStyle : uint8_t {
  sscfsSolid,
  sscfsGray75,
  sscfsGray50,
  sscfsGray25,
  sscfsGray12,
  sscfsGray6,
  sscfsHorzStrip,
  sscfsVertStrip,
  sscfsRevDiagonalStrip,
  sscfsDiagonalStrip,
  sscfsDiagCrossHatch,
  sscfsThickCrossHatch,
  sscfsThinHorzStrip,
  sscfsThinVertStrip,
  sscfsThinRevDiagonalStrip,
  sscfsThinDiagonalStrip,
  sscfsThinDiagCrossHatch,
  sscfsThinThickCrossHatch
};

enum class TdxSpreadSheetDataAlignHorz : uint8_t {
  ssahGeneral,
  ssahLeft,
  ssahCenter,
  ssahRight,
  ssahFill,
  ssahJustify,
  ssahDistributed
};

enum class TdxSpreadSheetDataAlignVert : uint8_t {
  ssavTop,
  ssavCenter,
  ssavBottom,
  ssavJustify,
  ssavDistributed
};

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
// The explicit values double as bit positions in the byte form, so they must not be renumbered:
// bold with underline gives bits 0 and 2, which is 1 + 4 = 5.
enum class TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = platform::Set<TFontStyle, 8>;
using TFontCharset = uint8_t;
// The same value as the Windows GDI constant of this name. Zero would not mean "default" there, it
// selects the ANSI character set.
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

// The sides are numbered in clockwise order, which puts opposite sides exactly 2 apart.
// OppositeBorder depends on this numbering.
enum class TcxBorder : uint8_t { bLeft = 0, bTop = 1, bRight = 2, bBottom = 3 };
// The side of the neighbouring cell that shares the border of ASide.
constexpr TcxBorder OppositeBorder(TcxBorder ASide) {
  // Left (0) gives 2, right; top (1) gives 3, bottom. The remainder brings the other two back into
  // range: right is (2 + 2) % 4 = 0, left. Without it the result would be 4, which is no side.
  return static_cast<TcxBorder>((static_cast<uint8_t>(ASide) + 2) % 4);
}
// Listed in enum order, so the element at index i is the side whose value is i.
inline constexpr std::array<TcxBorder, 4> dxAllBorders{TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight,
                                                       TcxBorder::bBottom};

// A set of up to eight members stored as one byte: bit n stands for member n.
uint8_t dxFontStylesToByte(const TFontStyles& AStyles);
// Reverses dxFontStylesToByte: 5 has bits 0 and 2 set and so stands for bold and underline.
TFontStyles dxByteToFontStyles(uint8_t AValue);
uint8_t dxCellStatesToByte(const TdxSpreadSheetCellStates& AStates);
TdxSpreadSheetCellStates dxByteToCellStates(uint8_t AValue);

// Four-sided cell borders.
class TdxSpreadSheetBordersHandle : public TdxHashTableItem {
 public:
  // Neither array below has an initializer of its own, so a new handle has defined colors and
  // styles only through this constructor.
  TdxSpreadSheetBordersHandle();
  // One slot per side; the TcxBorder values 0..3 are exactly the valid indexes, here and in
  // BorderStyle.
  std::array<TColor, 4> BorderColor;
  std::array<TdxSpreadSheetCellBorderStyle, 4> BorderStyle;

  void Assign(const TdxSpreadSheetBordersHandle& ASource);
  TdxSpreadSheetBordersHandle* Clone() const;
  // Must agree with DoIsEqual: two handles that compare equal have to produce the same hash, or
  // the table would miss the existing entry and keep a duplicate. A field added to this class
  // therefore has to be considered in both methods, and in Assign and the two stream methods. The
  // same holds for the other handle classes.
  void CalculateHash() override;
  void LoadFromStream(TcxReader& AReader);
  void SaveToStream(TcxWriter& AWriter) const;

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;
};

// Cell fill.
class TdxSpreadSheetBrushHandle : public TdxHashTableItem {
 public:
  // The fields are public and writing one does not update the hash. Once a handle is in a table,
  // change a clone instead, since the original may be shared and is filed under its old content.
  TColor BackgroundColor = clDefault;
  TColor ForegroundColor = clDefault;
  TdxSpreadSheetCellFillStyle Style = TdxSpreadSheetCellFillStyle::sscfsSolid;

  void Assign(const TdxSpreadSheetBrushHandle& ASource);
  TdxSpreadSheetBrushHandle* Clone() const;
  void CalculateHash() override;
  void LoadFromStream(TcxReader& AReader);
  void SaveToStream(TcxWriter& AWriter) const;

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;
};

// Font. The drawing font of the original platform is built by the view layer from these values.
class TdxSpreadSheetFontHandle : public TdxHashTableItem {
 public:
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clDefault;
  // If names are compared without regard to ASCII case, CalculateHash has to ignore case as well.
  // Otherwise "Arial" and "ARIAL" would count as equal but be looked up under different hashes.
  String Name;
  TFontPitch Pitch = TFontPitch::fpDefault;
  TdxSpreadSheetFontScript Script = TdxSpreadSheetFontScript::fsNone;
  int32_t Size = 0;
  TFontStyles Style;

  void Assign(const TdxSpreadSheetFontHandle& ASource);
  TdxSpreadSheetFontHandle* Clone() const;
  void CalculateHash() override;
  void LoadFromStream(TcxReader& AReader);
  void SaveToStream(TcxWriter& AWriter) const;

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;
};

// ASCII-only case-insensitive comparison (font names).

// Number format: a format code and its built-in id (-1 for custom codes).
class TdxSpreadSheetFormatHandle : public TdxHashTableItem {
 public:
  // There are no separate setters for code and id, so the two are given together and stay a pair.
  TdxSpreadSheetFormatHandle(const String& AFormatCode, int32_t AFormatCodeID);

  const String& FormatCode() const { return FFormatCode; }
  int32_t FormatCodeID() const { return FFormatCodeID; }

  void Assign(const TdxSpreadSheetFormatHandle& ASource);
  TdxSpreadSheetFormatHandle* Clone() const;
  void CalculateHash() override;
  void LoadFromStream(TcxReader& AReader);
  void SaveToStream(TcxWriter& AWriter) const;

  // Formatting and classification through the parsed format (built on first use).
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxSpreadSheetNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings);
  // Not const, like the other queries that go through the parsed format, because the first call
  // may have to build and store it. They cannot be called through a const handle.
  bool IsDateTime();
  bool IsText();
  bool IsTime();
  bool ShowsNumbersAsNumbers();
  bool IsDependedFromRegionalSettings() const { return FFormatCodeID == 14; }
  // The two ranges are the ids for which dxSpreadSheetBuiltInCurrencyFormatCode supplies a code,
  // so keep both in step. Ids 8 and 41 give true; 9, 40 and the custom id -1 give false.
  bool IsLocalized() const {
    return (FFormatCodeID >= 5 && FFormatCodeID <= 8) || (FFormatCodeID >= 41 && FFormatCodeID <= 44);
  }
  // The reference points into the object held by FFormatter, so it must not be kept beyond the
  // life of this handle.
  TdxSpreadSheetNumberFormat& Formatter();

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;

 private:
  // The parsed format is derived from this text. Code that replaces the text after FFormatter has
  // been built must also drop the formatter, or formatting would go on with the old code.
  String FFormatCode;
  int32_t FFormatCodeID;
  // Owned alone; a shared_ptr only so that this header needs no definition of the formatter.
  std::shared_ptr<TdxSpreadSheetNumberFormat> FFormatter;
};

// The complete look of a cell: four shared component handles plus alignment, indent, rotation and
// states of its own. The setters change the object in place without recalculating its hash, so
// they are meant for a style that has not yet been entered in the cache.
class TdxSpreadSheetCellStyleHandle : public TdxHashTableItem {
 public:
  TdxSpreadSheetCellStyleHandle() = default;
  // The component fields are raw pointers, so destroying the members does not give their
  // references back; that has to happen here.
  ~TdxSpreadSheetCellStyleHandle() override;

  TdxSpreadSheetDataAlignHorz AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue) { FAlignHorz = AValue; }
  int32_t AlignHorzIndent() const { return FAlignHorzIndent; }
  void SetAlignHorzIndent(int32_t AValue);  // clamped to 0..250
  TdxSpreadSheetDataAlignVert AlignVert() const { return FAlignVert; }
  void SetAlignVert(TdxSpreadSheetDataAlignVert AValue) { FAlignVert = AValue; }
  TdxSpreadSheetBordersHandle* Borders() const { return FBorders; }
  // The field owns a reference, so a new handle goes in through ReplaceSharedHandle and not by
  // plain assignment, which would leave the counts of the old and new handles wrong. The same goes
  // for brush, format and font.
  void SetBorders(TdxSpreadSheetBordersHandle* AValue) { ReplaceSharedHandle(FBorders, AValue); }
  TdxSpreadSheetBrushHandle* Brush() const { return FBrush; }
  void SetBrush(TdxSpreadSheetBrushHandle* AValue) { ReplaceSharedHandle(FBrush, AValue); }
  TdxSpreadSheetFormatHandle* DataFormat() const { return FDataFormat; }
  void SetDataFormat(TdxSpreadSheetFormatHandle* AValue) { ReplaceSharedHandle(FDataFormat, AValue); }
  TdxSpreadSheetFontHandle* Font() const { return FFont; }
  void SetFont(TdxSpreadSheetFontHandle* AValue) { ReplaceSharedHandle(FFont, AValue); }
  int32_t Rotation() const { return FRotation; }
  void SetRotation(int32_t AValue) { FRotation = AValue; }
  const TdxSpreadSheetCellStates& States() const { return FStates; }
  void SetStates(const TdxSpreadSheetCellStates& AValue) { FStates = AValue; }
  // Reads a stored flag and does not compare content, so a style with the same values as the
  // default does not become the default by that. There is no public setter; the friend class
  // TdxSpreadSheetCellStyles has access to the flag.
  bool IsDefault() const { return FIsDefault; }

  void Assign(const TdxSpreadSheetCellStyleHandle& ASource);
  TdxSpreadSheetCellStyleHandle* Clone() const;
  void CalculateHash() override;
  // The part of the cell-style record after its four component records.
  void LoadFromStream(TcxReader& AReader);
  void SaveToStream(TcxWriter& AWriter) const;

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;

 private:
  friend class TdxSpreadSheetCellStyles;
  TdxSpreadSheetDataAlignHorz FAlignHorz = TdxSpreadSheetDataAlignHorz::ssahGeneral;
  int32_t FAlignHorzIndent = 0;
  // A new style aligns to the bottom, which is value 2 and not the enum's zero value, ssavTop.
  TdxSpreadSheetDataAlignVert FAlignVert = TdxSpreadSheetDataAlignVert::ssavBottom;
  TdxSpreadSheetBordersHandle* FBorders = nullptr;    // one reference
  TdxSpreadSheetBrushHandle* FBrush = nullptr;        // one reference
  TdxSpreadSheetFormatHandle* FDataFormat = nullptr;  // one reference
  TdxSpreadSheetFontHandle* FFont = nullptr;          // one reference
  int32_t FRotation = 0;
  // A new style starts out locked, so an unlocked cell needs a style whose states were changed
  // explicitly.
  TdxSpreadSheetCellStates FStates{TdxSpreadSheetCellState::csLocked};
  bool FIsDefault = false;
};

// Component caches. Each holds its default handle once.
class TdxSpreadSheetBorders : public TdxHashTable {
 public:
  explicit TdxSpreadSheetBorders(TdxSpreadSheetCellStyles* AStyles);
  ~TdxSpreadSheetBorders() override;
  TdxSpreadSheetBordersHandle* DefaultBorders() const { return FDefaultBorders.Get(); }
  TdxSpreadSheetCellStyles* Styles() const { return FStyles; }
  // Go on with the returned handle: when the table already has equal content, it need not be the
  // one passed in.
  TdxSpreadSheetBordersHandle* AddBorders(TdxSpreadSheetBordersHandle* AHandle);
  // Takes a const source and works from a copy, so a handle that is in use elsewhere can be passed
  // without being altered.
  TdxSpreadSheetBordersHandle* AddClone(const TdxSpreadSheetBordersHandle* AHandle);
  // Const, unlike the Add methods: the new handle is not entered in the table, so it can still be
  // filled in and then passed to AddBorders.
  TdxSpreadSheetBordersHandle* CreateBorders() const;
  TdxSpreadSheetBordersHandle* CreateFromStream(TcxReader& AReader);

 private:
  platform::CountedHandle<TdxSpreadSheetBordersHandle> FDefaultBorders;
  // The styles object owns this cache through a unique_ptr, so the pointer does not outlive its
  // target while the cache stays there.
  TdxSpreadSheetCellStyles* FStyles;  // not owned
};

class TdxSpreadSheetBrushes : public TdxHashTable {
 public:
  explicit TdxSpreadSheetBrushes(TdxSpreadSheetCellStyles* AStyles);
  ~TdxSpreadSheetBrushes() override;
  // The table holds its own reference to this handle, so the pointer stays usable even when no
  // style uses the default brush. A caller that stores it needs a reference of its own.
  TdxSpreadSheetBrushHandle* DefaultBrush() const { return FDefaultBrush.Get(); }
  TdxSpreadSheetCellStyles* Styles() const { return FStyles; }
  TdxSpreadSheetBrushHandle* AddBrush(TdxSpreadSheetBrushHandle* AHandle);
  TdxSpreadSheetBrushHandle* AddClone(const TdxSpreadSheetBrushHandle* AHandle);
  TdxSpreadSheetBrushHandle* CreateBrush() const;
  TdxSpreadSheetBrushHandle* CreateFromStream(TcxReader& AReader);

 private:
  platform::CountedHandle<TdxSpreadSheetBrushHandle> FDefaultBrush;
  TdxSpreadSheetCellStyles* FStyles;  // not owned
};

class TdxSpreadSheetFonts : public TdxHashTable {
 public:
  explicit TdxSpreadSheetFonts(TdxSpreadSheetCellStyles* AStyles);
  ~TdxSpreadSheetFonts() override;
  TdxSpreadSheetFontHandle* DefaultFont() const { return FDefaultFont.Get(); }
  TdxSpreadSheetCellStyles* Styles() const { return FStyles; }
  TdxSpreadSheetFontHandle* AddFont(TdxSpreadSheetFontHandle* AHandle);
  TdxSpreadSheetFontHandle* AddClone(const TdxSpreadSheetFontHandle* AHandle);
  TdxSpreadSheetFontHandle* CreateFont() const;
  TdxSpreadSheetFontHandle* CreateFromStream(TcxReader& AReader);

 private:
  platform::CountedHandle<TdxSpreadSheetFontHandle> FDefaultFont;
  TdxSpreadSheetCellStyles* FStyles;  // not owned
};

// The built-in number formats; holds one reference on each entry.
class TdxSpreadSheetPredefinedFormats {
 public:
  ~TdxSpreadSheetPredefinedFormats();
  void Add(TdxSpreadSheetFormatHandle* AHandle);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetFormatHandle* Items(int32_t AIndex) const {
    // at() checks the index. A negative one turns into a huge size_t in the cast, so -1 throws
    // std::out_of_range just as an index equal to Count() does.
    return FItems.at(static_cast<size_t>(AIndex)).Get();
  }
  // Looks up by format id, which is not a position in the list: Items takes 0..Count() - 1, while
  // ids are numbers such as 5..8 and 41..44.
  TdxSpreadSheetFormatHandle* GetFormatHandleByID(int32_t AID) const;
  int32_t GetIDByFormatCode(const String& AFormatCode) const;
  bool Contains(const TdxSpreadSheetFormatHandle* AHandle) const;

 private:
  std::vector<platform::CountedHandle<TdxSpreadSheetFormatHandle>> FItems;
};

// Besides its default, this cache keeps a list of built-in formats. The list has a reference on
// each of them, so they stay alive when no style uses them.
class TdxSpreadSheetFormats : public TdxHashTable {
 public:
  explicit TdxSpreadSheetFormats(TdxSpreadSheetCellStyles* AStyles);
  ~TdxSpreadSheetFormats() override;
  TdxSpreadSheetFormatHandle* DefaultFormat() const { return FDefaultFormat.Get(); }
  TdxSpreadSheetPredefinedFormats& PredefinedFormats() { return *FPredefinedFormats; }
  TdxSpreadSheetCellStyles* Styles() const { return FStyles; }
  TdxSpreadSheetFormatHandle* AddFormat(const String& AFormatCode, int32_t AFormatCodeID);
  TdxSpreadSheetFormatHandle* AddClone(const TdxSpreadSheetFormatHandle* AFormat);
  TdxSpreadSheetFormatHandle* CreateFromStream(TcxReader& AReader);
  bool IsCustom(const TdxSpreadSheetFormatHandle* AFormat) const;

 protected:
  // Can be overridden to supply another set of formats, but a call made while the constructor of
  // this class is running still reaches this version, not that of a derived class.
  virtual void CreatePredefinedFormats();

 private:
  // Has its own reference and does not depend on the list below, which is destroyed first because
  // members go in reverse order of declaration.
  platform::CountedHandle<TdxSpreadSheetFormatHandle> FDefaultFormat;
  std::unique_ptr<TdxSpreadSheetPredefinedFormats> FPredefinedFormats;
  TdxSpreadSheetCellStyles* FStyles;  // not owned
};

// The code of a built-in currency or accounting format (ids 5..8, 41..44) for the process
// locale's currency settings; empty for other ids.
String dxSpreadSheetBuiltInCurrencyFormatCode(int32_t AFormatCodeID);

// The workbook's cell-style cache; owns the four component caches and the default style.
class TdxSpreadSheetCellStyles : public TdxHashTable {
 public:
  TdxSpreadSheetCellStyles();
  ~TdxSpreadSheetCellStyles() override;

  TdxSpreadSheetBorders& Borders() { return *FBorders; }
  TdxSpreadSheetBrushes& Brushes() { return *FBrushes; }
  TdxSpreadSheetFonts& Fonts() { return *FFonts; }
  TdxSpreadSheetFormats& Formats() { return *FFormats; }
  TdxSpreadSheetCellStyleHandle* DefaultStyle() const { return FDefaultStyle.Get(); }
  std::vector<TColor> Palette;

  // The parameter order (font, format, borders, brush) differs from the order in the stream record
  // (font, brush, borders, format). An omitted component arrives as null.
  TdxSpreadSheetCellStyleHandle* CreateStyle(TdxSpreadSheetFontHandle* AFont = nullptr,
                                             TdxSpreadSheetFormatHandle* AFormat = nullptr,
                                             TdxSpreadSheetBordersHandle* ABorders = nullptr,
                                             TdxSpreadSheetBrushHandle* ABrush = nullptr);
  TdxSpreadSheetCellStyleHandle* AddStyle(TdxSpreadSheetCellStyleHandle* AStyle);
  TdxSpreadSheetCellStyleHandle* AddClone(const TdxSpreadSheetCellStyleHandle* AStyle);
  // Has to read the parts in exactly the order in which SaveStyleToStream writes them: font,
  // brush, borders, format, then the style's own part. The style's LoadFromStream covers only that
  // last part, so the reader must already be past the four components.
  TdxSpreadSheetCellStyleHandle* CreateStyleFromStream(TcxReader& AReader);
  // Writes the whole cell-style record (font, brush, borders, format, then the style's own part).
  static void SaveStyleToStream(const TdxSpreadSheetCellStyleHandle& AStyle, TcxWriter& AWriter);

 protected:
  // Calls made from the base class destructor no longer reach this override. Removals that depend
  // on it must be finished by the time this class's own destructor ends.
  void DoItemRemoved(TdxHashTableItem* AItem) override;

 private:
  std::unique_ptr<TdxSpreadSheetFonts> FFonts;
  std::unique_ptr<TdxSpreadSheetBrushes> FBrushes;
  std::unique_ptr<TdxSpreadSheetFormats> FFormats;
  std::unique_ptr<TdxSpreadSheetBorders> FBorders;
  // Declared after the four caches, so it is destroyed before them: the default style lets go of
  // its reference while the tables of its components still exist.
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> FDefaultStyle;
};

// Value facades: one handle shown as properties, changed by clone, change, intern.
class TdxSpreadSheetCustomFont {
 public:
  explicit TdxSpreadSheetCustomFont(TdxSpreadSheetFonts* AFonts) : FFonts(AFonts) {}
  virtual ~TdxSpreadSheetCustomFont() = default;

  // The getters use the result of GetHandle without a null check, so a derived class must have a
  // handle in place before a property is read.
  TFontCharset Charset() const { return GetHandle()->Charset; }
  void SetCharset(TFontCharset AValue);
  TColor Color() const { return GetHandle()->Color; }
  void SetColor(TColor AValue);
  // The handle stores Size but no height, so the height has to be worked out and cannot be
  // returned from a field as Size() does.
  int32_t Height() const;
  void SetHeight(int32_t AValue);
  const String& Name() const { return GetHandle()->Name; }
  void SetName(const String& AValue);
  TFontPitch Pitch() const { return GetHandle()->Pitch; }
  void SetPitch(TFontPitch AValue);
  int32_t Size() const { return GetHandle()->Size; }
  void SetSize(int32_t AValue);
  TFontStyles Style() const { return GetHandle()->Style; }
  void SetStyle(const TFontStyles& AValue);
  // Compares pointers, not values. This works because equal content is shared in the table; a
  // separate clone of the default font that was not entered there would count as different.
  bool IsDefault() const { return GetHandle() == FFonts->DefaultFont(); }

  void Assign(const TdxSpreadSheetCustomFont& AFont);
  // Sets the six properties in one call, where separate setters would each go through their own
  // round of clone, change and intern, leaving intermediate fonts on the way.
  void ChangeFont(const String& AName, TFontCharset ACharset, const TFontStyles& AStyle, TFontPitch APitch,
                  int32_t ASize, TColor AColor);

  virtual TdxSpreadSheetFontHandle* GetHandle() const = 0;
  // The point where a changed font takes effect: the derived class decides where the handle is
  // stored and how its reference is counted.
  virtual void SetHandle(TdxSpreadSheetFontHandle* AValue) = 0;

 protected:
  TdxSpreadSheetFonts* FFonts;  // not owned
};

// A font facade that stores its handle itself, as opposed to one that takes it from elsewhere.
class TdxSpreadSheetFont : public TdxSpreadSheetCustomFont {
 public:
  explicit TdxSpreadSheetFont(TdxSpreadSheetFonts* AFonts);
  ~TdxSpreadSheetFont() override;
  // A member-by-member copy would give two objects the same raw handle with only one counted
  // reference between them, so copying is ruled out.
  TdxSpreadSheetFont(const TdxSpreadSheetFont&) = delete;
  TdxSpreadSheetFont& operator=(const TdxSpreadSheetFont&) = delete;

  TdxSpreadSheetFontHandle* Handle() const { return FHandle; }
  TdxSpreadSheetFontHandle* GetHandle() const override { return FHandle; }
  void SetHandle(TdxSpreadSheetFontHandle* AValue) override;

 protected:
  // An empty hook for derived classes that need to react to a new font. Calls made during this
  // class's constructor or destructor do not reach their overrides.
  virtual void Changed() {}

 private:
  TdxSpreadSheetFontHandle* FHandle = nullptr;  // one reference
};

class TdxSpreadSheetCustomBrush {
 public:
  explicit TdxSpreadSheetCustomBrush(TdxSpreadSheetBrushes* ABrushes) : FBrushes(ABrushes) {}
  virtual ~TdxSpreadSheetCustomBrush() = default;

  TColor BackgroundColor() const { return GetHandle()->BackgroundColor; }
  void SetBackgroundColor(TColor AValue);
  TColor ForegroundColor() const { return GetHandle()->ForegroundColor; }
  void SetForegroundColor(TColor AValue);
  TdxSpreadSheetCellFillStyle Style() const { return GetHandle()->Style; }
  void SetStyle(TdxSpreadSheetCellFillStyle AValue);
  bool IsDefault() const { return GetHandle() == FBrushes->DefaultBrush(); }

  void Assign(const TdxSpreadSheetCustomBrush& ABrush);
  // Takes style, background, foreground. The two colors have the same type, so swapping them
  // compiles without an error.
  void ChangeBrush(TdxSpreadSheetCellFillStyle AStyle, TColor ABackgroundColor, TColor AForegroundColor);

  virtual TdxSpreadSheetBrushHandle* GetHandle() const = 0;
  virtual void SetHandle(TdxSpreadSheetBrushHandle* AValue) = 0;

 protected:
  TdxSpreadSheetBrushes* FBrushes;  // not owned
};

// The number format counterpart of the font and brush facades. The format handle has no setters
// for its fields, so a new code or id means moving to another handle, not editing a clone field by
// field.
class TdxSpreadSheetCustomDataFormat {
 public:
  explicit TdxSpreadSheetCustomDataFormat(TdxSpreadSheetFormats* AFormats) : FFormats(AFormats) {}
  virtual ~TdxSpreadSheetCustomDataFormat() = default;

  const String& FormatCode() const { return GetHandle()->FormatCode(); }
  void SetFormatCode(const String& AValue);
  int32_t FormatCodeID() const { return GetHandle()->FormatCodeID(); }
  // Raises EdxSpreadSheetError when no built-in format has the id.
  void SetFormatCodeID(int32_t AValue);

  void Assign(const TdxSpreadSheetCustomDataFormat& ADataFormat);

  virtual TdxSpreadSheetFormatHandle* GetHandle() const = 0;
  virtual void SetHandle(TdxSpreadSheetFormatHandle* AValue) = 0;

 protected:
  TdxSpreadSheetFormats* FFormats;  // not owned
};

/*
 * Describes where a floating object sits, how large it is and how text wraps round it, in three
 * layers. TdxFloatingObjectInfo is the plain record of values, TdxFloatingObjectFormatting joins
 * such a record with flags that tell which values were set, and TdxFloatingObjectProperties refers
 * to a formatting by its index in a cache. A read goes straight down the layers and does not look
 * at the flags. A write on the properties names a setter of the formatting and takes effect as a
 * change of index. Equal formattings are shared through the cache, so one must not be edited in
 * place. The z-order and layout code reach the properties through two narrow interfaces.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/model/formatting/FloatingObjectFormattingBase.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;
class TdxIndexChangedHistoryItemCore;

// The numbers do not match those of TdxRichEditTextWrappingType: Square is 4 here and 0 there,
// TopAndBottom is 1 here and 3 there. Convert by name, never by a cast.
enum class TdxFloatingObjectTextWrapType : uint8_t { None, TopAndBottom, Tight, Through, Square, Inline };
// Both comes first, so a zeroed record lets text use either side.
enum class TdxFloatingObjectTextWrapSide : uint8_t { Both, Left, Right, Largest };
// How text flows round a floating object, as the document API names it; behind and in front of
// the text are the model's wrap type None with its behind-document flag.
enum class TdxRichEditTextWrappingType : uint8_t {
  Square = 0,
  Tight = 1,
  Through = 2,
  TopAndBottom = 3,
  BehindText = 4,
  InFrontOfText = 5,
};
// Page is 0 and therefore the default reference. The vertical enum has the same length but differs
// at 1 and 2 (Character and Column against Line and Paragraph), so a number taken from one means
// something else in the other.
enum class TdxRichEditShapeRelativeHorizontalPosition : uint8_t {
  Page,
  Character,
  Column,
  Margin,
  LeftMargin,
  RightMargin,
  InsideMargin,
  OutsideMargin
};
enum class TdxRichEditShapeHorizontalAlignment : uint8_t { None, Left, Center, Right, Inside, Outside };
enum class TdxRichEditShapeRelativeVerticalPosition : uint8_t {
  Page,
  Line,
  Paragraph,
  Margin,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin
};
enum class TdxRichEditShapeVerticalAlignment : uint8_t { None, Top, Center, Bottom, Inside, Outside };
// The references for relative sizes, numbered apart from those for positions: Margin is 0 and Page
// is 1 here, while the position enum has Page at 0 and Margin at 3. There is no Character or
// Column, as a size can't be taken from them here.
enum class TdxFloatingObjectRelativeFromHorizontal : uint8_t {
  Margin,
  Page,
  LeftMargin,
  RightMargin,
  InsideMargin,
  OutsideMargin
};
enum class TdxFloatingObjectRelativeFromVertical : uint8_t {
  Margin,
  Page,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin
};

// A width as a share (thousandths of a percent) of a reference extent.
struct TdxFloatingObjectRelativeWidth {
  // Half of the reference extent is 50000, that is 50 percent times 1000.
  int32_t FWidth = 0;
  TdxFloatingObjectRelativeFromHorizontal FFrom = TdxFloatingObjectRelativeFromHorizontal::Margin;

  // The reference comes first in the arguments but second in the struct, so the braces below swap
  // the two. Changing the order of the members means changing this initialiser as well.
  static TdxFloatingObjectRelativeWidth Create(TdxFloatingObjectRelativeFromHorizontal AFrom,
                                               int32_t AWidth) {
    return {AWidth, AFrom};
  }
  // Gives a width of 0 taken from the margin, which equals a width explicitly set to that. The
  // value can't show whether a relative width is in use; the UseRelativeWidth flag does.
  static TdxFloatingObjectRelativeWidth CreateEmpty() { return {}; }
  // Both members count: 50000 of the margin and 50000 of the page are different values, even on a
  // page where they come to the same length.
  bool operator==(const TdxFloatingObjectRelativeWidth&) const = default;
};

// The vertical counterpart, kept as a type of its own so that the compiler rejects a width, or a
// horizontal reference, where a height is expected.
struct TdxFloatingObjectRelativeHeight {
  int32_t FHeight = 0;
  TdxFloatingObjectRelativeFromVertical FFrom = TdxFloatingObjectRelativeFromVertical::Margin;

  static TdxFloatingObjectRelativeHeight Create(TdxFloatingObjectRelativeFromVertical AFrom,
                                                int32_t AHeight) {
    return {AHeight, AFrom};
  }
  static TdxFloatingObjectRelativeHeight CreateEmpty() { return {}; }
  bool operator==(const TdxFloatingObjectRelativeHeight&) const = default;
};

// The placement value of a floating object; the default is the all-zero record.
class TdxFloatingObjectInfo : public TdxCloneable {
 public:
  // Makes a default record, not a copy of this one; the values have to be brought over with
  // CopyFrom afterwards.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxFloatingObjectInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  // Must agree with Equals: two records that compare equal have to give the same code, or a lookup
  // by hash would miss an existing item and store a duplicate.
  int32_t GetHashCode() const override;

// Each use makes a getter and a setter over the member of FValues with the same name, so a new
// field needs an entry in both places. The setter is a bare store: it raises no flag, records no
// undo step and tells nobody. The formatting class takes the addresses of these functions by
// pasting the same name, so the names and signatures have to stay in step with its own list.
#define DX_FLOATING_INFO_FIELD(Type, Name)   \
  Type Name() const { return FValues.Name; } \
  void Set##Name(Type AValue) { FValues.Name = AValue; }
  DX_FLOATING_INFO_FIELD(bool, AllowOverlap)
  DX_FLOATING_INFO_FIELD(bool, Hidden)
  DX_FLOATING_INFO_FIELD(bool, LayoutInTableCell)
  DX_FLOATING_INFO_FIELD(bool, Locked)
  DX_FLOATING_INFO_FIELD(bool, LockAspectRatio)
  DX_FLOATING_INFO_FIELD(int32_t, LeftDistance)
  DX_FLOATING_INFO_FIELD(int32_t, RightDistance)
  DX_FLOATING_INFO_FIELD(int32_t, TopDistance)
  DX_FLOATING_INFO_FIELD(int32_t, BottomDistance)
  DX_FLOATING_INFO_FIELD(int32_t, ZOrder)
  DX_FLOATING_INFO_FIELD(TSize, ActualSize)
  DX_FLOATING_INFO_FIELD(TdxFloatingObjectRelativeWidth, RelativeWidth)
  DX_FLOATING_INFO_FIELD(TdxFloatingObjectRelativeHeight, RelativeHeight)
  DX_FLOATING_INFO_FIELD(TdxFloatingObjectTextWrapType, TextWrapType)
  DX_FLOATING_INFO_FIELD(TdxFloatingObjectTextWrapSide, TextWrapSide)
  DX_FLOATING_INFO_FIELD(TdxRichEditShapeRelativeHorizontalPosition, HorizontalPositionType)
  DX_FLOATING_INFO_FIELD(TdxRichEditShapeHorizontalAlignment, HorizontalPositionAlignment)
  DX_FLOATING_INFO_FIELD(TdxRichEditShapeRelativeVerticalPosition, VerticalPositionType)
  DX_FLOATING_INFO_FIELD(TdxRichEditShapeVerticalAlignment, VerticalPositionAlignment)
  DX_FLOATING_INFO_FIELD(TPoint, Offset)
  DX_FLOATING_INFO_FIELD(TPoint, PercentOffset)
  DX_FLOATING_INFO_FIELD(bool, IsBehindDoc)
  DX_FLOATING_INFO_FIELD(bool, PseudoInline)
#undef DX_FLOATING_INFO_FIELD

 private:
  // The fields sit in one struct so that a single defaulted comparison covers them all.
  struct TValues {
    bool AllowOverlap = false;
    bool Hidden = false;
    bool LayoutInTableCell = false;
    bool Locked = false;
    bool LockAspectRatio = false;
    int32_t LeftDistance = 0;
    int32_t RightDistance = 0;
    int32_t TopDistance = 0;
    int32_t BottomDistance = 0;
    int32_t ZOrder = 0;
    TSize ActualSize;
    TdxFloatingObjectRelativeWidth RelativeWidth;
    TdxFloatingObjectRelativeHeight RelativeHeight;
    // Together with IsBehindDoc being false, this default places a new object in front of the
    // text.
    TdxFloatingObjectTextWrapType TextWrapType = TdxFloatingObjectTextWrapType::None;
    TdxFloatingObjectTextWrapSide TextWrapSide = TdxFloatingObjectTextWrapSide::Both;
    TdxRichEditShapeRelativeHorizontalPosition HorizontalPositionType =
        TdxRichEditShapeRelativeHorizontalPosition::Page;
    TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment =
        TdxRichEditShapeHorizontalAlignment::None;
    TdxRichEditShapeRelativeVerticalPosition VerticalPositionType =
        TdxRichEditShapeRelativeVerticalPosition::Page;
    TdxRichEditShapeVerticalAlignment VerticalPositionAlignment = TdxRichEditShapeVerticalAlignment::None;
    TPoint Offset;
    TPoint PercentOffset;
    bool IsBehindDoc = false;
    bool PseudoInline = false;
    // A member added above is compared without further work, provided that its type has an
    // operator== of its own.
    bool operator==(const TValues&) const = default;
  };
  TValues FValues;
};

// One flag for each field of TdxFloatingObjectInfo, 23 in all, numbered 0 to 22. The formatting
// class builds these names by putting Use before the field name, so renaming a field means
// renaming its flag. The order differs from that of the record: LockAspectRatio is its fifth field
// but has flag 17.
enum class TdxUseFloatingObjectOption : uint8_t {
  UseAllowOverlap = 0,
  UseHidden = 1,
  UseLayoutInTableCell = 2,
  UseLocked = 3,
  UseLeftDistance = 4,
  UseRightDistance = 5,
  UseTopDistance = 6,
  UseBottomDistance = 7,
  UseZOrder = 8,
  UseActualSize = 9,
  UseTextWrapType = 10,
  UseTextWrapSide = 11,
  UseHorizontalPositionType = 12,
  UseHorizontalPositionAlignment = 13,
  UseVerticalPositionType = 14,
  UseVerticalPositionAlignment = 15,
  // One flag stands for both coordinates, so a horizontal offset can't be marked as set without
  // the vertical one. The same holds for UseActualSize and UsePercentOffset.
  UseOffset = 16,
  UseLockAspectRatio = 17,
  UseIsBehindDoc = 18,
  UsePseudoInline = 19,
  UseRelativeWidth = 20,
  UseRelativeHeight = 21,
  UsePercentOffset = 22,
};

using TdxFloatingObjectOptions = TdxUseOptionSet<TdxUseFloatingObjectOption, uint32_t>;

// Names what a change touched, in a numbering separate from that of the use flags: IsBehindDoc is
// 21 here and 18 there, LeftDistance is 6 here and 4 there. This is why SetValue takes a change
// kind and an option side by side instead of deriving one from the other.
enum class TdxFloatingObjectChangeType : uint8_t {
  None = 0,
  AllowOverlap = 1,
  Hidden = 2,
  LayoutInTableCell = 3,
  Locked = 4,
  LockAspectRatio = 5,
  LeftDistance = 6,
  RightDistance = 7,
  TopDistance = 8,
  BottomDistance = 9,
  ZOrder = 10,
  ActualSize = 11,
  TextWrapType = 12,
  TextWrapSide = 13,
  HorizontalPositionType = 14,
  HorizontalPositionAlignment = 15,
  VerticalPositionType = 16,
  VerticalPositionAlignment = 17,
  Offset = 18,
  PercentOffset = 19,
  // Stands for no single field. Field kinds follow it, up to 24, so it can't serve as the upper
  // bound of a range check.
  BatchUpdate = 20,
  IsBehindDoc = 21,
  PseudoInline = 22,
  RelativeWidth = 23,
  RelativeHeight = 24,
};

// Receives the kind of change alone, without the old and new values, so two changes of the same
// field ask for the same actions however large they are.
TdxDocumentModelChangeActions CalculateFloatingObjectFormattingChangeActions(
    TdxFloatingObjectChangeType AKind);

class TdxFloatingObjectInfoCache : public TdxUniqueItemsCache<TdxFloatingObjectInfo> {
 public:
  explicit TdxFloatingObjectInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // The converter is left unnamed because the default record is all zeros, and a zero distance or
  // size is the same in any unit.
  std::unique_ptr<TdxFloatingObjectInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxFloatingObjectInfo>();
  }
};

// An info record together with the flags that say which of its values were set. Two formattings
// may hold the same values and still mean different things, because one of them has a flag raised
// that the other lacks.
class TdxFloatingObjectFormatting
    : public TdxFloatingFormattingBase<TdxFloatingObjectInfo, TdxFloatingObjectOptions> {
 public:
  using TOption = TdxUseFloatingObjectOption;
  TdxFloatingObjectFormatting(TdxCustomPieceTable* APieceTable, const TdxFloatingObjectOptions& AOptions,
                              const TdxFloatingObjectInfo* AInfo, TdxCustomDocumentModel* ADocumentModel)
      : TdxFloatingFormattingBase(APieceTable, AOptions, AInfo, ADocumentModel) {}

  // Passes this object's own info and options to the new one, along with its piece table and
  // document model. In contrast to TdxFloatingObjectInfo::Create, the result is not built from
  // defaults.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxFloatingObjectFormatting>(PieceTable(), Options(), Info(), DocumentModel());
  }
  using TdxFloatingFormattingBase::CopyFrom;

// The getter returns the value whether or not its flag is raised; ask Options() to tell a set
// value from a default. The setter hands SetValueCore the flag, the new value and the matching
// getter and setter of the record. SetZOrder(5), for example, passes UseZOrder, 5, and the
// record's ZOrder and SetZOrder. ActualSize is left out of the list because its setter also has to
// deal with the relative size.
#define DX_FLOATING_FORMATTING_FIELD(Type, Name)                           \
  Type Name() const { return Info()->Name(); }                             \
  void Set##Name(Type AValue) {                                            \
    SetValueCore(TOption::Use##Name, AValue, &TdxFloatingObjectInfo::Name, \
                 &TdxFloatingObjectInfo::Set##Name);                       \
  }
  DX_FLOATING_FORMATTING_FIELD(bool, AllowOverlap)
  DX_FLOATING_FORMATTING_FIELD(bool, Hidden)
  DX_FLOATING_FORMATTING_FIELD(bool, LayoutInTableCell)
  DX_FLOATING_FORMATTING_FIELD(bool, Locked)
  DX_FLOATING_FORMATTING_FIELD(bool, LockAspectRatio)
  DX_FLOATING_FORMATTING_FIELD(int32_t, LeftDistance)
  DX_FLOATING_FORMATTING_FIELD(int32_t, RightDistance)
  DX_FLOATING_FORMATTING_FIELD(int32_t, TopDistance)
  DX_FLOATING_FORMATTING_FIELD(int32_t, BottomDistance)
  DX_FLOATING_FORMATTING_FIELD(int32_t, ZOrder)
  DX_FLOATING_FORMATTING_FIELD(TdxFloatingObjectRelativeWidth, RelativeWidth)
  DX_FLOATING_FORMATTING_FIELD(TdxFloatingObjectRelativeHeight, RelativeHeight)
  DX_FLOATING_FORMATTING_FIELD(TdxFloatingObjectTextWrapType, TextWrapType)
  DX_FLOATING_FORMATTING_FIELD(TdxFloatingObjectTextWrapSide, TextWrapSide)
  DX_FLOATING_FORMATTING_FIELD(TdxRichEditShapeRelativeHorizontalPosition, HorizontalPositionType)
  DX_FLOATING_FORMATTING_FIELD(TdxRichEditShapeHorizontalAlignment, HorizontalPositionAlignment)
  DX_FLOATING_FORMATTING_FIELD(TdxRichEditShapeRelativeVerticalPosition, VerticalPositionType)
  DX_FLOATING_FORMATTING_FIELD(TdxRichEditShapeVerticalAlignment, VerticalPositionAlignment)
  DX_FLOATING_FORMATTING_FIELD(TPoint, Offset)
  DX_FLOATING_FORMATTING_FIELD(TPoint, PercentOffset)
  DX_FLOATING_FORMATTING_FIELD(bool, IsBehindDoc)
  DX_FLOATING_FORMATTING_FIELD(bool, PseudoInline)
#undef DX_FLOATING_FORMATTING_FIELD
  TSize ActualSize() const { return Info()->ActualSize(); }
  // An absolute size replaces a relative one.
  void SetActualSize(TSize AValue);
};

class TdxFloatingObjectFormattingCache : public TdxUniqueItemsCache<TdxFloatingObjectFormatting> {
 public:
  // Besides the unit converter this cache takes a document model and a piece table, since a
  // formatting can't be constructed without them.
  TdxFloatingObjectFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                   TdxDocumentModelUnitConverter* AUnitConverter,
                                   TdxCustomPieceTable* AMainPieceTable);
  // The reference points into the cache's own object, so it must not be kept longer than the
  // cache.
  const TdxFloatingObjectInfo& DefaultFloatingObjectInfo() const { return *FDefaultFloatingObjectInfo; }

 protected:
  // Yields no item: building a formatting takes a piece table and a document model, and this hook
  // is given neither.
  std::unique_ptr<TdxFloatingObjectFormatting> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return nullptr;
  }

 private:
  // A bare record held beside the cached formattings, so the default values can be read without
  // going through an index.
  std::unique_ptr<TdxFloatingObjectInfo> FDefaultFloatingObjectInfo;
};

// The view that the z-order manager works through.
class IdxZOrderedObject {
 public:
  virtual ~IdxZOrderedObject() = default;
  virtual bool IsBehindDoc() const = 0;
  // The setters belong to this view so that objects can be reordered by code that knows nothing
  // about formattings, indexes or undo.
  virtual void SetIsBehindDoc(bool AValue) = 0;
  virtual int32_t ZOrder() const = 0;
  virtual void SetZOrder(int32_t AValue) = 0;
};

// The placement values that the layout reads.
class IdxFloatingObjectLocation {
 public:
  virtual ~IdxFloatingObjectLocation() = default;
  virtual int32_t OffsetX() const = 0;
  virtual int32_t OffsetY() const = 0;
  // This view has no use flag for the percent offsets, so code that works through it has just the
  // value to go by.
  virtual int32_t PercentOffsetX() const = 0;
  virtual int32_t PercentOffsetY() const = 0;
  virtual TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment() const = 0;
  virtual TdxRichEditShapeVerticalAlignment VerticalPositionAlignment() const = 0;
  virtual TdxRichEditShapeRelativeHorizontalPosition HorizontalPositionType() const = 0;
  virtual TdxRichEditShapeRelativeVerticalPosition VerticalPositionType() const = 0;
  virtual TdxFloatingObjectTextWrapType TextWrapType() const = 0;
  // The stored absolute width, which is returned even when a relative width is in use. A caller
  // has to look at UseRelativeWidth as well before it relies on this number.
  virtual int32_t ActualWidth() const = 0;
  virtual int32_t ActualHeight() const = 0;
  // Needed beside RelativeWidth, because a relative width that was never set reads as 0 of the
  // margin, just like one that was set to 0.
  virtual bool UseRelativeWidth() const = 0;
  virtual bool UseRelativeHeight() const = 0;
  virtual bool LayoutInTableCell() const = 0;
  virtual TdxFloatingObjectRelativeWidth RelativeWidth() const = 0;
  virtual TdxFloatingObjectRelativeHeight RelativeHeight() const = 0;
};

// What the properties need from the object that holds them: a piece table, a history item for an
// undoable change, and a place to report changes to.
class IdxFloatingObjectPropertiesContainer {
 public:
  virtual ~IdxFloatingObjectPropertiesContainer() = default;
  virtual TdxCustomPieceTable* GetPieceTable() const = 0;
  // The caller becomes the owner of the returned item.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore>
  CreateFloatingObjectPropertiesChangedHistoryItem() = 0;
  virtual void OnFloatingObjectPropertiesChanged() = 0;
};

// The undoable placement of one floating object: an index into the document's floating-object
// formatting cache.
class TdxFloatingObjectProperties : public TdxRichEditIndexBasedObject<TdxFloatingObjectFormatting>,
                                    public IdxZOrderedObject,
                                    public IdxFloatingObjectLocation {
 public:
  using TOption = TdxUseFloatingObjectOption;
  // Keeps the pointer without owning it, so the container has to outlive this object.
  explicit TdxFloatingObjectProperties(IdxFloatingObjectPropertiesContainer* AContainer);

  IdxFloatingObjectPropertiesContainer* Container() const { return FContainer; }
  bool DisableHistory() const { return FDisableHistory; }
  // Affects this object alone, and stays in force until it is set back to false.
  void SetDisableHistory(bool AValue) { FDisableHistory = AValue; }
  TdxCustomPieceTable* PieceTable() const { return DocumentModelPart(); }

// The getter reads the formatting at the current index, so its result can differ after any setter,
// undo or redo. Setters are just declared here because they have to go through SetValue.
// Properties whose getter implements one of the two interfaces are written out below instead,
// where override lets the compiler check the signature.
#define DX_FLOATING_PROPERTY(Type, Name)      \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type AValue);
  DX_FLOATING_PROPERTY(bool, AllowOverlap)
  DX_FLOATING_PROPERTY(bool, Hidden)
  DX_FLOATING_PROPERTY(bool, Locked)
  DX_FLOATING_PROPERTY(bool, LockAspectRatio)
  DX_FLOATING_PROPERTY(int32_t, LeftDistance)
  DX_FLOATING_PROPERTY(int32_t, RightDistance)
  DX_FLOATING_PROPERTY(int32_t, TopDistance)
  DX_FLOATING_PROPERTY(int32_t, BottomDistance)
  DX_FLOATING_PROPERTY(TSize, ActualSize)
  DX_FLOATING_PROPERTY(TdxFloatingObjectTextWrapSide, TextWrapSide)
  DX_FLOATING_PROPERTY(TPoint, Offset)
  DX_FLOATING_PROPERTY(TPoint, PercentOffset)
  DX_FLOATING_PROPERTY(bool, PseudoInline)
#undef DX_FLOATING_PROPERTY
  void SetLayoutInTableCell(bool AValue);
  void SetRelativeWidth(TdxFloatingObjectRelativeWidth AValue);
  void SetRelativeHeight(TdxFloatingObjectRelativeHeight AValue);
  // Also decides what CanPutTextAtLeft and CanPutTextAtRight can answer, since they depend on the
  // kind of wrap.
  void SetTextWrapType(TdxFloatingObjectTextWrapType AValue);
  void SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition AValue);
  void SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment AValue);
  void SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition AValue);
  void SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment AValue);

  // IdxZOrderedObject: these two ignore the use flags when comparing.
  bool IsBehindDoc() const override { return Info().IsBehindDoc(); }
  // Works on the same flag that separates behind the text from in front of it when the wrap type
  // is None.
  void SetIsBehindDoc(bool AValue) override;
  int32_t ZOrder() const override { return Info().ZOrder(); }
  void SetZOrder(int32_t AValue) override;

  // IdxFloatingObjectLocation
  int32_t OffsetX() const override { return Offset().X; }
  int32_t OffsetY() const override { return Offset().Y; }
  int32_t PercentOffsetX() const override { return PercentOffset().X; }
  int32_t PercentOffsetY() const override { return PercentOffset().Y; }
  TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment() const override {
    return Info().HorizontalPositionAlignment();
  }
  TdxRichEditShapeVerticalAlignment VerticalPositionAlignment() const override {
    return Info().VerticalPositionAlignment();
  }
  TdxRichEditShapeRelativeHorizontalPosition HorizontalPositionType() const override {
    return Info().HorizontalPositionType();
  }
  TdxRichEditShapeRelativeVerticalPosition VerticalPositionType() const override {
    return Info().VerticalPositionType();
  }
  TdxFloatingObjectTextWrapType TextWrapType() const override { return Info().TextWrapType(); }
  // Takes cx of the absolute size as it is stored; nothing here works out a relative width.
  int32_t ActualWidth() const override { return ActualSize().cx; }
  int32_t ActualHeight() const override { return ActualSize().cy; }
  // Serves both the layout interface and the group of flag getters further down, which is why it
  // is absent from that group.
  bool UseRelativeWidth() const override { return UseVal(TOption::UseRelativeWidth); }
  bool UseRelativeHeight() const override { return UseVal(TOption::UseRelativeHeight); }
  bool LayoutInTableCell() const override { return Info().LayoutInTableCell(); }
  TdxFloatingObjectRelativeWidth RelativeWidth() const override { return Info().RelativeWidth(); }
  TdxFloatingObjectRelativeHeight RelativeHeight() const override { return Info().RelativeHeight(); }

  // The part setters replace one coordinate of the whole value.
  void SetActualWidth(int32_t AValue);
  void SetActualHeight(int32_t AValue);
  // With an offset of (10, 20), setting X to 15 gives (15, 20) and not (15, 0).
  void SetOffsetX(int32_t AValue);
  void SetOffsetY(int32_t AValue);
  void SetPercentOffsetX(int32_t AValue);
  void SetPercentOffsetY(int32_t AValue);

  // These tell whether a value was set on this object. The value getters do not consult them, so
  // code that merges or exports placement has to ask here first.
  bool UseAllowOverlap() const { return UseVal(TOption::UseAllowOverlap); }
  bool UseHidden() const { return UseVal(TOption::UseHidden); }
  bool UseLayoutInTableCell() const { return UseVal(TOption::UseLayoutInTableCell); }
  bool UseLocked() const { return UseVal(TOption::UseLocked); }
  bool UseLockAspectRatio() const { return UseVal(TOption::UseLockAspectRatio); }
  bool UseLeftDistance() const { return UseVal(TOption::UseLeftDistance); }
  bool UseRightDistance() const { return UseVal(TOption::UseRightDistance); }
  bool UseTopDistance() const { return UseVal(TOption::UseTopDistance); }
  bool UseBottomDistance() const { return UseVal(TOption::UseBottomDistance); }
  bool UseActualSize() const { return UseVal(TOption::UseActualSize); }
  bool UseTextWrapType() const { return UseVal(TOption::UseTextWrapType); }
  bool UseTextWrapSide() const { return UseVal(TOption::UseTextWrapSide); }
  bool UseHorizontalPositionType() const { return UseVal(TOption::UseHorizontalPositionType); }
  bool UseHorizontalPositionAlignment() const { return UseVal(TOption::UseHorizontalPositionAlignment); }
  bool UseVerticalPositionType() const { return UseVal(TOption::UseVerticalPositionType); }
  bool UseVerticalPositionAlignment() const { return UseVal(TOption::UseVerticalPositionAlignment); }
  bool UseOffset() const { return UseVal(TOption::UseOffset); }
  bool UsePercentOffset() const { return UseVal(TOption::UsePercentOffset); }
  bool UsePseudoInline() const { return UseVal(TOption::UsePseudoInline); }
  // Flags and values come from the same formatting, so a change of index replaces them together.
  // Undo therefore brings back the old value along with the fact of whether it had been set.
  bool UseVal(TOption AOption) const { return Info().Options().GetValue(AOption); }

  // Text flows beside the object only for the square, through and tight wraps.
  bool CanPutTextAtLeft() const;
  bool CanPutTextAtRight() const;
  bool PutTextAtLargestSide() const;

  // Back to the default formatting with no use flag: one undoable change.
  void Reset();
  // Takes another formatting's info and options (a copy between documents as well).
  void CopyFrom(const TdxFloatingObjectFormatting& AFormatting);
  using TdxUndoableIndexBasedObject<TdxFloatingObjectFormatting>::CopyFrom;

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  // An index has meaning just within the cache of one document. Taken to another document it would
  // pick an unrelated formatting, so a copy between documents has to carry the info and options
  // instead.
  TdxUniqueItemsCache<TdxFloatingObjectFormatting>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  // With the history disabled the index is stored directly: no item, no actions, no call.
  void ChangeIndexCore(int32_t ANewIndex, const TdxDocumentModelChangeActions& AChangeActions) override;

 private:
  // TValue is deduced from the current value, the new value and the setter's parameter, and the
  // three must agree exactly, or the call does not compile. The setter belongs to the formatting
  // and not to the record, so that the use flag is raised along with the value.
  template <typename TValue>
  void SetValue(TdxFloatingObjectChangeType AKind, TOption AOption, const TValue& ACurrent,
                const TValue& AValue, void (TdxFloatingObjectFormatting::*ASet)(TValue));

  IdxFloatingObjectPropertiesContainer* FContainer;  // not owned
  // Off by default, so changes can be undone unless a caller asks otherwise.
  bool FDisableHistory = false;
};

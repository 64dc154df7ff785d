/*
 * Describes the lines of a laid-out table, and horizontal paragraph borders, through one interface
 * that the exporter can read without knowing the concrete kind. A line is built for a row, cell or
 * anchor, gets its corners through the constructor or through setters, and is then exported with
 * ExportTo. Three families exist beside the paragraph one: shared lines of tables without cell
 * spacing, borders around single cells, and outer borders of tables with cell spacing. Nearly all
 * links are plain pointers to layout objects that must outlive the line; only the vertical cell
 * borders own their corners.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/TableBorderCorners.h"
#include "richedit/model/tables/TableGrid.h"

// Forward declarations are enough here because these types are used only through pointers and
// references. The corner class and the horizontal border info need their full headers, as one is
// deleted through unique_ptr and the other is stored by value.
class IdxDocumentLayoutExporter;
class TdxBorderInfo;
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxTableCellVerticalAnchor;
class TdxTableCellViewInfo;
class TdxTableRowViewInfoBase;
class TdxTableRowViewInfoWithCellSpacing;
class TdxTableViewInfo;

// A small flag set of border kinds stored in one byte.
struct TdxBorderTypes {
  // The bits as the classes below return them: 1 left, 2 right, 4 top, 8 bottom. A line that
  // serves the cells on both of its sides joins two bits, giving 3 for a vertical and 12 for a
  // horizontal one.
  uint8_t Value = 0;

  constexpr TdxBorderTypes() = default;
  constexpr TdxBorderTypes(uint8_t AValue) : Value(AValue) {}  // implicit, as the flags are bytes
  // Used to test for a side: 12 & 4 gives 4, while 3 & 4 gives 0. There is no conversion to bool,
  // so the result has to be compared, and with parentheses, because == binds tighter than &.
  constexpr TdxBorderTypes operator&(TdxBorderTypes AOther) const {
    return TdxBorderTypes(static_cast<uint8_t>(Value & AOther.Value));
  }
  constexpr bool operator==(const TdxBorderTypes&) const = default;
};

// One border line of a laid-out table as handed to the exporter: what it draws, on which side,
// the corners at its ends and its rectangle in layout units. Short-lived: made for one export.
class TdxTableBorderViewInfoBase {
 public:
  virtual ~TdxTableBorderViewInfoBase() = default;
  // Copying is barred, which also leaves no implicit move, so a line keeps one identity and stays
  // where it was made. Some subclasses own corners and others only point to them.
  TdxTableBorderViewInfoBase(const TdxTableBorderViewInfoBase&) = delete;
  TdxTableBorderViewInfoBase& operator=(const TdxTableBorderViewInfoBase&) = delete;

  // May be nullptr for a line that has no border, as with a horizontal segment whose info holds
  // none.
  virtual const TdxBorderInfo* Border() const = 0;
  virtual TdxBorderTypes BorderType() const = 0;
  // The left or top end, and the right or bottom end.
  virtual TdxCornerViewInfoBase* StartCorner() const = 0;
  virtual TdxCornerViewInfoBase* EndCorner() const = 0;
  // Turns the model units of border widths and spacing into layout units, the units of GetBounds.
  virtual const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const = 0;
  // Often a rectangle of zero width or height, or one shared by several borders of the same cell
  // or row. It must therefore be read together with BorderType and not taken as the painted area.
  virtual TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const = 0;

  // False for a missing corner and also for one of the none-line kind, so a true result means
  // there is a corner that can paint.
  bool HasStartCorner() const;
  bool HasEndCorner() const;
  // Hands the exporter a pointer to this object, so corners set through setters must be in place
  // before the call.
  void ExportTo(const TdxTableViewInfo* ATableViewInfo, IdxDocumentLayoutExporter& AExporter);

 protected:
  // Has to be spelled out, since declaring the copy constructor removes the implicit default one.
  TdxTableBorderViewInfoBase() = default;
};

// A horizontal paragraph border in the form the table line interface asks for, so that it can
// share code written for table lines. Everything it returns is what the constructor was given,
// except the kind and the bounds.
class TdxParagraphHorizontalBorderViewInfo : public TdxTableBorderViewInfoBase {
 public:
  TdxParagraphHorizontalBorderViewInfo(const TdxBorderInfo* ABorderInfo,
                                       const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
                                       TdxCornerViewInfoBase* ACornerAtLeft,
                                       TdxCornerViewInfoBase* ACornerAtRight)
      : FBorderInfo(ABorderInfo),
        FConverter(AConverter),
        FCornerAtLeft(ACornerAtLeft),
        FCornerAtRight(ACornerAtRight) {}
  const TdxBorderInfo* Border() const override { return FBorderInfo; }
  // Top and bottom together (4 + 8), the same kind as a line between two table rows.
  TdxBorderTypes BorderType() const override { return 12; }
  TdxCornerViewInfoBase* StartCorner() const override { return FCornerAtLeft; }
  TdxCornerViewInfoBase* EndCorner() const override { return FCornerAtRight; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override { return FConverter; }
  // No table is involved, so the argument is ignored and a default rectangle comes back. Code that
  // draws this border has to get the position from elsewhere.
  TRect GetBounds(const TdxTableViewInfo*) const override { return TRect(); }

 private:
  const TdxBorderInfo* FBorderInfo;                             // not owned
  const TdxDocumentModelUnitToLayoutUnitConverter* FConverter;  // not owned
  TdxCornerViewInfoBase* FCornerAtLeft;                         // not owned
  TdxCornerViewInfoBase* FCornerAtRight;                        // not owned
};

// A segment of the line between two rows of a table without cell spacing.
class TdxTableCellHorizontalBorderViewInfo : public TdxTableBorderViewInfoBase {
 public:
  // The border info is copied into the object, so the argument may be a temporary. The anchor,
  // converter and corners are kept as pointers and must outlive the line; the anchor must not be
  // nullptr, because GetBounds reads its position unchecked.
  TdxTableCellHorizontalBorderViewInfo(TdxTableCellVerticalAnchor* AAnchor,
                                       const TdxHorizontalCellBordersInfo& ABorderInfo,
                                       const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
                                       TdxCornerViewInfoBase* ACornerAtLeft,
                                       TdxCornerViewInfoBase* ACornerAtRight)
      : FAnchor(AAnchor),
        FBorderInfo(ABorderInfo),
        FConverter(AConverter),
        FCornerAtLeft(ACornerAtLeft),
        FCornerAtRight(ACornerAtRight) {}
  const TdxBorderInfo* Border() const override;
  // The line is the bottom border of the row above and the top border of the row below at once,
  // hence 4 + 8.
  TdxBorderTypes BorderType() const override { return 12; }
  TdxCornerViewInfoBase* StartCorner() const override { return FCornerAtLeft; }
  TdxCornerViewInfoBase* EndCorner() const override { return FCornerAtRight; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override { return FConverter; }
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override;
  const TdxHorizontalCellBordersInfo& BorderInfo() const { return FBorderInfo; }

 private:
  TdxTableCellVerticalAnchor* FAnchor;  // not owned
  TdxHorizontalCellBordersInfo FBorderInfo;
  const TdxDocumentModelUnitToLayoutUnitConverter* FConverter;  // not owned
  TdxCornerViewInfoBase* FCornerAtLeft;                         // not owned
  TdxCornerViewInfoBase* FCornerAtRight;                        // not owned
};

// The resolved line between two cells of a row without cell spacing; its corners belong to the
// anchors above and below.
class TdxTableCellVerticalBorderViewInfo : public TdxTableBorderViewInfoBase {
 public:
  // Corners are not passed in: both start as nullptr and are set later, once known. Until then
  // HasStartCorner and HasEndCorner return false.
  TdxTableCellVerticalBorderViewInfo(TdxTableRowViewInfoBase* ARow, const TdxBorderInfo* ABorder,
                                     int32_t ALayoutBorderIndex, int32_t AModelBorderIndex,
                                     const TdxDocumentModelUnitToLayoutUnitConverter* AConverter)
      : FBorder(ABorder),
        FConverter(AConverter),
        FRow(ARow),
        FLayoutBorderIndex(ALayoutBorderIndex),
        FModelBorderIndex(AModelBorderIndex) {}
  const TdxBorderInfo* Border() const override { return FBorder; }
  // The right border of one cell and the left border of the next at once, hence 1 + 2.
  TdxBorderTypes BorderType() const override { return 3; }
  TdxCornerViewInfoBase* StartCorner() const override { return FCornerAtTop; }
  TdxCornerViewInfoBase* EndCorner() const override { return FCornerAtBottom; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override { return FConverter; }
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override;

  TdxTableRowViewInfoBase* Row() const { return FRow; }
  // The index that GetBounds uses to look up the x position in the table. The model index plays no
  // part in the geometry; it is kept for callers.
  int32_t LayoutBorderIndex() const { return FLayoutBorderIndex; }
  int32_t ModelBorderIndex() const { return FModelBorderIndex; }
  TdxCornerViewInfoBase* CornerAtTop() const { return FCornerAtTop; }
  // Stores the pointer without taking ownership, so the anchor's corner must stay alive as long as
  // this line is used.
  void SetCornerAtTop(TdxCornerViewInfoBase* AValue) { FCornerAtTop = AValue; }
  TdxCornerViewInfoBase* CornerAtBottom() const { return FCornerAtBottom; }
  void SetCornerAtBottom(TdxCornerViewInfoBase* AValue) { FCornerAtBottom = AValue; }

 private:
  const TdxBorderInfo* FBorder;                                 // not owned
  const TdxDocumentModelUnitToLayoutUnitConverter* FConverter;  // not owned
  TdxTableRowViewInfoBase* FRow;                                // not owned
  int32_t FLayoutBorderIndex;
  int32_t FModelBorderIndex;
  TdxCornerViewInfoBase* FCornerAtTop = nullptr;     // not owned
  TdxCornerViewInfoBase* FCornerAtBottom = nullptr;  // not owned
};

// The borders of one cell of a row with cell spacing, drawn around the cell's own rectangle.
class TdxTableCellBorderViewInfoBase : public TdxTableBorderViewInfoBase {
 public:
  // The cell must not be nullptr: the converter, the bounds and the border are all read through
  // it.
  explicit TdxTableCellBorderViewInfoBase(TdxTableCellViewInfo* ASourceCell) : FSourceCell(ASourceCell) {}
  TdxTableCellViewInfo* SourceCell() const { return FSourceCell; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override;
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override {
    return GetBoundsCore(ATableViewInfo);
  }

 protected:
  TRect GetBoundsCore(const TdxTableViewInfo* ATableViewInfo) const;

 private:
  TdxTableCellViewInfo* FSourceCell;  // not owned
};

// Left and right cell borders own the corners at their two ends, unlike the horizontal cell
// borders, which only point to theirs. A corner lent out from here lives no longer than this
// object.
class TdxTableCellVerticalBorderViewInfoBase : public TdxTableCellBorderViewInfoBase {
 public:
  using TdxTableCellBorderViewInfoBase::TdxTableCellBorderViewInfoBase;
  TdxCornerViewInfoBase* StartCorner() const override { return FTopCorner.get(); }
  TdxCornerViewInfoBase* EndCorner() const override { return FBottomCorner.get(); }
  TdxCornerViewInfoBase* TopCorner() const { return FTopCorner.get(); }
  // Takes ownership and destroys the corner held before, so pointers obtained earlier from
  // TopCorner or StartCorner become invalid.
  void SetTopCorner(std::unique_ptr<TdxCornerViewInfoBase> AValue) { FTopCorner = std::move(AValue); }
  TdxCornerViewInfoBase* BottomCorner() const { return FBottomCorner.get(); }
  void SetBottomCorner(std::unique_ptr<TdxCornerViewInfoBase> AValue) { FBottomCorner = std::move(AValue); }

 private:
  std::unique_ptr<TdxCornerViewInfoBase> FTopCorner;
  std::unique_ptr<TdxCornerViewInfoBase> FBottomCorner;
};

class TdxLeftTableCellBorderViewInfo : public TdxTableCellVerticalBorderViewInfoBase {
 public:
  using TdxTableCellVerticalBorderViewInfoBase::TdxTableCellVerticalBorderViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 1; }
};

class TdxRightTableCellBorderViewInfo : public TdxTableCellVerticalBorderViewInfoBase {
 public:
  using TdxTableCellVerticalBorderViewInfoBase::TdxTableCellVerticalBorderViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 2; }
};

// Top and bottom cell borders refer to corners owned elsewhere. Whoever owns them must be kept
// alive until these borders have been exported.
class TdxTableCellHorizontalBorderViewInfoBase : public TdxTableCellBorderViewInfoBase {
 public:
  using TdxTableCellBorderViewInfoBase::TdxTableCellBorderViewInfoBase;
  TdxCornerViewInfoBase* StartCorner() const override { return FLeftCorner; }
  TdxCornerViewInfoBase* EndCorner() const override { return FRightCorner; }
  TdxCornerViewInfoBase* LeftCorner() const { return FLeftCorner; }
  // Accepts nullptr, which simply leaves this end without a corner.
  void SetLeftCorner(TdxCornerViewInfoBase* AValue) { FLeftCorner = AValue; }
  TdxCornerViewInfoBase* RightCorner() const { return FRightCorner; }
  void SetRightCorner(TdxCornerViewInfoBase* AValue) { FRightCorner = AValue; }

 private:
  TdxCornerViewInfoBase* FLeftCorner = nullptr;   // not owned
  TdxCornerViewInfoBase* FRightCorner = nullptr;  // not owned
};

class TdxTopTableCellBorderViewInfo : public TdxTableCellHorizontalBorderViewInfoBase {
 public:
  using TdxTableCellHorizontalBorderViewInfoBase::TdxTableCellHorizontalBorderViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 4; }
};

// Drawn with the bottom border of the last cell of a vertical merge.
class TdxBottomTableCellBorderViewInfo : public TdxTableCellHorizontalBorderViewInfoBase {
 public:
  using TdxTableCellHorizontalBorderViewInfoBase::TdxTableCellHorizontalBorderViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 8; }
};

// The outer borders of a table with cell spacing, drawn along one row. For the left and right
// ones the left corner is the top end and the right corner the bottom end.
class TdxTableBorderWithSpacingViewInfoBase : public TdxTableBorderViewInfoBase {
 public:
  // The row must not be nullptr, since the converter, the spacing and the border are reached
  // through it.
  explicit TdxTableBorderWithSpacingViewInfoBase(TdxTableRowViewInfoWithCellSpacing* ARowViewInfo)
      : FRowViewInfo(ARowViewInfo) {}
  TdxTableRowViewInfoWithCellSpacing* RowViewInfo() const { return FRowViewInfo; }
  TdxCornerViewInfoBase* StartCorner() const override { return FLeftCorner; }
  TdxCornerViewInfoBase* EndCorner() const override { return FRightCorner; }
  TdxCornerViewInfoBase* LeftCorner() const { return FLeftCorner; }
  // For a left or right border this sets the corner at the top end, because StartCorner returns
  // the same field for both directions.
  void SetLeftCorner(TdxCornerViewInfoBase* AValue) { FLeftCorner = AValue; }
  TdxCornerViewInfoBase* RightCorner() const { return FRightCorner; }
  void SetRightCorner(TdxCornerViewInfoBase* AValue) { FRightCorner = AValue; }
  const TdxDocumentModelUnitToLayoutUnitConverter* Converter() const override;

 protected:
  // The x range from the first cell's left minus the spacing to the last cell's right plus it.
  void GetHorizontalRange(int32_t& ALeft, int32_t& ARight) const;
  // The row's cell spacing turned from model units into layout units, computed anew on each call.
  int32_t Spacing() const;

 private:
  TdxTableRowViewInfoWithCellSpacing* FRowViewInfo;  // not owned
  TdxCornerViewInfoBase* FLeftCorner = nullptr;      // not owned
  TdxCornerViewInfoBase* FRightCorner = nullptr;     // not owned
};

// Vertical outer borders take the row's own bounds, so a table's left or right side is made up of
// one piece per row and not of a single long line.
class TdxLeftRightTableBorderWithSpacingViewInfoBase : public TdxTableBorderWithSpacingViewInfoBase {
 public:
  using TdxTableBorderWithSpacingViewInfoBase::TdxTableBorderWithSpacingViewInfoBase;
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override;
};

class TdxLeftTableBorderWithSpacingViewInfo : public TdxLeftRightTableBorderWithSpacingViewInfoBase {
 public:
  using TdxLeftRightTableBorderWithSpacingViewInfoBase::TdxLeftRightTableBorderWithSpacingViewInfoBase;
  const TdxBorderInfo* Border() const override;
  // The rectangle equals that of the right border, so this value is what marks the left edge.
  TdxBorderTypes BorderType() const override { return 1; }
};

class TdxRightTableBorderWithSpacingViewInfo : public TdxLeftRightTableBorderWithSpacingViewInfoBase {
 public:
  using TdxLeftRightTableBorderWithSpacingViewInfoBase::TdxLeftRightTableBorderWithSpacingViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 2; }
};

// The line above the first cells of a table with spacing. It lies on the table's top anchor, or at
// 0 if there is none, and reaches one spacing beyond the outer cells at both ends.
class TdxTopTableBorderWithSpacingViewInfo : public TdxTableBorderWithSpacingViewInfoBase {
 public:
  using TdxTableBorderWithSpacingViewInfoBase::TdxTableBorderWithSpacingViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 4; }
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override;
};

// Spans the same range as the top border would for its row, but lies one spacing below the table's
// bottom anchor, leaving the gap under the last cells inside the frame.
class TdxBottomTableBorderWithSpacingViewInfo : public TdxTableBorderWithSpacingViewInfoBase {
 public:
  using TdxTableBorderWithSpacingViewInfoBase::TdxTableBorderWithSpacingViewInfoBase;
  const TdxBorderInfo* Border() const override;
  TdxBorderTypes BorderType() const override { return 8; }
  TRect GetBounds(const TdxTableViewInfo* ATableViewInfo) const override;
};

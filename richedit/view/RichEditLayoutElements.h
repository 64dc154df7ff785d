#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBox;
class TdxColumn;
class TdxCustomPieceTable;
class TdxDocumentModel;
class TdxHeaderFooterPageAreaBase;
class TdxLineNumberBox;
class TdxNumberingListBox;
class TdxPage;
class TdxPageArea;
class TdxRow;
class TdxTableCell;
class TdxTableCellViewInfo;
class TdxTableRowViewInfoBase;
class TdxTableViewInfo;
class TdxTable;
class TdxUnderlineBox;
class TdxFloatingObjectBox;
class TdxFloatingObjectAnchorRun;
class TdxHiddenTextUnderlineBox;
class TdxVisitableDocumentIntervalBox;
class TdxRichEditLayoutVisitor;
class TdxRichEditLayoutPage;
class TdxRichEditLayoutRow;

// What a layout element shows; the ordinals are those the API hands out.
enum class TdxRichEditLayoutType : uint8_t {
  Page = 0,
  PageArea = 1,
  Column = 2,
  Comment = 3,
  Header = 4,
  Footer = 5,
  TextBox = 6,
  FloatingPicture = 7,
  Table = 8,
  TableRow = 9,
  TableCell = 10,
  Row = 11,
  PlainTextBox = 12,
  SpecialTextBox = 13,
  InlinePictureBox = 14,
  FloatingObjectAnchorBox = 15,
  SpaceBox = 16,
  ParagraphMarkBox = 17,
  SectionBreakBox = 18,
  LineBreakBox = 19,
  PageBreakBox = 20,
  ColumnBreakBox = 21,
  HyphenBox = 22,
  TabSpaceBox = 23,
  NumberingListMarkBox = 24,
  NumberingListWithSeparatorBox = 25,
  UnderlineBox = 26,
  StrikeoutBox = 27,
  ErrorBox = 28,
  HighlightAreaBox = 29,
  FieldHighlightAreaBox = 30,
  RangePermissionHighlightAreaBox = 31,
  BookmarkStartBox = 32,
  BookmarkEndBox = 33,
  RangePermissionStartBox = 34,
  RangePermissionEndBox = 35,
  CommentHighlightAreaBox = 36,
  CommentStartBox = 37,
  CommentEndBox = 38,
  HiddenTextUnderlineBox = 39,
  LineNumberBox = 40,
  PageNumberBox = 41,
  CharacterBox = 42,
  Frame = 43,
  ParagraphFrameBox = 44,
};

// A span of log positions; End is inclusive and fixed at construction, so a range of length 0
// ends one before its start and contains no position.
class TdxRichEditFixedRange {
 public:
  TdxRichEditFixedRange(int32_t AStart, int32_t ALength)
      : FStart(AStart), FLength(ALength), FEnd(static_cast<int32_t>(int64_t{AStart} + ALength - 1)) {}

  int32_t Start() const { return FStart; }
  int32_t Length() const { return FLength; }
  int32_t End() const { return FEnd; }

  bool Contains(const TdxRichEditFixedRange& ARange) const {
    return ARange.FStart >= FStart && ARange.FEnd <= FEnd;
  }
  bool Contains(int32_t APosition) const { return FStart <= APosition && APosition <= FEnd; }
  bool Intersect(const TdxRichEditFixedRange& ARange) const {
    return ARange.Contains(FStart) || ARange.Contains(FEnd) || Contains(ARange);
  }
  bool operator==(const TdxRichEditFixedRange& AOther) const {
    return FStart == AOther.FStart && FLength == AOther.FLength;
  }
  String ToString() const;

  // From the first to the last position, both inclusive.
  static TdxRichEditFixedRange FromStartEnd(int32_t AStart, int32_t AEnd) {
    return TdxRichEditFixedRange(AStart, static_cast<int32_t>(int64_t{AEnd} - AStart + 1));
  }
  // What an element that shows no position answers.
  static TdxRichEditFixedRange Empty() { return TdxRichEditFixedRange(0, 0); }

 private:
  int32_t FStart;
  int32_t FLength;
  int32_t FEnd;
};

// An element that shows the content of a piece table of its own (page areas, headers, footers).
class IdxPieceTableContainer {
 public:
  virtual ~IdxPieceTableContainer() = default;
  virtual TdxCustomPieceTable* GetPieceTable() const = 0;
};

// An element with a span of the document.
class IdxRichEditRangedLayoutElement {
 public:
  virtual ~IdxRichEditRangedLayoutElement() = default;
  virtual const TdxRichEditFixedRange& Range() = 0;
};

// A read-only view of one object of the layout tree. Elements are made on demand, build their
// children the first time they are read and keep them: a re-formatting shows only in new page
// elements. Bounds are in layout units relative to the page, as the layout object stores them.
class TdxRichEditLayoutElementBase {
 public:
  explicit TdxRichEditLayoutElementBase(TdxRichEditLayoutElementBase* AParent) : FParent(AParent) {}
  virtual ~TdxRichEditLayoutElementBase() = default;
  TdxRichEditLayoutElementBase(const TdxRichEditLayoutElementBase&) = delete;
  TdxRichEditLayoutElementBase& operator=(const TdxRichEditLayoutElementBase&) = delete;

  TdxRichEditLayoutElementBase* Parent() const { return FParent; }  // not owned
  TdxRichEditLayoutType Type() const { return GetType(); }
  // Taken from the layout object the first time it is read while the cached one is all zero.
  const TRect& Bounds();
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  // The bounds with the other element's top-left corner as the origin.
  TRect GetRelativeBounds(TdxRichEditLayoutElementBase& AOther);

  // The nearest ancestor of exactly class T (the element itself is not tested); none at the top.
  template <typename T>
  T* GetParentByType() const {
    for (TdxRichEditLayoutElementBase* e = FParent; e != nullptr; e = e->FParent)
      if (typeid(*e) == typeid(T)) return static_cast<T*>(e);
    return nullptr;
  }
  // The nearest ancestor that is a T (an interface or a base class).
  template <typename T>
  T* GetParentByIntf() const {
    for (TdxRichEditLayoutElementBase* e = FParent; e != nullptr; e = e->FParent)
      if (auto* found = dynamic_cast<T*>(e)) return found;
    return nullptr;
  }
  // The piece table of this element when it is a container, else of the nearest one above.
  TdxCustomPieceTable* NearestPieceTable() const;

  virtual void Accept(TdxRichEditLayoutVisitor& AVisitor) = 0;
  virtual TRect GetBoundsCore() = 0;

 protected:
  virtual TdxRichEditLayoutType GetType() const = 0;

 private:
  TdxRichEditLayoutElementBase* FParent;
  TRect FBounds;
};

class TdxRichEditRangedLayoutElementBase : public TdxRichEditLayoutElementBase,
                                           public IdxRichEditRangedLayoutElement {
 public:
  using TdxRichEditLayoutElementBase::TdxRichEditLayoutElementBase;
  const TdxRichEditFixedRange& Range() override;

 protected:
  virtual TdxRichEditFixedRange CreateRange() = 0;

 private:
  std::unique_ptr<TdxRichEditFixedRange> FRange;
};

// An owning list of elements of one class.
template <typename T>
class TdxRichEditObjectLayoutElementCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // None outside the list.
  T* GetItem(int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FItems[static_cast<size_t>(AIndex)].get() : nullptr;
  }
  T* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  T* First() const { return Empty() ? nullptr : FItems.front().get(); }
  T* Last() const { return Empty() ? nullptr : FItems.back().get(); }
  T* Add(std::unique_ptr<T> AItem) { return FItems.emplace_back(std::move(AItem)).get(); }
  // Frees the elements from AIndex on.
  void TruncateFrom(int32_t AIndex) {
    while (Count() > std::max(AIndex, 0)) FItems.pop_back();
  }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

// Holds one counted reference to a layout object for as long as the element lives, so that the
// object outlives a re-formatting until the element goes. An object that no list counts (its
// count is 0: an owner holds it directly) is only pointed at, as a release would destroy it
// under its owner.
template <typename T>
class TdxRichEditCountedReference {
 public:
  explicit TdxRichEditCountedReference(T* AObject)
      : FObject(AObject), FHeld(AObject != nullptr && AObject->ReferenceCount() > 0 ? AObject : nullptr) {}
  TdxRichEditCountedReference(const TdxRichEditCountedReference&) = delete;
  TdxRichEditCountedReference& operator=(const TdxRichEditCountedReference&) = delete;
  T* Get() const { return FObject; }

 private:
  T* FObject;  // held by FHeld when a list counts it, else only pointed at
  TdxRefPtr<T> FHeld;
};

// Row level ---------------------------------------------------------------------------------

// One box of a row: text, a mark or an inline picture, with the type it was exported as.
class TdxRichEditBox : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditBox(TdxBox* ABox, TdxRichEditLayoutType AType, TdxRichEditLayoutElementBase* AParent);
  TdxBox* ModelBox() const { return FBox.Get(); }
  TRect GetBoundsCore() override;

 protected:
  TdxRichEditLayoutType GetType() const override { return FType; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxBox> FBox;
  TdxRichEditLayoutType FType;
};

class TdxRichEditPlainTextBox : public TdxRichEditBox {
 public:
  using TdxRichEditBox::TdxRichEditBox;
  // The box's text in the piece table of the nearest container, taken once.
  const String& Text();
  void SetText(const String& AValue) {
    FText = AValue;
    FHasText = true;
  }
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 private:
  String FText;
  bool FHasText = false;
};

class TdxRichEditInlinePictureBox : public TdxRichEditBox {
 public:
  TdxRichEditInlinePictureBox(TdxBox* ABox, TdxRichEditLayoutElementBase* AParent)
      : TdxRichEditBox(ABox, TdxRichEditLayoutType::InlinePictureBox, AParent) {}
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;
};

// The number or bullet of a numbered row.
class TdxRichEditNumberingListMarkBox : public TdxRichEditLayoutElementBase {
 public:
  TdxRichEditNumberingListMarkBox(TdxNumberingListBox* ABox, TdxRichEditLayoutElementBase* AParent);
  TdxNumberingListBox* ModelBox() const { return FBox.Get(); }
  String Text() const;
  // The list index and level of the paragraph that owns the box's run, taken once.
  int32_t ListIndex();
  int32_t ListLevel();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::NumberingListMarkBox; }

 private:
  void TakeListProperties();
  TdxRichEditCountedReference<TdxNumberingListBox> FBox;
  int32_t FListIndex = -1;  // -1: not taken yet
  int32_t FListLevel = -1;
};

// A number followed by its separator (a tab or a space), which is an element of its own.
class TdxRichEditNumberingListWithSeparatorBox : public TdxRichEditNumberingListMarkBox {
 public:
  TdxRichEditNumberingListWithSeparatorBox(TdxNumberingListBox* ABox, TdxRichEditLayoutElementBase* AParent);
  TdxRichEditPlainTextBox* Separator() const { return FSeparator.get(); }
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override {
    return TdxRichEditLayoutType::NumberingListWithSeparatorBox;
  }

 private:
  std::unique_ptr<TdxRichEditPlainTextBox> FSeparator;
};

// An underline, strikeout or spelling-error line of a row, over some of the row's boxes.
class TdxRichEditUnderlineBox : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditUnderlineBox(TdxUnderlineBox* ABox, TdxRichEditLayoutType AType,
                          TdxRichEditLayoutElementBase* AParent);
  TdxUnderlineBox* ModelBox() const { return FBox.Get(); }
  int32_t Thickness() const;
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return FType; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxUnderlineBox> FBox;
  TdxRichEditLayoutType FType;
};

// A filled rectangle behind a row's text: a highlight, or the shading of a field, an editable
// range or a comment.
class TdxRichEditHighlightAreaBox : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditHighlightAreaBox(const TdxHighlightArea& AArea, TdxRichEditLayoutElementBase* AParent)
      : TdxRichEditRangedLayoutElementBase(AParent), FArea(AArea) {}
  const TdxHighlightArea& Area() const { return FArea; }
  TRect GetBoundsCore() override { return FArea.GetBounds(); }
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::HighlightAreaBox; }
  // From the box whose left edge is the area's to the box whose right edge is; empty when the
  // edges match no box.
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxHighlightArea FArea;
};

class TdxRichEditFieldHighlightAreaBox : public TdxRichEditHighlightAreaBox {
 public:
  using TdxRichEditHighlightAreaBox::TdxRichEditHighlightAreaBox;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::FieldHighlightAreaBox; }
};

class TdxRichEditRangePermissionHighlightAreaBox : public TdxRichEditHighlightAreaBox {
 public:
  using TdxRichEditHighlightAreaBox::TdxRichEditHighlightAreaBox;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override {
    return TdxRichEditLayoutType::RangePermissionHighlightAreaBox;
  }
};

class TdxRichEditCommentHighlightAreaBox : public TdxRichEditHighlightAreaBox {
 public:
  using TdxRichEditHighlightAreaBox::TdxRichEditHighlightAreaBox;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::CommentHighlightAreaBox; }
};

// The mark where a bookmark starts or ends: a point at its place on the row's top.
class TdxRichEditBookmarkBox : public TdxRichEditLayoutElementBase {
 public:
  TdxRichEditBookmarkBox(TdxVisitableDocumentIntervalBox* ABox, TdxRichEditLayoutType AType,
                         TdxRichEditLayoutElementBase* AParent)
      : TdxRichEditLayoutElementBase(AParent), FBox(ABox), FType(AType) {}
  TdxVisitableDocumentIntervalBox* ModelBox() const { return FBox; }
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return FType; }

 private:
  TdxVisitableDocumentIntervalBox* FBox;  // not owned: the row's
  TdxRichEditLayoutType FType;
};

class TdxRichEditRangePermissionBox : public TdxRichEditBookmarkBox {
 public:
  using TdxRichEditBookmarkBox::TdxRichEditBookmarkBox;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;
};

class TdxRichEditCommentBox : public TdxRichEditBookmarkBox {
 public:
  using TdxRichEditBookmarkBox::TdxRichEditBookmarkBox;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;
};

// The dotted line under hidden text shown with the formatting marks.
class TdxRichEditHiddenTextUnderlineBox : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditHiddenTextUnderlineBox(TdxHiddenTextUnderlineBox* ABox, TdxRichEditLayoutElementBase* AParent)
      : TdxRichEditRangedLayoutElementBase(AParent), FBox(ABox) {}
  TdxHiddenTextUnderlineBox* ModelBox() const { return FBox; }
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::HiddenTextUnderlineBox; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxHiddenTextUnderlineBox* FBox;  // not owned: the row's
};

using TdxRichEditHighlightAreaCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditHighlightAreaBox>;
using TdxRichEditFieldHighlightAreaCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditFieldHighlightAreaBox>;
using TdxRichEditRangePermissionHighlightAreaCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditRangePermissionHighlightAreaBox>;
using TdxRichEditCommentHighlightAreaCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditCommentHighlightAreaBox>;
using TdxRichEditBookmarkBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditBookmarkBox>;
using TdxRichEditRangePermissionBoxCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditRangePermissionBox>;
using TdxRichEditCommentBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditCommentBox>;
using TdxRichEditHiddenTextUnderlineBoxCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditHiddenTextUnderlineBox>;

using TdxRichEditBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditBox>;
using TdxRichEditUnderlineBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditUnderlineBox>;
using TdxRichEditStrikeoutBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditUnderlineBox>;
using TdxRichEditErrorBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditUnderlineBox>;

// The decorations of a row, each collection built on first read in the row's order.
class TdxRichEditRowExtendedBoxes {
 public:
  explicit TdxRichEditRowExtendedBoxes(TdxRichEditLayoutRow* ARow) : FRow(ARow) {}
  TdxRichEditUnderlineBoxCollection& Underlines();
  TdxRichEditStrikeoutBoxCollection& Strikeouts();
  TdxRichEditErrorBoxCollection& Errors();
  TdxRichEditHighlightAreaCollection& HighlightAreas();
  TdxRichEditFieldHighlightAreaCollection& FieldHighlightAreas();
  TdxRichEditRangePermissionHighlightAreaCollection& RangePermissionHighlightAreas();
  TdxRichEditCommentHighlightAreaCollection& CommentHighlightAreas();
  TdxRichEditBookmarkBoxCollection& BookmarkBoxes();
  TdxRichEditRangePermissionBoxCollection& RangePermissionBoxes();
  // Comments are not laid out: always empty.
  TdxRichEditCommentBoxCollection& CommentBoxes();
  TdxRichEditHiddenTextUnderlineBoxCollection& HiddenTextUnderlineBoxes();

 private:
  TdxRichEditLayoutRow* FRow;  // not owned: the owner
  std::unique_ptr<TdxRichEditUnderlineBoxCollection> FUnderlines;
  std::unique_ptr<TdxRichEditStrikeoutBoxCollection> FStrikeouts;
  std::unique_ptr<TdxRichEditErrorBoxCollection> FErrors;
  std::unique_ptr<TdxRichEditHighlightAreaCollection> FHighlightAreas;
  std::unique_ptr<TdxRichEditFieldHighlightAreaCollection> FFieldHighlightAreas;
  std::unique_ptr<TdxRichEditRangePermissionHighlightAreaCollection> FRangePermissionHighlightAreas;
  std::unique_ptr<TdxRichEditCommentHighlightAreaCollection> FCommentHighlightAreas;
  std::unique_ptr<TdxRichEditBookmarkBoxCollection> FBookmarkBoxes;
  std::unique_ptr<TdxRichEditRangePermissionBoxCollection> FRangePermissionBoxes;
  std::unique_ptr<TdxRichEditCommentBoxCollection> FCommentBoxes;
  std::unique_ptr<TdxRichEditHiddenTextUnderlineBoxCollection> FHiddenTextUnderlineBoxes;
};

// One laid-out line of text.
class TdxRichEditLayoutRow : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditLayoutRow(TdxRow* ARow, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutRow() override;
  TdxRow* ModelRow() const { return FRow.Get(); }
  TdxRichEditBoxCollection& Boxes();
  TdxRichEditNumberingListMarkBox* NumberingListBox() const { return FNumberingListBox.get(); }
  TdxRichEditRowExtendedBoxes& ExtendedBoxes() { return *FExtendedBoxes; }
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Row; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxRow> FRow;
  std::unique_ptr<TdxRichEditBoxCollection> FBoxes;
  std::unique_ptr<TdxRichEditNumberingListMarkBox> FNumberingListBox;
  std::unique_ptr<TdxRichEditRowExtendedBoxes> FExtendedBoxes;
};

class TdxRichEditLayoutColumn;

// The line number shown beside a row.
class TdxRichEditLineNumberBox : public TdxRichEditLayoutElementBase {
 public:
  TdxRichEditLineNumberBox(TdxLineNumberBox* ABox, TdxRichEditLayoutElementBase* AParent);
  TdxLineNumberBox* ModelBox() const { return FBox.Get(); }
  String Text() const;
  // The row element of the parent column that the number stands beside, found once.
  TdxRichEditLayoutRow* Row();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::LineNumberBox; }

 private:
  TdxRichEditCountedReference<TdxLineNumberBox> FBox;
  TdxRichEditLayoutRow* FRow = nullptr;  // not owned
  bool FRowFound = false;
};

using TdxRichEditLayoutRowCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutRow>;
using TdxRichEditLineNumberBoxCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditLineNumberBox>;

// Containers ---------------------------------------------------------------------------------

class TdxRichEditLayoutTable;
class TdxRichEditLayoutTableRow;
class TdxRichEditLayoutTableCell;
using TdxRichEditLayoutTableCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutTable>;
using TdxRichEditLayoutTableRowCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutTableRow>;
using TdxRichEditLayoutTableCellCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutTableCell>;

class TdxRichEditLayoutTableCell : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditLayoutTableCell(TdxTableCellViewInfo* ACell, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutTableCell() override;
  TdxTableCellViewInfo* ModelTableCell() const { return FCell.Get(); }
  // The cell's rows in the column of its table that belong to this table.
  TdxRichEditLayoutRowCollection& Rows();
  TdxRichEditLayoutTableCollection& NestedTables();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::TableCell; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxTableCellViewInfo> FCell;
  std::unique_ptr<TdxRichEditLayoutRowCollection> FRows;
  std::unique_ptr<TdxRichEditLayoutTableCollection> FNestedTables;
};

class TdxRichEditLayoutTableRow : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditLayoutTableRow(TdxTableRowViewInfoBase* ARow, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutTableRow() override;
  TdxTableRowViewInfoBase* ModelTableRow() const { return FRow.Get(); }
  // The cells that start in this row; a cell continuing a vertical merge from above is left out.
  TdxRichEditLayoutTableCellCollection& TableCells();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::TableRow; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxTableRowViewInfoBase> FRow;
  std::unique_ptr<TdxRichEditLayoutTableCellCollection> FCells;
};

class TdxRichEditLayoutTable : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditLayoutTable(TdxTableViewInfo* ATable, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutTable() override;
  TdxTableViewInfo* ModelTable() const { return FTable.Get(); }
  TdxRichEditLayoutTableRowCollection& TableRows();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Table; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxTableViewInfo> FTable;
  std::unique_ptr<TdxRichEditLayoutTableRowCollection> FRows;
};

// One text column of a page area, header or footer.
class TdxRichEditLayoutColumn : public TdxRichEditRangedLayoutElementBase {
 public:
  TdxRichEditLayoutColumn(TdxColumn* AColumn, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutColumn() override;
  TdxColumn* ModelColumn() const { return FColumn.Get(); }
  // The rows that are no table-cell rows.
  TdxRichEditLayoutRowCollection& Rows();
  // The tables laid out in the column that stand in no cell.
  TdxRichEditLayoutTableCollection& Tables();
  // The line numbers of the enclosing page area beside the column's rows, in row order.
  TdxRichEditLineNumberBoxCollection& LineNumbers();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Column; }
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxColumn> FColumn;
  std::unique_ptr<TdxRichEditLayoutRowCollection> FRows;
  std::unique_ptr<TdxRichEditLayoutTableCollection> FTables;
  std::unique_ptr<TdxRichEditLineNumberBoxCollection> FLineNumbers;
};

// A floating object laid out on a page: a text box or a picture.
class TdxRichEditLayoutFloatingObject : public TdxRichEditLayoutElementBase {
 public:
  TdxRichEditLayoutFloatingObject(TdxFloatingObjectBox* ABox, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutFloatingObject() override;
  TdxFloatingObjectBox* ModelFloatingObject() const { return FBox.Get(); }
  TdxFloatingObjectAnchorRun* AnchorRun() const;
  TRect ContentBounds() const;
  // The piece table whose text anchors the object.
  TdxCustomPieceTable* AnchorPieceTable() const;
  // The shape's rotation in degrees (its stored units are sixty-thousandths of a degree).
  float RotationAngle() const;
  static constexpr int32_t UnitsPerDegree = 60000;
  // The corners of Bounds (of ContentBounds) top-left, top-right, bottom-right, bottom-left, each
  // turned about the origin by the shape's rotation.
  std::array<TPoint, 4> GetCoordinates();
  std::array<TPoint, 4> GetContentCoordinates() const;
  // Not provided: raises "Not implemented".
  [[noreturn]] void GetDocumentShape() const;
  TRect GetBoundsCore() override;

 private:
  std::array<TPoint, 4> RotatedCorners(const TRect& ARect) const;
  TdxRichEditCountedReference<TdxFloatingObjectBox> FBox;
};

// A text box: its own laid-out text, in the piece table of its content.
class TdxRichEditLayoutTextBox : public TdxRichEditLayoutFloatingObject,
                                 public IdxPieceTableContainer,
                                 public IdxRichEditRangedLayoutElement {
 public:
  using TdxRichEditLayoutFloatingObject::TdxRichEditLayoutFloatingObject;
  ~TdxRichEditLayoutTextBox() override;
  // The rows and tables of the first column of its layout, with the column's rules.
  TdxRichEditLayoutRowCollection& Rows();
  TdxRichEditLayoutTableCollection& Tables();
  TdxCustomPieceTable* GetPieceTable() const override;
  const TdxRichEditFixedRange& Range() override;
  // Not provided: raises "Not implemented".
  [[noreturn]] void Document() const;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::TextBox; }

 private:
  TdxColumn* FirstColumn() const;
  std::unique_ptr<TdxRichEditLayoutRowCollection> FRows;
  std::unique_ptr<TdxRichEditLayoutTableCollection> FTables;
  std::unique_ptr<TdxRichEditFixedRange> FRange;
};

class TdxRichEditLayoutFloatingPicture : public TdxRichEditLayoutFloatingObject {
 public:
  using TdxRichEditLayoutFloatingObject::TdxRichEditLayoutFloatingObject;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::FloatingPicture; }
};

using TdxRichEditLayoutFloatingObjectCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutFloatingObject>;

using TdxRichEditLayoutColumnCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutColumn>;

// What page areas, headers and footers share: columns over a piece table of their own.
class TdxRichEditLayoutPageAreaBase : public TdxRichEditRangedLayoutElementBase,
                                      public IdxPieceTableContainer {
 public:
  TdxRichEditLayoutPageAreaBase(TdxPageArea* AArea, TdxRichEditLayoutElementBase* AParent);
  ~TdxRichEditLayoutPageAreaBase() override;
  TdxPageArea* ModelPageArea() const { return FArea.Get(); }
  TdxRichEditLayoutColumnCollection& Columns();
  TdxCustomPieceTable* GetPieceTable() const override;
  TRect GetBoundsCore() override;

 protected:
  TdxRichEditFixedRange CreateRange() override;

 private:
  TdxRichEditCountedReference<TdxPageArea> FArea;
  std::unique_ptr<TdxRichEditLayoutColumnCollection> FColumns;
};

class TdxRichEditLayoutPageArea : public TdxRichEditLayoutPageAreaBase {
 public:
  using TdxRichEditLayoutPageAreaBase::TdxRichEditLayoutPageAreaBase;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::PageArea; }
};

class TdxRichEditLayoutHeaderFooterBase : public TdxRichEditLayoutPageAreaBase {
 public:
  using TdxRichEditLayoutPageAreaBase::TdxRichEditLayoutPageAreaBase;
  // The bounds of what the header or footer holds, which may end above its area.
  TRect ContentBounds() const;
};

class TdxRichEditLayoutHeader : public TdxRichEditLayoutHeaderFooterBase {
 public:
  using TdxRichEditLayoutHeaderFooterBase::TdxRichEditLayoutHeaderFooterBase;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Header; }
};

class TdxRichEditLayoutFooter : public TdxRichEditLayoutHeaderFooterBase {
 public:
  using TdxRichEditLayoutHeaderFooterBase::TdxRichEditLayoutHeaderFooterBase;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Footer; }
};

using TdxRichEditLayoutPageAreaCollection =
    TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutPageArea>;

// One formatted page: its header, footer and main page areas.
class TdxRichEditLayoutPage : public TdxRichEditLayoutElementBase {
 public:
  TdxRichEditLayoutPage(TdxPage* APage, TdxDocumentModel* ADocument);
  ~TdxRichEditLayoutPage() override;
  TdxPage* ModelPage() const { return FPage.Get(); }
  TdxDocumentModel* Document() const { return FDocument; }
  int32_t Index() const;
  TdxRichEditLayoutPageAreaCollection& PageAreas();
  // None on a page without one.
  TdxRichEditLayoutHeader* Header();
  TdxRichEditLayoutFooter* Footer();
  // From the first main area's start to the last one's end.
  TdxRichEditFixedRange MainContentRange();
  // Behind the text, wrapped by it, and in front of it: a text box element for an object with a
  // layout of its own, else a picture.
  TdxRichEditLayoutFloatingObjectCollection& BackgroundFloatingObjects();
  TdxRichEditLayoutFloatingObjectCollection& FloatingObjects();
  TdxRichEditLayoutFloatingObjectCollection& ForegroundFloatingObjects();
  TRect GetBoundsCore() override;
  void Accept(TdxRichEditLayoutVisitor& AVisitor) override;

 protected:
  TdxRichEditLayoutType GetType() const override { return TdxRichEditLayoutType::Page; }

 private:
  TdxRichEditCountedReference<TdxPage> FPage;
  TdxDocumentModel* FDocument;  // not owned
  std::unique_ptr<TdxRichEditLayoutPageAreaCollection> FPageAreas;
  std::unique_ptr<TdxRichEditLayoutHeader> FHeader;
  std::unique_ptr<TdxRichEditLayoutFooter> FFooter;
  std::unique_ptr<TdxRichEditLayoutFloatingObjectCollection> FBackgroundFloatingObjects;
  std::unique_ptr<TdxRichEditLayoutFloatingObjectCollection> FFloatingObjects;
  std::unique_ptr<TdxRichEditLayoutFloatingObjectCollection> FForegroundFloatingObjects;
  bool FHeaderTaken = false;
  bool FFooterTaken = false;
};

using TdxRichEditLayoutPageCollection = TdxRichEditObjectLayoutElementCollection<TdxRichEditLayoutPage>;

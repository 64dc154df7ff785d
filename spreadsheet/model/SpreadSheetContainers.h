#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetHistory.h"

class TcxReader;
class TcxWriter;
class TdxSpreadSheetCell;
class TdxSpreadSheetContainer;
class TdxSpreadSheetContainers;
class TdxSpreadSheetCommentContainer;
class TdxSpreadSheetCustomTextBox;
class TdxSpreadSheetHistoryChangeContainerCommand;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetTableView;

enum class TdxSpreadSheetContainerAnchorType : uint8_t { catAbsolute, catOneCell, catTwoCell };

enum class TdxSpreadSheetContainerChange : uint8_t {
  ccContent,
  ccAnchors,
  ccPosition,
  ccTransform,
  ccVisibility
};
using TdxSpreadSheetContainerChanges = platform::Set<TdxSpreadSheetContainerChange, 8>;

enum class TdxSpreadSheetContainerRestriction : uint8_t {
  crNoCrop,
  crNoMove,
  crNoResize,
  crNoRotation,
  crNoChangeAspectUsingCornerHandles
};
using TdxSpreadSheetContainerRestrictions = platform::Set<TdxSpreadSheetContainerRestriction, 8>;

// Cell positions as one 64-bit key (row in the high half, column in the low half, so keys sort
// row by row), and cell references in native records.
class TdxSpreadSheetCellHelper {
 public:
  static constexpr int64_t NoCell = -1;
  static int64_t EncodeRef(const TdxSpreadSheetCell* ACell);
  static int64_t EncodeRef(int32_t ARow, int32_t AColumn);
  static void DecodeRef(int64_t ARef, int32_t& ARow, int32_t& AColumn);
  // The sheet's caption, ".", the column letters and the row number: "Sheet1.B3".
  static String EncodeRefAsString(const TdxSpreadSheetCell* ACell);
  // None for a position off the grid or no sheet; else the sheet's cell, created when missing.
  static TdxSpreadSheetCell* GetCell(int32_t ARow, int32_t AColumn, TdxSpreadSheetTableView* AView);
  static void WriteRef(TcxWriter& AWriter, const TdxSpreadSheetCell* ACell, int32_t AAnchorColumn,
                       int32_t AAnchorRow);
  static TdxSpreadSheetCell* ReadRef(TcxReader& AReader, TdxSpreadSheetTableView* AView,
                                     int32_t AAnchorColumn, int32_t AAnchorRow);
  // The cell at a position read from a record: none off the grid, else the sheet's, made when
  // missing.
  static TdxSpreadSheetCell* CellAt(int64_t ARow, int64_t AColumn, TdxSpreadSheetTableView* AView);
};

// A corner of a floating object tied to a cell of the object's own sheet, with a pixel offset
// inside the cell; for an absolute object the offset alone places the corner (or, for the second
// point, gives the size).
class TdxSpreadSheetContainerAnchorPoint {
 public:
  explicit TdxSpreadSheetContainerAnchorPoint(TdxSpreadSheetContainer* AOwner) : FOwner(AOwner) {}

  TdxSpreadSheetContainer* Owner() const { return FOwner; }
  TdxSpreadSheetCell* Cell() const { return FCell; }
  // A cell of another sheet raises EdxSpreadSheetError and changes nothing.
  void SetCell(TdxSpreadSheetCell* AValue);
  bool FixedToCell() const { return FFixedToCell; }
  void SetFixedToCell(bool AValue) { FFixedToCell = AValue; }  // reports no change
  const TPoint& Offset() const { return FOffset; }
  void SetOffset(const TPoint& AValue);

  void Assign(const TdxSpreadSheetContainerAnchorPoint& ASource);
  void SaveToStream(TcxWriter& AWriter) const;
  void LoadFromStream(TcxReader& AReader);

  // The point's record read aside (a short record raises, nothing changes) and taken over, the
  // cell found, or made, on the object's sheet only then.
  struct TRecord {
    int64_t Column = -1;
    int64_t Row = -1;
    bool FixedToCell = true;
    TPoint Offset{0, 0};
  };
  static TRecord ReadRecord(TcxReader& AReader);
  void ApplyRecord(const TRecord& ARecord);

 private:
  friend class TdxSpreadSheetContainer;
  void Changed();
  TdxSpreadSheetContainer* FOwner;      // not owned
  TdxSpreadSheetCell* FCell = nullptr;  // not owned; the sheet tells the object before it goes
  bool FFixedToCell = true;
  TPoint FOffset{0, 0};
};

// Rotation (degrees) and flips of a floating object.
class TdxSpreadSheetContainerTransform {
 public:
  explicit TdxSpreadSheetContainerTransform(TdxSpreadSheetContainer* AOwner) : FOwner(AOwner) {}
  bool FlipHorizontally() const { return FFlipHorizontally; }
  void SetFlipHorizontally(bool AValue);
  bool FlipVertically() const { return FFlipVertically; }
  void SetFlipVertically(bool AValue);
  double RotationAngle() const { return FRotationAngle; }
  // Outside an update bracket of the object the anchors are recomputed, so that the object keeps
  // its place and size on the sheet.
  void SetRotationAngle(double AValue);

  void Assign(const TdxSpreadSheetContainerTransform& ASource);
  void SaveToStream(TcxWriter& AWriter) const;
  void LoadFromStream(TcxReader& AReader);

 private:
  friend class TdxSpreadSheetContainer;
  void Changed();
  TdxSpreadSheetContainer* FOwner;  // not owned
  bool FFlipHorizontally = false;
  bool FFlipVertically = false;
  double FRotationAngle = 0;
};

// Turns the anchors of a floating object into pixel bounds of the sheet (at 100 %, origin at the
// top-left of A1) and back.
class TdxSpreadSheetContainerCalculator {
 public:
  explicit TdxSpreadSheetContainerCalculator(TdxSpreadSheetContainer* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetContainerCalculator() = default;

  TdxSpreadSheetContainer* Owner() const { return FOwner; }
  virtual TRect CalculateBounds();
  virtual void UpdateAnchors(const TRect& ABounds);
  virtual void UpdateAnchorsAfterResize(const TRect& APrevBounds, bool AForceUpdate);
  // The rectangle the object occupies on the grid: turned by 90 degrees about its centre when
  // the object is turned by more than 45 degrees either way from level.
  virtual TRect AdjustBoundsForRotation(const TRect& ABounds, bool AInverse);
  virtual bool GetAnchorCells(const TRect& ABounds, TdxSpreadSheetCell*& ACell1, TdxSpreadSheetCell*& ACell2);
  // The rectangle moved, keeping its size, so that it starts inside the sheet (left and top not
  // below 0).
  virtual TRect CheckBounds(const TRect& ABounds);
  // Edge deltas added to the current bounds, then the anchors set from them.
  void ModifyBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  // Keyboard resizing about the centre by steps of a tenth of the size.
  void ScaleBySteps(int32_t AHorzSteps, int32_t AVertSteps);

  // Pixel geometry of the grid.
  static TRect CellBounds(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn);
  static int32_t IndexAt(TdxSpreadSheetTableView* AView, bool AColumns, int32_t APosition);

 protected:
  TPoint AnchorPosition(const TdxSpreadSheetContainerAnchorPoint& APoint);
  TdxSpreadSheetContainer* FOwner;  // not owned
};

// The size of a measured text, in pixels.
struct TdxSpreadSheetTextExtent {
  double Width = 0;
  double Height = 0;
};

// What the view layer's painted element of a floating object tells the model: the size of a text
// box's text, measured with its font, at most AWidth wide and wrapped to it with AWordWrap
// (AWidth < 0: unbounded). The view installs the factory (dxSpreadSheetSetContainerViewInfoFactory);
// without a view no text is measured and automatic sizing keeps the size an object has.
class IdxSpreadSheetContainerViewInfo {
 public:
  virtual ~IdxSpreadSheetContainerViewInfo() = default;
  virtual TdxSpreadSheetTextExtent MeasureText(const TdxSpreadSheetCustomTextBox& ATextBox, int32_t AWidth,
                                               bool AWordWrap) = 0;
};
using TdxSpreadSheetContainerViewInfoFactory =
    std::function<std::unique_ptr<IdxSpreadSheetContainerViewInfo>(TdxSpreadSheetContainer&)>;
void dxSpreadSheetSetContainerViewInfoFactory(TdxSpreadSheetContainerViewInfoFactory AFactory);

// Makes a floating object of one class; the history re-creates objects through it.
using TdxSpreadSheetContainerClass = std::unique_ptr<TdxSpreadSheetContainer> (*)();
template <typename T>
std::unique_ptr<TdxSpreadSheetContainer> dxSpreadSheetContainerFactory() {
  return std::make_unique<T>();
}

// A floating object of a worksheet: two anchor points, an anchoring mode, a rotation and flips,
// texts, restrictions and visibility. Created and freed through the sheet's list, whose order is
// the drawing order (index 0 at the back).
class TdxSpreadSheetContainer {
 public:
  TdxSpreadSheetContainer();
  virtual ~TdxSpreadSheetContainer();
  TdxSpreadSheetContainer(const TdxSpreadSheetContainer&) = delete;
  TdxSpreadSheetContainer& operator=(const TdxSpreadSheetContainer&) = delete;

  virtual TdxSpreadSheetContainerClass ClassType() const {
    return &dxSpreadSheetContainerFactory<TdxSpreadSheetContainer>;
  }

  TdxSpreadSheetTableView* Parent() const { return FParent; }
  // Moves the object to another sheet, keeping its pixel bounds.
  void SetParent(TdxSpreadSheetTableView* AValue);
  TdxSpreadSheetContainerAnchorPoint& AnchorPoint1() { return *FAnchorPoint1; }
  TdxSpreadSheetContainerAnchorPoint& AnchorPoint2() { return *FAnchorPoint2; }
  TdxSpreadSheetContainerAnchorType AnchorType() const { return FAnchorType; }
  void SetAnchorType(TdxSpreadSheetContainerAnchorType AValue);
  TdxSpreadSheetContainerTransform& Transform() { return *FTransform; }
  TdxSpreadSheetContainerCalculator& Calculator() { return *FCalculator; }
  const String& Name() const { return FName; }
  void SetName(const String& AValue);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& AValue) { FTitle = AValue; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  const TdxSpreadSheetContainerRestrictions& Restrictions() const { return FRestrictions; }
  void SetRestrictions(const TdxSpreadSheetContainerRestrictions& AValue) { FRestrictions = AValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  // The object's own hyperlink, or none.
  TdxSpreadSheetHyperlink* Hyperlink() const { return FHyperlink.get(); }
  // Gives the object a new hyperlink with no target in place of the one it had, and takes it
  // away again; each is one undo step (the hyperlink's later edits are steps of their own).
  TdxSpreadSheetHyperlink* CreateHyperlink();
  void DeleteHyperlink();
  // Position in the sheet's list, -1 without a sheet; setting it is one undo step.
  int32_t Index() const;
  void SetIndex(int32_t AValue);
  void BringToFront();
  void SendToBack() { SetIndex(0); }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdateLocked() const { return FUpdateCount > 0; }
  // An update bracket that is also one undo step, the object's state recorded first.
  void BeginChanging();
  void EndChanging();
  // Anchors, anchor type, texts, restrictions, transform and visibility of another object.
  void Assign(const TdxSpreadSheetContainer& ASource);
  // A copy of another object, which may lie on another sheet or in another workbook, placed at
  // ABounds of this object's sheet: everything Assign takes except the anchor cells, which are
  // found again under ABounds, and the other object's hyperlink (its place in a workbook is
  // looked up again in this one). One change of the object.
  void AssignContent(const TdxSpreadSheetContainer& ASource, const TRect& ABounds);

  virtual void Changed(const TdxSpreadSheetContainerChanges& AChanges);
  // The sheet is about to free ACell: an object anchored to it becomes absolute where it is.
  virtual void CellRemoving(TdxSpreadSheetCell* ACell);
  virtual bool IsAnchorCell(const TdxSpreadSheetCell* ACell) const;
  // The view layer's element of the object (none without a view).
  virtual std::unique_ptr<IdxSpreadSheetContainerViewInfo> CreateViewInfo();

  virtual bool CanFocusViaKeyboard() const { return FVisible; }
  virtual bool CanClone() const { return true; }
  bool CanMove() const;
  bool CanResize() const;
  bool CanRotate() const;
  virtual bool IsTransformSupported() const { return true; }
  bool KeepAspectRatio() const;

  // The native record: anchor type, record version, both anchor points, texts, visibility,
  // transform, restrictions, the hyperlink flag and the hyperlink; the concrete classes append
  // their own data. A record of a stream older than version 7 has no hyperlink fields. Without
  // content, pictures and texts are left out (the records of gestures that only move and size).
  virtual void SaveToStream(TcxWriter& AWriter, bool AWithContent = true) const;
  // The whole record is read first: a bad one (counts or lengths the bytes cannot hold, a record
  // cut short) raises "Document is corrupted" and leaves the object as it was; then it is taken
  // over inside one change of the object.
  void LoadFromStream(TcxReader& AReader, bool AWithContent = true);
  // Within LoadFromStream's taking over.
  bool IsLoading() const { return FLoadingCount > 0; }

 protected:
  friend class TdxSpreadSheetContainers;
  friend class TdxSpreadSheetHistoryCustomContainerCommand;
  friend class TdxSpreadSheetHistoryChangeHyperlinkCommand;
  virtual void Initialize();
  // A new hyperlink of the object, without recording anything (undo, redo and loading).
  TdxSpreadSheetHyperlink* AttachHyperlink();
  virtual std::unique_ptr<TdxSpreadSheetContainerCalculator> CreateCalculator() {
    return std::make_unique<TdxSpreadSheetContainerCalculator>(this);
  }
  virtual void DoAssign(const TdxSpreadSheetContainer& ASource);
  // What a concrete class adds to AssignContent (its own data, not its cells).
  virtual void DoAssignContent(const TdxSpreadSheetContainer& /*ASource*/) {}
  virtual void DoChanged(const TdxSpreadSheetContainerChanges& AChanges);
  // Reads the class's part of the record aside, without changing the object, and gives back the
  // step that takes it over. AVersion is the record's version word.
  virtual std::function<void()> DoLoadFromStream(TcxReader& AReader, uint16_t AVersion, bool AWithContent);
  virtual void DoSetParent(TdxSpreadSheetTableView* AValue);

  std::unique_ptr<TdxSpreadSheetContainerAnchorPoint> FAnchorPoint1;
  std::unique_ptr<TdxSpreadSheetContainerAnchorPoint> FAnchorPoint2;
  TdxSpreadSheetContainerAnchorType FAnchorType = TdxSpreadSheetContainerAnchorType::catAbsolute;
  std::unique_ptr<TdxSpreadSheetContainerCalculator> FCalculator;
  TdxSpreadSheetContainerChanges FChanges;
  String FDescription;
  std::unique_ptr<TdxSpreadSheetHyperlink> FHyperlink;
  String FName;
  TdxSpreadSheetTableView* FParent = nullptr;  // not owned; the sheet's list owns the object
  TdxSpreadSheetContainerRestrictions FRestrictions;
  String FTitle;
  std::unique_ptr<TdxSpreadSheetContainerTransform> FTransform;
  int32_t FUpdateCount = 0;
  int32_t FLoadingCount = 0;
  int32_t FChangingCount = 0;
  bool FChangingAction = false;
  // The command the open change recorded; owned by the history, known only inside the change.
  TdxSpreadSheetHistoryChangeContainerCommand* FChangingCommand = nullptr;
  bool FVisible = true;
};

// The class of a floating object by the name stored before its record in copied data; none for a
// name the model cannot make. The comment, picture, shape and text-box containers are known from
// the start.
TdxSpreadSheetContainerClass dxSpreadSheetFindContainerClass(std::string_view AName);
void dxSpreadSheetRegisterContainerClass(std::string_view AName, TdxSpreadSheetContainerClass AClass);

// The floating objects of a worksheet, in drawing order, with the index of comments by cell.
class TdxSpreadSheetContainers {
 public:
  explicit TdxSpreadSheetContainers(TdxSpreadSheetTableView* AOwner) : FOwner(AOwner) {}
  ~TdxSpreadSheetContainers();

  TdxSpreadSheetTableView* Owner() const { return FOwner; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetContainer* Items(int32_t AIndex) const;
  int32_t IndexOf(const TdxSpreadSheetContainer* AContainer) const;

  // A new object of the class at the end of the list (one undo step).
  TdxSpreadSheetContainer* Add(TdxSpreadSheetContainerClass AClass);
  template <typename T>
  T* Add() {
    return static_cast<T*>(Add(&dxSpreadSheetContainerFactory<T>));
  }
  // A comment for ACell at its default place, absolutely anchored; a failure frees it again.
  TdxSpreadSheetCommentContainer* AddCommentContainer(TdxSpreadSheetCell* ACell);
  // Frees the object (recorded for undo).
  void Delete(TdxSpreadSheetContainer* AContainer);
  void Clear();

  // The first object whose name equals AName ignoring the case of ASCII letters.
  TdxSpreadSheetContainer* FindByName(const String& AName) const;
  TdxSpreadSheetContainer* GetFirstVisibleContainer() const;
  TdxSpreadSheetContainer* GetLastVisibleContainer() const;
  TdxSpreadSheetContainer* GetNextVisibleContainer(const TdxSpreadSheetContainer* ACurrent) const;
  TdxSpreadSheetContainer* GetPrevVisibleContainer(const TdxSpreadSheetContainer* ACurrent) const;

  bool IsCellUsed(const TdxSpreadSheetCell* ACell) const;
  // Every anchor and comment cell, for a sheet that thins out its empty cells.
  void CollectUsedCells(std::unordered_set<const TdxSpreadSheetCell*>& ACells) const;
  void CellRemoving(TdxSpreadSheetCell* ACell);

  // A bracket around a change of row heights or column widths.
  void StoreBounds();
  void RestoreBounds();

  // Comments index.
  TdxSpreadSheetCommentContainer* FindCommentContainer(int32_t ARow, int32_t AColumn) const;
  TdxSpreadSheetCommentContainer* FindCommentContainer(const TdxSpreadSheetCell* ACell) const;
  // The comment nearest after (before) ACell in row-then-column order; with no cell, forward
  // gives the sheet's first comment.
  TdxSpreadSheetCommentContainer* FindNextCommentContainer(const TdxSpreadSheetCell* ACell,
                                                           bool AGoForward) const;
  // Stops when AProc returns false; visits in row-then-column order.
  void EnumCommentContainers(const std::function<bool(TdxSpreadSheetCommentContainer*)>& AProc) const;
  void EnumCommentContainers(const TRect& AArea,
                             const std::function<bool(TdxSpreadSheetCommentContainer*)>& AProc) const;
  void AddCommentToIndex(TdxSpreadSheetCommentContainer* AComment);
  void RemoveCommentFromIndex(TdxSpreadSheetCommentContainer* AComment);
  // The native record of every object in list order, and back: for operations that move the
  // cells under many objects at once. Loading puts the comments index together again.
  std::vector<std::vector<uint8_t>> SaveStates() const;
  void LoadStates(const std::vector<std::vector<uint8_t>>& AStates);
  // Enters every comment again under the position its cell has now.
  void RebuildCommentIndex();
  // Frees every comment whose cell lies in the area (last to first).
  void DeleteComments(const TRect& AArea);
  bool HasComments(const TRect& AArea) const;

 private:
  friend class TdxSpreadSheetContainer;
  friend class TdxSpreadSheetHistoryCustomContainerCommand;
  friend class TdxSpreadSheetHistoryChangeContainerIndexCommand;
  TdxSpreadSheetContainer* Insert(std::unique_ptr<TdxSpreadSheetContainer> AContainer, int32_t AIndex);
  std::unique_ptr<TdxSpreadSheetContainer> Extract(TdxSpreadSheetContainer* AContainer);
  void Move(TdxSpreadSheetContainer* AContainer, int32_t AIndex);

  TdxSpreadSheetTableView* FOwner;  // not owned
  std::vector<std::unique_ptr<TdxSpreadSheetContainer>> FItems;
  std::map<int64_t, TdxSpreadSheetCommentContainer*> FComments;
  std::unordered_map<TdxSpreadSheetContainer*, TRect> FBoundsStorage;
  int32_t FBoundsStorageLockCount = 0;
};

// Undo commands of floating objects; each finds its object again by its index in the list.
class TdxSpreadSheetHistoryCustomContainerCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryCustomContainerCommand(TdxSpreadSheetContainer* AContainer);

 protected:
  TdxSpreadSheetContainer* Target() const;
  static std::vector<uint8_t> SaveState(const TdxSpreadSheetContainer& AContainer);
  static void LoadState(TdxSpreadSheetContainer& AContainer, const std::vector<uint8_t>& AState);
  void Create();
  void Destroy();

  TdxSpreadSheetContainers* FList;  // not owned
  int32_t FIndex;
  TdxSpreadSheetContainerClass FClass;
};

class TdxSpreadSheetHistoryCreateContainerCommand : public TdxSpreadSheetHistoryCustomContainerCommand {
 public:
  using TdxSpreadSheetHistoryCustomContainerCommand::TdxSpreadSheetHistoryCustomContainerCommand;
  void Undo() override { Destroy(); }
  void Redo() override { Create(); }
};

// Keeps an object's state from before a change and, once the change ends, from after it: undo
// puts back the one, redo the other. Taking the live state at undo time instead would take an
// object that the undone steps after it had already bent (an anchor cell taken away turns it
// absolute).
class TdxSpreadSheetHistoryChangeContainerCommand : public TdxSpreadSheetHistoryCustomContainerCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeContainerCommand(TdxSpreadSheetContainer* AContainer);
  void CaptureAfter(const TdxSpreadSheetContainer& AContainer) {
    FAfter = SaveState(AContainer);
    FHasAfter = true;
  }
  void Undo() override;
  void Redo() override;

 protected:
  std::vector<uint8_t> FState;
  std::vector<uint8_t> FAfter;
  bool FHasAfter = false;
};

class TdxSpreadSheetHistoryDeleteContainerCommand : public TdxSpreadSheetHistoryChangeContainerCommand {
 public:
  using TdxSpreadSheetHistoryChangeContainerCommand::TdxSpreadSheetHistoryChangeContainerCommand;
  void Undo() override;
  void Redo() override { Destroy(); }
};

// The states of all objects of a sheet around an operation that moves cells. The state from
// before is put back only by undo and the state from after only by redo, each once the cells
// stand where they stood then (undo runs the commands backwards).
class TdxSpreadSheetHistoryContainerStatesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryContainerStatesCommand(TdxSpreadSheetContainers* AList, bool AOnRedo)
      : FList(AList), FStates(AList->SaveStates()), FOnRedo(AOnRedo) {}
  void Undo() override {
    if (!FOnRedo) FList->LoadStates(FStates);
  }
  void Redo() override {
    if (FOnRedo) FList->LoadStates(FStates);
  }

 private:
  TdxSpreadSheetContainers* FList;  // not owned
  std::vector<std::vector<uint8_t>> FStates;
  bool FOnRedo;
};

class TdxSpreadSheetHistoryChangeContainerIndexCommand : public TdxSpreadSheetHistoryCustomContainerCommand {
 public:
  TdxSpreadSheetHistoryChangeContainerIndexCommand(TdxSpreadSheetContainer* AContainer, int32_t ANewIndex)
      : TdxSpreadSheetHistoryCustomContainerCommand(AContainer), FNewIndex(ANewIndex) {}
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  int32_t FNewIndex;
};

#include "spreadsheet/model/SpreadSheetShapeContainers.h"  // the concrete kinds, which build on the above

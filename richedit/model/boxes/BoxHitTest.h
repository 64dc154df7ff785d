#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"

class IdxSpaceBox;
class TdxBox;
class TdxBoxCollection;
class TdxBoxHitTestCustomCalculator;
class TdxCharacterBox;
class TdxCharacterBoxCollection;
class TdxColumn;
class TdxCommentViewInfo;
class TdxFloatingObjectBox;
class TdxRow;
class TdxHyphenBox;
class TdxInlinePictureBox;
class TdxLineBreakBox;
class TdxPage;
class TdxPageArea;
class TdxParagraphMarkBox;
class TdxSeparatorBox;
class TdxSimpleRow;
class TdxTextBox;

// Where in a comment beside the page a point lies.
enum class TdxCommentLocationType : uint8_t { CommentContent, CommentMoreButton, None };

// What a hit test is asked for; copied by value.
struct TdxRichEditHitTestRequest {
  TdxHitTestAccuracy Accuracy = 0;  // the levels at which the hit must be exact
  TdxLayoutDetailsLevel DetailsLevel = TdxLayoutDetailsLevel::Page;
  TPoint LogicalPoint;  // layout units
  bool IgnoreInvalidAreas = false;
  TPoint PhysicalPoint;                       // control coordinates
  TdxCustomPieceTable* PieceTable = nullptr;  // not owned
  bool SearchAnyPieceTable = false;

  explicit TdxRichEditHitTestRequest(TdxCustomPieceTable* APieceTable) : PieceTable(APieceTable) {}
  // A copy for a nested hit test, which must not skip invalid areas on its own.
  TdxRichEditHitTestRequest Clone() const {
    TdxRichEditHitTestRequest result = *this;
    result.IgnoreInvalidAreas = false;
    return result;
  }
};

// The worker that a calculator gets from a box for testing a point against it; the calculator
// runs it once and frees it.
class TdxBoxHitTestCustomManager {
 public:
  TdxBoxHitTestCustomManager(TdxBoxHitTestCustomCalculator* ACalculator, TdxBoxBase* ABox)
      : FCalculator(ACalculator), FBox(ABox) {}
  virtual ~TdxBoxHitTestCustomManager() = default;
  TdxBoxHitTestCustomCalculator* Calculator() const { return FCalculator; }
  TdxBoxBase* Box() const { return FBox; }

 private:
  TdxBoxHitTestCustomCalculator* FCalculator;  // not owned
  TdxBoxBase* FBox;                            // not owned
};

// The double dispatch of hit testing: each box asks for the manager of its own kind.
class IdxBoxHitTestCustomCalculator {
 public:
  virtual ~IdxBoxHitTestCustomCalculator() = default;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateCharacterBoxHitTestManager(
      TdxCharacterBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateHyphenBoxHitTestManager(TdxHyphenBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateRowHitTestManager(TdxSimpleRow* ARow) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateTextBoxHitTestManager(TdxTextBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateInlinePictureBoxHitTestManager(
      TdxInlinePictureBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateSeparatorMarkBoxHitTestManager(
      TdxSeparatorBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateSpaceBoxHitTestManager(IdxSpaceBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateLineBreakBoxHitTestManager(
      TdxLineBreakBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateParagraphMarkBoxHitTestManager(
      TdxParagraphMarkBox* ABox) = 0;
  virtual void ProcessBoxCollection(TdxBoxCollection* ACollection) = 0;
  virtual void ProcessCharacterBoxCollection(TdxCharacterBoxCollection* ACollection) = 0;
};

class TdxBoxHitTestCustomCalculator : public IdxBoxHitTestCustomCalculator {
 public:
  // Nil registers a miss.
  virtual void RegisterBoxHit(TdxBox* ABox) = 0;
  virtual void RegisterCharacterHit(TdxCharacterBox* ABox) = 0;
};

// The managers for the containers and marks of the full layout tree; the full calculator
// implements it beside the custom one, and boxes reach it by asking their calculator.
class IdxBoxHitTestCalculator {
 public:
  virtual ~IdxBoxHitTestCalculator() = default;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageHitTestManager(TdxPage* APage) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageAreaHitTestManager(
      TdxPageArea* APageArea) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnHitTestManager(TdxColumn* AColumn) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateNumberingListBoxHitTestManager(TdxBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageBreakBoxHitTestManager(TdxBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnBreakBoxHitTestManager(TdxBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateSectionMarkBoxHitTestManager(TdxBox* ABox) = 0;
  virtual std::unique_ptr<TdxBoxHitTestCustomManager> CreateTabSpaceBoxHitTestManager(TdxBox* ABox) = 0;
};

// A layout position found by a hit test, with the box and character box it reached, the points
// it was asked for and the levels at which the point lay inside what was found.
class TdxRichEditHitTestResult : public TdxDocumentLayoutPosition {
 public:
  TdxRichEditHitTestResult(TdxDocumentLayout* ADocumentLayout, TdxCustomPieceTable* APieceTable)
      : TdxDocumentLayoutPosition(ADocumentLayout, 0, APieceTable) {}
  TdxHitTestAccuracy Accuracy() const { return FAccuracy; }
  void SetAccuracy(TdxHitTestAccuracy AValue) { FAccuracy = AValue; }
  const TPoint& LogicalPoint() const { return FLogicalPoint; }
  void SetLogicalPoint(const TPoint& AValue) { FLogicalPoint = AValue; }
  const TPoint& PhysicalPoint() const { return FPhysicalPoint; }
  void SetPhysicalPoint(const TPoint& AValue) { FPhysicalPoint = AValue; }
  TdxFloatingObjectBox* FloatingObjectBox() const { return FFloatingObjectBox; }
  void SetFloatingObjectBox(TdxFloatingObjectBox* AValue) { FFloatingObjectBox = AValue; }
  // The comment beside the page under the point, and which part of it; none when the point is
  // on no comment (comments are not laid out by this system, so its own hit tests find none).
  TdxCommentViewInfo* CommentViewInfo() const { return FCommentViewInfo; }
  void SetCommentViewInfo(TdxCommentViewInfo* AValue) { FCommentViewInfo = AValue; }
  TdxCommentLocationType CommentLocation() const { return FCommentLocation; }
  void SetCommentLocation(TdxCommentLocationType AValue) { FCommentLocation = AValue; }

  // The floating object and the comment under the point are the view's own findings and are
  // not copied.
  void CopyFrom(const TdxDocumentLayoutPosition& ASource) override;
  using TdxDocumentLayoutPosition::CopyFrom;

 protected:
  std::unique_ptr<TdxDocumentLayoutPosition> CreateEmptyClone() const override;

 private:
  TdxHitTestAccuracy FAccuracy = 0;
  TPoint FLogicalPoint;
  TPoint FPhysicalPoint;
  TdxFloatingObjectBox* FFloatingObjectBox = nullptr;  // not owned
  TdxCommentViewInfo* FCommentViewInfo = nullptr;      // not owned
  TdxCommentLocationType FCommentLocation = TdxCommentLocationType::None;
};

class TdxBoxHitTestCalculator;
class TdxColumnCollection;
class TdxCustomBoxCollection;
class TdxPageAreaCollection;
class TdxPageCollection;
class TdxRowCollection;
class TdxTableViewInfo;

// The worker of the full calculator: tests the point against its box and, when the request goes
// deeper, against the box's children.
class TdxBoxHitTestManager : public TdxBoxHitTestCustomManager {
 public:
  TdxBoxHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxBox* ABox);
  TdxBoxHitTestCalculator* Calculator() const;
  const TdxRichEditHitTestRequest& HitTestRequest() const;
  TdxRichEditHitTestResult& HitTestResult() const;
  TdxBox* Box() const;

  virtual void CalcHitTest(bool AForceStrictHitTest);
  virtual void CalcHitTestAmongNestedBoxes() {}
  virtual void RegisterSuccessfulHitTest(bool AStrictMatch);
  virtual void RegisterFailedHitTest();

 protected:
  // Left and top inclusive, right and bottom exclusive.
  bool PointInsideBox() const;
  void AddAccuracy(TdxHitTestAccuracy AFlag, bool AStrictMatch) const;
};

class TdxPageHitTestManager : public TdxBoxHitTestManager {
 public:
  TdxPageHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxPage* APage);
  TdxPage* Page() const;
  void CalcHitTestAmongNestedBoxes() override;
  void RegisterSuccessfulHitTest(bool AStrictMatch) override;
  void RegisterFailedHitTest() override;
};

class TdxPageAreaHitTestManager : public TdxBoxHitTestManager {
 public:
  enum class TPageAreaKind : uint8_t { Autodetect, Main, Header, Footer, TextBox };

  TdxPageAreaHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxPageArea* APageArea);
  TdxPageArea* PageArea() const;
  TPageAreaKind AreaKind() const { return FAreaKind; }
  void SetAreaKind(TPageAreaKind AValue) { FAreaKind = AValue; }

  // A click into the header or footer band does not reach the main text, nor one outside a text
  // box its content, unless the request ignores invalid areas.
  void CalcHitTest(bool AForceStrictHitTest) override;
  void CalcHitTestAmongNestedBoxes() override;
  void RegisterSuccessfulHitTest(bool AStrictMatch) override;
  void RegisterFailedHitTest() override;

 private:
  TPageAreaKind ActualAreaKind() const;
  TPageAreaKind FAreaKind = TPageAreaKind::Autodetect;
};

class TdxColumnHitTestManager : public TdxBoxHitTestManager {
 public:
  TdxColumnHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxColumn* AColumn);
  TdxColumn* Column() const;
  // A point within a table's height walks the table, not the column's rows.
  void CalcHitTestAmongNestedBoxes() override;
  void RegisterSuccessfulHitTest(bool AStrictMatch) override;
  void RegisterFailedHitTest() override;

 private:
  // True when a cell of the table took the point; AStrict makes both the row and the cell search
  // strict whatever the request says.
  bool HitTestTable(TdxTableViewInfo* ATable, bool AExact, bool AStrict);
};

class TdxRowHitTestManager : public TdxBoxHitTestManager {
 public:
  TdxRowHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxSimpleRow* ARow);
  TdxSimpleRow* Row() const;
  void CalcHitTestAmongNestedBoxes() override;
  void RegisterSuccessfulHitTest(bool AStrictMatch) override;
  void RegisterFailedHitTest() override;
};

class TdxCharacterBoxHitTestManager : public TdxBoxHitTestManager {
 public:
  TdxCharacterBoxHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxCharacterBox* ACharacter);
  TdxCharacterBox* Character() const;
  void RegisterSuccessfulHitTest(bool AStrictMatch) override;
  void RegisterFailedHitTest() override;
};

// Turns a point into the page area, column, table row and cell, row, box and character under it,
// one level at a time: each level's children are searched by one coordinate, strictly (the point
// must lie inside a child) when the request's accuracy has that level's flag, else taking the
// nearest child. It lives for one hit test and writes into a result it does not own.
class TdxBoxHitTestCalculator : public TdxBoxHitTestCustomCalculator, public IdxBoxHitTestCalculator {
 public:
  TdxBoxHitTestCalculator(const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult);
  const TdxRichEditHitTestRequest& HitTestRequest() const { return FHitTestRequest; }
  TdxRichEditHitTestResult* HitTestResult() const { return FHitTestResult; }

  void RegisterBoxHit(TdxBox* ABox) override {
    FHitTestResult->SetBox(ABox);
    if (ABox) FHitTestResult->IncreaseDetailsLevel(TdxLayoutDetailsLevel::Box);
  }
  void RegisterCharacterHit(TdxCharacterBox* ABox) override {
    FHitTestResult->SetCharacter(ABox);
    if (ABox) FHitTestResult->IncreaseDetailsLevel(TdxLayoutDetailsLevel::Character);
  }

  std::unique_ptr<TdxBoxHitTestCustomManager> CreateCharacterBoxHitTestManager(
      TdxCharacterBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHyphenBoxHitTestManager(TdxHyphenBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateRowHitTestManager(TdxSimpleRow* ARow) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateTextBoxHitTestManager(TdxTextBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateInlinePictureBoxHitTestManager(
      TdxInlinePictureBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSeparatorMarkBoxHitTestManager(
      TdxSeparatorBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSpaceBoxHitTestManager(IdxSpaceBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateLineBreakBoxHitTestManager(
      TdxLineBreakBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateParagraphMarkBoxHitTestManager(
      TdxParagraphMarkBox* ABox) override;
  void ProcessBoxCollection(TdxBoxCollection* ACollection) override;
  void ProcessCharacterBoxCollection(TdxCharacterBoxCollection* ACollection) override;
  virtual void ProcessPageCollection(TdxPageCollection*) {}
  virtual void ProcessPageAreaCollection(TdxPageAreaCollection* ACollection);
  virtual void ProcessColumnCollection(TdxColumnCollection* ACollection);
  virtual void ProcessRowCollection(TdxRowCollection* ACollection);

  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageHitTestManager(TdxPage* APage) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageAreaHitTestManager(TdxPageArea* APageArea) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnHitTestManager(TdxColumn* AColumn) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateNumberingListBoxHitTestManager(TdxBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreatePageBreakBoxHitTestManager(TdxBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateColumnBreakBoxHitTestManager(TdxBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateSectionMarkBoxHitTestManager(TdxBox* ABox) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateTabSpaceBoxHitTestManager(TdxBox* ABox) override;

  // Runs the manager of the box; a box without one (floating objects, their anchors, line
  // numbers) is skipped.
  void CalcHitTest(TdxBox* ABox, bool AForceStrictHitTest);
  // The index of the element holding the point along one axis, or -1. Lenient: a point in a gap
  // takes the element after it, a point past the end the last element.
  int32_t FastHitTestAssumingArrangedHorizontally(const TdxCustomBoxCollection& ACollection,
                                                  bool AStrictHitTest) const;
  int32_t FastHitTestAssumingArrangedVertically(const TdxCustomBoxCollection& ACollection,
                                                bool AStrictHitTest) const;
  int32_t FastHitTestRowIndex(const TdxRowCollection& ARows) const;
  // Lenient: a point on the right half of a character takes the next one.
  void FastHitTestCharacter(TdxCharacterBoxCollection* ACharacters, bool AStrictHitTest);

  bool IsStrict(TdxHitTestAccuracy AFlag) const { return (FHitTestRequest.Accuracy & AFlag) != 0; }

 protected:
  // Finds the element, tests it and then records it at its level: an element whose strict test
  // failed is still recorded, nothing below it is.
  void HitTestCollection(TdxCustomBoxCollection* ACollection, bool AHorizontal, bool AStrictHitTest);

 private:
  TdxRichEditHitTestRequest FHitTestRequest;
  TdxRichEditHitTestResult* FHitTestResult;  // not owned
};

#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/model/BoxBase.h"
#include "richedit/model/DocumentLayoutPosition.h"

class IdxSpaceBox;
class TdxBox;
class TdxBoxCollection;
class TdxBoxHitTestCustomCalculator;
class TdxCharacterBox;
class TdxCharacterBoxCollection;
class TdxColumn;
class TdxHyphenBox;
class TdxInlinePictureBox;
class TdxLineBreakBox;
class TdxPage;
class TdxPageArea;
class TdxParagraphMarkBox;
class TdxSeparatorBox;
class TdxSimpleRow;
class TdxTextBox;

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

// A layout position found by a hit test, with the box and character box it reached.
class TdxRichEditHitTestResult : public TdxDocumentLayoutPosition {
 public:
  TdxRichEditHitTestResult(TdxDocumentLayout* ADocumentLayout, TdxCustomPieceTable* APieceTable)
      : TdxDocumentLayoutPosition(ADocumentLayout, 0, APieceTable) {}
  TdxHitTestAccuracy Accuracy() const { return FAccuracy; }
  void SetAccuracy(TdxHitTestAccuracy AValue) { FAccuracy = AValue; }

 private:
  TdxHitTestAccuracy FAccuracy = 0;
};

// The calculator that records what it reaches in a hit-test result. The editing control derives
// from it and supplies the managers.
class TdxBoxHitTestCalculator : public TdxBoxHitTestCustomCalculator, public IdxBoxHitTestCalculator {
 public:
  TdxBoxHitTestCalculator(const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult)
      : FHitTestRequest(ARequest), FHitTestResult(AResult) {}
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

 private:
  TdxRichEditHitTestRequest FHitTestRequest;
  TdxRichEditHitTestResult* FHitTestResult;  // not owned
};

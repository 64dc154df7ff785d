#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/ReferencedObjectList.h"

// A comment shown beside its page. This system lays out no comments, so a page's list of them
// stays empty; only a hit test asked about a comment area names one.
class TdxCommentViewInfo {
 public:
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }

 private:
  TRect FBounds;
};

// The floating objects of a finished page, held by counted reference.
using TdxPageFloatingObjectList = TdxReferencedObjectList<TdxFloatingObjectBox>;

// A page of the formatted document: its main areas from top to bottom, an optional header and
// footer, the areas of its foot notes, and its numbering.
class TdxPage : public TdxNoPositionBox {
 public:
  explicit TdxPage(TdxPage* APageNumberSource = nullptr) : FPageNumberSource(APageNumberSource) {}
  ~TdxPage() override;

  TdxPageAreaCollection& Areas() {
    EnsureRunIndices();
    return FAreas;
  }
  const TdxPageAreaCollection& Areas() const {
    EnsureRunIndices();
    return FAreas;
  }
  const TRect& ClientBounds() const { return FClientBounds; }
  void SetClientBounds(const TRect& AValue) { FClientBounds = AValue; }
  const TRect& CommentBounds() const { return FCommentBounds; }
  void SetCommentBounds(const TRect& AValue) { FCommentBounds = AValue; }
  int32_t PageIndex() const { return FPageIndex; }
  void SetPageIndex(int32_t AValue) { FPageIndex = AValue; }
  bool PrimaryFormattingComplete() const { return FPrimaryFormattingComplete; }
  void SetPrimaryFormattingComplete(bool AValue) { FPrimaryFormattingComplete = AValue; }
  bool SecondaryFormattingComplete() const { return FSecondaryFormattingComplete; }
  void SetSecondaryFormattingComplete(bool AValue) { FSecondaryFormattingComplete = AValue; }
  bool CheckSpellingComplete() const { return FCheckSpellingComplete; }
  void SetCheckSpellingComplete(bool AValue) { FCheckSpellingComplete = AValue; }
  // The page keeps one reference to its header and footer; a new one releases the old.
  TdxHeaderPageArea* Header() const { return FHeader.Get(); }
  void SetHeader(TdxHeaderPageArea* AValue);
  TdxFooterPageArea* Footer() const { return FFooter.Get(); }
  void SetFooter(TdxFooterPageArea* AValue);
  int32_t PageOrdinal() const { return FPageOrdinal; }
  void SetPageOrdinal(int32_t AValue) { FPageOrdinal = AValue; }
  int32_t NumPages() const { return FNumPages; }
  void SetNumPages(int32_t AValue) { FNumPages = AValue; }
  int32_t NumSkippedPages() const { return FNumSkippedPages; }
  void SetNumSkippedPages(int32_t AValue) { FNumSkippedPages = AValue; }
  TdxFootNotePageAreaList* InnerFootNotes() const { return FInnerFootNotes.get(); }
  void SetInnerFootNotes(std::unique_ptr<TdxFootNotePageAreaList> AValue) {
    FInnerFootNotes = std::move(AValue);
  }
  // Comments are not laid out by this system: always nil.
  TdxCommentViewInfo* InnerComments() const { return nullptr; }
  // The page whose numbering this page shows: itself unless another was given.
  TdxPage* PageNumberSource() { return FPageNumberSource ? FPageNumberSource : this; }

  bool IsEmpty() const { return FAreas.Empty() || FAreas.First()->IsEmpty(); }
  bool IsEven() const { return FPageOrdinal % 2 == 0; }
  // The area that shows the piece table first (last): its header or footer, else for the main
  // piece table the first (last) main area; nil otherwise.
  TdxPageArea* GetActiveFirstArea(TdxCustomPieceTable* APieceTable) const;
  TdxPageArea* GetActiveLastArea(TdxCustomPieceTable* APieceTable) const;
  TdxColumn* GetLastColumn() const;
  // The objects laid out on the page: those text wraps around, those in front of the text and
  // those behind it.
  TdxPageFloatingObjectList& FloatingObjects() {
    EnsureRunIndices();
    return FFloatingObjects;
  }
  const TdxPageFloatingObjectList& FloatingObjects() const {
    EnsureRunIndices();
    return FFloatingObjects;
  }
  TdxPageFloatingObjectList& ForegroundFloatingObjects() {
    EnsureRunIndices();
    return FForegroundFloatingObjects;
  }
  const TdxPageFloatingObjectList& ForegroundFloatingObjects() const {
    EnsureRunIndices();
    return FForegroundFloatingObjects;
  }
  TdxPageFloatingObjectList& BackgroundFloatingObjects() {
    EnsureRunIndices();
    return FBackgroundFloatingObjects;
  }
  const TdxPageFloatingObjectList& BackgroundFloatingObjects() const {
    EnsureRunIndices();
    return FBackgroundFloatingObjects;
  }
  // The paragraph frames placed on the page, each with its own laid-out paragraphs.
  TdxReferencedObjectList<TdxParagraphFrameBox>& ParagraphFrames() {
    EnsureRunIndices();
    return FParagraphFrames;
  }
  const TdxReferencedObjectList<TdxParagraphFrameBox>& ParagraphFrames() const {
    EnsureRunIndices();
    return FParagraphFrames;
  }
  // The objects and frames as their boxes stand, before the run shift not yet applied: what is
  // saved from them and given back to them stays under the same shift as the rest of the page.
  std::array<TdxPageFloatingObjectList*, 3> FloatingObjectListsAsLaidOut() {
    return {&FFloatingObjects, &FForegroundFloatingObjects, &FBackgroundFloatingObjects};
  }
  TdxReferencedObjectList<TdxParagraphFrameBox>& ParagraphFramesAsLaidOut() { return FParagraphFrames; }
  void ClearFloatingObjects();
  void ClearParagraphFrames() { FParagraphFrames.Clear(); }
  // Drops what was placed from the run on: the foot notes whose reference lies there and the
  // floating objects of the piece table anchored there (of every piece table without one).
  void ClearInvalidatedContent(int32_t ARunIndex, TdxCustomPieceTable* APieceTable);
  void ClearFootNotes(int32_t ARunIndex);

  // Runs inserted or removed before the page move its text by ADelta runs. A page put back
  // after an edit keeps what it shows; its boxes follow once its content is read, so that putting
  // back a long tail of pages costs nothing per box.
  void OffsetRunIndices(int32_t ADelta) override { FPendingRunIndexShift += ADelta; }
  // The line number of the last row of the page; 0 for a page without rows.
  int32_t LastLineNumber() const;

  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::Page; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactPage; }
  // Both follow the run shifts not yet applied to the boxes, without applying them.
  TdxFormatterPosition GetFirstFormatterPosition() const override;
  TdxFormatterPosition GetLastFormatterPosition() const override;
  TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const override;
  TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const override;
  void MoveVertically(int32_t ADeltaY) override;
  TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const override;
  String GetText(TdxCustomPieceTable* ATable) const override;
  TdxBox* CreateBox() const override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;

 private:
  // Applies the run shift that the page's boxes do not show yet.
  void EnsureRunIndices() const {
    if (FPendingRunIndexShift != 0) ApplyPendingRunIndexShift();
  }
  void ApplyPendingRunIndexShift() const;
  // Whether the piece table's positions on the page are those of its main areas.
  bool ShowsInMainAreas(const TdxCustomPieceTable* APieceTable) const;
  // The model position of a formatter position of the page's main areas, the shift applied.
  bool TryGetShiftedPosition(TdxCustomPieceTable* APieceTable, const TdxFormatterPosition& APos,
                             TdxDocumentModelPosition& AResult) const;

  TRect FClientBounds;
  TRect FCommentBounds;
  TdxPageAreaCollection FAreas;
  int32_t FPageIndex = -1;
  bool FPrimaryFormattingComplete = false;
  bool FSecondaryFormattingComplete = false;
  bool FCheckSpellingComplete = false;
  TdxRefPtr<TdxHeaderPageArea> FHeader;
  TdxRefPtr<TdxFooterPageArea> FFooter;
  int32_t FPageOrdinal = -1;
  int32_t FNumPages = -1;
  int32_t FNumSkippedPages = 0;
  std::unique_ptr<TdxFootNotePageAreaList> FInnerFootNotes;
  TdxPage* FPageNumberSource;  // not owned
  TdxPageFloatingObjectList FFloatingObjects;
  TdxReferencedObjectList<TdxParagraphFrameBox> FParagraphFrames;
  TdxPageFloatingObjectList FForegroundFloatingObjects;
  TdxPageFloatingObjectList FBackgroundFloatingObjects;
  // Applied when the page's content is read; only the content reads it.
  mutable int32_t FPendingRunIndexShift = 0;
};

// The pages of the document layout.
class TdxPageCollection : public TdxBoxCollectionBase<TdxPage> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};

// Exact searches of the layout position: the page, page area or column that holds a log
// position, judged by the first and last child where the container's own span does not decide.
class TdxExactColumnAndLogPositionComparable : public TdxBoxLogPositionComparable {
 public:
  using TdxBoxLogPositionComparable::TdxBoxLogPositionComparable;
  int32_t CompareTo(const TdxBoxBase* AValue) const override;
};

class TdxExactPageAreaAndLogPositionComparable : public TdxBoxLogPositionComparable {
 public:
  using TdxBoxLogPositionComparable::TdxBoxLogPositionComparable;
  int32_t CompareTo(const TdxBoxBase* AValue) const override;
};

class TdxExactPageAndLogPositionComparable : public TdxBoxLogPositionComparable {
 public:
  using TdxBoxLogPositionComparable::TdxBoxLogPositionComparable;
  int32_t CompareTo(const TdxBoxBase* AValue) const override;
};

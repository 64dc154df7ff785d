/*
 * Keeps the boxes of one laid-out line as a direct member and its decorations in a second object
 * allocated on first demand, so an undecorated line pays for one empty pointer. Laziness has two
 * layers: ExtendedBoxes() makes the holder, and Ensure makes a single collection inside it. The
 * Inner accessors read without allocating and answer nil when either layer is absent, while the
 * Clear methods drop a collection and keep the holder. A derived row widens the holder by
 * overriding CreateExtendedBoxes.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/RowBoxRange.h"
#include "richedit/model/document/TextRunBase.h"

// Declared but not included, since the row stores and passes nothing more than a pointer to it.
class TdxCustomParagraph;

// The rarely used decorations of a row, each collection made on first use.
class TdxSimpleRowExtendedBoxes {
 public:
  TdxSimpleRowExtendedBoxes() = default;
  // Virtual because a row destroys the holder through a pointer to this base type, also when a
  // derived row made a larger one.
  virtual ~TdxSimpleRowExtendedBoxes() = default;
  // Declaring the copy operations deleted also suppresses the implicit moves, so a holder keeps
  // its address for as long as its row has it.
  TdxSimpleRowExtendedBoxes(const TdxSimpleRowExtendedBoxes&) = delete;
  TdxSimpleRowExtendedBoxes& operator=(const TdxSimpleRowExtendedBoxes&) = delete;

  // These accessors create what they return. Code that just wants to know whether a decoration
  // exists should use the Inner form, or it leaves empty collections behind.
  TdxUnderlineBoxCollection& Underlines() { return Ensure(FUnderlines); }
  TdxUnderlineBoxCollection& Strikeouts() { return Ensure(FStrikeouts); }
  TdxErrorBoxCollection& Errors() { return Ensure(FErrors); }
  TdxHighlightAreaCollection& HighlightAreas() { return Ensure(FHighlightAreas); }
  TdxHiddenTextUnderlineBoxCollection& HiddenTextBoxes() { return Ensure(FHiddenTextBoxes); }
  TdxSpecialTextBoxCollection& SpecialTextBoxes() { return Ensure(FSpecialTextBoxes); }
  TdxRowBoxRangeCollection& BoxRanges() { return Ensure(FBoxRanges); }

  // Nil means the collection was never made or has been cleared; a non-nil collection may still be
  // empty.
  TdxUnderlineBoxCollection* InnerUnderlines() const { return FUnderlines.get(); }
  TdxUnderlineBoxCollection* InnerStrikeouts() const { return FStrikeouts.get(); }
  TdxErrorBoxCollection* InnerErrors() const { return FErrors.get(); }
  TdxHighlightAreaCollection* InnerHighlightAreas() const { return FHighlightAreas.get(); }
  TdxHiddenTextUnderlineBoxCollection* InnerHiddenTextBoxes() const { return FHiddenTextBoxes.get(); }
  TdxSpecialTextBoxCollection* InnerSpecialTextBoxes() const { return FSpecialTextBoxes.get(); }
  TdxRowBoxRangeCollection* InnerBoxRanges() const { return FBoxRanges.get(); }

  // Frees the whole collection rather than emptying it, so the Inner accessor answers nil again
  // and references taken earlier become invalid.
  void ClearUnderlines() { FUnderlines.reset(); }
  void ClearStrikeouts() { FStrikeouts.reset(); }
  void ClearErrors() { FErrors.reset(); }
  void ClearHighlightAreas() { FHighlightAreas.reset(); }
  void ClearHiddenTextBoxes() { FHiddenTextBoxes.reset(); }
  void ClearSpecialTextBoxes() { FSpecialTextBoxes.reset(); }
  void ClearBoxRanges() { FBoxRanges.reset(); }

 protected:
  // Shared with derived holders, which is why it is protected. The reference stays valid until the
  // field is reset or the holder goes.
  template <typename T>
  static T& Ensure(std::unique_ptr<T>& AField) {
    if (!AField) AField = std::make_unique<T>();
    return *AField;
  }

 private:
  std::unique_ptr<TdxUnderlineBoxCollection> FUnderlines;
  std::unique_ptr<TdxUnderlineBoxCollection> FStrikeouts;
  std::unique_ptr<TdxErrorBoxCollection> FErrors;
  std::unique_ptr<TdxHighlightAreaCollection> FHighlightAreas;
  std::unique_ptr<TdxHiddenTextUnderlineBoxCollection> FHiddenTextBoxes;
  std::unique_ptr<TdxSpecialTextBoxCollection> FSpecialTextBoxes;
  // Made when floating objects cut the line into pieces; the box indexes inside refer to the row's
  // own box list, so they have to be kept in step with it.
  std::unique_ptr<TdxRowBoxRangeCollection> FBoxRanges;
};

// One line of a paragraph: the boxes of the line from left to right, its paragraph, base line,
// text offset and line number, and the decorations the final formatter adds.
class TdxSimpleRow : public TdxNoPositionBox {
 public:
  TdxSimpleRow() = default;
  // Defined out of line to release the decorations ahead of the boxes they index.
  ~TdxSimpleRow() override;

  TdxBoxCollection& Boxes() { return FBoxes; }
  const TdxBoxCollection& Boxes() const { return FBoxes; }
  // Creates the holder if there is none; use InnerExtendedBoxes() to look without creating.
  TdxSimpleRowExtendedBoxes& ExtendedBoxes();
  TdxSimpleRowExtendedBoxes* InnerExtendedBoxes() const { return FExtendedBoxes.get(); }
  // Nil until the first SetParagraph; the setter refuses nil, so once set it cannot be unset.
  TdxCustomParagraph* Paragraph() const { return FParagraph; }
  // Nil raises "Bad Paragraph".
  void SetParagraph(TdxCustomParagraph* AValue);
  int32_t SpacingBefore() const { return FSpaceBefore; }
  void SetSpacingBefore(int32_t AValue) { FSpaceBefore = AValue; }
  int32_t BaseLineOffset() const { return FBaseLineOffset; }
  void SetBaseLineOffset(int32_t AValue) { FBaseLineOffset = AValue; }
  int32_t TextOffset() const { return FTextOffset; }
  void SetTextOffset(int32_t AValue) { FTextOffset = AValue; }
  int32_t LineNumber() const { return FLineNumber; }
  void SetLineNumber(int32_t AValue) { FLineNumber = AValue; }
  int32_t LastParagraphRowOriginalHeight() const { return FLastParagraphRowOriginalHeight; }
  void SetLastParagraphRowOriginalHeight(int32_t AValue) { FLastParagraphRowOriginalHeight = AValue; }
  // Derived from the stored height, with 0 standing for "no". It is independent of
  // IsLastParagraphRow(), which reads a processing flag, so setting one does not change the other.
  bool LastParagraphRow() const { return FLastParagraphRowOriginalHeight != 0; }
  // The merged formatting its paragraph had when the row was laid out (-1: not known), so that
  // an edit can tell whether rows before it still show the paragraph as it is.
  int32_t ParagraphFormattingIndex() const { return FParagraphFormattingIndex; }
  void SetParagraphFormattingIndex(int32_t AValue) { FParagraphFormattingIndex = AValue; }
  const TdxRowProcessingFlags& ProcessingFlags() const { return FProcessingFlags; }
  // Replaces the whole set. To add a flag, start from ProcessingFlags() and store the extended
  // copy, or the flags already present are lost.
  void SetProcessingFlags(const TdxRowProcessingFlags& AValue) { FProcessingFlags = AValue; }
  // This and the following queries test one flag each and change nothing, so their answers are as
  // current as the last SetProcessingFlags.
  bool ShouldProcessCharacterLines() const { return Has(TdxRowProcessingFlag::ProcessCharacterLines); }
  bool ShouldProcessHiddenText() const { return Has(TdxRowProcessingFlag::ProcessHiddenText); }
  bool ShouldProcessTextHighlight() const { return Has(TdxRowProcessingFlag::ProcessTextHighlight); }
  bool ShouldProcessSpecialTextBoxes() const { return Has(TdxRowProcessingFlag::ProcessSpecialTextBoxes); }
  bool ShouldProcessLayoutDependentText() const {
    return Has(TdxRowProcessingFlag::ProcessLayoutDependentText);
  }
  bool IsFirstParagraphRow() const { return Has(TdxRowProcessingFlag::FirstParagraphRow); }
  bool IsLastParagraphRow() const { return Has(TdxRowProcessingFlag::LastParagraphRow); }
  bool ContainsFootNotes() const { return Has(TdxRowProcessingFlag::ContainsFootNotes); }
  bool ContainsEndNotes() const { return Has(TdxRowProcessingFlag::ContainsEndNotes); }
  // Computed from the bounds instead of stored; SetHeight keeps the top and moves the bottom, so a
  // later change of the bounds changes the height too.
  int32_t Height() const { return Bounds().Height(); }
  // A negative height raises "Height < 0!".
  void SetHeight(int32_t AValue);

  TdxLayoutDetailsLevel GetDetailsLevel() const override { return TdxLayoutDetailsLevel::Row; }
  TdxHitTestAccuracy HitTestAccuracy() const override { return TdxHitTestAccuracyFlags::ExactRow; }
  // A row asked for its positions has at least one box.
  TdxFormatterPosition GetFirstFormatterPosition() const override;
  TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const override;
  TdxFormatterPosition GetLastFormatterPosition() const override;
  TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const override;
  // Carries the boxes, underlines and strikeouts along with the row; a derived row that keeps
  // further positioned content has to extend it and call this one.
  void MoveVertically(int32_t ADeltaY) override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  // Raises the not-implemented error: visibility is not defined for a row as a whole.
  bool IsVisible() const override;
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override { AExporter.ExportSimpleRow(this); }
  // Double dispatch: the calculator chooses the manager, and the caller owns the one returned.
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override {
    return ACalculator.CreateRowHitTestManager(this);
  }
  // GetText, GetRun and CreateBox raise as well, because a row spans several boxes and stands for
  // no single run. Code that walks boxes generically must ask the row's boxes instead.
  String GetText(TdxCustomPieceTable* ATable) const override;
  TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const override;
  TdxBox* CreateBox() const override;

  // Override point for the type of the holder. It is called on the first ExtendedBoxes() and must
  // not return nil, as the result is dereferenced at once.
  virtual std::unique_ptr<TdxSimpleRowExtendedBoxes> CreateExtendedBoxes() const;
  // Lets code that knows just the simple row reach a list number; nil here, since a simple row has
  // none.
  virtual TdxBox* GetNumberingListBoxCore() const { return nullptr; }
  virtual bool IsTableCellRow() const { return false; }
  // Empty here so that callers can clear any kind of row without asking whether it keeps
  // bookmarks.
  virtual void ClearBookmarkBoxes() {}
  virtual void ClearRangePermissionBoxes() {}
  // A simple row answers nil, whereas the override in TdxRow creates the collection when it is
  // missing, so a non-nil answer does not prove that there are bookmarks.
  virtual TdxVisitableDocumentIntervalBoxCollection* GetBookmarkBoxesCore() { return nullptr; }
  virtual TdxVisitableDocumentIntervalBoxCollection* GetRangePermissionBoxesCore() { return nullptr; }

  // Each of these may allocate twice on first use, the holder and then the collection.
  TdxUnderlineBoxCollection& Underlines() { return ExtendedBoxes().Underlines(); }
  TdxUnderlineBoxCollection& Strikeouts() { return ExtendedBoxes().Strikeouts(); }
  TdxErrorBoxCollection& Errors() { return ExtendedBoxes().Errors(); }
  TdxHighlightAreaCollection& HighlightAreas() { return ExtendedBoxes().HighlightAreas(); }
  TdxHiddenTextUnderlineBoxCollection& HiddenTextBoxes() { return ExtendedBoxes().HiddenTextBoxes(); }
  TdxSpecialTextBoxCollection& SpecialTextBoxes() { return ExtendedBoxes().SpecialTextBoxes(); }
  TdxRowBoxRangeCollection& BoxRanges() { return ExtendedBoxes().BoxRanges(); }
  // Safe to call on an undecorated row: it answers nil and leaves the row as it was.
  TdxUnderlineBoxCollection* InnerUnderlines() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerUnderlines);
  }
  TdxUnderlineBoxCollection* InnerStrikeouts() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerStrikeouts);
  }
  TdxHighlightAreaCollection* InnerHighlightAreas() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerHighlightAreas);
  }
  TdxHiddenTextUnderlineBoxCollection* InnerHiddenTextBoxes() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerHiddenTextBoxes);
  }
  TdxSpecialTextBoxCollection* InnerSpecialTextBoxes() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerSpecialTextBoxes);
  }
  TdxRowBoxRangeCollection* InnerBoxRanges() const {
    return Inner(&TdxSimpleRowExtendedBoxes::InnerBoxRanges);
  }
  // Does nothing on a row without decorations, and leaves the holder in place otherwise.
  void ClearUnderlines() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearUnderlines); }
  void ClearStrikeouts() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearStrikeouts); }
  void ClearErrors() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearErrors); }
  void ClearHighlightAreas() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearHighlightAreas); }
  void ClearHiddenTextBoxes() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearHiddenTextBoxes); }
  void ClearSpecialTextBoxes() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearSpecialTextBoxes); }
  void ClearBoxRanges() { ClearIfAny(&TdxSimpleRowExtendedBoxes::ClearBoxRanges); }

  // The last box, from the end down to AStartIndex, that is not a space box; AStartIndex - 1
  // when there is none. A negative start counts as 0.
  int32_t FindLastNonSpaceBoxIndex() const { return FindLastNonSpaceBoxIndex(FBoxes, 0); }
  int32_t FindLastNonSpaceBoxIndex(int32_t AStartIndex) const {
    return FindLastNonSpaceBoxIndex(FBoxes, AStartIndex);
  }
  // Static so that it can also search a box list that is not yet part of a row.
  static int32_t FindLastNonSpaceBoxIndex(const TdxBoxCollection& ABoxes, int32_t AStartIndex);

 private:
  bool Has(TdxRowProcessingFlag AFlag) const { return FProcessingFlags.Contains(AFlag); }
  // Takes the getter as a member pointer, so the nil check on the holder is written once for all
  // collections.
  template <typename R>
  R* Inner(R* (TdxSimpleRowExtendedBoxes::*AGetter)() const) const {
    return FExtendedBoxes ? (FExtendedBoxes.get()->*AGetter)() : nullptr;
  }
  void ClearIfAny(void (TdxSimpleRowExtendedBoxes::*AClear)()) {
    if (FExtendedBoxes) (FExtendedBoxes.get()->*AClear)();
  }

  // Part of the row rather than an allocation of its own: a layout makes a row for every line.
  TdxBoxCollection FBoxes;
  // Declared after the boxes, so the implicit order of destruction would also release it before
  // them.
  std::unique_ptr<TdxSimpleRowExtendedBoxes> FExtendedBoxes;
  // The paragraph must outlive the row or be replaced before it goes.
  TdxCustomParagraph* FParagraph = nullptr;  // not owned
  int32_t FSpaceBefore = 0;
  int32_t FBaseLineOffset = 0;
  int32_t FTextOffset = 0;
  int32_t FLineNumber = 0;
  // Doubles as a marker: any value other than 0 makes LastParagraphRow() true.
  int32_t FLastParagraphRowOriginalHeight = 0;
  // Starts at -1 rather than 0, because 0 could be taken for a real index.
  int32_t FParagraphFormattingIndex = -1;
  TdxRowProcessingFlags FProcessingFlags;
};

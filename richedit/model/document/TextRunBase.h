#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/HighlightableTextRun.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/CharacterProperties.h"

class IdxObjectMeasurer;
class TdxBoxInfo;
class TdxCharacterStyle;
class TdxChunkedStringBuilder;
class TdxCustomDocumentModelCopyManager;
class TdxInputPosition;
class TdxSimpleParagraph;
class TdxSimplePieceTable;

enum class TdxRowProcessingFlag : uint8_t {
  ProcessCharacterLines = 0,
  ProcessHiddenText = 1,
  ProcessTextHighlight = 2,
  ProcessSpecialTextBoxes = 3,
  ProcessLayoutDependentText = 4,
  FirstParagraphRow = 5,
  LastParagraphRow = 6,
  ContainsFootNotes = 7,
  ContainsEndNotes = 8,
  LastInvisibleEmptyCellRowAfterNestedTable = 9,
};
using TdxRowProcessingFlags = platform::Set<TdxRowProcessingFlag, 16>;

// The base of every run kind: holds the run's character properties, knows its character style and
// caches its merged character formatting as an index into the document's cache (-1 = stale).
// The own properties are kept as their index into the document's character formatting cache; the
// undoable property object over that index is made when someone first asks for it. A loaded
// document that is read, laid out and saved makes none: the readers below go to the index, and
// the run's own changes (formatting applied at an insertion, undo and redo of an index) make the
// object for the change and drop it again when nothing holds it open.
//
// The run is no properties container itself: the object reports to a small owner made with it,
// which calls the run back, so that a run carries no interface pointers for it.
class TdxTextRunBase : public TdxRunBase {
 public:
  TdxTextRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength);
  ~TdxTextRunBase() override;

  TdxCustomPieceTable* PieceTable() const { return TdxRunBase::PieceTable(); }
  TdxSimplePieceTable* SimplePieceTable() const;
  TdxSimpleParagraph* SimpleParagraph() const;
  TdxCustomDocumentModel* DocumentModel() const;
  // The undoable object over the run's own properties, made at the first call; it stays as long
  // as the run, so a caller may keep the pointer.
  TdxCharacterProperties* CharacterProperties() const;
  // The own properties' index into the document's character formatting cache.
  int32_t CharacterPropertiesIndex() const {
    return FCharacterProperties ? FCharacterProperties->Properties.Index() : FCharacterPropertiesIndex;
  }
  // The own properties as the object reads them (inside its open bracket, the batch copy),
  // without making the object.
  const TdxCharacterFormattingBase& OwnCharacterFormatting() const;
  // Whether the property object has been made; for tests of what a load keeps.
  bool HasCharacterPropertiesObject() const { return FCharacterProperties != nullptr; }
  // Moves the own properties to AIndex as the history does at undo and redo: change actions
  // for the run, no new history item.
  void SetCharacterPropertiesIndex(int32_t AIndex, const TdxDocumentModelChangeActions& AChangeActions);
  // Moves the own properties to another index of the cache as one undoable change; true when the
  // index changed.
  bool ChangeCharacterPropertiesIndex(int32_t AIndex);

  int32_t CharacterStyleIndex() const { return FCharacterStyleIndex; }
  // The document's character style at the run's index; none when the index names no style.
  TdxCharacterStyle* CharacterStyle() const;
  // Undoable: recorded as a style-index change of this run.
  void SetCharacterStyleIndex(int32_t AValue);
  void SetCharacterStyleIndexCore(int32_t AValue);

  // The merged (effective) formatting, computed and interned on first read: the run's own
  // properties over its character style's, over the paragraph's character formatting.
  const TdxCharacterFormattingInfo& MergedCharacterFormatting();
  int32_t MergedCharacterFormattingCacheIndex() const { return FMergedCharacterFormattingCacheIndex; }
  void EnsureMergedCharacterFormattingCacheIndexCalculated();
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  virtual TdxRowProcessingFlags RowProcessingFlags() const { return FRowProcessingFlags; }

  bool AllCaps() { return MergedCharacterFormatting().AllCaps(); }
  TdxAlphaColor BackColor() { return MergedCharacterFormatting().BackColor(); }
  int32_t DoubleFontSize() { return MergedCharacterFormatting().DoubleFontSize(); }
  bool FontBold() { return MergedCharacterFormatting().FontBold(); }
  bool FontItalic() { return MergedCharacterFormatting().FontItalic(); }
  String FontName() { return MergedCharacterFormatting().FontName(); }
  TdxAlphaColor ForeColor() { return MergedCharacterFormatting().ForeColor(); }
  bool Hidden() { return MergedCharacterFormatting().Hidden(); }
  bool NoProof() { return MergedCharacterFormatting().NoProof(); }
  void SetFontBold(bool AValue) { CharacterProperties()->SetFontBold(AValue); }
  void SetFontItalic(bool AValue) { CharacterProperties()->SetFontItalic(AValue); }
  void SetFontName(const String& AValue) { CharacterProperties()->SetFontName(AValue); }
  void SetDoubleFontSize(int32_t AValue) { CharacterProperties()->SetDoubleFontSize(AValue); }
  void SetHidden(bool AValue) { CharacterProperties()->SetHidden(AValue); }
  void SetForeColor(TdxAlphaColor AValue) { CharacterProperties()->SetForeColor(AValue); }
  void SetBackColor(TdxAlphaColor AValue) { CharacterProperties()->SetBackColor(AValue); }

  // Text of the run from the piece table's buffer.
  String GetText() const;
  String GetTextFast(const TdxChunkedStringBuilder& ABuffer) const;
  // Characters AFrom..ATo of the run, both inclusive.
  virtual String GetText(const TdxChunkedStringBuilder& ABuffer, int32_t AFrom, int32_t ATo) const;
  virtual String GetPlainText(const TdxChunkedStringBuilder& ABuffer) const { return GetTextFast(ABuffer); }
  String GetNonEmptyText(const TdxChunkedStringBuilder& ABuffer) const { return GetTextFast(ABuffer); }

  virtual bool CanJoinWith(const TdxTextRunBase* ANextRun) const = 0;
  virtual bool CanPlaceCaretBefore() const = 0;
  virtual bool MatchFormatting(const TdxCharacterFormattingInfo& AFormatting,
                               const TdxCharacterFormattingOptions& AOptions, int32_t AStyleIndex) const {
    (void)AFormatting;
    (void)AOptions;
    (void)AStyleIndex;
    return false;
  }
  // A run of the same kind over another stretch of the buffer; used when a run is split.
  virtual std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                    int32_t ALength) const = 0;
  virtual void AfterRunInserted() {}
  virtual void BeforeRunRemoved() {}
  // Puts a copy of the run at the copy manager's target position and returns the copy. The
  // run kinds that can be copied say how; the others raise "Not implemented".
  virtual TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager);
  // The size of the box's stretch of this run; the kinds that are laid out say how, the others
  // raise "Not implemented".
  virtual void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer);
  // Moves the box's end so that its text fits into AMaxWidth; false when the run cannot be cut.
  virtual bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) { return false; }

  void ApplyFormatting(const TdxInputPosition& APos, bool AForceVisible);
  void ApplyFormatting(const TdxCharacterFormattingInfo& AInfo, const TdxCharacterFormattingOptions& AOptions,
                       int32_t AStyleIndex, bool AForceVisible);
  virtual void InheritStyleAndFormattingFromCore(TdxTextRunBase* ARun, bool AForceVisible);
  void InheritRowProcessingFlags(const TdxTextRunBase& ARun);
  void ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType);
  void ResetCachedIndicesCore() override;
  // The font and the row-processing flags are derived from the merged formatting and go stale
  // with it.
  void ResetMergedCharacterFormattingIndex() {
    FMergedCharacterFormattingCacheIndex = -1;
    ResetFontCacheIndex();
    FRowProcessingFlags.Clear();
  }
  void ResetCharacterProperties();

  // What the property object asks of its owner.
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem();
  void OnCharacterPropertiesChanged() { ResetCachedIndicesCore(); }
  // The run's own index for both ends.
  void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs);

 protected:
  virtual TdxRowProcessingFlags CalculateRowProcessingFlags(int32_t AMergedCharacterFormattingCacheIndex);

 private:
  // Runs AChange on the property object. An object made for the change is dropped afterwards
  // unless a bracket is still open on it or someone subscribed to it: nobody outside the run saw
  // it, the change's history item finds the run by its index.
  template <typename TChange>
  void ChangeCharacterProperties(TChange AChange);
  TdxCharacterProperties* CharacterPropertiesObject() const {
    return FCharacterProperties ? &FCharacterProperties->Properties : nullptr;
  }

  // The property object's owner: the run, seen through the two interfaces the object asks for.
  class TCharacterPropertiesOwner final : public IdxCharacterPropertiesContainer,
                                          public IdxObtainAffectedRangeListener {
   public:
    explicit TCharacterPropertiesOwner(TdxTextRunBase* ARun) : FRun(ARun) {}
    TdxCustomPieceTable* PieceTable() const override { return FRun->PieceTable(); }
    std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override {
      return FRun->CreateCharacterPropertiesChangedHistoryItem();
    }
    void OnCharacterPropertiesChanged() override { FRun->OnCharacterPropertiesChanged(); }
    void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
      FRun->NotifyObtainAffectedRange(AArgs);
    }

   private:
    TdxTextRunBase* FRun;  // not owned; the run owns this
  };
  struct TOwnedCharacterProperties {
    explicit TOwnedCharacterProperties(TdxTextRunBase* ARun) : Owner(ARun), Properties(&Owner) {}
    TCharacterPropertiesOwner Owner;
    TdxCharacterProperties Properties;
  };

  // First, so that it takes the 4 bytes the run base leaves after its fields.
  int32_t FCharacterPropertiesIndex = 0;  // the own properties' index while there is no object
  mutable std::unique_ptr<TOwnedCharacterProperties> FCharacterProperties;  // owned; none until asked for
  int32_t FMergedCharacterFormattingCacheIndex = -1;
  int32_t FCharacterStyleIndex = 0;
  TdxRowProcessingFlags FRowProcessingFlags;
};

// Ordinary text; the only run kind that joins with its neighbour.
class TdxTextRun : public TdxTextRunBase, public IdxHighlightableTextRun {
 public:
  using TdxTextRunBase::TdxTextRunBase;
  TdxAlphaColor GetBackColor() override { return BackColor(); }
  bool CanJoinWith(const TdxTextRunBase* ANextRun) const override;
  bool CanPlaceCaretBefore() const override { return true; }
  bool MatchFormatting(const TdxCharacterFormattingInfo& AFormatting,
                       const TdxCharacterFormattingOptions& AOptions, int32_t AStyleIndex) const override;
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  virtual bool IsFieldMarkRun() const { return false; }
  virtual bool IsFieldSymbolRun() const { return false; }
  // Upper-cased when the run's merged formatting has all caps.
  String GetText(const TdxChunkedStringBuilder& ABuffer, int32_t AFrom, int32_t ATo) const override;
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth,
                                 IdxObjectMeasurer& AMeasurer) override;

 protected:
  // The run's text at the target position; outside the main body page breaks become line breaks.
  virtual void CopyContentCore(TdxCustomDocumentModelCopyManager& ACopyManager);
  virtual void CopyFormattingCore(TdxCustomDocumentModel* ATargetModel, TdxTextRunBase* ARun);
};

// The "|" separator; never joined and never merged into by typing.
class TdxSeparatorTextRun : public TdxTextRun {
 public:
  using TdxTextRun::TdxTextRun;
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool MatchFormatting(const TdxCharacterFormattingInfo&, const TdxCharacterFormattingOptions&,
                       int32_t) const override {
    return false;
  }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  // A separator at the target position; the inserted separator is the copy.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  // No width; the height stays.
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) override { return false; }
};

// The paragraph mark: the last run of every paragraph, always of length 1.
class TdxParagraphRun : public TdxTextRunBase {
 public:
  TdxParagraphRun(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength = 1)
      : TdxTextRunBase(AParagraph, AStartIndex, ALength) {}
  bool CanSetLength(int32_t AValue) const override { return AValue == 1; }
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  String GetText(const TdxChunkedStringBuilder&, int32_t, int32_t) const override { return u"\r\n"; }
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return u"\r"; }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  // Paragraph marks are copied with their paragraphs and never measured through the run: both
  // raise the internal error.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) override { return false; }
};

// The section mark, which ends the last paragraph of a section.
class TdxSectionRun : public TdxParagraphRun {
 public:
  using TdxParagraphRun::TdxParagraphRun;
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  // The paragraph mark that replaces this run when its section is removed.
  std::unique_ptr<TdxParagraphRun> CreateParagraphRun() const;
  // Raises the base error "TdxSectionRun.Measure".
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
};

class TdxTextRunCollection : public TdxRunCollection {
 public:
  TdxTextRunBase* First() const { return static_cast<TdxTextRunBase*>(TdxRunCollection::First()); }
  TdxTextRunBase* Last() const { return static_cast<TdxTextRunBase*>(TdxRunCollection::Last()); }
  TdxTextRunBase* GetItem(int32_t AIndex) const {
    return static_cast<TdxTextRunBase*>(TdxRunCollection::GetItem(AIndex));
  }
};

// The undo record of a run's character properties index; the run is found by its index at undo
// and redo time, since the run object may have been re-created in between.
class TdxRunCharacterPropertiesChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  TdxRunCharacterPropertiesChangedHistoryItem(TdxCustomPieceTable* APieceTable, int32_t ARunIndex)
      : TdxIndexChangedHistoryItemCore(APieceTable), FRunIndex(ARunIndex) {}
  int32_t RunIndex() const { return FRunIndex; }
  TdxIndexBasedObject<>* GetObject() override;

 protected:
  // Through the run, which makes its property object only for the move.
  void UndoCore() override;
  void RedoCore() override;

 private:
  int32_t FRunIndex;
};

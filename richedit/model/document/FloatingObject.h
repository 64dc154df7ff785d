#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/ZOrderManager.h"

class TdxCustomDocumentModelCopyManager;
class TdxDocumentModel;
class TdxFloatingObject;
class TdxFloatingObjectAnchorRun;
class TdxPieceTable;
class TdxSimplePieceTable;
class TdxTextBoxContentType;

// The contents that floating objects add to the picture content of inline pictures: a text box
// or nothing. Owned by its floating object.
class TdxFloatingObjectContent : public TdxCustomObjectContent {
 public:
  explicit TdxFloatingObjectContent(TdxFloatingObjectAnchorRun* ARun);
  // The same content for another anchor run, possibly of another document.
  virtual std::unique_ptr<TdxFloatingObjectContent> Clone(
      TdxFloatingObjectAnchorRun* ARun, TdxCustomDocumentModelCopyManager& ACopyManager) const = 0;
};

// No content: size 0 x 0, which setting does not change.
class TdxEmptyFloatingObjectContent : public TdxFloatingObjectContent {
 public:
  TdxEmptyFloatingObjectContent() : TdxFloatingObjectContent(nullptr) {}
  TSize OriginalSize() const override { return {}; }
  void SetOriginalSize(const TSize&) override {}
  std::unique_ptr<TdxFloatingObjectContent> Clone(TdxFloatingObjectAnchorRun*,
                                                  TdxCustomDocumentModelCopyManager&) const override {
    return std::make_unique<TdxEmptyFloatingObjectContent>();
  }
};

// The content part that holds a text box's text. It is laid out with its anchor's paragraph, so
// while anchored its change reports go to that paragraph.
class TdxTextBoxContentType : public TdxContentTypeBase {
 public:
  // A new part with its own piece table of one empty paragraph.
  explicit TdxTextBoxContentType(TdxDocumentModel* ADocumentModel);

  TdxFloatingObjectAnchorRun* AnchorRun() const { return FAnchorRun; }
  void SetAnchorRun(TdxFloatingObjectAnchorRun* AValue) { FAnchorRun = AValue; }
  TdxPieceTable* PieceTable() const;

  bool IsMain() const override { return false; }
  bool IsTextBox() const override { return true; }
  bool IsReferenced() const override { return FAnchorRun != nullptr; }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) const override { return -1; }
  void FixLastParagraphOfLastSection(int32_t) override {}
  void ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                    int32_t AEndRunIndex) override;
  void ApplyChangesCore(const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                        int32_t AEndRunIndex) override;
  // The box's positions name no section: page setup made in the box goes to its anchor's section
  // (through a header's part when the anchor stands in one); a box no anchor holds changes none.
  void ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                              TdxSectionPropertyModifierBase& AModifier) override;

 private:
  TdxFloatingObjectAnchorRun* FAnchorRun = nullptr;  // not owned
};

// A text box: its own text part and the settings of its text area. The content owns the part, so
// the text lives as long as the anchor run does, in the document or in the undo history.
class TdxTextBoxFloatingObjectContent : public TdxFloatingObjectContent,
                                        public IdxTextBoxPropertiesContainer {
 public:
  TdxTextBoxFloatingObjectContent(TdxFloatingObjectAnchorRun* AAnchor,
                                  std::unique_ptr<TdxTextBoxContentType> AContent);
  ~TdxTextBoxFloatingObjectContent() override;

  TdxTextBoxContentType* TextBox() const { return FTextBox.get(); }
  TdxTextBoxProperties* TextBoxProperties() const { return FTextBoxProperties.get(); }
  TdxCustomPieceTable* PieceTable() const;
  void SetAnchorRun(TdxFloatingObjectAnchorRun* ARun);

  // A text box has no natural size of its own.
  TSize OriginalSize() const override { return TSize{1000, 1000}; }
  void SetOriginalSize(const TSize&) override {}
  std::unique_ptr<TdxFloatingObjectContent> Clone(
      TdxFloatingObjectAnchorRun* ARun, TdxCustomDocumentModelCopyManager& ACopyManager) const override;

  // Linked text boxes: the boxes of one chain share a nonzero chain id and are ordered by their
  // sequence. The first box (sequence 0) holds the chain's whole story in its own text; the boxes
  // after it show where that story continues, and their own text stays empty. 0 is no chain.
  int32_t TextBoxChainId() const { return FTextBoxChainId; }
  int32_t TextBoxChainSequence() const { return FTextBoxChainSequence; }
  void SetTextBoxChain(int32_t AChainId, int32_t ASequence) {
    FTextBoxChainId = AChainId > 0 ? AChainId : 0;
    FTextBoxChainSequence = AChainId > 0 && ASequence > 0 ? ASequence : 0;
  }
  bool IsLinkedTextBox() const { return FTextBoxChainId > 0; }
  // A box after the first of its chain: its text is the rest of the first box's story.
  bool IsTextBoxContinuation() const { return FTextBoxChainId > 0 && FTextBoxChainSequence > 0; }
  // The part whose text this box shows: its own, or for a box of a chain the part of the chain's
  // first box (the lowest sequence among the chain's boxes in the same piece table), which holds
  // the story the whole chain shows. A box whose chain lost its first box shows the next one's.
  TdxTextBoxContentType* StoryTextBox() const;

  // IdxTextBoxPropertiesContainer
  TdxCustomPieceTable* GetPieceTable() const override { return PieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateTextBoxChangedHistoryItem() override;
  void OnTextBoxChanged() override {}

 private:
  std::unique_ptr<TdxTextBoxContentType> FTextBox;
  std::unique_ptr<TdxTextBoxProperties> FTextBoxProperties;
  int32_t FTextBoxChainId = 0;
  int32_t FTextBoxChainSequence = 0;
};

// The object an anchor run owns: its placement, shape and content.
class TdxFloatingObject : public IdxFloatingObjectPropertiesContainer, public IdxShapeContainer {
 public:
  explicit TdxFloatingObject(TdxFloatingObjectAnchorRun* AAnchorRun);
  ~TdxFloatingObject() override;
  TdxFloatingObject(const TdxFloatingObject&) = delete;
  TdxFloatingObject& operator=(const TdxFloatingObject&) = delete;

  TdxFloatingObjectAnchorRun* AnchorRun() const { return FAnchorRun; }
  TdxFloatingObjectProperties* Properties() const { return FProperties.get(); }
  TdxShape* Shape() const { return FShape.get(); }
  // A picture (TdxPictureFloatingObjectContent), a text box or the empty content.
  TdxCustomObjectContent* Content() const { return FContent.get(); }
  TdxPieceTable* PieceTable() const;
  TdxDocumentModel* DocumentModel() const;

  void SetContent(std::unique_ptr<TdxCustomObjectContent> AContent);
  // The outline that tight and through wrapping follow, in the object's own box scaled to
  // 21600 x 21600 (0,0 its top left corner); empty for the box itself. Kept only with three
  // points or more.
  const std::vector<TPoint>& WrapPolygon() const { return FWrapPolygon; }
  void SetWrapPolygon(std::vector<TPoint> AValue);
  static constexpr int32_t WrapPolygonExtent = 21600;
  // After the anchor run went into a piece table (also on redo).
  virtual void LinkContent();
  // Before the anchor run leaves its piece table (also on undo): editing leaves the text box.
  virtual void UnlinkContent();
  virtual void CopyFrom(const TdxFloatingObject& AFloatingObject,
                        TdxCustomDocumentModelCopyManager& ACopyManager);

  // IdxFloatingObjectPropertiesContainer and IdxShapeContainer
  TdxCustomPieceTable* GetPieceTable() const override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateFloatingObjectPropertiesChangedHistoryItem() override;
  void OnFloatingObjectPropertiesChanged() override {}
  void OnShapeChanged() override {}
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateShapeChangedHistoryItem() override;

 private:
  TdxTextBoxFloatingObjectContent* TextBoxContent() const;

  TdxFloatingObjectAnchorRun* FAnchorRun;  // not owned; owns this object
  std::unique_ptr<TdxFloatingObjectProperties> FProperties;
  std::unique_ptr<TdxShape> FShape;
  std::unique_ptr<TdxCustomObjectContent> FContent;
  std::vector<TPoint> FWrapPolygon;
};

// The one-character run (U+0008) that anchors a floating object in the text.
class TdxFloatingObjectAnchorRun : public TdxTextRunBase, public IdxPictureContainerRun {
 public:
  static constexpr Char AnchorMark = 0x0008;

  TdxFloatingObjectAnchorRun(TdxParagraphBase* AParagraph, int32_t AStartIndex = 0, int32_t ALength = 1);
  ~TdxFloatingObjectAnchorRun() override;

  TdxFloatingObject* FloatingObject() const { return FFloatingObject.get(); }
  TdxFloatingObjectProperties* FloatingObjectProperties() const { return FFloatingObject->Properties(); }
  TdxShape* Shape() const { return FFloatingObject->Shape(); }
  TdxCustomObjectContent* Content() const { return FFloatingObject->Content(); }
  void SetContent(std::unique_ptr<TdxCustomObjectContent> AContent) {
    FFloatingObject->SetContent(std::move(AContent));
  }
  // The object's name and its description (the text shown for it where it is not seen), as a file
  // gives them; empty for none.
  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  bool ExcludeFromLayout() const { return FExcludeFromLayout; }
  void SetExcludeFromLayout(bool AValue) { FExcludeFromLayout = AValue; }

  bool CanSetLength(int32_t AValue) const override { return AValue == 1; }
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  // An anchor is never split, so no run is ever made from it.
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  void AfterRunInserted() override;
  void BeforeRunRemoved() override;
  // A copy of the object at the target position, or a space where the target forbids them.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  // The anchor takes no room in its line.
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) override { return false; }

  TSize OriginalSize() const { return Content()->OriginalSize(); }
  TSize ActualSize() const { return FloatingObjectProperties()->ActualSize(); }
  void SetActualSize(const TSize& AValue) { FloatingObjectProperties()->SetActualSize(AValue); }
  // Scales in percent of the original size; 100 for contents that are not pictures.
  float ScaleX() const;
  float ScaleY() const;
  void SetScaleX(float AValue);
  void SetScaleY(float AValue);

  // IdxPictureContainerRun: the size lives in the floating-object properties.
  TdxTextRunBase* GetRun() override { return this; }
  TSize PictureActualSize() const override { return ActualSize(); }
  TSizeF ActualSizeF() const override {
    return TSizeF{static_cast<float>(ActualSize().cx), static_cast<float>(ActualSize().cy)};
  }
  bool LockAspectRatio() const override { return FloatingObjectProperties()->LockAspectRatio(); }
  void SetLockAspectRatio(bool AValue) override { FloatingObjectProperties()->SetLockAspectRatio(AValue); }
  float PictureScaleX() const override { return ScaleX(); }
  float PictureScaleY() const override { return ScaleY(); }
  TdxCustomDocumentModel* GetDocumentModel() const override { return DocumentModel(); }
  TdxPictureFloatingObjectContent* PictureContent() const override;
  void SetPictureActualSize(const TSize& AValue) override { SetActualSize(AValue); }
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  void SetActualSizeInternal(const TSize& AValue) override { SetActualSize(AValue); }
  // Selects the anchor character.
  void Select();

 private:
  std::unique_ptr<TdxFloatingObject> FFloatingObject;
  String FName;
  String FDescription;
  bool FExcludeFromLayout = false;
};

// A floating object's position and size carried outside the model while it is moved or resized.
class TdxExplicitFloatingObjectLocation : public IdxFloatingObjectLocation {
 public:
  int32_t OffsetX() const override { return FOffsetX; }
  void SetOffsetX(int32_t AValue) { FOffsetX = AValue; }
  int32_t OffsetY() const override { return FOffsetY; }
  void SetOffsetY(int32_t AValue) { FOffsetY = AValue; }
  int32_t PercentOffsetX() const override { return FPercentOffsetX; }
  void SetPercentOffsetX(int32_t AValue) { FPercentOffsetX = AValue; }
  int32_t PercentOffsetY() const override { return FPercentOffsetY; }
  void SetPercentOffsetY(int32_t AValue) { FPercentOffsetY = AValue; }
  TdxRichEditShapeHorizontalAlignment HorizontalPositionAlignment() const override {
    return FHorizontalPositionAlignment;
  }
  void SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment AValue) {
    FHorizontalPositionAlignment = AValue;
  }
  TdxRichEditShapeVerticalAlignment VerticalPositionAlignment() const override {
    return FVerticalPositionAlignment;
  }
  void SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment AValue) {
    FVerticalPositionAlignment = AValue;
  }
  TdxRichEditShapeRelativeHorizontalPosition HorizontalPositionType() const override {
    return FHorizontalPositionType;
  }
  void SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition AValue) {
    FHorizontalPositionType = AValue;
  }
  TdxRichEditShapeRelativeVerticalPosition VerticalPositionType() const override {
    return FVerticalPositionType;
  }
  void SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition AValue) {
    FVerticalPositionType = AValue;
  }
  TdxFloatingObjectTextWrapType TextWrapType() const override { return FTextWrapType; }
  void SetTextWrapType(TdxFloatingObjectTextWrapType AValue) { FTextWrapType = AValue; }
  int32_t ActualWidth() const override { return FActualWidth; }
  void SetActualWidth(int32_t AValue) { FActualWidth = AValue; }
  int32_t ActualHeight() const override { return FActualHeight; }
  void SetActualHeight(int32_t AValue) { FActualHeight = AValue; }
  bool UseRelativeWidth() const override { return FUseRelativeWidth; }
  void SetUseRelativeWidth(bool AValue) { FUseRelativeWidth = AValue; }
  bool UseRelativeHeight() const override { return FUseRelativeHeight; }
  void SetUseRelativeHeight(bool AValue) { FUseRelativeHeight = AValue; }
  bool LayoutInTableCell() const override { return FLayoutInTableCell; }
  void SetLayoutInTableCell(bool AValue) { FLayoutInTableCell = AValue; }
  TdxFloatingObjectRelativeWidth RelativeWidth() const override { return FRelativeWidth; }
  void SetRelativeWidth(const TdxFloatingObjectRelativeWidth& AValue) { FRelativeWidth = AValue; }
  TdxFloatingObjectRelativeHeight RelativeHeight() const override { return FRelativeHeight; }
  void SetRelativeHeight(const TdxFloatingObjectRelativeHeight& AValue) { FRelativeHeight = AValue; }

 private:
  int32_t FActualHeight = 0;
  int32_t FActualWidth = 0;
  TdxRichEditShapeHorizontalAlignment FHorizontalPositionAlignment =
      TdxRichEditShapeHorizontalAlignment::None;
  TdxRichEditShapeRelativeHorizontalPosition FHorizontalPositionType =
      TdxRichEditShapeRelativeHorizontalPosition::Page;
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
  int32_t FPercentOffsetX = 0;
  int32_t FPercentOffsetY = 0;
  TdxFloatingObjectRelativeHeight FRelativeHeight;
  TdxFloatingObjectRelativeWidth FRelativeWidth;
  TdxFloatingObjectTextWrapType FTextWrapType = TdxFloatingObjectTextWrapType::None;
  bool FUseRelativeHeight = false;
  bool FUseRelativeWidth = false;
  bool FLayoutInTableCell = false;
  TdxRichEditShapeVerticalAlignment FVerticalPositionAlignment = TdxRichEditShapeVerticalAlignment::None;
  TdxRichEditShapeRelativeVerticalPosition FVerticalPositionType =
      TdxRichEditShapeRelativeVerticalPosition::Page;
};

// Inserting an anchor run. The item keeps the run (and so its object, text box and settings)
// while it is undone, so that redo brings back the same object and later history items that
// refer to it stay valid.
class TdxFloatingObjectAnchorRunInsertedHistoryItem : public TdxTextRunInsertedBaseHistoryItem {
 public:
  using TdxTextRunInsertedBaseHistoryItem::TdxTextRunInsertedBaseHistoryItem;
  ~TdxFloatingObjectAnchorRunInsertedHistoryItem() override;
  TdxFloatingObjectAnchorRun* Run() const { return FRun; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxFloatingObjectAnchorRun* FRun = nullptr;             // not owned; the run once made
  std::unique_ptr<TdxFloatingObjectAnchorRun> FOwnedRun;  // while undone
  int32_t FNotificationId = 0;
};

// Moves an anchor run from RunIndex (in ParagraphIndex) to stand before the run that was at
// NewRunIndex (in NewParagraphIndex) when the item was made; both indices count the anchor.
class TdxFloatingObjectAnchorRunMovedHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t RunIndex() const { return FRunIndex; }
  void SetRunIndex(int32_t AValue) { FRunIndex = AValue; }
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  int32_t NewRunIndex() const { return FNewRunIndex; }
  void SetNewRunIndex(int32_t AValue) { FNewRunIndex = AValue; }
  int32_t NewParagraphIndex() const { return FNewParagraphIndex; }
  void SetNewParagraphIndex(int32_t AValue) { FNewParagraphIndex = AValue; }
  // Where the anchor stands after the move.
  int32_t FinalRunIndex() const { return FNewRunIndex > FRunIndex ? FNewRunIndex - 1 : FNewRunIndex; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  void Move(int32_t AFromRunIndex, int32_t AFromParagraphIndex, int32_t AToRunIndex,
            int32_t AToParagraphIndex);

  int32_t FRunIndex = -1;
  int32_t FParagraphIndex = -1;
  int32_t FNewRunIndex = -1;
  int32_t FNewParagraphIndex = -1;
  int32_t FRemovedNotificationId = 0;
  int32_t FInsertedNotificationId = 0;
};

// Makes anchor runs; an anchor never merges with the run before it.
class TdxFloatingObjectAnchorInserter : public TdxSimplePieceTableObjectInserter {
 public:
  explicit TdxFloatingObjectAnchorInserter(TdxSimplePieceTable* APieceTable);
  void Merge(int32_t ALogPosition, int32_t AParagraphIndex) override;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;
  TdxFloatingObjectAnchorRun* InsertedRun() const { return FInsertedRun; }

 private:
  TdxFloatingObjectAnchorRun* FInsertedRun = nullptr;  // not owned
};

// What the last insertion of a floating-object anchor left: the anchor run, its index and the
// step that inserted it, in one piece table; how a caller finds the anchor it has just made.
// Reset (no run, index -1) by every change that ends the merging of typed text, the undo of
// that insertion among them, so it never names a run that has left the text.
class TdxLastInsertedFloatingObjectAnchorRunInfo : public TdxLastInsertedRunInfoBase {
 public:
  TdxFloatingObjectAnchorRun* AnchorRun() const;
};

// Orders floating objects by ascending z-order.
class TdxFloatingObjectZOrderComparer {
 public:
  // Negative, zero or positive as the left object's z-order is below, equal to or above the right's.
  int32_t Compare(const IdxZOrderedObject* ALeft, const IdxZOrderedObject* ARight) const;
  bool operator()(const IdxZOrderedObject* ALeft, const IdxZOrderedObject* ARight) const {
    return Compare(ALeft, ARight) < 0;
  }
};

// The properties of every anchor of the piece table, by ascending z-order (ties in run order).
TdxZOrderedObjectList GetFloatingObjectList(const TdxSimplePieceTable& APieceTable);
// The anchor runs of the piece table in run order.
std::vector<TdxFloatingObjectAnchorRun*> GetFloatingObjectAnchorRuns(const TdxSimplePieceTable& APieceTable);
// The text boxes whose anchors are in the piece table, in run order.
std::vector<TdxTextBoxContentType*> GetTextBoxes(const TdxSimplePieceTable& APieceTable);
// The text-box contents of one chain whose anchors are in the piece table, by their sequence
// (run order among equal sequences); empty for chain id 0.
std::vector<TdxTextBoxFloatingObjectContent*> GetTextBoxChain(const TdxSimplePieceTable& APieceTable,
                                                              int32_t AChainId);

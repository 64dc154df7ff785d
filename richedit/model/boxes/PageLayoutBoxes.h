#pragma once

// The special boxes of the page layout: list numbers, tabs, breaks, layout-dependent text, line
// numbers, floating objects and their anchors, framed paragraphs, bookmark and custom marks.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/OwningPtrList.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/GraphicsHelpers.h"

class TdxDocumentModel;
class TdxDocumentLayout;
class TdxFloatingObjectAnchorRun;
class TdxLineNumberCommonRun;
class TdxMergedCharacterProperties;
class TdxMergedFrameProperties;
class TdxParagraph;
class TdxSimplePieceTable;

// A rotation of ABounds by AAngle degrees about its centre (halves rounded toward the top-left);
// none for a whole number of turns.
std::optional<TdxGraphicsMatrix> CreateRotationTransform(const TRect& ABounds, float AAngle);
TPoint TransformPoint(const TdxGraphicsMatrix& AMatrix, const TPoint& APoint);

class TdxNumberingListBox : public TdxMultiPositionBox {
 public:
  const TRect& InitialBounds() const { return FInitialBounds; }
  void SetInitialBounds(const TRect& AValue) { FInitialBounds = AValue; }
  const String& NumberingListText() const { return FNumberingListText; }
  void SetNumberingListText(const String& AValue) { FNumberingListText = AValue; }

  TdxBox* CreateBox() const override { return new TdxNumberingListBox(); }
  TdxBox* CloneBox() const override { return new TdxNumberingListBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  bool IsHyperlinkSupported() const override { return false; }
  String GetText(TdxCustomPieceTable*) const override { return FNumberingListText; }

  // A list number stands for no position of the text: asking for one is an internal error.
  TdxDocumentModelPosition GetDocumentPosition(TdxCustomPieceTable* APieceTable,
                                               const TdxFormatterPosition& APos) const override;
  TdxFormatterPosition GetFirstFormatterPosition() const override;
  TdxFormatterPosition GetLastFormatterPosition() const override;
  TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const override;
  TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const override;

  // The formatting of the list number of the paragraph that owns the box's run.
  std::unique_ptr<TdxMergedCharacterProperties> GetNumerationCharacterProperties(
      TdxCustomPieceTable* APieceTable) const;
  TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const override;
  TdxAlphaColor GetActualForeColor(TdxCustomPieceTable* APieceTable, const TdxTextColors& ATextColors,
                                   TdxAlphaColor ABackColor) const override;
  TdxRichEditUnderlineType GetFontUnderlineType(TdxCustomPieceTable* APieceTable) const override;
  TdxRichEditStrikeoutType GetFontStrikeoutType(TdxCustomPieceTable* APieceTable) const override;
  TdxAlphaColor GetUnderlineColorCore(TdxCustomPieceTable* APieceTable) const override;
  TdxAlphaColor GetStrikeoutColorCore(TdxCustomPieceTable* APieceTable) const override;

 private:
  const TdxParagraph& NumberedParagraph(TdxCustomPieceTable* APieceTable) const;

  TRect FInitialBounds;
  String FNumberingListText;
};

// A list number followed by its separator (a tab or a space box).
class TdxNumberingListBoxWithSeparator : public TdxNumberingListBox {
 public:
  TdxNumberingListBoxWithSeparator() = default;
  // A copy has a copy of the separator, which moves with it.
  TdxNumberingListBoxWithSeparator(const TdxNumberingListBoxWithSeparator& ASource);
  TdxNumberingListBoxWithSeparator& operator=(const TdxNumberingListBoxWithSeparator&) = delete;
  ~TdxNumberingListBoxWithSeparator() override { SetSeparatorBox(nullptr); }
  TdxBox* SeparatorBox() const { return FSeparatorBox.Get(); }
  void SetSeparatorBox(TdxBox* AValue);
  TdxBox* CreateBox() const override { return new TdxNumberingListBoxWithSeparator(); }
  TdxBox* CloneBox() const override { return new TdxNumberingListBoxWithSeparator(*this); }
  void OffsetRunIndices(int32_t ADelta) override;

 private:
  TdxRefPtr<TdxBox> FSeparatorBox;
};

class TdxNumberingListBoxInfo : public TdxBoxInfo {
 public:
  bool ForceUpdateCurrentRowHeight() const override { return true; }
  TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const override;
};

class TdxTabSpaceBox : public TdxSingleCharacterMarkBox {
 public:
  int32_t LeaderCount() const { return FLeaderCount; }
  void SetLeaderCount(int32_t AValue) { FLeaderCount = AValue; }
  const TdxTabInfo& TabInfo() const { return FTabInfo; }
  void SetTabInfo(const TdxTabInfo& AValue) { FTabInfo = AValue; }

  Char MarkCharacter() const override { return 0x2192; }
  TdxBox* CreateBox() const override { return new TdxTabSpaceBox(); }
  TdxBox* CloneBox() const override { return new TdxTabSpaceBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return false; }
  bool IsVisible() const override { return true; }
  bool IsTabSpaceBox() const override { return true; }

 private:
  int32_t FLeaderCount = -1;
  TdxTabInfo FTabInfo;
};

// The breaks end a row; they are drawn only as formatting marks.
class TdxBreakMarkBox : public TdxMultiPositionBox {
 public:
  bool IsLineBreak() const override { return true; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return false; }
};

class TdxPageBreakBox : public TdxBreakMarkBox {
 public:
  TdxBox* CreateBox() const override { return new TdxPageBreakBox(); }
  TdxBox* CloneBox() const override { return new TdxPageBreakBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;
  bool IsSpaceBox() const override { return true; }
  bool IsPageBreakBox() const override { return true; }
};

class TdxColumnBreakBox : public TdxBreakMarkBox {
 public:
  TdxBox* CreateBox() const override { return new TdxColumnBreakBox(); }
  TdxBox* CloneBox() const override { return new TdxColumnBreakBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;
  bool IsColumnBreakBox() const override { return true; }
};

class TdxSectionMarkBox : public TdxBreakMarkBox {
 public:
  TdxBox* CreateBox() const override { return new TdxSectionMarkBox(); }
  TdxBox* CloneBox() const override { return new TdxSectionMarkBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(
      IdxBoxHitTestCustomCalculator& ACalculator) override;
  bool IsSectionMarkBox() const override { return true; }
};

// Text the layout computes, such as the number of a note reference.
class TdxLayoutDependentTextBox : public TdxTextBox {
 public:
  const String& CalculatedText() const { return FCalculatedText; }
  void SetCalculatedText(const String& AValue) { FCalculatedText = AValue; }
  TdxBox* CreateBox() const override { return new TdxLayoutDependentTextBox(); }
  TdxBox* CloneBox() const override { return new TdxLayoutDependentTextBox(*this); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  String GetText(TdxCustomPieceTable*) const override { return FCalculatedText; }

 private:
  String FCalculatedText;
};

// A number beside a row. Its run, which gives the font, is the document's line-number run of
// the moment: the document makes that run anew when its first paragraph changes, so the box asks
// for it each time instead of keeping one that may have gone.
class TdxLineNumberBox : public TdxMultiPositionBox {
 public:
  TdxLineNumberBox(TdxDocumentModel* ADocumentModel, TdxRow* ARow, const String& AText);
  TdxRow* Row() const { return FRow; }
  // A line number is made only with its run, row and text.
  TdxBox* CreateBox() const override;
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(IdxBoxHitTestCustomCalculator&) override {
    return nullptr;
  }
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  TdxRunBase* GetRun(TdxCustomPieceTable*) const override;
  String GetText(TdxCustomPieceTable*) const override { return FText; }

 private:
  TdxRow* FRow;                      // not owned
  TdxDocumentModel* FDocumentModel;  // not owned; owns the run
  String FText;
};

class TdxFloatingObjectBox;

// The zero-width box in a row that anchors a floating object.
class TdxFloatingObjectAnchorBox : public TdxSinglePositionBox {
 public:
  TdxFloatingObjectAnchorBox() = default;
  ~TdxFloatingObjectAnchorBox() override;
  const TRect& ActualBounds() const { return FActualBounds; }
  void SetActualBounds(const TRect& AValue) { FActualBounds = AValue; }
  const TRect& ShapeBounds() const { return FShapeBounds; }
  void SetShapeBounds(const TRect& AValue) { FShapeBounds = AValue; }
  const TRect& ContentBounds() const { return FContentBounds; }
  void SetContentBounds(const TRect& AValue) { FContentBounds = AValue; }
  TRect ActualSizeBounds() const override { return FActualSizeBounds; }
  void SetActualSizeBounds(const TRect& ABounds) { FActualSizeBounds = ABounds; }
  TdxFloatingObjectBox* FloatingObjectBox() const { return FFloatingObjectBox.Get(); }
  // The anchor keeps its object alive between layouts, so that it can be placed again.
  void SetFloatingObjectBox(TdxFloatingObjectBox* AValue);

  // The anchor run, found at the box's position once and kept.
  TdxFloatingObjectAnchorRun* GetFloatingObjectRun(TdxCustomPieceTable* APieceTable);
  void SetFloatingObjectRun(TdxFloatingObjectAnchorRun* AAnchorRun) { FAnchorRun = AAnchorRun; }
  void IncreaseHeight(int32_t ADelta);

  TdxBox* CreateBox() const override { return new TdxFloatingObjectAnchorBox(); }
  void ExportTo(IdxSimpleDocumentLayoutExporter&) override {}
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(IdxBoxHitTestCustomCalculator&) override {
    return nullptr;
  }
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  int32_t CalcAscentAndFree(TdxCustomPieceTable*) const override { return Bounds().Height(); }
  int32_t CalcBaseAscentAndFree(TdxCustomPieceTable*) const override { return Bounds().Height(); }
  int32_t CalcDescent(TdxCustomPieceTable*) const override { return 0; }
  int32_t CalcBaseDescent(TdxCustomPieceTable*) const override { return 0; }

 private:
  TRect FActualBounds, FShapeBounds, FContentBounds, FActualSizeBounds;
  TdxFloatingObjectAnchorRun* FAnchorRun = nullptr;  // not owned
  TdxRefPtr<TdxFloatingObjectBox> FFloatingObjectBox;
};

// A placed picture, shape or text box; owns the layout of a text box's content.
class TdxFloatingObjectBox : public TdxSinglePositionBox {
 public:
  TdxFloatingObjectBox();
  ~TdxFloatingObjectBox() override;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }
  bool LockPosition() const { return FLockPosition; }
  void SetLockPosition(bool AValue) { FLockPosition = AValue; }
  bool WasRestart() const { return FWasRestart; }
  void SetWasRestart(bool AValue) { FWasRestart = AValue; }
  bool CanPutTextAtLeft() const { return FCanPutTextAtLeft; }
  void SetCanPutTextAtLeft(bool AValue) { FCanPutTextAtLeft = AValue; }
  bool CanPutTextAtRight() const { return FCanPutTextAtRight; }
  void SetCanPutTextAtRight(bool AValue) { FCanPutTextAtRight = AValue; }
  bool PutTextAtLargestSide() const { return FPutTextAtLargestSide; }
  void SetPutTextAtLargestSide(bool AValue) { FPutTextAtLargestSide = AValue; }
  const TRect& ExtendedBounds() const { return FExtendedBounds; }
  void SetExtendedBounds(const TRect& AValue) { FExtendedBounds = AValue; }
  const TRect& ContentBounds() const { return FContentBounds; }
  void SetContentBounds(const TRect& AValue) { FContentBounds = AValue; }
  TRect ActualSizeBounds() const override { return FActualSizeBounds; }
  void SetActualSizeBounds(const TRect& ABounds) { FActualSizeBounds = ABounds; }
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }
  // A different layout frees the one held.
  void SetDocumentLayout(std::unique_ptr<TdxDocumentLayout> AValue);
  int32_t X() const { return FExtendedBounds.Left; }
  int32_t Y() const { return FExtendedBounds.Top; }
  void SetX(int32_t AValue);
  void SetY(int32_t AValue);

  TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const override;
  TdxFloatingObjectAnchorRun* GetFloatingObjectRun() const;
  void IncreaseHeight(int32_t ADelta);
  // Objects positioned by an alignment keep their place when their column moves.
  void MoveVertically(int32_t ADeltaY) override;
  void MoveVerticallyCore(int32_t ADeltaY);
  // The content area of a text box inside its margins, never narrower than 4 or lower than 1.
  TRect GetTextBoxContentBounds() const;
  std::optional<TdxGraphicsMatrix> CreateTransformUnsafe() const;
  std::optional<TdxGraphicsMatrix> CreateBackwardTransformUnsafe() const;
  TPoint TransformPointBackward(const TPoint& APoint) const;

  TdxBox* CreateBox() const override { return new TdxFloatingObjectBox(); }
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(IdxBoxHitTestCustomCalculator&) override {
    return nullptr;
  }
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }
  int32_t CalcAscentAndFree(TdxCustomPieceTable*) const override { return Bounds().Height(); }
  int32_t CalcBaseAscentAndFree(TdxCustomPieceTable*) const override { return Bounds().Height(); }
  int32_t CalcDescent(TdxCustomPieceTable*) const override { return 0; }
  int32_t CalcBaseDescent(TdxCustomPieceTable*) const override { return 0; }

 private:
  void MoveLayoutVertically(int32_t ADeltaY);
  float RotationAngle() const;

  TdxCustomPieceTable* FPieceTable = nullptr;  // not owned
  bool FLockPosition = false, FWasRestart = false, FCanPutTextAtLeft = false, FCanPutTextAtRight = false,
       FPutTextAtLargestSide = false;
  TRect FExtendedBounds, FContentBounds, FActualSizeBounds;
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
};

// A framed paragraph placed like a floating object.
class TdxParagraphFrameBox : public TdxSinglePositionBox {
 public:
  TdxParagraphFrameBox(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex);
  explicit TdxParagraphFrameBox(const TdxParagraph& AParagraph);
  ~TdxParagraphFrameBox() override;

  int32_t ParagraphIndex() const { return FParagraphIndex; }
  int32_t LastParagraphIndex() const { return FLastParagraphIndex; }
  void SetLastParagraphIndex(int32_t AValue) { FLastParagraphIndex = AValue; }
  // The frame's paragraphs moved in their piece table (a kept page laid out again after an edit).
  void OffsetParagraphIndices(int32_t ADelta) {
    FParagraphIndex += ADelta;
    FLastParagraphIndex += ADelta;
  }
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxRowCollection& RowCollection() { return *FRowCollection; }
  TdxRow* FirstRow() const { return FFirstRow; }
  void SetFirstRow(TdxRow* AValue) { FFirstRow = AValue; }
  bool WasRestart() const { return FWasRestart; }
  void SetWasRestart(bool AValue) { FWasRestart = AValue; }
  bool LockPosition() const { return FLockPosition; }
  void SetLockPosition(bool AValue) { FLockPosition = AValue; }
  bool CanPutTextAtLeft() const { return FCanPutTextAtLeft; }
  void SetCanPutTextAtLeft(bool AValue) { FCanPutTextAtLeft = AValue; }
  bool CanPutTextAtRight() const { return FCanPutTextAtRight; }
  void SetCanPutTextAtRight(bool AValue) { FCanPutTextAtRight = AValue; }
  bool PutTextAtLargestSide() const { return FPutTextAtLargestSide; }
  void SetPutTextAtLargestSide(bool AValue) { FPutTextAtLargestSide = AValue; }
  const TRect& ExtendedBounds() const { return FExtendedBounds; }
  void SetExtendedBounds(const TRect& AValue) { FExtendedBounds = AValue; }
  const TRect& ContentBounds() const { return FContentBounds; }
  void SetContentBounds(const TRect& AValue) { FContentBounds = AValue; }
  const TRect& ActualBounds() const { return FActualBounds; }
  void SetActualBounds(const TRect& AValue) { FActualBounds = AValue; }
  const TRect& ShapeBounds() const { return FShapeBounds; }
  void SetShapeBounds(const TRect& AValue) { FShapeBounds = AValue; }
  TRect ActualSizeBounds() const override { return FActualSizeBounds; }
  void SetActualSizeBounds(const TRect& ABounds) { FActualSizeBounds = ABounds; }
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }
  // The frame owns its nested layout: a new one replaces (and frees) the one held.
  void SetDocumentLayout(std::unique_ptr<TdxDocumentLayout> AValue);
  int32_t X() const { return FExtendedBounds.Left; }
  int32_t Y() const { return FExtendedBounds.Top; }
  void SetX(int32_t AValue);
  void SetY(int32_t AValue);

  const TdxParagraph& GetParagraph() const;
  bool IsInCell() const;
  bool HasFrameProperties() const;
  std::unique_ptr<TdxMergedFrameProperties> GetFrameProperties() const;
  // A frame box of the same paragraph.
  virtual TdxParagraphFrameBox* CreateFrameBox() const;

  void MoveVertically(int32_t ADeltaY) override;
  std::optional<TdxGraphicsMatrix> CreateTransformUnsafe() const;
  std::optional<TdxGraphicsMatrix> CreateBackwardTransformUnsafe() const;
  TPoint TransformPointBackward(const TPoint& APoint) const;

  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) override;
  // A frame is hit through the rows it holds, never as one box: no manager.
  std::unique_ptr<TdxBoxHitTestCustomManager> CreateHitTestManager(IdxBoxHitTestCustomCalculator&) override;
  bool IsLineBreak() const override { return false; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsVisible() const override { return true; }

 private:
  bool FCanPutTextAtLeft = false, FCanPutTextAtRight = false, FPutTextAtLargestSide = false,
       FLockPosition = false;
  TRect FExtendedBounds, FContentBounds, FActualSizeBounds, FActualBounds, FShapeBounds;
  TdxSimplePieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
  TdxRow* FFirstRow = nullptr;  // not owned
  std::unique_ptr<TdxRowCollection> FRowCollection;
  int32_t FParagraphIndex;
  int32_t FLastParagraphIndex;
  bool FWasRestart = false;
};

// A column's frames in increasing paragraph index; removing a frame frees it.
class TdxParagraphFrameBoxCollection : public platform::OwningPtrList<TdxParagraphFrameBox> {
 public:
  void ExportTo(IdxDocumentLayoutExporter& AExporter);
  void MoveVertically(int32_t ADeltaY);
  // Frees the frames of the paragraphs AFrom to ATo (2147483647: to the end).
  void ClearInvalidatedParagraphFrames(int32_t AFrom, int32_t ATo);
};

class TdxBookmarkStartBox : public TdxVisitableDocumentIntervalBox {
 public:
  using TdxVisitableDocumentIntervalBox::TdxVisitableDocumentIntervalBox;
  void ExportTo(IdxDocumentLayoutExporter& AExporter) override { AExporter.ExportBookmarkStartBox(this); }
};

class TdxBookmarkEndBox : public TdxVisitableDocumentIntervalBox {
 public:
  using TdxVisitableDocumentIntervalBox::TdxVisitableDocumentIntervalBox;
  void ExportTo(IdxDocumentLayoutExporter& AExporter) override { AExporter.ExportBookmarkEndBox(this); }
};

// The box of a custom mark drawn over a row.
class TdxCustomMarkBox : public TdxReferencedObject {
 public:
  void* CustomMark() const { return FCustomMark; }
  void SetCustomMark(void* AValue) { FCustomMark = AValue; }
  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  virtual void ExportTo(IdxDocumentLayoutExporter& AExporter) { AExporter.ExportCustomMarkBox(this); }
  void MoveVertically(int32_t ADeltaY) {
    FBounds.Top += ADeltaY;
    FBounds.Bottom += ADeltaY;
  }

 private:
  void* FCustomMark = nullptr;  // not owned
  TRect FBounds;
};

class TdxCustomMarkBoxCollection : public TdxReferencedObjectList<TdxCustomMarkBox> {
 public:
  void MoveVertically(int32_t ADeltaY);
};

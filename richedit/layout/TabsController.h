#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxBoxBase;
class TdxBoxCollection;
class TdxBoxMeasurer;
class TdxCustomPieceTable;
class TdxDocumentModel;
class TdxParagraph;
class TdxPieceTable;
class TdxRow;
class TdxTabSpaceBox;

// The tab stops of the paragraph being formatted, and the widths of the centred, right and
// decimal tabs of the current row once the text after them is known.
class TdxTabsController {
 public:
  TdxTabsController();
  ~TdxTabsController();
  TdxTabsController(const TdxTabsController&) = delete;
  TdxTabsController& operator=(const TdxTabsController&) = delete;

  int32_t ColumnLeft() const { return FColumnLeft; }
  void SetColumnLeft(int32_t AValue) { FColumnLeft = AValue; }
  int32_t ParagraphRight() const { return FParagraphRight; }
  void SetParagraphRight(int32_t AValue) { FParagraphRight = AValue; }
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  const TdxTabFormattingInfo& Tabs() const { return EnsureTabs(); }
  bool SingleDecimalTabInTable() const;

  void BeginParagraph(TdxParagraph* AParagraph);
  // The first stop after APos (model units from the column's left edge); a default stop when
  // the paragraph has none there.
  TdxTabInfo GetNextTab(int32_t APos) const;
  void SaveLastTabPosition(int32_t ABoxIndex) { FTabStack.push_back(ABoxIndex); }
  void UpdateLastTabPosition(int32_t ABoxesCount);
  void ClearLastTabPosition() { FTabStack.clear(); }
  // Fixes the width of the last open tab of the row and answers it.
  int32_t CalcLastTabWidth(TdxRow& ARow);

  // Leader characters are measured in the tab box's font by the measurer.
  TdxBoxMeasurer* Measurer() const { return FMeasurer; }
  void SetMeasurer(TdxBoxMeasurer* AValue) { FMeasurer = AValue; }

  // -1 without a leader, else how many leader characters fill the box.
  int32_t CalculateLeaderCount(TdxTabSpaceBox& ABox, TdxCustomPieceTable* APieceTable);
  static Char GetTabLeaderCharacter(TdxRichEditTabLeaderType ALeaderType);
  int32_t GetTabLeaderCharacterWidth(TdxTabSpaceBox& ABox, TdxCustomPieceTable* APieceTable);
  // Measures the leader text into the measurer's cache so that painting finds it; failures
  // are ignored, a missing leader costs only a measurement later.
  void CacheLeader(TdxTabSpaceBox& ABox, TdxCustomPieceTable* APieceTable);

  bool IsTabPositionBehindParagraphRight(int32_t ATabPosition) const {
    return FParagraphRight >= ATabPosition;
  }
  int32_t AdjustAlignedTabWidth(int32_t ATabPosition, int32_t AWidth, int32_t ARight) const;

 private:
  // The paragraph's stops are merged from its style, its list level and its own only when a
  // tab asks for them: most paragraphs hold no tab character and never need them.
  const TdxTabFormattingInfo& EnsureTabs() const;
  void ObtainTabs() const;
  int32_t TabLayoutPosition(const TdxTabInfo& ATab) const;
  int32_t CalcLastCenterTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow);
  int32_t CalcLastRightTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow);
  int32_t CalcLastDecimalTabWidth(const TdxTabInfo& ATab, int32_t ATabIndex, TdxRow& ARow);
  int32_t FindDecimalPointPosition(TdxRow& ARow, int32_t AFrom, int32_t ATo, int32_t AFallback);
  TdxBoxMeasurer& RequireMeasurer() const;
  int32_t LastNonSpaceRight(TdxRow& ARow, int32_t ATabIndex, int32_t* ALastIndex) const;

  int32_t FColumnLeft = 0;
  int32_t FParagraphRight = 0;
  TdxDocumentModel* FDocumentModel = nullptr;  // not owned
  mutable std::unique_ptr<TdxTabFormattingInfo> FTabs;
  mutable bool FTabsObtained = false;
  std::vector<int32_t> FTabStack;        // -1: the implicit decimal tab of a table cell
  TdxBoxCollection* FBoxes = nullptr;    // not owned
  TdxPieceTable* FPieceTable = nullptr;  // not owned
  TdxParagraph* FParagraph = nullptr;    // not owned
  // -1 until asked for the paragraph, then 0 or 1.
  mutable int8_t FSingleDecimalTabInTable = 0;
  TdxBoxMeasurer* FMeasurer = nullptr;  // not owned
};

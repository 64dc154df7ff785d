#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/formatting/ParagraphFormatting.h"

class TdxSimpleRow;

// Places the boxes of a row horizontally: side by side from the left edge, against the right
// edge, around the centre, or spread over the whole width by widening the spaces. Stateless:
// one instance of each kind serves every document.
class TdxParagraphAlignmentCalculatorBase {
 public:
  virtual ~TdxParagraphAlignmentCalculatorBase() = default;

  // Positions boxes AStartIndex..AEndIndex (inclusive) inside ABounds.
  virtual void PlaceBoxes(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes,
                          int32_t AStartIndex, int32_t AEndIndex,
                          bool AShouldProcessLayoutDependentText) const = 0;
  // Where a break or section mark that is alone in its row starts.
  virtual int32_t GetLoneBoxPosition(const TRect& ABounds) const { return ABounds.Left; }

  // Left, Right and Center have their own calculators; anything else justifies.
  static const TdxParagraphAlignmentCalculatorBase& GetAlignmentCalculator(
      TdxRichEditParagraphAlignment AAlignment);

  void AlignRow(TdxSimpleRow& ARow) const;
  void AlignRow(const TRect& ARowBounds, TdxSimpleRow& ARow) const;
  void AlignMultipartRow(const TRect& ARowBounds, TdxSimpleRow& ARow) const;
  void AlignLastBreakBox(const TRect& ARowBounds, TdxBoxCollection& ABoxes) const;
  static void AlignNumberingListBox(TdxBox* ANumberingListBox, const TdxBox* AFirstRowBox);

 protected:
  // The width a box is laid out with: a space box's minimum width, any other box's own width.
  static int32_t GetBoxWidth(TdxBox* ABox);
  static void PlaceBox(TdxBox* ABox, int32_t X);
  // Places boxes AFrom..ATo one after another from X; answers the x after the last.
  static int32_t PlaceBoxesFrom(TdxBoxCollection& ABoxes, int32_t X, int32_t AFrom, int32_t ATo);
  static int32_t FindLastVisibleBoxIndex(const TdxBoxCollection& ABoxes, int32_t AStart, int32_t AEnd);
  static bool IsOverflowing(const TRect& ABounds, int32_t AStart, const TdxBoxCollection& ABoxes,
                            int32_t ALastVisible);
  // Lays an overflowing row out from the left; answers whether the calculator's own alignment
  // still applies.
  static bool ApplyOverflowRule(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes,
                                int32_t AStart, int32_t AEnd, int32_t ALastVisible,
                                bool AShouldProcessLayoutDependentText);

 private:
  void FinishRow(const TRect& ARowBounds, TdxSimpleRow& ARow) const;
};

class TdxParagraphLeftAlignmentCalculator : public TdxParagraphAlignmentCalculatorBase {
 public:
  void PlaceBoxes(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes, int32_t AStartIndex,
                  int32_t AEndIndex, bool AShouldProcessLayoutDependentText) const override;
};

class TdxParagraphRightAlignmentCalculator : public TdxParagraphAlignmentCalculatorBase {
 public:
  void PlaceBoxes(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes, int32_t AStartIndex,
                  int32_t AEndIndex, bool AShouldProcessLayoutDependentText) const override;
  int32_t GetLoneBoxPosition(const TRect& ABounds) const override { return ABounds.Right; }
};

class TdxParagraphCenterAlignmentCalculator : public TdxParagraphAlignmentCalculatorBase {
 public:
  void PlaceBoxes(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes, int32_t AStartIndex,
                  int32_t AEndIndex, bool AShouldProcessLayoutDependentText) const override;
  int32_t GetLoneBoxPosition(const TRect& ABounds) const override;
};

class TdxParagraphJustifyAlignmentCalculator : public TdxParagraphAlignmentCalculatorBase {
 public:
  void PlaceBoxes(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes, int32_t AStartIndex,
                  int32_t AEndIndex, bool AShouldProcessLayoutDependentText) const override;

 private:
  // Boxes after the returned index are stretched: from the row's start, or when the row holds
  // tabs, from the first word after its last tab.
  static int32_t FindStretchStartIndex(const TdxBoxCollection& ABoxes, int32_t AStart, int32_t ALastVisible);
  static void StretchSpaces(const TRect& ABounds, int32_t ATextOffset, TdxBoxCollection& ABoxes,
                            int32_t AStart, int32_t AStretchStart, int32_t ALastVisible, int64_t ASpaceWidth,
                            int64_t ATotalWidth);
};

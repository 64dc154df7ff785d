#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class TdxBox;
class TdxCustomPieceTable;
class TdxFontInfo;
class TdxRow;
class TdxUnderlineBox;

// The font metrics the line calculators read, in layout units.
struct TdxCharacterLineFontMetrics {
  int32_t UnderlinePosition = 0;
  int32_t UnderlineThickness = 1;
  int32_t SubscriptOffset = 0;    // added to the baseline for subscript text
  int32_t SuperscriptOffset = 0;  // added to the baseline for superscript text (negative: up)
  int32_t StrikeoutPosition = 0;  // above the baseline
  int32_t StrikeoutThickness = 1;
};

enum class TdxCharacterLineScript : uint8_t { Normal = 0, Subscript = 1, Superscript = 2, None = 255 };

// What the calculators need of one box of a row, in the row's box order (a numbering-list box,
// when the row has one, comes first). Boxes of one run share RunIndex.
struct TdxCharacterLineBoxInfo {
  int32_t RunIndex = 0;
  int32_t LineType = 0;  // the run's underline or strikeout type; 0: none
  bool WordsOnly = false;
  bool IsSpace = false;
  TdxCharacterLineScript Script = TdxCharacterLineScript::Normal;
  int32_t Left = 0;
  int32_t Right = 0;
  TdxAlphaColor Color = 0;  // the actual underline colour of the box
  TdxCharacterLineFontMetrics Font;
};

struct TdxCharacterLineRowInfo {
  TRect Bounds;
  int32_t BaseLineOffset = 0;
};

// One line segment: boxes StartAnchorIndex up to, not including, StartAnchorIndex + BoxCount.
struct TdxCharacterLineSegment {
  int32_t StartAnchorIndex = 0;
  int32_t BoxCount = 0;
  int32_t Position = 0;
  int32_t Thickness = 1;
  TRect UnderlineBounds;  // across the whole row at the line's height
  TRect ClipBounds;       // the same height, from the segment's first box to its end
  bool operator==(const TdxCharacterLineSegment&) const = default;
  void ApplyTo(TdxUnderlineBox& ABox) const;
};

// What the underline and strikeout calculators share: the piece table whose runs they read and
// the reading of a row's boxes (its list number first), each with its run's line type, words-only
// flag, script level, colour and font metrics.
template <typename T>
class TdxCharacterLineCalculator {
 public:
  explicit TdxCharacterLineCalculator(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxCharacterLineCalculator() = default;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }
  // The no-line value of the type.
  static T EmptyLineType() { return static_cast<T>(0); }
  // The boxes of a row as the cutting reads them.
  std::vector<TdxCharacterLineBoxInfo> PrepareBoxes(TdxRow& ARow) const;
  // The script offset of a font for a script level: the subscript offset down, the superscript
  // offset up, else 0.
  static int32_t GetFontScriptOffset(const TdxFontInfo& AFontInfo, TdxCharacterFormattingScript AScript);

 protected:
  virtual T GetBoxLineType(const TdxBox& ABox) const = 0;
  virtual bool GetRunWordsOnly(const TdxCharacterFormattingInfo& AFormatting) const = 0;
  virtual TdxAlphaColor GetBoxLineColor(const TdxBox& ABox) const = 0;

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
};

// Cuts a row into underline segments of one type and script level, then by colour, and places
// them below the baseline inside the row. Trailing spaces are never underlined; spaces of a
// words-only run break the line.
class TdxUnderlineCalculator : public TdxCharacterLineCalculator<TdxRichEditUnderlineType> {
 public:
  explicit TdxUnderlineCalculator(TdxCustomPieceTable* APieceTable = nullptr)
      : TdxCharacterLineCalculator(APieceTable) {}

  // The row's underlines, replacing those it had.
  void Calculate(TdxRow& ARow);
  std::vector<TdxCharacterLineSegment> Calculate(const TdxCharacterLineRowInfo& ARow,
                                                 const std::vector<TdxCharacterLineBoxInfo>& ABoxes);

  // The underline of a tab leader drawn as a line over ABounds: the tab's font gives its
  // thickness; its bottom lies on the row's base line.
  TdxCharacterLineSegment CreateTabLeaderUnderlineBox(const TdxBox& ABox, const TRect& ABounds,
                                                      const TdxRow& ARow) const;
  // The leader line moved halfway toward the middle of ABounds.
  static void CenterTabLeaderUnderlineBoxVertically(TdxCharacterLineSegment& AUnderlineBox,
                                                    const TRect& ABounds);
  // The width-weighted averages, halves to even; 0 and 1 for no width.
  static int32_t CalculateUnderlinePosition(double AWeightedUnderlinePositionSum,
                                            int64_t ATotalUnderlineWidth);
  static int32_t CalculateUnderlineThickness(double AWeightedUnderlineThicknessSum,
                                             int64_t ATotalUnderlineWidth);

 protected:
  TdxRichEditUnderlineType GetBoxLineType(const TdxBox& ABox) const override;
  bool GetRunWordsOnly(const TdxCharacterFormattingInfo& AFormatting) const override {
    return AFormatting.UnderlineWordsOnly();
  }
  TdxAlphaColor GetBoxLineColor(const TdxBox& ABox) const override;

 private:
  TdxCharacterLineScript NormalizeScript(TdxCharacterLineScript AScript) const;
  bool ShouldStartNewLine(int32_t AType, bool ARunChanged, TdxCharacterLineScript AScript) const;
  void EndLine(int32_t AIndex);
  void FinishCalculation();

  const TdxCharacterLineRowInfo* FRow = nullptr;
  const std::vector<TdxCharacterLineBoxInfo>* FBoxes = nullptr;
  int32_t FOpenType = 0;
  TdxCharacterLineScript FCurrentScript = TdxCharacterLineScript::None;
  TdxCharacterLineScript FActualScript = TdxCharacterLineScript::None;
  int32_t FStartAnchorIndex = 0;
  std::vector<TdxCharacterLineSegment> FUnderlineBoxesByType;  // offset kept in UnderlineBounds.Top
  std::vector<TdxCharacterLineSegment> FResult;
};

// Cuts a row into strikeout segments: one per run and type, never across runs.
class TdxStrikeoutCalculator : public TdxCharacterLineCalculator<TdxRichEditStrikeoutType> {
 public:
  explicit TdxStrikeoutCalculator(TdxCustomPieceTable* APieceTable = nullptr)
      : TdxCharacterLineCalculator(APieceTable) {}

  // The row's strikeouts, replacing those it had.
  void Calculate(TdxRow& ARow);
  std::vector<TdxCharacterLineSegment> Calculate(const TdxCharacterLineRowInfo& ARow,
                                                 const std::vector<TdxCharacterLineBoxInfo>& ABoxes);
  // The height of a strikeout: the base line moved by the script offset, up by the font's
  // strikeout position.
  virtual int32_t CalculateStrikeoutTop(const TdxCharacterLineRowInfo& ARow,
                                        const TdxCharacterLineFontMetrics& AFont,
                                        TdxCharacterLineScript AScript) const;

 protected:
  TdxRichEditStrikeoutType GetBoxLineType(const TdxBox& ABox) const override;
  bool GetRunWordsOnly(const TdxCharacterFormattingInfo& AFormatting) const override {
    return AFormatting.StrikeoutWordsOnly();
  }
  TdxAlphaColor GetBoxLineColor(const TdxBox& ABox) const override;
};

// The last box that is not a space, or -1 when all are.
int32_t FindLastNonSpaceBoxIndex(const std::vector<TdxCharacterLineBoxInfo>& ABoxes);

/*
 * Declares two families of classes that work in pairs: spacing calculators, which turn a
 * paragraph's rule into row heights, and parameter calculators, which find the base line of a
 * finished row. A spacing calculator creates its matching parameter calculator for each FormatRow
 * call, so the maxima start from 0 for every row. Fonts and script offsets come through the
 * formatter interface, which must outlive the parameter calculator that points to it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TdxBox;
class TdxCustomPieceTable;
class TdxParagraph;
class TdxRow;
// Declared ahead because the spacing calculators name it before its definition further down.
class TdxRowSpacingParametersCalculatorBase;

// What the row-spacing calculators need of the formatter that places a finished row: the piece
// table whose fonts measure the boxes, and the shift of raised or lowered text.
class IdxRowSpacingFormatter {
 public:
  virtual ~IdxRowSpacingFormatter() = default;
  virtual TdxCustomPieceTable* PieceTable() const = 0;
  // Added to the top of a box, so a positive value lowers it and a negative one raises it.
  virtual int32_t CalculateSubscriptOrSuperScriptOffset(const TdxBox& ABox) = 0;
};

// Turns a paragraph's line-spacing rule into row heights while a row fills and when it ends,
// and places a finished row's boxes on its baseline.
class TdxLineSpacingCalculatorBase {
 public:
  // Virtual because GetLineSpacingCalculator hands out derived objects through a pointer to this
  // class.
  virtual ~TdxLineSpacingCalculatorBase() = default;

  // A new calculator for the paragraph's line spacing; the caller owns it.
  static std::unique_ptr<TdxLineSpacingCalculatorBase> GetLineSpacingCalculator(TdxParagraph& AParagraph);

  // Sets the row's baseline offset and the tops of its boxes.
  virtual void FormatRow(IdxRowSpacingFormatter& AFormatter, TdxRow& ARow);
  // The height a rule gives before any box is known: 0 unless the rule sets an exact or a least
  // height.
  virtual int32_t DefaultRowHeight() const { return 0; }
  virtual int32_t CalcRowHeight(int32_t AOldRowHeight, int32_t ANewBoxHeight);
  // The same step for an inline picture, which needs the row's descent added below it.
  virtual int32_t CalcRowHeightFromInlineObject(int32_t AOldRowHeight, int32_t AMaxPictureHeight,
                                                int32_t AMaxDescent);
  // The final height of a row when it ends.
  virtual int32_t CalculateSpacing(int32_t ARowHeight, int32_t AMaxAscentAndFree, int32_t AMaxDescent,
                                   int32_t AMaxPictureHeight);
  // The rule itself, applied to a text height without regard to pictures.
  virtual int32_t CalculateSpacingCore(int32_t ARowHeight) = 0;
  // Called by the base CalculateSpacing when a picture rises above the text's ascent.
  // ARowTextSpacing is what CalculateSpacingCore returned for ARowTextHeight.
  virtual int32_t CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t AMaxDescent,
                                                   int32_t ARowTextHeight, int32_t ARowTextSpacing,
                                                   int32_t AMaxPictureHeight) = 0;

 protected:
  // ACalculator must already have processed ABoxes in this order, and the row's base line offset
  // must be set.
  virtual void ApplyBoxTops(IdxRowSpacingFormatter& AFormatter, TdxRow& ARow,
                            const std::vector<TdxBox*>& ABoxes,
                            const TdxRowSpacingParametersCalculatorBase& ACalculator);
  // The second half of the pair: a rule that places its base line differently overrides this and
  // leaves FormatRow alone.
  virtual std::unique_ptr<TdxRowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount);
  virtual std::vector<TdxBox*> GetRowBoxes(TdxRow& ARow);
};

// Leaves the text height as it is; it also serves any spacing type that the factory does not list.
class TdxSingleSpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingCore(int32_t ARowHeight) override { return ARowHeight; }
  int32_t CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t AMaxDescent, int32_t ARowTextHeight,
                                           int32_t ARowTextSpacing, int32_t AMaxPictureHeight) override;
};

// One and a half times the text height; a taller picture gets the same extra as the text but is
// not scaled.
class TdxSesquialteralSpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingCore(int32_t ARowHeight) override;
  int32_t CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t AMaxDescent, int32_t ARowTextHeight,
                                           int32_t ARowTextSpacing, int32_t AMaxPictureHeight) override;
};

// Twice the text height, with pictures treated as in the one-and-a-half rule.
class TdxDoubleSpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  int32_t CalculateSpacingCore(int32_t ARowHeight) override;
  int32_t CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t AMaxDescent, int32_t ARowTextHeight,
                                           int32_t ARowTextSpacing, int32_t AMaxPictureHeight) override;
};

// Any positive multiple of the text height. Multiples below 1 need a parameter calculator of their
// own, as the row may then be too short for its text.
class TdxMultipleSpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  // A multiplier not above 0 raises "'%s' is not a valid value for '%s'" with "multiplier".
  explicit TdxMultipleSpacingCalculator(float AMultiplier);
  float Multiplier() const { return FMultiplier; }
  int32_t CalculateSpacingCore(int32_t ARowHeight) override;
  int32_t CalculateSpacingInlineObjectCase(int32_t ARowHeight, int32_t AMaxDescent, int32_t ARowTextHeight,
                                           int32_t ARowTextSpacing, int32_t AMaxPictureHeight) override;

 protected:
  std::unique_ptr<TdxRowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount) override;

 private:
  // Above 0 once constructed, as the constructor raises for everything else, NaN included.
  float FMultiplier;
};

// Gives every row the same height and base line, whatever boxes it holds, so taller text or
// pictures reach beyond the row instead of stretching it.
class TdxExactlySpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  explicit TdxExactlySpacingCalculator(int32_t ASpacing);
  int32_t Spacing() const { return FSpacing; }
  // Measured from the top of the row, before FormatRow adds the spacing before.
  int32_t BaseLineOffset() const { return FBaseLineOffset; }
  int32_t DefaultRowHeight() const override { return FSpacing; }
  int32_t CalcRowHeight(int32_t, int32_t) override { return FSpacing; }
  int32_t CalcRowHeightFromInlineObject(int32_t, int32_t, int32_t) override { return FSpacing; }
  int32_t CalculateSpacing(int32_t, int32_t, int32_t, int32_t) override { return FSpacing; }
  int32_t CalculateSpacingCore(int32_t) override { return FSpacing; }
  // Defined because the base leaves it pure; CalculateSpacing above answers without calling it.
  int32_t CalculateSpacingInlineObjectCase(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }

 protected:
  std::unique_ptr<TdxRowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount) override;

 private:
  int32_t FSpacing;
  int32_t FBaseLineOffset;
};

// Starts each row at the minimum and lets higher content stretch it: the inherited CalcRowHeight
// still grows the row, and CalculateSpacing applies the minimum again at the end.
class TdxAtLeastSpacingCalculator : public TdxLineSpacingCalculatorBase {
 public:
  explicit TdxAtLeastSpacingCalculator(int32_t ASpacing) : FSpacing(ASpacing) {}
  int32_t Spacing() const { return FSpacing; }
  int32_t DefaultRowHeight() const override { return FSpacing; }
  int32_t CalculateSpacing(int32_t ARowHeight, int32_t AMaxAscentAndFree, int32_t AMaxDescent,
                           int32_t AMaxPictureHeight) override;
  int32_t CalculateSpacingCore(int32_t ARowHeight) override;
  int32_t CalculateSpacingInlineObjectCase(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }

 protected:
  std::unique_ptr<TdxRowSpacingParametersCalculatorBase> CreateRowSpacingParametersCalculator(
      IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount) override;

 private:
  // The least row height, in layout units.
  int32_t FSpacing;
};

// Collects one value per box of a row (ascent or descent) and the row's baseline from them.
class TdxRowSpacingParametersCalculatorBase {
 public:
  // A negative count becomes 0, since its cast to size_t would ask for a huge vector.
  TdxRowSpacingParametersCalculatorBase(IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount)
      : FFormatter(&AFormatter), FParameterValues(static_cast<size_t>(ABoxCount > 0 ? ABoxCount : 0), 0) {}
  virtual ~TdxRowSpacingParametersCalculatorBase() = default;

  // The raw maximum of ordinary boxes, which may be 0; GetMaxParameterValue is the one that falls
  // back to marks and spaces.
  int32_t MaxParameterValue() const { return FMaxParameterValue; }
  int32_t MaxMarkParameterValue() const { return FMaxMarkParameterValue; }
  int32_t MaxSpaceParameterValue() const { return FMaxSpaceParameterValue; }
  // One value per box, at the index given to ProcessBox; a box not yet processed has 0.
  const std::vector<int32_t>& ParameterValues() const { return FParameterValues; }
  IdxRowSpacingFormatter& Formatter() const { return *FFormatter; }

  virtual void UpdateMaxParameterValue(const TdxBox& ABox, int32_t AValue);
  // The ordinary maximum, else that of marks, else that of spaces.
  virtual int32_t GetMaxParameterValue() const;
  // To be called once for each box of the row, before CalculateRowBaseLineOffset.
  virtual void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) = 0;
  // Returns the distance from the row's top to its base line without the spacing before, which
  // FormatRow adds.
  virtual int32_t CalculateRowBaseLineOffset(const TdxRow& ARow) = 0;

 protected:
  int32_t BoxAscentAndFree(const TdxBox& ABox) const;
  int32_t BoxBaseAscentAndFree(const TdxBox& ABox) const;
  int32_t BoxDescent(const TdxBox& ABox) const;
  int32_t BoxBaseDescent(const TdxBox& ABox) const;
  void SetParameterValue(int32_t AIndex, int32_t AValue);

  // The three maxima start at 0, and 0 also means that no such box was met, which is what the
  // fallback tests for.
  int32_t FMaxParameterValue = 0;
  IdxRowSpacingFormatter* FFormatter;  // not owned
  int32_t FMaxMarkParameterValue = 0;
  int32_t FMaxSpaceParameterValue = 0;
  std::vector<int32_t> FParameterValues;
};

// Puts the base line at the largest base ascent, so the tallest text just touches the top of the
// row.
class TdxRowSpacingParametersCalculator : public TdxRowSpacingParametersCalculatorBase {
 public:
  using TdxRowSpacingParametersCalculatorBase::TdxRowSpacingParametersCalculatorBase;
  void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) override;
  int32_t CalculateRowBaseLineOffset(const TdxRow& ARow) override;
};

// Only inside the multiple calculator: asking it for a baseline raises the invalid-operation error.
class TdxDescentParametersCalculator : public TdxRowSpacingParametersCalculatorBase {
 public:
  using TdxRowSpacingParametersCalculatorBase::TdxRowSpacingParametersCalculatorBase;
  void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) override;
  int32_t CalculateRowBaseLineOffset(const TdxRow& ARow) override;
};

// Works like its base for multiples of 1 or more. Below 1 it also tracks descents and raises the
// base line when the text does not fit the row.
class TdxMultipleSpacingParametersCalculator : public TdxRowSpacingParametersCalculator {
 public:
  TdxMultipleSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount,
                                         float AMultiplier);
  void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) override;
  int32_t CalculateRowBaseLineOffset(const TdxRow& ARow) override;

 private:
  // Empty for a multiplier of 1 or more; CalculateRowBaseLineOffset takes that as the sign to use
  // the plain ascent.
  std::unique_ptr<TdxDescentParametersCalculator> FDescentParametersCalculator;  // rows shorter than the text
  float FMultiplier;
};

// Stores the ascents for placing boxes and returns the base line it was given.
class TdxExactlyRowSpacingParametersCalculator : public TdxRowSpacingParametersCalculatorBase {
 public:
  TdxExactlyRowSpacingParametersCalculator(IdxRowSpacingFormatter& AFormatter, int32_t ABoxCount,
                                           int32_t ABaseLineOffset)
      : TdxRowSpacingParametersCalculatorBase(AFormatter, ABoxCount), FBaseLineOffset(ABaseLineOffset) {}
  void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) override;
  int32_t CalculateRowBaseLineOffset(const TdxRow&) override { return FBaseLineOffset; }

 private:
  int32_t FBaseLineOffset;
};

// Finds the base line from the bottom of the row, so the space a minimum height adds lies above
// the text.
class TdxAtLeastRowSpacingParametersCalculator : public TdxRowSpacingParametersCalculatorBase {
 public:
  using TdxRowSpacingParametersCalculatorBase::TdxRowSpacingParametersCalculatorBase;
  void ProcessBox(const TdxBox& ABox, int32_t ABoxIndex) override;
  int32_t CalculateRowBaseLineOffset(const TdxRow& ARow) override;

 private:
  // The tallest inline picture met so far, the lower limit for the base line.
  int32_t FMaxPictureHeight = 0;
};

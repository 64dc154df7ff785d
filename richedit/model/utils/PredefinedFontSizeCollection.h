#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The point sizes that increasing and decreasing the font size step through, and the range
// check of every font size that enters the model (1 to 1638 points, in half points).
class TdxPredefinedFontSizeCollection {
 public:
  // 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72.
  TdxPredefinedFontSizeCollection() { FillDefaultSizes(); }
  virtual ~TdxPredefinedFontSizeCollection() = default;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Items(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void Add(int32_t AValue) { FItems.push_back(AValue); }
  void Clear() { FItems.clear(); }
  // Binary search: true when found; AIndex is the match or the first larger item.
  bool Find(int32_t AValue, int32_t& AIndex) const;

  static int32_t ValidateDoubleFontSize(int32_t AValue);
  // Rounded to half points (halves to even), then clamped.
  static float ValidateFontSize(float AValue);
  // In double font sizes; the half point is dropped before stepping.
  int32_t CalculateNextDoubleFontSize(int32_t AFontSize) const;
  int32_t CalculatePreviousDoubleFontSize(int32_t AFontSize) const;
  static int32_t NextMultipleOfTen(int32_t A) { return A - (A % 10) + 10; }
  static int32_t PreviousMultipleOfTen(int32_t A) { return A % 10 != 0 ? A - (A % 10) : A - 10; }

 protected:
  virtual void FillDefaultSizes();
  // In points: the list's neighbours, one point at a time below the list, tens above it.
  virtual int32_t CalculatePreviousFontSize(int32_t AItem) const;
  virtual int32_t CalculateNextFontSize(int32_t AItem) const;

 private:
  std::vector<int32_t> FItems;
};

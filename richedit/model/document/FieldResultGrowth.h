#pragma once

#include <cstdint>

class TdxCustomDocumentModel;

// What the new field results of one update of a whole document may add to its text together:
// every story counts (the main text, headers, footers, notes, text boxes), and so do the updates
// a load, a paste and the copy made for printing make. At most MaxGrowth characters, or as many
// as the document held when the update began where that is more, so that an update at most
// doubles a large document; a field whose new result would pass that keeps its result. One
// document variable of 10,000 characters shown by ten fields in each of 100 footnotes made 10
// million characters of a 58 KB file when each story had a bound of its own.
//
// The document keeps one count (TdxCustomDocumentModel::FieldResultGrowth); the outermost
// scope opens it and the scopes within join it.
class TdxFieldResultGrowth {
 public:
  static constexpr int32_t MaxGrowth = 1 << 20;

  // Whether AGrowth more characters fit what the open update may still add; counted when they do.
  // Outside any update every result fits.
  bool Take(int64_t AGrowth);
  bool IsOpen() const { return FDepth > 0; }
  // What the open update added so far.
  int64_t Growth() const { return FGrowth; }
  // The characters of every story of the document.
  static int64_t TextLength(const TdxCustomDocumentModel& AModel);

 private:
  friend class TdxFieldResultGrowthScope;
  int32_t FDepth = 0;
  int64_t FGrowth = 0;
  int64_t FLimit = 0;
};

// One update of the document's fields: opens the document's count when none is open, with the
// document's own text as the base or the given one (a copy of another document counts from its
// source, as it is empty when its update begins), and joins the open count otherwise.
class TdxFieldResultGrowthScope {
 public:
  explicit TdxFieldResultGrowthScope(TdxCustomDocumentModel& AModel);
  TdxFieldResultGrowthScope(TdxCustomDocumentModel& AModel, int64_t ABaseLength);
  ~TdxFieldResultGrowthScope();
  TdxFieldResultGrowthScope(const TdxFieldResultGrowthScope&) = delete;
  TdxFieldResultGrowthScope& operator=(const TdxFieldResultGrowthScope&) = delete;

 private:
  void Open(int64_t ABaseLength);
  TdxFieldResultGrowth& FGrowth;
};

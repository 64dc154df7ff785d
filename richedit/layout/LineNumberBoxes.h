#pragma once

#include <cstdint>

class TdxBoxMeasurer;
class TdxDocumentModel;
class TdxPage;
class TdxPageArea;
class TdxRow;
class TdxSection;

// The numbers beside the rows of a completed page. Each page area gets one box for every row of
// its columns whose line number is shown (positive), right-aligned at the section's distance
// left of the column, in the font of the document's line-number run. The boxes are remade from
// the rows every time, so a page formatted again never keeps stale numbers.
class TdxLineNumberBoxesBuilder {
 public:
  // 1/4 inch in documents (1/300 inch), the distance a section without its own one uses.
  static constexpr int32_t DefaultDistanceInDocuments = 75;

  TdxLineNumberBoxesBuilder(TdxDocumentModel* ADocumentModel, TdxBoxMeasurer* AMeasurer)
      : FDocumentModel(ADocumentModel), FMeasurer(AMeasurer) {}

  // Nothing for a section that numbers no lines (step 0 or less). Without a measurer the old
  // boxes are dropped and none is made.
  void CreateLineNumberBoxes(TdxSection* ASection, TdxPage* APage) const;
  // The distance between number and text in layout units.
  int32_t CalculateDistance(TdxSection* ASection) const;

  // Forgets the boxes of every area of the page, whose rows are about to be formatted again.
  static void ClearLineNumberBoxes(TdxPage* APage);

 private:
  void CreatePageAreaLineNumberBoxes(TdxPageArea* AArea, int32_t ADistance) const;

  TdxDocumentModel* FDocumentModel;  // not owned
  TdxBoxMeasurer* FMeasurer;         // not owned; may be none
};

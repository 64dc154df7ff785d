#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/ReferencedObjectList.h"

class TdxParagraph;
class TdxTextAreaCollectionEx;

// Frame boxes held by counted reference: the frames layout and the finished page share them, and
// the last of them to let a frame go frees it.
class TdxParagraphFrameBoxList : public TdxReferencedObjectList<TdxParagraphFrameBox> {
 public:
  TdxParagraphFrameBoxList() : TdxReferencedObjectList<TdxParagraphFrameBox>(true) {}
};

// Orders frame boxes by the left of their extended bounds.
class TRectangularFrameXComparer {
 public:
  static int32_t Compare(const TdxParagraphFrameBox& X, const TdxParagraphFrameBox& Y) {
    return X.X() < Y.X() ? -1 : (X.X() > Y.X() ? 1 : 0);
  }
};

// The paragraph frames placed so far on the page being built, in the order they were added.
class TdxParagraphFramesLayout {
 public:
  const TdxParagraphFrameBoxList& Items() const { return FItems; }

  // A frame of the paragraph's piece table spans the paragraph's index.
  bool ContainsParagraph(const TdxParagraph& AParagraph) const;
  // The first frame that starts at the paragraph's index (whatever its piece table).
  TdxParagraphFrameBox* GetFloatingObject(const TdxParagraph& AParagraph) const;
  void AddParagraphFrameBox(TdxParagraphFrameBox* AParagraphFrameBox);
  // The frames whose extended bounds touch ABounds (edges that meet count), by X.
  std::unique_ptr<TdxParagraphFrameBoxList> GetObjectsInRectangle(const TRect& ABounds) const;
  // Takes the frame out of the areas; a frame that no text may stand beside takes the whole
  // stretch between its nearest processed neighbours.
  void ProcessParagraphFrame(TdxParagraphFrameBox* AParagraphFrame,
                             std::vector<TdxParagraphFrameBox*>& AProcessedObjects,
                             TdxTextAreaCollectionEx& AResult, const TRect& AInitialBounds) const;
  static int32_t FindLeftMostX(const std::vector<TdxParagraphFrameBox*>& AProcessedObjects, int32_t AInitialX,
                               const TRect& ABounds);
  static int32_t FindRightMostX(const std::vector<TdxParagraphFrameBox*>& AProcessedObjects,
                                int32_t AInitialX, const TRect& ABounds);
  // Drops (and unlocks) the frames that start at ARunIndex or later.
  void ClearParagraphFrames(int32_t ARunIndex);
  // The frames from ARunIndex on that were placed where their paragraphs stood, not by a restart
  // of their own: a restart that keeps the objects moves those paragraphs, and the frames follow.
  void ClearParagraphFramesPlacedInFlow(int32_t ARunIndex);
  void Clear() { FItems.Clear(); }

 private:
  TdxParagraphFrameBoxList FItems;
};

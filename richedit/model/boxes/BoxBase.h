#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/ReferencedObjectList.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxCustomPieceTable;
class TdxFontInfo;
class TdxRunBase;

// How deep a place in the layout tree lies; stored and compared as numbers. None is the level of
// a layout position that has found nothing yet.
enum class TdxLayoutDetailsLevel : int32_t {
  None = -1,
  Page = 0,
  PageArea = 1,
  Column = 2,
  TableRow = 3,
  TableCell = 4,
  Row = 5,
  Box = 6,
  Character = 7,
};

// The levels at which a hit was exact, as bit flags.
using TdxHitTestAccuracy = uint32_t;
namespace TdxHitTestAccuracyFlags {
constexpr TdxHitTestAccuracy ExactPage = 1;
constexpr TdxHitTestAccuracy ExactPageArea = 2;
constexpr TdxHitTestAccuracy ExactColumn = 4;
constexpr TdxHitTestAccuracy ExactRow = 8;
constexpr TdxHitTestAccuracy ExactBox = 16;
constexpr TdxHitTestAccuracy ExactCharacter = 32;
constexpr TdxHitTestAccuracy ExactTableRow = 64;
constexpr TdxHitTestAccuracy ExactTableCell = 128;
}  // namespace TdxHitTestAccuracyFlags

// Every element of the layout tree: a rectangle in layout units (right and bottom exclusive)
// and the span of the document it shows. Counted: a box lives while some list holds it.
class TdxBoxBase : public TdxReferencedObject {
 public:
  TdxBoxBase() = default;
  ~TdxBoxBase() override = default;

  const TRect& Bounds() const { return FBounds; }
  TRect& Bounds() { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }

  virtual TRect ActualSizeBounds() const { return FBounds; }
  virtual TdxLayoutDetailsLevel GetDetailsLevel() const = 0;
  virtual TdxFormatterPosition EndPos() const = 0;
  virtual TdxHitTestAccuracy HitTestAccuracy() const = 0;
  virtual TdxFormatterPosition StartPos() const = 0;
  virtual void SetEndPos(const TdxFormatterPosition& AValue) = 0;
  virtual void SetStartPos(const TdxFormatterPosition& AValue) = 0;
  virtual TdxFormatterPosition GetFirstFormatterPosition() const = 0;
  virtual TdxDocumentModelPosition GetFirstPosition(TdxCustomPieceTable* APieceTable) const = 0;
  virtual TdxFormatterPosition GetLastFormatterPosition() const = 0;
  virtual TdxDocumentModelPosition GetLastPosition(TdxCustomPieceTable* APieceTable) const = 0;
  virtual void MoveVertically(int32_t ADeltaY);
  // The font of the box's run in the document's font cache.
  virtual TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const;
  virtual TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const = 0;
  virtual bool IsLineBreak() const = 0;
  virtual bool IsSpaceBox() const = 0;
  virtual bool IsNotWhiteSpaceBox() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsInlinePicture() const { return false; }
  virtual bool IsHyperlinkSupported() const { return true; }

 private:
  TRect FBounds;
};

enum class TdxParagraphIteratorResult : uint8_t { Success = 0, RunFinished = 1, Finished = 2 };

// The formatter's record of a box being measured and built.
class TdxBoxInfo {
 public:
  TdxBoxInfo() = default;
  virtual ~TdxBoxInfo() = default;

  TdxParagraphIteratorResult IteratorResult = TdxParagraphIteratorResult::Success;
  TdxFormatterPosition StartPos;  // inclusive
  TdxFormatterPosition EndPos;    // inclusive
  TSize Size;
  TdxBoxBase* Box = nullptr;  // not owned

  virtual bool ForceUpdateCurrentRowHeight() const { return false; }
  virtual TdxRunBase* GetRun(TdxCustomPieceTable* APieceTable) const;
  virtual TdxFontInfo& GetFontInfo(TdxCustomPieceTable* APieceTable) const;
};

// The font cache item of a run of a piece table; raises "List index out of bounds (%d)" when
// the run's font index is not in the cache, and the internal error when the document has no
// font cache.
TdxFontInfo& GetRunFontInfo(TdxCustomPieceTable* APieceTable, TdxRunBase* ARun);

// Every list of boxes holds its boxes by the counted rule of TdxReferencedObjectList.
using TdxBoxListBase = TdxReferencedObjectList<TdxBoxBase>;

// A three-way comparison of two boxes, for the sorts of the layout engine.
class TdxBoxBaseComparer {
 public:
  virtual ~TdxBoxBaseComparer() = default;
  virtual int32_t Compare(const TdxBoxBase* ALeft, const TdxBoxBase* ARight) const = 0;
};

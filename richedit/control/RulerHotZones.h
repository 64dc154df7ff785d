#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/control/RulerViewInfo.h"

class TdxRulerMouseController;
class TdxHorizontalRulerViewInfo;

// Standard cursors of the window framework, and the control's own row and column cursors.
inline constexpr int32_t TdxRulerDefaultCursor = 0;
inline constexpr int32_t TdxRulerSizeNSCursor = -7;
inline constexpr int32_t TdxRulerSizeWECursor = -9;
inline constexpr int32_t TdxRulerResizeColumnCursor = 4403;
inline constexpr int32_t TdxRulerResizeRowCursor = 4404;

// Which picture a marker shows; the element painter keys its images by it.
enum class TdxRulerHotZoneKind : uint8_t {
  LeftTab,
  RightTab,
  CenterTab,
  DecimalTab,
  LeftIndent,
  RightIndent,
  FirstLineIndent,
  LeftBottom,
  TabTypeToggle,
  TabTypeToggleBackground,
  Empty,
  LeftColumnResizer,
  RightColumnResizer,
  MiddleColumnResizer,
  TableLeftBorder,
  TableBorder,
  SectionTopResizer,
  SectionBottomResizer,
  VerticalTable
};

// A draggable marker of a ruler. Bounds are ruler layout units, DisplayBounds their pixels.
class TdxRulerHotZone : public std::enable_shared_from_this<TdxRulerHotZone> {
 public:
  explicit TdxRulerHotZone(TdxRulerControlBase* AControl) : FControl(AControl) {}
  virtual ~TdxRulerHotZone() = default;
  TdxRulerHotZone(const TdxRulerHotZone&) = delete;
  TdxRulerHotZone& operator=(const TdxRulerHotZone&) = delete;

  virtual TdxRulerHotZoneKind Kind() const = 0;
  virtual int32_t GetWeight() const = 0;
  virtual int32_t GetCursor() const { return TdxRulerDefaultCursor; }
  virtual void AddFakeHotZone();
  virtual int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const = 0;
  virtual void OnMouseDoubleClick() = 0;
  virtual void OnMove(const TPoint& APosition) = 0;
  virtual bool CanActivate(bool ALeftButton, bool ARightButton) const { return ALeftButton && !ARightButton; }
  virtual bool CanEdit() const { return true; }
  virtual void Commit(const TPoint& APosition) = 0;
  virtual std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const = 0;
  std::shared_ptr<TdxRulerHotZone> Clone() const;
  virtual void Activate(TdxRulerMouseController& AController, const TPoint& APosition);
  virtual void SetNewValue(int32_t AValue) = 0;

  const TRect& Bounds() const { return FBounds; }
  void SetBounds(const TRect& AValue);
  const TRect& DisplayBounds() const { return FDisplayBounds; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) { FVisible = AValue; }
  bool IsNew() const { return FIsNew; }
  void SetIsNew(bool AValue) { FIsNew = AValue; }
  TdxRulerControlBase* RulerControl() const { return FControl; }

 protected:
  // The disabled copy left at the old place while this marker moves; an earlier fake of the
  // same kind goes first.
  void InsertFake(const std::shared_ptr<TdxRulerHotZone>& AFake);

  TdxRulerControlBase* FControl;  // not owned

 private:
  bool FEnabled = true;
  bool FVisible = true;
  bool FIsNew = false;
  TRect FBounds;
  TRect FDisplayBounds;
};

class TdxHorizontalRulerHotZone : public TdxRulerHotZone {
 public:
  explicit TdxHorizontalRulerHotZone(TdxHorizontalRulerControl* AControl);
  TdxHorizontalRulerControl* HorizontalRulerControl() const { return FHorizontalControl; }
  virtual TRect CalculateBounds(const TRect& AAnchor) const = 0;
  int32_t GetActiveAreaOffset(int32_t AX) const;
  int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const override;
  void OnMouseDoubleClick() override {}

 protected:
  TdxHorizontalRulerViewInfo& ViewInfo() const;
  TSize HotZoneSize() const;
  // Bounds := (x, top, width, height) and then its own placement.
  void MoveTo(int32_t AX);

  TdxHorizontalRulerControl* FHorizontalControl;  // not owned
};

class TdxTabHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxTabHotZone(TdxHorizontalRulerControl* AControl, const TdxTabInfo& ATabInfo, const TRect& AAnchor);
  const TdxTabInfo& TabInfo() const { return FTabInfo; }
  void SetOldTabInfo(const TdxTabInfo& AValue) { FOldTabInfo = AValue; }
  int32_t GetWeight() const override { return 1; }
  bool CanActivate(bool ALeftButton, bool ARightButton) const override { return ALeftButton || ARightButton; }
  void OnMove(const TPoint& APosition) override;
  void SetNewValue(int32_t AValue) override;
  void Commit(const TPoint& APosition) override;
  void OnMouseDoubleClick() override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  TdxRulerHotZoneKind Kind() const override;
  TRect CalculateBounds(const TRect& AAnchor) const override;
  bool IsInRuler(const TPoint& APosition) const;

 private:
  TdxTabInfo FOldTabInfo;
  TdxTabInfo FTabInfo;
};

class TdxIndentHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AIndent);
  int32_t GetWeight() const override { return 2; }
  int32_t Indent() const { return FIndent; }
  int32_t NewIndent() const { return FNewIndent; }
  int32_t LeftBorder() const { return FLeftBorder; }
  int32_t RightBorder() const { return FRightBorder; }
  void SetLeftBorder(int32_t AValue) { FLeftBorder = AValue; }
  void SetRightBorder(int32_t AValue) { FRightBorder = AValue; }
  void OnMove(const TPoint& APosition) override;
  void SetNewValue(int32_t AValue) override;
  void OnMouseDoubleClick() override;

 protected:
  int32_t FIndent;
  int32_t FRightBorder;
  int32_t FLeftBorder;
  int32_t FNewIndent;
};

class TdxLeftBottomHotZone;

class TdxFirstLineIndentHotZone : public TdxIndentHotZone {
 public:
  TdxFirstLineIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t ALeftIndent, int32_t AIndent,
                            const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::FirstLineIndent; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void Commit(const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;

 private:
  int32_t FLeftIndent;
};

class TdxLeftIndentHotZone : public TdxIndentHotZone {
 public:
  TdxLeftIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AFirstLineIndent,
                       TdxLeftBottomHotZone* ALeftBottom, int32_t AIndent, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::LeftIndent; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  void Activate(TdxRulerMouseController& AController, const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;

 private:
  TdxLeftBottomHotZone* FLeftBottomHotZone;  // not owned
  int32_t FFirstLineIndent;
};

class TdxLeftBottomHotZone : public TdxIndentHotZone {
 public:
  TdxLeftBottomHotZone(TdxHorizontalRulerControl* AControl, TdxFirstLineIndentHotZone* AFirstLine,
                       int32_t ARightBorder, int32_t AIndent, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::LeftBottom; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  void AddFakeHotZone() override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  TdxLeftIndentHotZone* LeftIndentHotZone() const { return FLeftIndentHotZone.get(); }
  const std::shared_ptr<TdxLeftIndentHotZone>& SharedLeftIndentHotZone() const { return FLeftIndentHotZone; }

 private:
  TdxFirstLineIndentHotZone* FFirstLineHotZone;  // not owned
  std::shared_ptr<TdxLeftIndentHotZone> FLeftIndentHotZone;
};

class TdxRightIndentHotZone : public TdxIndentHotZone {
 public:
  TdxRightIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AIndent, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::RightIndent; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void OnMove(const TPoint& APosition) override;
  void SetNewValue(int32_t AValue) override;
  void Commit(const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
};

// Chooses which kind of marker a click on the empty ruler makes.
class TdxTabTypeToggleHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxTabTypeToggleHotZone(TdxHorizontalRulerControl* AControl, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::TabTypeToggle; }
  int32_t GetWeight() const override { return 0; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void OnMove(const TPoint&) override {}
  void SetNewValue(int32_t) override {}
  void Commit(const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  const std::vector<std::shared_ptr<TdxRulerHotZone>>& Templates() const { return FHotZones; }
  void AddTemplate(std::shared_ptr<TdxRulerHotZone> AHotZone) { FHotZones.push_back(std::move(AHotZone)); }
  TdxRulerHotZone* HotZone() const;
  const TRect& HotZoneBounds() const { return FHotZoneBounds; }
  void CalculateHotZoneBounds();

 private:
  std::vector<std::shared_ptr<TdxRulerHotZone>> FHotZones;
  TRect FHotZoneBounds;
  TRect FAnchor;
};

class TdxTabTypeToggleBackgroundHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxTabTypeToggleBackgroundHotZone(TdxHorizontalRulerControl* AControl, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::TabTypeToggleBackground; }
  int32_t GetWeight() const override { return 5; }
  TRect CalculateBounds(const TRect& AAnchor) const override { return AAnchor; }
  void OnMove(const TPoint&) override {}
  void SetNewValue(int32_t) override {}
  void Commit(const TPoint&) override {}
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
};

class TdxEmptyHorizontalRulerHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxEmptyHorizontalRulerHotZone(TdxHorizontalRulerControl* AControl, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::Empty; }
  int32_t GetWeight() const override { return 0; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void OnMove(const TPoint&) override {}
  void SetNewValue(int32_t) override {}
  void Commit(const TPoint&) override {}
  void Activate(TdxRulerMouseController&, const TPoint&) override {}
  int32_t GetVisualFeedbackValue(const TPoint&, const TdxRulerCaretPlace&) const override { return 0; }
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
};

enum class TdxColumnResizerSide : uint8_t { Left, Right, Middle };

// An edge of a section column; the outer edges of the first and last columns are the page's
// left and right margins.
class TdxColumnResizerHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxColumnResizerHotZone(TdxHorizontalRulerControl* AControl, TdxColumnResizerSide ASide,
                          int32_t AColumnIndex, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override;
  int32_t GetWeight() const override { return 4; }
  int32_t GetCursor() const override { return TdxRulerSizeWECursor; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void AddFakeHotZone() override {}
  void SetNewValue(int32_t) override {}
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  void OnMouseDoubleClick() override;
  int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  int32_t ColumnIndex() const { return FColumnIndex; }
  TdxColumnResizerSide Side() const { return FSide; }
  int32_t GetOffset(const TPoint& APosition) const;
  // Changes the current view info's section properties in place; False when refused.
  bool PreviewSectionProperties(const TPoint& APosition);

 private:
  TdxColumnResizerSide FSide;
  int32_t FColumnIndex;
};

// The left edge of the caret's table or the right border of one of its row's cells.
class TdxTableLeftBorderHotZone : public TdxHorizontalRulerHotZone {
 public:
  TdxTableLeftBorderHotZone(TdxHorizontalRulerControl* AControl, int32_t ABorderIndex, int32_t ALeftBorder,
                            float ARightBorder, const TRect& AAnchor);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::TableLeftBorder; }
  int32_t GetWeight() const override { return 3; }
  int32_t GetCursor() const override { return TdxRulerResizeColumnCursor; }
  TRect CalculateBounds(const TRect& AAnchor) const override;
  void SetNewValue(int32_t) override {}
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  int32_t BorderIndex() const { return FBorderIndex; }
  int32_t NewValue() const { return FNewValue; }

 protected:
  int32_t FLeftBorder;
  float FRightBorder;
  int32_t FNewValue;
  int32_t FBorderIndex;
};

class TdxTableHotZone : public TdxTableLeftBorderHotZone {
 public:
  using TdxTableLeftBorderHotZone::TdxTableLeftBorderHotZone;
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::TableBorder; }
  void Commit(const TPoint& APosition) override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
};

class TdxVerticalRulerHotZone : public TdxRulerHotZone {
 public:
  explicit TdxVerticalRulerHotZone(TdxVerticalRulerControl* AControl);
  TdxVerticalRulerControl* VerticalRulerControl() const { return FVerticalControl; }
  int32_t GetWeight() const override { return 0; }
  void SetNewValue(int32_t) override {}
  void AddFakeHotZone() override {}
  int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const override;
  void OnMouseDoubleClick() override {}

 protected:
  TdxVerticalRulerViewInfo& ViewInfo() const;
  TdxVerticalRulerControl* FVerticalControl;  // not owned
};

// The top or bottom page margin of the caret's section.
class TdxSectionResizerHotZone : public TdxVerticalRulerHotZone {
 public:
  TdxSectionResizerHotZone(TdxVerticalRulerControl* AControl, bool ATop, const TRect& ABounds);
  TdxRulerHotZoneKind Kind() const override {
    return FTop ? TdxRulerHotZoneKind::SectionTopResizer : TdxRulerHotZoneKind::SectionBottomResizer;
  }
  int32_t GetCursor() const override { return TdxRulerSizeNSCursor; }
  int32_t GetOffset(const TPoint& APosition) const;
  bool PreviewSectionProperties(const TPoint& APosition);
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  void OnMouseDoubleClick() override;
  int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  int32_t ColumnIndex() const { return 0; }

 private:
  bool FTop;
};

// The bottom border of one row of the caret's table.
class TdxVerticalTableHotZone : public TdxVerticalRulerHotZone {
 public:
  TdxVerticalTableHotZone(TdxVerticalRulerControl* AControl, int32_t AAnchorIndex, const TRect& ABounds);
  TdxRulerHotZoneKind Kind() const override { return TdxRulerHotZoneKind::VerticalTable; }
  int32_t GetCursor() const override { return TdxRulerResizeRowCursor; }
  bool CanEdit() const override;
  void OnMove(const TPoint& APosition) override;
  void Commit(const TPoint& APosition) override;
  int32_t GetVisualFeedbackValue(const TPoint& APosition, const TdxRulerCaretPlace& APage) const override;
  std::shared_ptr<TdxRulerHotZone> CreateEmptyClone() const override;
  int32_t AnchorIndex() const { return FAnchorIndex; }

 private:
  int32_t FAnchorIndex;
};

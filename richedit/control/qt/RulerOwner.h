#pragma once

#include <QFont>
#include <QPointer>
#include <cstdint>
#include <memory>

#include "richedit/control/RulerViewInfo.h"
#include "richedit/control/qt/RulerPainters.h"
#include "richedit/layout/TabsController.h"

class TdxCaretPosition;
class TdxParagraph;
class TdxRichEditControlBase;
class TdxTableCellViewInfo;

// The rulers' view of an editor control: the caret's page, column and paragraph from a caret
// position of the active view (read under the formatter's baton), the section and paragraph
// there, the document's converters and options.
class TdxRichEditRulerOwner : public IdxRulerControlOwner {
 public:
  explicit TdxRichEditRulerOwner(TdxRichEditControlBase* AControl);
  ~TdxRichEditRulerOwner() override;

  void SetTickMarkFont(const QFont& AValue) { FTickMarkFont = AValue; }

  IdxRichEditControl* RichEditControl() override;
  float ZoomFactor() const override;
  TdxRichEditViewType ViewType() const override;
  bool IsEditable() const override;
  TdxRulerCaretPlace CaretPlace() override;
  TdxRulerSectionProperties RulerSection() override;
  TdxRulerParagraphInfo RulerParagraph() override;
  int32_t DefaultTabWidth() const override;
  TdxTabInfo GetNextTab(int32_t APosition) override;
  TdxRulerCapabilities Capabilities() const override;
  // The editor's user-interface unit: its measurement unit, Document shown as inches.
  TdxRichEditDocumentUnit UIUnit() const override;
  int32_t ToLayoutUnits(int32_t AModel) const override;
  float ToModelUnitsF(float ALayout) const override;
  int32_t ToModelUnits(int32_t ALayout) const override;
  int32_t DocumentsToModelUnits(int32_t ADocuments) const override;
  float UnitToModelUnits(float AValue) const override;
  float ModelUnitsToUnit(float AModel) const override;
  float LayoutUnitsToPixelsF(float AValue, float ADpi) const override;
  float PixelsToLayoutUnitsF(float AValue, float ADpi) const override;
  TSizeF MeasureTickText(const String& AText) const override;
  TPoint ViewBoundsOrigin() const override;
  void BeginRulerEdit() override;
  void EndRulerEdit() override;

 private:
  TdxParagraph* CurrentParagraph() const;
  // The inner control's count of layouts made (none without one).
  uint64_t LayoutGeneration() const;
  int32_t CurrentParagraphIndex() const;
  // The geometry of the caret's cell, its row and its table, from the layout, measured from the
  // caret's page column (left edge AColumnLeft, layout units); false without a grid.
  static bool RulerTableInfo(const TdxTableCellViewInfo& ACell, int32_t AColumnLeft,
                             TdxRulerTableInfo& AInfo);

  TdxRichEditControlBase* FControl;  // not owned
  std::unique_ptr<TdxCaretPosition> FCaretPosition;
  uint64_t FCaretLayoutGeneration = 0;
  TdxTabsController FTabsController;
  TdxParagraph* FTabsParagraph = nullptr;  // the paragraph FTabsController was started on
  uint64_t FTabsLayoutGeneration = 0;      // and the inner control's layout count then
  QFont FTickMarkFont;
};

class QWidget;
class TdxHorizontalRulerWidget;
class TdxVerticalRulerWidget;

// Places the two rulers above and left of an editor control and keeps them on the caret's
// place: a selection change rebuilds a ruler whose page, column or paragraph changed; a
// document, zoom or view change rebuilds both. A drag's line is drawn over the editor's frame.
class TdxRichEditRulerHost {
 public:
  // AContainer receives a grid layout (in place of any it had) with the rulers and the control.
  TdxRichEditRulerHost(TdxRichEditControlBase* AControl, QWidget* AContainer);
  ~TdxRichEditRulerHost();
  TdxRichEditRulerHost(const TdxRichEditRulerHost&) = delete;
  TdxRichEditRulerHost& operator=(const TdxRichEditRulerHost&) = delete;

  TdxRichEditRulerOwner& Owner() { return FOwner; }
  TdxHorizontalRulerWidget* HorizontalRuler() const { return FHorizontalRuler; }
  TdxVerticalRulerWidget* VerticalRuler() const { return FVerticalRuler; }
  // The scale's font for both rulers and for measuring their numbers.
  void SetTickMarkFontSettings(const TdxRulerTickMarkFontSettings& AValue);
  // After a caret move: the rulers whose place changed are rebuilt.
  void UpdateRulers();
  // Also shows or hides the rulers by their options' visibility (Auto: where the active view
  // shows the ruler by default; the vertical ruler only in the print layout view).
  void ResetRulers();

 private:
  void ApplyVisibility();
  void ShowLine(bool AHorizontal, bool AVisible, int32_t ARulerPosition);

  TdxRichEditControlBase* FControl;  // not owned
  TdxRichEditRulerOwner FOwner;
  TdxHorizontalRulerWidget* FHorizontalRuler;  // in the container; deleted with the host
  TdxVerticalRulerWidget* FVerticalRuler;      // in the container; deleted with the host
  // The container may go first, taking the control and the rulers with it.
  QPointer<QWidget> FControlGuard;
  QPointer<QWidget> FHorizontalGuard;
  QPointer<QWidget> FVerticalGuard;
  bool FLineVisible = false;
  bool FLineHorizontal = true;
  int32_t FLinePosition = 0;
  uint64_t FSelectionToken = 0;
  uint64_t FContentToken = 0;
  uint64_t FZoomToken = 0;
  uint64_t FViewToken = 0;
  uint64_t FUnitToken = 0;
  uint64_t FHorizontalOptionsToken = 0;
  uint64_t FVerticalOptionsToken = 0;
};

/*
 * Feeds a horizontal and a vertical ruler with what they need to know about the rich edit control
 * they measure, and lays the three out in one grid. The owner half reads the control, view and
 * document model anew on each call, keeping only a tick font, a caret position and a tab
 * controller, the last two renewed when the layout generation changes. The host half holds that
 * owner, builds the widgets on it and listens to the control: a moved selection resets a ruler
 * only if it asks for it, while changed content, zoom, view, unit or ruler options reset both.
 * Drag feedback runs the other way, from a ruler's callback into stored line state that the
 * control's frame overlay paints.
 */
#include "richedit/control/qt/RulerOwner.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/qt/RichEditControlBase.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

TdxRichEditRulerOwner::TdxRichEditRulerOwner(TdxRichEditControlBase* AControl)
    : FControl(AControl), FTickMarkFont(QStringLiteral("Arial")) {
  // A size in points; MeasureTickText measures with this font until the host passes on other tick
  // mark settings.
  FTickMarkFont.setPointSizeF(7);
}

TdxRichEditRulerOwner::~TdxRichEditRulerOwner() = default;

IdxRichEditControl* TdxRichEditRulerOwner::RichEditControl() { return FControl; }

float TdxRichEditRulerOwner::ZoomFactor() const {
  // Without an active view the factor is 1, which leaves lengths unscaled.
  TdxRichEditView* view = FControl->ActiveView();
  // Pixels per layout unit, as the view draws the pages.
  return view ? view->ScaleFactor() : 1.0f;
}

TdxRichEditViewType TdxRichEditRulerOwner::ViewType() const { return FControl->ActiveViewType(); }

bool TdxRichEditRulerOwner::IsEditable() const {
  return FControl->InnerControl() != nullptr && FControl->InnerControl()->IsEditable();
}

// Resolved is set only once the caret's page and column are found; each earlier way out returns
// the place as constructed, so callers test Resolved before they read the rest.
TdxRulerCaretPlace TdxRichEditRulerOwner::CaretPlace() {
  TdxRulerCaretPlace place;
  TdxRichEditView* view = FControl->ActiveView();
  TdxDocumentModel* model = FControl->DocumentModel();
  TdxInnerRichEditControl* inner = FControl->InnerControl();
  // Everything used below is checked before rendering begins, so this return has no baton to give
  // back.
  if (!view || !model || !inner || !view->DocumentLayout() || !inner->Formatter()) return place;
  // The caret's place is read from the layout under the formatter's baton, as a frame does.
  inner->BeginDocumentRendering();
  // The early return in the first lambda leaves only that lambda, so the second one still ends the
  // rendering that was begun above.
  platform::TryFinally(
      [&] {
        // The caret position is kept between calls but not across layouts: a changed generation
        // makes a new one for the current view and model, and the generation is recorded with it.
        if (!FCaretPosition || FCaretLayoutGeneration != inner->LayoutGeneration()) {
          FCaretPosition = std::make_unique<TdxCaretPosition>(view, model);
          FCaretLayoutGeneration = inner->LayoutGeneration();
        }
        // The caret can move while the layout generation stays the same, so the kept position is
        // looked up again on each call.
        FCaretPosition->Invalidate();
        // Column detail is enough for the page, area and column read below; the table cell is
        // asked for separately, because a caret outside any table must still resolve.
        if (!FCaretPosition->Update(TdxLayoutDetailsLevel::Column) || !FCaretPosition->PageViewInfo()) return;
        const TdxPageViewInfo& page = *FCaretPosition->PageViewInfo();
        TdxDocumentLayoutPosition& position = FCaretPosition->Position();
        place.Resolved = true;
        place.PageIndex = page.Index();
        place.PageClientBounds = page.ClientBounds();
        place.PageTextBounds = page.ClientBounds();
        // Stays 0 when there is no page area or the caret's column is not among the area's
        // columns.
        place.ColumnIndex = 0;
        if (TdxPageArea* area = position.PageArea())
          for (int32_t i = 0; i < area->Columns().Count(); ++i)
            if (area->Columns()[i] == position.Column()) place.ColumnIndex = i;
        place.ParagraphIndex = CurrentParagraphIndex();
        place.IsMainPieceTable = model->ActivePieceTable() == model->MainPieceTable();
        // The table cell the caret is in, read on the caret's column.
        const TdxColumn* column = position.Column();
        // This second update takes the same position object down to cell level. If it finds no
        // cell, the place stays resolved and only the table part is left out.
        if (column && FCaretPosition->Update(TdxLayoutDetailsLevel::TableCell) &&
            position.IsValid(TdxLayoutDetailsLevel::TableCell))
          if (const TdxTableCellViewInfo* cell = position.TableCell())
            place.HasTableCell = RulerTableInfo(*cell, column->Bounds().Left, place.Table);
        // Outside the main text the caret may be in a header or footer. The area whose piece table
        // is the active one is taken, header first; when neither matches, no area is reported.
        if (TdxPage* layoutPage = position.Page(); layoutPage && !place.IsMainPieceTable) {
          const TdxPageArea* header = layoutPage->Header();
          const TdxPageArea* footer = layoutPage->Footer();
          const TdxCustomPieceTable* active = model->ActivePieceTable();
          const TdxPageArea* area = header && header->PieceTable() == active   ? header
                                    : footer && footer->PieceTable() == active ? footer
                                                                               : nullptr;
          if (area) {
            place.HasHeaderFooterArea = true;
            place.HeaderFooterArea = area->Bounds();
          }
        }
      },
      [&] { inner->EndDocumentRendering(); });
  return place;
}

// Turns the layout of the caret's cell and its table into positions measured from the page
// column's left edge. All checks come before the first write, so a false result leaves AInfo
// untouched.
bool TdxRichEditRulerOwner::RulerTableInfo(const TdxTableCellViewInfo& ACell, int32_t AColumnLeft,
                                           TdxRulerTableInfo& AInfo) {
  const TdxTableViewInfo* table = ACell.TableViewInfo();
  const TdxVerticalBorderPositions* borders = table ? table->VerticalBorderPositions() : nullptr;
  if (!borders || borders->AlignedPosition().empty() || !ACell.Cell()) return false;
  // The ruler measures from the caret's page column. A table's grid lines count from the column
  // that holds it: the page column, or the text area of the enclosing cell for a nested table.
  const int32_t tableColumnLeft = table->Column() ? table->Column()->Bounds().Left : AColumnLeft;
  // Zero for a table directly in the page column. For a nested table whose enclosing text area
  // starts at 1500 in a column starting at 1000, it is 500.
  AInfo.ParentCellIndent = tableColumnLeft - AColumnLeft;
  // The cell's text starts its margin and border inside the cell's left edge.
  AInfo.CellIndent = ACell.Left() + (ACell.TextLeft() - ACell.TextOffset()) - AColumnLeft;
  // A cell narrower than its margins must not report a negative width.
  AInfo.CellTextWidth = std::max(0, ACell.TextWidth());
  AInfo.AlignedPositions = borders->AlignedPosition();
  // Sorts the copy in AInfo, not the layout's own list, so that positions run from left to right.
  std::sort(AInfo.AlignedPositions.begin(), AInfo.AlignedPositions.end());
  // Where each cell of the caret's row ends on the layout's grid.
  AInfo.RowBorderIndices.clear();
  // Start plus span gives the grid line at the cell's right edge: cells spanning 1, 2 and 1
  // columns from column 0 give 1, 3 and 4.
  if (const TdxTableRow* row = ACell.Cell()->Row())
    for (const TdxTableCell* cell : *row->Cells())
      AInfo.RowBorderIndices.push_back(TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(cell, true) +
                                       cell->LayoutProperties()->ColumnSpan());
  // The rows' tops on the page, then the table's bottom, for the vertical ruler.
  AInfo.RowAnchorPositions.clear();
  const TdxTableCellVerticalAnchorCollection& anchors = table->Anchors();
  for (int32_t i = 0; i < anchors.Count(); ++i)
    if (const TdxTableCellVerticalAnchor* anchor = anchors.GetItem(i))
      AInfo.RowAnchorPositions.push_back(anchor->VerticalPosition());
  // Tells which row of the table the first anchor belongs to, since the anchors are those of this
  // table view info only.
  AInfo.TopRowIndex = table->TopRowIndex();
  return true;
}

// The index counts in the active piece table, which may be a header's or footer's; -1 means there
// is no model, selection or paragraph to measure.
int32_t TdxRichEditRulerOwner::CurrentParagraphIndex() const {
  TdxDocumentModel* model = FControl->DocumentModel();
  if (!model || !model->Selection() || !model->ActivePieceTable()) return -1;
  const TdxSimpleSelection& selection = *model->Selection();
  TdxCustomPieceTable& pieceTable = *model->ActivePieceTable();
  const int32_t end = selection.End();
  // With paragraphs starting at 0 and 10, a selection from 3 to 10 finds paragraph 1 here and is
  // moved back to paragraph 0 below, while a bare caret at 10 keeps paragraph 1.
  int32_t index = pieceTable.FindParagraphIndex(end);
  if (index < 0) return -1;
  // A selection that ends exactly at a paragraph's start measures the paragraph before it.
  if (selection.Start() < end && index > 0 &&
      pieceTable.Paragraphs()->GetItemBase(index)->LogPosition() == end)
    --index;
  return index;
}

TdxParagraph* TdxRichEditRulerOwner::CurrentParagraph() const {
  TdxDocumentModel* model = FControl->DocumentModel();
  const int32_t index = CurrentParagraphIndex();
  if (!model || index < 0) return nullptr;
  return dynamic_cast<TdxParagraph*>(model->ActivePieceTable()->Paragraphs()->GetItemBase(index));
}

// Looks for a section in three steps: the one around the current paragraph, the model's active
// one, then the first. Without a model or sections the result keeps its defaults.
TdxRulerSectionProperties TdxRichEditRulerOwner::RulerSection() {
  TdxRulerSectionProperties result;
  TdxDocumentModel* model = FControl->DocumentModel();
  if (!model || !model->Sections() || model->Sections()->Count() == 0) return result;
  TdxSection* section = nullptr;
  TdxParagraph* paragraph = CurrentParagraph();
  // A paragraph's position can be looked up among the sections only in the main piece table; in a
  // header or footer it counts in another text.
  if (model->ActivePieceTable() == model->MainPieceTable() && paragraph) {
    const int32_t index = model->FindSectionIndex(paragraph->LogPosition());
    if (index >= 0 && index < model->Sections()->Count()) section = model->Sections()->Items(index);
  }
  if (!section) section = model->GetActiveSection();
  // The count was checked at the top, so there is a first section to fall back on.
  if (!section) section = model->Sections()->First();
  const TdxSectionProperties properties(section);
  result.PageWidth = properties.PageWidth;
  result.PageHeight = properties.PageHeight;
  result.LeftMargin = properties.LeftMargin;
  result.RightMargin = properties.RightMargin;
  result.TopMargin = properties.TopMargin;
  result.BottomMargin = properties.BottomMargin;
  result.EqualWidthColumns = properties.EqualWidthColumns;
  // Raised to at least 1, so a stored count of 0 still gives one column. The Columns list below is
  // filled independently, and its length need not match this count.
  result.ColumnCount = std::max(1, properties.ColumnCount);
  result.Space = properties.Space;
  const TdxColumnInfoCollection& columns = properties.ColumnInfoCollection();
  for (int32_t i = 0; i < columns.Count(); ++i)
    result.Columns.push_back({columns.GetItem(i)->Width(), columns.GetItem(i)->Space()});
  return result;
}

uint64_t TdxRichEditRulerOwner::LayoutGeneration() const {
  return FControl->InnerControl() != nullptr ? FControl->InnerControl()->LayoutGeneration() : 0;
}

// Besides returning the indents, this loads the paragraph into the tab controller, so a walk with
// GetNextTab can follow directly.
TdxRulerParagraphInfo TdxRichEditRulerOwner::RulerParagraph() {
  TdxRulerParagraphInfo result;
  TdxParagraph* paragraph = CurrentParagraph();
  if (!paragraph) return result;
  const auto& formatting = paragraph->MergedParagraphFormatting();
  result.LeftIndent = formatting.LeftIndent();
  result.RightIndent = formatting.RightIndent();
  result.FirstLineIndent = formatting.FirstLineIndent();
  result.FirstLineIndentType = formatting.FirstLineIndentType();
  // Loaded even when the paragraph is the same as before: GetNextTab compares only the pointer and
  // the layout generation, so this call is what picks up tabs changed within one generation. The
  // three fields are set together for that comparison.
  FTabsController.BeginParagraph(paragraph);
  FTabsParagraph = paragraph;
  FTabsLayoutGeneration = LayoutGeneration();
  return result;
}

int32_t TdxRichEditRulerOwner::DefaultTabWidth() const {
  TdxDocumentModel* model = FControl->DocumentModel();
  return model && model->DocumentProperties() ? model->DocumentProperties()->DefaultTabWidth() : 0;
}

// Without a paragraph the answer is a default tab made from APosition itself.
TdxTabInfo TdxRichEditRulerOwner::GetNextTab(int32_t APosition) {
  TdxParagraph* paragraph = CurrentParagraph();
  if (!paragraph) return TdxTabInfo::CreateDefault(APosition);
  // A paragraph of a document read since may stand at the address of one freed with the document
  // before, whose model the controller still holds.
  if (paragraph != FTabsParagraph || FTabsLayoutGeneration != LayoutGeneration()) {
    FTabsController.BeginParagraph(paragraph);
    FTabsParagraph = paragraph;
    FTabsLayoutGeneration = LayoutGeneration();
  }
  return FTabsController.GetNextTab(APosition);
}

// Combines the document's capabilities with the control's horizontal ruler options. Whichever
// source is missing leaves its part of the result at the defaults.
TdxRulerCapabilities TdxRichEditRulerOwner::Capabilities() const {
  TdxRulerCapabilities result;
  TdxDocumentModel* model = FControl->DocumentModel();
  if (model && model->DocumentCapabilities()) {
    const TdxDocumentCapabilitiesOptions& capabilities = *model->DocumentCapabilities();
    result.ParagraphTabsAllowed = capabilities.ParagraphTabsAllowed();
    result.ParagraphFormattingAllowed = capabilities.ParagraphFormattingAllowed();
    result.SectionsAllowed = capabilities.SectionsAllowed();
    result.TablesAllowed = capabilities.TablesAllowed();
  }
  // The cast gives null both for missing options and for options of another type, and the Show
  // flags then keep their defaults.
  if (auto* options = dynamic_cast<TdxRichEditControlOptionsBase*>(
          FControl->InnerControl() ? FControl->InnerControl()->Options() : nullptr))
    if (TdxHorizontalRulerOptions* ruler = options->HorizontalRuler()) {
      result.ShowTabs = ruler->ShowTabs();
      result.ShowLeftIndent = ruler->ShowLeftIndent();
      result.ShowRightIndent = ruler->ShowRightIndent();
    }
  return result;
}

TdxRichEditDocumentUnit TdxRichEditRulerOwner::UIUnit() const {
  const TdxInnerRichEditControl* inner = FControl->InnerControl();
  return inner ? inner->UIUnit() : TdxRichEditDocumentUnit::Inch;
}

// Like the other converters here, returns the value unchanged when there is no model.
int32_t TdxRichEditRulerOwner::ToLayoutUnits(int32_t AModel) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  return model ? model->ToDocumentLayoutUnitConverter()->ToLayoutUnits(AModel) : AModel;
}

// The float form keeps the fraction that the integer one below cannot return.
float TdxRichEditRulerOwner::ToModelUnitsF(float ALayout) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  return model ? model->ToDocumentLayoutUnitConverter()->ToModelUnits(ALayout) : ALayout;
}

int32_t TdxRichEditRulerOwner::ToModelUnits(int32_t ALayout) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  return model ? model->ToDocumentLayoutUnitConverter()->ToModelUnits(ALayout) : ALayout;
}

// Documents are 1/300 inch, so in a model that counts in twips 300 documents become 1440 units.
int32_t TdxRichEditRulerOwner::DocumentsToModelUnits(int32_t ADocuments) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  return model ? model->UnitConverter()->DocumentsToModelUnits(ADocuments) : ADocuments;
}

namespace {

// Documents (1/300 inch) per unit, for a model whose API has no unit converters (the document
// API library is not part of every program).
double RulerDocumentsPerUnit(TdxRichEditDocumentUnit AUnit) {
  // The default case serves inches and any unit without a case of its own. One centimeter is 300 /
  // 2.54, about 118.1 documents.
  switch (AUnit) {
    case TdxRichEditDocumentUnit::Centimeter:
      return 300.0 / 2.54;
    case TdxRichEditDocumentUnit::Millimeter:
      return 300.0 / 25.4;
    case TdxRichEditDocumentUnit::Point:
      return 300.0 / 72;
    default:
      return 300.0;
  }
}

}  // namespace

// Uses the model API's converter for the current unit when there is one, else goes through
// documents.
float TdxRichEditRulerOwner::UnitToModelUnits(float AValue) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  if (TdxUnitConverter* converter =
          model && model->InternalAPI() ? model->InternalAPI()->GetConverter(UIUnit()) : nullptr)
    return converter->ToUnits(AValue);
  // Model units per document, taken at a large count so that twips come out exactly.
  const double perDocument = model ? model->UnitConverter()->DocumentsToModelUnits(30000) / 30000.0 : 1.0;
  // In a twips model 30000 documents are 144000 units, so perDocument is 4.8 and one inch becomes
  // 300 * 4.8 = 1440. Converting a single document would have rounded 4.8 to a whole number.
  return static_cast<float>(AValue * RulerDocumentsPerUnit(UIUnit()) * perDocument);
}

// The inverse of UnitToModelUnits. Both must choose the converter in the same way, or a value
// shown on the ruler would not convert back to the same place.
float TdxRichEditRulerOwner::ModelUnitsToUnit(float AModel) const {
  TdxDocumentModel* model = FControl->DocumentModel();
  if (TdxUnitConverter* converter =
          model && model->InternalAPI() ? model->InternalAPI()->GetConverter(UIUnit()) : nullptr)
    return converter->FromUnits(AModel);
  const double perDocument = model ? model->UnitConverter()->DocumentsToModelUnits(30000) / 30000.0 : 1.0;
  // With the same 4.8 units per document, 720 twips give 720 / (300 * 4.8) = 0.5 inch.
  return static_cast<float>(AModel / (RulerDocumentsPerUnit(UIUnit()) * perDocument));
}

// The view lays its pages out in pixels of the control: its zoom factor already holds the
// screen's resolution (layout units to pixels at 100 %), so the rulers' zoomed layout units are
// pixels too.
float TdxRichEditRulerOwner::LayoutUnitsToPixelsF(float AValue, float) const { return AValue; }

// Must stay the inverse of LayoutUnitsToPixelsF; the unnamed second argument plays no part in
// either.
float TdxRichEditRulerOwner::PixelsToLayoutUnitsF(float AValue, float) const { return AValue; }

// The size is in pixels, which here are also the rulers' zoomed layout units, so it can be
// compared with ruler positions directly.
TSizeF TdxRichEditRulerOwner::MeasureTickText(const String& AText) const {
  const QSizeF pixels =
      QFontMetricsF(FTickMarkFont).size(Qt::TextSingleLine, QString::fromStdU16String(AText));
  return {static_cast<float>(pixels.width()), static_cast<float>(pixels.height())};
}

TPoint TdxRichEditRulerOwner::ViewBoundsOrigin() const {
  // The rulers share the control's left and top edges; the view's area starts inside its padding.
  TdxRichEditView* view = FControl->ActiveView();
  if (!view) return {0, 0};
  const QRect area = FControl->ViewPixelBounds();
  // Horizontal scrolling moves the origin left: an area starting at 30 with 100 pixels scrolled
  // out of sight gives -70. The top carries no scroll offset; the overlay below adds the page's
  // own top.
  return {area.left() - view->GetPhysicalLeftInvisibleWidth(), area.top()};
}

// Opens the update first and the history transaction inside it, so a ruler edit made of several
// changes is grouped as one. Each call needs a matching EndRulerEdit.
void TdxRichEditRulerOwner::BeginRulerEdit() {
  TdxDocumentModel* model = FControl->DocumentModel();
  if (!model) return;
  model->BeginUpdate();
  if (model->History()) model->History()->BeginTransaction();
}

void TdxRichEditRulerOwner::EndRulerEdit() {
  TdxDocumentModel* model = FControl->DocumentModel();
  if (!model) return;
  // Ends a transaction only if one is open, as BeginRulerEdit opens none without a history.
  if (model->History() && model->History()->TransactionLevel() > 0) model->History()->EndTransaction();
  // Closed in the reverse order of BeginRulerEdit, so the transaction has ended before the update
  // is released.
  model->EndUpdate();
}

// TdxRichEditRulerHost

TdxRichEditRulerHost::TdxRichEditRulerHost(TdxRichEditControlBase* AControl, QWidget* AContainer)
    : FControl(AControl), FOwner(AControl) {
  // The container's earlier layout (an earlier host's) goes; its widgets stay.
  delete AContainer->layout();
  auto* grid = new QGridLayout(AContainer);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  FHorizontalRuler = new TdxHorizontalRulerWidget(&FOwner, AContainer);
  FVerticalRuler = new TdxVerticalRulerWidget(&FOwner, AContainer);
  // The horizontal ruler sits above the control and the vertical one to its left; the corner cell
  // at 0, 0 stays empty.
  grid->addWidget(FHorizontalRuler, 0, 1);
  grid->addWidget(FVerticalRuler, 1, 0);
  grid->addWidget(AControl, 1, 1);
  // The widgets, the control among them, are now children of the container and may be destroyed
  // with it before the host. The guards then turn null, which the destructor relies on instead of
  // the plain pointers.
  FControlGuard = AControl;
  FHorizontalGuard = FHorizontalRuler;
  FVerticalGuard = FVerticalRuler;
  AControl->SetRulers(FHorizontalRuler, FVerticalRuler);
  // The callback's second argument is unused. Both rulers report into the same line state, told
  // apart only by the first argument of ShowLine.
  FHorizontalRuler->FeedbackLine = [this](bool AVisible, int32_t, int32_t APosition) {
    ShowLine(true, AVisible, APosition);
  };
  FVerticalRuler->FeedbackLine = [this](bool AVisible, int32_t, int32_t APosition) {
    ShowLine(false, AVisible, APosition);
  };
  FHorizontalRuler->InvalidateEditor = [this] { FControl->update(); };
  FVerticalRuler->InvalidateEditor = [this] { FControl->update(); };
  // The overlay captures the host, so the destructor has to take it off a control that lives on.
  FControl->FrameOverlay = [this](QPainter& APainter) {
    if (!FLineVisible) return;
    // The two rulers have different types; the cast gives both branches the common base that the
    // reference needs.
    const TdxRulerControlBase& ruler = FLineHorizontal
                                           ? static_cast<TdxRulerControlBase&>(FHorizontalRuler->Ruler())
                                           : FVerticalRuler->Ruler();
    const TPoint origin = FOwner.ViewBoundsOrigin();
    // The ruler's positions share the view's coordinates; the vertical ones start at the page.
    APainter.save();
    APainter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The ruler position is shifted by the view's origin before it is converted: position 200 with
    // an origin of -70 gives 130. For the vertical ruler, position 50, origin 10 and a page top of
    // 300 give 360.
    if (FLineHorizontal) {
      const int32_t x = ruler.LayoutUnitsToPixelsX(FLinePosition + origin.X);
      APainter.drawLine(x, 0, x, FControl->height());
    } else {
      const int32_t y =
          ruler.LayoutUnitsToPixelsY(FLinePosition + origin.Y + ruler.CaretPlace().PageClientBounds.Top);
      APainter.drawLine(0, y, FControl->width(), y);
    }
    APainter.restore();
  };
  // Runs before the subscriptions, so the rulers start in a valid state even without an inner
  // control.
  ResetRulers();
  if (TdxInnerRichEditControl* inner = FControl->InnerControl()) {
    // Selection changes come often, so they take the path that resets only rulers needing it; the
    // other events reset both.
    FSelectionToken = inner->SelectionChanged.Subscribe([this] { UpdateRulers(); });
    FContentToken =
        inner->ContentChanged.Subscribe([this](const TdxDocumentContentChangedEventArgs&) { ResetRulers(); });
    FZoomToken = inner->OnZoomChanged.Subscribe([this] { ResetRulers(); });
    FViewToken = inner->OnActiveViewChanged.Subscribe([this] { ResetRulers(); });
    // The scale is counted in the editor's unit: another unit numbers and marks it anew.
    FUnitToken = inner->UnitChanged.Subscribe([this] { ResetRulers(); });
    // View > Ruler shows or hides a ruler at once, not at the next edit.
    if (TdxRichEditControlOptionsBase* options = inner->Options()) {
      // One handler serves both rulers' options: a change to either resets both, and which option
      // changed is not looked at.
      const auto changed = [this](TdxRichEditNotificationOptions&,
                                  const TdxRichEditNotificationOptionsChangedArgs&) { ResetRulers(); };
      FHorizontalOptionsToken = options->HorizontalRuler()->Changed.Subscribe(changed);
      FVerticalOptionsToken = options->VerticalRuler()->Changed.Subscribe(changed);
    }
  }
}

TdxRichEditRulerHost::~TdxRichEditRulerHost() {
  // The rulers ask the host's owner for everything: they go with the host, wherever they sit.
  delete FHorizontalGuard.data();
  // A guard that has already turned null makes the delete do nothing, so rulers destroyed with
  // their container are not deleted twice.
  delete FVerticalGuard.data();
  // With the control gone there is nothing left to detach from, and FControl must not be used.
  if (!FControlGuard) return;
  FControl->FrameOverlay = nullptr;
  // The control still holds pointers to the two widgets deleted above.
  FControl->SetRulers(nullptr, nullptr);
  // Each handler captures the host and would be called after its end. A subscription added in the
  // constructor needs its counterpart here.
  if (TdxInnerRichEditControl* inner = FControl->InnerControl()) {
    inner->SelectionChanged.Unsubscribe(FSelectionToken);
    inner->ContentChanged.Unsubscribe(FContentToken);
    inner->OnZoomChanged.Unsubscribe(FZoomToken);
    inner->OnActiveViewChanged.Unsubscribe(FViewToken);
    inner->UnitChanged.Unsubscribe(FUnitToken);
    if (TdxRichEditControlOptionsBase* options = inner->Options()) {
      options->HorizontalRuler()->Changed.Unsubscribe(FHorizontalOptionsToken);
      options->VerticalRuler()->Changed.Unsubscribe(FVerticalOptionsToken);
    }
  }
}

// The owner measures tick text and the widgets carry the same settings, so all three are changed
// together to keep measured and drawn text alike.
void TdxRichEditRulerHost::SetTickMarkFontSettings(const TdxRulerTickMarkFontSettings& AValue) {
  FOwner.SetTickMarkFont(AValue.CreateFont(1, 1));
  FHorizontalRuler->SetTickMarkFontSettings(AValue);
  FVerticalRuler->SetTickMarkFontSettings(AValue);
}

// Asks each ruler separately, so a caret move that matters to one of them does not reset the
// other.
void TdxRichEditRulerHost::UpdateRulers() {
  if (FHorizontalRuler->Ruler().NeedsUpdate()) FHorizontalRuler->Reset();
  if (FVerticalRuler->Ruler().NeedsUpdate()) FVerticalRuler->Reset();
}

void TdxRichEditRulerHost::ResetRulers() {
  // Visibility comes first, so that the resets and the view bounds computed after them work with
  // the rulers as they will be shown.
  ApplyVisibility();
  FHorizontalRuler->Reset();
  FVerticalRuler->Reset();
  // A ruler shown, hidden or resized changes the room the view's padding keeps for it.
  FControl->UpdateViewBounds();
}

void TdxRichEditRulerHost::ApplyVisibility() {
  TdxInnerRichEditControl* inner = FControl->InnerControl();
  TdxRichEditControlOptionsBase* options = inner ? inner->Options() : nullptr;
  // Auto: each ruler where the active view shows it by default (the horizontal one in the draft
  // and print layout views, the vertical one only where pages have a height).
  auto visible = [](const TdxRulerOptions* AOptions, bool AAuto) {
    // Missing options count as Auto, and so does any visibility other than Visible and Hidden.
    if (!AOptions) return AAuto;
    switch (AOptions->Visibility()) {
      case TdxRichEditRulerVisibility::Visible:
        return true;
      case TdxRichEditRulerVisibility::Hidden:
        return false;
      default:
        return AAuto;
    }
  };
  const TdxRichEditView* view = FControl->ActiveView();
  const bool horizontal = visible(options ? options->HorizontalRuler() : nullptr,
                                  view == nullptr || view->ShowHorizontalRulerByDefault());
  // Without a view the defaults differ: the horizontal ruler shows, while the vertical one shows
  // only if the control's view type is print layout.
  const bool vertical =
      visible(options ? options->VerticalRuler() : nullptr,
              view != nullptr ? view->ShowVerticalRulerByDefault()
                              : FControl->ActiveViewType() == TdxRichEditViewType::PrintLayout);
  FHorizontalRuler->Ruler().SetRulerVisible(horizontal);
  FVerticalRuler->Ruler().SetRulerVisible(vertical);
  // The ruler object and its widget each hold a visibility of their own, and both must be given
  // the same value.
  FHorizontalRuler->setVisible(horizontal);
  FVerticalRuler->setVisible(vertical);
}

// There is one line for both rulers, so the latest call replaces whatever the other ruler had
// shown. Nothing is drawn here: the update schedules a repaint, in which the frame overlay reads
// these fields.
void TdxRichEditRulerHost::ShowLine(bool AHorizontal, bool AVisible, int32_t ARulerPosition) {
  FLineVisible = AVisible;
  FLineHorizontal = AHorizontal;
  FLinePosition = ARulerPosition;
  FControl->update();
}

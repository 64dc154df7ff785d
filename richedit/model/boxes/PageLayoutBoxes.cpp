#include "richedit/model/boxes/PageLayoutBoxes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// The special boxes are exported and hit-tested only by the full layout's exporter and
// calculator; a simple one passes them by.
template <typename TBox>
void ExportToFullLayout(IdxSimpleDocumentLayoutExporter& AExporter,
                        void (IdxDocumentLayoutExporter::*AExport)(TBox*), TBox* ABox) {
  if (auto* exporter = platform::FastCast<IdxDocumentLayoutExporter>(&AExporter)) (exporter->*AExport)(ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> FullLayoutHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator,
    std::unique_ptr<TdxBoxHitTestCustomManager> (IdxBoxHitTestCalculator::*ACreate)(TdxBox*), TdxBox* ABox) {
  auto* calculator = platform::FastCast<IdxBoxHitTestCalculator>(&ACalculator);
  return calculator ? (calculator->*ACreate)(ABox) : nullptr;
}

void MoveRectVertically(TRect& ARect, int32_t ADeltaY) {
  ARect.Top += ADeltaY;
  ARect.Bottom += ADeltaY;
}

void MoveRectTo(TRect& ARect, std::optional<int32_t> ALeft, std::optional<int32_t> ATop) {
  const int32_t width = ARect.Width(), height = ARect.Height();
  if (ALeft) ARect.Left = *ALeft;
  if (ATop) ARect.Top = *ATop;
  ARect.Right = ARect.Left + width;
  ARect.Bottom = ARect.Top + height;
}

void MoveFirstPageVertically(TdxDocumentLayout* ALayout, int32_t ADeltaY) {
  if (ALayout != nullptr && ALayout->Pages().Count() > 0)
    ALayout->Pages().GetItem(0)->MoveVertically(ADeltaY);
}

}  // namespace

std::optional<TdxGraphicsMatrix> CreateRotationTransform(const TRect& ABounds, float AAngle) {
  const double reduced = AAngle - 360.0 * std::trunc(AAngle / 360.0);
  if (std::abs(reduced) <= 0.0001) return std::nullopt;
  const double radians = AAngle * 3.14159265358979323846 / 180.0;
  const double cosine = std::cos(radians), sine = std::sin(radians);
  const double cx = ABounds.Left + (ABounds.Right - ABounds.Left) / 2;
  const double cy = ABounds.Top + (ABounds.Bottom - ABounds.Top) / 2;
  // Rotation about (cx, cy), y downwards: x' = cos x - sin y + dx, y' = sin x + cos y + dy.
  TdxGraphicsMatrix matrix;
  matrix.M11 = static_cast<float>(cosine);
  matrix.M12 = static_cast<float>(sine);
  matrix.M21 = static_cast<float>(-sine);
  matrix.M22 = static_cast<float>(cosine);
  matrix.DX = static_cast<float>(cx - cosine * cx + sine * cy);
  matrix.DY = static_cast<float>(cy - sine * cx - cosine * cy);
  return matrix;
}

TPoint TransformPoint(const TdxGraphicsMatrix& AMatrix, const TPoint& APoint) {
  const double x = AMatrix.M11 * APoint.X + AMatrix.M21 * APoint.Y + AMatrix.DX;
  const double y = AMatrix.M12 * APoint.X + AMatrix.M22 * APoint.Y + AMatrix.DY;
  return TPoint{platform::TruncToInt32(std::round(x)), platform::TruncToInt32(std::round(y))};
}

// Numbering list boxes

void TdxNumberingListBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportNumberingListBox, this);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxNumberingListBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullLayoutHitTestManager(ACalculator, &IdxBoxHitTestCalculator::CreateNumberingListBoxHitTestManager,
                                  this);
}

TdxDocumentModelPosition TdxNumberingListBox::GetDocumentPosition(TdxCustomPieceTable*,
                                                                  const TdxFormatterPosition&) const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxFormatterPosition TdxNumberingListBox::GetFirstFormatterPosition() const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxFormatterPosition TdxNumberingListBox::GetLastFormatterPosition() const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxDocumentModelPosition TdxNumberingListBox::GetFirstPosition(TdxCustomPieceTable*) const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxDocumentModelPosition TdxNumberingListBox::GetLastPosition(TdxCustomPieceTable*) const {
  TdxRichEditExceptions::RaiseInternalError();
}

const TdxParagraph& TdxNumberingListBox::NumberedParagraph(TdxCustomPieceTable* APieceTable) const {
  const auto* paragraph = platform::FastCast<const TdxParagraph>(GetRun(APieceTable)->Paragraph());
  if (paragraph == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *paragraph;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxNumberingListBox::GetNumerationCharacterProperties(
    TdxCustomPieceTable* APieceTable) const {
  return NumberedParagraph(APieceTable).GetNumerationCharacterProperties();
}

TdxFontInfo& TdxNumberingListBox::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  return NumberedParagraph(APieceTable).GetNumerationFontInfo();
}

TdxAlphaColor TdxNumberingListBox::GetActualForeColor(TdxCustomPieceTable* APieceTable,
                                                      const TdxTextColors& ATextColors,
                                                      TdxAlphaColor ABackColor) const {
  const TdxAlphaColor fore = GetNumerationCharacterProperties(APieceTable)->Info().ForeColor();
  return fore != 0 ? fore : CalculateForeColor(ABackColor, fore, ATextColors);
}

TdxRichEditUnderlineType TdxNumberingListBox::GetFontUnderlineType(TdxCustomPieceTable* APieceTable) const {
  return GetNumerationCharacterProperties(APieceTable)->Info().FontUnderlineType();
}
TdxRichEditStrikeoutType TdxNumberingListBox::GetFontStrikeoutType(TdxCustomPieceTable* APieceTable) const {
  return GetNumerationCharacterProperties(APieceTable)->Info().FontStrikeoutType();
}
TdxAlphaColor TdxNumberingListBox::GetUnderlineColorCore(TdxCustomPieceTable* APieceTable) const {
  return GetNumerationCharacterProperties(APieceTable)->Info().UnderlineColor();
}
TdxAlphaColor TdxNumberingListBox::GetStrikeoutColorCore(TdxCustomPieceTable* APieceTable) const {
  return GetNumerationCharacterProperties(APieceTable)->Info().StrikeoutColor();
}

TdxNumberingListBoxWithSeparator::TdxNumberingListBoxWithSeparator(
    const TdxNumberingListBoxWithSeparator& ASource)
    : TdxNumberingListBox(ASource) {
  if (!ASource.FSeparatorBox) return;
  TdxBox* copy = ASource.FSeparatorBox->CloneBox();
  SetSeparatorBox(copy ? copy : ASource.FSeparatorBox.Get());
}

void TdxNumberingListBoxWithSeparator::SetSeparatorBox(TdxBox* AValue) { FSeparatorBox.Reset(AValue); }

void TdxNumberingListBoxWithSeparator::OffsetRunIndices(int32_t ADelta) {
  TdxNumberingListBox::OffsetRunIndices(ADelta);
  if (FSeparatorBox) FSeparatorBox->OffsetRunIndices(ADelta);
}

TdxFontInfo& TdxNumberingListBoxInfo::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  if (auto* box = platform::FastCast<TdxNumberingListBox>(Box)) return box->GetFontInfo(APieceTable);
  return TdxBoxInfo::GetFontInfo(APieceTable);
}

// Tabs, breaks and marks

void TdxTabSpaceBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportTabSpaceBox, this);
}
std::unique_ptr<TdxBoxHitTestCustomManager> TdxTabSpaceBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullLayoutHitTestManager(ACalculator, &IdxBoxHitTestCalculator::CreateTabSpaceBoxHitTestManager,
                                  this);
}

void TdxPageBreakBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportPageBreakBox, this);
}
std::unique_ptr<TdxBoxHitTestCustomManager> TdxPageBreakBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullLayoutHitTestManager(ACalculator, &IdxBoxHitTestCalculator::CreatePageBreakBoxHitTestManager,
                                  this);
}

void TdxColumnBreakBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportColumnBreakBox, this);
}
std::unique_ptr<TdxBoxHitTestCustomManager> TdxColumnBreakBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullLayoutHitTestManager(ACalculator, &IdxBoxHitTestCalculator::CreateColumnBreakBoxHitTestManager,
                                  this);
}

void TdxSectionMarkBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportSectionMarkBox, this);
}
std::unique_ptr<TdxBoxHitTestCustomManager> TdxSectionMarkBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullLayoutHitTestManager(ACalculator, &IdxBoxHitTestCalculator::CreateSectionMarkBoxHitTestManager,
                                  this);
}

void TdxLayoutDependentTextBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportLayoutDependentTextBox, this);
}

TdxLineNumberBox::TdxLineNumberBox(TdxDocumentModel* ADocumentModel, TdxRow* ARow, const String& AText)
    : FRow(ARow), FDocumentModel(ADocumentModel), FText(AText) {
  SetStartPos(TdxFormatterPosition(0, 0, 0));
  SetEndPos(TdxFormatterPosition(0, 0, 0));
}

TdxBox* TdxLineNumberBox::CreateBox() const { TdxRichEditExceptions::RaiseNotImplemented(); }

void TdxLineNumberBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportLineNumberBox, this);
}

TdxRunBase* TdxLineNumberBox::GetRun(TdxCustomPieceTable*) const {
  return FDocumentModel ? FDocumentModel->LineNumberRun() : nullptr;
}

// Floating objects

TdxFloatingObjectAnchorBox::~TdxFloatingObjectAnchorBox() { SetFloatingObjectBox(nullptr); }

void TdxFloatingObjectAnchorBox::SetFloatingObjectBox(TdxFloatingObjectBox* AValue) {
  FFloatingObjectBox.Reset(AValue);
}

TdxFloatingObjectAnchorRun* TdxFloatingObjectAnchorBox::GetFloatingObjectRun(
    TdxCustomPieceTable* APieceTable) {
  if (FAnchorRun == nullptr) FAnchorRun = platform::FastCast<TdxFloatingObjectAnchorRun>(GetRun(APieceTable));
  return FAnchorRun;
}

void TdxFloatingObjectAnchorBox::IncreaseHeight(int32_t ADelta) {
  Bounds().Bottom += ADelta;
  FActualBounds.Bottom += ADelta;
  FActualSizeBounds.Bottom += ADelta;
  FContentBounds.Bottom += ADelta;
  FShapeBounds.Bottom += ADelta;
}

TdxFloatingObjectBox::TdxFloatingObjectBox() = default;
TdxFloatingObjectBox::~TdxFloatingObjectBox() = default;

void TdxFloatingObjectBox::SetDocumentLayout(std::unique_ptr<TdxDocumentLayout> AValue) {
  if (AValue.get() != FDocumentLayout.get()) FDocumentLayout = std::move(AValue);
}

void TdxFloatingObjectBox::SetX(int32_t AValue) { MoveRectTo(FExtendedBounds, AValue, std::nullopt); }
void TdxFloatingObjectBox::SetY(int32_t AValue) { MoveRectTo(FExtendedBounds, std::nullopt, AValue); }

TdxRunBase* TdxFloatingObjectBox::GetRun(TdxCustomPieceTable*) const {
  return FPieceTable ? TdxSinglePositionBox::GetRun(FPieceTable) : nullptr;
}

TdxFloatingObjectAnchorRun* TdxFloatingObjectBox::GetFloatingObjectRun() const {
  return platform::FastCast<TdxFloatingObjectAnchorRun>(GetRun(FPieceTable));
}

void TdxFloatingObjectBox::IncreaseHeight(int32_t ADelta) {
  Bounds().Bottom += ADelta;
  FActualSizeBounds.Bottom += ADelta;
  FExtendedBounds.Bottom += ADelta;
  FContentBounds.Bottom += ADelta;
}

void TdxFloatingObjectBox::MoveVertically(int32_t ADeltaY) {
  const TdxFloatingObjectAnchorRun* run = GetFloatingObjectRun();
  if (run == nullptr ||
      run->FloatingObjectProperties()->VerticalPositionAlignment() == TdxRichEditShapeVerticalAlignment::None)
    MoveVerticallyCore(ADeltaY);
}

void TdxFloatingObjectBox::MoveVerticallyCore(int32_t ADeltaY) {
  MoveRectVertically(Bounds(), ADeltaY);
  MoveRectVertically(FExtendedBounds, ADeltaY);
  MoveRectVertically(FContentBounds, ADeltaY);
  MoveRectVertically(FActualSizeBounds, ADeltaY);
  MoveLayoutVertically(ADeltaY);
}

void TdxFloatingObjectBox::MoveLayoutVertically(int32_t ADeltaY) {
  MoveFirstPageVertically(FDocumentLayout.get(), ADeltaY);
}

TRect TdxFloatingObjectBox::GetTextBoxContentBounds() const {
  const TdxFloatingObjectAnchorRun* run = GetFloatingObjectRun();
  const auto* content =
      run ? platform::FastCast<const TdxTextBoxFloatingObjectContent>(run->Content()) : nullptr;
  if (content == nullptr || FPieceTable == nullptr) return FContentBounds;
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  const TdxTextBoxProperties& margins = *content->TextBoxProperties();
  const int64_t left = converter.ToLayoutUnits(margins.LeftMargin()),
                top = converter.ToLayoutUnits(margins.TopMargin()),
                right = converter.ToLayoutUnits(margins.RightMargin()),
                bottom = converter.ToLayoutUnits(margins.BottomMargin());
  TRect result;
  result.Left = platform::SaturateToInt32(FContentBounds.Left + left);
  result.Top = platform::SaturateToInt32(FContentBounds.Top + top);
  // The box's own size in 64 bits too: a hostile frame's edges lie at the ends of the range.
  const int64_t width = int64_t{FContentBounds.Right} - FContentBounds.Left;
  const int64_t height = int64_t{FContentBounds.Bottom} - FContentBounds.Top;
  result.Right = platform::SaturateToInt32(result.Left + std::max<int64_t>(width - left - right, 4));
  result.Bottom = platform::SaturateToInt32(result.Top + std::max<int64_t>(height - top - bottom, 1));
  return result;
}

float TdxFloatingObjectBox::RotationAngle() const {
  const TdxFloatingObjectAnchorRun* run = GetFloatingObjectRun();
  if (run == nullptr || run->Shape() == nullptr || FPieceTable == nullptr) return 0;
  return FPieceTable->DocumentModel()->UnitConverter()->ModelUnitsToDegreeF(run->Shape()->Rotation());
}

std::optional<TdxGraphicsMatrix> TdxFloatingObjectBox::CreateTransformUnsafe() const {
  return CreateRotationTransform(FActualSizeBounds, RotationAngle());
}
std::optional<TdxGraphicsMatrix> TdxFloatingObjectBox::CreateBackwardTransformUnsafe() const {
  return CreateRotationTransform(FActualSizeBounds, -RotationAngle());
}
TPoint TdxFloatingObjectBox::TransformPointBackward(const TPoint& APoint) const {
  const std::optional<TdxGraphicsMatrix> matrix = CreateBackwardTransformUnsafe();
  return matrix ? TransformPoint(*matrix, APoint) : APoint;
}

void TdxFloatingObjectBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportFloatingObjectBox, this);
}

// Paragraph frames

TdxParagraphFrameBox::TdxParagraphFrameBox(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex)
    : FPieceTable(APieceTable),
      FRowCollection(std::make_unique<TdxRowCollection>()),
      FParagraphIndex(AParagraphIndex),
      FLastParagraphIndex(AParagraphIndex) {}

TdxParagraphFrameBox::TdxParagraphFrameBox(const TdxParagraph& AParagraph)
    : TdxParagraphFrameBox(static_cast<TdxSimplePieceTable*>(AParagraph.PieceTable()), AParagraph.Index()) {}

TdxParagraphFrameBox::~TdxParagraphFrameBox() = default;

void TdxParagraphFrameBox::SetDocumentLayout(std::unique_ptr<TdxDocumentLayout> AValue) {
  if (AValue.get() != FDocumentLayout.get()) FDocumentLayout = std::move(AValue);
}

void TdxParagraphFrameBox::SetX(int32_t AValue) { MoveRectTo(FExtendedBounds, AValue, std::nullopt); }
void TdxParagraphFrameBox::SetY(int32_t AValue) { MoveRectTo(FExtendedBounds, std::nullopt, AValue); }

const TdxParagraph& TdxParagraphFrameBox::GetParagraph() const {
  const auto* paragraph =
      platform::FastCast<const TdxParagraph>(FPieceTable->Paragraphs()->GetItem(FParagraphIndex));
  if (paragraph == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *paragraph;
}

bool TdxParagraphFrameBox::IsInCell() const {
  return FPieceTable->GetParagraphTableCell(FParagraphIndex) != nullptr;
}

bool TdxParagraphFrameBox::HasFrameProperties() const { return GetParagraph().FrameProperties() != nullptr; }

std::unique_ptr<TdxMergedFrameProperties> TdxParagraphFrameBox::GetFrameProperties() const {
  return GetParagraph().GetMergedFrameProperties();
}

TdxParagraphFrameBox* TdxParagraphFrameBox::CreateFrameBox() const {
  return new TdxParagraphFrameBox(FPieceTable, FParagraphIndex);
}

void TdxParagraphFrameBox::MoveVertically(int32_t ADeltaY) {
  if (!HasFrameProperties()) {
    MoveRectVertically(Bounds(), ADeltaY);
    return;
  }
  const std::unique_ptr<TdxMergedFrameProperties> frame = GetFrameProperties();
  const auto alignment = frame->Info().VerticalPositionAlignment();
  const bool followsParagraph =
      (frame->Y() != 0 || alignment == TdxParagraphFrameVerticalPositionAlignment::None ||
       alignment == TdxParagraphFrameVerticalPositionAlignment::Inline) &&
      frame->Info().VerticalPositionType() == TdxParagraphFrameVerticalPositionType::Paragraph;
  if (!followsParagraph) return;
  MoveRectVertically(Bounds(), ADeltaY);
  MoveRectVertically(FExtendedBounds, ADeltaY);
  MoveRectVertically(FContentBounds, ADeltaY);
  MoveRectVertically(FActualSizeBounds, ADeltaY);
  MoveFirstPageVertically(FDocumentLayout.get(), ADeltaY);
}

// A framed paragraph is never rotated.
std::optional<TdxGraphicsMatrix> TdxParagraphFrameBox::CreateTransformUnsafe() const { return std::nullopt; }
std::optional<TdxGraphicsMatrix> TdxParagraphFrameBox::CreateBackwardTransformUnsafe() const {
  return std::nullopt;
}
TPoint TdxParagraphFrameBox::TransformPointBackward(const TPoint& APoint) const { return APoint; }

void TdxParagraphFrameBox::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  ExportToFullLayout(AExporter, &IdxDocumentLayoutExporter::ExportParagraphFrameBox, this);
}

// Hit testing reaches a frame's text through its rows: the frame itself answers no manager, which
// leaves it out of box hit testing instead of failing the whole test.
std::unique_ptr<TdxBoxHitTestCustomManager> TdxParagraphFrameBox::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator&) {
  return nullptr;
}

void TdxParagraphFrameBoxCollection::ExportTo(IdxDocumentLayoutExporter& AExporter) {
  for (TdxParagraphFrameBox* frame : *this) AExporter.ExportParagraphFrameBox(frame);
}

void TdxParagraphFrameBoxCollection::MoveVertically(int32_t ADeltaY) {
  for (TdxParagraphFrameBox* frame : *this) frame->MoveVertically(ADeltaY);
}

void TdxParagraphFrameBoxCollection::ClearInvalidatedParagraphFrames(int32_t AFrom, int32_t ATo) {
  int32_t low = 0, high = Count() - 1, index = Count();
  bool found = false;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t paragraph = Get(middle)->ParagraphIndex();
    if (paragraph == AFrom) {
      index = middle;
      found = true;
      break;
    }
    if (paragraph < AFrom)
      low = middle + 1;
    else
      high = middle - 1;
  }
  if (!found) {
    index = low;
    if (index >= Count() || Get(index)->ParagraphIndex() > ATo) return;
  }
  if (ATo == INT32_MAX) {
    while (Count() > index) Delete(Count() - 1);
    return;
  }
  for (int32_t i = Count() - 1; i >= index; --i)
    if (Get(i)->ParagraphIndex() <= ATo) Delete(i);
}

void TdxCustomMarkBoxCollection::MoveVertically(int32_t ADeltaY) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->MoveVertically(ADeltaY);
}

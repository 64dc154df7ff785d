#include "richedit/control/qt/RichEditControlBase.h"

#include <QApplication>
#include <QBackingStore>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGesture>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/PictureQt.h"
#include "platform/ui/ClipboardQt.h"
#include "platform/ui/QtKeyMap.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/DragContentMouseHandlerStates.h"
#include "richedit/control/DragFloatingObjectMouseHandlerState.h"
#include "richedit/control/RectangularObjectResizeStates.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/RichEditViewRepository.h"
#include "richedit/control/UserCommandRunner.h"
#include "richedit/control/qt/ContentPopupMenu.h"
#include "richedit/control/qt/ControlScrollBars.h"
#include "richedit/control/qt/GuardedEvents.h"
#include "richedit/control/qt/PressAndTapGesture.h"
#include "richedit/control/qt/RichEditControlPainter.h"
#include "richedit/control/qt/ScreenMouseSupport.h"
#include "richedit/control/qt/ShadowedFloatingObjectPainter.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/SelectionLayoutBuilder.h"
#include "richedit/view/qt/ViewScreenPainters.h"

namespace {

constexpr int kFlushPendingTextInputInterval = 100;

QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

// Layout units per inch of the document's layout unit: the views' scale maps them to pixels.
float LayoutUnitsPerInch(TdxDocumentLayoutUnit AUnit) {
  switch (AUnit) {
    case TdxDocumentLayoutUnit::Twip:
      return 1440.0F;
    case TdxDocumentLayoutUnit::Pixel:
      return 96.0F;
    case TdxDocumentLayoutUnit::Document:
    default:
      return 300.0F;
  }
}

// What a selection was laid out for: its piece table and each item's bounds and offsets.
std::vector<int64_t> SelectionKey(TdxDocumentModel* AModel) {
  std::vector<int64_t> key;
  auto* selection = AModel ? dynamic_cast<TdxSelection*>(AModel->Selection()) : nullptr;
  if (selection == nullptr) return key;
  key.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(selection->PieceTable())));
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem& item = *selection->Items(i);
    key.insert(key.end(),
               {item.NormalizedStart(), item.NormalizedEnd(), item.LeftOffset(), item.RightOffset()});
  }
  return key;
}

}  // namespace

// The active view as the selection's layout sees it while a frame is painted.
class TdxRichEditControlBase::TdxPaintSelectionLayoutView : public IdxLayoutView {
 public:
  TdxPaintSelectionLayoutView(TdxRichEditView* AView, TdxDocumentModel* AModel)
      : FView(AView), FBuilder(AView->DocumentLayout(), AModel, this) {}
  TdxRichEditView* View() const { return FView; }
  TdxSelectionLayoutBuilder& Builder() { return FBuilder; }
  float ScaleFactor() const override { return FView->ScaleFactor(); }
  TdxDocumentLayout* DocumentLayout() const override { return FView->DocumentLayout(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo& APageViewInfo, const TRect& ABounds) const override {
    return FView->CreatePhysicalRectangle(APageViewInfo, ABounds);
  }
  TdxSelectionLayout* SelectionLayout() const override { return &FBuilder.SelectionLayout(); }

 private:
  TdxRichEditView* FView;  // not owned
  mutable TdxSelectionLayoutBuilder FBuilder;
};

TdxRichEditControlBase::TdxRichEditControlBase(QWidget* AParent) : TdxScreenControl(AParent) {
  InstallScreenMouseSupport();
  // The pointer's shape follows what lies under it, buttons held or not.
  setMouseTracking(true);
  setAcceptDrops(true);
  resize(300, 200);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Two fingers pan and pinch; one finger stays the mouse the toolkit makes of it (selecting).
  grabGesture(Qt::PanGesture);
  grabGesture(Qt::PinchGesture);
  // A finger held and a second one tapping is the touch screen's right click; the touches reach
  // the recognizer only when the control asks for them (and, ignored, still become the mouse).
  setAttribute(Qt::WA_AcceptTouchEvents);
  grabGesture(TdxPressAndTapGestureRecognizer::GestureType());
  FFlushPendingTextInputTimer.setInterval(kFlushPendingTextInputInterval);
  QObject::connect(&FFlushPendingTextInputTimer, &QTimer::timeout, this, [this] {
    // The typed text is the user's edit, and its failure theirs to hear of.
    if (!IsUpdateLocked()) RunUserCommand([this] { FlushPendingTextInput(); });
  });
  QObject::connect(&FCaretTimer, &QTimer::timeout, this, [this] {
    // Inside an update the layout is half changed: the caret stays as it is.
    if (IsUpdateLocked()) return;
    FCaret.SetHidden(!FCaret.Hidden());
    update(CaretPixelBounds().adjusted(-1, -1, 1, 1));
  });
}

TdxRichEditControlBase::~TdxRichEditControlBase() {
  BeginDestroy();
  FPopupMenu.reset();  // its commands are over the inner control
  FCaretTimer.stop();
  FFlushPendingTextInputTimer.stop();
  DestroyInnerControl();
}

void TdxRichEditControlBase::InitializeControl() {
  // The screen's measuring and painting: what the control's strategy and its layout measure with.
  RegisterScreenMeasurementFactories();
  RegisterRichEditControlSpellCheckerAdapter();
  FInnerControl = CreateInnerControl();
  FInnerControl->BeginInitialize();
  AddDocumentFormatServices(*FInnerControl->DocumentModel());
  FPainter = std::make_unique<TdxRichEditControlPainter>(this);
  // The bars keep their room whatever the view: the pages never jump sideways when one shows.
  FScrollBars = std::make_unique<TdxRichEditControlScrollBars>(*this);
  FScrollBars->OnScrolled = [this] { RepaintAll(); };
  SetClientInsets(FScrollBars->VerticalBar().sizeHint().width(),
                  FScrollBars->HorizontalBar().sizeHint().height());
  FInnerControl->OnReadOnlyChanged.Subscribe([this] { UpdateCaretState(); });
  // Raised on the formatting thread as pages are laid out: the repaint is queued, once.
  FInnerControl->OnVisiblePagesChanged.Subscribe([this] {
    ++FSelectionLayoutChanges;
    UpdateUIFromBackgroundThread([this] { RequestChangedRepaint(); });
  });
  // A selection drawn on the pages changes the picture: the frame shows it, focused or not.
  FInnerControl->SelectionChanged.Subscribe([this] { RequestChangedRepaint(); });
  FInnerControl->SelectionLayoutReset.Subscribe([this] {
    ++FSelectionLayoutChanges;
    RequestChangedRepaint();
  });
  // The header and footer labels show while one is edited.
  FInnerControl->ActivePieceTableChanged.Subscribe([this] {
    ++FSelectionLayoutChanges;
    RepaintAll();
  });
  FInnerControl->EndInitialize();
}

std::unique_ptr<TdxInnerRichEditControl> TdxRichEditControlBase::CreateInnerControl() {
  return std::make_unique<TdxInnerRichEditControl>(this);
}

void TdxRichEditControlBase::DestroyInnerControl() {
  if (!FInnerControl) return;
  // The controllers hold the views, which go with the inner control.
  if (FScrollBars) FScrollBars->SetView(nullptr);
  FViewPainter = nullptr;
  FCaretPosition.reset();
  FSelectionLayoutView.reset();
  // The worker goes with the inner control, before the views it hands pages to.
  std::unique_ptr<TdxInnerRichEditControl> inner = std::move(FInnerControl);
  inner.reset();
}

// Documents

bool TdxRichEditControlBase::CreateNewDocument(bool ARaiseDocumentClosing) {
  if (!FInnerControl) return true;
  FlushPendingTextInput();
  return FInnerControl->CreateNewDocument(ARaiseDocumentClosing);
}

void TdxRichEditControlBase::LoadDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat) {
  if (!FInnerControl) return;
  FlushPendingTextInput();
  FInnerControl->LoadDocument(AFileName, AFormat);
}

bool TdxRichEditControlBase::SaveDocument() {
  if (!FInnerControl) return false;
  FlushPendingTextInput();
  return FInnerControl->SaveDocument();
}

void TdxRichEditControlBase::SaveDocument(const String& AFileName) {
  if (!FInnerControl) return;
  if (AFileName.find(u'\0') != String::npos)
    throw platform::ArgumentException(u"Invalid characters in file name");
  TdxDocumentModel& model = *FInnerControl->DocumentModel();
  const size_t slash = AFileName.find_last_of(u'/');
  const size_t dot = AFileName.find_last_of(u'.');
  const bool hasDot = dot != String::npos && (slash == String::npos || dot > slash);
  const size_t extensionLength = hasDot ? AFileName.size() - dot : 0;
  if (extensionLength < 2) {
    const TdxRichEditDocumentFormat format =
        TdxDocumentFormatSettings::Of(model).DocumentSaveOptions().DefaultFormat();
    // A bare final dot stands for no extension: the format's own takes its place.
    const String stem = hasDot ? AFileName.substr(0, dot) : AFileName;
    SaveDocument(stem + u"." + TdxExportFileFormats::GetFileExtension(format), format);
    return;
  }
  SaveDocument(AFileName, AutodetectDocumentFormat(model, AFileName, false));
}

void TdxRichEditControlBase::SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat) {
  if (!FInnerControl) return;
  FlushPendingTextInput();
  FInnerControl->SaveDocument(AFileName, AFormat);
}

std::vector<uint8_t> TdxRichEditControlBase::ExportToPdf() {
  if (!FInnerControl) return {};
  FlushPendingTextInput();
  return FInnerControl->ExportToPdf();
}

void TdxRichEditControlBase::Undo() {
  if (!FInnerControl) return;
  FlushPendingTextInput();
  FInnerControl->Undo();
}

void TdxRichEditControlBase::Redo() {
  if (!FInnerControl) return;
  FlushPendingTextInput();
  FInnerControl->Redo();
}

bool TdxRichEditControlBase::CanUndo() { return FInnerControl && FInnerControl->CanUndo(); }
bool TdxRichEditControlBase::CanRedo() { return FInnerControl && FInnerControl->CanRedo(); }

TdxRichEditViewType TdxRichEditControlBase::ActiveViewType() const {
  return FInnerControl ? FInnerControl->ActiveViewType() : TdxRichEditViewType::PrintLayout;
}

void TdxRichEditControlBase::SetActiveViewType(TdxRichEditViewType AValue) {
  if (FInnerControl) FInnerControl->SetActiveViewType(AValue);
}

void TdxRichEditControlBase::SetShowCaretInReadOnly(bool AValue) {
  if (FShowCaretInReadOnly == AValue) return;
  FShowCaretInReadOnly = AValue;
  UpdateCaretState();
}

// The update bracket

bool TdxRichEditControlBase::IsUpdateLocked() const {
  return FInnerControl && FInnerControl->IsUpdateLocked();
}

TdxBatchUpdateHelper<>* TdxRichEditControlBase::BatchUpdateHelper() const {
  return FInnerControl ? FInnerControl->BatchUpdateHelper() : nullptr;
}

void TdxRichEditControlBase::BeginUpdate() {
  if (FInnerControl) FInnerControl->BeginUpdate();
}

void TdxRichEditControlBase::EndUpdate() {
  if (FInnerControl) FInnerControl->EndUpdate();
}

void TdxRichEditControlBase::CancelUpdate() {
  if (FInnerControl) FInnerControl->CancelUpdate();
}

// IdxRichEditControl

std::shared_ptr<TdxNativeDocument> TdxRichEditControlBase::NativeDocument() const {
  return FInnerControl ? NativeDocumentOf(*FInnerControl) : nullptr;
}

std::shared_ptr<IdxRichEditDocument> TdxRichEditControlBase::Document() const { return NativeDocument(); }

TdxDocumentModel* TdxRichEditControlBase::DocumentModel() const {
  return FInnerControl ? FInnerControl->DocumentModel() : nullptr;
}

void TdxRichEditControlBase::SetReadOnly(bool AValue) {
  if (FInnerControl) FInnerControl->SetReadOnly(AValue);
}

float TdxRichEditControlBase::DpiX() const { return static_cast<float>(logicalDpiX()); }
float TdxRichEditControlBase::DpiY() const { return static_cast<float>(logicalDpiY()); }

void TdxRichEditControlBase::SetCursor(TdxRichEditCursor AValue) {
  if (AValue == FCursor && testAttribute(Qt::WA_SetCursor)) return;
  FCursor = AValue;
  setCursor(ScreenCursorOf(AValue));
}

void TdxRichEditControlBase::SetOvertype(bool AValue) {
  if (FInnerControl) FInnerControl->SetOvertype(AValue);
}

float TdxRichEditControlBase::GetLayoutUnitScaleFactor() const {
  const float perInch = DocumentModel() ? LayoutUnitsPerInch(DocumentModel()->LayoutUnit()) : 300.0F;
  return std::max(1.0F, DpiX()) / perInch;
}

QRect TdxRichEditControlBase::ViewPixelBounds() const {
  const QRect client = ClientBounds();
  const TdxRichEditView* view = ActiveView();
  if (view == nullptr) return client;
  const TRect padding = view->ActualPadding();
  return client.adjusted(padding.Left, padding.Top, -padding.Right, -padding.Bottom);
}

void TdxRichEditControlBase::SetRulers(QWidget* AHorizontal, QWidget* AVertical) {
  FHorizontalRuler = AHorizontal;
  FVerticalRuler = AVertical;
}

int32_t TdxRichEditControlBase::GetHorizontalRulerSize() const {
  return FHorizontalRuler && !FHorizontalRuler->isHidden() ? FHorizontalRuler->height() : 0;
}

bool TdxRichEditControlBase::IsVerticalRulerVisible() const {
  return FVerticalRuler && !FVerticalRuler->isHidden();
}

void TdxRichEditControlBase::UpdateViewBounds() {
  TdxRichEditView* view = ActiveView();
  if (view == nullptr || !FInnerControl) return;
  const QRect area = ViewPixelBounds();
  if (view->Bounds().Width() == std::max(area.width(), 5) &&
      view->Bounds().Height() == std::max(area.height(), 5))
    return RepaintAll();  // the same size: only the origin may have moved
  ResizeAndRedraw();
}

TRect TdxRichEditControlBase::GetViewBounds() const {
  const QRect client = ViewPixelBounds();
  const float scale = 1.0F / GetLayoutUnitScaleFactor();
  return TRect{static_cast<int32_t>(client.left() * scale), static_cast<int32_t>(client.top() * scale),
               static_cast<int32_t>((client.right() + 1) * scale),
               static_cast<int32_t>((client.bottom() + 1) * scale)};
}

void TdxRichEditControlBase::ShowWarningMessage(const String& AText) {
  if (OnShowMessage) {
    OnShowMessage(AText, false);
    return;
  }
  QMessageBox::warning(this, QApplication::applicationDisplayName(), ToQString(AText));
}

void TdxRichEditControlBase::ShowErrorMessage(const String& AText) {
  if (OnShowMessage) {
    OnShowMessage(AText, true);
    return;
  }
  QMessageBox::critical(this, QApplication::applicationDisplayName(), ToQString(AText));
}

bool TdxRichEditControlBase::RunUserCommand(const std::function<void()>& AWork) {
  return dxRunUserCommand(this, AWork);
}

void TdxRichEditControlBase::UpdateUIFromBackgroundThread(std::function<void()> AProcedure) {
  if (!AProcedure) return;
  // Queued on the control's thread; a control destroyed meanwhile drops it.
  QMetaObject::invokeMethod(
      this,
      [this, procedure = std::move(AProcedure)] {
        if (!IsDestroying()) procedure();
      },
      Qt::QueuedConnection);
}

void TdxRichEditControlBase::FlushPendingTextInput() {
  if (FInnerControl) FInnerControl->FlushPendingTextInput();
}

void TdxRichEditControlBase::AddKeyboardService(std::shared_ptr<IdxKeyboardHandlerService> AService) {
  if (FInnerControl && FInnerControl->KeyboardController())
    FInnerControl->KeyboardController()->AddHandler(std::move(AService));
}

void TdxRichEditControlBase::RemoveKeyboardService(
    const std::shared_ptr<IdxKeyboardHandlerService>& AService) {
  if (FInnerControl && FInnerControl->KeyboardController())
    FInnerControl->KeyboardController()->RemoveHandler(AService);
}

std::shared_ptr<IdxKeyboardHandlerService> TdxRichEditControlBase::GetKeyboardHandler() const {
  return FInnerControl && FInnerControl->KeyboardController() ? FInnerControl->KeyboardController()->Handler()
                                                              : nullptr;
}

void TdxRichEditControlBase::ResizeAndRedraw() {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        PerformResize();
        RedrawAfterResize();
      },
      [&] { EndUpdate(); });
}

void TdxRichEditControlBase::EnsureCaretVisible(bool) {
  if (ActiveView()) RequestChangedRepaint();
}

void TdxRichEditControlBase::RedrawForAction(TdxRefreshAction) { RedrawAfterResize(); }

// IdxInnerRichEditControlOwner

std::unique_ptr<TdxMeasurementAndDrawingStrategy> TdxRichEditControlBase::CreateMeasurementAndDrawingStrategy(
    TdxDocumentModel& ADocumentModel) {
  return std::make_unique<TdxGdiMeasurementAndDrawingStrategy>(&ADocumentModel);
}

std::unique_ptr<TdxRichEditControlOptionsBase> TdxRichEditControlBase::CreateOptions(
    TdxInnerRichEditDocumentServer& AServer) {
  return std::make_unique<TdxRichEditControlOptionsBase>(&AServer);
}

void TdxRichEditControlBase::RaiseDeferredEvents(TdxInnerRichEditDocumentServer&,
                                                 const TdxDocumentModelChangeActions& AChangeActions) {
  if (AChangeActions.Contains(TdxDocumentModelChangeAction::RaiseEmptyDocumentCreated) ||
      AChangeActions.Contains(TdxDocumentModelChangeAction::RaiseDocumentLoaded))
    RedrawImmediately();
  if (IsDestroying()) return;
  UpdateUIFromBackgroundThread([this, AChangeActions] {
    if (FInnerControl) FInnerControl->RaiseDeferredEventsCore(AChangeActions);
  });
}

void TdxRichEditControlBase::UpdateViewPainters(TdxRichEditView* AView) {
  FViewPainter = nullptr;
  FCaretPosition.reset();
  if (FScrollBars) FScrollBars->SetView(DocumentModel() ? AView : nullptr);
  FSelectionLayoutView.reset();
  if (AView == nullptr || DocumentModel() == nullptr) return;
  TdxDocumentModel* model = DocumentModel();
  // The views draw layout units at the screen's resolution, times their zoom.
  AView->UpdateLayoutUnitScaleFactor();
  const QRect area = ViewPixelBounds();
  AView->SetBounds(TRect{0, 0, std::max(area.width(), 5), std::max(area.height(), 5)});
  // Each view keeps its painter, with its decorations and handlers, while another is shown.
  FViewPainter = dynamic_cast<TdxRichEditViewScreenPainter*>(AView->Painter());
  if (!FViewPainter) {
    AView->SetPainter(CreateViewScreenPainter(*AView, model, palette()));
    FViewPainter = static_cast<TdxRichEditViewScreenPainter*>(AView->Painter());
  }
  FViewPainter->SetCaret(&FCaret);
}

void TdxRichEditControlBase::RedrawAfterResize() {
  if (IsUpdateLocked()) {
    FInnerControl->BeginDocumentRendering();
    FInnerControl->EndDocumentRendering();
    FOwedRegion = ClientBounds();
    if (TdxRichEditControlDeferredChanges* changes = FInnerControl->ControlDeferredChanges())
      changes->Redraw = true;
    return;
  }
  Refresh();
}

void TdxRichEditControlBase::BoundsChanged() {
  if (FScrollBars) {
    const int32_t border = BorderSize();
    FScrollBars->Arrange(rect().adjusted(border, border, -border, -border));
  }
  if (!FInnerControl) return;
  const bool nested = FInsideResize;
  FInsideResize = true;
  BeginUpdate();
  platform::TryFinally([&] { PerformResize(); },
                       [&] {
                         EndUpdate();
                         FInsideResize = nested;
                       });
  // A new width wraps the text anew: the height follows it.
  if (!nested &&
      (FAutoSizeMode == TdxRichEditAutoSizeMode::Vertical || FAutoSizeMode == TdxRichEditAutoSizeMode::Both))
    UpdateAutoSize();
}

// Auto-size

void TdxRichEditControlBase::SetAutoSizeMode(TdxRichEditAutoSizeMode AValue) {
  if (AValue == FAutoSizeMode) return;
  FAutoSizeMode = AValue;
  FLastSize = QSize();
  FContentSize = QSize();
  UpdateAutoSize();
  updateGeometry();
}

TSize TdxRichEditControlBase::CalculateBestSize(bool AFixedWidth) {
  TdxRichEditView* view = ActiveView();
  if (view == nullptr) return TSize{};
  const TSize best = view->CalcBestSize(AFixedWidth);
  if (best.cx <= 0 && best.cy <= 0) return TSize{};
  const TRect padding = view->ActualPadding();
  return TSize{best.cx + padding.Left + padding.Right, best.cy + padding.Top + padding.Bottom};
}

QSize TdxRichEditControlBase::CalculateContentSize(int32_t AWidth, int32_t AHeight, bool AFixedWidth) {
  if (FAutoSizeMode == TdxRichEditAutoSizeMode::None) return QSize(0, 0);
  const TSize best = CalculateBestSize(AFixedWidth);
  if (best.cx <= 0 && best.cy <= 0) return QSize(AWidth, AHeight);
  const int32_t border = 2 * BorderSize();
  const int32_t verticalBar = FScrollBars ? FScrollBars->VerticalThickness() : 0;
  const int32_t horizontalBar = FScrollBars ? FScrollBars->HorizontalThickness() : 0;
  const int32_t width = best.cx + border + verticalBar;
  const int32_t height = best.cy + border + horizontalBar;
  switch (FAutoSizeMode) {
    case TdxRichEditAutoSizeMode::Horizontal:
      return QSize(width, AHeight);
    case TdxRichEditAutoSizeMode::Vertical:
      return QSize(AWidth, height);
    case TdxRichEditAutoSizeMode::Both:
      return QSize(width, height);
    case TdxRichEditAutoSizeMode::None:
      break;
  }
  return QSize(0, 0);
}

void TdxRichEditControlBase::UpdateAutoSize() {
  if (FAutoSizeMode == TdxRichEditAutoSizeMode::None || FIsUpdateAutoSizeMode || FInsideResize ||
      !FInnerControl)
    return;
  FIsUpdateAutoSizeMode = true;
  platform::TryFinally(
      [&] {
        // Horizontal measures the lines unwrapped until the width reaches its limit, then wraps there.
        const bool fixedWidth = FAutoSizeMode != TdxRichEditAutoSizeMode::Horizontal ||
                                (maximumWidth() < QWIDGETSIZE_MAX && maximumWidth() == width());
        const QSize size = CalculateContentSize(width(), height(), fixedWidth);
        FContentSize = size;
        if (size == FLastSize) return;
        FLastSize = size;
        updateGeometry();
        resize(size.boundedTo(maximumSize()).expandedTo(minimumSize()));
      },
      [&] { FIsUpdateAutoSizeMode = false; });
}

QSize TdxRichEditControlBase::sizeHint() const {
  if (FAutoSizeMode != TdxRichEditAutoSizeMode::None && FContentSize.isValid() && !FContentSize.isEmpty())
    return FContentSize;
  return TdxScreenControl::sizeHint();
}

void TdxRichEditControlBase::PerformResize() {
  TdxRichEditView* view = ActiveView();
  if (view == nullptr) return;
  const QRect area = ViewPixelBounds();
  FInnerControl->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        view->PerformResize(TRect{0, 0, std::max(area.width(), 5), std::max(area.height(), 5)});
      },
      [&] { FInnerControl->EndDocumentRendering(); });
}

void TdxRichEditControlBase::ApplyDeferredRedraw(const TdxDocumentModelChangeActions& AChanges) {
  // The document's edits: what they changed is told by the frame's difference.
  if (!AChanges.Contains(TdxDocumentModelChangeAction::Redraw)) return;
  if (IsUpdateLocked()) {
    FInnerControl->BeginDocumentRendering();
    FInnerControl->EndDocumentRendering();
  }
  Redraw(/*AAfterEndUpdate=*/false, /*AAll=*/false);
}

// Redrawing

void TdxRichEditControlBase::Redraw(bool AAfterEndUpdate, bool AAll) {
  // A full repaint asked for now or inside the bracket is owed until a frame draws it.
  if (AAll && (IsUpdateLocked() || AAfterEndUpdate)) FOwedRegion = ClientBounds();
  if (IsUpdateLocked()) {
    if (TdxRichEditControlDeferredChanges* changes = FInnerControl->ControlDeferredChanges())
      changes->Redraw = true;
    return;
  }
  if (!AAfterEndUpdate) {
    Refresh(AAll);
    return;
  }
  if (FIsInsideRefresh || FRefreshQueued) return;
  FRefreshQueued = true;
  UpdateUIFromBackgroundThread([this] {
    FRefreshQueued = false;
    Refresh(false);
  });
}

void TdxRichEditControlBase::Refresh(bool AAll) {
  FIsInsideRefresh = true;
  platform::TryFinally(
      [&] {
        UpdateAutoSize();
        if (AAll)
          RepaintAll();
        else
          RequestChangedRepaint();
        OnRefreshed.Invoke();
      },
      [&] { FIsInsideRefresh = false; });
}

void TdxRichEditControlBase::RepaintAll() {
  FOwedRegion = ClientBounds();
  update();
}

void TdxRichEditControlBase::RequestChangedRepaint() {
  if (IsUpdateLocked()) {
    if (TdxRichEditControlDeferredChanges* changes = FInnerControl->ControlDeferredChanges())
      changes->Redraw = true;
    return;
  }
  // Several events of one edit (the selection, the layout, each page laid out) ask in turn: the
  // difference is taken once, when they are all in.
  if (FChangedRepaintQueued) return;
  FChangedRepaintQueued = true;
  UpdateUIFromBackgroundThread([this] {
    FChangedRepaintQueued = false;
    RepaintChanged();
  });
}

void TdxRichEditControlBase::RepaintChanged() {
  if (IsUpdateLocked()) {
    RequestChangedRepaint();
    return;
  }
  // Nothing is on a screen to keep in step.
  if (!isVisible()) return;
  const QRegion changed = ChangedRegion();
  if (!changed.isEmpty()) update(changed);
}

TdxPaintedFrame TdxRichEditControlBase::CaptureFrame() {
  ++FFrameRecordCount;
  TdxRichEditView* view = ActiveView();
  TdxDocumentModel* model = DocumentModel();
  const QRect area = ViewPixelBounds();
  TdxPaintedFrame frame;
  if (view != nullptr && model != nullptr && FViewPainter && view->DocumentLayout() != nullptr) {
    // What the last frame read of the rows no edit reached since is read once.
    const bool previous = FPaintedFrame.has_value() && FInnerControl != nullptr;
    frame = TdxPaintedFrame::Capture(*view, *FViewPainter, *model, area.topLeft(),
                                     previous ? &*FPaintedFrame : nullptr,
                                     previous ? &FInnerControl->ChangedText() : nullptr);
    frame.CaptureSelection(
        *view, *FViewPainter,
        FSelectionLayoutView ? &FSelectionLayoutView->Builder().SelectionLayout() : nullptr, area.topLeft());
    frame.SelectionKey = SelectionKey(model);
    frame.Caret = DrawnCaret();
  }
  const QRect client = ClientBounds();
  const auto id = [](const void* APointer) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(APointer));
  };
  frame.Key.insert(frame.Key.end(),
                   {area.x(), area.y(), area.width(), area.height(), client.x(), client.y(), client.width(),
                    client.height(), id(view), id(FViewPainter), id(model),
                    FInnerControl ? static_cast<int64_t>(FInnerControl->LayoutGeneration()) : 0,
                    model ? id(model->ActivePieceTable()) : 0, ReadOnly() ? 1 : 0, isEnabled() ? 1 : 0});
  return frame;
}

QRect TdxRichEditControlBase::DrawnCaret() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr || !FCaretDrawable || FCaret.Hidden() || !FCaret.ShouldDrawCaret(*model))
    return QRect();
  return CaretPixelBounds();
}

std::vector<int64_t> TdxRichEditControlBase::ShownKey() {
  std::vector<int64_t> key;
  TdxRichEditView* view = ActiveView();
  const QRect area = ViewPixelBounds();
  const QRect client = ClientBounds();
  const auto id = [](const void* APointer) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(APointer));
  };
  TdxDocumentModel* model = DocumentModel();
  key.insert(key.end(), {area.x(), area.y(), area.width(), area.height(), client.x(), client.y(),
                         client.width(), client.height(), id(view), id(FViewPainter), id(model),
                         FInnerControl ? static_cast<int64_t>(FInnerControl->LayoutGeneration()) : 0,
                         model ? id(model->ActivePieceTable()) : 0, ReadOnly() ? 1 : 0, isEnabled() ? 1 : 0});
  if (view == nullptr) return key;
  const TRect bounds = view->Bounds();
  float scale = view->ScaleFactor();
  int32_t scaleBits = 0;
  static_assert(sizeof(scale) == sizeof(scaleBits));
  std::memcpy(&scaleBits, &scale, sizeof(scale));
  key.insert(key.end(), {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, scaleBits});
  const TdxPageViewInfoCollection& pages = view->PageViewInfos();
  key.push_back(pages.Count());
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    const TRect page = info.ClientBounds();
    key.insert(key.end(), {id(info.Page()), page.Left, page.Top, page.Right, page.Bottom});
  }
  return key;
}

TdxRichEditControlBase::TdxFrameState TdxRichEditControlBase::CurrentFrameState() {
  TdxFrameState state;
  TdxBackgroundFormatter* formatter = FInnerControl ? FInnerControl->BackgroundFormatter() : nullptr;
  state.LayoutChangeCount = formatter ? formatter->LayoutChangeCount() : 0;
  state.ShownKey = ShownKey();
  if (FInnerControl) state.Text = FInnerControl->ChangedText();
  return state;
}

bool TdxRichEditControlBase::FrameStands(const TdxPaintedFrame& AFrame, const TdxFrameState& AState) {
  TdxRichEditView* view = ActiveView();
  TdxBackgroundFormatter* formatter = FInnerControl ? FInnerControl->BackgroundFormatter() : nullptr;
  if (AFrame.Stale || formatter == nullptr || view == nullptr || !FViewPainter ||
      DocumentModel() == nullptr || !(FInnerControl->ChangedText() == AState.Text) ||
      formatter->LayoutChangeCount() != AState.LayoutChangeCount)
    return false;
  if (SelectionKey(DocumentModel()) != AFrame.SelectionKey || DrawnCaret() != AFrame.Caret ||
      ShownKey() != AState.ShownKey)
    return false;
  // The selection's layout may have been built further since, on pages laid out meanwhile.
  TdxPaintedFrame selection;
  selection.CaptureSelection(
      *view, *FViewPainter,
      FSelectionLayoutView ? &FSelectionLayoutView->Builder().SelectionLayout() : nullptr,
      ViewPixelBounds().topLeft());
  return selection.Selection == AFrame.Selection && selection.SelectsObject == AFrame.SelectsObject;
}

QRegion TdxRichEditControlBase::ChangedRegion() {
  const QRect all = ClientBounds();
  if (!FInnerControl || !FInnerControl->Formatter() || !FPaintedFrame || IsUpdateLocked()) return all;
  TdxPaintedFrame frame;
  bool stands = false;
  FInnerControl->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        UpdateCaretBounds();
        UpdateSelectionLayout();
        // The layout going idle after a key asks again: nothing changed since the key's frame.
        stands = FrameStands(*FPaintedFrame, FPaintedFrameState);
        if (!stands) {
          frame = CaptureFrame();
          FPendingFrameState = CurrentFrameState();
        }
      },
      [&] { FInnerControl->EndDocumentRendering(); });
  if (stands) return FOwedRegion;
  const QRegion changed =
      FOwedRegion + TdxPaintedFrame::Changes(*FPaintedFrame, frame, FInnerControl->ChangedText(), all);
  FPendingFrame = std::move(frame);
  return changed;
}

void TdxRichEditControlBase::PaintContent(QPainter& APainter) {
  const QRect all = ClientBounds();
  const QRegion painted = APainter.hasClipping() ? APainter.clipRegion() & all : QRegion(all);
  // The padding around the view's area shows what the view shows around its pages; the view's
  // own area is filled by the view's painter, once.
  const QColor background =
      FViewPainter ? FViewPainter->BackgroundColor() : palette().color(QPalette::Shadow);
  const TdxRichEditView* view = ActiveView();
  const QRect viewArea = ViewPixelBounds();
  const bool viewFills = !IsUpdateLocked() && FPainter && FInnerControl && FViewPainter && view != nullptr &&
                         view->Bounds().Width() >= viewArea.width() &&
                         view->Bounds().Height() >= viewArea.height();
  if (viewFills) {
    for (const QRect& padding : QRegion(all) - QRegion(viewArea)) APainter.fillRect(padding, background);
  } else {
    APainter.fillRect(all, background);
  }
  if (IsUpdateLocked()) {
    FOwedRegion += painted;
    if (TdxRichEditControlDeferredChanges* changes = FInnerControl->ControlDeferredChanges())
      changes->Redraw = true;
    return;
  }
  // Only a frame that reaches the screen is what the screen shows; a hidden control has no screen
  // but the pictures it is rendered into.
  // (A grab or a render of a shown control paints into a picture of its own.)
  QBackingStore* store = backingStore();
  const bool onScreen = !isVisible() || (store != nullptr && redirected(nullptr) == store->paintDevice());
  const bool formatted = FInnerControl && FInnerControl->Formatter();
  // The caret's place and the frame's record are read from the layout under the same baton as the
  // frame is drawn.
  if (formatted) FInnerControl->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        if (formatted) {
          UpdateCaretBounds();
          UpdateSelectionLayout();
          UpdateDragCaretBounds();
        }
        if (onScreen && formatted && FPaintedFrame && FrameStands(*FPaintedFrame, FPaintedFrameState)) {
          // The frame before this one shows what this one does (the rest of what a key changed,
          // painted after its caret): only what it left owed is drawn.
          FOwedRegion -= painted;
        } else if (onScreen) {
          // The record the repaint was found by, when nothing changed since.
          const bool pending = formatted && FPendingFrame && FrameStands(*FPendingFrame, FPendingFrameState);
          TdxPaintedFrame frame = pending ? std::move(*FPendingFrame) : CaptureFrame();
          // What changed since the last frame and lies outside this one is drawn by the next.
          QRegion owed = FOwedRegion;
          owed += FPaintedFrame && formatted
                      ? TdxPaintedFrame::Changes(*FPaintedFrame, frame, FInnerControl->ChangedText(), all)
                      : QRegion(all);
          FOwedRegion = owed - painted;
          FPaintedFrame = std::move(frame);
          if (FInnerControl) FInnerControl->ResetChangedText();
          FPaintedFrameState = CurrentFrameState();
        }
        if (onScreen) FPendingFrame.reset();
        if (FPainter) {
          RegisterDragShadow();
          FPainter->Draw(APainter);
        }
        if (FrameOverlay) FrameOverlay(APainter);
      },
      [&] {
        if (formatted) FInnerControl->EndDocumentRendering();
      });
  if (onScreen && isVisible() && !FOwedRegion.isEmpty()) update(FOwedRegion);
  // The pages of this frame decide the bars' range and position.
  if (FScrollBars && FInnerControl && !IsUpdateLocked()) {
    FInnerControl->BeginDocumentRendering();
    platform::TryFinally([&] { FScrollBars->UpdateValues(); },
                         [&] { FInnerControl->EndDocumentRendering(); });
  }
}

void TdxRichEditControlBase::RegisterDragShadow() {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse || !FViewPainter) return;
  // A drag begun over a document that is gone draws nothing of it: its pages and objects are
  // freed, and the drag ends at the next event.
  if (mouse->State() && mouse->State()->IsOutdated()) {
    FResizeFeedbackSource = nullptr;
    FResizeFeedbackImage = QImage();
    FDragFeedbackImage = TdxDragFeedbackImage{};
    return;
  }
  TdxRichEditViewScreenPainter* viewPainter = FViewPainter;
  if (auto* border = dynamic_cast<TdxResizeTableMouseHandlerStateBase*>(mouse->State())) {
    TdxPageViewInfo* page = border->PageViewInfo();
    if (!page || !page->Page()) return;
    // A line across the page at the dragged border, inverting what lies under it.
    const TRect bounds = page->Page()->Bounds();
    const int32_t at = border->FeedbackPosition();
    const TRect line = dynamic_cast<TdxResizeTableRowMouseHandlerState*>(border)
                           ? TRect{bounds.Left, at, bounds.Right, at + 1}
                           : TRect{at, bounds.Top, at + 1, bounds.Bottom};
    FPainter->RegisterDeferredDraw([viewPainter, page, line](QPainter& APainter) {
      QRect pixels = viewPainter->PageRectToPixels(line, *page);
      if (pixels.width() < 1) pixels.setWidth(1);
      if (pixels.height() < 1) pixels.setHeight(1);
      APainter.save();
      APainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      APainter.fillRect(pixels, Qt::white);
      APainter.restore();
    });
    return;
  }
  if (FDragCaretPixels) {
    // Where a drop would land: a dashed bar inverting what lies under it.
    const QRect bar(FDragCaretPixels->Left, FDragCaretPixels->Top, FDragCaretPixels->Width(),
                    FDragCaretPixels->Height());
    FPainter->RegisterDeferredDraw([bar](QPainter& APainter) {
      APainter.save();
      APainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      for (int y = bar.top(); y <= bar.bottom(); y += 2)
        APainter.fillRect(QRect(bar.left(), y, bar.width(), 1), Qt::white);
      APainter.restore();
    });
  }
  if (auto* resize = dynamic_cast<TdxRichEditRectangularObjectResizeMouseHandlerState*>(mouse->State())) {
    RegisterResizeShadow(*resize);
    return;
  }
  FResizeFeedbackSource = nullptr;
  FResizeFeedbackImage = QImage();
  auto* drag = dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(mouse->State());
  if (!drag) FDragFeedbackImage = TdxDragFeedbackImage{};
  if (!drag || !drag->FeedbackBounds() || !drag->FeedbackPageViewInfo()) return;
  TdxPageViewInfo* page = drag->FeedbackPageViewInfo();
  const QSize size = viewPainter->PageRectToPixels(drag->InitialContentBounds(), *page).size();
  if (FDragFeedbackImage.State != drag || FDragFeedbackImage.Run != drag->AnchorRun() ||
      FDragFeedbackImage.Size != size) {
    // The object's picture stretched over its content at 60 % of its opacity, on transparent
    // white; a shape without a picture shows only its colours.
    QImage picture;
    if (TdxFloatingObjectAnchorRun* run = drag->AnchorRun())
      if (auto* content = dynamic_cast<TdxPictureFloatingObjectContent*>(run->Content()))
        if (content->Image()) {
          try {
            picture = platform::QImageFromBitmap(content->Image()->Bitmap());
          } catch (const std::exception&) {
            picture = QImage();  // a picture that cannot be decoded leaves the shadow plain
          }
        }
    FDragFeedbackImage = TdxDragFeedbackImage{drag, drag->AnchorRun(), size,
                                              TdxShadowedFloatingObjectPainter::CreateFeedbackImage(
                                                  picture.isNull() ? nullptr : &picture, size, 0.6f)};
  }
  TdxShadowedFloatingObjectPainter shadow;
  shadow.SetImage(&FDragFeedbackImage.Image);
  shadow.SetBounds(*drag->FeedbackBounds());
  shadow.SetInitialShapeBounds(drag->InitialShapeBounds());
  shadow.SetInitialContentBounds(drag->InitialContentBounds());
  shadow.SetRotationAngle(drag->RotationAngle());
  // The object's own colours, lighter, so that the page shows through the shadow.
  if (TdxFloatingObjectAnchorRun* run = drag->AnchorRun(); run && run->Shape()) {
    shadow.SetFillColor(TdxShadowedFloatingObjectPainter::ScaleAlpha(run->Shape()->FillColor(), 0.6f));
    shadow.SetOutlineColor(TdxShadowedFloatingObjectPainter::ScaleAlpha(run->Shape()->OutlineColor(), 0.6f));
  }
  FPainter->RegisterDeferredDraw([shadow, viewPainter, page](QPainter& APainter) {
    shadow.Paint(APainter, [viewPainter, page](const TRect& ABounds) {
      return viewPainter->PageRectToPixels(ABounds, *page);
    });
  });
}

namespace {

// The picture of an object, or a null image when it has none or it cannot be decoded.
QImage PictureOf(TdxOfficeImageReference* AImage) {
  if (!AImage) return QImage();
  try {
    return platform::QImageFromBitmap(AImage->Bitmap());
  } catch (const std::exception&) {
    return QImage();
  }
}

}  // namespace

void TdxRichEditControlBase::RegisterResizeShadow(
    const TdxRichEditRectangularObjectResizeMouseHandlerState& AState) {
  TdxPageViewInfo* page = AState.PageViewInfo();
  TdxBox* box = AState.HotZone().Box();
  if (!page || !box || !FViewPainter) return;
  // The object at its new size and angle: a floating object with its colours and picture, an
  // inline picture with its picture, anything else as a frame. The picture shows at 60 %.
  TdxShadowedFloatingObjectPainter shadow;
  shadow.SetBounds(AState.ObjectActualBounds());
  shadow.SetRotationAngle(AState.RotationAngle());
  shadow.SetAlpha(0.6f);
  TdxOfficeImageReference* picture = nullptr;
  if (auto* floating = dynamic_cast<TdxFloatingObjectBox*>(box)) {
    shadow.SetInitialShapeBounds(floating->ActualSizeBounds());
    // The content keeps its margins from the shape: the bands between are the outline's.
    const TRect shape = floating->Bounds();
    const TRect content = floating->ContentBounds();
    const TRect actual = floating->ActualSizeBounds();
    shadow.SetInitialContentBounds(
        TRect{actual.Left + (content.Left - shape.Left), actual.Top + (content.Top - shape.Top),
              actual.Right - (shape.Right - content.Right), actual.Bottom - (shape.Bottom - content.Bottom)});
    if (TdxFloatingObjectAnchorRun* run = floating->GetFloatingObjectRun()) {
      if (run->Shape()) {
        shadow.SetFillColor(TdxShadowedFloatingObjectPainter::ScaleAlpha(run->Shape()->FillColor(), 0.6f));
        shadow.SetOutlineColor(
            TdxShadowedFloatingObjectPainter::ScaleAlpha(run->Shape()->OutlineColor(), 0.6f));
      }
      if (auto* content = dynamic_cast<TdxPictureFloatingObjectContent*>(run->Content()))
        picture = content->Image();
    }
  } else {
    shadow.SetInitialShapeBounds(box->ActualSizeBounds());
    shadow.SetInitialContentBounds(box->ActualSizeBounds());
    if (auto* run = dynamic_cast<TdxInlinePictureRun*>(box->GetRun(AState.HotZone().PieceTable())))
      picture = run->Image();
  }
  // Decoded once per gesture, not at every move.
  if (FResizeFeedbackSource != picture) {
    FResizeFeedbackSource = picture;
    FResizeFeedbackImage = PictureOf(picture);
  }
  if (!FResizeFeedbackImage.isNull()) shadow.SetImage(&FResizeFeedbackImage);
  TdxRichEditViewScreenPainter* viewPainter = FViewPainter;
  FPainter->RegisterDeferredDraw([shadow, viewPainter, page](QPainter& APainter) {
    shadow.Paint(APainter, [viewPainter, page](const TRect& ABounds) {
      return viewPainter->PageRectToPixels(ABounds, *page);
    });
  });
}

void TdxRichEditControlBase::UpdateDragCaretBounds() {
  FDragCaretPixels.reset();
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  auto* drop = mouse ? dynamic_cast<TdxDragDropMouseHandlerStateBase*>(mouse->State()) : nullptr;
  TdxRichEditView* view = ActiveView();
  if (!drop || drop->DropLogPosition() < 0 || !FCaretPosition || !FViewPainter || !view) return;
  // The caret a drop would put in place, two pixels wide so that it stands out from the caret.
  const std::unique_ptr<TdxCaretPosition> at =
      FCaretPosition->CreateExplicitCaretPosition(drop->DropLogPosition());
  if (!at || !at->Update(TdxLayoutDetailsLevel::Character) || at->PageViewInfo() == nullptr) return;
  const TdxPageViewInfo& info = *at->PageViewInfo();
  const TRect clip = view->CreateLogicalRectangle(info, view->Bounds());
  const std::optional<TRect> bounds = TdxRichEditControlPainter::CalculateCaretPixelBounds(
      at->CalculateCaretBounds(), clip, [&](const TRect& ALogical) {
        const QRect pixels = FViewPainter->PageRectToPixels(ALogical, info);
        return TRect{pixels.left(), pixels.top(), pixels.left() + pixels.width(),
                     pixels.top() + pixels.height()};
      });
  if (!bounds) return;
  FDragCaretPixels =
      TRect{bounds->Left, bounds->Top, bounds->Left + std::max(2, bounds->Width()), bounds->Bottom};
}

QRect TdxRichEditControlBase::CaretPixelBounds() const {
  const TRect& b = FCaret.Bounds();
  return QRect(b.Left, b.Top, b.Width(), b.Height()).translated(ViewPixelBounds().topLeft());
}

void TdxRichEditControlBase::UpdateCaretBounds() {
  FCaretDrawable = false;
  TdxRichEditView* view = ActiveView();
  if (!FViewPainter || view == nullptr || view->DocumentLayout() == nullptr) return;
  FViewPainter->SetCaret(nullptr);
  // A caret position holds on to the layout it was made over: a new layout needs a new one.
  if (!FCaretPosition || FCaretLayoutGeneration != FInnerControl->LayoutGeneration()) {
    FCaretPosition = std::make_unique<TdxCaretPosition>(view, DocumentModel());
    FCaretLayoutGeneration = FInnerControl->LayoutGeneration();
  }
  FCaretPosition->Invalidate();
  if (!FCaretPosition->Update(TdxLayoutDetailsLevel::Character) || FCaretPosition->PageViewInfo() == nullptr)
    return;
  const TdxPageViewInfo& info = *FCaretPosition->PageViewInfo();
  TRect clip = view->CreateLogicalRectangle(info, view->Bounds());
  // The padding is in pixels, the clip in layout units of the page.
  const TRect padding = view->ActualPadding();
  const double scale = view->ScaleFactor() > 0 ? static_cast<double>(view->ScaleFactor()) : 1.0;
  const auto logical = [scale](int32_t APixels) { return static_cast<int32_t>(std::ceil(APixels / scale)); };
  clip.Left -= logical(padding.Left);
  clip.Top -= logical(padding.Top);
  clip.Right += logical(padding.Right);
  clip.Bottom += logical(padding.Bottom);
  const std::optional<TRect> bounds = TdxRichEditControlPainter::CalculateCaretPixelBounds(
      FCaretPosition->CalculateCaretBounds(), clip, [&](const TRect& ALogical) {
        const QRect pixels = FViewPainter->PageRectToPixels(ALogical, info);
        return TRect{pixels.left(), pixels.top(), pixels.left() + pixels.width(),
                     pixels.top() + pixels.height()};
      });
  if (!bounds) return;
  FCaret.SetBounds(*bounds);
  FViewPainter->SetCaret(&FCaret);
  FCaretDrawable = true;
}

void TdxRichEditControlBase::UpdateSelectionLayout() {
  TdxRichEditView* view = ActiveView();
  if (!FViewPainter) return;
  FViewPainter->SetSelectionLayout(nullptr);
  if (view == nullptr || view->DocumentLayout() == nullptr || DocumentModel() == nullptr) return;
  // The layout positions of a built selection point into pages: a new layout needs a new builder.
  if (!FSelectionLayoutView || FSelectionLayoutView->View() != view ||
      FSelectionLayoutView->DocumentLayout() != view->DocumentLayout() ||
      FSelectionLayoutGeneration != FInnerControl->LayoutGeneration()) {
    FSelectionLayoutView = std::make_unique<TdxPaintSelectionLayoutView>(view, DocumentModel());
    FSelectionLayoutGeneration = FInnerControl->LayoutGeneration();
    FSelectionLayoutKey.clear();
  }
  TdxSelectionLayoutBuilder& builder = FSelectionLayoutView->Builder();
  // A selection in a header, footer or text box shows on the caret's page.
  if (TdxCaretPosition* caret = view->CaretPosition())
    builder.SetPreferredPageIndex(caret->PreferredPageIndex());
  std::vector<int64_t> key = SelectionKey(DocumentModel());
  const uint64_t changes = FSelectionLayoutChanges.load();
  if (key != FSelectionLayoutKey || changes != FSelectionLayoutChangeCount || !builder.IsBuilt()) {
    builder.Invalidate();
    FSelectionLayoutKey = std::move(key);
    FSelectionLayoutChangeCount = changes;
  }
  // Builds what is not built yet; a part on pages still being laid out is built at a later frame.
  builder.Update();
  FViewPainter->SetSelectionLayout(&builder.SelectionLayout());
}

// The caret

bool TdxRichEditControlBase::CaretShouldBeVisible() const {
  return isEnabled() && hasFocus() && (FShowCaretInReadOnly || !ReadOnly());
}

void TdxRichEditControlBase::StartCaretBlinking() {
  FCaretTimer.stop();
  const int flash = QApplication::cursorFlashTime();
  FCaretTimer.setInterval(flash > 0 ? flash / 2 : 500);
  ShowCaret();
}

void TdxRichEditControlBase::StopCaretBlinking() {
  FCaretTimer.stop();
  if (!IsUpdateLocked() && !FCaret.Hidden()) {
    FCaret.SetHidden(true);
    update(CaretPixelBounds().adjusted(-1, -1, 1, 1));
  }
}

void TdxRichEditControlBase::UpdateCaretState() {
  if (CaretShouldBeVisible())
    StartCaretBlinking();
  else
    StopCaretBlinking();
}

void TdxRichEditControlBase::ShowCaret() {
  if (!CaretShouldBeVisible() || IsUpdateLocked()) return;
  FCaretTimer.stop();
  if (FCaret.Hidden()) {
    FCaret.SetHidden(false);
    update(CaretPixelBounds().adjusted(-1, -1, 1, 1));
  }
  if (QApplication::cursorFlashTime() > 0) FCaretTimer.start();
}

void TdxRichEditControlBase::HideCaret() {
  if (!hasFocus() || IsUpdateLocked()) return;
  if (!FCaret.Hidden()) {
    FCaret.SetHidden(true);
    update(CaretPixelBounds().adjusted(-1, -1, 1, 1));
  }
}

// Input

bool TdxRichEditControlBase::event(QEvent* AEvent) {
  // The one door of everything the control is told: keys, the pointer, menus, drops, paints and
  // the work queued to it. No error of the engine goes on from here into the toolkit.
  return dxDispatchGuardedEvent(this, AEvent, [&] { return DispatchEvent(AEvent); });
}

bool TdxRichEditControlBase::DispatchEvent(QEvent* AEvent) {
  if (AEvent->type() == QEvent::Gesture && GestureEvent(static_cast<QGestureEvent*>(AEvent))) return true;
  if (AEvent->type() == QEvent::NativeGesture &&
      NativeGestureEvent(static_cast<QNativeGestureEvent*>(AEvent)))
    return true;
  // Tab reaches the editor only when it wants tabs; otherwise the toolkit moves the focus on.
  if (AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && FWantTabs) {
      keyPressEvent(key);
      return true;
    }
  }
  return TdxScreenControl::event(AEvent);
}

void TdxRichEditControlBase::keyPressEvent(QKeyEvent* AEvent) {
  TdxCustomKeyboardController* keyboard = FInnerControl ? FInnerControl->KeyboardController() : nullptr;
  uint16_t key = platform::VirtualKeyOfQtKey(AEvent->key(), AEvent->modifiers());
  if ((key == 9 && !FWantTabs) || (key == 13 && !FWantReturns) || keyboard == nullptr) {
    AEvent->ignore();
    return;
  }
  const TShiftState shift = platform::ShiftStateOfQtModifiers(AEvent->modifiers());
  if (key != 0) keyboard->KeyDown(key, shift);
  if (!keyboard->SuppressKeyPressHandling()) {
    for (const QChar ch : AEvent->text()) {
      Char character = ch.unicode();
      // Control characters come from Ctrl with a letter; only the keys of their own go on.
      if (character < 32 && character != 8 && character != 9 && character != 13 && character != 27) continue;
      keyboard->KeyPress(character, shift);
    }
  }
  AEvent->accept();
  QueuePendingTextFlush();
}

// A key that arrives alone goes in before its turn of the event loop ends, its row painted in the
// same turn; keys that arrive together (queued before the control got to the first, an input
// method's commit) are still inserted as one piece, since the queued flush runs after all of them.
void TdxRichEditControlBase::QueuePendingTextFlush() {
  if (FPendingTextFlushQueued || !FInnerControl || !FInnerControl->HasPendingTextInput()) return;
  FPendingTextFlushQueued = true;
  QTimer::singleShot(0, this, [this] {
    FPendingTextFlushQueued = false;
    if (!IsUpdateLocked()) RunUserCommand([this] { FlushPendingTextInput(); });
  });
}

void TdxRichEditControlBase::keyReleaseEvent(QKeyEvent* AEvent) {
  TdxCustomKeyboardController* keyboard = FInnerControl ? FInnerControl->KeyboardController() : nullptr;
  if (keyboard == nullptr || AEvent->isAutoRepeat()) return;
  uint16_t key = platform::VirtualKeyOfQtKey(AEvent->key(), AEvent->modifiers());
  keyboard->KeyUp(key, platform::ShiftStateOfQtModifiers(AEvent->modifiers()));
}

void TdxRichEditControlBase::focusInEvent(QFocusEvent* AEvent) {
  TdxScreenControl::focusInEvent(AEvent);
  if (CaretShouldBeVisible()) StartCaretBlinking();
  FFlushPendingTextInputTimer.start();
  if (FInnerControl) FInnerControl->RaiseUpdateUI();
}

void TdxRichEditControlBase::focusOutEvent(QFocusEvent* AEvent) {
  TdxScreenControl::focusOutEvent(AEvent);
  if (IsDestroying()) return;
  // What was typed goes in before the focus leaves: another control may act on the document.
  FlushPendingTextInput();
  StopCaretBlinking();
  FFlushPendingTextInputTimer.stop();
  if (FInnerControl) FInnerControl->RaiseUpdateUI();
}

void TdxRichEditControlBase::mousePressEvent(QMouseEvent* AEvent) {
  // The click may move the caret: the text typed before it goes in where it was typed.
  FlushPendingTextInput();
  TdxScreenControl::mousePressEvent(AEvent);
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  TMouseButton button;
  if (!mouse || !MouseButtonOf(AEvent->button(), button)) return;
  const QPoint at = AEvent->position().toPoint();
  mouse->SetCursorClientPosition(TPoint{at.x(), at.y()});
  mouse->MouseDown(button, ShiftStateOfMouse(AEvent->modifiers(), AEvent->buttons()), at.x(), at.y());
}

void TdxRichEditControlBase::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // The controller counts the series itself: the toolkit's double click is one more press.
  mousePressEvent(AEvent);
}

void TdxRichEditControlBase::mouseMoveEvent(QMouseEvent* AEvent) {
  TdxScreenControl::mouseMoveEvent(AEvent);
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) return;
  const QPoint at = AEvent->position().toPoint();
  mouse->SetCursorClientPosition(TPoint{at.x(), at.y()});
  mouse->MouseMove(ShiftStateOfMouse(AEvent->modifiers(), AEvent->buttons()), at.x(), at.y());
}

void TdxRichEditControlBase::mouseReleaseEvent(QMouseEvent* AEvent) {
  TdxScreenControl::mouseReleaseEvent(AEvent);
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  TMouseButton button;
  if (!mouse || !MouseButtonOf(AEvent->button(), button)) return;
  const QPoint at = AEvent->position().toPoint();
  mouse->MouseUp(button, ShiftStateOfMouse(AEvent->modifiers(), AEvent->buttons()), at.x(), at.y());
}

void TdxRichEditControlBase::wheelEvent(QWheelEvent* AEvent) {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) {
    TdxScreenControl::wheelEvent(AEvent);
    return;
  }
  const QPoint at = AEvent->position().toPoint();
  const QPoint delta = AEvent->angleDelta();
  const bool horizontal = delta.y() == 0 && delta.x() != 0;
  mouse->MouseWheel(ShiftStateOfMouse(AEvent->modifiers(), AEvent->buttons()),
                    horizontal ? delta.x() : delta.y(), TPoint{at.x(), at.y()}, horizontal);
  AEvent->accept();
  update();
}

bool TdxRichEditControlBase::GestureEvent(QGestureEvent* AEvent) {
  if (!isEnabled() || !FInnerControl) return false;
  bool handled = false;
  if (auto* pan = static_cast<QPanGesture*>(AEvent->gesture(Qt::PanGesture))) {
    const QPointF delta = pan->delta();
    ScrollContentByGesture(delta.x(), delta.y());
    AEvent->accept(pan);
    handled = true;
  }
  if (auto* pinch = static_cast<QPinchGesture*>(AEvent->gesture(Qt::PinchGesture))) {
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) ZoomByGesture(pinch->scaleFactor());
    AEvent->accept(pinch);
    handled = true;
  }
  if (auto* tap = static_cast<TdxPressAndTapGesture*>(
          AEvent->gesture(TdxPressAndTapGestureRecognizer::GestureType()))) {
    if (tap->state() == Qt::GestureFinished) PressAndTapGesture(tap->Position().toPoint());
    AEvent->accept(tap);
    handled = true;
  }
  return handled;
}

void TdxRichEditControlBase::PressAndTapGesture(const QPoint& APosition) {
  // Over a scroll bar or the size grip (the control's child windows) no menu opens, as for the
  // right button.
  if (!rect().contains(APosition) || childAt(APosition) != nullptr) return;
  // The held finger's press began a selection gesture of the mouse the toolkit made of it; the
  // menu replaces it, as a right click would come with no left button down.
  if (TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr)
    mouse->DoCancelMode();
  QContextMenuEvent event(QContextMenuEvent::Other, APosition, mapToGlobal(APosition));
  contextMenuEvent(&event);
}

bool TdxRichEditControlBase::NativeGestureEvent(QNativeGestureEvent* AEvent) {
  if (!isEnabled() || !FInnerControl) return false;
  switch (AEvent->gestureType()) {
    case Qt::ZoomNativeGesture:
      // The touchpad's value is the change of scale since its last report.
      ZoomByGesture(1.0 + AEvent->value());
      break;
    case Qt::PanNativeGesture:
      ScrollContentByGesture(AEvent->delta().x(), AEvent->delta().y());
      break;
    case Qt::BeginNativeGesture:
    case Qt::EndNativeGesture:
      break;
    default:
      return false;
  }
  AEvent->accept();
  return true;
}

void TdxRichEditControlBase::ScrollContentByGesture(double ADeltaX, double ADeltaY) {
  TdxRichEditView* view = ActiveView();
  if (!view || !FInnerControl) return;
  const double scale = std::max(0.0001, static_cast<double>(view->ScaleFactor()));
  // The layout units under the fingers' path; the content moves with the fingers, so the view
  // moves the other way.
  const auto offset = [scale](double APixels) {
    return static_cast<int64_t>(platform::RoundHalfEven(-APixels / scale));
  };
  if (const int64_t dy = offset(ADeltaY); dy != 0) {
    std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(
        TdxControlCommandRole::ScrollVerticallyByLogicalOffset, this);
    if (auto* logical = dynamic_cast<IdxLogicalOffsetCommand*>(command.get())) {
      logical->SetLogicalOffset(dy);
      command->Execute();
    }
  }
  if (const int64_t dx = offset(ADeltaX); dx != 0) {
    std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(
        TdxControlCommandRole::ScrollHorizontallyByPhysicalOffset, this);
    if (auto* physical = dynamic_cast<IdxPhysicalOffsetCommand*>(command.get())) {
      physical->SetPhysicalOffset(dx);
      command->Execute();
    }
  }
  update();
}

void TdxRichEditControlBase::ZoomByGesture(double AFactor) {
  TdxRichEditView* view = ActiveView();
  // A factor of nothing, of no change or of no number zooms nothing.
  if (!view || !FInnerControl || !(AFactor > 0.0) || !std::isfinite(AFactor) || AFactor == 1.0) return;
  const double current = view->ZoomFactor();
  const double delta = current * AFactor - current;
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(
      delta > 0 ? TdxControlCommandRole::ZoomIn : TdxControlCommandRole::ZoomOut, this);
  auto* zoom = dynamic_cast<IdxZoomCommand*>(command.get());
  if (!zoom) return;
  zoom->SetDelta(static_cast<float>(std::fabs(delta)));
  command->Execute();
  update();
}

void TdxRichEditControlBase::contextMenuEvent(QContextMenuEvent* AEvent) {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) return;
  // The right click's own effect on the caret and the selection; the menu is the popup's.
  TdxMouseEventArgs args(TdxMouseButtons{TMouseButton::mbRight}, ShiftStateOfMouse(AEvent->modifiers(), {}),
                         TPoint{AEvent->pos().x(), AEvent->pos().y()});
  mouse->DoContextPopupCore(args);
  AEvent->accept();
  const TdxRichEditControlOptionsBase* options = Options();
  if (!options || !options->Behavior() || !options->Behavior()->ShowPopupMenuAllowed()) return;
  if (!FPopupMenu) FPopupMenu = std::make_unique<TdxRichEditQtContentPopupMenu>(this, this);
  const QPoint global = mapToGlobal(AEvent->pos());
  FPopupMenu->Popup(TPoint{global.x(), global.y()});
}

namespace {

Qt::DropActions ToDropActions(TdxDragDropEffects AEffects) {
  Qt::DropActions result;
  if (AEffects.Contains(TdxDragDropEffect::Copy)) result |= Qt::CopyAction;
  if (AEffects.Contains(TdxDragDropEffect::Move)) result |= Qt::MoveAction;
  if (AEffects.Contains(TdxDragDropEffect::Link)) result |= Qt::LinkAction;
  return result;
}

TdxDragDropEffects ToDragDropEffects(Qt::DropActions AActions) {
  TdxDragDropEffects result;
  if (AActions & Qt::CopyAction) result.Include(TdxDragDropEffect::Copy);
  if (AActions & Qt::MoveAction) result.Include(TdxDragDropEffect::Move);
  if (AActions & Qt::LinkAction) result.Include(TdxDragDropEffect::Link);
  return result;
}

// The one action the toolkit takes for the controller's answer.
Qt::DropAction ToDropAction(TdxDragDropEffects AEffects) {
  if (AEffects.Contains(TdxDragDropEffect::Move)) return Qt::MoveAction;
  if (AEffects.Contains(TdxDragDropEffect::Copy)) return Qt::CopyAction;
  if (AEffects.Contains(TdxDragDropEffect::Link)) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

}  // namespace

TdxDragDropEffects TdxRichEditControlBase::DoDragDrop(std::shared_ptr<IdxDataObject> AData,
                                                      TdxDragDropEffects AAllowed) {
  auto* data = dynamic_cast<TdxDragAndDropDataObject*>(AData.get());
  if (!data) return TdxDragDropEffects{};
  auto* drag = new QDrag(this);  // the toolkit deletes it after the drag
  drag->setMimeData(platform::ToMimeData(data->MimeContent()).release());
  FOutgoingDrag = std::move(AData);
  Qt::DropAction action = Qt::IgnoreAction;
  platform::TryFinally([&] { action = drag->exec(ToDropActions(AAllowed), Qt::MoveAction); },
                       [this] { FOutgoingDrag.reset(); });
  return ToDragDropEffects(action);
}

TdxDragEventArgs TdxRichEditControlBase::DragEventArgsOf(QDropEvent* AEvent) const {
  TdxDragEventArgs args;
  // A drag of this control brings its own data object back; any other, the toolkit's data.
  if (AEvent->source() == this && FOutgoingDrag)
    args.Data = FOutgoingDrag;
  else
    args.Data = std::make_shared<TdxDragAndDropExternalDataObject>(
        std::make_shared<platform::QtMimeSource>(AEvent->mimeData()));
  args.AllowedEffect = ToDragDropEffects(AEvent->possibleActions());
  args.KeyState = ShiftStateOfMouse(AEvent->modifiers(), AEvent->buttons());
  const QPoint at = AEvent->position().toPoint();
  args.SetPoint(TPoint{at.x(), at.y()});
  return args;
}

void TdxRichEditControlBase::AnswerDrag(QDropEvent* AEvent, const TdxDragEventArgs& AArgs) {
  const Qt::DropAction action = ToDropAction(AArgs.Effect);
  if (action == Qt::IgnoreAction) {
    AEvent->ignore();
    return;
  }
  AEvent->setDropAction(action);
  AEvent->accept();
}

void TdxRichEditControlBase::dragEnterEvent(QDragEnterEvent* AEvent) {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) return;
  TdxDragEventArgs args = DragEventArgsOf(AEvent);
  mouse->DoDragEnter(args);
  // Entering is accepted for any data the control may take, so that the moves reach it.
  if (args.Effect.Empty() && args.Data && TdxDragExternalContentMouseHandlerState::CanDrop(*args.Data))
    args.Effect = TdxDragDropEffects{TdxDragDropEffect::Copy};
  AnswerDrag(AEvent, args);
  update();  // the drag caret
}

void TdxRichEditControlBase::dragMoveEvent(QDragMoveEvent* AEvent) {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) return;
  TdxDragEventArgs args = DragEventArgsOf(AEvent);
  mouse->DoDragOver(args);
  AnswerDrag(AEvent, args);
  update();
}

void TdxRichEditControlBase::dragLeaveEvent(QDragLeaveEvent* AEvent) {
  if (TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr)
    mouse->DoDragLeave();
  AEvent->accept();
  update();  // the drag caret goes
}

void TdxRichEditControlBase::dropEvent(QDropEvent* AEvent) {
  TdxRichEditMouseController* mouse = FInnerControl ? FInnerControl->MouseController() : nullptr;
  if (!mouse) return;
  TdxDragEventArgs args = DragEventArgsOf(AEvent);
  mouse->DoDragDrop(args);
  AnswerDrag(AEvent, args);
  update();
}

void TdxRichEditControlBase::changeEvent(QEvent* AEvent) {
  TdxScreenControl::changeEvent(AEvent);
  if (AEvent->type() != QEvent::EnabledChange) return;
  if (isEnabled() && hasFocus()) {
    if (CaretShouldBeVisible()) StartCaretBlinking();
    FFlushPendingTextInputTimer.start();
  } else {
    StopCaretBlinking();
    FFlushPendingTextInputTimer.stop();
  }
  if (FInnerControl) FInnerControl->RaiseUpdateUI();
}

QVariant TdxRichEditControlBase::inputMethodQuery(Qt::InputMethodQuery AQuery) const {
  if (AQuery == Qt::ImCursorRectangle) {
    const QRect caret = CaretPixelBounds();
    return QRect(caret.topLeft(), QSize(std::max(caret.width(), 1), std::max(caret.height(), 1)));
  }
  return TdxScreenControl::inputMethodQuery(AQuery);
}

#include "spreadsheet/view/qt/SpreadSheetWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/QtCanvas.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetCursors.h"
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"
#include "spreadsheet/view/qt/SpreadSheetStylePainter.h"

namespace {

// Lines a wheel notch scrolls, and the zoom step of a notch with Ctrl held.
constexpr int32_t kWheelLines = 3;
constexpr int32_t kWheelZoomStep = 15;
constexpr int32_t kWheelNotch = 120;

TShiftState ToShiftState(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons) {
  TShiftState shift;
  if (AModifiers & Qt::ShiftModifier) shift.Include(TShiftStateItem::ssShift);
  if (AModifiers & Qt::ControlModifier) shift.Include(TShiftStateItem::ssCtrl);
  if (AModifiers & Qt::AltModifier) shift.Include(TShiftStateItem::ssAlt);
  if (AButtons & Qt::LeftButton) shift.Include(TShiftStateItem::ssLeft);
  if (AButtons & Qt::RightButton) shift.Include(TShiftStateItem::ssRight);
  if (AButtons & Qt::MiddleButton) shift.Include(TShiftStateItem::ssMiddle);
  return shift;
}

// The control's button numbers: 0 left, 1 right, 2 middle; -1 for a button it does not take.
int32_t ToControlButton(Qt::MouseButton AButton) {
  switch (AButton) {
    case Qt::LeftButton:
      return 0;
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    default:
      return -1;
  }
}

// The controller's key code of a toolkit key; 0 for a key it does not take.
uint16_t ToVirtualKey(int AKey, Qt::KeyboardModifiers AModifiers) {
  namespace K = dxSpreadSheetKey;
  if (AKey >= Qt::Key_A && AKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (AKey - Qt::Key_A));
  if (AKey >= Qt::Key_0 && AKey <= Qt::Key_9) {
    if (AModifiers & Qt::KeypadModifier) return 0;
    return static_cast<uint16_t>('0' + (AKey - Qt::Key_0));
  }
  switch (AKey) {
    case Qt::Key_Backspace:
      return K::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab arrives as its own key
      return K::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return K::Return;
    case Qt::Key_Shift:
      return K::Shift;
    case Qt::Key_Control:
      return K::Control;
    case Qt::Key_Alt:
      return K::Menu;
    case Qt::Key_Escape:
      return K::Escape;
    case Qt::Key_Space:
      return K::Space;
    case Qt::Key_PageUp:
      return K::Prior;
    case Qt::Key_PageDown:
      return K::Next;
    case Qt::Key_End:
      return K::End;
    case Qt::Key_Home:
      return K::Home;
    case Qt::Key_Left:
      return K::Left;
    case Qt::Key_Up:
      return K::Up;
    case Qt::Key_Right:
      return K::Right;
    case Qt::Key_Down:
      return K::Down;
    case Qt::Key_Insert:
      return K::Insert;
    case Qt::Key_Delete:
      return K::Delete;
    case Qt::Key_F2:
      return K::F2;
    case Qt::Key_F9:
      return K::F9;
    case Qt::Key_F11:
      return K::F11;
    case Qt::Key_Plus:
      return (AModifiers & Qt::KeypadModifier) ? K::Add : K::OemPlus;
    case Qt::Key_Equal:
      return K::OemPlus;
    case Qt::Key_Minus:
      return (AModifiers & Qt::KeypadModifier) ? K::Subtract : K::OemMinus;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return (AModifiers & Qt::KeypadModifier) ? K::Decimal : 0;
    case Qt::Key_Semicolon:
      return K::Oem1;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return K::Oem3;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return K::Oem7;
    default:
      return 0;
  }
}

TPoint ToPoint(const QPointF& APoint) {
  return {static_cast<int32_t>(std::floor(APoint.x())), static_cast<int32_t>(std::floor(APoint.y()))};
}

}  // namespace

template <typename TAction>
void TdxSpreadSheetWidget::Guarded(TAction&& AAction) {
  try {
    AAction();
  } catch (const EdxSpreadSheetError& AError) {
    if (OnError) OnError(AError.Message());
  }
}

// The widget's side of the sheet's window services: toolkit timers, the tooltip, the desktop's
// handler of addresses, message boxes, the input box and popup menus.
class TdxSpreadSheetWidgetServices : public TdxSpreadSheetViewServices {
 public:
  explicit TdxSpreadSheetWidgetServices(TdxSpreadSheetWidget& AOwner) : FOwner(AOwner) {}

  void TimerChanged(TdxSpreadSheetTimer& ATimer) override {
    QTimer*& timer = FTimers[&ATimer];
    if (timer == nullptr) {
      timer = new QTimer(&FOwner);
      QObject::connect(timer, &QTimer::timeout, &FOwner, [this, model = &ATimer] {
        FOwner.Guarded([&] { model->Fire(); });
        FOwner.AfterInput();
      });
    }
    timer->setInterval(std::max(ATimer.Interval(), 1));
    if (ATimer.Enabled())
      timer->start();
    else
      timer->stop();
  }
  void TimerDestroyed(TdxSpreadSheetTimer& ATimer) override {
    auto it = FTimers.find(&ATimer);
    if (it == FTimers.end()) return;
    delete it->second;
    FTimers.erase(it);
  }
  int32_t DoubleClickTime() const override {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
  }
  int32_t HintPause() const override { return FOwner.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); }
  int32_t DragThreshold() const override { return QGuiApplication::styleHints()->startDragDistance(); }
  int32_t CursorHeight() const override { return 16; }
  TPoint CursorPos() const override {
    const QPoint p = FOwner.mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
  }
  void SetCursorPos(const TPoint& APoint) override {
    QCursor::setPos(FOwner.mapToGlobal(QPoint(APoint.X, APoint.Y)));
  }
  bool IsFocused() const override { return FOwner.hasFocus() || FOwner.FInplaceEdit->hasFocus(); }
  void ShowTooltip(const String& AText, const TRect& AArea) override {
    // The tooltip is plain text; it stays while the pointer is inside the control.
    QToolTip::showText(FOwner.mapToGlobal(QPoint(AArea.Left, AArea.Top)), QString::fromStdU16String(AText),
                       &FOwner, QRect(0, 0, FOwner.width(), FOwner.height()));
  }
  void HideTooltip() override { QToolTip::hideText(); }
  bool OpenAddress(const String& AAddress) override {
    const QUrl url(QString::fromStdU16String(AAddress));
    if (!url.isValid()) return false;
    // The desktop opens documents and pages; a program the target names is never started.
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isExecutable() &&
        !QFileInfo(url.toLocalFile()).isDir())
      return false;
    return QDesktopServices::openUrl(url);
  }
  bool Confirm(const String& AText) override {
    if (FOwner.OnConfirm) return FOwner.OnConfirm(AText);
    return QMessageBox::question(&FOwner, QApplication::applicationDisplayName(),
                                 QString::fromStdU16String(AText),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  }
  void ShowWarning(const String& AText) override {
    if (FOwner.OnWarning) return FOwner.OnWarning(AText);
    QMessageBox::warning(&FOwner, QApplication::applicationDisplayName(), QString::fromStdU16String(AText),
                         QMessageBox::Ok);
  }
  bool InputQuery(const String& ACaption, const String& APrompt, String& AValue) override {
    QInputDialog dialog(&FOwner);
    const QString caption = QString::fromStdU16String(ACaption);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(QString::fromStdU16String(APrompt));
    dialog.setTextValue(QString::fromStdU16String(AValue));
    // Wide enough for its title and the program's name the window manager adds to it, with room
    // for the title bar's buttons: a short prompt would leave the title cut. The dialog's layout
    // sizes the window from its contents, so the width is asked of the text box inside it.
    const QString title = caption + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    const int width = dialog.fontMetrics().horizontalAdvance(title) + 160;
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
      const QMargins margins = dialog.layout() != nullptr ? dialog.layout()->contentsMargins() : QMargins();
      edit->setMinimumWidth(width - margins.left() - margins.right());
    }
    dialog.setMinimumWidth(width);
    if (dialog.exec() != QDialog::Accepted) return false;
    AValue = dialog.textValue().toStdU16String();
    return true;
  }
  bool Popup(const std::vector<TdxSpreadSheetMenuEntry>& AItems, const TPoint& APoint) override {
    QMenu menu(&FOwner);
    Fill(menu, AItems);
    if (menu.isEmpty()) return false;
    QAction* chosen = menu.exec(FOwner.mapToGlobal(QPoint(APoint.X, APoint.Y)));
    if (chosen != nullptr) {
      auto it = FHandlers.find(chosen);
      if (it != FHandlers.end() && it->second) {
        const std::function<void()> handler = it->second;
        FHandlers.clear();
        FOwner.Guarded(handler);
        FOwner.AfterInput();
        return true;
      }
    }
    FHandlers.clear();
    return true;
  }
  bool CanRunCommand(TdxSpreadSheetViewCommand ACommand) const override {
    if (FOwner.OnCanRunCommand) return FOwner.OnCanRunCommand(ACommand);
    return dxSpreadSheetIsViewOwnCommand(ACommand) &&
           dxSpreadSheetCanRunViewOwnCommand(FOwner.Control().ActiveSheetAsTable(), ACommand);
  }
  void RunCommand(TdxSpreadSheetViewCommand ACommand, int32_t AArgument) override {
    // Without a user-interface layer of the program the window carries out the clipboard
    // commands itself; with one, that layer decides every command.
    if (!FOwner.OnCanRunCommand && dxSpreadSheetIsViewOwnCommand(ACommand)) {
      dxSpreadSheetRunViewOwnCommand(FOwner.Control().ActiveSheetAsTable(), ACommand);
      FOwner.update();
      return;
    }
    if (FOwner.OnRunCommand) FOwner.OnRunCommand(ACommand, AArgument);
  }

 private:
  void Fill(QMenu& AMenu, const std::vector<TdxSpreadSheetMenuEntry>& AItems) {
    for (const TdxSpreadSheetMenuEntry& item : AItems) {
      if (item.IsSeparator()) {
        AMenu.addSeparator();
      } else if (!item.Items.empty()) {
        QMenu* sub = AMenu.addMenu(QString::fromStdU16String(item.Caption));
        sub->setEnabled(item.Enabled);
        Fill(*sub, item.Items);
      } else {
        QAction* action = AMenu.addAction(QString::fromStdU16String(item.Caption));
        action->setIcon(dxSpreadSheetMenuGlyph(item.Glyph));
        action->setEnabled(item.Enabled);
        action->setData(item.Tag);
        FHandlers[action] = item.OnClick;
      }
    }
  }

  TdxSpreadSheetWidget& FOwner;
  std::unordered_map<TdxSpreadSheetTimer*, QTimer*> FTimers;  // the QTimers are children of the owner
  std::unordered_map<QAction*, std::function<void()>> FHandlers;
};

TdxSpreadSheetViewServices& TdxSpreadSheetWidget::Services() const { return *FServices; }

void TdxSpreadSheetWidget::AfterInput() {
  UpdateScrollBars();
  update();
}

TdxSpreadSheetWidget::TdxSpreadSheetWidget(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent)
    : QWidget(AParent),
      FServices(std::make_unique<TdxSpreadSheetWidgetServices>(*this)),
      FControl(std::make_unique<TdxSpreadSheetControl>(ASpreadSheet)),
      FHorizontalScrollBar(new QScrollBar(Qt::Horizontal, this)),
      FVerticalScrollBar(new QScrollBar(Qt::Vertical, this)),
      FInplaceEdit(new TdxSpreadSheetInplaceEdit(this)) {
  FControl->TableViewController().EditingController().SetEditor(FInplaceEdit);
  FControl->SetServices(FServices.get());
  // Copies and pastes go through the window system's clipboard from now on.
  TdxSpreadSheetTableViewClipboardHelper::SetClipboard(&platform::SystemClipboard());
  // Another program's copy ends the moving frame around our copied cells.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { Guarded([&] { FControl->ClipboardChanged(); }); });
  OnError = [this](const String& AMessage) {
    QMessageBox::warning(this, QApplication::applicationDisplayName(), QString::fromStdU16String(AMessage));
  };
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::WheelFocus);
  // Text composed by an input method opens the editor, which then takes the composition.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  FControl->SetLookAndFeelPainter(std::make_unique<TdxSpreadSheetStyleLookAndFeelPainter>(this));
  FControl->OnInvalidate = [this](const TRect& ARect) {
    update(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()));
  };
  FControl->OnLayoutChanged = [this] { PlaceScrollBars(); };
  for (QScrollBar* bar : {FHorizontalScrollBar, FVerticalScrollBar}) {
    const TScrollBarKind kind =
        bar == FVerticalScrollBar ? TScrollBarKind::sbVertical : TScrollBarKind::sbHorizontal;
    bar->setSingleStep(1);
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, kind](int AAction) { ScrollBarAction(kind, AAction); });
    connect(bar, &QScrollBar::valueChanged, this, [this, kind](int AValue) { ScrollBarMoved(kind, AValue); });
  }
  FLayoutToken = ASpreadSheet.OnLayoutChanged.Subscribe([this](TdxCustomSpreadSheet&) { ModelChanged(); });
  FDataToken = ASpreadSheet.OnDataChanged.Subscribe([this](TdxCustomSpreadSheet&) { ModelChanged(); });
  FActiveSheetToken =
      ASpreadSheet.OnActiveSheetChanged.Subscribe([this](TdxCustomSpreadSheet&) { ModelChanged(); });
  // The headers of a selection and its frame are states of the layout, made again with it.
  FSelectionToken = ASpreadSheet.OnSelectionChanged.Subscribe(
      [this](TdxCustomSpreadSheet&, TdxSpreadSheetTableView&) { FControl->LayoutChanged(); });
  resize(sizeHint());
  FControl->SetBounds({0, 0, width(), height()});
  PlaceScrollBars();
}

TdxSpreadSheetWidget::~TdxSpreadSheetWidget() {
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  book.OnLayoutChanged.Unsubscribe(FLayoutToken);
  book.OnDataChanged.Unsubscribe(FDataToken);
  book.OnActiveSheetChanged.Unsubscribe(FActiveSheetToken);
  book.OnSelectionChanged.Unsubscribe(FSelectionToken);
  FControl->OnInvalidate = nullptr;
  FControl->OnLayoutChanged = nullptr;
  FControl->TableViewController().EditingController().SetEditor(nullptr);
  QToolTip::hideText();
  // The control's painter reads this widget's palette: the control goes before the widget does.
  FControl.reset();
}

int32_t TdxSpreadSheetWidget::ZoomFactor() const {
  TdxSpreadSheetTableView* sheet = FControl->ActiveSheetAsTable();
  return sheet != nullptr ? sheet->Options().ZoomFactor() : 100;
}

void TdxSpreadSheetWidget::SetZoomFactor(int32_t AValue) {
  TdxSpreadSheetTableView* sheet = FControl->ActiveSheetAsTable();
  if (sheet == nullptr) return;
  sheet->Options().SetZoomFactor(AValue);
  FControl->LayoutChanged();
}

void TdxSpreadSheetWidget::SetActiveTab(int32_t AIndex) {
  TdxSpreadSheetPageControl& tabs = FControl->PageControl();
  if (AIndex < 0 || AIndex >= tabs.VisiblePageCount()) return;
  tabs.GetVisiblePage(AIndex)->SetActive(true);
  tabs.MakeVisible(tabs.GetVisiblePage(AIndex));
  FControl->LayoutChanged();
}

void TdxSpreadSheetWidget::ModelChanged() {
  FControl->LayoutChanged();
  UpdateScrollBars();
  // Another sheet shown while a formula is typed takes the editor out of sight, its own sheet
  // shown again brings it back over the cell.
  TdxSpreadSheetTableViewEditingController& editing = FControl->TableViewController().EditingController();
  if (editing.IsEditing()) {
    const TRect r = editing.EditorBounds();
    FInplaceEdit->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    editing.EditorTextChanged();  // the frames stand on the sheet shown
  }
}

void TdxSpreadSheetWidget::PlaceScrollBars() {
  const TRect client = FControl->ClientBounds();
  const int32_t bar = FControl->ScrollBarSize();
  const bool vertical = FControl->VerticalScrollBarVisible();
  const bool horizontal = FControl->HorizontalScrollBarVisible();
  FVerticalScrollBar->setVisible(vertical);
  // Beside the sheet: on its right, or on its left while it reads right to left.
  if (vertical)
    FVerticalScrollBar->setGeometry(FControl->VerticalScrollBarOnLeft() ? client.Left - bar : client.Right, 0,
                                    bar, client.Bottom);
  // The horizontal bar takes the row under the sheet right of the tabs; in a mirrored sheet left of
  // them, running from right to left as the columns do. Neither reaches under the vertical bar.
  const TRect tabs = FControl->PageControl().Bounds();
  const bool mirrored = FControl->UseRightToLeftAlignment();
  const bool tabsShown = FControl->PageControl().Visible();
  const int32_t left = mirrored || !tabsShown ? client.Left : std::min(tabs.Right, client.Right);
  const int32_t right = mirrored && tabsShown ? std::max(tabs.Left, client.Left) : client.Right;
  FHorizontalScrollBar->setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
  FHorizontalScrollBar->setVisible(horizontal && right > left);
  if (horizontal)
    FHorizontalScrollBar->setGeometry(left, client.Bottom, std::max(right - left, 0),
                                      std::max(height() - client.Bottom, 0));
}

void TdxSpreadSheetWidget::UpdateScrollBars() {
  TdxSpreadSheetTableViewInfo* layout = FControl->ActiveViewInfo();
  if (layout == nullptr) return;
  layout->Validate();
  FControl->UpdateScrollBars();
  FUpdatingScrollBars = true;
  auto apply = [](QScrollBar& ABar, const TdxSpreadSheetScrollBarParams& AParams) {
    ABar.setRange(AParams.Min, std::max(AParams.Min, AParams.Max - AParams.Page + 1));
    ABar.setPageStep(std::max(AParams.Page, 1));
    ABar.setValue(AParams.Position);
  };
  apply(*FHorizontalScrollBar, FControl->HorizontalScrollBar());
  apply(*FVerticalScrollBar, FControl->VerticalScrollBar());
  FUpdatingScrollBars = false;
}

void TdxSpreadSheetWidget::ScrollBarAction(TScrollBarKind AKind, int AAction) {
  TScrollCode code;
  switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd:
      code = TScrollCode::scLineDown;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      code = TScrollCode::scLineUp;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = TScrollCode::scPageDown;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = TScrollCode::scPageUp;
      break;
    default:
      return;  // dragging the thumb arrives as value changes
  }
  QScrollBar& bar = AKind == TScrollBarKind::sbVertical ? *FVerticalScrollBar : *FHorizontalScrollBar;
  int32_t position = bar.value();
  FControl->Scroll(AKind, code, position);
  UpdateScrollBars();
  // The slider applies its own step after this signal; the layout's position stands instead.
  FUpdatingScrollBars = true;
  bar.setSliderPosition(position);
  FUpdatingScrollBars = false;
}

void TdxSpreadSheetWidget::ScrollBarMoved(TScrollBarKind AKind, int AValue) {
  if (FUpdatingScrollBars) return;
  int32_t position = AValue;
  const int32_t current = AKind == TScrollBarKind::sbVertical ? FControl->VerticalScrollBar().Position
                                                              : FControl->HorizontalScrollBar().Position;
  if (position == current) return;
  FControl->Scroll(AKind, TScrollCode::scTrack, position);
  UpdateScrollBars();
}

void TdxSpreadSheetWidget::ScrollBy(TScrollBarKind AKind, int32_t ALines) {
  const TScrollCode code = ALines < 0 ? TScrollCode::scLineUp : TScrollCode::scLineDown;
  for (int32_t i = 0; i < std::abs(ALines); ++i) {
    int32_t position = 0;
    FControl->Scroll(AKind, code, position);
  }
  UpdateScrollBars();
}

void TdxSpreadSheetWidget::paintEvent(QPaintEvent* AEvent) {
  QPainter painter(this);
  painter.fillRect(AEvent->rect(), palette().color(QPalette::Window));
  {
    TdxGraphics graphics(painter);
    platform::QtCanvas canvas(graphics);
    // On a screen of more pixels than logical ones the sheet's borders and frames stay one of the
    // screen's pixels wide, as at a zoom of the screen's scale.
    canvas.UseDevicePixelsOfPaintDevice();
    // What the paint lays out asks for a repaint of itself; this paint covers it already.
    auto invalidate = std::move(FControl->OnInvalidate);
    FControl->OnInvalidate = nullptr;
    try {
      // Only what the event repaints is drawn: a keystroke in the editor asks for the few
      // cells the editor grew over or uncovered, not for the whole sheet.
      const QRect r = AEvent->rect();
      FControl->Paint(canvas, TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    } catch (...) {
      FControl->OnInvalidate = std::move(invalidate);
      throw;
    }
    FControl->OnInvalidate = std::move(invalidate);
  }
  PaintDropArrows(painter);
  // The layout may have changed the visible range: the bars follow it after the paint.
  UpdateScrollBars();
}

void TdxSpreadSheetWidget::PaintDropArrows(QPainter& APainter) {
  const TdxSpreadSheetPageControl& tabs = FControl->PageControl();
  const TdxSpreadSheetPageControlTabDragAndDropObject* drag = tabs.Controller().DragAndDropObject();
  if (drag == nullptr || !drag->DropArrowsVisible()) return;
  // A small arrow above the bar points down at the side of the tab where the sheet would go.
  const TPoint at = drag->DropArrowsPoint();
  const TColor color = tabs.DropArrowColor();
  const QPointF arrow[] = {QPointF(at.X + 0.5, at.Y - 0.5), QPointF(at.X - 4.5, at.Y - 5.5),
                           QPointF(at.X + 5.5, at.Y - 5.5)};
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, false);
  APainter.setPen(palette().color(QPalette::ButtonText));
  APainter.setBrush(QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                           static_cast<int>((color >> 16) & 0xFF)));
  APainter.drawPolygon(arrow, 3);
  APainter.restore();
}

void TdxSpreadSheetWidget::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  FControl->SetBounds({0, 0, width(), height()});
  PlaceScrollBars();
  UpdateScrollBars();
}

void TdxSpreadSheetWidget::mousePressEvent(QMouseEvent* AEvent) {
  const int32_t button = ToControlButton(AEvent->button());
  if (button < 0) return QWidget::mousePressEvent(AEvent);
  const TPoint p = ToPoint(AEvent->position());
  // A click on the sheet ends an open edit, keeping its text, unless it drags one of the
  // formula's references or picks a cell for it.
  TdxSpreadSheetTableViewEditingController& editing = FControl->TableViewController().EditingController();
  const bool keepsEdit = editing.IsEditing() && FControl->MouseDownKeepsEdit(p);
  if (editing.IsEditing() && !keepsEdit) {
    bool committed = false;
    Guarded([&] {
      editing.HideEdit(true);
      committed = true;
    });
    if (!committed) return;
  }
  FControl->MouseDown(button, ToShiftState(AEvent->modifiers(), AEvent->buttons()), p.X, p.Y);
  UpdateScrollBars();
  // The press took the focus from the editor: the typing goes on in the formula.
  if (keepsEdit && editing.IsEditing() && FInplaceEdit->isVisible())
    FInplaceEdit->setFocus(Qt::OtherFocusReason);
  AEvent->accept();
}

void TdxSpreadSheetWidget::mouseMoveEvent(QMouseEvent* AEvent) {
  const TPoint p = ToPoint(AEvent->position());
  const bool wasDragging = FControl->PageControl().Controller().DragAndDropObject() != nullptr;
  FControl->MouseMove(ToShiftState(AEvent->modifiers(), AEvent->buttons()), p.X, p.Y);
  // The drop arrows of a tab drag lie above the bar, outside what the bar repaints.
  if (wasDragging || FControl->PageControl().Controller().DragAndDropObject() != nullptr) update();
  UpdateCursor(p);
  AEvent->accept();
}

void TdxSpreadSheetWidget::mouseReleaseEvent(QMouseEvent* AEvent) {
  const int32_t button = ToControlButton(AEvent->button());
  if (button < 0) return QWidget::mouseReleaseEvent(AEvent);
  const TPoint p = ToPoint(AEvent->position());
  if (FControl->PageControl().Controller().DragAndDropObject() != nullptr) update();  // the drop arrows go
  // Following a hyperlink may fail (the desktop could not open it): the error is shown.
  Guarded([&] { FControl->MouseUp(button, ToShiftState(AEvent->modifiers(), AEvent->buttons()), p.X, p.Y); });
  UpdateCursor(p);
  AfterInput();
  AEvent->accept();
}

void TdxSpreadSheetWidget::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(AEvent);
  const TPoint p = ToPoint(AEvent->position());
  TdxSpreadSheetTableViewEditingController& editing = FControl->TableViewController().EditingController();
  const bool wasEditing = editing.IsEditing();
  Guarded([&] { FControl->DblClick(p.X, p.Y); });
  // The caret goes to the character under the pointer.
  if (!wasEditing && editing.IsEditing())
    FInplaceEdit->setTextCursor(FInplaceEdit->cursorForPosition(
        FInplaceEdit->viewport()->mapFrom(this, AEvent->position().toPoint())));
  AfterInput();
  AEvent->accept();
}

void TdxSpreadSheetWidget::contextMenuEvent(QContextMenuEvent* AEvent) {
  // The menu key opens the sheet's menu at the focused cell's corner of the window.
  QPoint p = AEvent->pos();
  if (AEvent->reason() == QContextMenuEvent::Keyboard) p = QPoint(width() / 2, height() / 2);
  bool shown = false;
  Guarded([&] { shown = FControl->ContextPopup({p.x(), p.y()}); });
  AfterInput();
  if (shown) AEvent->accept();
}

void TdxSpreadSheetWidget::leaveEvent(QEvent* AEvent) {
  FControl->TableViewController().CellHintController().Hide();
  QWidget::leaveEvent(AEvent);
}

void TdxSpreadSheetWidget::keyReleaseEvent(QKeyEvent* AEvent) {
  const uint16_t key = ToVirtualKey(AEvent->key(), AEvent->modifiers());
  if (key != 0) FControl->TableViewController().KeyUp(key, ToShiftState(AEvent->modifiers(), Qt::NoButton));
  QWidget::keyReleaseEvent(AEvent);
}

void TdxSpreadSheetWidget::wheelEvent(QWheelEvent* AEvent) {
  const QPoint delta = AEvent->angleDelta();
  const bool ctrl = (AEvent->modifiers() & Qt::ControlModifier) != 0;
  const bool shift = (AEvent->modifiers() & Qt::ShiftModifier) != 0;
  const int32_t amount = delta.y() != 0 ? delta.y() : delta.x();
  // Turning the wheel up scrolls up (and zooms in): a positive angle is a step back.
  const int64_t total = int64_t{FWheelRemainder} + amount;
  const int32_t notches = static_cast<int32_t>(total / kWheelNotch);
  FWheelRemainder = static_cast<int32_t>(total % kWheelNotch);
  AEvent->accept();
  if (notches == 0) return;
  TdxSpreadSheetTableViewEditingController& editing = FControl->TableViewController().EditingController();
  if (ctrl) {
    // The zoom never changes under an open editor: the edit ends first.
    bool closed = true;
    if (editing.IsEditing()) {
      closed = false;
      Guarded([&] {
        editing.HideEdit(true);
        closed = true;
      });
    }
    if (closed) SetZoomFactor(ZoomFactor() + notches * kWheelZoomStep);
    return;
  }
  const bool horizontal = shift || delta.y() == 0;
  if (horizontal)
    ScrollBy(TScrollBarKind::sbHorizontal, -notches * kWheelLines);
  else {
    // Rows move by half the wheel's units in pixels: 60 px of rows a notch.
    FControl->TableViewController().MouseWheel(notches * kWheelNotch);
    UpdateScrollBars();
  }
  if (editing.IsEditing()) {
    const TRect r = editing.EditorBounds();
    FInplaceEdit->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    editing.EditorTextChanged();  // the frames stand on the sheet shown
  }
}

void TdxSpreadSheetWidget::keyPressEvent(QKeyEvent* AEvent) {
  // Esc ends a drag under way without its effect.
  if (AEvent->key() == Qt::Key_Escape && FControl->TableViewController().DragAndDropObject() != nullptr) {
    FControl->TableViewController().CancelDragAndDrop();
    AEvent->accept();
    return;
  }
  if (AEvent->key() == Qt::Key_Escape &&
      (FControl->PageControl().Controller().DragAndDropObject() != nullptr ||
       FControl->PageControl().Controller().SplitterDragging())) {
    FControl->PageControl().Controller().CancelDragAndDrop();
    update();  // the drop arrows go
    AfterInput();
    AEvent->accept();
    return;
  }
  uint16_t key = ToVirtualKey(AEvent->key(), AEvent->modifiers());
  const bool known = key != 0;
  if (known)
    Guarded([&] {
      FControl->TableViewController().KeyDown(key, ToShiftState(AEvent->modifiers(), Qt::NoButton));
    });
  if (known && key == 0) {
    UpdateScrollBars();
    AEvent->accept();
    return;
  }
  const QString text = AEvent->text();
  if (text.size() == 1 && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      text[0].unicode() > 32) {
    Guarded([&] { FControl->TableViewController().KeyPress(static_cast<char16_t>(text[0].unicode())); });
    AEvent->accept();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

void TdxSpreadSheetWidget::inputMethodEvent(QInputMethodEvent* AEvent) {
  if (AEvent->preeditString().isEmpty() && AEvent->commitString().isEmpty())
    return QWidget::inputMethodEvent(AEvent);
  bool open = false;
  Guarded([&] { open = FControl->TableViewController().IMEStartComposition(); });
  if (open && FInplaceEdit->isVisible()) QApplication::sendEvent(FInplaceEdit, AEvent);
  AfterInput();
  AEvent->accept();
}

bool TdxSpreadSheetWidget::EditorKeyPress(QKeyEvent* AEvent) {
  const uint16_t key = ToVirtualKey(AEvent->key(), AEvent->modifiers());
  if (key == 0) return false;
  bool used = false;
  Guarded([&] {
    used = FControl->TableViewController().EditingController().EditorKeyDown(
        key, ToShiftState(AEvent->modifiers(), Qt::NoButton));
  });
  // A failed commit has closed the editor as well: the key is spent either way then.
  return used || !FControl->TableViewController().EditingController().IsEditing();
}

void TdxSpreadSheetWidget::EditorFocusLost(bool ASameControl) {
  Guarded([&] { FControl->TableViewController().EditingController().EditorFocusLost(ASameControl); });
  // The end of the edit waits on the UI thread's queue until the focus change has settled.
  QTimer::singleShot(0, this, [this] {
    try {
      Guarded([] { platform::UiThreadQueue::Default().Drain(); });
    } catch (const std::exception& AError) {
      // Work of another part on the queue failed: shown, never thrown through the event loop.
      if (OnError) OnError(platform::FromUtf8(AError.what()));
    }
    AfterInput();
  });
}

bool TdxSpreadSheetWidget::focusNextPrevChild(bool) {
  // Tab and Shift+Tab move inside the sheet's selection, not to the next widget.
  return false;
}

void TdxSpreadSheetWidget::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::StyleChange || AEvent->type() == QEvent::PaletteChange ||
      AEvent->type() == QEvent::FontChange) {
    FControl->LayoutChanged();
    PlaceScrollBars();
  }
}

void TdxSpreadSheetWidget::UpdateCursor(const TPoint& APoint) {
  // A splitter drag keeps its cursor wherever the pointer goes.
  if (FControl->PageControl().Controller().SplitterDragging()) return;
  setCursor(dxSpreadSheetQtCursor(FControl->GetCursor(APoint)));
}

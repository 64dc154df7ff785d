/*
 * Shows a printing report one page at a time on a grey desk, with a tool bar for paging, zooming
 * and printing, either as a widget or inside a dialog. Tool bar, keys and wheel end up in
 * SetCurrentPage, SetZoomPercent or SetZoomMode, and these go through ApplyZoom, which settles the
 * zoom, drops the view's page image and brings the controls in line. The image is made again only
 * when it is next painted or asked for. A null or empty report counts as zero pages, and the
 * report is read only after that count has been checked.
 */
#include "platform/printing/qt/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/printing/qt/PreviewTexts.h"
#include "platform/printing/qt/ReportPrinter.h"

namespace {

constexpr int kDesk = 16;   // the grey margin around the page
constexpr int kShadow = 4;  // the page's shadow, down and to the right
// Must stay in ascending order: ZoomIn takes the first step above the current zoom and ZoomOut
// walks the same list backwards. The values also become the zoom box's item data, where they have
// to be positive to be told from the fitted modes.
constexpr int32_t kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500};

QString Text(const platform::ResourceString& AText) {
  const String text = platform::GetResourceString(AText);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Combo items, tips and the window title would show the shortcut marker as a plain character, so
// it is taken out; texts for buttons with a shortcut letter go through Text instead.
QString PlainText(const platform::ResourceString& AText) { return Text(AText).remove(QLatin1Char('&')); }

}  // namespace

// The desk the page lies on: the page drawn at the preview's zoom, made once per page and zoom.
class TdxReportPreviewWidget::TPageView : public QWidget {
 public:
  // The opaque flag tells Qt not to clear the widget first, so paintEvent has to cover the whole
  // rectangle itself or stale pixels would stay.
  explicit TPageView(TdxReportPreviewWidget& AOwner) : QWidget(nullptr), FOwner(AOwner) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // To be called after the owner's page, source or zoom has changed, since the new size is worked
  // out from them. The old image is only dropped here; a run of changes before the next paint
  // costs one drawing.
  void Invalidate() {
    FImage = QImage();
    UpdateSize();
    update();
  }
  void UpdateSize() {
    const QSize page = PageSize();
    // The desk goes on both sides, the shadow on one: a page of 816 by 1056 pixels gives a view of
    // 852 by 1092.
    setFixedSize(page.width() + 2 * kDesk + kShadow, page.height() + 2 * kDesk + kShadow);
  }
  QSize PageSize() const {
    if (FOwner.PageCount() == 0) return {0, 0};
    const TdxReportPreviewSource& source = FOwner.Source();
    const TSize size =
        ReportPageImageSize(*source.Report, FOwner.CurrentPage(), source.ReportDpi, PixelsPerInch());
    return {size.cx, size.cy};
  }
  QRect PageRect() const { return {QPoint(kDesk, kDesk), PageSize()}; }
  // Makes the image on first use and keeps it until Invalidate. The text cache belongs to the
  // owner and is shared by the pages of one report. With no pages the result is a null image.
  const QImage& Image() {
    if (FImage.isNull() && FOwner.PageCount() > 0) {
      const TdxReportPreviewSource& source = FOwner.Source();
      FImage = ReportPageImage(*source.Report, FOwner.CurrentPage(), source.ReportDpi, PixelsPerInch(),
                               FOwner.FTextCache.get());
    }
    return FImage;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (FOwner.PageCount() == 0) {
      painter.setPen(palette().color(QPalette::BrightText));
      painter.drawText(rect(), Qt::AlignCenter, Text(sdxPreviewNoPages));
      return;
    }
    const QRect page = PageRect();
    // Drawn before the page, which then covers it except for a strip of kShadow pixels at the
    // right and the bottom.
    painter.fillRect(page.translated(kShadow, kShadow), palette().color(QPalette::Shadow));
    painter.drawImage(page.topLeft(), Image());
  }

 private:
  // 96 pixels to the inch count as 100 percent, so 150 percent gives 144. PageSizeAt100 relies on
  // the same 96.
  double PixelsPerInch() const { return 96.0 * FOwner.ZoomPercent() / 100.0; }

  TdxReportPreviewWidget& FOwner;
  QImage FImage;
};

TdxReportPreviewWidget::TdxReportPreviewWidget(QWidget* AParent)
    : QWidget(AParent), FTextCache(std::make_unique<TdxReportTextCache>()) {
  RegisterPreviewTexts();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = new QToolBar(this);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(FToolBar);
  QStyle* style = this->style();
  FPrint = FToolBar->addAction(Text(sdxPreviewPrint));
  FPrint->setShortcut(QKeySequence::Print);
  FToolBar->addSeparator();
  FFirst =
      FToolBar->addAction(style->standardIcon(QStyle::SP_MediaSkipBackward), PlainText(sdxPreviewFirstPage));
  FPrevious = FToolBar->addAction(style->standardIcon(QStyle::SP_MediaSeekBackward),
                                  PlainText(sdxPreviewPreviousPage));
  FPageBox = new QSpinBox(FToolBar);
  // Without this, typing "12" would go to page 1 on the way to page 12.
  FPageBox->setKeyboardTracking(false);
  FToolBar->addWidget(FPageBox);
  FPageCount = new QLabel(FToolBar);
  FPageCount->setContentsMargins(4, 0, 4, 0);
  FToolBar->addWidget(FPageCount);
  FNext =
      FToolBar->addAction(style->standardIcon(QStyle::SP_MediaSeekForward), PlainText(sdxPreviewNextPage));
  FLast =
      FToolBar->addAction(style->standardIcon(QStyle::SP_MediaSkipForward), PlainText(sdxPreviewLastPage));
  // The page buttons show their pictures alone, their names as tips.
  for (QAction* action : {FFirst, FPrevious, FNext, FLast}) {
    action->setToolTip(action->text());
    if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action)))
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  FToolBar->addSeparator();
  FZoomOut = FToolBar->addAction(PlainText(sdxPreviewZoomOut));
  FZoomBox = new QComboBox(FToolBar);
  FZoomBox->setEditable(true);
  FZoomBox->setInsertPolicy(QComboBox::NoInsert);
  for (int32_t step : kZoomSteps) FZoomBox->addItem(QStringLiteral("%1%").arg(step), step);
  // The fitted modes are stored as negative numbers beside the positive percentages, and the
  // activated handler and UpdateControls tell them apart by that sign. The enumerators of these
  // modes must therefore be greater than zero.
  FZoomBox->addItem(PlainText(sdxPreviewWholePage), -static_cast<int>(TZoomMode::WholePage));
  FZoomBox->addItem(PlainText(sdxPreviewPageWidth), -static_cast<int>(TZoomMode::PageWidth));
  FToolBar->addWidget(FZoomBox);
  FZoomIn = FToolBar->addAction(PlainText(sdxPreviewZoomIn));

  FScroll = new QScrollArea(this);
  FScroll->setAlignment(Qt::AlignCenter);
  FScroll->setBackgroundRole(QPalette::Dark);
  FScroll->setFrameShape(QFrame::NoFrame);
  FView = new TPageView(*this);
  FScroll->setWidget(FView);
  FScroll->viewport()->installEventFilter(this);
  layout->addWidget(FScroll, 1);
  setFocusProxy(FScroll);

  connect(FPrint, &QAction::triggered, this, [this] {
    if (OnPrint && PageCount() > 0) OnPrint();
  });
  connect(FFirst, &QAction::triggered, this, [this] { FirstPage(); });
  connect(FPrevious, &QAction::triggered, this, [this] { PreviousPage(); });
  connect(FNext, &QAction::triggered, this, [this] { NextPage(); });
  connect(FLast, &QAction::triggered, this, [this] { LastPage(); });
  connect(FZoomIn, &QAction::triggered, this, [this] { ZoomIn(); });
  connect(FZoomOut, &QAction::triggered, this, [this] { ZoomOut(); });
  // The box counts pages from 1, the widget from 0. FUpdating keeps out the changes UpdateControls
  // makes itself, which would otherwise come back as page changes.
  connect(FPageBox, &QSpinBox::valueChanged, this, [this](int AValue) {
    if (!FUpdating) SetCurrentPage(AValue - 1);
  });
  // activated comes from the user's choice alone, not from setCurrentIndex, so this handler needs
  // no FUpdating check.
  connect(FZoomBox, &QComboBox::activated, this, [this](int AIndex) {
    const int value = FZoomBox->itemData(AIndex).toInt();
    if (value < 0)
      SetZoomMode(static_cast<TZoomMode>(-value));
    else
      SetZoomPercent(value);
  });
  connect(FZoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // A typed percentage, with or without its sign; anything else puts the current zoom back.
    QString typed = FZoomBox->currentText().trimmed();
    if (typed.endsWith(QLatin1Char('%'))) typed.chop(1);
    bool ok = false;
    // The second trim lets "150 %" through as 150. Zero, negative numbers and fractions such as
    // "12.5" count as unreadable, while a number out of range is accepted and clamped by
    // SetZoomPercent.
    const int value = typed.trimmed().toInt(&ok);
    if (ok && value > 0)
      SetZoomPercent(value);
    else
      UpdateControls();
  });
  UpdateControls();
}

// The children outlive this part of the widget by a moment: the viewport still reports its last
// resize, the zoom box the end of its editing as it loses the focus.
TdxReportPreviewWidget::~TdxReportPreviewWidget() {
  FScroll->viewport()->removeEventFilter(this);
  // Having this as the connection's context is not enough: QObject's destructor cuts such
  // connections only after QWidget's has deleted the children.
  disconnect(FZoomBox->lineEdit(), nullptr, this, nullptr);
}

QWidget& TdxReportPreviewWidget::PageView() const { return *FView; }

QRect TdxReportPreviewWidget::PageRect() const { return FView->PageRect(); }

// May draw the page if it has not been painted yet, and leaves the image in the view for the next
// paint.
QImage TdxReportPreviewWidget::PageImage() const { return FView->Image(); }

int32_t TdxReportPreviewWidget::PageCount() const {
  return FSource.Report != nullptr ? static_cast<int32_t>(FSource.Report->Pages().size()) : 0;
}

// The page index is kept where the new report has it: index 7 becomes 2 in a report of three
// pages. FSource has to be set before the clamp, as PageCount reads it.
void TdxReportPreviewWidget::SetSource(TdxReportPreviewSource ASource) {
  FSource = std::move(ASource);
  // Texts shaped for another report may name fonts this one never uses: start afresh.
  FTextCache = std::make_unique<TdxReportTextCache>();
  FCurrentPage = std::clamp(FCurrentPage, 0, std::max(0, PageCount() - 1));
  ApplyZoom();
}

void TdxReportPreviewWidget::SetCurrentPage(int32_t AIndex) {
  // The inner max keeps the upper bound at 0 for an empty report; std::clamp with an upper bound
  // of -1 would be undefined.
  const int32_t page = std::clamp(AIndex, 0, std::max(0, PageCount() - 1));
  if (page == FCurrentPage) {
    // The page box may hold a number that was clamped away, so it is put right even though the
    // page stays.
    UpdateControls();
    return;
  }
  FCurrentPage = page;
  // Pages of one report may differ in size and orientation: a fitted zoom is fitted again.
  ApplyZoom();
  FScroll->verticalScrollBar()->setValue(0);
}

void TdxReportPreviewWidget::SetZoomPercent(int32_t APercent) {
  FZoomMode = TZoomMode::Percent;
  FZoom = std::clamp(APercent, MinZoom, MaxZoom);
  ApplyZoom();
}

void TdxReportPreviewWidget::SetZoomMode(TZoomMode AMode) {
  FZoomMode = AMode;
  ApplyZoom();
}

// Goes to the next listed step, also from a zoom between two of them: 110 becomes 125. As it ends
// in SetZoomPercent, it leaves a fitted mode, and so does ZoomOut.
void TdxReportPreviewWidget::ZoomIn() {
  for (int32_t step : kZoomSteps)
    if (step > FZoom) return SetZoomPercent(step);
  SetZoomPercent(MaxZoom);
}

void TdxReportPreviewWidget::ZoomOut() {
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < FZoom) return SetZoomPercent(*it);
  SetZoomPercent(MinZoom);
}

// Needs a report and a valid index, which FittedZoom checks first. The sizes are at least 1
// because FittedZoom divides by them.
QSize TdxReportPreviewWidget::PageSizeAt100(int32_t AIndex) const {
  const TSize size = ReportPageImageSize(*FSource.Report, AIndex, FSource.ReportDpi, 96.0);
  return {std::max(1, size.cx), std::max(1, size.cy)};
}

// Take a page of 800 by 1000 at 100 percent in a viewport of 836 by 636. The room is 800 by 600,
// so wide is 100 and tall is 60, and the whole page fits at 60. Fitted to its width the page would
// be too tall, so a scroll bar 16 wide is taken off and the result is 98. Rounding down keeps the
// page from outgrowing the room by a fraction.
int32_t TdxReportPreviewWidget::FittedZoom() const {
  if (PageCount() == 0) return FZoom;
  const QSize page = PageSizeAt100(FCurrentPage);
  const QSize room = FScroll->viewport()->size() - QSize(2 * kDesk + kShadow, 2 * kDesk + kShadow);
  const double wide = 100.0 * std::max(1, room.width()) / page.width();
  const double tall = 100.0 * std::max(1, room.height()) / page.height();
  // Fitted to its width, a page taller than the window gets a vertical scroll bar: its room.
  const double width =
      100.0 * std::max(1, room.width() - FScroll->verticalScrollBar()->sizeHint().width()) / page.width();
  const double zoom = FZoomMode == TZoomMode::WholePage ? std::min(wide, tall) : (tall < wide ? width : wide);
  return std::clamp(static_cast<int32_t>(std::floor(zoom)), MinZoom, MaxZoom);
}

void TdxReportPreviewWidget::ApplyZoom() {
  // The zoom must be settled before Invalidate, which sizes the view by it.
  if (FZoomMode != TZoomMode::Percent) FZoom = FittedZoom();
  FView->Invalidate();
  UpdateControls();
}

void TdxReportPreviewWidget::UpdateControls() {
  FUpdating = true;
  const int32_t count = PageCount();
  // The range comes before the value, or the box would clamp the new page number to the old
  // report's range. An empty report shows 0.
  FPageBox->setRange(count > 0 ? 1 : 0, std::max(count, 0));
  FPageBox->setValue(count > 0 ? FCurrentPage + 1 : 0);
  FPageBox->setEnabled(count > 1);
  FPageCount->setText(
      QString::fromStdU16String(platform::Format(platform::GetResourceString(sdxPreviewPageOf), {count})));
  FFirst->setEnabled(FCurrentPage > 0);
  FPrevious->setEnabled(FCurrentPage > 0);
  FNext->setEnabled(FCurrentPage + 1 < count);
  FLast->setEnabled(FCurrentPage + 1 < count);
  FZoomIn->setEnabled(FZoom < MaxZoom);
  FZoomOut->setEnabled(FZoom > MinZoom);
  FPrint->setEnabled(count > 0);
  const int fitted = FZoomBox->findData(-static_cast<int>(FZoomMode));
  if (FZoomMode != TZoomMode::Percent && fitted >= 0) {
    FZoomBox->setCurrentIndex(fitted);
  } else {
    // Clearing the index also empties the edit field, so the percentage is written after it. This
    // way a zoom that is not in the list, such as 110%, can be shown.
    FZoomBox->setCurrentIndex(-1);
    FZoomBox->setEditText(QStringLiteral("%1%").arg(FZoom));
  }
  FUpdating = false;
}

void TdxReportPreviewWidget::keyPressEvent(QKeyEvent* AEvent) {
  const bool control = AEvent->modifiers().testFlag(Qt::ControlModifier);
  switch (AEvent->key()) {
    case Qt::Key_PageDown:
      NextPage();
      return;
    case Qt::Key_PageUp:
      PreviousPage();
      return;
    case Qt::Key_Home:
      if (control) return FirstPage();
      break;
    case Qt::Key_End:
      if (control) return LastPage();
      break;
    case Qt::Key_Plus:
    // The equal sign shares its key with plus on many keyboards, so zooming in works there without
    // Shift.
    case Qt::Key_Equal:
      if (control) return ZoomIn();
      break;
    case Qt::Key_Minus:
      if (control) return ZoomOut();
      break;
    default:
      break;
  }
  // Home, End, plus and minus without Ctrl come here too, and the base class leaves them to the
  // parent.
  QWidget::keyPressEvent(AEvent);
}

bool TdxReportPreviewWidget::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FScroll->viewport()) {
    if (AEvent->type() == QEvent::Resize) {
      // A fitted zoom follows the room the page has (a scroll bar coming or going changes it
      // again, to the same zoom).
      if (FZoomMode != TZoomMode::Percent && FittedZoom() != FZoom) ApplyZoom();
    } else if (AEvent->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(AEvent);
      // With Ctrl held the wheel zooms one step per event, however large its delta, and the event
      // is consumed so that the page does not scroll as well.
      if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
        if (wheel->angleDelta().y() > 0) ZoomIn();
        if (wheel->angleDelta().y() < 0) ZoomOut();
        return true;
      }
    } else if (AEvent->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(AEvent);
      // These conditions have to match the cases of keyPressEvent: a key let through here is
      // reported as handled whatever that method does with it.
      if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp ||
          (key->modifiers().testFlag(Qt::ControlModifier) &&
           (key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Plus ||
            key->key() == Qt::Key_Equal || key->key() == Qt::Key_Minus))) {
        keyPressEvent(key);
        return true;
      }
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

TdxReportPreviewDialog::TdxReportPreviewDialog(QWidget* AParent) : QDialog(AParent) {
  RegisterPreviewTexts();
  setWindowTitle(PlainText(sdxPreviewCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPreview = new TdxReportPreviewWidget(this);
  layout->addWidget(FPreview);
  FPreview->ToolBar().addSeparator();
  QAction* close = FPreview->ToolBar().addAction(Text(sdxPreviewClose));
  connect(close, &QAction::triggered, this, &QDialog::reject);
  // Room for a page where the screen has it.
  const QScreen* screen = AParent != nullptr ? AParent->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // At most 900 by 1000; with no screen to ask, the fallback rectangle gives 900 by 768.
  resize(std::min(900, available.width()), std::min(1000, available.height()));
  FPreview->setFocus();
}

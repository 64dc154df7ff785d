#include "apps/wordprocessor/VellumoProgress.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

#include "apps/common/AppFolders.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "richedit/control/qt/RichEditControl.h"

namespace {

// What may not run while an operation of the engine is in the middle of changing the document:
// the user's input (which stays queued), a close, and the timers (each fires again at its next
// interval, so none is lost). The rest (the window system's showing and painting of the windows,
// queued calls) goes through; the program's queued work waits in its held queue.
bool WaitsForTheOperation(QEvent::Type AType) {
  switch (AType) {
    case QEvent::Timer:
    case QEvent::Close:
    case QEvent::Quit:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

}  // namespace

TVellumoProgressIndicator::TVellumoProgressIndicator(TdxRibbonStatusBar& AStatusBar,
                                                     TdxRichEditControl& AEditor)
    : FEditor(&AEditor) {
  FPanel = new QWidget(&AStatusBar);
  auto* layout = new QHBoxLayout(FPanel);
  layout->setContentsMargins(6, 0, 6, 0);
  FCaption = new QLabel(FPanel);
  FBar = new QProgressBar(FPanel);
  FBar->setFixedWidth(160);
  layout->addWidget(FCaption);
  layout->addWidget(FBar);
  AStatusBar.AddToolbarPanel(*FPanel, false);
  FPanel->hide();
}

TVellumoProgressIndicator::~TVellumoProgressIndicator() = default;

void TVellumoProgressIndicator::Begin(const String& ADisplayName, int32_t AMinProgress,
                                      int32_t ACurrentProgress, int32_t AMaxProgress) {
  FPaintedSteps = 0;
  KeepPainted([&] {
    FCaption->setText(dxToQString(ADisplayName));
    FBar->setRange(AMinProgress, std::max(AMinProgress, AMaxProgress));
    FBar->setValue(ACurrentProgress);
    FPanel->show();
  });
}

void TVellumoProgressIndicator::SetProgress(int32_t ACurrentProgress) {
  if (FPanel->isHidden()) return;
  KeepPainted([&] { FBar->setValue(ACurrentProgress); });
}

void TVellumoProgressIndicator::End() {
  FPanel->hide();
  FCaption->clear();
  for (const QPointer<QWidget>& widget : FOwedPaints)
    if (!widget.isNull()) widget->update();
  FOwedPaints.clear();
}

bool TVellumoProgressIndicator::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (!FPainting) return false;
  if (WaitsForTheOperation(AEvent->type())) return true;
  // The editor's document is in the middle of its change: the editor is not drawn from it, only
  // its background shows (as an editor in an update draws itself).
  if (AEvent->type() == QEvent::Paint && FEditor && !FEditor->IsUpdateLocked())
    if (auto* widget = qobject_cast<QWidget*>(AWatched);
        widget != nullptr && (widget == FEditor.data() || FEditor->isAncestorOf(widget))) {
      QPainter painter(widget);
      painter.fillRect(static_cast<QPaintEvent*>(AEvent)->rect(), FEditor->palette().color(QPalette::Shadow));
      // Drawn from its document once the operation is over.
      if (std::find(FOwedPaints.begin(), FOwedPaints.end(), widget) == FOwedPaints.end())
        FOwedPaints.emplace_back(widget);
      return true;
    }
  return false;
}

void TVellumoProgressIndicator::KeepPainted(const std::function<void()>& AChange) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || FPainting) return AChange();
  FPainting = true;
  platform::UiThreadQueue& queue = platform::UiThreadQueue::Default();
  queue.Hold();
  application->installEventFilter(this);
  // The change is made under the filter too: a bar that repaints itself at once paints whatever
  // else of the window is waiting to be painted.
  platform::TryFinally(
      [&] {
        AChange();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      },
      [&] {
        application->removeEventFilter(this);
        queue.Release();
        FPainting = false;
      });
  ++FPaintedSteps;
}

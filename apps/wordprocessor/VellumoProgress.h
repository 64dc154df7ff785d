#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "richedit/model/document/ProgressIndication.h"

class QLabel;
class QProgressBar;
class QWidget;
class TdxRibbonStatusBar;
class TdxRichEditControl;

// The window's display of a long operation of the engine (a load that goes on for more than about
// a second; the engine decides, through TdxProgressIndication): the operation's name and a bar in
// the status bar. While the operation runs on the window's thread the window is kept painted at
// each step the bar moves: the window system's showing, sizing and painting of the windows are
// let through, nothing else (no key or click, no timer, no queued work of the program), so that
// nothing acts on the document being loaded; the editor, whose document is in the middle of
// changing, shows what it showed until then.
class TVellumoProgressIndicator : public QObject, public IdxProgressIndicationService {
 public:
  TVellumoProgressIndicator(TdxRibbonStatusBar& AStatusBar, TdxRichEditControl& AEditor);
  ~TVellumoProgressIndicator() override;

  void Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
             int32_t AMaxProgress) override;
  void SetProgress(int32_t ACurrentProgress) override;
  void End() override;

  QWidget& Panel() const { return *FPanel; }
  QLabel& Caption() const { return *FCaption; }
  QProgressBar& Bar() const { return *FBar; }
  // The steps the window was painted at since the operation began.
  int32_t PaintedSteps() const { return FPaintedSteps; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // Makes AChange to the display, then lets the window paint.
  void KeepPainted(const std::function<void()>& AChange);

  QPointer<TdxRichEditControl> FEditor;
  QWidget* FPanel = nullptr;  // in the status bar
  QLabel* FCaption = nullptr;
  QProgressBar* FBar = nullptr;
  std::vector<QPointer<QWidget>> FOwedPaints;  // the editor's, not drawn while the operation ran
  bool FPainting = false;
  int32_t FPaintedSteps = 0;
};

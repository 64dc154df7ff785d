#pragma once

// Check as you type and auto-correct on one of the toolkit's editors: the binding feeds the
// editor's changes, keys and paints to the check-as-you-type mode and the auto-correct manager,
// draws the underlines over the editor's own painting and shows the context menu of an
// underlined word.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "platform/core/UiThreadQueue.h"
#include "platform/system/XkbKeyboard.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/CheckAsYouType.h"
#include "richedit/spelling/qt/SpellCheckerEditAdapters.h"

class QKeyEvent;
class QMenu;
class QPainter;
class TdxCustomSpellChecker;

// Caps Lock: on X11 the keyboard's lock through XKB; elsewhere (and when the display does not
// answer) as the typed letters show it: a capital typed without Shift, or a small letter typed
// with it, means Caps Lock is on.
class TdxSpellCheckerTypedCapsLockState : public IdxSpellCheckerCapsLockState {
 public:
  void Observe(const QKeyEvent& AEvent);
  // On X11 the keyboard's own lock, through XKB; elsewhere what the typed letters tell.
  bool IsCapsLockToggled() const override;
  // On X11 the keyboard's lock is switched; elsewhere only what is believed of it.
  void ToggleCapsLock() override;
  void SetCapsLockOn(bool AValue) { FCapsLockOn = AValue; }

 private:
  // The X11 keyboard when the toolkit runs on X11 and the display answers; none otherwise.
  static platform::XkbKeyboard* Keyboard();
  std::atomic<bool> FCapsLockOn{false};
};

class TdxQtSpellCheckerPainter : public TdxSpellCheckerPainter {
 public:
  TdxQtSpellCheckerPainter(QPainter& APainter, uint32_t ALineColor)
      : TdxSpellCheckerPainter(ALineColor), FPainter(APainter) {}

 protected:
  void FillRect(const TRect& ARect) override;
  void Polyline(const std::vector<TPoint>& APoints, const TRect& AClip) override;

 private:
  QPainter& FPainter;
};

class TdxSpellCheckerEditBinding : public QObject {
 public:
  struct TSettings {
    // none: no check as you type
    const TdxSpellCheckerCustomCheckAsYouTypeOptions* CheckAsYouType = nullptr;
    // none: no auto-correct
    TdxSpellCheckerAutoCorrectOptions* AutoCorrect = nullptr;
    const std::atomic<int32_t>* ManualCheckCount = nullptr;
    platform::UiThreadQueue* Queue = &platform::UiThreadQueue::Default();
    std::shared_ptr<TdxSpellCheckerTypedCapsLockState> CapsLock;
    IdxSpellCheckerDialogs* Dialogs = nullptr;
    TdxSpellCheckerCheckAsYouTypeMode::TClock Clock;
  };

  // AEdit is a QLineEdit, QPlainTextEdit or QTextEdit; for any other widget the binding does
  // nothing (Active() is false).
  TdxSpellCheckerEditBinding(TdxCustomSpellChecker& ASpellChecker, QWidget* AEdit, TSettings ASettings);
  ~TdxSpellCheckerEditBinding() override;

  bool Active() const { return FAdapter != nullptr; }
  TdxSpellCheckerCheckAsYouTypeMode* Mode() const { return FMode.get(); }
  TdxSpellCheckerAutoCorrectManager* AutoCorrectManager() const { return FAutoCorrect.get(); }
  TdxSpellCheckerCxTextEditAdapter* Adapter() const { return FAdapter.get(); }
  // The menu for the word under APoint (in the paint target's coordinates; (-1, -1): the word at
  // the caret), or none; the caller shows and frees it.
  QMenu* CreatePopupMenu(const TPoint& APoint);

  std::function<void()> OnShowSpellingDialog;
  std::function<void()> OnShowAutoCorrectOptions;

  // An edit for addresses (a web or e-mail address, a file's path) says so by its input-method
  // hints (URL or e-mail characters only, no automatic capitals): what is typed there is never
  // auto-corrected, as "https://" would become "Https://". Read at every key, so that a hint set
  // after the binding was made holds too.
  static bool TakesAddresses(const QWidget& AEdit);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Paint();

  TdxCustomSpellChecker& FSpellChecker;
  QPointer<QWidget> FEdit;
  TSettings FSettings;
  std::shared_ptr<TdxSpellCheckerCxTextEditAdapter> FAdapter;
  std::unique_ptr<TdxSpellCheckerCheckAsYouTypeMode> FMode;
  std::unique_ptr<TdxSpellCheckerAutoCorrectManager> FAutoCorrect;
  QTimer FDelayTimer;
  bool FInPaint = false;
};

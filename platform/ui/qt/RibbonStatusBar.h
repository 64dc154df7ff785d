#pragma once

#include <QLabel>
#include <QStatusBar>

// The keyboard's lock keys and the insert mode as the status bar shows them: "CAPS", "NUM" and
// "SCRL" while active, "OVR" in overwrite mode and "INS" otherwise. The toolkit does not report
// the lock states, so the panel starts with them off and follows each press it sees.
class TdxStatusBarKeyboardStatePanel : public QWidget {
 public:
  explicit TdxStatusBarKeyboardStatePanel(QWidget* AParent = nullptr);
  ~TdxStatusBarKeyboardStatePanel() override;

  bool CapsLock() const { return FCapsLock; }
  bool NumLock() const { return FNumLock; }
  bool ScrollLock() const { return FScrollLock; }
  bool Overwrite() const { return FOverwrite; }
  void SetStates(bool ACapsLock, bool ANumLock, bool AScrollLock, bool AOverwrite);
  // The four texts in order; an inactive lock shows an empty text.
  QStringList Texts() const;

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void Refresh();

  QLabel* FLabels[4];
  bool FCapsLock = false;
  bool FNumLock = false;
  bool FScrollLock = false;
  bool FOverwrite = false;
};

// The ribbon status bar: text panels, a state indicator, toolbar panels and the keyboard state.
class TdxRibbonStatusBar : public QStatusBar {
 public:
  explicit TdxRibbonStatusBar(QWidget* AParent = nullptr);

  QLabel& AddTextPanel(int AMinimumWidth);
  // An indicator that is red while on and empty while off.
  QLabel& AddStateIndicatorPanel();
  static void SetIndicatorState(QLabel& AIndicator, bool AOn);
  static bool IndicatorState(const QLabel& AIndicator);
  void AddToolbarPanel(QWidget& AToolbar, bool AStretch);
  TdxStatusBarKeyboardStatePanel& AddKeyboardStatePanel();
};

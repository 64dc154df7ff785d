#pragma once

// Follows the keyboard focus of the application: the focused QLineEdit, QPlainTextEdit or
// QTextEdit gets check as you type and auto-correct with the component's options, unless it sits
// in one of the spelling forms (or another window marked the same way). Dialog checks pause it.

#include <QObject>
#include <QPointer>
#include <memory>

#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/qt/SpellCheckerEditBinding.h"

class TdxSpellCheckerQtEditorsManager : public QObject, public IdxSpellCheckerEditorsManager {
 public:
  // Registers itself with the component and unregisters in its destructor.
  explicit TdxSpellCheckerQtEditorsManager(
      TdxCustomSpellChecker& ASpellChecker,
      platform::UiThreadQueue* AQueue = &platform::UiThreadQueue::Default());
  ~TdxSpellCheckerQtEditorsManager() override;

  TdxSpellCheckerEditBinding* Binding() const { return FBinding.get(); }
  QWidget* Edit() const { return FEdit.data(); }
  const std::shared_ptr<TdxSpellCheckerTypedCapsLockState>& CapsLock() const { return FCapsLock; }

  // IdxSpellCheckerEditorsManager
  void CheckFinish() override;
  void CheckStart(void* AControl) override;
  void DrawMisspellings(void* AControl) override;
  void KeyPress(Char AKey) override;
  void KeyDown(void*, uint16_t, uint32_t) override {}
  void KeyUp(void*, uint16_t, uint32_t) override {}
  void LayoutChanged(void* AControl) override;
  bool QueryPopup(void* AControl, const TPoint& APoint) override;
  void SelectionChanged(void* AControl) override;
  void TextChanged(void* AControl) override;
  void UndoLastRule() override;
  void ManualCheckChanged() override;
  void Refresh(TdxChangeType AChangeType) override;

 private:
  void SetEdit(QWidget* AWidget);
  bool IsActive() const;

  TdxCustomSpellChecker& FSpellChecker;
  platform::UiThreadQueue* FQueue;
  std::shared_ptr<TdxSpellCheckerTypedCapsLockState> FCapsLock =
      std::make_shared<TdxSpellCheckerTypedCapsLockState>();
  QPointer<QWidget> FEdit;
  std::unique_ptr<TdxSpellCheckerEditBinding> FBinding;
  TdxSpellCheckerCustomOptions::TChangedEvent::Token FCheckOptionsToken{};
  TdxSpellCheckerCustomOptions::TChangedEvent::Token FAutoCorrectOptionsToken{};
};

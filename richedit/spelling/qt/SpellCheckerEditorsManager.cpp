#include "richedit/spelling/qt/SpellCheckerEditorsManager.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "richedit/spelling/qt/SpellingForms.h"

namespace {

// A password is never judged word by word: no marks that tell where its words are, no menu that
// shows suggestions made of it, no rule that changes what was typed.
bool HidesItsText(const QWidget* AWidget) {
  const auto* line = qobject_cast<const QLineEdit*>(AWidget);
  return line != nullptr && line->echoMode() != QLineEdit::Normal;
}

// An editable combo box (a dialog's box with its history) takes the focus for its line edit,
// which holds the text.
QWidget* TextEditorOf(QWidget* AWidget) {
  if (auto* box = qobject_cast<QComboBox*>(AWidget); box != nullptr && box->lineEdit() != nullptr)
    return box->lineEdit();
  return AWidget;
}

}  // namespace

TdxSpellCheckerQtEditorsManager::TdxSpellCheckerQtEditorsManager(TdxCustomSpellChecker& ASpellChecker,
                                                                 platform::UiThreadQueue* AQueue)
    : FSpellChecker(ASpellChecker), FQueue(AQueue) {
  FSpellChecker.SetEditorsManager(this);
  SpellCheckerCapsLock::SetState(FCapsLock);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
    // A menu that pops up (the spelling menu itself) takes the focus for a moment: the editor
    // stays bound, or the menu's items would lose the binding they act through.
    if (ANow != nullptr && ANow->window()->windowType() == Qt::Popup) return;
    CheckStart(ANow);
  });
  // Switching either group on or off, or any of their settings, binds the focused editor anew.
  const auto rebind = [this](TdxSpellCheckerCustomOptions*) {
    QPointer<QWidget> edit = FEdit.isNull() ? QApplication::focusWidget() : FEdit.data();
    SetEdit(nullptr);
    if (!edit.isNull()) CheckStart(edit.data());
  };
  FCheckOptionsToken = FSpellChecker.CheckAsYouTypeOptionsObject().AddChangedHandler(rebind);
  FAutoCorrectOptionsToken = FSpellChecker.AutoCorrectOptionsObject().AddChangedHandler(rebind);
}

TdxSpellCheckerQtEditorsManager::~TdxSpellCheckerQtEditorsManager() {
  FSpellChecker.CheckAsYouTypeOptionsObject().RemoveChangedHandler(FCheckOptionsToken);
  FSpellChecker.AutoCorrectOptionsObject().RemoveChangedHandler(FAutoCorrectOptionsToken);
  FBinding.reset();
  if (FSpellChecker.EditorsManager() == this) FSpellChecker.SetEditorsManager(nullptr);
  if (SpellCheckerCapsLock::State() == FCapsLock) SpellCheckerCapsLock::SetState(nullptr);
}

bool TdxSpellCheckerQtEditorsManager::IsActive() const {
  return FSpellChecker.CheckAsYouTypeOptionsObject().Active() ||
         FSpellChecker.AutoCorrectOptionsObject().Active();
}

void TdxSpellCheckerQtEditorsManager::SetEdit(QWidget* AWidget) {
  if (AWidget == FEdit.data() && (AWidget == nullptr || FBinding != nullptr)) return;
  FBinding.reset();
  FEdit = nullptr;
  // While a dialog check runs the checked control is left alone; the check's end binds again.
  if (AWidget == nullptr || !IsActive() || FSpellChecker.ManualCheckCount().load() != 0) return;
  if (TfmSpellCheckerBaseForm::IsSpellCheckingDisabled(AWidget)) return;
  TdxSpellCheckerEditBinding::TSettings settings;
  if (FSpellChecker.CheckAsYouTypeOptionsObject().Active())
    settings.CheckAsYouType = &FSpellChecker.CheckAsYouTypeOptionsObject();
  if (FSpellChecker.AutoCorrectOptionsObject().Active())
    settings.AutoCorrect = &FSpellChecker.AutoCorrectOptionsObject();
  settings.ManualCheckCount = &FSpellChecker.ManualCheckCount();
  settings.Queue = FQueue;
  settings.CapsLock = FCapsLock;
  auto binding = std::make_unique<TdxSpellCheckerEditBinding>(FSpellChecker, AWidget, settings);
  if (!binding->Active()) return;
  QPointer<QWidget> edit = AWidget;
  binding->OnShowSpellingDialog = [this, edit] {
    if (!edit.isNull()) FSpellChecker.CheckWithDialog(*CreateSpellCheckerEditAdapter(edit.data()));
  };
  binding->OnShowAutoCorrectOptions = [this] {
    TfmSpellCheckerAutoCorrectOptionsForm form(FSpellChecker.AutoCorrectOptionsObject());
    form.exec();
  };
  FBinding = std::move(binding);
  FEdit = AWidget;
}

void TdxSpellCheckerQtEditorsManager::CheckFinish() { SetEdit(nullptr); }

void TdxSpellCheckerQtEditorsManager::CheckStart(void* AControl) {
  QWidget* widget = TextEditorOf(static_cast<QWidget*>(AControl));
  SetEdit(widget != nullptr && !HidesItsText(widget) && CreateSpellCheckerEditAdapter(widget) != nullptr
              ? widget
              : nullptr);
}

void TdxSpellCheckerQtEditorsManager::DrawMisspellings(void* AControl) {
  if (FBinding != nullptr && AControl == FEdit.data() && FBinding->Adapter() != nullptr)
    FBinding->Adapter()->PaintTarget()->update();
}

void TdxSpellCheckerQtEditorsManager::KeyPress(Char AKey) {
  if (FBinding != nullptr && FBinding->AutoCorrectManager() != nullptr)
    FBinding->AutoCorrectManager()->KeyPress(AKey);
}

void TdxSpellCheckerQtEditorsManager::LayoutChanged(void* AControl) {
  if (FBinding != nullptr && AControl == FEdit.data() && FBinding->Mode() != nullptr)
    FBinding->Mode()->LayoutChanged();
}

bool TdxSpellCheckerQtEditorsManager::QueryPopup(void* AControl, const TPoint& APoint) {
  if (FBinding == nullptr || AControl != FEdit.data()) return false;
  std::unique_ptr<QMenu> menu(FBinding->CreatePopupMenu(APoint));
  if (menu == nullptr) return false;
  QWidget* target = FBinding->Adapter()->PaintTarget();
  menu->exec(target->mapToGlobal(APoint.X < 0 ? target->rect().center() : QPoint(APoint.X, APoint.Y)));
  return true;
}

void TdxSpellCheckerQtEditorsManager::SelectionChanged(void* AControl) {
  if (FBinding != nullptr && AControl == FEdit.data() && FBinding->Mode() != nullptr)
    FBinding->Mode()->SelectionChanged();
}

void TdxSpellCheckerQtEditorsManager::TextChanged(void* AControl) {
  if (FBinding != nullptr && AControl == FEdit.data() && FBinding->Mode() != nullptr)
    FBinding->Mode()->TextChanged();
}

void TdxSpellCheckerQtEditorsManager::UndoLastRule() {
  if (FBinding != nullptr && FBinding->AutoCorrectManager() != nullptr)
    FBinding->AutoCorrectManager()->UndoLastRule();
}

void TdxSpellCheckerQtEditorsManager::ManualCheckChanged() {
  if (FSpellChecker.ManualCheckCount().load() != 0) {
    // The underlines go while the dialog checks the control.
    if (FBinding != nullptr && FBinding->Mode() != nullptr) FBinding->Mode()->Restart(false);
    return;
  }
  // Bound again once the dialog has gone, on the focus the dialog leaves behind.
  QPointer<TdxSpellCheckerQtEditorsManager> self(this);
  FQueue->Enqueue(this, [self] {
    if (self.isNull()) return;
    QWidget* edit = self->FEdit.isNull() ? QApplication::focusWidget() : self->FEdit.data();
    self->SetEdit(nullptr);
    self->CheckStart(edit);
  });
}

void TdxSpellCheckerQtEditorsManager::Refresh(TdxChangeType AChangeType) {
  if (FBinding != nullptr && FBinding->Mode() != nullptr) FBinding->Mode()->Refresh(AChangeType);
}

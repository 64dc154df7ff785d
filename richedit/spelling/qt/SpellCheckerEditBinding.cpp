/*
 * Ties one editor widget to the spell checker by watching its signals and filtering its events.
 * Text, caret and scroll changes, together with a repeating timer, drive the check-as-you-type
 * mode, whose repaint requests come back as paint events; the filter lets the editor paint first
 * and then draws the underlines on top. Key presses pass through the same filter to the Caps Lock
 * state and to auto-correct before the editor handles them. Context menu requests become a
 * spelling menu when a misspelled word is found at the point or caret. The mode and auto-correct
 * share one adapter, and without an adapter the binding stays idle.
 */
#include "richedit/spelling/qt/SpellCheckerEditBinding.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "richedit/spelling/CustomSpellChecker.h"

namespace {

QString MenuText(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

QColor UnderlineColor(uint32_t AArgb) { return QColor::fromRgba(AArgb); }

}  // namespace

void TdxSpellCheckerTypedCapsLockState::Observe(const QKeyEvent& AEvent) {
  const QString text = AEvent.text();
  // Only a single letter with distinct cases tells anything; digits, control characters and
  // letters of caseless scripts leave the state as it was.
  if (text.size() != 1 || !text[0].isLetter() || text[0].isUpper() == text[0].isLower()) return;
  const bool shift = AEvent.modifiers().testFlag(Qt::ShiftModifier);
  // Shift inverts Caps Lock, so a mismatch between case and Shift means it is on: "A" without
  // Shift gives on, "A" with Shift gives off, "a" with Shift gives on.
  FCapsLockOn = text[0].isUpper() != shift;
}

// Null means the key state can't be asked for, and callers then rely on what typing has shown. The
// connection is made on the first call under xcb and kept for the rest of the process.
platform::XkbKeyboard* TdxSpellCheckerTypedCapsLockState::Keyboard() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  // The display the DISPLAY environment variable names, which is the one the toolkit opens too.
  static platform::XkbKeyboard keyboard;
  return keyboard.Connected() ? &keyboard : nullptr;
}

// The keyboard's own answer wins; the state inferred from typed letters counts only when there is
// no connection or it gives no value.
bool TdxSpellCheckerTypedCapsLockState::IsCapsLockToggled() const {
  if (platform::XkbKeyboard* keyboard = Keyboard(); keyboard != nullptr)
    if (const std::optional<bool> on = keyboard->CapsLockOn(); on.has_value()) return *on;
  return FCapsLockOn.load();
}

void TdxSpellCheckerTypedCapsLockState::ToggleCapsLock() {
  const bool next = !IsCapsLockToggled();
  if (platform::XkbKeyboard* keyboard = Keyboard(); keyboard != nullptr) keyboard->SetCapsLock(next);
  // Stored even when the keyboard was set, so that the fallback agrees with it. Without a keyboard
  // this is the only effect.
  FCapsLockOn = next;
}

void TdxQtSpellCheckerPainter::FillRect(const TRect& ARect) {
  FPainter.fillRect(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), UnderlineColor(LineColor()));
}

void TdxQtSpellCheckerPainter::Polyline(const std::vector<TPoint>& APoints, const TRect& AClip) {
  QPolygon polygon;
  for (const TPoint& point : APoints) polygon << QPoint(point.X, point.Y);
  // Saved and restored so that the clip, pen and render hint don't leak into later drawing with
  // the same painter.
  FPainter.save();
  FPainter.setClipRect(QRect(AClip.Left, AClip.Top, AClip.Width(), AClip.Height()));
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
  FPainter.setPen(QPen(UnderlineColor(LineColor()), 0));
  FPainter.drawPolyline(polygon);
  FPainter.restore();
}

TdxSpellCheckerEditBinding::TdxSpellCheckerEditBinding(TdxCustomSpellChecker& ASpellChecker, QWidget* AEdit,
                                                       TSettings ASettings)
    : FSpellChecker(ASpellChecker), FEdit(AEdit), FSettings(std::move(ASettings)) {
  FAdapter =
      std::dynamic_pointer_cast<TdxSpellCheckerCxTextEditAdapter>(CreateSpellCheckerEditAdapter(AEdit));
  // An editor with no text adapter gets no mode, signals or filters.
  if (FAdapter == nullptr) return;
  QWidget* target = FAdapter->PaintTarget();
  // The mode exists only if check as you type is active at this moment, so later code has to test
  // FMode. Queue is dereferenced here and must be set in that case.
  if (FSettings.CheckAsYouType != nullptr && FSettings.CheckAsYouType->Active()) {
    FMode = std::make_unique<TdxSpellCheckerCheckAsYouTypeMode>(FSpellChecker, FAdapter, *FSettings.Queue,
                                                                FSettings.ManualCheckCount, FSettings.Clock);
    // A guarded pointer, as the callback is held by the mode and could be called after the widget
    // is gone.
    QPointer<QWidget> paintTarget = target;
    FMode->OnInvalidate = [paintTarget] {
      if (!paintTarget.isNull()) paintTarget->update();
    };
    const auto textChanged = [this] { FMode->TextChanged(); };
    const auto selectionChanged = [this] { FMode->SelectionChanged(); };
    if (auto* line = qobject_cast<QLineEdit*>(AEdit)) {
      connect(line, &QLineEdit::textChanged, this, textChanged);
      connect(line, &QLineEdit::cursorPositionChanged, this, selectionChanged);
      connect(line, &QLineEdit::selectionChanged, this, selectionChanged);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(AEdit)) {
      connect(plain, &QPlainTextEdit::textChanged, this, textChanged);
      connect(plain, &QPlainTextEdit::cursorPositionChanged, this, selectionChanged);
      connect(plain, &QPlainTextEdit::selectionChanged, this, selectionChanged);
    } else if (auto* rich = qobject_cast<QTextEdit*>(AEdit)) {
      connect(rich, &QTextEdit::textChanged, this, textChanged);
      connect(rich, &QTextEdit::cursorPositionChanged, this, selectionChanged);
      connect(rich, &QTextEdit::selectionChanged, this, selectionChanged);
    }
    // Scrolling moves words without changing the text, so only their layout is reported. A
    // one-line field has no scroll bars; its scroll is compared at each paint.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(AEdit)) {
      const auto layoutChanged = [this] { FMode->LayoutChanged(); };
      connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, layoutChanged);
      connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, layoutChanged);
    }
    FDelayTimer.setInterval(100);
    connect(&FDelayTimer, &QTimer::timeout, this, [this] { FMode->TimerTick(); });
    FDelayTimer.start();
    target->installEventFilter(this);
  }
  if (FSettings.AutoCorrect != nullptr) {
    FAutoCorrect = std::make_unique<TdxSpellCheckerAutoCorrectManager>(*FSettings.AutoCorrect);
    FAutoCorrect->SetAdapter(FAdapter);
  }
  // Keys arrive at the editor, painting at the target. In a one-line field both are the same
  // widget, and Qt keeps a filter installed twice only once.
  AEdit->installEventFilter(this);
}

TdxSpellCheckerEditBinding::~TdxSpellCheckerEditBinding() {
  FDelayTimer.stop();
  if (!FEdit.isNull()) {
    FEdit->removeEventFilter(this);
    if (FAdapter != nullptr && FAdapter->PaintTarget() != nullptr) {
      FAdapter->PaintTarget()->removeEventFilter(this);
      // Repaints the editor without the underlines, now that the filter no longer adds them.
      FAdapter->PaintTarget()->update();
    }
  }
  FMode.reset();  // joins the worker before the adapter can go
}

// Needs FMode and must run inside the target's paint event, after the text has been painted.
void TdxSpellCheckerEditBinding::Paint() {
  QWidget* target = FAdapter->PaintTarget();
  QPainter painter(target);
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* options = FSettings.CheckAsYouType;
  TdxQtSpellCheckerPainter underline(painter, options != nullptr ? options->UnderlineColor() : 0xFFFF0000u);
  if (options != nullptr) underline.SetLineStyle(options->UnderlineStyle());
  FMode->Draw(underline);
}

// Returns null when there is nothing to offer; otherwise the caller deletes the menu. The point is
// in the paint target's coordinates, and (-1, -1) stands for a keyboard request, which looks up
// the word at the selection start.
QMenu* TdxSpellCheckerEditBinding::CreatePopupMenu(const TPoint& APoint) {
  if (FMode == nullptr || FSettings.CheckAsYouType == nullptr) return nullptr;
  const TdxSpellCheckerPopupMenuItems items = FSettings.CheckAsYouType->PopupMenuItems();
  if (items == TdxSpellCheckerPopupMenuItems()) return nullptr;
  const TdxSpellCheckerMisspelledWord* found = nullptr;
  if (APoint.X == -1 && APoint.Y == -1)
    found = FMode->ItemAtIndex(FAdapter->SelStart());
  else
    found = FMode->ItemAtPos(APoint);
  if (found == nullptr) return nullptr;
  // The menu acts on its own copy: the next pass may replace the words of the list.
  auto word = std::make_shared<TdxSpellCheckerMisspelledWord>(*found);
  const TdxSpellCheckerAutoCorrectOptions* autoCorrect =
      FSettings.AutoCorrect != nullptr && FSettings.AutoCorrect->Active() ? FSettings.AutoCorrect : nullptr;
  const std::vector<TdxSpellCheckerMenuEntry> entries = PopulateSpellCheckerPopupMenu(
      FSpellChecker, *word, items, FSettings.CheckAsYouType->SuggestionCount(), autoCorrect);
  auto* menu = new QMenu(FEdit.data());
  // Holds the word by shared pointer, so the copy lives as long as the menu's actions. The check
  // is refreshed only when the command reports success.
  const auto run = [this, word](int32_t ATag) {
    TdxSpellCheckerMenuContext context;
    context.SpellChecker = &FSpellChecker;
    context.Adapter = FAdapter.get();
    context.Control = FMode->ControlKey();
    context.AutoCorrect = FSettings.AutoCorrect;
    context.Dialogs = FSettings.Dialogs != nullptr ? FSettings.Dialogs : FSpellChecker.Dialogs();
    context.ShowSpellingDialog = OnShowSpellingDialog;
    context.ShowAutoCorrectOptions = OnShowAutoCorrectOptions;
    if (ExecuteSpellCheckerMenuItem(context, *word, ATag)) FMode->Refresh(TdxChangeType::ctLight);
  };
  // A std::function because it calls itself for submenus. It captures by reference, which holds
  // only while this method runs; the actions outlive it and therefore copy run and the tag.
  const std::function<void(QMenu*, const std::vector<TdxSpellCheckerMenuEntry>&)> fill =
      [&](QMenu* ATarget, const std::vector<TdxSpellCheckerMenuEntry>& AEntries) {
        for (const TdxSpellCheckerMenuEntry& entry : AEntries) {
          if (entry.Separator) {
            ATarget->addSeparator();
          } else if (!entry.Items.empty()) {
            QMenu* submenu = ATarget->addMenu(MenuText(entry.Caption));
            fill(submenu, entry.Items);
          } else {
            QAction* action = ATarget->addAction(MenuText(entry.Caption));
            action->setData(entry.Tag);
            const int32_t tag = entry.Tag;
            connect(action, &QAction::triggered, this, [run, tag] { run(tag); });
          }
        }
      };
  fill(menu, entries);
  return menu;
}

// Any one of the three hints is enough to keep typed keys from auto-correct; check as you type is
// not affected.
bool TdxSpellCheckerEditBinding::TakesAddresses(const QWidget& AEdit) {
  return (AEdit.inputMethodHints() &
          (Qt::ImhUrlCharactersOnly | Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase)) != 0;
}

bool TdxSpellCheckerEditBinding::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (FAdapter == nullptr) return false;
  QWidget* target = FAdapter->PaintTarget();
  switch (AEvent->type()) {
    case QEvent::KeyPress:
      if (AWatched == FEdit.data()) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        if (FSettings.CapsLock != nullptr) FSettings.CapsLock->Observe(*key);
        if (FAutoCorrect != nullptr && !TakesAddresses(*FEdit)) {
          Char typed = 0;
          // Tested before the plain text, since other Ctrl combinations are not passed on. 26 is
          // the control character of Ctrl+Z.
          if (key->key() == Qt::Key_Z && key->modifiers().testFlag(Qt::ControlModifier))
            typed = 26;
          else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            typed = u'\r';
          else if (!key->text().isEmpty() && !key->modifiers().testFlag(Qt::ControlModifier))
            typed = key->text().at(0).unicode();
          if (typed != 0) FAutoCorrect->KeyPress(typed);
        }
      }
      // The key is only observed; the editor still receives it.
      return false;
    case QEvent::Paint:
      // sendEvent below brings the same event back into this filter, and FInPaint lets that inner
      // pass through to the editor. Without the flag the call would recurse endlessly.
      if (AWatched != target || FMode == nullptr || FInPaint) return false;
      FInPaint = true;
      QApplication::sendEvent(target, AEvent);
      FInPaint = false;
      // A one-line field scrolls its text as it paints, to keep the caret in view; boxes measured
      // before are stale and are measured again.
      if (const int32_t scroll = FAdapter->LineScroll(); scroll != FAdapter->MeasuredLineScroll()) {
        // Stored first, so one scroll is reported once: going from 0 to 35 calls LayoutChanged,
        // and the next paint compares 35 with 35 and does nothing.
        FAdapter->SetMeasuredLineScroll(scroll);
        FMode->LayoutChanged();
      }
      Paint();
      // The editor has already painted through sendEvent, so the event must not reach it again.
      return true;
    case QEvent::ContextMenu: {
      const auto* request = static_cast<QContextMenuEvent*>(AEvent);
      TPoint point{-1, -1};
      if (request->reason() != QContextMenuEvent::Keyboard) {
        const QPoint at = AWatched == target
                              ? request->pos()
                              : target->mapFrom(static_cast<QWidget*>(AWatched), request->pos());
        point = TPoint{at.x(), at.y()};
      }
      QMenu* menu = CreatePopupMenu(point);
      // Returning false leaves the request to the editor, which can show its own menu.
      if (menu == nullptr) return false;
      menu->exec(request->globalPos());
      delete menu;
      return true;
    }
    default:
      return false;
  }
}

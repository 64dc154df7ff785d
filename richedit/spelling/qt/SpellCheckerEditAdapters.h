#pragma once

// The edit adapters of the toolkit's editors: QLineEdit is the one-line text editor, QPlainTextEdit
// the memo and QTextEdit the rich editor. Each lets the spell checker read the text through a text
// controller, select and replace a range as one undoable edit, and, for check as you type, tell
// where the characters of a range stand on the screen.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "richedit/model/editing/SpellChecker.h"

class QLineEdit;
class QTextCursor;
class QTextDocument;

class TdxSpellCheckerCustomEditAdapter : public virtual IdxSpellCheckerAdapter {
 public:
  explicit TdxSpellCheckerCustomEditAdapter(QWidget* AEdit);

  QWidget* EditWidget() const { return FEdit.data(); }
  // The editor's text; every position of the adapter is an offset into it.
  virtual const String& Text();
  virtual int32_t SelStart() = 0;
  virtual int32_t SelLength() = 0;
  virtual String SelText();
  // Selects AStart .. AStart + ALength, the caret at the end.
  virtual void Select(int32_t AStart, int32_t ALength) = 0;
  // Replaces the selection as one undoable edit.
  virtual void SetSelText(const String& AValue) = 0;

  std::shared_ptr<IdxSpellCheckTextController> CreateController() override;
  bool Edit() override { return !FEdit.isNull(); }
  bool HideSelection() const override { return FHideSelection; }
  bool IsReadOnly() const override;
  void GetSelection(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  void GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  void Replace(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish, const String& AWord,
               TdxSpellCheckerPositionPtr& ASpellingStart,
               TdxSpellCheckerPositionPtr& ASpellingFinish) override;
  void SetHideSelection(bool AValue) override { FHideSelection = AValue; }
  void SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                    const TdxSpellCheckerPositionPtr& AFinish) override;
  void UpdateController(IdxSpellCheckTextController& AController) override;

 protected:
  virtual String ReadText() = 0;

  QPointer<QWidget> FEdit;
  bool FHideSelection = true;
  String FText;  // the text last read
};

// The text and memo editors.
class TdxSpellCheckerCxTextEditAdapter : public TdxSpellCheckerCustomEditAdapter,
                                         public IdxSpellCheckerCheckAsYouTypeAdapter,
                                         public IdxSpellCheckerAutoCorrectAdapter {
 public:
  explicit TdxSpellCheckerCxTextEditAdapter(QWidget* AEdit);

  // A memo's text is kept in step with its document change by change, so that a keystroke in a
  // long text does not read all of it again.
  const String& Text() override;

  int32_t SelStart() override;
  int32_t SelLength() override;
  void Select(int32_t AStart, int32_t ALength) override;
  void SetSelText(const String& AValue) override;

  // --- check as you type
  void CalculateWordBounds(const TdxSpellCheckerPositionPtr& AStart,
                           const TdxSpellCheckerPositionPtr& AFinish, std::vector<TRect>& ABoxes) override;
  bool IsLineDrawStyleNeeded() override { return FIsLineDrawStyleNeeded; }
  bool IsMultiLine() override;
  void GetVisibleBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  bool UpdateLineDrawStyle() override;
  int32_t LineHeight() const { return FLineHeight; }
  // The boxes of AStart .. AFinish, one per line piece, in the coordinates of PaintTarget.
  void CalculateRangeBounds(int32_t AStart, int32_t AFinish, std::vector<TRect>& ABoxes);
  // Where the editor paints its text: the widget itself or the viewport of a scroll area.
  QWidget* PaintTarget() const;
  // How far a one-line field has scrolled (or aligned) its text, as it last painted; 0 for the
  // other editors.
  int32_t LineScroll() const;
  // The scroll the last boxes were measured with; the binding notes a newer one when it sees it.
  int32_t MeasuredLineScroll() const { return FMeasuredLineScroll; }
  void SetMeasuredLineScroll(int32_t AValue) { FMeasuredLineScroll = AValue; }

  // --- auto-correct
  void GetCaretPosition(TdxSpellCheckerPositionPtr& APosition) override;
  bool IgnoreCaretReturn() override { return false; }
  void ApplyAutoCorrect(const TdxSpellCheckerAutoCorrectWordInfo& AWordInfo) override;

 protected:
  String ReadText() override;
  // What a line break reads as.
  virtual Char LineBreak() const { return u'\n'; }
  QLineEdit* LineEdit() const;
  struct TDocumentMirror {
    String Text;
    bool Valid = false;
  };
  std::shared_ptr<TDocumentMirror> FMirror = std::make_shared<TDocumentMirror>();
  QTextDocument* Document() const;
  QTextCursor TextCursor() const;
  void SetTextCursor(const QTextCursor& ACursor);
  virtual int32_t GetLineHeight();
  // The height of the area the editor shows text in.
  virtual int32_t FormatRectHeight();

  int32_t FLineHeight = 0;
  bool FIsLineDrawStyleNeeded = false;
  int32_t FMeasuredLineScroll = 0;
};

// The rich editor: its line breaks count as one carriage return each.
class TdxSpellCheckerCxRichEditAdapter : public TdxSpellCheckerCxTextEditAdapter {
 public:
  using TdxSpellCheckerCxTextEditAdapter::TdxSpellCheckerCxTextEditAdapter;

 protected:
  Char LineBreak() const override { return u'\r'; }
};

// What the adapter registry knows of a widget: its class chain, from the toolkit's meta objects.
class TdxSpellCheckerWidgetAdaptable : public IdxSpellCheckerAdaptable {
 public:
  explicit TdxSpellCheckerWidgetAdaptable(QWidget* AWidget) : FWidget(AWidget) {}
  QWidget* Widget() const { return FWidget; }
  const TdxSpellCheckerControlClass& SpellCheckerClass() const override;
  // The registry's record of a toolkit class, made once per class.
  static const TdxSpellCheckerControlClass& ClassOf(const QMetaObject* AMetaObject);

 private:
  QWidget* FWidget;  // not owned
};

// Registers the adapters of QLineEdit, QPlainTextEdit and QTextEdit (repeated calls do nothing);
// the unregistration removes them.
void RegisterSpellCheckerEditAdapters();
void UnregisterSpellCheckerEditAdapters();
// The adapter for a widget through the registry; none for a widget of no registered class.
std::shared_ptr<IdxSpellCheckerAdapter> CreateSpellCheckerEditAdapter(QWidget* AWidget);

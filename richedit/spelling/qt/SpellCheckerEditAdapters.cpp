/*
 * Lets the spell checker read, select, replace and measure text in Qt line edits and memos through
 * integer positions. The base class clamps positions and replaces text by selecting a range and
 * writing over it; the derived class carries out these steps on the line edit or the document's
 * cursor. Memo text comes from a mirror patched on document changes, while a line edit is read
 * afresh. The widget may be destroyed before its adapter, hence the null tests.
 * CreateSpellCheckerEditAdapter registers the adapters before it looks one up.
 */
#include "richedit/spelling/qt/SpellCheckerEditAdapters.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <mutex>

#include "richedit/spelling/SpellCheckerTextController.h"

namespace {

// String and QString both hold UTF-16 units, so a position means the same in either: a character
// outside the basic plane takes two in both.
QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
String FromQString(const QString& AText) {
  return String(reinterpret_cast<const Char*>(AText.utf16()), AText.size());
}
int32_t PositionValue(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? APosition->ToInteger() : 0;
}

// The document's text with one character per cursor position: a paragraph end is one line feed,
// as QTextCursor counts it.
// One character per cursor position: a paragraph end or a line break within one reads as
// ALineBreak, as QTextCursor counts each as one position.
String DocumentText(const QString& ARaw, Char ALineBreak) {
  QString raw = ARaw;
  raw.replace(QChar(0x2029), QChar(ALineBreak));
  raw.replace(QChar(0x2028), QChar(ALineBreak));
  return FromQString(raw);
}

}  // namespace

// --- base ---------------------------------------------------------------------------------------

TdxSpellCheckerCustomEditAdapter::TdxSpellCheckerCustomEditAdapter(QWidget* AEdit) : FEdit(AEdit) {}

// Reads the widget on each call; once the widget is gone, the text last read here is returned.
const String& TdxSpellCheckerCustomEditAdapter::Text() {
  if (!FEdit.isNull()) FText = ReadText();
  return FText;
}

String TdxSpellCheckerCustomEditAdapter::SelText() {
  const String& text = Text();
  // substr throws when the start lies past the end, so the start is held within the text; a length
  // that is too long is cut by substr itself.
  const size_t start = std::min(static_cast<size_t>(std::max(SelStart(), 0)), text.size());
  return text.substr(start, static_cast<size_t>(std::max(SelLength(), 0)));
}

std::shared_ptr<IdxSpellCheckTextController> TdxSpellCheckerCustomEditAdapter::CreateController() {
  return std::make_shared<TdxSpellCheckerTextController>(Text());
}

bool TdxSpellCheckerCustomEditAdapter::IsReadOnly() const {
  if (FEdit.isNull()) return true;
  if (const auto* line = qobject_cast<const QLineEdit*>(FEdit.data())) return line->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(FEdit.data())) return plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(FEdit.data())) return rich->isReadOnly();
  return true;
}

void TdxSpellCheckerCustomEditAdapter::GetSelection(TdxSpellCheckerPositionPtr& AStart,
                                                    TdxSpellCheckerPositionPtr& AFinish) {
  const int32_t start = FEdit.isNull() ? 0 : SelStart();
  const int32_t length = FEdit.isNull() ? 0 : SelLength();
  AStart = TdxSpellCheckerIntegerPosition::Create(start);
  AFinish = TdxSpellCheckerIntegerPosition::Create(start + length);
}

void TdxSpellCheckerCustomEditAdapter::GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart,
                                                         TdxSpellCheckerPositionPtr& AFinish) {
  AStart = TdxSpellCheckerIntegerPosition::Create(0);
  AFinish = TdxSpellCheckerIntegerPosition::Create(static_cast<int32_t>(Text().size()));
}

// Brings the range into the text before selecting it. The start is clamped first because it is the
// lower limit of the finish: in 10 characters, 8 to 15 selects 8 to 10, and a finish before the
// start gives an empty selection at the start.
void TdxSpellCheckerCustomEditAdapter::SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                                                    const TdxSpellCheckerPositionPtr& AFinish) {
  if (FEdit.isNull()) return;
  const int32_t length = static_cast<int32_t>(Text().size());
  const int32_t start = std::clamp(PositionValue(AStart), 0, length);
  const int32_t finish = std::clamp(PositionValue(AFinish), start, length);
  Select(start, finish - start);
}

// Writes AWord over the range, moves AFinish to the end of the new word and shifts the spelling
// bounds that lie after the range's start. With a word at 4 to 7 replaced by five characters,
// delta is 2, AFinish becomes 9 and bounds of 0 to 20 become 0 to 22. A bound equal to the start
// of the word stays.
void TdxSpellCheckerCustomEditAdapter::Replace(TdxSpellCheckerPositionPtr& AStart,
                                               TdxSpellCheckerPositionPtr& AFinish, const String& AWord,
                                               TdxSpellCheckerPositionPtr& ASpellingStart,
                                               TdxSpellCheckerPositionPtr& ASpellingFinish) {
  if (FEdit.isNull()) return;
  SetSelection(AStart, AFinish);
  // The start and the old length must be read before SetSelText replaces the selection they
  // describe.
  const int32_t start = SelStart();
  const int32_t delta = static_cast<int32_t>(AWord.size()) - SelLength();
  SetSelText(AWord);
  AFinish = TdxSpellCheckerIntegerPosition::Create(start + static_cast<int32_t>(AWord.size()));
  if (delta == 0 || !ASpellingStart || !ASpellingFinish) return;
  const int32_t replaced = PositionValue(AStart);
  if (replaced < PositionValue(ASpellingStart))
    ASpellingStart = TdxSpellCheckerIntegerPosition::Create(PositionValue(ASpellingStart) + delta);
  if (replaced < PositionValue(ASpellingFinish))
    ASpellingFinish = TdxSpellCheckerIntegerPosition::Create(PositionValue(ASpellingFinish) + delta);
}

void TdxSpellCheckerCustomEditAdapter::UpdateController(IdxSpellCheckTextController& AController) {
  if (auto* controller = dynamic_cast<TdxSpellCheckerTextController*>(&AController))
    controller->SetText(Text());
}

// --- text and memo editors ----------------------------------------------------------------------

TdxSpellCheckerCxTextEditAdapter::TdxSpellCheckerCxTextEditAdapter(QWidget* AEdit)
    : TdxSpellCheckerCustomEditAdapter(AEdit) {
  QTextDocument* document = Document();
  if (document == nullptr) return;
  // The handler holds the mirror itself and not the adapter, so a change reported after the
  // adapter is destroyed still finds it. With FEdit as the context, Qt drops the connection when
  // the widget is destroyed.
  std::shared_ptr<TDocumentMirror> mirror = FMirror;
  QPointer<QTextDocument> source = document;
  // Must be the same character that LineBreak gives for this widget, or patched text would differ
  // from text read whole.
  const Char lineBreak = qobject_cast<QTextEdit*>(AEdit) != nullptr ? u'\r' : u'\n';
  QObject::connect(document, &QTextDocument::contentsChange, FEdit.data(),
                   [mirror, source, lineBreak](int APosition, int ARemoved, int AAdded) {
                     if (!mirror->Valid || source.isNull()) return;
                     const auto size = static_cast<int>(mirror->Text.size());
                     // A report can count the document's final paragraph end, which the mirror
                     // does not hold: 6 removed at 0 from a mirror of 5 characters cannot be
                     // applied, so the mirror is given up.
                     if (APosition < 0 || ARemoved < 0 || AAdded < 0 || APosition + ARemoved > size) {
                       mirror->Valid = false;
                       return;
                     }
                     // The signal comes after the change, so the added characters are already in
                     // the document and are selected there. For a mirror of "teh cat" with 3
                     // removed and 3 added at 0, the selection "the" takes the place of "teh".
                     QTextCursor cursor(source.data());
                     cursor.setPosition(APosition);
                     cursor.setPosition(APosition + AAdded, QTextCursor::KeepAnchor);
                     mirror->Text.replace(static_cast<size_t>(APosition), static_cast<size_t>(ARemoved),
                                          DocumentText(cursor.selectedText(), lineBreak));
                     // Anything the change did not account for is read again from the document.
                     if (static_cast<int>(mirror->Text.size()) != source->characterCount() - 1)
                       mirror->Valid = false;
                   });
}

// Reads the whole document only when the mirror is invalid, so repeated calls between edits copy
// nothing. The reference shows the mirror itself and follows later edits; a caller that needs the
// old text must copy it.
const String& TdxSpellCheckerCxTextEditAdapter::Text() {
  QTextDocument* document = Document();
  if (document == nullptr) return TdxSpellCheckerCustomEditAdapter::Text();
  if (!FMirror->Valid) {
    FMirror->Text = DocumentText(document->toRawText(), LineBreak());
    FMirror->Valid = true;
  }
  return FMirror->Text;
}

QLineEdit* TdxSpellCheckerCxTextEditAdapter::LineEdit() const {
  return qobject_cast<QLineEdit*>(FEdit.data());
}

QTextDocument* TdxSpellCheckerCxTextEditAdapter::Document() const {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(FEdit.data())) return plain->document();
  if (auto* rich = qobject_cast<QTextEdit*>(FEdit.data())) return rich->document();
  return nullptr;
}

QTextCursor TdxSpellCheckerCxTextEditAdapter::TextCursor() const {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(FEdit.data())) return plain->textCursor();
  if (auto* rich = qobject_cast<QTextEdit*>(FEdit.data())) return rich->textCursor();
  return QTextCursor();
}

void TdxSpellCheckerCxTextEditAdapter::SetTextCursor(const QTextCursor& ACursor) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(FEdit.data())) plain->setTextCursor(ACursor);
  if (auto* rich = qobject_cast<QTextEdit*>(FEdit.data())) rich->setTextCursor(ACursor);
}

// Word boxes are in the coordinates of this widget: a memo draws its text in the viewport, a line
// edit in itself.
QWidget* TdxSpellCheckerCxTextEditAdapter::PaintTarget() const {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(FEdit.data())) return area->viewport();
  return FEdit.data();
}

String TdxSpellCheckerCxTextEditAdapter::ReadText() {
  if (QLineEdit* line = LineEdit()) return FromQString(line->text());
  if (QTextDocument* document = Document()) return DocumentText(document->toRawText(), LineBreak());
  return String();
}

// selectionStart of a line edit is -1 without a selection, so the caret position is given then.
int32_t TdxSpellCheckerCxTextEditAdapter::SelStart() {
  if (QLineEdit* line = LineEdit())
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  return TextCursor().selectionStart();
}

int32_t TdxSpellCheckerCxTextEditAdapter::SelLength() {
  if (QLineEdit* line = LineEdit()) return line->hasSelectedText() ? line->selectionLength() : 0;
  const QTextCursor cursor = TextCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

// An empty range only moves the caret. The positions must lie within the text, as SetSelection and
// ApplyAutoCorrect see to.
void TdxSpellCheckerCxTextEditAdapter::Select(int32_t AStart, int32_t ALength) {
  if (QLineEdit* line = LineEdit()) {
    if (ALength > 0)
      line->setSelection(AStart, ALength);
    else
      line->setCursorPosition(AStart);
    return;
  }
  if (Document() == nullptr) return;
  QTextCursor cursor = TextCursor();
  cursor.setPosition(AStart);
  cursor.setPosition(AStart + ALength, QTextCursor::KeepAnchor);
  SetTextCursor(cursor);
}

void TdxSpellCheckerCxTextEditAdapter::SetSelText(const String& AValue) {
  if (QLineEdit* line = LineEdit()) {
    line->insert(ToQString(AValue));
    return;
  }
  if (Document() == nullptr) return;
  // textCursor returns a copy; setting it back is what moves the widget's caret behind the
  // inserted text. insertText removes the selection first.
  QTextCursor cursor = TextCursor();
  cursor.insertText(ToQString(AValue));
  SetTextCursor(cursor);
}

int32_t TdxSpellCheckerCxTextEditAdapter::GetLineHeight() {
  if (FEdit.isNull()) return 0;
  return QFontMetrics(FEdit->font()).size(Qt::TextSingleLine, QStringLiteral("Zq")).height();
}

int32_t TdxSpellCheckerCxTextEditAdapter::FormatRectHeight() {
  // A line edit lays out exactly one line, however tall the field is drawn.
  if (QLineEdit* line = LineEdit()) return QFontMetrics(line->font()).height();
  if (QWidget* target = PaintTarget(); target != nullptr && target != FEdit.data()) return target->height();
  if (FEdit.isNull()) return 0;
  return FEdit->contentsRect().height();
}

// True when the area for text is no taller than one line. For a line edit both heights come from
// the font, so the drawn height of the field plays no part; for a memo the viewport's height is
// compared.
bool TdxSpellCheckerCxTextEditAdapter::UpdateLineDrawStyle() {
  FLineHeight = GetLineHeight();
  FIsLineDrawStyleNeeded = FLineHeight >= FormatRectHeight();
  return FIsLineDrawStyleNeeded;
}

bool TdxSpellCheckerCxTextEditAdapter::IsMultiLine() {
  QTextDocument* document = Document();
  if (document == nullptr) return false;
  return document->blockCount() > 1 ||
         (document->firstBlock().layout() != nullptr && document->firstBlock().layout()->lineCount() > 1);
}

// Widens the visible part of a memo to whole paragraphs, so that no word is cut at its top or
// bottom edge; a line edit gives all its text.
void TdxSpellCheckerCxTextEditAdapter::GetVisibleBounds(TdxSpellCheckerPositionPtr& AStart,
                                                        TdxSpellCheckerPositionPtr& AFinish) {
  const int32_t length = static_cast<int32_t>(Text().size());
  int32_t first = 0;
  int32_t last = length;
  QWidget* target = PaintTarget();
  if (Document() != nullptr && target != nullptr) {
    const QRect area = target->rect().adjusted(1, 1, -1, -1);
    QTextCursor top;
    QTextCursor bottom;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FEdit.data())) {
      top = plain->cursorForPosition(area.topLeft());
      bottom = plain->cursorForPosition(area.bottomRight());
    } else if (auto* rich = qobject_cast<QTextEdit*>(FEdit.data())) {
      top = rich->cursorForPosition(area.topLeft());
      bottom = rich->cursorForPosition(area.bottomRight());
    }
    first = std::max(top.block().position(), 0);
    // A line cut by the bottom edge is checked whole.
    const QTextBlock lastBlock = bottom.block();
    // length counts the paragraph end, which is left out: a block at 40 with length 11 ends at 50.
    last = std::min(length, lastBlock.position() + std::max(lastBlock.length() - 1, 0));
  }
  AStart = TdxSpellCheckerIntegerPosition::Create(first);
  AFinish = TdxSpellCheckerIntegerPosition::Create(std::max(first, last));
}

void TdxSpellCheckerCxTextEditAdapter::CalculateWordBounds(const TdxSpellCheckerPositionPtr& AStart,
                                                           const TdxSpellCheckerPositionPtr& AFinish,
                                                           std::vector<TRect>& ABoxes) {
  CalculateRangeBounds(PositionValue(AStart), PositionValue(AFinish), ABoxes);
}

int32_t TdxSpellCheckerCxTextEditAdapter::LineScroll() const {
  QLineEdit* line = LineEdit();
  if (line == nullptr) return 0;
  // Where the field reports its caret, against where the caret stands in the unscrolled text; the
  // field reports the caret's rectangle five pixels to the left of the caret, from the left of
  // its contents plus its margin of two.
  QStyleOptionFrame option;
  option.initFrom(line);
  option.rect = line->rect();
  option.lineWidth =
      line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
  QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
  contents.adjust(line->textMargins().left(), 0, 0, 0);
  const QString text = line->displayText();
  const int32_t caret = std::clamp(line->cursorPosition(), 0, static_cast<int32_t>(text.size()));
  const QRect caretRect = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  if (!caretRect.isValid()) return 0;
  // With contents.x() of 2 and 300 pixels of text before the caret, an unscrolled field would
  // report 299; a report of 99 means the text is scrolled by 200.
  return contents.x() + 2 + QFontMetrics(line->font()).horizontalAdvance(text.left(caret)) - 5 -
         caretRect.x();
}

// Appends boxes in the coordinates of PaintTarget, one for each visual line the range covers,
// without clearing ABoxes first. An empty or reversed range adds nothing.
void TdxSpellCheckerCxTextEditAdapter::CalculateRangeBounds(int32_t AStart, int32_t AFinish,
                                                            std::vector<TRect>& ABoxes) {
  if (FEdit.isNull() || AFinish <= AStart) return;
  if (FLineHeight == 0) FLineHeight = GetLineHeight();
  if (QLineEdit* line = LineEdit()) {
    // The line edit draws its one line vertically centred in its contents, two pixels in from
    // the left (its horizontal margin).
    QStyleOptionFrame option;
    option.initFrom(line);
    option.rect = line->rect();
    option.lineWidth =
        line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
    QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
    const QMargins margins = line->textMargins();
    contents.adjust(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    const QFontMetrics metrics(line->font());
    const QString text = line->displayText();
    // Half the spare height, rounded up: contents at y 2 and 20 high, with a font 15 high, give
    // (20 - 15 + 1) / 2 = 3 and a top of 5.
    const int32_t top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    const int32_t textLeft = contents.x() + 2;
    const int32_t scroll = LineScroll();
    FMeasuredLineScroll = scroll;
    const int32_t left = textLeft + metrics.horizontalAdvance(text.left(AStart)) - scroll;
    const int32_t right = left + metrics.horizontalAdvance(text.mid(AStart, AFinish - AStart));
    // Only what the field shows.
    const int32_t visibleLeft = std::max(left, contents.left());
    // right() is the last pixel inside, hence the 1. A word scrolled wholly out of the field
    // leaves no width and adds no box.
    const int32_t visibleRight = std::min(right, contents.right() + 1);
    if (visibleRight > visibleLeft)
      ABoxes.push_back(TRect{visibleLeft, top, visibleRight, top + FLineHeight});
    return;
  }
  QTextDocument* document = Document();
  if (document == nullptr) return;
  int32_t position = AStart;
  // Each pass takes the part of the range on one wrapped line. In a paragraph starting at 0 whose
  // first line ends at 15, the range 10 to 20 gives boxes for 10 to 15 and 15 to 20.
  while (position < AFinish) {
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid() || block.layout() == nullptr) break;
    const int32_t inBlock = position - block.position();
    const QTextLine textLine = block.layout()->lineForTextPosition(inBlock);
    if (!textLine.isValid()) break;
    const int32_t lineEnd = block.position() + textLine.textStart() + textLine.textLength();
    // At least one character is taken even where the line ends at position, as at a paragraph end;
    // otherwise the loop would not move on.
    const int32_t partEnd = std::min(AFinish, std::max(lineEnd, position + 1));
    QTextCursor cursor(document);
    cursor.setPosition(position);
    QRect at;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(FEdit.data()))
      at = plain->cursorRect(cursor);
    else if (auto* rich = qobject_cast<QTextEdit*>(FEdit.data()))
      at = rich->cursorRect(cursor);
    // Only the difference of the two is used, so the origin of the layout does not matter. x2
    // stops at the line's end, and the 0.5 rounds the width: 12.6 becomes 13.
    const qreal x1 = textLine.cursorToX(inBlock);
    const qreal x2 = textLine.cursorToX(std::min(partEnd, lineEnd) - block.position());
    const int32_t left = at.x();
    const int32_t top = at.y();
    ABoxes.push_back(TRect{left, top, left + static_cast<int32_t>(x2 - x1 + 0.5), top + at.height()});
    position = partEnd;
    // A paragraph end is no character of a word.
    if (position == block.position() + block.length() - 1) ++position;
  }
}

void TdxSpellCheckerCxTextEditAdapter::GetCaretPosition(TdxSpellCheckerPositionPtr& APosition) {
  APosition = TdxSpellCheckerIntegerPosition::Create(FEdit.isNull() ? 0 : SelStart());
}

void TdxSpellCheckerCxTextEditAdapter::ApplyAutoCorrect(const TdxSpellCheckerAutoCorrectWordInfo& AWordInfo) {
  if (FEdit.isNull()) return;
  // A copy of the range goes with the queued call: the editor carries it out once it has
  // processed the key, and a later correction cannot overwrite it.
  const TdxSpellCheckerAutoCorrectWordRange range = AWordInfo.ToWordRange();
  QPointer<QWidget> edit = FEdit;
  QMetaObject::invokeMethod(
      FEdit.data(),
      [this, edit, range] {
        if (edit.isNull()) return;
        const int32_t length = static_cast<int32_t>(Text().size());
        // The text may have changed while the call waited; a range that no longer fits is dropped.
        if (range.SelStart < 0 || range.SelLength < 0 || range.SelStart + range.SelLength > length) return;
        // The caret must be read before Select moves it; the comparison below needs the place the
        // key left it.
        const int32_t caret = SelStart();
        const bool hide = HideSelection();
        SetHideSelection(true);
        Select(range.SelStart, range.SelLength);
        SetSelText(range.Replacement);
        SetHideSelection(hide);
        // The caret stays after what the key typed, however many characters the key put in
        // (a memo's Enter is one paragraph end here).
        const int32_t delta = static_cast<int32_t>(range.Replacement.size()) - range.SelLength;
        // A caret at or after the range's end moves by delta: range 0 to 3, a replacement of 5 and
        // a caret at 4 give 6. A caret before that end goes to NewSelStart. The clamp uses the
        // length after the replacement.
        const int32_t newCaret =
            caret >= range.SelStart + range.SelLength ? caret + delta : range.NewSelStart;
        Select(std::clamp(newCaret, 0, static_cast<int32_t>(Text().size())), 0);
      },
      Qt::QueuedConnection);
}

// --- registry -----------------------------------------------------------------------------------

const TdxSpellCheckerControlClass& TdxSpellCheckerWidgetAdaptable::ClassOf(const QMetaObject* AMetaObject) {
  // One record per meta-object, kept until the program ends. The unique_ptr keeps each record at
  // its address, so parent pointers and returned references stay valid as the map grows; the lock
  // covers both lookup and creation.
  static std::mutex lock;
  static std::map<const QMetaObject*, std::unique_ptr<TdxSpellCheckerControlClass>> classes;
  const std::lock_guard<std::mutex> guard(lock);
  // Built from the root down, so that each record points at its parent's.
  std::vector<const QMetaObject*> chain;
  // For QLineEdit the chain is QLineEdit, QWidget, QObject. Walked backwards, QObject gets no
  // parent, QWidget points at QObject and QLineEdit at QWidget. AMetaObject must not be null, as
  // an empty chain leaves no record to return.
  for (const QMetaObject* meta = AMetaObject; meta != nullptr; meta = meta->superClass())
    chain.push_back(meta);
  const TdxSpellCheckerControlClass* parent = nullptr;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& record = classes[*it];
    if (record == nullptr)
      record = std::make_unique<TdxSpellCheckerControlClass>(
          TdxSpellCheckerControlClass{(*it)->className(), parent});
    parent = record.get();
  }
  return *parent;
}

const TdxSpellCheckerControlClass& TdxSpellCheckerWidgetAdaptable::SpellCheckerClass() const {
  return ClassOf(FWidget->metaObject());
}

namespace {

bool& AdaptersRegistered() {
  static bool registered = false;
  return registered;
}

// Builds a TAdapter on the widget that AObject holds; an adaptable of another type gives null.
template <typename TAdapter>
std::shared_ptr<IdxSpellCheckerAdapter> MakeEditAdapter(IdxSpellCheckerAdaptable& AObject) {
  auto* adaptable = dynamic_cast<TdxSpellCheckerWidgetAdaptable*>(&AObject);
  if (adaptable == nullptr) return nullptr;
  return std::make_shared<TAdapter>(adaptable->Widget());
}

}  // namespace

void RegisterSpellCheckerEditAdapters() {
  if (AdaptersRegistered()) return;
  AdaptersRegistered() = true;
  // QLineEdit and QPlainTextEdit share one adapter class, which tells them apart by cast.
  // QTextEdit does not descend from QPlainTextEdit in Qt, so it needs its own entry.
  TdxSpellCheckerAdapters::Register(TdxSpellCheckerWidgetAdaptable::ClassOf(&QLineEdit::staticMetaObject),
                                    MakeEditAdapter<TdxSpellCheckerCxTextEditAdapter>);
  TdxSpellCheckerAdapters::Register(
      TdxSpellCheckerWidgetAdaptable::ClassOf(&QPlainTextEdit::staticMetaObject),
      MakeEditAdapter<TdxSpellCheckerCxTextEditAdapter>);
  TdxSpellCheckerAdapters::Register(TdxSpellCheckerWidgetAdaptable::ClassOf(&QTextEdit::staticMetaObject),
                                    MakeEditAdapter<TdxSpellCheckerCxRichEditAdapter>);
}

// ClassOf keeps its records, so these are the ones that were registered. The next
// CreateSpellCheckerEditAdapter registers the adapters again.
void UnregisterSpellCheckerEditAdapters() {
  if (!AdaptersRegistered()) return;
  AdaptersRegistered() = false;
  for (const QMetaObject* meta :
       {&QLineEdit::staticMetaObject, &QPlainTextEdit::staticMetaObject, &QTextEdit::staticMetaObject})
    TdxSpellCheckerAdapters::Unregister(TdxSpellCheckerWidgetAdaptable::ClassOf(meta));
}

// Gives null for a null widget or when the registry makes no adapter. The adaptable can be a
// local, because MakeEditAdapter takes just the widget pointer from it.
std::shared_ptr<IdxSpellCheckerAdapter> CreateSpellCheckerEditAdapter(QWidget* AWidget) {
  if (AWidget == nullptr) return nullptr;
  RegisterSpellCheckerEditAdapters();
  TdxSpellCheckerWidgetAdaptable adaptable(AWidget);
  std::shared_ptr<IdxSpellCheckerAdapter> adapter;
  if (!TdxSpellCheckerAdapters::CreateAdapter(adaptable, adapter)) return nullptr;
  return adapter;
}

#include "apps/wordprocessor/VellumoStatusPanels.h"

#include <QHBoxLayout>
#include <algorithm>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CharClass.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

namespace {

// How far around the caret the language looks for a letter.
constexpr int32_t kLanguageReach = 256;

bool IsWordCharacter(Char AChar) {
  return !platform::text::IsWhiteSpace(AChar) && !platform::text::IsControl(AChar);
}

bool IsCyrillic(Char AChar) {
  return (AChar >= 0x0400 && AChar <= 0x052F) || (AChar >= 0x2DE0 && AChar <= 0x2DFF) ||
         (AChar >= 0xA640 && AChar <= 0xA69F);
}

QString StatusText(const platform::ResourceString& AText, std::initializer_list<platform::FormatArg> AArgs) {
  return dxToQString(platform::Format(platform::GetResourceString(AText), AArgs));
}

// A toolbar panel of the status bar with a label for each hint.
std::vector<QLabel*> AddPanel(TdxRibbonStatusBar& AStatusBar,
                              std::initializer_list<platform::ResourceString> AHints, bool AStretch) {
  auto* panel = new QWidget(&AStatusBar);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(6, 0, 6, 0);
  layout->setSpacing(16);
  std::vector<QLabel*> labels;
  for (const platform::ResourceString& hint : AHints) {
    auto* label = new QLabel(panel);
    label->setToolTip(dxToQString(platform::GetResourceString(hint)));
    layout->addWidget(label);
    labels.push_back(label);
  }
  if (AStretch) layout->addStretch(1);
  AStatusBar.AddToolbarPanel(*panel, AStretch);
  return labels;
}

}  // namespace

int64_t dxVellumoCountWords(StringView AText) {
  int64_t words = 0;
  bool counted = false;  // the current run's word is counted
  for (const Char c : AText) {
    if (!IsWordCharacter(c)) {
      counted = false;
      continue;
    }
    if (!counted && platform::text::IsLetterOrDigit(c)) {
      ++words;
      counted = true;
    }
  }
  return words;
}

uint32_t dxVellumoTextLanguage(StringView AText, int32_t APosition) {
  const auto size = static_cast<int32_t>(AText.size());
  int32_t at = std::clamp(APosition, 0, size);
  // The word the caret stands in or right after: its first letter.
  int32_t start = at;
  while (start > 0 && IsWordCharacter(AText[static_cast<size_t>(start - 1)])) --start;
  for (int32_t i = start; i < size && IsWordCharacter(AText[static_cast<size_t>(i)]); ++i)
    if (platform::text::IsLetter(AText[static_cast<size_t>(i)]))
      return IsCyrillic(AText[static_cast<size_t>(i)]) ? 1049 : 1033;
  // Else the nearest letter before it.
  for (int32_t i = start - 1; i >= 0; --i)
    if (platform::text::IsLetter(AText[static_cast<size_t>(i)]))
      return IsCyrillic(AText[static_cast<size_t>(i)]) ? 1049 : 1033;
  return 1049;
}

String dxVellumoVisibleText(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition, int32_t ALength) {
  // One character for each position of the range, so that a field's code is blanked where it
  // stands: a run whose plain text is shorter than the run (a picture, a field result's end mark,
  // which have none) stands as spaces. Read as the plain text alone, each such run moved the codes
  // after it a character on, and the codes' first letters ("SE" of "SEQ Figure" in a picture's
  // second caption) spoke for the text.
  const int32_t start = std::max(ALogPosition, 0);
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(
      static_cast<int64_t>(ALogPosition) + std::max(ALength, 0), APieceTable.DocumentEndLogPosition() + 1));
  String text;
  if (end <= start) return text;
  text.reserve(static_cast<size_t>(end - start));
  const TdxDocumentModelPosition position = TdxDocumentModelPosition::LogPositionToModelPosition(
      const_cast<TdxSimplePieceTable*>(&APieceTable), start);
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  int32_t runStart = position.RunStartLogPosition();
  for (int32_t i = position.RunIndex(); i < runs.Count() && runStart < end; ++i) {
    const int32_t length = runs.GetItem(i)->Length();
    const int32_t from = std::max(start - runStart, 0);
    const int32_t to = std::min(end - runStart, length);
    const String part = APieceTable.GetPlainText(runStart + from, to - from);
    if (static_cast<int32_t>(part.size()) == to - from)
      text += part;
    else
      text.append(static_cast<size_t>(to - from), u' ');
    runStart += length;
  }
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField& field = *fields[i];
    // The code runs from the code's start mark to its end mark, both included.
    const int32_t codeStart = APieceTable.GetRunLogPosition(field.Code().Start());
    const int32_t codeEnd = APieceTable.GetRunLogPosition(field.Code().End()) + 1;
    if (codeEnd <= start) continue;
    if (codeStart >= end) break;
    for (int32_t at = std::max(codeStart, start); at < std::min(codeEnd, end); ++at)
      text[static_cast<size_t>(at - start)] = u' ';
  }
  return text;
}

bool dxVellumoHasLetter(StringView AText) {
  return std::any_of(AText.begin(), AText.end(), [](Char AChar) { return platform::text::IsLetter(AChar); });
}

TVellumoWordCounter::TVellumoWordCounter(TdxDocumentModel& AModel) : FModel(AModel) {
  FClearedToken = FModel.InnerDocumentCleared.Subscribe([this] { MarkAll(); });
  FUpdateToken = FModel.EndDocumentUpdate.Subscribe(
      [this](const TdxDocumentUpdateCompleteEventArgs& AArgs) { NoteUpdate(AArgs); });
}

TVellumoWordCounter::~TVellumoWordCounter() {
  FModel.InnerDocumentCleared.Unsubscribe(FClearedToken);
  FModel.EndDocumentUpdate.Unsubscribe(FUpdateToken);
}

void TVellumoWordCounter::MarkAll() {
  FAll = true;
  FCounts.clear();
  FKnownTotal = 0;
}

void TVellumoWordCounter::NoteUpdate(const TdxDocumentUpdateCompleteEventArgs& AArgs) {
  using A = TdxDocumentModelChangeAction;
  if (FAll) return;
  const TdxDocumentModelDeferredChanges* changes = AArgs.DeferredChanges;
  if (changes == nullptr) return MarkAll();
  const auto& paragraphs = *static_cast<TdxPieceTable*>(FModel.MainPieceTable())->Paragraphs();
  const int32_t count = paragraphs.Count();
  const auto before = static_cast<int32_t>(FCounts.size());
  const TdxDocumentModelChangeActions& actions = changes->ChangeActions();
  const bool layout = actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetSecondaryLayout);
  if (actions.Contains(A::ResetAllPrimaryLayout) || !changes->AdditionalChangedPieceTables().empty())
    return MarkAll();
  const TdxDocumentModelPosition& start = changes->ChangeStart();
  const TdxDocumentModelPosition& end = changes->ChangeEnd();
  if (start.LogPosition() > end.LogPosition()) {
    // No range: the selection moved, or something changed that does not say where.
    if (count != before || layout || actions.Contains(A::RaiseContentChanged)) MarkAll();
    return;
  }
  // The range ends where the run after its last run starts: at the next paragraph's start when
  // the edit reached a paragraph's end.
  const int32_t first = start.ParagraphIndex();
  int32_t last = end.ParagraphIndex();
  if (last > first && (last >= count || paragraphs.GetItem(last)->LogPosition() >= end.LogPosition())) --last;
  // The range is in today's paragraphs; those after it are yesterday's, moved by the paragraphs
  // the edit added or took away.
  const int32_t shift = count - before;
  const int32_t oldLast = last - shift;  // the last of yesterday's paragraphs the range replaced
  if (first < 0 || last < first || last >= count || oldLast < first - 1 || oldLast >= before)
    return MarkAll();
  for (int32_t i = first; i <= oldLast; ++i)
    if (FCounts[static_cast<size_t>(i)] != kUnknown) FKnownTotal -= FCounts[static_cast<size_t>(i)];
  FCounts.erase(FCounts.begin() + first, FCounts.begin() + oldLast + 1);
  FCounts.insert(FCounts.begin() + first, static_cast<size_t>(last - first + 1), kUnknown);
}

int32_t TVellumoWordCounter::PendingParagraphs() const {
  if (FAll) return static_cast<TdxPieceTable*>(FModel.MainPieceTable())->Paragraphs()->Count();
  return static_cast<int32_t>(std::count(FCounts.begin(), FCounts.end(), kUnknown));
}

int64_t TVellumoWordCounter::Count() {
  auto* main = static_cast<TdxPieceTable*>(FModel.MainPieceTable());
  const auto& paragraphs = *main->Paragraphs();
  const int32_t count = paragraphs.Count();
  // A change the updates did not tell (none should): everything is counted again.
  if (static_cast<int32_t>(FCounts.size()) != count) MarkAll();
  if (FAll) {
    FCounts.assign(static_cast<size_t>(count), kUnknown);
    FKnownTotal = 0;
    FAll = false;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t& words = FCounts[static_cast<size_t>(i)];
    if (words != kUnknown) continue;
    const TdxParagraph* paragraph = paragraphs.GetItem(i);
    words = static_cast<int32_t>(
        dxVellumoCountWords(main->GetPlainText(paragraph->LogPosition(), paragraph->Length())));
    FKnownTotal += words;
  }
  return FKnownTotal;
}

TVellumoStatusPanels::TVellumoStatusPanels(TdxRibbonStatusBar& AStatusBar, TdxRichEditControl& AEditor,
                                           TdxRichEditRulerOwner& AOwner)
    : FEditor(AEditor), FOwner(AOwner) {
  // The document's panel on the left, the language's on the right, before the zoom.
  const std::vector<QLabel*> document =
      AddPanel(AStatusBar, {sVellumoStatusPageHint, sVellumoStatusWordsHint}, true);
  FPage = document[0];
  FWords = document[1];
  FLanguage = AddPanel(AStatusBar, {sVellumoStatusLanguageHint}, false)[0];
  if (TdxInnerRichEditControl* inner = FEditor.InnerControl())
    FReplacedToken = inner->DocumentModelReplaced.Subscribe([this] {
      FWordCounter.reset();
      FContentChanged = true;
    });
}

TVellumoStatusPanels::~TVellumoStatusPanels() {
  if (TdxInnerRichEditControl* inner = FEditor.InnerControl())
    inner->DocumentModelReplaced.Unsubscribe(FReplacedToken);
}

int32_t TVellumoStatusPanels::CaretPage() const {
  const TdxRulerCaretPlace place = FOwner.CaretPlace();
  if (place.Resolved) return place.PageIndex;
  // In a header, a footer or a text box the ruler's look-up, which starts from the first page,
  // finds no page on the screen; the view's own caret knows the page whose part is edited.
  TdxInnerRichEditControl* inner = FEditor.InnerControl();
  TdxRichEditView* view = FEditor.ActiveView();
  if (inner == nullptr || view == nullptr || view->DocumentLayout() == nullptr) return -1;
  int32_t page = -1;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        TdxCaretPosition* caret = view->CaretPosition();
        if (caret != nullptr && caret->Update(TdxLayoutDetailsLevel::Page) &&
            caret->PageViewInfo() != nullptr)
          page = caret->PageViewInfo()->Index();
      },
      [&] { inner->EndDocumentRendering(); });
  return page;
}

void TVellumoStatusPanels::Refresh() {
  TdxDocumentModel* model = FEditor.DocumentModel();
  TdxInnerRichEditControl* inner = FEditor.InnerControl();
  TdxRichEditView* view = FEditor.ActiveView();
  if (model == nullptr || inner == nullptr || view == nullptr) return;
  // The caret's page, and the pages laid out so far, read under the formatter's baton.
  const int32_t caretPage = CaretPage();
  int32_t pages = 0;
  if (view->DocumentLayout() != nullptr) {
    inner->BeginDocumentRendering();
    pages = view->DocumentLayout()->Pages().Count();
    inner->EndDocumentRendering();
  }
  if (caretPage >= 0 && pages > 0) {
    const int32_t page = std::clamp(caretPage + 1, 1, pages);
    const QString text = StatusText(sVellumoStatusPage, {page, pages});
    if (FPage->text() != text) FPage->setText(text);
  }
  const int32_t caret = model->Selection() != nullptr ? model->Selection()->End() : 0;
  if (FWordCounter == nullptr) {
    FWordCounter = std::make_unique<TVellumoWordCounter>(*model);
    FContentChanged = true;
  }
  if (FContentChanged) {
    const QString words = StatusText(sVellumoStatusWords, {FWordCounter->Count()});
    if (FWords->text() != words) FWords->setText(words);
  }
  if (FContentChanged || caret != FCaret) {
    // The words around the caret in the text it is in (the body, a header, a note...).
    TdxSimplePieceTable* active = model->ActivePieceTable();
    const int32_t end = active != nullptr ? active->DocumentEndLogPosition() : 0;
    const int32_t from = std::clamp(caret - kLanguageReach, 0, std::max(0, end));
    const int32_t to = std::clamp(caret + kLanguageReach, from, std::max(0, end));
    const String around =
        active != nullptr && to > from ? dxVellumoVisibleText(*active, from, to - from) : String();
    uint32_t code = dxVellumoTextLanguage(around, caret - from);
    // No letter around the caret (a footer of page numbers): the language the document is written in.
    auto* main = static_cast<TdxSimplePieceTable*>(model->MainPieceTable());
    if (!dxVellumoHasLetter(around) && main != nullptr && main != active) {
      const String text =
          dxVellumoVisibleText(*main, 0, std::min(main->DocumentEndLogPosition(), kLanguageReach));
      code = dxVellumoTextLanguage(text, static_cast<int32_t>(text.size()));
    }
    const QString language = dxToQString(platform::GetResourceString(
        code == 1049 ? sVellumoStatusLanguageRussian : sVellumoStatusLanguageEnglish));
    if (FLanguage->text() != language) FLanguage->setText(language);
  }
  FContentChanged = false;
  FCaret = caret;
}

#include "apps/wordprocessor/VellumoStatusPanels.h"

#include <QHBoxLayout>
#include <algorithm>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/text/CharClass.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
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

TVellumoStatusPanels::TVellumoStatusPanels(TdxRibbonStatusBar& AStatusBar, TdxRichEditControl& AEditor,
                                           TdxRichEditRulerOwner& AOwner)
    : FEditor(AEditor), FOwner(AOwner) {
  // The document's panel on the left, the language's on the right, before the zoom.
  const std::vector<QLabel*> document =
      AddPanel(AStatusBar, {sVellumoStatusPageHint, sVellumoStatusWordsHint}, true);
  FPage = document[0];
  FWords = document[1];
  FLanguage = AddPanel(AStatusBar, {sVellumoStatusLanguageHint}, false)[0];
}

void TVellumoStatusPanels::Refresh() {
  TdxDocumentModel* model = FEditor.DocumentModel();
  TdxInnerRichEditControl* inner = FEditor.InnerControl();
  TdxRichEditView* view = FEditor.ActiveView();
  if (model == nullptr || inner == nullptr || view == nullptr) return;
  // The caret's page, and the pages laid out so far, read under the formatter's baton.
  const TdxRulerCaretPlace place = FOwner.CaretPlace();
  int32_t pages = 0;
  if (view->DocumentLayout() != nullptr) {
    inner->BeginDocumentRendering();
    pages = view->DocumentLayout()->Pages().Count();
    inner->EndDocumentRendering();
  }
  if (place.Resolved && pages > 0) {
    const int32_t page = std::clamp(place.PageIndex + 1, 1, pages);
    const QString text = StatusText(sVellumoStatusPage, {page, pages});
    if (FPage->text() != text) FPage->setText(text);
  }
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  const int32_t caret = model->Selection() != nullptr ? model->Selection()->End() : 0;
  if (FContentChanged) {
    const QString words = StatusText(
        sVellumoStatusWords, {dxVellumoCountWords(main->GetPlainText(0, main->DocumentEndLogPosition()))});
    if (FWords->text() != words) FWords->setText(words);
  }
  if (FContentChanged || caret != FCaret) {
    // The words around the caret in the text it is in (the body, a header, a note...).
    TdxSimplePieceTable* active = model->ActivePieceTable();
    const int32_t end = active != nullptr ? active->DocumentEndLogPosition() : 0;
    const int32_t from = std::clamp(caret - kLanguageReach, 0, std::max(0, end));
    const int32_t to = std::clamp(caret + kLanguageReach, from, std::max(0, end));
    const String around = active != nullptr && to > from ? active->GetPlainText(from, to - from) : String();
    const QString language = dxToQString(platform::GetResourceString(
        dxVellumoTextLanguage(around, caret - from) == 1049 ? sVellumoStatusLanguageRussian
                                                            : sVellumoStatusLanguageEnglish));
    if (FLanguage->text() != language) FLanguage->setText(language);
  }
  FContentChanged = false;
  FCaret = caret;
}

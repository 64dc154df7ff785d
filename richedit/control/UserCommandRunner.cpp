#include "richedit/control/UserCommandRunner.h"

#include <cstdio>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

TdxDocumentModel* ModelOf(const IdxRichEditControl* AControl) {
  IdxInnerControl* inner = AControl != nullptr ? AControl->GetInnerControl() : nullptr;
  return inner != nullptr ? inner->DocumentModel() : nullptr;
}

// Where the history stood when the work began: its model, the step applied last and its index.
struct THistoryMark {
  TdxDocumentModel* Model = nullptr;
  TdxDocumentHistory* History = nullptr;
  int32_t Index = -1;
  const TdxHistoryItem* Step = nullptr;
};

THistoryMark MarkHistory(const IdxRichEditControl* AControl) {
  THistoryMark mark;
  mark.Model = ModelOf(AControl);
  mark.History = mark.Model != nullptr ? mark.Model->History() : nullptr;
  if (mark.History == nullptr) return mark;
  mark.Index = mark.History->CurrentIndex();
  if (mark.Index >= 0 && mark.Index < mark.History->Count()) mark.Step = mark.History->GetItem(mark.Index);
  return mark;
}

void LogFailure(const String& AText) { std::fprintf(stderr, "%s\n", platform::ToUtf8(AText).c_str()); }

// The steps the failed work committed, undone and dropped; a document the work replaced (a load)
// or a history it rewound is left as the work left it.
void TakeBackFailedSteps(const IdxRichEditControl* AControl, const THistoryMark& AMark) {
  TdxDocumentModel* model = ModelOf(AControl);
  if (model == nullptr || model != AMark.Model || model->History() != AMark.History) return;
  TdxDocumentHistory& history = *AMark.History;
  if (history.TransactionLevel() > 0 || history.CurrentIndex() <= AMark.Index) return;
  if (AMark.Index >= 0 && history.GetItem(AMark.Index) != AMark.Step) return;
  try {
    history.RollBack(AMark.Index);
  } catch (const std::exception& AError) {
    // The document keeps what the failed work made of it; the user still has Undo.
    LogFailure(platform::FromUtf8(AError.what()));
  }
}

String FailureText(const std::exception& AError) {
  if (const auto* error = dynamic_cast<const platform::Exception*>(&AError)) return error->Message();
  return platform::FromUtf8(AError.what());
}

// One message at a time: a failure while the message of another is up (its modal loop paints the
// document, which may fail again) goes to the log.
int32_t GShownFailures = 0;

void Report(IdxRichEditControl* AControl, const String& AText, TdxUserCommandFailure AFailure) {
  if (AFailure == TdxUserCommandFailure::Logged || AControl == nullptr || GShownFailures > 0) {
    LogFailure(AText);
    return;
  }
  ++GShownFailures;
  const platform::ScopeExit shown([] { --GShownFailures; });
  AControl->ShowErrorMessage(AText);
}

}  // namespace

bool dxRunUserCommand(IdxRichEditControl* AControl, const std::function<void()>& AWork,
                      TdxUserCommandFailure AFailure) {
  const THistoryMark mark = MarkHistory(AControl);
  // Inside an open transaction the command that opened it takes its step back whole; only what
  // no one runs to its end there (a paint inside a command's modal loop) stops here.
  if (mark.History != nullptr && mark.History->TransactionLevel() > 0 &&
      AFailure == TdxUserCommandFailure::Shown) {
    AWork();
    return true;
  }
  String text;
  try {
    AWork();
    return true;
  } catch (const platform::AbortException&) {
    // A prompt the user cancelled: nothing to say.
    TakeBackFailedSteps(AControl, mark);
    return false;
  } catch (const std::exception& AError) {
    text = FailureText(AError);
  } catch (...) {
    text = platform::GetResourceString(sdxRichEditExceptionThrowInternalException);
  }
  TakeBackFailedSteps(AControl, mark);
  if (text.empty()) text = platform::GetResourceString(sdxRichEditExceptionThrowInternalException);
  if (const auto& observer = dxUserCommandFailureObserver()) observer(text, AFailure);
  try {
    Report(AControl, text, AFailure);
  } catch (...) {
    // The message box itself failed: the words still reach the log.
    LogFailure(text);
  }
  return false;
}

std::function<void(const String& AText, TdxUserCommandFailure AFailure)>& dxUserCommandFailureObserver() {
  static std::function<void(const String&, TdxUserCommandFailure)> observer;
  return observer;
}

/*
 * Turns a prompt's answer or a piece of work into true or false for the caller, reaching the
 * window only through the hooks. AskToSave goes through OnAsk and OnSave, while Run sends the
 * words of what it catches to OnMessage. An unset hook is passed over, so without OnMessage a
 * failure shows only in the result.
 */
#include "apps/common/DocumentFlow.h"

#include "apps/common/AppFolders.h"
#include "platform/core/Exceptions.h"

bool TDocumentFlow::AskToSave(const QString& AText, const QString& ACaption) const {
  if (!Modified()) return true;
  // With no OnAsk set the answer counts as Cancel, so unsaved changes are never dropped unasked.
  switch (OnAsk ? OnAsk(AText, ACaption) : QMessageBox::Cancel) {
    case QMessageBox::No:
      return true;
    case QMessageBox::Yes:
      if (OnSave) OnSave();
      return !Modified();
    default:
      return false;
  }
}

bool TDocumentFlow::Run(const std::function<void()>& AWork, const QString& AFailureText,
                        TCancelledPrompt ACancelled) const {
  try {
    // An empty AWork throws std::bad_function_call here and is reported like any other failure.
    AWork();
    return true;
  } catch (const platform::AbortException& AError) {
    // Handlers are tried in order: after the std::exception one, this would never run and silent
    // cancels would show a message.
    if (ACancelled == TCancelledPrompt::Reported) ShowFailure(AFailureText, AError);
  } catch (const std::exception& AError) {
    ShowFailure(AFailureText, AError);
  }
  return false;
}

void TDocumentFlow::ShowFailure(const QString& AFailureText, const std::exception& AError) const {
  const QString words = dxExceptionText(AError);
  Message(AFailureText.isEmpty() ? words : AFailureText + QStringLiteral("\n\n") + words,
          QMessageBox::Critical);
}

void TDocumentFlow::Message(const QString& AText, QMessageBox::Icon AIcon) const {
  if (OnMessage) OnMessage(AText, AIcon);
}

QString dxExceptionText(const std::exception& AError) {
  if (const auto* error = dynamic_cast<const platform::Exception*>(&AError))
    return dxToQString(error->Message());
  return QString::fromLocal8Bit(AError.what());
}

QMessageBox::StandardButton dxAskYesNoCancel(QWidget* AParent, const QString& AText,
                                             const QString& ACaption) {
  QMessageBox box(QMessageBox::Question, ACaption, AText,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, AParent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Escape or the close button returns Cancel, the box's reject button.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void dxShowMessage(QWidget* AParent, const QString& ACaption, const QString& AText, QMessageBox::Icon AIcon) {
  QMessageBox box(AIcon, ACaption, AText, QMessageBox::Ok, AParent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

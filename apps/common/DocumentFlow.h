#pragma once

#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

class QWidget;

// The flow both program windows run their one document through: the question before the document
// is replaced or the window closes, loading and saving with the reader's or writer's own words
// shown when they fail, and the commands of the ribbon run with their errors shown instead of
// thrown on. The window answers the hooks; the flow holds no document of its own.
class TDocumentFlow {
 public:
  // The window's question (Yes, No or Cancel) and its message box.
  std::function<QMessageBox::StandardButton(const QString& AText, const QString& ACaption)> OnAsk;
  std::function<void(const QString& AText, QMessageBox::Icon AIcon)> OnMessage;
  // Whether the document has unsaved changes, and the window's Save (Save As where it has no
  // file). The save question reads Modified after the save: a cancelled save dialog and a failed
  // write both leave the document modified.
  std::function<bool()> OnModified;
  std::function<void()> OnSave;

  // The save question: true when the document may be replaced or closed. An unmodified document
  // is not asked about. No: true. Yes: the window's Save runs, and the answer is true only when
  // the document is unmodified afterwards (a cancelled or failed save keeps everything as it was).
  // Cancel, or the question closed: false.
  bool AskToSave(const QString& AText, const QString& ACaption) const;

  // What a cancelled prompt (platform::AbortException) inside a run says: nothing, or the
  // failure message as any other error would.
  enum class TCancelledPrompt : uint8_t { Silent, Reported };

  // Runs a load, a save or a command. A failure is shown as AFailureText, a blank line and the
  // reader's or writer's own words (the words alone without AFailureText), and the result is
  // false; a cancelled prompt is false too, and says what ACancelled says. What AWork changed
  // before it failed is its own to undo: a scope guard inside AWork restores it before the
  // message shows.
  bool Run(const std::function<void()>& AWork, const QString& AFailureText = QString(),
           TCancelledPrompt ACancelled = TCancelledPrompt::Silent) const;

 private:
  bool Modified() const { return OnModified && OnModified(); }
  void Message(const QString& AText, QMessageBox::Icon AIcon) const;
  void ShowFailure(const QString& AFailureText, const std::exception& AError) const;
};

// An exception's own words: the engine's message, or what() read in the locale's encoding.
QString dxExceptionText(const std::exception& AError);

// The programs' own dialogs behind the hooks: the question with Yes, No and Cancel, and a
// message with OK, each over AParent and on top of every other window.
QMessageBox::StandardButton dxAskYesNoCancel(QWidget* AParent, const QString& AText, const QString& ACaption);
void dxShowMessage(QWidget* AParent, const QString& ACaption, const QString& AText, QMessageBox::Icon AIcon);

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class TdxSpreadSheetCommentContainer;

// The note a comment is typed in: a small yellow window beside the comment's cell, its author in
// bold above the text. Ctrl+Enter, or a click anywhere else, keeps what was typed; Esc leaves the
// comment as it was (a new one is dropped again by the caller).
class TdxSpreadSheetCommentNoteEditor : public QDialog {
 public:
  TdxSpreadSheetCommentNoteEditor(const TdxSpreadSheetCommentContainer& AComment, QWidget* AOwner);

  QPlainTextEdit& TextEdit() const { return *FText; }
  QLabel& AuthorLabel() const { return *FAuthor; }
  // Whether the note ended keeping its text (Esc ends it without).
  bool Kept() const { return !FEscaped; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  QLabel* FAuthor;
  QPlainTextEdit* FText;
  bool FEscaped = false;
};

// Shows the note over the program's sheet and, when it is kept, writes the text typed into the
// comment; true when the comment was kept (its text changed or not).
bool ShowCommentNoteEditor(TdxSpreadSheetCommentContainer& AComment, QWidget* AOwner);
// Runs the note until it ends, true when kept; replaceable so that tests type into it.
std::function<bool(TdxSpreadSheetCommentNoteEditor&)>& dxSpreadSheetCommentNoteEditorExec();

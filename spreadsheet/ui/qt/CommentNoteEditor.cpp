#include "spreadsheet/ui/qt/CommentNoteEditor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <optional>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// Where the comment's cell shows on the screen, right of it as the comment stands; none when no
// sheet of the owner shows it.
std::optional<QPoint> BesideTheCell(const TdxSpreadSheetCommentContainer& AComment, QWidget* AOwner) {
  if (AOwner == nullptr || AComment.Cell() == nullptr) return std::nullopt;
  // The sheet widget declares no meta-object of its own: the children are told apart by their
  // C++ type.
  for (QWidget* child : AOwner->findChildren<QWidget*>()) {
    auto* widget = dynamic_cast<TdxSpreadSheetWidget*>(child);
    if (widget == nullptr) continue;
    TdxSpreadSheetTableViewInfo* layout = widget->Control().ActiveViewInfo();
    if (layout == nullptr || &layout->TableView() != AComment.Cell()->View()) continue;
    layout->Validate();
    const TRect cell = layout->ContentRectToScreenRect(
        layout->GetCellBounds(AComment.Cell()->RowIndex(), AComment.Cell()->ColumnIndex()));
    const int32_t zoom = layout->ActualZoomFactor();
    const QPoint local(cell.Right * zoom / 100 + 15, cell.Top * zoom / 100 - 10);
    return widget->mapToGlobal(local);
  }
  return std::nullopt;
}

}  // namespace

TdxSpreadSheetCommentNoteEditor::TdxSpreadSheetCommentNoteEditor(
    const TdxSpreadSheetCommentContainer& AComment, QWidget* AOwner)
    : QDialog(AOwner, Qt::Popup) {
  setObjectName(QStringLiteral("CommentNote"));
  setStyleSheet(
      QStringLiteral("#CommentNote { background: #FFFFE1; border: 1px solid #7F7F7F; }"
                     "QPlainTextEdit { background: #FFFFE1; border: none; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 3, 4, 4);
  layout->setSpacing(1);
  FAuthor = new QLabel(dxSpreadSheetDialogString(AComment.Author()) + QStringLiteral(":"), this);
  QFont bold = FAuthor->font();
  bold.setBold(true);
  FAuthor->setFont(bold);
  // A comment's text begins with its author's line, which the note then shows as it is.
  FAuthor->setVisible(!AComment.Author().empty() && !AComment.Text().starts_with(AComment.Author()));
  layout->addWidget(FAuthor);
  FText = new QPlainTextEdit(this);
  // Comments break their lines with CR LF, the editor with LF alone.
  FText->setPlainText(
      dxSpreadSheetDialogString(AComment.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  FText->moveCursor(QTextCursor::End);
  layout->addWidget(FText);
  resize(200, 110);
  if (const std::optional<QPoint> place = BesideTheCell(AComment, AOwner)) move(*place);
  FText->setFocus();
}

void TdxSpreadSheetCommentNoteEditor::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    FEscaped = true;
    reject();
    return;
  }
  if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
      AEvent->modifiers().testFlag(Qt::ControlModifier)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

std::function<bool(TdxSpreadSheetCommentNoteEditor&)>& dxSpreadSheetCommentNoteEditorExec() {
  // A click outside closes a popup as a rejection: only Esc counts as leaving the note.
  static std::function<bool(TdxSpreadSheetCommentNoteEditor&)> exec =
      [](TdxSpreadSheetCommentNoteEditor& AEditor) {
        AEditor.exec();
        return AEditor.Kept();
      };
  return exec;
}

bool ShowCommentNoteEditor(TdxSpreadSheetCommentContainer& AComment, QWidget* AOwner) {
  TdxSpreadSheetCommentNoteEditor editor(AComment, AOwner);
  if (!dxSpreadSheetCommentNoteEditorExec()(editor)) return false;
  const String text = dxSpreadSheetDialogFromQString(
      editor.TextEdit().toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  if (text != AComment.Text()) {
    AComment.BeginChanging();
    AComment.SetText(text);
    AComment.EndChanging();
  }
  return true;
}

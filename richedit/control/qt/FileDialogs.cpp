/*
 * Runs the import and export dialogs on Qt widgets, translating the engine's request into a
 * QFileDialog and the answer back into the same structure. Filters go through ToQtNameFilters on
 * the way in, and the selected one returns as an index counted from 1. A cancelled dialog returns
 * false and leaves the request as it was.
 */
#include "richedit/control/qt/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace {

QString ToQ(const String& AText) { return QString::fromStdU16String(AText); }
String FromQ(const QString& AText) { return AText.toStdU16String(); }

void SetFilters(QFileDialog& ADialog, const String& AFilter, int32_t AFilterIndex) {
  const QStringList filters = ToQtNameFilters(AFilter);
  // Needed before the clamp and the lookup, which both require at least one filter.
  if (filters.isEmpty()) return;
  ADialog.setNameFilters(filters);
  // Turns the index counted from 1 into a list position and pulls strays into range: with 3
  // filters, 0 selects the first and 9 the third.
  const int index = std::clamp(AFilterIndex, 1, static_cast<int32_t>(filters.size())) - 1;
  ADialog.selectNameFilter(filters.at(index));
}

int32_t ChosenFilterIndex(const QFileDialog& ADialog) {
  // The reverse of SetFilters. A selected filter that is not in the list counts as the first.
  const int index = ADialog.nameFilters().indexOf(ADialog.selectedNameFilter());
  return index < 0 ? 1 : index + 1;
}

}  // namespace

QStringList ToQtNameFilters(const String& AFilter) {
  const QStringList parts = ToQ(AFilter).split(u'|');
  QStringList result;
  // Parts are read in pairs, so a last description without patterns is ignored. "Text
  // (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The description names its patterns in brackets; the toolkit reads the patterns from there,
    // separated by spaces.
    QString description = parts.at(i).trimmed();
    // Only the last bracket is cut, so "Report (old) (*.rep)" keeps "(old)"; a description that
    // starts with its only bracket stays whole.
    const qsizetype bracket = description.lastIndexOf(u'(');
    if (bracket > 0) description = description.left(bracket).trimmed();
    QStringList patterns;
    for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts))
      if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
    if (patterns.isEmpty()) continue;
    result << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
  }
  return result;
}

bool TdxQtImportExportUserInterface::ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle) {
  QFileDialog dialog(QApplication::activeWindow());
  // Qt wants this option set before the dialog's other properties.
  if (!FUseNativeDialogs) dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(ADialog.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  SetFilters(dialog, ADialog.Filter, ADialog.FilterIndex);
  if (!ADialog.FileName.empty()) dialog.selectFile(ToQ(ADialog.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  ADialog.FileName = FromQ(dialog.selectedFiles().first());
  ADialog.FilterIndex = ChosenFilterIndex(dialog);
  return true;
}

bool TdxQtImportExportUserInterface::ShowSaveFileDialog(TdxSaveFileDialog& ADialog, TdxWindowHandle) {
  QFileDialog dialog(QApplication::activeWindow());
  if (!FUseNativeDialogs) dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The toolkit asks before it replaces a file unless told not to.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !ADialog.OverwritePrompt);
  SetFilters(dialog, ADialog.Filter, ADialog.FilterIndex);
  if (!ADialog.DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(ADialog.DefaultExt));
  // The directory comes before the file name, because selectFile with an absolute path moves the
  // dialog to that file's own folder.
  if (!ADialog.InitialDirectory.empty()) dialog.setDirectory(ToQ(ADialog.InitialDirectory));
  if (!ADialog.FileName.empty()) dialog.selectFile(ToQ(ADialog.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  ADialog.FileName = FromQ(dialog.selectedFiles().first());
  ADialog.FilterIndex = ChosenFilterIndex(dialog);
  return true;
}

bool TdxQtImportExportUserInterface::ConfirmWarning(const String& AText, TdxWindowHandle) {
  // Blocks until answered; an answer other than Yes counts as a refusal.
  return QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                              ToQ(AText), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TdxQtImportExportUserInterface::RepaintWindow(TdxWindowHandle) {
  // repaint draws at once instead of waiting for the event loop, as update would.
  if (QWidget* window = QApplication::activeWindow()) window->repaint();
}

TdxQtImportExportUserInterface& InstallQtImportExportUserInterface() {
  static TdxQtImportExportUserInterface instance;
  // An interface set earlier stays in place; the returned instance is then not the one in use.
  if (ImportExportUserInterface() == nullptr) SetImportExportUserInterface(&instance);
  return instance;
}

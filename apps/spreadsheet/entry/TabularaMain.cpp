#include <QApplication>
#include <QTimer>

#include "apps/common/AppFolders.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabulara"));
  QApplication::setApplicationDisplayName(QStringLiteral("Gridora"));
  QApplication::setDesktopFileName(QStringLiteral("tabulara"));

  // Formats and functions first: the window may open a file before it is shown.
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  dxSpreadSheetRegisterODSFormats();
  dxSpreadSheetRegisterTextFormats();
  RegisterTabularaTexts();
  platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);

  TFormTabulara window;
  // The first argument is the workbook to open; the others are ignored. A failure shows its
  // message before the window, which then shows the new workbook.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.LoadDocumentFromFile(dxFromQString(arguments.at(1)));
  window.showMaximized();
  return QApplication::exec();
}

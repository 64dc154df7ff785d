#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"

class QFileDialog;
class QWidget;

// What the spreadsheet's dialogs share: the window that owns them, their message boxes, and the
// conversions of our texts.
QString dxSpreadSheetDialogText(const platform::ResourceString& AText);
inline QString dxSpreadSheetDialogString(const String& AText) { return QString::fromStdU16String(AText); }
inline String dxSpreadSheetDialogFromQString(const QString& AText) { return AText.toStdU16String(); }

// The window over which the dialogs open (the program's main window); none: they open alone.
QWidget*& dxSpreadSheetDialogOwner();
// A message box captioned with the program's title; replaceable so that tests can answer it.
std::function<void(const QString& AText, QMessageBox::Icon AIcon)>& dxSpreadSheetDialogMessage();
void dxSpreadSheetShowDialogMessage(const QString& AText, QMessageBox::Icon AIcon);

// The filter of picture files a file chooser offers, then every file, in the interface's language.
QString dxSpreadSheetPictureFileFilter();
// A file chooser's detail view fits its type and date columns to their texts: the toolkit sizes
// them for English, and a Russian type ("Изображение PNG") or date would show cut.
void dxSpreadSheetFitFileDialogColumns(QFileDialog& ADialog);
// Asks for a file to open, titled ATitle, over AOwner; empty when cancelled.
QString dxSpreadSheetChooseFileToOpen(QWidget* AOwner, const QString& ATitle, const QString& AFilter);

// Installs the dialogs into the hooks through which the actions and the workbook open them.
void dxSpreadSheetRegisterDialogs();

#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"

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

// Installs the dialogs into the hooks through which the actions and the workbook open them.
void dxSpreadSheetRegisterDialogs();

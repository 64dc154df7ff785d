#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

#include "spreadsheet/model/SpreadSheetTypes.h"

class QRadioButton;

// Asks how the neighbouring cells move when cells are inserted (mode 0) or deleted (mode 1).
class TdxSpreadSheetCellsModificationDialogForm : public QDialog {
 public:
  TdxSpreadSheetCellsModificationDialogForm(int32_t AMode, QWidget* AOwner);

  TdxSpreadSheetCellsModification Modification() const;
  QRadioButton& rbShiftHorizontally() const { return *FHorizontally; }
  QRadioButton& rbShiftVertically() const { return *FVertically; }
  QRadioButton& rbShiftRow() const { return *FRow; }
  QRadioButton& rbShiftColumn() const { return *FColumn; }

  // Centred on APointer, or on the control's centre when the pointer is outside it, then moved
  // inside the work area.
  static QPoint Placement(const QSize& ASize, const QPoint& APointer, const QRect& AControl,
                          const QRect& AWorkArea);

 private:
  QRadioButton* FHorizontally;
  QRadioButton* FVertically;
  QRadioButton* FRow;
  QRadioButton* FColumn;
};

bool ShowCellsModificationDialog(TdxSpreadSheetCellsModification& AModification, int32_t AMode,
                                 QWidget* AOwner);

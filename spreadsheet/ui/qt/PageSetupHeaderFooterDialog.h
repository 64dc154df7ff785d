#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QPlainTextEdit;
class QToolButton;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewOptionsPrintHeaderFooter;

// The three sections of the common page header and footer as free text with header and footer
// codes; five buttons insert a code at the caret of the box that has it (the centre header box
// when none has).
class TdxSpreadSheetPageSetupHeaderFooterDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetPageSetupHeaderFooterDialogForm(QWidget* AOwner);

  void Initialize(TdxSpreadSheetTableView& ASheet);
  void Load(TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter);
  void Save(TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter);
  // ATag 1 page number, 2 page total, 3 date, 4 time, 5 sheet name.
  void InsertCode(int32_t ATag);

  // Left, centre and right header boxes, then left, centre and right footer boxes.
  QPlainTextEdit& SectionBox(size_t AIndex) const { return *FBoxes[AIndex]; }
  // By tag - 1.
  QToolButton& InsertButton(size_t AIndex) const { return *FButtons[AIndex]; }

 protected:
  void changeEvent(QEvent* AEvent) override;

 private:
  void SetCaptions();

  TdxSpreadSheetTableView* FSheet = nullptr;  // not owned
  std::array<QPlainTextEdit*, 6> FBoxes{};
  std::array<QToolButton*, 5> FButtons{};
  std::array<class QLabel*, 6> FLabels{};
  class QLabel* FDescription = nullptr;
  class QPushButton* FOK = nullptr;
  class QPushButton* FCancel = nullptr;
};

// Shows the dialog modally for ASheet on AHeaderFooter's common header and footer; they take the
// typed sections only on OK. True for OK.
bool ShowPageSetupHeaderFooterDialog(TdxSpreadSheetTableView& ASheet,
                                     TdxSpreadSheetTableViewOptionsPrintHeaderFooter& AHeaderFooter,
                                     QWidget* AOwner);
// How the dialog is run; replaceable so that tests can fill it and answer it.
std::function<int(TdxSpreadSheetPageSetupHeaderFooterDialogForm&)>& dxSpreadSheetHeaderFooterDialogExec();

#pragma once

#include <QDialog>

#include "apps/common/Updater.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The offer of a newer version: its number, its list of changes (plain text), "skip this
// version", and the buttons to the download page and to cancel.
class TdxUpdateOfferDialog : public QDialog {
 public:
  TdxUpdateOfferDialog(const TdxUpdateInfo& AInfo, QWidget* AParent = nullptr);

  QLabel& VersionLabel() const { return *FVersion; }
  QLabel& ChangesLabel() const { return *FChanges; }
  QCheckBox& SkipVersion() const { return *FSkip; }
  QPushButton& DownloadButton() const { return *FDownload; }

 private:
  QLabel* FVersion;
  QLabel* FChanges;
  QCheckBox* FSkip;
  QPushButton* FDownload;
};

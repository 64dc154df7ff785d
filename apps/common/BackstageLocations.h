#pragma once

#include <QString>

#include "platform/core/String.h"

class QPushButton;
class QWidget;
class TdxRibbonGalleryGroup;
class TdxRibbonRecentDocumentsController;

// The texts of the locations panel; each program has its own.
struct TBackstageLocationTexts {
  String Recent;    // the first place: recent documents
  String Computer;  // the second place: folders of this computer
  QString RecentDocumentsHeading;
  QString ComputerHeading;  // above the folders' heading; none when empty
  QString RecentFoldersHeading;
  QString Browse;
};

// The locations panel of the backstage view's Open and Save As tabs: a gallery of places beside
// the pane of the place chosen (recent documents, or recent folders with a browse button). The
// widgets belong to the panel, which belongs to the tab page it is made in; a program moves the
// panel between its tabs.
struct TBackstageLocations {
  QWidget* Panel = nullptr;
  TdxRibbonGalleryGroup* Places = nullptr;
  QWidget* RecentDocumentsPane = nullptr;
  TdxRibbonGalleryGroup* RecentDocuments = nullptr;
  QWidget* RecentFoldersPane = nullptr;
  TdxRibbonGalleryGroup* RecentFolders = nullptr;
  QPushButton* Browse = nullptr;

  // Shows the pane of place AIndex (0 recent documents, 1 this computer) and checks it.
  void ShowPlace(int AIndex) const;
  // Moves the panel onto APage, the page of the Open tab (AOpenTab) or of the Save As tab. Save As
  // shows this computer; Open keeps this computer when it was chosen, else the recent documents.
  void ArrangeOnTab(QWidget& APage, bool AOpenTab) const;
  // Fills the recent galleries from the lists of AController, newest first.
  void FillRecent(const TdxRibbonRecentDocumentsController& AController) const;
};

// Makes the panel in APage, recent documents shown.
TBackstageLocations CreateBackstageLocations(QWidget* APage, const TBackstageLocationTexts& ATexts);

#include "apps/common/BackstageLocations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "apps/common/RecentDocumentController.h"
#include "platform/ui/qt/RibbonGallery.h"

TBackstageLocations CreateBackstageLocations(QWidget* APage, const TBackstageLocationTexts& ATexts) {
  TBackstageLocations locations;
  locations.Panel = new QWidget(APage);
  auto* panel = new QHBoxLayout(locations.Panel);
  panel->setContentsMargins(0, 0, 0, 0);
  locations.Places = new TdxRibbonGalleryGroup(locations.Panel);
  locations.Places->SetItems(
      {{ATexts.Recent, String(), String(), true}, {ATexts.Computer, String(), String(), false}});
  locations.Places->setMaximumWidth(200);
  panel->addWidget(locations.Places);

  locations.RecentDocumentsPane = new QWidget(locations.Panel);
  auto* documents = new QVBoxLayout(locations.RecentDocumentsPane);
  documents->addWidget(new QLabel(ATexts.RecentDocumentsHeading, locations.RecentDocumentsPane));
  locations.RecentDocuments = new TdxRibbonGalleryGroup(locations.RecentDocumentsPane);
  documents->addWidget(locations.RecentDocuments);
  panel->addWidget(locations.RecentDocumentsPane, 1);

  locations.RecentFoldersPane = new QWidget(locations.Panel);
  auto* folders = new QVBoxLayout(locations.RecentFoldersPane);
  if (!ATexts.ComputerHeading.isEmpty())
    folders->addWidget(new QLabel(ATexts.ComputerHeading, locations.RecentFoldersPane));
  folders->addWidget(new QLabel(ATexts.RecentFoldersHeading, locations.RecentFoldersPane));
  locations.RecentFolders = new TdxRibbonGalleryGroup(locations.RecentFoldersPane);
  folders->addWidget(locations.RecentFolders);
  locations.Browse = new QPushButton(ATexts.Browse, locations.RecentFoldersPane);
  folders->addWidget(locations.Browse);
  panel->addWidget(locations.RecentFoldersPane, 1);
  locations.RecentFoldersPane->setVisible(false);
  return locations;
}

void TBackstageLocations::ShowPlace(int AIndex) const {
  Places->SetCheckedIndex(AIndex);
  RecentDocumentsPane->setVisible(AIndex == 0);
  RecentFoldersPane->setVisible(AIndex == 1);
}

void TBackstageLocations::ArrangeOnTab(QWidget& APage, bool AOpenTab) const {
  // The recent documents are a place to open from, never to save to.
  Places->item(0)->setHidden(!AOpenTab);
  if (AOpenTab && Places->CheckedIndex() != 1)
    Places->SetCheckedIndex(0);
  else
    Places->SetCheckedIndex(1);
  const int checked = Places->CheckedIndex();
  RecentDocumentsPane->setVisible(checked == 0);
  RecentFoldersPane->setVisible(checked == 1);
  if (Panel->parentWidget() != &APage) {
    Panel->setParent(&APage);
    APage.layout()->addWidget(Panel);
    Panel->show();
  }
}

void TBackstageLocations::FillRecent(const TdxRibbonRecentDocumentsController& AController) const {
  std::vector<TdxRibbonGalleryItem> documents;
  for (const TdxRecentDocumentItem& item : AController.RecentDocuments())
    documents.push_back({item.Caption, item.Description, item.Hint});
  RecentDocuments->SetItems(documents);
  std::vector<TdxRibbonGalleryItem> folders;
  for (const TdxRecentDocumentItem& item : AController.RecentPaths())
    folders.push_back({item.Caption, item.Description, item.Hint});
  RecentFolders->SetItems(folders);
}

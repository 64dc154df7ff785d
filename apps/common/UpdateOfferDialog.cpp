#include "apps/common/UpdateOfferDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/common/AppCommonTexts.h"
#include "apps/common/AppFolders.h"

namespace {

QString Text(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

}  // namespace

TdxUpdateOfferDialog::TdxUpdateOfferDialog(const TdxUpdateInfo& AInfo, QWidget* AParent) : QDialog(AParent) {
  dxRegisterAppCommonTexts();
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* header = new QLabel(Text(sdxUpdateNewVersionFound), this);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  FVersion = new QLabel(Text(sdxUpdateVersionLine) + dxToQString(AInfo.VersionText), this);
  FVersion->setTextFormat(Qt::PlainText);
  QString changes;
  for (const String& note : AInfo.Notes)
    changes += QStringLiteral("\u25CF  ") + dxToQString(note) + QLatin1Char('\n');
  // The server's notes are shown as they are written, never interpreted as markup.
  FChanges = new QLabel(changes.isEmpty() ? Text(sdxUpdateWhatsNew) : changes.trimmed(), this);
  FChanges->setTextFormat(Qt::PlainText);
  FChanges->setWordWrap(true);
  FSkip = new QCheckBox(Text(sdxUpdateSkipVersion), this);
  auto* buttons = new QDialogButtonBox(this);
  FDownload = buttons->addButton(Text(sdxUpdateGoToDownload), QDialogButtonBox::AcceptRole);
  buttons->addButton(Text(sdxUpdateCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(FVersion);
  layout->addWidget(FChanges);
  layout->addWidget(FSkip);
  layout->addWidget(buttons);
}

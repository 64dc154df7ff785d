#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "apps/common/ToolkitTranslations.h"

namespace {

// The texts of a dialog's buttons and labels, without their access-key marks.
QStringList TextsOf(const QWidget& ADialog) {
  QStringList texts;
  for (const QPushButton* button : ADialog.findChildren<QPushButton*>()) texts << button->text().remove(u'&');
  for (const QLabel* label : ADialog.findChildren<QLabel*>()) texts << label->text().remove(u'&');
  return texts;
}

}  // namespace

// What both programs load before their first window: the toolkit's own dialogs then speak Russian,
// down to their buttons (the programs' end-to-end tests see the Save As window's Russian title).
TEST(ToolkitTranslations, TheToolkitsFileDialogAndStandardButtonsSpeakRussian) {
  QCoreApplication* application = QCoreApplication::instance();
  ASSERT_NE(application, nullptr);
  const QList<QTranslator*> before = application->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(dxInstallToolkitTranslations(*application)) << "the toolkit's Russian catalogue is missing";
  {
    QFileDialog save(nullptr);
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList texts = TextsOf(save);
    EXPECT_TRUE(texts.contains(QStringLiteral("Сохранить"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Отмена"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Save")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
    EXPECT_EQ(question.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
  }
  // The binary's other tests keep the toolkit's own English.
  for (QTranslator* translator : application->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
    if (!before.contains(translator)) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
}

// The Page Layout tab as a Russian user reads it: every item, menu entry, gallery item and tip in
// Russian, the names of paper sizes (Letter, A4) kept as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <set>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/ui/qt/Ribbon.h"

namespace {

const ::testing::Environment* const PageLayoutTextsApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// The words of a text (runs of letters and digits) made of Latin letters and digits alone.
QStringList LatinWords(const QString& AText) {
  QStringList words;
  QString word;
  bool latin = true;
  bool letter = false;
  const auto close = [&] {
    if (!word.isEmpty() && latin && letter) words << word;
    word.clear();
    latin = true;
    letter = false;
  };
  for (const QChar c : AText) {
    if (!c.isLetterOrNumber()) {
      close();
      continue;
    }
    word += c;
    letter = letter || c.isLetter();
    latin = latin && c.unicode() < 0x80;
  }
  close();
  return words;
}

// Every text a menu shows: its entries and their tips, and those of the menus below them.
void CollectMenuTexts(QMenu& AMenu, QStringList& ATexts) {
  for (QAction* action : AMenu.actions()) {
    if (action->isSeparator()) continue;
    ATexts << action->text() << action->toolTip();
    if (QMenu* below = action->menu()) CollectMenuTexts(*below, ATexts);
  }
}

TEST(TVellumoPageLayoutTexts, EveryItemOfThePageLayoutTabIsInRussian) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  std::unique_ptr<TFormVellumo> form = MakeTestForm(scratch);
  form->Prepare({});
  TdxRibbonTab* tab = form->Ribbon().FindTab(QStringLiteral("Разметка страницы"));
  ASSERT_NE(tab, nullptr);
  QStringList texts;
  int galleryItems = 0;
  for (TdxRibbonGroup* group : tab->Groups()) {
    texts << group->Caption();
    // Its items, and the galleries and boxes it holds as widgets of their own.
    for (QToolButton* button : group->findChildren<QToolButton*>()) {
      texts << button->text() << button->toolTip();
      if (auto* gallery = dynamic_cast<TVellumoGalleryButton*>(button))
        galleryItems += static_cast<int>(gallery->RebuildMenu().size());
      if (QMenu* menu = button->menu()) CollectMenuTexts(*menu, texts);
    }
  }
  // Both galleries were filled: the margins' four presets and the ten paper sizes.
  EXPECT_GE(galleryItems, 14);
  const std::set<QString> names = {
      QStringLiteral("Letter"),    QStringLiteral("Tabloid"),   QStringLiteral("Legal"),
      QStringLiteral("Statement"), QStringLiteral("Executive"), QStringLiteral("A3"),
      QStringLiteral("A4"),        QStringLiteral("A5"),        QStringLiteral("B4"),
      QStringLiteral("B5"),        QStringLiteral("x")};  // a paper's size: "210 мм x 297 мм"
  // A colour swatch's tip is its code ("#ff0000"), which is no word of any language.
  const QRegularExpression colourCode(QStringLiteral("^#[0-9a-f]{6}$"));
  for (const QString& text : texts) {
    if (colourCode.match(text).hasMatch()) continue;
    for (const QString& word : LatinWords(text))
      EXPECT_TRUE(names.count(word) != 0)
          << "\"" << word.toStdString() << "\" in \"" << text.toStdString() << "\"";
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "apps/common/testing/RibbonGlyphChecks.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "platform/ui/qt/Ribbon.h"

// Every item with a glyph of every tab of the word processor's ribbon (the hidden and the
// contextual tabs too) and of its quick-access bar shows it on the screen, sharp at 200 %; each
// tab's picture is kept under the build folder for a look.
TEST(TFormVellumoRibbon, EveryRibbonItemShowsASharpGlyph) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
  auto form = std::make_unique<TFormVellumo>();
  form->resize(1280, 800);
  form->show();
  QCoreApplication::processEvents();
  TdxRibbon& ribbon = form->Ribbon();
  const QString shots = QStringLiteral(OFFICE_BUILD_DIR "/ribbon-shots");
  QDir().mkpath(shots);
  int items = 0, shown = 0;
  for (size_t t = 0; t < ribbon.Tabs().size(); ++t) {
    TdxRibbonTab& tab = *ribbon.Tabs()[t];
    for (TdxRibbonGroup* group : tab.Groups())
      for (QToolButton* button : group->Items()) {
        // A few small items are captions alone (Page Width, Update Table, the spelling options).
        if (button->icon().isNull()) continue;
        ExpectSharpGlyph(button->icon(), tab.Caption() + QStringLiteral(" / ") + group->Caption() +
                                             QStringLiteral(" / ") + button->text());
        ++items;
      }
    if (!tab.IsVisibleTab()) ribbon.SetTabVisible(tab, true);
    ribbon.SetActiveTab(static_cast<int>(t));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // What the screen shows of the tab, folded groups as their one button.
    std::vector<QToolButton*> onScreen;
    for (TdxRibbonGroup* group : tab.Groups()) {
      if (group->Folded()) onScreen.push_back(&group->FoldedButton());
      onScreen.insert(onScreen.end(), group->Items().begin(), group->Items().end());
    }
    shown += ExpectShownGlyphs(ribbon, onScreen, QStringLiteral("%1/vellumo-%2.png").arg(shots).arg(t),
                               tab.Caption());
  }
  for (QToolButton* button : ribbon.QuickAccessItems()) ExpectSharpGlyph(button->icon(), button->toolTip());
  EXPECT_GT(items, 60);
  EXPECT_GT(shown, 40);  // the tabs' items stood on the screen with their glyphs
}

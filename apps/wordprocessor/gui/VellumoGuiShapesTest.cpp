// The word processor end to end on drawn shapes: a DOCX file with an ellipse and a right arrow
// shows both on the page in their outline colours, and saved as DOC from the backstage view's
// Save tab it keeps both with their outlines (see VellumoGuiTestSupport.h).
#include <QFile>
#include <QPushButton>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/UnitConverter.h"

using namespace vellumo_gui;

namespace {

bool Near(const QImage& AImage, const QPoint& AAt, const QColor& AColour) {
  int64_t count = 0;
  ColourBounds(AImage, QRect(AAt - QPoint(2, 2), QSize(5, 5)), AColour, 60, &count);
  return count > 0;
}

// An outline shape of AWidth x AHeight inches anchored at the start of the text, AX inches right
// of the margin and a quarter inch below it, outlined 3 pt wide in AOutline and filled in AFill.
void AddShape(TdxDocumentModel& AModel, TdxShapeGeometryType AKind, double AX, double AWidth, double AHeight,
              TdxAlphaColor AOutline, TdxAlphaColor AFill) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  const auto inches = [&](double AValue) {
    return units.TwipsToModelUnits(static_cast<int32_t>(AValue * 1440));
  };
  TdxFloatingObjectAnchorRun* run = main.InsertFloatingObjectAnchor(0);
  TdxFloatingObjectProperties& floating = *run->FloatingObjectProperties();
  floating.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  floating.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Margin);
  floating.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  floating.SetOffset(TPoint{inches(AX), inches(0.25)});
  floating.SetActualSize(TSize{inches(AWidth), inches(AHeight)});
  TdxShape& shape = *run->Shape();
  shape.SetGeometry(AKind);
  shape.SetOutlineColor(AOutline);
  shape.SetOutlineWidth(units.PointsToModelUnits(3));
  shape.SetFillColor(AFill);
}

}  // namespace

TEST_F(TVellumoGuiTest, AnEllipseAndAnArrowShowOnThePageAndKeepTheirOutlinesSavedAsDoc) {
  InitializeDocFormat();
  // Colours nothing else on the screen has.
  const QColor magenta(200, 30, 160), teal(20, 150, 140);
  const QString file = Scratch.filePath(QStringLiteral("shapes.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    static_cast<TdxPieceTable*>(model.MainPieceTable())->InsertText(0, u"Words under the shapes");
    AddShape(model, TdxShapeGeometryType::Ellipse, 0.5, 2, 0.8, 0xFFC81EA0u, 0xFFFFFFFFu);
    AddShape(model, TdxShapeGeometryType::RightArrow, 3.5, 2, 0.8, 0xFF14968Cu, 0xFF14968Cu);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"shapes.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  bool shown = false;
  const QImage shot = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        int64_t ellipse = 0, arrow = 0;
        ColourBounds(AShot, PageInterior(AShot), magenta, 60, &ellipse);
        ColourBounds(AShot, PageInterior(AShot), teal, 60, &arrow);
        return ellipse > 200 && arrow > 2000;
      },
      &shown);
  SaveShot(shot, "vellumo-drawn-shapes.png");
  ASSERT_TRUE(shown) << "the page does not show both shapes";
  const QRect page = PageInterior(shot);
  int64_t count = 0;
  // The ellipse: its outline touches the middle of each side of its bounds, not their corners,
  // and its white inside stays white.
  const QRect ellipse = ColourBounds(shot, page, magenta, 60, &count);
  EXPECT_GT(ellipse.width(), ellipse.height() * 2) << "the ellipse is not 2 by 0.8 inches";
  for (const QPoint at :
       {QPoint(ellipse.center().x(), ellipse.top() + 1), QPoint(ellipse.center().x(), ellipse.bottom() - 1),
        QPoint(ellipse.left() + 1, ellipse.center().y()), QPoint(ellipse.right() - 1, ellipse.center().y())})
    EXPECT_TRUE(Near(shot, at, magenta)) << "no outline at " << at.x() << "," << at.y();
  for (const QPoint at : {ellipse.topLeft() + QPoint(3, 3), ellipse.bottomRight() - QPoint(3, 3)})
    EXPECT_FALSE(Near(shot, at, magenta))
        << "a corner of the ellipse's bounds is drawn at " << at.x() << "," << at.y();
  EXPECT_FALSE(Near(shot, ellipse.center(), magenta)) << "the ellipse is filled in its outline colour";
  // The arrow: its tip at the middle of its right side, its shaft clear of its top corners, its
  // head reaching its top and bottom.
  const QRect arrow = ColourBounds(shot, page, teal, 60, &count);
  EXPECT_GT(arrow.width(), arrow.height() * 2) << "the arrow is not 2 by 0.8 inches";
  EXPECT_TRUE(Near(shot, QPoint(arrow.right() - 1, arrow.center().y()), teal)) << "no tip";
  EXPECT_FALSE(Near(shot, arrow.topLeft() + QPoint(3, 3), teal)) << "the shaft fills the whole height";
  EXPECT_FALSE(Near(shot, QPoint(arrow.right() - 3, arrow.top() + 3), teal)) << "the head is a rectangle";
  EXPECT_TRUE(Near(shot, QPoint(arrow.right() - arrow.height() / 2 + 3, arrow.top() + 2), teal))
      << "the head does not reach the top";

  // The backstage view's Save tab, its Browse button, a name ending in .doc typed into the
  // program's file dialog.
  QPoint saveTab(-1, -1), browse(-1, -1);
  const auto centreOf = [](TFormVellumo& AForm, const QString& ACaption) {
    for (QPushButton* button : AForm.findChildren<QPushButton*>())
      if (button->text() == ACaption && button->isVisible())
        return button->mapTo(&AForm, button->rect().center());
    return QPoint(-1, -1);
  };
  const QPoint fileButton = BackstagePlaces(bounds.size(), [&](TFormVellumo& AForm) {
                              saveTab = centreOf(AForm, QStringLiteral("Сохранить..."));
                              AForm.BackstageView().SetActiveTab(1);
                              for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
                              browse = centreOf(AForm, QStringLiteral("Выбрать..."));
                              return browse;
                            }).first;
  ASSERT_GE(saveTab.x(), 0) << "the backstage view has no Save tab";
  ASSERT_GE(browse.x(), 0) << "the Save tab has no Browse button";
  Click(window, fileButton);
  const QImage backstage = WaitForWindowShot(bounds, [&](const QImage& AShot) { return AShot != shot; });
  Click(window, saveTab);
  ASSERT_FALSE(WaitForWindowShot(bounds, [&](const QImage& AShot) { return AShot != backstage; }).isNull());
  const QStringList before = ProcessWindows(program.processId());
  Click(window, browse);
  const QString dialog = WaitForWindowBeyond(program.processId(), before, 30000);
  ASSERT_FALSE(dialog.isEmpty()) << "Save As opened no file dialog";
  const QString doc = Scratch.filePath(QStringLiteral("shapes.doc"));
  Type(dialog, doc);
  Key(dialog, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the file dialog stayed open";
  ASSERT_TRUE(WaitForTitle(window, QStringLiteral("^shapes\\.doc - Scrivora$")))
      << "the window is \"" << WindowName(window).toStdString() << "\"";

  // Opened again by the engine: both shapes, each in its outline with its colour and size.
  std::vector<std::pair<TdxShapeGeometryType, TdxAlphaColor>> kinds;
  TSize ellipseSize;
  const bool read = WaitUntil(
      [&] {
        QFile saved(doc);
        if (!saved.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = saved.readAll();
        try {
          TdxDocumentModel model;
          platform::MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
          LoadDocumentDocContent(model, stream);
          kinds.clear();
          auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
          for (int32_t i = 0; i < main.Runs()->Count(); ++i)
            if (auto* run = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i))) {
              kinds.emplace_back(run->Shape()->Geometry(), run->Shape()->OutlineColor());
              if (run->Shape()->Geometry() == TdxShapeGeometryType::Ellipse)
                ellipseSize =
                    model.UnitConverter()->ModelUnitsToTwips(run->FloatingObjectProperties()->ActualSize());
            }
          return kinds.size() == 2;
        } catch (const std::exception&) {
          return false;
        }
      },
      20000, 100);
  ASSERT_TRUE(read) << "the saved DOC file does not read with two shapes";
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::pair<TdxShapeGeometryType, TdxAlphaColor>>{
                       {TdxShapeGeometryType::Ellipse, 0xFFC81EA0u},
                       {TdxShapeGeometryType::RightArrow, 0xFF14968Cu}}));
  EXPECT_EQ(ellipseSize, (TSize{2880, 1152}));
  QuitSaved(window, program);
}

#pragma once

#include <QPoint>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdint>

#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/PageViewInfoGenerator.h"

// A window of the test process's own holding one editor control and nothing else, titled ATitle
// (xdotool finds it by its title). Made once the toolkit's application is there, and after what
// the control takes when it is made (the commands registered, a spell checker).
struct TdxEditorTestWindow {
  TdxEditorTestWindow(const QString& ATitle, int AWidth, int AHeight) {
    Window.setWindowTitle(ATitle);
    auto* layout = new QVBoxLayout(&Window);
    Control = new TdxRichEditControl(&Window);
    layout->addWidget(Control);
    Window.resize(AWidth, AHeight);
    Control->installEventFilter(&ControlPaints);
  }
  ~TdxEditorTestWindow() { Control->removeEventFilter(&ControlPaints); }

  // Shows the window with the focus in the control: whether, within ten seconds, the window was
  // mapped on the display (exposed, so that the window system's pointer and keys reach it where it
  // stands) and the control had painted (its document laid out and drawn).
  bool Show() {
    Window.show();
    Control->setFocus();
    return office_testing::WaitServingEvents(
        [&] {
          return Window.isVisible() && Window.windowHandle() != nullptr &&
                 Window.windowHandle()->isExposed() && ControlPaints.Paints > 0;
        },
        10000);
  }

  QWidget Window;
  TdxRichEditControl* Control = nullptr;        // owned by the window
  office_testing::TdxPaintCount ControlPaints;  // the control's paints
};

// The pixel of the control (in its own coordinates) 1/AWidthDivisor of the way into the laid-out
// character at ALogPosition of the main story, halfway down it; (-1, -1) when the first page shows
// no such character.
inline QPoint CharacterPoint(TdxRichEditControl& AControl, int32_t ALogPosition, int AWidthDivisor) {
  TdxInnerRichEditControl* inner = AControl.InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  TdxDocumentModel* model = inner->DocumentModel();
  QPoint result(-1, -1);
  inner->BeginDocumentRendering();
  TdxDocumentLayout* layout = view->DocumentLayout();
  TdxDocumentLayoutPosition position(layout, ALogPosition, model->MainPieceTable());
  TdxPageViewInfo* pageViewInfo = view->PageViewInfos().First();
  if (pageViewInfo && position.Update(layout->Pages(), TdxLayoutDetailsLevel::Character) &&
      position.Character()) {
    // The view's physical unit is the pixel of the control's client area.
    const TRect box = view->CreatePhysicalRectangle(*pageViewInfo, position.Character()->Bounds());
    const QPoint client = AControl.ClientBounds().topLeft();
    result =
        QPoint(box.Left + box.Width() / AWidthDivisor + client.x(), box.Top + box.Height() / 2 + client.y());
  }
  inner->EndDocumentRendering();
  return result;
}

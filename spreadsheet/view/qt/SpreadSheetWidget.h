#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "spreadsheet/view/SpreadSheetControl.h"

class QPainter;
class QScrollBar;
class TdxSpreadSheetWidgetServices;
class TdxSpreadSheetInplaceEdit;
class TdxCustomSpreadSheet;
class TdxSpreadSheetStyleLookAndFeelPainter;

// The window of the spreadsheet control: shows the active worksheet of a workbook with its
// headers, the sheet tabs and two scroll bars, and hands the mouse and the wheel to the headless
// control (`TdxSpreadSheetControl`), which lays out and paints through the toolkit's canvas. The
// workbook is not owned and must outlive the widget. Usable on its own: make it over a workbook,
// show it. It paints in the device's own pixels (QtCanvas::UseDevicePixelsOfPaintDevice), while
// the layout, measured texts and the mouse stay in logical pixels, so sizes and prints do not
// change with the screen's pixel ratio. Addresses open through the desktop; a program a target
// names is never started.
class TdxSpreadSheetWidget : public QWidget {
 public:
  explicit TdxSpreadSheetWidget(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AParent = nullptr);
  ~TdxSpreadSheetWidget() override;
  TdxSpreadSheetWidget(const TdxSpreadSheetWidget&) = delete;
  TdxSpreadSheetWidget& operator=(const TdxSpreadSheetWidget&) = delete;

  TdxSpreadSheetControl& Control() const { return *FControl; }
  TdxCustomSpreadSheet& SpreadSheet() const { return FControl->SpreadSheet(); }
  QScrollBar& HorizontalScrollBar() const { return *FHorizontalScrollBar; }
  QScrollBar& VerticalScrollBar() const { return *FVerticalScrollBar; }

  // The active sheet's zoom in percent (45..400; other values are brought into that range).
  int32_t ZoomFactor() const;
  void SetZoomFactor(int32_t AValue);
  // Makes the visible sheet at AIndex (of the tabs) the active one; an index out of range does
  // nothing.
  void SetActiveTab(int32_t AIndex);

  QSize sizeHint() const override { return {640, 400}; }

  // The editor over the focused cell (hidden while no edit is open).
  TdxSpreadSheetInplaceEdit& InplaceEdit() const { return *FInplaceEdit; }
  // A key in the editor; true when the edit used it.
  bool EditorKeyPress(QKeyEvent* AEvent);
  // The editor lost the focus (to a part of this widget with ASameControl).
  void EditorFocusLost(bool ASameControl);
  // Shows what went wrong with a command or an edit; a message box unless replaced.
  std::function<void(const String& AMessage)> OnError;
  // Asks the user to go on (OK) or not; a message box unless replaced.
  std::function<bool(const String& AText)> OnConfirm;
  // Tells the user of something the sheet did not do as asked (a pasted text cut to what a cell
  // holds); a message box unless replaced.
  std::function<void(const String& AText)> OnWarning;
  // The commands that need the clipboard or a dialog (copy, paste, format cells...): the program's
  // user-interface layer answers them; without handlers they are unavailable.
  std::function<bool(TdxSpreadSheetViewCommand)> OnCanRunCommand;
  std::function<void(TdxSpreadSheetViewCommand, int32_t)> OnRunCommand;
  // The window system as the sheet sees it (timers, tooltip, menus, questions).
  TdxSpreadSheetViewServices& Services() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  // A notch scrolls 60 pixels of rows (Shift, or a horizontal wheel: three columns); with Ctrl it
  // zooms in steps of 15 %, an open edit committed first.
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void inputMethodEvent(QInputMethodEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  bool focusNextPrevChild(bool ANext) override;

 private:
  void PlaceScrollBars();
  void UpdateScrollBars();
  void ScrollBarAction(TScrollBarKind AKind, int AAction);
  void ScrollBarMoved(TScrollBarKind AKind, int AValue);
  void ScrollBy(TScrollBarKind AKind, int32_t ALines);
  void UpdateCursor(const TPoint& APoint);
  void PaintDropArrows(QPainter& APainter);
  void ModelChanged();
  // Runs an input action; a sheet error goes to OnError instead of out of the event handler.
  template <typename TAction>
  void Guarded(TAction&& AAction);
  void AfterInput();

  friend class TdxSpreadSheetWidgetServices;
  // Before the control: the control's timers report to it when they go.
  std::unique_ptr<TdxSpreadSheetWidgetServices> FServices;
  std::unique_ptr<TdxSpreadSheetControl> FControl;
  QScrollBar* FHorizontalScrollBar;         // a child: the widget owns it
  QScrollBar* FVerticalScrollBar;           // a child: the widget owns it
  TdxSpreadSheetInplaceEdit* FInplaceEdit;  // a child: the widget owns it
  // Set while the bars are moved to the layout's values, so that their signals do not scroll back.
  bool FUpdatingScrollBars = false;
  // A wheel turns in eighths of a degree; what is left of a notch waits for the next event.
  int32_t FWheelRemainder = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FLayoutToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FDataToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FActiveSheetToken = 0;
  platform::MulticastEvent<TdxCustomSpreadSheet&>::Token FSelectionToken = 0;
};

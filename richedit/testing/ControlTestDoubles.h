#pragma once

// Commands and an owner that stand in for the editing commands and the visual control in the
// control's tests: the commands record what ran, and the text and undo doubles really edit the
// document, so that a view shows their work.

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/Command.h"
#include "richedit/view/RichEditView.h"

// Measurers for a control's layouts: every character ACharWidth wide, in whatever document the
// control lays out (its own, or a copy made to print).
inline TdxBoxMeasurerProviderFactory FixedWidthMeasurers(int32_t ACharWidth) {
  return [ACharWidth](TdxDocumentModel& AModel) {
    return std::make_shared<TdxExplicitBoxMeasurerProvider>(
        std::make_unique<TdxFixedWidthBoxMeasurer>(&AModel, ACharWidth));
  };
}

// What the doubles ran, in order: the identifier, and the text of a text command.
struct TdxExecutedCommand {
  int32_t Id = 0;
  String Text;
  bool operator==(const TdxExecutedCommand&) const = default;
};

inline std::ostream& operator<<(std::ostream& AStream, const TdxExecutedCommand& ACommand) {
  std::string text;
  for (Char ch : ACommand.Text) text.push_back(ch < 128 ? static_cast<char>(ch) : '?');
  return AStream << "{" << ACommand.Id << ", \"" << text << "\"}";
}

inline std::vector<TdxExecutedCommand>& ExecutedCommands() {
  static std::vector<TdxExecutedCommand> log;
  return log;
}

class TdxRecordingCommandDouble : public TdxRichEditCommand, public IdxTextCommand {
 public:
  TdxRecordingCommandDouble(IdxRichEditControl* AControl, int32_t AId)
      : TdxRichEditCommand(AControl), FId(AId) {}
  void SetText(const String& AValue) override { FText = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    ExecutedCommands().push_back({FId, FText});
    TdxDocumentModel* model = GetDocumentModel();
    if (model == nullptr) return;
    if (FId == 324 || FId == 325) {
      // The text goes in at the caret, which moves after it.
      auto* selection = model->Selection();
      const int32_t at = selection ? selection->End() : 0;
      static_cast<TdxPieceTable*>(model->MainPieceTable())->InsertText(at, FText);
      if (selection) {
        selection->SetStart(at + static_cast<int32_t>(FText.size()));
        selection->SetEnd(at + static_cast<int32_t>(FText.size()));
      }
    } else if (FId == 35) {
      model->Undo();
    }
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  int32_t FId;
  String FText;
};

// The document's text without its final paragraph mark.
// One edit of the random-edit runs over laid-out text, in turn by AStep: words typed at the start
// of a paragraph, a paragraph broken there, five characters taken out of a long one.
inline void RandomParagraphEdit(TdxPieceTable& APieceTable, std::mt19937& ARandom, int32_t AStep,
                                const String& AWords = u"inserted words go here ") {
  const int32_t paragraphs = APieceTable.Paragraphs()->Count();
  const int32_t paragraph = std::uniform_int_distribution<int32_t>(0, paragraphs - 1)(ARandom);
  const int32_t start = APieceTable.Paragraphs()->GetItem(paragraph)->LogPosition();
  switch (AStep % 3) {
    case 0:
      APieceTable.InsertText(start, AWords);
      break;
    case 1:
      APieceTable.InsertParagraph(start);
      break;
    default:
      if (APieceTable.Paragraphs()->GetItem(paragraph)->Length() > 6)
        APieceTable.DeleteContent(start, 5, false);
      break;
  }
}

// The formats a control loads and saves in these tests (RTF, DOCX) and the screen measurers its
// layout asks for.
inline void InitializeControlTestFormats() {
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  RegisterScreenMeasurementFactories();
}

inline String DocumentText(TdxDocumentModel& AModel) {
  auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  return table->GetPlainText(0, table->DocumentEndLogPosition());
}

inline TdxCommandClass RecordingClass(int32_t AId) {
  TdxCommandClass result;
  result.Id = static_cast<TdxRichEditCommandId>(AId);
  result.Create = [AId](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxRecordingCommandDouble>(AControl, AId);
  };
  return result;
}

// The registrations a test control starts from: text insertion in the command table, and a few
// shortcuts of each table.
inline void RegisterControlCommandDoubles() {
  using R = TdxControlCommandRegistry;
  const TShiftState none;
  const TShiftState shift{TShiftStateItem::ssShift};
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  R::Clear();
  ExecutedCommands().clear();
  R::RegisterCommandTableClass(TdxCommandTableKind::Base, RecordingClass(324));           // InsertText
  R::RegisterCommandTableClass(TdxCommandTableKind::Base, RecordingClass(325));           // OvertypeText
  R::RegisterKeyCommand(TdxKeyboardTableKind::Navigation, 37, none, RecordingClass(2));   // Left
  R::RegisterKeyCommand(TdxKeyboardTableKind::Navigation, 37, shift, RecordingClass(4));  // Shift+Left
  R::RegisterKeyCommand(TdxKeyboardTableKind::PageBreak, 13, ctrl, RecordingClass(39));   // Ctrl+Enter
  R::RegisterKeyCharCommand(TdxKeyboardTableKind::Main, u'Z', ctrl, RecordingClass(35));  // Ctrl+Z
  R::RegisterKeyCommand(TdxKeyboardTableKind::Main, 13, ctrlShift, RecordingClass(40));   // Ctrl+Shift+Enter
  R::RegisterKeyCharCommand(TdxKeyboardTableKind::Main, u'B', ctrl, RecordingClass(48));  // Ctrl+B
  R::RegisterKeyCharCommand(TdxKeyboardTableKind::Main, u'3', ctrl, RecordingClass(66));  // Ctrl+3
  R::RegisterKeyCharCommand(TdxKeyboardTableKind::Control, u'S', ctrl, RecordingClass(84));  // Ctrl+S
  for (int32_t id : {39, 40, 48, 66}) R::RegisterEditingCommandId(static_cast<TdxRichEditCommandId>(id));
  R::RegisterRoleCommand(TdxControlCommandRole::Undo, RecordingClass(35));
}

// A print layout view over the control double.
class TdxPrintLayoutViewDouble : public TdxPageBasedRichEditView {
 public:
  explicit TdxPrintLayoutViewDouble(IdxRichEditControl* AControl) : TdxPageBasedRichEditView(AControl) {}
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The visual control as the inner control sees it: no window, no views unless a test gives a
// repository maker.
class TdxInnerControlOwnerDouble : public IdxInnerRichEditControlOwner {
 public:
  explicit TdxInnerControlOwnerDouble(IdxRichEditControl* AControl) : FControl(AControl) {}
  IdxRichEditControl* GetRichEditControl() override { return FControl; }
  std::unique_ptr<TdxRichEditCustomViewRepository> CreateViewRepository() override {
    return MakeViews ? MakeViews() : nullptr;
  }
  std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel&) override {
    return nullptr;
  }
  std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) override {
    return std::make_unique<TdxRichEditDocumentServerOptions>(&AServer);
  }
  void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                           const TdxDocumentModelChangeActions& AActions) override {
    AServer.RaiseDeferredEventsCore(AActions);
  }
  bool Enabled() const override { return IsEnabled; }
  void RedrawAfterEndUpdate() override { ++RedrawsAfterEndUpdate; }
  void HideCaret() override { ++CaretHides; }
  void ShowCaret() override { ++CaretShows; }
  void ApplyDeferredRedraw(const TdxDocumentModelChangeActions& AActions) override {
    for (int32_t i = 0; i <= static_cast<int32_t>(TdxDocumentModelChangeAction::ForceResetVerticalRuler); ++i)
      if (AActions.Contains(static_cast<TdxDocumentModelChangeAction>(i)))
        AppliedActions.Include(static_cast<TdxDocumentModelChangeAction>(i));
  }

  std::function<std::unique_ptr<TdxRichEditCustomViewRepository>()> MakeViews;
  // Every change action the finished updates showed the owner, together.
  TdxDocumentModelChangeActions AppliedActions;
  bool IsEnabled = true;
  int32_t RedrawsAfterEndUpdate = 0;
  int32_t CaretHides = 0;
  int32_t CaretShows = 0;

 private:
  IdxRichEditControl* FControl;
};

// The editor control as commands see it, passing the keyboard's pending text on to its inner
// control as the real control does.
class TdxControlWindowDouble : public TdxRichEditControlDouble {
 public:
  void FlushPendingTextInput() override {
    if (auto* inner = dynamic_cast<TdxInnerRichEditControl*>(Inner)) inner->FlushPendingTextInput();
  }
};

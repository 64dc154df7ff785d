#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfClipboardExport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditView.h"

// The owner of a window-less inner control: no views, the server's own options.
using TdxCommandsOwnerDouble = TdxInnerControlOwnerDouble;

// The control of the command tests: its insert-table dialog is answered by the test (no answer:
// the user cancelled); the counts the dialog was opened on are kept, and the merge-field dialogs
// opened counted.
class TdxCommandsControlDouble : public TdxRichEditControlDouble {
 public:
  void ShowInsertTableForm(const TdxCreateTableParameters& AParameters,
                           std::function<void(const TdxCreateTableParameters&)> ACallback) override {
    InsertTableFormShownWith.push_back(AParameters);
    if (InsertTableAnswer) ACallback(*InsertTableAnswer);
  }

  void ShowInsertMergeFieldForm() override { ++MergeFieldFormsShown; }

  std::optional<TdxCreateTableParameters> InsertTableAnswer;
  int MergeFieldFormsShown = 0;
  std::vector<TdxCreateTableParameters> InsertTableFormShownWith;
};

// A ruler's working copy of a section, as the horizontal ruler takes it for its column and margin
// drags.
inline TdxRulerSectionProperties RulerCopyOfSection(TdxSection& ASection) {
  const TdxSectionProperties properties(&ASection);
  TdxRulerSectionProperties result;
  result.PageWidth = properties.PageWidth;
  result.PageHeight = properties.PageHeight;
  result.LeftMargin = properties.LeftMargin;
  result.RightMargin = properties.RightMargin;
  result.TopMargin = properties.TopMargin;
  result.BottomMargin = properties.BottomMargin;
  result.EqualWidthColumns = properties.EqualWidthColumns;
  result.ColumnCount = properties.ColumnCount;
  result.Space = properties.Space;
  for (int32_t i = 0; i < properties.ColumnInfoCollection().Count(); ++i)
    result.Columns.push_back({properties.ColumnInfoCollection().GetItem(i)->Width(),
                              properties.ColumnInfoCollection().GetItem(i)->Space()});
  return result;
}

// Registers the editing commands and starts a real inner control over AModel that measures every
// character ACharWidth wide and draws into AWindow: the control of the tests of a laid-out page.
inline std::unique_ptr<TdxInnerRichEditControl> StartFixedWidthControl(TdxCommandsOwnerDouble& AOwner,
                                                                       TdxDocumentModel& AModel,
                                                                       TdxRichEditControlDouble& AWindow,
                                                                       int32_t ACharWidth) {
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  auto control = std::make_unique<TdxInnerRichEditControl>(&AOwner, &AModel);
  control->SetMeasurerProviderFactory(FixedWidthMeasurers(ACharWidth));
  control->BeginInitialize();
  control->EndInitialize();
  AWindow.Inner = control.get();
  AWindow.Model = &AModel;
  return control;
}

// Stops the control StartFixedWidthControl started.
inline void StopFixedWidthControl(std::unique_ptr<TdxInnerRichEditControl>& AControl,
                                  TdxRichEditControlDouble& AWindow) {
  AWindow.Inner = nullptr;
  AWindow.Model = nullptr;
  AControl.reset();
  TdxControlCommandRegistry::Clear();
}

// Runs the command the navigation shortcuts give a key with modifiers, as the keyboard would.
inline void PressNavigationKey(TdxInnerRichEditControl& AControl, uint16_t AKey, TShiftState AShift = {}) {
  for (const TdxKeyboardTableRow& row :
       TdxControlCommandRegistry::KeyboardTable(TdxKeyboardTableKind::Navigation))
    if (!row.ByChar && row.Key == AKey && row.Shift == AShift) {
      if (auto command = AControl.CreateCommand(row.Class.Id)) command->Execute();
      return;
    }
  ADD_FAILURE() << "no shortcut for key " << AKey;
}

// The odd pages' header or footer added to a section's ACollection, holding AText.
template <typename TCollection>
TdxPieceTable* AddOddHeaderFooter(TCollection& ACollection, const String& AText) {
  ACollection.Add(TdxRichEditHeaderFooterType::Odd);
  auto* table =
      static_cast<TdxPieceTable*>(ACollection.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  table->InsertPlainText(0, AText);
  return table;
}

// A real inner control with the editing commands registered, its document set from text or RTF.
class TdxCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeHtmlFormat();
    RegisterRtfPasteImporter();
    RegisterRtfClipboardExporter();
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = Control->DocumentModel();
    AddDocumentFormatServices(*Control->DocumentModel());
  }
  void TearDown() override {
    Window.Inner = nullptr;
    Window.Model = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Body() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  TdxSelection& Selection() const { return *static_cast<TdxSelection*>(Model().Selection()); }
  String Text() const { return Control->Text(); }

  void Select(int32_t AStart, int32_t AEnd) {
    Selection().SetStart(AStart);
    Selection().SetEnd(AEnd);
  }
  int32_t SelectionStart() const { return Selection().NormalizedStart(); }
  int32_t SelectionEnd() const { return Selection().NormalizedEnd(); }

  std::unique_ptr<TdxControlCommand> Command(TdxRichEditCommandId AId) {
    std::unique_ptr<TdxControlCommand> command = Control->CreateCommand(AId);
    EXPECT_NE(command, nullptr);
    return command;
  }
  void Run(TdxRichEditCommandId AId) {
    if (auto command = Command(AId)) command->Execute();
  }
  // Runs the command the shortcut tables give a key with modifiers, as the keyboard would.
  void Press(uint16_t AKey, TShiftState AShift = {}) {
    for (const TdxKeyboardTableKind table :
         {TdxKeyboardTableKind::Navigation, TdxKeyboardTableKind::PageBreak, TdxKeyboardTableKind::Main})
      for (const TdxKeyboardTableRow& row : TdxControlCommandRegistry::KeyboardTable(table))
        if (!row.ByChar && row.Key == AKey && row.Shift == AShift) {
          Run(row.Class.Id);
          return;
        }
    ADD_FAILURE() << "no shortcut for key " << AKey;
  }
  // A random-edit run's selection: a caret anywhere in the body, or one time in three a range.
  void SelectAtRandom(std::mt19937& ARandom) {
    const int32_t end = Body().DocumentEndLogPosition();
    const int32_t a = std::uniform_int_distribution<int32_t>(0, end)(ARandom);
    const int32_t b = std::uniform_int_distribution<int32_t>(0, 2)(ARandom) == 0
                          ? std::uniform_int_distribution<int32_t>(0, end)(ARandom)
                          : a;
    Select(a, b);
  }
  // Undo back to the first of ADocuments and Redo forward to the last, through the commands: each
  // step must give the document seen there.
  void ExpectUndoAndRedoRetrace(const std::vector<std::string>& ADocuments) {
    for (size_t i = ADocuments.size() - 1; i > 0; --i) {
      Run(TdxRichEditCommandId::Undo);
      ASSERT_EQ(CanonicalDocumentDump(*Control), ADocuments[i - 1]) << "undo to step " << i - 1;
    }
    for (size_t i = 1; i < ADocuments.size(); ++i) {
      Run(TdxRichEditCommandId::Redo);
      ASSERT_EQ(CanonicalDocumentDump(*Control), ADocuments[i]) << "redo to step " << i;
    }
  }
  bool Enabled(TdxRichEditCommandId AId) {
    auto command = Command(AId);
    if (!command) return false;
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Enabled();
  }

  TdxCommandsControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

// An inner control without a window, the commands and the dialogs' commands registered, the
// field and format services in its document, English texts: the controllers and show-form
// commands run on it as on the program's control.
class TdxDialogControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    English.emplace(0);
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    RegisterRichEditDialogCommands();
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = Control->DocumentModel();
    AddDocumentFormatServices(*Control->DocumentModel());
    AddFieldServices(*Control->DocumentModel());
  }
  void TearDown() override {
    English.reset();
    Window.Inner = nullptr;
    Window.Model = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }
  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  void Select(int32_t AStart, int32_t AEnd) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  std::string Dump() const { return CanonicalDocumentDump(*Control); }

  TdxControlWindowDouble Window;
  // English texts while the test runs; the language found before comes back in TearDown.
  std::optional<TdxLocaleScope> English;
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

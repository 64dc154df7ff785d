/*
 * Opens a rich edit control in a shown window and runs the dialogs of its commands by script, so
 * tests can check what a dialog does to a document. SetUp replaces state shared by the whole
 * process (number format, language, command registry, form registration), and TearDown restores or
 * clears it. A test calls Load for text and selection, then RunWith, whose runner shows the form,
 * plays the script and hands the command the outcome.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/DocumentDump.h"

// Replaces an edit's text by typing, as a user does.
inline void TypeInto(QWidget* ATarget, const QString& AText) {
  ATarget->setFocus();
  // Ctrl+A selects the old text so the first typed key replaces it; with an empty AText no key
  // follows and the old text stays.
  QTest::keyClick(ATarget, Qt::Key_A, Qt::ControlModifier);
  // toLatin1 gives 0 for a character outside Latin-1, so only Latin-1 text can be typed this way.
  for (const QChar c : AText) QTest::keyClick(ATarget, c.toLatin1());
  QApplication::processEvents();
}

// A real control in a shown window with the dialog forms registered, English texts and the
// invariant number format; forms run by a script instead of a modal loop.
class TdxDialogFormTestBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so a later suite reuses the one found.
    if (QApplication::instance() == nullptr) new office_testing::TdxTestApplication("richedit-dialogs");
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    FSavedSettings = platform::FormatSettings::Default();
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
    FEnglish.emplace(0);
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Forms = RegisterRichEditDialogForms();
    Forms->SetMeasurementUnit(TdxRichEditDocumentUnit::Inch);
    TdxRichEditCustomDialogForm::WarningHandler() = [this](QWidget*, const QString& AText) {
      Warnings.push_back(AText.toStdU16String());
    };
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    // The window owns the control as its Qt child; Window.reset() in TearDown deletes it.
    Control = new TdxRichEditControl(Window.get());
    layout->addWidget(Control);
    Window->resize(500, 400);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Control->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Drops the runner RunWith installed, which refers to locals of that call.
    TdxRichEditDialogForms::Runner() = [](QDialog& AForm) { return AForm.exec(); };
    // The window goes first, so the control is destroyed while the forms and commands are still
    // registered.
    Window.reset();
    QApplication::processEvents();
    SetRichEditDialogForms(nullptr);
    TdxControlCommandRegistry::Clear();
    FEnglish.reset();
    platform::FormatSettings::SetDefault(FSavedSettings);
  }
  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  std::string Dump() const { return CanonicalDocumentDump(*Control->InnerControl()); }
  void Load(const String& ARtf, int32_t AStart, int32_t AEnd) {
    Control->InnerControl()->SetRtfText(ARtf);
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  // Runs the command with AScript on its form; a form still open afterwards counts as Cancel.
  // Answers whether the form closed with OK.
  bool RunWith(const TdxCommandClass& AClass, std::function<void(QDialog&)> AScript) {
    // Stays false as well when the command opens no form at all.
    bool accepted = false;
    TdxRichEditDialogForms::Runner() = [&](QDialog& AForm) {
      AForm.show();
      QApplication::processEvents();
      AScript(AForm);
      QApplication::processEvents();
      // Read before hide(): a form the script closed is already invisible and carries its own
      // result.
      const int result = AForm.isVisible() ? QDialog::Rejected : AForm.result();
      AForm.hide();
      accepted = result == QDialog::Accepted;
      return result;
    };
    std::unique_ptr<TdxControlCommand> command = AClass.Create(Control);
    command->Execute();
    QApplication::processEvents();
    return accepted;
  }

  platform::FormatSettings FSavedSettings;
  // English texts while the test runs; the language found before comes back in TearDown.
  std::optional<TdxLocaleScope> FEnglish;
  std::shared_ptr<TdxRichEditDialogForms> Forms;
  std::unique_ptr<QWidget> Window;
  TdxRichEditControl* Control = nullptr;
  std::vector<String> Warnings;
};

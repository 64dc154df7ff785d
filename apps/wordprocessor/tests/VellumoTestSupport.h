#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/FormRecovery.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

// One toolkit application for the whole binary, offscreen unless told otherwise, with the
// engine registered and the texts in Russian, as the program has them.
class TVellumoApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("apps_wordprocessor_tests");
    }
    dxVellumoInitializeEngine();
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

// Puts AValue into a process-wide slot (the dialogs' modal runner, a hook of the program) until
// the scope ends, then puts back what was there, on every way out: an ASSERT that returns early
// would otherwise leave the slot holding a lambda over the ended test's locals for the tests
// after it. Keep the result: `const auto runner = ReplaceForTheScope(...)`.
template <typename TSlot, typename TValue>
[[nodiscard]] auto ReplaceForTheScope(TSlot& ASlot, TValue&& AValue) {
  TSlot saved = std::exchange(ASlot, TSlot(std::forward<TValue>(AValue)));
  return platform::ScopeExit([&ASlot, saved = std::move(saved)]() mutable { ASlot = std::move(saved); });
}

// The document's text without its final paragraph mark.
inline String VellumoDocumentText(TdxDocumentModel& AModel) {
  auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  return table->GetPlainText(0, table->DocumentEndLogPosition());
}

inline QString VellumoText(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

// The files of a folder (no subfolders), by name.
inline QStringList FilesIn(const QString& AFolder) {
  return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
inline QStringList FoldersIn(const QString& AFolder) {
  return QDir(AFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The main window as the offscreen tests drive it: its settings and data under AScratch, every
// question answered No, the recovery window kept shut, messages passed to AOnMessage (or
// dropped), shown at 1280 x 800. Prepare stays the caller's, which may open a file with it.
inline std::unique_ptr<TFormVellumo> MakeTestForm(const QTemporaryDir& AScratch,
                                                  std::function<void(const QString&)> AOnMessage = nullptr) {
  qputenv("XDG_CONFIG_HOME", AScratch.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_DATA_HOME", AScratch.filePath(QStringLiteral("data")).toUtf8());
  auto form = std::make_unique<TFormVellumo>();
  form->OnAsk = [](const QString&, const QString&) { return QMessageBox::No; };
  form->OnMessage = [AOnMessage](const QString& AText, QMessageBox::Icon) {
    if (AOnMessage) AOnMessage(AText);
  };
  form->Recovery().OnShowModal = [](TFormRecovery&) {};
  form->resize(1280, 800);
  form->show();
  return form;
}

// The fixture of the tests that drive the main window: the window MakeTestForm makes over a scratch
// folder, prepared on StartFiles() (none: a new document; asked before the window is made, so that
// a test can write its files first) and settled, its messages kept in Messages. A fixture's own
// SetUp calls this one first and stops when it failed.
class TVellumoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    const QStringList files = StartFiles();
    Form = MakeTestForm(Scratch, [this](const QString& AText) { Messages << AText; });
    Form->Prepare(files);
    Settle();
  }
  void TearDown() override { Form.reset(); }
  virtual QStringList StartFiles() { return {}; }

  TdxRichEditControl& Editor() const { return Form->RichEdit(); }
  TdxDocumentModel& Model() const { return *Editor().DocumentModel(); }
  TdxPieceTable& Body() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  // A few turns of the event loop: what the window posted to itself has run.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Keys with their text, as the window system delivers them, flushed into the document.
  void Type(const QString& AText) {
    for (const QChar ch : AText) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &release);
    }
    Editor().FlushPendingTextInput();
    Settle();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
  QStringList Messages;
};

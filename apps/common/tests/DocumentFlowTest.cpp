#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "apps/common/DocumentFlow.h"
#include "platform/core/Exceptions.h"

namespace {

// A document behind the flow: modified or not, a save that works or fails, and what was asked,
// saved and shown.
struct TFlowDocument {
  TFlowDocument() {
    Flow.OnModified = [this] { return Modified; };
    Flow.OnSave = [this] {
      ++Saves;
      // A failed or cancelled save leaves the document as it was.
      if (SaveWorks) Modified = false;
    };
    Flow.OnAsk = [this](const QString& AText, const QString& ACaption) {
      Questions.push_back(ACaption + u'|' + AText);
      return Answer;
    };
    Flow.OnMessage = [this](const QString& AText, QMessageBox::Icon AIcon) {
      Messages.push_back(AText);
      Icons.push_back(AIcon);
    };
  }

  TDocumentFlow Flow;
  bool Modified = true;
  bool SaveWorks = true;
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  int Saves = 0;
  std::vector<QString> Questions, Messages;
  std::vector<QMessageBox::Icon> Icons;
};

TEST(TDocumentFlow, TheSaveQuestionFollowsItsAnswer) {
  struct TCase {
    const char* Name;
    bool Modified;
    QMessageBox::StandardButton Answer;
    bool SaveWorks;
    bool Asked;
    int Saves;
    bool MayGo;
    bool ModifiedAfter;
  };
  const TCase cases[] = {
      {"unmodified: nothing asked", false, QMessageBox::Cancel, true, false, 0, true, false},
      {"No discards", true, QMessageBox::No, true, true, 0, true, true},
      {"Yes saves, then goes", true, QMessageBox::Yes, true, true, 1, true, false},
      {"Yes whose save fails stays", true, QMessageBox::Yes, false, true, 1, false, true},
      {"Cancel stays", true, QMessageBox::Cancel, true, true, 0, false, true},
      {"a closed question is a Cancel", true, QMessageBox::NoButton, true, true, 0, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFlowDocument document;
    document.Modified = c.Modified;
    document.Answer = c.Answer;
    document.SaveWorks = c.SaveWorks;
    EXPECT_EQ(document.Flow.AskToSave(QStringLiteral("Save?"), QStringLiteral("Program")), c.MayGo);
    EXPECT_EQ(document.Questions,
              c.Asked ? std::vector<QString>{QStringLiteral("Program|Save?")} : std::vector<QString>{});
    EXPECT_EQ(document.Saves, c.Saves);
    EXPECT_EQ(document.Modified, c.ModifiedAfter);
    EXPECT_TRUE(document.Messages.empty());
  }
}

TEST(TDocumentFlow, AWindowWithoutItsQuestionKeepsTheModifiedDocument) {
  TFlowDocument document;
  document.Flow.OnAsk = nullptr;
  EXPECT_FALSE(document.Flow.AskToSave(QStringLiteral("Save?"), QStringLiteral("Program")));
  EXPECT_EQ(document.Saves, 0);
}

TEST(TDocumentFlow, AFailureShowsTheProgramsLineAndTheReadersWords) {
  using TCancelled = TDocumentFlow::TCancelledPrompt;
  struct TCase {
    const char* Name;
    std::function<void()> Work;
    QString FailureText;
    TCancelled Cancelled;
    bool Ran;
    std::vector<QString> Messages;
  };
  const auto cancel = [] { throw platform::AbortException(); };
  const TCase cases[] = {
      {"success says nothing", [] {}, QStringLiteral("Could not open."), TCancelled::Reported, true, {}},
      {"the engine's message under the program's line",
       [] { throw platform::IOException(u"Invalid RTF file"); },
       QStringLiteral("Could not open."),
       TCancelled::Silent,
       false,
       {QStringLiteral("Could not open.\n\nInvalid RTF file")}},
      {"another exception's own words",
       [] { throw std::runtime_error("disk full"); },
       QStringLiteral("Could not save."),
       TCancelled::Silent,
       false,
       {QStringLiteral("Could not save.\n\ndisk full")}},
      {"a command's error alone",
       [] { throw platform::Exception(u"Нельзя изменить"); },
       QString(),
       TCancelled::Silent,
       false,
       {QStringLiteral("Нельзя изменить")}},
      {"a cancelled prompt says nothing",
       cancel,
       QStringLiteral("Could not open."),
       TCancelled::Silent,
       false,
       {}},
      {"a cancelled prompt reported as a failure",
       cancel,
       QStringLiteral("Could not open."),
       TCancelled::Reported,
       false,
       {QStringLiteral("Could not open.\n\nOperation aborted")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFlowDocument document;
    EXPECT_EQ(document.Flow.Run(c.Work, c.FailureText, c.Cancelled), c.Ran);
    EXPECT_EQ(document.Messages, c.Messages);
    for (QMessageBox::Icon icon : document.Icons) EXPECT_EQ(icon, QMessageBox::Critical);
  }
}

}  // namespace

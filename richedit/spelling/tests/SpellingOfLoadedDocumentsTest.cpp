// Documents that name no language, read from DOCX and RTF and checked as the editor checks them:
// every correct word is correct under the Russian and the C locale, the Russian and the English
// dictionaries both active.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/testing/ProcessLocaleScope.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerTextController.h"

namespace {

TdxSpellCheckerPositionPtr TextPosition(int32_t AOffset) {
  return TdxSpellCheckerIntegerPosition::Create(AOffset);
}

// The words a check of AText flags.
std::vector<std::string> Flagged(TdxCustomSpellChecker& AChecker, const String& AText) {
  // A new controller is made for each text, so one check leaves no spelling area or position
  // behind for the next.
  TdxSpellCheckerTextController controller(AText);
  std::vector<std::string> words;
  AChecker.CheckRange(&controller, controller, TextPosition(0),
                      TextPosition(static_cast<int32_t>(AText.size())), u"",
                      [&](const IdxSpellingErrorInfo& AError) {
                        words.push_back(platform::ToUtf8(AError.GetWord()));
                        // True lets the check go on after an error. With false only the first
                        // flagged word would be collected.
                        return true;
                      });
  return words;
}

// Returns the main text only. The words of the page header are not part of it, so the test checks
// them as a separate string.
String MainText(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

// A letter in Russian with an English line and a header of English words, naming no language.
const char* const kLetterRtf =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}"
    "{\\header\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
    "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}} end\\par}"
    "\\pard \\u1059?\\u1074?\\u1072?\\u1078?\\u1072?\\u1077?\\u1084?\\u1099?\\u1081? "
    "\\u1048?\\u1074?\\u1072?\\u1085?, \\u1073?\\u1083?\\u1072?\\u1075?\\u1086?\\u1076?\\u1072?"
    "\\u1088?\\u1080?\\u1084? \\u1074?\\u1072?\\u1089? \\u1079?\\u1072? \\u1087?\\u1080?\\u1089?"
    "\\u1100?\\u1084?\\u1086?.\\par Body of the letter, with kind regards.\\par}";

class SpellingOfLoadedDocuments : public ::testing::TestWithParam<const char*> {
 protected:
  // A skip in SetUp also keeps the test body from running, so a machine without both dictionaries
  // reports a skip and not a failure. The formats are initialized here because the body loads and
  // saves through them.
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") ||
        !std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
      GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
};

TEST_P(SpellingOfLoadedDocuments, NoCorrectWordOfADocumentWithoutALanguageIsFlagged) {
  // Declared first so that loading the dictionaries, reading the documents and checking them all
  // happen under the tested locale.
  const TdxProcessLocaleScope locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << GetParam() << " is not generated on this machine";
  // The checker is given a pointer to the queue, so the queue is declared before it and destroyed
  // after it.
  platform::UiThreadQueue queue;
  TdxCustomSpellChecker checker(nullptr, &queue);
  checker.AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
  checker.LoadDictionaries(false);
  // With only one dictionary active, correct words of the other language would be flagged and the
  // failures below would mislead.
  ASSERT_EQ(checker.ActiveDictionaryCount(), 2);

  TdxDocumentModel fromRtf;
  {
    const std::string rtf = kLetterRtf;
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(fromRtf, stream);
  }
  // Our DOCX of it names no language either.
  platform::MemoryStream docx;
  // The DOCX is written from the model just read from RTF, so the second model covers saving and
  // loading as well.
  SaveDocumentOpenXmlContent(fromRtf, docx);
  TdxDocumentModel fromDocx;
  {
    platform::MemoryStream stream(docx.Data());
    LoadDocumentOpenXmlContent(fromDocx, stream);
  }
  for (TdxDocumentModel* model : {&fromRtf, &fromDocx}) {
    const String text = MainText(*model);
    // An empty or garbled text could pass the check with nothing flagged. These two assertions
    // first prove that the Russian and the English part arrived.
    ASSERT_NE(text.find(u"\u0423\u0432\u0430\u0436\u0430\u0435\u043C\u044B\u0439"), String::npos);
    ASSERT_NE(text.find(u"Body"), String::npos);
    EXPECT_EQ(Flagged(checker, text), std::vector<std::string>{}) << platform::ToUtf8(text);
    EXPECT_EQ(Flagged(checker, u"Page 1 of 1 end"), std::vector<std::string>{});
  }
  // A misspelt word of either language is still found.
  EXPECT_EQ(Flagged(checker, u"\u043F\u0440\u0435\u0432\u0435\u0442 Bodyy"),
            (std::vector<std::string>{"\xD0\xBF\xD1\x80\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x82", "Bodyy"}));
}

// The test runs once for each locale. If the Russian one is not installed, only that run is
// skipped.
INSTANTIATE_TEST_SUITE_P(Locales, SpellingOfLoadedDocuments,
                         ::testing::Values("C.UTF-8", kRussianProcessLocale));

}  // namespace

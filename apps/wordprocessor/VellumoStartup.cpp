#include "apps/wordprocessor/VellumoStartup.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "platform/core/Exceptions.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/HyphenationDictionary.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/view/qt/DocumentPrinting.h"

void dxVellumoInitializeEngine() {
  static const bool initialized = [] {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeDocFormat();
    InitializeHtmlFormat();
    RegisterRichEditCommands();
    RegisterRichEditDialogForms();
    // The control's PDF export and printing of a document go through the toolkit's printing.
    RegisterQtDocumentPrinting();
    dxVellumoInstallSpelling();
    return true;
  }();
  (void)initialized;
}

String dxVellumoDictionaryFolder(const String& AProgramFolder) {
  if (!AProgramFolder.empty()) {
    const QString folder = QDir(dxToQString(AProgramFolder)).filePath(QStringLiteral("Spell"));
    if (QFileInfo(folder).isDir()) return dxFromQString(folder + QLatin1Char('/'));
  }
  return u"/usr/share/hunspell/";
}

String dxVellumoUserDictionaryPath(const String& AProfileFolder) {
  if (AProfileFolder.empty()) return String();
  return dxFromQString(QDir(dxToQString(AProfileFolder)).filePath(QStringLiteral("VCustom.dic")));
}

String dxVellumoResolveDictionaryPath(const String& APath, const String& AFolder) {
  String result;
  for (const Char ch : APath) {
    if (ch == u'$')
      result += AFolder;
    else
      result += ch;
  }
  return result;
}

std::function<void(const std::vector<TVellumoDictionary>& ADictionaries, const String& AFolder)>&
dxVellumoLoadDictionariesHook() {
  static std::function<void(const std::vector<TVellumoDictionary>&, const String&)> hook;
  return hook;
}

String dxVellumoHyphenationDictionary(const String& AProgramFolder) {
  if (!AProgramFolder.empty()) {
    const QString file =
        QDir(dxToQString(AProgramFolder)).filePath(QStringLiteral("Hyphenation/hyph_en_US.dic"));
    if (QFileInfo(file).isFile()) return dxFromQString(file);
  }
  return u"/usr/share/hyphen/hyph_en_US.dic";
}

String dxVellumoRussianHyphenationDictionary(const String& AProgramFolder) {
  if (!AProgramFolder.empty()) {
    const QString file =
        QDir(dxToQString(AProgramFolder)).filePath(QStringLiteral("Hyphenation/hyph_ru_RU.dic"));
    if (QFileInfo(file).isFile()) return dxFromQString(file);
  }
  return u"/usr/share/hyphen/hyph_ru_RU.dic";
}

String dxVellumoLoadHyphenation(const String& AFileName, const String& ARussianFileName) {
  String reasons;
  const auto load = [&reasons](const String& AName) -> std::shared_ptr<TdxHyphenator> {
    if (AName.empty()) return nullptr;
    try {
      return TdxPatternDictionaryHyphenator::LoadFromFile(AName);
    } catch (const platform::Exception& AError) {
      if (!reasons.empty()) reasons += u"\n";
      reasons += AError.Message();
      return nullptr;
    }
  };
  std::shared_ptr<TdxHyphenator> english = load(AFileName);
  std::shared_ptr<TdxHyphenator> russian = load(ARussianFileName);
  if (!english && !russian)
    dxSetDefaultHyphenator(nullptr);
  else
    dxSetDefaultHyphenator(std::make_shared<TdxLanguageHyphenator>(english, russian));
  return reasons;
}

#include "apps/wordprocessor/VellumoStartup.h"

#include <QDir>
#include <QFileInfo>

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

void dxVellumoInitializeEngine() {
  static const bool initialized = [] {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeDocFormat();
    InitializeHtmlFormat();
    RegisterRichEditCommands();
    RegisterRichEditDialogForms();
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

String dxVellumoLoadHyphenation(const String& AFileName) {
  try {
    dxSetDefaultHyphenator(TdxPatternDictionaryHyphenator::LoadFromFile(AFileName));
    return String();
  } catch (const platform::Exception& AError) {
    dxSetDefaultHyphenator(nullptr);
    return AError.Message();
  }
}

#include "apps/wordprocessor/VellumoStartup.h"

#include "richedit/commands/CommandRegistration.h"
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
    return true;
  }();
  (void)initialized;
}

String dxVellumoResolveDictionaryPath(const String& APath, const String& AProgramFolder) {
  const String folder = AProgramFolder.empty()          ? String(u"/usr/share/hunspell/")
                        : AProgramFolder.back() == u'/' ? AProgramFolder
                                                        : AProgramFolder + u"/";
  String result;
  for (const Char ch : APath) {
    if (ch == u'$')
      result += folder;
    else
      result += ch;
  }
  return result;
}

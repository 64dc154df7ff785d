#include "apps/common/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "apps/common/AppCommonTexts.h"
#include "platform/core/Localizer.h"

namespace {

// The few texts of the toolkit that its Russian catalogue misses (the file dialog's Type column
// read "Folder"); consulted first, it answers those and leaves every other to the catalogue.
class TdxToolkitGapsTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* AContext, const char* ASource, const char* /*ADisambiguation*/,
                    int /*AN*/) const override {
    if (AContext == nullptr || ASource == nullptr || qstrcmp(AContext, "QAbstractFileIconProvider") != 0)
      return QString();
    static const std::pair<const char*, const platform::ResourceString*> kTexts[] = {
        {"Folder", &sdxToolkitFileKindFolder},
        {"File", &sdxToolkitFileKindFile},
        {"%1 File", &sdxToolkitFileKindSuffixFile},
        {"Drive", &sdxToolkitFileKindDrive}};
    for (const auto& [source, text] : kTexts)
      if (qstrcmp(ASource, source) == 0) {
        const String translated = platform::GetResourceString(*text);
        // The toolkit fills in its own placeholder ("%1 File" with the suffix).
        return QString::fromUtf16(translated.data(), static_cast<qsizetype>(translated.size()))
            .replace(QStringLiteral("%s"), QStringLiteral("%1"));
      }
    return QString();
  }
};

}  // namespace

bool dxInstallToolkitTranslations(QCoreApplication& AApplication) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  bool found = false;
  // "qtbase" holds the widgets' dialogs and buttons; "qt" is the catalogue that names the
  // toolkit's others, which some installations hold instead.
  for (const char* catalogue : {"qtbase", "qt"}) {
    auto* translator = new QTranslator(&AApplication);
    if (translator->load(russian, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
      AApplication.installTranslator(translator);
      found = true;
    } else {
      delete translator;
    }
  }
  if (found) {
    dxRegisterAppCommonTexts();
    AApplication.installTranslator(new TdxToolkitGapsTranslator(&AApplication));
  }
  return found;
}

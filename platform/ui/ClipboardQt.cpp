#include "platform/ui/ClipboardQt.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

QString QtClipboardMime(const std::string& AMimeType) { return QString::fromStdString(AMimeType); }

ClipboardBytes QtClipboardBytes(const QByteArray& AData) {
  return ClipboardBytes(reinterpret_cast<const uint8_t*>(AData.constData()),
                        reinterpret_cast<const uint8_t*>(AData.constData()) + AData.size());
}

// The clipboard's content as the toolkit serves it: a format's bytes are made when a program asks
// for that format (the window system's request, or our own read), not when the content is set.
class QtLazyMimeData : public QMimeData {
 public:
  explicit QtLazyMimeData(std::map<std::string, ClipboardEntryRef> AContent)
      : FContent(std::move(AContent)) {}

  QStringList formats() const override {
    QStringList result;
    for (const auto& [type, entry] : FContent) result << QtClipboardMime(type);
    return result;
  }
  bool hasFormat(const QString& AMimeType) const override {
    return FContent.count(AMimeType.toStdString()) != 0;
  }

 protected:
  QVariant retrieveData(const QString& AMimeType, QMetaType /*AType*/) const override {
    auto it = FContent.find(AMimeType.toStdString());
    if (it == FContent.end()) return {};
    try {
      const ClipboardBytes& bytes = it->second->Data();
      return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception&) {
      // The format could not be made (too large, say): the asking program gets none of it.
      return QByteArray();
    }
  }

 private:
  std::map<std::string, ClipboardEntryRef> FContent;
};

class QtSystemClipboard : public Clipboard {
 protected:
  bool Publish(const Content& AContent) override {
    QClipboard* board = Board();
    // The clipboard takes ownership of the MIME data; it answers with it only while this program
    // holds the window system's clipboard, which another program may keep from us.
    const QPointer<QMimeData> data = new QtLazyMimeData(AContent);
    board->setMimeData(data.data());
    return data != nullptr && board->mimeData() == data.data();
  }
  bool PublishedHasFormat(const std::string& AMimeType) const override {
    return QtMimeSource(Board()->mimeData()).HasFormat(AMimeType);
  }
  ClipboardBytes PublishedData(const std::string& AMimeType) const override {
    return QtMimeSource(Board()->mimeData()).Data(AMimeType);
  }
  std::vector<std::string> PublishedFormats() const override {
    return QtMimeSource(Board()->mimeData()).Formats();
  }

 private:
  static QClipboard* Board() {
    QClipboard* board =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!board) throw InvalidOperationException(u"The clipboard needs a running GUI application");
    return board;
  }
};

}  // namespace

bool QtMimeSource::HasFormat(const std::string& AMimeType) const {
  return FMimeData && FMimeData->hasFormat(QtClipboardMime(AMimeType));
}

ClipboardBytes QtMimeSource::Data(const std::string& AMimeType) const {
  if (!HasFormat(AMimeType)) return {};
  return QtClipboardBytes(FMimeData->data(QtClipboardMime(AMimeType)));
}

std::vector<std::string> QtMimeSource::Formats() const {
  std::vector<std::string> result;
  if (!FMimeData) return result;
  for (const QString& name : FMimeData->formats()) result.push_back(name.toStdString());
  return result;
}

std::unique_ptr<QMimeData> ToMimeData(const std::map<std::string, ClipboardBytes>& AContent) {
  auto mime = std::make_unique<QMimeData>();
  for (const auto& [type, bytes] : AContent)
    mime->setData(QtClipboardMime(type), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size())));
  return mime;
}

Clipboard& SystemClipboard() {
  static QtSystemClipboard board;
  return board;
}

}  // namespace platform

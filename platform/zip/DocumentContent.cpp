#include "platform/zip/DocumentContent.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OLEDocument.h"
#include "platform/zip/Zip.h"

namespace {

constexpr uint8_t kZipSignature[4] = {'P', 'K', 3, 4};
constexpr int64_t kHeadSize = 512;

// The first bytes of the stream, the position kept.
std::string Head(platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  std::string head(static_cast<size_t>(kHeadSize), '\0');
  int64_t got = 0;
  while (got < kHeadSize) {
    const int64_t part = AStream.Read(head.data() + got, kHeadSize - got);
    if (part <= 0) break;
    got += part;
  }
  AStream.SetPosition(position);
  head.resize(static_cast<size_t>(got));
  return head;
}

// The text after a UTF-8 byte order mark and leading white space, in lower case.
std::string MarkupStart(std::string_view AHead) {
  if (AHead.substr(0, 3) == "\xEF\xBB\xBF") AHead.remove_prefix(3);
  while (!AHead.empty() && std::isspace(static_cast<unsigned char>(AHead.front()))) AHead.remove_prefix(1);
  std::string result(AHead.substr(0, 32));
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char AChar) { return static_cast<char>(std::tolower(AChar)); });
  return result;
}

// A page's declaration, or one of the tags a page starts with, its name ended there ("<header"
// or "<bodyx" is no such tag).
bool IsHtmlStart(const std::string& AStart) {
  if (AStart.starts_with("<!doctype html")) return true;
  for (const std::string_view tag : {"<html", "<head", "<body", "<meta", "<title"}) {
    if (!AStart.starts_with(tag)) continue;
    const char next = AStart.size() > tag.size() ? AStart[tag.size()] : '\0';
    if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next))) return true;
  }
  return false;
}

TdxDocumentContent CompoundFileContent(platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  TdxDocumentContent result = TdxDocumentContent::Unknown;
  try {
    const TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
    if (document.FindByName(u"WordDocument") != nullptr)
      result = TdxDocumentContent::Doc;
    else if (document.FindByName(u"EncryptionInfo") != nullptr &&
             document.FindByName(u"EncryptedPackage") != nullptr)
      result = TdxDocumentContent::OpenXml;
    else if (document.FindByName(u"Workbook") != nullptr || document.FindByName(u"Book") != nullptr)
      result = TdxDocumentContent::Workbook;
  } catch (const platform::Exception&) {
    result = TdxDocumentContent::Unknown;
  }
  AStream.SetPosition(position);
  return result;
}

TdxDocumentContent PackageContent(platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  TdxDocumentContent result = TdxDocumentContent::Unknown;
  try {
    platform::ZipReader package(AStream);
    const int32_t count = package.Count();
    for (int32_t i = 0; i < count && result == TdxDocumentContent::Unknown; ++i) {
      String name = package.Name(i);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](Char AChar) { return AChar >= u'A' && AChar <= u'Z' ? Char(AChar + 32) : AChar; });
      if (name.starts_with(u"word/"))
        result = TdxDocumentContent::OpenXml;
      else if (name.starts_with(u"xl/"))
        result = TdxDocumentContent::Workbook;
    }
    // An OpenDocument package names its kind in a short first entry.
    if (result == TdxDocumentContent::Unknown && package.EntrySize(u"mimetype") > 0 &&
        package.EntrySize(u"mimetype") <= 256) {
      const std::vector<uint8_t> bytes = package.Extract(u"mimetype");
      const std::string_view mime(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (mime.starts_with("application/vnd.oasis.opendocument.spreadsheet"))
        result = TdxDocumentContent::Workbook;
      else if (mime.starts_with("application/vnd.oasis.opendocument.text"))
        result = TdxDocumentContent::OpenDocumentText;
    }
  } catch (const platform::Exception&) {
    result = TdxDocumentContent::Unknown;
  }
  AStream.SetPosition(position);
  return result;
}

}  // namespace

TdxDocumentContent dxDocumentContentOf(platform::Stream& AStream, bool ALookIntoPackage) {
  const std::string head = Head(AStream);
  if (TdxOLEDocument::IsOLEDocumentStream(AStream)) return CompoundFileContent(AStream);
  if (head.size() >= 4 && std::memcmp(head.data(), kZipSignature, 4) == 0)
    return ALookIntoPackage ? PackageContent(AStream) : TdxDocumentContent::Unknown;
  const std::string start = MarkupStart(head);
  if (start.starts_with("{\\rtf")) return TdxDocumentContent::Rtf;
  if (IsHtmlStart(start)) return TdxDocumentContent::Html;
  return TdxDocumentContent::Unknown;
}

/*
 * Reads a picture from a stream into an image of a document model, and keeps the file dialog
 * filters of the picture formats. The filters are built from a fixed table into one shared list,
 * which has to be filled before a lookup can find anything and stays until it is cleared. Loading
 * does not use that list.
 */
#include "richedit/formats/PictureImporter.h"

#include <utility>
#include <vector>

#include "platform/core/Localizer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

struct TPictureFormatEntry {
  TdxOfficeImageFormat Format;
  // Points to the resource, not its text; the text is fetched when the filters are built.
  const platform::ResourceString* Description;
  std::vector<String> Extensions;
};

// In the order the picture manager registers its importers.
const std::vector<TPictureFormatEntry>& PictureFormatEntries() {
  static const std::vector<TPictureFormatEntry> entries{
      {TdxOfficeImageFormat::Bmp, &sdxRichEditFileFilterDescription_BitmapFiles, {u"bmp", u"dib"}},
      {TdxOfficeImageFormat::Jpeg, &sdxRichEditFileFilterDescription_JPEGFiles, {u"jpg", u"jpeg"}},
      {TdxOfficeImageFormat::Png, &sdxRichEditFileFilterDescription_PNGFiles, {u"png"}},
      {TdxOfficeImageFormat::Gif, &sdxRichEditFileFilterDescription_GifFiles, {u"gif"}},
      {TdxOfficeImageFormat::Tiff, &sdxRichEditFileFilterDescription_TiffFiles, {u"tif", u"tiff"}},
      {TdxOfficeImageFormat::Emf, &sdxRichEditFileFilterDescription_EmfFiles, {u"emf"}},
      {TdxOfficeImageFormat::Wmf, &sdxRichEditFileFilterDescription_WmfFiles, {u"wmf"}},
  };
  return entries;
}

// Holding each filter by pointer keeps its address stable when the vector grows, so adding entries
// does not invalidate pointers already given out.
std::vector<std::pair<TdxOfficeImageFormat, std::unique_ptr<TdxFileDialogFilter>>>& PictureFilters() {
  static std::vector<std::pair<TdxOfficeImageFormat, std::unique_ptr<TdxFileDialogFilter>>> filters;
  return filters;
}

}  // namespace

void CreatePictureFileDialogFilters() {
  auto& filters = PictureFilters();
  // A repeated call adds no duplicates; captions are fetched again only after the list has been
  // destroyed.
  if (!filters.empty()) return;
  for (const TPictureFormatEntry& entry : PictureFormatEntries())
    filters.emplace_back(entry.Format, std::make_unique<TdxFileDialogFilter>(
                                           platform::GetResourceString(entry.Description), entry.Extensions));
}

// Pointers obtained from PictureFileDialogFilter dangle after this.
void DestroyPictureFileDialogFilters() { PictureFilters().clear(); }

// The list keeps ownership of the result. Null means the format has no table entry, or the filters
// do not exist at the moment.
const TdxFileDialogFilter* PictureFileDialogFilter(TdxOfficeImageFormat AFormat) {
  for (const auto& [format, filter] : PictureFilters())
    if (format == AFormat) return filter.get();
  return nullptr;
}

TdxPictureImportResult TdxPictureImporter::LoadDocument(TdxDocumentModel* ADocumentModel,
                                                        platform::Stream& AStream, IdxImporterOptions*) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  // Reading starts at the beginning wherever the caller left the stream, for example after a look
  // at its first bytes.
  AStream.SetPosition(0);
  // The importer's own format is not passed on, so nothing here compares it with the picture found
  // in the stream.
  std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(AStream);
  if (!image) throw EdxRichEditException(platform::GetResourceString(sdxRichEditExceptionInvalidImageFile));
  return ADocumentModel->CreateImage(std::move(image));
}

// A new format needs a line here and, to have a dialog filter, an entry at the same place in
// PictureFormatEntries.
void TdxPictureFormatsManagerService::RegisterNativeFormats() {
  RegisterImporter(std::make_shared<TdxBitmapPictureImporter>());
  RegisterImporter(std::make_shared<TdxJPEGPictureImporter>());
  RegisterImporter(std::make_shared<TdxPNGPictureImporter>());
  RegisterImporter(std::make_shared<TdxGifPictureImporter>());
  RegisterImporter(std::make_shared<TdxTiffPictureImporter>());
  RegisterImporter(std::make_shared<TdxEmfPictureImporter>());
  RegisterImporter(std::make_shared<TdxWmfPictureImporter>());
}

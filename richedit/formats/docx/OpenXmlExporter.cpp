/*
 * Writes a document as a WordprocessingML package: a zip archive of XML parts, with an encrypted
 * container around it when the document asks for one. Export picks the target stream,
 * ExportPackage runs the steps in a fixed order, and the parts written early fill tables of
 * relationships, content types and names that the last parts then turn into XML. Markup goes
 * through one current content writer, which is swapped for each part, so a header can be written
 * while the document part is still open. Two parallel stacks hold the picture relationships and
 * the pictures already stored, and their top entries belong to the part being written.
 */
#include "richedit/formats/docx/OpenXmlExporter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/xml/XmlWriter.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/InlineObjectFormatting.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleBase.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"

using platform::IntToStr;
using platform::ToUtf8;

namespace {

constexpr char kPackageRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr char kPackageContentTypesNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// WriteRelationship puts this in front of a short type, so "image" or "styles" becomes the full
// relationship type.
constexpr char16_t kRelationTypePrefix[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr char16_t kMainContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr char16_t kStylesContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr char16_t kSettingsContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
constexpr char16_t kNumberingContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr char16_t kHeaderContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr char16_t kFootNotesContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml";
constexpr char16_t kEndNotesContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml";
constexpr char16_t kFooterContentType[] =
    u"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
constexpr char16_t kRelationshipsContentType[] = u"application/vnd.openxmlformats-package.relationships+xml";

// Milliseconds since the machine started, as the package relation id is made from.
uint32_t PackageTickCount() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the value wraps after about 49.7 days of uptime. That does
  // no harm here, because it only goes into the text of an id.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Widening the unsigned value to 64 bits keeps numbers from 0x80000000 up positive, so no
// sign-extended digits appear in front.
String PackageUpperHex(uint32_t AValue, int32_t ADigits) {
  String result = platform::IntToHex(static_cast<int64_t>(AValue), ADigits);
  for (Char& c : result) c = platform::AsciiUpperCase(c);
  return result;
}

// Points the exporter at a part's writer for the time the part is written.
class TdxContentWriterSwap {
 public:
  // Saves the writer and the field code depth, then starts the new part at depth 0: a part opened
  // while a field is being written must not inherit that field's nesting.
  TdxContentWriterSwap(TdxWordProcessingMLBaseExporter& AExporter, platform::XmlWriter& AWriter)
      : FExporter(AExporter),
        FPrevious(AExporter.DocumentContentWriter()),
        FDepth(AExporter.FieldCodeDepth()) {
    FExporter.SetDocumentContentWriter(&AWriter);
    FExporter.SetFieldCodeDepth(0);
  }
  // Restoring in the destructor also covers an exception thrown inside the part, so the enclosing
  // part goes on with its own writer and depth. The swap has to be destroyed before the writer it
  // points at.
  ~TdxContentWriterSwap() {
    FExporter.SetDocumentContentWriter(FPrevious);
    FExporter.SetFieldCodeDepth(FDepth);
  }
  // A copy would restore the saved writer a second time, possibly in the middle of another part.
  TdxContentWriterSwap(const TdxContentWriterSwap&) = delete;
  TdxContentWriterSwap& operator=(const TdxContentWriterSwap&) = delete;

 private:
  TdxWordProcessingMLBaseExporter& FExporter;
  platform::XmlWriter* FPrevious;
  int32_t FDepth;
};

}  // namespace

// --- pair list and options -----------------------------------------------------------------------

bool TdxPairStringList::TryGetValue(const String& AKey, String& AValue) const {
  // A linear search in which the first match wins if a key was added twice. The output is cleared
  // on a miss, so a caller never sees a value left over from an earlier lookup.
  for (const TPair& item : FItems)
    if (item.first == AKey) {
      AValue = item.second;
      return true;
    }
  AValue.clear();
  return false;
}

String TdxPairStringList::GetItems(const String& AKey) const {
  String value;
  // The result can be ignored because a miss leaves the value empty. A caller who must tell a
  // missing key from an empty value needs TryGetValue.
  TryGetValue(AKey, value);
  return value;
}

void TdxOpenXmlDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentExporterOptions::CopyFrom(ASource);
    // A source of another option type still passes on the common options; the settings below then
    // keep their present values.
    if (const auto* source = dynamic_cast<const TdxOpenXmlDocumentExporterOptions*>(&ASource)) {
      SetAllowAlternateStyleNames(source->FAllowAlternateStyleNames);
      SetAlternateImageFolder(source->FAlternateImageFolder);
      SetLimitBookmarkNameTo40Chars(source->FLimitBookmarkNameTo40Chars);
      SetLimitStyleNameTo253Chars(source->FLimitStyleNameTo253Chars);
      SetLimitFontNameTo31Chars(source->FLimitFontNameTo31Chars);
    }
  });
}

void TdxOpenXmlDocumentExporterOptions::DoReset() {
  TdxDocumentExporterOptions::DoReset();
  // After a reset the three length limits are on and commas in style names stand for aliases,
  // while pictures go to the media folder at the package root and not under word.
  SetAllowAlternateStyleNames(true);
  SetAlternateImageFolder(false);
  SetLimitBookmarkNameTo40Chars(true);
  SetLimitStyleNameTo253Chars(true);
  SetLimitFontNameTo31Chars(true);
}

// --- exporter -------------------------------------------------------------------------------------

TdxOpenXmlExporter::TdxOpenXmlExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions)
    : TdxWordProcessingMLBaseExporter(ADocumentModel, AOptions) {
  // The bottom entry of both stacks belongs to the main document part. The code relies on it being
  // there: GetImageRelationId reads back() and ExportDocumentRelations reads front() without
  // checking for an empty stack.
  FImageRelationsTableStack.emplace_back();
  FExportedImageTableStack.emplace_back();
}

TdxOpenXmlExporter::~TdxOpenXmlExporter() = default;

const TdxOpenXmlDocumentExporterOptions& TdxOpenXmlExporter::ExportOptions() const {
  // The limits are the document's own: a save through any front end writes the same names.
  const auto* own = dynamic_cast<const TdxOpenXmlDocumentExporterOptions*>(
      TdxDocumentFormatSettings::Of(*DocumentModel())
          .DocumentExportOptions()
          .GetOptions(TdxRichEditDocumentFormat::OpenXml));
  // A document without options of this type falls back to the exporter's default set. The options
  // handed to the constructor are not consulted here.
  return own ? *own : FDefaultExportOptions;
}

void TdxOpenXmlExporter::ExportParagraphNumbering(const TdxSimpleParagraph& AParagraph) {
  BeginMainElement("numPr");
  try {
    WriteIntegerValueElement("ilvl", AParagraph.GetListLevelIndex());
    WriteIntegerValueElement("numId", GetNumberingListId(AParagraph.NumberingListIndex()));
  } catch (...) {
    // Closing the element before rethrowing keeps the writer's open elements balanced for the
    // callers that unwind next.
    EndElement();
    throw;
  }
  EndElement();
}

String TdxOpenXmlExporter::ConvertFontName(const String& AName) const {
  // A name of 31 characters passes unchanged and one of 32 loses its last character.
  if (AName.size() >= 32 && ExportOptions().LimitFontNameTo31Chars()) return AName.substr(0, 31);
  return AName;
}

void TdxOpenXmlExporter::Export(platform::Stream& AStream) {
  const TdxDocumentEncryptionProperties& encryption =
      TdxDocumentFormatSettings::Of(*DocumentModel()).EncryptionProperties();
  if (!encryption.IsEncrypted()) {
    // The stream is borrowed for the length of the call. The pointer is cleared on both ways out,
    // so ExportPackage cannot later reach a stream that its owner has destroyed.
    FOutputStream = &AStream;
    try {
      ExportPackage();
    } catch (...) {
      FOutputStream = nullptr;
      throw;
    }
    FOutputStream = nullptr;
    return;
  }
  // The plain package is built in memory first, because encryption needs the finished archive as
  // its input.
  FEncryptedSource = std::make_unique<platform::MemoryStream>();
  FOutputStream = FEncryptedSource.get();
  try {
    ExportPackage();
    // Writing left the position at the end; it goes back to 0 so that the encryption reads the
    // package from its first byte.
    FEncryptedSource->SetPosition(0);
    // Encrypted into memory first as well, so that a failure leaves the caller's stream as it was.
    platform::MemoryStream encrypted;
    TdxOLECryptoContainer::Encrypt(*FEncryptedSource, encrypted,
                                   &TdxOLECryptoContainerEncryptorStandard::Create, encryption.Password());
    // This is the one place where the encrypted path touches the caller's stream, after both the
    // package and its encryption have succeeded.
    AStream.WriteBuffer(encrypted.Data().data(), encrypted.Size());
  } catch (...) {
    FOutputStream = nullptr;
    FEncryptedSource.reset();
    throw;
  }
  FOutputStream = nullptr;
  FEncryptedSource.reset();
}

// The order matters. The document, notes and numbering parts register pictures, content types and
// relationships, so the content types and the document relations must follow them. The document
// relations can come after the content types because they add only a .rels entry, whose extension
// PrepareExport has already registered.
void TdxOpenXmlExporter::ExportPackage() {
  if (FOutputStream == nullptr) throw platform::InvalidOperationException(u"OutputStream is nil");
  FPackage = std::make_unique<TdxInternalZipArchive>(*FOutputStream);
  try {
    // Has to come first: it clears what an earlier export with the same object left behind and
    // collects the names that cutting must avoid.
    PrepareExport();
    ExportDocumentContent();
    ExportNotes(false);
    ExportNotes(true);
    ExportStyles();
    ExportNumbering();
    ExportSettings();
    ExportPackageRelations();
    ExportContentTypes();
    ExportDocumentRelations();
    // The archive reaches the stream only now, complete.
    FPackage->Finish();
  } catch (...) {
    FPackage.reset();
    throw;
  }
  FPackage.reset();
}

void TdxOpenXmlExporter::PrepareExport() {
  ResetImageCounter();
  FHeaderCounter = 0;
  FFooterCounter = 0;
  // Back to one entry each, the main document's, whatever the depth was before.
  FImageRelationsTableStack.assign(1, TdxPairStringList());
  FExportedImageTableStack.assign(1, TdxExportedImageTable());
  FHeaderRelationsTable = TdxPairStringList();
  FFooterRelationsTable = TdxPairStringList();
  FFootNotesWritten = false;
  FEndNotesWritten = false;
  FUsedContentTypes = TdxPairStringList();
  FOverriddenContentTypes = TdxPairStringList();
  FBookmarkNames.clear();
  FStyleNames.clear();
  FIgnorableNamespaces.clear();
  FBookmarkIdCounter = 0;
  FBookmarkIds.clear();
  // Runs after the name sets were cleared and before any part is written, since the first cut name
  // is already checked against these sets.
  CollectUsedNames();
  // The leading letter is needed because a relationship Id is an XML ID, which may not begin with
  // a digit, while the hexadecimal text often does.
  FDocumentRelationId = u"R" + PackageUpperHex(PackageTickCount(), 8);
  // Every package has .rels entries, so their extension is declared up front; picture extensions
  // join the table as pictures are stored.
  FUsedContentTypes.Add(u"rels", kRelationshipsContentType);
  FOverriddenContentTypes.Add(u"/word/document.xml", kMainContentType);
}

void TdxOpenXmlExporter::CollectUsedNames() {
  // Names within the limits are written as they are: a cut name must never come out equal to
  // one of them, so they are taken before the first name is cut.
  for (const TdxBookmark* bookmark : DocumentModel()->GetBookmarks(true))
    if (bookmark->Name().size() <= 40) FBookmarkNames.insert(bookmark->Name());
  TdxDocumentModel& model = *DocumentModel();
  // The four kinds of style share one set, so a cut paragraph style name also avoids the names of
  // character, table and numbering list styles.
  for (const TdxStyleCollectionBase* styles :
       {static_cast<const TdxStyleCollectionBase*>(model.ParagraphStyles()),
        static_cast<const TdxStyleCollectionBase*>(model.CharacterStyles()),
        static_cast<const TdxStyleCollectionBase*>(model.TableStyles()),
        static_cast<const TdxStyleCollectionBase*>(model.NumberingListStyles())})
    for (int32_t i = 0; i < styles->Count(); ++i) {
      const String name = styles->GetItem(i)->StyleName();
      // Longer names are left out because they will not be written in this form; GetUniqueName
      // adds their cut form when it makes it.
      if (name.size() <= 253) FStyleNames.insert(name);
    }
}

void TdxOpenXmlExporter::ExportDocumentContent() {
  ExportPartCompressed(u"word/document.xml", [&](platform::XmlWriter& AWriter) {
    // Declared inside the callback so that the previous writer is back in place before this part's
    // writer goes away.
    TdxContentWriterSwap swap(*this, AWriter);
    BeginMainElement("document");
    ExportNamespaceDeclarations();
    // The background belongs before the body element in the document's content model.
    ExportPageBackground();
    BeginMainElement("body");
    // The qualified name calls the base class's walk over the model directly. It sends the content
    // into the body element opened just above.
    TdxDocumentModelExporter::Export();
    // The properties of the last section stand as the last child of the body, so they are written
    // after all content. A model without sections gets none.
    TdxSectionCollection& sections = *DocumentModel()->Sections();
    if (sections.Count() > 0)
      ExportSectionProperties(*static_cast<TdxSection*>(sections.GetItem(sections.Count() - 1)));
    EndElement();
    EndElement();
  });
}

void TdxOpenXmlExporter::ExportPageBackground() {
  const TdxAlphaColor color = DocumentModel()->DocumentProperties()->PageBackColor();
  // Only the value 0 means that no colour is set. Opaque black, 0xFF000000, is not 0 and is
  // written.
  if (color == 0) return;
  BeginMainElement("background");
  // White is the page itself: readers take "auto" as no colour of its own.
  WriteMainAttribute("color", (color & 0x00FFFFFFu) == 0x00FFFFFFu ? String(u"auto") : ConvertColor(color));
  EndElement();
}

void TdxOpenXmlExporter::ExportNamespaceDeclarations() {
  // The main prefix is declared by the root element itself; the others are declared here so that
  // every part names them the same way. The drawing prefixes are declared where first used.
  platform::XmlWriter& writer = *DocumentContentWriter();
  FIgnorableNamespaces.clear();
  writer.WriteAttribute("xmlns:wps", std::string_view(WordShapeNamespace));
  // Relationship ids stand on many elements; one declaration at the root serves them all.
  writer.WriteAttribute("xmlns:r", std::string_view(RelationsNamespace));
  writer.WriteAttribute("xmlns:mc", std::string_view(MarkupCompatibilityNamespace));
  writer.WriteAttribute("xmlns:w10", std::string_view(VmlWordNamespace));
  writer.WriteAttribute("xmlns:v", std::string_view(VmlNamespace));
  writer.WriteAttribute("xmlns:wp14", std::string_view(WordDrawing2010Namespace));
  FIgnorableNamespaces.push_back(u"wp14");
  if (!FIgnorableNamespaces.empty()) {
    String list;
    for (const String& prefix : FIgnorableNamespaces) list += (list.empty() ? u"" : u" ") + prefix;
    // A prefix listed as ignorable must also be declared on the element, as wp14 is above. Readers
    // that do not know it may then skip its markup.
    writer.WriteAttribute("mc:Ignorable", list);
  }
  FIgnorableNamespaces.clear();
}

void TdxOpenXmlExporter::ExportStyles() {
  ExportPartCompressed(u"word/styles.xml", [&](platform::XmlWriter& AWriter) {
    TdxContentWriterSwap swap(*this, AWriter);
    WriteStylesContent();
  });
}

void TdxOpenXmlExporter::ExportNumbering() {
  // The pictures of picture bullets get relationships of the numbering part's own.
  FImageRelationsTableStack.emplace_back();
  FExportedImageTableStack.emplace_back();
  // The keys are image pointers, so entries from an earlier export could match an unrelated
  // picture that now sits at the same address.
  FPictureBulletIds.clear();
  const auto pop = [&] {
    FImageRelationsTableStack.pop_back();
    FExportedImageTableStack.pop_back();
  };
  try {
    ExportPartCompressed(u"word/numbering.xml", [&](platform::XmlWriter& AWriter) {
      TdxContentWriterSwap swap(*this, AWriter);
      WriteNumberingContent();
    });
    const TdxPairStringList& images = FImageRelationsTableStack.back();
    // Without picture bullets the part has no relationships, and no .rels entry is written for it.
    if (!images.Empty())
      ExportPartCompressed(u"word/_rels/numbering.xml.rels", [&](platform::XmlWriter& AWriter) {
        TdxContentWriterSwap swap(*this, AWriter);
        WriteRelationships(images.Items(), nullptr);
      });
  } catch (...) {
    pop();
    throw;
  }
  pop();
}

namespace {
// Every level definition of the document that can carry a picture of its own: the levels of
// the abstract lists, then the overriding levels of the lists.
template <typename TAction>
void ForEachOwnListLevel(TdxDocumentModel& AModel, TAction AAction) {
  const TdxAbstractNumberingListCollection& abstracts = *AModel.AbstractNumberingLists();
  for (int32_t i = 0; i < abstracts.Count(); ++i) {
    const TdxListLevelCollection& levels = abstracts.GetItem(i)->OwnLevels();
    // The cast passes over levels that are not of the concrete list level type.
    for (int32_t k = 0; k < levels.Count(); ++k)
      if (const auto* level = dynamic_cast<const TdxListLevel*>(levels.GetItem(k))) AAction(*level);
  }
  const TdxNumberingListCollection& lists = *AModel.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const TdxListLevelCollection& levels = lists.GetItem(i)->OwnLevels();
    for (int32_t k = 0; k < levels.Count(); ++k)
      if (const auto* level = dynamic_cast<const TdxListLevel*>(levels.GetItem(k))) AAction(*level);
  }
}
}  // namespace

// Gives each distinct picture one bullet definition and remembers its number for
// ExportListLevelPictureBullet. It must therefore run before the list levels are written, and
// while the root's start tag is still open, because it adds namespace attributes to it.
void TdxOpenXmlExporter::ExportPictureBulletDefinitions() {
  std::vector<const TdxOfficeImageReference*> pictures;
  ForEachOwnListLevel(*DocumentModel(), [&](const TdxListLevel& ALevel) {
    const TdxOfficeImageReference* picture = ALevel.PictureBullet();
    // Levels that share an image share a definition. If three levels use pictures A, B and A, then
    // A gets number 0, B gets 1 and the third level adds nothing.
    if (picture == nullptr || FPictureBulletIds.count(picture->Base()) != 0) return;
    FPictureBulletIds.emplace(picture->Base(), static_cast<int32_t>(pictures.size()));
    pictures.push_back(picture);
  });
  if (pictures.empty()) return;
  platform::XmlWriter& writer = *DocumentContentWriter();
  writer.WriteAttribute("xmlns:v", std::string_view(VmlNamespace));
  writer.WriteAttribute("xmlns:o", std::string_view("urn:schemas-microsoft-com:office:office"));
  writer.WriteAttribute("xmlns:r", std::string_view(RelationsNamespace));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TdxOfficeImageReference& picture = *pictures[i];
    // The bytes and the relationship first: a picture that cannot be stored names no bullet.
    const String relationId = GetImageRelationId(picture);
    // The scopes close in reverse order of declaration at the end of each pass, so imagedata ends
    // first and numPicBullet last.
    TdxOpenXmlElementScope bullet(*this, "w", "numPicBullet");
    WriteMainIntegerAttribute("numPicBulletId", static_cast<int32_t>(i));
    TdxOpenXmlElementScope pict(*this, "w", "pict");
    TdxOpenXmlElementScope shape(*this, "v", "shape");
    const TSize size = picture.CalculateImageSizeInModelUnits(UnitConverter());
    // Twips as points with up to two decimals, written the same in every locale.
    const auto points = [&](int32_t AModelUnits) {
      // At least one twip keeps a tiny picture from getting a zero size. A point is 20 twips and a
      // remaining twip is 5 hundredths: 250 twips give "12.50pt", 241 give "12.05pt" and 240 give
      // "12pt". The extra zero is needed for a remainder of one twip, which would otherwise read
      // as ".5".
      const int32_t twips = std::max(1, Twips(AModelUnits));
      String text = IntToStr(twips / 20);
      if (const int32_t hundredths = twips % 20 * 5; hundredths != 0)
        text += (hundredths < 10 ? u".0" : u".") + IntToStr(hundredths);
      return text + u"pt";
    };
    // The position is added so that shape ids stay distinct within the part: 1025 for the first
    // picture, 1026 for the second.
    WritePlainAttribute("id", u"_x0000_i" + IntToStr(1025 + static_cast<int32_t>(i)));
    WritePlainAttribute("type", u"#_x0000_t75");
    WritePlainAttribute("style", u"width:" + points(size.cx) + u";height:" + points(size.cy));
    WritePlainAttribute("o:bullet", u"t");
    TdxOpenXmlElementScope data(*this, "v", "imagedata");
    WritePlainAttribute("r:id", relationId);
    WritePlainAttribute("o:title", u"");
  }
}

void TdxOpenXmlExporter::ExportListLevelPictureBullet(const TdxAbstractListLevel& ALevel) {
  const TdxOfficeImageReference* picture = ALevel.PictureBullet();
  if (picture == nullptr) return;
  const auto found = FPictureBulletIds.find(picture->Base());
  // The number refers to a numPicBullet of the same part. A picture that got no definition writes
  // no element, so that no level points at a missing bullet.
  if (found != FPictureBulletIds.end()) WriteIntegerValueElement("lvlPicBulletId", found->second);
}

void TdxOpenXmlExporter::ExportSettings() {
  ExportPartCompressed(u"word/settings.xml", [&](platform::XmlWriter& AWriter) {
    TdxContentWriterSwap swap(*this, AWriter);
    WriteSettingsContent();
  });
}

void TdxOpenXmlExporter::WriteStylesContent() { ExportStylesPart(*DocumentContentWriter()); }

void TdxOpenXmlExporter::WriteNumberingContent() { ExportNumberingPart(*DocumentContentWriter()); }

void TdxOpenXmlExporter::WriteSettingsContent() { ExportSettingsPart(*DocumentContentWriter()); }

void TdxOpenXmlExporter::WriteRelationship(const String& AId, const String& AType, const String& ATarget) {
  platform::XmlWriter& writer = *DocumentContentWriter();
  writer.StartElement("", "Relationship", kPackageRelationshipsNamespace);
  writer.WriteAttribute("Id", AId);
  writer.WriteAttribute("Type", kRelationTypePrefix + AType);
  writer.WriteAttribute("Target", ATarget);
  writer.EndElement();
}

void TdxOpenXmlExporter::WriteRelationships(const std::vector<TdxPairStringList::TPair>& AImages,
                                            const std::function<void()>& AMore) {
  DocumentContentWriter()->StartElement("", "Relationships", kPackageRelationshipsNamespace);
  // The picture relationships come first; the callback then adds those that only some parts have.
  // It may be empty, as it is for headers, notes and numbering.
  for (const TdxPairStringList::TPair& image : AImages)
    WriteRelationship(image.first, u"image", image.second);
  if (AMore) AMore();
  DocumentContentWriter()->EndElement();
}

void TdxOpenXmlExporter::ExportPackageRelations() {
  ExportPartCompressed(u"_rels/.rels", [&](platform::XmlWriter& AWriter) {
    TdxContentWriterSwap swap(*this, AWriter);
    WriteRelationships(
        {}, [&] { WriteRelationship(FDocumentRelationId, u"officeDocument", u"/word/document.xml"); });
  });
}

void TdxOpenXmlExporter::ExportContentTypes() {
  // These three parts are written in every export, so their types are added without a condition.
  // Headers, footers and notes added theirs when they were written.
  AddOverriddenContentType(u"/word/styles.xml", kStylesContentType);
  AddOverriddenContentType(u"/word/settings.xml", kSettingsContentType);
  AddOverriddenContentType(u"/word/numbering.xml", kNumberingContentType);
  ExportPartCompressed(u"[Content_Types].xml", [&](platform::XmlWriter& AWriter) {
    // The passed writer is used directly, with no swap, because nothing here goes through the
    // current content writer.
    AWriter.StartElement("", "Types", kPackageContentTypesNamespace);
    for (const TdxPairStringList::TPair& item : FUsedContentTypes.Items()) {
      AWriter.StartElement("", "Default", kPackageContentTypesNamespace);
      AWriter.WriteAttribute("Extension", item.first);
      AWriter.WriteAttribute("ContentType", item.second);
      AWriter.EndElement();
    }
    for (const TdxPairStringList::TPair& item : FOverriddenContentTypes.Items()) {
      AWriter.StartElement("", "Override", kPackageContentTypesNamespace);
      AWriter.WriteAttribute("PartName", item.first);
      AWriter.WriteAttribute("ContentType", item.second);
      AWriter.EndElement();
    }
    AWriter.EndElement();
  });
}

void TdxOpenXmlExporter::ExportDocumentRelations() {
  ExportPartCompressed(u"word/_rels/document.xml.rels", [&](platform::XmlWriter& AWriter) {
    TdxContentWriterSwap swap(*this, AWriter);
    // The bottom entry holds the pictures of the main document alone; those of headers, notes and
    // numbering went into .rels entries of their own.
    WriteRelationships(FImageRelationsTableStack.front().Items(), [&] {
      for (const TdxPairStringList::TPair& item : FHeaderRelationsTable.Items())
        WriteRelationship(item.first, u"header", item.second);
      for (const TdxPairStringList::TPair& item : FFooterRelationsTable.Items())
        WriteRelationship(item.first, u"footer", item.second);
      // The notes relationships depend on flags set by ExportNotes, because a relationship must
      // not point at a part that was never written.
      if (FFootNotesWritten) WriteRelationship(u"RelFnt1", u"footnotes", u"footnotes.xml");
      if (FEndNotesWritten) WriteRelationship(u"RelEnt1", u"endnotes", u"endnotes.xml");
      WriteRelationship(u"RelStyle1", u"styles", u"styles.xml");
      WriteRelationship(u"RelNum1", u"numbering", u"numbering.xml");
      WriteRelationship(u"RelSettings1", u"settings", u"settings.xml");
    });
  });
}

// --- pictures -------------------------------------------------------------------------------------

String TdxOpenXmlExporter::GetImageRelationId(const TdxOfficeImage& AImage) {
  // The lookup covers the current part only, since a relationship id has meaning just within its
  // own part. A picture used twice in the body is stored once; used in the body and in a header,
  // it is stored again for the header.
  TdxExportedImageTable& exported = FExportedImageTableStack.back();
  const TdxOfficeImage* key = AImage.Base();
  const auto found = exported.find(key);
  if (found != exported.end()) return found->second;
  // The bytes first: a picture that cannot be stored leaves no relationship behind.
  const std::vector<uint8_t> bytes = GetImageBytes(AImage);
  const String imageId = GenerateImageName();
  const String extension = GetImageExtension(AImage);
  const TdxOfficeImageFormat raw = AImage.RawFormat();
  // A raw format without a known extension or content type is declared as PNG.
  const String contentType =
      TdxOfficeImage::GetExtension(raw).empty() || TdxOfficeImage::GetContentType(raw).empty()
          ? String(u"image/png")
          : TdxOfficeImage::GetContentType(raw);
  String known;
  // The content types part may hold one default per extension, so the first picture with an
  // extension settles its type.
  if (!FUsedContentTypes.TryGetValue(extension, known)) FUsedContentTypes.Add(extension, contentType);
  const String folder = ExportOptions().AlternateImageFolder() ? u"word/media/" : u"media/";
  AddArchiveEntryFromBytes(folder + imageId + u"." + extension, bytes);
  const String relationId = MakeRelationId(imageId);
  // The leading slash makes the target absolute from the package root, which holds for any part
  // that refers to it. The archive entry itself is named without the slash.
  FImageRelationsTableStack.back().Add(relationId, u"/" + folder + imageId + u"." + extension);
  exported.emplace(key, relationId);
  return relationId;
}

// --- bookmarks ------------------------------------------------------------------------------------

String TdxOpenXmlExporter::GetUniqueName(const String& AName, int32_t ALimit, std::set<String>& AUsedNames) {
  // A name within the limit comes back unchanged, even if it is already in the set, where
  // CollectUsedNames will have put it.
  if (static_cast<int32_t>(AName.size()) <= ALimit) {
    AUsedNames.insert(AName);
    return AName;
  }
  String result = AName.substr(0, ALimit);
  for (int64_t k = 2; AUsedNames.count(result) != 0; ++k) {
    const String counter = IntToStr(k);
    // The counter replaces the last characters, so the length stays at the limit. With a limit of
    // 40, a taken cut name becomes its first 39 characters and "2", then "3", and from 10 on 38
    // characters and two digits.
    result = AName.substr(0, ALimit - counter.size()) + counter;
  }
  // The result is reserved but not linked to the long name, so a second call with the same long
  // name returns a different one. Call it once for each name to be written.
  AUsedNames.insert(result);
  return result;
}

String TdxOpenXmlExporter::GetBookmarkName(const String& AName) {
  if (!ExportOptions().LimitBookmarkNameTo40Chars()) return AName;
  return GetUniqueName(AName, 40, FBookmarkNames);
}

String TdxOpenXmlExporter::GetStyleName(const String& AName) {
  if (!ExportOptions().LimitStyleNameTo253Chars()) return AName;
  return GetUniqueName(AName, 253, FStyleNames);
}

void TdxOpenXmlExporter::ExportStyleName(const String& AName) {
  const TdxOpenXmlDocumentExporterOptions& options = ExportOptions();
  if (!options.AllowAlternateStyleNames() && !options.LimitStyleNameTo253Chars()) {
    WriteValueElement("name", AName);
    return;
  }
  // The limit is applied before the split, so it covers the name and its aliases together.
  const String name = GetStyleName(AName);
  if (name.find(u',') == String::npos) {
    WriteValueElement("name", name);
    return;
  }
  const size_t first = name.find_first_not_of(u',');
  const size_t last = name.find_last_not_of(u',');
  // Commas at either end would make empty names and are dropped. From ",Heading 1,h1,Title," the
  // name is "Heading 1" and the aliases are "h1,Title".
  const String trimmed = first == String::npos ? String() : name.substr(first, last - first + 1);
  // With no comma left, npos makes the following substr take the whole text, and no aliases
  // element is written.
  const size_t comma = trimmed.find(u',');
  const String head = trimmed.substr(0, comma);
  if (!head.empty()) WriteValueElement("name", head);
  if (comma != String::npos) WriteValueElement("aliases", trimmed.substr(comma + 1));
}

void TdxOpenXmlExporter::ExportBookmarkStart(TdxBookmark& ABookmark) {
  auto found = FBookmarkIds.find(&ABookmark);
  // Ids count up from 0 in the order in which starts are met. The end finds the same id through
  // the bookmark's address, since ids and not names pair the two marks.
  if (found == FBookmarkIds.end()) found = FBookmarkIds.emplace(&ABookmark, FBookmarkIdCounter++).first;
  BeginMainElement("bookmarkStart");
  WriteMainIntegerAttribute("id", found->second);
  WriteMainAttribute("name", GetBookmarkName(ABookmark.Name()));
  EndElement();
}

void TdxOpenXmlExporter::ExportBookmarkEnd(TdxBookmark& ABookmark) {
  const auto found = FBookmarkIds.find(&ABookmark);
  if (found == FBookmarkIds.end()) return;  // an end without its start names nothing
  BeginMainElement("bookmarkEnd");
  WriteMainIntegerAttribute("id", found->second);
  EndElement();
}

// --- headers and footers --------------------------------------------------------------------------

void TdxOpenXmlExporter::ExportSectionHeadersFootersReferences(const TdxSection& ASection) {
  using T = TdxRichEditHeaderFooterType;
  struct TReference {
    bool Header;
    T Type;
  };
  static constexpr TReference references[] = {{true, T::First},  {true, T::Odd},  {true, T::Even},
                                              {false, T::First}, {false, T::Odd}, {false, T::Even}};
  // Each section has at most six parts, and a linked or absent one gets no reference: a section
  // without a reference takes over the header or footer of the section before it.
  for (const TReference& reference : references) {
    TdxSectionHeaderFooterBase* part;
    bool linked;
    if (reference.Header) {
      part = ASection.Headers()->GetObject(reference.Type);
      linked = part && ASection.Headers()->IsLinkedToPrevious(reference.Type);
    } else {
      part = ASection.Footers()->GetObject(reference.Type);
      linked = part && ASection.Footers()->IsLinkedToPrevious(reference.Type);
    }
    if (part == nullptr || linked) continue;
    // The whole part is written before the reference element is opened, as its relationship id is
    // needed for the attribute. A failure in the part therefore leaves no half-written reference
    // here.
    const String relationId = ExportHeaderFooter(*part, reference.Header);
    BeginMainElement(reference.Header ? "headerReference" : "footerReference");
    // The odd type is written as "default", the name the format gives to the pages that have no
    // special header or footer.
    WriteMainAttribute("type", reference.Type == T::First  ? u"first"
                               : reference.Type == T::Even ? u"even"
                                                           : u"default");
    WritePlainAttribute("r:id", relationId);
    EndElement();
  }
}

String TdxOpenXmlExporter::ExportHeaderFooter(TdxSectionHeaderFooterBase& APart, bool AHeader) {
  // The part's pictures get relationships of their own.
  FImageRelationsTableStack.emplace_back();
  FExportedImageTableStack.emplace_back();
  const auto pop = [&] {
    FImageRelationsTableStack.pop_back();
    FExportedImageTableStack.pop_back();
  };
  try {
    // Headers and footers count separately from 1, and the number ties file and relationship
    // together: the first header is header1.xml with RelHdr1, the first footer footer1.xml with
    // RelFtr1.
    const int32_t counter = AHeader ? ++FHeaderCounter : ++FFooterCounter;
    const String kind = AHeader ? u"header" : u"footer";
    const String fileName = kind + IntToStr(counter) + u".xml";
    ExportPartCompressed(u"word/" + fileName, [&](platform::XmlWriter& AWriter) {
      TdxContentWriterSwap swap(*this, AWriter);
      BeginMainElement(AHeader ? "hdr" : "ftr");
      ExportNamespaceDeclarations();
      ExportNestedPieceTable(*static_cast<TdxPieceTable*>(APart.PieceTable()));
      EndElement();
    });
    // Registered after the part is written, so a part that failed leaves no content type or
    // relationship behind.
    AddOverriddenContentType(u"/word/" + fileName, AHeader ? kHeaderContentType : kFooterContentType);
    const TdxPairStringList& images = FImageRelationsTableStack.back();
    if (!images.Empty())
      ExportPartCompressed(u"word/_rels/" + fileName + u".rels", [&](platform::XmlWriter& AWriter) {
        TdxContentWriterSwap swap(*this, AWriter);
        WriteRelationships(images.Items(), nullptr);
      });
    const String relationId = (AHeader ? u"RelHdr" : u"RelFtr") + IntToStr(counter);
    (AHeader ? FHeaderRelationsTable : FFooterRelationsTable).Add(relationId, fileName);
    pop();
    return relationId;
  } catch (...) {
    pop();
    throw;
  }
}

// --- footnotes and endnotes -----------------------------------------------------------------------

void TdxOpenXmlExporter::ExportNotes(bool AEndNotes) {
  TdxDocumentModel& model = *DocumentModel();
  const TdxFootNoteBaseCollection& notes =
      AEndNotes ? static_cast<const TdxFootNoteBaseCollection&>(*model.EndNotes()) : *model.FootNotes();
  std::vector<std::pair<TdxFootNoteBase*, int32_t>> referenced;
  // The index kept here is the position in the full collection, so unreferenced notes leave gaps
  // and do not renumber the rest: of notes 0, 1 and 2 with 1 unreferenced, 0 and 2 are written.
  for (int32_t i = 0; i < notes.Count(); ++i)
    if (TdxFootNoteBase* note = notes.GetItemBase(i); note->IsReferenced()) referenced.emplace_back(note, i);
  // With nothing referenced there is no part, no content type and no flag, so the document
  // relations do not mention the notes either.
  if (referenced.empty()) return;
  FImageRelationsTableStack.emplace_back();
  FExportedImageTableStack.emplace_back();
  const auto pop = [&] {
    FImageRelationsTableStack.pop_back();
    FExportedImageTableStack.pop_back();
  };
  try {
    const String fileName = AEndNotes ? u"endnotes.xml" : u"footnotes.xml";
    ExportPartCompressed(u"word/" + fileName, [&](platform::XmlWriter& AWriter) {
      TdxContentWriterSwap swap(*this, AWriter);
      BeginMainElement(AEndNotes ? "endnotes" : "footnotes");
      ExportNamespaceDeclarations();
      for (const auto& [note, index] : referenced) {
        auto* pieceTable = static_cast<TdxPieceTable*>(note->PieceTable());
        if (AEndNotes)
          ExportEndNote(AWriter, *pieceTable, index);
        else
          ExportFootNote(AWriter, *pieceTable, index);
      }
      EndElement();
    });
    AddOverriddenContentType(u"/word/" + fileName, AEndNotes ? kEndNotesContentType : kFootNotesContentType);
    // The reference stays valid until pop, as writing the relationships pushes nothing onto the
    // stack.
    const TdxPairStringList& images = FImageRelationsTableStack.back();
    if (!images.Empty())
      ExportPartCompressed(u"word/_rels/" + fileName + u".rels", [&](platform::XmlWriter& AWriter) {
        TdxContentWriterSwap swap(*this, AWriter);
        WriteRelationships(images.Items(), nullptr);
      });
    (AEndNotes ? FEndNotesWritten : FFootNotesWritten) = true;
    pop();
  } catch (...) {
    pop();
    throw;
  }
}

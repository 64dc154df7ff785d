#include "richedit/formats/docx/SectionDestinations.h"

#include <algorithm>
#include <memory>

#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

namespace {

using TSectionImporter = TdxRichEditDestinationAndXmlBasedImporter;
constexpr int32_t kSectionNotGiven = TSectionImporter::NotGiven;

TdxSection& SectionCurrentOf(TSectionImporter& AImporter) {
  TdxSection* section = AImporter.CurrentSection();
  if (section == nullptr) AImporter.ThrowInvalidFile();
  return *section;
}

// Pages, margins, offsets and columns: held to the largest paper, so that a file's extreme value
// reads as the nearest page a user could set up.
int32_t SectionToModelUnits(TSectionImporter& AImporter, int32_t ATwips) {
  return AImporter.DocumentModel()->UnitConverter()->TwipsToModelUnits(
      TdxDocumentValueLimits::PageLengthTwips(ATwips));
}

// An enumerated attribute in the WordprocessingML namespace; absent and unknown give ADefault.
template <typename T>
T SectionReadEnum(TSectionImporter& AImporter, platform::XmlReader& AReader, const String& AName,
                  const TdxMLDictionary<T>& ATable, T ADefault) {
  const std::optional<String> value = AReader.GetAttribute(AName, AImporter.WordProcessingNamespaceConst());
  return value ? ATable.GetKeyByStringDef(*value, ADefault) : ADefault;
}

// The WordML spelling of a name where it differs ("count-by", "chap-sep"), for the older dialect.
int32_t SectionReadIntegerEither(TSectionImporter& AImporter, platform::XmlReader& AReader,
                                 const String& AName, const String& AWordMLName) {
  const int32_t value = AImporter.GetWpSTIntegerValue(AReader, AName, kSectionNotGiven);
  if (value != kSectionNotGiven || AWordMLName.empty()) return value;
  return AImporter.GetWpSTIntegerValue(AReader, AWordMLName, kSectionNotGiven);
}

}  // namespace

// --- sectPr ---------------------------------------------------------------------------------------

const TdxElementHandlerTable& TdxSectionDestinationBase::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("cols", DestinationHandler<TdxColumnsDestination>());
    t.Add("lnNumType", DestinationHandler<TdxSectionLineNumberingDestination>());
    t.Add("pgNumType", DestinationHandler<TdxSectionPageNumberingDestination>());
    t.Add("paperSrc", DestinationHandler<TdxSectionPaperSourceDestination>());
    t.Add("pgMar", DestinationHandler<TdxSectionMarginsDestination>());
    t.Add("pgSz", DestinationHandler<TdxSectionPageSizeDestination>());
    t.Add("textDirection", DestinationHandler<TdxSectionTextDirectionDestination>());
    t.Add("vAlign", DestinationHandler<TdxSectionVerticalAlignmentDestination>());
    t.Add("type", DestinationHandler<TdxSectionStartTypeDestination>());
    t.Add("headerReference", [](TSectionImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TdxHeaderReferenceDestination>(
          AImporter, dynamic_cast<TdxSectionDestinationBase*>(AImporter.PeekDestination()));
    });
    t.Add("footerReference", [](TSectionImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TdxFooterReferenceDestination>(
          AImporter, dynamic_cast<TdxSectionDestinationBase*>(AImporter.PeekDestination()));
    });
    t.Add("titlePg", DestinationHandler<TdxSectionDifferentFirstPageDestination>());
    t.Add("footnotePr", [](TSectionImporter& AImporter, platform::XmlReader&) {
      return CreateSectionLevelNotePropertiesDestination(AImporter, false);
    });
    t.Add("endnotePr", [](TSectionImporter& AImporter, platform::XmlReader&) {
      return CreateSectionLevelNotePropertiesDestination(AImporter, true);
    });
    return t;
  }();
  return table;
}

void TdxSectionDestinationBase::AddHeaderFooterReference(bool AHeader, TdxRichEditHeaderFooterType AType,
                                                         const String& AId) {
  FReferences[(AHeader ? 0 : 3) + static_cast<size_t>(AType)] = AId;
}

void TdxSectionDestinationBase::ProcessElementClose(platform::XmlReader&) {
  for (size_t i = 0; i < FReferences.size(); ++i)
    if (FReferences[i])
      TdxHeaderFooterReferenceDestinationBase::ImportHeaderFooter(
          GetImporter(), i < 3, static_cast<TdxRichEditHeaderFooterType>(i % 3), *FReferences[i]);
  FReferences = {};
  // A kind without a reference is the previous section's: the sections before this one are read.
  LinkUnnamedHeadersFootersToPrevious(SectionCurrentOf(GetImporter()));
}

// --- columns --------------------------------------------------------------------------------------

const TdxElementHandlerTable& TdxColumnsDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"col",
       [](TSectionImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* parent = dynamic_cast<TdxColumnsDestination*>(AImporter.PeekDestination());
         if (parent == nullptr || parent->Columns() == nullptr) return nullptr;
         return std::make_shared<TdxColumnDestination>(AImporter, parent->Columns());
       }},
  };
  return table;
}

void TdxColumnsDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxSectionColumns& columns = *SectionCurrentOf(importer).Columns();
  columns.SetEqualWidthColumns(importer.GetWpSTOnOffValue(AReader, u"equalWidth", false));
  columns.SetDrawVerticalSeparator(importer.GetWpSTOnOffValue(AReader, u"sep", false));
  const int32_t count = importer.GetWpSTIntegerValue(AReader, u"num", kSectionNotGiven);
  if (count > 0) columns.SetColumnCount(count);
  const int32_t space = importer.GetWpSTIntegerValue(AReader, u"space", kSectionNotGiven);
  // A negative gap cannot be laid out; the model refuses it, so it is read as none.
  if (space != kSectionNotGiven) columns.SetSpace(std::max(SectionToModelUnits(importer, space), 0));
  if (!columns.EqualWidthColumns()) {
    FColumns = std::make_unique<TdxColumnInfoCollection>(true);
    const std::unique_ptr<TdxColumnInfoCollection> current = columns.GetColumns();
    for (int32_t i = 0; i < current->Count(); ++i) {
      const TdxColumnInfo& column = *current->GetItem(i);
      FColumns->Add(std::make_unique<TdxColumnInfo>(column.Width(), column.Space()));
    }
  }
}

void TdxColumnsDestination::ProcessElementClose(platform::XmlReader&) {
  if (!FColumns) return;
  TdxSectionColumns& columns = *SectionCurrentOf(GetImporter()).Columns();
  // One column is as wide as the text whatever width the file gives it, as the DOC reader and
  // other word processors lay it out.
  if (FColumns->Count() <= 1) {
    columns.SetEqualWidthColumns(true);
    if (FColumns->Count() == 1) columns.SetColumnCount(1);
  } else {
    columns.SetColumns(*FColumns);
    // The columns given are the columns laid out, whatever `num` said.
    columns.SetColumnCount(FColumns->Count());
  }
  FColumns.reset();
}

void TdxColumnDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  const int32_t width = importer.GetWpSTIntegerValue(AReader, u"w", kSectionNotGiven);
  if (width <= 0) return;
  const int32_t space = importer.GetWpSTIntegerValue(AReader, u"space", kSectionNotGiven);
  FColumns->Add(std::make_unique<TdxColumnInfo>(SectionToModelUnits(importer, width),
                                                std::max(SectionToModelUnits(importer, space), 0)));
}

// --- the leaf elements --------------------------------------------------------------------------

void TdxSectionLineNumberingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxSectionLineNumbering& numbering = *SectionCurrentOf(importer).LineNumbering();
  const int32_t start = importer.GetWpSTIntegerValue(AReader, u"start", kSectionNotGiven);
  numbering.SetStartingLineNumber(
      start != kSectionNotGiven ? TdxDocumentValueLimits::StartingLineNumber(start) : 1);
  const int32_t step = SectionReadIntegerEither(importer, AReader, u"countBy", u"count-by");
  numbering.SetStep(std::max(step, 0));
  const int32_t distance = importer.GetWpSTIntegerValue(AReader, u"distance", kSectionNotGiven);
  numbering.SetDistance(SectionToModelUnits(importer, std::max(distance, 0)));
  numbering.SetNumberingRestartType(SectionReadEnum(
      importer, AReader, u"restart", LineNumberingRestartTable(), TdxRichEditLineNumberingRestart::NewPage));
}

void TdxSectionPageNumberingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxSectionPageNumbering& numbering = *SectionCurrentOf(importer).PageNumbering();
  const int32_t start = importer.GetWpSTIntegerValue(AReader, u"start", kSectionNotGiven);
  if (start != kSectionNotGiven) {
    numbering.SetFirstPageNumber(std::max(start, 0));
    numbering.SetContinueNumbering(false);
  }
  numbering.SetNumberingFormat(SectionReadEnum(importer, AReader, u"fmt", NumberingFormatTable(),
                                               TdxRichEditNumberingFormat::Decimal));
  std::optional<String> separator = AReader.GetAttribute(u"chapSep", importer.WordProcessingNamespaceConst());
  if (!separator) separator = AReader.GetAttribute(u"chap-sep", importer.WordProcessingNamespaceConst());
  numbering.SetChapterSeparator(separator ? GetCharByStringDef(ChapterSeparatorTable(), *separator, u'.')
                                          : u'.');
}

void TdxSectionPaperSourceDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxSectionGeneralSettings& settings = *SectionCurrentOf(importer).GeneralSettings();
  const int32_t first = importer.GetWpSTIntegerValue(AReader, u"first", kSectionNotGiven);
  const int32_t other = importer.GetWpSTIntegerValue(AReader, u"other", kSectionNotGiven);
  settings.SetFirstPagePaperSource(first > 0 ? first : 1);
  settings.SetOtherPagePaperSource(other > 0 ? other : 1);
}

void TdxSectionMarginsDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxSectionMargins& margins = *SectionCurrentOf(importer).Margins();
  // Top and bottom margins may be negative (text may run under a header); the model holds no
  // other negative margin, so such a value reads as 0 instead of failing the whole document.
  const auto read = [&](const String& AName, void (TdxSectionMargins::*ASetter)(int32_t), bool ASigned) {
    const int32_t value = importer.GetWpSTIntegerValue(AReader, AName, kSectionNotGiven);
    if (value == kSectionNotGiven) return;
    const int32_t units = SectionToModelUnits(importer, value);
    (margins.*ASetter)(ASigned ? units : std::max(units, 0));
  };
  read(u"left", &TdxSectionMargins::SetLeft, false);
  read(u"right", &TdxSectionMargins::SetRight, false);
  read(u"top", &TdxSectionMargins::SetTop, true);
  read(u"bottom", &TdxSectionMargins::SetBottom, true);
  read(u"header", &TdxSectionMargins::SetHeaderOffset, false);
  read(u"footer", &TdxSectionMargins::SetFooterOffset, false);
  read(u"gutter", &TdxSectionMargins::SetGutter, false);
}

void TdxSectionPageSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  TdxDocumentModel& model = *importer.DocumentModel();
  TdxPageInfo page;
  page.CopyFrom(TdxDocumentCache::Of(&model).PageInfoCache()->DefaultItem());
  const int32_t width = importer.GetWpSTIntegerValue(AReader, u"w", kSectionNotGiven);
  const int32_t height = importer.GetWpSTIntegerValue(AReader, u"h", kSectionNotGiven);
  const int32_t code = importer.GetWpSTIntegerValue(AReader, u"code", kSectionNotGiven);
  if (width != kSectionNotGiven) page.SetWidth(SectionToModelUnits(importer, width));
  if (height != kSectionNotGiven) page.SetHeight(SectionToModelUnits(importer, height));
  // A code the paper list does not have is no paper the model knows: the size alone decides.
  if (code >= 0 && code <= static_cast<int32_t>(TdxRichEditPaperKind::PrcEnvelopeNumber10Rotated))
    page.SetPaperKind(static_cast<TdxRichEditPaperKind>(code));
  page.SetLandscape(
      AReader.GetAttribute(u"orient", importer.WordProcessingNamespaceConst()).value_or(String()) ==
      u"landscape");
  page.ValidatePaperKind(*model.UnitConverter());
  TdxSectionPage& target = *SectionCurrentOf(importer).Page();
  // The sheet's sides are the file's own: never negative, which the model refuses.
  target.SetWidth(std::max(page.Width(), 0));
  target.SetHeight(std::max(page.Height(), 0));
  target.SetLandscape(page.Landscape());
  target.SetPaperKind(page.PaperKind());
}

void TdxSectionTextDirectionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  SectionCurrentOf(importer).GeneralSettings()->SetTextDirection(SectionReadEnum(
      importer, AReader, u"val", TextDirectionTable(), TdxTextDirection::LeftToRightTopToBottom));
}

void TdxSectionVerticalAlignmentDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  SectionCurrentOf(importer).GeneralSettings()->SetVerticalTextAlignment(
      SectionReadEnum(importer, AReader, u"val", VerticalAlignmentTable(), TdxVerticalAlignment::Top));
}

void TdxSectionStartTypeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  SectionCurrentOf(importer).GeneralSettings()->SetStartType(SectionReadEnum(
      importer, AReader, u"val", SectionStartTypeTable(), TdxRichEditSectionStartType::NextPage));
}

void TdxSectionDifferentFirstPageDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  SectionCurrentOf(importer).GeneralSettings()->SetDifferentFirstPage(
      importer.GetWpSTOnOffValue(AReader, u"val", true));
}

// --- headers and footers ------------------------------------------------------------------------

void TdxHeaderFooterReferenceDestinationBase::ProcessElementOpen(platform::XmlReader& AReader) {
  TSectionImporter& importer = GetImporter();
  const String id = importer.ReadAttribute(AReader, u"id", OpenXmlNamespaces::Relationships);
  if (id.empty()) importer.ThrowInvalidFile();
  const std::optional<String> type = AReader.GetAttribute(u"type", importer.WordProcessingNamespaceConst());
  TdxRichEditHeaderFooterType kind = TdxRichEditHeaderFooterType::Odd;
  if (!type || *type == u"default")
    kind = TdxRichEditHeaderFooterType::Odd;
  else if (*type == u"first")
    kind = TdxRichEditHeaderFooterType::First;
  else if (*type == u"even")
    kind = TdxRichEditHeaderFooterType::Even;
  else
    importer.ThrowInvalidFile();
  if (FSection != nullptr) FSection->AddHeaderFooterReference(FHeader, kind, id);
}

void TdxHeaderFooterReferenceDestinationBase::ImportHeaderFooter(TSectionImporter& AImporter, bool AHeader,
                                                                 TdxRichEditHeaderFooterType AType,
                                                                 const String& AId) {
  auto* docx = dynamic_cast<TdxOpenXmlImporter*>(&AImporter);
  if (docx == nullptr) return;  // a reader without a package has no parts to refer to
  TdxSection& section = SectionCurrentOf(AImporter);
  TdxSectionHeaderFooterBase* part = nullptr;
  const auto createStory = [&]() -> TdxDestinationPtr {
    if (AHeader) {
      section.Headers()->Add(AType);
      part = section.Headers()->GetObject(AType);
    } else {
      section.Footers()->Add(AType);
      part = section.Footers()->GetObject(AType);
    }
    if (part == nullptr) AImporter.ThrowInvalidFile();
    // The story is read into the part's own piece table; the body's input position comes back
    // when it is popped.
    AImporter.PushCurrentPieceTable(static_cast<TdxSimplePieceTable*>(part->PieceTable()));
    return std::make_shared<TdxHeaderFooterDestination>(AImporter, part);
  };
  try {
    docx->ImportRelatedPart(AId, AHeader ? u"hdr" : u"ftr", createStory);
    if (part != nullptr) {
      if (auto* pieceTable = dynamic_cast<TdxPieceTable*>(AImporter.PieceTable());
          pieceTable && pieceTable->ShouldFixLastParagraph())
        pieceTable->FixLastParagraph();
      WordImporter(AImporter).InsertBookmarksAndRangePermissions();
    }
  } catch (...) {
    if (part != nullptr) AImporter.PopCurrentPieceTable();
    throw;
  }
  if (part != nullptr) AImporter.PopCurrentPieceTable();
}

// --- note properties ----------------------------------------------------------------------------

namespace {

// One leaf of footnotePr or endnotePr; its parent holds the properties and their kind.
class TSectionNotePropertyDestination : public TdxLeafElementDestination {
 public:
  enum class TKind { Position, Start, Format, Restart };
  TSectionNotePropertyDestination(TSectionImporter& AImporter, TdxSectionFootNote* AProperties, bool AEndNote,
                                  TKind AKind)
      : TdxLeafElementDestination(AImporter), FProperties(AProperties), FEndNote(AEndNote), FKind(AKind) {}

  void ProcessElementOpen(platform::XmlReader& AReader) override {
    TSectionImporter& importer = GetImporter();
    switch (FKind) {
      case TKind::Position:
        FProperties->SetPosition(SectionReadEnum(
            importer, AReader, u"val", FootNotePositionTable(),
            FEndNote ? TdxFootNotePosition::EndOfDocument : TdxFootNotePosition::BottomOfPage));
        break;
      case TKind::Start:
        // The model numbers notes from 0 up; a negative start would fail the document.
        FProperties->SetStartingNumber(std::max(importer.GetWpSTIntegerValue(AReader, u"val", 1), 0));
        break;
      case TKind::Format:
        FProperties->SetNumberingFormat(SectionReadEnum(
            importer, AReader, u"val", NumberingFormatTable(),
            FEndNote ? TdxRichEditNumberingFormat::LowerRoman : TdxRichEditNumberingFormat::Decimal));
        break;
      case TKind::Restart:
        FProperties->SetNumberingRestartType(SectionReadEnum(importer, AReader, u"val",
                                                             LineNumberingRestartTable(),
                                                             TdxRichEditLineNumberingRestart::Continuous));
        break;
    }
  }

 private:
  TdxSectionFootNote* FProperties;  // not owned
  bool FEndNote;
  TKind FKind;
};

TdxElementHandler SectionNotePropertyHandler(TSectionNotePropertyDestination::TKind AKind) {
  return [AKind](TSectionImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* parent = dynamic_cast<TdxFootNotePropertiesDestinationBase*>(AImporter.PeekDestination());
    if (parent == nullptr) return nullptr;
    return std::make_shared<TSectionNotePropertyDestination>(AImporter, parent->Properties(),
                                                             parent->IsEndNote(), AKind);
  };
}

}  // namespace

const TdxElementHandlerTable& TdxFootNotePropertiesDestinationBase::GetElementHandlerTable() const {
  using TKind = TSectionNotePropertyDestination::TKind;
  static const TdxElementHandlerTable table = {
      {"pos", SectionNotePropertyHandler(TKind::Position)},
      {"numStart", SectionNotePropertyHandler(TKind::Start)},
      {"numFmt", SectionNotePropertyHandler(TKind::Format)},
      {"numRestart", SectionNotePropertyHandler(TKind::Restart)},
  };
  return table;
}

TdxDestinationPtr CreateSectionLevelNotePropertiesDestination(TSectionImporter& AImporter, bool AEndNote) {
  TdxSection& section = SectionCurrentOf(AImporter);
  return std::make_shared<TdxFootNotePropertiesDestinationBase>(
      AImporter, AEndNote ? section.EndNote() : section.FootNote(), AEndNote);
}

TdxDestinationPtr CreateDocumentLevelNotePropertiesDestination(TSectionImporter& AImporter, bool AEndNote) {
  auto* section = static_cast<TdxSection*>(AImporter.DocumentModel()->Sections()->First());
  if (section == nullptr) return nullptr;
  return std::make_shared<TdxFootNotePropertiesDestinationBase>(
      AImporter, AEndNote ? section->EndNote() : section->FootNote(), AEndNote);
}

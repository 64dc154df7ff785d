#include "richedit/formats/docx/ParagraphDestinations.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DrawingDestinations.h"
#include "richedit/formats/docx/FieldDestinations.h"
#include "richedit/formats/docx/MLDictionary.h"
#include "richedit/formats/docx/NoteDestinations.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/formats/docx/TablePropertyDestinations.h"
#include "richedit/formats/docx/TabsDestination.h"
#include "richedit/formats/docx/VmlDestinations.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

namespace {

// A leaf on the paragraph formatting of the pPr-like destination it stands in.
template <typename TLeaf>
TdxElementHandler ParagraphLeaf() {
  return [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* parent = static_cast<TdxParagraphPropertiesBaseDestination*>(AImporter.PeekDestination());
    return std::make_shared<TLeaf>(AImporter, parent->ParagraphFormatting());
  };
}

// An on/off paragraph property: the element alone means on.
using TOnOffSetter = void (TdxParagraphFormattingBase::*)(bool);

class TOnOffParagraphLeaf : public TdxParagraphFormattingLeafElementDestination {
 public:
  TOnOffParagraphLeaf(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                      TdxParagraphFormattingBase* AFormatting, TOnOffSetter ASetter)
      : TdxParagraphFormattingLeafElementDestination(AImporter, AFormatting), FSetter(ASetter) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    (Formatting().*FSetter)(GetImporter().GetWpSTOnOffValue(AReader, u"val", true));
  }

 private:
  TOnOffSetter FSetter;
};

TdxElementHandler OnOffLeaf(TOnOffSetter ASetter) {
  return [ASetter](TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                   platform::XmlReader&) -> TdxDestinationPtr {
    auto* parent = static_cast<TdxParagraphPropertiesBaseDestination*>(AImporter.PeekDestination());
    return std::make_shared<TOnOffParagraphLeaf>(AImporter, parent->ParagraphFormatting(), ASetter);
  };
}

TdxParagraphDestination* EnclosingParagraph(TdxRichEditDestinationAndXmlBasedImporter& AImporter) {
  return dynamic_cast<TdxParagraphDestination*>(AImporter.PeekDestination());
}

// ilvl and numId of numPr.
class TListLevelLeaf : public TdxLeafElementDestination {
 public:
  TListLevelLeaf(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxParagraphDestination* AParagraph)
      : TdxLeafElementDestination(AImporter), FParagraph(AParagraph) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    if (!FParagraph) return;
    FParagraph->SetListLevelIndex(std::clamp(GetImporter().GetWpSTIntegerValue(AReader, u"val", -1), 0, 8));
  }

 private:
  TdxParagraphDestination* FParagraph;  // not owned
};

class TNumberingIdLeaf : public TdxLeafElementDestination {
 public:
  TNumberingIdLeaf(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxParagraphDestination* AParagraph)
      : TdxLeafElementDestination(AImporter), FParagraph(AParagraph) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    if (!FParagraph) return;
    const int32_t id = GetImporter().GetWpSTIntegerValue(AReader, u"val");
    // "0" switches the style's list off for this paragraph.
    FParagraph->SetNumberingId(id == 0 ? -2 : id);
  }

 private:
  TdxParagraphDestination* FParagraph;  // not owned
};

// The model refuses negative spacing; a file's negative value means none.
int32_t NonNegative(int32_t AValue) { return std::max(AValue, 0); }

// An indent in twips, held to 22 inches either way as the RTF and DOC readers hold it (what a DOC
// file keeps), so that a value no file can keep reads alike from each; none where the attribute
// is missing or unreadable. A value of -2^31 or below is read too, not taken for a missing one.
std::optional<int32_t> IndentTwips(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                   platform::XmlReader& AReader, const String& AName) {
  using TImporter = TdxRichEditDestinationAndXmlBasedImporter;
  const String text = AImporter.ReadAttribute(AReader, AName);
  if (text.empty()) return std::nullopt;
  // An unreadable value answers the default it is given; -2^31 answers it whatever the default.
  const int32_t value = AImporter.GetIntegerValue(text, NumberStylesInteger, TImporter::NotGiven);
  if (value == TImporter::NotGiven &&
      AImporter.GetIntegerValue(text, NumberStylesInteger, 0) != TImporter::NotGiven)
    return std::nullopt;
  return TdxDocumentValueLimits::LengthTwips(value);
}

}  // namespace

void InsertImportedText(TdxRichEditDestinationAndXmlBasedImporter& AImporter, const String& AText) {
  AImporter.InsertText(AText);
}

// --- paragraph ------------------------------------------------------------------------------------

TdxParagraphDestination::TdxParagraphDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxElementDestination(AImporter) {
  Restart();
}

void TdxParagraphDestination::Restart() {
  FListLevelIndex = TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  FNumberingId = TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  FInsertSectionHere = false;
  FFrame = TdxImportParagraphFrame();
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxImportInputPosition& position = importer.Position();
  TdxDocumentCache& cache = TdxDocumentCache::Of(importer.DocumentModel());
  position.ParagraphFormatting().CopyFrom(cache.ParagraphFormattingCache()->DefaultInfo(),
                                          TdxParagraphFormattingOptions());
  position.SetParagraphStyleIndex(0);
  position.ParagraphMarkCharacterFormatting().CopyFrom(
      *cache.CharacterFormattingCache()->DefaultItem().Info(), TdxCharacterFormattingOptions());
  position.SetParagraphMarkCharacterStyleIndex(0);
  position.ParagraphTabs().Clear();
}

const TdxElementHandlerTable& TdxParagraphDestination::ParagraphContentHandlers() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("r", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return WordImporter(AImporter).CreateRunDestination();
    });
    TdxFieldDestinationBase::AddParagraphHandlers(t);
    t.Add("instrText", DestinationHandler<TdxTextDestination>());
    t.Add("bookmarkStart",
          [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
            return WordImporter(AImporter).CreateBookmarkStartElementDestination(AReader);
          });
    t.Add("bookmarkEnd",
          [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
            return WordImporter(AImporter).CreateBookmarkEndElementDestination(AReader);
          });
    t.Add("permStart", DestinationHandler<TdxRangePermissionStartElementDestination>());
    t.Add("permEnd", DestinationHandler<TdxRangePermissionEndElementDestination>());
    t.Add("commentRangeStart", DestinationHandler<TdxEmptyDestination>());
    t.Add("commentRangeEnd", DestinationHandler<TdxEmptyDestination>());
    t.Add("smartTag", DestinationHandler<TdxInlineContainerDestination>());
    t.Add("sdt", DestinationHandler<TdxStructuredDocumentDestination>());
    t.Add("customXml", DestinationHandler<TdxCustomXmlDestination>());
    // Tracked insertions and moves into place read as ordinary runs; deletions and moves away
    // have no row and are skipped with what they hold.
    t.Add("ins", DestinationHandler<TdxCustomXmlDestination>());
    t.Add("moveTo", DestinationHandler<TdxCustomXmlDestination>());
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxParagraphDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t = ParagraphContentHandlers();
    t.Add(
        "pPr",
        [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          TdxParagraphDestination* paragraph = EnclosingParagraph(AImporter);
          if (!paragraph) return nullptr;
          AImporter.Position().ParagraphFormatting().CopyFrom(
              TdxDocumentCache::Of(AImporter.DocumentModel()).ParagraphFormattingCache()->DefaultInfo(),
              TdxParagraphFormattingOptions());
          return WordImporter(AImporter).CreateParagraphPropertiesDestination(paragraph);
        });
    return t;
  }();
  return table;
}

bool TdxParagraphDestination::IsChoiceNamespaceSupported(const String& AUri) const {
  return platform::SameTextAscii(AUri,
                                 u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape") ||
         platform::SameTextAscii(AUri, u"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup");
}

void TdxParagraphDestination::ProcessElementClose(platform::XmlReader&) {
  TdxImportInputPosition& position = GetImporter().Position();
  const TdxCharacterFormattingBase& mark = position.ParagraphMarkCharacterFormatting();
  position.CharacterFormatting().CopyFrom(*mark.Info(), mark.Options());
  position.SetCharacterStyleIndex(position.ParagraphMarkCharacterStyleIndex());
  if (FInsertSectionHere)
    InsertSection();
  else
    InsertParagraph();
  position.SetCharacterStyleIndex(0);
  // A paragraph's end is between elements, where no edit of the model is under way.
  GetImporter().DocumentModel()->ReleaseSetContentHistoryItems();
}

TdxSimpleParagraph* TdxParagraphDestination::InsertParagraph() {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxImportInputPosition& position = importer.Position();
  TdxSimplePieceTable& pieceTable = *importer.PieceTable();
  const int32_t index = position.ParagraphIndex();
  TdxSimpleParagraph* inserted = importer.InsertParagraph();
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetParagraphIndex(index + 1);
  // Found once: each look-up by index descends the paragraph tree. The insert's own answer is the
  // paragraph at the index whenever the position's paragraph is the one split, as in a load.
  TdxSimpleParagraph* paragraph = inserted != nullptr && inserted->InTree() && inserted->Index() == index
                                      ? inserted
                                      : pieceTable.Paragraphs()->GetItem(index);
  ApplyParagraphProperties(*paragraph);
  ApplyList(*paragraph);
  return paragraph;
}

TdxSimpleParagraph* TdxParagraphDestination::InsertSection() {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxDocumentModel& model = *importer.DocumentModel();
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(importer.PieceTable());
  if (pieceTable == nullptr || pieceTable != model.MainPieceTable()) return InsertParagraph();
  TdxImportInputPosition& position = importer.Position();
  const int32_t index = position.ParagraphIndex();
  const int32_t runIndex = pieceTable->InsertSectionParagraphCore(index, position.LogPosition());
  pieceTable->Runs()->GetItem(runIndex)->ApplyFormatting(position, false);
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetParagraphIndex(index + 1);
  TdxSimpleParagraph* paragraph = pieceTable->Paragraphs()->GetItem(index);
  ApplyParagraphProperties(*paragraph);
  ApplyList(*paragraph);
  const int32_t sectionIndex = model.LookupSectionIndexByParagraphIndex(index);
  TdxSection* current = model.GetSection(sectionIndex);
  const int32_t last = current->LastParagraphIndex();
  current->SetLastParagraphIndex(index);
  std::unique_ptr<TdxCustomSection> section = model.CreateSection();
  section->SetFirstParagraphIndex(index + 1);
  section->SetLastParagraphIndex(last);
  model.Sections()->Insert(sectionIndex + 1, std::move(section));
  importer.SetCurrentSection(model.GetSection(sectionIndex + 1));
  return paragraph;
}

void TdxParagraphDestination::ApplyParagraphProperties(TdxSimpleParagraph& AParagraph) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxImportInputPosition& position = importer.Position();
  TdxSimpleParagraph* paragraph = &AParagraph;
  if (position.ParagraphStyleIndex() > 0) paragraph->SetParagraphStyleIndex(position.ParagraphStyleIndex());
  importer.ApplyParagraphFormatting(*paragraph);
  if (position.ParagraphTabs().Count() > 0) paragraph->SetOwnTabs(position.ParagraphTabs());
  if (!FFrame.IsEmpty() && paragraph->FrameProperties() == nullptr) {
    paragraph->CreateFrameProperties();
    FFrame.ApplyTo(*paragraph->FrameProperties());
  }
  FFrame = TdxImportParagraphFrame();
}

void TdxParagraphDestination::ApplyList(TdxSimpleParagraph& AParagraph) {
  if (FNumberingId == TdxRichEditDestinationAndXmlBasedImporter::NotGiven) return;
  auto* paragraph = dynamic_cast<TdxParagraph*>(&AParagraph);
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(GetImporter().PieceTable());
  if (!paragraph || !pieceTable) return;
  const int32_t level = std::max(FListLevelIndex, 0);
  const int32_t listIndex = WordImporter(GetImporter()).LookupListIndexByNumberingId(FNumberingId);
  if (listIndex >= 0) pieceTable->AddNumberingListToParagraph(*paragraph, listIndex, level);
}

// --- paragraph properties -----------------------------------------------------------------------

void TdxParagraphPropertiesBaseDestination::AddBaseHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add(
      "rPr",
      [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TdxCharacterFormattingBase& mark = AImporter.Position().ParagraphMarkCharacterFormatting();
        mark.CopyFrom(
            *TdxDocumentCache::Of(AImporter.DocumentModel()).CharacterFormattingCache()->DefaultItem().Info(),
            TdxCharacterFormattingOptions());
        return std::make_shared<TdxParagraphMarkRunPropertiesDestination>(AImporter, &mark);
      });
  ATable.Add("spacing", ParagraphLeaf<TdxParagraphSpacingDestination>());
  ATable.Add("ind", ParagraphLeaf<TdxParagraphIndentsDestination>());
  ATable.Add("suppressAutoHyphens", OnOffLeaf(&TdxParagraphFormattingBase::SetSuppressHyphenation));
  ATable.Add("suppressLineNumbers", OnOffLeaf(&TdxParagraphFormattingBase::SetSuppressLineNumbers));
  ATable.Add("supressLineNumbers", OnOffLeaf(&TdxParagraphFormattingBase::SetSuppressLineNumbers));
  ATable.Add("contextualSpacing", OnOffLeaf(&TdxParagraphFormattingBase::SetContextualSpacing));
  ATable.Add("pageBreakBefore", OnOffLeaf(&TdxParagraphFormattingBase::SetPageBreakBefore));
  ATable.Add("keepNext", OnOffLeaf(&TdxParagraphFormattingBase::SetKeepWithNext));
  ATable.Add("keepLines", OnOffLeaf(&TdxParagraphFormattingBase::SetKeepLinesTogether));
  ATable.Add("widowControl", OnOffLeaf(&TdxParagraphFormattingBase::SetWidowOrphanControl));
  ATable.Add("jc", ParagraphLeaf<TdxParagraphAlignmentDestination>());
  ATable.Add(
      "tabs",
      [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* parent = static_cast<TdxParagraphPropertiesBaseDestination*>(AImporter.PeekDestination());
        return std::make_shared<TdxTabsDestination>(AImporter, parent->Tabs());
      });
  ATable.Add("outlineLvl", ParagraphLeaf<TdxParagraphOutlineLevelDestination>());
  ATable.Add("shd", ParagraphLeaf<TdxParagraphBackgroundDestination>());
  ATable.Add(
      "pBdr",
      [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* parent = static_cast<TdxParagraphPropertiesBaseDestination*>(AImporter.PeekDestination());
        return std::make_shared<TdxParagraphBordersDestination>(AImporter, parent->ParagraphFormatting());
      });
}

const TdxElementHandlerTable& TdxParagraphPropertiesBaseDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddBaseHandlers(t);
    return t;
  }();
  return table;
}

void TdxParagraphPropertiesBaseDestination::ProcessElementOpen(platform::XmlReader&) {
  if (FParagraphFormatting) FParagraphFormatting->BeginUpdate();
}

void TdxParagraphPropertiesBaseDestination::ProcessElementClose(platform::XmlReader&) {
  if (FParagraphFormatting) FParagraphFormatting->EndUpdate();
}

TdxParagraphPropertiesDestination::TdxParagraphPropertiesDestination(
    TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxParagraphDestination* AParagraphDestination)
    : TdxParagraphPropertiesBaseDestination(AImporter, &AImporter.Position().ParagraphFormatting(),
                                            &AImporter.Position().ParagraphTabs()),
      FParagraphDestination(AParagraphDestination) {
  Restart(AParagraphDestination);
}

void TdxParagraphPropertiesDestination::Restart(TdxParagraphDestination* AParagraphDestination) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  SetTargets(&importer.Position().ParagraphFormatting(), &importer.Position().ParagraphTabs());
  FParagraphDestination = AParagraphDestination;
  // A second pPr in one paragraph replaces the first.
  TdxImportInputPosition& position = importer.Position();
  position.ParagraphMarkCharacterFormatting().CopyFrom(
      *TdxDocumentCache::Of(importer.DocumentModel()).CharacterFormattingCache()->DefaultItem().Info(),
      TdxCharacterFormattingOptions());
  position.SetParagraphMarkCharacterStyleIndex(0);
  position.SetParagraphStyleIndex(0);
  position.ParagraphTabs().Clear();
}

const TdxElementHandlerTable& TdxParagraphPropertiesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddBaseHandlers(t);
    t.Add("pStyle", DestinationHandler<TdxParagraphStyleReferenceDestination>());
    t.Add("sectPr", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader& AReader) {
      auto* parent = static_cast<TdxParagraphPropertiesDestination*>(AImporter.PeekDestination());
      TdxWordProcessingMLBaseImporter& importer = WordImporter(AImporter);
      // Inside a table a section cannot end; its properties still reach the current section.
      if (parent->ParagraphDestination() && !importer.InsideTable())
        parent->ParagraphDestination()->SetInsertSectionHere(true);
      return importer.CreateInnerSectionDestination(AReader);
    });
    t.Add(
        "framePr",
        [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          auto* parent = static_cast<TdxParagraphPropertiesDestination*>(AImporter.PeekDestination());
          if (!parent->ParagraphDestination()) return nullptr;
          return std::make_shared<TdxFramePropertiesDestination>(AImporter,
                                                                 &parent->ParagraphDestination()->Frame());
        });
    t.Add(
        "numPr",
        [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          auto* parent = static_cast<TdxParagraphPropertiesDestination*>(AImporter.PeekDestination());
          return std::make_shared<TdxParagraphNumberingReferenceDestination>(AImporter,
                                                                             parent->ParagraphDestination());
        });
    return t;
  }();
  return table;
}

int32_t TdxParagraphFormattingLeafElementDestination::ToModelUnits(int32_t ATwips) const {
  return GetImporter().DocumentModel()->UnitConverter()->TwipsToModelUnits(ATwips);
}

void TdxParagraphSpacingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  constexpr int32_t notGiven = TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  const int32_t after = importer.GetWpSTIntegerValue(AReader, u"after");
  if (after != notGiven) Formatting().SetSpacingAfter(NonNegative(ToModelUnits(after)));
  const int32_t before = importer.GetWpSTIntegerValue(AReader, u"before");
  if (before != notGiven) Formatting().SetSpacingBefore(NonNegative(ToModelUnits(before)));
  Formatting().SetBeforeAutoSpacing(
      importer.GetWpSTOnOffValue(AReader,
                                 importer.GetWordProcessingMLValue(
                                     TdxWordProcessingMLValue(u"beforeAutospacing", u"before-autospacing")),
                                 false));
  Formatting().SetAfterAutoSpacing(importer.GetWpSTOnOffValue(
      AReader,
      importer.GetWordProcessingMLValue(TdxWordProcessingMLValue(u"afterAutospacing", u"after-autospacing")),
      false));
  const int32_t given = importer.GetWpSTIntegerValue(AReader, u"line");
  if (given == notGiven) return;
  // At most 1584 points, or as many lines (132 times 240), as the paragraph settings allow.
  const int32_t line = TdxDocumentValueLimits::LengthTwips(given);
  using S = TdxRichEditParagraphLineSpacing;
  if (line <= 0) {
    Formatting().SetLineSpacingType(S::Single);
    return;
  }
  const String rule = importer.ReadAttribute(
      AReader, importer.GetWordProcessingMLValue(TdxWordProcessingMLValue(u"lineRule", u"line-rule")));
  if (rule == u"atLeast" || rule == u"at-least") {
    Formatting().SetLineSpacingType(S::AtLeast);
    Formatting().SetLineSpacing(static_cast<float>(ToModelUnits(line)));
  } else if (rule == u"exact") {
    Formatting().SetLineSpacingType(S::Exactly);
    Formatting().SetLineSpacing(static_cast<float>(ToModelUnits(line)));
  } else if (line == 240) {
    Formatting().SetLineSpacingType(S::Single);
  } else if (line == 360) {
    Formatting().SetLineSpacingType(S::Sesquialteral);
  } else if (line == 480) {
    Formatting().SetLineSpacingType(S::Double);
  } else {
    Formatting().SetLineSpacingType(S::Multiple);
    Formatting().SetLineSpacing(static_cast<float>(line) / 240.0f);
  }
}

void TdxParagraphIndentsDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  using F = TdxRichEditParagraphFirstLineIndent;
  if (const std::optional<int32_t> left = IndentTwips(importer, AReader, u"left"))
    Formatting().SetLeftIndent(ToModelUnits(*left));
  if (const std::optional<int32_t> right = IndentTwips(importer, AReader, u"right"))
    Formatting().SetRightIndent(ToModelUnits(*right));
  if (const std::optional<int32_t> firstLine = IndentTwips(
          importer, AReader,
          importer.GetWordProcessingMLValue(TdxWordProcessingMLValue(u"firstLine", u"first-line")))) {
    Formatting().SetFirstLineIndentType(*firstLine >= 1  ? F::Indented
                                        : *firstLine < 0 ? F::Hanging
                                                         : F::None);
    Formatting().SetFirstLineIndent(ToModelUnits(std::abs(*firstLine)));
  }
  if (const std::optional<int32_t> hanging = IndentTwips(importer, AReader, u"hanging")) {
    Formatting().SetFirstLineIndentType(F::Hanging);
    Formatting().SetFirstLineIndent(ToModelUnits(NonNegative(*hanging)));
  }
}

void TdxParagraphAlignmentDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String value = GetImporter().ReadAttribute(AReader, u"val");
  if (value.empty()) return;
  Formatting().SetAlignment(
      ParagraphAlignmentTable().GetKeyByStringDef(value, TdxRichEditParagraphAlignment::Left));
}

void TdxParagraphOutlineLevelDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t level = GetImporter().GetWpSTIntegerValue(AReader, u"val", 9);
  Formatting().SetOutlineLevel(level >= 0 && level <= 8 ? level + 1 : 0);
}

void TdxParagraphBackgroundDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const TdxShadingPattern pattern = ShadingPatternTable().GetKeyByStringDef(
      importer.ReadAttribute(AReader, u"val"), TdxShadingPattern::Clear);
  // "auto" is no colour of its own, as for a cell: read as white, every paragraph of a file whose
  // defaults say "auto" would hide a coloured page behind a white band.
  const TdxAlphaColor fill = importer.GetWpSTColorValue(AReader, u"fill", 0);
  const TdxAlphaColor color = importer.GetWpSTColorValue(AReader, u"color", 0);
  const TdxAlphaColor back = CalculateShadingColor(fill, color, pattern);
  if (back != 0) Formatting().SetBackColor(back);
}

const TdxElementHandlerTable& TdxParagraphBordersDestination::GetElementHandlerTable() const {
  const auto side = [](TdxParagraphBorderSide ASide) -> TdxElementHandler {
    return [ASide](TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                   platform::XmlReader&) -> TdxDestinationPtr {
      auto* parent = static_cast<TdxParagraphBordersDestination*>(AImporter.PeekDestination());
      return std::make_shared<TdxParagraphBorderDestination>(AImporter, parent->ParagraphFormatting(), ASide);
    };
  };
  static const TdxElementHandlerTable table = {
      {"top", side(TdxParagraphBorderSide::Top)},
      {"left", side(TdxParagraphBorderSide::Left)},
      {"bottom", side(TdxParagraphBorderSide::Bottom)},
      {"right", side(TdxParagraphBorderSide::Right)},
  };
  return table;
}

void TdxParagraphBordersDestination::ProcessElementOpen(platform::XmlReader&) {
  const TdxBorderInfo empty;
  FParagraphFormatting->SetTopBorder(empty);
  FParagraphFormatting->SetLeftBorder(empty);
  FParagraphFormatting->SetBottomBorder(empty);
  FParagraphFormatting->SetRightBorder(empty);
}

void TdxParagraphBorderDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxBorderInfo border;
  TdxBorderLineStyle style = TdxBorderLineStyle::None;
  TryGetBorderLineStyle(importer.ReadAttribute(AReader, u"val"), style);
  const TdxAlphaColor color =
      TdxWordProcessingMLBaseImporter::ParseColor(importer.ReadAttribute(AReader, u"color"), 0);
  const bool frame = importer.GetWpSTOnOffValue(AReader, u"frame", false);
  const bool shadow = importer.GetWpSTOnOffValue(AReader, u"shadow", false);
  if (style != TdxBorderLineStyle::None || color != 0 || frame || shadow) {
    border.SetStyle(style);
    border.SetColor(color);
    border.SetFrame(frame);
    border.SetShadow(shadow);
  }
  const TdxDocumentModelUnitConverter& units = *importer.DocumentModel()->UnitConverter();
  // Widths and distances are lengths: a negative one in a file is taken as none.
  const int32_t space = importer.GetWpSTIntegerValue(AReader, u"space");
  if (space != TdxRichEditDestinationAndXmlBasedImporter::NotGiven)
    border.SetOffset(units.PointsToModelUnits(NonNegative(space)));
  const int32_t size = importer.GetWpSTIntegerValue(AReader, u"sz");
  if (size != TdxRichEditDestinationAndXmlBasedImporter::NotGiven)
    border.SetWidth(platform::TruncToInt32(units.PointsToModelUnitsF(
        static_cast<float>(std::clamp(size, 0, MaxLineBorderEighthsOfPoint)) / 8.0f)));
  switch (FSide) {
    case TdxParagraphBorderSide::Top:
      FParagraphFormatting->SetTopBorder(border);
      break;
    case TdxParagraphBorderSide::Left:
      FParagraphFormatting->SetLeftBorder(border);
      break;
    case TdxParagraphBorderSide::Bottom:
      FParagraphFormatting->SetBottomBorder(border);
      break;
    case TdxParagraphBorderSide::Right:
      FParagraphFormatting->SetRightBorder(border);
      break;
  }
}

bool TdxImportParagraphFrame::IsEmpty() const {
  return !Width && !Height && !HorizontalPadding && !VerticalPadding && !X && !Y && !HorizontalRule &&
         !TextWrapType && !VerticalPositionType && !HorizontalPositionType && !HorizontalPositionAlignment &&
         !VerticalPositionAlignment;
}

void TdxImportParagraphFrame::ApplyTo(TdxFrameProperties& AFrame) const {
  if (Width) AFrame.SetWidth(*Width);
  if (Height) AFrame.SetHeight(*Height);
  if (HorizontalRule) AFrame.SetHorizontalRule(*HorizontalRule);
  if (HorizontalPadding) AFrame.SetHorizontalPadding(*HorizontalPadding);
  if (VerticalPadding) AFrame.SetVerticalPadding(*VerticalPadding);
  if (TextWrapType) AFrame.SetTextWrapType(*TextWrapType);
  if (VerticalPositionType) AFrame.SetVerticalPositionType(*VerticalPositionType);
  if (HorizontalPositionType) AFrame.SetHorizontalPositionType(*HorizontalPositionType);
  if (X) AFrame.SetX(*X);
  if (HorizontalPositionAlignment) AFrame.SetHorizontalPositionAlignment(*HorizontalPositionAlignment);
  if (Y) AFrame.SetY(*Y);
  if (VerticalPositionAlignment) AFrame.SetVerticalPositionAlignment(*VerticalPositionAlignment);
}

namespace {

template <typename T>
void ReadFrameWord(const String& AValue, std::initializer_list<std::pair<const char16_t*, T>> AWords,
                   std::optional<T>& ATarget) {
  for (const auto& [word, value] : AWords)
    if (AValue == word) {
      ATarget = value;
      return;
    }
}

}  // namespace

void TdxFramePropertiesDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  TdxImportParagraphFrame& frame = *FFrame;
  frame = TdxImportParagraphFrame();
  const auto number = [&](const char16_t* AName, std::optional<int32_t>& ATarget) {
    const int32_t value = importer.GetWpSTIntegerValue(AReader, AName);
    if (value != TdxRichEditDestinationAndXmlBasedImporter::NotGiven) ATarget = value;
  };
  const auto word = [&](const char16_t* AName) { return importer.ReadAttribute(AReader, AName); };
  using R = TdxParagraphFrameHorizontalRule;
  number(u"w", frame.Width);
  number(u"h", frame.Height);
  if (frame.Height) frame.HorizontalRule = R::AtLeast;
  ReadFrameWord<R>(word(u"hRule"), {{u"auto", R::Auto}, {u"atLeast", R::AtLeast}, {u"exact", R::Exact}},
                   frame.HorizontalRule);
  number(u"vSpace", frame.VerticalPadding);
  number(u"hSpace", frame.HorizontalPadding);
  using W = TdxParagraphFrameTextWrapType;
  ReadFrameWord<W>(word(u"wrap"),
                   {{u"auto", W::Auto},
                    {u"around", W::Around},
                    {u"none", W::None},
                    {u"notBeside", W::NotBeside},
                    {u"through", W::Through},
                    {u"tight", W::Tight}},
                   frame.TextWrapType);
  using V = TdxParagraphFrameVerticalPositionType;
  ReadFrameWord<V>(word(u"vAnchor"), {{u"page", V::Page}, {u"text", V::Paragraph}, {u"margin", V::Margin}},
                   frame.VerticalPositionType);
  using H = TdxParagraphFrameHorizontalPositionType;
  ReadFrameWord<H>(word(u"hAnchor"), {{u"page", H::Page}, {u"text", H::Column}, {u"margin", H::Margin}},
                   frame.HorizontalPositionType);
  number(u"x", frame.X);
  using HA = TdxParagraphFrameHorizontalPositionAlignment;
  ReadFrameWord<HA>(word(u"xAlign"),
                    {{u"left", HA::Left},
                     {u"center", HA::Center},
                     {u"right", HA::Right},
                     {u"inside", HA::Inside},
                     {u"outside", HA::Outside}},
                    frame.HorizontalPositionAlignment);
  number(u"y", frame.Y);
  using VA = TdxParagraphFrameVerticalPositionAlignment;
  ReadFrameWord<VA>(word(u"yAlign"),
                    {{u"top", VA::Top},
                     {u"center", VA::Center},
                     {u"bottom", VA::Bottom},
                     {u"inline", VA::Inline},
                     {u"inside", VA::Inside},
                     {u"outside", VA::Outside}},
                    frame.VerticalPositionAlignment);
}

void TdxParagraphStyleReferenceDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const int32_t index =
      WordImporter(importer).LookupParagraphStyleIndex(importer.ReadAttribute(AReader, u"val"));
  if (index >= 0) importer.Position().SetParagraphStyleIndex(index);
}

const TdxElementHandlerTable& TdxParagraphNumberingReferenceDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"ilvl",
       [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* parent = static_cast<TdxParagraphNumberingReferenceDestination*>(AImporter.PeekDestination());
         return std::make_shared<TListLevelLeaf>(AImporter, parent->ParagraphDestination());
       }},
      {"numId",
       [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* parent = static_cast<TdxParagraphNumberingReferenceDestination*>(AImporter.PeekDestination());
         return std::make_shared<TNumberingIdLeaf>(AImporter, parent->ParagraphDestination());
       }},
  };
  return table;
}

const TdxElementHandlerTable& TdxParagraphMarkRunPropertiesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddBaseHandlers(t);
    t.Add("rStyle", DestinationHandler<TdxParagraphMarkRunStyleReferenceDestination>());
    return t;
  }();
  return table;
}

void TdxParagraphMarkRunStyleReferenceDestination::AssignStyleIndex(int32_t AIndex) {
  GetImporter().Position().SetParagraphMarkCharacterStyleIndex(AIndex);
}

// --- runs ---------------------------------------------------------------------------------------

TdxRunDestination::TdxRunDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxElementDestination(AImporter) {
  Restart();
}

void TdxRunDestination::Restart() { GetImporter().ResetPositionCharacterProperties(); }

const TdxElementHandlerTable& TdxRunDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("r", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return WordImporter(AImporter).CreateRunDestination();
    });
    t.Add(
        "rPr",
        [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          AImporter.ResetPositionCharacterProperties();
          return WordImporter(AImporter).CreateRunPropertiesDestination(
              &AImporter.Position().CharacterFormatting());
        });
    t.Add("t", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return WordImporter(AImporter).CreateTextDestination();
    });
    t.Add("instrText", DestinationHandler<TdxTextDestination>());
    t.Add("noBreakHyphen", DestinationHandler<TdxNoBreakHyphenDestination>());
    t.Add("cr", DestinationHandler<TdxCarriageReturnDestination>());
    t.Add("br", DestinationHandler<TdxRunBreakDestination>());
    t.Add("tab", DestinationHandler<TdxRunTabDestination>());
    t.Add("commentReference", DestinationHandler<TdxEmptyDestination>());
    t.Add("separator", DestinationHandler<TdxSeparatorDestination>());
    t.Add("sym", DestinationHandler<TdxSymbolDestination>());
    t.Add("drawing", DestinationHandler<TdxDrawingDestination>());
    t.Add("pict", DestinationHandler<TdxInlinePictureDestination>());
    t.Add("object", DestinationHandler<TdxInlineObjectDestination>());
    AddNoteRunHandlers(t);
    TdxFieldDestinationBase::AddRunHandlers(t);
    return t;
  }();
  return table;
}

bool TdxRunDestination::IsChoiceNamespaceSupported(const String& AUri) const {
  return platform::SameTextAscii(AUri,
                                 u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape") ||
         platform::SameTextAscii(AUri,
                                 u"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup") ||
         platform::SameTextAscii(AUri, u"pic");
}

String TdxTextDestination::PrepareText(String AText, bool APreserveSpace) {
  if (!APreserveSpace) {
    const auto blank = [](Char c) { return c == u' ' || c == u'\n' || c == u'\r'; };
    size_t from = 0, to = AText.size();
    while (from < to && blank(AText[from])) ++from;
    while (to > from && blank(AText[to - 1])) --to;
    AText.erase(to);
    AText.erase(0, from);
  }
  // Nearly every text holds no control character: then it goes in as it stands.
  if (std::none_of(AText.begin(), AText.end(), [](Char c) { return c < 32; })) return AText;
  if (!APreserveSpace)
    for (Char& c : AText)
      if (c == u'\t' || c == u'\n') c = u' ';
  const String& text = AText;
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c == u'\r' || c == u'\n') {
      // A CR LF or LF CR pair is one break.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c) ++i;
      result += Char(11);
    } else if (c == 30) {
      result += u'-';
    } else if (c != 31) {
      result += c;
    }
  }
  return result;
}

void TdxTextDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // Read as UTF-8: every text element of the part asks.
  std::string space;
  FPreserveSpace =
      AReader.GetAttributeUtf8("space", "http://www.w3.org/XML/1998/namespace", space) && space == "preserve";
}

bool TdxTextDestination::ProcessText(platform::XmlReader& AReader) {
  const bool preserve = FPreserveSpace || AReader.NodeType() == platform::XmlNodeType::SignificantWhitespace;
  InsertImportedText(GetImporter(), PrepareText(AReader.Value(), preserve));
  return true;
}

void TdxRunBreakDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const Char c =
      GetCharByStringDef(BreakCharacterTable(), GetImporter().ReadAttribute(AReader, u"type"), Char(11));
  InsertImportedText(GetImporter(), String(1, c));
}

void TdxRunTabDestination::ProcessElementOpen(platform::XmlReader&) {
  InsertImportedText(GetImporter(), u"\t");
}

void TdxCarriageReturnDestination::ProcessElementOpen(platform::XmlReader&) {
  InsertImportedText(GetImporter(), String(1, Char(11)));
}

void TdxNoBreakHyphenDestination::ProcessElementOpen(platform::XmlReader&) {
  InsertImportedText(GetImporter(), u"-");
}

void TdxSeparatorDestination::ProcessElementOpen(platform::XmlReader&) {
  GetImporter().PieceTable()->InsertSeparatorTextRunCore(GetImporter().Position());
}

void TdxSymbolDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const String font = importer.ReadAttribute(AReader, u"font");
  const String code = platform::Trim(importer.ReadAttribute(AReader, u"char"));
  if (font.empty() || code.empty()) return;
  const int32_t value = importer.GetIntegerValue(code, NumberStylesHexNumber, -1);
  if (value < 0 || value > 0xFFFF) return;
  TdxCharacterFormattingBase& formatting = importer.Position().CharacterFormatting();
  const bool hadFont = formatting.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontName);
  const String previous = formatting.FontName();
  formatting.SetFontName(font);
  InsertImportedText(importer, String(1, static_cast<Char>(value)));
  if (hadFont) {
    formatting.SetFontName(previous);
  } else {
    formatting.SetFontName(previous);
    TdxCharacterFormattingOptions options = formatting.Options();
    options.SetValue(TdxRichEditUsedCharacterFormattingOption::UseFontName, false);
    formatting.CopyFrom(*formatting.Info(), options);
  }
}

// --- bookmarks ----------------------------------------------------------------------------------

void TdxBookmarkElementDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const String id = platform::Trim(importer.ReadAttribute(AReader, u"id"));
  if (id.empty()) return;
  TdxImportBookmarkInfo& info = importer.PieceTableInfo().Bookmarks().GetOrAdd(id);
  const std::optional<String> name = AReader.GetAttribute(u"name", importer.WordProcessingNamespaceConst());
  if (name) info.SetName(platform::Trim(*name));
  AssignBookmarkPosition(info);
}

void TdxBookmarkStartElementDestination::AssignBookmarkPosition(TdxImportBookmarkInfo& AInfo) {
  AInfo.SetStart(GetImporter().Position().LogPosition());
}

void TdxBookmarkEndElementDestination::AssignBookmarkPosition(TdxImportBookmarkInfo& AInfo) {
  AInfo.SetEnd(GetImporter().Position().LogPosition());
}

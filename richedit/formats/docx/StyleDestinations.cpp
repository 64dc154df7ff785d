/*
 * Reads the styles part into the document model in two stages. While the XML is read, each style
 * gathers its settings in a working TFormatting through nested destinations; on closing it finds
 * or creates its model style by name, copies the settings over and adds a record with its ids as
 * text. Once the part is read, ImportOpenXmlStylesPart turns those ids into parents,
 * paragraph-character links and next styles, since an id may name a style further down. Document
 * defaults go to the model's default properties instead. One TPartState, shared by the style
 * destinations, holds the name lookups and the defaults seen.
 */
#include "richedit/formats/docx/StyleDestinations.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/RunPropertiesDestination.h"
#include "richedit/formats/docx/TablePropertyDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"

namespace docx_style_destinations {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;
using TCondition = TdxRichEditConditionalTableStyleFormattingType;

// What one style, or one conditional part of a table style, says. The working cell properties
// belong to no cell, so their changes make no history.
struct TFormatting : public IdxCellPropertiesOwner {
  // Characters and Paragraph start empty, so they hold nothing for a style without rPr or pPr. The
  // table objects are scratch values until the style's close copies them into the model.
  explicit TFormatting(TdxDocumentModel& AModel)
      : Characters(AModel.CreateEmptyCharacterFormatting()),
        Paragraph(AModel.CreateEmptyParagraphFormatting()),
        Table(std::make_unique<TdxTableProperties>(AModel.MainPieceTable())),
        Row(std::make_unique<TdxTableRowProperties>(AModel.MainPieceTable())),
        Cell(std::make_unique<TdxTableCellProperties>(AModel.MainPieceTable(), this)) {}
  // Cell was given this object's address as its owner, so a copy would leave it tied to another
  // object.
  TFormatting(const TFormatting&) = delete;
  TFormatting& operator=(const TFormatting&) = delete;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
  std::unique_ptr<TdxCharacterFormattingBase> Characters;
  std::unique_ptr<TdxParagraphFormattingBase> Paragraph;
  TdxTabFormattingInfo Tabs;
  std::unique_ptr<TdxTableProperties> Table;
  std::unique_ptr<TdxTableRowProperties> Row;
  std::unique_ptr<TdxTableCellProperties> Cell;
  // Set when tblPr, trPr or tcPr opens, even an empty one. Table, row and cell settings are copied
  // only if their flag is set, so a style without the element leaves those of the model style
  // alone.
  bool HasTable = false;
  bool HasRow = false;
  bool HasCell = false;
  // Stays WholeTable when the type of a tblStylePr matches no known value.
  TCondition Condition = TCondition::WholeTable;
};

// Per part: names to model indices, so matching by name stays linear in the part's size.
struct TPartState {
  // Each map leads from a style name to its index in the model collection, for styles present
  // before the part as well as those added while reading it. The file's style ids play no part
  // here.
  std::unordered_map<String, int32_t> Paragraphs, Characters, Tables, TableCells, Numbering;
  // True once a default style of that kind was met: only the first one takes over item 0.
  bool DefaultParagraph = false, DefaultCharacter = false, DefaultTable = false, DefaultTableCell = false;
};

// If two styles of the model share a name, emplace keeps the lower index.
template <typename TCollection>
void SdFillNames(const TCollection& ACollection, std::unordered_map<String, int32_t>& ANames) {
  for (int32_t i = 0; i < ACollection.Count(); ++i) ANames.emplace(ACollection.GetItem(i)->StyleName(), i);
}

class SdLeaf : public TdxLeafElementDestination {
 public:
  // Runs the given function on opening, so that an element with one attribute needs no class of
  // its own. The functions below hold raw pointers to the enclosing style, which has to live until
  // the leaf has opened.
  SdLeaf(TImporter& AImporter, std::function<void(platform::XmlReader&)> AAction)
      : TdxLeafElementDestination(AImporter), FAction(std::move(AAction)) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override { FAction(AReader); }

 private:
  std::function<void(platform::XmlReader&)> FAction;
};

// The base of w:style and w:tblStylePr: both carry pPr, rPr, tblPr and trPr.
class SdStyleBase : public TdxElementDestination {
 public:
  // The formatting belongs to this destination, while the state is only borrowed from
  // ImportOpenXmlStylesPart.
  SdStyleBase(TImporter& AImporter, TPartState* AState)
      : TdxElementDestination(AImporter), FState(AState), FFormatting(*AImporter.DocumentModel()) {}
  TFormatting& Formatting() { return FFormatting; }
  TPartState* State() const { return FState; }
  // -1 means that no numbering was given and -2 that numId 0 switched it off; otherwise this is
  // the file's numId.
  int32_t NumberingId = -1;
  int32_t ListLevelIndex = 0;
  static void AddShared(TdxElementHandlerTable& ATable);

 private:
  TPartState* FState;
  TFormatting FFormatting;
};

// numPr inside a style's pPr.
class SdNumberingReference : public TdxElementDestination {
 public:
  SdNumberingReference(TImporter& AImporter, SdStyleBase* AStyle)
      : TdxElementDestination(AImporter), FStyle(AStyle) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    // The table is static and serves all instances, so a handler cannot capture its destination.
    // It asks the importer for the current one instead, which is the parent of the element being
    // opened. The other tables here work the same way.
    static const TdxElementHandlerTable table = {
        {"ilvl",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           SdStyleBase* style = static_cast<SdNumberingReference*>(AImporter.PeekDestination())->FStyle;
           return std::make_shared<SdLeaf>(AImporter, [style, &AImporter](platform::XmlReader& AReader) {
             // Keeps the level within 0 to 8, the nine levels of a list: a val of 12 becomes 8,
             // and a missing one becomes 0.
             style->ListLevelIndex = std::clamp(AImporter.GetWpSTIntegerValue(AReader, u"val", 0), 0, 8);
           });
         }},
        {"numId",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           SdStyleBase* style = static_cast<SdNumberingReference*>(AImporter.PeekDestination())->FStyle;
           return std::make_shared<SdLeaf>(AImporter, [style, &AImporter](platform::XmlReader& AReader) {
             const int32_t id = AImporter.GetWpSTIntegerValue(AReader, u"val", -1);
             // In this format numId 0 removes numbering that a style would inherit. As -1 already
             // stands for a missing val, 0 is stored as -2, while 5 stays 5.
             style->NumberingId = id == 0 ? -2 : id;
           });
         }},
    };
    return table;
  }

 private:
  SdStyleBase* FStyle;
};

class SdStyleParagraphProperties : public TdxParagraphPropertiesBaseDestination {
 public:
  // The base class gets pointers into the style's own formatting and tabs, so nothing has to be
  // copied when pPr closes.
  SdStyleParagraphProperties(TImporter& AImporter, SdStyleBase* AStyle)
      : TdxParagraphPropertiesBaseDestination(AImporter, AStyle->Formatting().Paragraph.get(),
                                              &AStyle->Formatting().Tabs),
        FStyle(AStyle) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      // Takes the usual paragraph handlers first, then adds numPr, which needs the style in order
      // to store its list id and level.
      AddBaseHandlers(t);
      t.Add("numPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* parent = static_cast<SdStyleParagraphProperties*>(AImporter.PeekDestination());
        return std::make_shared<SdNumberingReference>(AImporter, parent->FStyle);
      });
      return t;
    }();
    return table;
  }

 private:
  SdStyleBase* FStyle;
};

// Adds the handlers that a style and a conditional part have in common. Their casts hold only if
// the table is used by a class derived from SdStyleBase.
void SdStyleBase::AddShared(TdxElementHandlerTable& ATable) {
  ATable.Add("pPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* style = static_cast<SdStyleBase*>(AImporter.PeekDestination());
    // A repeated pPr starts again from the document's defaults.
    style->Formatting().Paragraph->CopyFrom(
        *TdxDocumentCache::Of(AImporter.DocumentModel()).ParagraphFormattingCache()->DefaultItem().Info(),
        TdxParagraphFormattingOptions());
    // Tabs are kept apart from the paragraph formatting, so they need a reset of their own.
    style->Formatting().Tabs.Clear();
    return std::make_shared<SdStyleParagraphProperties>(AImporter, style);
  });
  ATable.Add("rPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* style = static_cast<SdStyleBase*>(AImporter.PeekDestination());
    TdxCharacterFormattingBase& characters = *style->Formatting().Characters;
    // As with pPr, a second rPr drops what the first one set and starts from the cached default
    // item with fresh options.
    characters.CopyFrom(
        *TdxDocumentCache::Of(AImporter.DocumentModel()).CharacterFormattingCache()->DefaultItem().Info(),
        TdxCharacterFormattingOptions());
    return std::make_shared<TdxRunPropertiesBaseDestination>(AImporter, &characters);
  });
  ATable.Add("tblPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* style = static_cast<SdStyleBase*>(AImporter.PeekDestination());
    // Starts from the document's default table settings, which tblPr then overrides. The flag is
    // raised here and not when a value is read, so an empty tblPr still counts as given. Rows and
    // cells follow the same pattern.
    style->Formatting().Table->CopyFrom(*AImporter.DocumentModel()->DefaultTableProperties());
    style->Formatting().HasTable = true;
    return std::make_shared<TdxTablePropertiesDestinationCore>(AImporter, style->Formatting().Table.get());
  });
  ATable.Add("trPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* style = static_cast<SdStyleBase*>(AImporter.PeekDestination());
    style->Formatting().Row->CopyFrom(*AImporter.DocumentModel()->DefaultTableRowProperties());
    style->Formatting().HasRow = true;
    return std::make_shared<TdxTableRowPropertiesDestination>(AImporter, style->Formatting().Row.get());
  });
  ATable.Add("tcPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    auto* style = static_cast<SdStyleBase*>(AImporter.PeekDestination());
    style->Formatting().Cell->CopyFrom(*AImporter.DocumentModel()->DefaultTableCellProperties());
    style->Formatting().HasCell = true;
    return std::make_shared<TdxTableCellPropertiesDestinationCore>(AImporter, style->Formatting().Cell.get());
  });
}

class SdStyle;

class SdConditional : public SdStyleBase {
 public:
  // Shares the owner's part state but has formatting of its own.
  SdConditional(TImporter& AImporter, SdStyle* AOwner);
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      // Only the shared elements are known here, so a conditional part cannot hold another
      // tblStylePr.
      AddShared(t);
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  SdStyle* FOwner;
};

// Gathers a whole style before its model style is touched. The name that selects the model style
// comes in a child element, so nothing can be applied on opening, and ProcessElementClose does all
// of it.
class SdStyle : public SdStyleBase {
 public:
  using SdStyleBase::SdStyleBase;
  String StyleId, Type, ParentId, LinkedStyleId, NextStyleId, StyleName;
  bool SemiHidden = false, Hidden = false, IsDefault = false, QFormat = false;
  // Shared ownership keeps the parts alive after their own elements have closed, until the style
  // itself is applied.
  std::vector<std::shared_ptr<SdConditional>> Conditions;

  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      AddShared(t);
      // Makes a handler that stores the val attribute in the given string member. The member
      // pointer lets one function serve basedOn, name, link and next.
      const auto text = [](String SdStyle::*AField) {
        return [AField](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          auto* style = static_cast<SdStyle*>(AImporter.PeekDestination());
          return std::make_shared<SdLeaf>(AImporter,
                                          [style, AField, &AImporter](platform::XmlReader& AReader) {
                                            style->*AField = AImporter.ReadAttribute(AReader, u"val");
                                          });
        };
      };
      // The same for on/off elements. The fallback is true because an element without val, such as
      // a bare qFormat, means on.
      const auto flag = [](bool SdStyle::*AField) {
        return [AField](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          auto* style = static_cast<SdStyle*>(AImporter.PeekDestination());
          return std::make_shared<SdLeaf>(
              AImporter, [style, AField, &AImporter](platform::XmlReader& AReader) {
                style->*AField = AImporter.GetWpSTOnOffValue(AReader, u"val", true);
              });
        };
      };
      t.Add("basedOn", text(&SdStyle::ParentId));
      t.Add("name", text(&SdStyle::StyleName));
      t.Add("link", text(&SdStyle::LinkedStyleId));
      t.Add("next", text(&SdStyle::NextStyleId));
      t.Add("hidden", flag(&SdStyle::Hidden));
      t.Add("semiHidden", flag(&SdStyle::SemiHidden));
      t.Add("qFormat", flag(&SdStyle::QFormat));
      t.Add("tblStylePr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<SdConditional>(AImporter, static_cast<SdStyle*>(AImporter.PeekDestination()));
      });
      return t;
    }();
    return table;
  }

  void ProcessElementOpen(platform::XmlReader& AReader) override {
    TImporter& importer = GetImporter();
    StyleId = importer.ReadAttribute(AReader, u"styleId");
    Type = importer.ReadAttribute(AReader, u"type");
    // Here the fallback is false: a style without the attribute is not a default style.
    IsDefault = importer.GetWpSTOnOffValue(AReader, u"default", false);
  }
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  void Flags(TdxStyleBase& AStyle) const {
    AStyle.SetSemihidden(SemiHidden);
    AStyle.SetHidden(Hidden);
    AStyle.SetPrimary(QFormat);
  }
  // The options go along with the values, since they tell which of the values the style really
  // gave.
  void CopyCharacters(TdxCharacterProperties& ATarget, const TFormatting& AFrom) const {
    ATarget.CopyFrom(TdxMergedCharacterProperties(*AFrom.Characters->Info(), AFrom.Characters->Options()));
  }
  void CopyParagraph(TdxParagraphProperties& ATarget, const TFormatting& AFrom) const {
    ATarget.CopyFrom(TdxMergedParagraphProperties(*AFrom.Paragraph->Info(), AFrom.Paragraph->Options()));
  }
  // Keeps references as ids, because the style they name may not have been read yet. Two elements
  // that resolve to one model style leave two records with the same AIndex.
  void AddRecord(TdxOpenXmlStyleInfoCollection& AInfos, int32_t AIndex) const {
    TdxOpenXmlStyleInfo& info = AInfos.Add();
    info.StyleId = StyleId;
    info.ParentStyleId = ParentId;
    info.StyleIndex = AIndex;
    info.LinkedStyleId = LinkedStyleId;
    info.NextStyleId = NextStyleId;
    info.NumberingId = NumberingId;
    info.ListLevelIndex = ListLevelIndex;
  }
  // The default style when this is the first one marked default, else the style of that name,
  // else a new one.
  template <typename TStyle, typename TCollection>
  int32_t Resolve(TCollection& ACollection, std::unordered_map<String, int32_t>& ANames, bool& ADefaultSeen) {
    // Item 0 must exist. Say it is called Normal and the file's first default style is called
    // Standard: the entry for Normal is erased, item 0 is renamed Standard and 0 is returned. A
    // later style named Normal then finds no entry and is added as a new one. A second style
    // marked default is matched by name like the rest.
    if (IsDefault && !ADefaultSeen) {
      ADefaultSeen = true;
      ANames.erase(ACollection.GetItem(0)->StyleName());
      ACollection.GetItem(0)->SetStyleNameCore(StyleName);
      ANames.emplace(StyleName, 0);
      return 0;
    }
    // A known name reuses the model style, whose settings are then written over.
    if (auto found = ANames.find(StyleName); found != ANames.end()) return found->second;
    const int32_t index =
        ACollection.Add(std::make_unique<TStyle>(GetImporter().DocumentModel(), StyleName, nullptr));
    // Entered at once, so that a later element with the same name finds this style.
    ANames.emplace(StyleName, index);
    return index;
  }
};

SdConditional::SdConditional(TImporter& AImporter, SdStyle* AOwner)
    : SdStyleBase(AImporter, AOwner->State()), FOwner(AOwner) {}

void SdConditional::ProcessElementOpen(platform::XmlReader& AReader) {
  const String type = GetImporter().ReadAttribute(AReader, u"type");
  const auto& values = ConditionalTableStyleTypeTable();
  // Compares the type with the file's word for each condition in the table.
  for (const TCondition key : values.Keys())
    if (GetImporter().GetWordProcessingMLValue(values.Items(key)) == type) Formatting().Condition = key;
}

void SdConditional::ProcessElementClose(platform::XmlReader&) {
  // The part cannot be applied yet, because the model style is not resolved until the owner
  // closes. Adding parts as they close keeps them in file order.
  FOwner->Conditions.push_back(std::static_pointer_cast<SdConditional>(shared_from_this()));
}

void SdStyle::ProcessElementClose(platform::XmlReader&) {
  // Without an id the style leaves neither a model style nor a record.
  if (StyleId.empty()) return;
  TdxDocumentModel& model = *GetImporter().DocumentModel();
  TdxWordProcessingMLBaseImporter& importer = WordImporter(GetImporter());
  TPartState& state = *State();
  const TFormatting& own = Formatting();
  // A missing type means paragraph. A type that matches none of the branches below is ignored.
  const String type = Type.empty() ? String(u"paragraph") : Type;
  if (type == u"paragraph") {
    TdxParagraphStyleCollection& styles = *model.ParagraphStyles();
    // Each kind has its own map and default flag, so a paragraph style and a character style may
    // share a name, and each kind may have a default.
    const int32_t index = Resolve<TdxParagraphStyle>(styles, state.Paragraphs, state.DefaultParagraph);
    TdxParagraphStyle& style = *styles.GetItem(index);
    Flags(style);
    // Character and paragraph settings are copied whether or not rPr or pPr was present, unlike
    // the flagged table, row and cell settings. A reused style therefore gets the working
    // formatting even when that is empty.
    CopyCharacters(*style.CharacterProperties(), own);
    CopyParagraph(*style.ParagraphProperties(), own);
    style.Tabs()->SetTabs(own.Tabs);
    // Only switched-off numbering is applied at this point. A real list id stays in the record
    // together with its level.
    if (NumberingId == -2) style.SetNumberingListIndex(TdxParagraph::NumberingListIndexNoNumberingList);
    AddRecord(importer.ParagraphStyleInfos(), index);
  } else if (type == u"character") {
    TdxCharacterStyleCollection& styles = *model.CharacterStyles();
    const int32_t index = Resolve<TdxCharacterStyle>(styles, state.Characters, state.DefaultCharacter);
    TdxCharacterStyle& style = *styles.GetItem(index);
    Flags(style);
    CopyCharacters(*style.CharacterProperties(), own);
    AddRecord(importer.CharacterStyleInfos(), index);
  } else if (type == u"table") {
    TdxTableStyleCollection& styles = *model.TableStyles();
    const int32_t index = Resolve<TdxTableStyle>(styles, state.Tables, state.DefaultTable);
    TdxTableStyle& style = *styles.GetItem(index);
    Flags(style);
    // The built-in plain table style keeps its own table settings unless the file gives it cell
    // margins.
    const TdxTableProperties& table = *own.Table;
    // One margin is enough: a Normal Table that gives only a left margin has all its table
    // settings copied, not just that margin.
    const bool margins =
        table.UseLeftMargin() || table.UseRightMargin() || table.UseTopMargin() || table.UseBottomMargin();
    if (own.HasTable && (StyleName != u"Normal Table" || margins)) style.TableProperties()->CopyFrom(table);
    // The exception covers table settings alone; row and cell settings are copied whenever they
    // were given.
    if (own.HasRow) style.TableRowProperties()->CopyFrom(*own.Row);
    if (own.HasCell) style.TableCellProperties()->CopyFrom(*own.Cell);
    CopyCharacters(*style.CharacterProperties(), own);
    CopyParagraph(*style.ParagraphProperties(), own);
    style.Tabs()->SetTabs(own.Tabs);
    // Parts are applied in file order, so of two parts for the same condition the later one is
    // copied over the earlier.
    for (const std::shared_ptr<SdConditional>& condition : Conditions) {
      const TFormatting& part = condition->Formatting();
      TdxTableConditionalStyle& target = *style.ConditionalStyleProperties()->GetStyleSafe(part.Condition);
      if (part.HasTable) target.TableProperties()->CopyFrom(*part.Table);
      if (part.HasRow) target.TableRowProperties()->CopyFrom(*part.Row);
      if (part.HasCell) target.TableCellProperties()->CopyFrom(*part.Cell);
      CopyCharacters(*target.CharacterProperties(), part);
      CopyParagraph(*target.ParagraphProperties(), part);
      target.Tabs()->SetTabs(part.Tabs);
    }
    AddRecord(importer.TableStyleInfos(), index);
  } else if (type == u"tableCell") {
    TdxTableCellStyleCollection& styles = *model.TableCellStyles();
    const int32_t index = Resolve<TdxTableCellStyle>(styles, state.TableCells, state.DefaultTableCell);
    TdxTableCellStyle& style = *styles.GetItem(index);
    Flags(style);
    // Of the three flagged kinds, a cell style takes only the cell settings.
    if (own.HasCell) style.TableCellProperties()->CopyFrom(*own.Cell);
    CopyCharacters(*style.CharacterProperties(), own);
    CopyParagraph(*style.ParagraphProperties(), own);
    style.Tabs()->SetTabs(own.Tabs);
    AddRecord(importer.TableCellStyleInfos(), index);
  } else if (type == u"numbering") {
    // A numbering style brings only its name into the model; its list id and level go into the
    // record. Resolve is not used, so being marked default changes nothing here.
    TdxNumberingListStyleCollection& styles = *model.NumberingListStyles();
    int32_t index;
    if (auto found = state.Numbering.find(StyleName); found != state.Numbering.end()) {
      index = found->second;
    } else {
      // Read before the add, when the count equals the index that the new style will get.
      index = styles.Count();
      styles.AddNewStyle(new TdxNumberingListStyle(&model, StyleName));
      state.Numbering.emplace(StyleName, index);
    }
    AddRecord(importer.NumberingStyleInfos(), index);
  }
}

// --- document defaults ----------------------------------------------------------------------

class SdDefaultRunProperties : public TdxRunPropertiesBaseDestination {
 public:
  // Unlike the rPr of a style, this one writes directly into the model's default character
  // properties, without a working copy.
  SdDefaultRunProperties(TImporter& AImporter, TdxCharacterProperties* AProperties)
      : TdxRunPropertiesBaseDestination(AImporter, AProperties), FProperties(AProperties) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    // Only the names added here are read, and a listed name that the base table lacks is passed
    // over.
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("rFonts", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* parent = static_cast<SdDefaultRunProperties*>(AImporter.PeekDestination());
        return std::make_shared<TdxDefaultFontNameDestination>(AImporter, parent->CharacterProperties());
      });
      // Every other run property as in a run.
      for (const char* name : {"b", "i", "caps", "vanish", "u", "strike", "dstrike", "color", "highlight",
                               "shd", "sz", "vertAlign", "lang", "noProof"})
        if (const TdxElementHandler* handler = BaseHandlerTable().Find(name)) t.Add(name, *handler);
      return t;
    }();
    return table;
  }
  // The children of rPr are read between these two calls, so their changes form one update. The
  // calls must stay paired.
  void ProcessElementOpen(platform::XmlReader&) override { FProperties->BeginUpdate(); }
  void ProcessElementClose(platform::XmlReader&) override { FProperties->EndUpdate(); }

 private:
  TdxCharacterProperties* FProperties;
};

// The default pPr is read into a working copy: its tab stops are dropped and numPr is not read.
class SdDefaultParagraphProperties : public TdxParagraphPropertiesBaseDestination {
 public:
  // The base class is initialised first, so it takes the raw pointer before the move empties
  // AFormatting. Moving a unique_ptr leaves the object where it is, so that pointer stays valid.
  // For FTabs, which is not yet constructed, only the address is passed.
  SdDefaultParagraphProperties(TImporter& AImporter, std::unique_ptr<TdxParagraphFormattingBase> AFormatting)
      : TdxParagraphPropertiesBaseDestination(AImporter, AFormatting.get(), &FTabs),
        FFormatting(std::move(AFormatting)) {}
  void ProcessElementClose(platform::XmlReader& AReader) override {
    // The base class closes first, so that anything it still writes to the working copy is
    // included in what goes to the model.
    TdxParagraphPropertiesBaseDestination::ProcessElementClose(AReader);
    GetImporter().DocumentModel()->DefaultParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(*FFormatting->Info(), FFormatting->Options()));
  }

 private:
  TdxTabFormattingInfo FTabs;
  std::unique_ptr<TdxParagraphFormattingBase> FFormatting;
};

class SdDefaultsBlock : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"rPr",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<SdDefaultRunProperties>(
               AImporter, AImporter.DocumentModel()->DefaultCharacterProperties());
         }},
        {"pPr",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           // The copy begins with the current defaults, which SdParagraphDefaults has just reset,
           // so settings that pPr does not mention keep those values.
           TdxDocumentModel& model = *AImporter.DocumentModel();
           std::unique_ptr<TdxParagraphFormattingBase> working = model.CreateEmptyParagraphFormatting();
           const TdxParagraphFormattingBase& current = model.DefaultParagraphProperties()->Info();
           working->CopyFrom(*current.Info(), current.Options());
           return std::make_shared<SdDefaultParagraphProperties>(AImporter, std::move(working));
         }},
    };
    return table;
  }
};

class SdRunDefaults : public SdDefaultsBlock {
 public:
  using SdDefaultsBlock::SdDefaultsBlock;
  // Runs before the child rPr is read, so these values last only where rPr gives no font or size
  // of its own. The size is held doubled: 20 is 10 points.
  void ProcessElementOpen(platform::XmlReader&) override {
    TdxCharacterProperties& properties = *DocumentModel().DefaultCharacterProperties();
    properties.BeginUpdate();
    properties.SetFontName(u"Times New Roman");
    properties.SetDoubleFontSize(20);
    properties.EndUpdate();
  }
};

class SdParagraphDefaults : public SdDefaultsBlock {
 public:
  using SdDefaultsBlock::SdDefaultsBlock;
  // Has to happen on opening, before the pPr handler takes its copy of the defaults.
  void ProcessElementOpen(platform::XmlReader&) override { ResetOpenXmlParagraphDefaults(DocumentModel()); }
};

class SdDocumentDefaults : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {{"rPrDefault", DestinationHandler<SdRunDefaults>()},
                                                 {"pPrDefault", DestinationHandler<SdParagraphDefaults>()}};
    return table;
  }
};

class SdStyles : public TdxElementDestination {
 public:
  // The same state goes to each style of the part, which is how names and default marks carry over
  // from one style to the next.
  SdStyles(TImporter& AImporter, TPartState* AState) : TdxElementDestination(AImporter), FState(AState) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"docDefaults", DestinationHandler<SdDocumentDefaults>()},
        {"style",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<SdStyle>(AImporter,
                                            static_cast<SdStyles*>(AImporter.PeekDestination())->FState);
         }},
    };
    return table;
  }

 private:
  TPartState* FState;
};

// --- links after the part -------------------------------------------------------------------

// Parents by record, in record order. The links form at most one parent per style, so a walk
// with three colours finds every loop in linear time; the link that closed a loop, the latest
// record of it, is not made. Ancestry deeper than MaxStyleAncestry is cut the same way.
template <typename TCollection>
void SdLinkParents(TCollection& ACollection, const TdxOpenXmlStyleInfoCollection& AInfos,
                   const std::vector<const TdxOpenXmlStyleInfo*>& ARecords) {
  // Works on index arrays and changes the model only in the last loop. For each style, parent
  // holds the wanted parent, order the record that set it, and original the parent it had in the
  // model; -1 stands for none in all three.
  const int32_t count = ACollection.Count();
  std::vector<int32_t> parent(static_cast<size_t>(count), -1), order(static_cast<size_t>(count), -1);
  std::vector<int32_t> original(static_cast<size_t>(count), -1);
  std::unordered_map<const TdxStyleBase*, int32_t> indexOf;
  for (int32_t i = 0; i < count; ++i) indexOf.emplace(ACollection.GetItem(i), i);
  for (int32_t i = 0; i < count; ++i) {
    // A parent that is not in this collection has no index and is treated as none.
    const TdxStyleBase* current = ACollection.GetItem(i)->Parent();
    if (auto found = indexOf.find(current); current != nullptr && found != indexOf.end())
      original[static_cast<size_t>(i)] = found->second;
  }
  // Styles that the records do not mention, or give no usable parent, keep the one they have.
  parent = original;
  for (size_t k = 0; k < ARecords.size(); ++k) {
    const TdxOpenXmlStyleInfo& record = *ARecords[k];
    if (record.ParentStyleId.empty()) continue;
    const TdxOpenXmlStyleInfo* target = AInfos.LookupStyleById(record.ParentStyleId);
    // Skips an unknown id and a style based on itself, which includes two ids that resolved to the
    // same model style.
    if (target == nullptr || target->StyleIndex == record.StyleIndex) continue;
    if (record.StyleIndex < 0 || record.StyleIndex >= count || target->StyleIndex < 0 ||
        target->StyleIndex >= count)
      continue;
    // When several records share one model style, the last with a usable parent wins, and its
    // position becomes the order.
    parent[static_cast<size_t>(record.StyleIndex)] = target->StyleIndex;
    order[static_cast<size_t>(record.StyleIndex)] = static_cast<int32_t>(k);
  }
  // Loops: walk each chain once; a chain that meets itself drops its latest link.
  for (bool changed = true; changed;) {
    // Dropping a link can bring back the model's earlier parent and so close another loop, hence
    // the repeated passes. They come to an end because each drop turns a file link into an
    // original one, or an original one into none.
    changed = false;
    // 0 is unseen, 1 is on the chain being walked, and 2 is finished. Reaching a 1 means that the
    // chain has met itself; reaching a 2 means that it runs into a chain already checked.
    std::vector<uint8_t> colour(static_cast<size_t>(count), 0);
    std::vector<int32_t> path;
    for (int32_t start = 0; start < count; ++start) {
      if (colour[static_cast<size_t>(start)] != 0) continue;
      path.clear();
      int32_t node = start;
      while (node >= 0 && colour[static_cast<size_t>(node)] == 0) {
        colour[static_cast<size_t>(node)] = 1;
        path.push_back(node);
        node = parent[static_cast<size_t>(node)];
      }
      if (node >= 0 && colour[static_cast<size_t>(node)] == 1) {
        // Goes once around the loop to find the link with the highest order. Take styles 0, 1 and
        // 2 with parents 1, 2 and 0, set by records 0, 1 and 2. The walk from 0 returns to 0, and
        // style 2 has the latest link. If style 2 had no parent in the model, it becomes the root,
        // with 1 under it and 0 under 1.
        int32_t latest = node;
        for (int32_t walk = parent[static_cast<size_t>(node)]; walk != node;
             walk = parent[static_cast<size_t>(walk)])
          if (order[static_cast<size_t>(walk)] > order[static_cast<size_t>(latest)]) latest = walk;
        // A link from the file gives way to the model's own parent, while a link that was already
        // the model's own is cut. Clearing order marks the restored link as original for the next
        // pass.
        parent[static_cast<size_t>(latest)] =
            order[static_cast<size_t>(latest)] >= 0 ? original[static_cast<size_t>(latest)] : -1;
        order[static_cast<size_t>(latest)] = -1;
        changed = true;
      }
      for (const int32_t done : path) colour[static_cast<size_t>(done)] = 2;
    }
  }
  // Depth: parents first, memoised, without recursion.
  std::vector<int32_t> depth(static_cast<size_t>(count), -1);
  std::vector<int32_t> stack;
  // Depends on the loops being gone: the climb stops only at a root or at a style whose depth is
  // known, so it would circle a loop forever.
  for (int32_t start = 0; start < count; ++start) {
    for (int32_t node = start; node >= 0 && depth[static_cast<size_t>(node)] < 0;
         node = parent[static_cast<size_t>(node)])
      stack.push_back(node);
    // The topmost ancestor was pushed last and comes off first, so the depth of a parent is known
    // before its child needs it.
    while (!stack.empty()) {
      const int32_t node = stack.back();
      stack.pop_back();
      const int32_t up = parent[static_cast<size_t>(node)];
      int32_t value = up < 0 ? 0 : depth[static_cast<size_t>(up)] + 1;
      // A style that would lie too deep becomes a root, and those below it count from 0 again. If
      // the limit were 3, the fifth style of a straight chain, at depth 4, would be cut from the
      // fourth.
      if (value > MaxStyleAncestry) {
        parent[static_cast<size_t>(node)] = -1;
        value = 0;
      }
      depth[static_cast<size_t>(node)] = value;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t want = parent[static_cast<size_t>(i)];
    TdxStyleBase* style = ACollection.GetItem(i);
    TdxStyleBase* wanted = want < 0 ? nullptr : ACollection.GetItem(want);
    // All parents are settled by now, and a style whose parent is already right is not touched.
    if (style->Parent() != wanted) style->SetParentStyleCore(wanted);
  }
}

// The pointers stay valid even if the collection grows, because it holds each info in its own heap
// object.
std::vector<const TdxOpenXmlStyleInfo*> SdRecords(const TdxOpenXmlStyleInfoCollection& AInfos) {
  std::vector<const TdxOpenXmlStyleInfo*> result;
  for (int32_t i = 0; i < AInfos.Count(); ++i) result.push_back(&AInfos.Items(i));
  return result;
}

}  // namespace docx_style_destinations

// Sets single line spacing with no space before or after; the other paragraph defaults are left as
// they were.
void ResetOpenXmlParagraphDefaults(TdxDocumentModel& AModel) {
  TdxParagraphProperties& properties = *AModel.DefaultParagraphProperties();
  properties.BeginUpdate();
  properties.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  properties.SetSpacingBefore(0);
  properties.SetSpacingAfter(0);
  properties.EndUpdate();
}

bool ImportOpenXmlStylesPart(TdxWordProcessingMLBaseImporter& AImporter, platform::Stream& AStream) {
  using namespace docx_style_destinations;
  TdxDocumentModel& model = *AImporter.DocumentModel();
  // Lives in this call and is passed on by pointer, so no destination may use it after ImportPart
  // has returned.
  TPartState state;
  // Must come before the reading, so that a style in the file takes over the model style of the
  // same name instead of adding a twin.
  SdFillNames(*model.ParagraphStyles(), state.Paragraphs);
  SdFillNames(*model.CharacterStyles(), state.Characters);
  SdFillNames(*model.TableStyles(), state.Tables);
  SdFillNames(*model.TableCellStyles(), state.TableCells);
  SdFillNames(*model.NumberingListStyles(), state.Numbering);
  // On failure the function returns before any parent, link or next style is set.
  if (!AImporter.ImportPart(AStream, u"styles", std::make_shared<SdStyles>(AImporter, &state))) return false;
  // Parents wait until the part is read, when all its ids are known. Each kind searches only its
  // own records, so a basedOn that names a style of another kind counts as unknown.
  SdLinkParents(*model.CharacterStyles(), AImporter.CharacterStyleInfos(),
                SdRecords(AImporter.CharacterStyleInfos()));
  SdLinkParents(*model.ParagraphStyles(), AImporter.ParagraphStyleInfos(),
                SdRecords(AImporter.ParagraphStyleInfos()));
  SdLinkParents(*model.TableStyles(), AImporter.TableStyleInfos(), SdRecords(AImporter.TableStyleInfos()));
  SdLinkParents(*model.TableCellStyles(), AImporter.TableCellStyleInfos(),
                SdRecords(AImporter.TableCellStyleInfos()));
  const TdxOpenXmlStyleInfoCollection& paragraphs = AImporter.ParagraphStyleInfos();
  const TdxOpenXmlStyleInfoCollection& characters = AImporter.CharacterStyleInfos();
  TdxStyleLinkManager& links = *model.StyleLinkManager();
  for (int32_t i = 0; i < characters.Count(); ++i) {
    const TdxOpenXmlStyleInfo& record = characters.Items(i);
    // A style without a link has an empty id, for which the lookup returns null. Pairs are made
    // from the character records, whose link has to name a paragraph style.
    const TdxOpenXmlStyleInfo* linked = paragraphs.LookupStyleById(record.LinkedStyleId);
    if (linked == nullptr) continue;
    TdxParagraphStyle* paragraph = model.ParagraphStyles()->GetItem(linked->StyleIndex);
    TdxCharacterStyle* character = model.CharacterStyles()->GetItem(record.StyleIndex);
    // A style belongs to at most one pair made here: the first character style to name a paragraph
    // style gets it, and a later one is skipped. A pair that the model already had is kept too.
    if (links.GetLinkedCharacterStyle(paragraph) == nullptr &&
        links.GetLinkedParagraphStyle(character) == nullptr)
      links.CreateLinkCore(paragraph, character);
  }
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxOpenXmlStyleInfo& record = paragraphs.Items(i);
    // A style without a next style, or with an id that is not a paragraph style's, keeps what it
    // had.
    const TdxOpenXmlStyleInfo* next = paragraphs.LookupStyleById(record.NextStyleId);
    if (next != nullptr)
      model.ParagraphStyles()
          ->GetItem(record.StyleIndex)
          ->SetNextParagraphStyleCore(model.ParagraphStyles()->GetItem(next->StyleIndex));
  }
  return true;
}

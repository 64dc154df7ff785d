/*
 * Reads the numbering part into the model's abstract lists and numbering lists, then ties
 * paragraph and numbering styles to them. While the part is parsed, the destinations share one
 * part state: a definition enters the model as soon as its element closes, but instances are held
 * back. After parsing, definitions without an id get one and the held instances become lists, so
 * an instance may stand before the definition it names. The importer's ListInfos then maps each
 * numId to a list index, or to -1 when its definition is unknown. The step for styles reads that
 * map, so it has to run after the part is imported.
 */
#include "richedit/formats/docx/NumberingDestinations.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/RunPropertiesDestination.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/OfficeImage.h"

namespace docx_numbering_destinations {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;

// One level override of an instance. HasStart tells a start of 0 from no start at all, and Level
// stays null when the override changes nothing but the start.
struct TOverride {
  int32_t LevelIndex = TImporter::NotGiven;
  bool HasStart = false;
  int32_t NewStart = 0;
  std::unique_ptr<TdxOverrideListLevel> Level;
};

// An instance as read, kept until the whole part is parsed. HasAbstractId tells a missing
// reference from an empty one.
struct TInstance {
  int32_t Id = TImporter::NotGiven;
  String AbstractId;
  bool HasAbstractId = false;
  std::vector<std::unique_ptr<TOverride>> Overrides;
};

// What the destinations of one part share. AbstractHasId[k] belongs to the model's abstract list
// FirstAbstract + k, so adding a list and adding its entry must go together.
struct TPartState {
  std::unordered_map<String, int32_t> AbstractById;                   // first definition of an id wins
  std::map<int32_t, std::shared_ptr<TdxOfficeImage>> PictureBullets;  // by numPicBulletId
  std::vector<std::unique_ptr<TInstance>> Instances;
  std::vector<bool> AbstractHasId;  // per abstract list added by this part: nsid given
  int32_t FirstAbstract = 0;
};

template <typename T>
T NdLookup(const TImporter& AImporter, const TdxMLDictionary<T>& ATable, const String& AText, T ADefault) {
  // Keys come in ordinal order, so of two members that share a word the lower one is returned.
  // Each row is compared in the form the importer picks for it.
  for (const T key : ATable.Keys())
    if (AImporter.GetWordProcessingMLValue(ATable.Items(key)) == AText) return key;
  return ADefault;
}

// Hexadecimal text to a number; false for text that is none.
bool NdParseHex(const String& AText, uint32_t& AValue) {
  // Eight digits fill 32 bits exactly; a ninth would overflow the value, so longer text is
  // refused.
  if (AText.empty() || AText.size() > 8) return false;
  uint32_t value = 0;
  for (const char16_t c : AText) {
    uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return false;
    // For "1F" the value goes from 1 to 1 * 16 + 15 = 31.
    value = value * 16 + digit;
  }
  // Written on success alone, so a failed parse leaves the caller's value as it was.
  AValue = value;
  return true;
}

// Missing or empty text counts as 0. Malformed text also gives 0 when the importer ignores parse
// errors, and is refused otherwise.
int32_t NdHexAttribute(TImporter& AImporter, platform::XmlReader& AReader, const String& AName) {
  const String text = AImporter.ReadAttribute(AReader, AName);
  if (text.empty()) return 0;
  uint32_t value = 0;
  if (!NdParseHex(text, value)) {
    if (!AImporter.GetIgnoreParseErrors()) AImporter.ThrowInvalidFile();
    return 0;
  }
  // The bits are kept and the sign may change: "FFFFFFFF" becomes -1.
  return static_cast<int32_t>(value);
}

// A leaf element whose whole work is one stored action, run when the element opens. The actions
// hold plain pointers to the enclosing destination, which must therefore outlive the leaf.
class NdLeaf : public TdxLeafElementDestination {
 public:
  NdLeaf(TImporter& AImporter, std::function<void(platform::XmlReader&)> AAction)
      : TdxLeafElementDestination(AImporter), FAction(std::move(AAction)) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override { FAction(AReader); }

 private:
  std::function<void(platform::XmlReader&)> FAction;
};

// The pPr of a level: read into a working copy, then into the level.
class NdLevelParagraphProperties : public TdxParagraphPropertiesBaseDestination {
 public:
  // The base is initialised first, so it takes the raw formatting pointer before ownership moves
  // into FFormatting. FTabs is not yet constructed at that point, so the base constructor may keep
  // its address but must not use it.
  NdLevelParagraphProperties(TImporter& AImporter, TdxListLevel* ALevel,
                             std::unique_ptr<TdxParagraphFormattingBase> AFormatting)
      : TdxParagraphPropertiesBaseDestination(AImporter, AFormatting.get(), &FTabs),
        FLevel(ALevel),
        FFormatting(std::move(AFormatting)) {}
  void ProcessElementClose(platform::XmlReader& AReader) override {
    // The base finishes the working copy first. The options are copied along with the values, so
    // the level also learns which properties were given.
    TdxParagraphPropertiesBaseDestination::ProcessElementClose(AReader);
    FLevel->ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(*FFormatting->Info(), FFormatting->Options()));
  }

 private:
  TdxListLevel* FLevel;
  TdxTabFormattingInfo FTabs;
  std::unique_ptr<TdxParagraphFormattingBase> FFormatting;
};

// A level of a definition or of an override.
class NdLevel : public TdxElementDestination {
 public:
  // The level is not owned here. Derived classes pass nullptr and set FLevel once they have a
  // level, which must happen before any child element is read. AWithStyle is true for definitions
  // and false for overrides.
  NdLevel(TImporter& AImporter, TdxListLevel* ALevel, int32_t ALevelIndex, bool AWithStyle)
      : TdxElementDestination(AImporter), FLevel(ALevel), FLevelIndex(ALevelIndex), FWithStyle(AWithStyle) {}
  TdxListLevel* Level() const { return FLevel; }
  int32_t LevelIndex() const { return FLevelIndex; }
  bool WithStyle() const { return FWithStyle; }
  TPartState* State() const { return FState; }
  // The state is handed over after construction and may be null; the picture bullet handler tests
  // for that.
  void SetState(TPartState* AState) { FState = AState; }

  const TdxElementHandlerTable& GetElementHandlerTable() const override;

 protected:
  TdxListLevel* FLevel;
  int32_t FLevelIndex;
  bool FWithStyle;
  TPartState* FState = nullptr;
};

using TLevelAction = void (*)(TImporter&, platform::XmlReader&, NdLevel&);

// Wraps an action on a level as a handler for a child element.
TdxElementHandler NdLevelLeaf(TLevelAction AAction) {
  return [AAction](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    // The level is fetched while it is still the top destination; by the time the action runs, the
    // leaf may have taken that place. The static cast holds because these handlers are registered
    // in NdLevel's table alone.
    auto* level = static_cast<NdLevel*>(AImporter.PeekDestination());
    return std::make_shared<NdLeaf>(AImporter, [AAction, level, &AImporter](platform::XmlReader& AReader) {
      AAction(AImporter, AReader, *level);
    });
  };
}

// Definitions and overrides share this table; the style link is the one row that treats them
// differently.
const TdxElementHandlerTable& NdLevel::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("start", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            const int32_t value = AImporter.GetWpSTIntegerValue(AReader, u"val", 0);
            // A negative start is raised to 0.
            ALevel.Level()->ListLevelProperties()->SetStart(std::max(value, 0));
          }));
    t.Add("numFmt", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            // A word that is not in the table falls back to Decimal.
            ALevel.Level()->ListLevelProperties()->SetFormat(
                NdLookup(AImporter, NumberingFormatTable(), AImporter.ReadAttribute(AReader, u"val"),
                         TdxRichEditNumberingFormat::Decimal));
          }));
    t.Add("lvlText", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            ALevel.Level()->ListLevelProperties()->SetDisplayFormatString(
                ConvertOpenXmlLevelText(AImporter.ReadAttribute(AReader, u"val")));
          }));
    t.Add("lvlPicBulletId",
          NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            if (ALevel.State() == nullptr) return;
            // Bullets are found if they were read before this level. A missing val gives NotGiven,
            // an id under which no bullet is stored.
            const int32_t id = AImporter.GetWpSTIntegerValue(AReader, u"val");
            const auto found = ALevel.State()->PictureBullets.find(id);
            // A bullet that names no picture read keeps its text bullet.
            if (found != ALevel.State()->PictureBullets.end() && found->second)
              ALevel.Level()->SetPictureBullet(found->second.get());
          }));
    t.Add("lvlJc", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            ALevel.Level()->ListLevelProperties()->SetAlignment(
                NdLookup(AImporter, ListNumberAlignmentTable(), AImporter.ReadAttribute(AReader, u"val"),
                         TdxListNumberAlignment::Left));
          }));
    t.Add("suff", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            const String value = AImporter.ReadAttribute(AReader, u"val");
            // "space" gives a space and "nothing" gives no separator; a missing or unknown word
            // gives a tab.
            const Char separator = value == u"space" ? Char(32) : value == u"nothing" ? Char(0) : Char(9);
            ALevel.Level()->ListLevelProperties()->SetSeparator(separator);
          }));
    t.Add("isLgl", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            // The element without a val attribute switches the setting on.
            ALevel.Level()->ListLevelProperties()->SetConvertPreviousLevelNumberingToDecimal(
                AImporter.GetWpSTOnOffValue(AReader, u"val", true));
          }));
    t.Add("lvlRestart", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            // The value is one-based and is turned into a distance from this level. At level index
            // 3, a value of 1 gives 3, 2 gives 2 and 4 gives 0, while 5 gives -1 and is raised to
            // 0 below. From 10 up the result is index - 8, which ends as 0 for indexes up to 8.
            int32_t value = AImporter.GetWpSTIntegerValue(AReader, u"val", 1);
            if (value < 1) value = 1;
            const int32_t index = ALevel.LevelIndex();
            const int32_t relative = value < 10 ? index - (value - 1) : index - 8;
            // A restart at a level below this one's own has no meaning; it restarts at the
            // outermost level instead of failing the document.
            ALevel.Level()->ListLevelProperties()->SetRelativeRestartLevel(std::max(relative, 0));
          }));
    t.Add("legacy", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            TdxListLevelProperties& properties = *ALevel.Level()->ListLevelProperties();
            const auto* units = AImporter.DocumentModel()->UnitConverter();
            properties.SetLegacy(true);
            // Both legacy measures are given in twips and must be converted before the model gets
            // them; a missing one counts as 0.
            properties.SetLegacySpace(
                units->TwipsToModelUnits(AImporter.GetWpSTIntegerValue(AReader, u"legacySpace", 0)));
            properties.SetLegacyIndent(
                units->TwipsToModelUnits(AImporter.GetWpSTIntegerValue(AReader, u"legacyIndent", 0)));
          }));
    t.Add("pStyle", NdLevelLeaf([](TImporter& AImporter, platform::XmlReader& AReader, NdLevel& ALevel) {
            // An override's level does not bind a paragraph style; that link belongs to the
            // definition.
            if (!ALevel.WithStyle()) return;
            // The style must already have been read for its id to be found. A negative index
            // leaves the level without a style.
            const int32_t index =
                WordImporter(AImporter).LookupParagraphStyleIndex(AImporter.ReadAttribute(AReader, u"val"));
            if (index >= 0) ALevel.Level()->SetParagraphStyleIndex(index);
          }));
    t.Add("pPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* level = static_cast<NdLevel*>(AImporter.PeekDestination());
      // The working copy starts empty, so what reaches the level is what this pPr gives. The
      // destination takes ownership of it.
      std::unique_ptr<TdxParagraphFormattingBase> working =
          AImporter.DocumentModel()->CreateEmptyParagraphFormatting();
      return std::make_shared<NdLevelParagraphProperties>(AImporter, level->Level(), std::move(working));
    });
    t.Add("rPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* level = static_cast<NdLevel*>(AImporter.PeekDestination());
      // Unlike pPr, the run properties are written straight into the level, without a working
      // copy.
      return std::make_shared<TdxRunPropertiesBaseDestination>(AImporter,
                                                               level->Level()->CharacterProperties());
    });
    return t;
  }();
  return table;
}

// A definition's lvl: stored at its index when the element ends.
class NdDefinitionLevel : public NdLevel {
 public:
  // The base is built before FOwned exists, so it gets nullptr and FLevel is set in the body.
  NdDefinitionLevel(TImporter& AImporter, TdxAbstractNumberingList* AList, int32_t AIndex)
      : NdLevel(AImporter, nullptr, AIndex, true),
        FList(AList),
        FOwned(std::make_unique<TdxListLevel>(AImporter.DocumentModel())) {
    FLevel = FOwned.get();
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FOwned->ListLevelProperties()->SetTemplateCode(NdHexAttribute(GetImporter(), AReader, u"tplc"));
  }
  void ProcessElementClose(platform::XmlReader&) override {
    // A level with an index out of range is not stored and is freed together with this
    // destination.
    if (FLevelIndex < 0 || FLevelIndex >= TdxAbstractNumberingList::LevelCount) return;
    // A list that takes its levels from a numbering style gets none of its own once that link has
    // been read.
    if (FList->NumberingStyleReferenceIndex() >= 0) return;
    // The list owns the level from here on; FOwned is empty.
    FList->SetLevel(FLevelIndex, std::move(FOwned));
  }

 private:
  TdxAbstractNumberingList* FList;
  std::unique_ptr<TdxListLevel> FOwned;
};

// Builds one abstract list from its element and adds it to the model at the end.
class NdAbstract : public TdxElementDestination {
 public:
  NdAbstract(TImporter& AImporter, TPartState* AState)
      : TdxElementDestination(AImporter),
        FState(AState),
        FList(std::make_unique<TdxAbstractNumberingList>(AImporter.DocumentModel())) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("lvl", [](TImporter& AImporter, platform::XmlReader& AReader) -> TdxDestinationPtr {
        auto* owner = static_cast<NdAbstract*>(AImporter.PeekDestination());
        // A level without ilvl counts as level 0.
        const int32_t index = AImporter.GetWpSTIntegerValue(AReader, u"ilvl", 0);
        auto level = std::make_shared<NdDefinitionLevel>(AImporter, owner->FList.get(), index);
        level->SetState(owner->FState);
        return level;
      });
      t.Add("nsid", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* owner = static_cast<NdAbstract*>(AImporter.PeekDestination());
        return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
          // An empty id leaves FHasId false, so NdAssignMissingIds chooses one later.
          if (AImporter.ReadAttribute(AReader, u"val").empty()) return;
          // The id is 32 bits as written; its size is kept within the model's positive range.
          const int64_t value =
              static_cast<int32_t>(static_cast<uint32_t>(NdHexAttribute(AImporter, AReader, u"val")));
          // The size is taken in 64 bits because the lowest 32-bit value has no positive
          // counterpart. "FFFFFFFE" reads as -2 and gives 2; "80000000" gives 2147483648, which is
          // cut to 2147483647.
          owner->FList->SetId(platform::SaturateToInt32(std::llabs(value)));
          owner->FHasId = true;
        });
      });
      t.Add("multiLevelType", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* owner = static_cast<NdAbstract*>(AImporter.PeekDestination());
        return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
          const String value = AImporter.ReadAttribute(AReader, u"val");
          // This word leaves the list's type as constructed. Any other word, and a missing one,
          // makes the list hybrid.
          if (value == u"multilevel") return;
          TdxNumberingListHelper::SetHybridListType(*owner->FList);
        });
      });
      t.Add("numStyleLink", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* owner = static_cast<NdAbstract*>(AImporter.PeekDestination());
        return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
          // The numbering styles must have been read before this part. An unknown style leaves the
          // list without a link, so it keeps its own levels.
          const TdxOpenXmlStyleInfo* style = WordImporter(AImporter).NumberingStyleInfos().LookupStyleById(
              AImporter.ReadAttribute(AReader, u"val"));
          if (style != nullptr) owner->FList->SetNumberingStyleReferenceIndex(style->StyleIndex);
        });
      });
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FId = GetImporter().ReadAttribute(AReader, u"abstractNumId");
    // ReadAttribute yields plain text, so whether the attribute is there at all is asked
    // separately; an id that is present but empty still counts.
    FHasIdText =
        AReader.GetAttribute(u"abstractNumId", GetImporter().WordProcessingNamespaceConst()).has_value();
  }
  void ProcessElementClose(platform::XmlReader&) override {
    // No instance could name a definition without an id, so the list is dropped here.
    if (!FHasIdText) return;
    TdxAbstractNumberingListCollection& lists = *GetImporter().DocumentModel()->AbstractNumberingLists();
    // Taken before the list is added, so it is the index the list will have. With FirstAbstract at
    // 2, the part's third definition gets index 4 and entry 2 of AbstractHasId.
    const int32_t index = lists.Count();
    lists.Add(std::move(FList));
    // A repeated id keeps pointing at its first definition. The later list is in the model all the
    // same, so it needs its entry in AbstractHasId too.
    FState->AbstractById.emplace(FId, index);
    FState->AbstractHasId.push_back(FHasId);
  }

 private:
  TPartState* FState;
  std::unique_ptr<TdxAbstractNumberingList> FList;
  String FId;
  bool FHasIdText = false;
  bool FHasId = false;
};

// The full level inside an override. The level belongs to the override, so it outlives this
// destination.
class NdOverrideLevel : public NdLevel {
 public:
  // A negative index is treated as 0 here so that the level can be read; the enclosing override is
  // dropped when it closes.
  NdOverrideLevel(TImporter& AImporter, TOverride* AOverride)
      : NdLevel(AImporter, nullptr, std::max(AOverride->LevelIndex, 0), false), FOverride(AOverride) {
    // A second lvl in the same override goes on with the level already there. A start read before
    // the level is applied as soon as the level exists.
    if (!FOverride->Level) {
      FOverride->Level = std::make_unique<TdxOverrideListLevel>(AImporter.DocumentModel());
      if (FOverride->HasStart) ApplyStart();
    }
    FLevel = FOverride->Level.get();
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FLevel->ListLevelProperties()->SetTemplateCode(NdHexAttribute(GetImporter(), AReader, u"tplc"));
  }
  // Works through FOverride because the constructor calls it before FLevel is set.
  void ApplyStart() {
    FOverride->Level->SetOverrideStart(true);
    FOverride->Level->ListLevelProperties()->SetStart(FOverride->NewStart);
  }

 private:
  TOverride* FOverride;
};

// Collects one override and passes it to the instance when the element closes.
class NdLevelOverride : public TdxLeafElementDestination {
 public:
  NdLevelOverride(TImporter& AImporter, TInstance* AInstance, TPartState* AState)
      : TdxLeafElementDestination(AImporter),
        FInstance(AInstance),
        FState(AState),
        FOverride(std::make_unique<TOverride>()) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"lvl",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           auto* owner = static_cast<NdLevelOverride*>(AImporter.PeekDestination());
           // Records that the override had content; ProcessElementClose discards one that held
           // neither a level nor a start.
           owner->FRead = true;
           auto level = std::make_shared<NdOverrideLevel>(AImporter, owner->FOverride.get());
           level->SetState(owner->FState);
           return level;
         }},
        {"startOverride",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           auto* owner = static_cast<NdLevelOverride*>(AImporter.PeekDestination());
           owner->FRead = true;
           return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
             TOverride& item = *owner->FOverride;
             // The start is stored even when no level exists yet, so that a lvl element that
             // follows can pick it up.
             item.NewStart = AImporter.GetWpSTIntegerValue(AReader, u"val", 0);
             item.HasStart = true;
             if (item.Level) {
               item.Level->SetOverrideStart(true);
               item.Level->ListLevelProperties()->SetStart(item.NewStart);
             }
           });
         }},
    };
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FOverride->LevelIndex = GetImporter().GetWpSTIntegerValue(AReader, u"ilvl");
  }
  void ProcessElementClose(platform::XmlReader&) override {
    const int32_t index = FOverride->LevelIndex;
    // NdCreateLists uses the index without checking it again, so it must be in range before the
    // override is kept.
    if (!FRead || index < 0 || index >= TdxAbstractNumberingList::LevelCount) return;
    FInstance->Overrides.push_back(std::move(FOverride));
  }

 private:
  TInstance* FInstance;
  TPartState* FState;
  std::unique_ptr<TOverride> FOverride;
  bool FRead = false;
};

class NdInstance : public TdxElementDestination {
 public:
  NdInstance(TImporter& AImporter, TPartState* AState)
      : TdxElementDestination(AImporter), FState(AState), FInstance(std::make_unique<TInstance>()) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"abstractNumId",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           auto* owner = static_cast<NdInstance*>(AImporter.PeekDestination());
           return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
             // Reads the attribute as optional because an empty id is still a reference, while a
             // missing one is not.
             const std::optional<String> value =
                 AReader.GetAttribute(u"val", AImporter.WordProcessingNamespaceConst());
             if (!value) return;
             owner->FInstance->AbstractId = *value;
             owner->FInstance->HasAbstractId = true;
           });
         }},
        {"lvlOverride",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           auto* owner = static_cast<NdInstance*>(AImporter.PeekDestination());
           return std::make_shared<NdLevelOverride>(AImporter, owner->FInstance.get(), owner->FState);
         }},
    };
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FInstance->Id = GetImporter().GetWpSTIntegerValue(AReader, u"numId");
  }
  void ProcessElementClose(platform::XmlReader&) override {
    // An instance is of use when it has both its own number and the definition it names; otherwise
    // it is freed here with its overrides.
    if (!FInstance->HasAbstractId || FInstance->Id == TImporter::NotGiven) return;
    FState->Instances.push_back(std::move(FInstance));
  }

 private:
  TPartState* FState;
  std::unique_ptr<TInstance> FInstance;
};

// w:numPicBullet: the VML picture (w:pict, v:shape, v:imagedata) of a picture bullet, under its
// id; the picture comes from the numbering part's own relationships.
class NdPictureBullet : public TdxElementDestination {
 public:
  NdPictureBullet(TImporter& AImporter, TPartState* AState)
      : TdxElementDestination(AImporter), FState(AState) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {{"pict", PassHandler}};
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    FId = GetImporter().GetWpSTIntegerValue(AReader, u"numPicBulletId");
  }
  void ProcessElementClose(platform::XmlReader&) override {
    // The first definition of an id wins.
    if (FId != TImporter::NotGiven && FImage) FState->PictureBullets.try_emplace(FId, FImage);
  }

 private:
  // The elements between the bullet and its picture data hand the bullet on.
  class TPass : public TdxElementDestination {
   public:
    TPass(TImporter& AImporter, NdPictureBullet* AOwner) : TdxElementDestination(AImporter), FOwner(AOwner) {}
    const TdxElementHandlerTable& GetElementHandlerTable() const override {
      static const TdxElementHandlerTable table = {
          {"shape", PassHandler},
          {"imagedata",
           [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
             // The owner is fetched while the pass destination is on top. The image goes to the
             // bullet itself, since the destinations in between end before it does.
             NdPictureBullet* owner = static_cast<TPass*>(AImporter.PeekDestination())->FOwner;
             return std::make_shared<NdLeaf>(AImporter, [owner, &AImporter](platform::XmlReader& AReader) {
               auto* importer = dynamic_cast<TdxOpenXmlImporter*>(&AImporter);
               // The id is an attribute of the relationships namespace, not of the one used for
               // the other attributes of this part.
               const std::optional<String> id = AReader.GetAttribute(u"id", OpenXmlNamespaces::Relationships);
               if (importer != nullptr && id) owner->FImage = importer->LookupImageByRelationId(*id);
             });
           }},
      };
      return table;
    }
    NdPictureBullet* FOwner;
  };
  // The top destination is the bullet itself when pict opens, and a pass destination when shape
  // opens inside it. Either way the new destination gets the same owner, so the depth of nesting
  // does not matter.
  static TdxDestinationPtr PassHandler(TImporter& AImporter, platform::XmlReader&) {
    TdxDestination* top = AImporter.PeekDestination();
    auto* pass = dynamic_cast<TPass*>(top);
    NdPictureBullet* owner = pass != nullptr ? pass->FOwner : dynamic_cast<NdPictureBullet*>(top);
    if (owner == nullptr) return nullptr;
    return std::make_shared<TPass>(AImporter, owner);
  }

  TPartState* FState;
  int32_t FId = TImporter::NotGiven;
  std::shared_ptr<TdxOfficeImage> FImage;
};

// The root of the part. Its handlers add nothing themselves but hand the shared state to each
// child.
class NdNumbering : public TdxElementDestination {
 public:
  NdNumbering(TImporter& AImporter, TPartState* AState) : TdxElementDestination(AImporter), FState(AState) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"numPicBullet",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<NdPictureBullet>(
               AImporter, static_cast<NdNumbering*>(AImporter.PeekDestination())->FState);
         }},
        {"abstractNum",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<NdAbstract>(
               AImporter, static_cast<NdNumbering*>(AImporter.PeekDestination())->FState);
         }},
        {"num",
         [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<NdInstance>(
               AImporter, static_cast<NdNumbering*>(AImporter.PeekDestination())->FState);
         }},
    };
    return table;
  }

 private:
  TPartState* FState;
};

// Definitions without nsid get free ids here, in one pass: asking the model for each would
// look through every list each time.
void NdAssignMissingIds(TdxDocumentModel& AModel, const TPartState& AState) {
  // If the model has one list with id 1 and the part adds three, of which the second has id 2, the
  // first gets 3 and the third gets 4.
  TdxAbstractNumberingListCollection& lists = *AModel.AbstractNumberingLists();
  std::set<int32_t> used;
  for (int32_t i = 0; i < lists.Count(); ++i) {
    // For lists older than the part this difference is negative and wraps to a huge number. The
    // test on the next line stops at its first half for them, so the number is not used as an
    // index.
    const size_t own = static_cast<size_t>(i - AState.FirstAbstract);
    if (i < AState.FirstAbstract || AState.AbstractHasId[own]) used.insert(lists.GetItem(i)->GetId());
  }
  // The search goes on from the last id instead of starting over, which makes it a single pass,
  // and it stops at INT32_MAX instead of overflowing.
  int32_t next = 1;
  for (size_t k = 0; k < AState.AbstractHasId.size(); ++k) {
    if (AState.AbstractHasId[k]) continue;
    while (used.contains(next) && next < INT32_MAX) ++next;
    used.insert(next);
    lists.GetItem(AState.FirstAbstract + static_cast<int32_t>(k))->SetId(next);
  }
}

// Turns the held instances into numbering lists in the order they were read. It moves the levels
// out of the state, so it can run just once per part.
void NdCreateLists(TdxWordProcessingMLBaseImporter& AImporter, TPartState& AState) {
  TdxDocumentModel& model = *AImporter.DocumentModel();
  for (const std::unique_ptr<TInstance>& instance : AState.Instances) {
    const auto definition = AState.AbstractById.find(instance->AbstractId);
    if (definition == AState.AbstractById.end()) {
      // The id names no definition: paragraphs that use it get no numbering from it.
      AImporter.ListInfos().emplace(instance->Id, -1);
      continue;
    }
    auto list = std::make_unique<TdxNumberingList>(&model, definition->second);
    for (const std::unique_ptr<TOverride>& item : instance->Overrides) {
      // A full level already carries its start, so the separate start is looked at when there is
      // no level.
      if (item->Level) {
        list->SetLevel(item->LevelIndex, std::move(item->Level));
      } else if (item->HasStart) {
        // With no level of its own, the override changes the start on the level the list already
        // has and leaves the rest as it was.
        TdxAbstractListLevel* level = list->OwnLevels().GetItem(item->LevelIndex);
        level->SetOverrideStart(true);
        level->SetNewStart(item->NewStart);
      }
    }
    // Indexes count from 0 and ids from 1: with four lists in the model, the new one gets index 4
    // and id 5.
    const int32_t index = model.NumberingLists()->Count();
    list->SetId(index + 1);
    model.AddNumberingListUsingHistory(std::move(list));
    AImporter.ListInfos().emplace(instance->Id, index);
  }
}

}  // namespace docx_numbering_destinations

// Rewrites the one-based level marks of the file as zero-based format arguments: "%1.%2" becomes
// "%0:s.%1:s". Other text, a lone percent sign included, is copied unchanged.
String ConvertOpenXmlLevelText(const String& AText) {
  String result;
  result.reserve(AText.size() + 8);
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    // A mark is one digit long, so "%12" becomes "%0:s2". The length test comes first so that a
    // percent sign at the end does not read past the text.
    if (c == u'%' && i + 1 < AText.size() && AText[i + 1] >= u'0' && AText[i + 1] <= u'9') {
      const int digit = AText[i + 1] - u'0';
      result += u'%';
      // The digit 0 has no level before it and stays 0.
      result += static_cast<char16_t>(u'0' + (digit > 0 ? digit - 1 : 0));
      result += u":s";
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

bool ImportOpenXmlNumberingPart(TdxWordProcessingMLBaseImporter& AImporter, platform::Stream& AStream) {
  using namespace docx_numbering_destinations;
  TdxDocumentModel& model = *AImporter.DocumentModel();
  TPartState state;
  // Must be taken before parsing starts, as it marks where this part's definitions begin.
  state.FirstAbstract = model.AbstractNumberingLists()->Count();
  if (!AImporter.ImportPart(AStream, u"numbering", std::make_shared<NdNumbering>(AImporter, &state)))
    return false;
  // Free ids are chosen after the whole part is read, since an id given by a later definition must
  // not be handed out to an earlier one.
  NdAssignMissingIds(model, state);
  NdCreateLists(AImporter, state);
  return true;
}

// Needs the style records and ListInfos filled; a style whose list is not found there keeps its
// numbering as it is.
void ApplyOpenXmlStylesNumbering(TdxWordProcessingMLBaseImporter& AImporter) {
  TdxDocumentModel& model = *AImporter.DocumentModel();
  const TdxOpenXmlStyleInfoCollection& paragraphs = AImporter.ParagraphStyleInfos();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxOpenXmlStyleInfo& record = paragraphs.Items(i);
    if (record.StyleIndex < 0 || record.StyleIndex >= model.ParagraphStyles()->Count()) continue;
    TdxParagraphStyle& style = *model.ParagraphStyles()->GetItem(record.StyleIndex);
    // A record without a list number still sets its list level. One whose number leads to no list
    // is skipped whole, level included.
    if (record.NumberingId >= 0) {
      const auto found = AImporter.ListInfos().find(record.NumberingId);
      if (found == AImporter.ListInfos().end() || found->second < 0) continue;
      style.SetNumberingListIndex(found->second);
    }
    style.SetNumberingListLevelIndex(record.ListLevelIndex);
  }
  const TdxOpenXmlStyleInfoCollection& numbering = AImporter.NumberingStyleInfos();
  for (int32_t i = 0; i < numbering.Count(); ++i) {
    const TdxOpenXmlStyleInfo& record = numbering.Items(i);
    const auto found = AImporter.ListInfos().find(record.NumberingId);
    if (found == AImporter.ListInfos().end() || found->second < 0) continue;
    if (record.StyleIndex < 0 || record.StyleIndex >= model.NumberingListStyles()->Count()) continue;
    // The link is made in both directions: the style gets the list's index, and the abstract list
    // behind that list gets the style's.
    model.NumberingListStyles()->GetItem(record.StyleIndex)->SetNumberingListIndex(found->second);
    model.NumberingLists()
        ->GetItem(found->second)
        ->AbstractNumberingList()
        ->SetStyleLinkIndex(record.StyleIndex);
  }
}

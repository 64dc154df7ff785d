#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/model/formatting/FontName.h"
#include "richedit/model/formatting/StyleBase.h"

class TdxDocumentFileRecords;
class TdxDocumentModel;
class TdxTableStyle;
class TdxParagraph;
class TdxParagraphStyle;
class TdxTextRunBase;

// The fixed fields of the style sheet (STSHI).
class TdxStyleSheetInformation {
 public:
  static TdxStyleSheetInformation CreateDefault();
  bool IsBuiltInStyleNamesStored() const { return (FFlags & 1) != 0; }
  bool ContainsStdfPost2000() const { return FBaseStyleDescriptionSize == 18; }

  int32_t FStylesCount = 0;
  int32_t FBaseStyleDescriptionSize = 18;
  int32_t FFlags = 1;
  int32_t FMaxStyleIdentifier = 91;
  int32_t FFixedIndexStylesCount = 0;
  int32_t FBuiltInStyleNamesVersion = 0;
  int32_t FDefaultASCIIFont = 0;
  int32_t FDefaultEastAsianFont = 0;
  int32_t FDefaultOthersFont = 0;
};

// One style description (STD) with its property groups (UPXs) by the style's kind.
class TdxStyleDescriptionBase {
 public:
  static constexpr int32_t NoStyle = 4095;

  TdxStyleDescriptionBase(TdxStyleType AStyleType, int32_t AUpxCount)
      : FStyleType(AStyleType), FUpxCount(AUpxCount) {}
  virtual ~TdxStyleDescriptionBase() = default;

  // Reads from the reader's position to AEnd (the end of the STD).
  void Read(TdxDocBinaryReader& AReader, int32_t ABaseSize, int64_t AEnd);
  void Write(TdxDocBinaryWriter& AWriter, bool AIsExtended) const;

  TdxStyleType FStyleType;
  int32_t FUpxCount;
  int32_t FStyleIdentifier = 4094;
  int32_t FBaseStyleIndex = NoStyle;
  int32_t FNextStyleIndex = NoStyle;
  int32_t FLinkedStyleIndex = 0;
  int32_t FPriority = 0;
  int32_t FStyleIndex = 0;
  bool FHidden = false;
  bool FQFormat = false;
  String FStyleName;
  std::vector<uint8_t> FParagraphUPX;
  std::vector<uint8_t> FCharacterUPX;
  std::vector<uint8_t> FTableUPX;
  // A numbering style's own istd, read from its paragraph group.
  int32_t FListStyleIndex = 0;
};

class TdxParagraphStyleDescription : public TdxStyleDescriptionBase {
 public:
  TdxParagraphStyleDescription() : TdxStyleDescriptionBase(TdxStyleType::ParagraphStyle, 2) {}
};
class TdxCharacterStyleDescription : public TdxStyleDescriptionBase {
 public:
  TdxCharacterStyleDescription() : TdxStyleDescriptionBase(TdxStyleType::CharacterStyle, 1) {}
};
class TdxTableStyleDescription : public TdxStyleDescriptionBase {
 public:
  TdxTableStyleDescription() : TdxStyleDescriptionBase(TdxStyleType::TableStyle, 3) {}
};
class TdxListStyleDescription : public TdxStyleDescriptionBase {
 public:
  TdxListStyleDescription() : TdxStyleDescriptionBase(TdxStyleType::NumberingListStyle, 1) {}
};

// The style sheet (STSH); an empty slot is a null entry.
class TdxDocStyleSheet {
 public:
  static constexpr int32_t WrittenInformationSize = 386;

  // An STD of an unknown kind raises "Invalid Doc file".
  static std::unique_ptr<TdxDocStyleSheet> FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                      int64_t ASize);
  static std::unique_ptr<TdxDocStyleSheet> CreateDefault();
  void Write(TdxDocBinaryWriter& AWriter) const;

  TdxStyleSheetInformation FStyleSheetInformation;
  std::vector<std::unique_ptr<TdxStyleDescriptionBase>> FStyles;
};

// Makes the model's styles from a style sheet and answers, while the text is read, which model
// style a DOC style index names.
class TdxDocStylesImportHelper {
 public:
  using TFontNameResolver = std::function<String(int32_t AFontIndex)>;

  TdxDocStylesImportHelper(TdxDocumentModel& ADocumentModel, TdxDocCommandFactory& AFactory,
                           const TdxDocStyleSheet& AStyleSheet, TFontNameResolver AFontNames,
                           TdxDocDataStream* ADataStream)
      : FDocumentModel(ADocumentModel),
        FFactory(AFactory),
        FStyleSheet(AStyleSheet),
        FFontNames(std::move(AFontNames)),
        FDataStream(ADataStream) {}

  void SetDocumentDefaults();
  void InitializeStyles();
  // The model index of the style a DOC index names: 0 when it names none.
  int32_t GetStyleIndex(int32_t AStyleIndex, TdxStyleType AStyleType) const;
  // The same, -1 when it names none.
  int32_t FindStyleIndex(int32_t AStyleIndex, TdxStyleType AStyleType) const;
  // The run's DOC formatting over its character style's.
  std::unique_ptr<TdxCharacterFormattingInfo> GetCharacterFormattingInfo(
      const TdxDocCharacterFormattingInfo& ADocInfo) const;
  // The font name of a container's font index, when its character group names one.
  void ResolveFontName(TdxDocPropertyContainer& AContainer) const;
  // Ties abstract lists to the numbering styles the list-style records name; after the styles.
  void LinkNumberingListStyles(const TdxDocumentFileRecords& ARecords) const;

 private:
  std::vector<const TdxStyleDescriptionBase*> OrderedDescriptions() const;
  void AddStyle(const TdxStyleDescriptionBase& ADescription);
  void AddNumberingListStyle(const TdxStyleDescriptionBase& ADescription);
  // A table style's row and cell formatting and its conditional parts.
  void AddTableStyleParts(const TdxStyleDescriptionBase& ADescription,
                          const TdxDocPropertyContainer& AContainer, TdxTableStyle& AStyle);
  const String* MappedName(int32_t AStyleIndex) const;

  TdxDocumentModel& FDocumentModel;
  TdxDocCommandFactory& FFactory;
  const TdxDocStyleSheet& FStyleSheet;
  TFontNameResolver FFontNames;
  TdxDocDataStream* FDataStream;  // not owned; may be null
  std::unordered_map<int32_t, String> FStyleMapping;
};

// Numbers the fonts a document uses, "Times New Roman" first; ASCII letters compare without case.
class TdxFontsExportHelper {
 public:
  TdxFontsExportHelper() { GetFontIndexByName(u"Times New Roman"); }
  int32_t GetFontIndexByName(const String& AFontName);
  // The same for a formatting's shared name, looked up by the name itself after its first use:
  // the runs of one long name would otherwise compare it with every font, run by run.
  int32_t GetFontIndexByName(const TdxSharedFontName& AFontName);
  String GetFontNameByIndex(int32_t AIndex) const;
  int32_t FontsCount() const { return static_cast<int32_t>(FFontNames.size()); }
  const std::vector<String>& FontNames() const { return FFontNames; }

 private:
  std::vector<String> FFontNames;
  std::unordered_map<TdxSharedFontName, int32_t> FSharedFontIndexes;  // kept alive by their keys
};

// Maps the model's styles to a DOC style sheet (15 fixed slots, then the document's own styles)
// and assembles the property groups of runs and paragraphs.
class TdxDocStylesExporter {
 public:
  static constexpr int32_t DefaultCharacterStyleIndex = 10;
  static constexpr int32_t FixedSlotsCount = 15;

  explicit TdxDocStylesExporter(TdxDocumentModel& ADocumentModel) : FDocumentModel(ADocumentModel) {}
  void CreateStyleSheet();
  void WriteStyleSheet(TdxDocBinaryWriter& AWriter) const { FStyleSheet->Write(AWriter); }
  const TdxDocStyleSheet& StyleSheet() const { return *FStyleSheet; }
  TdxFontsExportHelper& Fonts() { return FFonts; }

  int32_t GetParagraphStyleIndex(int32_t AModelIndex) const;
  int32_t GetCharacterStyleIndex(int32_t AModelIndex) const;
  int32_t GetStyleIndexByName(const String& AStyleName) const;
  // A run may be null: a special character written with default properties. The group is the
  // exporter's own buffer, valid until the next call of either: a save asks for one per run and
  // per paragraph, and a buffer of its own for each cost as much as the rest of the run's work.
  std::span<const uint8_t> GetCharacterGroupPropertyModifiers(TdxTextRunBase* ARun, bool ASpecialSymbol);
  std::span<const uint8_t> GetParagraphGroupPropertyModifiers(const TdxParagraph& AParagraph);

 private:
  std::unique_ptr<TdxStyleDescriptionBase> ParagraphDescription(const TdxParagraphStyle& AStyle);
  int32_t Add(std::unique_ptr<TdxStyleDescriptionBase> ADescription);
  static std::vector<uint8_t> Bytes16(int32_t AValue);

  TdxDocumentModel& FDocumentModel;
  std::unique_ptr<TdxDocStyleSheet> FStyleSheet;
  std::unordered_map<String, int32_t> FStyleNames;
  TdxFontsExportHelper FFonts;
  platform::MemoryStream FGroup;  // the last group asked for; its capacity kept for the next
};

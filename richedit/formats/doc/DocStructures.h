#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

class TdxDocumentModel;

// Names read from the file lose their control characters (below U+0020 except tab, line feed
// and carriage return) and U+FFFF.
String DocRemoveControlCharacters(const String& AText);

// A string table (SttbF): UTF-16 strings when it starts with 0xFFFF, else single-byte strings
// read as 7-bit ASCII. Written always extended.
class TdxDocStringTable {
 public:
  // A size of 0, an offset outside the stream or a cut table reads as what was complete.
  static TdxDocStringTable FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
  void Write(TdxDocBinaryWriter& AWriter) const;

  std::vector<String> Data;
  int32_t ExtraDataSize = 0;
  bool ShouldWriteEmptyTable = false;
};

// What writing a document's variables to a DOC file would lose.
enum class TdxDocVariablesLoss : uint8_t {
  TooMany = 1,   // those past MaxCount are dropped
  NameCut = 2,   // a name is cut to MaxNameLength characters
  ValueCut = 4,  // a value is cut to MaxValueLength characters
};

// The document variables (StwUser): a string table of names, then one value per name, each
// with a 16-bit count of its characters. The table counts its names and their characters in
// signed 16 bits: variables past MaxCount are not written, a longer name is cut to MaxNameLength
// characters and a longer value to MaxValueLength (Loss tells beforehand); the others are written
// whole.
class TdxDocumentVariables {
 public:
  static constexpr const char16_t* UpdateDocVarBeforePrintName = u"__dx_updateDocVarBeforePrint";
  static constexpr size_t MaxCount = 0x7FFF;
  static constexpr size_t MaxNameLength = 0x7FFF;
  static constexpr size_t MaxValueLength = 0xFFFF;

  static TdxDocumentVariables FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
  static TdxDocumentVariables FromVariablesCollection(TdxDocumentModel& ADocumentModel);
  void Write(TdxDocBinaryWriter& AWriter) const;
  // The reserved name sets the update-before-print policy; the others become variables.
  void SetVariables(TdxDocumentModel& ADocumentModel) const;
  // What the file keeps of a name or a value: all of it, or its first MaxNameLength or
  // MaxValueLength characters, less one where the cut would split a pair of surrogates.
  static StringView StoredName(const String& AName);
  static StringView StoredValue(const String& AValue);
  // What the document's variables would lose in a DOC file: a set of TdxDocVariablesLoss bits,
  // 0 when they fit whole.
  static uint8_t Loss(TdxDocumentModel& ADocumentModel);

  std::vector<String> Names;
  std::vector<String> Values;
};

// The header/footer story table (PlcfHdd): story starts relative to the header text.
class TdxDocHeadersFootersPositions {
 public:
  static TdxDocHeadersFootersPositions FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                  int64_t ASize);
  void Write(TdxDocBinaryWriter& AWriter) const;
  bool IsEmpty() const { return Positions.empty(); }

  std::vector<int32_t> Positions;
};

// The document file records (RgDofr), of which only the list-styles record (type 6) is
// understood: which list each list style stands for. Other records are skipped; a record whose
// length is not positive, or that reaches past the structure, ends the records.
class TdxDocumentFileRecords {
 public:
  struct TListStyle {
    int32_t ListIndex = 0;
    int32_t StyleIndex = 0;
    bool StyleDefinition = false;
    bool operator==(const TListStyle&) const = default;
  };
  static constexpr int32_t ListStylesRecordType = 6;

  static TdxDocumentFileRecords FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
  // The list-styles record; nothing when there are no list styles.
  void Write(TdxDocBinaryWriter& AWriter) const;

  std::vector<TListStyle> ListStyles;
};

// A date and time to the minute (DTTM). Reading 0, month 0 or day 0 gives 1601-01-01 00:00;
// an impossible date is no date.
struct TdxDocDateTime {
  int32_t Year = 1601;
  int32_t Month = 1;
  int32_t Day = 1;
  int32_t Hour = 0;
  int32_t Minute = 0;

  static std::optional<TdxDocDateTime> FromDttm(uint32_t AValue);
  uint32_t ToDttm() const;
  bool IsDefault() const { return Year == 1601 && Month == 1 && Day == 1 && Hour == 0 && Minute == 0; }
  bool operator==(const TdxDocDateTime&) const = default;
};

// The document properties (Dop): what the model keeps of them, and the fields the format needs
// written back as they were or with their defaults.
class TdxDocDocumentProperties {
 public:
  static constexpr int32_t WrittenSize = 616;

  static TdxDocDocumentProperties CreateDefault();
  static TdxDocDocumentProperties FromStream(TdxDocBinaryReader& AReader, int64_t AOffset);
  void Write(TdxDocBinaryWriter& AWriter) const;

  bool DifferentOddAndEvenPages = false;
  bool WidowControl = true;
  TdxFootNotePosition FootNotePosition = TdxFootNotePosition::BelowText;
  TdxRichEditLineNumberingRestart FootNoteNumberingRestartType = TdxRichEditLineNumberingRestart::Continuous;
  int32_t FootnoteInitialNumber = 1;
  uint16_t Flags1 = 0x0801;  // fOutlineDirtySave, fHyphCapitals
  uint16_t Flags2 = 0x1888;  // fPagResults, fDfltTrueType, fRMView, fRMPrint
  int32_t DefaultTabWidth = 720;
  int32_t HyphenationHotZone = 360;
  int32_t HyphenationConsecutiveLimit = 0;
  std::optional<TdxDocDateTime> DateCreated;
  std::optional<TdxDocDateTime> DateRevised;
  std::optional<TdxDocDateTime> DateLastPrinted;
  int32_t RevisionNumber = 0;
  int32_t PagesCount = 1;
  int32_t ParagraphsCount = 1;
  TdxRichEditLineNumberingRestart EndNoteNumberingRestartType = TdxRichEditLineNumberingRestart::Continuous;
  int32_t EndnoteInitialNumber = 1;
  TdxFootNotePosition EndNotePosition = TdxFootNotePosition::EndOfSection;
  uint16_t EndNoteFlags = 0x9000;  // fShadeFormData, fWCFtnEdn
  uint32_t DocumentProtectionPasswordKey = 0;
  uint16_t ViewWord = 1 | (100 << 3);  // page view at 100 %
  uint16_t GutterPosition = 0;
  bool EnforceProtection = false;
  TdxDocumentProtectionType ProtectionType = TdxDocumentProtectionType::ReadOnly;
  bool DisplayBackgroundShape = false;
  TdxProtectionBytes PasswordHash;  // as the model keeps it
};

// One font entry (FFN) of the font table.
class TdxDocFontFamilyName {
 public:
  static TdxDocFontFamilyName FromStream(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  const String& FontName() const { return FFontName; }
  // Removes control characters; a name of more than 42 characters is cut before its first
  // comma (unless the comma comes first), then to 42.
  void SetFontName(const String& AValue);
  static String NormalizeFontName(const String& AValue);
  uint8_t CharsetIdentifier = 1;

 private:
  String FFontName;
};

// The font table (SttbfFfn): a count, an extra size and the entries.
std::vector<String> DocReadFontTable(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
void DocWriteFontTable(TdxDocBinaryWriter& AWriter, const std::vector<String>& ANames);

// The empty revision-threading record: six empty string tables.
void DocWriteRmdThreading(TdxDocBinaryWriter& AWriter);

/*
 * Calculates the values of the field types. Initialize reads arguments and switches into members,
 * GetCalculatedValueCore makes a typed value or a content object from them, and the base formats
 * that value; HYPERLINK and SHAPE replace Update and skip this path. Content objects hold what
 * plain text cannot, and their Insert runs later, when the update operation writes the result, and
 * reports how many characters it added. Page numbers come from the layout through a service, and
 * until it can answer, a field keeps its result or inserts a run that the layout fills in. PAGEREF
 * also needs BeforeCalculateFields to have run, or it yields empty text.
 */
#include "richedit/fields/FieldClasses.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePages.h"
#include "richedit/fields/DateTimeFieldFormatter.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/GeneralFieldFormatter.h"
#include "richedit/fields/NumericFieldFormatter.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/PrintingOptions.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

// Returned by reference from many classes, so the set has to be static.
const std::set<String>& NoSwitchesWithArgument() {
  static const std::set<String> none;
  return none;
}

// The types are listed by name: a new member of the enumeration has to be added here before PAGE,
// NUMPAGES and HYPERLINK recalculate in it.
TdxUpdateFieldOperationTypes AllUpdateTypes() {
  using T = TdxUpdateFieldOperationType;
  return {T::Load, T::Copy, T::Normal, T::PasteFromIE, T::CreateModelForExport};
}

// Text of the runs that hold [AStart, AStart + ALength) in the field's code, each piece with the
// run it came from, so that a copied IF branch keeps its formatting. Nested fields read as their
// results (their marks and codes are skipped).
class TdxCodeRangeContent : public TdxFieldResultContent {
 public:
  // The text is a copy, but the formatting is read from the source run at insertion, so the index
  // has to stay valid until then.
  struct TPiece {
    String Text;
    int32_t SourceRunIndex;
  };
  // Cuts from each run the part that overlaps the range. For a run "abcdef" at position 100 and
  // the range [102, 105), from is 102 and to is 105, so substr(2, 3) gives "cde".
  TdxCodeRangeContent(const TdxSimplePieceTable& APieceTable, const TdxField& AField, int32_t AStart,
                      int32_t ALength) {
    const int32_t end = AStart + ALength;
    const TdxTextRunCollection& runs = *APieceTable.Runs();
    int32_t depth = 0;  // inside a nested field's code
    // The loop leaves out the field's own code marks. Its own start mark would raise depth to 1,
    // and no text would be taken at all.
    for (int32_t i = AField.Code().Start() + 1; i < AField.Code().End(); ++i) {
      const TdxRunBase* run = runs.GetItem(i);
      if (dynamic_cast<const TdxFieldCodeStartRun*>(run)) {
        ++depth;
        continue;
      }
      if (dynamic_cast<const TdxFieldCodeEndRun*>(run)) {
        --depth;
        continue;
      }
      // A result end mark is skipped without touching depth, which fell back to 0 at the nested
      // code's end mark. With a nested field whose result is "Ann", depth is 1 over its code and 0
      // over "Ann", so the name is taken.
      if (depth > 0 || dynamic_cast<const TdxFieldResultEndRun*>(run)) continue;
      const int32_t runStart = APieceTable.GetRunLogPosition(i);
      const int32_t from = std::max(runStart, AStart);
      const int32_t to = std::min(runStart + run->Length(), end);
      if (from >= to) continue;
      const String text = APieceTable.GetRunText(i);
      FPieces.push_back(
          {text.substr(static_cast<size_t>(from - runStart), static_cast<size_t>(to - from)), i});
    }
  }
  String GetText() const override {
    String result;
    for (const TPiece& piece : FPieces) result += piece.Text;
    return result;
  }
  // Inserts piece by piece and gives the new runs the character properties and style of the
  // piece's source run. The sum of the piece lengths is returned.
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    int32_t at = ALogPosition;
    for (const TPiece& piece : FPieces) {
      // The formatting below is set on whole runs, so a piece must not share a run with the text
      // inserted before it, or it would change that text's look too.
      APieceTable.SimpleDocumentModel()->ResetMerging();
      APieceTable.InsertPlainText(at, piece.Text);
      const int32_t length = static_cast<int32_t>(piece.Text.size());
      // The source lies before the result, so inserting into the result leaves its index alone.
      const TdxTextRunBase* source = APieceTable.Runs()->GetItem(piece.SourceRunIndex);
      std::unique_ptr<TdxRunInfo> info = APieceTable.ObtainAffectedRunInfo(at, length);
      // The end index is included: the inserted text may cover more than one run, and each one
      // gets the formatting.
      for (int32_t r = info->Start().RunIndex(); r <= info->End().RunIndex(); ++r) {
        TdxTextRunBase* target = APieceTable.Runs()->GetItem(r);
        target->CharacterProperties()->CopyFrom(*source->CharacterProperties());
        target->SetCharacterStyleIndex(source->CharacterStyleIndex());
      }
      at += length;
    }
    return at - ALogPosition;
  }
  // The keyword sees the joined text, since a word may be split between pieces: "jo" and "hn"
  // capitalized apart would give "JoHn", together they give "Jo" and "hn". The result is cut back
  // by the old piece lengths, so a change of length is refused and the pieces stay as they were.
  bool ApplyTextFormatting(const std::function<String(const String&)>& AFormat) override {
    const String before = GetText();
    const String after = AFormat(before);
    if (after.size() != before.size()) return false;
    size_t offset = 0;
    for (TPiece& piece : FPieces) {
      piece.Text = after.substr(offset, piece.Text.size());
      offset += piece.Text.size();
    }
    return true;
  }

 private:
  std::vector<TPiece> FPieces;
};

// The main text of a document a DOCVARIABLE handler answered, with its formatting; its final
// paragraph mark comes along only when the document's mail-merge KeepLastParagraph is set.
class TdxDocumentVariableContent : public TdxFieldResultContent {
 public:
  explicit TdxDocumentVariableContent(std::shared_ptr<TdxDocumentModel> ADocument)
      : FDocument(std::move(ADocument)) {}
  String GetText() const override {
    const TdxSimplePieceTable& main = *FDocument->MainPieceTable();
    // The setting is read from the answered document, not from the one that receives the text. The
    // distance between start and end leaves out the final paragraph mark, and the added 1 takes it
    // in.
    const int32_t length = main.DocumentEndLogPosition() - main.DocumentStartLogPosition() +
                           (FDocument->MailMergeOptions()->KeepLastParagraph() ? 1 : 0);
    return main.GetPlainText(main.DocumentStartLogPosition(), std::max(0, length));
  }
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
    if (pieceTable == nullptr) return 0;  // a simple text holds no copied document
    // The inserted length is measured as the growth of the whole text, so nothing else may change
    // this piece table between the two readings.
    const int32_t before = pieceTable->DocumentEndLogPosition();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand command(pieceTable, FDocument.get(),
                                                                      ALogPosition, false);
    command.Execute();
    return pieceTable->DocumentEndLogPosition() - before;
  }

 private:
  std::shared_ptr<TdxDocumentModel> FDocument;  // shared with the handler that answered it
};

// One symbol in its own font and size.
class TdxSymbolContent : public TdxFieldResultContent {
 public:
  TdxSymbolContent(Char ASymbol, String AFontName, int32_t ADoubleFontSize)
      : FSymbol(ASymbol), FFontName(std::move(AFontName)), FDoubleFontSize(ADoubleFontSize) {}
  String GetText() const override { return String(1, FSymbol); }
  // An empty font name or a size of 0 leaves that property of the inserted run as it is.
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    APieceTable.InsertFieldSymbolResult(ALogPosition, FSymbol);
    std::unique_ptr<TdxRunInfo> info = APieceTable.ObtainAffectedRunInfo(ALogPosition, 1);
    TdxTextRunBase* run = APieceTable.Runs()->GetItem(info->Start().RunIndex());
    if (!FFontName.empty()) run->SetFontName(FFontName);
    if (FDoubleFontSize > 0) run->SetDoubleFontSize(FDoubleFontSize);
    return 1;
  }
  // Insert reports exactly one character, so a formatting that makes none or several of it is
  // refused and the symbol stays.
  bool ApplyTextFormatting(const std::function<String(const String&)>& AFormat) override {
    const String after = AFormat(GetText());
    if (after.size() != 1) return false;
    FSymbol = after[0];
    return true;
  }

 private:
  Char FSymbol;
  String FFontName;
  int32_t FDoubleFontSize;
};

// A run whose text the layout supplies (a page number in a header or footer).
class TdxLayoutDependentContent : public TdxFieldResultContent {
 public:
  explicit TdxLayoutDependentContent(std::unique_ptr<TdxFieldResultFormatting> AFormatting)
      : FFormatting(std::move(AFormatting)) {}
  // The number is not known before the layout, so code that asks for text now gets this sign
  // instead of a number.
  String GetText() const override { return u"#"; }
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    // Only a full piece table takes layout-dependent runs; for a simpler one nothing is inserted
    // and 0 is reported.
    auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
    if (!pieceTable) return 0;
    pieceTable->InsertLayoutDependentTextRun(pieceTable->FindParagraphIndex(ALogPosition), ALogPosition,
                                             FFormatting.get());
    return 1;
  }

 private:
  std::unique_ptr<TdxFieldResultFormatting> FFormatting;
};

// One inline picture at its own size.
class TdxPictureContent : public TdxFieldResultContent {
 public:
  explicit TdxPictureContent(std::unique_ptr<TdxOfficeImage> AImage) : FImage(std::move(AImage)) {}
  // A picture has no text to show, so keywords and number or date pictures get an empty string
  // from it.
  String GetText() const override { return String(); }
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    InsertInlinePicture(&APieceTable, ALogPosition, *FImage);
    return 1;
  }

 private:
  std::unique_ptr<TdxOfficeImage> FImage;
};

// A relative name against the folder of a document stored under a POSIX path: "/" separates,
// backslashes written as in the code are read as separators too, "." and ".." are resolved and
// never climb above the root.
String ResolveAgainstPosixFolder(const String& AName, const String& ADocumentFileName) {
  // Collects the path parts and drops one at each "..". For the document "/docs/a/x.rtf" and the
  // name "../img/p.png" the parts grow to docs, a; ".." removes a; img and p.png follow, and the
  // result is "/docs/img/p.png".
  std::vector<String> parts;
  String part;
  const auto flush = [&] {
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  };
  // Keeps the last "/" so that the name starts a new part. Without any "/" rfind gives npos, npos
  // + 1 wraps to 0 and the folder is empty.
  const String folder = ADocumentFileName.substr(0, ADocumentFileName.rfind(u'/') + 1);
  for (const Char c : folder + AName) {
    if (c == u'/' || c == u'\\')
      flush();
    else
      part += c;
  }
  // The last part has no separator after it; without this call the file name itself would be lost.
  flush();
  String result;
  for (const String& p : parts) result += u"/" + p;
  return result;
}

// A page number that links to a bookmark: a HYPERLINK field to the anchor around the number.
class TdxPageLinkContent : public TdxFieldResultContent {
 public:
  TdxPageLinkContent(String AText, String ABookmarkName)
      : FText(std::move(AText)), FBookmarkName(std::move(ABookmarkName)) {}
  String GetText() const override { return FText; }
  // The text goes in first, because CreateHyperlink builds the field around characters that
  // already exist.
  int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const override {
    APieceTable.InsertPlainText(ALogPosition, FText);
    TdxHyperlinkInfo info;
    info.SetAnchor(FBookmarkName);
    const TdxField* link =
        APieceTable.CreateHyperlink(ALogPosition, static_cast<int32_t>(FText.size()), info);
    // The count takes in the link's marks and code, not just the number shown. If the link's last
    // run stands at 120 and the insertion began at 100, the result is 21; the text length alone
    // would leave part of the link uncounted.
    return APieceTable.GetRunLogPosition(link->LastRunIndex()) + 1 - ALogPosition;
  }
  // The length may change freely here, as the link is not built before Insert. "7" may become
  // "VII".
  bool ApplyTextFormatting(const std::function<String(const String&)>& AFormat) override {
    FText = AFormat(FText);
    return true;
  }

 private:
  String FText;
  String FBookmarkName;
};

// The option carries the meaning. The same empty value without it would be an ordinary result and
// would replace the old one.
std::unique_ptr<TdxCalculatedFieldValue> KeepOldResult() {
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(), TdxFieldResultOptions{TdxFieldResultOption::KeepOldResult});
}

// Null when the document has no such service, so callers test the pointer first.
std::shared_ptr<IdxPageNumberService> PageNumbers(const TdxSimplePieceTable& APieceTable) {
  return APieceTable.DocumentModel()->GetService<IdxPageNumberService>();
}

// A clock registered on the document goes before the system's local time, so a host can decide
// which moment its documents show. A null piece table goes straight to the local time.
double CurrentDateTime(const TdxSimplePieceTable* APieceTable) {
  if (APieceTable)
    if (const std::shared_ptr<IdxDateTimeService> clock =
            APieceTable->DocumentModel()->GetService<IdxDateTimeService>())
      return clock->Now();
  return platform::LocalNow();
}

}  // namespace

// Result formattings

std::unique_ptr<TdxFieldResultFormatting> TdxPageFieldResultFormatting::Clone() const {
  // The copy has to be of the same class, with both kinds of switches, because the value is
  // formatted only when the layout asks for it.
  return std::make_unique<TdxPageFieldResultFormatting>(NumericFormatting(), GeneralFormatting());
}

std::unique_ptr<TdxFieldResultFormatting> TdxNumPagesFieldResultFormatting::Clone() const {
  return std::make_unique<TdxNumPagesFieldResultFormatting>(NumericFormatting(), GeneralFormatting());
}

String TdxPageFieldResultFormatting::GetValue(int32_t AValue) const {
  try {
    // value_or makes an absent picture and an empty one look the same, so the last argument tells
    // the formatter whether the switch was there.
    String text = TdxNumericFieldFormatter().Format(AValue, NumericFormatting().value_or(String()),
                                                    NumericFormatting().has_value());
    const TdxGeneralFieldFormatter general;
    // The keywords work in the order of the code, each on the text the one before it left.
    for (const String& keyword : GeneralFormatting())
      if (!TdxCalculatedFieldBase::IsRunFormattingKeyword(keyword))
        text = general.Format(platform::Variant(text), text, keyword);
    return text;
  } catch (const std::exception&) {
    // A picture or keyword that cannot be applied still leaves the plain number on the page
    // instead of stopping the layout.
    return platform::IntToStr(AValue);
  }
}

std::optional<String> TdxPageFieldResultFormatting::GetValue(const IdxLayoutDependentTextContext& AFormatter,
                                                             TdxCustomDocumentModel*) const {
  return GetValue(GetValueCore(AFormatter));
}

// TC

const std::set<String>& TdxTocEntryField::GetSwitchesWithArgument() const {
  // The letters listed here take the word that follows them. "\n" is not among them, so it is read
  // as a flag.
  static const std::set<String> switches = CreateSwitchesWithArgument({u"f", u"l"});
  return switches;
}

void TdxTocEntryField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  // The base has to run first: Switches() below reads the instructions it stores. The other
  // Initialize methods depend on the same order.
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FText = Switches().GetArgumentAsString(0);
  FId = Switches().GetString(u"f");
  const std::optional<String> level = Switches().GetString(u"l");
  // The level is 1 without the switch and 0 when its text is not a number: "\l 3" gives 3, "\l x"
  // gives 0.
  FLevel = 1;
  if (level && !platform::TryStrToInt(*level, FLevel)) FLevel = 0;
  FOmitPageNumber = Switches().GetBool(u"n");
}

std::unique_ptr<TdxCalculatedFieldValue> TdxTocEntryField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  // The entry shows nothing in the text; what it describes stays in the members that Initialize
  // filled.
  return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(String()));
}

// NUMPAGES and PAGE

const std::set<String>& TdxNumPagesField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

TdxUpdateFieldOperationTypes TdxNumPagesField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  return AllUpdateTypes();
}

// Follows text boxes outward to the text that holds the outermost anchor. For a box inside a box
// in a header the answer is the header's piece table, after two steps.
TdxSimplePieceTable& TdxNumPagesField::GetTopLevelPieceTable(TdxSimplePieceTable& APieceTable) {
  TdxSimplePieceTable* result = &APieceTable;
  // A text box's anchor never stands in its own text, so the chain ends; the bound only guards
  // against a broken model.
  for (int32_t depth = 0; depth < 64; ++depth) {
    const auto* textBox = dynamic_cast<const TdxTextBoxContentType*>(result->ContentType());
    if (!textBox || !textBox->AnchorRun()) break;
    TdxSimplePieceTable* anchor = textBox->AnchorRun()->SimplePieceTable();
    if (!anchor || anchor == result) break;
    result = anchor;
  }
  return *result;
}

// A header or footer repeats on many pages, so no single number fits it. A text box anchored in
// one counts as part of it.
bool TdxNumPagesField::ShouldInsertLayoutDependentRun(TdxSimplePieceTable& APieceTable) {
  const TdxContentTypeBase* contentType = GetTopLevelPieceTable(APieceTable).ContentType();
  return contentType && contentType->IsHeaderFooter();
}

// A page number of the text that no layout has counted yet (a document just loaded, a copy
// being made) is not known: the result the field has stays, as the file's author saw it. An
// empty result gets the run that the layout fills in.
namespace {
bool KeepsResultUntilLaidOut(const TdxFieldCalculationContext& AContext) {
  // An empty result starts and ends at the same run, hence the strict comparison.
  return AContext.Field != nullptr && AContext.Field->Result().End() > AContext.Field->Result().Start();
}
}  // namespace

std::unique_ptr<TdxCalculatedFieldValue> TdxNumPagesField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  if (!ShouldInsertLayoutDependentRun(*AContext.PieceTable)) {
    if (const std::shared_ptr<IdxPageNumberService> pages = PageNumbers(*AContext.PieceTable)) {
      // A negative count means that there is no layout to count from, and the code goes on as if
      // the service were missing.
      const int32_t count = pages->GetPageCount();
      if (count >= 0) return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(count));
    }
    if (KeepsResultUntilLaidOut(AContext)) return KeepOldResult();
  }
  // Reached in headers and footers, and in other text when the count is unknown and the field has
  // no result to keep.
  return std::make_unique<TdxCalculatedFieldValue>(std::make_unique<TdxLayoutDependentContent>(
      std::make_unique<TdxNumPagesFieldResultFormatting>(NumericFormatting(), GeneralFormatting())));
}

// Layout-dependent content carries the switches with it and applies them when the number is known.
// Formatting it here would work on the "#" of GetText.
void TdxNumPagesField::ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                                            const TdxMailMergeCustomSeparators& ACustomSeparators) {
  if (!AValue.IsDocumentModelValue()) TdxCalculatedFieldBase::ApplyFieldFormatting(AValue, ACustomSeparators);
}

// As for NUMPAGES, content formats its own number later; a page number already known is formatted
// now.
void TdxPageField::ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                                        const TdxMailMergeCustomSeparators& ACustomSeparators) {
  if (!AValue.IsDocumentModelValue()) TdxCalculatedFieldBase::ApplyFieldFormatting(AValue, ACustomSeparators);
}

const std::set<String>& TdxPageField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

TdxUpdateFieldOperationTypes TdxPageField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  return AllUpdateTypes();
}

std::unique_ptr<TdxCalculatedFieldValue> TdxPageField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  // Just the main text asks for a fixed page. Headers, footers, text boxes and other piece tables
  // get the run that the layout fills in.
  if (AContext.PieceTable->IsMain()) {
    int32_t page = -1;
    // The ordinals of the running update go first. When they are present, a negative answer from
    // them is final and the service is not asked.
    if (AContext.Pages) {
      page = AContext.Pages->PageOf(*AContext.Field);
    } else if (const std::shared_ptr<IdxPageNumberService> pages = PageNumbers(*AContext.PieceTable)) {
      page = pages->GetPageOrdinal(*AContext.PieceTable,
                                   AContext.PieceTable->GetRunLogPosition(AContext.Field->FirstRunIndex()));
    }
    // An integer, so that "\#" and "\*" format it as they format the layout's numbers.
    if (page >= 0) return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(page));
    if (KeepsResultUntilLaidOut(AContext)) return KeepOldResult();
  }
  return std::make_unique<TdxCalculatedFieldValue>(std::make_unique<TdxLayoutDependentContent>(
      std::make_unique<TdxPageFieldResultFormatting>(NumericFormatting(), GeneralFormatting())));
}

// DATE, TIME, CREATEDATE

const std::set<String>& TdxDateField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

// The options exist only while a document loads. Without them, or with their date flag off, just a
// normal update changes the date, so copies and exports show the stored one.
TdxUpdateFieldOperationTypes TdxDateField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions* AOptions) const {
  TdxUpdateFieldOperationTypes result{TdxUpdateFieldOperationType::Normal};
  if (AOptions && AOptions->UpdateDateField()) result.Include(TdxUpdateFieldOperationType::Load);
  return result;
}

void TdxDateField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FUseLunarCalendar = Switches().GetBool(u"h");
  FUseShakaEraCalendar = Switches().GetBool(u"s");
  FUseLastFormat = Switches().GetBool(u"l");
}

std::unique_ptr<TdxCalculatedFieldValue> TdxDateField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  // The date wrapper gives the value the type Date, by which IsDateTimeValue knows it. A bare
  // double would be an ordinary number.
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(platform::VariantDate{CurrentDateTime(AContext.PieceTable)}));
}

const std::set<String>& TdxTimeField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

// Has its own flag in the load options, so a load can refresh times and leave dates alone, or the
// reverse.
TdxUpdateFieldOperationTypes TdxTimeField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions* AOptions) const {
  TdxUpdateFieldOperationTypes result{TdxUpdateFieldOperationType::Normal};
  if (AOptions && AOptions->UpdateTimeField()) result.Include(TdxUpdateFieldOperationType::Load);
  return result;
}

std::unique_ptr<TdxCalculatedFieldValue> TdxTimeField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(platform::VariantDate{platform::LocalNow()}));
}

std::unique_ptr<TdxDateTimeFieldFormatter> TdxTimeField::CreateDateTimeFormatter() const {
  // Matters when the code has no "\@": the default text is then a time, not a date. With the
  // formatter's fixed default "h:mm am/pm", 14:05 becomes "2:05 PM".
  return std::make_unique<TdxTimeFieldFormatter>();
}

const std::set<String>& TdxCreateDateField::GetSwitchesWithArgument() const {
  return NoSwitchesWithArgument();
}

void TdxCreateDateField::Initialize(TdxSimplePieceTable& APieceTable,
                                    TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FUseLunarCalendar = Switches().GetBool(u"h");
  FUseShakaEraCalendar = Switches().GetBool(u"s");
}

std::unique_ptr<TdxCalculatedFieldValue> TdxCreateDateField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(platform::VariantDate{platform::LocalNow()}));
}

// IF

const std::set<String>& TdxIfField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

void TdxIfField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FExpression1 = Switches().GetArgumentAsString(0);
  FCmpOperator = Switches().GetArgumentAsString(1);
  FExpression2 = Switches().GetArgumentAsString(2);
  // The branches are kept as intervals of the code rather than as text, so that their runs can be
  // copied with their formatting.
  FTrueResult = Switches().GetArgumentAsDocumentInterval(3);
  // The last argument may be left out. The default interval then makes GetCalculatedValueCore
  // answer empty text when the comparison fails.
  FFalseResult = Switches().ArgumentCount() >= 5 ? Switches().GetArgumentAsDocumentInterval(4)
                                                 : TdxDocumentLogInterval();
}

bool TdxIfField::Evaluate() const { return Evaluate(FExpression1, FCmpOperator, FExpression2); }

// Reduces both comparisons, of numbers and of text, to the sign of d, which the operator then
// tests against 0.
bool TdxIfField::Evaluate(const String& AExpression1, const String& AOperator, const String& AExpression2) {
  double d = 0;
  double a = 0;
  double b = 0;
  // Double precision: 16777217 and 16777216 are different numbers.
  if (platform::TryStrToFloat(AExpression1, a) && platform::TryStrToFloat(AExpression2, b)) {
    // Used only when both sides are numbers. "10" and "9" give 1, so "10 > 9" holds, while as text
    // "10" would come before "9".
    d = a - b;
  } else {
    const bool wildcards = AExpression2.find_first_of(u"*?") != String::npos;
    if (wildcards && (AOperator == u"=" || AOperator == u"<>"))
      return (AExpression1 == AExpression2) == (AOperator == u"=");
    // Compares code units, so case counts: "Smith" and "smith" are different, and capitals come
    // before small letters.
    d = AExpression1.compare(AExpression2);
  }
  if (AOperator == u"=") return d == 0;
  if (AOperator == u"<>") return d != 0;
  if (AOperator == u">=") return d >= 0;
  if (AOperator == u">") return d > 0;
  if (AOperator == u"<") return d < 0;
  if (AOperator == u"<=") return d <= 0;
  // An unknown or empty operator counts as false and selects the second branch.
  return false;
}

std::unique_ptr<TdxCalculatedFieldValue> TdxIfField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  // The intervals are positions in this field's code, so the context must hold the same field that
  // Initialize parsed, with its code unchanged.
  const TdxDocumentLogInterval branch = Evaluate() ? FTrueResult : FFalseResult;
  if (!branch.IsValid() || branch.Length == 0)
    return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(String()));
  return std::make_unique<TdxCalculatedFieldValue>(std::make_unique<TdxCodeRangeContent>(
      *AContext.PieceTable, *AContext.Field, branch.Start, branch.Length));
}

// Without a format keyword in the code the branch keeps the formatting it was copied with. A
// keyword wins over that, and its option is passed on alone.
TdxFieldResultOptions TdxIfField::GetResultFormatOptions() const {
  const TdxFieldResultOptions base = TdxCalculatedFieldBase::GetResultFormatOptions();
  return base == TdxFieldResultOptions()
             ? TdxFieldResultOptions{TdxFieldResultOption::DoNotApplyFieldCodeFormatting}
             : base;
}

// DOCVARIABLE

const std::set<String>& TdxDocVariableField::GetSwitchesWithArgument() const {
  return NoSwitchesWithArgument();
}

TdxUpdateFieldOperationTypes TdxDocVariableField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  using T = TdxUpdateFieldOperationType;
  TdxUpdateFieldOperationTypes result{T::Copy, T::Normal, T::CreateModelForExport};
  // The flag can fall during the calculation, so the answer before and after Update may differ.
  if (FIsUpdateFieldOperationTypeLoad) result.Include(T::Load);
  return result;
}

void TdxDocVariableField::Initialize(TdxSimplePieceTable& APieceTable,
                                     TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FVariableName = Switches().GetArgumentAsString(0);
  // Cleared first, so that a second Initialize does not append to the arguments of the first.
  FArguments.clear();
  // Argument 0 is the variable's name, so the list handed on starts at 1.
  for (int32_t i = 1; i < Switches().ArgumentCount(); ++i)
    FArguments.push_back(std::make_shared<TdxArgument>(Switches().GetArgumentToken(i)));
}

// The document's own policy decides first: Always and Never end the matter for every update type,
// a normal one included. Under the remaining policy an export needs both the printing and the
// field option, a copy just the field option. With the printing option off and the field option
// on, an export is held back and a copy is not.
bool TdxDocVariableField::ShouldUpdateDocVariables(const TdxSimplePieceTable& APieceTable,
                                                   TdxUpdateFieldOperationType AUpdateType) {
  using T = TdxUpdateFieldOperationType;
  const auto* model = dynamic_cast<const TdxDocumentModel*>(APieceTable.DocumentModel());
  // A document without these settings behaves as one with their defaults.
  if (!model) return true;
  const TdxUpdateDocVariablesBeforePrint policy =
      model->DocumentProperties() ? model->DocumentProperties()->UpdateDocVariablesBeforePrint()
                                  : TdxUpdateDocVariablesBeforePrint::Auto;
  switch (policy) {
    case TdxUpdateDocVariablesBeforePrint::Always:
      return true;
    case TdxUpdateDocVariablesBeforePrint::Never:
      return false;
    default:
      break;
  }
  // The copy made for printing or export follows the printing options first; copies of any kind
  // follow the field options.
  if (AUpdateType == T::CreateModelForExport && model->PrintingOptions() &&
      !model->PrintingOptions()->UpdateDocVariablesBeforePrint())
    return false;
  if ((AUpdateType == T::Copy || AUpdateType == T::CreateModelForExport) && model->FieldOptions() &&
      !model->FieldOptions()->UpdateDocVariablesBeforePrint())
    return false;
  return true;
}

// A separate condition for copies that CalculateField demands in addition to the policy, so a
// document set to Always can still keep its variables on a copy.
bool TdxDocVariableField::ShouldUpdateOnCopy(const TdxSimplePieceTable& APieceTable,
                                             TdxUpdateFieldOperationType AUpdateType) {
  if (AUpdateType != TdxUpdateFieldOperationType::Copy) return true;
  const auto* model = dynamic_cast<const TdxDocumentModel*>(APieceTable.DocumentModel());
  return !model || !model->FieldOptions() || model->FieldOptions()->UpdateDocVariablesBeforeCopy();
}

std::unique_ptr<TdxCalculatedFieldValue> TdxDocVariableField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  auto* model = dynamic_cast<TdxDocumentModel*>(AContext.PieceTable->DocumentModel());
  TdxDocumentVariableValue value;
  // If the document is of another class, the value stays empty and is handled like a variable
  // without a value.
  if (model) value = model->Variables()->GetVariableResult(FVariableName, FArguments);
  // Without a value a load keeps the stored result.
  if (value.IsEmpty()) FIsUpdateFieldOperationTypeLoad = false;
  // A document answered is inserted as it is; the document itself is never this one.
  if (value.Document && value.Document.get() != model)
    return std::make_unique<TdxCalculatedFieldValue>(
        std::make_unique<TdxDocumentVariableContent>(std::move(value.Document)));
  // An ordinary value keeps its type, so the format switches can still treat it as a number or a
  // date.
  return std::make_unique<TdxCalculatedFieldValue>(std::move(value.Value));
}

// INCLUDEPICTURE

const std::set<String>& TdxIncludePictureField::GetSwitchesWithArgument() const {
  // "\c" takes the filter's name; "\d" is a flag and takes nothing.
  static const std::set<String> switches = CreateSwitchesWithArgument({u"c"});
  return switches;
}

void TdxIncludePictureField::Initialize(TdxSimplePieceTable& APieceTable,
                                        TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FDocumentName = Switches().GetArgumentAsString(0);
  FGraphicsFilter = Switches().GetString(u"c").value_or(String());
  FSuppressStoreGraphicsDataWithDocument = Switches().GetBool(u"d");
}

// Lists the places in the order they are tried: the name as written, its unescaped form if that
// differs, then both against the document's folder. A relative name gives two entries when
// unescaping changes nothing and four when it does; without a document file name these are one and
// two.
std::vector<String> TdxIncludePictureField::GetCandidateLocations(const String& ADocumentFileName) const {
  std::vector<String> result{FDocumentName};
  const String unescaped = TdxHyperlinkUriHelper::UnescapeBackslashes(FDocumentName);
  if (unescaped != FDocumentName) result.push_back(unescaped);
  // Only against the document's own folder: a document without a file name resolves nothing,
  // never against the program's folder.
  if (!ADocumentFileName.empty() && TdxHyperlinkUriHelper::IsRelativePath(unescaped)) {
    // The loop appends to the list it reads. The count is taken beforehand, because a test against
    // the growing size would never end.
    const size_t count = result.size();
    for (size_t i = 0; i < count; ++i)
      result.push_back(ADocumentFileName[0] == u'/'
                           ? ResolveAgainstPosixFolder(result[i], ADocumentFileName)
                           : TdxHyperlinkUriHelper::ResolveRelativePath(result[i], ADocumentFileName));
  }
  return result;
}

// Null stands for every kind of failure: no stream service, no stream for the location, or data
// that is not a picture. The caller then tries its next location.
std::unique_ptr<TdxFieldResultContent> TdxLinkedPictureService::LoadPicture(const String& ALocation) {
  const std::shared_ptr<IdxUriStreamService> streams = FDocumentModel->GetService<IdxUriStreamService>();
  if (!streams) return nullptr;
  try {
    const std::unique_ptr<platform::Stream> stream = streams->GetStream(ALocation);
    if (!stream) return nullptr;
    return std::make_unique<TdxPictureContent>(TdxOfficeImage::CreateImage(*stream));
  } catch (const std::exception&) {
    return nullptr;  // not a picture we can read: the old result stays
  }
}

std::unique_ptr<TdxCalculatedFieldValue> TdxIncludePictureField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  const std::shared_ptr<IdxLinkedPictureService> pictures =
      AContext.PieceTable->DocumentModel()->GetService<IdxLinkedPictureService>();
  if (!pictures) return KeepOldResult();
  // The first location that loads ends the search, so the order of the candidates decides which
  // file is shown.
  for (const String& location : GetCandidateLocations(pictures->DocumentFileName()))
    if (std::unique_ptr<TdxFieldResultContent> picture = pictures->LoadPicture(location))
      return std::make_unique<TdxCalculatedFieldValue>(
          std::move(picture), TdxFieldResultOptions{TdxFieldResultOption::DoNotApplyFieldCodeFormatting});
  return KeepOldResult();
}

// SHAPE

const std::set<String>& TdxShapeField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

// Replaces the whole calculation, so neither the placeholder nor the format switches touch a
// shape.
std::unique_ptr<TdxCalculatedFieldValue> TdxShapeField::Update(const TdxFieldCalculationContext&) {
  return KeepOldResult();
}

std::unique_ptr<TdxCalculatedFieldValue> TdxShapeField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  return KeepOldResult();
}

// SYMBOL

const std::set<String>& TdxSymbolField::GetSwitchesWithArgument() const {
  static const std::set<String> switches = CreateSwitchesWithArgument({u"f", u"s"});
  return switches;
}

TdxUpdateFieldOperationTypes TdxSymbolField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  using T = TdxUpdateFieldOperationType;
  // PasteFromIE is absent, so a symbol that arrives by such a paste keeps the result it came with.
  return {T::Load, T::Copy, T::Normal, T::CreateModelForExport};
}

// Reads "0x" followed by hexadecimal digits, or a decimal number; -1 stands for text that is
// neither. "0x41" goes from 4 to 4 * 16 + 1 = 65, the same as "65". The prefix has to be written
// with a small x.
int32_t TdxSymbolField::GetCharacterCode(const String& AText) {
  int64_t value = -1;
  bool converted = false;
  if (AText.rfind(u"0x", 0) == 0) {
    // "0x" without digits fails here; the loop would not run and would leave 0 as a valid code.
    converted = AText.size() > 2;
    value = 0;
    for (size_t i = 2; i < AText.size() && converted; ++i) {
      const Char c = AText[i];
      const int32_t digit = c >= u'0' && c <= u'9'   ? c - u'0'
                            : c >= u'a' && c <= u'f' ? c - u'a' + 10
                            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                     : -1;
      // Tested before the multiplication: the largest value let through, 0x7FFFFFF, gives at most
      // 0x7FFFFFF * 16 + 15 = 2147483647, which still fits the int32_t returned.
      converted = digit >= 0 && value <= 0x7FFFFFF;
      value = value * 16 + digit;
    }
  } else {
    // Read in 64 bits and then checked, so that 4294967361 is refused instead of wrapping around
    // to 65.
    converted = platform::TryStrToInt64(AText, value) && value >= INT32_MIN && value <= INT32_MAX;
  }
  return converted ? static_cast<int32_t>(value) : -1;
}

void TdxSymbolField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FCharacterCode = GetCharacterCode(Switches().GetArgumentAsString(0));
  FIsAnsiCharacter = Switches().GetBool(u"a");
  FIsUnicodeCharacter = Switches().GetBool(u"u");
  FFontName = Switches().GetString(u"f").value_or(String());
  int32_t size = 0;
  const std::optional<String> sizeText = Switches().GetString(u"s");
  // Sizes are stored doubled: "12" gives 24. Text that is not a whole number from 1 to 1638 gives
  // 0, which the content takes as no size set.
  FDoubleFontSize =
      sizeText && platform::TryStrToInt(*sizeText, size) && size > 0 && size <= 1638 ? size * 2 : 0;
}

std::optional<Char> TdxSymbolField::GetUnicodeCharacterCode() const {
  if (FIsUnicodeCharacter) {
    if (FCharacterCode >= 0 && FCharacterCode <= 0xFFFF) return static_cast<Char>(FCharacterCode);
    return std::nullopt;
  }
  if (FCharacterCode < 0 || FCharacterCode > 0xFF) return std::nullopt;
  const uint8_t byte = static_cast<uint8_t>(FCharacterCode);
  // The byte is read in code page 1252, where it can differ from the Unicode value of the same
  // number: 128 is the euro sign, U+20AC.
  const String decoded = platform::text::BytesToString(1252, std::span<const uint8_t>(&byte, 1));
  if (decoded.size() != 1) return std::nullopt;
  return decoded[0];
}

std::unique_ptr<TdxCalculatedFieldValue> TdxSymbolField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  const std::optional<Char> symbol = GetUnicodeCharacterCode();
  // A code that names no character leaves no result, and a normal update then empties the field.
  if (!symbol) return TdxCalculatedFieldValue::Null();
  return std::make_unique<TdxCalculatedFieldValue>(
      std::make_unique<TdxSymbolContent>(*symbol, FFontName, FDoubleFontSize));
}

TdxFieldResultOptions TdxSymbolField::GetResultFormatOptions() const {
  TdxFieldResultOptions result = TdxCalculatedFieldBase::GetResultFormatOptions();
  // The symbol's font is part of its meaning, so the formatting of the field code must not replace
  // it, whatever keyword the code has.
  result.Include(TdxFieldResultOption::DoNotApplyFieldCodeFormatting);
  return result;
}

// HYPERLINK

const std::set<String>& TdxHyperlinkField::GetSwitchesWithArgument() const {
  static const std::set<String> switches = CreateSwitchesWithArgument({u"l", u"o", u"t"});
  return switches;
}

TdxUpdateFieldOperationTypes TdxHyperlinkField::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  return AllUpdateTypes();
}

void TdxHyperlinkField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  // Just the location is unescaped; the anchor, the tip and the target are taken as the parser
  // gives them.
  FLocation = TdxHyperlinkUriHelper::UnescapeBackslashes(Switches().GetArgumentAsString(0));
  FLocationInFile = Switches().GetString(u"l").value_or(String());
  FAppendCoordinates = Switches().GetBool(u"m");
  FOpenInNewWindow = Switches().GetBool(u"n");
  FScreenTip = Switches().GetString(u"o").value_or(String());
  FTarget = Switches().GetString(u"t").value_or(String());
}

// Works on the document directly instead of returning a value: it brings the link data kept for
// the field in line with the code. The visible text stays, except that an empty one is filled in.
std::unique_ptr<TdxCalculatedFieldValue> TdxHyperlinkField::Update(
    const TdxFieldCalculationContext& AContext) {
  TdxSimplePieceTable& pieceTable = *AContext.PieceTable;
  // Where the document does not allow hyperlinks, neither the link data nor the text is touched.
  if (!pieceTable.DocumentModel()->DocumentCapabilities()->HyperlinksAllowed()) return KeepOldResult();
  TdxHyperlinkInfo info;
  info.SetNavigateUri(FLocation);
  info.SetAnchor(FLocationInFile);
  info.SetTarget(FTarget);
  info.SetToolTip(FScreenTip);
  // The context's field is const, so the one to change is fetched from the piece table by its
  // index.
  TdxField* field = pieceTable.Fields()[AContext.Field->Index()];
  if (pieceTable.IsHyperlinkField(field)) {
    // Replaced only when something differs, so an update that finds nothing new leaves the
    // document unchanged.
    if (!(pieceTable.GetHyperlinkInfo(*field) == info)) pieceTable.ReplaceHyperlinkInfo(field->Index(), info);
  } else {
    pieceTable.InsertHyperlinkInfo(field->Index(), info);
    const String text = FLocation.empty() ? FLocationInFile : FLocation;
    // A text that is already there may have been written by the user and is kept. An empty result
    // gets the location or, without one, the anchor; with neither it stays empty.
    if (field->GetResultLength(pieceTable) == 0 && !text.empty())
      pieceTable.ModifyHyperlinkResult(field, text);
  }
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(), TdxFieldResultOptions{TdxFieldResultOption::HyperlinkField});
}

std::unique_ptr<TdxCalculatedFieldValue> TdxHyperlinkField::GetCalculatedValueCore(
    const TdxFieldCalculationContext&) {
  // The base requires this method, but the Update above does not call it.
  return KeepOldResult();
}

// MERGEFIELD

const std::set<String>& TdxMergefieldField::GetSwitchesWithArgument() const {
  static const std::set<String> switches = CreateSwitchesWithArgument({u"b", u"f"});
  return switches;
}

void TdxMergefieldField::Initialize(TdxSimplePieceTable& APieceTable,
                                    TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FDataFieldName = Switches().GetArgumentAsString(0);
  FTextBeforeIfFieldNotBlank = Switches().GetString(u"b").value_or(String());
  FTextAfterIfFieldNotBlank = Switches().GetString(u"f").value_or(String());
  // "\m" marks the name as a mapped one: it is then passed in both parameters of the data service.
  // Otherwise the mapped name is empty.
  FMappedField = Switches().GetBool(u"m") ? FDataFieldName : String();
  FEnableConversionForVerticalFormatting = Switches().GetBool(u"v");
}

std::unique_ptr<TdxCalculatedFieldValue> TdxMergefieldField::GetEmptyValue() const {
  return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(String()));
}

// Looks the value up in the document's data service and adds the texts of "\b" and "\f" around it
// unless it is blank.
std::unique_ptr<TdxCalculatedFieldValue> TdxMergefieldField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  const std::shared_ptr<IdxFieldDataService> data =
      AContext.PieceTable->DocumentModel()->GetService<IdxFieldDataService>();
  platform::Variant value;
  if (data) value = data->GetFieldValue(FDataFieldName, FMappedField, AContext.MailMergeDataMode);
  // Blank means no value, null or a string of length 0. The number 0 and a single space are not
  // blank and get the surrounding texts.
  const bool blank = value.IsEmpty() || value.IsNull() ||
                     (value.Type() == platform::VariantType::String && value.AsString().empty());
  if (blank) return GetEmptyValue();
  // Without surrounding text the value keeps its type for the date and number pictures; joining
  // texts to it makes it a string.
  if (FTextBeforeIfFieldNotBlank.empty() && FTextAfterIfFieldNotBlank.empty())
    return std::make_unique<TdxCalculatedFieldValue>(std::move(value));
  // With "\b" giving "Dear " and "\f" giving "," the value Ann becomes "Dear Ann,".
  return std::make_unique<TdxCalculatedFieldValue>(
      platform::Variant(FTextBeforeIfFieldNotBlank + value.ToString() + FTextAfterIfFieldNotBlank));
}

// PAGEREF

const std::set<String>& TdxPageRefField::GetSwitchesWithArgument() const { return NoSwitchesWithArgument(); }

void TdxPageRefField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FBookmarkName = Switches().GetArgumentAsString(0);
  FCreateHyperlink = Switches().GetBool(u"h");
  FRelativePosition = Switches().GetBool(u"p");
}

TdxBookmark* TdxBookmarkResolutionService::FindBookmarkByName(const String& AName) {
  // A service without a piece table finds no bookmark, which PAGEREF treats like an unknown name.
  return FPieceTable ? FPieceTable->Bookmarks()->FindByName(AName) : nullptr;
}

// A registered resolution service decides alone: when it finds nothing, the piece table's own
// bookmarks are not searched.
TdxBookmark* TdxPageRefField::FindBookmarkByName(TdxSimplePieceTable& APieceTable) const {
  if (const std::shared_ptr<IdxBookmarkResolutionService> resolution =
          APieceTable.DocumentModel()->GetService<IdxBookmarkResolutionService>())
    return resolution->FindBookmarkByName(FBookmarkName);
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  return pieceTable ? pieceTable->Bookmarks()->FindByName(FBookmarkName) : nullptr;
}

void TdxPageRefField::BeforeCalculateFields(TdxSimplePieceTable& ASourcePieceTable,
                                            const TdxField& ADocumentField) {
  TdxCalculatedFieldBase::BeforeCalculateFields(ASourcePieceTable, ADocumentField);
  // Reset first, so that the early returns below leave "no page" and not the number of an earlier
  // preparation.
  FTargetPageNumber = -1;
  const std::shared_ptr<IdxPageNumberService> layout =
      ASourcePieceTable.DocumentModel()->GetService<IdxPageNumberService>();
  if (!layout) return;
  const TdxBookmark* bookmark = FindBookmarkByName(ASourcePieceTable);
  if (!bookmark || !bookmark->PieceTable()) return;
  // The page is asked for in the bookmark's own piece table, which need not be the one that holds
  // the field.
  const int32_t page = layout->GetPageOrdinal(*bookmark->PieceTable(), bookmark->NormalizedStart());
  if (page >= 0) FTargetPageNumber = page;
}

std::unique_ptr<TdxCalculatedFieldValue> TdxPageRefField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  // Covers a missing layout, an unknown bookmark and a field that was not prepared: the result is
  // empty text.
  if (FTargetPageNumber < 0) return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(String()));
  // A link needs both "\h" and a document that allows hyperlinks. Otherwise the number goes out as
  // an integer, which the base can format.
  if (FCreateHyperlink && AContext.PieceTable->DocumentModel()->DocumentCapabilities()->HyperlinksAllowed())
    return std::make_unique<TdxCalculatedFieldValue>(
        std::make_unique<TdxPageLinkContent>(platform::IntToStr(FTargetPageNumber), FBookmarkName),
        TdxFieldResultOptions{TdxFieldResultOption::DoNotApplyFieldCodeFormatting});
  return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(FTargetPageNumber));
}

// SEQ

const std::set<String>& TdxSequenceField::GetSwitchesWithArgument() const {
  // "\r" and "\s" take a value after them; "\h" is a flag.
  static const std::set<String> switches = CreateSwitchesWithArgument({u"r", u"s"});
  return switches;
}

void TdxSequenceField::Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) {
  TdxCalculatedFieldBase::Initialize(APieceTable, std::move(AInstructions));
  FId = Switches().GetArgumentAsString(0);
  FHideResult = Switches().GetBool(u"h");
}

std::unique_ptr<TdxCalculatedFieldValue> TdxSequenceField::GetCalculatedValueCore(
    const TdxFieldCalculationContext& AContext) {
  std::optional<int32_t> number;
  if (AContext.Sequences) {
    // The manager of the pass is shared by its SEQ fields. Without one, a temporary manager is
    // built for this field alone.
    number = AContext.Sequences->GetNumber(*AContext.Field);
  } else {
    number = TdxSequentialFieldManager(*AContext.PieceTable).GetNumber(*AContext.Field);
  }
  bool formatted = false;
  // "\h" hides the number unless a keyword asks for a form of it. "\h \* roman" shows the number,
  // while "\h \* MergeFormat" hides it, because MergeFormat shapes runs and not the number.
  for (const String& keyword : GeneralFormatting()) formatted = formatted || !IsRunFormattingKeyword(keyword);
  // Without an identifier there is no sequence to show a number of.
  if (!number || (FHideResult && !formatted))
    return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(String()));
  // Has to be an integer: ApplyFieldFormatting recognizes a number by its type and passes anything
  // else on as text.
  return std::make_unique<TdxCalculatedFieldValue>(platform::Variant(*number));
}

void TdxSequenceField::ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                                            const TdxMailMergeCustomSeparators&) {
  // The empty text of a hidden or unnumbered field ends here, before the number formatting can
  // make digits of it.
  if (AValue.RawValue().Type() != platform::VariantType::Int64) {
    AValue.SetValueConvertedToString(AValue.Text());
    return;
  }
  // The number is formatted from the complete switch list, in place of the base's steps, and the
  // merge separators play no part in it.
  AValue.SetValueConvertedToString(
      TdxFieldNumberFormatting::Format(static_cast<double>(AValue.RawValue().AsInt64()), Switches()));
}

/*
 * Turns the groups of an RTF field into marks and text in the piece table of the body. The field
 * group reacts to its keywords by swapping in a destination for the code or the result, and these
 * write into the same shared content. They meet in the innermost TdxRtfFieldInfo, whose state
 * moves from NotInserted through InCode to AfterCode and decides which marks are still due. The
 * marks come in the order code start, code end, result end; the last is written when the field
 * group closes, which also takes the entry off the stack of open fields.
 */
#include "richedit/formats/rtf/RtfFieldDestinations.h"

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/DocumentModel.h"

namespace rtf_field_destinations {

using TState = TdxRtfFieldInfo::TState;

bool HyperlinksAllowed(TdxRtfImporter& AImporter) {
  const TdxDocumentModel* model = AImporter.DocumentModel();
  return model == nullptr || model->DocumentCapabilities()->HyperlinksAllowed();
}

// The nested group inside the field group that "fldinst" or "fldrslt" opens; none when the
// keyword stands directly in the field group, which makes the file invalid.
TdxFieldDestination& NestedFieldGroup(TdxRtfImporter& AImporter) {
  auto* field = dynamic_cast<TdxFieldDestination*>(AImporter.Destination());
  // The field group starts at level 1 and its clone for a group inside has level 2, so
  // "{\field{\fldinst" passes and "{\field\fldinst" throws.
  if (field == nullptr || field->NestedGroupLevel() <= 1) TdxRtfImporter::ThrowInvalidRtfFile();
  return *field;
}

void OpenCodeDestination(TdxRtfImporter& AImporter, TdxFieldDestination& AField) {
  if (HyperlinksAllowed(AImporter))
    AImporter.SetDestination(std::make_unique<TdxCodeFieldDestination>(&AImporter, AField.SharedContent()));
  else
    AImporter.SetDestination(
        std::make_unique<TdxCodeFieldHyperlinksDisabledDestination>(&AImporter, AField.SharedContent()));
}

void FieldInstructionsKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxFieldDestination& destination = NestedFieldGroup(AImporter);
  TdxRtfFieldInfo& field = destination.Field();
  // A second code group extends the code: the code end just written is taken back.
  if (field.FState == TState::AfterCode && destination.Content().RemoveLastFieldCodeEnd())
    field.FState = TState::InCode;
  OpenCodeDestination(AImporter, destination);
}

void FieldResultKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  TdxFieldDestination& destination = NestedFieldGroup(AImporter);
  TdxRtfFieldInfo& field = destination.Field();
  // A field with code gets its result here, and so does a hyperlink whose code was dropped: it is
  // still NotInserted, but its result has to stay plain text and not turn into code.
  if (field.FState != TState::NotInserted || (field.FIsHyperlink && !HyperlinksAllowed(AImporter))) {
    if (field.FState == TState::InCode) {
      destination.Content().AppendFieldMark(AImporter.Position(), TdxRtfCollectedRunKind::FieldCodeEnd);
      field.FState = TState::AfterCode;
    }
    AImporter.SetDestination(
        std::make_unique<TdxResultFieldDestination>(&AImporter, destination.SharedContent()));
  } else {
    // No code was read: the result text becomes the code.
    OpenCodeDestination(AImporter, destination);
  }
}

void FieldLockKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  // No group level is checked, so the flag may stand directly in the field group. It waits in the
  // field info until the result end mark is written.
  if (auto* destination = dynamic_cast<TdxFieldSubDestination*>(AImporter.Destination()))
    destination->Field().FIsLock = true;
}

// The document keeps no option to update fields on paste, so the code view is always kept.
void FieldCodeViewKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* destination = dynamic_cast<TdxFieldSubDestination*>(AImporter.Destination()))
    destination->Field().FIsCodeView = true;
}

void IgnoredFieldKeywordHandler(TdxRtfImporter&, int32_t, bool) {}

}  // namespace rtf_field_destinations

using namespace rtf_field_destinations;

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxFieldSubDestination::CreateClone() {
  std::unique_ptr<TdxFieldSubDestination> result = CreateInstance();
  // A new instance starts at level 1; the copied level, raised by IncreaseGroupLevel() after the
  // clone is made, tells an inner group from the one that opened the part.
  result->FNestedGroupLevel = FNestedGroupLevel;
  return result;
}

void TdxFieldSubDestination::BeforePopRtfState() {
  // The level is compared before it is lowered: an inner clone at 2 closes without effect, the
  // destination at 1 finishes its part.
  if (FNestedGroupLevel-- == 1) FinishFieldPart();
}

TdxRtfFieldInfo& TdxFieldSubDestination::Field() {
  // A field part whose field was closed by a misplaced group: the file does not hold together.
  if (Content().Fields().empty()) TdxRtfImporter::ThrowInvalidRtfFile();
  return Content().Fields().back();
}

void TdxFieldSubDestination::EnsureFieldInserted() {
  TdxRtfFieldInfo& field = Field();
  if (field.FState != TState::NotInserted) return;
  Content().AppendFieldMark(Importer()->Position(), TdxRtfCollectedRunKind::FieldCodeStart);
  field.FState = TState::InCode;
}

// --- field group ------------------------------------------------------------------------------

std::unique_ptr<TdxFieldSubDestination> TdxFieldDestination::CreateInstance() {
  return std::make_unique<TdxFieldDestination>(Importer(), SharedContent());
}

bool TdxFieldDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                             bool AHasParameter) {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("fldinst", FieldInstructionsKeywordHandler);
    result.Add("fldrslt", FieldResultKeywordHandler);
    result.Add("fldlock", FieldLockKeywordHandler);
    result.Add("dxfldcodeview", FieldCodeViewKeywordHandler);
    for (const char* keyword : {"fldedit", "flddirty", "fldpriv"})
      result.Add(keyword, IgnoredFieldKeywordHandler);
    return result;
  }();
  if (TdxTranslateKeywordEvent handler = table.Find(AKeyword)) {
    handler(*Importer(), AParameterValue, AHasParameter);
    return true;
  }
  return TdxFieldSubDestination::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
}

void TdxFieldDestination::FinishFieldPart() {
  // Lowered before the early return below, because a count still above zero at the end of the file
  // makes ParseRtfStream() reject it.
  Importer()->ChangeOpenFieldCount(-1);
  TdxRtfCollectedContent& content = Content();
  // A copy: the state changes below need not reach the stack, whose entry is removed at the end.
  TdxRtfFieldInfo field = Field();
  TdxRtfInputPosition& position = Importer()->Position();
  if (field.FState == TState::NotInserted) {
    // A dropped hyperlink leaves only its result; any other field without code is empty.
    if (field.FIsHyperlink) {
      content.Fields().pop_back();
      return;
    }
    // An empty field still gets all three marks: this start, then, as the local state is now
    // InCode, the code end and the result end.
    content.AppendFieldMark(position, TdxRtfCollectedRunKind::FieldCodeStart);
    field.FState = TState::InCode;
  }
  if (field.FState == TState::InCode) content.AppendFieldMark(position, TdxRtfCollectedRunKind::FieldCodeEnd);
  content.AppendFieldMark(position, TdxRtfCollectedRunKind::FieldResultEnd, field.FIsLock, field.FIsCodeView);
  content.Fields().pop_back();
}

// --- code --------------------------------------------------------------------------------------

std::unique_ptr<TdxFieldSubDestination> TdxCodeFieldDestination::CreateInstance() {
  return std::make_unique<TdxCodeFieldDestination>(Importer(), SharedContent());
}

void TdxCodeFieldDestination::StartField() {
  // The outer code start goes in first, while Field() still returns the outer field and not the
  // one about to open.
  EnsureFieldInserted();
  TdxFieldSubDestination::StartField();
}

void TdxCodeFieldDestination::FinishFieldPart() {
  EnsureFieldInserted();
  TdxRtfFieldInfo& field = Field();
  if (field.FState != TState::InCode) return;
  Content().AppendFieldMark(Importer()->Position(), TdxRtfCollectedRunKind::FieldCodeEnd);
  field.FState = TState::AfterCode;
}

void TdxCodeFieldDestination::ProcessCharCore(Char ACh) {
  EnsureFieldInserted();
  TdxFieldSubDestination::ProcessCharCore(ACh);
}

void TdxCodeFieldDestination::ProcessTextCore(const String& AText) {
  EnsureFieldInserted();
  TdxFieldSubDestination::ProcessTextCore(AText);
}

std::unique_ptr<TdxFieldSubDestination> TdxCodeFieldHyperlinksDisabledDestination::CreateInstance() {
  return std::make_unique<TdxCodeFieldHyperlinksDisabledDestination>(Importer(), SharedContent());
}

bool TdxCodeFieldHyperlinksDisabledDestination::DropsCode(const String& AText) {
  TdxRtfFieldInfo& field = Field();
  // Tested only while no code start is written; after that the code is in the text and is kept.
  // Once set, the flag makes later pieces vanish without a new search. For example " hyperlink x"
  // becomes " HYPERLINK X" and matches.
  if (!field.FIsHyperlink && field.FState == TState::NotInserted) {
    String upper(AText);
    for (Char& ch : upper) ch = platform::AsciiUpperCase(ch);
    field.FIsHyperlink = upper.find(u"HYPERLINK") != String::npos;
  }
  return field.FIsHyperlink;
}

void TdxCodeFieldHyperlinksDisabledDestination::FinishFieldPart() {
  // A code end here would have no start in front of it; with the state left at NotInserted the
  // field group later removes the entry without marks.
  if (!Field().FIsHyperlink) TdxCodeFieldDestination::FinishFieldPart();
}

void TdxCodeFieldHyperlinksDisabledDestination::ProcessCharCore(Char ACh) {
  if (!DropsCode(String(1, ACh))) TdxCodeFieldDestination::ProcessCharCore(ACh);
}

void TdxCodeFieldHyperlinksDisabledDestination::ProcessTextCore(const String& AText) {
  if (!DropsCode(AText)) TdxCodeFieldDestination::ProcessTextCore(AText);
}

// It has no part of its own to finish: the result end is written by the field group when that
// closes.
std::unique_ptr<TdxFieldSubDestination> TdxResultFieldDestination::CreateInstance() {
  return std::make_unique<TdxResultFieldDestination>(Importer(), SharedContent());
}

static_assert(
    FitsRtfDestinationObjectBytes<TdxFieldDestination, TdxCodeFieldDestination,
                                  TdxCodeFieldHyperlinksDisabledDestination, TdxResultFieldDestination>());

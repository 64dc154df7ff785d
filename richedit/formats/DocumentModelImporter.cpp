/*
 * Runs a document reader over a stream, with a progress indication around the read. Both Import
 * overloads end in the subclass's ImportCore: the file one copies the file to memory and hands the
 * copy to the stream one, which checks the stream and opens and closes the progress. The helper at
 * the end stands apart from that path and works on a section whose own headers and footers are set
 * already.
 */
#include "richedit/formats/DocumentModelImporter.h"

#include <algorithm>
#include <climits>
#include <typeinfo>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxDocumentModelImporter::TdxDocumentModelImporter(TdxDocumentModel* ADocumentModel,
                                                   IdxImporterOptions* AOptions)
    : FDocumentModel(ADocumentModel), FOptions(AOptions) {
  // The progress reports through the model's services, so without a model it stays null and Import
  // has to test for it.
  if (ADocumentModel != nullptr)
    FProgressIndication = std::make_unique<TdxProgressIndication>(ADocumentModel->ServiceManager());
}

TdxDocumentModelImporter::~TdxDocumentModelImporter() = default;

TdxDocumentModelUnitConverter* TdxDocumentModelImporter::UnitConverter() const {
  return FDocumentModel != nullptr ? FDocumentModel->UnitConverter() : nullptr;
}

void TdxDocumentModelImporter::Import(platform::Stream* AStream) {
  if (AStream == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"stream", nullptr);
  if (!FProgressIndication) return ImportCore(*AStream);
  // Positions are 64-bit and the progress takes 32-bit values: a size of 3,000,000,000 becomes
  // 2,147,483,647 instead of wrapping to a negative number.
  const auto clamp = [](int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, INT32_MAX));
  };
  const int64_t position = AStream->Position();
  // The range ends at the stream's end, so that a reader reports the position it reached.
  FProgressIndication->Begin(platform::GetResourceString(sdxRichEditMsg_Loading), clamp(position),
                             clamp(position), clamp(AStream->Size()));
  platform::TryFinally([&] { ImportCore(*AStream); }, [&] { FProgressIndication->End(); });
}

void TdxDocumentModelImporter::Import(const String& AFileName) {
  platform::FileStream file(AFileName, platform::FileMode::OpenRead);
  platform::MemoryStream memory;
  memory.CopyFrom(file, 0);
  // Import starts from the current position, so the copy is rewound first; a 100-byte copy left at
  // 100 would give the reader nothing.
  memory.SetPosition(0);
  // The call is virtual, so a reader that overrides the stream overload gets files through it too.
  Import(&memory);
}

namespace {

// Only indexes are copied, so both sections then share one part: an unset First takes the previous
// 4, while an Odd already at 7 stays 7.
template <typename T>
void LinkUnnamedPartsToPrevious(TdxSectionHeadersFooters<T>& AParts,
                                const TdxSectionHeadersFooters<T>& APrevious) {
  for (const TdxRichEditHeaderFooterType type :
       {TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd,
        TdxRichEditHeaderFooterType::Even})
    if (AParts.GetObjectIndex(type) == AParts.GetInvalidIndex())
      AParts.SetObjectIndexCore(type, APrevious.GetObjectIndex(type));
}

}  // namespace

// Looks a single section back, so sections must come in document order: section 3 gets section 1's
// header only after section 2 has taken it.
void LinkUnnamedHeadersFootersToPrevious(TdxSection& ASection) {
  const TdxSection* previous = ASection.Previous();
  if (previous == nullptr) return;
  LinkUnnamedPartsToPrevious(*ASection.Headers(), *previous->Headers());
  LinkUnnamedPartsToPrevious(*ASection.Footers(), *previous->Footers());
}

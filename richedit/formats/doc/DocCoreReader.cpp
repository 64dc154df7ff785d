#include "richedit/formats/doc/DocCoreReader.h"

#include "platform/core/OLEDocument.h"
#include "richedit/formats/doc/DocTexts.h"

namespace {

std::vector<uint8_t> ReadWhole(platform::Stream& AStream) {
  AStream.SetPosition(0);
  return AStream.ReadAll();
}

}  // namespace

TdxDocCoreReader::TdxDocCoreReader(platform::Stream& AStream,
                                   const TdxDocumentModelUnitConverter& AUnitConverter)
    : FFactory(AUnitConverter) {
  try {
    TdxOLEDocument document(&AStream, TdxOLEDocumentMode::dmReading);
    platform::Stream* main = document.StreamByName(u"WordDocument");
    if (main == nullptr) ThrowInvalidDocFile();
    FMainStream = ReadWhole(*main);
    FMainReader = TdxDocBinaryReader(FMainStream);
    FFileInformationBlock.Read(FMainReader);
    const bool oneTable = FFileInformationBlock.Flags().Contains(TdxFileInformationFlag::TableStreamType);
    platform::Stream* table = document.StreamByName(oneTable ? u"1Table" : u"0Table");
    if (table == nullptr) ThrowInvalidDocFile();
    FTableStream = ReadWhole(*table);
    if (platform::Stream* data = document.StreamByName(u"Data"); data != nullptr) {
      FDataStream = ReadWhole(*data);
      FHasDataStream = true;
    }
  } catch (const EdxOLEDocument&) {
    ThrowInvalidDocFile();
  }
  FTableReader = TdxDocBinaryReader(FTableStream);
  FDataReader = TdxDocBinaryReader(FDataStream);
  const TdxFileInformationBlock& fib = FFileInformationBlock;
  fib.CheckAgainstStreams(FMainReader.Size(), FTableReader.Size());
  FFactory.SetVersion(fib.Version());

  const auto clx =
      TdxComplexFileInformation::FromStream(FTableReader, fib.ComplexFileInformationOffset(),
                                            static_cast<uint32_t>(fib.ComplexFileInformationSize()));
  if (clx->HasPieceTable()) {
    FPieceTable = TdxDocPieceTable::FromByteArray(clx->PieceTableBytes());
  } else {
    const int64_t last =
        static_cast<int64_t>(fib.MainDocumentLength()) + fib.FootNotesLength() + fib.HeadersFootersLength();
    if (last > INT32_MAX) ThrowInvalidDocFile();
    FPieceTable = TdxDocPieceTable::CreateDefault(fib.FirstCharacterFileOffset(), static_cast<int32_t>(last));
  }
  FPieceTable->CheckPieces(FMainReader.Size());

  auto characters =
      TdxBinTable::FromStream(FTableReader, fib.CharacterTableOffset(),
                              static_cast<uint32_t>(fib.CharacterTableSize()), FMainReader.Size());
  auto paragraphs =
      TdxBinTable::FromStream(FTableReader, fib.ParagraphTableOffset(),
                              static_cast<uint32_t>(fib.ParagraphTableSize()), FMainReader.Size());
  FPages = std::make_unique<TdxFormattedDiskPageHelper>(
      FMainReader, std::move(characters), std::move(paragraphs), FHasDataStream ? &FDataReader : nullptr);
}

String TdxDocCoreReader::MainText() const {
  return FPieceTable->ReadText(FMainReader, FFileInformationBlock.MainDocumentLength());
}

TdxDocPropertyContainer* TdxDocCoreReader::CharacterProperties(int32_t ACharacterPosition) {
  const int64_t offset = FileOffset(ACharacterPosition);
  return FPages->UpdateCharacterProperties(
      offset < 0 || offset > INT32_MAX ? -1 : static_cast<int32_t>(offset), FFactory);
}

std::unique_ptr<TdxDocPropertyContainer> TdxDocCoreReader::ParagraphProperties(int32_t ACharacterPosition) {
  auto container = FFactory.CreatePropertyContainer({TdxChangeActionType::Paragraph});
  const int64_t offset = FileOffset(ACharacterPosition);
  if (offset >= 0 && offset <= INT32_MAX)
    FPages->UpdateParagraphProperties(static_cast<int32_t>(offset), *container);
  return container;
}

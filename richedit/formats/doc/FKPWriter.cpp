#include "richedit/formats/doc/FKPWriter.h"

#include "richedit/model/utils/RichEditExceptions.h"

namespace {

int32_t FileOffsetOf(int32_t ACharacterPosition) {
  const int64_t offset = TdxFKPWriter::TextStart + 2 * static_cast<int64_t>(ACharacterPosition);
  if (ACharacterPosition < 0 || offset > INT32_MAX) TdxRichEditExceptions::RaiseInternalError();
  return static_cast<int32_t>(offset);
}

}  // namespace

TdxFKPWriter::TdxFKPWriter(platform::Stream& APropertiesStream, platform::Stream& ADataStream)
    : FPropertiesWriter(APropertiesStream),
      FDataStreamWriter(ADataStream),
      FCurrentCharacterPage(std::make_unique<TdxCHPXFormattedDiskPage>()),
      FCurrentParagraphPage(std::make_unique<TdxPAPXFormattedDiskPage>()) {}

void TdxFKPWriter::WriteTextRun(int32_t ACharacterPosition, std::span<const uint8_t> APropertyModifiers) {
  // The Chpx length is one byte: a longer group would be cut, not written.
  if (APropertyModifiers.size() > 255) TdxRichEditExceptions::RaiseInternalError();
  const int32_t fc = FileOffsetOf(ACharacterPosition);
  if (FCurrentCharacterPage->TryToAddGrpprlAndPosition(fc, APropertyModifiers)) return;
  WriteCurrentCharacterFKP(fc);
  FCurrentCharacterPage = std::make_unique<TdxCHPXFormattedDiskPage>();
  if (!FCurrentCharacterPage->TryToAddGrpprlAndPosition(fc, APropertyModifiers))
    TdxRichEditExceptions::RaiseInternalError();
}

void TdxFKPWriter::WriteParagraph(int32_t ACharacterPosition, int32_t AParagraphStyleIndex,
                                  std::span<const uint8_t> APropertyModifiers) {
  WriteParagarphGrpprlAndPosition(FileOffsetOf(ACharacterPosition), AParagraphStyleIndex, APropertyModifiers);
}

void TdxFKPWriter::WriteParagarphGrpprlAndPosition(int32_t AFilePosition, int32_t AParagraphStyleIndex,
                                                   std::span<const uint8_t> AGrpprl) {
  if (FCurrentParagraphPage->TryToAddGrpprlAndPosition(AFilePosition, AParagraphStyleIndex, AGrpprl)) return;
  // A page that an over-long group alone refused stays open for the reference to it: closing it
  // empty would index a page without paragraphs.
  if (FCurrentParagraphPage->RunCount() > 0) {
    WriteCurrentParagraphFKP(AFilePosition);
    FCurrentParagraphPage = std::make_unique<TdxPAPXFormattedDiskPage>();
    if (FCurrentParagraphPage->TryToAddGrpprlAndPosition(AFilePosition, AParagraphStyleIndex, AGrpprl))
      return;
  }
  CreateHugeParagraphFKP(AFilePosition, AParagraphStyleIndex, AGrpprl);
}

int32_t TdxFKPWriter::WriteDataStreamGroup(std::span<const uint8_t> AGrpprl) {
  if (AGrpprl.size() > 0xFFFF) TdxRichEditExceptions::RaiseInternalError();
  const int64_t position = FDataStreamWriter.Stream().Size();
  if (position > INT32_MAX) TdxRichEditExceptions::RaiseInternalError();
  FDataStreamWriter.Seek(position);
  FDataStreamWriter.WriteUInt16(static_cast<uint16_t>(AGrpprl.size()));
  FDataStreamWriter.WriteBytes(AGrpprl);
  return static_cast<int32_t>(position);
}

void TdxFKPWriter::CreateHugeParagraphFKP(int32_t AFilePosition, int32_t AStyleIndex,
                                          std::span<const uint8_t> AGrpprl) {
  const int32_t offset = WriteDataStreamGroup(AGrpprl);
  std::vector<uint8_t> operand;
  DocAppendUInt32(operand, static_cast<uint32_t>(offset));
  const std::vector<uint8_t> reference = TdxFormattedDiskPageHelper::BuildSprm(
      TdxDocCommandFactory::GetOpcodeByType(TdxDocCommandType::ReadExtendedPropertyModifiers), operand);
  if (!FCurrentParagraphPage->TryToAddGrpprlAndPosition(AFilePosition, AStyleIndex, reference))
    TdxRichEditExceptions::RaiseInternalError();
}

void TdxFKPWriter::WriteTableProperties(int32_t ACharacterPosition, int32_t AStyleIndex,
                                        std::span<const uint8_t> AGrpprl) {
  const int32_t offset = WriteDataStreamGroup(AGrpprl);
  std::vector<uint8_t> operand;
  DocAppendUInt32(operand, static_cast<uint32_t>(offset));
  const std::vector<uint8_t> reference = TdxFormattedDiskPageHelper::BuildSprm(
      TdxDocCommandFactory::GetOpcodeByType(TdxDocCommandType::ReadTableProperties), operand);
  WriteParagarphGrpprlAndPosition(FileOffsetOf(ACharacterPosition), AStyleIndex, reference);
}

void TdxFKPWriter::WriteCurrentCharacterFKP(int32_t ALastPosition) {
  const int64_t offset = FPropertiesWriter.Position();
  const int32_t first = FCurrentCharacterPage->GetFirstOffset();
  FCurrentCharacterPage->AddLastPosition(ALastPosition);
  FCurrentCharacterPage->Write(FPropertiesWriter);
  FCharactersBinTable.AddEntry(first, offset);
}

void TdxFKPWriter::WriteCurrentParagraphFKP(int32_t ALastFKPPosition) {
  const int64_t offset = FPropertiesWriter.Position();
  const int32_t first = FCurrentParagraphPage->GetFirstOffset();
  FCurrentParagraphPage->AddLastPosition(ALastFKPPosition);
  FCurrentParagraphPage->Write(FPropertiesWriter);
  FParagraphsBinTable.AddEntry(first, offset);
}

void TdxFKPWriter::Finish(int32_t ALastCharacterPosition) {
  const int32_t fc = FileOffsetOf(ALastCharacterPosition);
  WriteCurrentCharacterFKP(fc);
  WriteCurrentParagraphFKP(fc);
  FCharactersBinTable.AddLastPosition(fc);
  FParagraphsBinTable.AddLastPosition(fc);
  FFirstPageIndex = (static_cast<int64_t>(fc) + 511) / 512;
  FCharactersBinTable.UpdateSectorsOffsets(FFirstPageIndex);
  FParagraphsBinTable.UpdateSectorsOffsets(FFirstPageIndex);
}

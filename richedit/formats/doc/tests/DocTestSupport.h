/*
 * Builds a small DOC file in memory from text and property bytes. Sprm, Short and Join make the
 * modifier bytes that go into each Grpprl, BuildDocStreams lays text, formatting pages and tables
 * out as streams, and PackCompoundFile wraps those in a compound file. Offsets drive the order:
 * the formatting pages are finished before the tables that index them, and the file header is
 * written last, once each position is known.
 */
#pragma once

// Building property modifier groups byte by byte, for the DOC tests.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "richedit/formats/doc/FormattedDiskPages.h"

namespace doctest {

using Bytes = std::vector<uint8_t>;

inline Bytes Sprm(uint16_t AOpcode, Bytes AOperand) {
  return TdxFormattedDiskPageHelper::BuildSprm(AOpcode, AOperand);
}
// Low byte first, keeping only the low 16 bits: 258 gives 02 01, and -720 gives 30 FD (two's
// complement).
inline Bytes Short(int32_t AValue) {
  return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
}
inline Bytes Join(std::initializer_list<Bytes> AParts) {
  Bytes result;
  for (const Bytes& part : AParts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

}  // namespace doctest

#include <tuple>
#include <utility>

#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocPieceTable.h"
#include "richedit/formats/doc/FKPWriter.h"
#include "richedit/formats/doc/FileInformationBlock.h"

namespace doctest {

// The streams of a small DOC file: the text as UTF-16 at 2048, its runs and paragraphs (each
// from its character position on) in pages after it, the CLX and the bin tables in "1Table".
struct DocStreams {
  Bytes Main, Table, Data;
};

struct DocRun {
  int32_t Position;
  Bytes Grpprl;
};
struct DocParagraph {
  int32_t Position;
  int32_t Style;
  Bytes Grpprl;
};

inline DocStreams BuildDocStreams(const String& AText, const std::vector<DocRun>& ARuns,
                                  const std::vector<DocParagraph>& AParagraphs) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  for (const DocRun& run : ARuns) writer.WriteTextRun(run.Position, run.Grpprl);
  for (const DocParagraph& paragraph : AParagraphs)
    writer.WriteParagraph(paragraph.Position, paragraph.Style, paragraph.Grpprl);
  const int32_t length = static_cast<int32_t>(AText.size());
  // The bin tables, the first page index and the page bytes are read only after this call, which
  // gets the text's length as its end.
  writer.Finish(length);

  platform::MemoryStream table;
  TdxDocBinaryWriter tableWriter(table);
  TdxComplexFileInformation clx;
  clx.SetPieceTableBytes(TdxDocPieceTable::CreateDefault(TdxFKPWriter::TextStart, length)->ToByteArray());
  clx.Write(tableWriter);
  // Table sizes taken between the writes serve as offsets, and their differences as lengths, so
  // these writes must keep this order.
  const int64_t charactersAt = table.Size();
  writer.CharactersBinTable().Write(tableWriter);
  const int64_t paragraphsAt = table.Size();
  writer.ParagraphsBinTable().Write(tableWriter);

  platform::MemoryStream main;
  TdxDocBinaryWriter mainWriter(main);
  // Leaves zeros at the front for the header, which goes in last.
  mainWriter.ZeroFillTo(TdxFKPWriter::TextStart);
  mainWriter.Seek(TdxFKPWriter::TextStart);
  for (Char c : AText) mainWriter.WriteUInt16(c);
  // Pages are found by number in units of 512 bytes, so the gap after the text is padded: text
  // ending at 2054 could be followed by page 5, at 2560.
  mainWriter.ZeroFillTo(writer.FirstPageIndex() * 512);
  mainWriter.Seek(writer.FirstPageIndex() * 512);
  mainWriter.WriteBytes(properties.Data());

  TdxFileInformationBlock fib;
  // TableStreamType names "1Table" as the table stream, so it must agree with the name
  // PackCompoundFile uses.
  fib.SetFlags({TdxFileInformationFlag::TableStreamType, TdxFileInformationFlag::ComplexFormat});
  fib.SetFirstCharacterFileOffset(TdxFKPWriter::TextStart);
  // A byte offset, at two bytes a character: three letters end at 2048 + 6 = 2054. The document
  // length below counts characters instead.
  fib.SetLastCharacterFileOffset(TdxFKPWriter::TextStart + 2 * length);
  fib.SetLastByteFileOffset(static_cast<int32_t>(main.Size()));
  fib.SetMainDocumentLength(length);
  fib.SetComplexFileInformationOffset(0);
  fib.SetComplexFileInformationSize(static_cast<int32_t>(charactersAt));
  fib.SetCharacterTableOffset(static_cast<int32_t>(charactersAt));
  fib.SetCharacterTableSize(static_cast<int32_t>(paragraphsAt - charactersAt));
  fib.SetParagraphTableOffset(static_cast<int32_t>(paragraphsAt));
  fib.SetParagraphTableSize(static_cast<int32_t>(table.Size() - paragraphsAt));
  mainWriter.Seek(0);
  fib.Write(mainWriter);
  return {main.Data(), table.Data(), data.Data()};
}

inline Bytes PackCompoundFile(const DocStreams& AStreams) {
  platform::MemoryStream target;
  TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
  document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  const auto put = [&document](const String& AName, const Bytes& AData) {
    document.CreateStream(nullptr, AName)->WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
  };
  put(u"WordDocument", AStreams.Main);
  put(u"1Table", AStreams.Table);
  // A document whose pages put nothing in the data stream gets no "Data" entry.
  if (!AStreams.Data.empty()) put(u"Data", AStreams.Data);
  // Must come before the target's bytes are taken.
  document.Commit();
  return target.Data();
}

}  // namespace doctest

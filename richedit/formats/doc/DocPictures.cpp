/*
 * Reads and writes the pictures of a DOC file. On reading, an inline picture starts at
 * InsertInlinePictures, which lets TdxPictureDescriptor find the records in "Data",
 * ReadBlipRecords walk them and ReadPicture turn a record into an image, before a run is inserted
 * for each image found. Metafiles take a detour through a 34-byte header and inflating, and bare
 * bitmaps get a file header first. On writing, TdxDocBlipWriter prepares the bytes, digest and
 * sizes in its constructor, so its size and write methods merely report and emit what is already
 * fixed. The readers are shared and keep a position, so the order of reads, skips and seeks is
 * part of the format.
 */
#include "richedit/formats/doc/DocPictures.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/crypto/Crypto.h"
#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"

namespace {

// An inch has 914400 EMUs, so this value takes a pixel as 1/96 inch.
constexpr int32_t EmusPerPixel = 9525;

// Single and Double are the record instances that announce one or two 16-byte ids. Metafile tells
// whether the 34-byte metafile header follows the ids; for the other types a single tag byte does.
struct TBlipClass {
  int32_t TypeCode;
  int32_t Single;
  int32_t Double;
  bool Metafile;
};

// The picture record types we read, with the instances that carry one and two ids.
constexpr TBlipClass BlipClasses[] = {
    {0xF01A, 0x3D4, 0x3D5, true},  {0xF01B, 0x216, 0x217, true},  {0xF01C, 0x542, 0x543, true},
    {0xF01D, 0x46A, 0x46B, false}, {0xF01E, 0x6E0, 0x6E1, false}, {0xF01F, 0x7A8, 0x7A9, false},
    {0xF029, 0x6E4, 0x6E5, false}, {0xF02A, 0x46A, 0x46B, false},
};

// The result points into the static table, so nobody frees it. Callers treat null differently:
// ReadPicture skips the record, while GetUidSize raises an error.
const TBlipClass* FindBlipClass(int32_t ATypeCode) {
  for (const TBlipClass& blip : BlipClasses)
    if (blip.TypeCode == ATypeCode) return &blip;
  return nullptr;
}

// Fills AHeader even when no image comes back, so a picture that is not decoded still hands its
// sizes to the caller.
std::unique_ptr<TdxOfficeImage> ReadMetafile(TdxDocBinaryReader& AReader, int32_t ATypeCode,
                                             TdxDocMetafileHeader& AHeader) {
  AHeader = TdxDocMetafileHeader::FromStream(AReader);
  // Both sizes are checked against the stream before anything is read or allocated.
  if (AHeader.Compressed) {
    const std::vector<uint8_t> compressed = AReader.ReadBytes(AHeader.CompressedSize);
    if (ATypeCode == 0xF01C) return nullptr;  // PICT is not decoded
    // Checks the two-byte zlib header that InflateMetafile later steps over: the low four bits of
    // the first byte must name deflate (8), and bit 0x20 of the second would ask for a preset
    // dictionary. The bytes 78 9C pass; 78 BB would not, as BB has that bit set.
    if (compressed.size() < 3 || (compressed[0] & 0x0F) != 8 || (compressed[1] & 0x20) != 0)
      ThrowInvalidOfficeArtContent();
    platform::MemoryStream stream(DocPictures::InflateMetafile(compressed, AHeader.UncompressedSize));
    std::unique_ptr<TdxOfficeImage> image =
        TdxMetafileHelper::CreateMetafile(stream, TdxMetafileHelper::MM_ANISOTROPIC,
                                          AHeader.Right - AHeader.Left, AHeader.Bottom - AHeader.Top);
    // The metafile's physical size comes from the EMU fields and not from the bounds; at 360 EMUs
    // to a hundredth of a millimeter, 360000 EMUs become 1000, which is one centimeter.
    if (auto* metafile = dynamic_cast<TdxOfficeMetafile*>(image.get()))
      metafile->SetMetafileSizeInHundredthsOfMillimeter(
          {AHeader.WidthInHundredthsOfMillimeter(), AHeader.HeightInHundredthsOfMillimeter()});
    return image;
  }
  std::vector<uint8_t> bytes = AReader.ReadBytes(AHeader.UncompressedSize);
  if (ATypeCode == 0xF01C) return nullptr;
  // Stored data goes to the general image loader, which gets neither the bounds nor the EMU size;
  // these remain available in AHeader.
  return TdxOfficeImage::CreateImage(std::move(bytes));
}

// Expects the reader right behind the record header. A type missing from the table gives nullopt
// with the body unread, and it is up to the caller to move on.
std::optional<TdxDocBlip> ReadPicture(TdxDocBinaryReader& AReader, const TdxOfficeArtRecordHeader& AHeader) {
  const TBlipClass* kind = FindBlipClass(AHeader.TypeCode);
  if (kind == nullptr) return std::nullopt;
  const int64_t start = AReader.Position();
  const int64_t end = AHeader.BodyEnd(start);
  const int32_t uid = DocPictures::GetUidSize(AHeader.TypeCode, AHeader.InstanceInfo);
  TdxDocBlip blip;
  if (kind->Metafile) {
    AReader.Skip(uid);
    TdxDocMetafileHeader header;
    blip.Image = ReadMetafile(AReader, AHeader.TypeCode, header);
    blip.MetafileHeader = header;
    // How much was read depended on the sizes in the metafile header, not on the record length.
    // The reader is put on the record's end so that the next header is read from the right place,
    // unless that end lies past the stream.
    if (AReader.Position() != end && end <= AReader.Size()) AReader.Seek(end);
    return blip;
  }
  // Raster data has no size field of its own: what remains of the body after the ids is the
  // picture. A body shorter than its ids would give a negative count below, so it is refused here.
  if (end > AReader.Size() || end < start + uid) ThrowInvalidOfficeArtContent();
  AReader.Skip(uid);
  std::vector<uint8_t> bytes = AReader.ReadBytes(end - AReader.Position());
  // Records of this type hold a bitmap without its file header, which the image loader needs to
  // see.
  if (AHeader.TypeCode == 0xF01F) bytes = DocPictures::BitmapFileFromDib(bytes);
  blip.Image = TdxOfficeImage::CreateImage(std::move(bytes));
  return blip;
}

// Reads the 36 fixed bytes of an entry (24 + 4 + 4 + 1 + 1 + 2), then its name, then its picture.
// The skips must keep adding up to the layout that WriteEntryBody writes.
std::optional<TdxDocBlip> ReadBlipStoreEntry(TdxDocBinaryReader& AReader, TdxDocBinaryReader& AEmbeddedReader,
                                             const TdxOfficeArtRecordHeader& AHeader) {
  (void)AHeader;
  AReader.Skip(24);  // store types, id, tag, size
  const uint32_t references = AReader.ReadUInt32();
  const uint32_t delay = AReader.ReadUInt32();
  AReader.Skip(1);
  const uint8_t nameSize = AReader.ReadByte();
  AReader.Skip(2);
  TdxDocBlip entry;
  // The name size is in bytes and includes a two-byte terminator. A size of 10 gives 4 characters
  // and skips 2 bytes; an odd 11 gives 4 characters and skips 3, so the reader ends behind the
  // name either way.
  if (nameSize >= 2) {
    for (int i = 0; i < (nameSize - 2) / 2; ++i)
      entry.Name.push_back(static_cast<Char>(AReader.ReadUInt16()));
    AReader.Skip(2 + (nameSize % 2));
  }
  // An entry without a picture is still returned, not dropped, so it keeps its place in the list
  // and the entries after it keep their index.
  if (delay == 0xFFFFFFFFu || references == 0) return entry;
  // The readers are compared by address. With a single one the picture follows the name directly
  // and the delay offset is not used for seeking.
  if (&AEmbeddedReader != &AReader) {
    if (int64_t{delay} >= AEmbeddedReader.Size()) return entry;
    AEmbeddedReader.Seek(delay);
  }
  if (!AEmbeddedReader.CanRead(TdxOfficeArtRecordHeader::Size)) return entry;
  const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AEmbeddedReader);
  // A record type that ReadPicture does not know leaves the entry with its name but no image.
  std::optional<TdxDocBlip> picture = ReadPicture(AEmbeddedReader, header);
  if (picture.has_value()) {
    entry.Image = std::move(picture->Image);
    entry.MetafileHeader = picture->MetafileHeader;
  }
  return entry;
}

// The format a picture is stored in: raster formats without a record type of their own as PNG.
TdxOfficeImageFormat WrittenFormat(TdxOfficeImageFormat AFormat) {
  switch (AFormat) {
    case TdxOfficeImageFormat::Jpeg:
    case TdxOfficeImageFormat::Tiff:
    case TdxOfficeImageFormat::Emf:
    case TdxOfficeImageFormat::Wmf:
      return AFormat;
    // The default branch in the TdxDocBlipWriter constructor relies on this: whatever is not one
    // of the four formats above arrives there as PNG.
    default:
      return TdxOfficeImageFormat::Png;
  }
}

}  // namespace

TdxDocMetafileHeader TdxDocMetafileHeader::FromStream(TdxDocBinaryReader& AReader) {
  TdxDocMetafileHeader header;
  header.UncompressedSize = AReader.ReadUInt32();
  header.Left = AReader.ReadInt32();
  header.Top = AReader.ReadInt32();
  header.Right = AReader.ReadInt32();
  header.Bottom = AReader.ReadInt32();
  header.WidthInEmus = AReader.ReadInt32();
  header.HeightInEmus = AReader.ReadInt32();
  header.CompressedSize = AReader.ReadUInt32();
  // Zero means deflated; any other value is taken as stored.
  header.Compressed = AReader.ReadByte() == 0;
  // The last byte is the filter, for which just the value 0xFE is accepted.
  if (AReader.ReadByte() != 0xFE) ThrowInvalidOfficeArtContent();
  return header;
}

// Field order and widths mirror FromStream and add up to the 34 bytes of Size; a change to one
// needs the same change in the other.
void TdxDocMetafileHeader::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteUInt32(UncompressedSize);
  AWriter.WriteInt32(Left);
  AWriter.WriteInt32(Top);
  AWriter.WriteInt32(Right);
  AWriter.WriteInt32(Bottom);
  AWriter.WriteInt32(WidthInEmus);
  AWriter.WriteInt32(HeightInEmus);
  AWriter.WriteUInt32(CompressedSize);
  AWriter.WriteByte(Compressed ? 0x00 : 0xFE);
  AWriter.WriteByte(0xFE);
}

// An id takes 16 bytes and raster types add a tag byte. For type 0xF01E, instance 0x6E0 gives 17
// and 0x6E1 gives 33; for the metafile type 0xF01A, instance 0x3D4 gives 16.
int32_t DocPictures::GetUidSize(int32_t ATypeCode, int32_t AInstance) {
  const TBlipClass* kind = FindBlipClass(ATypeCode);
  if (kind == nullptr) ThrowInvalidOfficeArtContent();
  const int32_t tag = kind->Metafile ? 0 : 1;
  // The two JPEG types accept a second pair of instances, 0x6E2 and 0x6E3, beside the pair in the
  // table.
  const bool jpeg = ATypeCode == 0xF01D || ATypeCode == 0xF02A;
  if (AInstance == kind->Single || (jpeg && AInstance == 0x6E2)) return 16 + tag;
  if (AInstance == kind->Double || (jpeg && AInstance == 0x6E3)) return 32 + tag;
  ThrowInvalidOfficeArtContent();
}

std::optional<TdxDocBlip> DocPictures::ReadBlipRecord(TdxDocBinaryReader& AReader,
                                                      TdxDocBinaryReader& AEmbeddedReader,
                                                      const TdxOfficeArtRecordHeader& AHeader) {
  if (AHeader.TypeCode == DocDrawingRecord::FileBlipStoreEntry)
    return ReadBlipStoreEntry(AReader, AEmbeddedReader, AHeader);
  return ReadPicture(AReader, AHeader);
}

std::vector<TdxDocBlip> DocPictures::ReadBlipRecords(TdxDocBinaryReader& AReader,
                                                     TdxDocBinaryReader& AEmbeddedReader, int64_t AEnd) {
  std::vector<TdxDocBlip> result;
  // A stated end past the stream is cut to the stream, so the loop condition below guarantees a
  // whole record header to read.
  const int64_t end = std::min(AEnd, AReader.Size());
  while (AReader.Position() + TdxOfficeArtRecordHeader::Size <= end) {
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AReader);
    // Has to be computed before the body is read, because reading moves the position it is based
    // on.
    const int64_t bodyEnd = header.BodyEnd(AReader.Position());
    std::optional<TdxDocBlip> blip = ReadBlipRecord(AReader, AEmbeddedReader, header);
    if (blip.has_value()) result.push_back(std::move(*blip));
    // Every record moves the reader forward: a record past the range ends the list.
    if (bodyEnd > end) break;
    // An unknown or partly read record is skipped to its end. The maximum matters when an entry's
    // length leaves out the picture behind it: the shared reader already stands after the picture
    // and must not be moved back into it.
    AReader.Seek(std::max(AReader.Position(), bodyEnd));
  }
  return result;
}

std::vector<uint8_t> DocPictures::InflateMetafile(std::span<const uint8_t> ACompressed,
                                                  uint32_t AUncompressedSize) {
  std::vector<uint8_t> result;
  // Fewer than 6 bytes cannot hold both the zlib header and the trailer, and would make the
  // subtraction below wrap around; the result is then empty instead of an error.
  if (ACompressed.size() < 6 || AUncompressedSize == 0) return result;
  z_stream stream{};
  // Negative window bits select raw deflate, so zlib expects neither its header nor its checksum
  // trailer, and both are left out of the input range.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) ThrowInvalidOfficeArtContent();
  // The deflate data between the two-byte zlib header and the Adler-32 trailer.
  stream.next_in = const_cast<Bytef*>(ACompressed.data() + 2);
  stream.avail_in = static_cast<uInt>(ACompressed.size() - 6);
  // The output grows with what really comes out, never to the stated size at once: a header
  // may claim gigabytes over a few bytes of data.
  constexpr size_t Chunk = 65536;
  int status = Z_OK;
  while (status == Z_OK && result.size() < AUncompressedSize) {
    const size_t offset = result.size();
    // For a stated size of 100000 the first round offers 65536 bytes and the second the remaining
    // 34464, so the output cannot pass the stated size.
    const size_t grow = std::min<size_t>(Chunk, AUncompressedSize - offset);
    result.resize(offset + grow);
    stream.next_out = result.data() + offset;
    stream.avail_out = static_cast<uInt>(grow);
    status = inflate(&stream, Z_NO_FLUSH);
    // Cuts off the part of the chunk that inflate did not fill, which keeps the next offset right
    // behind the real data.
    result.resize(offset + grow - stream.avail_out);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  // Released before the status is checked, since the check may throw.
  inflateEnd(&stream);
  // Input that stops early ends in Z_BUF_ERROR, and the part inflated up to there is returned.
  // Damaged data raises the error.
  if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ThrowInvalidOfficeArtContent();
  return result;
}

// Puts the 14-byte bitmap file header in front of the data. Only the 40-byte form of the info
// header is accepted, as the field offsets below depend on it.
std::vector<uint8_t> DocPictures::BitmapFileFromDib(std::span<const uint8_t> ADib) {
  if (ADib.size() < 40 || DocUInt32At(ADib, 0) != 40) ThrowInvalidOfficeArtContent();
  const int64_t width = DocInt32At(ADib, 4);
  const int64_t height = DocInt32At(ADib, 8);
  const int64_t bitCount = DocUInt16At(ADib, 14);
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives
  // 4 units, so the stride is 16 bytes.
  const int64_t stride = ((width * bitCount + 31) / 32) * 4;
  // The pixel rows end the data whichever way they run. Rows stored top down (negative height)
  // are turned bottom up here, since picture readers do not all take the negative height.
  const int64_t rows = height < 0 ? -height : height;
  const int64_t pixels = stride * rows;
  if (width <= 0 || stride <= 0 || pixels > static_cast<int64_t>(ADib.size()) - 40)
    ThrowInvalidOfficeArtContent();
  const uint32_t compression = DocUInt32At(ADib, 16);
  // Turning rows around needs rows of equal length, which values 0 (plain) and 3 (bit masks)
  // provide; other compressions have no fixed stride to swap by.
  if (height < 0 && compression != 0 && compression != 3) ThrowInvalidOfficeArtContent();
  const int64_t size = static_cast<int64_t>(ADib.size());
  std::vector<uint8_t> file;
  file.reserve(ADib.size() + 14);
  file.push_back('B');
  file.push_back('M');
  DocAppendUInt32(file, static_cast<uint32_t>(size + 14));
  DocAppendUInt32(file, 0);
  // The pixel offset is counted back from the end, so a palette or masks in between need no
  // parsing. A 4 by 4 picture of 8 bits with 256 colors has 40 + 1024 + 16 = 1080 bytes, and its
  // pixels start at 1080 - 16 + 14 = 1078.
  DocAppendUInt32(file, static_cast<uint32_t>(size - pixels + 14));
  file.insert(file.end(), ADib.begin(), ADib.end());
  if (height < 0) {
    // Overwrites the height field, at byte 8 of the info header, with the positive row count in
    // little-endian order, to agree with the rows turned below.
    for (int i = 0; i < 4; ++i) file[14 + 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(rows >> (8 * i));
    const auto first = file.end() - pixels;
    // Swaps the outer rows and works inwards; with 3 rows the first and last change places and the
    // middle one stays.
    for (int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(first + top * stride, first + (top + 1) * stride, first + bottom * stride);
  }
  return file;
}

// Does all conversion up front and keeps no reference to AImage, so the image may go away
// afterwards.
TdxDocBlipWriter::TdxDocBlipWriter(const TdxOfficeImage& AImage) {
  const TdxOfficeImageFormat format = WrittenFormat(AImage.RawFormat());
  std::vector<uint8_t> bytes = AImage.GetImageBytes(format);
  // The digest covers the picture bytes before deflating, and must be taken before they are moved
  // into FBytes. The same digest goes into the picture record and its store entry.
  FDigest = platform::crypto::Hash::Compute(platform::crypto::HashAlgorithm::MD4, bytes);
  switch (format) {
    case TdxOfficeImageFormat::Emf:
      FBlipType = 2;
      FTypeCode = 0xF01A;
      FInstance = 0x3D4;
      break;
    case TdxOfficeImageFormat::Wmf:
      FBlipType = 3;
      FTypeCode = 0xF01B;
      FInstance = 0x216;
      break;
    case TdxOfficeImageFormat::Jpeg:
      FBlipType = 5;
      FTypeCode = 0xF01D;
      FInstance = 0x46A;
      break;
    case TdxOfficeImageFormat::Tiff:
      FBlipType = 17;
      FTypeCode = 0xF029;
      FInstance = 0x6E4;
      break;
    default:
      FBlipType = 6;
      FTypeCode = 0xF01E;
      FInstance = 0x6E0;
      break;
  }
  if (format != TdxOfficeImageFormat::Emf && format != TdxOfficeImageFormat::Wmf) {
    FBytes = std::move(bytes);
    return;
  }
  TdxDocMetafileHeader header;
  const TSize pixels = AImage.SizeInPixels();
  header.UncompressedSize = static_cast<uint32_t>(bytes.size());
  // Left and Top stay 0, so Right and Bottom are the width and height that ReadMetafile gets back
  // by subtraction.
  header.Right = pixels.cx;
  header.Bottom = pixels.cy;
  // 300 pixels become 2857500 EMUs; above 225457 pixels the product no longer fits 32 bits and
  // stays at the largest value.
  header.WidthInEmus = platform::SaturateToInt32(int64_t{pixels.cx} * EmusPerPixel);
  header.HeightInEmus = platform::SaturateToInt32(int64_t{pixels.cy} * EmusPerPixel);
  // Every metafile is stored deflated, small ones too: LibreOffice inflates a metafile record
  // whatever its compression byte says, and shows a stored one as an empty frame.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  FBytes.resize(size);
  // The size variable goes in as the buffer's capacity and comes back as the bytes used, hence the
  // second resize. Level 1 favors speed. The output carries the zlib header and trailer that
  // InflateMetafile steps over.
  if (compress2(FBytes.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1) != Z_OK)
    ThrowInvalidOfficeArtContent();
  FBytes.resize(size);
  header.Compressed = true;
  header.CompressedSize = static_cast<uint32_t>(FBytes.size());
  // Setting the header is what makes IsMetafile true, and with it the choice of layout in GetSize
  // and Write.
  FMetafileHeader = header;
}

int32_t TdxDocBlipWriter::GetSize() const {
  // 58 is the record header (8), the digest (16) and the metafile header (34); 25 is the record
  // header, the digest and one tag byte. It must match what Write emits, since the record lengths
  // are derived from it.
  return static_cast<int32_t>(FBytes.size()) + (IsMetafile() ? 58 : 25);
}

void TdxDocBlipWriter::Write(TdxDocBinaryWriter& AWriter) const {
  TdxOfficeArtRecordHeader{0, FInstance, FTypeCode, GetSize() - TdxOfficeArtRecordHeader::Size}.Write(
      AWriter);
  AWriter.WriteBytes(FDigest);
  if (IsMetafile()) {
    FMetafileHeader->Write(AWriter);
  } else {
    AWriter.WriteByte(0xFF);
  }
  constexpr size_t Chunk = 16384;
  for (size_t offset = 0; offset < FBytes.size(); offset += Chunk)
    AWriter.WriteBytes(
        std::span<const uint8_t>(FBytes).subspan(offset, std::min(Chunk, FBytes.size() - offset)));
}

void TdxDocBlipWriter::WriteEntryBody(TdxDocBinaryWriter& AWriter, bool ASingleStream,
                                      uint32_t ADelay) const {
  // The picture counts towards the entry's length only when it follows in the same stream;
  // otherwise the entry is just its 36 fixed bytes.
  const int32_t length = 36 + (ASingleStream ? GetSize() : 0);
  TdxOfficeArtRecordHeader{2, FBlipType, DocDrawingRecord::FileBlipStoreEntry, length}.Write(AWriter);
  AWriter.WriteByte(FBlipType);
  AWriter.WriteByte(FBlipType);
  AWriter.WriteBytes(FDigest);
  AWriter.WriteUInt16(0x00FF);
  AWriter.WriteInt32(GetSize());
  AWriter.WriteUInt32(1);  // references
  AWriter.WriteUInt32(ADelay);
  // The second of these bytes is the name size that ReadBlipStoreEntry reads, so zero means that
  // no name follows.
  for (int i = 0; i < 4; ++i) AWriter.WriteByte(0);  // unused, no name
}

void TdxDocBlipWriter::WriteEntry(TdxDocBinaryWriter& AWriter) const {
  // When both readers are one, ReadBlipStoreEntry does not seek to this delay offset; it must
  // merely differ from 0xFFFFFFFF, which would mark the entry as having no picture.
  WriteEntryBody(AWriter, true, 68);
  Write(AWriter);
}

void TdxDocBlipWriter::WriteEntry(TdxDocBinaryWriter& AWriter, TdxDocBinaryWriter& AEmbeddedWriter) const {
  // The position is taken before the picture is written, so the delay offset points at the
  // picture's record header.
  WriteEntryBody(AWriter, false, static_cast<uint32_t>(AEmbeddedWriter.Position()));
  Write(AEmbeddedWriter);
}

// Each early return leaves Images empty, though the fields read so far keep their values;
// InsertInlinePictures relies on both.
void TdxPictureDescriptor::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset) {
  if (AOffset < 0 || AOffset + HeaderSize > AReader.Size()) return;
  AReader.Seek(AOffset);
  const uint32_t total = AReader.ReadUInt32();
  if (AReader.ReadUInt16() != HeaderSize) return;
  // The total includes the header itself and has to lie within the stream, so the end computed
  // from it can bound the reads that follow.
  if (total < HeaderSize || int64_t{total} > AReader.Size() - AOffset) return;
  const int64_t end = AOffset + total;
  DataFormat = AReader.ReadUInt16();
  AReader.Skip(20);
  Width = AReader.ReadInt16();
  Height = AReader.ReadInt16();
  HorizontalScaleFactor = AReader.ReadUInt16();
  VerticalScaleFactor = AReader.ReadUInt16();
  if (Width == 0 && Height == 0) return;
  // The 36 bytes read so far and these 32 make up the 68 of HeaderSize.
  AReader.Skip(10 + 16 + 6);  // reserved, four borders, reserved
  // This format puts a name between the header and the shape: a length byte, then one byte per
  // character, each widened as it is.
  if (DataFormat == 0x66) {
    const uint8_t length = AReader.ReadByte();
    if (AReader.Position() + length > end) return;
    for (const uint8_t c : AReader.ReadBytes(length)) PictureName.push_back(static_cast<Char>(c));
  }
  if (DataFormat != 0x64 && DataFormat != 0x66) return;
  // The shape container first, then the pictures it shows.
  if (AReader.Position() + TdxOfficeArtRecordHeader::Size > end) return;
  const TdxOfficeArtRecordHeader shape = TdxOfficeArtRecordHeader::FromStream(AReader);
  const int64_t shapeEnd = shape.BodyEnd(AReader.Position());
  if (shapeEnd > end) return;
  // The shape's contents are not looked at; only its length is needed to reach the pictures.
  AReader.Seek(shapeEnd);
  // The same reader is passed twice because the pictures lie directly behind their entries. Blips
  // without an image are dropped, so ScaleX and ScaleY can use the image of an entry in Images
  // without a null check.
  for (TdxDocBlip& blip : DocPictures::ReadBlipRecords(AReader, AReader, end))
    if (blip.Image != nullptr) Images.push_back(std::move(blip));
}

TdxPictureDescriptor TdxPictureDescriptor::ForWriting(const TdxOfficeImage& AImage, float AScaleX,
                                                      float AScaleY, int32_t AShapeIdentifier) {
  TdxPictureDescriptor descriptor;
  // Only the address is kept, so the image must outlive the descriptor until Write has run.
  descriptor.FWriteImage = &AImage;
  descriptor.ShapeIdentifier = AShapeIdentifier;
  descriptor.DataFormat = 0x64;
  const TSize twips = AImage.SizeInTwips();
  // The goal is a 16-bit size: a larger picture is written at the largest goal with a scale that
  // keeps its shown size.
  const auto fit = [](int32_t ATwips, float AScale, int32_t& AGoal, int32_t& AFactor) {
    AGoal = std::max(ATwips, 1);
    // Scales are percent and factors tenths of a percent, so 100 becomes 1000.
    double factor = AScale * 10.0;
    if (AGoal > MaxGoal) {
      // A width of 63360 twips at 100 percent is written as goal 31680 with factor 100 * 2 * 10 =
      // 2000, and ScaleX turns that back into 100.
      factor = std::trunc(AScale * (static_cast<double>(AGoal) / MaxGoal) * 10.0);
      AGoal = MaxGoal;
    }
    // Stays within 1 to 32767, so a scale above 3276.7 percent is written as the largest factor.
    AFactor = static_cast<int32_t>(std::clamp(std::trunc(factor), 1.0, 32767.0));
  };
  fit(twips.cx, AScaleX, descriptor.Width, descriptor.HorizontalScaleFactor);
  fit(twips.cy, AScaleY, descriptor.Height, descriptor.VerticalScaleFactor);
  return descriptor;
}

void TdxPictureDescriptor::Write(TdxDocBinaryWriter& AWriter) const {
  const int64_t start = AWriter.Position();
  // Holds the place of the total length, which is known and filled in only at the end.
  AWriter.WriteUInt32(0);
  AWriter.WriteUInt16(HeaderSize);
  AWriter.WriteUInt16(0x64);
  for (int i = 0; i < 20; ++i) AWriter.WriteByte(0);
  AWriter.WriteInt16(static_cast<int16_t>(Width));
  AWriter.WriteInt16(static_cast<int16_t>(Height));
  AWriter.WriteUInt16(static_cast<uint16_t>(HorizontalScaleFactor));
  AWriter.WriteUInt16(static_cast<uint16_t>(VerticalScaleFactor));
  for (int i = 0; i < 10 + 16 + 6; ++i) AWriter.WriteByte(0);  // reserved, empty borders, reserved
  if (FWriteImage != nullptr) {
    // The shape: a picture frame (type 75) showing picture 1 of the store behind it.
    TdxOfficeArtShapeRecord record(DocFloatingObjects::PictureFrameShapeType);
    record.ShapeIdentifier = ShapeIdentifier;
    const TdxOfficeArtProperties properties = DocFloatingObjects::CreateInlinePictureProperties(1);
    // The container's length counts the shape record with its header and 8-byte body plus the
    // properties, and so must match the two writes that follow. The picture entry comes after the
    // container and is not counted.
    TdxOfficeArtRecordHeader{0xF, 0, DocDrawingRecord::ShapeContainer,
                             TdxOfficeArtRecordHeader::Size + 8 + properties.Size()}
        .Write(AWriter);
    record.Write(AWriter);
    properties.Write(AWriter, DocDrawingRecord::Properties);
    TdxDocBlipWriter(*FWriteImage).WriteEntry(AWriter);
  }
  const int64_t end = AWriter.Position();
  AWriter.Seek(start);
  AWriter.WriteUInt32(static_cast<uint32_t>(end - start));
  // Returns to the end so that whatever the caller writes next does not overwrite the descriptor.
  AWriter.Seek(end);
}

// Goal 1440 with factor 500 for an image 2880 twips wide gives 1440 * 500 / 28800 = 25 percent. An
// index past the list or an image without width gives 100, which also avoids dividing by zero.
float TdxPictureDescriptor::ScaleX(size_t AIndex) const {
  const int32_t twips = AIndex < Images.size() ? Images[AIndex].Image->SizeInTwips().cx : 0;
  if (twips <= 0) return 100;
  const int64_t scale =
      platform::RoundHalfEven(static_cast<double>(Width) * HorizontalScaleFactor / (twips * 10.0));
  return static_cast<float>(std::clamp<int64_t>(scale, 1, 9999999));
}

// Computed apart from ScaleX, from the heights alone, so a picture may be stretched in one
// direction.
float TdxPictureDescriptor::ScaleY(size_t AIndex) const {
  const int32_t twips = AIndex < Images.size() ? Images[AIndex].Image->SizeInTwips().cy : 0;
  if (twips <= 0) return 100;
  const int64_t scale =
      platform::RoundHalfEven(static_cast<double>(Height) * VerticalScaleFactor / (twips * 10.0));
  return static_cast<float>(std::clamp<int64_t>(scale, 1, 9999999));
}

// Gives six bytes, a 16-bit code and a 32-bit operand: offset 0x200 becomes 03 6A 00 02 00 00.
std::vector<uint8_t> DocPictures::PictureOffsetModifier(int64_t AOffset) {
  std::vector<uint8_t> modifier;
  DocAppendUInt16(modifier, 0x6A03);  // the picture's offset in "Data"
  DocAppendUInt32(modifier, static_cast<uint32_t>(AOffset));
  return modifier;
}

int32_t DocPictures::InsertInlinePictures(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                                          TdxDocBinaryReader& AData, int64_t AOffset,
                                          const TdxOfficeImage* AStandIn, TSize AStandInTwips) {
  TdxPictureDescriptor descriptor;
  descriptor.FromStream(AData, AOffset);
  if (AStandIn != nullptr) {
    // The descriptor's own picture, when it has one, is only a preview of the shape.
    descriptor.Images.clear();
    TdxDocBlip blip;
    // The descriptor owns its images, so it gets a copy and the caller keeps the one passed in.
    blip.Image = AStandIn->Clone();
    descriptor.Images.push_back(std::move(blip));
    // Reached when the descriptor could not be read or has no usable goal. Factors of 1000 leave
    // the goal unscaled: a goal of 2880 twips for an image 1440 wide is shown at 200 percent.
    if (descriptor.Width <= 0 || descriptor.Height <= 0) {
      const TSize size =
          AStandInTwips.cx > 0 && AStandInTwips.cy > 0 ? AStandInTwips : AStandIn->SizeInTwips();
      descriptor.Width = size.cx;
      descriptor.Height = size.cy;
      descriptor.HorizontalScaleFactor = 1000;
      descriptor.VerticalScaleFactor = 1000;
    }
  }
  int32_t inserted = 0;
  for (size_t i = 0; i < descriptor.Images.size(); ++i) {
    TdxInlinePictureRun* run =
        InsertInlinePicture(&APieceTable, APosition.LogPosition(), *descriptor.Images[i].Image,
                            descriptor.ScaleX(i), descriptor.ScaleY(i));
    // Formatting and style come from the input position, so the picture behaves like a character
    // read at that place.
    run->CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(
        *APosition.CharacterFormatting().Info(), APosition.CharacterFormatting().Options()));
    run->SetCharacterStyleIndexCore(APosition.CharacterStyleIndex());
    // A picture takes up one position; without this step the next picture would be inserted in
    // front of this one.
    APosition.SetLogPosition(APosition.LogPosition() + 1);
    ++inserted;
  }
  return inserted;
}

/*
 * Converts drawing objects between the nested binary drawing records of an XLS workbook and the
 * containers of the spreadsheet model, in both directions. On the way in, Read clears the state of
 * the previous object, walks the records and gathers shape, anchor, properties and pictures in
 * fields, and CreateContainer then turns those fields into one container. Decoded pictures stay in
 * FImages across calls, because shapes refer to them by number. On the way out, Prepare has to run
 * first: it numbers the objects and collects the distinct pictures, and DrawingGroup,
 * ContainerData and ObjectRecords build their bytes from those numbers.
 */
#include "spreadsheet/formats/xls/XLSDrawing.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/crypto/Crypto.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/formats/xls/XLSHyperlink.h"
#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/HashTable.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

using AT = TdxSpreadSheetContainerAnchorType;

// Fill of a comment whose record gives no fill colour, as alpha, red, green, blue.
constexpr uint32_t kInfoTipBackground = 0xFFFFFFE1;
// The two default colours mean "not given" in both directions: reading one leaves the colour
// unset, so the object keeps its own default, and DrawingColor returns one for a transparent brush
// or pen.
constexpr uint32_t kDefaultFillColor = 0x08000041;
constexpr uint32_t kDefaultLineColor = 0x08000040;
// The protection flags (0x007F) the model has locks for: cropping, position, aspect ratio and
// rotation; each flag's use bit stands 16 above it. A size lock has no flag of its own.
constexpr std::pair<uint32_t, TdxSpreadSheetContainerRestriction> kLockBits[] = {
    {0x0010, TdxSpreadSheetContainerRestriction::crNoCrop},
    {0x0040, TdxSpreadSheetContainerRestriction::crNoMove},
    {0x0080, TdxSpreadSheetContainerRestriction::crNoChangeAspectUsingCornerHandles},
    {0x0100, TdxSpreadSheetContainerRestriction::crNoRotation}};
// Of the shape's flags (0x033F): a picture is resized in proportion to its picture's size.
constexpr uint32_t kPreferRelativeResize = 0x0010;

// Numbers are put together from single bytes, lowest first, so neither the alignment of the
// pointer nor the byte order of the machine matters. The caller has to check that the bytes exist.
uint16_t Get16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t Get32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
         (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}
// Takes a wider value and keeps its low 16 bits, lowest byte first; higher bits are dropped
// without notice.
void Put16(std::vector<uint8_t>& AData, uint32_t AValue) {
  AData.push_back(static_cast<uint8_t>(AValue));
  AData.push_back(static_cast<uint8_t>(AValue >> 8));
}
void Put32(std::vector<uint8_t>& AData, uint32_t AValue) {
  Put16(AData, AValue & 0xFFFF);
  Put16(AData, AValue >> 16);
}
// Overwrites four bytes that are already in the buffer, so AAt + 4 may not exceed its size.
void Set32(std::vector<uint8_t>& AData, size_t AAt, uint32_t AValue) {
  for (int32_t i = 0; i < 4; ++i) AData[AAt + i] = static_cast<uint8_t>(AValue >> (8 * i));
}
// A record header; gives the position of its length, to be filled in when the data is known.
size_t PutHeader(std::vector<uint8_t>& AData, uint16_t AVersion, uint16_t AInstance, uint16_t AType,
                 uint32_t ALength = 0) {
  // The first word packs the version into the low 4 bits and the instance into the upper 12:
  // version 3 with instance 10 gives 0x00A3. ReadRecords takes it apart the same way.
  Put16(AData, static_cast<uint16_t>((AVersion & 0xF) | (AInstance << 4)));
  Put16(AData, AType);
  const size_t at = AData.size();
  Put32(AData, ALength);
  return at;
}
// AAt is the position PutHeader returned. The length counts what follows the 4-byte length field,
// so this is called once the whole body has been appended. AExtra adds bytes that belong to the
// record but are emitted elsewhere.
void CloseHeader(std::vector<uint8_t>& AData, size_t AAt, uint32_t AExtra = 0) {
  Set32(AData, AAt, static_cast<uint32_t>(AData.size() - AAt - 4) + AExtra);
}

// An inch is 914400 EMU or 96 pixels, so a pixel is 9525 EMU: 91440 gives 9.6 and rounds to 10.
// The clamp keeps the result well inside 32 bits.
int32_t EmuToPixels(int64_t AEmu) {
  return static_cast<int32_t>(std::clamp<int64_t>(
      platform::RoundHalfEven(static_cast<double>(AEmu) * 96 / 914400), -1000000000, 1000000000));
}
// The reverse of EmuToPixels: 10 pixels give 95250. Negative sizes become 0, since the result is
// unsigned, and large ones stop at the greatest signed 32-bit value because the reader takes these
// fields as signed.
uint32_t PixelsToEmu(double APixels) {
  return static_cast<uint32_t>(
      std::clamp<int64_t>(platform::RoundHalfEven(APixels * 914400 / 96), 0, 0x7FFFFFFF));
}

// Brings an angle into 0 up to but not including 360: -90 becomes 270 and 725 becomes 5. Infinite
// and not-a-number input gives 0, as fmod would pass not-a-number on to the integer conversion in
// ContainerData.
double NormalizeAngle(double AAngle) {
  if (!std::isfinite(AAngle)) return 0;
  AAngle = std::fmod(AAngle, 360);
  if (AAngle < 0) AAngle += 360;
  return AAngle;
}

// Reads two bytes per character, ignores an odd last byte and strips the terminating zeros, which
// the writer's utf16z adds.
String Utf16Text(const uint8_t* AData, size_t ASize) {
  String text;
  for (size_t i = 0; i + 1 < ASize; i += 2) text.push_back(static_cast<Char>(Get16(AData + i)));
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

// Inflates at most ALimit bytes; none when the data is broken or inflates past the limit.
std::vector<uint8_t> InflateCapped(const uint8_t* AData, size_t ASize, int64_t ALimit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  std::vector<uint8_t> result;
  uint8_t buffer[65536];
  stream.next_in = const_cast<Bytef*>(AData);
  // zlib counts input in an unsigned int, so a larger size is cut down before the cast instead of
  // wrapping round.
  stream.avail_in = static_cast<uInt>(std::min<size_t>(ASize, 0x7FFFFFFF));
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    result.insert(result.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    // Checked after each 64 KB chunk, so the buffer can pass ALimit by less than one chunk before
    // everything is dropped. This keeps a small input from growing without bound.
    if (static_cast<int64_t>(result.size()) > ALimit) {
      status = Z_DATA_ERROR;
      break;
    }
    // The input ran out with room left in the buffer and no end mark: the stream is cut short.
    // Leaving with Z_OK makes the test below return nothing instead of a partial metafile.
    if (stream.avail_in == 0 && stream.avail_out != 0 && status == Z_OK) break;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return {};
  return result;
}

// A picture file the model shows: PNG of a metafile's drawing, of the given size in pixels.
std::vector<uint8_t> MetafileAsPicture(const std::vector<uint8_t>& AMetafile, int32_t AWidth,
                                       int32_t AHeight) {
  try {
    const platform::MetafileInfo info = platform::ReadMetafileInfo(AMetafile.data(), AMetafile.size());
    // A size that is zero or negative falls back to the metafile's own. The clamp then guarantees
    // at least one pixel and bounds the memory of the bitmap at 4096 by 4096.
    int32_t width = AWidth > 0 ? AWidth : info.WidthPixels,
            height = AHeight > 0 ? AHeight : info.HeightPixels;
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    const platform::Bitmap bitmap =
        platform::RenderMetafile(AMetafile.data(), AMetafile.size(), width, height);
    return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
  } catch (const platform::Exception&) {
    return {};
  }
}

// A BMP file around a bitmap without its file header: the pixels begin after the information
// header and the colour table, however large those are.
std::vector<uint8_t> DibAsBitmapFile(const uint8_t* AData, size_t ASize) {
  // The fixed reads below stay inside the data: the 12-byte header is read up to byte 12, and a
  // header of 40 or more is read up to byte 36 after it has been checked against ASize.
  if (ASize < 16) return {};
  const uint32_t header = Get32(AData);
  if (header < 12 || header > ASize) return {};
  uint32_t bitCount = 0, colorsUsed = 0, compression = 0;
  if (header == 12) {
    bitCount = Get16(AData + 10);
  } else if (header >= 40) {
    bitCount = Get16(AData + 14);
    compression = Get32(AData + 16);
    colorsUsed = Get32(AData + 32);
  }
  const uint64_t entry = header == 12 ? 3 : 4;
  // A colour count of zero means the full table for the bit depth, 256 entries at 8 bits, and no
  // table above 8 bits. The 12-byte header has entries of 3 bytes, the larger ones of 4.
  uint64_t palette = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? (uint64_t{1} << bitCount) : 0);
  // With a 40-byte header the channel masks stand between the header and the colour table, three
  // or four of 4 bytes each, and have to be counted separately.
  uint64_t masks = header == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0;
  // For example, a 40-byte header at 8 bits with no colour count gives 14 + 40 + 256 * 4 = 1078.
  // The sum is 64-bit, so a huge colour count cannot wrap round and pass the check that follows.
  const uint64_t offset = 14 + header + palette * entry + masks;
  if (offset > 14 + ASize) return {};
  std::vector<uint8_t> file;
  file.reserve(ASize + 14);
  Put16(file, 0x4D42);
  Put32(file, static_cast<uint32_t>(ASize + 14));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(offset));
  file.insert(file.end(), AData, AData + ASize);
  return file;
}

}  // namespace

// --- reading ----------------------------------------------------------------------------------

TdxSpreadSheetMSODrawingReader::TdxSpreadSheetMSODrawingReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                               std::function<TColor(int32_t)> APaletteColor)
    : FSpreadSheet(ASpreadSheet), FPaletteColor(std::move(APaletteColor)) {}

// Gives the fields of one object their defaults, so nothing leaks from the object read before.
// FImages and FBlipCount are not touched: a shape can point at pictures that an earlier Read
// stored.
void TdxSpreadSheetMSODrawingReader::Reset() {
  FHasData = false;
  FHidden = false;
  FBlipID = FFillBlipID = -1;
  FShapeType = 0;
  FShapeFlags = 0;
  FAnchor = {};
  FAnchorAssigned = false;
  // 2 ties the object to two cells, 1 to one cell and 0 to none; CreateContainer translates these
  // numbers.
  FAnchorType = 2;
  FPenStyle = 0;
  FPenWidth = 1;
  FPenColor = FBrushColor = FBrushBottomColor = 0;
  FPenColorSet = FBrushColorSet = false;
  FBrushAlpha = 255;
  FBrushColors.clear();
  FBrushGradientMode = 1;
  FBrushGradientModeInverseOrder = false;
  FHasGradient = false;
  FRotationAngle = 0;
  // Left, top, right and bottom in pixels, the values that hold when the properties 0x0081 to
  // 0x0084 are absent.
  FTextPadding[0] = 10;
  FTextPadding[1] = 5;
  FTextPadding[2] = 10;
  FTextPadding[3] = 5;
  FWrapText = true;
  FName.clear();
  FDescription.clear();
  FLocks = 0;
  FShapeBooleans = 0;
  FHyperlinkTarget.clear();
  FHyperlinkTip.clear();
  FHasHyperlink = false;
}

// Reads the records of one object, or of the picture store, into the fields. ASheet may be null,
// in which case hyperlinks are passed over.
void TdxSpreadSheetMSODrawingReader::Read(const uint8_t* AData, size_t ASize,
                                          TdxSpreadSheetTableView* ASheet) {
  Reset();
  FSheet = ASheet;
  try {
    ReadRecords(AData, ASize);
  } catch (...) {
    // After a failure the fields are half filled. Clearing the flag makes CreateContainer throw
    // instead of building an object from them.
    FHasData = false;
    throw;
  }
}

// Walks nested records in one loop, with a stack of end positions in place of recursion, so deep
// nesting uses no call stack. Containers and picture entries push their end; other records are
// handled and stepped over.
void TdxSpreadSheetMSODrawingReader::ReadRecords(const uint8_t* AData, size_t ASize) {
  // The ends of the containers we are inside: a record may not reach past the one it is in.
  std::vector<size_t> ends{ASize};
  size_t at = 0;
  // Eight bytes make a record header, so a shorter tail is ignored.
  while (ASize - at >= 8) {
    while (ends.size() > 1 && at >= ends.back()) ends.pop_back();
    const uint16_t word = Get16(AData + at);
    const uint16_t version = word & 0xF, instance = word >> 4;
    const uint16_t type = Get16(AData + at + 2);
    const uint32_t length = Get32(AData + at + 4);
    // Drawing records have types from 0xF000 up; anything lower means the drawing data has ended.
    if (type < 0xF000) break;
    const size_t body = at + 8;
    const uint8_t* data = AData + body;
    if (version == 0xF && type >= 0xF000 && type <= 0xF004) {
      // Containers are descended into. The sheet's drawing and group containers, and a text
      // box's shape, go on in the next records: what lies beyond this body is not ours to read.
      FHasData = true;
      // The length is cut to ASize before it is added, so the sum cannot overflow where size_t has
      // 32 bits. A length of zero, as in a header still to be filled in, simply gives an empty
      // body, and the records after it are read one level up.
      ends.push_back(std::min<size_t>(body + std::min<size_t>(length, ASize), ends.back()));
      at = body;
      continue;
    }
    if (length > ends.back() - body)
      throw EdxXLSDrawingError(u"A drawing record claims more data than its record holds");
    switch (type) {
      case 0xF007:  // a picture entry; its picture record follows inside it
        if (length < 36) throw EdxXLSDrawingError(u"A picture entry is too short");
        ++FBlipCount;
        // Each entry gets a slot, even if its picture is later missing or unreadable, so picture
        // number N of a shape is found at index N - 1.
        if (FImages.size() < static_cast<size_t>(FBlipCount)) FImages.resize(static_cast<size_t>(FBlipCount));
        ends.push_back(body + length);
        // Steps over the 36 fixed bytes and lets the loop meet the embedded picture record next;
        // that record goes to ReadBlip.
        at = body + 36;
        FHasData = true;
        continue;
      case 0xF00A:  // the shape
        if (length >= 8) FShapeFlags = Get32(data + 4);
        // The instance of this record is the shape type. Values with the bit 0x800 are stored as
        // -1, which CreateContainer turns into a rectangle.
        FShapeType = (instance & 0x800) != 0 ? -1 : instance;
        FHasData = true;
        break;
      case 0xF00B:
      case 0xF122:
        ReadProperties(instance, data, length);
        FHasData = true;
        break;
      case 0xF010:
        if (length >= 18) {
          const uint8_t* p = data;
          FAnchor = {Get16(p),      Get16(p + 2),  Get16(p + 4),  Get16(p + 6), Get16(p + 8),
                     Get16(p + 10), Get16(p + 12), Get16(p + 14), Get16(p + 16)};
          FAnchorAssigned = true;
          // The low two flag bits tell how the object follows the cells: 2 gives one cell, 3 gives
          // absolute, and other values two cells. ContainerData writes 2, 3 and 1 for the same
          // cases.
          FAnchorType = (FAnchor.Flags & 3) == 2 ? 1 : (FAnchor.Flags & 3) == 3 ? 0 : 2;
          FHasData = true;
        }
        break;
      default:
        if (type >= 0xF018 && type <= 0xF117) {
          ReadBlip(instance, data, length);
          FHasData = true;
        }
        break;
    }
    at = body + length;
  }
}

// Stores the picture in the slot of the latest picture entry, as bytes the model can show. The
// instance tells the kind and how the data is laid out.
void TdxSpreadSheetMSODrawingReader::ReadBlip(uint16_t AInstance, const uint8_t* AData, size_t ASize) {
  if (FBlipCount == 0) return;  // a picture outside the store belongs to no entry
  std::vector<uint8_t>& entry = FImages[static_cast<size_t>(FBlipCount - 1)];
  // Cleared first, so that each early return below leaves an empty picture and not the one from
  // before.
  entry.clear();
  auto tail = [&](size_t AStart) {
    return ASize > AStart ? std::vector<uint8_t>(AData + AStart, AData + ASize) : std::vector<uint8_t>();
  };
  switch (AInstance) {
    case 0x3D4:
    case 0x216: {  // enhanced and Windows metafiles, usually deflated
      // A 16-byte id and a 34-byte metafile header come first, so the data starts at byte 50. The
      // check also keeps ASize - 50 from wrapping below zero.
      if (ASize < 16 + 34) return;
      const uint8_t* header = AData + 16;
      const int64_t width = static_cast<int32_t>(Get32(header + 20)),
                    height = static_cast<int32_t>(Get32(header + 24));
      const uint32_t stored = Get32(header + 28);
      const uint8_t compression = header[32];
      const uint8_t* data = header + 34;
      // The stored size is taken on trust only up to the bytes the record really has.
      const size_t size = std::min<size_t>(stored, ASize - 50);
      // Compression 0 means deflated; other values mean the bytes are taken as they stand.
      std::vector<uint8_t> metafile = compression == 0 ? InflateCapped(data, size, MaxMetafileSize)
                                                       : std::vector<uint8_t>(data, data + size);
      if (metafile.empty()) return;
      entry = MetafileAsPicture(metafile, EmuToPixels(width), EmuToPixels(height));
      return;
    }
    case 0x46A:
    case 0x6E2:
    case 0x6E0:
    case 0x6E4:
      // These kinds are kept byte for byte after 17 bytes of prefix, a 16-byte id and one more
      // byte, the same prefix DrawingGroup writes.
      entry = tail(17);
      return;
    case 0x7A8:
      if (ASize > 17) entry = DibAsBitmapFile(AData + 17, ASize - 17);
      return;
    default:
      return;  // pictures with a second id, and kinds we do not know
  }
}

// The table holds ACount entries of 6 bytes, an id and a value. Entries with the bit 0x8000 keep
// their data behind the table, one after another in table order, and their value is the length.
// With 3 entries the first data begins at byte 18, and each later one is found by adding up the
// lengths before it.
void TdxSpreadSheetMSODrawingReader::ReadProperties(uint16_t ACount, const uint8_t* AData, size_t ASize) {
  if (static_cast<uint64_t>(ACount) * 6 > ASize)
    throw EdxXLSDrawingError(u"A drawing property table holds more entries than its record");
  size_t complex = static_cast<size_t>(ACount) * 6;
  for (uint16_t i = 0; i < ACount; ++i) {
    const uint8_t* entry = AData + static_cast<size_t>(i) * 6;
    const uint16_t id = Get16(entry);
    const uint32_t value = Get32(entry + 2);
    if ((id & 0x8000) != 0) {
      if (value > ASize - complex) return;  // the data ends early: the rest is passed over
      ComplexProperty(id, AData + complex, value);
      complex += value;
    } else {
      SimpleProperty(id, value);
    }
  }
}

// Turns a file colour, red in the lowest byte, into alpha, red, green, blue. With the bit
// 0x08000000 the low byte is a palette index instead, and the result is opaque. A palette answer
// of "default" or "none" becomes black.
uint32_t TdxSpreadSheetMSODrawingReader::ColorOf(uint32_t AValue, bool AWithAlpha) const {
  uint32_t rgb;
  if ((AValue & 0x08000000) != 0) {
    const TColor color = FPaletteColor(static_cast<int32_t>(AValue & 0xFF));
    rgb = color == clDefault || color == clNone ? 0 : static_cast<uint32_t>(color);
  } else {
    rgb = AValue & 0xFFFFFF;
  }
  // The top byte holds transparency, the inverse of alpha: 0x800000FF read with alpha gives 255 -
  // 128 = 127, so the result is 0x7FFF0000, a half transparent red.
  const uint32_t alpha = AWithAlpha && (AValue & 0x08000000) == 0 ? 255 - (AValue >> 24) : 255;
  return (alpha << 24) | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Stores one plain value. The two top bits of the id are marks and not part of it, so 0x4104 is
// handled as 0x0104.
void TdxSpreadSheetMSODrawingReader::SimpleProperty(uint16_t AId, uint32_t AValue) {
  const uint16_t id = AId & 0x3FFF;
  switch (id) {
    case 0x0004: {
      // A signed 16.16 number of degrees: 0x002D0000 is 45. The loops take off whole turns but
      // keep the sign, so 450 becomes 90 while -90 stays -90.
      double angle = static_cast<int32_t>(AValue) / 65536.0;
      while (angle > 360) angle -= 360;
      while (angle <= 0 && -angle > 360) angle += 360;
      FRotationAngle = angle;
      break;
    }
    case 0x0081:
    case 0x0082:
    case 0x0083:
    case 0x0084:
      // The four ids follow each other as left, top, right and bottom, which makes the difference
      // the index.
      FTextPadding[id - 0x0081] = EmuToPixels(static_cast<int32_t>(AValue));
      break;
    case 0x0085:
      // Values 0 and 1 wrap the text, larger ones do not; ContainerData writes 0 or 2.
      FWrapText = AValue < 2;
      break;
    case 0x00BF:
      // The flag counts only together with its use bit 16 places higher. It then replaces the
      // paddings read so far, which come earlier in a table sorted by id.
      if ((AValue & 0x00080000) && (AValue & 0x00000008))
        std::fill(std::begin(FTextPadding), std::end(FTextPadding), 0);
      break;
    case 0x0104:
      // Picture numbers start at 1 in the file, so 0 becomes -1, the mark for no picture.
      FBlipID = static_cast<int32_t>(AValue) - 1;
      break;
    case 0x0181:
      // Without this, the default value would be looked up as a palette colour and override the
      // object's own fill.
      if (AValue == kDefaultFillColor) break;
      FBrushColor = ColorOf(AValue, false);
      FBrushColorSet = true;
      break;
    case 0x0182:
      // Opacity is a 16.16 fraction: 65536 gives 255 and 32768 gives 127.5, rounded to 128. It is
      // kept apart from the colour until CreateContainer joins them, so the order of the two
      // properties does not matter.
      FBrushAlpha =
          static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(AValue * 255.0 / 65536), 0, 255));
      break;
    case 0x0183:
      FBrushBottomColor = ColorOf(AValue, true);
      break;
    case 0x0186:
      FFillBlipID = static_cast<int32_t>(AValue) - 1;
      break;
    case 0x018B: {
      int32_t degrees = static_cast<int16_t>(AValue >> 16);
      // The angle is signed, so negative ones are moved into 0 to 359 before the sector is taken.
      degrees %= 360;
      if (degrees < 0) degrees += 360;
      // The nearest multiple of 45 degrees picks one of four modes; opposite directions share a
      // mode and differ in the inverse flag. So 45 gives sector 1 and mode 2, while 225 gives
      // sector 5, mode 2 and inverse. 350 rounds to sector 8, which is the same as 0 and not
      // inverse.
      const int64_t sector = platform::RoundHalfEven(degrees / 45.0);
      FBrushGradientMode = sector == 1 || sector == 5   ? 2
                           : sector == 2 || sector == 6 ? 1
                           : sector == 3 || sector == 7 ? 3
                                                        : 0;
      FBrushGradientModeInverseOrder = sector >= 4 && sector <= 7;
      break;
    }
    case 0x01C0:
      if (AValue == kDefaultLineColor) break;
      FPenColor = ColorOf(AValue, true);
      FPenColorSet = true;
      break;
    case 0x01CB:
      // Kept as a fraction of a pixel, unlike the paddings, so thin lines do not round to nothing:
      // 9525 gives 1.0.
      FPenWidth = static_cast<float>(static_cast<int32_t>(AValue) * 96.0 / 914400);
      break;
    case 0x01CE:
      // Many dash kinds fold into five pen styles. The values ContainerData writes, 0, 6, 2, 3 and
      // 4, come back as styles 0 to 4.
      FPenStyle = AValue == 2 || AValue == 5                                                 ? 2
                  : AValue == 3 || AValue == 7 || AValue == 8 || AValue == 9 || AValue == 10 ? 3
                  : AValue == 4                                                              ? 4
                  : AValue == 6                                                              ? 1
                                                                                             : 0;
      break;
    case 0x03BF:
      // Without the use bit the file says nothing about hiding, and the value read or reset before
      // stays.
      if (AValue & 0x00020000) FHidden = (AValue & 0x00000002) != 0;
      break;
    case 0x007F:
      // Locks and shape flags are kept raw, use bits included, because applying them needs the
      // container, which does not exist yet.
      FLocks = AValue;
      break;
    case 0x033F:
      FShapeBooleans = AValue;
      break;
    default:
      break;
  }
}

// Takes one property whose data stands behind the table. Data that is too short or of another
// layout is passed over and does not stop the drawing from being read.
void TdxSpreadSheetMSODrawingReader::ComplexProperty(uint16_t AId, const uint8_t* AData, size_t ASize) {
  switch (AId & 0x3FFF) {
    case 0x0197: {  // gradient stops
      if (ASize < 6) return;
      const uint16_t count = Get16(AData), size = Get16(AData + 4);
      // Just the 8-byte form, a colour and a 16.16 position, is understood. Two stops need 6 + 2 *
      // 8 = 22 bytes, and the check runs before a stop is read.
      if (size != 8 || 6 + static_cast<size_t>(count) * 8 > ASize) return;
      for (uint16_t i = 0; i < count; ++i)
        FBrushColors.push_back(
            {ColorOf(Get32(AData + 6 + i * 8), true), static_cast<int32_t>(Get32(AData + 10 + i * 8))});
      FHasGradient = true;
      return;
    }
    case 0x0380:
      FName = ASize >= 4 ? Utf16Text(AData, ASize) : String();
      return;
    case 0x0381:
      FDescription = ASize >= 4 ? Utf16Text(AData, ASize) : String();
      return;
    case 0x0382: {
      // The hyperlink object, read through a record of its own.
      if (ASize > dxXLS::MaxBandSize || FSheet == nullptr) return;
      platform::MemoryStream stream;
      // A made-up record header, type 1 and a 16-bit length, lets the ordinary hyperlink loader
      // read the property. The size test above keeps the length within one record.
      std::vector<uint8_t> record{0x01, 0x00, static_cast<uint8_t>(ASize), static_cast<uint8_t>(ASize >> 8)};
      record.insert(record.end(), AData, AData + ASize);
      stream.WriteBuffer(record.data(), static_cast<int64_t>(record.size()));
      stream.SetPosition(0);
      TdxXLSRecordReader records(stream);
      if (!records.PrepareRecord()) return;
      records.Initialize(nullptr);
      TdxXLSReader reader(records);
      TdxBIFFHyperlinkHelper helper;
      try {
        helper.LoadFromStream(reader);
      } catch (const EdxXLSShortRecord&) {
        return;
      }
      // The link itself can be made only on a container, so target and flag wait here for
      // CreateContainer.
      FHyperlinkTarget = helper.Value;
      FHasHyperlink = true;
      return;
    }
    case 0x038D:
      FHyperlinkTip = Utf16Text(AData, ASize);
      return;
    default:
      return;
  }
}

TdxSpreadSheetMSODrawingReader::~TdxSpreadSheetMSODrawingReader() = default;

// Keeps the grid of the latest sheet, so the many objects of one sheet share it; asking for
// another sheet replaces it and ends the life of the earlier reference.
const TdxSpreadSheetGrid& TdxSpreadSheetMSODrawingReader::Grid(TdxSpreadSheetTableView* ASheet) {
  if (FGrid == nullptr || FGridSheet != ASheet) {
    FGrid = std::make_unique<TdxSpreadSheetGrid>(ASheet);
    FGridSheet = ASheet;
  }
  return *FGrid;
}

// Builds a container from the fields of the last Read. AObjectType is 6 for a text box, 8 for a
// picture, 25 for a comment and otherwise a shape; a negative value has it worked out from the
// picture and the shape type.
TdxSpreadSheetContainer* TdxSpreadSheetMSODrawingReader::CreateContainer(int32_t AObjectType,
                                                                         TdxSpreadSheetTableView* ASheet) {
  if (!FHasData) throw platform::InvalidOperationException(u"MSODrawing is not ready");
  // The data is used up here: a second call without a new Read throws and does not make a
  // duplicate.
  FHasData = false;
  const bool hasPicture = FBlipID >= 0 && FBlipID < static_cast<int32_t>(FImages.size());
  if (AObjectType < 0) AObjectType = hasPicture ? 8 : FShapeType == 202 ? 6 : 2;
  TdxSpreadSheetContainers& list = ASheet->Containers();
  TdxSpreadSheetContainer* container = AObjectType == 6    ? list.Add<TdxSpreadSheetTextBoxContainer>()
                                       : AObjectType == 8  ? list.Add<TdxSpreadSheetPictureContainer>()
                                       : AObjectType == 25 ? list.Add<TdxSpreadSheetCommentContainer>()
                                                           : list.Add<TdxSpreadSheetShapeContainer>();
  const bool comment = AObjectType == 25;
  container->BeginUpdate();
  container->SetVisible(!FHidden);
  if (FAnchorAssigned) {
    const TdxSpreadSheetGrid& grid = Grid(ASheet);
    auto cellBounds = [&](int32_t ARow, int32_t AColumn) { return grid.CellBounds(ARow, AColumn); };
    const TRect c1 = cellBounds(FAnchor.Row1, FAnchor.Col1), c2 = cellBounds(FAnchor.Row2, FAnchor.Col2);
    // File offsets are fractions of the cell, 1024ths of its width and 256ths of its height, not
    // pixels: 512 in a column 64 wide gives 32. Larger values are cut to the full cell, so the
    // corner stays inside it.
    auto offset = [](int32_t AValue, int32_t ASize, int32_t AUnits) {
      return static_cast<int32_t>(
          platform::RoundHalfEven(static_cast<double>(std::min<int32_t>(AValue, AUnits)) * ASize / AUnits));
    };
    const TPoint offset1{offset(FAnchor.Dx1, c1.Width(), 1024), offset(FAnchor.Dy1, c1.Height(), 256)};
    const TPoint offset2{offset(FAnchor.Dx2, c2.Width(), 1024), offset(FAnchor.Dy2, c2.Height(), 256)};
    // Two-cell anchors hold on to real cells, which CellAt provides; the other kinds are placed by
    // their rectangle alone.
    if (FAnchorType == 2) {
      container->SetAnchorType(AT::catTwoCell);
      container->AnchorPoint1().SetCell(TdxSpreadSheetCellHelper::CellAt(FAnchor.Row1, FAnchor.Col1, ASheet));
      container->AnchorPoint1().SetOffset(offset1);
      container->AnchorPoint2().SetCell(TdxSpreadSheetCellHelper::CellAt(FAnchor.Row2, FAnchor.Col2, ASheet));
      container->AnchorPoint2().SetOffset(offset2);
    } else {
      // Placed where the cells put it, without making cells it is not tied to.
      container->SetAnchorType(FAnchorType == 1 ? AT::catOneCell : AT::catAbsolute);
      grid.UpdateAnchors(*container, TRect{c1.Left + offset1.X, c1.Top + offset1.Y, c2.Left + offset2.X,
                                           c2.Top + offset2.Y});
    }
  }
  // Turned once placed: the anchor gives the box before its rotation.
  if (!comment) container->Transform().SetRotationAngle(FRotationAngle);
  if (!comment) {
    container->Transform().SetFlipHorizontally((FShapeFlags & 0x40) != 0);
    container->Transform().SetFlipVertically((FShapeFlags & 0x80) != 0);
  }
  if (auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(container);
      picture != nullptr && hasPicture)
    picture->Picture().SetImage(FImages[static_cast<size_t>(FBlipID)]);
  if (auto* text = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(container)) {
    text->TextBox().SetContentOffsets(
        TRect{FTextPadding[0], FTextPadding[1], FTextPadding[2], FTextPadding[3]});
    if (auto* box = dynamic_cast<TdxSpreadSheetTextBoxContainer*>(container))
      box->TextBox().SetWordWrap(FWrapText);
  }
  if (auto* shape = dynamic_cast<TdxSpreadSheetShapeContainer*>(container)) {
    TdxSpreadSheetShape& s = shape->Shape();
    // The file's types 1 to 3 are the model's shapes 0 to 2. Anything else, such as a text box or
    // -1, is drawn as a rectangle.
    s.SetShapeType(FShapeType >= 1 && FShapeType <= 3 ? static_cast<TdxSpreadSheetShapeType>(FShapeType - 1)
                                                      : TdxSpreadSheetShapeType::stRect);
    s.Pen().SetStyle(static_cast<TdxGPPenStyle>(FPenStyle));
    s.Pen().SetWidth(FPenWidth);
    // A colour the file leaves out keeps the object's own default; a comment's is the tooltip's.
    if (FPenColorSet)
      s.Pen().Brush().SetColor(FPenColor);
    else if (comment)
      s.Pen().Brush().SetColor(0xFF000000);
    // Joins colour and opacity: a fill of 0xFFFF0000 with opacity 128 gives 0x80FF0000. Zero
    // stands for "leave the brush as it is" in the test below.
    uint32_t brushColor =
        FBrushColorSet ? (FBrushColor & 0x00FFFFFF) | (static_cast<uint32_t>(FBrushAlpha) << 24) : 0;
    if (!FBrushColorSet && comment) brushColor = kInfoTipBackground;
    TdxGPBrush& brush = s.Brush();
    if (brushColor != 0) brush.SetColor(brushColor);
    if (FHasGradient) {
      brush.ClearGradientPoints();
      std::vector<TdxGPBrushGradientPoint> points;
      for (const TColorRef& stop : FBrushColors)
        points.push_back({static_cast<float>(std::clamp(stop.Position / 65536.0, 0.0, 1.0)), stop.Color});
      // The modes know one direction each, so an opposite gradient is mirrored: a stop at 0.25
      // moves to 0.75. Reversing the list as well keeps rising offsets rising.
      if (FBrushGradientModeInverseOrder) {
        std::reverse(points.begin(), points.end());
        for (TdxGPBrushGradientPoint& point : points) point.Offset = 1 - point.Offset;
      }
      for (const TdxGPBrushGradientPoint& point : points) brush.AddGradientPoint(point.Offset, point.Color);
      brush.SetGradientMode(static_cast<TdxGPBrushGradientMode>(FBrushGradientMode));
      brush.SetStyle(TdxGPBrushStyle::gpbsGradient);
    }
    if (FFillBlipID >= 0 && FFillBlipID < static_cast<int32_t>(FImages.size()) &&
        !FImages[static_cast<size_t>(FFillBlipID)].empty()) {
      try {
        // The style changes only after the texture has been accepted, so a failure leaves the
        // colour or gradient set above in force.
        brush.SetTexture(FImages[static_cast<size_t>(FFillBlipID)]);
        brush.SetStyle(TdxGPBrushStyle::gpbsTexture);
      } catch (const platform::Exception&) {
        // A texture that does not decode leaves the fill as it was.
      }
    }
  }
  container->SetName(FName);
  container->SetDescription(FDescription);
  // Locks the file sets or clears by their use bits; the others keep the object's defaults.
  TdxSpreadSheetContainerRestrictions locks = container->Restrictions();
  // Take the bit 0x0080: 0x00800080 in the file sets that lock, 0x00800000 clears it, and without
  // 0x00800000 the object's default stays.
  for (const auto& [bit, restriction] : kLockBits)
    if ((FLocks & (bit << 16)) != 0) {
      if ((FLocks & bit) != 0)
        locks.Include(restriction);
      else
        locks.Exclude(restriction);
    }
  container->SetRestrictions(locks);
  if (auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(container);
      picture != nullptr && (FShapeBooleans & (kPreferRelativeResize << 16)) != 0)
    picture->SetRelativeResize((FShapeBooleans & kPreferRelativeResize) != 0);
  if (FHasHyperlink) {
    if (TdxSpreadSheetHyperlink* link = container->CreateHyperlink()) {
      if (!FHyperlinkTip.empty()) link->SetScreenTip(FHyperlinkTip);
      // The target is not set on the link here but handed out as a pair with it through
      // Hyperlinks, when the caller has given such a list.
      if (Hyperlinks != nullptr) Hyperlinks->emplace_back(FHyperlinkTarget, link);
    }
    FHasHyperlink = false;
  }
  container->EndUpdate();
  return container;
}

// --- writing ----------------------------------------------------------------------------------

namespace {

// Compares the class itself and does not use dynamic_cast, so a container of some other class
// derived from these four is not taken. Prepare gives such containers no id, and the methods that
// write objects return nothing for them.
bool NeedsOwnClass(const TdxSpreadSheetContainer& AContainer) {
  const TdxSpreadSheetContainerClass type = AContainer.ClassType();
  return type == &dxSpreadSheetContainerFactory<TdxSpreadSheetCommentContainer> ||
         type == &dxSpreadSheetContainerFactory<TdxSpreadSheetShapeContainer> ||
         type == &dxSpreadSheetContainerFactory<TdxSpreadSheetTextBoxContainer> ||
         type == &dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>;
}

// Gives the bytes of a picture or of a shape's texture, or null when there are none. The result
// points into the container, and PictureEntry keeps that pointer, so the container has to live
// unchanged until writing is over.
const std::vector<uint8_t>* PictureBytes(const TdxSpreadSheetContainer& AContainer) {
  if (auto* picture = dynamic_cast<const TdxSpreadSheetPictureContainer*>(&AContainer)) {
    TdxSpreadSheetSharedImageHandle* image = picture->Picture().Image();
    return image != nullptr && !image->Empty() ? &image->Data() : nullptr;
  }
  if (auto* shape = dynamic_cast<const TdxSpreadSheetShapeContainer*>(&AContainer))
    if (!shape->Shape().Brush().Texture().empty()) return &shape->Shape().Brush().Texture();
  return nullptr;
}

// The colour bytes red, green, blue and 255 - alpha; a wholly transparent colour gives ADefault.
uint32_t DrawingColor(uint32_t AArgb, uint32_t ADefault, bool AOpaque = false) {
  // Swaps red and blue and inverts alpha: 0xFFFF0000, an opaque red, becomes 0x000000FF. With
  // AOpaque the transparency is dropped, for the fill colour, whose opacity is a property of its
  // own.
  if ((AArgb >> 24) == 0 || AArgb == 0x20000000) return ADefault;
  const uint32_t alpha = AOpaque ? 0 : 255 - (AArgb >> 24);
  return ((AArgb >> 16) & 0xFF) | (AArgb & 0xFF00) | ((AArgb & 0xFF) << 16) | (alpha << 24);
}

// The store's picture bytes: JPEG and PNG as they are, every other kind as PNG.
std::vector<uint8_t> StoredPicture(const std::vector<uint8_t>& AData, bool& AJpeg) {
  // The kind is found from the bytes themselves. If a picture cannot be decoded the result is
  // empty, and DrawingGroup still writes its entry, which keeps the numbers of the later pictures
  // right.
  const platform::PictureKind kind = platform::DetectPictureKind(AData);
  AJpeg = kind == platform::PictureKind::Jpeg;
  if (AJpeg || kind == platform::PictureKind::Png) return AData;
  try {
    return platform::EncodeBitmap(platform::DecodeBitmap(AData), platform::PictureKind::Png);
  } catch (const platform::Exception&) {
    return {};
  }
}

// Appends one corner of an anchor as four 16-bit numbers: column, offset across, row, offset down.
// The cell comes from the anchor point when the object is tied to it, and otherwise from looking
// up the corner on the grid.
void CornerOf(const TdxSpreadSheetGrid& AGrid, TdxSpreadSheetContainerAnchorPoint& APoint, bool AUseCell,
              const TPoint& ACorner, std::vector<uint8_t>& AData) {
  int32_t column = 0, row = 0;
  TPoint offset = APoint.Offset();
  if (AUseCell && APoint.Cell() != nullptr) {
    column = APoint.Cell()->ColumnIndex();
    row = APoint.Cell()->RowIndex();
  } else {
    // A position outside the grid can give a negative index, which is moved to the first column or
    // row.
    column = std::max(0, AGrid.IndexAt(true, ACorner.X));
    row = std::max(0, AGrid.IndexAt(false, ACorner.Y));
    const TRect cell = AGrid.CellBounds(row, column);
    offset = {ACorner.X - cell.Left, ACorner.Y - cell.Top};
  }
  // The format has 256 columns and 65536 rows. The cell's size is asked for again afterwards,
  // because the offset is then measured against the last cell that exists.
  column = std::min(column, 255);
  row = std::min(row, 65535);
  const TRect cell = AGrid.CellBounds(row, column);
  auto units = [](int32_t AOffset, int32_t ASize, int32_t AUnits) {
    // A hidden column or row has no size; without this test the division below would be by zero.
    if (ASize <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(
        platform::RoundHalfEven(static_cast<double>(AOffset) * AUnits / ASize), 0, AUnits));
  };
  Put16(AData, static_cast<uint16_t>(column));
  Put16(AData, static_cast<uint16_t>(units(offset.X, cell.Width(), 1024)));
  Put16(AData, static_cast<uint16_t>(row));
  Put16(AData, static_cast<uint16_t>(units(offset.Y, cell.Height(), 256)));
}

}  // namespace

// Has to run once, before the other methods of the writer: it numbers the objects of all the
// sheets in one sequence and counts how often each picture is used. Nothing is cleared here, so a
// second run would count shapes and references twice.
void TdxSpreadSheetMSODrawingWriter::Prepare(const std::vector<TdxSpreadSheetTableView*>& ASheets) {
  int32_t counter = 0;
  for (TdxSpreadSheetTableView* sheet : ASheets) {
    TdxSpreadSheetContainers& list = sheet->Containers();
    for (int32_t i = 0; i < list.Count(); ++i) {
      TdxSpreadSheetContainer* container = list.Items(i);
      const bool comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(container) != nullptr;
      // Hidden objects are kept too, with the hidden flag of their shape properties.
      if (!NeedsOwnClass(*container)) continue;
      // A comment that belongs to no cell is left out and gets no id.
      if (comment && static_cast<TdxSpreadSheetCommentContainer*>(container)->Cell() == nullptr) continue;
      if (const std::vector<uint8_t>* picture = PictureBytes(*container)) {
        PictureEntry(*picture);
        ++counter;  // an object with a picture takes two ids
      }
      // The id is taken after the extra step for a picture: with a picture first and a plain shape
      // second, the picture gets 2 and the shape 3.
      FObjectIds[container] = ++counter;
      if (dynamic_cast<TdxSpreadSheetPictureContainer*>(container) == nullptr) ++FShapeCount;
    }
  }
  FMaxObjectId = counter;
}

// Finds or adds a picture and returns its number, starting at 1. Each call also counts one
// reference, a side effect that ContainerData has to take back. The address of AData is stored,
// not a copy.
int32_t TdxSpreadSheetMSODrawingWriter::PictureEntry(const std::vector<uint8_t>& AData) {
  const uint32_t hash = TdxHashBuilder().Add(AData.data(), AData.size()).Value();
  std::vector<int32_t>& bucket = FPictureIndex[hash];
  // The hash just narrows the search; the bytes are compared in full, so two different pictures
  // with one hash keep separate entries.
  for (int32_t index : bucket)
    if (*FPictures[static_cast<size_t>(index)].Data == AData) {
      ++FPictures[static_cast<size_t>(index)].References;
      return index + 1;
    }
  FPictures.push_back({&AData, 1});
  bucket.push_back(static_cast<int32_t>(FPictures.size()) - 1);
  return static_cast<int32_t>(FPictures.size());
}

// Returns 0 for an object that Prepare passed over; ContainerData and ObjectRecords then give
// nothing.
int32_t TdxSpreadSheetMSODrawingWriter::ObjectId(const TdxSpreadSheetContainer* AContainer) const {
  auto it = FObjectIds.find(AContainer);
  return it != FObjectIds.end() ? it->second : 0;
}

// Builds the data shared by the whole workbook: the id counts, the picture store in the order of
// the picture numbers, and a short colour list. It relies on the pictures and counts gathered by
// Prepare.
std::vector<uint8_t> TdxSpreadSheetMSODrawingWriter::DrawingGroup() {
  std::vector<uint8_t> data;
  // Shapes are numbered 1024 + object id. With three ids in use n is 4: the highest shape id is
  // 1027, which is n + 1023, and n + 1024 is the first free one.
  const uint32_t n = static_cast<uint32_t>(FMaxObjectId) + 1;
  const size_t group = PutHeader(data, 0xF, 0, 0xF000);
  PutHeader(data, 0, 0, 0xF006, 24);
  Put32(data, n + 1024);
  Put32(data, 2);
  Put32(data, static_cast<uint32_t>(FShapeCount + PictureCount() + 1));
  Put32(data, 0);
  Put32(data, 1);  // the one drawing's cluster
  Put32(data, n);
  if (!FPictures.empty()) {
    // The number of pictures goes into the 12-bit instance field and stops at 0xFFF so as not to
    // spill over; the entries themselves are still all written.
    const size_t store =
        PutHeader(data, 0xF, static_cast<uint16_t>(std::min<size_t>(FPictures.size(), 0xFFF)), 0xF001);
    for (const TPicture& picture : FPictures) {
      bool jpeg = false;
      const std::vector<uint8_t> bytes = StoredPicture(*picture.Data, jpeg);
      uint8_t id[16] = {};
      const std::vector<uint8_t> digest =
          platform::crypto::Hash::Compute(platform::crypto::HashAlgorithm::MD4, bytes.data(), bytes.size());
      std::copy_n(digest.begin(), std::min<size_t>(16, digest.size()), id);
      // The picture record is an 8-byte header, a 16-byte id, one byte and the picture. For 100
      // bytes that gives 125, and the entry around it, with its 36 fixed bytes, has the length
      // 161.
      const uint32_t blipSize = static_cast<uint32_t>(8 + 17 + bytes.size());
      const uint8_t type = jpeg ? 5 : 6;
      PutHeader(data, 2, type, 0xF007, 36 + blipSize);
      data.push_back(type);
      data.push_back(type);
      data.insert(data.end(), id, id + 16);
      Put16(data, 0x00FF);
      Put32(data, blipSize);
      Put32(data, static_cast<uint32_t>(picture.References));
      Put32(data, 0);
      for (int32_t i = 0; i < 4; ++i) data.push_back(0);
      PutHeader(data, 0, jpeg ? 0x46A : 0x6E0, jpeg ? 0xF01D : 0xF01E,
                static_cast<uint32_t>(17 + bytes.size()));
      data.insert(data.end(), id, id + 16);
      data.push_back(0xFF);
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    CloseHeader(data, store);
  }
  PutHeader(data, 0, 4, 0xF11E, 16);
  for (uint32_t color : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u}) Put32(data, color);
  CloseHeader(data, group);
  return data;
}

// Builds the drawing data of one object: shape, property table, anchor and an empty closing
// record. The first object of a sheet also carries the opening of the sheet's drawing.
std::vector<uint8_t> TdxSpreadSheetMSODrawingWriter::ContainerData(const TdxSpreadSheetGrid& AGrid,
                                                                   TdxSpreadSheetContainer& AContainer,
                                                                   bool AFirstOnSheet) {
  std::vector<uint8_t> data;
  const int32_t objectId = ObjectId(&AContainer);
  if (objectId <= 0) return data;
  const uint32_t n = static_cast<uint32_t>(FMaxObjectId) + 1;
  // This opening has a fixed layout: the two lengths left at zero, of 0xF002 and 0xF003, stand at
  // bytes 4 and 28 of the result. A change to the records here moves the second one.
  if (AFirstOnSheet) {
    // Lengths of the drawing and group containers are set to the sheet's totals afterwards.
    PutHeader(data, 0xF, 0, 0xF002);
    PutHeader(data, 0, 1, 0xF008, 8);
    Put32(data, static_cast<uint32_t>(FShapeCount + PictureCount() + 1));
    Put32(data, n + 1023);
    PutHeader(data, 0xF, 0, 0xF003);
    const size_t patriarch = PutHeader(data, 0xF, 0, 0xF004);
    PutHeader(data, 1, 0, 0xF009, 16);
    for (int32_t i = 0; i < 4; ++i) Put32(data, 0);
    PutHeader(data, 2, 0, 0xF00A, 8);
    Put32(data, 1024);
    Put32(data, 0x00000005);
    CloseHeader(data, patriarch);
  }
  auto* shape = dynamic_cast<TdxSpreadSheetShapeContainer*>(&AContainer);
  auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(&AContainer);
  auto* text = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(&AContainer);
  const std::vector<uint8_t>* bytes = PictureBytes(AContainer);
  // The picture was entered by Prepare, so this looks up its number; the count it adds is taken
  // off on the next line, which keeps DrawingGroup correct whether it is called before or after.
  const int32_t blip = bytes != nullptr ? PictureEntry(*bytes) : 0;
  if (bytes != nullptr) --FPictures[static_cast<size_t>(blip - 1)].References;  // counted once, in Prepare

  const size_t container = PutHeader(data, 0xF, 0, 0xF004);
  // A picture object without picture bytes does not get the picture type 75 but falls through to
  // the later cases.
  const uint16_t shapeType = picture != nullptr && blip > 0 ? 75
                             : text != nullptr              ? 202
                             : shape != nullptr ? static_cast<uint16_t>(int(shape->Shape().ShapeType()) + 1)
                                                : 1;
  PutHeader(data, 2, shapeType, 0xF00A, 8);
  Put32(data, 1024 + static_cast<uint32_t>(objectId));
  uint32_t flags = 0x00000A00;
  if (AContainer.Transform().FlipHorizontally()) flags |= 0x40;
  if (AContainer.Transform().FlipVertically()) flags |= 0x80;
  Put32(data, flags);

  // Properties: the table in the order of their ids, then the complex data in the same order.
  struct TProperty {
    uint16_t Id;
    // The value itself for a plain property, the length in bytes for one with data behind the
    // table.
    uint32_t Value;
    std::vector<uint8_t> Data;
  };
  std::vector<TProperty> table;
  auto simple = [&](uint16_t AId, uint32_t AValue) { table.push_back({AId, AValue, {}}); };
  auto blob = [&](uint16_t AId, const std::vector<uint8_t>& AData) {
    table.push_back({static_cast<uint16_t>(AId | 0x8000), static_cast<uint32_t>(AData.size()), AData});
  };
  // The closing zero is part of the length: a name of one letter takes 4 bytes, the least the
  // reader accepts for a name.
  auto utf16z = [](const String& AText) {
    std::vector<uint8_t> result;
    for (Char c : AText) Put16(result, c);
    Put16(result, 0);
    return result;
  };
  if (text != nullptr) {
    const TRect& insets = text->TextBox().ContentOffsets();
    simple(0x0081, PixelsToEmu(insets.Left));
    simple(0x0082, PixelsToEmu(insets.Top));
    simple(0x0083, PixelsToEmu(insets.Right));
    simple(0x0084, PixelsToEmu(insets.Bottom));
    simple(0x0085, text->TextBox().WordWrapValue() ? 0 : 2);
  }
  const TdxGPBrush* brush = shape != nullptr ? &shape->Shape().Brush() : nullptr;
  // Tells the kind of fill. This reader does not look at it and goes by the presence of gradient
  // stops or of a fill picture instead.
  if (picture == nullptr && brush != nullptr)
    simple(0x0180, brush->Style() == TdxGPBrushStyle::gpbsGradient  ? 4
                   : brush->Style() == TdxGPBrushStyle::gpbsTexture ? 2
                                                                    : 0);
  // Degrees as 16.16: -90 becomes 270 and is written as 17694720. Normalizing first keeps the
  // product within 32 bits.
  simple(0x0004, static_cast<uint32_t>(static_cast<int32_t>(
                     std::trunc(NormalizeAngle(AContainer.Transform().RotationAngle()) * 65536))));
  // The same picture number goes under one id for a picture object and under another for a
  // texture. The bit 0x4000 marks it as a picture number and is masked off when the table is
  // sorted.
  if (blip > 0) simple(picture != nullptr ? 0x4104 : 0x4186, static_cast<uint32_t>(blip));
  if (brush != nullptr) {
    // Transparency goes into fillOpacity: the fill colour itself is read as opaque.
    simple(0x0181, DrawingColor(brush->Color(), kDefaultFillColor, true));
    // Written only for a partly transparent fill: alpha 128 gives 32897, which the reader turns
    // back into 128. A wholly transparent one has already been written as the default colour.
    if ((brush->Color() >> 24) != 255 && (brush->Color() >> 24) != 0)
      simple(0x0182, static_cast<uint32_t>(platform::RoundHalfEven((brush->Color() >> 24) * 65536.0 / 255)));
    const auto& points = brush->GradientPoints();
    if (brush->Style() == TdxGPBrushStyle::gpbsGradient && !points.empty()) {
      // The points need not be in order, so the closing colour is taken from the greatest offset
      // and not from the last place.
      const auto last = std::max_element(points.begin(), points.end(),
                                         [](const auto& A, const auto& B) { return A.Offset < B.Offset; });
      simple(0x0183, DrawingColor(last->Color, 0));
      std::vector<uint8_t> stops;
      // Stop count, a second number one higher, and the size of a stop; ComplexProperty insists on
      // the 8.
      Put16(stops, static_cast<uint16_t>(points.size()));
      Put16(stops, static_cast<uint16_t>(points.size() + 1));
      Put16(stops, 8);
      for (const TdxGPBrushGradientPoint& point : points) {
        Put32(stops, DrawingColor(point.Color, 0));
        Put32(stops, static_cast<uint32_t>(
                         std::clamp<int64_t>(platform::RoundHalfEven(point.Offset * 65536.0), 0, 65536)));
      }
      // Indexed by the gradient mode, so the order has to match the enumeration. The reader maps
      // 0, 90, 45 and 135 degrees back to modes 0 to 3.
      static constexpr uint32_t angles[] = {0, 90, 45, 135};  // degrees of each mode, as 16.16
      simple(0x018B, angles[static_cast<size_t>(brush->GradientMode())] << 16);
      blob(0x0197, stops);
    }
    const TdxGPPen& pen = shape->Shape().Pen();
    simple(0x01C0, DrawingColor(pen.Brush().Color(), kDefaultLineColor));
    // Indexed by the pen style; the reader's choice for 0x01CE undoes it.
    static constexpr uint32_t dashes[] = {0, 6, 2, 3, 4};
    simple(0x01CE, dashes[static_cast<size_t>(pen.Style())]);
    simple(0x01CB, PixelsToEmu(pen.Width()));
  }
  if (!AContainer.Visible() && dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer) == nullptr)
    simple(0x03BF, 0x00020002);
  // The locks the format can say, each with its use bit.
  uint32_t locks = 0;
  for (const auto& [bit, restriction] : kLockBits)
    locks |= (bit << 16) | (AContainer.Restrictions().Contains(restriction) ? bit : 0);
  simple(0x007F, locks);
  if (picture != nullptr)
    simple(0x033F, (kPreferRelativeResize << 16) | (picture->RelativeResize() ? kPreferRelativeResize : 0));
  if (!AContainer.Name().empty()) blob(0x0380, utf16z(AContainer.Name()));
  if (!AContainer.Description().empty()) blob(0x0381, utf16z(AContainer.Description()));
  if (TdxSpreadSheetHyperlink* link = AContainer.Hyperlink()) {
    TdxXLSRecordWriter record;
    record.BeginWrite(0);
    TdxXLSWriter writer(record);
    TdxBIFFHyperlinkHelper::SaveToStream(writer, *link);
    // A link too long for one record is left out together with its tip, and the reader refuses
    // longer ones as well.
    if (record.Data().size() <= dxXLS::MaxBandSize) {
      blob(0x0382, record.Data());
      if (link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip) &&
          !link->ScreenTip().empty())
        blob(0x038D, utf16z(link->ScreenTip()));
    }
  }
  // Properties were added in the order that was handy above. The sort ignores the two mark bits,
  // so 0x4104 takes the place of 0x0104.
  std::stable_sort(table.begin(), table.end(),
                   [](const TProperty& A, const TProperty& B) { return (A.Id & 0x3FFF) < (B.Id & 0x3FFF); });
  size_t complexSize = 0;
  for (const TProperty& property : table) complexSize += property.Data.size();
  PutHeader(data, 3, static_cast<uint16_t>(table.size()), 0xF00B,
            static_cast<uint32_t>(table.size() * 6 + complexSize));
  for (const TProperty& property : table) {
    Put16(data, property.Id);
    Put32(data, property.Value);
  }
  // The data goes out in a second pass over the sorted table. The reader finds each piece by
  // adding up lengths in table order, so both passes must use the same order.
  for (const TProperty& property : table) data.insert(data.end(), property.Data.begin(), property.Data.end());

  PutHeader(data, 0, 0, 0xF010, 18);
  // The anchor is the rectangle on the grid, turned with the object past 45 degrees, as the
  // reader takes it.
  const TRect bounds =
      AContainer.Calculator().AdjustBoundsForRotation(AGrid.CalculateBounds(AContainer), false);
  Put16(data, AContainer.AnchorType() == AT::catAbsolute  ? 3
              : AContainer.AnchorType() == AT::catOneCell ? 2
                                                          : 1);
  // The first corner keeps its cell unless the object is absolute, while the second does so only
  // for two-cell anchors. The other corners are looked up from the rectangle. Flags and two
  // corners of 8 bytes fill the 18 bytes announced above.
  CornerOf(AGrid, AContainer.AnchorPoint1(), AContainer.AnchorType() != AT::catAbsolute,
           {bounds.Left, bounds.Top}, data);
  CornerOf(AGrid, AContainer.AnchorPoint2(), AContainer.AnchorType() == AT::catTwoCell,
           {bounds.Right, bounds.Bottom}, data);
  PutHeader(data, 0, 0, 0xF011, 0);
  // The client text box of the text-box family comes in its own MSODRAWING, before TXO.
  CloseHeader(data, container, text != nullptr ? 8 : 0);
  return data;
}

// Gives the records that follow an object's drawing data, in the order they must be written: OBJ,
// and for text also MSODRAWING, TXO and, unless the text is empty, its characters and its font
// runs.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> TdxSpreadSheetMSODrawingWriter::ObjectRecords(
    TdxSpreadSheetContainer& AContainer) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records;
  const int32_t objectId = ObjectId(&AContainer);
  if (objectId <= 0) return records;
  auto* shape = dynamic_cast<TdxSpreadSheetShapeContainer*>(&AContainer);
  auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(&AContainer);
  auto* text = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(&AContainer);
  const bool comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(&AContainer) != nullptr;
  // The order of the tests matters: a comment is asked for first, so it gets 25 even if it also
  // passes as a text box. CreateContainer takes the same numbers.
  const uint16_t type = comment              ? 25
                        : text != nullptr    ? 6
                        : picture != nullptr ? 8
                        : shape != nullptr && shape->Shape().ShapeType() == TdxSpreadSheetShapeType::stEllipse
                            ? 3
                            : 2;
  std::vector<uint8_t> obj;
  // Each part of OBJ starts with its kind and its length. Here the length 0x0012 covers type, id,
  // flags and the 12 zero bytes below: 6 + 12 = 18.
  for (uint32_t word :
       {0x0015u, 0x0012u, static_cast<uint32_t>(type), static_cast<uint32_t>(objectId), 0x6011u})
    Put16(obj, word);
  obj.insert(obj.end(), 12, 0);
  if (picture != nullptr)
    for (uint32_t word : {0x0007u, 0x0002u, 0xFFFFu, 0x0008u, 0x0002u, 0x0001u}) Put16(obj, word);
  Put16(obj, 0);
  Put16(obj, 0);
  records.emplace_back(dxXLS::OBJ, std::move(obj));
  if (text == nullptr) return records;

  // A bare record header of type 0xF00D. Its 8 bytes belong to the shape container written by
  // ContainerData, which has already counted them in its length.
  records.emplace_back(dxXLS::MSODRAWING, std::vector<uint8_t>{0x00, 0x00, 0x0D, 0xF0, 0, 0, 0, 0});
  const TdxSpreadSheetCustomTextBox& box = text->TextBox();
  String value = box.TextAsString();
  // TXO stores the length in 16 bits, so longer text is cut here, before the runs are checked
  // against it.
  if (value.size() > 65535) value.resize(65535);
  // The runs: the box's own font from the first character, then each run of the text where its
  // font changes. They go in one CONTINUE record, so a text of more runs than fit keeps the first.
  std::vector<std::pair<uint16_t, uint16_t>> fontRuns;
  auto* boxFont = const_cast<TdxSpreadSheetFontHandle*>(box.Font().Handle());
  fontRuns.emplace_back(0, FFontIndex(boxFont));
  if (const auto* formatted = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(box.Text())) {
    // Each run takes 8 bytes, and 8 more are kept free for the closing one, so the list fits into
    // one record.
    constexpr size_t maxRuns = static_cast<size_t>(dxXLS::MaxBandSize - 8) / 8;
    for (int32_t i = 0; i < formatted->Runs().Count() && fontRuns.size() < maxRuns; ++i) {
      const TdxSpreadSheetFormattedSharedStringRun& run = formatted->Runs().Items(i);
      // Runs count characters from 1, the file from 0.
      const int64_t at = int64_t{run.StartIndex()} - 1;
      // Skips a run that steps back before the previous one or starts behind the cut text. With
      // box font 5 and runs at 1 in font 7 and at 4 in font 5, the list becomes (0, 7), (3, 5).
      if (at < static_cast<int64_t>(fontRuns.back().first) || at >= static_cast<int64_t>(value.size()))
        continue;
      const uint16_t font = FFontIndex(run.FontHandle() != nullptr ? run.FontHandle() : boxFont);
      if (font == fontRuns.back().second) continue;
      // A run from the first character replaces the box's font there: the format has one font
      // for each position.
      if (at == fontRuns.back().first)
        fontRuns.back().second = font;
      else
        fontRuns.emplace_back(static_cast<uint16_t>(at), font);
    }
  }
  std::vector<uint8_t> txo;
  static constexpr uint16_t horizontal[] = {1, 3, 2}, vertical[] = {1, 3, 2};
  // Horizontal alignment is put in from bit 1 and vertical from bit 4. The tables are indexed by
  // the model's values: index 1 across and 0 down gives 3 * 2 + 1 * 16 = 22.
  Put16(txo, static_cast<uint16_t>(horizontal[static_cast<size_t>(box.AlignHorz())] * 2 +
                                   vertical[static_cast<size_t>(box.AlignVert())] * 16));
  Put16(txo, 0);
  txo.insert(txo.end(), 6, 0);
  Put16(txo, static_cast<uint16_t>(value.size()));
  // The byte length of the run record that follows, closing run included: two runs give 24. Empty
  // text has no such record, hence 0.
  Put16(txo, value.empty() ? 0 : static_cast<uint16_t>((fontRuns.size() + 1) * 8));
  Put16(txo, 0);
  Put16(txo, 0);
  records.emplace_back(dxXLS::TXO, std::move(txo));
  if (value.empty()) return records;
  // The characters, as many per CONTINUE as fit, each part with its own options byte.
  const size_t perPart = (dxXLS::MaxBandSize - 1) / 2;
  for (size_t at = 0; at < value.size(); at += perPart) {
    std::vector<uint8_t> part{0x01};
    for (size_t i = at; i < std::min(value.size(), at + perPart); ++i) Put16(part, value[i]);
    records.emplace_back(dxXLS::CONTINUE, std::move(part));
  }
  std::vector<uint8_t> runs;
  for (const auto& [at, font] : fontRuns) {
    Put16(runs, at);
    Put16(runs, font);
    Put32(runs, 0);
  }
  // The closing run stands at the position just after the last character and completes the length
  // announced in TXO.
  Put16(runs, static_cast<uint16_t>(value.size()));
  Put16(runs, 0);
  Put32(runs, 0);
  records.emplace_back(dxXLS::CONTINUE, std::move(runs));
  return records;
}

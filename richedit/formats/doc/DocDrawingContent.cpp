/*
 * Reads the drawing content of a DOC file into shapes keyed by id, and writes the same layout back
 * from shapes collected in memory. Reading takes the drawing group with its picture store first,
 * then each drawing behind a location byte that selects the main text's or the headers' map;
 * groups are walked recursively, but their shapes land in one flat map and refer to each other by
 * id. Writing nests records by reserving a header, writing the body and patching the length
 * afterwards. Both directions rely on the fixed ids of the first cluster.
 */
#include "richedit/formats/doc/DocDrawingContent.h"

#include <algorithm>

namespace {

// The first two ids of the main text's cluster are reserved, so its floating objects start at
// 1026. The reader recognises the page background by 1025 alone, so the writer must keep using
// that id.
constexpr int32_t MainTopGroupShape = 1024;
constexpr int32_t BackgroundShape = 1025;

// A container's header is written with a zero length and patched once its body is known.
int64_t BeginDrawingContainer(TdxDocBinaryWriter& AWriter, int32_t AInstance, int32_t ATypeCode) {
  // The start position is what EndDrawingContainer needs later, so callers hold on to it until the
  // body is complete. Containers nest, and an inner one must be ended before its outer one.
  const int64_t start = AWriter.Position();
  TdxOfficeArtRecordHeader{0xF, AInstance, ATypeCode, 0}.Write(AWriter);
  return start;
}

// Computes the body length from the current position, so it must be called with the writer right
// after the last body byte. A container begun at 100 whose body takes 24 bytes ends at 132: 132 -
// 100 - 8 = 24 goes to offset 104, the length field in the last four header bytes.
void EndDrawingContainer(TdxDocBinaryWriter& AWriter, int64_t AStart) {
  const int64_t end = AWriter.Position();
  AWriter.Seek(AStart + 4);
  AWriter.WriteInt32(static_cast<int32_t>(end - AStart - TdxOfficeArtRecordHeader::Size));
  // Without going back to the end, the next record would overwrite this container's body.
  AWriter.Seek(end);
}

void WriteClientRecord(TdxDocBinaryWriter& AWriter, int32_t ATypeCode, int32_t AValue) {
  TdxOfficeArtRecordHeader{0, 0, ATypeCode, 4}.Write(AWriter);
  AWriter.WriteInt32(AValue);
}

}  // namespace

std::unique_ptr<TdxOfficeArtContent> TdxOfficeArtContent::FromStream(TdxDocBinaryReader& AReader,
                                                                     TdxDocBinaryReader& AEmbeddedReader,
                                                                     int64_t AOffset, int64_t ASize) {
  auto content = std::make_unique<TdxOfficeArtContent>();
  // An empty range is no error: the caller gets an object without shapes or pictures, not null.
  if (ASize <= 0) return content;
  // Subtracting ASize from the stream size, instead of adding it to the offset, keeps a huge
  // offset from overflowing the check.
  if (AOffset < 0 || AOffset > AReader.Size() - ASize) ThrowInvalidOfficeArtContent();
  content->FEmbeddedReader = &AEmbeddedReader;
  const int64_t end = AOffset + ASize;
  AReader.Seek(AOffset);
  if (!AReader.CanRead(TdxOfficeArtRecordHeader::Size)) ThrowInvalidOfficeArtContent();
  const TdxOfficeArtRecordHeader group = TdxOfficeArtRecordHeader::FromStream(AReader);
  if (group.Version != 0xF || group.InstanceInfo != 0 || group.TypeCode != DocDrawingRecord::DrawingContainer)
    ThrowInvalidOfficeArtContent();
  const int64_t groupEnd = group.BodyEnd(AReader.Position());
  if (groupEnd > end) ThrowInvalidOfficeArtContent();
  // A tail shorter than a record header is not parsed; the seek to the group's end after the loop
  // passes over it.
  while (AReader.Position() + TdxOfficeArtRecordHeader::Size <= groupEnd) {
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AReader);
    const int64_t bodyEnd = header.BodyEnd(AReader.Position());
    if (bodyEnd > groupEnd) ThrowInvalidOfficeArtContent();
    if (header.TypeCode == DocDrawingRecord::BlipStoreContainer)
      content->FBlips = DocPictures::ReadBlipRecords(AReader, AEmbeddedReader, bodyEnd);
    else if (header.TypeCode == DocDrawingRecord::FileDrawingGroup)
      TdxOfficeArtFileDrawingGroupRecord::FromStream(AReader, header);
    // Seeking to the declared end skips records of other types, such as the split menu colours,
    // and keeps the walk aligned however much of a body was consumed.
    AReader.Seek(bodyEnd);
  }
  AReader.Seek(groupEnd);
  // A drawing needs at least nine bytes: the location byte, which lies outside the drawing's
  // container, and the container's header.
  while (AReader.Position() + 1 + TdxOfficeArtRecordHeader::Size <= end) {
    const uint8_t location = AReader.ReadByte();
    content->ReadDrawing(AReader, location);
  }
  content->FEmbeddedReader = nullptr;
  return content;
}

void TdxOfficeArtContent::ReadDrawing(TdxDocBinaryReader& AReader, uint8_t ALocation) {
  const TdxOfficeArtRecordHeader drawing = TdxOfficeArtRecordHeader::FromStream(AReader);
  if (drawing.Version != 0xF || drawing.InstanceInfo != 0 ||
      drawing.TypeCode != DocDrawingRecord::DrawingObjectsContainer)
    ThrowInvalidOfficeArtContent();
  const int64_t end = drawing.BodyEnd(AReader.Position());
  if (end > AReader.Size()) ThrowInvalidOfficeArtContent();
  // Location 0 is the main text and every other value counts as headers. Drawings with the same
  // location add to the same map.
  std::map<int32_t, TdxOfficeArtShapeInfo>& shapes = ALocation == 0 ? FMainShapes : FHeaderShapes;
  while (AReader.Position() + TdxOfficeArtRecordHeader::Size <= end) {
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AReader);
    const int64_t bodyEnd = header.BodyEnd(AReader.Position());
    if (bodyEnd > end) ThrowInvalidOfficeArtContent();
    if (header.TypeCode == DocDrawingRecord::FileDrawing) {
      TdxOfficeArtFileDrawingRecord::FromStream(AReader, header);
    } else if (header.TypeCode == DocDrawingRecord::ShapeGroupContainer) {
      // Depth starts at 1, so levels 1 to 64 are read; a group at level 65 returns 0 at once and
      // its parent seeks past it.
      ReadGroup(AReader, bodyEnd, shapes, 1);
    } else if (header.TypeCode == DocDrawingRecord::ShapeContainer && ALocation == 0) {
      // The page background: the first drawing that has one gives the page colour.
      const std::optional<TdxOfficeArtShapeInfo> background = ReadShape(AReader, bodyEnd);
      if (background.has_value() && background->Record.ShapeIdentifier == BackgroundShape &&
          FPageBackColor == 0 && background->HasPrimary)
        FPageBackColor = background->Primary.FillColor;
    }
    AReader.Seek(bodyEnd);
  }
  AReader.Seek(end);
}

// Adds every shape found to AShapes and links them through Members. For a group holding shape
// 1024, shape 1026 and a nested group made of 1027 and 1028, the result is 1024, with 1026 and
// 1027 as members of 1024 and 1028 as member of 1027.
int32_t TdxOfficeArtContent::ReadGroup(TdxDocBinaryReader& AReader, int64_t AEnd,
                                       std::map<int32_t, TdxOfficeArtShapeInfo>& AShapes, int32_t ADepth) {
  // Deeper groups are left out with what they hold: the nesting a file can claim is bounded
  // only by its size, the reader's stack is not.
  if (ADepth > MaxGroupDepth) return 0;
  // The group's first shape is the group's own; the shapes and groups after it are its members.
  int32_t group = 0;
  bool first = true;
  std::vector<int32_t> members;
  while (AReader.Position() + TdxOfficeArtRecordHeader::Size <= AEnd) {
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AReader);
    const int64_t bodyEnd = header.BodyEnd(AReader.Position());
    if (bodyEnd > AEnd) ThrowInvalidOfficeArtContent();
    // 0 stands for no id: a shape without a shape record, or a nested group that has no own shape
    // or lies too deep. Such entries never become members.
    int32_t member = 0;
    if (header.TypeCode == DocDrawingRecord::ShapeGroupContainer) {
      member = ReadGroup(AReader, bodyEnd, AShapes, ADepth + 1);
    } else if (header.TypeCode == DocDrawingRecord::ShapeContainer) {
      std::optional<TdxOfficeArtShapeInfo> shape = ReadShape(AReader, bodyEnd);
      if (shape.has_value()) {
        member = shape->Record.ShapeIdentifier;
        // A repeated shape id keeps the first shape.
        AShapes.try_emplace(member, std::move(*shape));
      }
    } else {
      // Unlike a drawing, which skips record types it does not handle, a group accepts only shapes
      // and groups.
      ThrowInvalidOfficeArtContent();
    }
    // Only the very first record can name the group. If that is a nested group or a shape without
    // an id, the group stays 0 and its member list is dropped, though the shapes themselves remain
    // in the map.
    if (first && header.TypeCode == DocDrawingRecord::ShapeContainer)
      group = member;
    else if (member != 0 && member != group)
      members.push_back(member);
    first = false;
    AReader.Seek(bodyEnd);
  }
  if (group != 0) {
    // The lookup cannot fail, because a non-zero group id was put into the map in the loop above
    // or was there already. In the latter case a member list already present wins over this one.
    std::vector<int32_t>& kept = AShapes.at(group).Members;
    if (kept.empty()) kept = std::move(members);
  }
  return group;
}

// Collects one shape's records in whatever order they come. The loop may stop before AEnd, so
// callers must seek to the shape's end themselves.
std::optional<TdxOfficeArtShapeInfo> TdxOfficeArtContent::ReadShape(TdxDocBinaryReader& AReader,
                                                                    int64_t AEnd) {
  TdxOfficeArtShapeInfo shape;
  bool hasRecord = false;
  while (AReader.Position() + TdxOfficeArtRecordHeader::Size <= AEnd) {
    const TdxOfficeArtRecordHeader header = TdxOfficeArtRecordHeader::FromStream(AReader);
    const int64_t bodyEnd = header.BodyEnd(AReader.Position());
    // A record running past the shape ends the reading quietly and keeps what was found so far,
    // where groups and drawings raise the error.
    if (bodyEnd > AEnd) break;
    // The body takes eight bytes, so a shorter record is ignored. The first shape record and the
    // first table of each kind win, while a repeated rectangle replaces the earlier one.
    if (header.TypeCode == DocDrawingRecord::ShapeRecord && header.Length >= 8 && !hasRecord) {
      shape.Record.ShapeTypeCode = header.InstanceInfo;
      shape.Record.ReadBody(AReader);
      hasRecord = true;
    } else if (header.TypeCode == DocDrawingRecord::Properties && !shape.HasPrimary) {
      shape.Primary = TdxOfficeArtProperties::FromStream(AReader, header);
      shape.HasPrimary = true;
    } else if (header.TypeCode == DocDrawingRecord::TertiaryProperties && !shape.HasTertiary) {
      shape.Tertiary = TdxOfficeArtProperties::FromStream(AReader, header);
      shape.HasTertiary = true;
    } else if ((header.TypeCode == DocDrawingRecord::ShapeGroupCoordinates ||
                header.TypeCode == DocDrawingRecord::ChildAnchor) &&
               header.Length >= 16) {
      TdxOfficeArtRectangle rectangle;
      rectangle.Left = AReader.ReadInt32();
      rectangle.Top = AReader.ReadInt32();
      rectangle.Right = AReader.ReadInt32();
      rectangle.Bottom = AReader.ReadInt32();
      (header.TypeCode == DocDrawingRecord::ChildAnchor ? shape.ChildAnchor : shape.GroupCoordinates) =
          rectangle;
    }
    AReader.Seek(bodyEnd);
  }
  // Without a shape record there is no id to store the shape under, so its property tables are
  // discarded too.
  if (!hasRecord) return std::nullopt;
  return shape;
}

// The pointer refers into this object's map and is valid only as long as the content lives.
const TdxOfficeArtShapeInfo* TdxOfficeArtContent::FindShape(bool AHeader, int32_t AShapeIdentifier) const {
  const std::map<int32_t, TdxOfficeArtShapeInfo>& shapes = AHeader ? FHeaderShapes : FMainShapes;
  const auto found = shapes.find(AShapeIdentifier);
  return found == shapes.end() ? nullptr : &found->second;
}

const TdxOfficeImage* TdxOfficeArtContent::FindPicture(const TdxOfficeArtShapeInfo& AShape) const {
  const int32_t index = AShape.Primary.BlipIndex;
  // Picture indexes are 1-based and 0 means no picture. With three pictures in the store, index 3
  // gives the entry at position 2 and index 4 gives null.
  if (!AShape.HasPrimary || index <= 0 || index > static_cast<int32_t>(FBlips.size())) return nullptr;
  return FBlips[static_cast<size_t>(index - 1)].Image.get();
}

// --- writing ----------------------------------------------------------------------------------

void TdxOfficeArtContentWriter::AddShape(bool AHeader, int32_t AShapeIdentifier, int32_t AShapeType,
                                         TdxOfficeArtProperties APrimary, TdxOfficeArtProperties ATertiary,
                                         const TdxOfficeImage* APicture, uint32_t AFlips) {
  if (APicture != nullptr) FBlips.emplace_back(*APicture);
  // Bits other than the two flips are masked out, so a caller cannot change the other flags of the
  // shape record.
  constexpr uint32_t flips = TdxOfficeArtShapeRecord::FlipHFlag | TdxOfficeArtShapeRecord::FlipVFlag;
  (AHeader ? FHeader : FMain)
      .Shapes.push_back(
          {AShapeIdentifier, AShapeType, std::move(APrimary), std::move(ATertiary), AFlips & flips});
}

TdxOfficeArtProperties TdxOfficeArtContentWriter::BackgroundProperties(uint32_t AFillColor) {
  namespace Id = DocShapePropertyId;
  TdxOfficeArtProperties properties;
  // Colour 0 means no page colour, so both fill entries are left out; the reader then takes the
  // page colour as unset or uses whatever default the table has.
  if (AFillColor != 0) {
    properties.Add(Id::FillColor, TdxOfficeColorRecord::FromColor(AFillColor).Data());
    properties.Add(Id::FillFlags, 0x00100010);
  }
  properties.Add(Id::LineWidth, 9525);
  properties.Add(Id::LineFlags, 0x00080000);
  properties.Add(Id::BlackWhiteMode, 9);
  properties.Add(Id::ShapeFlags, 0x00010001);
  properties.Add(Id::ShapeName, 0);
  return properties;
}

void TdxOfficeArtContentWriter::WriteDrawing(TdxDocBinaryWriter& AWriter, const TDrawing& ADrawing,
                                             bool AHeader, int32_t ADrawingId, int32_t ATopShape) const {
  const int32_t top = ATopShape;
  AWriter.WriteByte(AHeader ? 1 : 0);
  const int64_t drawing = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::DrawingObjectsContainer);
  TdxOfficeArtFileDrawingRecord record;
  record.DrawingId = ADrawingId;
  record.NumberOfShapes = static_cast<int32_t>(ADrawing.Shapes.size()) + 1;
  // This is the id of the shape added last, not a computed maximum. Without shapes it falls back
  // to the background in the main text and to the top group shape in headers.
  record.LastShapeIdentifier =
      ADrawing.Shapes.empty() ? (AHeader ? top : BackgroundShape) : ADrawing.Shapes.back().Identifier;
  record.Write(AWriter);
  const int64_t group = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::ShapeGroupContainer);
  {
    const int64_t shape = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::ShapeContainer);
    TdxOfficeArtRecordHeader{1, 0, DocDrawingRecord::ShapeGroupCoordinates, 16}.Write(AWriter);
    for (int i = 0; i < 4; ++i) AWriter.WriteInt32(0);
    TdxOfficeArtShapeRecord topRecord(0);
    topRecord.ShapeIdentifier = top;
    // Assigned rather than combined, which removes the anchor and shape type flags a new record
    // starts with. The floating objects below keep those defaults and only add their flips.
    topRecord.Flags = TdxOfficeArtShapeRecord::IsGroupFlag | TdxOfficeArtShapeRecord::IsPatriarchFlag;
    topRecord.Write(AWriter);
    EndDrawingContainer(AWriter, shape);
  }
  for (const TShape& item : ADrawing.Shapes) {
    const int64_t shape = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::ShapeContainer);
    TdxOfficeArtShapeRecord shapeRecord(item.Type);
    shapeRecord.ShapeIdentifier = item.Identifier;
    shapeRecord.Flags |= item.Flips;
    shapeRecord.Write(AWriter);
    item.Primary.Write(AWriter, DocDrawingRecord::Properties);
    if (!item.Tertiary.Properties.empty()) item.Tertiary.Write(AWriter, DocDrawingRecord::TertiaryProperties);
    WriteClientRecord(AWriter, DocDrawingRecord::ClientAnchor, 0);
    WriteClientRecord(AWriter, DocDrawingRecord::ClientData, 1);
    EndDrawingContainer(AWriter, shape);
  }
  EndDrawingContainer(AWriter, group);
  // Only the main text's drawing has a page background. It stands beside the group container, not
  // inside it, which is where ReadDrawing looks for it.
  if (!AHeader) {
    const int64_t shape = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::ShapeContainer);
    TdxOfficeArtShapeRecord background(1);
    background.ShapeIdentifier = BackgroundShape;
    background.Flags = TdxOfficeArtShapeRecord::HaveAnchorFlag | TdxOfficeArtShapeRecord::IsBackgroundFlag |
                       TdxOfficeArtShapeRecord::HaveShapeTypeFlag;
    background.Write(AWriter);
    BackgroundProperties(FPageBackColor).Write(AWriter, DocDrawingRecord::Properties);
    WriteClientRecord(AWriter, DocDrawingRecord::ClientData, 1);
    EndDrawingContainer(AWriter, shape);
  }
  EndDrawingContainer(AWriter, drawing);
}

// The counts come from the caller because inline pictures use ids too but may not be among the
// shapes added here.
void TdxOfficeArtContentWriter::Write(TdxDocBinaryWriter& AWriter, TdxDocBinaryWriter& AEmbeddedWriter,
                                      int32_t AMainShapeCount, int32_t AHeaderShapeCount) const {
  const int64_t group = BeginDrawingContainer(AWriter, 0, DocDrawingRecord::DrawingContainer);
  TdxOfficeArtFileDrawingGroupRecord counts;
  counts.MainDocumentFloatingObjectsCount = AMainShapeCount;
  counts.HeaderFloatingObjectsCount = AHeaderShapeCount;
  counts.Write(AWriter);
  if (!FBlips.empty()) {
    const int64_t store = BeginDrawingContainer(AWriter, static_cast<int32_t>(FBlips.size()),
                                                DocDrawingRecord::BlipStoreContainer);
    // Entries are written in the order the pictures were added, which is what gives them their
    // 1-based indexes.
    for (const TdxDocBlipWriter& blip : FBlips) blip.WriteEntry(AWriter, AEmbeddedWriter);
    EndDrawingContainer(AWriter, store);
  }
  TdxOfficeArtSplitMenuColorContainer().Write(AWriter);
  EndDrawingContainer(AWriter, group);
  // The main text's drawing comes first even when only headers have shapes.
  WriteDrawing(AWriter, FMain, false, 1, MainTopGroupShape);
  // A positive count alone also needs the drawing, since the group record has then declared
  // clusters for headers. With 1022 main objects their top shape is 2048; one more object fills a
  // second cluster partly and moves it to 3072.
  if (!FHeader.Shapes.empty() || AHeaderShapeCount > 0)
    WriteDrawing(AWriter, FHeader, true, 2,
                 TdxOfficeArtFileDrawingGroupRecord::HeaderTopShapeIdentifier(AMainShapeCount));
}

/*
 * Plays Windows and enhanced metafiles into a bitmap and works out their physical size.
 * ReadMetafileInfo settles kind and size first, and RenderMetafile calls it before painting, so a
 * file it rejects is never drawn. The file is then walked record by record: a ForEach function
 * cuts out one bounded record, and a Play function turns it into a change of the player's TDcState
 * or a drawing call on TPlayer. Drawing goes through one painter whose transform is rebuilt from
 * that state, so record order decides the result. Damaged records end or shorten playback, while
 * bad headers raise PictureException.
 */
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureQt.h"

// A player for the two metafile formats that documents embed: the 16-bit Windows metafile and
// the enhanced metafile. It draws the records documents commonly carry (lines, polygons, shapes,
// fills, text, bitmaps, mapping modes and world transforms) and skips the rest. Every offset and
// count a record claims is checked against the record before it is read.

namespace platform {

namespace {

// Bounded little-endian access to one stretch of bytes; reads outside give 0 and mark it bad.
class TByteView {
 public:
  // Keeps the pointer without copying, so the bytes must outlive the view and each view cut from
  // it.
  TByteView(const uint8_t* AData, size_t ASize) : FData(AData), FSize(ASize) {}
  size_t Size() const { return FSize; }
  // The count is compared with what is left after the offset, because adding the two could wrap
  // around. With 10 bytes, offset 8 and count 4, the test is 4 <= 2 and fails; an offset of 12
  // already fails the first half, so the subtraction never goes below zero.
  bool Has(size_t AOffset, size_t ACount) const { return AOffset <= FSize && ACount <= FSize - AOffset; }
  // A read outside the bytes yields 0, which a caller cannot tell from a stored 0. Where the
  // difference matters, as for bounds or counts, Has must be asked first.
  uint8_t U8(size_t AOffset) const { return Has(AOffset, 1) ? FData[AOffset] : 0; }
  uint16_t U16(size_t AOffset) const {
    return Has(AOffset, 2) ? static_cast<uint16_t>(FData[AOffset] | (FData[AOffset + 1] << 8)) : 0;
  }
  // Reinterprets the 16 bits as signed, so 0xFFFE becomes -2. Coordinates need this; counts and
  // options are read with U16 instead.
  int16_t I16(size_t AOffset) const { return static_cast<int16_t>(U16(AOffset)); }
  uint32_t U32(size_t AOffset) const {
    if (!Has(AOffset, 4)) return 0;
    // Each byte is widened to unsigned before the shift; shifted as a plain int, a top byte of
    // 0x80 or more would run into the sign bit.
    return static_cast<uint32_t>(FData[AOffset]) | (static_cast<uint32_t>(FData[AOffset + 1]) << 8) |
           (static_cast<uint32_t>(FData[AOffset + 2]) << 16) |
           (static_cast<uint32_t>(FData[AOffset + 3]) << 24);
  }
  int32_t I32(size_t AOffset) const { return static_cast<int32_t>(U32(AOffset)); }
  // The bits are copied rather than cast through a pointer, which keeps to the aliasing rules.
  // Infinities and NaN become 0, so they cannot spread through a transform into all later
  // coordinates.
  float F32(size_t AOffset) const {
    const uint32_t bits = U32(AOffset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
  }
  // Unlike the readers above this does no check: the caller must have tested the range with Has.
  const uint8_t* At(size_t AOffset) const { return FData + AOffset; }
  // A range that does not fit gives an empty view, not a shortened one, so later reads from it
  // return 0 and its Has fails for any count above zero.
  TByteView Sub(size_t AOffset, size_t ACount) const {
    if (!Has(AOffset, ACount)) return TByteView(FData, 0);
    return TByteView(FData + AOffset, ACount);
  }

 private:
  const uint8_t* FData;
  size_t FSize;
};

// Reports failures that make the whole file unusable. A single bad record does not come here; it
// is skipped or ends the walk.
[[noreturn]] void MfFail(const char* AWhat) {
  throw PictureException(u"Invalid metafile: " + AsciiToString(AWhat));
}

constexpr uint32_t PlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t EmfSignature = 0x464D4520u;

// Red sits in the lowest byte, the reverse of the usual RGB hex order: 0x000080FF gives red 255,
// green 128, blue 0. The top byte is ignored and the colour is opaque.
QColor ColorRef(uint32_t AValue) {
  return QColor(AValue & 0xFF, (AValue >> 8) & 0xFF, (AValue >> 16) & 0xFF);
}

// One slot of the object table. Kind tells which of the three members counts; the other two keep
// their defaults and must not be selected.
struct TGdiObject {
  enum class TKind : uint8_t { Pen, Brush, Font } Kind = TKind::Pen;
  QPen Pen;
  QBrush Brush;
  QFont Font;
};

// The part of the player that Save and Restore copy as a whole, mapping and drawing position
// included. The object table and the open path lie outside it, so restoring a state does not bring
// back deleted objects or an earlier path.
struct TDcState {
  QPen Pen{QColor(Qt::black), 0};
  QBrush Brush{QColor(Qt::white)};
  QFont Font;
  QColor TextColor{Qt::black};
  QColor BackColor{Qt::white};
  bool Opaque = true;
  Qt::FillRule FillRule = Qt::OddEvenFill;
  uint32_t TextAlign = 0;
  int32_t MapMode = 1;
  QPointF WindowOrg, ViewportOrg;
  // The extents count only once their flags are set and the map mode is 7 or 8; until then
  // LogicalToOutput keeps a scale of 1.
  QSizeF WindowExt, ViewportExt;
  bool HasWindowExt = false, HasViewportExt = false;
  QTransform World;
  QPointF Position;
};

Qt::BrushStyle HatchStyle(uint32_t AHatch) {
  switch (AHatch) {
    case 0:
      return Qt::HorPattern;
    case 1:
      return Qt::VerPattern;
    case 2:
      return Qt::FDiagPattern;
    case 3:
      return Qt::BDiagPattern;
    case 4:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

// The hatch is used for style 2 alone. Styles not told apart here become a solid brush of the
// given colour, so such a fill still shows.
QBrush MakeBrush(uint32_t AStyle, uint32_t AColor, uint32_t AHatch) {
  if (AStyle == 1) return QBrush(Qt::NoBrush);  // a null brush
  if (AStyle == 2) return QBrush(ColorRef(AColor), HatchStyle(AHatch));
  return QBrush(ColorRef(AColor));
}

QPen MakePen(uint32_t AStyle, double AWidth, uint32_t AColor) {
  // Only the low four bits choose the line style. Extended pens carry further flags above them,
  // which would otherwise push the value out of the style table.
  const uint32_t style = AStyle & 0x0F;
  if (style == 5) return QPen(Qt::NoPen);
  QPen pen(ColorRef(AColor));
  pen.setWidthF(AWidth <= 0 ? 0 : AWidth);
  // A pen of width 0 or 1 stays one device pixel wide whatever the transform, so hairlines do not
  // vanish when a large logical window is shrunk. Wider pens scale: width 20 under a scale of 0.1
  // is drawn 2 pixels wide.
  pen.setCosmetic(AWidth <= 1);
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
  pen.setStyle(style < 5 ? styles[style] : Qt::SolidLine);
  return pen;
}

QFont MakeFont(int32_t AHeight, int32_t AWeight, bool AItalic, bool AUnderline, bool AStrikeOut,
               const QString& AFace) {
  QFont font(AFace.isEmpty() ? QStringLiteral("Arial") : AFace);
  // The sign of the height is dropped and 0 stands for a default of 12. The result is in logical
  // units, since the painter's transform scales the text along with everything else.
  const int32_t height = AHeight == 0 ? 12 : std::min(std::abs(AHeight), 100000);
  font.setPixelSize(std::max(1, height));
  // A weight of 0 or less leaves the font's default weight; others are brought into 100..900
  // before the cast.
  if (AWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(AWeight, 100, 900)));
  font.setItalic(AItalic);
  font.setUnderline(AUnderline);
  font.setStrikeOut(AStrikeOut);
  return font;
}

// Builds a predefined object on demand; none of them takes a slot in the object table. The top
// bit, which marks the index as a stock one, is masked off first: 0x80000005 becomes 5, the empty
// brush. An unknown index gives nothing, and SelectObject then keeps the present selection.
std::optional<TGdiObject> StockObject(uint32_t AIndex) {
  TGdiObject object;
  switch (AIndex & 0x7FFFFFFFu) {
    case 0:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(Qt::white);
      break;
    case 1:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(QColor(192, 192, 192));
      break;
    case 2:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(QColor(128, 128, 128));
      break;
    case 3:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(QColor(64, 64, 64));
      break;
    case 4:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(Qt::black);
      break;
    case 5:
      object.Kind = TGdiObject::TKind::Brush;
      object.Brush = QBrush(Qt::NoBrush);
      break;
    case 6:
      object.Kind = TGdiObject::TKind::Pen;
      object.Pen = QPen(QColor(Qt::white), 0);
      break;
    case 7:
      object.Kind = TGdiObject::TKind::Pen;
      object.Pen = QPen(QColor(Qt::black), 0);
      break;
    case 8:
      object.Kind = TGdiObject::TKind::Pen;
      object.Pen = QPen(Qt::NoPen);
      break;
    default:
      if ((AIndex & 0x7FFFFFFFu) >= 10 && (AIndex & 0x7FFFFFFFu) <= 17) {
        object.Kind = TGdiObject::TKind::Font;
        object.Font =
            MakeFont(16, 400, /*AItalic=*/false, /*AUnderline=*/false, /*AStrikeOut=*/false, QString());
        break;
      }
      return std::nullopt;
  }
  return object;
}

// A device-independent bitmap (header, palette, bits) read through the bitmap decoder, with a file
// header put in front of it.
std::optional<QImage> DecodeDib(TByteView AHeader, TByteView ABits) {
  // 12 bytes is the smallest bitmap header. The header's own size field must also fit into what
  // was passed, or the palette and bits could not be located.
  if (AHeader.Size() < 12) return std::nullopt;
  const uint32_t headerSize = AHeader.U32(0);
  if (headerSize < 12 || headerSize > AHeader.Size()) return std::nullopt;
  // The 14 bytes of the file header start as zeros, and the four at offset 6 stay so. The bits
  // follow header and palette directly, so for a 40-byte header with 256 colours the pixel offset
  // is 14 + 40 + 1024 = 1078.
  std::vector<uint8_t> file(14);
  file.reserve(14 + AHeader.Size() + ABits.Size());
  file.insert(file.end(), AHeader.At(0), AHeader.At(0) + AHeader.Size());
  file.insert(file.end(), ABits.At(0), ABits.At(0) + ABits.Size());
  const uint32_t fileSize = static_cast<uint32_t>(std::min<size_t>(file.size(), 0xFFFFFFFFu));
  const uint32_t pixelOffset = static_cast<uint32_t>(14 + AHeader.Size());
  file[0] = 'B';
  file[1] = 'M';
  // Writes both numbers low byte first, the file size at offset 2 and the pixel offset at offset
  // 10.
  for (int i = 0; i < 4; ++i) {
    file[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(fileSize >> (8 * i));
    file[10 + static_cast<size_t>(i)] = static_cast<uint8_t>(pixelOffset >> (8 * i));
  }
  // A bitmap that cannot be decoded costs only its own record: the callers skip the image and play
  // on.
  try {
    return QImageFromBitmap(DecodeBitmap(file));
  } catch (const PictureException&) {
    return std::nullopt;
  }
}

// The header and palette of a packed DIB (as Windows metafiles carry them), so that the bits
// that follow can be told apart.
size_t PackedDibHeaderSize(TByteView ADib) {
  // Returns 0 when header and palette do not fit into the data, and callers take that as a bitmap
  // to skip.
  const uint32_t headerSize = ADib.U32(0);
  if (headerSize < 12 || headerSize > ADib.Size()) return 0;
  uint32_t bitCount, colorsUsed = 0, compression = 0;
  size_t entrySize = 4;
  // The 12-byte header keeps its bit count at another place and has three-byte palette entries; it
  // has no fields for compression or a colour count, so those stay 0.
  if (headerSize == 12) {
    bitCount = ADib.U16(10);
    entrySize = 3;
  } else {
    bitCount = ADib.U16(14);
    compression = ADib.U32(16);
    colorsUsed = ADib.U32(32);
  }
  // A colour count of 0 means a full palette up to 8 bits per pixel and none above. For 8 bits and
  // a 40-byte header the result is 40 + 256 * 4 = 1064. The sum is kept in 64 bits, and the cap of
  // 256 entries bounds it.
  uint64_t colors = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? (uint64_t{1} << bitCount) : 0);
  if (colors > 256) colors = 256;
  uint64_t size = headerSize + colors * entrySize;
  // With a 40-byte header the colour masks follow as extra data: 12 bytes for compression 3, 16
  // for compression 6. Longer headers carry the masks inside, so nothing is added for them.
  if (headerSize == 40 && (compression == 3 || compression == 6)) size += compression == 3 ? 12 : 16;
  return size <= ADib.Size() ? static_cast<size_t>(size) : 0;
}

// Holds the drawing state that successive records build up and draws with it. The record functions
// set plain values straight through State() and call methods where objects, the path or the
// painter are involved. Coordinates stay logical up to the painter, whose transform Prepare sets
// before each drawing.
class TPlayer {
 public:
  TPlayer(QPainter& APainter, QTransform AOutput, bool AEnhanced)
      : FPainter(APainter), FOutput(AOutput), FEnhanced(AEnhanced) {}

  // Must run before the records are played, since the table starts without slots and objects would
  // be dropped. The count comes from the file, hence the limit.
  void SetObjectCount(size_t ACount) {
    FObjects.assign(std::min<size_t>(ACount, PictureLimits::MaxMetafileObjects), std::nullopt);
  }
  // The reference stays good across Save and Restore, because Restore assigns into the same
  // object. The record functions rely on this by holding it for a whole record.
  TDcState& State() { return FState; }

  QTransform LogicalToOutput() const {
    QTransform logicalToDevice;
    const TDcState& s = FState;
    double sx = 1, sy = 1;
    // The window extents are checked for zero as they are divisors. Window 1000 to viewport 500
    // gives a scale of 0.5; with a viewport origin of 10, a logical x of 200 lands at 110.
    if ((s.MapMode == 7 || s.MapMode == 8) && s.HasWindowExt && s.HasViewportExt &&
        s.WindowExt.width() != 0 && s.WindowExt.height() != 0) {
      sx = s.ViewportExt.width() / s.WindowExt.width();
      sy = s.ViewportExt.height() / s.WindowExt.height();
    } else if (s.MapMode >= 2 && s.MapMode <= 6) {
      // Indexed by the map mode itself, so the first two entries are fillers. The sign of y is
      // turned because these modes count upwards: in mode 2 at 96 pixels per inch, the point (254,
      // 254) is 25.4 mm along each axis and lands at (96, -96).
      static constexpr double mmPerUnit[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
      sx = mmPerUnit[s.MapMode] * FDevicePerMmX;
      sy = -mmPerUnit[s.MapMode] * FDevicePerMmY;
    }
    // Each of these calls puts its step in front of the earlier ones, so a point first loses the
    // window origin, is then scaled and last gains the viewport origin. Swapping the lines would
    // scale the origins wrongly.
    logicalToDevice.translate(s.ViewportOrg.x(), s.ViewportOrg.y());
    logicalToDevice.scale(sx, sy);
    logicalToDevice.translate(-s.WindowOrg.x(), -s.WindowOrg.y());
    // The left factor acts first: world transform, then mapping, then the fit onto the bitmap.
    return s.World * logicalToDevice * FOutput;
  }
  void SetDevicePerMm(double AX, double AY) {
    FDevicePerMmX = AX;
    FDevicePerMmY = AY;
  }

  void AddObject(std::optional<size_t> AIndex, TGdiObject AObject) {
    // Enhanced metafiles name the slot, and an object already there is replaced. Windows metafiles
    // name none and count on the lowest free slot, which the loop below finds. An object with no
    // slot to go to is dropped.
    if (AIndex) {
      if (*AIndex < FObjects.size()) FObjects[*AIndex] = std::move(AObject);
      return;
    }
    for (auto& slot : FObjects)
      if (!slot) {
        slot = std::move(AObject);
        return;
      }
  }
  void SelectObject(uint32_t AIndex) {
    std::optional<TGdiObject> object;
    // The top bit marks a stock object in enhanced metafiles only; Windows metafiles pass a plain
    // slot number. An empty or unknown slot leaves the selection alone.
    if (FEnhanced && (AIndex & 0x80000000u))
      object = StockObject(AIndex);
    else if (AIndex < FObjects.size())
      object = FObjects[AIndex];
    if (!object) return;
    switch (object->Kind) {
      case TGdiObject::TKind::Pen:
        FState.Pen = object->Pen;
        break;
      case TGdiObject::TKind::Brush:
        FState.Brush = object->Brush;
        break;
      case TGdiObject::TKind::Font:
        FState.Font = object->Font;
        break;
    }
  }
  // Selecting copies the object into the state, so deleting a selected pen or brush does not
  // disturb drawing with it. In a Windows metafile the freed slot is the next candidate for a new
  // object.
  void DeleteObject(uint32_t AIndex) {
    if (AIndex < FObjects.size()) FObjects[AIndex].reset();
  }
  void Save() {
    // The limit keeps a file made of save records from growing the stack without end.
    if (FSaved.size() < 1024) FSaved.push_back(FState);
  }
  void Restore(int32_t ARelative) {
    // Negative: that many levels back; positive: an absolute level.
    int64_t target = ARelative < 0 ? static_cast<int64_t>(FSaved.size()) + ARelative : ARelative - 1;
    // With three saved states, -1 gives index 2 and leaves two on the stack, while 1 gives index 0
    // and empties it. The restored state is itself removed. A level of 0, or one deeper than the
    // stack, changes nothing.
    if (target < 0 || target >= static_cast<int64_t>(FSaved.size())) return;
    FState = FSaved[static_cast<size_t>(target)];
    FSaved.resize(static_cast<size_t>(target));
  }

  // Records may change the mapping at any point between two drawings, so the transform is computed
  // anew rather than cached.
  void Prepare() { FPainter.setTransform(LogicalToOutput()); }
  // Null unless a path is being recorded, so that a closing record outside one has no effect.
  QPainterPath* Path() { return FInPath ? &FPath : nullptr; }
  void BeginPath() {
    FInPath = true;
    FPath = QPainterPath();
    // Starts the path at the present position, so that a first LineTo without a MoveTo begins
    // where a directly drawn line would.
    FPath.moveTo(FState.Position);
  }
  // Stops recording but keeps the outline, which the fill and stroke records that follow still
  // need.
  void EndPath() { FInPath = false; }
  void DrawPath(bool AFill, bool AStroke) {
    FInPath = false;
    Prepare();
    // The fill rule, pen and brush are those in force now, not those at the time the outline was
    // recorded.
    FPath.setFillRule(FState.FillRule);
    FPainter.setPen(AStroke ? FState.Pen : QPen(Qt::NoPen));
    FPainter.setBrush(AFill ? FState.Brush : QBrush(Qt::NoBrush));
    FPainter.drawPath(FPath);
  }

  void MoveTo(QPointF APoint) {
    FState.Position = APoint;
    if (FInPath) FPath.moveTo(APoint);
  }
  void LineTo(QPointF APoint) {
    if (FInPath) {
      FPath.lineTo(APoint);
    } else {
      Prepare();
      FPainter.setPen(FState.Pen);
      FPainter.drawLine(FState.Position, APoint);
    }
    FState.Position = APoint;
  }
  // AFromCurrent makes the drawing position the first vertex and moves it to the last one. Inside
  // a path no vertex has to be added for that, since BeginPath, MoveTo and LineTo keep the path's
  // end at the same position.
  void Polyline(const QPolygonF& APoints, bool AFromCurrent) {
    if (APoints.isEmpty()) return;
    if (FInPath) {
      if (!AFromCurrent) FPath.moveTo(APoints.first());
      for (const QPointF& p : APoints) FPath.lineTo(p);
    } else {
      Prepare();
      FPainter.setPen(FState.Pen);
      QPolygonF points = APoints;
      if (AFromCurrent) points.prepend(FState.Position);
      FPainter.drawPolyline(points);
    }
    if (AFromCurrent) FState.Position = APoints.last();
  }
  void Beziers(const QPolygonF& APoints, bool AFromCurrent) {
    QPainterPath local;
    // Curves go into the open path if there is one, else into a local path that is drawn at once.
    QPainterPath& path = FInPath ? FPath : local;
    qsizetype i = 0;
    if (!AFromCurrent) {
      if (APoints.isEmpty()) return;
      path.moveTo(APoints[0]);
      i = 1;
    } else if (!FInPath) {
      path.moveTo(FState.Position);
    }
    // Each curve takes two control points and an end point; a leftover of one or two points is
    // ignored. Seven points without a current position give a start and two curves, as do six
    // points from the current position.
    for (; i + 2 < APoints.size(); i += 3) path.cubicTo(APoints[i], APoints[i + 1], APoints[i + 2]);
    if (AFromCurrent && !APoints.isEmpty()) FState.Position = APoints.last();
    if (!FInPath) {
      Prepare();
      FPainter.setPen(FState.Pen);
      // The state's brush would fill the area under an open curve, so it is switched off here.
      FPainter.setBrush(Qt::NoBrush);
      FPainter.drawPath(local);
    }
  }
  void Polygons(const std::vector<QPolygonF>& APolygons) {
    // The polygons are gathered into one path and not drawn singly, because the fill rule must see
    // them together: under the odd-even rule, a small square inside a larger one leaves a hole.
    QPainterPath path;
    path.setFillRule(FState.FillRule);
    for (const QPolygonF& polygon : APolygons)
      if (!polygon.isEmpty()) path.addPolygon(polygon), path.closeSubpath();
    if (FInPath) {
      FPath.addPath(path);
      return;
    }
    Prepare();
    FPainter.setPen(FState.Pen);
    FPainter.setBrush(FState.Brush);
    FPainter.drawPath(path);
  }
  void Rectangle(QRectF ARect, bool AEllipse) {
    Prepare();
    FPainter.setPen(FState.Pen);
    FPainter.setBrush(FState.Brush);
    if (AEllipse)
      FPainter.drawEllipse(ARect.normalized());
    else
      FPainter.drawRect(ARect.normalized());
  }
  void Text(QPointF AReference, const QString& AText) {
    // Text needs the toolkit's font database, which only a GUI application object offers.
    if (AText.isEmpty() || QGuiApplication::instance() == nullptr) return;
    Prepare();
    FPainter.setFont(FState.Font);
    FPainter.setPen(FState.TextColor);
    // Measured for the painter's own device, so that alignment and background use the same metrics
    // as the drawing.
    const QFontMetricsF metrics(FState.Font, FPainter.device());
    const double width = metrics.horizontalAdvance(AText);
    // Turns the reference point into the left end of the baseline, which drawText expects. With a
    // text 80 wide and a reference x of 100, centring starts it at 60 and right alignment at 20.
    double x = AReference.x(), y = AReference.y();
    switch (FState.TextAlign & 6) {
      case 6:
        x -= width / 2;
        break;  // centred
      case 2:
        x -= width;
        break;  // right
      default:
        break;
    }
    // Baseline alignment sets both bits of the mask, so it must be told apart before the single
    // bit 8 is tested for the bottom. The reference is then the baseline already and nothing
    // moves; without either bit it is the top edge.
    if ((FState.TextAlign & 24) == 24) {
    } else if (FState.TextAlign & 8) {
      y -= metrics.descent();
    } else {
      y += metrics.ascent();
    }
    // The background covers the measured box and has to come before the text, or it would hide it.
    if (FState.Opaque)
      FPainter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), FState.BackColor);
    FPainter.drawText(QPointF(x, y), AText);
  }
  void Image(const QImage& AImage, QRectF ATarget, QRectF ASource) {
    Prepare();
    // An empty source rectangle stands for the whole image.
    QRectF source = ASource.isEmpty() ? QRectF(AImage.rect()) : ASource;
    FPainter.drawImage(ATarget, AImage, source);
  }

 private:
  QPainter& FPainter;
  QTransform FOutput;
  bool FEnhanced;
  // Device pixels per millimetre for map modes 2 to 6; 96 per inch unless SetDevicePerMm gives the
  // resolution of the file's reference device.
  double FDevicePerMmX = 96 / 25.4, FDevicePerMmY = 96 / 25.4;
  TDcState FState;
  std::vector<TDcState> FSaved;
  std::vector<std::optional<TGdiObject>> FObjects;
  bool FInPath = false;
  QPainterPath FPath;
};

// Windows metafiles

struct TWmfLayout {
  size_t HeaderOffset = 0;  // after the placeable header, if any
  bool Placeable = false;
  QRectF Bounds;
  // Logical units per inch, as stored in a placeable header; 0 without one.
  int32_t Inch = 0;
  uint16_t ObjectCount = 0;
  size_t FirstRecord = 0;
};

TWmfLayout ReadWmfLayout(const TByteView& AView) {
  TWmfLayout layout;
  // The optional placeable header takes 22 bytes and moves what follows: the first record lies at
  // 18 without it and at 40 with it.
  if (AView.U32(0) == PlaceableKey) {
    if (!AView.Has(0, 22)) MfFail("truncated header");
    layout.Placeable = true;
    const int16_t left = AView.I16(6), top = AView.I16(8), right = AView.I16(10), bottom = AView.I16(12);
    layout.Bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    // Kept in 32 bits since the stored value is unsigned and may exceed the range of a signed
    // 16-bit number.
    layout.Inch = AView.U16(14);
    layout.HeaderOffset = 22;
  }
  const size_t h = layout.HeaderOffset;
  if (!AView.Has(h, 18)) MfFail("truncated header");
  const uint16_t type = AView.U16(h), headerWords = AView.U16(h + 2);
  if ((type != 1 && type != 2) || headerWords != 9) MfFail("bad header");
  layout.ObjectCount = AView.U16(h + 10);
  layout.FirstRecord = h + 18;
  return layout;
}

// Calls AVisit with the function number and the parameters alone, so offset 0 in a visitor is the
// first parameter. A record that is cut short ends the walk quietly, and what was visited before
// it stands.
template <typename TVisitor>
void ForEachWmfRecord(const TByteView& AView, size_t AStart, TVisitor&& AVisit) {
  size_t offset = AStart;
  for (int64_t count = 0; count < PictureLimits::MaxMetafileRecords; ++count) {
    if (!AView.Has(offset, 6)) return;
    // The size counts 16-bit words and includes the six bytes of size and function: a size of 5 is
    // 10 bytes, of which 4 are parameters. Doubling in 64 bits cannot overflow.
    const uint64_t bytes = uint64_t{AView.U32(offset)} * 2;
    const uint16_t function = AView.U16(offset + 4);
    // A size below the record's own head is refused, as a size of 0 would keep the walk at the
    // same offset.
    if (bytes < 6 || !AView.Has(offset, bytes)) return;
    if (function == 0) return;  // end of file
    AVisit(function, AView.Sub(offset + 6, static_cast<size_t>(bytes - 6)));
    offset += static_cast<size_t>(bytes);
  }
}

// Points are stored x first, unlike the single coordinates of most other records here. A count
// that does not fit gives no points rather than some of them.
QPolygonF WmfPoints(const TByteView& AParams, size_t AOffset, size_t ACount) {
  QPolygonF points;
  if (!AParams.Has(AOffset, ACount * 4)) return points;
  points.reserve(static_cast<qsizetype>(ACount));
  for (size_t i = 0; i < ACount; ++i)
    points.append(QPointF(AParams.I16(AOffset + i * 4), AParams.I16(AOffset + i * 4 + 2)));
  return points;
}

// Each byte becomes the character with the same code. A count that overruns the record gives an
// empty text, which Text then ignores.
QString AnsiText(const TByteView& AParams, size_t AOffset, size_t ACount) {
  if (!AParams.Has(AOffset, ACount)) return QString();
  return QString::fromLatin1(reinterpret_cast<const char*>(AParams.At(AOffset)),
                             static_cast<qsizetype>(ACount));
}

// The parameters lie in reverse order of the call's arguments, so y comes before x and a box reads
// bottom, right, top, left. Short records are not refused as a whole: missing values read as 0.
void PlayWmfRecord(TPlayer& APlayer, uint16_t AFunction, const TByteView& P) {
  TDcState& s = APlayer.State();
  switch (AFunction) {
    case 0x020B:
      s.WindowOrg = QPointF(P.I16(2), P.I16(0));
      break;
    case 0x020C:
      s.WindowExt = QSizeF(P.I16(2), P.I16(0));
      s.HasWindowExt = true;
      break;
    case 0x0103:
      s.MapMode = P.U16(0);
      break;
    case 0x0102:
      s.Opaque = P.U16(0) == 2;
      break;
    case 0x0201:
      s.BackColor = ColorRef(P.U32(0));
      break;
    case 0x0209:
      s.TextColor = ColorRef(P.U32(0));
      break;
    case 0x012E:
      s.TextAlign = P.U16(0);
      break;
    case 0x0106:
      s.FillRule = P.U16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      break;
    case 0x001E:
      APlayer.Save();
      break;
    case 0x0127:
      APlayer.Restore(P.I16(0));
      break;
    case 0x02FA: {
      TGdiObject pen;
      pen.Kind = TGdiObject::TKind::Pen;
      // The width is stored as a point; its second half, at offset 4, is not used.
      pen.Pen = MakePen(P.U16(0), P.I16(2), P.U32(6));
      APlayer.AddObject(std::nullopt, pen);
      break;
    }
    case 0x02FC: {
      TGdiObject brush;
      brush.Kind = TGdiObject::TKind::Brush;
      brush.Brush = MakeBrush(P.U16(0), P.U32(2), P.U16(6));
      APlayer.AddObject(std::nullopt, brush);
      break;
    }
    case 0x02FB: {
      TGdiObject font;
      font.Kind = TGdiObject::TKind::Font;
      QString face;
      // The face name has at most 32 bytes and ends at a zero or at the end of the record,
      // whichever comes first.
      for (size_t i = 18; i < 50 && P.Has(i, 1) && P.U8(i) != 0; ++i) face.append(QChar(P.U8(i)));
      font.Font = MakeFont(P.I16(0), P.I16(8), P.U8(10) != 0, P.U8(11) != 0, P.U8(12) != 0, face);
      APlayer.AddObject(std::nullopt, font);
      break;
    }
    case 0x01F9:  // a palette, a region or a pattern brush: takes a slot like any object
    case 0x06FF:
    case 0x0142: {
      // Slots are numbered by order of creation, so an object that is not drawn must still occupy
      // one. After a pen in slot 0 and a palette in slot 1, the next brush has to be slot 2, which
      // is the number later records select.
      TGdiObject placeholder;
      placeholder.Kind = TGdiObject::TKind::Brush;
      placeholder.Brush = QBrush(Qt::NoBrush);
      APlayer.AddObject(std::nullopt, placeholder);
      break;
    }
    case 0x012D:
      APlayer.SelectObject(P.U16(0));
      break;
    case 0x01F0:
      APlayer.DeleteObject(P.U16(0));
      break;
    case 0x0214:
      APlayer.MoveTo(QPointF(P.I16(2), P.I16(0)));
      break;
    case 0x0213:
      APlayer.LineTo(QPointF(P.I16(2), P.I16(0)));
      break;
    case 0x041B:
    case 0x0418:
      APlayer.Rectangle(QRectF(QPointF(P.I16(6), P.I16(4)), QPointF(P.I16(2), P.I16(0))),
                        AFunction == 0x0418);
      break;
    case 0x0324:
    case 0x0325: {
      const size_t count = P.U16(0);
      QPolygonF points = WmfPoints(P, 2, count);
      if (AFunction == 0x0324)
        APlayer.Polygons({points});
      else if (!points.isEmpty()) {
        APlayer.MoveTo(points.first());
        points.removeFirst();
        APlayer.Polyline(points, true);
      }
      break;
    }
    case 0x0538: {
      // The point counts of the polygons come first, then their points one after another. For two
      // polygons the counts lie at 2 and 4 and the points start at 6. If one does not fit, those
      // before it are still drawn.
      const size_t polygons = P.U16(0);
      if (!P.Has(2, polygons * 2)) break;
      size_t offset = 2 + polygons * 2;
      std::vector<QPolygonF> list;
      for (size_t i = 0; i < polygons; ++i) {
        const size_t count = P.U16(2 + i * 2);
        if (!P.Has(offset, count * 4)) break;
        list.push_back(WmfPoints(P, offset, count));
        offset += count * 4;
      }
      APlayer.Polygons(list);
      break;
    }
    case 0x0521: {
      const size_t count = static_cast<uint16_t>(P.I16(0));
      // The text is padded to an even length and the position follows it, so 5 characters put y at
      // offset 8 and x at 10.
      const size_t padded = (count + 1) & ~size_t{1};
      const QString text = AnsiText(P, 2, count);
      APlayer.Text(QPointF(P.I16(2 + padded + 2), P.I16(2 + padded)), text);
      break;
    }
    case 0x0A32: {
      const uint16_t options = P.U16(6);
      const size_t count = P.U16(4);
      // Either of these option bits means a rectangle of 8 bytes stands before the text, which
      // then starts at 16 instead of 8.
      const size_t textOffset = 8 + ((options & 6) ? 8 : 0);
      APlayer.Text(QPointF(P.I16(2), P.I16(0)), AnsiText(P, textOffset, count));
      break;
    }
    case 0x0F43: {  // a stretched DIB: operation, colour usage, source and target, then the DIB
      const QRectF target(P.I16(20), P.I16(18), P.I16(16), P.I16(14));
      // Read from the back, x first. In a bitmap 100 rows high, a source y of 10 and height of 30
      // counted from the bottom become the rows from 100 - 10 - 30 = 60 downwards.
      const QRectF source(P.I16(12), P.I16(10), P.I16(8), P.I16(6));
      TByteView dib = P.Sub(22, P.Size() > 22 ? P.Size() - 22 : 0);
      const size_t header = PackedDibHeaderSize(dib);
      if (header == 0) break;
      if (auto image = DecodeDib(dib.Sub(0, header), dib.Sub(header, dib.Size() - header))) {
        // The source counts rows from the bottom of the bitmap; the decoded image is top-down.
        APlayer.Image(*image, target.normalized(),
                      QRectF(source.x(), image->height() - source.y() - source.height(), source.width(),
                             source.height()));
      }
      break;
    }
    case 0x0B41:
    case 0x0940: {  // a stretched or a plain DIB block transfer with a bitmap
      const bool stretch = AFunction == 0x0B41;
      const size_t base = stretch ? 20 : 16;
      if (P.Size() <= base) break;
      // Both end with the target's height, width, y and x before the DIB.
      const QRectF target(P.I16(base - 2), P.I16(base - 4), P.I16(base - 6), P.I16(base - 8));
      TByteView dib = P.Sub(base, P.Size() - base);
      const size_t header = PackedDibHeaderSize(dib);
      if (header == 0) break;
      if (auto image = DecodeDib(dib.Sub(0, header), dib.Sub(header, dib.Size() - header)))
        APlayer.Image(*image, target.normalized(), QRectF());
      break;
    }
    default:
      break;
  }
}

// The logical rectangle that a Windows metafile's drawing records cover, for files that set no
// window: the points of lines, shapes and polygons, the starting points of texts and the targets
// of bitmaps. Empty when nothing is drawn.
QRectF WmfRecordBounds(const TByteView& AView, size_t AFirstRecord) {
  // A flag is needed because 0 is an ordinary coordinate: the first point must set the bounds, not
  // widen a box that starts at the origin.
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  auto add = [&](double AX, double AY) {
    if (!any) {
      left = right = AX;
      top = bottom = AY;
      any = true;
      return;
    }
    left = std::min(left, AX), right = std::max(right, AX);
    top = std::min(top, AY), bottom = std::max(bottom, AY);
  };
  auto addPoints = [&](const TByteView& P, size_t AOffset, size_t ACount) {
    if (!P.Has(AOffset, ACount * 4)) return;
    for (size_t i = 0; i < ACount; ++i) add(P.I16(AOffset + i * 4), P.I16(AOffset + i * 4 + 2));
  };
  // Adding both corners also handles negative sizes: x 100 with width -50 covers 50 to 100.
  auto addBox = [&](double AX, double AY, double AWidth, double AHeight) {
    add(AX, AY);
    add(AX + AWidth, AY + AHeight);
  };
  // The offsets repeat those of PlayWmfRecord for the records both handle, so a change to one has
  // to be made in the other.
  ForEachWmfRecord(AView, AFirstRecord, [&](uint16_t AFunction, const TByteView& P) {
    switch (AFunction) {
      case 0x0214:
      case 0x0213:
        add(P.I16(2), P.I16(0));
        break;
      case 0x041B:
      case 0x0418:
      case 0x061C:  // a rounded rectangle: the corner sizes come first
        if (AFunction == 0x061C) {
          add(P.I16(10), P.I16(8));
          add(P.I16(6), P.I16(4));
        } else {
          add(P.I16(6), P.I16(4));
          add(P.I16(2), P.I16(0));
        }
        break;
      case 0x0324:
      case 0x0325:
        addPoints(P, 2, P.U16(0));
        break;
      case 0x0538: {
        const size_t polygons = P.U16(0);
        if (!P.Has(2, polygons * 2)) break;
        size_t offset = 2 + polygons * 2;
        for (size_t i = 0; i < polygons; ++i) {
          const size_t count = P.U16(2 + i * 2);
          if (!P.Has(offset, count * 4)) break;
          addPoints(P, offset, count);
          offset += count * 4;
        }
        break;
      }
      case 0x0521: {
        const size_t padded = (size_t{P.U16(0)} + 1) & ~size_t{1};
        // A short record would read as (0, 0) and stretch the bounds to the origin, so it is left
        // out.
        if (P.Has(2 + padded, 4)) add(P.I16(2 + padded + 2), P.I16(2 + padded));
        break;
      }
      case 0x0A32:
        if (P.Has(0, 4)) add(P.I16(2), P.I16(0));
        break;
      case 0x0F43:
        if (P.Has(14, 8)) addBox(P.I16(20), P.I16(18), P.I16(16), P.I16(14));
        break;
      case 0x0B41:
      case 0x0940: {
        const size_t base = AFunction == 0x0B41 ? 20 : 16;
        if (P.Size() > base) addBox(P.I16(base - 2), P.I16(base - 4), P.I16(base - 6), P.I16(base - 8));
        break;
      }
      default:
        break;
    }
  });
  if (!any) return QRectF();
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Enhanced metafiles

struct TEmfHeader {
  QRect Frame;  // 1/100 mm
  uint32_t Bytes = 0;
  uint32_t Handles = 0;
  // The reference device's size in pixels and in millimetres; together they give its resolution.
  QSize Device, Millimeters;
};

TEmfHeader ReadEmfHeader(const TByteView& AView) {
  if (!AView.Has(0, 88) || AView.U32(0) != 1 || AView.U32(40) != EmfSignature) MfFail("bad header");
  TEmfHeader header;
  // Stored as left, top, right, bottom; the frame is as wide as right minus left.
  const int64_t frameWidth = int64_t{AView.I32(32)} - AView.I32(24),
                frameHeight = int64_t{AView.I32(36)} - AView.I32(28);
  // The edges are subtracted in 64 bits, where extreme values cannot overflow, and the upper limit
  // ensures that the sizes fit into an int. A frame without area is refused because RenderMetafile
  // divides by its sides.
  if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > 100000000 || frameHeight > 100000000)
    MfFail("empty frame");
  header.Frame =
      QRect(AView.I32(24), AView.I32(28), static_cast<int>(frameWidth), static_cast<int>(frameHeight));
  header.Bytes = AView.U32(48);
  header.Handles = AView.U16(56);
  header.Device = QSize(AView.I32(72), AView.I32(76));
  header.Millimeters = QSize(AView.I32(80), AView.I32(84));
  if (header.Frame.width() <= 0 || header.Frame.height() <= 0) MfFail("empty frame");
  return header;
}

// Calls AVisit with the whole record, type and size included, so parameters start at offset 8,
// unlike in ForEachWmfRecord. Offsets stored inside a record count from the same start. The file
// header is visited too, as the first record.
template <typename TVisitor>
void ForEachEmfRecord(const TByteView& AView, TVisitor&& AVisit) {
  size_t offset = 0;
  for (int64_t count = 0; count < PictureLimits::MaxMetafileRecords; ++count) {
    if (!AView.Has(offset, 8)) return;
    const uint32_t type = AView.U32(offset), size = AView.U32(offset + 4);
    // Sizes are bytes and multiples of four. The minimum of 8 ensures that each step moves
    // forward; a record that breaks these rules ends the walk.
    if (size < 8 || (size & 3) != 0 || !AView.Has(offset, size)) return;
    if (type == 14) return;  // end of file
    AVisit(type, AView.Sub(offset, size));
    offset += size;
  }
}

QPolygonF EmfPoints(const TByteView& R, size_t AOffset, size_t ACount, bool ASmall) {
  QPolygonF points;
  const size_t step = ASmall ? 4 : 8;
  // The count is compared with the record's size before it is multiplied, so that a huge value
  // cannot wrap where size_t has 32 bits.
  if (ACount > R.Size() || !R.Has(AOffset, ACount * step)) return points;
  points.reserve(static_cast<qsizetype>(ACount));
  for (size_t i = 0; i < ACount; ++i) {
    const size_t at = AOffset + i * step;
    points.append(ASmall ? QPointF(R.I16(at), R.I16(at + 2)) : QPointF(R.I32(at), R.I32(at + 4)));
  }
  return points;
}

// The six floats are stored in the order QTransform takes them: the 2 x 2 part row by row, then
// the shift.
QTransform EmfXform(const TByteView& R, size_t AOffset) {
  return QTransform(R.F32(AOffset), R.F32(AOffset + 4), R.F32(AOffset + 8), R.F32(AOffset + 12),
                    R.F32(AOffset + 16), R.F32(AOffset + 20));
}

void PlayEmfRecord(TPlayer& APlayer, uint32_t AType, const TByteView& R) {
  TDcState& s = APlayer.State();
  switch (AType) {
    case 9:
      s.WindowExt = QSizeF(R.I32(8), R.I32(12));
      s.HasWindowExt = true;
      break;
    case 10:
      s.WindowOrg = QPointF(R.I32(8), R.I32(12));
      break;
    case 11:
      s.ViewportExt = QSizeF(R.I32(8), R.I32(12));
      s.HasViewportExt = true;
      break;
    case 12:
      s.ViewportOrg = QPointF(R.I32(8), R.I32(12));
      break;
    case 17:
      s.MapMode = R.I32(8);
      break;
    case 18:
      s.Opaque = R.U32(8) == 2;
      break;
    case 19:
      s.FillRule = R.U32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      break;
    case 22:
      s.TextAlign = R.U32(8);
      break;
    case 24:
      s.TextColor = ColorRef(R.U32(8));
      break;
    case 25:
      s.BackColor = ColorRef(R.U32(8));
      break;
    case 27:
      APlayer.MoveTo(QPointF(R.I32(8), R.I32(12)));
      break;
    case 54:
      APlayer.LineTo(QPointF(R.I32(8), R.I32(12)));
      break;
    case 33:
      APlayer.Save();
      break;
    case 34:
      APlayer.Restore(R.I32(8));
      break;
    case 35:
      s.World = EmfXform(R, 8);
      break;
    case 36: {
      const QTransform x = EmfXform(R, 8);
      switch (R.U32(32)) {
        case 1:
          s.World = QTransform();
          break;
        case 2:
          // Points are row vectors, so the left factor acts first: mode 2 applies the new
          // transform before the present one, mode 3 after it.
          s.World = x * s.World;
          break;
        case 3:
          s.World = s.World * x;
          break;
        case 4:
          s.World = x;
          break;
        default:
          break;
      }
      break;
    }
    case 38: {
      TGdiObject pen;
      pen.Kind = TGdiObject::TKind::Pen;
      pen.Pen = MakePen(R.U32(12), R.I32(16), R.U32(24));
      APlayer.AddObject(R.U32(8), pen);
      break;
    }
    case 95: {
      TGdiObject pen;
      pen.Kind = TGdiObject::TKind::Pen;
      pen.Pen = MakePen(R.U32(28), R.U32(32), R.U32(40));
      // An extended pen can also be switched off by its brush style, whatever its line style says.
      if (R.U32(36) == 1) pen.Pen = QPen(Qt::NoPen);
      APlayer.AddObject(R.U32(8), pen);
      break;
    }
    case 39: {
      TGdiObject brush;
      brush.Kind = TGdiObject::TKind::Brush;
      brush.Brush = MakeBrush(R.U32(12), R.U32(16), R.U32(20));
      APlayer.AddObject(R.U32(8), brush);
      break;
    }
    case 82: {
      TGdiObject font;
      font.Kind = TGdiObject::TKind::Font;
      QString face;
      // The face name holds at most 32 characters of two bytes each and starts at offset 40.
      for (size_t i = 0; i < 32 && R.Has(40 + i * 2, 2) && R.U16(40 + i * 2) != 0; ++i)
        face.append(QChar(R.U16(40 + i * 2)));
      font.Font = MakeFont(R.I32(12), R.I32(28), R.U8(32) != 0, R.U8(33) != 0, R.U8(34) != 0, face);
      APlayer.AddObject(R.U32(8), font);
      break;
    }
    case 37:
      APlayer.SelectObject(R.U32(8));
      break;
    case 40:
      APlayer.DeleteObject(R.U32(8));
      break;
    case 42:
    case 43:
      APlayer.Rectangle(QRectF(QPointF(R.I32(8), R.I32(12)), QPointF(R.I32(16), R.I32(20))), AType == 42);
      break;
    case 3:
    case 86:
      APlayer.Polygons({EmfPoints(R, 28, R.U32(24), AType == 86)});
      break;
    case 4:
    case 87:
    case 6:
    case 89: {
      QPolygonF points = EmfPoints(R, 28, R.U32(24), AType == 87 || AType == 89);
      const bool fromCurrent = AType == 6 || AType == 89;
      // The first point becomes the drawing position and is taken out, since Polyline puts that
      // position in front again.
      if (!fromCurrent && !points.isEmpty()) {
        APlayer.MoveTo(points.first());
        points.removeFirst();
      }
      APlayer.Polyline(points, true);
      break;
    }
    case 2:
    case 85:
    case 5:
    case 88:
      APlayer.Beziers(EmfPoints(R, 28, R.U32(24), AType == 85 || AType == 88), AType == 5 || AType == 88);
      break;
    case 8:
    case 91: {
      const bool small = AType == 91;
      const size_t polygons = R.U32(24);
      // Limits the count before the multiplications below. The table of point counts starts at 32,
      // so three polygons put the first point at 44.
      if (polygons > R.Size() / 4 || !R.Has(32, polygons * 4)) break;
      size_t offset = 32 + polygons * 4;
      std::vector<QPolygonF> list;
      for (size_t i = 0; i < polygons; ++i) {
        const size_t count = R.U32(32 + i * 4);
        const size_t bytes = count * (small ? 4 : 8);
        if (count > R.Size() || !R.Has(offset, bytes)) break;
        list.push_back(EmfPoints(R, offset, count, small));
        offset += bytes;
      }
      APlayer.Polygons(list);
      break;
    }
    case 59:
      APlayer.BeginPath();
      break;
    case 60:
      APlayer.EndPath();
      break;
    case 61:
      // Path gives null when no path is open, and the record is then ignored.
      if (QPainterPath* path = APlayer.Path()) path->closeSubpath();
      break;
    case 62:
      APlayer.DrawPath(/*AFill=*/true, /*AStroke=*/false);
      break;
    case 63:
      APlayer.DrawPath(/*AFill=*/true, /*AStroke=*/true);
      break;
    case 64:
      APlayer.DrawPath(/*AFill=*/false, /*AStroke=*/true);
      break;
    case 84: {
      const QPointF reference(R.I32(36), R.I32(40));
      const size_t chars = R.U32(44), offset = R.U32(48);
      // The offset comes from the record, so it is checked with the length before reading; a
      // character takes two bytes.
      if (chars > R.Size() || !R.Has(offset, chars * 2)) break;
      QString text;
      text.reserve(static_cast<qsizetype>(chars));
      for (size_t i = 0; i < chars; ++i) text.append(QChar(R.U16(offset + i * 2)));
      APlayer.Text(reference, text);
      break;
    }
    case 81: {
      // The target's size lies apart from its position, at the end of the fixed part.
      const QRectF target(R.I32(24), R.I32(28), R.I32(72), R.I32(76));
      const QRectF source(R.I32(32), R.I32(36), R.I32(40), R.I32(44));
      const size_t bmiOffset = R.U32(48), bmiSize = R.U32(52), bitsOffset = R.U32(56), bitsSize = R.U32(60);
      if (!R.Has(bmiOffset, bmiSize) || !R.Has(bitsOffset, bitsSize)) break;
      if (auto image = DecodeDib(R.Sub(bmiOffset, bmiSize), R.Sub(bitsOffset, bitsSize))) {
        // The source rectangle counts rows from the bottom of a bottom-up bitmap; the decoded
        // image is top-down already, so a whole-bitmap source is taken as it is.
        APlayer.Image(*image, target,
                      QRectF(source.x(), image->height() - source.y() - source.height(), source.width(),
                             source.height()));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

MetafileInfo ReadMetafileInfo(const uint8_t* AData, size_t ASize) {
  if (AData == nullptr) MfFail("no data");
  const TByteView view(AData, ASize);
  MetafileInfo info;
  info.Kind = DetectPictureKind(AData, ASize);
  if (info.Kind == PictureKind::Emf) {
    const TEmfHeader header = ReadEmfHeader(view);
    info.WidthHundredthsMm = header.Frame.width();
    info.HeightHundredthsMm = header.Frame.height();
  } else if (info.Kind == PictureKind::Wmf) {
    const TWmfLayout layout = ReadWmfLayout(view);
    // Bounds divided by units per inch give inches, and an inch is 2540 hundredths of a
    // millimetre: 720 units at 1440 per inch are 1270, or 48 pixels at 96 per inch.
    if (layout.Placeable && layout.Inch > 0 && !layout.Bounds.isEmpty()) {
      const QRectF bounds = layout.Bounds.normalized();
      info.WidthHundredthsMm = static_cast<int32_t>(std::lround(bounds.width() * 2540.0 / layout.Inch));
      info.HeightHundredthsMm = static_cast<int32_t>(std::lround(bounds.height() * 2540.0 / layout.Inch));
    } else {
      // Without a placeable header the window extent gives the size; a file that sets none is as
      // large as what its records draw.
      const QRectF drawn = WmfRecordBounds(view, layout.FirstRecord);
      const TSize drawnSize{static_cast<int32_t>(std::lround(drawn.width())),
                            static_cast<int32_t>(std::lround(drawn.height()))};
      const TSize size = TdxMetafilePhysicalDimensionCalculator().Calculate(AData, ASize, drawnSize, {});
      if (size.cx == 0 || size.cy == 0) MfFail("no picture size");
      info.WidthHundredthsMm = size.cx;
      info.HeightHundredthsMm = size.cy;
    }
  } else {
    MfFail("not a metafile");
  }
  if (info.WidthHundredthsMm <= 0 || info.HeightHundredthsMm <= 0) MfFail("empty picture");
  // Tiny pictures are raised to one pixel, so the pixel size is never zero.
  info.WidthPixels =
      std::max<int32_t>(1, static_cast<int32_t>(std::lround(info.WidthHundredthsMm * 96.0 / 2540)));
  info.HeightPixels =
      std::max<int32_t>(1, static_cast<int32_t>(std::lround(info.HeightHundredthsMm * 96.0 / 2540)));
  if (info.WidthPixels > PictureLimits::MaxDimension || info.HeightPixels > PictureLimits::MaxDimension)
    MfFail("picture too large");
  return info;
}

Bitmap RenderMetafile(const uint8_t* AData, size_t ASize, int32_t AWidth, int32_t AHeight) {
  // Run for its checks as much as for the kind: it throws on an unreadable or oversized picture
  // before any image is allocated.
  const MetafileInfo info = ReadMetafileInfo(AData, ASize);
  // The product is formed in 64 bits, as two permitted sides may still exceed the pixel limit
  // together.
  if (AWidth <= 0 || AHeight <= 0 || AWidth > PictureLimits::MaxDimension ||
      AHeight > PictureLimits::MaxDimension || int64_t{AWidth} * AHeight > PictureLimits::MaxPixels)
    MfFail("bad target size");
  QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  // Whatever the records do not cover stays transparent.
  image.fill(Qt::transparent);
  const TByteView view(AData, ASize);
  {
    // Lives in a block of its own so that painting has ended before the image is converted.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (info.Kind == PictureKind::Emf) {
      const TEmfHeader header = ReadEmfHeader(view);
      // Device pixels to 1/100 mm (through the reference device's resolution), then the frame
      // onto the bitmap.
      double perMmX = 96 / 25.4, perMmY = 96 / 25.4;
      if (header.Device.width() > 0 && header.Millimeters.width() > 0)
        perMmX = static_cast<double>(header.Device.width()) / header.Millimeters.width();
      if (header.Device.height() > 0 && header.Millimeters.height() > 0)
        perMmY = static_cast<double>(header.Device.height()) / header.Millimeters.height();
      QTransform output;
      // The steps act on a point from the last to the first. At 4 device pixels per mm, x = 400
      // becomes 10000 hundredths; with a frame starting at 0 and 20000 wide on a bitmap of 500
      // pixels, it lands at 250.
      output.scale(AWidth / static_cast<double>(header.Frame.width()),
                   AHeight / static_cast<double>(header.Frame.height()));
      output.translate(-header.Frame.left(), -header.Frame.top());
      output.scale(100 / perMmX, 100 / perMmY);
      TPlayer player(painter, output, true);
      player.SetDevicePerMm(perMmX, perMmY);
      // At least one slot is kept even when the header claims no handles.
      player.SetObjectCount(std::max<uint32_t>(header.Handles, 1));
      // The size in the header can shorten the data, so bytes after the picture are not read as
      // records, but it can never reach past ASize.
      const size_t bytes = header.Bytes != 0 ? std::min<size_t>(header.Bytes, ASize) : ASize;
      ForEachEmfRecord(view.Sub(0, bytes),
                       [&](uint32_t AType, const TByteView& R) { PlayEmfRecord(player, AType, R); });
    } else {
      const TWmfLayout layout = ReadWmfLayout(view);
      // The window, where the file sets one, else the placeable bounds, fills the bitmap; the
      // player maps the window itself through the world-to-output step.
      QRectF source = layout.Bounds.normalized();
      bool hasWindow = false;
      QPointF windowOrg;
      QSizeF windowExt;
      ForEachWmfRecord(view, layout.FirstRecord, [&](uint16_t AFunction, const TByteView& P) {
        if (hasWindow) return;
        if (AFunction == 0x020C) {
          windowExt = QSizeF(P.I16(2), P.I16(0));
          // The first extent with both sides non-zero settles the window; later ones are passed
          // over.
          hasWindow = windowExt.width() != 0 && windowExt.height() != 0;
        } else if (AFunction == 0x020B) {
          windowOrg = QPointF(P.I16(2), P.I16(0));
        }
      });
      if (hasWindow)
        source = QRectF(windowOrg, windowExt);
      else if (!layout.Placeable)
        source = WmfRecordBounds(view, layout.FirstRecord);
      // Tests for zero rather than for emptiness, because negative extents are valid and flip an
      // axis. With a y origin of 1000, an extent of -1000 and a height of 500, the scale is -0.5:
      // y 1000 lands at 0 and y 0 at 500. A zero side falls back to one unit per pixel.
      if (source.width() == 0 || source.height() == 0) source = QRectF(0, 0, AWidth, AHeight);
      QTransform output;
      output.scale(AWidth / source.width(), AHeight / source.height());
      output.translate(-source.left(), -source.top());
      TPlayer player(painter, output, false);
      player.SetObjectCount(layout.ObjectCount);
      // The mapping of a Windows metafile is fixed by the frame: the player keeps the identity
      // for the logical-to-device step and the window's records only move the output.
      ForEachWmfRecord(view, layout.FirstRecord, [&](uint16_t AFunction, const TByteView& P) {
        // Window and map mode are already part of the output transform; playing these records as
        // well would apply them twice.
        if (AFunction == 0x020B || AFunction == 0x020C || AFunction == 0x0103) return;
        PlayWmfRecord(player, AFunction, P);
      });
    }
  }
  // The size asked for is the picture's pixel size; the toolkit's image would report the screen's
  // resolution instead.
  Bitmap result = BitmapFromQImage(image);
  result.DpiX = result.DpiY = 96;
  return result;
}

}  // namespace platform

TSize TdxMetafilePhysicalDimensionCalculator::Calculate(const uint8_t* AData, size_t ASize,
                                                        const TSize& AMetafilePixelSize,
                                                        const TSize& AMetafilePhysicalDimension) {
  // Both members start afresh on each call and are filled while records are read, so one
  // calculator must not be used by two threads at once.
  FMapMode = 3;
  FWindowExtent = {};
  auto pixelsToHundredths = [](int32_t AValue) {
    // Widened before taking the absolute value, because the smallest 32-bit number has no positive
    // counterpart. 100 pixels give 2645.83, rounded to 2646.
    return static_cast<int32_t>(platform::RoundHalfEven(std::abs(int64_t{AValue}) * 2540.0 / 96));
  };
  const platform::PictureKind kind =
      AData != nullptr ? platform::DetectPictureKind(AData, ASize) : platform::PictureKind::Unknown;
  const platform::TByteView view(AData, AData != nullptr ? ASize : 0);
  try {
    // A placeable file skips this branch and, not being an enhanced metafile either, gets the
    // caller's physical dimension back.
    if (kind == platform::PictureKind::Wmf && view.U32(0) != platform::PlaceableKey) {
      const platform::TWmfLayout layout = platform::ReadWmfLayout(view);
      platform::ForEachWmfRecord(view, layout.FirstRecord,
                                 [&](uint16_t AFunction, const platform::TByteView& P) {
                                   if (AFunction == 0x020C) {
                                     // No early exit: the last extent in the file wins, whereas
                                     // RenderMetafile settles on the first usable one.
                                     FWindowExtent = {P.I16(2), P.I16(0)};
                                   } else if (AFunction == 0x0103) {
                                     FMapMode = static_cast<uint8_t>(P.U16(0));
                                   }
                                 });
      const TSize size = FWindowExtent == TSize{} ? AMetafilePixelSize : FWindowExtent;
      // In map mode 3, also assumed when the file sets none, a unit already is a hundredth of a
      // millimetre. In other modes the units are taken as pixels at 96 per inch.
      if (FMapMode == 3) return {std::abs(size.cx), std::abs(size.cy)};
      return {pixelsToHundredths(size.cx), pixelsToHundredths(size.cy)};
    }
    if (kind == platform::PictureKind::Emf) {
      // Called for its checks alone: a bad header throws, and the handler below then falls back to
      // the caller's dimension.
      platform::ReadEmfHeader(view);
      platform::ForEachEmfRecord(view, [&](uint32_t AType, const platform::TByteView& R) {
        if (AType == 9) FWindowExtent = {R.I32(8), R.I32(12)};
      });
      const TSize size = FWindowExtent == TSize{} ? AMetafilePixelSize : FWindowExtent;
      return {pixelsToHundredths(size.cx), pixelsToHundredths(size.cy)};
    }
  } catch (const platform::PictureException&) {
    // Records that cannot be read leave the picture's own dimension.
  }
  return AMetafilePhysicalDimension;
}

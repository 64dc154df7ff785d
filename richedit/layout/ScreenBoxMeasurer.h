#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/utils/GraphicsHelpers.h"

class TdxFontInfo;
class TdxTextMeasuringWorkers;
struct TdxMeasureAheadBatch;

namespace platform {
class ShapedText;
}

// One UTF-16 unit's horizontal extent in a measured text, from the text's start, in layout units.
struct TdxCharacterExtent {
  double Left = 0;
  double Right = 0;
};

// What text is measured on: the platform's text engine at one resolution (the "device context"
// of a measuring graphics object).
class IdxTextMeasuringDevice {
 public:
  virtual ~IdxTextMeasuringDevice() = default;
  // The advance of the whole text in the font, in layout units.
  virtual double TextWidth(const String& AText, const TdxFontInfo& AFontInfo) = 0;
  virtual std::vector<TdxCharacterExtent> CharacterExtents(const String& AText,
                                                           const TdxFontInfo& AFontInfo) = 0;
  // The text shaped as it is measured, for drawing; none where the device cannot say.
  virtual std::shared_ptr<const platform::ShapedText> Shape(const String&, const TdxFontInfo&) {
    return nullptr;
  }
};

// The text engine of the platform at the resolution of a layout unit, one platform font per font
// info of the layout (a bounded cache, since the fonts of a document are few).
class TdxScreenTextMeasuringDevice : public IdxTextMeasuringDevice {
 public:
  static constexpr size_t MaxCachedFonts = 1024;

  explicit TdxScreenTextMeasuringDevice(double ADpi);
  ~TdxScreenTextMeasuringDevice() override;
  double Dpi() const { return FDpi; }
  double TextWidth(const String& AText, const TdxFontInfo& AFontInfo) override;
  std::vector<TdxCharacterExtent> CharacterExtents(const String& AText,
                                                   const TdxFontInfo& AFontInfo) override;
  std::shared_ptr<const platform::ShapedText> Shape(const String& AText,
                                                    const TdxFontInfo& AFontInfo) override;

 private:
  struct TFonts;
  std::unique_ptr<TFonts> FFonts;
  double FDpi;
  // A platform font measures on one thread at a time, and the user interface asks for character
  // bounds while the formatter measures on its own thread: every measurement holds this lock.
  std::mutex FLock;
};

// A measuring graphics object: hands out its device and has the monitor lock that serialises
// the character-bounds requests of the user interface with the formatter. Its device is either
// given, or follows a graphics object's device mapping: it measures at the resolution the mapping
// gives its logical units, and a new one is made when that resolution changed while no device is
// out (a device held across a change keeps measuring as it did).
class TdxMeasuringGraphics {
 public:
  explicit TdxMeasuringGraphics(std::unique_ptr<IdxTextMeasuringDevice> ADevice)
      : FDevice(std::move(ADevice)) {}
  // The mapping is not owned and must outlive this object.
  explicit TdxMeasuringGraphics(const IdxDeviceContextMapping& AMapping);
  TdxMeasuringGraphics(const TdxMeasuringGraphics&) = delete;
  TdxMeasuringGraphics& operator=(const TdxMeasuringGraphics&) = delete;

  IdxTextMeasuringDevice* GetDC();
  void ReleaseDC(IdxTextMeasuringDevice*) { --FOpenDCs; }
  std::mutex& Monitor() { return FMonitor; }
  // For tests: how often the device was asked for, and how many are out now.
  int32_t DCRequests() const { return FDCRequests; }
  int32_t OpenDCs() const { return FOpenDCs; }
  // Logical units per inch of a device mapping: the device's resolution, scaled by the window
  // and viewport extents of a scaling map mode; whole dots per inch.
  static double LogicalDpi(const IdxDeviceContextMapping& AMapping);

 private:
  std::unique_ptr<IdxTextMeasuringDevice> FDevice;
  const IdxDeviceContextMapping* FMapping = nullptr;  // not owned
  double FDeviceDpi = 0;
  std::mutex FMonitor;
  int32_t FDCRequests = 0;
  int32_t FOpenDCs = 0;
};

// A 2-D affine transform: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TdxTransformMatrix {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  static TdxTransformMatrix Rotation(double ADegrees);
  TPoint TransformPoint(const TPoint& APoint) const;
};

// A text's measurement on a measuring device, and the glyph runs it was shaped into, made the
// first time the text is painted and kept with the measurement from then on.
class TdxScreenTextViewInfo : public TdxTextViewInfo {
 public:
  using TdxTextViewInfo::TdxTextViewInfo;
  bool Shaped() const { return FShaped; }
  const platform::ShapedText* Shape() const { return FShape.get(); }
  void SetShape(std::shared_ptr<const platform::ShapedText> AValue) {
    FShape = std::move(AValue);
    FShaped = true;
  }

 private:
  std::shared_ptr<const platform::ShapedText> FShape;
  bool FShaped = false;
};

// The measurer of the layout: texts are measured on the device of a measuring graphics object,
// which is taken for each measurement and given back on every path. It is the painters' source
// of glyph runs too, so that a painted text has the glyphs and advances it was measured with and
// is shaped once, not at every paint.
//
// Words are measured ahead of the layout on worker threads: the first word of a paragraph that was
// never measured has the words of the runs after it (up to MeasureAheadTexts of them) handed to the
// workers as a batch, and once the layout is half way through a batch's runs the next batch goes
// out, so the workers measure while the layout goes on. Each worker has platform fonts of its own
// and makes the same measurement a miss makes, so the layout is the same with and without them. The
// layout does not wait for a worker: a word whose width is not there yet when asked for is measured
// on the layout's own device, and the workers skip it. Only on the platform's own text engine
// device.
class TdxScreenBoxMeasurer : public TdxBoxMeasurer, public IdxTextShapeSource {
 public:
  static constexpr size_t MeasureAheadTexts = 2048;
  // A word measured ahead waits in the measurement cache under a tag of its batch's serial number
  // and its index in the batch.
  static constexpr uint32_t MeasureAheadIndexBits = 13;
  static_assert(MeasureAheadTexts <= (size_t{1} << MeasureAheadIndexBits));
  // How many words ahead of the one taken the next word's cache slot is fetched.
  static constexpr uint32_t PrefetchDistance = 8;
  // How many words ahead of the one looked up the slot is fetched, as a batch goes out.
  static constexpr size_t PostPrefetchWindow = 32;
  // How many words ahead of the one taken next the known slot of a word is fetched.
  static constexpr size_t NextSlotPrefetchDistance = 2;
  // Runs looked at for words to measure ahead, at most, each time.
  static constexpr int32_t MeasureAheadRuns = 4 * static_cast<int32_t>(MeasureAheadTexts);

  TdxScreenBoxMeasurer(TdxCustomDocumentModel* ADocumentModel, TdxMeasuringGraphics* AGraphics);
  ~TdxScreenBoxMeasurer() override;
  TdxMeasuringGraphics* Graphics() const { return FGraphics; }

  // Worker threads that measure ahead; 0 measures every text when the layout asks for it. The
  // default leaves a processor of the machine to the rest of the program, up to 3 workers, and on
  // a machine of more than five processors leaves two, up to 8 workers.
  int32_t MeasureAheadThreads() const { return FMeasureAheadThreads; }
  void SetMeasureAheadThreads(int32_t AValue);
  static int32_t DefaultMeasureAheadThreads();
  // For tests and benchmarks: how many texts the layout took from the workers' measurements.
  int64_t TextsMeasuredAhead() const { return FTextsMeasuredAhead; }
  // For tests: the layout waits (asleep, woken by the worker that measures it) for a word a worker
  // has not measured yet instead of measuring it itself, so that which thread measured what does
  // not depend on the machine's load.
  void SetWaitForMeasureAhead(bool AValue) { FWaitForMeasureAhead = AValue; }

  using TdxBoxMeasurer::MeasureText;
  void MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) override;

  std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                 int32_t AMaxWidth) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth) override;
  // For a box that is cut right when it does not fit: where its text surely is wider than the
  // width, sets the box a size wider than the width (and the text's height) and returns true,
  // having measured only about as much of the text as the width holds; the cut that follows takes
  // the characters that fit from this measurement. False, with nothing set, where it cannot tell
  // without measuring the text whole, and for boxes of at most LongTextLength characters.
  static constexpr int64_t LongTextLength = 2 * 64;
  virtual bool TryMeasureOverfullText(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth);
  int32_t SnapToPixels(int32_t AValue, float ADpi) const;
  // IdxTextShapeSource: the measured text shaped on the measuring device.
  const platform::ShapedText* GetTextShape(const String& AText, const TdxFontInfo& AFontInfo) override;

  virtual IdxTextMeasuringDevice* GetHdc();
  virtual void ReleaseHdc(IdxTextMeasuringDevice* ADC);

  // The number of leading characters of the text that fit into the width. It measures only about
  // as much as the width can hold, so an unbroken word of any length cuts in linear time.
  static constexpr size_t FirstFitPieceLength = 64;
  // Where a character does not fit, AMissRight (when given) receives the right edge that passed.
  static int32_t FindLengthToFit(IdxTextMeasuringDevice& ADC, const String& AText,
                                 const TdxFontInfo& AFontInfo, int32_t AMaxWidth,
                                 double* AMissRight = nullptr);
  static TRect CalculateBoundingRect(const std::vector<TPoint>& APoints);
  static TRect CalculateRotatedBoundingRect(const TRect& ABounds, const TdxTransformMatrix& AMatrix);

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override;
  TSize MeasureTextSize(const String& AText, TdxFontInfo& AFontInfo) override;
  // A word of a batch: its width as a worker measured it, or measured here where it cannot be taken.
  TSize MeasurePendingText(const String& AText, TdxFontInfo& AFontInfo, uint32_t ATag) override;
  std::unique_ptr<TdxTextViewInfo> CreateKeptTextViewInfo(const TSize& ASize) const override;
  // A measured text's width in whole layout units: rounded up, so that a text drawn on the screen
  // is never cut by its box.
  virtual int32_t TextBoxWidth(double AMeasuredWidth) const;

 private:
  // The characters of a text that fit a width, as the overfull test found them, kept for the cut
  // of the same box that comes next; used once, and only for the same box, text, font and width.
  struct TFitMemo {
    bool Recording = false;
    bool Valid = false;
    TdxFormatterPosition Start;
    TdxFormatterPosition End;
    const TdxFontInfo* Font = nullptr;
    String FontName;
    int32_t DoubleFontSize = 0;
    TdxCharacterFormattingScript Script = TdxCharacterFormattingScript::Normal;
    bool Bold = false;
    bool Italic = false;
    int32_t MaxWidth = 0;
    int32_t Fit = 0;
    double MissRight = 0;
    String Text;
  };
  int32_t LengthToFit(const TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                      int32_t AMaxWidth);
  // The words of the runs from the box's on that were never measured, handed to the workers.
  void MeasureAhead(const TdxBoxInfo& ABoxInfo);
  // A batch of the words of the runs from AFirstRun (from AFirstOffset in that run) to the workers.
  void PostMeasureAhead(int32_t AFirstRun, int32_t AFirstOffset);
  // Forgets the batches measured ahead: their words left are measured when asked for.
  void DropMeasureAhead();
  // The batch that goes when a next one is posted: its words not yet asked for are measured by the
  // layout when it asks.
  void RetireOldestBatch();
  // A word's width from its batch, where the batch is still out and measured it at the device's
  // resolution in the same font; false where the layout measures it itself.
  bool TakeMeasuredAhead(const String& AText, const TdxFontInfo& AFontInfo, uint32_t ATag,
                         const IdxTextMeasuringDevice* ADevice, double& AWidth);
  // The box's size where its text is the next of a batch out, the one after the text taken last:
  // its waiting slot in the measurement cache is known and given the size without a look-up. False,
  // with nothing done, where the text is another.
  bool TakeNextMeasuredAhead(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo);

  TdxMeasuringGraphics* FGraphics;  // not owned
  TFitMemo FFitMemo;
  int32_t FMeasureAheadThreads;
  std::unique_ptr<TdxTextMeasuringWorkers> FWorkers;  // made at the first measuring ahead
  int64_t FTextsMeasuredAhead = 0;
  bool FWaitForMeasureAhead = false;
  // The batches out on the workers, oldest first (at most two), shared with the workers. Their
  // words wait in the measurement cache, each taken when the layout first asks for it.
  std::vector<std::shared_ptr<TdxMeasureAheadBatch>> FBatches;
  uint32_t FLastBatchSerial = 0;
  // The batch text after the one the layout took last (FNextIndex may be its batch's end).
  TdxMeasureAheadBatch* FNextBatch = nullptr;  // one of FBatches, or none
  size_t FNextIndex = 0;
  // The runs the batches looked at, in which piece table: a miss among them does not look again,
  // and a word from FAheadNextRun's FAheadNextOffset on sends the next batch out. A run of more
  // words than a batch takes is looked at a batch at a time: the batches end inside it, at
  // FAheadEndOffset of FAheadEndRun (0: before that run).
  const TdxCustomPieceTable* FAheadPieceTable = nullptr;  // not owned; only compared
  int32_t FAheadFirstRun = 0;
  int32_t FAheadEndRun = 0;
  int32_t FAheadEndOffset = 0;
  int32_t FAheadNextRun = 0;
  int32_t FAheadNextOffset = 0;
};

// Takes the device of a second graphics object at creation and measures on it for its whole life.
class TdxScreenBoxMeasurerLockHdc : public TdxScreenBoxMeasurer, public IdxCachedHdcBoxMeasurer {
 public:
  TdxScreenBoxMeasurerLockHdc(TdxCustomDocumentModel* ADocumentModel, TdxMeasuringGraphics* AGraphics,
                              TdxMeasuringGraphics* AHdcGraphics);
  ~TdxScreenBoxMeasurerLockHdc() override;

  // The measurer of a measurement and drawing strategy: on the devices of the strategy's two
  // graphics objects (not owned; they must outlive the measurer), through measuring graphics
  // objects of its own.
  static std::unique_ptr<TdxScreenBoxMeasurerLockHdc> CreateOnLayoutGraphics(
      TdxCustomDocumentModel* ADocumentModel, const IdxLayoutGraphics& AHdcGraphics,
      const IdxLayoutGraphics& AGraphics);

  IdxTextMeasuringDevice* GetHdc() override;
  void ReleaseHdc(IdxTextMeasuringDevice* ADC) override;
  void ObtainCachedHdc() override;
  void ReleaseCachedHdc() override;
  bool HoldsHdc() const { return FHdc != nullptr; }
  TdxMeasuringGraphics* HdcGraphics() const { return FHdcGraphics; }

 private:
  TdxScreenBoxMeasurerLockHdc(TdxCustomDocumentModel* ADocumentModel,
                              std::unique_ptr<TdxMeasuringGraphics> AGraphics,
                              std::unique_ptr<TdxMeasuringGraphics> AHdcGraphics);

  TdxMeasuringGraphics* FHdcGraphics;      // not owned, or FOwnedHdcGraphics
  IdxTextMeasuringDevice* FHdc = nullptr;  // held from creation to destruction
  std::unique_ptr<TdxMeasuringGraphics> FOwnedGraphics;
  std::unique_ptr<TdxMeasuringGraphics> FOwnedHdcGraphics;
};

// Registers with the model how the screen strategies make their measurer (a holding measurer on
// the strategy's graphics objects) and their painters (one drawing on the paint's canvas, or one
// that draws nothing). Called once at program start, and by tests.
void RegisterScreenMeasurementFactories();
void UnregisterScreenMeasurementFactories();

// The resolution at which a layout unit measures: 300 dots per inch for documents, 1440 for
// twips, the screen's for pixels.
double LayoutUnitDpi(const TdxCustomDocumentModel& ADocumentModel, double AScreenDpi = 96);

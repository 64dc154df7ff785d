#include "richedit/layout/ScreenBoxMeasurer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <thread>
#include <unordered_map>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/text/CharClass.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/paint/Painter.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

namespace detail_screen_box_measurer {

int32_t ToLayoutInt(double AValue) {
  return static_cast<int32_t>(std::clamp<double>(std::trunc(AValue), 0, std::numeric_limits<int32_t>::max()));
}

// Texts longer than the platform measures are measured in pieces; boxes are never that long.
// The text itself where it is short enough, else its measured start kept in AStorage.
const String& Measured(const String& AText, String& AStorage) {
  if (AText.size() <= platform::MaxMeasuredTextLength) return AText;
  AStorage = AText.substr(0, platform::MaxMeasuredTextLength);
  return AStorage;
}

}  // namespace detail_screen_box_measurer

// The device.

struct TdxScreenTextMeasuringDevice::TFonts {
  std::unordered_map<const TdxFontInfo*, std::unique_ptr<platform::Font>> Items;
};

TdxScreenTextMeasuringDevice::TdxScreenTextMeasuringDevice(double ADpi)
    : FFonts(std::make_unique<TFonts>()), FDpi(ADpi) {
  platform::EnsureGuiApplication();
}

TdxScreenTextMeasuringDevice::~TdxScreenTextMeasuringDevice() = default;

namespace detail_screen_box_measurer {

platform::Font& FontOf(std::unordered_map<const TdxFontInfo*, std::unique_ptr<platform::Font>>& AFonts,
                       const TdxFontInfo& AFontInfo, double ADpi) {
  auto found = AFonts.find(&AFontInfo);
  if (found != AFonts.end()) return *found->second;
  if (AFonts.size() >= TdxScreenTextMeasuringDevice::MaxCachedFonts) AFonts.clear();
  auto font = std::make_unique<platform::Font>(AFontInfo.Name(), AFontInfo.SizeInPoints(), AFontInfo.Bold(),
                                               AFontInfo.Italic(), ADpi);
  return *AFonts.emplace(&AFontInfo, std::move(font)).first->second;
}

}  // namespace detail_screen_box_measurer

double TdxScreenTextMeasuringDevice::TextWidth(const String& AText, const TdxFontInfo& AFontInfo) {
  std::lock_guard<std::mutex> lock(FLock);
  String storage;
  return detail_screen_box_measurer::FontOf(FFonts->Items, AFontInfo, FDpi)
      .TextWidth(detail_screen_box_measurer::Measured(AText, storage));
}

std::vector<TdxCharacterExtent> TdxScreenTextMeasuringDevice::CharacterExtents(const String& AText,
                                                                               const TdxFontInfo& AFontInfo) {
  std::lock_guard<std::mutex> lock(FLock);
  String storage;
  const std::vector<platform::CharacterExtent> extents =
      detail_screen_box_measurer::FontOf(FFonts->Items, AFontInfo, FDpi)
          .CharacterExtents(detail_screen_box_measurer::Measured(AText, storage));
  std::vector<TdxCharacterExtent> result;
  result.reserve(extents.size());
  for (const platform::CharacterExtent& extent : extents) result.push_back({extent.Left, extent.Right});
  return result;
}

std::shared_ptr<const platform::ShapedText> TdxScreenTextMeasuringDevice::Shape(
    const String& AText, const TdxFontInfo& AFontInfo) {
  std::lock_guard<std::mutex> lock(FLock);
  String storage;
  return detail_screen_box_measurer::FontOf(FFonts->Items, AFontInfo, FDpi)
      .Shape(detail_screen_box_measurer::Measured(AText, storage));
}

double LayoutUnitDpi(const TdxCustomDocumentModel& ADocumentModel, double AScreenDpi) {
  switch (ADocumentModel.LayoutUnit()) {
    case TdxDocumentLayoutUnit::Twip:
      return 1440;
    case TdxDocumentLayoutUnit::Pixel:
      return AScreenDpi;
    default:
      return 300;
  }
}

// The workers that measure ahead.

// The words of a batch measured ahead, shared by the measurer and the workers. The measurer fills
// it before it goes out and reads it only through the items' states; the workers write an item's
// width only after they claimed it. A layout that waits for the workers (SetWaitForMeasureAhead)
// sleeps on Done until the item it wants is settled, and is woken by the worker that settles it.
struct TdxMeasureAheadBatch {
  // What makes a font, copied so that the workers never read the layout's font infos.
  struct TFont {
    String Name;
    int32_t DoubleFontSize = 0;
    bool Bold = false;
    bool Italic = false;
    TdxCharacterFormattingScript Script = TdxCharacterFormattingScript::Normal;
    const TdxFontInfo* Info = nullptr;  // the layout's, for its keys; never read by a worker
    bool Matches(const TdxFontInfo& AInfo) const {
      return DoubleFontSize == AInfo.DoubleFontSize() && Bold == AInfo.Bold() && Italic == AInfo.Italic() &&
             Script == AInfo.Script() && Name == AInfo.Name();
    }
  };
  static constexpr uint8_t Pending = 0;
  static constexpr uint8_t Claimed = 1;   // being measured by a worker
  static constexpr uint8_t Measured = 2;  // its width is there
  static constexpr uint8_t Failed = 3;
  static constexpr uint8_t Declined = 4;  // the layout measures it itself; no worker will

  double Dpi = 0;
  uint32_t Serial = 0;  // its words' tags in the measurement cache
  int32_t FirstRun = 0;
  std::vector<TFont> Fonts;
  std::vector<String> Texts;
  std::vector<uint32_t> FontIndexes;  // into Fonts, one per text
  std::vector<uint32_t> Hashes;       // the measurer's own: each text's hash in the measurement cache
  std::vector<double> Widths;
  std::unique_ptr<std::atomic<uint8_t>[]> States;
  // The layout's own, never read by a worker: where each text waits in the measurement cache, valid
  // from SlotsValidFrom on while the cache's slots epoch is SlotsEpoch, and whether the layout has
  // asked for it.
  std::vector<uint32_t> Slots;
  size_t SlotsValidFrom = 0;
  uint64_t SlotsEpoch = 0;
  std::vector<uint8_t> Taken;
  std::atomic<size_t> Next{0};
  std::atomic<bool> Cancelled{false};
  // The layout waiting for an item, which the worker that settles an item then wakes.
  std::atomic<int32_t> Waiting{0};
  std::mutex DoneLock;
  std::condition_variable Done;

  size_t Count() const { return Texts.size(); }
  // Ready to go out: every text pending.
  void Seal() {
    Widths.assign(Texts.size(), 0);
    States = std::make_unique<std::atomic<uint8_t>[]>(Texts.size());
    Taken.assign(Texts.size(), 0);
  }
  // A worker's: whether the item was pending and is now its to measure.
  bool Claim(size_t AIndex) {
    uint8_t expected = Pending;
    return States[AIndex].compare_exchange_strong(expected, Claimed, std::memory_order_acq_rel);
  }
  // The layout's: a pending item is its own to measure, and the workers pass it over.
  void Decline(size_t AIndex) {
    uint8_t expected = Pending;
    States[AIndex].compare_exchange_strong(expected, Declined, std::memory_order_acq_rel);
  }
  // A worker's, once it measured a claimed item or failed to: the state, and the waiting layout
  // woken. The store and the look at Waiting pair with the waiter's count and look at the state
  // (both sequentially consistent): either the worker sees the waiter and wakes it under the lock,
  // or the waiter's look sees the state.
  void Settle(size_t AIndex, uint8_t AState) {
    States[AIndex].store(AState, std::memory_order_seq_cst);
    if (Waiting.load(std::memory_order_seq_cst) == 0) return;
    { const std::lock_guard<std::mutex> lock(DoneLock); }
    Done.notify_all();
  }
  // The layout's: the item's state once no worker has it pending or in hand (or the batch was
  // cancelled, its pending items then left to the layout).
  uint8_t WaitUntilSettled(size_t AIndex) {
    std::unique_lock<std::mutex> lock(DoneLock);
    Waiting.fetch_add(1, std::memory_order_seq_cst);
    Done.wait(lock, [&] {
      const uint8_t state = States[AIndex].load(std::memory_order_seq_cst);
      return (state != Pending && state != Claimed) || Cancelled.load(std::memory_order_seq_cst);
    });
    Waiting.fetch_sub(1, std::memory_order_seq_cst);
    return States[AIndex].load(std::memory_order_acquire);
  }
};

// Threads that measure batches of texts for the layout before it asks, each with platform fonts of
// its own, since a platform font measures on one thread at a time. They take the batches in the
// order they were posted, wait while there is none, and are joined when their measurer goes.
class TdxTextMeasuringWorkers {
 public:
  explicit TdxTextMeasuringWorkers(int32_t AThreadCount) {
    FThreads.reserve(static_cast<size_t>(AThreadCount));
    for (int32_t i = 0; i < AThreadCount; ++i) FThreads.emplace_back([this] { Work(); });
  }

  ~TdxTextMeasuringWorkers() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FStop = true;
      for (const std::shared_ptr<TdxMeasureAheadBatch>& batch : FQueue) batch->Cancelled.store(true);
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads) thread.join();
  }

  TdxTextMeasuringWorkers(const TdxTextMeasuringWorkers&) = delete;
  TdxTextMeasuringWorkers& operator=(const TdxTextMeasuringWorkers&) = delete;

  // Measures the batch's texts after the batches posted before; returns at once.
  void Post(std::shared_ptr<TdxMeasureAheadBatch> ABatch) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FQueue.push_back(std::move(ABatch));
    }
    FWake.notify_all();
  }

 private:
  static constexpr size_t ChunkLength = 16;

  // A worker's fonts, found by what makes the font; each measures as the screen device's font does.
  struct TFontKey {
    String Name;
    int32_t DoubleFontSize;
    bool Bold;
    bool Italic;
    TdxCharacterFormattingScript Script;
    bool operator==(const TFontKey&) const = default;
  };
  struct TFontKeyHash {
    size_t operator()(const TFontKey& AKey) const {
      return (std::hash<String>()(AKey.Name) * 31 + static_cast<size_t>(AKey.DoubleFontSize) * 4 +
              (AKey.Bold ? 2 : 0) + (AKey.Italic ? 1 : 0)) *
                 3 +
             static_cast<size_t>(AKey.Script);
    }
  };
  using TFonts = std::unordered_map<TFontKey, std::unique_ptr<platform::Font>, TFontKeyHash>;

  static platform::Font& FontOf(TFonts& AFonts, double ADpi, const TdxMeasureAheadBatch::TFont& AFont) {
    TFontKey key{AFont.Name, AFont.DoubleFontSize, AFont.Bold, AFont.Italic, AFont.Script};
    auto found = AFonts.find(key);
    if (found == AFonts.end()) {
      if (AFonts.size() >= TdxScreenTextMeasuringDevice::MaxCachedFonts) AFonts.clear();
      auto font = std::make_unique<platform::Font>(
          key.Name, TdxFontInfo::SizeInPointsOf(key.DoubleFontSize, key.Script), key.Bold, key.Italic, ADpi);
      found = AFonts.emplace(std::move(key), std::move(font)).first;
    }
    return *found->second;
  }

  // The batch's texts, a chunk at a time, that nobody claimed before. Each of the batch's fonts is
  // looked up once, not once per text: a look-up copies and hashes the font's name, which may be
  // long. A look-up that starts the fonts afresh forgets the ones found before it.
  void MeasureBatch(TdxMeasureAheadBatch& ABatch, TFonts& AFonts) {
    std::vector<platform::Font*> found(ABatch.Fonts.size(), nullptr);
    const auto fontOf = [&](uint32_t AIndex) -> platform::Font& {
      if (found[AIndex] != nullptr) return *found[AIndex];
      const size_t before = AFonts.size();
      platform::Font& font = FontOf(AFonts, ABatch.Dpi, ABatch.Fonts[AIndex]);
      if (AFonts.size() < before) std::fill(found.begin(), found.end(), nullptr);
      found[AIndex] = &font;
      return font;
    };
    const size_t count = ABatch.Count();
    for (;;) {
      if (ABatch.Cancelled.load(std::memory_order_relaxed)) return;
      const size_t first = ABatch.Next.fetch_add(ChunkLength);
      if (first >= count) return;
      const size_t last = std::min(count, first + ChunkLength);
      for (size_t i = first; i < last; ++i) {
        if (!ABatch.Claim(i)) continue;
        try {
          platform::Font& font = fontOf(ABatch.FontIndexes[i]);
          String storage;
          ABatch.Widths[i] = font.TextWidth(detail_screen_box_measurer::Measured(ABatch.Texts[i], storage));
          ABatch.Settle(i, TdxMeasureAheadBatch::Measured);
        } catch (...) {
          // The layout measures the text itself when it asks for it.
          ABatch.Settle(i, TdxMeasureAheadBatch::Failed);
        }
      }
    }
  }

  void Work() {
    TFonts fonts;
    double fontsDpi = 0;
    for (;;) {
      std::shared_ptr<TdxMeasureAheadBatch> batch;
      {
        std::unique_lock<std::mutex> lock(FLock);
        FWake.wait(lock, [&] { return FStop || !FQueue.empty(); });
        if (FStop) return;
        batch = FQueue.front();
      }
      if (batch->Dpi != fontsDpi) {
        fonts.clear();
        fontsDpi = batch->Dpi;
      }
      MeasureBatch(*batch, fonts);
      // Every chunk of it is taken: the next worker goes on to the next batch.
      std::lock_guard<std::mutex> lock(FLock);
      if (!FQueue.empty() && FQueue.front() == batch) FQueue.pop_front();
    }
  }

  std::vector<std::thread> FThreads;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TdxMeasureAheadBatch>> FQueue;
  bool FStop = false;
};

// The measuring graphics object.

TdxMeasuringGraphics::TdxMeasuringGraphics(const IdxDeviceContextMapping& AMapping) : FMapping(&AMapping) {}

double TdxMeasuringGraphics::LogicalDpi(const IdxDeviceContextMapping& AMapping) {
  // As the dpi modifier does: a device that reports no resolution is taken as a screen.
  const int64_t device = platform::RoundHalfEven(AMapping.DpiX());
  double dpi = device > 0 ? static_cast<double>(device) : 96.0;
  if (AMapping.MapMode() == IdxDeviceContextMapping::MM_ANISOTROPIC) {
    const TSize window = AMapping.WindowExtent();
    const TSize viewport = AMapping.ViewportExtent();
    if (window.cx > 0 && viewport.cx > 0) dpi = dpi * window.cx / viewport.cx;
  }
  const int64_t rounded = platform::RoundHalfEven(dpi);
  return rounded > 0 ? static_cast<double>(rounded) : 96.0;
}

IdxTextMeasuringDevice* TdxMeasuringGraphics::GetDC() {
  if (FMapping != nullptr && FOpenDCs == 0) {
    const double dpi = LogicalDpi(*FMapping);
    if (!FDevice || dpi != FDeviceDpi) {
      FDevice = std::make_unique<TdxScreenTextMeasuringDevice>(dpi);
      FDeviceDpi = dpi;
    }
  }
  ++FDCRequests;
  ++FOpenDCs;
  return FDevice.get();
}

// Geometry.

TdxTransformMatrix TdxTransformMatrix::Rotation(double ADegrees) {
  const double radians = ADegrees * std::acos(-1.0) / 180.0;
  // Whole quarter turns are exact, so that rotated bounds do not pick up rounding noise.
  const double c = std::round(std::cos(radians) * 1e12) / 1e12;
  const double s = std::round(std::sin(radians) * 1e12) / 1e12;
  TdxTransformMatrix m;
  m.M11 = c;
  m.M12 = s;
  m.M21 = -s;
  m.M22 = c;
  return m;
}

TPoint TdxTransformMatrix::TransformPoint(const TPoint& APoint) const {
  const double x = M11 * APoint.X + M21 * APoint.Y + Dx;
  const double y = M12 * APoint.X + M22 * APoint.Y + Dy;
  return TPoint{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

TRect TdxScreenBoxMeasurer::CalculateBoundingRect(const std::vector<TPoint>& APoints) {
  if (APoints.empty()) return TRect{0, 0, 0, 0};
  TRect result{APoints[0].X, APoints[0].Y, APoints[0].X, APoints[0].Y};
  for (const TPoint& point : APoints) {
    result.Left = std::min(result.Left, point.X);
    result.Top = std::min(result.Top, point.Y);
    result.Right = std::max(result.Right, point.X);
    result.Bottom = std::max(result.Bottom, point.Y);
  }
  return result;
}

TRect TdxScreenBoxMeasurer::CalculateRotatedBoundingRect(const TRect& ABounds,
                                                         const TdxTransformMatrix& AMatrix) {
  const std::vector<TPoint> corners = {AMatrix.TransformPoint(TPoint{ABounds.Right, ABounds.Bottom}),
                                       AMatrix.TransformPoint(TPoint{ABounds.Right, ABounds.Top}),
                                       AMatrix.TransformPoint(TPoint{ABounds.Left, ABounds.Bottom}),
                                       AMatrix.TransformPoint(TPoint{ABounds.Left, ABounds.Top})};
  return CalculateBoundingRect(corners);
}

// The measurer.

TdxScreenBoxMeasurer::TdxScreenBoxMeasurer(TdxCustomDocumentModel* ADocumentModel,
                                           TdxMeasuringGraphics* AGraphics)
    : TdxBoxMeasurer(ADocumentModel),
      FGraphics(AGraphics),
      FMeasureAheadThreads(DefaultMeasureAheadThreads()) {}

TdxScreenBoxMeasurer::~TdxScreenBoxMeasurer() {
  // The workers stop at their next chunk rather than measure what nobody will ask for.
  DropMeasureAhead();
}

int32_t TdxScreenBoxMeasurer::DefaultMeasureAheadThreads() {
  // Three workers leave a processor to the rest of the program on a small machine; a larger one
  // takes more, leaving two.
  const int32_t processors = static_cast<int32_t>(std::thread::hardware_concurrency());
  return std::max(std::clamp(processors - 1, 0, 3), std::clamp(processors - 2, 0, 8));
}

void TdxScreenBoxMeasurer::SetMeasureAheadThreads(int32_t AValue) {
  AValue = std::clamp(AValue, 0, 64);
  if (AValue == FMeasureAheadThreads) return;
  FMeasureAheadThreads = AValue;
  DropMeasureAhead();
  FWorkers.reset();
}

void TdxScreenBoxMeasurer::MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) {
  if (FMeasureAheadThreads > 0) {
    const int32_t run = ABoxInfo.StartPos.RunIndex;
    const int32_t offset = ABoxInfo.StartPos.Offset;
    const auto before = [&](int32_t ARun, int32_t AOffset) {
      return run < ARun || (run == ARun && offset < AOffset);
    };
    if (PieceTable() == FAheadPieceTable && run >= FAheadFirstRun && before(FAheadEndRun, FAheadEndOffset)) {
      // Half way through the last batch's words: the next batch goes out while the layout reads on.
      if (!before(FAheadNextRun, FAheadNextOffset)) PostMeasureAhead(FAheadEndRun, FAheadEndOffset);
    } else if (!IsTextKnown(AText, AFontInfo)) {
      // Among the runs looked at, a word never measured is one that was not cut as they were.
      MeasureAhead(ABoxInfo);
    }
  }
  if (FMeasureAheadThreads > 0 && TakeNextMeasuredAhead(ABoxInfo, AText, AFontInfo)) return;
  TdxBoxMeasurer::MeasureText(ABoxInfo, AText, AFontInfo);
}

bool TdxScreenBoxMeasurer::TakeNextMeasuredAhead(TdxBoxInfo& ABoxInfo, const String& AText,
                                                 TdxFontInfo& AFontInfo) {
  TdxMeasureAheadBatch* batch = FNextBatch;
  if (batch == nullptr) return false;
  if (FNextIndex >= batch->Count()) {
    // On to the batch that went out after it.
    auto it = std::find_if(FBatches.begin(), FBatches.end(),
                           [&](const auto& AItem) { return AItem.get() == batch; });
    if (it == FBatches.end() || ++it == FBatches.end()) return false;
    FNextBatch = batch = it->get();
    FNextIndex = 0;
  }
  const size_t index = FNextIndex;
  if (index < batch->SlotsValidFrom || batch->SlotsEpoch != TextSlotsEpoch() || index >= batch->Count() ||
      batch->Taken[index] != 0 || batch->Fonts[batch->FontIndexes[index]].Info != &AFontInfo ||
      batch->Texts[index] != AText)
    return false;
  // The slot of a text a little further on is on its way from memory by the time it is asked for:
  // near enough that the processor's caches, which the layout's own memory passes through, still
  // hold it then.
  if (index + NextSlotPrefetchDistance < batch->Count())
    PrefetchTextSlot(batch->Slots[index + NextSlotPrefetchDistance]);
  // The text waits in its slot, never asked for: its size is what the look-up would give it.
  const TSize size = MeasurePendingText(
      AText, AFontInfo, (batch->Serial << MeasureAheadIndexBits) | static_cast<uint32_t>(index));
  ResolvePendingText(batch->Slots[index], size);
  ABoxInfo.Size = size;
  return true;
}

void TdxScreenBoxMeasurer::MeasureAhead(const TdxBoxInfo& ABoxInfo) {
  DropMeasureAhead();
  PostMeasureAhead(ABoxInfo.StartPos.RunIndex, ABoxInfo.StartPos.Offset);
}

void TdxScreenBoxMeasurer::DropMeasureAhead() {
  for (const std::shared_ptr<TdxMeasureAheadBatch>& batch : FBatches) batch->Cancelled.store(true);
  FBatches.clear();
  FNextBatch = nullptr;
  FNextIndex = 0;
  FAheadPieceTable = nullptr;
  FAheadFirstRun = FAheadEndRun = FAheadEndOffset = FAheadNextRun = FAheadNextOffset = 0;
}

void TdxScreenBoxMeasurer::RetireOldestBatch() {
  if (FBatches.empty()) return;
  FBatches.front()->Cancelled.store(true);
  if (FNextBatch == FBatches.front().get()) {
    FNextBatch = nullptr;
    FNextIndex = 0;
  }
  FBatches.erase(FBatches.begin());
}

void TdxScreenBoxMeasurer::PostMeasureAhead(int32_t AFirstRun, int32_t AFirstOffset) {
  auto* table = platform::FastCast<TdxSimplePieceTable>(PieceTable());
  if (table == nullptr) return;
  const TdxTextRunCollection& runs = *table->Runs();
  if (AFirstRun < 0 || AFirstRun >= runs.Count()) return;
  IdxTextMeasuringDevice* dc = GetHdc();
  platform::ScopeExit release([&] { ReleaseHdc(dc); });
  auto* device = dynamic_cast<TdxScreenTextMeasuringDevice*>(dc);
  if (device == nullptr) return;
  // The words as the character formatter cuts the runs' texts into boxes; a text cut otherwise
  // (a row's cut of a long word, an all-caps word whose case changes its length) is only measured
  // for nothing.
  auto batch = std::make_shared<TdxMeasureAheadBatch>();
  batch->Dpi = device->Dpi();
  FLastBatchSerial =
      FLastBatchSerial + 1 < (uint32_t{1} << (32 - MeasureAheadIndexBits)) ? FLastBatchSerial + 1 : 1;
  batch->Serial = FLastBatchSerial;
  batch->FirstRun = AFirstRun;
  batch->Texts.reserve(MeasureAheadTexts);
  batch->FontIndexes.reserve(MeasureAheadTexts);
  // Its words wait in the measurement cache under its serial number: should it not go out, the
  // layout measures them itself when it asks for them.
  // The words are cut first and each hash worked out, and only then looked up, each slot asked
  // for from memory a window ahead, so that the look-ups do not wait for memory one by one.
  struct TCandidate {
    String Text;
    uint32_t FontIndex;
    uint32_t Hash;
    int32_t Offset;  // in its run
  };
  std::vector<TCandidate> candidates;
  candidates.reserve(MeasureAheadTexts);
  // Each font once, however often the runs change between a few: the batch copies its name.
  std::unordered_map<const TdxFontInfo*, uint32_t> fontIndexes;
  const int32_t end = static_cast<int32_t>(
      std::min<int64_t>(runs.Count(), static_cast<int64_t>(AFirstRun) + MeasureAheadRuns));
  int32_t runIndex = AFirstRun;
  // Where the batch stops inside runIndex's run when it takes only part of its words.
  int32_t endOffset = 0;
  for (; runIndex < end && candidates.size() < MeasureAheadTexts; ++runIndex) {
    auto* run = platform::FastCast<TdxTextRun>(runs.GetItem(runIndex));
    if (run == nullptr || run->Length() <= 0) continue;
    const int32_t from = runIndex == AFirstRun ? std::clamp(AFirstOffset, 0, run->Length() - 1) : 0;
    // A batch's words of a long run, and not its whole rest at each batch: the run of a paragraph
    // of a hundred thousand words was read and cut whole for every batch, and the batch's words
    // past its index bits could not be found again.
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(
        run->Length() - 1, from + static_cast<int64_t>(MeasureAheadTexts) * (LongTextLength + 1) - 1));
    const String text = run->GetText(table->TextBuffer(), from, last);
    const bool wholeRest = last == run->Length() - 1;
    const TdxFontInfo* font = &GetRunFontInfo(table, run);
    const auto [known, added] = fontIndexes.try_emplace(font, static_cast<uint32_t>(batch->Fonts.size()));
    if (added)
      batch->Fonts.push_back(
          {font->Name(), font->DoubleFontSize(), font->Bold(), font->Italic(), font->Script(), font});
    const uint32_t fontIndex = known->second;
    size_t start = 0;
    bool full = false;
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && !detail_character_formatter::IsWordTerminator(text[i]) && text[i] != 0x000D &&
          text[i] != 0x001D)
        continue;
      // The word the text read stops in is the next batch's.
      if (i == text.size() && !wholeRest) break;
      if (candidates.size() == MeasureAheadTexts) {
        full = true;
        break;
      }
      const size_t length = i - start;
      if (length > 0 && length <= static_cast<size_t>(LongTextLength)) {
        const std::u16string_view word(text.data() + start, length);
        candidates.push_back(
            {String(word), fontIndex, TextHash(word, font), from + static_cast<int32_t>(start)});
      }
      start = i + 1;
    }
    const int32_t next = from + static_cast<int32_t>(start);
    if ((full || !wholeRest) && start > 0 && next < run->Length()) {
      endOffset = next;
      break;
    }
  }
  batch->Hashes.reserve(candidates.size());
  // The slots are asked for a window ahead of the look-ups: as many as memory serves at once,
  // rather than the whole batch's, most of which would wait their turn or be gone by their look-up.
  const size_t window = std::min<size_t>(candidates.size(), PostPrefetchWindow);
  for (size_t i = 0; i < window; ++i) PrefetchText(candidates[i].Hash);
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i + window < candidates.size()) PrefetchText(candidates[i + window].Hash);
    TCandidate& candidate = candidates[i];
    const auto tag = (batch->Serial << MeasureAheadIndexBits) | static_cast<uint32_t>(batch->Count());
    const uint64_t epoch = TextSlotsEpoch();
    uint32_t slot = 0;
    if (!AddPendingText(candidate.Text, *batch->Fonts[candidate.FontIndex].Info, tag, candidate.Hash, &slot))
      continue;
    // The texts kept before moved: only this one's slot and those after it are known.
    if (TextSlotsEpoch() != epoch) batch->SlotsValidFrom = batch->Count();
    batch->Slots.push_back(slot);
    batch->Texts.push_back(std::move(candidate.Text));
    batch->FontIndexes.push_back(candidate.FontIndex);
    batch->Hashes.push_back(candidate.Hash);
  }
  if (FAheadPieceTable != PieceTable() || FBatches.empty()) {
    FAheadPieceTable = PieceTable();
    FAheadFirstRun = AFirstRun;
  }
  FAheadEndRun = runIndex;
  FAheadEndOffset = endOffset;
  FAheadNextRun = AFirstRun + (runIndex - AFirstRun) / 2;
  FAheadNextOffset = 0;
  // A batch inside one run: half way through its words.
  if (runIndex == AFirstRun && endOffset > 0 && !candidates.empty())
    FAheadNextOffset = candidates[candidates.size() / 2].Offset;
  // Nothing after this batch; or runs whose words were all measured before, as when a document is
  // laid out again: the next batch waits for the next word never measured.
  if ((runIndex >= runs.Count() && endOffset == 0) || batch->Count() < 2) {
    FAheadNextRun = runIndex;
    FAheadNextOffset = endOffset;
  }
  batch->SlotsEpoch = TextSlotsEpoch();
  batch->Seal();
  // One text is the one asked for: no worker is woken for it.
  if (batch->Count() < 2 && FBatches.empty()) return;
  if (FBatches.size() >= 2) {
    RetireOldestBatch();
    FAheadFirstRun = FBatches.front()->FirstRun;
  }
  if (!FWorkers) FWorkers = std::make_unique<TdxTextMeasuringWorkers>(FMeasureAheadThreads);
  FBatches.push_back(batch);
  FWorkers->Post(batch);
}

bool TdxScreenBoxMeasurer::TakeMeasuredAhead(const String& AText, const TdxFontInfo& AFontInfo, uint32_t ATag,
                                             const IdxTextMeasuringDevice* ADevice, double& AWidth) {
  const uint32_t serial = ATag >> MeasureAheadIndexBits;
  const uint32_t index = ATag & ((uint32_t{1} << MeasureAheadIndexBits) - 1);
  TdxMeasureAheadBatch* batch = nullptr;
  for (const std::shared_ptr<TdxMeasureAheadBatch>& candidate : FBatches)
    if (candidate->Serial == serial) batch = candidate.get();
  // A batch that was retired, or never went out; a serial number used again long after.
  if (batch == nullptr || index >= batch->Count() || batch->Texts[index] != AText) return false;
  // Asked for now: the next text the layout asks for is most likely the one after it.
  batch->Taken[index] = 1;
  FNextBatch = batch;
  FNextIndex = index + 1;
  // The layout asks for the words about in the order they were cut: the slot of a word a little
  // further on is on its way from memory by the time it is asked for.
  if (index + PrefetchDistance < batch->Hashes.size()) PrefetchText(batch->Hashes[index + PrefetchDistance]);
  // Measured on the same kind of device at the same resolution in the same font: the same width.
  const TdxMeasureAheadBatch::TFont& font = batch->Fonts[batch->FontIndexes[index]];
  const auto* device = dynamic_cast<const TdxScreenTextMeasuringDevice*>(ADevice);
  if (device == nullptr || device->Dpi() != batch->Dpi || font.Info != &AFontInfo ||
      !font.Matches(AFontInfo)) {
    batch->Decline(index);
    return false;
  }
  uint8_t state = batch->States[index].load(std::memory_order_acquire);
  // Not measured yet: the workers are behind, and the layout measures the word itself; or, told to
  // wait, it sleeps until a worker has measured it (or failed to, or the batch is gone).
  if (state != TdxMeasureAheadBatch::Measured && FWaitForMeasureAhead) state = batch->WaitUntilSettled(index);
  if (state != TdxMeasureAheadBatch::Measured) {
    batch->Decline(index);
    return false;
  }
  AWidth = batch->Widths[index];
  ++FTextsMeasuredAhead;
  return true;
}

IdxTextMeasuringDevice* TdxScreenBoxMeasurer::GetHdc() { return FGraphics->GetDC(); }

void TdxScreenBoxMeasurer::ReleaseHdc(IdxTextMeasuringDevice* ADC) { FGraphics->ReleaseDC(ADC); }

std::unique_ptr<TdxTextViewInfo> TdxScreenBoxMeasurer::CreateTextViewInfo(const String& AText,
                                                                          TdxFontInfo& AFontInfo) {
  return CreateKeptTextViewInfo(MeasureTextSize(AText, AFontInfo));
}

TSize TdxScreenBoxMeasurer::MeasureTextSize(const String& AText, TdxFontInfo& AFontInfo) {
  IdxTextMeasuringDevice* dc = GetHdc();
  platform::ScopeExit release([&] { ReleaseHdc(dc); });
  return TSize{TextBoxWidth(dc->TextWidth(AText, AFontInfo)), AFontInfo.LineSpacing()};
}

TSize TdxScreenBoxMeasurer::MeasurePendingText(const String& AText, TdxFontInfo& AFontInfo, uint32_t ATag) {
  IdxTextMeasuringDevice* dc = GetHdc();
  platform::ScopeExit release([&] { ReleaseHdc(dc); });
  double width = 0;
  if (!TakeMeasuredAhead(AText, AFontInfo, ATag, dc, width)) width = dc->TextWidth(AText, AFontInfo);
  return TSize{TextBoxWidth(width), AFontInfo.LineSpacing()};
}

std::unique_ptr<TdxTextViewInfo> TdxScreenBoxMeasurer::CreateKeptTextViewInfo(const TSize& ASize) const {
  return std::make_unique<TdxScreenTextViewInfo>(ASize);
}

int32_t TdxScreenBoxMeasurer::TextBoxWidth(double AMeasuredWidth) const {
  return detail_screen_box_measurer::ToLayoutInt(
      platform::AdjustMeasuredTextWidth(static_cast<float>(AMeasuredWidth)));
}

const platform::ShapedText* TdxScreenBoxMeasurer::GetTextShape(const String& AText,
                                                               const TdxFontInfo& AFontInfo) {
  auto* info = platform::FastCast<TdxScreenTextViewInfo>(FindTextViewInfo(AText, AFontInfo));
  if (info == nullptr) return nullptr;
  if (!info->Shaped()) {
    IdxTextMeasuringDevice* dc = GetHdc();
    platform::ScopeExit release([&] { ReleaseHdc(dc); });
    info->SetShape(dc != nullptr ? dc->Shape(AText, AFontInfo) : nullptr);
  }
  return info->Shape();
}

std::vector<TRect> TdxScreenBoxMeasurer::MeasureCharactersBounds(const String& AText,
                                                                 TdxFontInfo& AFontInfo) {
  // The user interface asks for character bounds while the formatter may be measuring on its own
  // thread; the device is taken directly from the graphics object, also in the holding variant.
  std::lock_guard<std::mutex> lock(FGraphics->Monitor());
  IdxTextMeasuringDevice* dc = FGraphics->GetDC();
  platform::ScopeExit release([&] { FGraphics->ReleaseDC(dc); });
  const std::vector<TdxCharacterExtent> extents = dc->CharacterExtents(AText, AFontInfo);
  std::vector<TRect> result;
  result.reserve(extents.size());
  for (const TdxCharacterExtent& extent : extents)
    result.push_back(TRect{detail_screen_box_measurer::ToLayoutInt(extent.Left), 0,
                           detail_screen_box_measurer::ToLayoutInt(std::ceil(extent.Right)),
                           AFontInfo.LineSpacing()});
  return result;
}

int32_t TdxScreenBoxMeasurer::FindLengthToFit(IdxTextMeasuringDevice& ADC, const String& AText,
                                              const TdxFontInfo& AFontInfo, int32_t AMaxWidth,
                                              double* AMissRight) {
  // Only as much of the text is measured as the width can hold: pieces from its start, each
  // twice as long as the one before, until one holds a character that does not fit. A piece is
  // measured with the character after it, so that its last character is kerned and shaped
  // against its neighbour as in the whole text.
  const size_t size = AText.size();
  size_t length = std::min(size, FirstFitPieceLength);
  for (;;) {
    size_t measured = std::min(size, length + 1);
    if (measured < size && platform::text::IsHighSurrogate(AText[measured - 1])) ++measured;
    const std::vector<TdxCharacterExtent> extents =
        ADC.CharacterExtents(measured == size ? AText : AText.substr(0, measured), AFontInfo);
    const size_t usable = std::min(measured == size ? size : length, extents.size());
    for (size_t i = 0; i < usable; ++i) {
      // Both halves of a surrogate pair share one extent: a pair fits or not as a whole.
      const bool pair = i + 1 < extents.size() && platform::text::IsHighSurrogate(AText[i]);
      if (extents[i].Right > AMaxWidth || (pair && extents[i + 1].Right > AMaxWidth)) {
        if (AMissRight) *AMissRight = extents[i].Right > AMaxWidth ? extents[i].Right : extents[i + 1].Right;
        return static_cast<int32_t>(i);
      }
    }
    if (usable >= size || usable < length) return static_cast<int32_t>(usable);
    length = std::min(size, length * 2);
  }
}

int32_t TdxScreenBoxMeasurer::LengthToFit(const TdxBoxInfo& ABoxInfo, const String& AText,
                                          TdxFontInfo& AFontInfo, int32_t AMaxWidth) {
  TFitMemo& memo = FFitMemo;
  if (memo.Valid) {
    memo.Valid = false;
    if (memo.Start == ABoxInfo.StartPos && memo.End == ABoxInfo.EndPos && memo.Font == &AFontInfo &&
        memo.MaxWidth == AMaxWidth && memo.FontName == AFontInfo.Name() &&
        memo.DoubleFontSize == AFontInfo.DoubleFontSize() && memo.Script == AFontInfo.Script() &&
        memo.Bold == AFontInfo.Bold() && memo.Italic == AFontInfo.Italic() && memo.Text == AText)
      return memo.Fit;
  }
  IdxTextMeasuringDevice* dc = GetHdc();
  platform::ScopeExit release([&] { ReleaseHdc(dc); });
  double missRight = 0;
  const int32_t fit = FindLengthToFit(*dc, AText, AFontInfo, AMaxWidth, &missRight);
  if (memo.Recording) {
    memo.MissRight = missRight;
    memo.Recording = false;
    memo.Valid = true;
    memo.Start = ABoxInfo.StartPos;
    memo.End = ABoxInfo.EndPos;
    memo.Font = &AFontInfo;
    memo.FontName = AFontInfo.Name();
    memo.DoubleFontSize = AFontInfo.DoubleFontSize();
    memo.Script = AFontInfo.Script();
    memo.Bold = AFontInfo.Bold();
    memo.Italic = AFontInfo.Italic();
    memo.MaxWidth = AMaxWidth;
    memo.Fit = fit;
    memo.Text = AText;
  }
  return fit;
}

bool TdxScreenBoxMeasurer::TryMeasureOverfullText(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth) {
  // Measuring a long text whole only to learn that it does not fit costs as much as the text is
  // long, at every row it is cut in; its leading characters tell as much.
  if (static_cast<int64_t>(ABoxInfo.EndPos.Offset) - ABoxInfo.StartPos.Offset + 1 <= LongTextLength)
    return false;
  if (AMaxWidth >= std::numeric_limits<int32_t>::max()) return false;
  auto* run = platform::FastCast<TdxTextRunBase>(ABoxInfo.GetRun(PieceTable()));
  if (!run) return false;
  // The run cuts itself through this measurer as the cut that follows will; a run that does not
  // leaves nothing recorded.
  FFitMemo.Valid = false;
  FFitMemo.Recording = true;
  TdxBoxInfo probe = ABoxInfo;
  run->TryAdjustEndPositionToFit(probe, AMaxWidth, *this);
  FFitMemo.Recording = false;
  if (!FFitMemo.Valid) return false;
  // The whole text is at least as wide as the edge that passed, and its box width grows with its
  // measured width: the box is surely too wide where that edge's box width already is (a measurer
  // that rounds widths down to the width may still fit it, and measures it whole).
  if (static_cast<size_t>(FFitMemo.Fit) >= FFitMemo.Text.size() ||
      TextBoxWidth(FFitMemo.MissRight) <= AMaxWidth) {
    FFitMemo.Valid = false;
    return false;
  }
  ABoxInfo.Size = TSize{AMaxWidth + 1, FFitMemo.Font->LineSpacing()};
  return true;
}

bool TdxScreenBoxMeasurer::TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText,
                                                     TdxFontInfo& AFontInfo, int32_t AMaxWidth) {
  const int32_t fit = LengthToFit(ABoxInfo, AText, AFontInfo, AMaxWidth);
  if (fit <= 0) return false;
  const int64_t end = static_cast<int64_t>(ABoxInfo.StartPos.Offset) + fit - 1;
  if (end > ABoxInfo.EndPos.Offset) return false;  // more fits than the box holds: nothing to cut
  ABoxInfo.EndPos =
      TdxFormatterPosition(ABoxInfo.EndPos.RunIndex, static_cast<int32_t>(end), ABoxInfo.EndPos.BoxIndex);
  return true;
}

bool TdxScreenBoxMeasurer::TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth) {
  auto* run = platform::FastCast<TdxTextRunBase>(ABoxInfo.GetRun(PieceTable()));
  if (!run) return false;
  return run->TryAdjustEndPositionToFit(ABoxInfo, AMaxWidth, *this);
}

int32_t TdxScreenBoxMeasurer::SnapToPixels(int32_t AValue, float ADpi) const {
  return DocumentModel()->LayoutUnitConverter()->SnapToPixels(AValue, ADpi);
}

// The holding variant.

TdxScreenBoxMeasurerLockHdc::TdxScreenBoxMeasurerLockHdc(TdxCustomDocumentModel* ADocumentModel,
                                                         TdxMeasuringGraphics* AGraphics,
                                                         TdxMeasuringGraphics* AHdcGraphics)
    : TdxScreenBoxMeasurer(ADocumentModel, AGraphics), FHdcGraphics(AHdcGraphics) {
  ObtainCachedHdc();
}

TdxScreenBoxMeasurerLockHdc::TdxScreenBoxMeasurerLockHdc(TdxCustomDocumentModel* ADocumentModel,
                                                         std::unique_ptr<TdxMeasuringGraphics> AGraphics,
                                                         std::unique_ptr<TdxMeasuringGraphics> AHdcGraphics)
    : TdxScreenBoxMeasurer(ADocumentModel, AGraphics.get()),
      FHdcGraphics(AHdcGraphics.get()),
      FOwnedGraphics(std::move(AGraphics)),
      FOwnedHdcGraphics(std::move(AHdcGraphics)) {
  ObtainCachedHdc();
}

std::unique_ptr<TdxScreenBoxMeasurerLockHdc> TdxScreenBoxMeasurerLockHdc::CreateOnLayoutGraphics(
    TdxCustomDocumentModel* ADocumentModel, const IdxLayoutGraphics& AHdcGraphics,
    const IdxLayoutGraphics& AGraphics) {
  return std::unique_ptr<TdxScreenBoxMeasurerLockHdc>(
      new TdxScreenBoxMeasurerLockHdc(ADocumentModel, std::make_unique<TdxMeasuringGraphics>(AGraphics),
                                      std::make_unique<TdxMeasuringGraphics>(AHdcGraphics)));
}

TdxScreenBoxMeasurerLockHdc::~TdxScreenBoxMeasurerLockHdc() { ReleaseCachedHdc(); }

void TdxScreenBoxMeasurerLockHdc::ObtainCachedHdc() {
  if (!FHdc) FHdc = FHdcGraphics->GetDC();
}

void TdxScreenBoxMeasurerLockHdc::ReleaseCachedHdc() {
  if (!FHdc) return;
  FHdcGraphics->ReleaseDC(FHdc);
  FHdc = nullptr;
}

IdxTextMeasuringDevice* TdxScreenBoxMeasurerLockHdc::GetHdc() {
  return FHdc ? FHdc : TdxScreenBoxMeasurer::GetHdc();
}

void TdxScreenBoxMeasurerLockHdc::ReleaseHdc(IdxTextMeasuringDevice* ADC) {
  if (!FHdc) TdxScreenBoxMeasurer::ReleaseHdc(ADC);
}

// The factories of the screen strategies.

void RegisterScreenMeasurementFactories() {
  TdxGdiMeasurementAndDrawingStrategyBase::TFactories factories;
  factories.BoxMeasurer = [](TdxDocumentModel& ADocumentModel, IdxLayoutGraphics& AHdcGraphics,
                             IdxLayoutGraphics& AGraphics) -> std::unique_ptr<TdxBoxMeasurer> {
    return TdxScreenBoxMeasurerLockHdc::CreateOnLayoutGraphics(&ADocumentModel, AHdcGraphics, AGraphics);
  };
  factories.Painter = [](platform::Canvas& ACanvas, TdxBoxMeasurer*) -> std::shared_ptr<TdxPainter> {
    return std::make_shared<TdxPainter>(&ACanvas);
  };
  factories.EmptyPainter = [](platform::Canvas& ACanvas, TdxBoxMeasurer*) -> std::shared_ptr<TdxPainter> {
    return std::make_shared<TdxEmptyPainter>(ACanvas);
  };
  TdxGdiMeasurementAndDrawingStrategyBase::RegisterFactories(std::move(factories));
}

void UnregisterScreenMeasurementFactories() {
  TdxGdiMeasurementAndDrawingStrategyBase::RegisterFactories({});
}

#include "richedit/model/document/ProgressIndication.h"

#include <algorithm>
#include <chrono>

#include "richedit/model/document/ServiceManager.h"

namespace {

constexpr double HalfSecond = 0.5 / 86400;
constexpr double FiftyMilliseconds = 0.05 / 86400;

}  // namespace

std::shared_ptr<IdxProgressIndicationService> TdxRichEditProgressIndicationService::Service() const {
  if (IsProgressIndicationSuspended() || !FProvider) return nullptr;
  return FProvider->GetService<IdxProgressIndicationService>();
}

void TdxRichEditProgressIndicationService::Begin(const String& ADisplayName, int32_t AMinProgress,
                                                 int32_t ACurrentProgress, int32_t AMaxProgress) {
  if (auto service = Service()) service->Begin(ADisplayName, AMinProgress, ACurrentProgress, AMaxProgress);
}

void TdxRichEditProgressIndicationService::End() {
  if (auto service = Service()) service->End();
}

void TdxRichEditProgressIndicationService::SetProgress(int32_t ACurrentProgress) {
  if (auto service = Service()) service->SetProgress(ACurrentProgress);
}

namespace {

std::function<double()>& DefaultProgressClock() {
  static std::function<double()> clock;
  return clock;
}

}  // namespace

void TdxProgressIndication::SetDefaultClock(std::function<double()> AClock) {
  DefaultProgressClock() = std::move(AClock);
}

TdxProgressIndication::TdxProgressIndication(TdxServiceManager* AProvider, std::function<double()> AClock)
    : FProvider(AProvider), FClock(AClock ? std::move(AClock) : DefaultProgressClock()) {}

double TdxProgressIndication::Now() const {
  if (FClock) return FClock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() / 86400;
}

std::shared_ptr<IdxProgressIndicationService> TdxProgressIndication::GetProgressIndicationService() const {
  return FProvider ? FProvider->GetService<IdxProgressIndicationService>() : nullptr;
}

int32_t TdxProgressIndication::NormalizeProgress(int32_t AValue) const {
  const int64_t percent = 100 * (static_cast<int64_t>(AValue) - FMinProgress) / FProgressRange;
  return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
}

void TdxProgressIndication::BeginIndication() {
  if (auto service = GetProgressIndicationService())
    service->Begin(FDisplayName, 0, FNormalizedProgress, 100);
}

void TdxProgressIndication::UpdateIndication() {
  if (auto service = GetProgressIndicationService()) service->SetProgress(FNormalizedProgress);
}

void TdxProgressIndication::Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
                                  int32_t AMaxProgress) {
  FDisplayName = ADisplayName;
  FMinProgress = AMinProgress;
  const int64_t range = static_cast<int64_t>(AMaxProgress) - AMinProgress;
  FProgressRange =
      range > 0 && range <= INT32_MAX ? static_cast<int32_t>(range) : (range > 0 ? INT32_MAX : 1);
  FNormalizedProgress = NormalizeProgress(ACurrentProgress);
  FIndicationTime = Now();
  FIndicationState = TdxProgressIndicationState::Unknown;
}

void TdxProgressIndication::SetProgress(int32_t ACurrentProgress) {
  const int32_t progress = NormalizeProgress(ACurrentProgress);
  if (FIndicationState == TdxProgressIndicationState::Unknown && Now() - FIndicationTime >= HalfSecond) {
    if (progress > FProgressLimit) {
      FIndicationState = TdxProgressIndicationState::Forbidden;
    } else {
      FIndicationState = TdxProgressIndicationState::Allowed;
      FNormalizedProgress = progress;
      BeginIndication();
      UpdateIndication();
      FIndicationTime = Now();
    }
  }
  if (progress == FNormalizedProgress) return;
  FNormalizedProgress = progress;
  if (FIndicationState != TdxProgressIndicationState::Allowed) return;
  if (Now() - FIndicationTime < FiftyMilliseconds && progress != 100) return;
  UpdateIndication();
  FIndicationTime = Now();
}

void TdxProgressIndication::End() {
  if (auto service = GetProgressIndicationService()) service->End();
}

void TdxBeginInvokeBackgroundThreadUIUpdater::UpdateUI(const void* AOwner,
                                                       std::shared_ptr<std::function<void()>> AProcedure) {
  if (!AProcedure) return;
  FQueue->Enqueue(AOwner, [procedure = std::move(AProcedure)] { (*procedure)(); });
}

void TdxDeferredBackgroundThreadUIUpdater::UpdateUI(const void* AOwner,
                                                    std::shared_ptr<std::function<void()>> AProcedure) {
  const TdxOwnedProcedure update{AOwner, std::move(AProcedure)};
  FUpdates.erase(std::remove(FUpdates.begin(), FUpdates.end(), update), FUpdates.end());
  FUpdates.push_back(update);
}

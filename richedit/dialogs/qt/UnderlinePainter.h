#pragma once

#include <QComboBox>
#include <QRect>
#include <QRectF>
#include <optional>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/CharacterFormatting.h"

class QPainter;
class TdxUnderline;
class TdxUnderlineRepository;

// The underline list of the font dialog: "(none)" and the underline kinds the editor draws, each
// painted as a sample line by the same pattern painters the pages use, in screen pixels.
class TdxUnderlinePainterHelper {
 public:
  // Items come from ARepository's patterns; without one the list stays empty.
  void SetUnderlineRepository(const TdxUnderlineRepository* ARepository);
  // Fills the combo box and draws its items.
  void Subscribe(QComboBox* AComboBox);
  std::optional<TdxRichEditUnderlineType> UnderlineType() const;
  void SetUnderlineType(std::optional<TdxRichEditUnderlineType> AValue);
  int ItemCount() const { return static_cast<int>(FItems.size()); }

  // The bounds shrunk by 2 pixels on every side.
  static QRectF CalcClipBounds(const QRect& ABounds);
  // Draws APattern centred in ABounds, clipped to CalcClipBounds, AThickness pixels thick.
  static void DrawUnderlineItemCore(TdxUnderline& APattern, QPainter& APainter, const QRect& ABounds,
                                    TdxAlphaColor AForeColor, int AThickness, int AUnderlineBoxHeight);
  static bool IsThick(TdxRichEditUnderlineType AType);

 private:
  const TdxUnderlineRepository* FRepository = nullptr;  // not owned
  std::vector<TdxRichEditUnderlineType> FItems;
  QComboBox* FComboBox = nullptr;  // not owned
};

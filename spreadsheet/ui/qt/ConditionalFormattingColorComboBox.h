#pragma once

#include <QComboBox>

#include "spreadsheet/model/SpreadSheetOptions.h"

// A colour picker of the conditional-formatting dialogs: the sixteen HTML 4 colours by name,
// and any other colour the box is given, shown by its hex code. Colours are the engine's
// (0x00BBGGRR).
class TdxSpreadSheetConditionalFormattingColorComboBox : public QComboBox {
 public:
  explicit TdxSpreadSheetConditionalFormattingColorComboBox(QWidget* AParent = nullptr);

  TColor Color() const;
  // A colour outside the named ones is added as an item of its own (the sentinels clNone and
  // clDefault are never shown: they select nothing).
  void SetColor(TColor AColor);
};

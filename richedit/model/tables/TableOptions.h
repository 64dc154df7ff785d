#pragma once

#include <cstdint>

#include "richedit/model/document/NotificationOptions.h"

// Whether tables without visible borders show their grid while editing: Auto and Hidden show
// nothing, Visible shows dashed lines where the borders would be.
enum class TdxRichEditTableGridLinesVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

class TdxTableOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRichEditTableGridLinesVisibility GridLines() const { return FGridLines; }
  void SetGridLines(TdxRichEditTableGridLinesVisibility AValue) {
    SetValue(FGridLines, AValue, TdxRichEditOptionsAction::GridLines);
  }

  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    InUpdate([&] {
      if (const auto* source = dynamic_cast<const TdxTableOptions*>(ASource))
        SetGridLines(source->GridLines());
      TdxRichEditNotificationOptions::Assign(ASource);
    });
  }

 protected:
  void DoReset() override { SetGridLines(TdxRichEditTableGridLinesVisibility::Auto); }

 private:
  TdxRichEditTableGridLinesVisibility FGridLines = TdxRichEditTableGridLinesVisibility::Auto;
};

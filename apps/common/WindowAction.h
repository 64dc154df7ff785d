#pragma once

#include "platform/core/Localizer.h"
#include "platform/ui/CustomAction.h"

// A command of a program's window itself (not of its document's control): its caption, hint and
// picture are the window's texts; the hint is the caption when the window gives none.
class TWindowAction : public TdxBasicAction {
 public:
  TWindowAction(const platform::ResourceString& ACaption, const platform::ResourceString* AHint,
                const char16_t* AImageName = u"") {
    FDefaultCaptionResString = &ACaption;
    FDefaultHintResString = AHint != nullptr ? AHint : &ACaption;
    FDefaultImageNameInIconLibrary = AImageName;
  }
};

#pragma once

#include "platform/core/String.h"
#include "richedit/model/document/NotificationOptions.h"

// Who the user is for the editing rights of a protected document. These names only decide which
// marked ranges the editor lets the user change; they prove nothing about the user.
class TdxAuthenticationOptions : public TdxRichEditNotificationOptions {
 public:
  const String& UserName() const { return FUserName; }
  void SetUserName(const String& AValue) {
    SetValue(FUserName, AValue, TdxRichEditOptionsAction::AuthenticationUserName);
  }
  const String& Group() const { return FGroup; }
  void SetGroup(const String& AValue) {
    SetValue(FGroup, AValue, TdxRichEditOptionsAction::AuthenticationGroup);
  }
  const String& EMail() const { return FEMail; }
  void SetEMail(const String& AValue) {
    SetValue(FEMail, AValue, TdxRichEditOptionsAction::AuthenticationEMail);
  }
  // Kept for the session only; never written with the other settings.
  const String& Password() const { return FPassword; }
  void SetPassword(const String& AValue) {
    SetValue(FPassword, AValue, TdxRichEditOptionsAction::AuthenticationPassword);
  }

  void Assign(const TdxRichEditNotificationOptions* ASource) override {
    InUpdate([&] {
      if (const auto* source = dynamic_cast<const TdxAuthenticationOptions*>(ASource)) {
        SetEMail(source->EMail());
        SetGroup(source->Group());
        SetPassword(source->Password());
        SetUserName(source->UserName());
      }
      TdxRichEditNotificationOptions::Assign(ASource);
    });
  }

 protected:
  void DoReset() override {
    SetUserName(String());
    SetGroup(String());
    SetEMail(String());
    SetPassword(String());
  }

 private:
  String FUserName;
  String FGroup;
  String FEMail;
  String FPassword;
};

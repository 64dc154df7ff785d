#pragma once

#include "platform/core/String.h"

// Who the user is for the editing rights of a protected document. These names only decide which
// marked ranges the editor lets the user change; they prove nothing about the user.
class TdxAuthenticationOptions {
 public:
  const String& UserName() const { return FUserName; }
  void SetUserName(const String& AValue) { FUserName = AValue; }
  const String& Group() const { return FGroup; }
  void SetGroup(const String& AValue) { FGroup = AValue; }
  const String& EMail() const { return FEMail; }
  void SetEMail(const String& AValue) { FEMail = AValue; }
  // Kept for the session only; never written with the other settings.
  const String& Password() const { return FPassword; }
  void SetPassword(const String& AValue) { FPassword = AValue; }
  void Reset() { *this = TdxAuthenticationOptions(); }

 private:
  String FUserName;
  String FGroup;
  String FEMail;
  String FPassword;
};

#include "richedit/commands/ViewLayoutCommandRegistration.h"

#include "richedit/commands/FloatingObjectCommands.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/commands/ViewCommands.h"

void RegisterViewAndLayoutCommands() {
  RegisterViewCommands();
  RegisterSectionCommands();
  RegisterHeaderFooterCommands();
  RegisterFloatingObjectCommands();
}

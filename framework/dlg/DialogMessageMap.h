// A dialog's message map: which member handles which control's notification. Each class's table
// names its base's, so a derived dialog inherits its base's entries, as the platform's maps do.
#pragma once

#include "framework/core/Types.h"
#include "framework/dlg/DialogConstants.h"

class CDialog;

namespace fw {

using DialogNotifyHandler = void (CDialog::*)();

struct DialogMessageEntry {
  UINT code;  // BN_CLICKED, LBN_SELCHANGE; 0 with a null handler ends the table
  int id;
  DialogNotifyHandler handler;
};

struct DialogMessageMap {
  const DialogMessageMap* (*base)();  // null for the root
  const DialogMessageEntry* entries;
};

}  // namespace fw

#define DECLARE_MESSAGE_MAP()                                     \
protected:                                                        \
  static const fw::DialogMessageMap* GetThisMessageMap();         \
  const fw::DialogMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const fw::DialogMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const fw::DialogMessageMap* theClass::GetThisMessageMap() {                          \
    using ThisClass = theClass;                                                        \
    using TheBaseClass = baseClass;                                                    \
    static const fw::DialogMessageEntry entries[] = {

#define ON_BN_CLICKED(id, memberFxn) \
  {BN_CLICKED, (id), static_cast<fw::DialogNotifyHandler>(&ThisClass::memberFxn)},
#define ON_LBN_SELCHANGE(id, memberFxn) \
  {LBN_SELCHANGE, (id), static_cast<fw::DialogNotifyHandler>(&ThisClass::memberFxn)},

#define END_MESSAGE_MAP()                                                         \
  {0, 0, nullptr}                                                                 \
  }                                                                               \
  ;                                                                               \
  static const fw::DialogMessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                    \
  }

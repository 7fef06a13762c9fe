// Ownership of a graphics object handle.
#include "framework/gdi/CGdiObject.h"

#include "framework/gdi/Gdi.h"

namespace fw {

// Links a wrapper and its graphics object both ways: Attach stores the handle and records the
// wrapper in the object, and Detach undoes both.
CGdiObject* GdiOwnerOf(HGDIOBJ object) { return object != nullptr ? object->wrapper : nullptr; }

}  // namespace fw

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (object == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = object;
  // Stock objects are shared, so they get no owner; an object already owned keeps its first
  // wrapper.
  if (!object->IsStock() && object->wrapper == nullptr) object->wrapper = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (object != nullptr && object->wrapper == this) object->wrapper = nullptr;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  HGDIOBJ object = m_hObject;
  if (object->selectCount > 0) return FALSE;  // still selected: the platform keeps it
  // Must precede the delete, since Detach still reads and writes the object.
  Detach();
  return ::DeleteObject(object);
}

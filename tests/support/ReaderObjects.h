#pragma once
// What a screen reader asks for: a window's client object and the child id
// that means the object itself.
#include <windows.h>
#include <oleacc.h>

namespace quellix::testing {

// Null when the window gives none.
inline IAccessible* ObjectOf(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

inline VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

}  // namespace quellix::testing

#pragma once

// Owning handles for GLib and GObject values.

#include <glib-object.h>

#include <memory>

namespace framework::gtk {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct CharFree {
    void operator()(gchar* text) const { g_free(text); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

template <class T>
using Object = std::unique_ptr<T, ObjectUnref>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using CharPtr = std::unique_ptr<gchar, CharFree>;
// Takes over a reference that is not floating (g_variant_get's "@" values, method replies).
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Takes over a new reference; a floating one is sunk first.
template <class T>
Object<T> adopt(T* object) {
    if (object && g_object_is_floating(object)) g_object_ref_sink(object);
    return Object<T>(object);
}

// A further reference to an object owned elsewhere.
template <class T>
Object<T> retain(T* object) {
    return Object<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace framework::gtk

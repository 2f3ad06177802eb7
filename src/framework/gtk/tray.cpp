// The tray on X11: a GtkStatusIcon in the XEmbed system tray. It reports a left click (the
// AppIndicator route has no left-click activation at all) and opens the menu on a right click.
// The menu opens on the right button's press and takes the pointer, so that button's release is
// the menu's and is not reported.
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/gobject.hpp"

#include <gtk/gtk.h>

#include <string>
#include <utility>

namespace framework::gtk {
namespace {

// Menu items and menus stay plain values until new_icon builds the GTK menu and status icon from
// them; options_ keeps the callbacks and the left-click flag that the signal handlers read later.
class StatusIconTray : public Tray {
public:
    explicit StatusIconTray(App& app) : app_(app) {}

    // No widget exists yet, so making an item or a menu never fails.
    Result<MenuItem> new_menu_item(std::string id, std::string text, bool enabled) override {
        return MenuItem{std::move(id), std::move(text), enabled};
    }

    Result<Menu> new_menu(std::vector<MenuItem> items) override { return Menu{std::move(items)}; }

    Result<void> new_icon(TrayIconOptions options) override {
        // The image must be tightly packed RGBA: a 16 by 16 icon needs 16 * 16 * 4 = 1024 bytes,
        // with the product computed in std::size_t.
        if (options.icon.width == 0 || options.icon.height == 0 ||
            options.icon.rgba.size() != std::size_t{options.icon.width} * options.icon.height * 4)
            return fail("the tray icon image is empty or damaged");
        // A second call replaces menu_ and icon_ below, dropping this object's references to the
        // old menu and icon.
        options_ = std::move(options);

        // gtk_menu_new returns a floating reference, which adopt sinks so that menu_ owns the
        // menu.
        menu_ = adopt(GTK_MENU(gtk_menu_new()));
        for (const auto& item : options_.menu.items) {
            // A plain label: "&" and "_" are shown as they are.
            GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
            gtk_widget_set_sensitive(entry, item.enabled);
            // The item's id lives on the widget and is freed with it; on_item reads it back under
            // the same key.
            g_object_set_data_full(G_OBJECT(entry), "brindlet-item-id", g_strdup(item.id.c_str()), g_free);
            // Every handler gets this raw pointer; menu_ and icon_ are members, so the widgets
            // that emit these signals are released with the tray.
            g_signal_connect(entry, "activate", G_CALLBACK(&StatusIconTray::on_item), this);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), entry);
        }
        // Items that were never shown would stay hidden in the popped-up menu.
        gtk_widget_show_all(GTK_WIDGET(menu_.get()));

        // g_bytes_new copies the pixels, so the pixbuf does not depend on options_ keeping its
        // buffer.
        GBytes* bytes = g_bytes_new(options_.icon.rgba.data(), options_.icon.rgba.size());
        // Eight bits per channel with alpha, and a row stride of four bytes per pixel: 64 bytes a
        // row for a 16-pixel-wide icon.
        auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8,
                                                      static_cast<int>(options_.icon.width),
                                                      static_cast<int>(options_.icon.height),
                                                      static_cast<int>(options_.icon.width * 4)));
        // The pixbuf holds its own reference to the bytes, so this one can go.
        g_bytes_unref(bytes);

        // GtkStatusIcon is deprecated in GTK 3; the warnings are silenced only around its calls.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        icon_ = adopt(gtk_status_icon_new_from_pixbuf(pixbuf.get()));
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_signal_connect(icon_.get(), "button-press-event", G_CALLBACK(&StatusIconTray::on_button), this);
        // Presses and releases share one handler, which tells them apart by the event type.
        g_signal_connect(icon_.get(), "button-release-event", G_CALLBACK(&StatusIconTray::on_button), this);
        g_signal_connect(icon_.get(), "popup-menu", G_CALLBACK(&StatusIconTray::on_popup_menu), this);
        g_signal_connect(icon_.get(), "activate", G_CALLBACK(&StatusIconTray::on_activate), this);
        return {};
    }

private:
    static void on_item(GtkMenuItem* entry, gpointer data) {
        auto* self = static_cast<StatusIconTray*>(data);
        const std::string id = static_cast<const char*>(g_object_get_data(G_OBJECT(entry), "brindlet-item-id"));
        if (self->options_.on_menu_event) self->options_.on_menu_event(self->app_, id);
    }

    // Buttons other than these three, and event types other than a press, release or double press,
    // return FALSE without a report.
    static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<StatusIconTray*>(data);
        TrayIconEvent reported;
        switch (event->button) {
            case GDK_BUTTON_PRIMARY: reported.button = MouseButton::Left; break;
            case GDK_BUTTON_SECONDARY: reported.button = MouseButton::Right; break;
            case GDK_BUTTON_MIDDLE: reported.button = MouseButton::Middle; break;
            default: return FALSE;
        }
        // GDK sends a double press after the second plain press, so a double click arrives as two
        // Down reports followed by this one; its state is left at its default.
        if (event->type == GDK_2BUTTON_PRESS) {
            reported.kind = TrayIconEvent::Kind::DoubleClick;
        } else if (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE) {
            reported.state = event->type == GDK_BUTTON_PRESS ? ButtonState::Down : ButtonState::Up;
        } else {
            return FALSE;
        }
        if (self->options_.on_icon_event) self->options_.on_icon_event(self->app_, reported);
        return FALSE;  // the icon's own handling (activate, popup-menu) follows
    }

    // A left click; it opens the menu only when asked to.
    static void on_activate(GtkStatusIcon*, gpointer data) {
        // The menu is timed by the event being handled, since the activate signal carries no time
        // of its own.
        auto* self = static_cast<StatusIconTray*>(data);
        if (self->options_.menu_on_left_click) self->popup(GDK_BUTTON_PRIMARY, gtk_get_current_event_time());
    }

    // The status icon emits popup-menu with the button and time of the click, which gtk_menu_popup
    // needs.
    static void on_popup_menu(GtkStatusIcon*, guint button, guint activate_time, gpointer data) {
        static_cast<StatusIconTray*>(data)->popup(button, activate_time);
    }

    // gtk_status_icon_position_menu receives icon_ as its data and places the menu next to the
    // icon.
    void popup(guint button, guint32 time) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_menu_popup(menu_.get(), nullptr, nullptr, gtk_status_icon_position_menu, icon_.get(), button, time);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    // Passed to every callback, so the App must outlive the tray.
    App& app_;
    TrayIconOptions options_;
    Object<GtkMenu> menu_;
    Object<GtkStatusIcon> icon_;
};

}  // namespace

// Nothing appears in the tray until new_icon succeeds on the returned object.
std::unique_ptr<Tray> make_tray(App& app) { return std::make_unique<StatusIconTray>(app); }

}  // namespace framework::gtk

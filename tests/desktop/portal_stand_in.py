#!/usr/bin/python3
"""A stand-in for the desktop's portal on the session bus it is started on: the global-shortcut
part of org.freedesktop.portal.Desktop, and a control interface through which a test chooses the
answers, activates bound shortcuts and reads the calls received.

    portal_stand_in.py [--without-shortcuts]

Every Response is sent before the method's reply, as a portal may, so a client that subscribes to
it only after the call misses it. With --without-shortcuts the portal has no GlobalShortcuts
interface, as on desktops that do not implement it.
"""
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "com.brindlet.test.PortalStandIn"


def object_path(kind, sender, token):
    return f"{PATH}/{kind}/{sender.lstrip(':').replace('.', '_')}/{token}"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.connection, path)
        self.portal = portal
        self.path = path
        self.bound = {}  # preferred trigger -> shortcut id

    @dbus.service.method(SESSION)
    def Close(self):
        self.portal.calls.append("Close")
        self.portal.sessions.remove(self)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, with_shortcuts):
        super().__init__(bus, PATH)
        self.with_shortcuts = with_shortcuts
        self.calls = []
        self.sessions = []
        self.answer = (0, True)  # Response code, and whether the shortcuts are bound

    def check(self):
        if not self.with_shortcuts:
            raise dbus.exceptions.DBusException(f"No such interface '{SHORTCUTS}'",
                                                name="org.freedesktop.DBus.Error.UnknownInterface")

    def respond(self, path, code, results):
        request = Request(self.connection, path)
        request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
        request.remove_from_connection()

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS:
            self.check()
            if name == "version":
                return dbus.UInt32(1)
        raise dbus.exceptions.DBusException(f"No property {interface}.{name}",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        self.check()
        self.calls.append("CreateSession")
        request = object_path("request", sender, options["handle_token"])
        session = Session(self, object_path("session", sender, options["session_handle_token"]))
        self.sessions.append(session)
        self.respond(request, 0, {"session_handle": session.path})
        return request

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session_path, shortcuts, parent_window, options, sender):
        self.check()
        for shortcut_id, properties in shortcuts:
            self.calls.append(f"BindShortcuts {properties.get('preferred_trigger', '')} "
                              f"({properties.get('description', '')})")
        request = object_path("request", sender, options["handle_token"])
        code, bind = self.answer
        session = next(s for s in self.sessions if s.path == session_path)
        bound = []
        if code == 0 and bind:
            for shortcut_id, properties in shortcuts:
                trigger = str(properties.get("preferred_trigger", ""))
                session.bound[trigger] = shortcut_id
                bound.append((shortcut_id, {"description": properties["description"],
                                            "trigger_description": trigger}))
        self.respond(request, code, {"shortcuts": dbus.Array(bound, signature="(sa{sv})")})
        return request

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(CONTROL, in_signature="ub")
    def Answer(self, code, bind):
        """How the next BindShortcuts calls are answered."""
        self.answer = (int(code), bool(bind))

    @dbus.service.method(CONTROL, in_signature="sb", out_signature="b")
    def Trigger(self, trigger, pressed):
        """Activates (or deactivates) the shortcut an open session bound to that trigger."""
        for session in self.sessions:
            if trigger in session.bound:
                signal = self.Activated if pressed else self.Deactivated
                signal(dbus.ObjectPath(session.path), session.bound[trigger], dbus.UInt64(int(time.monotonic() * 1000)),
                       dbus.Dictionary({}, signature="sv"))
                return True
        return False

    @dbus.service.method(CONTROL, out_signature="as")
    def Calls(self):
        return dbus.Array(self.calls, signature="s")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, "--without-shortcuts" not in sys.argv[1:])
    # Owned last: a test waits for the name before it calls.
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()

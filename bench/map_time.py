#!/usr/bin/env python3
"""Milliseconds from starting a program to the X server mapping its first managed top-level
window, once per line on stdout. Usage: map_time.py RUNS -- PROGRAM [ARGS...]

Watches the root window's substructure on $DISPLAY through Xlib (ctypes), so the time is the
server's MapNotify, not a poll interval. The program is ended after each run."""
import ctypes
import select
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import xwait  # noqa: E402

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def main():
    runs = int(sys.argv[1])
    cmd = xwait.command()
    x, dpy = xwait.open_display("map_time.py")
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XSelectInput(dpy, x.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(dpy, 0)
    fd = x.XConnectionNumber(dpy)
    event = (ctypes.c_long * 24)()
    for _ in range(runs):
        while x.XPending(dpy):
            x.XNextEvent(dpy, event)
        start = time.monotonic()
        proc = xwait.start(cmd)
        mapped = None
        deadline = start + xwait.SHOW_LIMIT
        while mapped is None and time.monotonic() < deadline:
            if not x.XPending(dpy):
                select.select([fd], [], [], 0.05)
                x.XSync(dpy, 0)
            while x.XPending(dpy):
                x.XNextEvent(dpy, event)
                raw = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))
                override_redirect = raw[12]  # XMapEvent: type, serial, send_event, display, event, window, override_redirect
                if raw[0] == MAP_NOTIFY and not override_redirect:
                    mapped = time.monotonic()
                    break
        xwait.stop(proc)
        if mapped is None:
            sys.exit("map_time.py: no window was mapped within %d s" % xwait.SHOW_LIMIT)
        print("%.1f" % ((mapped - start) * 1000.0), flush=True)


if __name__ == "__main__":
    main()

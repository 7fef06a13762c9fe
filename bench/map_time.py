#!/usr/bin/env python3
"""Milliseconds from starting a program to the X server mapping its first managed top-level
window, once per line on stdout. Usage: map_time.py RUNS -- PROGRAM [ARGS...]

Watches the root window's substructure on $DISPLAY through Xlib (ctypes), so the time is the
server's MapNotify, not a poll interval. The program is ended after each run."""
import ctypes
import ctypes.util
import os
import select
import signal
import subprocess
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def main():
    runs = int(sys.argv[1])
    cmd = sys.argv[sys.argv.index("--") + 1:]
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        sys.exit("map_time.py: cannot open the display")
    x.XSelectInput(dpy, x.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(dpy, 0)
    fd = x.XConnectionNumber(dpy)
    event = (ctypes.c_long * 24)()
    for _ in range(runs):
        while x.XPending(dpy):
            x.XNextEvent(dpy, event)
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = None
        deadline = start + 10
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
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        if mapped is None:
            sys.exit("map_time.py: no window was mapped within 10 s")
        print("%.1f" % ((mapped - start) * 1000.0), flush=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Milliseconds from exec to a program's first picture in a window of ours, and its peak memory.
Usage: first_picture.py RUNS WIDTH HEIGHT -- PROGRAM [ARGS...]

The program is started as a screen-saver host starts a hack: XSCREENSAVER_WINDOW names a black
window of ours that covers the screen of $DISPLAY. The first picture is the first capture in which
any pixel of the window is no longer black; the window is read as 32 full-width rows spread over
its height (each capture round costs little, so the program is not slowed by the watching). The
peak memory is the program's VmHWM one second after its first picture. Prints "MS KB" per run."""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
STRIPS = 32


def main():
    runs, width, height = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    cmd = sys.argv[sys.argv.index("--") + 1:]
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetSubImage.restype = ctypes.c_void_p
    x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                               ctypes.c_int]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        sys.exit("first_picture.py: cannot open the display")
    win = x.XCreateSimpleWindow(dpy, x.XDefaultRootWindow(dpy), 0, 0, width, height, 0, 0, 0)
    x.XMapWindow(dpy, win)
    x.XSync(dpy, 0)
    time.sleep(0.2)
    # One image of a row, filled again by every read: nothing is allocated while watching.
    row = x.XGetImage(dpy, win, 0, 0, width, 1, ALL_PLANES, Z_PIXMAP)
    data = ctypes.cast(row + 16, ctypes.POINTER(ctypes.c_void_p))[0]  # XImage.data
    size = width * 4
    rows = [height * (2 * i + 1) // (2 * STRIPS) for i in range(STRIPS)]

    def drawn():
        for y in rows:
            x.XGetSubImage(dpy, win, 0, y, width, 1, ALL_PLANES, Z_PIXMAP, row, 0, 0)
            if ctypes.string_at(data, size).count(0) != size:
                return True
        return False

    env = dict(os.environ, XSCREENSAVER_WINDOW="0x%x" % win)
    for _ in range(runs):
        x.XClearWindow(dpy, win)
        x.XSync(dpy, 0)
        if drawn():
            sys.exit("first_picture.py: the window is not black before the run")
        start = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = None
        while first is None and time.monotonic() < start + 10 and proc.poll() is None:
            if drawn():
                first = time.monotonic()
        peak = 0
        if first is not None:
            time.sleep(1.0)
            with open("/proc/%d/status" % proc.pid) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak = int(line.split()[1])
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        if first is None:
            sys.exit("first_picture.py: %s drew nothing within 10 s" % cmd[0])
        print("%.1f %d" % ((first - start) * 1000.0, peak), flush=True)


if __name__ == "__main__":
    main()

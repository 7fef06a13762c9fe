#!/usr/bin/env python3
"""Milliseconds from exec to a program's first picture in a window of ours, and its peak memory.
Usage: first_picture.py RUNS WIDTH HEIGHT -- PROGRAM [ARGS...]

The program is started as a screen-saver host starts a hack: XSCREENSAVER_WINDOW names a black
window of ours that covers the screen of $DISPLAY. The first picture is the first capture in which
any pixel of the window is no longer black; the window is read as 32 full-width rows spread over
its height (each capture round costs little, so the program is not slowed by the watching). The
peak memory is the program's VmHWM one second after its first picture. Prints "MS KB" per run."""
import ctypes
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import xwait  # noqa: E402

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
STRIPS = 32


def main():
    runs, width, height = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    cmd = xwait.command()
    x, dpy = xwait.open_display("first_picture.py")
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetSubImage.restype = ctypes.c_void_p
    x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                               ctypes.c_int]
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
        proc = xwait.start(cmd, env)
        first = None
        while first is None and time.monotonic() < start + xwait.SHOW_LIMIT and proc.poll() is None:
            if drawn():
                first = time.monotonic()
        peak = 0
        if first is not None:
            time.sleep(1.0)
            with open("/proc/%d/status" % proc.pid) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak = int(line.split()[1])
        xwait.stop(proc)
        if first is None:
            sys.exit("first_picture.py: %s drew nothing within %d s" % (cmd[0], xwait.SHOW_LIMIT))
        print("%.1f %d" % ((first - start) * 1000.0, peak), flush=True)


if __name__ == "__main__":
    main()

"""What the benchmarks' X watchers (first_picture.py, map_time.py) share: libX11 through ctypes on
$DISPLAY, and starting and ending the program they time."""
import ctypes
import ctypes.util
import signal
import subprocess
import sys

# Seconds a program is given to show what is waited for, and to end after SIGTERM.
SHOW_LIMIT = 10
EXIT_LIMIT = 5


def command():
    """The program and its arguments after "--" on the command line."""
    return sys.argv[sys.argv.index("--") + 1:]


def open_display(who):
    """libX11 with the prototypes every watcher calls, and a connection to $DISPLAY."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        sys.exit(who + ": cannot open the display")
    return x, dpy


def start(cmd, env=None):
    """The program started with its output thrown away."""
    return subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    """Ends the program as a screen-saver host does (SIGTERM), killing it when it does not end."""
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(EXIT_LIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()

#!/usr/bin/env python3
"""Platform headers stay in the folders that own them, and includes point down.

    tests/layering/check_layering.py [ROOT]

Reads every #include of the source tree under ROOT (default: the project), the preprocessor
conditions of the portable folders and the two sets of platform headers, and prints one line per
thing that breaks a rule below, as "path:line: [rule] message"; exits 1 when there is any.
"""

import os
import re
import sys

# ---- The rules ------------------------------------------------------------------------------
# Paths are relative to ROOT; "**" matches any number of folders, "*" a part of one name.

# The system's own folders: they include only framework/ and each other.
SYSTEM = ["app", "settings", "mojie", "saver", "dialog", "res"]

# What the platform-header rules read: the product, and the tests and benchmarks for X11.
PRODUCT = ["framework/**"] + [d + "/**" for d in SYSTEM]
EVERYTHING = PRODUCT + ["tests/**", "bench/**"]

# The portable framework, which both platforms compile: no platform's headers and no test of
# which platform it is; what differs comes from the headers "platform/*.h" below.
PORTABLE = ["framework/core/**", "framework/wnd/**", "framework/gdi/**", "framework/dlg/**"]

# The two sets of platform headers, found by include directory: what this framework implements
# where the platform does not (every build but Windows), and Windows' own. Both hold the same names.
PLATFORM_HEADER_SETS = ["framework/winapi/include/platform", "framework/drivers/win32/include/platform"]

# Conditions on the platform in preprocessor lines, which the portable folders must not hold.
PLATFORM_TEST = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef)\b.*\b(_WIN32|_WIN64|__MINGW32__|__MINGW64__"
                           r"|_MSC_VER|__CYGWIN__|__linux__|__linux|__unix__|__unix|__APPLE__|__FreeBSD__)\b")

POSIX_HEADERS = (r"<(unistd|fcntl|poll|signal|pthread|dirent|spawn|dlfcn|pwd|grp|sched|semaphore|termios"
                 r"|libgen|glob|fnmatch|syslog|utime|wordexp|langinfo|strings|regex|aio|mqueue|netdb"
                 r"|ucontext)\.h>|<(sys|netinet|arpa)/")

# (rule, what the include names, where it may appear, which files are read, which are exempt)
HEADER_RULES = [
    ("x11", r"<X11/", ["framework/drivers/x11/**"], EVERYTHING, ["tests/e2e/**", "bench/**"]),
    ("wayland", r"<(wayland-[\w-]+|xkbcommon/[\w-]+)\.h>",
     ["framework/drivers/wayland/**", "tests/wayland/**"], EVERYTHING, []),
    ("gtk", r"<(gtk|gdk|gdk-pixbuf|glib|glib-object|gio|gobject|pango|cairo|atk)[/.>-]",
     ["framework/drivers/gtk/**"], PRODUCT, []),
    ("freetype", r"<ft2build\.h>|<freetype/|^FT_\w+$", ["framework/text/**"], PRODUCT, []),
    ("fontconfig", r"<fontconfig/", ["framework/text/**"], PRODUCT, []),
    ("iconv", r"<iconv\.h>", ["framework/winapi/core/IconvConverter.cpp"], PRODUCT, []),
    ("intrinsics", r"<\w*intrin\.h>", ["**/*.cpp"], EVERYTHING, []),
    # On Windows the platform's types are the framework's own (drivers/win32's platform/Types.h);
    # its calls stay in drivers/win32 and the Windows test programs.
    ("windows", r"<(windows|windowsx|commdlg|winuser|wingdi|winbase|shellapi|shlobj|objbase|mmsystem)\.h>",
     ["framework/drivers/win32/**", "tests/wine/**"], EVERYTHING, []),
    ("posix", POSIX_HEADERS, ["framework/drivers/**", "framework/winapi/**"], PRODUCT, []),
]

# The framework's folders from the ground up, each with its sub-folders. A folder includes its
# own level and those below; folders that share a level stand side by side and include none of
# each other. A file of framework/ that is in none of these folders is reported. The portable
# folders also include "platform/*.h", which either set above provides.
FRAMEWORK_LEVELS = [
    ["core"],
    ["wnd"],
    ["gdi"],
    ["dlg"],
    ["winapi"],
    ["text"],
    ["drivers/x11", "drivers/wayland", "drivers/gtk", "drivers/headless", "drivers/win32"],
    ["drivers/desktop"],
]


# Back ends the system must not name (it reaches them only through the framework).
BACKENDS = ["framework/drivers/*/**"]

# Headers the build writes (CMakeLists.txt), which every folder may include.
GENERATED = ["GravnelConfig.h"]

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
SKIP = ["tests/layering/fixtures/**", "build*/**", ".git/**"]

# ---- The check ------------------------------------------------------------------------------

INCLUDE = re.compile(r'^\s*#\s*include\s*(<[^>]+>|"[^"]+"|[A-Za-z_]\w*)')


def glob_regex(pattern):
    out = ""
    i = 0
    while i < len(pattern):
        if pattern.startswith("**/", i):
            out += "(?:.*/)?"
            i += 3
        elif pattern.startswith("**", i):
            out += ".*"
            i += 2
        elif pattern[i] == "*":
            out += "[^/]*"
            i += 1
        else:
            out += re.escape(pattern[i])
            i += 1
    return re.compile(out + r"\Z")


def matches(path, patterns):
    return any(glob_regex(p).match(path) for p in patterns)


def source_files(root):
    for top in sorted(set(p.split("/")[0] for p in EVERYTHING)):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if name.endswith(SOURCE_SUFFIXES) and not matches(path, SKIP):
                    yield path


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def framework_level(path):
    """(level index, folder) of a framework/ path, or None when it is in no listed folder."""
    rel = path[len("framework/"):]
    best = None
    for index, folders in enumerate(FRAMEWORK_LEVELS):
        for folder in folders:
            inside = os.path.dirname(rel) == folder or os.path.dirname(rel).startswith(folder + "/")
            if inside and (best is None or len(folder) > len(best[1])):
                best = (index, folder)
    return best


def top_folder(path):
    return path.split("/")[0]


def platform_headers(root):
    """{set folder: names of its headers} for each set of platform headers."""
    sets = {}
    for folder in PLATFORM_HEADER_SETS:
        full = os.path.join(root, folder)
        sets[folder] = sorted(n for n in os.listdir(full) if n.endswith(".h")) if os.path.isdir(full) else []
    return sets


def check(root):
    problems = []

    def report(path, line, rule, message):
        problems.append((path, line, rule, message))

    sets = platform_headers(root)
    both = set.intersection(*(set(names) for names in sets.values()))
    for folder, names in sets.items():
        for name in names:
            if name not in both:
                others = ", ".join(f for f in sets if f != folder)
                report(f"{folder}/{name}", 1, "platform", f"platform/{name} has no counterpart in {others}")

    for path in source_files(root):
        in_system = top_folder(path) in SYSTEM
        in_framework = path.startswith("framework/")
        if in_framework and framework_level(path) is None:
            report(path, 1, "order", "is in no folder of the framework's order")
        if matches(path, PORTABLE):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = PLATFORM_TEST.match(text)
                    if m:
                        report(path, number, "ifdef", f"{m.group(2)} in the portable framework; what differs "
                                                      "comes from platform/*.h")
        for line, target in includes(root, path):
            quoted = target.startswith('"')
            if not quoted:
                kind = None
                for rule, header, allowed, scope, exempt in HEADER_RULES:
                    if re.search(header, target):
                        kind = (rule, allowed, scope, exempt)
                        break
                if kind is None:
                    continue
                rule, allowed, scope, exempt = kind
                if in_system:
                    report(path, line, "system", f"{target} ({rule}) in the system; only the framework's back ends "
                                                 "include platform headers")
                elif matches(path, scope) and not matches(path, exempt) and not matches(path, allowed):
                    report(path, line, rule, f"{target} outside {', '.join(allowed)}")
                continue

            name = target.strip('"')
            if in_framework and name.startswith("platform/"):
                if name[len("platform/"):] not in both:
                    report(path, line, "platform", f"{name} is not a header of both platform sets")
                continue
            if not os.path.exists(os.path.join(root, name)):
                local = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
                if os.path.exists(os.path.join(root, local)):
                    name = local
            if in_framework:
                if top_folder(name) in SYSTEM:
                    report(path, line, "order", f"the framework includes the system's {name}")
                elif name.startswith("framework/"):
                    mine, theirs = framework_level(path), framework_level(name)
                    if mine and theirs and mine[1] != theirs[1]:
                        if theirs[0] > mine[0]:
                            report(path, line, "order", f"{mine[1]} includes {name} of {theirs[1]}, a higher folder")
                        elif theirs[0] == mine[0]:
                            report(path, line, "order", f"{mine[1]} includes {name} of {theirs[1]}, which stands "
                                                        "beside it")
            elif in_system:
                if matches(name, BACKENDS):
                    report(path, line, "system", f"{name} is a back end; the system reaches it through the "
                                                 "framework")
                elif not name.startswith("framework/") and top_folder(name) not in SYSTEM and name not in GENERATED:
                    report(path, line, "system", f"{name} is outside framework/ and the system's folders")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    problems = check(os.path.abspath(root))
    for path, line, rule, message in problems:
        print(f"{path}:{line}: [{rule}] {message}")
    if problems:
        print(f"{len(problems)} layering violation(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Prints the accessible tree of the running Telmora window, as a screen reader sees it."""
import sys
import time

import pyatspi


def walk(node, depth, out, max_depth=14):
    try:
        role = node.getRoleName()
        name = node.name or ""
    except Exception:
        return
    if name or role in ("push button", "menu", "menu item", "page tab", "tree", "tree table", "check box"):
        out.append("%s%s: %s" % ("  " * depth, role, name))
    if depth >= max_depth:
        return
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), depth + 1, out, max_depth)
        except Exception:
            pass


def main():
    deadline = time.time() + 30
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and "telmora" in (app.name or "").lower():
                out = []
                walk(app, 0, out)
                print("\n".join(out))
                return 0
        time.sleep(0.5)
    print("the program did not appear on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())

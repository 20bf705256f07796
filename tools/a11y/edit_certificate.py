#!/usr/bin/python3
"""Edits a certificate over the accessibility bus, as a screen-reader user would: clicks a
student's certificate entry, opens the editor, finds the school-year field by its stored
name (the accessible description), types a year, presses OK. Prints what it saw."""
import subprocess
import sys
import time

import pyatspi


def find(node, test, depth=0):
    try:
        if test(node):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), test, depth + 1)
            if hit is not None:
                return hit
    except Exception:
        pass
    return None


def app():
    deadline = time.time() + 30
    while time.time() < deadline:
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and "telmora" in (a.name or "").lower():
                return a
        time.sleep(0.5)
    sys.exit("the program did not appear on the accessibility bus")


def wait_for(test, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        hit = find(app(), test)
        if hit is not None:
            return hit
        time.sleep(0.3)
    sys.exit("not found")


def click(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def press(name):
    # A click, not the button's action: an action that opens a modal window answers the
    # bus only once that window closes.
    button = wait_for(lambda n: n.getRoleName() == "push button" and n.name == name)
    click(button)


student, year = sys.argv[1], sys.argv[2]
studentItem = wait_for(lambda n: n.name == student and "tree" in n.getRoleName() or
                       (n.name == student and n.getRoleName() in ("table cell", "tree item")))
click(studentItem)  # selects the student
subprocess.run(["xdotool", "key", "Right", "Down"], check=True)  # expand, first document
entry = wait_for(lambda n: n.name == "MEN-I/33/2 ukończenie szkoły")
click(entry)
time.sleep(1)
press("Edytuj wybrane świadectwo / dokument")
field = wait_for(lambda n: n.description == "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT")
print("field: %s | %s | %s" % (field.name, field.description, field.queryText().getText(0, -1)))
grade = wait_for(lambda n: n.description == "ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX")
print("grade: %s | %s" % (grade.name, grade.description))
field.queryEditableText().setTextContents(year)
time.sleep(0.5)
print("typed: %s" % field.queryText().getText(0, -1))
press("OK")
time.sleep(2)

#!/usr/bin/python3
"""Walks a running program's windows as a screen reader gets them: through the AT-SPI bus with
pyatspi, and by key events sent to the X display with xdotool. For the main window and for each
window or tab that the keys given open: the window has a window role and a title; every object in
it that can take focus has a role that says what it is and a name; and Tab, pressed until the
focus comes round again, reports focus only on such objects. Prints what it finds wrong and
exits 1, or 0 when nothing is.

usage: accessibility-walk.py <process id> <main window title> [<key>]...
  A key opens a window from the main window; a key after a "+" is pressed on the tab bar that
  Tab reaches in the window walked last, and changes what it shows and its title.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PATIENCE = 60
WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG}
# Roles that tell a listener nothing about what the object does.
VAGUE_ROLES = {pyatspi.ROLE_FILLER, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_REDUNDANT_OBJECT}
# Their items take focus by the arrows, not by Tab.
ITEM_HOLDERS = {pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
                pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU}
# More Tabs than this without coming round means the focus is caught somewhere.
MOST_TABS = 200

focused = []


def on_focus(event):
    if event.detail1:
        focused.append(event.source)


def wait_for(condition, what, seen=lambda: "nothing"):
    """Runs the bus's events until the condition holds; the patience is a guard against a hang."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + PATIENCE
    wake = GLib.timeout_add(50, lambda: True)
    try:
        while True:
            while context.pending():
                context.iteration(False)
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                sys.exit(f"accessibility-walk: FAILED: no {what} within {PATIENCE} s; shown: {seen()}")
            context.iteration(True)
    finally:
        GLib.source_remove(wake)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def describe(accessible):
    return f"{accessible.getRoleName()} \"{accessible.name}\""


def unnamed_fault(accessible):
    """What a listener misses about a focusable object, or None."""
    role = accessible.getRole()
    if role in VAGUE_ROLES:
        return f"is announced as {accessible.getRoleName()}"
    if not accessible.name.strip():
        return "has no name"
    return None


def where(accessible):
    path = []
    while accessible is not None and accessible.getRole() != pyatspi.ROLE_APPLICATION:
        path.append(describe(accessible))
        accessible = accessible.parent
    return " < ".join(path)


def tree_faults(window):
    """What a listener misses in what the window shows, and how many Tab stops it shows."""
    faults = []
    stops = 0
    if window.getRole() not in WINDOW_ROLES:
        faults.append(f"the window {describe(window)} has the role {window.getRoleName()}")
    if not window.name.strip():
        faults.append(f"the window {describe(window)} has no title")
    pending = [window]
    while pending:
        accessible = pending.pop()
        # What isn't shown, such as another tab's page, isn't read out.
        if accessible is None or not showing(accessible):
            continue
        states = accessible.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE):
            item = accessible.parent.getRole() in ITEM_HOLDERS
            stops += states.contains(pyatspi.STATE_SENSITIVE) and not item
            fault = unnamed_fault(accessible)
            if fault:
                faults.append(f"the focusable {where(accessible)} {fault}")
        pending.extend(accessible)
    return faults, stops


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.DEVNULL)


def focus_window(title):
    windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"],
                             check=True, capture_output=True, text=True, timeout=PATIENCE).stdout.split()
    xdotool("windowfocus", "--sync", windows[0])


def press_tab(number, title):
    """Presses Tab and returns what the focus moved to."""
    before = len(focused)
    xdotool("key", "Tab")
    wait_for(lambda: len(focused) > before, f"focus reported after Tab {number} in \"{title}\"")
    return focused[-1]


def tab_faults(title):
    """Presses Tab until the focus comes round to where the first Tab put it."""
    faults = []
    visited = []
    for tab in range(MOST_TABS):
        now = press_tab(tab + 1, title)
        if visited and now.path == visited[0].path:
            print(f"accessibility-walk: \"{title}\": Tab visits {len(visited)}: "
                  + ", ".join(describe(accessible) for accessible in visited))
            return faults
        visited.append(now)
        fault = unnamed_fault(now)
        if fault:
            faults.append(f"Tab {tab + 1} in \"{title}\" focuses {where(now)}, which {fault}")
    faults.append(f"Tab in \"{title}\" never came round in {MOST_TABS} presses")
    return faults


def shown_windows(app):
    return [window for window in app if window is not None and showing(window)]


def tab_to_role(role, title):
    for tab in range(MOST_TABS):
        if press_tab(tab + 1, title).getRole() == role:
            return
    sys.exit(f"accessibility-walk: FAILED: Tab reaches no {pyatspi.Role(role)} in \"{title}\"")


def walk(window):
    focus_window(window.name)
    faults, stops = tree_faults(window)
    # With one control, Tab leaves the focus where it is and reports nothing.
    return faults + (tab_faults(window.name) if stops > 1 else [])


def main():
    pid = int(sys.argv[1])
    main_title = sys.argv[2]
    keys = sys.argv[3:]
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    app = wait_for(lambda: application(pid), f"application with process {pid} on the bus")
    main_window = wait_for(lambda: next((w for w in shown_windows(app) if w.name == main_title), None),
                           f"window \"{main_title}\"",
                           lambda: ", ".join(describe(window) for window in shown_windows(app)))
    faults = walk(main_window)
    walked = [main_window.name]
    window = main_window
    for key in keys:
        if key.startswith("+"):
            title = window.name
            focus_window(title)
            tab_to_role(pyatspi.ROLE_PAGE_TAB_LIST, title)
            xdotool("key", key[1:])
            wait_for(lambda: window.name != title, f"new title after {key[1:]} in \"{title}\"")
        else:
            before = {shown.path for shown in shown_windows(app)}
            focus_window(main_title)
            xdotool("key", key)
            window = wait_for(lambda: next((w for w in shown_windows(app) if w.path not in before), None),
                              f"window opened by {key}")
        faults += walk(window)
        walked.append(window.name)
    for fault in faults:
        print(f"accessibility-walk: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print("accessibility-walk: these windows hold: " + ", ".join(f"\"{name}\"" for name in walked))


if __name__ == "__main__":
    main()

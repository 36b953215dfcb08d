#!/usr/bin/env python3
"""What Orca speaks while a student follows the keyboard page's worked examples by ear.

    heard.py PROGRAM|PAGE.html KEYBOARD_PRESSES KEYBOARD_PAGE.html

KEYBOARD_PRESSES prints each example key by key with what the bench's screen reader functions
say after each key. Every example runs from a fresh start of the program (or a fresh load of
the page in Chromium) under one Orca on a virtual display, with Orca's own speech log, key echo
and say-all off. After each key the lines Orca spoke, once it has fallen quiet, must be:
  - after Tab: the name of the element reached, first in its line (Orca adds the role);
  - after Space or an arrow: exactly what changed, once, and nothing else;
  - after a refused press: the warning's text once, and the box's button;
  - after the Return that closes the box: the key's name again, and what changed, once.
Then the lab report is walked by keys on a fresh start: each field reached by Tab must be heard
by its caption, and «Проверить» by what it found. On the desktop a last fresh start walks the
menus, the shortcuts from the bench and a report table (DESKTOP_WALK). Orca allows one copy per user, so the test
lives in a process namespace of its own, and all it starts ends with it. Without Orca and its companions the test fails; it never skips.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

NEEDED = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "openbox": "openbox",
    "dbus-launch": "dbus-x11",
    "orca": "orca",
    "unshare": "util-linux",
}
QUIET = 0.8  # s of silence after which Orca has said all a key brings
PATIENCE = {"space": 12.0, "Return": 8.0}  # a box, or a window coming back, takes longer

# The report walked by keys: a key, what must be heard after it, and how often the key may be
# pressed until it is (the page's report comes after its bar and panel in the Tab order).
REPORT_WALK = {
    "desktop": [("ctrl+r", "Выполнил", 1), ("Tab", "Группа", 1), ("Tab", "Вариант", 1),
                ("Tab", "Дата", 1), ("Tab", "Проверить", 1), ("Tab", "Осталось сделать", 1),
                ("Tab", "Информационные символы", 1),
                ("Tab", "Проверочные символы через информационные", 1),
                ("ctrl+k", "Проверено: верно 0, неверно 0", 1)],
    # The page: the first Tab, each menu's name and first item, the report by its shortcut, a
    # table's cell with its column, kind and row, a typed value read back, the tally by the
    # shortcut and the mark in the cell. Several texts, all wanted, are joined by " | ".
    "page": [("Tab", "Файл", 1), ("Return", "Файл меню | Новый отчёт", 1),
             ("Right", "Отчёт меню | Показать отчёт Ctrl+Alt+R", 1),
             ("Right", "Справка меню | Руководство F1", 1), ("Escape", None, 1),
             ("ctrl+alt+r", "Выполнил", 1), ("Tab", "Группа", 1), ("Tab", "Дата", 1),
             ("Tab", "Вариант", 1), ("Tab", "Проверил", 1), ("Tab", "Оценка", 1),
             ("Tab", "Проверить", 1), ("Tab", "Информационные символы", 1),
             ("Tab", "Строка G: пусто, вводится, проверяется кнопкой «Проверить» | строка 1", 2),
             ("1", None, 1), ("0", None, 1), ("0", None, 1), ("1", None, 1),
             ("Return", "Строка G: 1 0 0 1, вводится", 1),
             ("ctrl+alt+k", "Проверено: верно 1, неверно 0", 1), ("Down", "строка 2", 1),
             ("Up", "Строка G: 1 0 0 1, верно | строка 1", 1)],
}


# The desktop's own ways, walked on a fresh start: a key, the lines that must all be heard after
# it (each the start of a spoken line), and how often the key may be pressed until they are.
# The switch reached by Tab says its code; F10 and Right say each menu with its highlighted item;
# Ctrl+N and Ctrl+K from the bench are heard; a report table's cell is heard with its column, its
# kind and its value, again after a typed value is entered.
DESKTOP_WALK = [
    ("Tab", ["Лабораторная работа", "Код с проверкой на чётность"], 12),
    ("F10", ["Файл", "Новый отчёт"], 1),
    ("Right", ["Отчёт", "Показать отчёт"], 1),
    ("Right", ["Справка", "Руководство"], 1),
    ("Escape", [], 1), ("Escape", [], 1),
    ("ctrl+n", ["Новый отчёт, вариант 1"], 1),
    ("ctrl+k", ["Проверено: верно 0, неверно 0"], 1),
    ("Tab", ["Строка G, строка 1: пусто", "вводится, проверяется кнопкой «Проверить»"], 10),
    ("Down", ["Строка G, строка 2: пусто"], 1),
    ("1", [], 1), ("0", [], 1), ("1", [], 1),
    ("Return", ["Строка G, строка 2: 1 0 1"], 1),
]


def fail(message):
    print("heard.py: " + message, file=sys.stderr)
    sys.exit(1)


def normal(text):
    """A spoken line as compared: blanks as one, no full stop at the end."""
    return re.sub(r"\s+", " ", text).strip().rstrip(".").strip()


class Orca:
    """A virtual display with a window manager, a session bus and Orca logging its speech."""

    def __init__(self, work):
        self.work = work
        self.log = os.path.join(work, "speech.txt")
        self.read = 0  # records already handed out
        home = os.path.join(work, "home")
        for sub in (".config", ".local/share", ".cache"):
            os.makedirs(os.path.join(home, sub))
        runtime = os.path.join(work, "rt")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)  # ctest's offscreen platform has no accessibility
        env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                   XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=runtime, LANGUAGE="ru",
                   LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env = env
        prefs = os.path.join(work, "prefs")
        os.makedirs(prefs)
        # Orca's "speech" logger receives every utterance as text; no speech server is needed.
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
            f.write("import logging\nimport orca.settings as s\n"
                    f"_h = logging.FileHandler({self.log!r}, encoding='utf-8')\n"
                    "logging.getLogger('speech').addHandler(_h)\n"
                    "s.enableKeyEcho = False\ns.sayAllOnLoad = False\n"
                    "s.speechServerFactory = 'none'\ns.speechFactoryModules = []\n")
        open(self.log, "w").close()
        read_end, write_end = os.pipe()
        subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                          "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            fail("the virtual display did not start")
        env["DISPLAY"] = ":" + number
        bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                             text=True, check=True).stdout
        for name, value in re.findall(r"(\w+)='([^']*)'", bus):
            env[name] = value
        subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
        orca_out = open(os.path.join(work, "orca.out"), "w")
        orca = subprocess.Popen(["orca", "-u", prefs], env=env, stdout=orca_out,
                                stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while os.path.getsize(self.log) == 0:
            if orca.poll() is not None or time.monotonic() > deadline:
                with open(os.path.join(work, "orca.out"), encoding="utf-8") as out:
                    fail("Orca did not start:\n" + out.read())
            time.sleep(0.1)
        self.take()

    def records(self):
        with open(self.log, encoding="utf-8") as f:
            text = f.read()
        spoken = []
        for record in re.split(r"^(?=SPEECH OUTPUT: )", text, flags=re.M):
            if record.startswith("SPEECH OUTPUT: '"):
                body = record[len("SPEECH OUTPUT: '"):]
                spoken.append(body[:body.rfind("'")])
        return spoken

    def take(self):
        """What Orca has said since the last call."""
        spoken = self.records()
        new, self.read = spoken[self.read:], len(spoken)
        return new

    def quiet(self, patience, started=False, silence=QUIET):
        """Waits until Orca has said nothing new for `silence` s, at most `patience` s; with
        `started`, also until it has said something."""
        last, still = len(self.records()), 0.0
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.records())
            if now != last:
                last, still = now, 0.0
            elif not started or now > self.read:
                still += 0.1
                if still >= silence:
                    return

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True).stdout.split()


def start(orca, target, work):
    """The program or the page as a student starts it; returns the process."""
    log = open(os.path.join(work, "app.log"), "w")
    if target.endswith(".html"):
        profile = tempfile.mkdtemp(dir=work)  # a fresh one: no offer to restore the last run
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
            f.write('{"translate":{"enabled":false},"intl":{"accept_languages":"ru,en"}}')
        app = subprocess.Popen(
            [shutil.which("chromium") or "chromium", "--no-sandbox",
             "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
             "--disable-gpu", "--password-store=basic", "--disable-features=Translate",
             "--user-data-dir=" + profile, "--window-size=1280,900", "file://" + target],
            env=orca.env, stdout=log, stderr=subprocess.STDOUT)
        find = ["search", "--onlyvisible", "--class", "chromium"]
    else:
        # A data folder of its own: no unfinished report of the last run offered back.
        env = dict(orca.env, XDG_DATA_HOME=tempfile.mkdtemp(dir=work))
        app = subprocess.Popen([target], env=env, stdout=log, stderr=subprocess.STDOUT)
        find = ["search", "--all", "--onlyvisible", "--pid", str(app.pid)]
    deadline = time.monotonic() + 60
    while not (windows := orca.xdotool(*find)):
        if app.poll() is not None or time.monotonic() > deadline:
            with open(os.path.join(work, "app.log"), encoding="utf-8") as f:
                fail("no window; it said:\n" + f.read())
        time.sleep(0.1)
    orca.xdotool("windowactivate", "--sync", windows[-1])
    # The page is read once it has loaded; the window's title is said when it is shown.
    orca.quiet(30, started=True, silence=2.0)
    orca.take()
    return app


def stop(app):
    app.terminate()
    try:
        app.wait(10)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()


def examples(tool, page):
    run = subprocess.run([tool, page], capture_output=True, text=True)
    if run.returncode != 0:
        fail("the examples could not be computed: " + run.stderr)
    found = []
    for line in run.stdout.splitlines():
        if line.startswith("example "):
            found.append((line, []))
        else:
            key, name, change, warning = line.split("\t")
            found[-1][1].append({"key": key, "name": name, "change": change, "warning": warning})
    return found


def judge(press, lines):
    """What is wrong with the lines spoken after a key, or None."""
    said = [normal(line) for line in lines]
    name, change, warning = (normal(press[k]) for k in ("name", "change", "warning"))
    if warning:
        if sum(warning in line for line in said) != 1:
            return "the warning not said exactly once"
        if not any(line.startswith("ОК") for line in said):
            return "the box's button not said"
        return None
    if name:
        if not any(line.startswith(name) for line in said):
            return "the name not said"
        if change and said.count(change) != 1:
            return "what changed not said exactly once"
        return None
    # Each line said once: the reader may split the sentence where the page speaks the
    # switch's value itself and the rest through its live region.
    if ". ".join(said) != change:
        return "not exactly what changed"
    return None


def was_heard(wanted, lines):
    """Whether every text of `wanted` (joined by " | "; None: anything) is in a spoken line."""
    return wanted is None or all(any(part in normal(line) for line in lines)
                                 for part in wanted.split(" | "))


def walk_desktop(orca, target, work):
    """DESKTOP_WALK on a fresh start of the program; returns how many keys were not heard."""
    print("== the menus, the shortcuts and a report table", flush=True)
    app = start(orca, target, work)
    faults = 0
    for key, wanted, tries in DESKTOP_WALK:
        for _ in range(tries):
            orca.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.2)
            orca.quiet(PATIENCE.get(key, 6.0), started=bool(wanted))
            lines = orca.take()
            said = [normal(line) for line in lines]
            missing = [w for w in wanted if not any(line.startswith(w) for line in said)]
            if not missing:
                break
        print(("   " if not missing else "!! ") + key.ljust(10) + " wanted: " +
              (" | ".join(wanted) or "(anything)"))
        print("              heard: " + (" | ".join(lines) or "(nothing)"))
        faults += bool(missing)
    stop(app)
    return faults


def main():
    if len(sys.argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        sys.exit(2)
    target, tool, page = (os.path.abspath(a) for a in sys.argv[1:])
    if not os.environ.get("HEARD_NAMESPACE"):
        needed = dict(NEEDED)
        if target.endswith(".html"):
            needed["chromium"] = "chromium"
        missing = sorted({package for command, package in needed.items()
                          if not shutil.which(command)})
        if missing:
            fail("cannot run Orca: install " + " ".join(missing) + " (bash scripts/deps.sh)")
        os.environ["HEARD_NAMESPACE"] = "1"
        os.execvp("unshare", ["unshare", "--pid", "--fork", "--mount-proc", sys.executable,
                              os.path.abspath(__file__), target, tool, page])
    wanted = examples(tool, page)
    faults = 0
    with tempfile.TemporaryDirectory() as work:
        orca = Orca(work)
        for title, presses in wanted:
            print("== " + title, flush=True)
            app = start(orca, target, work)
            # The page's menu bar comes before the panel in the Tab order: its buttons are passed
            # until the example's first control is said.
            skips = 6 if target.endswith(".html") and presses[0]["key"] == "Tab" else 0
            for at, press in enumerate(presses):
                while True:
                    orca.xdotool("key", "--clearmodifiers", press["key"])
                    time.sleep(0.2)
                    orca.quiet(PATIENCE.get(press["key"], 6.0),
                               started=bool(press["name"] or press["change"] or press["warning"]))
                    lines = orca.take()
                    fault = judge(press, lines)
                    if at > 0 or fault is None or skips == 0:
                        break
                    skips -= 1
                wanted_text = " | ".join(press[k] for k in ("name", "change", "warning") if press[k])
                print(("   " if fault is None else "!! ") + press["key"].ljust(10) +
                      " wanted: " + (wanted_text or "(nothing)"))
                print("              heard: " + (" | ".join(lines) or "(nothing)"))
                if fault:
                    print("              " + fault)
                    faults += 1
            stop(app)
        print("== the report", flush=True)
        app = start(orca, target, work)
        for key, wanted_text, tries in REPORT_WALK["page" if target.endswith(".html") else "desktop"]:
            for _ in range(tries):
                orca.xdotool("key", "--clearmodifiers", key)
                time.sleep(0.2)
                orca.quiet(PATIENCE.get(key, 6.0), started=wanted_text is not None)
                lines = orca.take()
                heard = was_heard(wanted_text, lines)
                if heard:
                    break
            print(("   " if heard else "!! ") + key.ljust(10) + " wanted: " +
                  (wanted_text or "(anything)"))
            print("              heard: " + (" | ".join(lines) or "(nothing)"))
            faults += not heard
        stop(app)
        if not target.endswith(".html"):
            faults += walk_desktop(orca, target, work)
    if faults:
        fail(f"{faults} keys were not heard as the bench says")


if __name__ == "__main__":
    main()

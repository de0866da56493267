#!/usr/bin/env python3
"""A module window and the start window under a real window manager (openbox), through the real program.

The walk makes a database and the two stations from the start window (as the office day does), opens the
registration calendar, and checks what the window manager is told and does:
- the calendar is transient for the start window (WM_TRANSIENT_FOR) and asks for no minimize button
  (_MOTIF_WM_HINTS without the minimize decoration and function);
- the start window's module buttons are greyed while the calendar runs;
- minimizing the calendar takes the start window with it, and bringing the start window back brings the
  calendar back in front of it with the keyboard focus: the start window is never left looking usable;
- a click on the start window's "Mirovel" gives the calendar the focus and starts nothing.
Every step leaves a screenshot in the output folder.

Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dzien_gabinetu import TYTUL_STARTU, RECEPCJA, Blad, Dzien, kroki, openbox, plik_ustawien, przejscie  # noqa: E402

MWM_FUNC_MINIMIZE = 1 << 3
MWM_DECOR_MINIMIZE = 1 << 5


def wlasciwosc(s, okno, nazwa):
    r = subprocess.run(["xprop", "-id", str(okno), nazwa], env=s.env, capture_output=True, text=True)
    return r.stdout.strip()


def przejsciowe_dla(s, okno):
    """The window WM_TRANSIENT_FOR names, or None."""
    tekst = wlasciwosc(s, okno, "WM_TRANSIENT_FOR")
    if "window id #" not in tekst:
        return None
    return int(tekst.split("#")[1].split()[0], 16)


def podpowiedzi_motif(s, okno):
    """flags, functions, decorations of _MOTIF_WM_HINTS (None when the window sets none)."""
    tekst = wlasciwosc(s, okno, "_MOTIF_WM_HINTS")
    if "=" not in tekst:
        return None
    return [int(v, 16) for v in tekst.split("=")[1].replace(" ", "").split(",")[:3]]


def stan(s, okno):
    """'Normal' or 'Iconic' from WM_STATE."""
    tekst = wlasciwosc(s, okno, "WM_STATE")
    for linia in tekst.splitlines():
        if "window state:" in linia:
            return linia.split(":")[1].strip()
    return None


def fokus(s):
    return int(s.xdo("getwindowfocus").strip())


def stos(s):
    """The managed windows from the bottom to the top."""
    tekst = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=s.env, capture_output=True,
                           text=True).stdout
    if "#" not in tekst:
        return [0]
    return [int(w, 16) for w in tekst.split("#")[1].replace(" ", "").split(",")]


def kalendarz_pod_openbox(d):
    s = d.s
    start = s.okno(TYTUL_STARTU)
    t0 = d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
    k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
    time.sleep(1.0)
    s.zrzut("kalendarz")

    # What the window manager is told.
    wlasciciel = przejsciowe_dla(s, k)
    s.log("  WM_TRANSIENT_FOR of the calendar: %s (start window %s)" % (wlasciciel, start))
    if wlasciciel != start:
        raise Blad("the calendar is transient for %s, not for the start window %s" % (wlasciciel, start))
    motif = podpowiedzi_motif(s, k)
    s.log("  _MOTIF_WM_HINTS of the calendar: %s" % motif)
    if motif is None or motif[1] & MWM_FUNC_MINIMIZE or motif[2] & MWM_DECOR_MINIMIZE:
        raise Blad("the calendar asks for a minimize button: %s" % motif)
    if "_NET_WM_STATE_MODAL" not in wlasciwosc(s, k, "_NET_WM_STATE"):
        raise Blad("the calendar is not modal for the window manager")

    # The start window says that a module runs: its module buttons are greyed (compared with the same
    # button's pixels once the calendar is closed).
    gx, gy, _, _ = s.geometria(start)
    przycisk = (gx + 455, gy + 36, 120, 16)  # the middle of "Mirovel"
    szary = zrzut_obszaru(s, przycisk)

    # Minimized, the calendar takes the start window with it ...
    s.xdo("windowminimize", k)
    s.czekaj(lambda: stan(s, k) == "Iconic" and stan(s, start) == "Iconic",
             "the calendar and the start window iconic (%s, %s)" % (stan(s, k), stan(s, start)), limit=10)
    s.log("  after minimizing the calendar: calendar %s, start window %s" % (stan(s, k), stan(s, start)))
    s.zrzut("kalendarz_zminimalizowany")
    # ... and the start window brought back (as from a task list) brings the calendar back in front.
    s.xdo("windowactivate", start, sprawdz=False)
    s.czekaj(lambda: stan(s, k) == "Normal" and stan(s, start) == "Normal", "both windows back", limit=10)
    s.czekaj(lambda: fokus(s) == k, "the keyboard focus on the calendar (%s)" % fokus(s), limit=10)
    s.log("  after bringing the start window back: calendar %s, start window %s, focus on %s"
          % (stan(s, k), stan(s, start), fokus(s)))
    s.zrzut("okna_przywrocone")

    # The calendar moved aside and another program's window put over it, with the focus; a click on the start
    # window's "Mirovel" brings the calendar to the front with the focus, and starts nothing.
    s.xdo("windowsize", k, 700, 500)
    kx = gx + s.geometria(start)[2] + 40
    s.xdo("windowmove", k, kx, gy + 40)
    time.sleep(0.5)
    inny = subprocess.Popen(["xmessage", "-geometry", "760x560+%d+%d" % (kx - 20, gy + 20), "Inny program"],
                            env=s.env)
    try:
        x = s.okno("^xmessage$")
        s.czekaj(lambda: fokus(s) == x and stos(s)[-1] == x, "the other program in front with the focus", limit=10)
        s.log("  another program in front: focus %s, stacking %s" % (fokus(s), stos(s)))
        s.zrzut("przed_kliknieciem_mirovel")
        s.klik(start, 515, 44)  # "Mirovel"
        s.czekaj(lambda: fokus(s) == k and stos(s)[-1] == k,
                 "the calendar in front with the focus after the click (focus %s, stacking %s)" % (fokus(s), stos(s)),
                 limit=10)
        s.log("  after the click on Mirovel: focus %s, stacking %s (calendar %s)" % (fokus(s), stos(s), k))
        time.sleep(1.0)
        if s.okna("^Logowanie do (mirovelu|bazy danych)$"):
            raise Blad("the click on Mirovel started a second module")
        s.zrzut("po_kliknieciu_mirovel")
    finally:
        inny.terminate()
        inny.wait()

    s.klawisz("Escape")
    s.bez_okna("^Terminarz$")
    time.sleep(0.5)
    zwykly = zrzut_obszaru(s, przycisk)
    s.zrzut("po_zamknieciu_kalendarza")
    if szary == zwykly:
        raise Blad("the module buttons look the same while the calendar runs and after it")


def zrzut_obszaru(s, obszar):
    x, y, w, h = obszar
    r = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "rgb:-"],
                       env=s.env, capture_output=True)
    return r.stdout


def main():
    def przebieg(s, sprzatanie):
        # The calendar opens in its normal size, so that it can be moved aside.
        plik_ustawien(s.dom, "[Ustawienia]\nMaxOnStart=0\n")
        openbox(s, sprzatanie)
        d = Dzien(s)
        kroki(s, d.krok1_nowa_baza, d.krok2_konfiguracja, ("kalendarz_pod_openbox", lambda: kalendarz_pod_openbox(d)),
              d.zamknij_program)
    return przejscie(__doc__, "openbox_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""An office day through the real program, driven by X input events (xdotool) from a fresh home folder.

The walk: a database made from the start window, the configuration password and two stations, a patient and a
booking made in the registration calendar and dragged to another hour, the visit of that booking written in
the office window and printed to PDF (kept in the patient's documents too), the patient card printed to PDF,
then the program closed and started again on the same data. Every step leaves a screenshot in the output
folder, so a failing step shows what was on the screen.

Runs under an X server of its own (the test command wraps it in xvfb-run). With --baza the walk starts from an
existing database (the benchmark one) instead of making one, and the times from each click to the window it
opens are written to czasy.json.
"""
import argparse
import contextlib
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

import klient_x

# The program runs in the office's time zone; the walks count "today" and "tomorrow" in the same one, or an
# hour of every night (23:00 to midnight UTC) would have them book another day than the program shows.
os.environ.setdefault("TZ", "Europe/Warsaw")
time.tzset()

CIPHER = ("PRAGMA cipher_page_size = 1024;\nPRAGMA kdf_iter = 64000;\nPRAGMA cipher_use_hmac = ON;\n"
          "PRAGMA cipher_hmac_pgno = le;\nPRAGMA cipher_hmac_salt_mask = \"x'3a'\";\n"
          "PRAGMA cipher_hmac_algorithm = HMAC_SHA1;\nPRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1;\n")

TYTUL_STARTU = r"^Mirovel Lekarski v\. "
TYTUL_KOMUNIKATU = r"^Mirovel Lekarski$"
OKNO_PRZYGOTOWANIA = r"^Przygotowanie bazy danych$"
# Qt takes two presses at one spot within its double-click time (400 ms without a desktop's setting) for a double
# click, and many of the program's fields open a dictionary on one. Two single clicks of the walk at one spot are
# kept further apart than that.
ODSTEP_KLIKNIEC = 0.6

# The patient the walk registers; a surname that the benchmark database does not hold, so that the prefix
# search finds this one person there too.
NAZWISKO, IMIE, PESEL = "Wiśniewska", "Bożena", "85072312343"
PREFIKS = "Wiśniewska"
# xdotool cannot type every letter of the Polish keyboard (ł): the typed texts do without it.
OPIS = "Gorączka od trzech dni, chrypka, zaczerwienienie śluzówki. Żadnych duszności."
RECEPCJA, GABINET, LEKARZ = "Recepcja", "Gabinet Nowak", "lek. Anna Nowak"
HASLO_KONFIGURACJI = "Konfig-2026"
KOD_ICD10 = "J02.9"
ICD10 = ("\ufeffJ02 Ostre zapalenie gardła\nJ02.9 Ostre zapalenie gardła, nieokreślone\n"
         "J06.9 Ostre zakażenie górnych dróg oddechowych, nieokreślone\nI10 Samoistne (pierwotne) nadciśnienie\n")
ICD9 = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>\n"
        "  <pozycja_slownika kod=\"89\" nazwa=\"Wywiad, badanie, konsultacja i ocena\">\n"
        "    <pozycja_slownika kod=\"89.00\" nazwa=\"Porada lekarska, konsultacja, asysta\"/>\n"
        "  </pozycja_slownika>\n</komunikat>\n")


class Blad(Exception):
    pass


class Spacer:
    """One walk: the program, its home folder, the screenshots and the times."""

    def __init__(self, program, wyniki, dom, haslo_bazy=None):
        self.program = program
        self.wyniki = wyniki
        self.dom = dom
        self.haslo_bazy = haslo_bazy
        self.proces = None
        self.numer = 0
        self.czasy = []
        self.mnoznik = 1.0  # of every wait's limit
        self.menedzer = None  # the window manager the walk started (openbox), if any
        # Fields filled by pasting from the first try and read back where the keyboard already is (no second click,
        # which must wait out the double-click interval): for walks that check what a dialog does with its data,
        # where the typing and clicking into each field test nothing.
        self.wklejanie = False
        self.ostatni_klik = (None, 0.0)  # where ((window, x, y)) and when the last click was
        self.dziennik = open(os.path.join(wyniki, "przebieg.txt"), "a", encoding="utf-8")
        self.env = dict(os.environ)
        self.env.update(HOME=dom, XDG_CONFIG_HOME=os.path.join(dom, ".config"),
                        XDG_DATA_HOME=os.path.join(dom, ".local", "share"), LC_ALL="C.UTF-8",
                        TZ=os.environ["TZ"])
        # Files the program opens "with the desktop" are only noted: the walk checks what was opened.
        bin_ = os.path.join(dom, "bin")
        os.makedirs(bin_, exist_ok=True)
        self.otwarte = os.path.join(dom, "otwarte.txt")
        with open(os.path.join(bin_, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + self.otwarte + "\"\n")
        os.chmod(os.path.join(bin_, "xdg-open"), 0o755)
        self.env["PATH"] = bin_ + os.pathsep + self.env.get("PATH", "")
        self.env.pop("QT_QPA_PLATFORM", None)

    # ---- the program ----
    def start(self):
        dziennik = os.path.join(self.wyniki, "program.log")
        for proba in (1, 2):
            self.log("start " + self.program)
            poczatek = os.path.getsize(dziennik) if os.path.exists(dziennik) else 0
            self.wyjscie = open(dziennik, "a")
            self.proces = subprocess.Popen([self.program], env=self.env, stdout=self.wyjscie,
                                           stderr=subprocess.STDOUT, cwd=self.dom)
            try:
                return self.okno(TYTUL_STARTU, limit=60, pomiar="start programu")
            except Blad:
                if self.czy_dziala():
                    self.opisz_zawieszony_start(proba)
                    if proba == 2:
                        raise
                    # A start that shows nothing for a minute has been seen about once in a thousand on a loaded
                    # machine, with a black screen: the start window unmapped, the program and openbox idle (see
                    # _wm_mapuje). Where it stood is in the description above, in the test's output. The walk tests
                    # what comes after the start, so it goes on from a second one, with the window manager started
                    # anew too.
                    self.zakoncz_awaryjnie()
                    if self.menedzer is not None:
                        self.menedzer.od_nowa()
                    self.log("  started again after a minute without its window")
                else:
                    # On a busy machine the program has now and then found its X server refusing it at once, though
                    # the server had answered just before: that is no fault of the program, which is started once
                    # more.
                    if proba == 2:
                        raise
                    with open(dziennik, encoding="utf-8", errors="replace") as f:
                        f.seek(poczatek)
                        if "could not connect to display" not in f.read():
                            raise
                    self.log("  the program could not connect to its X server: started again")
                self.wyjscie.close()
                time.sleep(1)

    def opisz_zawieszony_start(self, proba=1):
        """A program that runs but shows no window: the display's windows with their map state, the state of each of
        the program's threads and of the window manager, and where each thread waits (where gdb is installed) go
        into start_bez_okna_<try>.txt of the walk's results, and the gist of it into the walk's output."""
        plik = os.path.join(self.wyniki, "start_bez_okna_%d.txt" % proba)
        streszczenie = []
        with open(plik, "w", encoding="utf-8") as f:
            for okno in self.xdo("search", "--name", "", sprawdz=False).split():
                nazwa = self.xdo("getwindowname", okno, sprawdz=False).strip()
                info = subprocess.run(["xwininfo", "-id", okno], env=self.env, capture_output=True, text=True).stdout
                stan = re.search(r"Map State: (\w+)", info)
                linia = "window %s: %s [%s]" % (okno, nazwa, stan.group(1) if stan else "?")
                f.write(linia + "\n")
                if nazwa:
                    streszczenie.append(linia)
            procesy = [("program", self.proces.pid)]
            if self.menedzer is not None:
                procesy.append(("window manager", self.menedzer.pid()))
            for kto, pid in procesy:
                for watek in sorted(os.listdir("/proc/%d/task" % pid) if os.path.isdir("/proc/%d" % pid) else []):
                    linia = "%s thread %s: %s" % (kto, watek, _stan_watku(pid, watek))
                    f.write(linia + "\n")
                    if kto != "program" or watek == str(pid):
                        streszczenie.append(linia)
            if shutil.which("gdb"):
                try:
                    stos = subprocess.run(["gdb", "-batch", "-p", str(self.proces.pid), "-ex", "thread apply all bt"],
                                          capture_output=True, text=True, timeout=60)
                    f.write(stos.stdout)
                    streszczenie += _stos_glownego_watku(stos.stdout)
                except subprocess.TimeoutExpired:
                    f.write("gdb did not answer within 60 s\n")
        self.log("  the program runs without its window: " + os.path.basename(plik))
        for linia in streszczenie:
            self.log("    " + linia)

    def czy_dziala(self):
        return self.proces is not None and self.proces.poll() is None

    def zakoncz_awaryjnie(self):
        if self.czy_dziala():
            self.proces.kill()
            self.proces.wait()

    # ---- X ----
    def xdo(self, *argumenty, sprawdz=True):
        x = klient_x.klient(self.env.get("DISPLAY"))
        wynik = x.polecenie(argumenty) if x else None
        if wynik is not None:
            return wynik[1]
        r = subprocess.run(["xdotool", *map(str, argumenty)], env=self.env, capture_output=True, text=True)
        if sprawdz and r.returncode != 0:
            raise Blad("xdotool %s: %s" % (" ".join(map(str, argumenty)), r.stderr.strip()))
        return r.stdout

    def okna(self, wzor):
        x = klient_x.klient(self.env.get("DISPLAY"))
        if x:
            return x.szukaj(nazwa=wzor)
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", wzor], env=self.env,
                           capture_output=True, text=True)
        return [int(w) for w in r.stdout.split()]

    def okno(self, wzor, limit=20.0, pomiar=None, od=None):
        """The newest visible window whose title matches `wzor`, waited for up to `limit` seconds; with
        `pomiar` the time since `od` (or since the call) is recorded under that name."""
        limit *= self.mnoznik
        poczatek = od if od is not None else time.monotonic()
        koniec = time.monotonic() + limit
        while True:
            if not self.czy_dziala():
                raise Blad("the program ended while waiting for the window " + wzor)
            w = self.okna(wzor)
            if w:
                czas = time.monotonic() - poczatek
                if pomiar:
                    self.czasy.append((pomiar, round(czas * 1000)))
                    self.log("  %s: %d ms" % (pomiar, czas * 1000))
                return w[-1]
            if time.monotonic() > koniec:
                self.zrzut("brak_okna")
                raise Blad("no window '%s' within %.0f s" % (wzor, limit))
            time.sleep(0.02)

    def bez_okna(self, wzor, limit=20.0):
        limit *= self.mnoznik
        koniec = time.monotonic() + limit
        while self.okna(wzor):
            if time.monotonic() > koniec:
                self.zrzut("okno_zostalo")
                raise Blad("the window '%s' is still open after %.0f s" % (wzor, limit))
            time.sleep(0.05)

    def czekaj(self, warunek, opis, limit=20.0):
        limit *= self.mnoznik
        koniec = time.monotonic() + limit
        while True:
            wynik = warunek()
            if wynik:
                return wynik
            if time.monotonic() > koniec:
                self.zrzut("warunek")
                raise Blad("not reached within %.0f s: %s" % (limit, opis))
            time.sleep(0.1)

    def odstep_klikniecia(self, gdzie):
        """Waits until a click at `gdzie` cannot make a double click with the one before it."""
        miejsce, kiedy = self.ostatni_klik
        if miejsce == gdzie:
            zostalo = kiedy + ODSTEP_KLIKNIEC - time.monotonic()
            if zostalo > 0:
                time.sleep(zostalo)

    def widoczne(self, okno):
        """Whether `okno` is mapped and viewable (a window found by its title may still be on its way)."""
        x = klient_x.klient(self.env.get("DISPLAY"))
        if x:
            return x.widoczne(okno)
        r = subprocess.run(["xwininfo", "-id", str(okno)], env=self.env, capture_output=True, text=True)
        return r.returncode == 0 and "Map State: IsViewable" in r.stdout

    def naprowadz(self, okno, x, y):
        """The pointer at (`x`, `y`) of `okno`, once the window is mapped and viewable: a window found by its title
        may still be on its way, however long a busy machine takes to map it."""
        self.czekaj(lambda: self.widoczne(okno), "the window %d mapped and viewable" % okno, limit=20)
        self.xdo("mousemove", "--window", okno, x, y)
        time.sleep(0.05)

    def klik(self, okno, x, y, ile=1):
        self.odstep_klikniecia((okno, x, y))
        self.naprowadz(okno, x, y)
        if ile == 2:
            self.xdo("click", "--repeat", 2, "--delay", 80, 1)
        else:
            self.xdo("click", 1)
        self.ostatni_klik = ((okno, x, y), time.monotonic())

    def klik_czas(self, okno, x, y, wzor, pomiar, limit=20.0, ile=1):
        """A click and the window it opens, timed from the click."""
        self.odstep_klikniecia((okno, x, y))
        self.naprowadz(okno, x, y)
        if ile == 2:
            self.xdo("click", 1)
            time.sleep(0.08)
        t0 = time.monotonic()  # a double click opens on its second press
        # xdotool waits 100 ms after a click by default, which the figure would count
        self.xdo("click", "--delay", 0, 1)
        self.ostatni_klik = ((okno, x, y), time.monotonic())
        return self.okno(wzor, limit=limit, pomiar=pomiar, od=t0)

    def klawisz(self, *klawisze):
        self.xdo("key", "--delay", 40, *klawisze)

    def fokus(self, okno, limit=5.0):
        """Waits until `okno` has the keyboard: a window is shown a moment before its focus arrives, and a key pressed
        in between goes to the window behind it."""
        self.czekaj(lambda: self.xdo("getwindowfocus", sprawdz=False).strip() == str(okno),
                    "the keyboard in window %d" % okno, limit=limit)

    def klawisz_czas(self, klawisz, wzor, pomiar, limit=20.0, w=None):
        """A key and the window it opens, timed from the key; with `w`, the key waits for that window's focus."""
        if w is not None:
            self.fokus(w)
        t0 = time.monotonic()
        self.xdo("key", klawisz)
        return self.okno(wzor, limit=limit, pomiar=pomiar, od=t0)

    def pisz(self, tekst):
        self.xdo("type", "--delay", 30, tekst)

    def otwarte_pliki(self):
        """The files the program has opened with the desktop so far, in order, as local paths."""
        if not os.path.exists(self.otwarte):
            return []
        with open(self.otwarte, encoding="utf-8") as f:
            return [urllib.parse.unquote(urllib.parse.urlparse(l).path) if l.startswith("file://") else l
                    for l in f.read().splitlines()]

    def schowek(self):
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], env=self.env,
                           capture_output=True, text=True)
        return r.stdout if r.returncode == 0 else ""

    def tekst_pola(self, okno, x, y, klik=True):
        """What a text field or a message shows: clicked (unless it has the keyboard already), all selected and
        copied."""
        # a copy that did not happen must not read as the text pasted before
        self.do_schowka("\x01")
        if klik:
            self.klik(okno, x, y)
        self.klawisz("ctrl+a", "ctrl+c")
        koniec = time.monotonic() + 2 * self.mnoznik  # a busy program copies when it gets to the keys
        while True:
            time.sleep(0.05)
            tekst = self.schowek()
            if tekst != "\x01" or time.monotonic() > koniec:
                return "" if tekst == "\x01" else tekst

    def okna_programu(self):
        """The program's visible windows."""
        if not self.czy_dziala():
            return set()
        x = klient_x.klient(self.env.get("DISPLAY"))
        if x:
            return set(x.szukaj(pid=self.proces.pid))
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proces.pid)], env=self.env,
                           capture_output=True, text=True)
        return {int(w) for w in r.stdout.split()}

    def czekaj_na_fokus(self, okno):
        """Waits a while for the keyboard focus to leave the program's other windows for `okno`, just clicked: a
        dialog just closed or opened can hold it a moment longer on a busy machine. A focus on the root (no
        window manager) is left as it is: the keys then go to the window under the pointer, `okno`."""
        koniec = time.monotonic() + 5 * self.mnoznik
        while time.monotonic() < koniec:
            fokus = self.xdo("getwindowfocus", sprawdz=False).strip()
            if not fokus.isdigit() or int(fokus) in (okno, 0, 1):
                return
            if int(fokus) not in self.okna_programu():
                return  # the root or a window manager's frame: the pointer decides
            time.sleep(0.05)
        self.log("  the keyboard is not on the window %d but on %s" % (okno, fokus))

    def okno_dialogowe(self, okno):
        """Whether `okno` is a window or a dialog, not a tooltip or a pop-up list."""
        r = subprocess.run(["xprop", "-id", str(okno), "_NET_WM_WINDOW_TYPE"], env=self.env, capture_output=True,
                           text=True)
        return "_NET_WM_WINDOW_TYPE_NORMAL" in r.stdout or "_NET_WM_WINDOW_TYPE_DIALOG" in r.stdout

    def zamknij_obce_okna(self, przed):
        """Closes (Escape) the program's windows that were not there before the typing began, such as a
        dictionary a field opened; whether any was there."""
        nowe = [w for w in self.okna_programu() - przed if self.okno_dialogowe(w)]
        for w in sorted(nowe, reverse=True):
            tytul = self.xdo("getwindowname", w, sprawdz=False).strip()
            self.log("  a window opened while typing: '%s'" % tytul)
            self.zrzut("obce_okno")
            self.klawisz("Escape")
            self.czekaj(lambda: w not in self.okna_programu(), "the window '%s' closed" % tytul, limit=10)
        return bool(nowe)

    def wpisz(self, okno, tekst, x=None, y=None, oczekiwane=None, wyczysc=True, przed=(), proby=6):
        """The one way a walk puts text into a field: typed as a user types it, then read back (selected and
        copied); a field that does not hold what it should is cleared and given the text again (pasted, which
        arrives whole), a few times, before the walk fails saying what it typed and what the field held.

        With `x`, `y` the field at that point of `okno` is clicked first; without, it is the field that has the
        keyboard in `okno`, and the keys wait until `okno` has it. `oczekiwane` is what the field shows for `tekst`
        where the two differ (a date typed as its digits); `wyczysc` False types over what the field has selected
        (a date's first part) instead of clearing it first, and `przed` are keys pressed before the first typing
        (Home: a time's first part)."""
        oczekiwane = tekst if oczekiwane is None else oczekiwane
        okna_przed = self.okna_programu()
        odczyt = None
        for proba in range(proby):
            if proba:
                self.zamknij_obce_okna(okna_przed)
                time.sleep(0.3 * proba)  # a busy program: give it time before the next try
            if x is not None:
                self.klik(okno, x, y)
                self.czekaj_na_fokus(okno)
            else:
                self.fokus(okno)
            if wyczysc or proba:
                self.klawisz("ctrl+a", "BackSpace")
            elif przed:
                self.klawisz(*przed)
            if proba < 2 and self.mnoznik == 1.0 and not self.wklejanie:
                self.pisz(tekst)
            else:
                # xdotool types a letter outside the keyboard map through a keycode it remaps for the moment;
                # a program busy at that moment reads the key after the map is back. Pasted, the text stays whole.
                self.wklej(oczekiwane if proba else tekst)
            odczyt = self.tekst_pola(okno, x, y, klik=x is not None and not self.wklejanie)
            if odczyt == oczekiwane and not self.zamknij_obce_okna(okna_przed):
                self.klawisz("End")
                return
            self.log("  typed '%s', the field holds '%s' (try %d)" % (tekst, odczyt, proba + 1))
        self.zrzut("pole")
        raise Blad("the field does not take the text: typed '%s', the field holds '%s' after %d tries"
                   % (tekst, odczyt, proby))

    def wpisz_pole(self, okno, x, y, tekst, oczekiwane=None):
        """Types into the text field at (`x`, `y`) of `okno` and reads it back (see `wpisz`)."""
        self.wpisz(okno, tekst, x, y, oczekiwane)

    def wpisz_haslo(self, okno, x, y, tekst):
        """Puts a password into a field that shows dots and copies nothing, so that it cannot be read back:
        once the field has the keyboard (clicked at `x`, `y`, or with `x` None the one that has it in `okno`),
        cleared and pasted,
        which arrives whole or not at all. The caller sees from the program's answer whether it arrived."""
        if x is not None:
            self.klik(okno, x, y)
            self.czekaj_na_fokus(okno)
        else:
            self.fokus(okno)
        self.klawisz("ctrl+a", "BackSpace")
        self.wklej(tekst)

    def do_schowka(self, tekst):
        """`tekst` into the clipboard, held there before the walk goes on. xclip leaves its request to take the
        clipboard to the copy of itself that stays behind to serve it, which sends it a moment after xclip has
        ended: keys sent at once would paste, or copy over, what the clipboard held before."""
        x = klient_x.klient(self.env.get("DISPLAY"))
        przed = x.wlasciciel_schowka() if x else None
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=tekst, text=True, env=self.env, check=True)
        if x:
            self.czekaj(lambda: x.wlasciciel_schowka() not in (przed, 0), "the clipboard taken by xclip", limit=10)

    def wklej(self, tekst):
        """The text put where the keyboard is, through the clipboard."""
        self.do_schowka(tekst)
        self.klawisz("ctrl+v")

    def zrzut(self, nazwa):
        self.numer += 1
        plik = os.path.join(self.wyniki, "%02d_%s.png" % (self.numer, nazwa))
        x = klient_x.klient(self.env.get("DISPLAY"))
        if x:
            x.zrzut(plik)
        else:
            subprocess.run(["import", "-window", "root", plik], env=self.env, capture_output=True)
        self.log("  screenshot " + os.path.basename(plik))
        return plik

    def log(self, tekst):
        print(tekst, flush=True)
        self.dziennik.write(tekst + "\n")
        self.dziennik.flush()

    def komunikat(self, wzor=TYTUL_KOMUNIKATU, limit=20.0):
        """The text of a message box (its label selected and copied) and the box itself."""
        w = self.okno(wzor, limit=limit)
        geo = self.geometria(w)
        tekst = self.czekaj(lambda: self.tekst_pola(w, geo[2] // 2, 22), "the message's text", limit=10)
        self.log("  message: " + tekst.replace("\n", " | "))
        return w, tekst

    def odpowiedz(self, wzor, zawiera, klawisz):
        """Answers the question box titled `wzor` with `klawisz`, once its text is seen to hold `zawiera`."""
        _, tekst = self.komunikat(wzor)
        if zawiera not in tekst:
            raise Blad("the question is not the expected one ('%s'): %s" % (zawiera, tekst))
        self.zrzut("pytanie")
        self.klawisz(klawisz)
        return tekst

    def zamknij(self, wzor):
        """Escape on the window, and Yes to a closing question if one comes."""
        self.klawisz("Escape")
        koniec = time.monotonic() + 10 * self.mnoznik
        while self.okna(wzor) and time.monotonic() < koniec:
            if self.okna("^Uwaga$"):
                _, tekst = self.komunikat("^Uwaga$")
                if "zamknąć" not in tekst:
                    raise Blad("closing asks: " + tekst)
                self.klawisz("alt+t")
                self.bez_okna("^Uwaga$")
            time.sleep(0.2)
        self.bez_okna(wzor)

    def geometria(self, okno):
        out = self.xdo("getwindowgeometry", "--shell", okno)
        d = dict(l.split("=", 1) for l in out.split() if "=" in l)
        return int(d["X"]), int(d["Y"]), int(d["WIDTH"]), int(d["HEIGHT"])

    # ---- the database, read by the sqlcipher tool with the program's collation ----
    def sql(self, baza, haslo, zapytanie):
        rozszerzenie = os.path.join(os.path.dirname(self.program), "mirovel_sqlext")
        skrypt = ("PRAGMA key = '%s';\n" % haslo.replace("'", "''")) + CIPHER + ".load " + rozszerzenie + \
                 "\n.timeout 10000\n.mode list\n.separator |\n" + zapytanie + "\n"
        r = subprocess.run(["sqlcipher", "-batch", baza], input=skrypt, capture_output=True, text=True,
                           timeout=120)
        if r.returncode != 0 or "Error" in r.stderr:
            raise Blad("sqlcipher: " + r.stderr.strip())
        return r.stdout.splitlines()


def _wm_na_ekranie(env):
    """Whether a window manager has taken the display's screen (it names its window on the root)."""
    r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
    return "window id #" in r.stdout


def _zapomnij_wm(env):
    """Clears the root's note of a window manager, so that one which died before cannot pass for a new one."""
    subprocess.run(["xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True)


def _wm_mapuje(env, limit=10.0):
    """Whether the window manager shows a window of ours within `limit` seconds. openbox names its window on the root
    early in its start: a window that asked to be shown before it had wholly started has been seen to stay unmapped
    for good, the program's start window among them, with the program and openbox both idle. A small window of our
    own, shown and closed, says openbox is past that."""
    if not shutil.which("xmessage"):
        return True
    tytul = "wm-proba-%d-%d" % (os.getpid(), time.monotonic_ns())
    proba = subprocess.Popen(["xmessage", "-title", tytul, "-timeout", "60", tytul], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        koniec = time.monotonic() + limit
        while time.monotonic() < koniec and proba.poll() is None:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % tytul], env=env,
                               capture_output=True, text=True)
            if r.stdout.split():
                return True
            time.sleep(0.1)
        return False
    finally:
        proba.kill()
        proba.wait()


def uruchom_openbox(env, wyniki, polecenie=("openbox", "--sm-disable"), proby=3, na_probe=40.0, log=print,
                    nazwa="openbox"):
    """A window manager on the walk's display, once it has taken the screen and shows a new window (_wm_mapuje). One
    that exits, or is not that far within `na_probe` seconds, is started again, `proby` times in all; what each try
    printed stays in `wyniki`/<nazwa>_<try>.txt, and the last one's words are in the failure."""
    env = dict(env)
    # Its own cache folder: two walks at once must not share openbox's session and log files.
    env["XDG_CACHE_HOME"] = os.path.join(wyniki, "openbox_cache")
    os.makedirs(env["XDG_CACHE_HOME"], exist_ok=True)
    powod = ""
    for proba in range(1, proby + 1):
        wyjscie = os.path.join(wyniki, "%s_%d.txt" % (nazwa, proba))
        _zapomnij_wm(env)
        with open(wyjscie, "wb") as plik:
            ob = subprocess.Popen(list(polecenie), env=env, stdout=plik, stderr=subprocess.STDOUT)
        poczatek = time.monotonic()
        na_ekranie = False
        # It is ready in well under a second on a quiet machine; a loaded one may take many.
        while time.monotonic() - poczatek < na_probe and ob.poll() is None:
            na_ekranie = na_ekranie or _wm_na_ekranie(env)
            # A window it did not show is not shown later: the next check is made with a new one.
            if na_ekranie and _wm_mapuje(env, limit=min(10.0, max(0.5, na_probe - (time.monotonic() - poczatek)))):
                if proba > 1 or time.monotonic() - poczatek > 5:
                    log("  openbox took the screen after %.1f s (try %d)" % (time.monotonic() - poczatek, proba))
                return ob
            time.sleep(0.1)
        if ob.poll() is None:
            ob.kill()
            ob.wait()
            powod = ("no window of ours shown" if na_ekranie else "no answer") + " within %.0f s" % na_probe
        else:
            powod = "exited with code %d" % ob.returncode
        with open(wyjscie, encoding="utf-8", errors="replace") as plik:
            slowa = plik.read().strip()
        if slowa:
            powod += ": " + slowa[-2000:]
        if ob.returncode is not None and ob.returncode != 0 and proba < proby:
            # One that could not reach the display at once (seen once, three tries within 1.5 s on a display that
            # took a client a moment later): what the display says now goes with the reason, and the next try
            # waits a little, as a try at once met the same.
            r = subprocess.run(["xdpyinfo"], env=env, capture_output=True, text=True)
            powod += "; the display %s" % ("takes clients" if r.returncode == 0 else
                                           "takes no client: " + (r.stderr.strip() or "xdpyinfo failed"))
            time.sleep(proba)
        log("  openbox did not start (try %d): %s" % (proba, powod))
    raise Blad("openbox did not start in %d tries; the last %s" % (proby, powod))


# ---- the frame the walk scripts share ----
def przejscie(opis, przedrostek, przebieg, argumenty=None):
    """Runs one walk script: --program and --wyniki read (and what `argumenty(parser)` adds; the whole command
    line is then `s.args`), a fresh results folder and home folder, then `przebieg(s, sprzatanie)` with `s` the
    Spacer. A failure (Blad) is logged with a screenshot. Whatever happens the program is ended (unless --zostaw),
    what the walk put on `sprzatanie` (a contextlib.ExitStack: its servers and folders) is undone, and the home
    folder goes. The exit code: 0 when the walk went through."""
    p = argparse.ArgumentParser(description=opis)
    p.add_argument("--program", required=True)
    p.add_argument("--wyniki", required=True, help="folder for screenshots and logs")
    p.add_argument("--zostaw", action="store_true", help="leave the program running at the end (for looking around)")
    if argumenty:
        argumenty(p)
    args = p.parse_args()
    shutil.rmtree(args.wyniki, ignore_errors=True)
    os.makedirs(args.wyniki)
    dom = tempfile.mkdtemp(prefix=przedrostek)
    s = Spacer(os.path.abspath(args.program), args.wyniki, dom)
    s.args = args
    with contextlib.ExitStack() as sprzatanie:
        if not args.zostaw:
            sprzatanie.callback(shutil.rmtree, dom, ignore_errors=True)
        try:
            przebieg(s, sprzatanie)
            return 0
        except Blad as e:
            s.log("FAILED: %s" % e)
            s.zrzut("blad")
            return 1
        finally:
            if args.zostaw and s.czy_dziala():
                print("left running: pid %d, HOME=%s" % (s.proces.pid, dom))
            else:
                s.zakoncz_awaryjnie()


def kroki(s, *kroki):
    """The walk's steps in turn, each logged by its name; a step is a function or a pair of its name and a
    function."""
    for krok in kroki:
        nazwa, krok = krok if isinstance(krok, tuple) else (krok.__name__, krok)
        s.log("step: " + nazwa)
        krok()


class Menedzer:
    """The walk's window manager, which may be started anew."""

    def __init__(self, s):
        self.s = s
        self.razy = 0
        self.ob = self._uruchom()

    def _uruchom(self):
        self.razy += 1
        return uruchom_openbox(self.s.env, self.s.wyniki, log=self.s.log,
                               nazwa="openbox" if self.razy == 1 else "openbox_od_nowa%d" % self.razy)

    def pid(self):
        return self.ob.pid

    def zakoncz(self):
        self.ob.terminate()
        try:
            self.ob.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.ob.kill()
            self.ob.wait()

    def od_nowa(self):
        self.zakoncz()
        self.ob = self._uruchom()


def openbox(s, sprzatanie):
    """A window manager on the walk's display, ended at the end of the walk."""
    s.menedzer = Menedzer(s)
    sprzatanie.callback(lambda: s.menedzer.zakoncz())


def _stan_watku(pid, watek):
    """A thread's name, its state and the kernel function it sleeps in, from /proc."""
    def czytaj(nazwa):
        try:
            with open("/proc/%s/task/%s/%s" % (pid, watek, nazwa), encoding="utf-8", errors="replace") as f:
                return f.read().strip()
        except OSError:
            return "?"
    stat = czytaj("stat")
    # The state follows the name in parentheses, which may itself hold spaces or parentheses.
    stan = stat[stat.rfind(")") + 2:].split(" ", 1)[0] if ")" in stat else "?"
    return "%s, state %s, waiting in %s" % (czytaj("comm"), stan, czytaj("wchan") or "-")


def _stos_glownego_watku(stosy, ramek=16):
    """The first frames of the program's main thread (its function names only) from gdb's "thread apply all bt"."""
    wynik, w_glownym = [], False
    for linia in stosy.splitlines():
        if linia.startswith("Thread "):
            w_glownym = linia.startswith("Thread 1 ")
            if w_glownym:
                wynik.append("main thread:")
        elif w_glownym and linia.startswith("#") and len(wynik) <= ramek:
            m = re.match(r"#(\d+)\s+(?:0x[0-9a-f]+ in )?(.+?)(?: \(.*)?$", linia)
            if m:
                wynik.append("  #%s %s" % (m.group(1), m.group(2)))
    return wynik


def katalog_roboczy(sprzatanie, przedrostek):
    """A temporary folder removed at the end of the walk."""
    katalog = tempfile.mkdtemp(prefix=przedrostek)
    sprzatanie.callback(shutil.rmtree, katalog, ignore_errors=True)
    return katalog


def serwer(sprzatanie, skrypt, *argumenty):
    """A local stand-in server (a Python script printing its port once it listens), killed at the end of the
    walk; its port."""
    proces = subprocess.Popen(["/usr/bin/python3", skrypt, *map(str, argumenty)], stdout=subprocess.PIPE, text=True)

    def zakoncz():
        proces.kill()
        proces.wait()

    sprzatanie.callback(zakoncz)
    linia = proces.stdout.readline()
    if not linia.strip().isdigit():
        raise Blad("the server %s did not start" % os.path.basename(skrypt))
    return int(linia)


def certyfikat(katalog, nazwa="serwer"):
    """A throw-away certificate for 127.0.0.1 (also the CA the program is told to trust) and its key."""
    cert, klucz = os.path.join(katalog, nazwa + ".pem"), os.path.join(katalog, nazwa + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "2", "-subj", "/CN=" + nazwa, "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", klucz, "-out", cert], check=True, capture_output=True)
    return cert, klucz


def plik_ustawien(dom, tekst):
    """The program's settings file in the home folder, written before the program starts."""
    ustawienia = os.path.join(dom, ".config", "vantiro", "mirovel")
    os.makedirs(ustawienia, mode=0o700, exist_ok=True)
    with open(os.path.join(ustawienia, "mirovel.ini"), "w", encoding="utf-8") as f:
        f.write(tekst)


# Taken once per walk: a walk running across midnight expects the day its first steps booked, not the next one.
_JUTRO = datetime.date.today() + datetime.timedelta(days=1)


def jutro():
    return _JUTRO


def miesiac_temu():
    d = datetime.date.today()
    rok, miesiac = (d.year, d.month - 1) if d.month > 1 else (d.year - 1, 12)
    for dzien in range(d.day, 0, -1):
        try:
            return datetime.date(rok, miesiac, dzien)
        except ValueError:
            pass


class Dzien:
    def __init__(self, s, args=None):
        self.s = s
        # Without arguments: a new database made by the walk.
        self.args = args = args or argparse.Namespace(haslo="", baza=None)
        self.haslo = args.haslo
        self.folder = os.path.join(s.dom, "Documents", "mirovel")
        self.baza = os.path.join(self.folder, "mirovel.db")
        self.pdf_opisu = os.path.join(s.dom, "opis_wizyty.pdf")
        self.pdf_karty = os.path.join(s.dom, "karta_pacjenta.pdf")
        self.pdf_karty_okresu = os.path.join(s.dom, "karta_okresu.pdf")

    def sql(self, zapytanie):
        return self.s.sql(self.baza, self.haslo, zapytanie)

    # ---- launching a module from the start window ----
    def modul(self, przycisk_y, tytul_stanowiska, stanowisko, haslo_stanowiska=""):
        s = self.s
        start = s.okno(TYTUL_STARTU)
        s.klik(start, 515, przycisk_y)
        while True:
            w = s.okno(r"^(Uwaga|Logowanie do bazy danych)$", limit=30)
            if s.xdo("getwindowname", w).strip() == "Uwaga":
                _, tekst = s.komunikat("^Uwaga$")
                if "pobrać" not in tekst:
                    raise Blad("unexpected question: " + tekst)
                s.klawisz("alt+n")
                s.bez_okna("^Uwaga$")
                continue
            break
        if self.haslo:
            s.wpisz_haslo(w, None, None, self.haslo)
        s.fokus(w)
        t0 = time.monotonic()
        s.klawisz("Return")
        # A database that lacks the program's own indexes gets them first, behind a wait window (shown when the
        # work lasts): its time to show and the whole wait are recorded.
        koniec = t0 + 120 * s.mnoznik
        while not s.okna(tytul_stanowiska) and time.monotonic() < koniec:
            if s.okna(OKNO_PRZYGOTOWANIA):
                s.okno(OKNO_PRZYGOTOWANIA, pomiar="połączenie z bazą: okno oczekiwania na indeksy", od=t0)
                s.zrzut("przygotowanie_bazy")
                s.bez_okna(OKNO_PRZYGOTOWANIA, limit=120)
                break
            time.sleep(0.02)
        w = s.okno(tytul_stanowiska, limit=120, pomiar="połączenie z bazą (%s)" % tytul_stanowiska.strip("^$"),
                   od=t0)
        s.zrzut("stanowisko")
        if stanowisko:
            # the station list is sorted by name: the popup is searched by typing the name
            przed = s.okna_programu()
            s.klik(w, 190, 41)
            # the keys go to the list once it is open and has taken the keyboard
            lista = s.czekaj(lambda: (s.okna_programu() - przed) or None, "the station list open")
            s.czekaj(lambda: s.xdo("getwindowfocus", sprawdz=False).strip() in {str(o) for o in lista | {w}},
                     "the keyboard in the station list")
            s.pisz(stanowisko)
            s.klawisz("Return")
            s.czekaj(lambda: not (s.okna_programu() - przed), "the station list closed")
        if haslo_stanowiska:
            s.wpisz_haslo(w, None, None, haslo_stanowiska)
        # Timed from the press of "OK" itself: not the pointer's move and pause before it, nor the 100 ms xdotool
        # waits after a click unless told otherwise (the window was not looked for meanwhile).
        s.naprowadz(w, 242, s.geometria(w)[3] - 23)
        t0 = time.monotonic()
        s.xdo("click", "--delay", 0, 1)
        return t0

    # ---- 1. ----
    def krok1_nowa_baza(self):
        s = self.s
        start = s.start()
        s.zrzut("start")
        s.klik(start, 20, 8)
        time.sleep(0.5)
        s.klik(start, 113, 75)  # "Utwórz nową bazę danych ..."
        s.okno("^Wskaż folder na dane$")
        s.zrzut("folder_bazy")
        s.klawisz("Return")
        w, tekst = s.komunikat()
        s.zrzut("haslo_bazy")
        m = re.search(r"Hasło bazy danych to \[([^\]]+)\]", tekst)
        if not m or "Baza została utworzona." not in tekst:
            raise Blad("no password in the message: " + tekst)
        self.haslo = m.group(1)
        baza = re.search(r"Nazwa bazy danych: \[([^\]]+)\]", tekst).group(1)
        if os.path.realpath(baza) != os.path.realpath(self.baza):
            raise Blad("the database is not where the walk expects it: " + baza)
        s.klawisz("Return")
        s.bez_okna(TYTUL_KOMUNIKATU)
        # The classification files an office downloads at the first start (the walk has no network).
        with open(os.path.join(self.folder, "icd10_2022_02.txt"), "w", encoding="utf-8") as f:
            f.write(ICD10)
        with open(os.path.join(self.folder, "icd9_2021_09.xml"), "w", encoding="utf-8") as f:
            f.write(ICD9)
        if self.sql("PRAGMA integrity_check;") != ["ok"]:
            raise Blad("the new database does not pass the integrity check: %s" % self.sql("PRAGMA integrity_check;"))

    def krok1_baza_z_pliku(self):
        """The office's existing database: the settings file points the program at a copy of it."""
        s = self.s
        os.makedirs(self.folder, mode=0o700)
        shutil.copyfile(self.args.baza, self.baza)
        os.chmod(self.baza, 0o600)
        plik_ustawien(s.dom, "[Baza]\nFolder=%s/\n" % self.folder)
        with open(os.path.join(self.folder, "icd10_2022_02.txt"), "w", encoding="utf-8") as f:
            f.write(ICD10)
        with open(os.path.join(self.folder, "icd9_2021_09.xml"), "w", encoding="utf-8") as f:
            f.write(ICD9)
        s.start()
        s.zrzut("start")

    # ---- 2. ----
    def stanowisko(self, konfiguracja, nazwa, lekarz, rejestracja, dodatkowo=None):
        """A new station; `dodatkowo(w)` does more on its window before it is saved."""
        s = self.s
        s.klik(konfiguracja, 62, 84)  # "Dodaj"
        w = s.okno("^Opis stanowiska$")
        s.wpisz_pole(w, 300, 22, nazwa)
        if lekarz:
            s.wpisz_pole(w, 300, 50, lekarz)
        if rejestracja:
            s.klik(w, 17, 76)  # "Stanowisko operatora [rejestratorka] ..."
        else:
            s.klik(w, 373, 106)  # "Godziny pracy"
            time.sleep(0.3)
            s.klik(w, 883, 166)  # "Dodaj"
            g = s.okno("^Godziny pracy$")
            s.wpisz(g, "0800", 60, 62, oczekiwane="08:00", przed=("Home",))
            s.wpisz(g, "1600", 160, 62, oczekiwane="16:00", przed=("Home",))
            s.klik(g, 289, 62)  # the weekday of tomorrow's booking
            time.sleep(0.4)
            s.klik(g, 289, 63 + 22 * jutro().weekday())
            s.zrzut("godziny_pracy")
            s.klik(g, 338, 218)  # "Zapisz"
            s.bez_okna("^Godziny pracy$")
        if dodatkowo:
            dodatkowo(w)
        s.zrzut("stanowisko_" + nazwa.split()[0])
        s.klik(w, 807, 597)  # "Zapisz dane"
        s.bez_okna("^Opis stanowiska$")

    def krok2_konfiguracja(self, dodatkowo=None, gabinet=None):
        """The configuration password and the two stations; `dodatkowo(k)` does more on the configuration window
        before it closes, `gabinet(w)` on the doctor's station window before it is saved."""
        s = self.s
        self.modul(124, "^Logowanie do modułu KONFIGURACJA$", None)
        w, tekst = s.komunikat()
        if "nie zostało jeszcze ustawione" not in tekst:
            raise Blad("the configuration asks no password to be set: " + tekst)
        s.klawisz("Return")
        z = s.okno("^Zmiana hasła$")
        s.fokus(z)
        s.klawisz("Tab")
        s.wpisz_haslo(z, None, None, HASLO_KONFIGURACJI)
        s.klawisz("Tab")
        s.wpisz_haslo(z, None, None, HASLO_KONFIGURACJI)
        s.zrzut("haslo_konfiguracji")
        s.klik(z, 201, 167)  # "Zmień hasło"
        _, tekst = s.komunikat()
        if "zmienione" not in tekst:
            raise Blad("the configuration password is not set: " + tekst)
        s.klawisz("Return")
        k = s.okno("^Konfiguracja programu$", limit=30)
        s.zrzut("konfiguracja")
        self.stanowisko(k, GABINET, LEKARZ, False, gabinet)
        self.stanowisko(k, RECEPCJA, "", True)
        s.zrzut("stanowiska")
        if dodatkowo:
            dodatkowo(k)
        s.klawisz("Escape")
        s.bez_okna("^Konfiguracja programu$")
        st = self.sql("SELECT NAZWA, typ_sta, coalesce(NAZWA_LEKARZA, '') FROM STANOWISKA "
                      "WHERE NAZWA IN ('%s', '%s') ORDER BY NAZWA;" % (GABINET, RECEPCJA))
        if st != ["%s|0|%s" % (GABINET, LEKARZ), "%s|1|" % RECEPCJA]:
            raise Blad("the stations are not as entered: %s" % st)
        dni = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
        praca = self.sql("SELECT p.GODZ_OD, p.GODZ_DO, p.OPIS FROM stanowiska_praca p JOIN STANOWISKA s "
                         "ON s.IDST = p.IDSP_ST WHERE s.NAZWA = '%s';" % GABINET)
        if praca != ["08:00|16:00|FREQ=WEEKLY;BYDAY=" + dni[jutro().weekday()]]:
            raise Blad("the working hours are not as entered: %s" % praca)

    # ---- 3. ----
    def rezerwacja_w_bazie(self):
        return self.sql("SELECT r.STARTTIME, r.ENDTIME, k.NAZWISKO, k.IMIE, s.NAZWA FROM Schedules r "
                        "JOIN kartoteka k ON k.IDKARTY = r.ID_PACJENTA JOIN STANOWISKA s ON s.IDST = r.ID_STANOWISKA "
                        "WHERE k.PESEL = '%s';" % PESEL)

    def kalendarz_z_haslem_wymiany(self, haslo):
        """A new database with its two stations, the schedule exchange's passphrase `haslo` stored, and the
        registration calendar opened; its window."""
        self.krok1_nowa_baza()
        self.krok2_konfiguracja()
        self.sql("INSERT INTO GRUPY (KOD, LOGIN, WARTOSC) VALUES (272, NULL, '%s');" % haslo)
        t0 = self.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
        return self.s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)

    def krok3_rejestracja(self, pacjent=None):
        """The booking of the walk's patient, made at 10:00 and dragged to 11:00; `pacjent(p)` does more on the new
        patient's form before it is saved. The calendar is closed at the end."""
        s = self.s
        t0 = self.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
        k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
        s.zrzut("kalendarz")
        s.klik(k, 50, 73)  # the doctor's station in the list of stations
        time.sleep(0.5)
        s.klik(k, 860, 71)  # scale
        time.sleep(0.4)
        s.klik(k, 857, 160)  # "Skala 50%"
        time.sleep(0.4)
        s.klik(k, 740, 71)  # the first hour shown
        time.sleep(0.4)
        s.klik(k, 724, 336)  # "pokaż od 10:00"
        time.sleep(0.5)
        s.zrzut("kalendarz_gabinetu")
        # tomorrow is the second column; 10:00 is the first row, 12 pixels a 5 minutes
        r = s.klik_czas(k, 452, 147, "^Rezerwacja$", "Rejestracja: edytor rezerwacji", ile=2)
        s.wpisz(r, "Konsultacja")
        p = s.klawisz_czas("F2", "^Dane pacjenta$", "Rejestracja: nowy pacjent", w=r)
        s.wpisz_pole(p, 297, 21, NAZWISKO)
        s.wpisz_pole(p, 297, 49, IMIE)
        s.wpisz_pole(p, 257, 77, PESEL)
        s.klawisz("Tab")
        if pacjent:
            pacjent(p)
        s.zrzut("nowy_pacjent")
        s.klawisz("F9")
        s.bez_okna("^Dane pacjenta$")
        s.wpisz_pole(r, 195, 345, "30")
        s.zrzut("rezerwacja")
        s.klawisz("F9")
        s.bez_okna("^Rezerwacja$")
        d = jutro().isoformat()
        oczekiwana = ["%s 10:00:00|%s 10:30:00|%s|%s|%s" % (d, d, NAZWISKO, IMIE, GABINET)]
        s.czekaj(lambda: self.rezerwacja_w_bazie() == oczekiwana, "the booking stored at 10:00")
        s.zrzut("rezerwacja_10")
        # dragged by its body an hour down
        s.xdo("mousemove", "--window", k, 447, 185)
        s.xdo("mousedown", 1)
        for y in (195, 215, 245, 275, 305, 325, 329):
            s.xdo("mousemove", "--window", k, 447, y)
            time.sleep(0.08)
        s.xdo("mouseup", 1)
        o = s.okno("^Ostrzeżenie$")
        s.zrzut("przesuniecie")
        s.klik(o, 158, 147)  # "TAK"
        s.bez_okna("^Ostrzeżenie$")
        oczekiwana = ["%s 11:00:00|%s 11:30:00|%s|%s|%s" % (d, d, NAZWISKO, IMIE, GABINET)]
        s.czekaj(lambda: self.rezerwacja_w_bazie() == oczekiwana,
                 "the booking moved to 11:00 (%s)" % self.rezerwacja_w_bazie())
        r = s.klik_czas(k, 447, 330, "^Rezerwacja$", "Rejestracja: otwarcie rezerwacji", ile=2)
        data = s.tekst_pola(r, 400, 373)
        s.zrzut("rezerwacja_11")
        if not data.endswith(" 11:00") or not data.startswith(str(jutro().day) + " "):
            raise Blad("the booking opened again shows " + data)
        s.klawisz("Escape")
        s.bez_okna("^Rezerwacja$")
        s.fokus(k)
        s.klawisz("Escape")
        s.bez_okna("^Terminarz$")

    # ---- 4. ----
    def gabinet(self, pomiar):
        s = self.s
        t0 = self.modul(44, "^Logowanie do mirovelu$", GABINET)
        g = s.okno(r"^Mirovel Lekarski \[ %s \]$" % GABINET, limit=60, pomiar=pomiar, od=t0)
        self.wys = s.geometria(g)[3]  # the bottom rows keep to the window's lower edge
        return g

    def szukaj(self, g):
        s = self.s
        s.wpisz_pole(g, 1129, 57, PREFIKS)
        time.sleep(1.0)
        s.zrzut("wyszukany_pacjent")

    def menu(self, pozycja):
        """Chooses the item at `pozycja` (from 1) of the pop-up menu just opened, by the keyboard."""
        time.sleep(0.5)
        self.s.klawisz(*["Down"] * pozycja)
        self.s.zrzut("menu")

    def gabinet_na_nowej_bazie(self, dane=""):
        """A new database with its two stations (the first steps of the office day), `dane` (SQL) written into
        it, and the office window."""
        self.krok1_nowa_baza()
        self.krok2_konfiguracja()
        if dane:
            self.sql(dane)
        g = self.gabinet("Gabinet: okno gabinetu")
        self.s.zrzut("gabinet")
        return g

    def z_menu(self, okno, x, pozycja, wzor, pomiar, nazwa):
        """The window that the item at `pozycja` (from 1) of the menu at `x` of the window's menu bar opens,
        timed as `pomiar`; its screenshot named `nazwa`."""
        s = self.s
        s.klik(okno, x, 8)
        self.menu(pozycja)
        w = s.klawisz_czas("Return", wzor, pomiar)
        time.sleep(0.5)
        s.zrzut(nazwa)
        return w

    def podglad_do_pdf(self, p, nazwa, pomiar):
        """The preview `p` looked at, saved as <nazwa>.pdf through its own export (the save timed as `pomiar`) and
        closed; the PDF's text, its white space made single spaces."""
        s = self.s
        time.sleep(0.8)
        s.zrzut("podglad_" + nazwa)
        plik = os.path.join(s.dom, nazwa + ".pdf")
        self.do_pdf(p, plik, pomiar)
        s.klawisz("Escape")
        s.bez_okna(r"^Mirovel Lekarski$")
        return " ".join(self.tekst_pdf(plik).split())

    def krok4_gabinet(self, g=None):
        """The visit of the booking written in the office window `g` (opened and the patient searched for when
        not given); the visit window is left open (self.wizyta)."""
        s = self.s
        if g is None:
            g = self.gabinet("Gabinet: okno gabinetu")
            s.zrzut("gabinet")
            self.szukaj(g)
        lista = s.klik_czas(g, 1186, 288, "^Lista osób z rejestracji$", "Gabinet: lista z rejestracji")
        s.klik(lista, 195, 22)
        time.sleep(0.4)
        s.klik(lista, 150, 45)  # "na jutro"
        time.sleep(1.0)
        s.klik(lista, 250, 69)
        s.zrzut("lista_z_rejestracji")
        s.klik(lista, 1188, 537)  # "Wybierz"
        s.bez_okna("^Lista osób z rejestracji$")
        s.zrzut("wybrana_rezerwacja")
        s.klik(g, 133, self.wys - 79)  # "Nowa wizyta": the station's templates
        self.menu(1)  # "Wizyta"
        w = s.klawisz_czas("Return", "^Dane wizyty", "Gabinet: nowa wizyta z szablonu")
        s.zrzut("wizyta")
        sl = s.klik_czas(w, 480, 270, "^Wybór ze słownika$", "Wizyta: słownik opisów", ile=2)
        s.klik(sl, 779, 84)  # "Dodaj"
        np = s.okno("^Nowa pozycja$")
        s.wpisz_pole(np, 266, 40, OPIS)
        s.zrzut("nowy_opis_w_slowniku")
        s.klik(np, 350, 115)  # "Zapisz"
        s.bez_okna("^Nowa pozycja$")
        s.klik(sl, 347, 119)
        s.zrzut("slownik_opisow")
        s.klik(sl, s.geometria(sl)[2] - 135, 577)  # "Wybierz", kept to the right edge of a dictionary not always as wide
        s.bez_okna("^Wybór ze słownika$")
        s.klik(w, 145, 554)  # "Procedury/Zabiegi"
        time.sleep(0.3)
        # The procedure form opens the ICD-9 dictionary by itself 400 ms after it is shown: the click is timed to
        # the form, and to the dictionary less that wait.
        s.xdo("mousemove", "--window", w, 57, 586)
        time.sleep(0.05)
        t0 = time.monotonic()
        s.xdo("click", 1)
        s.okno("^Edycja czynności", pomiar="Wizyta: formularz procedury", od=t0)
        sl = s.okno("^Wybór ze słownika$", pomiar="Wizyta: słownik procedur ICD-9 (bez 400 ms zwłoki formularza)",
                    od=t0 + 0.4)
        s.klik(sl, 300, 101)
        s.zrzut("slownik_icd9")
        # The dictionary opened by the form is not always as wide (a busy machine has shown it 90 pixels
        # narrower), and its buttons keep to its right edge: a click from the left edge then hit "Zamknij".
        s.klik(sl, s.geometria(sl)[2] - 127, 566)  # "Wybierz"
        s.bez_okna("^Wybór ze słownika$")
        pr = s.okno("^Edycja czynności")
        s.wpisz_pole(pr, 150, 87, "150")
        s.klawisz("Tab")
        s.zrzut("procedura")
        s.klik(pr, 603, 30)  # "Zapisz"
        s.bez_okna("^Edycja czynności")
        s.klik(w, 268, 554)  # "Rozpoznania"
        time.sleep(0.3)
        sl = s.klik_czas(w, 75, 586, "^Wybór ze słownika$", "Wizyta: słownik rozpoznań")
        s.wpisz_pole(sl, 278, 76, KOD_ICD10)
        time.sleep(1.0)  # the search waits for the typing to stop
        s.klik(sl, 300, 119)
        s.zrzut("slownik_icd10")
        s.klik(sl, s.geometria(sl)[2] - 135, 577)  # "Wybierz", kept to the right edge of a dictionary not always as wide
        s.bez_okna("^Wybór ze słownika$")
        s.zrzut("wizyta_wypelniona")
        self.wizyta = w
        if self.args.baza:
            return
        wiz = self.sql("SELECT w.OPIS, w.rozpoznanie, s.NAZWA FROM wizyty w JOIN kartoteka k ON k.IDKARTY = "
                       "w.IDKARTYWIZYTY JOIN STANOWISKA s ON s.IDST = w.idstanowisko WHERE k.PESEL = '%s';" % PESEL)
        if wiz != ["%s|%s|%s" % (OPIS, KOD_ICD10, GABINET)]:
            raise Blad("the visit is not stored as written: %s" % wiz)
        proc = self.sql("SELECT p.typ_proc, p.kod_procedury, p.cena_proc, coalesce(p.cena_proc_gr, 0) FROM procedury p "
                        "JOIN kartoteka k ON k.IDKARTY = p.IDPAC_PROC ORDER BY p.id_procedury;")
        if proc != ["0|89|150|0", "1001|%s||0" % KOD_ICD10]:
            raise Blad("the procedure and the diagnosis are not stored as chosen: %s" % proc)

    # ---- 5. ----
    def do_pdf(self, podglad, plik, pomiar_zapisu):
        s = self.s
        e = s.klik_czas(podglad, 504, 18, "^Eksport do pliku DOC lub PDF$", pomiar_zapisu)
        s.wpisz(e, plik)
        s.zrzut("zapis_pdf")
        s.klawisz("Return")
        s.bez_okna("^Eksport do pliku DOC lub PDF$")
        s.czekaj(lambda: os.path.exists(s.otwarte) and ("file://" + plik) in open(s.otwarte).read(),
                 "the PDF written and opened")

    def tekst_pdf(self, plik):
        r = subprocess.run(["pdftotext", "-layout", plik, "-"], capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise Blad("pdftotext %s: %s" % (plik, r.stderr))
        return r.stdout

    def krok5_opis_pdf(self):
        s = self.s
        w = self.wizyta
        p = s.klik_czas(w, 136, 710, r"^Mirovel Lekarski$", "Wizyta: podgląd opisu (druk)")
        s.zrzut("podglad_opisu")
        s.klik(p, 376, 18)  # "Zapisz jako PDF do dok. zew."
        self.do_pdf(p, self.pdf_opisu, "Podgląd: okno zapisu PDF")
        s.klawisz("Escape")
        s.bez_okna(r"^Mirovel Lekarski$")
        s.klik(w, 1153, 710)  # "Zamknij"
        s.bez_okna("^Dane wizyty")
        tekst = self.tekst_pdf(self.pdf_opisu)
        for t in (NAZWISKO + " " + IMIE, OPIS, KOD_ICD10, PESEL):
            if t not in tekst:
                raise Blad("the visit description PDF has no '%s':\n%s" % (t, tekst))
        kopie = [os.path.join(d, f) for d, _, pliki in os.walk(os.path.join(self.folder, "dokumentacja"))
                 for f in pliki if f.endswith(".pdf")]
        if len(kopie) != 1 or OPIS not in self.tekst_pdf(kopie[0]):
            raise Blad("the PDF copy is not in the patient's documentation: %s" % kopie)
        g = s.okno(r"^Mirovel Lekarski \[ %s \]$" % GABINET)
        s.klik(g, 892, self.wys - 251)  # "Dokumenty"
        time.sleep(0.5)
        s.zrzut("dokumenty_pacjenta")

    # ---- 6. ----
    def krok6_karta_pdf(self):
        s = self.s
        g = s.okno(r"^Mirovel Lekarski \[ %s \]$" % GABINET)
        # The card of a period asks its period in the visit-reports dialog, then goes to the preview.
        s.klik(g, 133, self.wys - 23)  # "Inne wydruki"
        self.menu(5)  # "Karta pacjenta"
        o = s.klawisz_czas("Return", "^Wydruk karty pacjenta$", "Gabinet: okres karty pacjenta")
        # The last month: from the same day a month ago to today, both boxes ticked. The focus starts on
        # "Data początkowa"; a date is typed as its digits, each full part moving on to the next.
        od, do = miesiac_temu(), datetime.date.today()
        s.fokus(o)
        s.klawisz("Tab")
        s.wpisz(o, od.strftime("%d%m%Y"), oczekiwane=od.strftime("%d-%m-%Y"), wyczysc=False)
        s.klawisz("Tab", "Tab")
        s.wpisz(o, do.strftime("%d%m%Y"), oczekiwane=do.strftime("%d-%m-%Y"), wyczysc=False)
        s.zrzut("karta_okresu")
        p = s.klawisz_czas("Return", r"^Mirovel Lekarski$", "Karta pacjenta: podgląd (druk)")
        s.bez_okna("^Wydruk karty pacjenta$")
        s.zrzut("podglad_karty_okresu")
        self.do_pdf(p, self.pdf_karty_okresu, "Podgląd karty okresu: okno zapisu PDF")
        s.klawisz("Escape")
        s.bez_okna(r"^Mirovel Lekarski$")
        r = subprocess.run(["pdfinfo", self.pdf_karty_okresu], capture_output=True, text=True, timeout=60)
        if not re.search(r"Page size:\s+595\.\d* x 841\.\d* pts \(A4\)", r.stdout):
            raise Blad("the card of a period is not A4:\n" + r.stdout)
        tekst = self.tekst_pdf(self.pdf_karty_okresu)
        for t in (NAZWISKO + " " + IMIE, OPIS, od.strftime("%d-%m-%Y"), do.strftime("%d-%m-%Y")):
            if t not in tekst:
                raise Blad("the card of a period has no '%s':\n%s" % (t, tekst))
        s.log("  the card of a period; then the patient's card from the patient form")
        o = s.klik_czas(g, 1186, 260, "^Dane pacjenta$", "Gabinet: dane pacjenta")
        wys = s.geometria(o)[3]
        p = s.klik_czas(o, 243, wys - 23, r"^Mirovel Lekarski$", "Pacjent: podgląd karty (druk)")
        s.zrzut("podglad_karty")
        self.do_pdf(p, self.pdf_karty, "Podgląd karty: okno zapisu PDF")
        s.klawisz("Escape")
        s.bez_okna(r"^Mirovel Lekarski$")
        # The preview gone, the keyboard comes back to the patient form a moment later: an Escape before that
        # goes to the window behind it.
        s.fokus(o)
        s.klawisz("Escape")
        _, tekst = s.komunikat("^Uwaga$")
        if "Czy zamknąć formularz?" not in tekst:
            raise Blad("closing the patient form asks: " + tekst)
        s.klawisz("alt+t")
        s.bez_okna("^Dane pacjenta$")
        r = subprocess.run(["pdfinfo", self.pdf_karty], capture_output=True, text=True, timeout=60)
        if not re.search(r"Page size:\s+595\.\d* x 841\.\d* pts \(A4\)", r.stdout):
            raise Blad("the card is not A4:\n" + r.stdout)
        tekst = self.tekst_pdf(self.pdf_karty)
        if NAZWISKO + " " + IMIE not in tekst:
            raise Blad("the card PDF does not name the patient:\n" + tekst)

    # ---- 7. ----
    def zamknij_program(self):
        s = self.s
        g = s.okna(r"^Mirovel Lekarski \[ ")
        if g:
            s.klik(g[-1], 20, 8)  # "Plik": its last item is "Zamknij"
            time.sleep(0.5)
            s.klawisz("Up")
            s.zrzut("plik_zamknij")
            s.klawisz("Return")
        s.bez_okna(r"^Mirovel Lekarski \[ ")
        start = s.okno(TYTUL_STARTU)
        s.klik(start, 515, 468)  # "Zakończ"
        s.odpowiedz("^Uwaga$", "Czy zamknąć program?", "alt+t")
        s.czekaj(lambda: not s.czy_dziala(), "the program ended", limit=30)
        if s.proces.returncode != 0:
            raise Blad("the program ended with %d" % s.proces.returncode)

    def krok7_ponowny_start(self):
        s = self.s
        self.zamknij_program()
        s.start()
        s.zrzut("drugi_start")
        g = self.gabinet("Gabinet: okno gabinetu (drugi start)")
        self.szukaj(g)
        s.klik(g, 892, self.wys - 251)  # "Dokumenty"
        time.sleep(0.5)
        s.zrzut("po_ponownym_starcie")
        self.zamknij_program()
        if self.args.baza:
            return
        if self.sql("PRAGMA integrity_check;") != ["ok"]:
            raise Blad("the database does not pass the integrity check: %s" % self.sql("PRAGMA integrity_check;"))
        d = jutro().isoformat()
        if self.rezerwacja_w_bazie() != ["%s 11:00:00|%s 11:30:00|%s|%s|%s" % (d, d, NAZWISKO, IMIE, GABINET)]:
            raise Blad("the booking is lost: %s" % self.rezerwacja_w_bazie())
        wiz = self.sql("SELECT count(*) FROM wizyty w JOIN kartoteka k ON k.IDKARTY = w.IDKARTYWIZYTY "
                       "WHERE k.PESEL = '%s' AND w.OPIS = '%s';" % (PESEL, OPIS))
        if wiz != ["1"]:
            raise Blad("the visit is lost: %s" % wiz)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--program", required=True)
    p.add_argument("--wyniki", required=True, help="folder for screenshots, logs and times")
    p.add_argument("--baza", help="start from this database (copied) instead of making one")
    p.add_argument("--haslo", default="", help="the password of --baza")
    p.add_argument("--do-kroku", type=int, default=99, help="stop after this step (for looking around)")
    p.add_argument("--zostaw", action="store_true", help="leave the program running at the end")
    args = p.parse_args()
    shutil.rmtree(args.wyniki, ignore_errors=True)
    os.makedirs(args.wyniki)
    dom = tempfile.mkdtemp(prefix="dzien_")
    s = Spacer(os.path.abspath(args.program), args.wyniki, dom)
    if args.baza:
        s.mnoznik = 6.0
    d = Dzien(s, args)
    kroki = [d.krok1_baza_z_pliku if args.baza else d.krok1_nowa_baza, d.krok2_konfiguracja, d.krok3_rejestracja, d.krok4_gabinet, d.krok5_opis_pdf,
             d.krok6_karta_pdf, d.krok7_ponowny_start]
    ok = False
    try:
        for n, krok in enumerate(kroki, 1):
            if n > args.do_kroku:
                break
            s.log("step %d: %s" % (n, krok.__name__))
            krok()
            s.zrzut("krok%d_koniec" % n)
        ok = True
    except Blad as e:
        s.log("FAILED: %s" % e)
        s.zrzut("blad")
    finally:
        with open(os.path.join(args.wyniki, "czasy.json"), "w") as f:
            json.dump(s.czasy, f, indent=1, ensure_ascii=False)
        if args.zostaw and s.czy_dziala():
            print("left running: pid %d, HOME=%s" % (s.proces.pid, dom))
        else:
            s.zakoncz_awaryjnie()
            shutil.rmtree(dom, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The treatment summary by ICD-10 code over the whole benchmark database, through the real program's menus, as an
office runs it: the office window's "Wydruki" > "Zestawienie wizyt ...", the kind "Zestawienie czasu leczenia
pacjentów wg kodów ICD10", the period and station limits taken off, "Generuj zestawienie".

Twice: first "Przerwij" is pressed in the wait window a few seconds in (the time until the window is gone is
measured: the aim is a second), then the summary is left to run until its preview shows its pages (the time from
the click, and the program's peak memory, are measured). Screenshots of the wait window (the progress growing)
and of the preview go to --wyniki, with the times in czas_leczenia.json.

    xvfb-run -a -s "-screen 0 1366x768x24" python3 tests/bench/podglad_czasu_leczenia.py \\
        --program build/src/app/mirovel --wyniki /tmp/czas_leczenia --baza build/tests/bench/dane_testowe.db
"""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
import dzien_gabinetu as dg  # noqa: E402

KLUCZ_DANYCH_TESTOWYCH = "Haslo-Testowe_1"  # the generated database's key (bench/DaneTestowe.h)
PRACA = "^Proszę czekać$"
PODGLAD = r"^Mirovel Lekarski$"
RAPORT = "^Zestawienie wizyt$"


def argumenty(p):
    p.add_argument("--baza", required=True, help="the benchmark database (copied, not changed)")


def pamiec_szczytowa(pid):
    """The process's peak resident memory (MB)."""
    with open("/proc/%d/status" % pid) as f:
        for linia in f:
            if linia.startswith("VmHWM:"):
                return int(linia.split()[1]) // 1024
    return -1


def generuj(s, r):
    szer, wys = s.geometria(r)[2], s.geometria(r)[3]
    s.klik(r, szer - 160, wys - 22)  # "Generuj zestawienie"
    return time.monotonic()


def przebieg(s, sprzatanie):
    a = s.args
    dg.openbox(s, sprzatanie)
    s.mnoznik = 6.0
    d = dg.Dzien(s, argparse.Namespace(haslo=KLUCZ_DANYCH_TESTOWYCH, baza=a.baza))
    d.krok1_baza_z_pliku()
    d.krok2_konfiguracja()
    g = d.gabinet("Gabinet: okno gabinetu")
    r = d.z_menu(g, 232, 1, RAPORT, "Gabinet: okno zestawienia wizyt", "okno_zestawienia")  # "Wydruki"
    wys = s.geometria(r)[3]
    s.klik(r, 17, wys - 49)  # "Zestawienie czasu leczenia pacjentów wg kodów ICD10"
    for y in (543, 514, 485):  # "Data początkowa", "Data końcowa", "Tylko wybrane stanowisko"
        s.klik(r, 28, wys - y)
        time.sleep(0.2)
    time.sleep(0.3)
    s.zrzut("czas_leczenia_cala_baza")
    wyniki = {}

    # "Przerwij" a few seconds in.
    t0 = generuj(s, r)
    w = s.okno(PRACA, limit=10)
    wyniki["okno pracy po (ms)"] = round((time.monotonic() - t0) * 1000)
    time.sleep(1.5)
    s.zrzut("praca_1")
    time.sleep(1.5)
    s.zrzut("praca_2")
    _, _, ww, wh = s.geometria(w)
    t1 = time.monotonic()
    s.klik(w, ww - 50, wh - 22)  # "Przerwij"
    s.bez_okna(PRACA, limit=10)
    wyniki["Przerwij (ms)"] = round((time.monotonic() - t1) * 1000)
    time.sleep(1.0)
    if s.okna(PODGLAD):
        raise dg.Blad("a preview came up after Przerwij")
    s.zrzut("po_przerwaniu")

    # To the end: the preview with its pages.
    t0 = generuj(s, r)
    s.okno(PRACA, limit=10)
    kadry = 0
    while not s.okna(PODGLAD):
        if time.monotonic() - t0 > 600:
            raise dg.Blad("no preview within 600 s")
        if s.okna(PRACA) and kadry < 6:
            time.sleep(1.0)
            if s.okna(PRACA):
                s.zrzut("praca_do_konca_%d" % kadry)
                kadry += 1
        time.sleep(0.1)
    p = s.okno(PODGLAD)
    wyniki["podgląd wszystkich stron (ms)"] = round((time.monotonic() - t0) * 1000)
    wyniki["szczyt pamięci (MB)"] = pamiec_szczytowa(s.proces.pid)
    time.sleep(1.0)
    s.zrzut("podglad")
    s.zamknij(PODGLAD)
    print(json.dumps(wyniki, ensure_ascii=False, indent=1))
    with open(os.path.join(a.wyniki, "czas_leczenia.json"), "w") as f:
        json.dump(wyniki, f, ensure_ascii=False)


if __name__ == "__main__":
    sys.exit(dg.przejscie(__doc__, "czas_leczenia_", przebieg, argumenty))

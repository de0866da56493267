#!/usr/bin/env python3
"""The treatment summary by ICD-10 code over the whole benchmark database, through the real program's menus, as an
office runs it: the office window's "Wydruki" > "Zestawienie wizyt ...", the kind "Zestawienie czasu leczenia
pacjentów wg kodów ICD10", the period and station limits taken off, "Generuj zestawienie".

Twice: the preview comes with the first pages while the rest is still being built (the time from the click is
measured: the aim is 2 s); first its "Przerwij" is pressed a few seconds in (the time until the window is gone is
measured: the aim is a second), then the summary is left to run until the preview has all its pages (the time
from the click, and the program's peak memory, are measured). Screenshots of the preview growing and whole go to
--wyniki, with the times in czas_leczenia.json.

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
# The preview of a report still being built says so in its title.
PODGLAD_ROSNACY = r"^Mirovel Lekarski .* trwa przygotowanie wydruku$"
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

    # The preview comes with the first pages while the rest is still being built; its "Przerwij" a few seconds in.
    t0 = generuj(s, r)
    p = s.okno(PODGLAD_ROSNACY, limit=10)
    wyniki["pierwsza strona (ms)"] = round((time.monotonic() - t0) * 1000)
    if s.okna(PRACA):
        raise dg.Blad("the wait window stands beside the preview")
    time.sleep(1.0)
    s.zrzut("w_trakcie_1")
    time.sleep(1.5)
    s.zrzut("w_trakcie_2")
    _, _, pw, _ = s.geometria(p)
    t1 = time.monotonic()
    s.klik(p, pw - 40, 18)  # "Przerwij", at the right end of the toolbar
    s.bez_okna(PODGLAD_ROSNACY, limit=10)
    wyniki["Przerwij (ms)"] = round((time.monotonic() - t1) * 1000)
    time.sleep(1.0)
    if s.okna(PODGLAD) or s.okna(PODGLAD_ROSNACY) or s.okna(PRACA):
        raise dg.Blad("a window came up after Przerwij")
    s.zrzut("po_przerwaniu")

    # To the end: the first pages, then all of them, when "Eksportuj ..." (which waits for the whole report)
    # opens its dialog.
    t0 = generuj(s, r)
    p = s.okno(PODGLAD_ROSNACY, limit=10)
    wyniki["pierwsza strona, drugi raz (ms)"] = round((time.monotonic() - t0) * 1000)
    kadry = 0
    eksport = "^Eksport do pliku DOC lub PDF$"
    while not s.okna(eksport):
        if time.monotonic() - t0 > 600:
            raise dg.Blad("the preview had not all its pages within 600 s")
        if kadry < 4 and time.monotonic() - t0 > 1.0 + kadry * 2:
            s.zrzut("podglad_rosnie_%d" % kadry)
            kadry += 1
        s.klik(p, 504, 18)  # "Eksportuj ..."
        time.sleep(0.25)
    wyniki["wszystkie strony (ms)"] = round((time.monotonic() - t0) * 1000)
    if not s.okna(PODGLAD):
        raise dg.Blad("the whole report's preview does not say it is whole")
    wyniki["szczyt pamięci (MB)"] = pamiec_szczytowa(s.proces.pid)
    s.zrzut("eksport")
    s.zamknij(eksport)
    s.bez_okna(eksport)
    time.sleep(0.5)
    s.zrzut("podglad")
    s.zamknij(PODGLAD)
    print(json.dumps(wyniki, ensure_ascii=False, indent=1))
    with open(os.path.join(a.wyniki, "czas_leczenia.json"), "w") as f:
        json.dump(wyniki, f, ensure_ascii=False)


if __name__ == "__main__":
    sys.exit(dg.przejscie(__doc__, "czas_leczenia_", przebieg, argumenty))

#!/usr/bin/env python3
"""Station OK -> office window shown, through the real program on a copy of the benchmark database (made by any
benchmark program in the build folder: tests/bench/dane_testowe.db): the stations made in the configuration,
then the office module opened and closed again N times, each time on a connection of its own as the start
window makes it. Prints each time, the median and the range; the times go to otwarcia.json in --wyniki too.

    xvfb-run -a -s "-screen 0 1366x768x24" python3 tests/bench/otwarcie_gabinetu.py \\
        --program build/src/app/mirovel --wyniki /tmp/otwarcia --baza build/tests/bench/dane_testowe.db
"""
import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
import dzien_gabinetu as dg  # noqa: E402

KLUCZ_DANYCH_TESTOWYCH = "Haslo-Testowe_1"  # the generated database's key (bench/DaneTestowe.h)


def argumenty(p):
    p.add_argument("--baza", required=True, help="the benchmark database (copied, not changed)")
    p.add_argument("-n", type=int, default=8, help="how many openings")


def przebieg(s, sprzatanie):
    a = s.args
    s.mnoznik = 6.0
    d = dg.Dzien(s, argparse.Namespace(haslo=KLUCZ_DANYCH_TESTOWYCH, baza=a.baza))
    d.krok1_baza_z_pliku()
    d.krok2_konfiguracja()
    czasy = []
    for i in range(a.n):
        g = d.gabinet("Gabinet: okno gabinetu")
        czasy.append(s.czasy[-1][1])
        time.sleep(1.0)  # the count and the rest of the opening settle before the window closes
        s.klik(g, 20, 8)  # "Plik": its last item is "Zamknij"
        time.sleep(0.5)
        s.klawisz("Up", "Return")
        s.bez_okna(r"^Mirovel Lekarski \[ ")
        s.okno(dg.TYTUL_STARTU)
    s.zrzut("koniec")
    print("station OK -> office window (ms):", czasy)
    print("median %.0f, range %d-%d" % (statistics.median(czasy), min(czasy), max(czasy)))
    with open(os.path.join(a.wyniki, "otwarcia.json"), "w") as f:
        json.dump(czasy, f)


if __name__ == "__main__":
    sys.exit(dg.przejscie(__doc__, "otwarcie_", przebieg, argumenty))

#!/usr/bin/env python3
"""The ICD-10 dictionary as the e-health centre publishes it (XML, entries nested in their chapters), loaded and used
through the real program under a real window manager (openbox), from a fresh home folder.

The walk makes a database and the two stations (as the office day does; the office starts with the older text
list); on the configuration window's page "Administracja", "Wczytaj bazę ICD-10..." takes the centre's XML through
its file chooser and says the file was loaded, and the data folder's list then holds the XML's entries. A patient is
booked in the calendar; in the office window a new visit is opened, its "Rozpoznania" page's dictionary is searched
for a Polish word found only in the XML ("Żółtaczka"), and the one entry found is chosen: the visit's diagnosis is
that entry's code. Every step leaves a screenshot in the output folder.

Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import os
import re
import subprocess
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TU)
from dzien_gabinetu import TYTUL_KOMUNIKATU, Blad, Dzien, kroki, openbox, przejscie  # noqa: E402

XML = os.path.join(TU, "fixtures", "icd10_centrum.xml")
SZUKANE, KOD, NAZWA = "Żółtaczka", "R17", "Żółtaczka, nieokreślona"
WYBOR_PLIKU = "^Wskaż plik: Baza kodów ICD-10$"
SLOWNIK = "^Wybór ze słownika$"
WIZYTA = r"^Dane wizyty"

# Places in the windows (their client areas) under openbox at 1366x768.
KARTA_ADMINISTRACJA = (626, 24)  # the configuration window's page "Administracja"
WCZYTAJ_ICD10 = (170, 154)  # its "Wczytaj bazę ICD-10..."
# The text of the first and the second row of the dictionary's list (x, y, width, height).
WIERSZ_1, WIERSZ_2 = (230, 115, 370, 9), (230, 129, 370, 9)


def jednolity(s, okno, obszar):
    """Whether the area `obszar` of the window `okno` is of one colour (an empty row of a list)."""
    x, y, w, h = obszar
    # Where the window's own area starts on the screen (xdotool's geometry under a window manager may give its
    # frame's place instead).
    info = subprocess.run(["xwininfo", "-id", str(okno)], env=s.env, capture_output=True, text=True).stdout
    gx = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    gy = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    r = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, gx + x, gy + y), "-depth", "8",
                        "rgb:-"],
                       env=s.env, capture_output=True)
    piksele = {r.stdout[i:i + 3] for i in range(0, len(r.stdout), 3)}
    return r.returncode == 0 and len(r.stdout) == w * h * 3 and len(piksele) == 1


class SlownikICD10:
    def __init__(self, s):
        self.s = s
        self.d = Dzien(s)

    def wczytaj_xml(self, k):
        """On the configuration window `k`: the centre's XML chosen with "Wczytaj bazę ICD-10..."."""
        s = self.s
        s.klik(k, *KARTA_ADMINISTRACJA)
        time.sleep(0.5)
        s.zrzut("administracja")
        s.klik(k, *WCZYTAJ_ICD10)
        w = s.okno(WYBOR_PLIKU)
        s.czekaj(lambda: s.widoczne(w), "the file chooser shown")
        s.fokus(w)
        s.zrzut("wybor_pliku_icd10")
        s.wklej(XML)
        s.klawisz("Return")
        s.bez_okna(WYBOR_PLIKU)
        _, tekst = s.komunikat()
        s.zrzut("plik_icd10_wczytany")
        if "Plik [Baza kodów ICD-10] został wczytany." not in tekst:
            raise Blad("loading the XML says: " + tekst)
        s.klawisz("Return")
        s.bez_okna(TYTUL_KOMUNIKATU)
        with open(os.path.join(self.d.folder, "icd10_2022_02.txt"), encoding="utf-8") as f:
            lista = f.read().splitlines()
        if "%s %s" % (KOD, NAZWA) not in lista or "J02.9 Ostre zapalenie gardła, nieokreślone" not in lista:
            raise Blad("the data folder's ICD-10 list is not the XML's: %s" % lista)

    def konfiguracja(self):
        self.d.krok2_konfiguracja(self.wczytaj_xml)

    def wizyta(self):
        s = self.s
        d = self.d
        g = d.gabinet("Gabinet: okno gabinetu")
        d.szukaj(g)
        s.klik(g, 133, d.wys - 79)  # "Nowa wizyta": the station's templates
        d.menu(1)  # "Wizyta"
        self.w = s.klawisz_czas("Return", WIZYTA, "Gabinet: nowa wizyta")
        time.sleep(0.5)
        s.zrzut("wizyta")

    def rozpoznanie(self):
        s = self.s
        w = self.w
        wys = s.geometria(w)[3]
        s.klik(w, 268, wys - 165)  # "Rozpoznania"
        time.sleep(0.3)
        s.zrzut("rozpoznania")
        sl = s.klik_czas(w, 75, wys - 133, SLOWNIK, "Wizyta: słownik rozpoznań")
        szer, wys_sl = s.geometria(sl)[2:]
        s.czekaj(lambda: not jednolity(s, sl, WIERSZ_2), "the dictionary's list showing its entries")
        s.zrzut("slownik_icd10")
        s.wpisz_pole(sl, 278, 76, SZUKANE)
        # The list is searched a moment after the typing stops: found, it holds one entry.
        s.czekaj(lambda: jednolity(s, sl, WIERSZ_2) and not jednolity(s, sl, WIERSZ_1),
                 "the dictionary's list down to one entry")
        s.zrzut("slownik_icd10_szukanie")
        s.klik(sl, 300, 119)
        s.zrzut("slownik_icd10_znalezione")
        s.klik(sl, szer - 140, wys_sl - 20)  # "Wybierz"
        s.bez_okna(SLOWNIK)
        s.czekaj(lambda: self.d.sql("SELECT kod_procedury FROM procedury WHERE typ_proc = 1001;") == [KOD],
                 "the entry found (%s) the visit's one diagnosis" % KOD)
        s.zrzut("wizyta_z_rozpoznaniem")


def main():
    def przebieg(s, sprzatanie):
        openbox(s, sprzatanie)
        i = SlownikICD10(s)
        d = i.d
        kroki(s, d.krok1_nowa_baza, i.konfiguracja, d.krok3_rejestracja, i.wizyta, i.rozpoznanie,
              ("zamknij_wizyte", lambda: s.zamknij(WIZYTA)), d.zamknij_program)
    return przejscie(__doc__, "slownik_icd10_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

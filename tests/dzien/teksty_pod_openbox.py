#!/usr/bin/env python3
"""The texts a new office meets, through the real program under a real window manager (openbox, 1366x768).

The walk makes a database and the two stations, books a patient and writes the visit (as the office day does),
then looks at the windows whose texts were cut: the start window (its "Zdarzenia Medyczne" button with a count of
events waiting, its lowest line), the visit window's diagnosis buttons ("Więcej"), the office window's visit list
(the date column), the patient-card dialog (its font is the program's) and the patient-card printout (its table
reaches the right margin). What a screenshot shows is checked where the walk can measure it; every step leaves a
screenshot in the output folder to be looked at.

Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dzien_gabinetu import GABINET, TYTUL_STARTU, Blad, Dzien, openbox, przejscie  # noqa: E402


# The visit's description made long, so that the card's table shows where it wraps.
OPIS_DLUGI = " ".join("opis%02d" % i for i in range(60))


def dane_gabinetu(d):
    """The office day's first steps without a window manager (their clicks are placed for a bare X server): the
    database, the stations, a booked patient and the visit with a diagnosis. Then, as an older office's data
    has them, the visit gets its hour and a long description, and the doctor's station reports medical events,
    so that the start window counts the visit as waiting."""
    s = d.s
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    d.krok3_rejestracja()
    d.krok4_gabinet()
    s.klik(d.wizyta, 1153, 710)  # "Zamknij"
    s.bez_okna("^Dane wizyty")
    d.zamknij_program()
    d.sql("UPDATE wizyty SET DATAWIZYTY = substr(DATAWIZYTY, 1, 10) || ' 10:30:15', OPIS = '%s';" % OPIS_DLUGI)
    d.sql("UPDATE STANOWISKA SET ZMRaportuj = 1 WHERE NAZWA = '%s';" % GABINET)


def okno_startowe(d, nazwa):
    s = d.s
    start = s.okno(TYTUL_STARTU)
    s.xdo("windowactivate", start, sprawdz=False)
    time.sleep(0.5)
    s.zrzut(nazwa)
    return start


def gabinet(d):
    """The office window's visit list, the visit's diagnosis page, the patient-card dialog and printout."""
    s = d.s
    g = d.gabinet("Gabinet pod openbox")
    d.szukaj(g)
    s.zrzut("gabinet_lista_wizyt")
    w = s.klik_czas(g, 60, d.wys - 200, "^Dane wizyty", "Gabinet: otwarcie wizyty", ile=2)
    time.sleep(1.0)
    s.klik(w, 294, 563)  # "Rozpoznania (1)"
    time.sleep(0.3)
    s.klik(w, 300, 639)  # the diagnosis: "Więcej" is enabled
    time.sleep(0.5)
    s.zrzut("wizyta_rozpoznania")
    s.klik(w, 1153, 712)  # "Zamknij"
    # Nothing was edited (the spell checker marking the long description is no edit): the window closes unasked.
    s.bez_okna("^Dane wizyty")

    s.klik(g, 133, d.wys - 23)  # "Inne wydruki"
    d.menu(5)  # "Karta pacjenta"
    k = s.klawisz_czas("Return", "^Wydruk karty pacjenta$", "Gabinet: okres karty pacjenta")
    time.sleep(0.5)
    s.zrzut("karta_pacjenta_okno")
    p = s.klawisz_czas("Return", r"^Mirovel Lekarski$", "Karta pacjenta: podgląd (druk)")
    s.bez_okna("^Wydruk karty pacjenta$")
    time.sleep(0.5)
    s.zrzut("karta_pacjenta_podglad")
    d.do_pdf(p, d.pdf_karty, "Podgląd karty: okno zapisu PDF")
    shutil.copy(d.pdf_karty, s.wyniki)
    s.klawisz("Escape")
    s.bez_okna(r"^Mirovel Lekarski$")
    sprawdz_tabele_karty(d)

    s.klik(g, 20, 8)  # "Plik": its last item is "Zamknij"
    time.sleep(0.5)
    s.klawisz("Up", "Return")
    s.odpowiedz(r"^(Mirovel Lekarski|Uwaga)$", "Liczba zdarzeń medycznych do wysłania [1]", "alt+t")
    s.bez_okna(r"^Mirovel Lekarski \[ ")


def sprawdz_tabele_karty(d):
    """The long description wraps at the right margin (10 mm by default), as the word boxes of the PDF show."""
    r = subprocess.run(["pdftotext", "-bbox", d.pdf_karty, "-"], capture_output=True, text=True, timeout=60)
    prawe = [float(m.group(1)) for m in re.finditer(r'xMax="([0-9.]+)" yMax="[0-9.]+">opis\d\d</word>', r.stdout)]
    if len(prawe) != 60:
        raise Blad("the card holds %d words of the description, not 60" % len(prawe))
    margines = (210 - 10) * 72 / 25.4
    d.s.log("  the card's description reaches %.1f pt; the right margin is at %.1f pt" % (max(prawe), margines))
    if not margines - 30 < max(prawe) <= margines + 1:
        raise Blad("the card's table ends at %.1f pt, the right margin is at %.1f pt" % (max(prawe), margines))


def start_z_liczba(d):
    s = d.s
    start = okno_startowe(d, "start_z_liczba_zdarzen")
    s.log("  start window at %s" % (s.geometria(start),))


def przebieg(s, sprzatanie):
    d = Dzien(s)
    dane_gabinetu(d)
    openbox(s, sprzatanie)
    for krok in (s.start, lambda: okno_startowe(d, "start"), lambda: gabinet(d), lambda: start_z_liczba(d),
                 d.zamknij_program):
        s.log("step: %s" % getattr(krok, "__name__", ""))
        krok()


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "teksty_", przebieg))

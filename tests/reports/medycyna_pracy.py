#!/usr/bin/env python3
"""The occupational-medicine certificates in the real program, reached through its own windows and driven by X
input events from a fresh home folder.

The walk: a new database with its two stations, a booking, the office window and a new visit for the booked
patient (the office-day walk's steps); the visit window's "Inne wydruki" > "Medycyna pracy" opens the
occupational-medicine dialog for "Zaświadczenie lekarskie (cel sanitarno-epidem.)" and then for "Orzeczenie
lekarskie do celów epidemiologicznych"; each time "Drukuj dokument" is pressed twice, each press showing the
document's preview, which "Zamknij" closes, and the dialog is closed after the second. Every step leaves a
screenshot in the output folder. Runs under an X server of its own (the test command wraps it in xvfb-run).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, Dzien, przejscie  # noqa: E402


MEDYCYNA = "^Medycyna pracy$"
PODGLAD = r"^Mirovel Lekarski$"
PRACA = "Piekarnia „Złoty Kłos”, Łódź"
STANOWISKO = "piekarz-cukiernik"
DATA = "14-12-2027"
# Screen points of the menus under this X server's 1366 × 768 screen: the visit window's "Inne wydruki" menu
# opens upwards from its button, its "Medycyna pracy" submenu to the right.
MEDYCYNA_PRACY = (420, 660)
POZYCJE = {
    "sanitarne": ((935, 688), "Zaświadczenie lekarskie", "z badania przeprowadzonego do celów sanitarno-epidemiologicznych"),
    "epidemiologiczne": ((984, 732), "Orzeczenie lekarskie", "do celów epidemiologicznych"),
}


def dokument(d, nazwa):
    """One occupational document from the visit window's menu: the dialog filled, "Drukuj dokument" twice,
    each preview looked at and closed, the first one's PDF read back, then the dialog closed."""
    s = d.s
    w = d.wizyta
    punkt, tytul, podtytul = POZYCJE[nazwa]
    s.klik(w, 312, 710)  # "Inne wydruki"
    time.sleep(0.6)
    s.xdo("mousemove", *MEDYCYNA_PRACY)
    s.xdo("click", 1)
    time.sleep(0.6)
    s.zrzut("menu_medycyna_pracy_" + nazwa)
    s.xdo("mousemove", *punkt)
    s.xdo("click", 1)
    m = s.okno(MEDYCYNA, limit=30)
    time.sleep(0.6)
    mx, my, mw, mh = s.geometria(m)
    s.wpisz_pole(m, 650 - mx, 206 - my, PRACA)  # "w"
    s.wpisz_pole(m, 650 - mx, 262 - my, STANOWISKO)  # "Na stanowisku"
    s.wpisz_pole(m, 258 - mx, 358 - my, DATA)  # "Data następnego badania"
    s.zrzut("dialog_" + nazwa)
    for raz in (1, 2):
        p = s.klik_czas(m, mw - 143, mh - 23, PODGLAD, "Medycyna pracy: podgląd (%s)" % nazwa)  # "Drukuj dokument"
        time.sleep(0.8)
        s.zrzut("podglad_%s_%d" % (nazwa, raz))
        if raz == 1:
            plik = os.path.join(s.dom, nazwa + ".pdf")
            d.do_pdf(p, plik, "Podgląd: okno zapisu PDF (%s)" % nazwa)
            tekst = " ".join(d.tekst_pdf(plik).split())
            for t in (tytul, podtytul, "Pan(i) Bożena Wiśniewska", "Nr PESEL 85072312343", "w " + PRACA,
                      "na stanowisku " + STANOWISKO, "Data następnego badania " + DATA, "POUCZENIE:",
                      "Zaświadczenie zostało wydane w wyniku ponownego badania."):
                if t not in tekst:
                    raise Blad("the %s PDF has no '%s':\n%s" % (nazwa, t, tekst))
        s.klawisz("Escape")  # the preview's "Zamknij"
        s.bez_okna(PODGLAD)
        # The dialog opens again for the next document, in a window of its own.
        m = s.okno(MEDYCYNA)
        time.sleep(0.4)
    s.zrzut("dialog_po_wydrukach_" + nazwa)
    s.klik(m, mw - 40, mh - 23)  # "Zamknij"
    _, tekst = s.komunikat("^Uwaga$")
    if "Czy na pewno zamknąć?" not in tekst:
        raise Blad("closing the dialog asks: " + tekst)
    s.klawisz("alt+t")
    s.bez_okna(MEDYCYNA)


def walk(d):
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    d.krok3_rejestracja()
    d.krok4_gabinet()
    dokument(d, "sanitarne")
    dokument(d, "epidemiologiczne")
    d.s.zrzut("wizyta_po_dokumentach")


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "medycyna_pracy_", lambda s, _: walk(Dzien(s))))

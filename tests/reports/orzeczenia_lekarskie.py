#!/usr/bin/env python3
"""The occupational rulings and referrals in the real program, reached through its own windows and driven by X
input events from a fresh home folder.

The walk: a new database with its two stations, a booking, the office window and a new visit for the booked
patient (the office-day walk's steps); the visit window's "Inne wydruki" > "Medycyna pracy" opens the
occupational-medicine dialog for the employer's referral, the driving ruling, the periodic ruling and the
negative ruling, and "Inne wydruki" > "Skierowanie" for the psychiatric-hospital referral. Each time the
dialog's required fields are filled, "Drukuj dokument" shows the document's preview, whose PDF is read back by
pdftotext, "Zamknij" closes it and then the dialog. After the referral the patient's work data are read from
the database by the sqlcipher tool. Every step leaves a screenshot in the output folder. Runs under an X server
of its own (the test command wraps it in xvfb-run).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import PESEL, Blad, Dzien, przejscie  # noqa: E402

DIALOG = "^(Medycyna pracy|Skierowanie)$"
PODGLAD = r"^Mirovel Lekarski$"
# Screen points under this X server's 1366 × 768 screen: the visit window's "Inne wydruki" menu opens upwards
# from its button, its submenus to the right.
MEDYCYNA_PRACY = (420, 660)
SKIEROWANIE = (420, 590)
ZAKLAD = "Huta „Stal” S.A., Gniezno"
DZIAL = "Walcownia"
STANOWISKO = "walcownik"


def wybierz_pierwsza(s, okno, x, y):
    """The first item of a drop-down list that has none chosen yet."""
    s.klik(okno, x, y)
    time.sleep(0.4)
    s.klawisz("Return")
    time.sleep(0.3)


def skierowanie(s, m):
    wybierz_pierwsza(s, m, 388 - 175, 166)  # "Rodzaj badania": wstępne
    s.wpisz_pole(m, 567 - 175, 219, ZAKLAD)  # "Zakład pracy"
    s.wpisz_pole(m, 373 - 175, 272, DZIAL)  # "Dział"
    s.wpisz_pole(m, 761 - 175, 272, STANOWISKO)  # "Stanowisko"
    s.klik(m, 226 - 175, 338)  # "Hałas"
    s.klik(m, 586 - 175, 390)  # "Pyły"


def kierowca(s, m):
    s.wpisz_pole(m, 365 - 175, 166, "7")  # "Numer orzeczenia"
    s.wpisz_pole(m, 934 - 175, 42, "ABC")  # "Seria"
    s.wpisz_pole(m, 1071 - 175, 42, "123456")  # "Numer"
    s.wpisz_pole(m, 370 - 175, 350, "30-11-2031")  # "Data ponownego lub kontrolnego badania lekarskiego"


def orzeczenie(s, m):
    s.wpisz_pole(m, 340 - 175, 166, "12")  # "Numer orzeczenia"
    wybierz_pierwsza(s, m, 665 - 175, 166)  # "Rodzaj badania": wstępne
    s.wpisz_pole(m, 924 - 175, 166, "01-12-2026")  # "Skierowanie z dnia"
    s.wpisz_pole(m, 650 - 175, 250, ZAKLAD)  # "w"
    s.wpisz_pole(m, 650 - 175, 306, STANOWISKO)  # "na stanowisku"


def okresowe(s, m):
    orzeczenie(s, m)
    s.wpisz_pole(m, 540 - 175, 360, "01-12-2028")  # "Data następnego badania"


def negatywne(s, m):
    orzeczenie(s, m)
    s.klik(m, 204 - 175, 353)  # symbol 31
    s.wpisz_pole(m, 650 - 175, 474, "6 miesięcy")  # "Okres niezdolności"


def szpital(s, m):
    # "Nazwa i adres", pasted line by line: a second click would open the hospitals' dictionary.
    s.klik(m, 640 - 175, 220)
    s.wklej("Szpital Specjalistyczny")
    s.klawisz("Return")
    s.wklej("ul. Szpitalna 1, Gniezno")


DOKUMENTY = [
    # name, submenu, item, filling, texts of the PDF, pages
    ("skierowanie", MEDYCYNA_PRACY, (900, 620), skierowanie,
     ["SKIEROWANIE NA BADANIA LEKARSKIE", "(wstępne)", "w " + ZAKLAD, "%s | %s" % (DZIAL, STANOWISKO),
      "I. Czynniki fizyczne: Hałas II. Pyły: Pyły", "Objaśnienia:"], 2),
    ("kierowca", MEDYCYNA_PRACY, (900, 644), kierowca,
     ["ORZECZENIE LEKARSKIE nr 7/(rok)", "dokumentu tożsamości " + PESEL, "X A, A1, B, B1, T, B+E",
      "Data ponownego lub kontrolnego badania lekarskiego 30-11-2031", "POUCZENIE:"], 1),
    ("okresowe", MEDYCYNA_PRACY, (900, 666), okresowe,
     ["ORZECZENIE LEKARSKIE nr 12 /", "Rodzaj badania lekarskiego: wstępne", "w " + ZAKLAD,
      "Data następnego badania okresowego 01-12-2028", "Pouczenie:", "Symbole rodzaju orzeczenia: 21"], 2),
    ("negatywne", MEDYCYNA_PRACY, (900, 710), negatywne,
     ["ORZECZENIE LEKARSKIE nr 12 /", "- szkodliwy wpływ wykonywanej pracy na zdrowie (symbol 31)", "6 miesięcy",
      "Pouczenie:", "Symbole rodzaju orzeczenia: 31"], 2),
    ("szpital", SKIEROWANIE, (920, 756), szpital,
     ["SKIEROWANIE DO SZPITALA PSYCHIATRYCZNEGO", "Szpital Specjalistyczny ul. Szpitalna 1, Gniezno",
      "PESEL: " + PESEL, "5. Rozpoznanie: J02.9 Ostre zapalenie gardła, nieokreślone", "*) Odpowiednie zakreślić"], 1),
]


def dokument(d, nazwa, podmenu, punkt, wypelnij, teksty, strony):
    """One document from the visit window's menu: the dialog filled, "Drukuj dokument", the preview looked at,
    its PDF read back, the preview and the dialog closed."""
    s = d.s
    w = d.wizyta
    s.klik(w, 312, 710)  # "Inne wydruki"
    time.sleep(0.6)
    s.xdo("mousemove", *podmenu)
    s.xdo("click", 1)
    time.sleep(0.6)
    s.xdo("mousemove", *punkt)
    time.sleep(0.3)
    s.zrzut("menu_" + nazwa)
    s.xdo("click", 1)
    m = s.okno(DIALOG, limit=30)
    time.sleep(0.6)
    _, _, mw, mh = s.geometria(m)
    wypelnij(s, m)
    s.zrzut("dialog_" + nazwa)
    p = s.klik_czas(m, mw - 143, mh - 23, PODGLAD, "Medycyna pracy: podgląd (%s)" % nazwa)  # "Drukuj dokument"
    time.sleep(0.8)
    s.zrzut("podglad_" + nazwa)
    plik = os.path.join(s.dom, nazwa + ".pdf")
    d.do_pdf(p, plik, "Podgląd: okno zapisu PDF (%s)" % nazwa)
    tekst = " ".join(d.tekst_pdf(plik).split())
    for t in teksty:
        if t not in tekst:
            raise Blad("the %s PDF has no '%s':\n%s" % (nazwa, t, tekst))
    stron = tekst.count("-- Strona ")
    if stron != strony:
        raise Blad("the %s PDF has %d pages, not %d" % (nazwa, stron, strony))
    s.klawisz("Escape")  # the preview's "Zamknij"
    s.bez_okna(PODGLAD)
    m = s.okno(DIALOG)  # open again for the next document
    time.sleep(0.4)
    s.klik(m, mw - 40, mh - 23)  # "Zamknij"
    s.odpowiedz("^Uwaga$", "Czy na pewno zamknąć?", "alt+t")
    s.bez_okna(DIALOG)


def walk(d):
    d.s.wklejanie = True  # the documents are checked, not the typing
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    d.krok3_rejestracja()
    d.krok4_gabinet()
    for nazwa, podmenu, punkt, wypelnij, teksty, strony in DOKUMENTY:
        dokument(d, nazwa, podmenu, punkt, wypelnij, teksty, strony)
        if nazwa == "skierowanie":
            praca = d.sql("SELECT PRACA_DANE, PRACA_DZIAL, PRACA_STANOWISKO FROM kartoteka WHERE PESEL = '%s';"
                          % PESEL)
            if praca != ["%s|%s|%s" % (ZAKLAD, DZIAL, STANOWISKO)]:
                raise Blad("the referral's work data are not in the patient's record: %s" % praca)
    d.s.zrzut("wizyta_po_dokumentach")


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "orzeczenia_lekarskie_", lambda s, _: walk(Dzien(s))))

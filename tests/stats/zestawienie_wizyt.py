#!/usr/bin/env python3
"""The visits report window in the real program, reached through the office window's own menu and driven by X
input events from a fresh home folder.

The walk: a new database with its two stations (the office-day walk's first steps); three visits of this month
written into it; the office window's "Wydruki" > "Zestawienie wizyt ..." opens the report window, whose grouped
report ("Zestawienie zbiorcze grupowanie według pola", by "nazwa wizyty") is previewed, saved as PDF through the
preview's own export and read back by pdftotext; then the treatment-time summary is exported through "Eksport do
CSV" and its save dialog, and the file read back by Python's csv. Every step leaves a screenshot in the output folder. Runs under
an X server of its own (the test command wraps it in xvfb-run).
"""
import csv
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import GABINET, Blad, Dzien, przejscie  # noqa: E402

OKNO = "^Zestawienie wizyt$"
PODGLAD = r"^Mirovel Lekarski$"
WYDRUKI_X = 232  # "Wydruki" in the office window's menu bar

WIZYTY = """
INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL) VALUES ('Żółkiewska', 'Małgorzata', '80010112345');
INSERT INTO kartoteka (NAZWISKO, IMIE) VALUES ('Ścibor', 'Jędrzej');
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty, rozpoznanie)
  SELECT IDKARTY, strftime('%Y-%m-01 10:00:00', 'now'), (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 150,
         'Porada lekarska', 'I10' FROM kartoteka WHERE NAZWISKO = 'Żółkiewska';
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty)
  SELECT IDKARTY, strftime('%Y-%m-02 11:00:00', 'now'), (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 50,
         'Kontrola' FROM kartoteka WHERE NAZWISKO = 'Ścibor';
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty)
  SELECT IDKARTY, strftime('%Y-%m-02 12:00:00', 'now'), (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 150,
         'Porada lekarska' FROM kartoteka WHERE NAZWISKO = 'Ścibor';
""".format(g=GABINET)


def walk(d):
    s = d.s
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    d.sql(WIZYTY)
    g = d.gabinet("Gabinet: okno gabinetu")
    s.zrzut("gabinet")
    s.klik(g, WYDRUKI_X, 8)
    d.menu(1)  # "Zestawienie wizyt ..."
    s.zrzut("menu_wydruki")
    s.klawisz_czas("Return", OKNO, "Gabinet: okno zestawienia wizyt")
    time.sleep(0.5)
    s.zrzut("okno_zestawienia_wizyt")

    # The grouped kind by the visit's name: the radio button, then the field (keyboard focus moves with the
    # clicks; the window's own coordinates from its screenshot).
    r = s.okno(OKNO)
    szer, wys = s.geometria(r)[2], s.geometria(r)[3]
    s.klik(r, 17, wys - 154)  # "Zestawienie zbiorcze grupowanie według pola"
    time.sleep(0.3)
    s.klik(r, 541, wys - 128)  # "nazwa wizyty", the last of the first row of fields
    time.sleep(0.3)
    s.zrzut("zbiorcze")
    p = s.klik_czas(r, szer - 160, wys - 22, PODGLAD, "Zestawienie wizyt: podgląd")
    time.sleep(0.8)
    s.zrzut("podglad_zbiorcze")
    plik = os.path.join(s.dom, "zestawienie.pdf")
    d.do_pdf(p, plik, "Zestawienie wizyt: okno zapisu PDF")
    s.klawisz("Escape")
    s.bez_okna(PODGLAD)
    tekst = " ".join(d.tekst_pdf(plik).split())
    for t in ("Zestawienie zbiorcze wizyt. Grupowanie według pola", "Porada lekarska", "Kontrola"):
        if t not in tekst:
            raise Blad("the grouped report has no '%s':\n%s" % (t, tekst))

    # The treatment-time summary shows "Eksport do CSV"; its file is read back by Python's csv.
    r = s.okno(OKNO)
    s.klik(r, 17, wys - 49)  # "Zestawienie czasu leczenia pacjentów wg kodów ICD10"
    time.sleep(0.3)
    s.zrzut("czas_leczenia")
    csv_plik = os.path.join(s.dom, "czas_leczenia.csv")
    s.klik_czas(r, 60, wys - 22, "^Eksport danych do pliku CSV \\[MS Excel\\]$", "Zestawienie wizyt: okno zapisu CSV")
    time.sleep(0.5)
    s.pisz(csv_plik)
    s.zrzut("zapis_csv")
    s.klawisz("Return")
    _, tekst = s.komunikat()
    if "Eksport został wykonany do pliku: [%s]" % csv_plik not in tekst:
        raise Blad("the export's message: " + tekst)
    s.zrzut("eksport_csv")
    s.klawisz("Return")
    with open(csv_plik, newline="", encoding="cp1250") as f:
        wiersze = list(csv.reader(f, delimiter=";"))
    if len(wiersze) != 2 or wiersze[0][2] != "Rozpoznanie" or "I10" not in wiersze[1] \
            or "Żółkiewska Małgorzata" not in wiersze[1]:
        raise Blad("the CSV file is not the one summary row expected: %r" % wiersze)
    s.log("  CSV: %d lines, header %s" % (len(wiersze), ";".join(wiersze[0])))
    r = s.okno(OKNO)
    s.klawisz("Escape")
    s.bez_okna(OKNO)


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "zestawienie_wizyt_", lambda s, _: walk(Dzien(s))))

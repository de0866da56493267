#!/usr/bin/env python3
"""The reservations and visits report window and the patient statistics printouts in the real program, each
reached through the program's own menus and driven by X input events from a fresh home folder.

The walk, on one program started once: a new database with its two stations (the office-day walk's first steps);
visits, bookings and patients written into it; the office window's "Wydruki" > "Zestawienie wizyt ..." opens the
report window, whose grouped report ("Zestawienie zbiorcze grupowanie według pola", by "nazwa wizyty") is
previewed, saved as PDF through the preview's own export and read back by pdftotext; then the treatment-time
summary is exported through "Eksport do CSV" and its save dialog, and the file read back by Python's csv. Then the
statistics of the same menu, "Lista pacjentów, którzy mieli wizytę ponad rok temu" and "Zestawienie porad za rok
...", each previewed and read back from PDF, and "Narzędzia" > "Powtórzone numery PESEL" > "Lista powtórzonych
numerów PESEL [PDF]", whose PDF the program writes and opens. Last the calendar ("Rejestracja" > "Pokaż moduł
rejestracji"): its "Wydruki" > "Zestawienie rezerwacji ..." previewed and read back, and "Zestawienie pacjentów
[tabelka]", which has nothing to print and says so. Every step leaves a screenshot in the output folder. Runs
under an X server of its own (the test command wraps it in xvfb-run).
"""
import csv
import datetime
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import GABINET, TYTUL_KOMUNIKATU, Blad, Dzien, kroki, przejscie  # noqa: E402

OKNO = "^Zestawienie wizyt$"
OKNO_REZERWACJI = "^Zestawienie rezerwacji$"
KALENDARZ = "^Terminarz$"
PODGLAD = r"^Mirovel Lekarski$"
# The menus of the office window's menu bar
NARZEDZIA_X, WYDRUKI_X, REJESTRACJA_X = 75, 232, 300
WYDRUKI_KALENDARZA_X = 107  # "Wydruki" in the calendar's menu bar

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


def statystyki():
    """Patients for the statistics: a woman of 75 and a boy of 10 (by their PESEL numbers) with a visit each in
    last year, one withdrawn visit not counted; a patient whose last visit was three years ago; the woman's PESEL
    given to a second patient; bookings of this month, two finished and a new one."""
    rok = datetime.date.today().year - 1
    trzy_lata = datetime.date.today() - datetime.timedelta(days=3 * 366)
    return """
INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL) VALUES ('Kępińska', 'Urszula', '50031512342');
INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL) VALUES ('Ślęzak', 'Łukasz', '15220712358');
INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL) VALUES ('Wrona', 'Halina', '50031512342');
INSERT INTO kartoteka (NAZWISKO, IMIE, KODPOCZTOWY, ADRES, ULICA, ULICANUMER, TELEFON)
  VALUES ('Dąbrowski', 'Zbigniew', '90-001', 'Łódź', 'Piotrkowska', '7', '42 600 700');
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty)
  SELECT IDKARTY, '{rok}-07-01 10:00:00', (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 100, 'Porada lekarska'
  FROM kartoteka WHERE NAZWISKO IN ('Kępińska', 'Ślęzak');
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty, ZMStatus)
  SELECT IDKARTY, '{rok}-07-02 10:00:00', (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 100, 'Wycofana', 10
  FROM kartoteka WHERE NAZWISKO = 'Kępińska';
INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, NazwaWizyty)
  SELECT IDKARTY, '{dawno} 09:00:00', (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 80, 'Szczepienie przeciw grypie'
  FROM kartoteka WHERE NAZWISKO = 'Dąbrowski';
INSERT INTO Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME, ID_STANOWISKA, Cena, STATUS, NOTES)
  SELECT 'z1', IDKARTY, strftime('%Y-%m-03 09:00:00', 'now'), strftime('%Y-%m-03 09:30:00', 'now'),
         (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 150, 2, 'Porada lekarska'
  FROM kartoteka WHERE NAZWISKO = 'Żółkiewska';
INSERT INTO Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME, ID_STANOWISKA, Cena, STATUS, NOTES)
  SELECT 'z2', IDKARTY, strftime('%Y-%m-04 11:00:00', 'now'), strftime('%Y-%m-04 11:30:00', 'now'),
         (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 50, 2, 'Kontrola'
  FROM kartoteka WHERE NAZWISKO = 'Ścibor';
INSERT INTO Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME, ID_STANOWISKA, Cena, STATUS, NOTES)
  SELECT 'z3', IDKARTY, strftime('%Y-%m-04 12:00:00', 'now'), strftime('%Y-%m-04 12:30:00', 'now'),
         (SELECT IDST FROM stanowiska WHERE NAZWA = '{g}'), 50, 0, 'Szczepienie'
  FROM kartoteka WHERE NAZWISKO = 'Ścibor';
""".format(rok=rok, dawno=trzy_lata.isoformat(), g=GABINET)


def sprawdz(tekst, co, oczekiwane, nieoczekiwane=()):
    for t in oczekiwane:
        if t not in tekst:
            raise Blad("the %s has no '%s':\n%s" % (co, t, tekst))
    for t in nieoczekiwane:
        if t in tekst:
            raise Blad("the %s has '%s':\n%s" % (co, t, tekst))


def zestawienie_wizyt(d, g):
    s = d.s
    d.z_menu(g, WYDRUKI_X, 1, OKNO, "Gabinet: okno zestawienia wizyt", "okno_zestawienia_wizyt")  # "Zestawienie wizyt ..."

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
    tekst = d.podglad_do_pdf(p, "zestawienie", "Zestawienie wizyt: okno zapisu PDF")
    # The withdrawn visit is out of the counts.
    sprawdz(tekst, "grouped report", ("Zestawienie zbiorcze wizyt. Grupowanie według pola", "Porada lekarska",
                                      "Kontrola"), ("Wycofana",))

    # The treatment-time summary shows "Eksport do CSV"; its file is read back by Python's csv.
    r = s.okno(OKNO)
    s.klik(r, 17, wys - 49)  # "Zestawienie czasu leczenia pacjentów wg kodów ICD10"
    time.sleep(0.3)
    s.zrzut("czas_leczenia")
    csv_plik = os.path.join(s.dom, "czas_leczenia.csv")
    e = s.klik_czas(r, 60, wys - 22, "^Eksport danych do pliku CSV \\[MS Excel\\]$",
                    "Zestawienie wizyt: okno zapisu CSV")
    s.wpisz(e, csv_plik)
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


def statystyki_gabinetu(d, g):
    """The office window's patient statistics, each item's printout read back from PDF."""
    s = d.s
    # "Lista pacjentów, którzy mieli wizytę ponad rok temu", after the separator
    p = d.z_menu(g, WYDRUKI_X, 3, PODGLAD, "Gabinet: pacjenci bez wizyty od roku", "bez_wizyty")
    tekst = d.podglad_do_pdf(p, "bez_wizyty", "Pacjenci bez wizyty: okno zapisu PDF")
    sprawdz(tekst, "list of patients without a visit",
            ("Lista pacjentów, którzy mieli wizytę ponad rok temu", "LP Nazwisko i imię Nazwa usługi Data Adres",
             "Dąbrowski Zbigniew", "Szczepienie przeciw grypie",
             (datetime.date.today() - datetime.timedelta(days=3 * 366)).strftime("%d-%m-%Y"), "90-001 Łódź",
             "Piotrkowska 7", "42 600 700"),
            ("Żółkiewska", "Ścibor"))
    rok = datetime.date.today().year - 1
    # "Zestawienie porad za rok <last year> - (GUS  ZD-3)"
    p = d.z_menu(g, WYDRUKI_X, 5, PODGLAD, "Gabinet: porady za rok", "porady_za_rok")
    tekst = d.podglad_do_pdf(p, "porady_za_rok", "Porady za rok: okno zapisu PDF")
    sprawdz(tekst, "consultations of a year",
            ("Porady udzielone w roku %d r." % rok, "Stanowisko: " + GABINET, "Liczba porad ogółem: 2",
             "Liczba porad dzieciom i młodzieży w wieku do lat 18: 1", "Liczba porad osobom w wieku 65 lat i więcej: 1",
             "Liczba porad osobom w wieku 18-65: 0", "Liczba porad kobietom: 1", "Liczba porad mężczyznom: 1",
             "Liczba porad osobom bez daty urodzenia : 0", "Liczba porad osobom bez określonej płci: 0"))

    # "Lista powtórzonych numerów PESEL [PDF]", the second item of "Powtórzone numery PESEL": written and opened.
    otwarte = len(s.otwarte_pliki())
    s.klik(g, NARZEDZIA_X, 8)
    d.menu(1)
    s.klawisz("Right", "Down")
    time.sleep(0.4)
    s.zrzut("menu_pesel")
    t0 = time.monotonic()
    s.klawisz("Return")
    plik = s.czekaj(lambda: s.otwarte_pliki()[otwarte:], "the PESEL list written and opened")[0]
    s.czasy.append(("Gabinet: lista powtórzonych PESEL [PDF]", round((time.monotonic() - t0) * 1000)))
    tekst = " ".join(d.tekst_pdf(plik).split())
    sprawdz(tekst, "repeated PESEL list", ("Lista powtórzonych numerów PESEL", "LP PESEL Liczba powtórzeń",
                                           "1 50031512342 2"), ("15220712358",))
    s.zrzut("pesel_pdf")


def kalendarz(d, g):
    """The calendar's two reports, the calendar opened from the office window's menu."""
    s = d.s
    k = d.z_menu(g, REJESTRACJA_X, 1, KALENDARZ, "Gabinet: kalendarz", "kalendarz")  # "Pokaż moduł rejestracji"
    r = d.z_menu(k, WYDRUKI_KALENDARZA_X, 1, OKNO_REZERWACJI, "Kalendarz: okno zestawienia rezerwacji",
                 "okno_zestawienia_rezerwacji")  # "Zestawienie rezerwacji ..."
    szer, wys = s.geometria(r)[2], s.geometria(r)[3]
    p = s.klik_czas(r, szer - 160, wys - 22, PODGLAD, "Zestawienie rezerwacji: podgląd")  # "Generuj zestawienie"
    tekst = d.podglad_do_pdf(p, "zestawienie_rezerwacji", "Zestawienie rezerwacji: okno zapisu PDF")
    sprawdz(tekst, "reservations report", ("Zestawienie rezerwacji", "Żółkiewska Małgorzata", "Porada lekarska",
                                           "Ścibor Jędrzej", "Kontrola"), ("Szczepienie",))
    s.klawisz("Escape")
    s.bez_okna(OKNO_REZERWACJI)
    # "Zestawienie pacjentów [tabelka]": the payer's table, which has no content to print
    r = d.z_menu(k, WYDRUKI_KALENDARZA_X, 2, OKNO_REZERWACJI, "Kalendarz: okno zestawienia pacjentów",
                 "okno_zestawienia_pacjentow")
    szer, wys = s.geometria(r)[2], s.geometria(r)[3]
    s.klik(r, szer - 160, wys - 22)  # "Generuj zestawienie"
    _, tekst = s.komunikat()
    if tekst.strip() != "Brak danych do wydruku.":
        raise Blad("the patients' table says: " + tekst)
    s.zrzut("tabelka_brak_danych")
    s.klawisz("Return")
    s.bez_okna(TYTUL_KOMUNIKATU)
    s.klawisz("Escape")
    s.bez_okna(OKNO_REZERWACJI)
    s.klawisz("Escape")
    s.bez_okna(KALENDARZ)


def walk(d):
    g = d.gabinet_na_nowej_bazie(WIZYTY + statystyki())
    kroki(d.s, ("zestawienie wizyt", lambda: zestawienie_wizyt(d, g)),
          ("statystyki gabinetu", lambda: statystyki_gabinetu(d, g)), ("kalendarz", lambda: kalendarz(d, g)))


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "zestawienie_wizyt_", lambda s, _: walk(Dzien(s))))

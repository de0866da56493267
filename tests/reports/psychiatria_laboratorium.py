#!/usr/bin/env python3
"""The psychiatric first-visit report and the laboratory results printout through the real program under openbox.

The walk: a database and the two stations made from the start window, a patient and a booking made in the
calendar, a laboratory result group put in the database for the patient; in the office window a new visit; its
"Inne wydruki" > "Badania psychiatryczne" > "Pierwsza wizyta": the wizard's eleven steps answered, the last
step's "Drukuj" and the report's preview, exported to PDF and read back by pdftotext, then "Zakończ", whose result
lines the visit description takes; then the visit window's laboratory tab and its "Drukuj": the results' preview,
exported and read back the same way; then the results table window (the visit window's "Badania lab.", which the
settings show): a value typed, its "Drukuj" and the table's preview read back; then the visit saved with the
wizard's lines and closed, and the program closed. Every step leaves a screenshot in the
output folder. Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox
itself.
"""
import os
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
sys.path.insert(0, TU)
from dzien_gabinetu import IMIE, NAZWISKO, PESEL, Blad, Dzien, kroki, openbox, plik_ustawien, przejscie  # noqa: E402
from raporty_z_okna import Raporty  # noqa: E402

PODGLAD = r"^Mirovel Lekarski$"
WIZYTA = r"^Dane wizyty"
TABELA = r"^Zestawienie badań laboratoryjnych$"
KREATOR = r"^Formularz badania psychiatrycznego \[pierwsza wizyta\]$"
PRZYCZYNA = "Bezsenność od miesiąca"
DIAGNOZA = "F51.0 Bezsenność nieorganiczna"
LECZENIE = "Trazodon 50 mg wieczorem"
TERMIN = "za 4 tygodnie"
# The stored laboratory group: ILOSC and the items as the visit editor writes them.
GRUPA = "ILOSC\r\n3\r\n#@#\r\nITEM0_NAME\r\nHemoglobina\r\n#@#\r\nITEM0_VALUE\r\n14,2\r\n#@#\r\nITEM0_UWAGI\r\n" \
        "g/dl\r\n#@#\r\nITEM1_NAME\r\nŻelazo\r\n#@#\r\nITEM1_VALUE\r\n92\r\n#@#\r\nITEM1_UWAGI\r\n\r\n#@#\r\n"


def sprawdz_pdf(d, plik, oczekiwane, co):
    tekst = " ".join(d.tekst_pdf(plik).split())
    for t in oczekiwane:
        if t not in tekst:
            raise Blad("the %s PDF has no '%s':\n%s" % (co, t, tekst))


class Przebieg:
    def __init__(self, s, d):
        self.s = s
        self.d = d

    def klik(self, x, y):
        """A click at a point of the screen as the screenshots show it."""
        self.s.xdo("mousemove", x, y)
        time.sleep(0.05)
        self.s.xdo("click", 1)

    def wzgledne(self, okno, x, y):
        """A point of the screen in the window's own coordinates, as the mouse reaches them (the geometry the
        window manager reports counts its frame)."""
        self.s.xdo("mousemove", "--window", okno, 0, 0)
        polozenie = dict(l.split(":") for l in self.s.xdo("getmouselocation").split()[:2])
        return x - int(polozenie["x"]), y - int(polozenie["y"])

    def wpisz(self, okno, x, y, tekst):
        """Types into the field at a point of the screen."""
        self.s.wpisz_pole(okno, *self.wzgledne(okno, x, y), tekst)

    def grupa_badan(self):
        self.d.sql("INSERT INTO wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) SELECT IDKARTY, -1, "
                   "'2026-03-05', 'Morfologia', 3, '%s' FROM kartoteka WHERE PESEL = '%s';"
                   % (GRUPA.replace("\r\n", "' || char(13, 10) || '"), PESEL))

    def wizyta(self):
        r = Raporty(self.s, self.d)
        r.wizyta()
        self.w, self.wys = r.w, r.wys

    def podglad(self, x, y, nazwa, pomiar):
        """A click on the screen's (x, y) that opens a preview, exported to PDF; the file's path."""
        s = self.s
        s.xdo("mousemove", x, y)
        time.sleep(0.05)
        t0 = time.monotonic()
        s.xdo("click", 1)
        p = s.okno(PODGLAD, limit=30, pomiar=pomiar, od=t0)
        time.sleep(1.0)
        s.zrzut("podglad_" + nazwa)
        plik = os.path.join(s.dom, nazwa + ".pdf")
        self.d.do_pdf(p, plik, "Podgląd: okno zapisu PDF (%s)" % nazwa)
        s.klawisz("Escape")
        s.bez_okna(PODGLAD)
        return plik

    def psychiatria(self):
        s = self.s
        self.klik(476, 730)  # "Inne wydruki", behind "Badania lab." in the bottom row
        self.d.menu(23)  # "Badania psychiatryczne"
        s.klawisz("Right")
        time.sleep(0.4)
        s.zrzut("menu_badania_psychiatryczne")
        s.klawisz("Return")  # "Pierwsza wizyta", the submenu's first item
        k = s.okno(KREATOR, limit=30)
        time.sleep(0.6)
        klik = self.klik
        self.wpisz(k, 675, 210, PRZYCZYNA)  # "Przyczyna wizyty"
        s.zrzut("kreator_krok_1")
        # Steps 2 to 10 as they open: nothing ticked, no alcohol (the step's default).
        for krok in range(2, 12):
            klik(795, 661)  # "Dalej >"
            time.sleep(0.8 * s.mnoznik)  # a click before the step is shown would land on the one before
        self.wpisz(k, 460, 150, DIAGNOZA)  # "Diagnoza wg ICD 10"
        self.wpisz(k, 480, 280, LECZENIE)  # "Zaordynowane leczenie"
        self.wpisz(k, 870, 240, TERMIN)  # "Termin następnej wizyty"
        klik(306, 365)  # "„Istotę” jego choroby"
        s.zrzut("kreator_krok_11")
        plik = self.podglad(795, 661, "badanie_psychiatryczne", "Kreator: podgląd badania")  # "Drukuj"
        sprawdz_pdf(self.d, plik, ("Data badania: ", "1. Przyczyna wizyty",
                                   "Nazwisko i imię: %s %s" % (NAZWISKO, IMIE), PRZYCZYNA,
                                   "7. Czy Pacjent pije alkohol Nie", "12. Diagnoza wg ICD 10 " + DIAGNOZA,
                                   '"Istotę" jego choroby: Tak', "15. Termin kolejnej wizyty " + TERMIN,
                                   "16. Czy Pacjent zgłasza myśli samobójcze Nie"), "psychiatric report")
        k = s.okno(KREATOR)
        klik(1023, 661)  # "Zakończ"
        s.bez_okna(KREATOR)
        time.sleep(0.5)
        s.zrzut("wizyta_z_wynikami_badania")
        x, y = self.wzgledne(self.w, 560, 300)
        opis = s.tekst_pola(self.w, x, y)  # "Opis wizyty"
        for t in ("Przyczyna wizyty: " + PRZYCZYNA, "Diagnoza ICD 10: " + DIAGNOZA, "Leczenie: " + LECZENIE,
                  "Termin kolejnej wizyty: " + TERMIN):
            if t not in opis:
                raise Blad("the visit description has no '%s':\n%s" % (t, opis))

    def laboratorium(self):
        s = self.s
        self.klik(907, 581)  # "Badania lab. (1)"
        time.sleep(0.6)
        s.zrzut("zakladka_badan_lab")
        plik = self.podglad(422, 691, "badania_lab", "Wizyta: podgląd badań laboratoryjnych")  # "Drukuj"
        sprawdz_pdf(self.d, plik, ("Zestawienie badań laboratoryjnych", "Dane pacjenta:",
                                   "Nazwisko i imię: %s %s" % (NAZWISKO, IMIE), "PESEL: " + PESEL,
                                   "05-03-2026 r. [Morfologia]", "Hemoglobina: 14,2 g/dl", "Żelazo: 92"),
                    "laboratory results")

    def tabela_wynikow(self):
        s = self.s
        self.klik(123, 730)  # "Badania lab."
        _, tekst = s.komunikat()
        if "starą wersją" not in tekst:
            raise Blad("the old results table says: " + tekst)
        s.klawisz("Return")
        t = s.okno(TABELA, limit=30)
        s.klik(t, *self.wzgledne(t, 468, 104))  # the first date's "Hemoglobina g%"
        # the first key opens the cell's editor, which then has what was typed
        s.wpisz(t, "14,2", wyczysc=False)
        s.klawisz("Return")
        s.zrzut("tabela_wynikow")
        plik = self.podglad(1033, 641, "tabela_wynikow", "Tabela wyników: podgląd")  # "Drukuj"
        # The table window names the patient as the visit window gives it: first name first.
        sprawdz_pdf(self.d, plik, ("Wyniki badań laboratoryjnych", "Nazwisko i imię: %s %s" % (IMIE, NAZWISKO),
                                   "Hemoglobina g% 14,2", "Hematokryt %"), "results table")
        self.klik(316, 641)  # "Zapisz"
        time.sleep(0.5)
        s.zrzut("tabela_zapisana")
        self.klik(401, 641)  # "Zamknij"
        s.bez_okna(TABELA)

    def zapisz_i_zamknij(self):
        s = self.s
        self.klik(1143, 730)  # "Zapisz": the description with the wizard's lines is kept
        time.sleep(1.0)
        opisy = self.d.sql("SELECT w.OPIS FROM wizyty w JOIN kartoteka k ON k.IDKARTY = w.IDKARTYWIZYTY "
                           "WHERE k.PESEL = '%s';" % PESEL)
        if not any(("Przyczyna wizyty: " + PRZYCZYNA) in o for o in opisy):
            raise Blad("the stored visit has no result lines: %s" % opisy)
        s.zamknij(WIZYTA)


def main():
    def przebieg(s, sprzatanie):
        # The results table window is reached from the visit window's "Badania lab." button, which this setting
        # shows.
        plik_ustawien(s.dom, "[Ustawienia]\ngStareBadaniaLab=1\n")
        openbox(s, sprzatanie)
        d = Dzien(s)
        p = Przebieg(s, d)
        kroki(s, d.krok1_nowa_baza, d.krok2_konfiguracja, d.krok3_rejestracja, p.grupa_badan, p.wizyta,
              p.psychiatria, p.laboratorium, p.tabela_wynikow, p.zapisz_i_zamknij, d.zamknij_program)
    return przejscie(__doc__, "psychiatria_laboratorium_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

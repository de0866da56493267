#!/usr/bin/env python3
"""The physiotherapy referral and the tilt-test and stress-echo reports through the real program under openbox.

The walk: a database and the two stations made from the start window, a patient and a booking made in the
calendar, and two examination templates (a tilt test and a dobutamine stress echo) put in the database; in the
office window a new visit; its "Inne wydruki" > "Skierowanie" > "na zabiegi fizjoterapeutyczne": the
occupational-medicine dialog, the diagnosis and a treatment typed, "Drukuj dokument" and the preview, the dialog
again and closed; then each template added to the visit ("Z szablonu") through its examination form, and the
procedures' "Drukuj" on each row: the report's preview, exported to PDF and read back by pdftotext; then the visit
and the program closed. Every step leaves a screenshot in the output folder. Runs under an
X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import os
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
from dzien_gabinetu import PESEL, Blad, Dzien, kroki, openbox, przejscie  # noqa: E402

PODGLAD = r"^Mirovel Lekarski$"
ZABIEG = "Masaż ; 10 ; 20 min"
# The procedure the templates name: its name as the walk's ICD-9 dictionary gives it, so that nothing is corrected.
TYTULY_RAPORTOW = ("Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego",
                   "Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy")
NAZWA_ICD9 = "Wywiad, badanie, konsultacja i ocena"
# (form kind, template name, its row in the template list, its form's title) of the examinations added to the visit
BADANIA = ((8, "Test pionizacyjny", 91, "^Test pionizacyjny, masaż"),
           (7, "Echo z dobutaminą", 70, "^Badanie echokardiograficzne. Test obciążeniowy"))
DIALOG = r"^(Skierowanie|Medycyna pracy)$"
WIZYTA = r"^Dane wizyty"

class Raporty:
    def __init__(self, s, d):
        self.s = s
        self.d = d

    def szablony(self):
        for rodzaj, nazwa, _, _ in BADANIA:
            self.d.sql("INSERT INTO SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TRESC, KWOTA, TYP, kod_procedury) "
                       "VALUES ('%s', '%s', '', 100, %d, '89');" % (nazwa, NAZWA_ICD9, rodzaj))

    def wizyta(self):
        s = self.s
        g = self.d.gabinet("Gabinet: okno gabinetu")
        self.d.szukaj(g)
        s.klik(g, 133, self.d.wys - 79)  # "Nowa wizyta": the station's templates
        self.d.menu(1)
        w = s.klawisz_czas("Return", WIZYTA, "Gabinet: nowa wizyta")
        time.sleep(0.5)
        s.zrzut("wizyta")
        self.w = w
        self.wys = s.geometria(w)[3]

    def skierowanie(self):
        s = self.s
        s.klik(self.w, 310, self.wys - 16)  # "Inne wydruki"
        self.d.menu(19)  # "Skierowanie"
        s.klawisz("Right")
        self.d.menu(4)  # "na zabiegi fizjoterapeutyczne" (the submenu opens on its first item)
        s.klawisz("Return")
        m = s.okno(DIALOG, limit=30)
        time.sleep(0.5)
        s.wpisz_pole(m, 489, 187, "Zespół bólowy odcinka szyjnego")  # "Rozpoznanie"
        s.wpisz_pole(m, 475, 250, "M54.2")  # "Kod ICD 10"
        s.wpisz_pole(m, 315, 338, ZABIEG)  # "1) Rodzaj zabiegu"
        s.wpisz_pole(m, 788, 338, "odcinek szyjny")  # "Okolice"
        s.zrzut("skierowanie_wypelnione")
        _, _, szer, wys = s.geometria(m)
        s.klik(m, szer - 153, wys - 28)  # "Drukuj dokument"
        p = s.okno(PODGLAD, limit=30)
        time.sleep(1.0)
        s.zrzut("podglad_skierowania")
        plik = os.path.join(s.dom, "skierowanie.pdf")
        self.d.do_pdf(p, plik, "Podgląd skierowania: okno zapisu PDF")
        s.klawisz("Escape")
        tekst = " ".join(self.d.tekst_pdf(plik).split())
        for t in ("Skierowanie na zabiegi fizjoterapeutyczne", "Rozpoznanie: Zespół bólowy odcinka szyjnego",
                  "ICD-10: M54.2", "1) Masaż", "20 min", "odcinek szyjny", "Pieczęć i podpis lekarza"):
            if t not in tekst:
                raise Blad("the referral has no '%s':\n%s" % (t, tekst))
        # The dialog comes back after each preview, until it is closed.
        m = s.okno(DIALOG, limit=30)
        time.sleep(0.5)
        s.zrzut("skierowanie_ponownie")
        s.zamknij(DIALOG)

    def badania(self):
        s = self.s
        s.klik(self.w, 144, self.wys - 165)  # "Procedury/Zabiegi"
        time.sleep(0.5)
        s.zrzut("procedury")
        for rodzaj, nazwa, wiersz, tytul in BADANIA:
            s.log("  form kind %d" % rodzaj)
            l = s.klik_czas(self.w, 141, self.wys - 133, "^Lista szablonów$", "Wizyta: lista szablonów")  # "Z szablonu"
            time.sleep(0.5)
            s.klik(l, 250, wiersz)
            s.zrzut("lista_szablonow")
            s.klik(l, 50, s.geometria(l)[3] - 24)  # "Wybierz"
            f = s.okno(tytul, limit=30)
            time.sleep(0.5)
            s.zrzut("formularz_%d" % rodzaj)
            s.klik(f, s.geometria(f)[2] - 60, 22)  # "Zapisz"
            s.bez_okna(tytul)
            time.sleep(0.5)
        rodzaje = self.d.sql("SELECT p.typ_proc FROM procedury p JOIN kartoteka k ON k.IDKARTY = p.IDPAC_PROC "
                             "WHERE k.PESEL = '%s' ORDER BY p.id_procedury;" % PESEL)
        if rodzaje != [str(r[0]) for r in BADANIA]:
            raise Blad("the visit's procedures are of the kinds %s" % rodzaje)
        # Each row's "Drukuj": the report's preview, exported to PDF and read back.
        teksty = []
        for n in range(len(BADANIA)):
            s.klik(self.w, 223, self.wys - 89 + 14 * n)
            time.sleep(0.3)
            s.klik(self.w, 905, self.wys - 133)  # "Drukuj"
            p = s.okno(PODGLAD, limit=30)
            time.sleep(1.0)
            s.zrzut("podglad_wiersza_%d" % (n + 1))
            plik = os.path.join(s.dom, "raport_%d.pdf" % (n + 1))
            self.d.do_pdf(p, plik, "Podgląd raportu: okno zapisu PDF")
            s.klawisz("Escape")
            s.bez_okna(PODGLAD)
            teksty.append(" ".join(self.d.tekst_pdf(plik).split()))
        for tytul in TYTULY_RAPORTOW:
            if sum(tytul in t for t in teksty) != 1:
                raise Blad("the reports printed do not hold '%s' once:\n%s" % (tytul, "\n---\n".join(teksty)))
        if not any("Typ testu: Protokół włoski" in t for t in teksty):
            raise Blad("the tilt-test report has no test type:\n" + "\n---\n".join(teksty))


def main():
    def przebieg(s, sprzatanie):
        openbox(s, sprzatanie)
        d = Dzien(s)
        r = Raporty(s, d)
        kroki(s, d.krok1_nowa_baza, d.krok2_konfiguracja, d.krok3_rejestracja, r.szablony, r.wizyta, r.skierowanie,
              r.badania, ("zamknij_wizyte", lambda: s.zamknij(WIZYTA)), d.zamknij_program)
    return przejscie(__doc__, "raporty_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

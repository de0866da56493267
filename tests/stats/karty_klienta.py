#!/usr/bin/env python3
"""The loyalty-cards list in the real program, reached through its own menus and driven by X input events from a
fresh home folder.

The walk: a new database with its two stations (the office-day walk's first steps); three cards written into it
with their transactions; the office window's "Karta stałego klienta" > "Zestawienie kart ..." opens the report
window, whose "Generuj zestawienie" shows the preview, once as the window opens and once with the transactions
asked for. Each preview is saved as PDF through the preview's own export and read back by pdftotext. Every step
leaves a screenshot in the output folder. Runs under an X server of its own (the test command wraps it in
xvfb-run).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, Dzien, przejscie  # noqa: E402

RAPORT = "^Raport: Zestawienie kart stałego klienta$"
PODGLAD = r"^Mirovel Lekarski$"
KARTA_STALEGO_KLIENTA_X = 420  # "Karta stałego klienta" in the office window's menu bar
TRANSAKCJE_Y = 101  # "Pokaż zestawienie transakcji dla każdej karty" in the report window

KARTY = """
INSERT INTO kartoteka (NAZWISKO, IMIE, KODPOCZTOWY, ADRES, ULICA, ULICANUMER, TELEFON, EMAIL)
  VALUES ('Żółkiewska', 'Małgorzata', '00-950', 'Gdańsk', 'Świętojańska', '12', '601 200 300', 'malgosia@example.org');
INSERT INTO kartoteka (NAZWISKO, IMIE, ULICA, ULICANUMER, TELEFON)
  VALUES ('Ścibor', 'Jędrzej', 'Łąkowa', '3', '22 100 100');
INSERT INTO karty (ID_PAC_KAR, K_NUMER) SELECT IDKARTY, 'KSK-001' FROM kartoteka WHERE NAZWISKO = 'Żółkiewska';
INSERT INTO karty (ID_PAC_KAR, K_NUMER) SELECT IDKARTY, 'KSK-002' FROM kartoteka WHERE NAZWISKO = 'Ścibor';
INSERT INTO karty (ID_PAC_KAR, K_NUMER) SELECT IDKARTY, 'KSK-003' FROM kartoteka WHERE NAZWISKO = 'Ścibor';
INSERT INTO karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA, KT_UWAGI, KP_PODPIS)
  SELECT id_karty, ID_PAC_KAR, 20, 120, '2026-03-02', 'pierwsza wizyta', 'Rejestracja' FROM karty WHERE K_NUMER = 'KSK-001';
INSERT INTO karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA, KT_UWAGI, KP_PODPIS)
  SELECT id_karty, ID_PAC_KAR, 1000, 20, '2026-04-15', 'odebrana nagroda: żel', '' FROM karty WHERE K_NUMER = 'KSK-001';
INSERT INTO karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA, KT_UWAGI, KP_PODPIS)
  SELECT id_karty, ID_PAC_KAR, 30, 15, '2026-05-20', '', '' FROM karty WHERE K_NUMER = 'KSK-002';
"""


def podglad(d, nazwa):
    """"Generuj zestawienie" in the report window: the preview, its screenshot, its PDF's text."""
    s = d.s
    r = s.okno(RAPORT)
    p = s.klik_czas(r, s.geometria(r)[2] - 150, s.geometria(r)[3] - 20, PODGLAD, "Karty: podgląd " + nazwa)
    return d.podglad_do_pdf(p, "karty_" + nazwa, "Karty: okno zapisu PDF")


def walk(d):
    s = d.s
    g = d.gabinet_na_nowej_bazie(KARTY)
    # "Zestawienie kart ...", the menu's second item
    d.z_menu(g, KARTA_STALEGO_KLIENTA_X, 2, RAPORT, "Gabinet: okno zestawienia kart", "okno_zestawienia")

    tekst = podglad(d, "bez_transakcji")
    for t in ("Zestawienie kart stałego klienta", "Żółkiewska Małgorzata", "00-950 Gdańsk, Świętojańska 12",
              "malgosia@example.org", "KSK-001", "Ścibor Jędrzej", ", Łąkowa 3", "KSK-003", "100"):
        if t not in tekst:
            raise Blad("the cards list has no '%s':\n%s" % (t, tekst))
    if "pkt. w dniu" in tekst:
        raise Blad("transactions listed though not asked for:\n" + tekst)

    r = s.okno(RAPORT)
    s.klik(r, 30, TRANSAKCJE_Y)
    time.sleep(0.3)
    s.zrzut("z_transakcjami")
    tekst = podglad(d, "z_transakcjami")
    for t in ("1) -20 pkt. w dniu: 15-04-2026 - Odjęcie [odebranie nagrody] /odebrana nagroda: żel/",
              "2) 120 pkt. w dniu: 02-03-2026 - Naliczenie [wizyta] /pierwsza wizyta/ [Rejestracja]",
              "1) 15 pkt. w dniu: 20-05-2026 - Naliczenie [bonus]"):
        if t not in tekst:
            raise Blad("the transactions list has no '%s':\n%s" % (t, tekst))
    s.klawisz("Escape")
    s.bez_okna(RAPORT)


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "karty_klienta_", lambda s, _: walk(Dzien(s))))

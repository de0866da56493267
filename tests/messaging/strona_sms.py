#!/usr/bin/env python3
"""The settings window's SMS page of the real program against the stand-in gateway (fake_sms.py), driven by X
input events from a fresh home folder whose settings file names the gateway ([SMS] SMSHost) and its CA
([Siec] PlikCA).

The walk: "Plik" > "Ustawienia programu ...", the "SMS" page, the password typed, the sender list dropped down and
its second name chosen, "Testuj połączenie" and its message. Every step leaves a screenshot in the output folder.
Runs under an X server of its own (the test command wraps it in xvfb-run).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import certyfikat, katalog_roboczy, plik_ustawien, przejscie, serwer  # noqa: E402
from uslugi_testowe import strona_sms  # noqa: E402

UZYTKOWNIK, HASLO = "gabinet", "Tajne-haslo1"
NADAWCA = 'Gabinet: dr "Nowak"'
SALDO = "Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)"


def walk(s, dziennik):
    start = s.start()
    s.klik(start, 20, 8)  # "Plik"
    time.sleep(0.5)
    s.klik(start, 105, 145)  # "Ustawienia programu ..."
    u = s.okno("^Ustawienia$")
    strona_sms(s, u, dziennik, UZYTKOWNIK, HASLO, NADAWCA, SALDO)


def przebieg(s, sprzatanie):
    katalog = katalog_roboczy(sprzatanie, "bramka_")
    cert, klucz = certyfikat(katalog, "bramka")
    dziennik = os.path.join(katalog, "dziennik.jsonl")
    port = serwer(sprzatanie, os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_sms.py"),
                  "--cert", cert, "--key", klucz, "--dziennik", dziennik, "--tryb", os.path.join(katalog, "tryb.txt"),
                  "--uzytkownik", UZYTKOWNIK, "--haslo", HASLO)
    plik_ustawien(s.dom, "[SMS]\nSMSUser=%s\nSMSeco=0\nSMSHost=127.0.0.1:%d\n[Siec]\nPlikCA=%s\n" % (UZYTKOWNIK, port, cert))
    walk(s, dziennik)


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "strona_sms_", przebieg))

#!/usr/bin/env python3
"""The settings window's SMS page of the real program against the stand-in gateway (fake_sms.py), driven by X
input events from a fresh home folder whose settings file names the gateway ([SMS] SMSHost) and its CA
([Siec] PlikCA).

The walk: "Plik" > "Ustawienia programu ...", the "SMS" page, the password typed, the sender list dropped down and
its second name chosen, "Testuj połączenie" and its message. Every step leaves a screenshot in the output folder.
Runs under an X server of its own (the test command wraps it in xvfb-run).
"""
import hashlib
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, certyfikat, katalog_roboczy, plik_ustawien, przejscie, serwer  # noqa: E402

UZYTKOWNIK, HASLO = "gabinet", "Tajne-haslo1"
NADAWCA = 'Gabinet: dr "Nowak"'
SALDO = "Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)"


def walk(s, dziennik):
    start = s.start()
    s.klik(start, 20, 8)  # "Plik"
    time.sleep(0.5)
    s.klik(start, 105, 145)  # "Ustawienia programu ..."
    u = s.okno("^Ustawienia$")
    s.klik(u, 884, 19)  # the "SMS" page
    time.sleep(0.5)
    s.zrzut("strona_sms")
    s.klik(u, 300, 77)  # "Hasło"
    s.pisz(HASLO)
    s.klik(u, 413, 208)  # the sender list's arrow
    s.czekaj(lambda: os.path.exists(dziennik), "the sender list asked of the gateway")
    time.sleep(0.5)
    s.zrzut("nadawcy")
    s.klawisz("Down", "Down", "Return")
    time.sleep(0.3)
    nadawca = s.tekst_pola(u, 300, 208)
    if nadawca != NADAWCA:
        raise Blad("the chosen sender reads " + repr(nadawca))
    s.klik(u, 238, 278)  # "Testuj połączenie"
    _, tekst = s.komunikat()
    s.zrzut("test_konta")
    if tekst.replace("\n", " ").strip() != SALDO:
        raise Blad("the account test says " + repr(tekst))
    s.klawisz("Return")

    with open(dziennik, encoding="utf-8") as f:
        zadania = [json.loads(linia) for linia in f if linia.strip()]
    # The settings window digests the password from its Windows-1250 bytes, as the gateway's users always did.
    md5 = hashlib.md5(HASLO.encode("cp1250")).hexdigest().upper()
    if [z["sciezka"] for z in zadania] != ["/sender.do", "/user.do"]:
        raise Blad("the gateway saw %s" % [z["sciezka"] for z in zadania])
    for z in zadania:
        if z["wartosci"].get("username") != UZYTKOWNIK or z["wartosci"].get("password") != md5:
            raise Blad("the account went as %s" % z["wartosci"])
    with open(os.path.join(s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
        wyjscie = f.read()
    if md5 in wyjscie or HASLO in wyjscie:
        raise Blad("the password or its digest is in the program's output")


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

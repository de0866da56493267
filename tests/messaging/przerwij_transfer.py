#!/usr/bin/env python3
"""Transfers against dripping servers in the real program: the window with "Przerwij" keeps the program painted and
ends the transfer at once. Driven by X input events from a fresh home folder whose settings file names a hostile
POP3 server ([Poczta]) and a hostile SMS gateway ([SMS]), both from tests/data/net/fixtures/wrogi_serwer.py with a
trusted certificate ([Siec] PlikCA), both sending five bytes a second without end.

The walk: a new database with its two stations (the office-day walk's first steps), the exchange passphrase stored,
the registration calendar opened, "Pobierz dane" chosen: the transfer window comes up, its count of received bytes
grows (the window is painted while the server drips), "Przerwij" ends the fetch within two seconds with its message.
Then the calendar's "Powiadomienia" > "Wyślij powiadomienia ...": the reminders window asks the gateway for the
balance, the transfer window comes up over it and "Przerwij" ends that too; the reminders window then opens.
Every step leaves a screenshot in the output folder. Runs under an X server of its own (the test command wraps it
in xvfb-run) with openbox.
"""
import filecmp
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import (Blad, Dzien, certyfikat, katalog_roboczy, openbox,  # noqa: E402
                            plik_ustawien, przejscie, serwer)

WROGI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "net", "fixtures", "wrogi_serwer.py")
HASLO_WYMIANY = "Wymiana-grafikow-2026"
TRANSFER = "^Połączenie z serwerem$"
PRZERWANO = "Połączenie przerwano na żądanie użytkownika."
POWIADOMIENIA_X = 309  # "Powiadomienia" in the calendar's menu bar


def przerwij(s, nazwa):
    """The transfer window: seen painted twice with a growing count, then "Przerwij"; the moment of the click."""
    w = s.okno(TRANSFER, limit=20)
    time.sleep(1.5)
    pierwszy = s.zrzut(nazwa + "_1")
    time.sleep(1.5)
    drugi = s.zrzut(nazwa + "_2")
    if filecmp.cmp(pierwszy, drugi, shallow=False):
        raise Blad("the transfer window was not repainted while the server dripped")
    _, _, ww, wh = s.geometria(w)
    t0 = time.monotonic()
    s.klik(w, ww - 55, wh - 22)  # "Przerwij"
    s.bez_okna(TRANSFER, limit=2)
    czas = time.monotonic() - t0
    s.czasy.append((nazwa + ": Przerwij", round(czas * 1000)))
    s.log("  %s: the transfer ended %d ms after Przerwij" % (nazwa, czas * 1000))
    if czas > 2.0:
        raise Blad("%s: the transfer ended %.1f s after Przerwij" % (nazwa, czas))
    return t0


def walk(d):
    s = d.s
    k = d.kalendarz_z_haslem_wymiany(HASLO_WYMIANY)

    s.klik(k, 205, 8)  # "Import/Eksport"
    time.sleep(0.5)
    s.klawisz("Down", "Down", "Return")  # "Pobierz dane"
    przerwij(s, "pobieranie_grafiku")
    _, tekst = s.komunikat()
    s.zrzut("pobieranie_przerwane")
    if PRZERWANO not in tekst:
        raise Blad("the fetch says " + repr(tekst))
    s.klawisz("Return")
    s.bez_okna("^Mirovel Lekarski$")

    s.klik(k, POWIADOMIENIA_X, 8)
    time.sleep(0.5)
    s.klawisz("Down", "Return")  # "Wyślij powiadomienia ..."
    przerwij(s, "saldo_sms")
    # The balance that never came may be told before the window opens.
    koniec = time.monotonic() + 20
    while not s.okna("^Powiadomienia$"):
        if s.okna("^Mirovel Lekarski$"):
            _, tekst = s.komunikat()
            s.zrzut("komunikat_salda")
            s.klawisz("Return")
            time.sleep(0.5)
        elif time.monotonic() > koniec:
            raise Blad("no window '^Powiadomienia$' within 20 s")
        else:
            time.sleep(0.2)
    w = s.okno("^Powiadomienia$", limit=20)
    time.sleep(1.0)
    while s.okna("^Mirovel Lekarski$"):
        _, tekst = s.komunikat()
        s.zrzut("komunikat_powiadomien")
        s.klawisz("Return")
        time.sleep(0.5)
    s.zrzut("powiadomienia")
    s.klik(w, s.geometria(w)[2] - 52, s.geometria(w)[3] - 24)  # "Zamknij"
    s.bez_okna("^Powiadomienia$")


def przebieg(s, sprzatanie):
    openbox(s, sprzatanie)
    katalog = katalog_roboczy(sprzatanie, "wrogi_")
    cert, klucz = certyfikat(katalog, "wrogi")
    pop3 = serwer(sprzatanie, WROGI, "--protokol", "pop3", "--tryb", "kapie", "--cert", cert, "--key", klucz)
    sms = serwer(sprzatanie, WROGI, "--protokol", "http", "--tryb", "kapie", "--cert", cert, "--key", klucz)
    plik_ustawien(s.dom, "[Poczta]\ngPOPServer=127.0.0.1\ngPOPPort=%d\nSMTPUser=gabinet@example.test\ngSMTPSSL=1\n"
                  "[SMS]\nSMSUser=gabinet\nSMSHost=127.0.0.1:%d\n[Siec]\nPlikCA=%s\n" % (pop3, sms, cert))
    walk(Dzien(s))


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "przerwij_transfer_", przebieg))

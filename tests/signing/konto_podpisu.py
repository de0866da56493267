#!/usr/bin/env python3
"""The configuration window's signing account of the real program against the local test service that plays
the signing service (started by the test that runs this script, which gives its port and CA file).

The walk: a database made from the start window, the configuration password set, the "Administracja" page, the
service's address, client id and secret typed, "Zapisz" ("Sprawdź i zapisz") and its message, which must list
the service's devices. The settings file names the test CA ([Siec] PlikCA). Every step leaves a screenshot in
the output folder. Runs under the X server of the test that starts it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, Dzien, kroki, plik_ustawien, przejscie  # noqa: E402
from podpis_tabletu import konto_podpisu  # noqa: E402


def walk(s, d, args):
    d.krok1_nowa_baza()
    # The configuration module, its password set on the first entry (as the office day does it).
    d.modul(124, "^Logowanie do modułu KONFIGURACJA$", None)
    s.komunikat()
    s.klawisz("Return")
    z = s.okno("^Zmiana hasła$")
    s.fokus(z)
    s.klawisz("Tab")
    s.wpisz_haslo(z, None, None, "Konfig-2026")
    s.klawisz("Tab")
    s.wpisz_haslo(z, None, None, "Konfig-2026")
    s.klik(z, 201, 167)  # "Zmień hasło"
    s.komunikat()
    s.klawisz("Return")
    k = s.okno("^Konfiguracja programu$", limit=30)
    s.zrzut("konfiguracja")
    tekst = konto_podpisu(s, k, args.port, args.client_id, args.sekret)
    if tekst.replace("\n", " ").strip() != args.oczekiwany:
        raise Blad("the device list reads " + repr(tekst))
    s.klawisz("Return")
    with open(os.path.join(s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
        if args.sekret in f.read():
            raise Blad("the client secret is in the program's output")


def main():
    def argumenty(p):
        p.add_argument("--port", type=int, required=True)
        p.add_argument("--ca", required=True)
        p.add_argument("--client-id", required=True)
        p.add_argument("--sekret", required=True)
        p.add_argument("--oczekiwany", required=True, help="the message that lists the devices")

    def przebieg(s, sprzatanie):
        plik_ustawien(s.dom, "[Siec]\nPlikCA=%s\n" % s.args.ca)
        kroki(s, ("konto_podpisu", lambda: walk(s, Dzien(s), s.args)))
    return przejscie(__doc__, "konto_podpisu_", przebieg, argumenty)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Tablet-signed documents through the real program under openbox, against the local signing-service stand-in
(serwer_signontab, started here: its CA goes into the settings file, [Siec] PlikCA, and the default device into
[SignOnTab] UserName and UserID).

The walk: a database and the two stations made from the start window, the signing account saved in the
configuration; a patient and a booking made in the calendar; in the office window the patient form's
"Zgoda na informację o stanie zdrowia": the statement window, "Wyślij do SignOnTab...", the status window,
"Sprawdź status" once the service has the document signed, "Zapisz w dokumentacji zewnętrznej" (the row read
back by the sqlcipher tool, the file byte-identical to the signed one); then a visit's "Ankieta Covid (+SignOnTab)"
sent and the status window hidden, brought back by Ctrl+F5 in the office window, which then refuses to close while
the request waits; the request cancelled, the office window closed; the calendar's booking sends the statement
again and the calendar refuses to close while that request waits. Every step leaves a screenshot in the output
folder. Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import os
import sys

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
from dzien_gabinetu import Dzien, katalog_roboczy, kroki, openbox, plik_ustawien, przejscie  # noqa: E402
from podpis_tabletu import URZADZENIE, Podpis, Serwer  # noqa: E402


def main():
    def argumenty(p):
        p.add_argument("--serwer", required=True, help="the signing-service stand-in program")

    def przebieg(s, sprzatanie):
        serwer = Serwer(s.args.serwer, katalog_roboczy(sprzatanie, "serwer_signontab_"))
        sprzatanie.callback(serwer.zatrzymaj)
        plik_ustawien(s.dom, "[Siec]\nPlikCA=%s\n[SignOnTab]\nUserName=%s\nUserID=u-1\n" % (serwer.dane["ca"], URZADZENIE))
        openbox(s, sprzatanie)
        d = Dzien(s)
        w = Podpis(s, d, serwer)
        kroki(s, d.krok1_nowa_baza, w.konfiguracja, w.pacjent, w.oswiadczenie, w.ankieta, w.kalendarz,
              d.zamknij_program, w.bledy_uslugi)
    return przejscie(__doc__, "podpis_", przebieg, argumenty)


if __name__ == "__main__":
    sys.exit(main())

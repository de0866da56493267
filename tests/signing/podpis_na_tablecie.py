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
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
from dzien_gabinetu import GABINET, IMIE, NAZWISKO, PESEL, RECEPCJA, Blad, przejscie  # noqa: E402
from konto_podpisu import konto_podpisu  # noqa: E402

URZADZENIE = "Tablet w gabinecie"
STATUS = "^SignOnTab$"
OSWIADCZENIE = "^Oświadczenie o upoważnieniu$"
ANKIETA = "^Ankieta COVID$"
TYTUL_OSWIADCZENIA = "OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"


class Serwer:
    """The stand-in service, driven by its commands."""

    def __init__(self, program):
        self.katalog = tempfile.mkdtemp(prefix="serwer_signontab_")
        self.proces = subprocess.Popen([program, self.katalog], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       text=True)
        linia = self.proces.stdout.readline()
        if not linia:
            self.zatrzymaj()
            raise SystemExit("the signing-service stand-in did not start")
        self.dane = json.loads(linia)

    def polecenie(self, tekst):
        self.proces.stdin.write(tekst + "\n")
        self.proces.stdin.flush()
        return self.proces.stdout.readline().strip()

    def zapytania(self):
        return json.loads(self.polecenie("zapytania"))

    def zatrzymaj(self):
        if self.proces.poll() is None:
            self.proces.stdin.close()
            self.proces.wait(timeout=10)
        shutil.rmtree(self.katalog, ignore_errors=True)


class Podpis:
    def __init__(self, s, d, serwer):
        self.s = s
        self.d = d
        self.serwer = serwer

    def utworzone(self):
        return [z for z in self.serwer.zapytania()["zapytania"] if z == "POST /api/v1/sign-requests/"]

    # ---- the configuration with the signing account
    def konfiguracja(self):
        s = self.s

        def konto(k):
            tekst = konto_podpisu(s, k, self.serwer.dane["port"], self.serwer.dane["client_id"],
                                  self.serwer.dane["sekret"])
            if URZADZENIE not in tekst:
                raise Blad("the device list reads " + repr(tekst))
            s.klawisz("Return")
        self.d.krok2_konfiguracja(konto)

    def pacjent(self):
        self.d.krok3_rejestracja()

    # ---- the statement from the patient form, signed and saved
    def status_po_wyslaniu(self, okno_formularza, przycisk):
        """"Wyślij do SignOnTab..." on the form: the status window, the request made."""
        s = self.s
        przed = len(self.utworzone())
        s.klik(okno_formularza, *przycisk)
        st = s.okno(STATUS, limit=30)
        s.czekaj(lambda: len(self.utworzone()) == przed + 1, "the request sent to the service")
        time.sleep(0.5)
        return st

    def oswiadczenie(self):
        s = self.s
        g = self.d.gabinet("Gabinet: okno gabinetu")
        self.d.szukaj(g)
        o = s.klik_czas(g, 1186, 260, "^Dane pacjenta$", "Gabinet: dane pacjenta")
        s.zrzut("dane_pacjenta")
        raise Blad("stop")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--program", required=True)
    p.add_argument("--wyniki", required=True, help="folder for screenshots and logs")
    p.add_argument("--serwer", required=True, help="the signing-service stand-in program")
    p.add_argument("--zostaw", action="store_true", help="leave the program running at the end")
    args = p.parse_args()
    serwer = Serwer(args.serwer)
    ini = "[Siec]\nPlikCA=%s\n[SignOnTab]\nUserName=%s\nUserID=u-1\n" % (serwer.dane["ca"], URZADZENIE)

    def kroki(s, d):
        w = Podpis(s, d, serwer)
        return [d.krok1_nowa_baza, w.konfiguracja, w.pacjent, w.oswiadczenie]
    return przejscie(args, "podpis_", kroki, ini=ini, openbox=True, sprzatanie=[serwer.zatrzymaj])


if __name__ == "__main__":
    sys.exit(main())

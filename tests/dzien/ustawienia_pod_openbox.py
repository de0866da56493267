#!/usr/bin/env python3
"""A new office's connection settings through the real program under a real window manager (openbox), from a
fresh home folder, against the SMS gateway's stand-in over TLS with a certificate of the walk's own authority.

The walk makes a database and opens the configuration (as the office day does): while its window is open, the
start window's "Zakończ" is greyed like its module buttons (compared with the same button's pixels once the
configuration is closed). Then, in the settings window ("Plik" > "Ustawienia programu ..."):
- the SMS page takes the gateway's account and its https address ("https://127.0.0.1:<port>/"); "Testuj
  połączenie" is refused, the gateway's certificate being of no authority the program trusts, and the message
  names the window, the page and the field of the authorities' file;
- that file is chosen on the "Integracja" page with the chooser beside its field, and saved;
- opened again, the SMS page shows the gateway's host taken from the address, and "Testuj połączenie" reaches
  the gateway over TLS and reads the account's balance;
- an "http://" address typed there is refused on "Zapisz" with a message that names the field and says why.
Every step leaves a screenshot in the output folder.

Runs under an X server of its own (the test command wraps it in xvfb-run); it starts openbox itself.
"""
import json
import os
import subprocess
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TU)
from dzien_gabinetu import (TYTUL_KOMUNIKATU, TYTUL_STARTU, Blad, Dzien, certyfikat, katalog_roboczy,  # noqa: E402
                            kroki, openbox, przejscie, serwer)

MESSAGING = os.path.join(os.path.dirname(TU), "messaging")
SMS_UZYTKOWNIK, SMS_HASLO = "gabinet", "Bramka-7"
SALDO = "Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)"
POLE_CA = 'na karcie "Integracja", w polu "Plik urzędów certyfikacji"'

# Places in the settings window (its client area), as it is laid out at 1366x768.
# "Zapisz" and "Zamknij" sit in the window's bottom-right corner: offsets from it, the window's height
# following its tallest page.
ZAPISZ, ZAMKNIJ = (-132, -18), (-46, -18)
KARTA_INTEGRACJA, KARTA_SMS = (700, 19), (884, 19)
SMS_UZYTKOWNIK_POLE, SMS_HASLO_POLE, SMS_ECO = (206, 50), (206, 76), (22, 126)
SMS_TESTUJ, SMS_HOST = (238, 278), (300, 304)
PLIK_CA_WYBIERZ, PLIK_CA_POLE = (1050, 553), (600, 553)


def zrzut_obszaru(s, obszar):
    x, y, w, h = obszar
    r = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "rgb:-"],
                       env=s.env, capture_output=True)
    return r.stdout


def przycisk(s, w, od_rogu):
    _, _, szer, wys = s.geometria(w)
    s.klik(w, szer + od_rogu[0], wys + od_rogu[1])


class Ustawienia:
    def __init__(self, s, sprzatanie):
        self.s = s
        self.d = Dzien(s)
        k = katalog_roboczy(sprzatanie, "ustawienia_certyfikaty_")
        # The gateway's own certificate is the authority the office is told to trust.
        self.ca, klucz = certyfikat(k, "bramka")
        self.dziennik = os.path.join(k, "bramka.jsonl")
        self.port = serwer(sprzatanie, os.path.join(MESSAGING, "fake_sms.py"), "--cert", self.ca, "--key", klucz,
                           "--dziennik", self.dziennik, "--tryb", os.path.join(k, "tryb.txt"),
                           "--uzytkownik", SMS_UZYTKOWNIK, "--haslo", SMS_HASLO)
        self.szary = None

    # ---- "Zakończ" while the configuration runs ----
    def zakoncz_w_konfiguracji(self, k):
        s = self.s
        start = s.okno(TYTUL_STARTU)
        gx, gy, gw, _ = s.geometria(start)
        # The configuration moved aside, so that the start window's buttons show.
        s.xdo("windowmove", k, gx + gw + 20, gy)
        time.sleep(1.0)
        s.zrzut("zakoncz_w_konfiguracji")
        self.obszar = (gx + 455, gy + 460, 120, 16)  # the middle of "Zakończ"
        self.szary = zrzut_obszaru(s, self.obszar)

    def zakoncz_po_konfiguracji(self):
        s = self.s
        time.sleep(0.5)
        s.zrzut("zakoncz_po_konfiguracji")
        if zrzut_obszaru(s, self.obszar) == self.szary:
            raise Blad('"Zakończ" looks the same while the configuration runs and after it')

    # ---- the settings window ----
    def otworz(self):
        s = self.s
        start = s.okno(TYTUL_STARTU)
        s.klik(start, 20, 8)  # "Plik"
        time.sleep(0.5)
        s.klik(start, 105, 145)  # "Ustawienia programu ..."
        return s.okno("^Ustawienia$")

    def komunikat(self, zawiera, nazwa):
        s = self.s
        _, tekst = s.komunikat()
        s.zrzut(nazwa)
        for t in zawiera:
            if t not in tekst.replace("\n", " "):
                raise Blad("the message lacks %r: %r" % (t, tekst))
        s.klawisz("Return")
        s.bez_okna(TYTUL_KOMUNIKATU)
        return tekst

    def zapisz(self, w):
        """"Zapisz", and the keyring's absence (no keyring in the walk) answered if the program says it."""
        s = self.s
        przycisk(s, w, ZAPISZ)
        s.czekaj(lambda: not s.okna("^Ustawienia$") or s.okna(TYTUL_KOMUNIKATU), "the settings window closed")
        if s.okna(TYTUL_KOMUNIKATU):
            self.komunikat(["magazyn haseł"], "magazyn_hasel")
        s.bez_okna("^Ustawienia$")

    def konto_sms(self):
        s = self.s
        w = self.otworz()
        s.klik(w, *KARTA_SMS)
        time.sleep(0.5)
        s.zrzut("strona_sms_pusta")
        s.wpisz_pole(w, *SMS_UZYTKOWNIK_POLE, SMS_UZYTKOWNIK)
        s.wpisz_haslo(w, *SMS_HASLO_POLE, SMS_HASLO)
        s.klik(w, *SMS_ECO)  # "Wysyłaj wiadomości SMS jako ecoSMS" off: the sender's name shown
        time.sleep(0.3)
        adres = "https://127.0.0.1:%d/" % self.port
        s.wpisz_pole(w, *SMS_HOST, adres)
        s.zrzut("strona_sms_adres_https")
        s.klik(w, *SMS_TESTUJ)
        self.komunikat(["nie jest zaufany", "Ustawienia programu", POLE_CA], "niezaufany_certyfikat")
        if os.path.exists(self.dziennik):
            raise Blad("a request reached the gateway over an untrusted connection")

        s.klik(w, *KARTA_INTEGRACJA)
        time.sleep(0.5)
        s.zrzut("strona_integracja")
        s.klik(w, *PLIK_CA_WYBIERZ)  # "..." beside "Plik urzędów certyfikacji"
        dialog = s.okno("^(Otwórz|Open)")
        time.sleep(0.8)
        s.zrzut("wybor_pliku_ca")
        s.wklej(self.ca)
        s.klawisz("Return")
        s.bez_okna("^(Otwórz|Open)")
        time.sleep(0.3)
        wybrany = s.tekst_pola(w, *PLIK_CA_POLE)
        s.zrzut("plik_ca_wybrany")
        if wybrany != self.ca:
            raise Blad("the CA field reads %r, not %r (dialog %s)" % (wybrany, self.ca, dialog))
        self.zapisz(w)

    def polaczenie_sms(self):
        s = self.s
        w = self.otworz()
        s.klik(w, *KARTA_SMS)
        time.sleep(0.5)
        host = s.tekst_pola(w, *SMS_HOST)
        s.zrzut("strona_sms_host_zapisany")
        if host != "127.0.0.1:%d" % self.port:
            raise Blad("the gateway's field reads %r after the https address was saved" % host)
        s.klik(w, *SMS_TESTUJ)
        tekst = self.komunikat([SALDO], "saldo_bramki")
        s.log("  the account test: " + tekst)
        with open(self.dziennik, encoding="utf-8") as f:
            zadania = [json.loads(linia) for linia in f if linia.strip()]
        if [z["sciezka"] for z in zadania] != ["/user.do"]:
            raise Blad("the gateway saw %s" % [z["sciezka"] for z in zadania])

        # An http address is refused, saying why and where.
        s.wpisz_pole(w, *SMS_HOST, "http://127.0.0.1:%d" % self.port)
        przycisk(s, w, ZAPISZ)
        self.komunikat(['W polu "Adres bramki SMS"', "szyfrowane (TLS)", "https://", 'na karcie "SMS"'],
                       "adres_http_odrzucony")
        if not s.okna("^Ustawienia$"):
            raise Blad("the settings window closed on an http address")
        przycisk(s, w, ZAMKNIJ)
        s.bez_okna("^Ustawienia$")


def main():
    def przebieg(s, sprzatanie):
        openbox(s, sprzatanie)
        u = Ustawienia(s, sprzatanie)
        d = u.d
        kroki(s, d.krok1_nowa_baza, ("konfiguracja", lambda: d.krok2_konfiguracja(u.zakoncz_w_konfiguracji)),
              u.zakoncz_po_konfiguracji, u.konto_sms, u.polaczenie_sms, d.zamknij_program)
    return przejscie(__doc__, "ustawienia_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

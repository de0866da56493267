#!/usr/bin/env python3
"""The eWUŚ insurance check through the real program against the stand-in service (fake_ewus.py), driven by X
input events from a fresh home folder whose settings file names the service ([Ustawienia] gEwusSerwer,
gEwusSerwerNS), its CA ([Siec] PlikCA) and the answers' folder, with no one-time-code secret stored.

The walk: a database and the two stations made from the start window (as the office day does); "Plik" >
"Ustawienia programu ...", the "eWUŚ" page, the password typed, "Sprawdź logowanie": the one-time-code box
("Mechanizmu MFA (TOTP)"), the code typed, and the login's message; then the registration calendar, a booking
and a new patient, whose form checks the PESEL: the coloured status and the messages, and the answer file.
Every step leaves a screenshot in the output folder. Runs under an X server of its own (the test command wraps
it in xvfb-run).
"""
import os
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
from dzien_gabinetu import (TYTUL_STARTU, RECEPCJA, Blad, Dzien, certyfikat, katalog_roboczy, kroki,  # noqa: E402
                            plik_ustawien, przejscie, serwer)
from uslugi_testowe import strona_ewus, zadania_ewus  # noqa: E402

LOGIN, HASLO = "lekarz", "Haslo-1"
SEKRET = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
NS = "ns.ewus.test"
# Not insured, with an additional note: red, and both messages.
NAZWISKO, IMIE, PESEL = "Nowak", "Jan", "81010200134"
STATUS = "osoba bez uprawnień"


def sprawdz_logowanie(s, dziennik):
    start = s.okno(TYTUL_STARTU)
    s.klik(start, 20, 8)  # "Plik"
    time.sleep(0.5)
    s.klik(start, 105, 145)  # "Ustawienia programu ..."
    u = s.okno("^Ustawienia$")
    strona_ewus(s, u, dziennik, HASLO, SEKRET)
    s.klik(u, 1046, 625)  # "Zamknij"
    s.bez_okna("^Ustawienia$")


def sprawdz_z_formularza(d, dziennik, folder):
    s = d.s
    t0 = d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
    k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
    s.klik(k, 50, 73)  # the doctor's station in the list of stations
    time.sleep(0.5)
    r = s.klik_czas(k, 452, 147, "^Rezerwacja$", "Rejestracja: edytor rezerwacji", ile=2)
    p = s.klawisz_czas("F2", "^Dane pacjenta$", "Rejestracja: nowy pacjent", w=r)
    s.wpisz_pole(p, 297, 21, NAZWISKO)
    s.wpisz_pole(p, 297, 49, IMIE)
    s.wpisz_pole(p, 257, 77, PESEL)
    s.klawisz("Tab")
    s.zrzut("nowy_pacjent")
    s.klik(p, 99, s.geometria(p)[3] - 51)  # "Sprawdź status uprawnienia"
    _, tekst = s.komunikat()
    s.zrzut("status_sprawdzony")
    if tekst.strip() != "Status osoby został sprawdzony:\n\n" + STATUS:
        raise Blad("the check says " + repr(tekst))
    s.klawisz("Return")
    _, tekst = s.komunikat()
    if tekst.strip() != "Informacja dodatkowa: UWAGA Pacjent zadeklarował ubezpieczenie":
        raise Blad("the additional information reads " + repr(tekst))
    s.klawisz("Return")
    s.bez_okna("^Mirovel Lekarski$")
    time.sleep(0.3)
    s.zrzut("formularz_ze_statusem")
    z = zadania_ewus(dziennik)
    if [x.get("rodzaj") for x in z] != ["login", "check"] or z[1].get("pesel") != PESEL or z[1]["uwagi"]:
        raise Blad("the service saw %s" % [(x.get("rodzaj"), x.get("pesel"), x.get("uwagi")) for x in z])
    pliki = os.listdir(folder)
    if len(pliki) != 1 or not pliki[0].startswith(PESEL + "_") or ("_%s_OP-" % STATUS) not in pliki[0]:
        raise Blad("the answers' folder holds %s" % pliki)
    s.zamknij("^Dane pacjenta$")  # the new person is not kept
    s.zamknij("^Rezerwacja$")
    s.zamknij("^Terminarz$")


def zamknij_program(s, dziennik):
    """"Zakończ": the settings are written (the keyring's absence reported again) and the session logged out."""
    start = s.okno(TYTUL_STARTU)
    s.klik(start, 515, 468)  # "Zakończ"
    _, tekst = s.komunikat("^Uwaga$")
    if "Czy zamknąć program?" not in tekst:
        raise Blad("closing asks: " + tekst)
    s.klawisz("alt+t")
    _, tekst = s.komunikat()
    if "magazyn haseł" not in tekst:
        raise Blad("unexpected message at the close: " + tekst)
    s.zrzut("zamkniecie")
    s.klawisz("Return")
    s.czekaj(lambda: not s.czy_dziala(), "the program ended", limit=30)
    if s.proces.returncode != 0:
        raise Blad("the program ended with %d" % s.proces.returncode)
    z = zadania_ewus(dziennik)
    if [x.get("rodzaj") for x in z] != ["login", "check", "logout"] or "Exception" in (z[-1].get("odpowiedz") or ""):
        raise Blad("the closing log-out: %s" % [(x.get("rodzaj"), x.get("odpowiedz")) for x in z])
    with open(os.path.join(s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
        if HASLO in f.read():
            raise Blad("the password is in the program's output")


def main():
    def przebieg(s, sprzatanie):
        katalog = katalog_roboczy(sprzatanie, "serwer_ewus_")
        cert, klucz = certyfikat(katalog)
        dziennik = os.path.join(katalog, "dziennik.jsonl")
        port = serwer(sprzatanie, os.path.join(TU, "fake_ewus.py"), "--cert", cert, "--key", klucz, "--dziennik",
                      dziennik, "--tryb", os.path.join(katalog, "tryb.txt"), "--ns", NS, "--login", LOGIN,
                      "--haslo", HASLO, "--sekret", SEKRET)
        folder = os.path.join(s.dom, "ewus")
        os.makedirs(folder, mode=0o700)
        plik_ustawien(s.dom, "[Ustawienia]\ngEwusAktive=1\ngEwusUser=%s\ngEwusDomain=07\ngEwusType=LEK\n"
                      "gEwusSerwer=127.0.0.1:%d\ngEwusSerwerNS=%s\ngEwusFolder=%s\n[Siec]\nPlikCA=%s\n"
                      % (LOGIN, port, NS, folder, cert))
        d = Dzien(s)
        kroki(s, d.krok1_nowa_baza, d.krok2_konfiguracja, ("sprawdz_logowanie", lambda: sprawdz_logowanie(s, dziennik)),
              ("sprawdz_z_formularza", lambda: sprawdz_z_formularza(d, dziennik, folder)),
              ("zamknij_program", lambda: zamknij_program(s, dziennik)))
    return przejscie(__doc__, "ewus_", przebieg)


if __name__ == "__main__":
    sys.exit(main())

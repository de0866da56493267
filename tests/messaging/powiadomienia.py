#!/usr/bin/env python3
"""The reminders window of the real program, reached from the registration calendar's "Powiadomienia" >
"Wyślij powiadomienia ...", driven by X input events from a fresh home folder whose settings file names the
stand-in SMS gateway (fake_sms.py) for the balance line.

The walk: a new database with its two stations (the office-day walk's first steps); tomorrow's reservations
written into it: a pending one, one without usable contacts, an online booking already sent, a blocked one and
one whose e-mail failed; the calendar's menu opens the window with tomorrow's list and the gateway's balance;
"Zablokuj odbiorcę" on the first row is stored for both channels and "Usuń status wysłania" re-arms it; "Zamknij"
closes the window. Every step leaves a screenshot in the output folder. Runs under an X server of its own (the
test command wraps it in xvfb-run).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import (GABINET, RECEPCJA, Blad, Dzien, certyfikat, jutro, katalog_roboczy,  # noqa: E402
                            plik_ustawien, przejscie, serwer)

TYTUL = "^Powiadomienia$"
POWIADOMIENIA_X = 309  # "Powiadomienia" in the calendar's menu bar
UZYTKOWNIK = "gabinet"
SALDO = "Połączenie OK. Liczba dostępnych punktów: "

# SUBJECT, patient card (None: an online booking), e-mail, phone, start, POTW_SMS, POTW_EMAIL
REZERWACJE = [
    ("Śliwińska Żaneta", 801, "zaneta.sliwinska@example.pl", "+48 601-234-567", "09:00", 0, 0),
    ("Grzegorczyk Łukasz", 802, "lukasz@localhost", "22 123 45 67", "09:30", 0, 0),
    ("Wójcik-Kołodziejczyk Małgorzata", None, "m.wojcik@example.pl", "602 000 111", "10:00", 1, 1),
    ("Żółkiewski Bożydar", 803, "bozydar@example.pl", "603000222", "10:30", -2, -2),
    ("Pawłowska Jadwiga", 804, "jadwiga.pawlowska@example.pl", "604000333", "11:00", 0, -1),
]


def tekst_sql(t):
    return "'" + t.replace("'", "''") + "'"


def rezerwacje(d):
    dzien = jutro().isoformat()
    polecenia = []
    for n, (nazwa, karta, mail, tel, godz, sms, email) in enumerate(REZERWACJE, 1):
        nazwisko, imie = nazwa.rsplit(" ", 1)
        if karta is not None:
            polecenia.append("INSERT INTO KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) VALUES (%d, %s, %s, %s, %s);"
                             % (karta, tekst_sql(nazwisko), tekst_sql(imie), tekst_sql(mail), tekst_sql(tel)))
        koniec = "%02d:%s" % (int(godz[:2]) + (1 if godz[3:] == "30" else 0), "00" if godz[3:] == "30" else "30")
        polecenia.append(
            "INSERT INTO Schedules (IDREZ, KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, NOTES, "
            "REZ_I_MAIL, REZ_I_TEL, POTW_SMS, POTW_EMAIL, POTW_SMS_IDMSG) VALUES (%d, 'przypomnienie-%d', "
            "(SELECT IDST FROM STANOWISKA WHERE NAZWA = %s), %d, '%s %s:00', '%s %s:00', %s, 'Konsultacja', %s, %s, "
            "%d, %d, '');"
            % (9000 + n, n, tekst_sql(GABINET), -100 if karta is None else karta, dzien, godz, dzien, koniec,
               tekst_sql(nazwa), tekst_sql(mail if karta is None else ""), tekst_sql(tel if karta is None else ""),
               sms, email))
    polecenia.append("INSERT INTO sl_szablony_pow (Nazwa, Temat, TRESC) VALUES ('Przypomnienie o wizycie', "
                     "'Wizyta #REZERWACJA_DATA#', 'Przypominamy o wizycie #REZERWACJA_DATA# o #REZERWACJA_GODZINA#.');")
    d.sql("\n".join(polecenia))


def status(d, idrez):
    return d.sql("SELECT POTW_SMS || '/' || POTW_EMAIL FROM Schedules WHERE IDREZ = %d;" % idrez)


def walk(d):
    s = d.s
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    rezerwacje(d)
    t0 = d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
    k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
    s.klik(k, POWIADOMIENIA_X, 8)
    time.sleep(0.5)
    s.zrzut("menu_powiadomienia")
    s.klawisz("Down", "Return")  # "Wyślij powiadomienia ..."
    w = s.okno(TYTUL, limit=30)
    time.sleep(1.0)
    if s.okna("^Mirovel Lekarski$"):
        _, tekst = s.komunikat()
        s.zrzut("komunikat_salda")
        raise Blad("the window opened with a message: " + tekst)
    s.zrzut("powiadomienia")
    _, _, ww, wh = s.geometria(w)
    pierwszy = 9001
    if status(d, pierwszy) != ["0/0"]:
        raise Blad("the first reservation starts as %s" % status(d, pierwszy))
    s.klik(w, 110, 136)  # the first row
    s.klik(w, 204, wh - 24)  # "Zablokuj odbiorcę"
    s.czekaj(lambda: status(d, pierwszy) == ["-2/-2"], "the first reservation blocked", limit=10)
    time.sleep(0.5)
    s.zrzut("zablokowany")
    s.klik(w, 110, 136)
    s.klik(w, 336, wh - 24)  # "Usuń status wysłania"
    s.czekaj(lambda: status(d, pierwszy) == ["0/0"], "the first reservation re-armed", limit=10)
    time.sleep(0.5)
    s.zrzut("odblokowany")
    s.klik(w, ww - 52, wh - 24)  # "Zamknij"
    s.bez_okna(TYTUL)
    s.zrzut("zamkniete")


if __name__ == "__main__":
    def przebieg(s, sprzatanie):
        katalog = katalog_roboczy(sprzatanie, "bramka_")
        cert, klucz = certyfikat(katalog, "bramka")
        # No keyring in the walk: the account's password is empty, and the stand-in takes it so.
        port = serwer(sprzatanie, os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_sms.py"),
                      "--cert", cert, "--key", klucz, "--dziennik", os.path.join(s.wyniki, "bramka.jsonl"),
                      "--tryb", os.path.join(katalog, "tryb.txt"), "--uzytkownik", UZYTKOWNIK, "--haslo", "")
        plik_ustawien(s.dom, "[SMS]\nSMSUser=%s\nSMSHost=127.0.0.1:%d\n[Siec]\nPlikCA=%s\n" % (UZYTKOWNIK, port, cert))
        walk(Dzien(s))

    sys.exit(przejscie(__doc__, "powiadomienia_", przebieg))

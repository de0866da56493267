#!/usr/bin/env python3
"""One visit sent to the stand-in platform P1 (fake_p1.py with its FHIR store) through the real program, driven
by X input events from a fresh home folder whose settings file names the platform ([P1] HostIntegracyjny,
Domena) and its CA ([Siec] PlikCA).

The walk: a database and the two stations made from the start window (as the office day does); the doctor's
station given its medical-event settings and certificates, a patient, a visit with two coded rows (written to
the database as the visit window would); "Zdarzenia Medyczne" from the start window, the visit selected and
"Wyślij zaznaczoną": the visit's status and the platform's requests (the Provenance's signature verified there
with xmlsec1); then the tab "EDM". Every step leaves a screenshot in the output folder. Runs under an X server of
its own (the test command wraps it in xvfb-run).
"""
import datetime
import os
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TU, "..", "dzien"))
from dzien_gabinetu import GABINET, Dzien, katalog_roboczy, kroki, plik_ustawien, przejscie, serwer  # noqa: E402
from uslugi_testowe import HASLO_TLS, HASLO_WSS, certyfikaty_p1, wyslij_zm, zadania_p1  # noqa: E402

DOMENA = "p1.test.invalid"
NAZWISKO, IMIE, PESEL = "Zielińska", "Anna", "90010112349"


def formularz(pozycje):
    """A stored form text: name, value and the item's end mark, each line ended by CR LF."""
    return "".join("%s\r\n%s\r\n#@#\r\n" % (n, w) for n, w in pozycje)


def tekst_sql(t):
    return "'" + t.replace("'", "''") + "'"


def dane_zdarzenia(d, k):
    """The doctor's station reports to the integration host; a patient and yesterday's visit with two rows."""
    u = formularz([("ZMPlatforma", "1"), ("ZMWystawca", "1"), ("ZMOID", "9999"),
                   ("ZMKsiegaRejestrowa", "000000012345"), ("ZMKodMiejsca", "001"), ("ZMIzba", "2.4.63-Izba"),
                   ("ZMZaMedNumer", "11"), ("ZMTLS", os.path.join(k, "tls.p12")), ("ZMPassTLS", HASLO_TLS),
                   ("ZMWSS", os.path.join(k, "wss.p12")), ("ZMPassWSS", HASLO_WSS)])
    wczoraj = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
    d.sql("UPDATE STANOWISKA SET ZMRaportuj=1, ZMNumerPWZ='1234567', ZMNumerPWZGrupa=11, ZMUstawienia=%s "
          "WHERE NAZWA=%s;" % (tekst_sql(u), tekst_sql(GABINET)))
    d.sql("INSERT INTO kartoteka (NAZWISKO, IMIE, PESEL, telefon) VALUES (%s, %s, '%s', '600700800');"
          % (tekst_sql(NAZWISKO), tekst_sql(IMIE), PESEL))
    d.sql("INSERT INTO wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, "
          "ZMPayor, ZMNFZOddzial) SELECT k.IDKARTY, '%s 10:00:00', 'Porada', 0, s.IDST, '4 Porada', 2, "
          "'07 - Mazowiecki' FROM kartoteka k, STANOWISKA s WHERE k.PESEL='%s' AND s.NAZWA=%s;"
          % (wczoraj, PESEL, tekst_sql(GABINET)))
    d.sql("INSERT INTO procedury (ID_PROC_WIZYTA, typ_proc, ZMStatus, kod_procedury, nazwa_proc, LiczbaPunktow, "
          "dotyczy) SELECT max(IDWIZYTY), 1001, 0, 'J02.9', 'Ostre zapalenie gardła, nieokreślone', 46187.5, '' "
          "FROM wizyty;")
    d.sql("INSERT INTO procedury (ID_PROC_WIZYTA, typ_proc, ZMStatus, kod_procedury, nazwa_proc) "
          "SELECT max(IDWIZYTY), 5, 0, '89.00', 'Porada lekarska, konsultacja, asysta' FROM wizyty;")


def zakladka_edm(d, zm, dziennik):
    s = d.s
    s.klik(zm, 266, 13)  # the tab "EDM", the last of the three
    time.sleep(0.8)
    s.zrzut("zakladka_edm")
    # "Get token" with "Podmiot" unchecked: station 2, the doctor's when it got that number.
    gabinet_2 = d.sql("SELECT count(*) FROM STANOWISKA WHERE IDST=2 AND NAZWA=%s;" % tekst_sql(GABINET)) == ["1"]
    s.klik(zm, 932, 450)  # "Get token"
    if gabinet_2:
        s.czekaj(lambda: any(w["sciezka"] == "/services/ObslugaGenerowanieTokenuSamlWS" for w in zadania_p1(dziennik)),
                 "the SAML token request at the platform")
    time.sleep(1.0)
    s.zrzut("get_token")
    s.klawisz("Escape")
    s.bez_okna("^ZM$")


def przebieg(s, sprzatanie):
    k = katalog_roboczy(sprzatanie, "serwer_p1_")
    certyfikaty_p1(k)
    dziennik = os.path.join(k, "dziennik.jsonl")
    port = serwer(sprzatanie, os.path.join(TU, "fake_p1.py"), "--cert", os.path.join(k, "serwer.pem"),
                  "--key", os.path.join(k, "serwer.key"), "--ca", os.path.join(k, "ca.pem"),
                  "--wss", os.path.join(k, "wss.pem"), "--domena", DOMENA, "--dziennik", dziennik,
                  "--tryb", os.path.join(k, "tryb.txt"), "--fhir", os.path.join(k, "fhir.json"))
    plik_ustawien(s.dom, "[P1]\nHostIntegracyjny=127.0.0.1:%d\nHostProdukcyjny=127.0.0.1:1\nDomena=%s\n"
                         "[Siec]\nPlikCA=%s\n" % (port, DOMENA, os.path.join(k, "ca.pem")))
    d = Dzien(s)
    okno = []
    kroki(s, d.krok1_nowa_baza, d.krok2_konfiguracja, ("dane_zdarzenia", lambda: dane_zdarzenia(d, k)),
          ("wyslij", lambda: okno.append(wyslij_zm(d, dziennik))),
          ("zakladka_edm", lambda: zakladka_edm(d, okno[0], dziennik)))


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "zm_", przebieg))

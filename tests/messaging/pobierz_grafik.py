#!/usr/bin/env python3
"""The calendar's "Import/Eksport" > "Pobierz dane" of the real program against the stand-in POP3 server
(fake_pop3.py, TLS from the first byte), driven by X input events from a fresh home folder whose settings file
names the server ([Poczta] gPOPServer, gPOPPort, gSMTPSSL) and its CA ([Siec] PlikCA).

The walk: a new database with its two stations (the office-day walk's first steps), the exchange passphrase
stored, the registration calendar opened, "Pobierz dane" chosen; the message that the file was fetched, then
the import of the booking it brings. The mailbox holds a foreign message and an exchange message sealed with
the passphrase; afterwards only the foreign one is left. Every step leaves a screenshot in the output folder.
Runs under an X server of its own (the test command wraps it in xvfb-run).
"""
import datetime
import email.message
import email.policy
import hashlib
import os
import sys
import xml.sax.saxutils

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import (GABINET, Blad, Dzien, certyfikat, jutro, katalog_roboczy,  # noqa: E402
                            plik_ustawien, przejscie, serwer)
from uslugi_testowe import pobierz_grafik  # noqa: E402

UZYTKOWNIK = "gabinet@example.test"
HASLO_WYMIANY = "Wymiana-grafikow-2026"
NAZWISKO, IMIE = "Zielińska", "Ewa"


def plik_wymiany(data):
    """One booking of the doctor's station on `data` 11:00-11:30, from another installation."""
    dzien = (data - datetime.date(1899, 12, 30)).days
    a = {"ST_NAZWA": GABINET, "ID_PACJENTA": "77", "SUBJECT": "Wizyta z wymiany", "NOTES": "z innej placówki",
         "status": "1", "STARTTIME_DZIEN": dzien, "STARTTIME_GODZ": "11", "STARTTIME_MINUTA": "00",
         "ENDTIME_DZIEN": dzien, "ENDTIME_GODZ": "11", "ENDTIME_MINUTA": "30", "Nazwisko": NAZWISKO, "imie": IMIE,
         "pesel": "", "adres": "Kraków", "telefon": "500600700", "dataurodzenia": "1980-02-01"}
    atrybuty = " ".join("%s=%s" % (k, xml.sax.saxutils.quoteattr(str(v))) for k, v in a.items())
    tekst = ('<?xml version="1.0" encoding="UTF-8"?>\n<MIR_EXPORT><REZERWACJE LIC="INNA-PLACOWKA"><ITEM %s/>'
             '</REZERWACJE></MIR_EXPORT>\n' % atrybuty)
    # The sealed layout: magic, salt, nonce, AES-256-GCM ciphertext and tag, the magic authenticated.
    magia, sol, nonce = b"MIRX1\n", os.urandom(16), os.urandom(12)
    klucz = hashlib.pbkdf2_hmac("sha256", HASLO_WYMIANY.encode("utf-8"), sol, 200000, 32)
    return magia + sol + nonce + AESGCM(klucz).encrypt(nonce, tekst.encode("utf-8"), magia)


def wiadomosc(temat, zalaczniki):
    m = email.message.EmailMessage(policy=email.policy.SMTP)
    m["From"] = "rejestracja@example.test"
    m["To"] = UZYTKOWNIK
    m["Subject"] = temat
    m.set_content("Grafik w załączniku.")
    for nazwa, dane in zalaczniki:
        m.add_attachment(dane, maintype="application", subtype="octet-stream", filename=nazwa)
    return m.as_bytes()


def walk(d, skrzynka, data):
    s = d.s
    k = d.kalendarz_z_haslem_wymiany(HASLO_WYMIANY)
    s.zrzut("kalendarz")
    pobierz_grafik(s, k, "po_imporcie")
    rez = d.sql("SELECT r.SUBJECT, r.STARTTIME, r.REZ_I, k.NAZWISKO, s.NAZWA FROM Schedules r "
                "JOIN kartoteka k ON k.IDKARTY = r.ID_PACJENTA JOIN STANOWISKA s ON s.IDST = r.ID_STANOWISKA;")
    oczekiwana = "Wizyta z wymiany|%s 11:00:00|1|%s|%s" % (data.isoformat(), NAZWISKO, GABINET)
    if rez != [oczekiwana]:
        raise Blad("the imported bookings: %s" % rez)
    zostaly = sorted(os.listdir(skrzynka))
    if zostaly != ["001.eml"]:
        raise Blad("left in the mailbox: %s" % zostaly)
    if os.path.exists(os.path.join(d.folder, "grafik_eksport.mirx")):
        raise Blad("the downloaded file was not removed after the import")


def przebieg(s, sprzatanie):
    # Tomorrow taken once: a walk that runs across midnight must not expect another day than its file brings.
    data = jutro()
    katalog = katalog_roboczy(sprzatanie, "pop3_")
    cert, klucz = certyfikat(katalog, "bramka")
    skrzynka = os.path.join(katalog, "skrzynka")
    os.makedirs(skrzynka)
    with open(os.path.join(skrzynka, "001.eml"), "wb") as f:
        f.write(wiadomosc("Faktura za marzec", [("eksport.mirx", b"obcy")]))
    with open(os.path.join(skrzynka, "002.eml"), "wb") as f:
        f.write(wiadomosc("mir_grafik_XYZ_{8F1C2D3E-0000-4000-8000-000000000001}",
                          [("zdjecie.jpg", b"\xff\xd8\xff"), ("eksport.mirx", plik_wymiany(data))]))
    # No keyring in the walk: the account's password is empty, and the stand-in takes it so.
    port = serwer(sprzatanie, os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_pop3.py"),
                  "--cert", cert, "--key", klucz, "--skrzynka", skrzynka,
                  "--dziennik", os.path.join(s.wyniki, "pop3.jsonl"), "--uzytkownik", UZYTKOWNIK, "--haslo", "", "--tls")
    plik_ustawien(s.dom, "[Poczta]\ngPOPServer=127.0.0.1\ngPOPPort=%d\nSMTPUser=%s\ngSMTPSSL=1\n[Siec]\nPlikCA=%s\n"
                  % (port, UZYTKOWNIK, cert))
    walk(Dzien(s), skrzynka, data)


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "pobierz_grafik_", przebieg))

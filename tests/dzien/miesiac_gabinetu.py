#!/usr/bin/env python3
"""An office's month through the real program, driven by X input events from a fresh home folder,
against local stand-ins of every outside service, all on 127.0.0.1 and started here once: the platform P1
(HTTPS with a client certificate, its FHIR store verifying the XAdES signature and the JWT), eWUŚ (SOAP with a
one-time code), the SMS gateway, SMTP (aiosmtpd), POP3 and the signing service (serwer_signontab). Their
certificates make one CA file ([Siec] PlikCA); their hosts are typed into the settings window's fields.

The steps:
  1. "Konfiguracja": the database and the office-day stations; the doctor's station given its P1 identity (the
     test's PKCS#12 files) in the station window, the signing account on the configuration's "Administracja"
     page, then the settings window's mail page (SMTP and POP3), the P1 hosts on its "Integracja" page, the SMS
     page with the gateway's host and the eWUŚ page with the service's hosts and the login with its one-time code.
  2. "Rejestracja": three reservations for tomorrow booked in the calendar (three new patients: one with a
     mobile phone, two with e-mail addresses); the reminders window sends tomorrow's reminders: the gateway got
     one SMS, the SMTP server two e-mails, and the reservations are stored as sent.
  3. "Gabinet": the patient's insurance checked from the patient form (eWUŚ), a visit from the booking with a
     procedure and an ICD-10 diagnosis, sent to P1 from the medical-events window.
  4. An echocardiography examination added to the visit from a template through its form and its report printed
     to PDF; the consent sent from the patient form to the tablet, signed by the service with a real PDF
     signature (pdfsig: valid) and found in the patient's documentation.
  5. The schedule sent from the calendar's "Import/Eksport" through the SMTP stand-in; the message put into the
     POP3 stand-in's mailbox; a second installation (a home folder and database of its own) fetches and imports
     it: all three reservations there.
  6. The office window's "Zestawienie wizyt ...": the month's visits report and the procedures report previewed
     and saved to PDF, the visits exported to CSV and read back by Python's csv with the visit of step 3 in it;
     the patient statistics ("Wydruki") to PDF.
  7. The program started again: the bookings, their sent status, the visit and its documents are there, and
     PRAGMA integrity_check through the sqlcipher tool answers ok.
Every step leaves screenshots in the output folder (kNN_... at its end); the times from each click to the window
it opens are printed at the end and written to czasy.json. Runs under an X server of its own (the test command
wraps it in xvfb-run).
"""
import csv
import email
import email.policy
import json
import os
import shutil
import subprocess
import sys
import time

TU = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TU)
from dzien_gabinetu import (GABINET, IMIE, NAZWISKO, PESEL, RECEPCJA, TYTUL_KOMUNIKATU, TYTUL_STARTU,  # noqa: E402
                            Blad, Dzien, Spacer, certyfikat, jutro, katalog_roboczy, plik_ustawien, przejscie, serwer)
from podpis_tabletu import URZADZENIE, Podpis, Serwer, konto_podpisu  # noqa: E402
from uslugi_testowe import (HASLO_TLS, HASLO_WSS, certyfikaty_p1, pobierz_grafik, strona_ewus, strona_sms,  # noqa: E402
                            wyslij_w_oknie_zm, zadania_ewus, zadania_p1)

EHEALTH = os.path.join(TU, "..", "ehealth")
MESSAGING = os.path.join(TU, "..", "messaging")
SMTP = os.path.join(TU, "..", "data", "net", "fixtures", "smtp_serwer.py")

DOMENA_P1 = "p1.test.invalid"
EWUS_LOGIN, EWUS_HASLO, EWUS_SEKRET, EWUS_NS = "lekarz", "Haslo-1", "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ", "ns.ewus.test"
SMS_UZYTKOWNIK, SMS_HASLO = "gabinet", "Tajne-haslo1"
SMS_NADAWCA = 'Gabinet: dr "Nowak"'
SMS_SALDO = "Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)"
POCZTA_UZYTKOWNIK, POCZTA_HASLO = "gabinet@example.test", "Poczta-haslo-7"
POCZTA_NADAWCA = "Gabinet Nowak"
HASLO_WYMIANY = "Wymiana-grafikow-2026"
PWZ = "1234567"
# Tomorrow's other two patients: e-mail addresses only, so that they get e-mails and no SMS; booked after the
# walk's patient, who stays the first of tomorrow's list.
TELEFON = "601234567"
PACJENCI_EMAIL = (("Zielińska", "Ewa", "76031512342", "zielinska@example.test", "12:00"),
                  ("Kowalczyk", "Marek", "68110205676", "kowalczyk@example.test", "13:00"))
PODGLAD = r"^Mirovel Lekarski$"
WIZYTA = r"^Dane wizyty"
EDYTUJ = (1186, 260)  # the office window's "Edytuj"


class Uslugi:
    """The stand-ins, started once, and the CA file that trusts them all."""

    def __init__(self, s, sprzatanie, program_podpisu):
        k = self.katalog = katalog_roboczy(sprzatanie, "miesiac_uslugi_")
        p = lambda n: os.path.join(k, n)  # noqa: E731
        certyfikaty_p1(k)
        self.p1_dziennik = p("p1.jsonl")
        self.p1 = serwer(sprzatanie, os.path.join(EHEALTH, "fake_p1.py"), "--cert", p("serwer.pem"), "--key",
                         p("serwer.key"), "--ca", p("ca.pem"), "--wss", p("wss.pem"), "--domena", DOMENA_P1,
                         "--dziennik", self.p1_dziennik, "--tryb", p("p1_tryb.txt"), "--fhir", p("fhir.json"))
        ewus_cert, ewus_klucz = certyfikat(k, "ewus")
        self.ewus_dziennik = p("ewus.jsonl")
        self.ewus_folder = os.path.join(s.dom, "ewus")
        os.makedirs(self.ewus_folder, mode=0o700)
        self.ewus = serwer(sprzatanie, os.path.join(EHEALTH, "fake_ewus.py"), "--cert", ewus_cert, "--key",
                           ewus_klucz, "--dziennik", self.ewus_dziennik, "--tryb", p("ewus_tryb.txt"), "--ns",
                           EWUS_NS, "--login", EWUS_LOGIN, "--haslo", EWUS_HASLO, "--sekret", EWUS_SEKRET)
        sms_cert, sms_klucz = certyfikat(k, "bramka")
        self.sms_dziennik = p("bramka.jsonl")
        self.sms = serwer(sprzatanie, os.path.join(MESSAGING, "fake_sms.py"), "--cert", sms_cert, "--key", sms_klucz,
                          "--dziennik", self.sms_dziennik, "--tryb", p("bramka_tryb.txt"),
                          "--uzytkownik", SMS_UZYTKOWNIK, "--haslo", SMS_HASLO)
        poczta_cert, poczta_klucz = certyfikat(k, "poczta")
        self.wyslane = p("wyslane")
        self.skrzynka = p("skrzynka")
        os.makedirs(self.wyslane)
        os.makedirs(self.skrzynka)
        self.smtp = serwer(sprzatanie, SMTP, "--tryb", "tls", "--cert", poczta_cert, "--key", poczta_klucz,
                           "--katalog", self.wyslane, "--login", POCZTA_UZYTKOWNIK, "--haslo", POCZTA_HASLO)
        # The second installation has no password for the mailbox (no keyring in the walk): the account takes none.
        self.pop3 = serwer(sprzatanie, os.path.join(MESSAGING, "fake_pop3.py"), "--cert", poczta_cert, "--key",
                           poczta_klucz, "--skrzynka", self.skrzynka, "--dziennik", p("pop3.jsonl"),
                           "--uzytkownik", POCZTA_UZYTKOWNIK, "--haslo", "", "--tls")
        self.podpis = Serwer(program_podpisu, katalog_roboczy(sprzatanie, "miesiac_podpis_"))
        sprzatanie.callback(self.podpis.zatrzymaj)
        self.ca = p("zaufane.pem")
        with open(self.ca, "w") as f:
            for plik in (p("ca.pem"), ewus_cert, sms_cert, poczta_cert, self.podpis.dane["ca"]):
                with open(plik) as g:
                    f.write(g.read())

    def ustawienia(self):
        """The settings file: the CA that trusts the stand-ins and the eWUŚ account's fixed parts. Where the services
        are (eWUŚ, the SMS gateway, P1) and what an office types (passwords, the mail account, the SMS sender) goes
        through the settings window."""
        return ("[Ustawienia]\ngEwusAktive=1\ngEwusUser=%s\ngEwusDomain=07\ngEwusType=LEK\n"
                "gEwusFolder=%s\ngEwusAutoCheck=0\n[SMS]\nSMSUser=%s\nSMSeco=0\n[SignOnTab]\nUserName=%s\nUserID=u-1\n"
                "[Siec]\nPlikCA=%s\n"
                % (EWUS_LOGIN, self.ewus_folder, SMS_UZYTKOWNIK, URZADZENIE, self.ca))

    def hosty(self):
        """The hosts as the settings window's fields take them and the settings file then holds them."""
        return {"gEwusSerwer": "127.0.0.1:%d" % self.ewus, "gEwusSerwerNS": EWUS_NS,
                "SMSHost": "127.0.0.1:%d" % self.sms, "HostProdukcyjny": "127.0.0.1:%d" % self.p1,
                "HostIntegracyjny": "127.0.0.1:1", "Domena": DOMENA_P1}


class Miesiac:
    def __init__(self, s, sprzatanie, u):
        self.s = s
        self.sprzatanie = sprzatanie
        self.u = u
        self.d = Dzien(s)
        self.podpis = Podpis(s, self.d, u.podpis)

    # ---- 1. ----
    def stanowisko_zm(self, w):
        """The station window's "Zdarzenia Medyczne" page: the doctor's P1 identity and certificates."""
        s = self.s
        k = self.u.katalog
        s.klik(w, 588, 106)  # "Zdarzenia Medyczne"
        time.sleep(0.4)
        s.klik(w, 29, 137)  # "Raportuj zdarzenia medyczne z tego stanowiska"
        time.sleep(0.3)
        s.wpisz_pole(w, 567, 164, PWZ)  # "Numer PWZ"
        s.klik(w, 567, 248)  # "Podmiot"
        time.sleep(0.4)
        s.klawisz("Down", "Return")  # "Praktyka lekarska"
        time.sleep(0.4)
        s.klik(w, 567, 276)  # "Izba praktyki", shown for a practice
        time.sleep(0.4)
        s.klawisz("Down", "Return")
        time.sleep(0.3)
        s.wpisz_pole(w, 567, 304, "000000012345")  # "Numer księgi rejestrowej"
        s.wpisz_pole(w, 567, 332, "001")  # "Kod miejsca/jednostki/komórki"
        s.wpisz_pole(w, 567, 360, "9999")  # "OID (nadany przez P1)"
        s.wpisz_pole(w, 550, 416, os.path.join(k, "tls.p12"))  # "TLS"
        s.wpisz_haslo(w, 567, 444, HASLO_TLS)  # "Hasło do TLS"
        s.wpisz_pole(w, 550, 472, os.path.join(k, "wss.p12"))  # "WSS"
        s.wpisz_haslo(w, 567, 500, HASLO_WSS)  # "Hasło do WSS"
        # "Platforma integracyjna" stays off, as an office has it (the window warns when it is on): the settings
        # file points the production host at the stand-in.
        s.zrzut("stanowisko_zm")

    def konfiguracja(self):
        s = self.s
        d = self.d
        d.krok1_nowa_baza()

        def konto(k):
            dane = self.u.podpis.dane
            tekst = konto_podpisu(s, k, dane["port"], dane["client_id"], dane["sekret"])
            if URZADZENIE not in tekst:
                raise Blad("the device list reads " + repr(tekst))
            s.klawisz("Return")
        d.krok2_konfiguracja(konto, gabinet=self.stanowisko_zm)
        zm = d.sql("SELECT ZMRaportuj, ZMNumerPWZ, ZMUstawienia FROM STANOWISKA WHERE NAZWA = '%s';" % GABINET)
        s.log("  ZM settings: %s" % " ".join(zm).replace("\r\n", " ")[:400])
        if not zm or not zm[0].startswith("1|%s|" % PWZ) or "tls.p12" not in " ".join(zm):
            raise Blad("the station's P1 identity is not stored: %s" % zm)

        start = s.okno(TYTUL_STARTU)
        s.klik(start, 20, 8)  # "Plik"
        time.sleep(0.5)
        t0 = time.monotonic()
        s.klik(start, 105, 145)  # "Ustawienia programu ..."
        w = s.okno("^Ustawienia$", pomiar="Start: okno ustawień", od=t0)
        self.strona_poczty(w)
        h = self.u.hosty()
        self.strona_p1(w, h)
        strona_sms(s, w, self.u.sms_dziennik, SMS_UZYTKOWNIK, SMS_HASLO, SMS_NADAWCA, SMS_SALDO, host=h["SMSHost"])
        strona_ewus(s, w, self.u.ewus_dziennik, EWUS_HASLO, EWUS_SEKRET, serwery=(h["gEwusSerwer"], h["gEwusSerwerNS"]))
        # "Zapisz" sits in the window's bottom-right corner, wherever the pages' contents put that corner.
        _, _, szer, wys = s.geometria(w)
        s.klik(w, szer - 132, wys - 18)  # "Zapisz": saves and closes
        # The keyring's absence was said at "Sprawdź logowanie", with every password typed by then: not again.
        s.czekaj(lambda: not s.okna("^Ustawienia$") or s.okna(TYTUL_KOMUNIKATU), "the settings window closed")
        if s.okna(TYTUL_KOMUNIKATU):
            _, tekst = s.komunikat()
            raise Blad("saving the settings says " + repr(tekst))

    def strona_poczty(self, w):
        """The settings window's "Poczta elektroniczna" page: the SMTP and POP3 stand-ins with TLS, the account."""
        s = self.s
        s.klik(w, 785, 19)
        time.sleep(0.5)
        s.wpisz_pole(w, 663, 78, "127.0.0.1")  # "Nazwa serwera SMTP"
        s.wpisz_pole(w, 305, 104, str(self.u.smtp))  # "Numer portu"
        s.wpisz_pole(w, 642, 211, POCZTA_UZYTKOWNIK)  # "Nazwa użytkownika"
        s.wpisz_haslo(w, 642, 237, POCZTA_HASLO)  # "Hasło"
        s.wpisz_pole(w, 642, 287, POCZTA_NADAWCA)  # "Nazwa nadawcy wiadomości"
        s.wpisz_pole(w, 642, 313, POCZTA_UZYTKOWNIK)  # "Adres e-mail nadawcy"
        s.klik(w, 22, 338)  # "Użyj SSL"
        s.wpisz_pole(w, 642, 363, POCZTA_UZYTKOWNIK)  # "Domyślny adresat wiadomości": the other installation
        s.wpisz_pole(w, 614, 443, "127.0.0.1")  # "Nazwa serwera POP3"
        s.wpisz_pole(w, 207, 469, str(self.u.pop3))  # its port
        s.zrzut("strona_poczty")


    def strona_p1(self, w, h):
        """The settings window's "Integracja" page: the platform P1's hosts and domain (the stand-in's)."""
        s = self.s
        s.klik(w, 700, 19)  # "Integracja"
        time.sleep(0.5)
        s.wpisz_pole(w, 600, 416, h["HostProdukcyjny"])  # "Adres platformy P1"
        s.wpisz_pole(w, 600, 442, h["HostIntegracyjny"])  # "Adres platformy integracyjnej P1"
        s.wpisz_pole(w, 600, 468, h["Domena"])  # "Domena P1"
        s.zrzut("strona_p1")

    def sprawdz_plik_ustawien(self, s):
        """The settings file, written when the program ends: the mail account typed in step 1 without its
        password, and no other password either."""
        ini = os.path.join(s.dom, ".config", "vantiro", "mirovel", "mirovel.ini")
        with open(ini, encoding="utf-8") as f:
            tekst = f.read()
        hosty = ["%s=%s" % kv for kv in self.u.hosty().items()]
        for t in ["SMTPSerwer=127.0.0.1", "SMTPUser=" + POCZTA_UZYTKOWNIK, "gPOPServer=127.0.0.1"] + hosty:
            if t not in tekst:
                raise Blad("the settings file has no %s:\n%s" % (t, tekst))
        for t in (POCZTA_HASLO, SMS_HASLO, EWUS_HASLO, HASLO_TLS, HASLO_WSS):
            if t in tekst:
                raise Blad("a password is in the settings file")

    # ---- 2. ----
    def kalendarz(self):
        s = self.s
        t0 = self.d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
        k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
        s.klik(k, 50, 73)  # the doctor's station; the scale and the first hour are kept from the first booking
        time.sleep(0.5)
        return k

    def rezerwuj(self, k, y, nazwisko, imie, pesel, adres):
        """A booking of tomorrow at the calendar's row `y` for a new patient with an e-mail address."""
        s = self.s
        r = s.klik_czas(k, 452, y, "^Rezerwacja$", "Rejestracja: edytor rezerwacji", ile=2)
        s.wpisz(r, "Kontrola")
        p = s.klawisz_czas("F2", "^Dane pacjenta$", "Rejestracja: nowy pacjent", w=r)
        s.wpisz_pole(p, 297, 21, nazwisko)
        s.wpisz_pole(p, 297, 49, imie)
        s.wpisz_pole(p, 257, 77, pesel)
        s.klawisz("Tab")
        s.wpisz_pole(p, 733, 189, adres)  # "E-MAIL"
        s.zrzut("nowy_pacjent_" + nazwisko)
        s.klawisz("F9")
        s.bez_okna("^Dane pacjenta$")
        s.wpisz_pole(r, 195, 345, "30")
        s.klawisz("F9")
        s.bez_okna("^Rezerwacja$")

    def rezerwacje(self):
        return self.d.sql("SELECT substr(r.STARTTIME, 1, 16), k.NAZWISKO, r.POTW_SMS, r.POTW_EMAIL FROM Schedules r "
                          "JOIN kartoteka k ON k.IDKARTY = r.ID_PACJENTA ORDER BY r.STARTTIME;")

    def rejestracja(self):
        s = self.s
        d = self.d
        d.krok3_rejestracja(lambda p: s.wpisz_pole(p, 733, 161, TELEFON))  # "Telefon"
        k = self.kalendarz()
        for (nazwisko, imie, pesel, adres, godzina) in PACJENCI_EMAIL:
            # 10:00 is the first row shown, 12 pixels a 5 minutes
            self.rezerwuj(k, 147 + 144 * (int(godzina[:2]) - 10), nazwisko, imie, pesel, adres)
        s.zrzut("trzy_rezerwacje")
        dzien = jutro().isoformat()
        oczekiwane = sorted(["%s %s|%s|0|0" % (dzien, g, n) for n, _, _, _, g in PACJENCI_EMAIL]
                            + ["%s 11:00|%s|0|0" % (dzien, NAZWISKO)])
        if self.rezerwacje() != oczekiwane:
            raise Blad("tomorrow's bookings: %s" % self.rezerwacje())
        # The office's reminder text, one template for both channels (the window lists the dictionary's templates).
        d.sql("INSERT INTO sl_szablony_pow (Nazwa, Temat, TRESC) VALUES ('Przypomnienie o wizycie', "
              "'Wizyta #REZERWACJA_DATA#', 'Przypominamy o wizycie #REZERWACJA_DATA# o #REZERWACJA_GODZINA#.');")
        s.klik(k, 309, 8)  # "Powiadomienia"
        time.sleep(0.5)
        t0 = time.monotonic()
        s.klawisz("Down", "Return")  # "Wyślij powiadomienia ..."
        w = s.okno("^Powiadomienia$", limit=30, pomiar="Rejestracja: okno powiadomień", od=t0)
        time.sleep(1.0)
        _, _, ww, wh = s.geometria(w)
        s.klik(w, 554, 37)  # "Wysyłaj wiadomości SMS"
        for x in (634, 837):  # the SMS and the e-mail template
            s.klik(w, x, 84)
            time.sleep(0.4)
            s.klawisz("Down", "Return")
            time.sleep(0.3)
        s.klik(w, 270, 60)  # "Data i godzina wysłania"
        time.sleep(0.5)
        s.zrzut("data_wyslania")
        s.klawisz("Down", "Return")
        time.sleep(0.3)
        s.zrzut("powiadomienia")
        t0 = time.monotonic()
        s.klik(w, 808, wh - 24)  # "Wyślij"

        s.okno(PODGLAD, limit=60, pomiar="Powiadomienia: Wyślij: komunikat", od=t0)
        _, tekst = s.komunikat()
        s.zrzut("powiadomienia_wyslane")
        if tekst.strip() != "Zakończono wysyłanie powiadomień.":
            raise Blad("sending the reminders says " + repr(tekst))
        s.klawisz("Return")
        s.bez_okna(PODGLAD)
        sms = [z for z in self.zadania_bramki() if z["sciezka"] == "/sms.do"]
        if len(sms) != 1 or TELEFON not in json.dumps(sms[0]["wartosci"]) or sms[0].get("uwagi"):
            raise Blad("the gateway got %s" % sms)
        adresaci = []
        for n in sorted(os.listdir(self.u.wyslane)):
            if n.endswith(".eml"):
                with open(os.path.join(self.u.wyslane, n), "rb") as f:
                    m = email.message_from_binary_file(f, policy=email.policy.default)
                adresaci.append(str(m["To"]))
                if "Przypominamy o wizycie" not in m.get_body(("plain", "html")).get_content():
                    raise Blad("the reminder e-mail reads:\n" + m.as_string())
        if sorted(a.split("<")[-1].strip(">") for a in adresaci) != sorted(p[3] for p in PACJENCI_EMAIL):
            raise Blad("the e-mails went to %s" % adresaci)
        s.czekaj(lambda: self.statusy_wyslania() == self.oczekiwane_statusy(), "the reservations stored as sent "
                 "(%s)" % self.rezerwacje())
        s.klik(w, ww - 52, wh - 24)  # "Zamknij"
        s.bez_okna("^Powiadomienia$")
        s.zamknij("^Terminarz$")

    def zadania_bramki(self):
        if not os.path.exists(self.u.sms_dziennik):
            return []
        with open(self.u.sms_dziennik, encoding="utf-8") as f:
            return [json.loads(linia) for linia in f if linia.strip()]

    def statusy_wyslania(self):
        """Tomorrow's reservations: surname, SMS status, e-mail status."""
        return [r.split("|", 1)[1] for r in self.rezerwacje()]

    # ---- 3. ----
    def zamknij_gabinet(self, g):
        s = self.s
        s.klik(g, 20, 8)  # "Plik": its last item is "Zamknij"
        time.sleep(0.5)
        s.klawisz("Up", "Return")
        # A visit changed after it was sent (the examination of step 4) waits to be sent again: the window asks.
        koniec = time.monotonic() + 5
        while time.monotonic() < koniec and s.okna(r"^Mirovel Lekarski \[ "):
            if s.okna(r"^(Uwaga|Mirovel Lekarski)$"):
                _, tekst = s.komunikat(r"^(Uwaga|Mirovel Lekarski)$")
                if "Liczba zdarzeń medycznych do wysłania [1]" not in tekst:
                    raise Blad("closing the office window asks: " + tekst)
                s.zrzut("zdarzenia_do_wyslania")
                s.klawisz("alt+t")
                break
            time.sleep(0.1)
        s.bez_okna(r"^Mirovel Lekarski \[ ")

    def gabinet(self):
        s = self.s
        d = self.d
        g = d.gabinet("Gabinet: okno gabinetu")
        s.zrzut("gabinet")
        d.szukaj(g)
        # The insurance from the patient form, through the eWUŚ session opened in step 1.
        o = s.klik_czas(g, *EDYTUJ, "^Dane pacjenta$", "Gabinet: dane pacjenta")
        t0 = time.monotonic()
        s.klik(o, 99, s.geometria(o)[3] - 51)  # "Sprawdź status uprawnienia"
        s.okno(PODGLAD, pomiar="Pacjent: sprawdzenie eWUŚ: komunikat", od=t0)
        _, tekst = s.komunikat()
        s.zrzut("status_ewus")
        if tekst.strip() != "Status osoby został sprawdzony:\n\nuprawnienie do świadczeń":
            raise Blad("the insurance check says " + repr(tekst))
        s.klawisz("Return")
        s.bez_okna(PODGLAD)
        time.sleep(0.3)
        s.zrzut("formularz_ze_statusem")
        z = zadania_ewus(self.u.ewus_dziennik)
        if [x.get("rodzaj") for x in z] != ["login", "check"] or z[1].get("pesel") != PESEL or z[1]["uwagi"]:
            raise Blad("the eWUŚ service saw %s" % [(x.get("rodzaj"), x.get("pesel"), x.get("uwagi")) for x in z])
        s.zamknij("^Dane pacjenta$")
        d.krok4_gabinet(g)
        s.klik(d.wizyta, 1153, 710)  # "Zamknij"
        s.bez_okna(WIZYTA)
        time.sleep(0.5)
        s.zrzut("wizyta_do_wyslania")
        zm = s.klik_czas(g, 635, d.wys - 23, "^ZM$", "Gabinet: okno zdarzeń medycznych", limit=30)  # "Zdarzenia Med. [1]"
        wyslij_w_oknie_zm(d, zm, self.u.p1_dziennik)
        s.klik(zm, 263, 72)  # "Wysłane": the list shows the sent visit
        time.sleep(0.3)
        s.klik(zm, 928, 45)  # "Odśwież listę"
        time.sleep(0.8)
        s.zrzut("zm_wyslane")
        z = zadania_p1(self.u.p1_dziennik)
        token = [w for w in z if w["sciezka"] == "/token"]
        if not token or token[0].get("uwagi"):
            raise Blad("the platform's token requests: %s" % token)
        s.zamknij("^ZM$")
        self.g = g

    # ---- 4. ----
    def badanie_i_zgoda(self):
        s = self.s
        d = self.d
        g = self.g
        # The office's echocardiography template (a form kind of its own, 2), as the template editor keeps it.
        d.sql("INSERT INTO SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TRESC, KWOTA, TYP, kod_procedury) VALUES "
              "('Echo serca', 'Wywiad, badanie, konsultacja i ocena', '', 200, 2, '89');")
        w = s.klik_czas(g, 384, d.wys - 79, WIZYTA, "Gabinet: edycja wizyty")  # "Edytuj wizytę"
        time.sleep(0.5)
        wys = s.geometria(w)[3]
        s.klik(w, 144, wys - 165)  # "Procedury/Zabiegi"
        time.sleep(0.5)
        lista = s.klik_czas(w, 141, wys - 133, "^Lista szablonów$", "Wizyta: lista szablonów")  # "Z szablonu"
        time.sleep(0.5)
        s.klik(lista, 250, 70)
        s.zrzut("lista_szablonow")
        f = s.klik_czas(lista, 50, s.geometria(lista)[3] - 24, "^Badanie echokardiograficzne",
                        "Wizyta: formularz badania echokardiograficznego", limit=30)  # "Wybierz"
        time.sleep(0.5)
        s.zrzut("formularz_echo")
        s.klik(f, s.geometria(f)[2] - 60, 22)  # "Zapisz"
        s.bez_okna("^Badanie echokardiograficzne")
        time.sleep(0.5)
        rodzaje = d.sql("SELECT p.typ_proc FROM procedury p JOIN kartoteka k ON k.IDKARTY = p.IDPAC_PROC "
                        "WHERE k.PESEL = '%s' ORDER BY p.id_procedury;" % PESEL)
        if rodzaje[-1:] != ["2"]:
            raise Blad("the visit's procedures are of the kinds %s" % rodzaje)
        # The examination is the list's first row (the newest first): its "Drukuj".
        s.klik(w, 223, wys - 89)
        time.sleep(0.3)
        s.zrzut("procedury_z_badaniem")
        p = s.klik_czas(w, 905, wys - 133, PODGLAD, "Wizyta: podgląd raportu badania", limit=30)  # "Drukuj"
        time.sleep(0.5)
        s.zrzut("podglad_echo")
        plik = os.path.join(s.dom, "echo.pdf")
        d.do_pdf(p, plik, "Podgląd raportu badania: okno zapisu PDF")
        s.klawisz("Escape")
        s.bez_okna(PODGLAD)
        tekst = " ".join(d.tekst_pdf(plik).split())
        for t in ("Wynik badania echokardiograficznego", NAZWISKO):
            if t not in tekst:
                raise Blad("the echocardiography report has no '%s':\n%s" % (t, tekst))
        s.zamknij(WIZYTA)
        # The consent through the tablet, signed by the service for real.
        self.podpis.oswiadczenie(g, edytuj=EDYTUJ)
        r = subprocess.run(["pdfsig", self.podpis.zapisany], capture_output=True, text=True, timeout=60)
        s.log("  pdfsig: " + " | ".join(l.strip() for l in r.stdout.splitlines() if "Signature" in l))
        if "Signature Validation: Signature is Valid." not in r.stdout:
            raise Blad("pdfsig on the signed consent:\n" + r.stdout + r.stderr)
        s.klik(g, 892, d.wys - 251)  # "Dokumenty"
        time.sleep(0.5)
        s.zrzut("dokumenty_pacjenta")

    # ---- 5. ----
    def wymiana_grafiku(self):
        s = self.s
        d = self.d
        self.zamknij_gabinet(self.g)
        d.sql("INSERT INTO GRUPY (KOD, LOGIN, WARTOSC) VALUES (272, NULL, '%s');" % HASLO_WYMIANY)
        k = self.kalendarz()
        s.klik(k, 205, 8)  # "Import/Eksport"
        time.sleep(0.5)
        s.zrzut("menu_import_eksport")
        t0 = time.monotonic()
        s.klawisz("Down", "Return")  # "Wyślij dane"
        w = s.okno("^Wysyłanie wiadomości$", limit=30, pomiar="Rejestracja: wysłanie grafiku, okno wiadomości", od=t0)
        time.sleep(0.8)
        s.zrzut("wyslanie_grafiku")
        _, _, ww, wh = s.geometria(w)
        # The exchange file is sealed already, and no PDF: the PDF encryption (on by default) is switched off.
        s.klik(w, 30, wh - 137)  # "Szyfruj załączniki (tylko pliki PDF)"
        przed = len([n for n in os.listdir(self.u.wyslane) if n.endswith(".eml")])
        t0 = time.monotonic()
        s.klik(w, ww - 137, wh - 22)  # "Wyślij"
        s.okno(PODGLAD, limit=60, pomiar="Wysyłanie wiadomości: Wyślij: komunikat", od=t0)
        _, tekst = s.komunikat()
        s.zrzut("grafik_wyslany")
        if tekst.strip() != "Wiadomość została wysłana pomyślnie!":
            raise Blad("sending the schedule says " + repr(tekst))
        s.klawisz("Return")
        s.bez_okna(PODGLAD)
        if s.okna("^Wysyłanie wiadomości$"):
            s.zamknij("^Wysyłanie wiadomości$")
        s.zamknij("^Terminarz$")
        maile = sorted((n for n in os.listdir(self.u.wyslane) if n.endswith(".eml")), key=lambda n: int(n[:-4]))
        if len(maile) != przed + 1:
            raise Blad("the SMTP server holds %s" % maile)
        # The mail system's part: the message goes from the outgoing server into the other office's mailbox.
        shutil.copy(os.path.join(self.u.wyslane, maile[-1]), os.path.join(self.u.skrzynka, "001.eml"))
        self.zamknij_program(s)
        self.sprawdz_plik_ustawien(s)
        self.druga_instalacja()

    def zamknij_program(self, s):
        """"Zakończ" on the start window; the keyring's absence said again, if it is."""
        start = s.okno(TYTUL_STARTU)
        s.klik(start, 515, 468)  # "Zakończ"
        s.odpowiedz("^Uwaga$", "Czy zamknąć program?", "alt+t")
        koniec = time.monotonic() + 30
        while s.czy_dziala() and time.monotonic() < koniec:
            if s.okna(PODGLAD):
                _, tekst = s.komunikat()
                if "magazyn haseł" not in tekst:
                    raise Blad("closing the program says " + repr(tekst))
                s.klawisz("Return")
            time.sleep(0.1)
        s.czekaj(lambda: not s.czy_dziala(), "the program ended", limit=10)
        if s.proces.returncode != 0:
            raise Blad("the program ended with %d" % s.proces.returncode)

    def druga_instalacja(self):
        """Another home folder and database on the same display: its stations made as the other office has
        them, its calendar's "Pobierz dane" fetching from the POP3 stand-in and importing."""
        s = self.s
        dom = katalog_roboczy(self.sprzatanie, "miesiac_druga_")
        s2 = Spacer(s.program, s.wyniki, dom)
        s2.numer, s2.czasy = s.numer, s.czasy
        self.sprzatanie.callback(s2.zakoncz_awaryjnie)
        plik_ustawien(dom, "[Poczta]\ngPOPServer=127.0.0.1\ngPOPPort=%d\nSMTPUser=%s\ngSMTPSSL=1\n[Siec]\nPlikCA=%s\n"
                      % (self.u.pop3, POCZTA_UZYTKOWNIK, self.u.ca))
        d2 = Dzien(s2)
        d2.krok1_nowa_baza()
        d2.sql("INSERT INTO STANOWISKA (NAZWA, NAZWA_LEKARZA, typ_sta) VALUES ('%s', 'lek. Anna Nowak', 0), "
               "('%s', '', 1);\nINSERT INTO GRUPY (KOD, LOGIN, WARTOSC) VALUES (272, NULL, '%s');"
               % (GABINET, RECEPCJA, HASLO_WYMIANY))
        t0 = d2.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
        k = s2.okno("^Terminarz$", limit=30, pomiar="Druga instalacja: kalendarz", od=t0)
        pobierz_grafik(s2, k, "druga_instalacja_po_imporcie")
        rez = d2.sql("SELECT substr(r.STARTTIME, 1, 16), k.NAZWISKO, s.NAZWA FROM Schedules r JOIN kartoteka k "
                     "ON k.IDKARTY = r.ID_PACJENTA JOIN STANOWISKA s ON s.IDST = r.ID_STANOWISKA ORDER BY r.STARTTIME;")
        dzien = jutro().isoformat()
        oczekiwane = ["%s 11:00|%s|%s" % (dzien, NAZWISKO, GABINET)] + [
            "%s %s|%s|%s" % (dzien, p[4], p[0], GABINET) for p in PACJENCI_EMAIL]
        if rez != oczekiwane:
            raise Blad("the second installation's bookings: %s" % rez)
        if os.listdir(self.u.skrzynka):
            raise Blad("the mailbox still holds %s" % os.listdir(self.u.skrzynka))
        s2.zamknij("^Terminarz$")
        self.zamknij_program(s2)
        s.numer = s2.numer

    # ---- 6. ----
    def raporty(self):
        s = self.s
        d = self.d
        s.start()
        g = d.gabinet("Gabinet: okno gabinetu (drugi start)")
        s.klik(g, 232, 8)  # "Wydruki"
        d.menu(1)  # "Zestawienie wizyt ..."
        s.zrzut("menu_wydruki")
        r = s.klawisz_czas("Return", "^Zestawienie wizyt$", "Gabinet: okno zestawienia wizyt")
        time.sleep(0.5)
        s.zrzut("okno_zestawienia_wizyt")
        szer, wys = s.geometria(r)[2], s.geometria(r)[3]
        # The month's visits as a list (the window's default kind and period).
        p = s.klik_czas(r, szer - 160, wys - 22, PODGLAD, "Zestawienie wizyt: podgląd listy")  # "Generuj zestawienie"
        tekst = d.podglad_do_pdf(p, "zestawienie_wizyt", "Zestawienie wizyt: okno zapisu PDF")
        for t in (NAZWISKO, "J02.9", "Konsultacja"):
            if t not in tekst:
                raise Blad("the visits report has no '%s':\n%s" % (t, tekst))
        # The procedures report.
        r = s.okno("^Zestawienie wizyt$")
        s.klik(r, 17, wys - 76)  # "Zestawienie zbiorcze grupowanie według  wykonanych procedur (+ lista pacjentów)"
        time.sleep(0.3)
        s.zrzut("zestawienie_procedur")
        p = s.klik_czas(r, szer - 160, wys - 22, PODGLAD, "Zestawienie procedur: podgląd")
        tekst = d.podglad_do_pdf(p, "zestawienie_procedur", "Zestawienie procedur: okno zapisu PDF")
        for t in ("Wywiad, badanie, konsultacja i ocena", NAZWISKO + " " + IMIE):
            if t not in tekst:
                raise Blad("the procedures report has no '%s':\n%s" % (t, tekst))
        # The patients' treatment by ICD-10 code, the kind the window exports (besides the reservations list):
        # to CSV, read back by Python's csv.
        r = s.okno("^Zestawienie wizyt$")
        s.klik(r, 17, wys - 49)  # "Zestawienie czasu leczenia pacjentów wg kodów ICD10"
        time.sleep(0.3)
        plik = os.path.join(s.dom, "czas_leczenia.csv")
        e = s.klik_czas(r, 60, wys - 22, "^Eksport danych do pliku CSV \\[MS Excel\\]$",
                        "Zestawienie wizyt: okno zapisu CSV")
        s.wpisz(e, plik)
        s.klawisz("Return")
        _, tekst = s.komunikat()
        s.zrzut("eksport_csv")
        if "Eksport został wykonany do pliku: [%s]" % plik not in tekst:
            raise Blad("the export's message: " + tekst)
        s.klawisz("Return")
        with open(plik, newline="", encoding="cp1250") as f:
            wiersze = list(csv.reader(f, delimiter=";"))
        s.log("  CSV: %s" % wiersze)
        if not any(NAZWISKO + " " + IMIE in w and "J02.9" in " ".join(w) for w in wiersze[1:]):
            raise Blad("the CSV has no visit of step 3: %r" % wiersze)
        s.zamknij("^Zestawienie wizyt$")
        # The patient statistics.
        s.klik(g, 232, 8)  # "Wydruki"
        time.sleep(0.5)
        s.klawisz("Down", "Down", "Down", "Down", "Down")  # "Zestawienie porad za rok 2025 - (GUS  ZD-3)"
        s.zrzut("menu_wydruki_statystyki")
        p = s.klawisz_czas("Return", PODGLAD, "Gabinet: podgląd zestawienia porad (GUS ZD-3)", limit=30)
        tekst = d.podglad_do_pdf(p, "zestawienie_porad", "Zestawienie porad: okno zapisu PDF")
        if "Porady udzielone w roku 2025 r." not in tekst:
            raise Blad("the consultations statistics read:\n" + tekst)
        self.g = g

    # ---- 7. ----
    def ponowny_start(self):
        s = self.s
        d = self.d
        self.zamknij_gabinet(self.g)
        self.zamknij_program(s)
        s.start()
        s.zrzut("ponowny_start")
        g = d.gabinet("Gabinet: okno gabinetu (trzeci start)")
        d.szukaj(g)
        s.klik(g, 892, d.wys - 251)  # "Dokumenty"
        time.sleep(0.5)
        s.zrzut("po_ponownym_starcie")
        self.zamknij_gabinet(g)
        self.kalendarz()
        time.sleep(0.5)
        s.zrzut("kalendarz_po_ponownym_starcie")
        s.zamknij("^Terminarz$")
        self.zamknij_program(s)
        wynik = d.sql("PRAGMA integrity_check;")
        s.log("  PRAGMA integrity_check: %s" % wynik)
        if wynik != ["ok"]:
            raise Blad("the database does not pass the integrity check: %s" % wynik)
        if self.statusy_wyslania() != self.oczekiwane_statusy():
            raise Blad("the reminders' status is lost: %s" % self.rezerwacje())
        wiz = d.sql("SELECT w.rozpoznanie, w.ZMStatus, (SELECT count(*) FROM procedury p WHERE p.ID_PROC_WIZYTA = "
                    "w.IDWIZYTY) FROM wizyty w JOIN kartoteka k ON k.IDKARTY = w.IDKARTYWIZYTY WHERE k.PESEL = '%s';"
                    % PESEL)
        # the diagnosis, the status "changed after sending" (the examination added in step 4), three rows
        if wiz != ["J02.9|2|3"]:
            raise Blad("the visit is not as left: %s" % wiz)
        dok = d.sql("SELECT count(*) FROM wyniki w JOIN kartoteka k ON k.IDKARTY = w.IDPAC WHERE w.typ = 4 AND "
                    "k.PESEL = '%s';" % PESEL)
        if dok != ["1"] or not os.path.exists(self.podpis.zapisany):
            raise Blad("the signed consent is lost: %s" % dok)

    @staticmethod
    def oczekiwane_statusy():
        return ["%s|1|0" % NAZWISKO, "%s|0|1" % PACJENCI_EMAIL[0][0], "%s|0|1" % PACJENCI_EMAIL[1][0]]


def main():
    def argumenty(p):
        p.add_argument("--serwer", required=True, help="the signing-service stand-in program")
        p.add_argument("--do-kroku", type=int, default=99, help="stop after this step (for looking around)")

    def przebieg(s, sprzatanie):
        u = Uslugi(s, sprzatanie, s.args.serwer)
        plik_ustawien(s.dom, u.ustawienia())
        m = Miesiac(s, sprzatanie, u)
        kroki = [m.konfiguracja, m.rejestracja, m.gabinet, m.badanie_i_zgoda, m.wymiana_grafiku, m.raporty, m.ponowny_start]
        czasy_krokow = []
        try:
            for n, krok in enumerate(kroki, 1):
                if n > s.args.do_kroku:
                    break
                s.log("step %d: %s" % (n, krok.__name__))
                t0 = time.monotonic()
                krok()
                czasy_krokow.append((n, krok.__name__, time.monotonic() - t0))
                s.zrzut("krok%d_koniec" % n)
        finally:
            with open(os.path.join(s.wyniki, "czasy.json"), "w") as f:
                json.dump({"kroki": czasy_krokow, "okna": s.czasy}, f, indent=1, ensure_ascii=False)
            s.log("times of the steps:")
            for n, nazwa, t in czasy_krokow:
                s.log("  %d %-14s %6.1f s" % (n, nazwa, t))
            s.log("times from a click to the window ready:")
            for nazwa, ms in s.czasy:
                s.log("  %6d ms  %s" % (ms, nazwa))
    return przejscie(__doc__, "miesiac_", przebieg, argumenty)


if __name__ == "__main__":
    sys.exit(main())

"""The tablet-signing steps the walks share: the local signing-service stand-in (the program serwer_signontab,
driven by its commands) and the statement signed from the patient form, saved in the patient's documentation,
with the other documents that go through the service from the visit window and the calendar.
"""
import json
import os
import shutil
import subprocess
import time

from dzien_gabinetu import PESEL, RECEPCJA, Blad

URZADZENIE = "Tablet w gabinecie"
STATUS = "^SignOnTab$"
OSWIADCZENIE = "^Oświadczenie o upoważnieniu$"
ANKIETA = "^Ankieta COVID$"
TYTUL_OSWIADCZENIA = "OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"


def konto_podpisu(s, k, port, client_id, sekret):
    """On the configuration window `k`: the "Administracja" page's service address, client id and secret typed and
    "Zapisz" ("Sprawdź i zapisz") clicked; the text of its message, left open."""
    s.klik(k, 626, 24)  # the "Administracja" page, which holds the SignOnTab group
    time.sleep(0.5)
    s.wpisz_pole(k, 528, 292, "127.0.0.1:%d" % port)  # "Serwer SignOnTab"
    s.wpisz_pole(k, 528, 320, client_id)  # "Client ID"
    s.wpisz_haslo(k, 528, 348, sekret)
    s.zrzut("konto_podpisu")
    s.klik(k, 531, 460)  # "Zapisz" of the SignOnTab group
    _, tekst = s.komunikat(limit=40)
    s.zrzut("urzadzenia")
    return tekst


class Serwer:
    """The stand-in service, driven by its commands; its certificates in `katalog`."""

    def __init__(self, program, katalog):
        self.katalog = katalog
        self.proces = subprocess.Popen([program, katalog], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        linia = self.proces.stdout.readline()
        if not linia:
            self.zatrzymaj()
            raise Blad("the signing-service stand-in did not start")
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

    def oswiadczenie(self, g=None, podpisz="podpisz_pdf 3 4", edytuj=(1272, 261)):
        """From the office window `g` (opened and the patient searched for when not given); `podpisz` is the
        stand-in's command that has the document signed with a real PDF signature (the program files a copy
        without one as unsigned); `edytuj` where the window's "Edytuj" is (under openbox, the office window fills
        the screen)."""
        s = self.s
        if g is None:
            g = self.d.gabinet("Gabinet: okno gabinetu")
            self.d.szukaj(g)
        o = s.klik_czas(g, *edytuj, "^Dane pacjenta$", "Gabinet: dane pacjenta")  # "Edytuj"
        s.zrzut("dane_pacjenta")
        _, _, szer, wys = s.geometria(o)
        s.klik(o, szer - 130, wys - 53)  # "Zgoda na informację o stanie zdrowia"
        u = s.okno(OSWIADCZENIE, limit=30)
        time.sleep(0.5)
        s.zrzut("oswiadczenie")
        st = self.status_po_wyslaniu(u, (72, s.geometria(u)[3] - 20))  # "Wyślij do SignOnTab..."
        s.zrzut("status_w_trakcie")
        if self.serwer.polecenie(podpisz) != "ok":
            raise Blad("the service does not sign")
        s.klik(st, 129, 71)  # "Sprawdź status"
        _, tekst = s.komunikat()
        if tekst.strip() != "Suma uzyskanych punktów w ankiecie to: 7":
            raise Blad("the signed status says " + repr(tekst))
        s.klawisz("Return")
        s.bez_okna("^Mirovel Lekarski$")
        time.sleep(0.3)
        s.zrzut("status_podpisany")
        s.klik(st, 375, 99)  # "Zapisz w dokumentacji zewnętrznej"
        s.bez_okna(STATUS)
        s.zrzut("zapisane")
        self.sprawdz_zapis()
        s.klik(u, s.geometria(u)[2] - 53, s.geometria(u)[3] - 20)  # "Zamknij"
        s.bez_okna(OSWIADCZENIE)
        s.klawisz("Escape")
        _, tekst = s.komunikat("^Uwaga$")
        s.klawisz("alt+t")
        s.bez_okna("^Dane pacjenta$")
        self.g = g

    def sprawdz_zapis(self):
        """The row of the saved document read by the sqlcipher tool, and its file the one the service signed."""
        wiersze = self.d.sql("SELECT w.nazwa, w.ID_WYNIK_WIZYTA, w.wartosc FROM wyniki w JOIN kartoteka k "
                             "ON k.IDKARTY = w.IDPAC WHERE w.typ = 4 AND k.PESEL = '%s';" % PESEL)
        self.s.log("  saved: %s" % wiersze)
        if len(wiersze) != 1:
            raise Blad("the saved documents: %s" % wiersze)
        nazwa, wizyta, plik = wiersze[0].split("|")
        if nazwa != TYTUL_OSWIADCZENIA + " pkt. 7" or wizyta != "-100":
            raise Blad("the saved row reads %s" % wiersze[0])
        kopie = [os.path.join(k, f) for k, _, pliki in os.walk(os.path.join(self.d.folder, "dokumentacja"))
                 for f in pliki if f == plik]
        podpisany = os.path.join(self.serwer.katalog, "podpisany.pdf")
        if self.serwer.polecenie("pdf " + podpisany) != "ok":
            raise Blad("the service does not give its document")
        with open(podpisany, "rb") as a:
            oczekiwany = a.read()
        if len(kopie) != 1 or open(kopie[0], "rb").read() != oczekiwany:
            # Both files stay beside the screenshots, with the requests the service saw, for looking into.
            for k in kopie:
                shutil.copy(k, os.path.join(self.s.wyniki, "zapisany.pdf"))
            shutil.copy(podpisany, os.path.join(self.s.wyniki, "podpisany.pdf"))
            self.s.log("  requests: %s" % self.serwer.polecenie("zapytania"))
            raise Blad("the file in the documentation is not the signed one: %s" % kopie)
        self.zapisany = kopie[0]

    def zamknij_gabinet(self):
        s = self.s
        s.klik(self.g, 20, 8)  # "Plik": its last item is "Zamknij"
        time.sleep(0.5)
        s.klawisz("Up", "Return")
        s.bez_okna(r"^Mirovel Lekarski \[ ")

    # ---- the calendar kept open while the statement sent from a booking waits
    def kalendarz(self):
        s = self.s
        t0 = self.d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
        k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
        s.klik(k, 50, 73)  # the doctor's station; the scale and the first hour are kept from the booking
        time.sleep(0.5)
        r = s.klik_czas(k, 447, 330, "^Rezerwacja$", "Rejestracja: otwarcie rezerwacji", ile=2)
        time.sleep(0.5)
        s.zrzut("rezerwacja")
        s.klik(r, 538, 136)  # "Zgoda"
        u = s.okno(OSWIADCZENIE, limit=30)
        time.sleep(0.5)
        st = self.status_po_wyslaniu(u, (72, s.geometria(u)[3] - 20))
        s.klik(st, 49, 196)  # "Ukryj okno"
        s.bez_okna(STATUS)
        s.klik(u, s.geometria(u)[2] - 53, s.geometria(u)[3] - 20)  # "Zamknij"
        s.bez_okna(OSWIADCZENIE)
        s.zamknij("^Rezerwacja$")
        # Closing the calendar while the request waits brings the status window instead.
        s.klawisz("Escape")
        st = s.okno(STATUS)
        time.sleep(0.5)
        s.zrzut("kalendarz_nie_zamkniety")
        if not s.okna("^Terminarz$"):
            raise Blad("the calendar closed while a request waits")
        self.anuluj(st)
        s.zamknij("^Terminarz$")

    def anuluj(self, st):
        """"Anuluj" on the status window, its message answered, and the window closed."""
        s = self.s
        przed = len([z for z in self.serwer.zapytania()["zapytania"] if z.endswith("/cancel")])
        s.klik(st, 375, 71)  # "Anuluj"
        s.czekaj(lambda: len([z for z in self.serwer.zapytania()["zapytania"] if z.endswith("/cancel")]) > przed,
                 "the request cancelled at the service")
        _, tekst = s.komunikat()
        if "anulowane" not in tekst:
            raise Blad("the cancel says " + repr(tekst))
        s.klawisz("Return")
        s.bez_okna("^Mirovel Lekarski$")
        s.zrzut("anulowane")
        s.klik(st, 455, 234)  # "Zamknij"
        s.bez_okna(STATUS)

    def bledy_uslugi(self):
        bledy = self.serwer.zapytania()["bledy"]
        if bledy:
            raise Blad("the service found the requests wrong: %s" % bledy)
        with open(os.path.join(self.s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
            if self.serwer.dane["sekret"] in f.read():
                raise Blad("the client secret is in the program's output")

    # ---- the questionnaire from the visit window, hidden, shown again and holding the office window open
    def ankieta(self):
        s = self.s
        g = self.g
        s.klik(g, 133, self.d.wys - 79)  # "Nowa wizyta"
        self.d.menu(1)
        w = s.klawisz_czas("Return", "^Dane wizyty", "Gabinet: nowa wizyta")
        _, _, szer, wys = s.geometria(w)
        s.klik(w, 310, wys - 16)  # "Inne wydruki"
        self.d.menu(2)  # "Ankieta Covid (+SignOnTab)"
        s.klawisz("Return")
        a = s.okno(ANKIETA, limit=30)
        time.sleep(0.5)
        s.zrzut("ankieta_covid")
        st = self.status_po_wyslaniu(a, (72, s.geometria(a)[3] - 20))
        s.zrzut("ankieta_w_trakcie")
        s.klik(st, 49, 196)  # "Ukryj okno"
        s.bez_okna(STATUS)
        s.zrzut("status_ukryty")
        s.klik(a, s.geometria(a)[2] - 53, s.geometria(a)[3] - 20)  # "Zamknij"
        s.bez_okna(ANKIETA)
        s.zamknij("^Dane wizyty")
        s.zrzut("gabinet_z_ukrytym_statusem")

        # Ctrl+F5 in the office window shows the waiting request again.
        st = s.klawisz_czas("ctrl+F5", STATUS, "Gabinet: Ctrl+F5")
        time.sleep(0.3)
        s.zrzut("ctrl_f5")
        s.klik(st, 49, 196)  # "Ukryj okno"
        s.bez_okna(STATUS)
        # Closing the office window while the request waits brings the status window instead.
        s.klik(g, 20, 8)  # "Plik": its last item is "Zamknij"
        time.sleep(0.5)
        s.klawisz("Up", "Return")
        st = s.okno(STATUS)
        time.sleep(0.5)
        s.zrzut("gabinet_nie_zamkniety")
        if not s.okna(r"^Mirovel Lekarski \[ "):
            raise Blad("the office window closed while a request waits")
        self.anuluj(st)
        self.zamknij_gabinet()

"""The outside services' steps the walks share: the certificates of the stand-in platform P1, a visit sent from
the medical-events window, the settings window's eWUŚ login with its one-time code and its SMS page against the
stand-in gateway, and the calendar's fetch of the exchanged schedule from the POP3 stand-in.
"""
import hashlib
import json
import os
import subprocess
import time

from dzien_gabinetu import HASLO_KONFIGURACJI, Blad

TU = os.path.dirname(os.path.abspath(__file__))
FAKE_EWUS = os.path.join(TU, "..", "ehealth", "fake_ewus.py")

# ---- P1 ----
HASLO_TLS, HASLO_WSS = "Haslo-TLS-1", "Haslo-WSS-2"


def openssl(*a):
    subprocess.run(["openssl"] + list(a), check=True, capture_output=True)


def certyfikaty_p1(k):
    """The stand-in's CA and server certificate, and the station's TLS and WSS files issued by that CA."""
    p = lambda n: os.path.join(k, n)  # noqa: E731
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=CA testowe",
            "-addext", "basicConstraints=critical,CA:TRUE", "-keyout", p("ca.key"), "-out", p("ca.pem"))
    for nazwa, cn, dodatki in (("serwer", "127.0.0.1", ["-addext", "subjectAltName=IP:127.0.0.1"]),
                               ("tls", "Stanowisko TLS", []), ("wss", "Stanowisko WSS", [])):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + cn,
                "-keyout", p(nazwa + ".key"), "-out", p(nazwa + ".pem"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                *dodatki)
    openssl("pkcs12", "-export", "-in", p("tls.pem"), "-inkey", p("tls.key"), "-out", p("tls.p12"),
            "-passout", "pass:" + HASLO_TLS)
    openssl("pkcs12", "-export", "-in", p("wss.pem"), "-inkey", p("wss.key"), "-out", p("wss.p12"),
            "-passout", "pass:" + HASLO_WSS)


def zadania_p1(dziennik):
    """The requests the stand-in platform logged."""
    if not os.path.exists(dziennik):
        return []
    with open(dziennik, encoding="utf-8") as f:
        return [w for w in (json.loads(linia) for linia in f if linia.strip()) if "metoda" in w]


def status_wizyty(d):
    return d.sql("SELECT ZMStatus || '|' || coalesce(ZMRefID, '') FROM wizyty;")


def wyslij_zm(d, dziennik):
    """The database's one visit sent from the medical-events window (opened from the start window): the visit
    stored as sent, the Provenance's signature verified by the platform, the coded rows created there; the window
    is left open and given back."""
    s = d.s
    t0 = d.modul(164, "^Logowanie do modułu KONFIGURACJA$", None, HASLO_KONFIGURACJI)
    zm = s.okno("^ZM$", limit=30, pomiar="Zdarzenia medyczne: okno", od=t0)
    return wyslij_w_oknie_zm(d, zm, dziennik)


def wyslij_w_oknie_zm(d, zm, dziennik):
    """The first visit of the medical-events window `zm` sent, as wyslij_zm has it."""
    s = d.s
    time.sleep(1.0)
    s.zrzut("okno_zm")
    s.klik(zm, 300, 114)  # the visit: the list's first row
    time.sleep(0.5)
    s.zrzut("wizyta_zaznaczona")
    t0 = time.monotonic()
    s.klik(zm, 668, 450)  # "Wyślij zaznaczoną"
    s.czekaj(lambda: status_wizyty(d)[0].startswith("1|"), "the visit stored as sent (%s)" % status_wizyty(d),
             limit=60)
    s.czasy.append(("Zdarzenia medyczne: wysłanie wizyty do zapisu statusu", round((time.monotonic() - t0) * 1000)))
    time.sleep(1.0)
    s.zrzut("wyslano")
    z = [(w["metoda"], w["sciezka"].split("?")[0]) for w in zadania_p1(dziennik)]
    prov = [w for w in zadania_p1(dziennik) if w["sciezka"] == "/fhir/Provenance" and w["metoda"] == "POST"]
    if len(prov) != 1 or prov[0].get("podpis") != "OK":
        raise Blad("the platform's requests: %s" % z)
    if ("POST", "/fhir/Condition") not in z or ("POST", "/fhir/Procedure") not in z:
        raise Blad("the rows were not created: %s" % z)
    return zm


# ---- eWUŚ ----
def zadania_ewus(dziennik):
    """The requests the stand-in eWUŚ service logged."""
    if not os.path.exists(dziennik):
        return []
    with open(dziennik, encoding="utf-8") as f:
        return [json.loads(linia) for linia in f if linia.strip()]


def strona_ewus(s, u, dziennik, haslo, sekret, serwery=None):
    """On the settings window `u`: the "eWUŚ" page, the service's host and namespace host typed when `serwery` gives
    them, the password typed, "Sprawdź logowanie": the one-time-code box, the code typed (computed from `sekret`),
    and the login's message; the service saw one login with the right code."""
    s.klik(u, 939, 19)  # the "eWUŚ" page
    time.sleep(0.5)
    if serwery:
        s.wpisz_pole(u, 587, 385, serwery[0])  # "Adres serwera eWUŚ"
        s.wpisz_pole(u, 587, 411, serwery[1])  # "Adres przestrzeni nazw eWUŚ"
    s.zrzut("strona_ewus")
    s.wpisz_haslo(u, 587, 129, haslo)  # "Hasło"
    s.klik(u, 105, 359)  # "Sprawdź logowanie"
    # The desktop keyring is missing here: the password is kept for this run only, and the program says so.
    w = s.okno(r"^(Mechanizmu MFA \(TOTP\)|Mirovel Lekarski)$")
    if s.xdo("getwindowname", w).strip() == "Mirovel Lekarski":
        _, tekst = s.komunikat()
        if "magazyn haseł" not in tekst:
            raise Blad("unexpected message before the login: " + tekst)
        s.klawisz("Return")
    kod = s.okno(r"^Mechanizmu MFA \(TOTP\)$")
    time.sleep(0.5)
    s.zrzut("okno_kodu_totp")
    if zadania_ewus(dziennik):
        raise Blad("a request went out before the code was typed")
    wynik = subprocess.run(["/usr/bin/python3", FAKE_EWUS, "--totp", sekret], capture_output=True, text=True,
                           check=True)
    s.wpisz_pole(kod, 180, 42, wynik.stdout.strip())
    s.klawisz("Return")
    s.bez_okna(r"^Mechanizmu MFA \(TOTP\)$")
    _, tekst = s.komunikat()
    s.zrzut("zalogowano")
    if tekst.strip() != "Użytkownik został prawidłowo zalogowany.":
        raise Blad("Sprawdź logowanie says " + repr(tekst))
    s.klawisz("Return")
    z = zadania_ewus(dziennik)
    if [x.get("rodzaj") for x in z] != ["login"] or not z[0].get("totp_ok") or z[0]["uwagi"]:
        raise Blad("the service saw %s" % [(x.get("rodzaj"), x.get("uwagi"), x.get("totp_ok")) for x in z])


# ---- the SMS gateway ----
def strona_sms(s, u, dziennik, uzytkownik, haslo, nadawca, saldo, host=None):
    """On the settings window `u`: the "SMS" page, the gateway's host typed when `host` gives it, the password
    typed, the sender list dropped down and its second name (`nadawca`) chosen, "Testuj połączenie" and its
    message (`saldo`); the gateway saw the account rightly and the password is nowhere in the program's output."""
    s.klik(u, 884, 19)  # the "SMS" page
    time.sleep(0.5)
    if host:
        s.wpisz_pole(u, 300, 304, host)  # "Adres bramki SMS"
    s.zrzut("strona_sms")
    s.wpisz_haslo(u, 300, 77, haslo)  # "Hasło"
    s.klik(u, 413, 208)  # the sender list's arrow
    s.czekaj(lambda: os.path.exists(dziennik), "the sender list asked of the gateway")
    time.sleep(0.5)
    s.zrzut("nadawcy")
    s.klawisz("Down", "Down", "Return")
    time.sleep(0.3)
    wybrany = s.tekst_pola(u, 300, 208)
    if wybrany != nadawca:
        raise Blad("the chosen sender reads " + repr(wybrany))
    s.klik(u, 238, 278)  # "Testuj połączenie"
    _, tekst = s.komunikat()
    s.zrzut("test_konta")
    if tekst.replace("\n", " ").strip() != saldo:
        raise Blad("the account test says " + repr(tekst))
    s.klawisz("Return")

    with open(dziennik, encoding="utf-8") as f:
        zadania = [json.loads(linia) for linia in f if linia.strip()]
    # The settings window digests the password from its Windows-1250 bytes, as the gateway's users always did.
    md5 = hashlib.md5(haslo.encode("cp1250")).hexdigest().upper()
    if [z["sciezka"] for z in zadania] != ["/sender.do", "/user.do"]:
        raise Blad("the gateway saw %s" % [z["sciezka"] for z in zadania])
    for z in zadania:
        if z["wartosci"].get("username") != uzytkownik or z["wartosci"].get("password") != md5:
            raise Blad("the account went as %s" % z["wartosci"])
    with open(os.path.join(s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
        wyjscie = f.read()
    if md5 in wyjscie or haslo in wyjscie:
        raise Blad("the password or its digest is in the program's output")


# ---- the schedule exchange ----
POBRANO = "Plik z grafikiem został pobrany z serwera! Kliknij OK aby wczytać dane."


def pobierz_grafik(s, k, nazwa_zrzutu):
    """On the calendar `k`: "Import/Eksport" > "Pobierz dane", its message that the file was fetched (the time from
    the key to the message recorded), OK, which imports it; then the doctor's station shown from 10:00 and the
    screenshot `nazwa_zrzutu` taken."""
    s.klik(k, 205, 8)  # "Import/Eksport"
    time.sleep(0.5)
    s.zrzut("menu_import_eksport")
    t0 = time.monotonic()
    s.klawisz("Down", "Down", "Return")  # "Pobierz dane"
    s.okno("^Mirovel Lekarski$", limit=60, pomiar="Rejestracja: Pobierz dane: komunikat", od=t0)
    _, tekst = s.komunikat()
    s.zrzut("grafik_pobrany")
    if tekst.replace("\n", " ").strip() != POBRANO:
        raise Blad("the fetch says " + repr(tekst))
    s.klawisz("Return")
    s.bez_okna("^Mirovel Lekarski$")
    time.sleep(1.0)
    s.klik(k, 50, 73)  # the doctor's station
    time.sleep(0.5)
    s.klik(k, 740, 71)  # the first hour shown
    time.sleep(0.4)
    s.klik(k, 724, 336)  # "pokaż od 10:00"
    time.sleep(0.8)
    s.zrzut(nazwa_zrzutu)

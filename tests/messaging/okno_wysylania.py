#!/usr/bin/env python3
"""The sending window and the template editor in the real program, reached through its own windows and driven
by X input events from a fresh home folder.

The walk: a new database with its two stations (the office-day walk's first steps); the registration calendar's
"Powiadomienia" > "Wyślij wiadomość SMS ..." opens the sending window set for an SMS; a booking, the office window
and a new visit (the office-day walk's steps); the visit window's "E-Mail" opens the sending window with the
tele-consultation template filled; its "Szablony ..." opens the template editor, whose "Wstaw pole" menu puts a
placeholder into the text while the clipboard keeps what was copied (read with xclip before and after).
Every step leaves a screenshot in the output folder. Runs under an X server of its own (the test command wraps
it in xvfb-run).
"""
import datetime
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import RECEPCJA, Blad, Dzien, przejscie  # noqa: E402

TYTUL = "^Wysyłanie wiadomości$"
SZABLONY = "^Szablony wiadomości$"
POWIADOMIENIA_X = 309  # "Powiadomienia" in the calendar's menu bar
SCHOWEK = "skopiowane wcześniej"


def xclip_o(s):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                          env=s.env).stdout


def walk(d):
    s = d.s
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    # The calendar's free SMS.
    t0 = d.modul(84, "^Logowanie do rejestracji$", RECEPCJA)
    k = s.okno("^Terminarz$", limit=30, pomiar="Rejestracja: kalendarz", od=t0)
    s.klik(k, POWIADOMIENIA_X, 8)
    time.sleep(0.5)
    s.zrzut("menu_powiadomienia")
    s.klawisz("Down", "Down", "Down", "Return")  # "Wyślij wiadomość SMS ..."
    s.okno(TYTUL)
    time.sleep(0.5)
    s.zrzut("sms_z_kalendarza")
    s.klawisz("Escape")
    s.bez_okna(TYTUL)
    s.klawisz("Escape")
    s.bez_okna("^Terminarz$")
    d.krok3_rejestracja()
    # The subject names the visit's day: a walk that passes midnight makes the visit on one day and reads it on
    # the next.
    dni = {datetime.date.today()}
    d.krok4_gabinet()
    v = d.wizyta
    _, _, vw, vh = s.geometria(v)
    s.klik(v, vw - 305, vh - 18)  # "E-Mail"
    w = s.okno(TYTUL, limit=30)
    time.sleep(0.8)
    s.zrzut("email_z_wizyty")
    temat = s.tekst_pola(w, 400, 105)
    dni.add(datetime.date.today())
    if temat not in {"TELEKONSULTACJA MEDYCZNA w dniu: " + dzien.strftime("%d-%m-%Y") for dzien in dni}:
        raise Blad("the subject reads " + repr(temat))
    s.klik(w, 506, 77)  # "Szablony ..."
    e = s.okno(SZABLONY)
    time.sleep(0.5)
    s.zrzut("edytor_szablonow")
    s.do_schowka(SCHOWEK)
    _, _, ew, eh = s.geometria(e)
    s.klik(e, 300, 300)  # into the text
    s.klawisz("ctrl+End")
    s.klik(e, 262, eh - 27)  # "Wstaw pole"
    time.sleep(0.6)
    s.zrzut("wstaw_pole")
    s.klawisz("Down", "Return")  # "Rezerwacja - data"
    time.sleep(0.5)
    s.zrzut("pole_wstawione")
    po = xclip_o(s)
    if po != SCHOWEK:
        raise Blad("the clipboard holds %r after the placeholder went in" % po)
    tresc = s.tekst_pola(e, 300, 300)
    if not tresc.rstrip("\n").endswith("#NAGLOWEK_STANOWISKA##REZERWACJA_DATA#"):
        raise Blad("the text ends %r" % tresc[-80:])
    s.klik(e, ew - 45, eh - 27)  # "Zamknij"
    s.bez_okna(SZABLONY)
    s.zrzut("po_edytorze")
    s.klik(w, 620, 711 - 34)  # "Zamknij"
    s.bez_okna(TYTUL)


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "okno_wysylania_", lambda s, _: walk(Dzien(s))))

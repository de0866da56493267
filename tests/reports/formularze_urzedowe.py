#!/usr/bin/env python3
"""The official forms over their scanned pages in the real program, reached through its own windows and driven
by X input events from a fresh home folder.

Synthetic templates (white A4 pages at 300 dpi with a faint grid and a mark of their own, made by ImageMagick)
go to the user-files folder's "klasyfikacja". The walk: a new database with its two stations, a booking, the
office window and a new visit (the office-day walk's steps); from the visit window's "Inne wydruki" the
medical-devices order, the OL-9 and N-14 certificates and the disability certificate (the office window's
commands); each dialog filled where it asks, "Drukuj dokument" shows the preview, which is looked at and closed,
then the dialog is closed. Then the templates are taken away and the N-14 certificate is printed once more: the
program says which templates are missing and prints on blank pages. Every step leaves a screenshot in the output
folder. Runs under an X server of its own (the test command wraps it in xvfb-run).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, Dzien, przejscie  # noqa: E402

WZORY = ["zlecenie_wyroby_med_072023_%d.jpeg" % n for n in range(1, 6)] + [
    "N_9_2_4_1.jpeg", "N_9_2_4_2.jpeg", "N-14_1.jpeg", "N-14_2.jpeg", "zl_1.jpeg", "zl_2.jpeg"]


def klasyfikacja(s):
    return os.path.join(s.dom, ".config", "vantiro", "mirovel", "klasyfikacja")


def wzory(s):
    """The eleven templates: a faint grid and a dark block, each page's further right."""
    folder = klasyfikacja(s)
    os.makedirs(folder, exist_ok=True)
    siatka = " ".join("line %d,0 %d,3508" % (x, x) for x in range(0, 2481, 100)) + " " + " ".join(
        "line 0,%d 2481,%d" % (y, y) for y in range(0, 3508, 100))
    for nazwa in WZORY:
        n = int(nazwa.rsplit("_", 1)[1].split(".")[0])
        x = 150 + 400 * (n - 1)
        r = subprocess.run(["convert", "-size", "2481x3508", "xc:white", "-fill", "none", "-stroke", "#e1e1e1",
                            "-draw", siatka, "-stroke", "none", "-fill", "black",
                            "-draw", "rectangle %d,3300 %d,3420" % (x, x + 200), os.path.join(folder, nazwa)],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise Blad("convert: " + r.stderr)


PODGLAD = r"^Mirovel Lekarski$"
INNE_WYDRUKI = (312, 710)
# Screen points of the "Inne wydruki" items under this X server's 1366 x 768 screen (the menu opens upwards).
POZYCJE = {
    "zlecenie": ((480, 390), "^Zlecenie Na Zaopatrzenie W Wyroby Medyczne$"),
    "ol9": ((480, 480), "^Zaświadczenie o stanie zdrowia ZUS N-9$"),
    "n14": ((480, 502), "^Zaświadczenie o stanie zdrowia KRUS N-14$"),
    "niepelnosprawnosc": ((480, 524), r"^Zaświadczenie lekarskie \[Orzekanie o Niepełnosprawności\]$"),
}


PREFIKSY = {"zlecenie": "zlecenie", "ol9": "n9", "n14": "n14", "niepelnosprawnosc": "zl"}


def strony(s, nazwa):
    """The form's page files in the user-files folder, with their modes. The program removes them while the walk
    looks: one listed and gone before its mode is read is gone."""
    folder = os.path.dirname(klasyfikacja(s))
    wynik = {}
    for p in os.listdir(folder):
        if p.startswith(PREFIKSY[nazwa] + "_page"):
            try:
                wynik[p] = os.stat(os.path.join(folder, p)).st_mode & 0o777
            except FileNotFoundError:
                pass
    return wynik


def formularz(d, nazwa, brak_wzorow=False):
    """One form from the visit window's menu: its dialog, "Drukuj dokument", the preview looked at and closed,
    then the dialog closed."""
    s = d.s
    punkt, tytul = POZYCJE[nazwa]
    s.klik(d.wizyta, *INNE_WYDRUKI)
    time.sleep(0.8)
    s.xdo("mousemove", *punkt)
    s.xdo("click", 1)
    m = s.okno(tytul, limit=30)
    time.sleep(0.8)
    mx, my, mw, mh = s.geometria(m)
    if nazwa in ("ol9", "n14"):
        # The certificates ask for the identity document's series and number.
        s.wpisz_pole(m, 934 - mx, 42 - my, "ABC")
        s.wpisz_pole(m, 1071 - mx, 42 - my, "123456")
    if nazwa == "ol9":
        for _ in range(8):
            s.klik(m, 1125 - mx, 630 - my)  # the tab's scroll bar, a page down
        time.sleep(0.5)
        s.wpisz_pole(m, 528 - mx, 616 - my, "2")  # "Liczba załączników", which OL-9 asks for
        s.zrzut("dialog_przewiniety_" + nazwa)
    s.zrzut("dialog_" + nazwa)
    s.klik(m, mw - 143, mh - 23)  # "Drukuj dokument"
    if brak_wzorow:
        _, tekst = s.komunikat()
        if "Nie znaleziono wzoru strony formularza: N-14_1.jpeg, N-14_2.jpeg" not in tekst:
            raise Blad("the missing templates are named: " + tekst)
        s.zrzut("brak_wzorow_" + nazwa)
        s.klawisz("Return")
    p = s.okno(PODGLAD, limit=30)
    time.sleep(1.5)
    # A message box bears the program's name too: the preview is the large window.
    if s.geometria(p)[2] < 600:
        raise Blad("no preview of %s: %s" % (nazwa, s.komunikat()[1]))
    s.zrzut("podglad_" + nazwa + ("_bez_wzorow" if brak_wzorow else ""))
    # Both files of every page, the patient's data in them for the owner alone.
    pliki = strony(s, nazwa)
    if len(pliki) != 2 * (5 if nazwa == "zlecenie" else 2) or set(pliki.values()) != {0o600}:
        raise Blad("the page files of %s: %s" % (nazwa, pliki))
    s.klawisz("Escape")  # the preview's "Zamknij"
    s.bez_okna(PODGLAD)
    m = s.okno(tytul)
    time.sleep(0.5)
    s.zrzut("dialog_po_wydruku_" + nazwa)
    s.klawisz("Escape")
    _, tekst = s.komunikat(r"^(Uwaga|Mirovel Lekarski)$")
    if "Czy na pewno zamknąć?" not in tekst:
        raise Blad("closing the dialog asks: " + tekst)
    s.zrzut("zamykanie_" + nazwa)
    s.klawisz("alt+t")
    s.bez_okna(tytul)
    # The files go once the dialog's loop has ended, a moment after its window.
    s.czekaj(lambda: not strony(s, nazwa), "the page files of %s removed after the dialog" % nazwa, limit=10)


def walk(d):
    s = d.s
    s.wklejanie = True  # the forms are checked, not the typing
    wzory(s)
    d.krok1_nowa_baza()
    d.krok2_konfiguracja()
    d.krok3_rejestracja()
    d.krok4_gabinet()
    for nazwa in ("zlecenie", "ol9", "n14", "niepelnosprawnosc"):
        formularz(d, nazwa)
    # Without templates the certificate prints on blank pages, after saying which templates are missing.
    for plik in os.listdir(klasyfikacja(s)):
        os.remove(os.path.join(klasyfikacja(s), plik))
    formularz(d, "n14", brak_wzorow=True)
    s.zrzut("wizyta_po_formularzach")


if __name__ == "__main__":
    sys.exit(przejscie(__doc__, "formularze_urzedowe_", lambda s, _: walk(Dzien(s))))

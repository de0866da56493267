#!/usr/bin/env python3
"""The walks' one typing function against a field of our own making, without an X server: a field that loses a key
on the first try gets the text on the next, and one that never takes it fails the walk with what was typed and what
the field held."""
import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dzien_gabinetu  # noqa: E402
from dzien_gabinetu import Blad, Spacer  # noqa: E402


class Pole:
    """A text field as the keys reach it; `gubi(proba, tekst)` gives what arrives of a typed text."""

    def __init__(self, gubi=lambda proba, tekst: tekst, przyjmuje=True):
        self.tekst = ""
        self.zaznaczone = False
        self.gubi = gubi
        self.przyjmuje = przyjmuje
        self.wpisania = 0

    def dopisz(self, t):
        if not self.przyjmuje:
            return
        self.tekst = t if self.zaznaczone else self.tekst + t
        self.zaznaczone = False


class SpacerNaPolu(Spacer):
    """A walk whose keys and clipboard go to one `Pole`."""

    def __init__(self, pole):  # noqa: the program, X and the files are not wanted here
        self.pole = pole
        self.mnoznik = 1.0
        self.wklejanie = False
        self.ostatni_klik = (None, 0.0)
        self.dziennik_linie = []
        self.klawisze = []

    def log(self, tekst):
        self.dziennik_linie.append(tekst)

    def zrzut(self, nazwa):
        pass

    def okna_programu(self):
        return set()

    def zamknij_obce_okna(self, przed):
        return False

    def klik(self, okno, x, y, ile=1):
        pass

    def czekaj_na_fokus(self, okno):
        pass

    def fokus(self, okno, limit=5.0):
        pass

    def klawisz(self, *klawisze):
        self.klawisze.extend(klawisze)
        for k in klawisze:
            if k == "ctrl+a":
                self.pole.zaznaczone = True
            elif k == "BackSpace" and self.pole.zaznaczone:
                self.pole.tekst, self.pole.zaznaczone = "", False

    def pisz(self, tekst):
        self.pole.dopisz(self.pole.gubi(self.pole.wpisania, tekst))
        self.pole.wpisania += 1

    def wklej(self, tekst):
        self.pole.dopisz(tekst)
        self.pole.wpisania += 1

    def tekst_pola(self, okno, x, y, klik=True):
        self.pole.zaznaczone = True
        return self.pole.tekst


class Wpisywanie(unittest.TestCase):
    def setUp(self):
        # the pauses between tries are the program's time to catch up, not this test's
        self.sen = mock.patch.object(dzien_gabinetu.time, "sleep", lambda s: None)
        self.sen.start()
        self.addCleanup(self.sen.stop)

    def test_pierwszy_klawisz_zgubiony_wpisany_ponownie(self):
        sciezka = "/tmp/miesiac_x/zestawienie_porad.pdf"
        pole = Pole(gubi=lambda proba, tekst: tekst[1:] if proba == 0 else tekst)
        s = SpacerNaPolu(pole)
        s.wpisz(1, sciezka)
        self.assertEqual(pole.tekst, sciezka)
        self.assertEqual(pole.wpisania, 2)
        self.assertIn("  typed '%s', the field holds '%s' (try 1)" % (sciezka, sciezka[1:]), s.dziennik_linie)

    def test_pole_ktore_nic_nie_przyjmuje(self):
        pole = Pole(przyjmuje=False)
        s = SpacerNaPolu(pole)
        with self.assertRaises(Blad) as e:
            s.wpisz_pole(1, 10, 20, "Wiśniewska")
        self.assertEqual(str(e.exception),
                         "the field does not take the text: typed 'Wiśniewska', the field holds '' after 6 tries")
        self.assertEqual(pole.wpisania, 6)

    def test_tekst_pokazany_inaczej_niz_wpisany(self):
        # a date typed as its digits over the selected first part; the field shows it with its dots
        pole = Pole(gubi=lambda proba, tekst: "15-11-2026" if tekst == "15112026" else tekst)
        pole.zaznaczone = True
        s = SpacerNaPolu(pole)
        s.wpisz(1, "15112026", oczekiwane="15-11-2026", wyczysc=False)
        self.assertEqual(pole.tekst, "15-11-2026")
        self.assertNotIn("BackSpace", s.klawisze, "the selected part is typed over, not cleared")

    def test_zly_znak_zastapiony_wklejeniem(self):
        # on a loaded machine xdotool's remapped letters come out wrong every time they are typed
        pole = Pole(gubi=lambda proba, tekst: tekst.replace("ś", "s"))
        s = SpacerNaPolu(pole)
        s.wpisz(1, "Wiśniewska")
        self.assertEqual(pole.tekst, "Wiśniewska")
        self.assertEqual(pole.wpisania, 3, "typed twice, then pasted")


if __name__ == "__main__":
    unittest.main()

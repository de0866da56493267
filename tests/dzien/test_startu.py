#!/usr/bin/env python3
"""The walks' start of the program against stand-ins under a real X server and openbox: a start that runs without
its window for the whole wait is described (the display's windows, the threads, the main thread's stack) and made
once more with the window manager started anew; one that never shows its window fails the walk after two."""
import contextlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dzien_gabinetu import Blad, Spacer, openbox  # noqa: E402

# The stand-in runs without a window at its first start (and at every start with ZAWSZE set), then shows one titled
# as the program's start window.
ZASTEPCA = ('if [ -z "$ZAWSZE" ] && [ -e "$K/raz" ]; then exec xmessage -title "Mirovel Lekarski v. 0" start; fi\n'
            'touch "$K/raz"\nexec sleep 600\n')


class StartBezOkna(unittest.TestCase):
    def przebieg(self, zawsze):
        with tempfile.TemporaryDirectory() as k, contextlib.ExitStack() as sprzatanie:
            program = os.path.join(k, "program")
            with open(program, "w") as f:
                f.write("#!/bin/sh\n" + ZASTEPCA)
            os.chmod(program, 0o755)
            wyniki, dom = os.path.join(k, "wyniki"), os.path.join(k, "dom")
            os.makedirs(wyniki)
            os.makedirs(dom)
            s = Spacer(program, wyniki, dom)
            s.env["K"] = k
            if zawsze:
                s.env["ZAWSZE"] = "1"
            s.mnoznik = 0.25  # fifteen seconds for the start's minute: room for a loaded machine to show the second
            sprzatanie.callback(s.zakoncz_awaryjnie)
            openbox(s, sprzatanie)
            pierwszy = s.menedzer.pid()
            if zawsze:
                with self.assertRaises(Blad):
                    s.start()
            else:
                self.assertTrue(s.start())
                self.assertTrue(s.czy_dziala())
            with open(os.path.join(wyniki, "przebieg.txt"), encoding="utf-8") as f:
                dziennik = f.read()
            opisy = sorted(n for n in os.listdir(wyniki) if n.startswith("start_bez_okna_"))
            return dziennik, opisy, pierwszy != s.menedzer.pid(), sorted(os.listdir(wyniki))

    def test_drugi_start(self):
        dziennik, opisy, nowy_menedzer, pliki = self.przebieg(zawsze=False)
        self.assertEqual(opisy, ["start_bez_okna_1.txt"])
        self.assertIn("the program runs without its window", dziennik)
        # the gist in the walk's output: the program's main thread, asleep, and the window manager's
        self.assertRegex(dziennik, r"program thread \d+: sleep, state S")
        self.assertRegex(dziennik, r"window manager thread \d+: openbox")
        self.assertIn("started again after a minute without its window", dziennik)
        self.assertTrue(nowy_menedzer, "the window manager is started anew")
        self.assertIn("openbox_od_nowa2_1.txt", pliki)

    def test_zawsze_bez_okna(self):
        dziennik, opisy, _, _ = self.przebieg(zawsze=True)
        self.assertEqual(opisy, ["start_bez_okna_1.txt", "start_bez_okna_2.txt"])
        self.assertEqual(dziennik.count("the program runs without its window"), 2)


if __name__ == "__main__":
    unittest.main()

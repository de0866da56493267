#!/usr/bin/env python3
"""The walks' start of openbox against stand-ins of our own, without an X server: one that dies at its first start,
or takes the screen at its first start but shows no window there, is started again, and one that never takes the
screen, or always dies, fails the walk with what it printed."""
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dzien_gabinetu  # noqa: E402
from dzien_gabinetu import Blad, uruchom_openbox  # noqa: E402

# A stand-in's first start prints and exits; the later ones take the screen (a file stands for the root's
# property) and wait to be ended.
PADA_RAZ = ('if [ -e "$K/raz" ]; then touch "$K/ekran"; exec sleep 60; fi; touch "$K/raz"; '
            'echo "Openbox-Message: Unable to open display" >&2; exit 1')
MILCZY = 'echo "Openbox-Message: waiting" >&2; exec sleep 60'
PADA_ZAWSZE = 'echo "Openbox-Message: Unable to open display" >&2; exit 1'
# Takes the screen at each start, but shows windows (a file stands for that) only from its second start on.
NIE_POKAZUJE_RAZ = ('if [ -e "$K/raz" ]; then touch "$K/pokazuje"; fi; touch "$K/raz" "$K/ekran"; '
                    'echo "Openbox-Message: started" >&2; exec sleep 60')


class StartOpenbox(unittest.TestCase):
    PRZYPADKI = [
        # (stand-in, started, tries made, the failure's words or None)
        (PADA_RAZ, True, 2, None),
        (NIE_POKAZUJE_RAZ, True, 2, None),
        (MILCZY, False, 3, "openbox did not start in 3 tries; the last no answer within 1 s: "
                           "Openbox-Message: waiting"),
        (PADA_ZAWSZE, False, 3, "openbox did not start in 3 tries; the last exited with code 1: "
                                "Openbox-Message: Unable to open display"),
    ]

    def test_przypadki(self):
        for skrypt, uruchomiony, proby, komunikat in self.PRZYPADKI:
            with self.subTest(skrypt=skrypt), tempfile.TemporaryDirectory() as k:
                wyniki = os.path.join(k, "wyniki")
                os.makedirs(wyniki)
                env = dict(os.environ, K=k)
                dziennik = []
                pokazuje = os.path.join(k, "pokazuje")
                with mock.patch.object(dzien_gabinetu, "_wm_na_ekranie",
                                       lambda e: os.path.exists(os.path.join(k, "ekran"))), \
                        mock.patch.object(dzien_gabinetu, "_wm_mapuje",
                                          lambda e, limit: skrypt != NIE_POKAZUJE_RAZ or os.path.exists(pokazuje)), \
                        mock.patch.object(dzien_gabinetu, "_zapomnij_wm", lambda e: None):
                    if uruchomiony:
                        ob = uruchom_openbox(env, wyniki, polecenie=("sh", "-c", skrypt), na_probe=10,
                                             log=dziennik.append)
                        self.assertIsNone(ob.poll(), "the started one is left running")
                        ob.kill()
                        ob.wait()
                    else:
                        with self.assertRaises(Blad) as e:
                            uruchom_openbox(env, wyniki, polecenie=("sh", "-c", skrypt), na_probe=1,
                                            log=dziennik.append)
                        self.assertEqual(str(e.exception), komunikat)
                zapisy = sorted(f for f in os.listdir(wyniki) if f.startswith("openbox_") and f.endswith(".txt"))
                self.assertEqual(zapisy, ["openbox_%d.txt" % i for i in range(1, proby + 1)],
                                 "each try's words are kept")
                self.assertEqual(sum("did not start (try" in l for l in dziennik), proby - int(uruchomiony))
                if uruchomiony:
                    self.assertIn("Unable to open display" if skrypt == PADA_RAZ else "started",
                                  open(os.path.join(wyniki, "openbox_1.txt")).read())
                    self.assertTrue(dziennik[-1].startswith("  openbox took the screen after"), dziennik)
                if skrypt == PADA_RAZ:
                    # One that could not reach the display says whether the display took a client after it.
                    self.assertIn("; the display ", dziennik[0])
                if skrypt == NIE_POKAZUJE_RAZ:
                    self.assertIn("no window of ours shown within 10 s", dziennik[0])

    def test_wlasny_katalog_pamieci(self):
        with tempfile.TemporaryDirectory() as k:
            env = dict(os.environ, K=k)
            zapis = os.path.join(k, "openbox_1.txt")
            # it takes the screen once it has said where its cache is
            with mock.patch.object(dzien_gabinetu, "_wm_na_ekranie", lambda e: os.path.getsize(zapis) > 0), \
                    mock.patch.object(dzien_gabinetu, "_wm_mapuje", lambda e, limit: True), \
                    mock.patch.object(dzien_gabinetu, "_zapomnij_wm", lambda e: None):
                ob = uruchom_openbox(env, k, polecenie=("sh", "-c", 'echo "$XDG_CACHE_HOME"; exec sleep 60'),
                                     log=lambda t: None)
            ob.kill()
            ob.wait()
            self.assertEqual(open(zapis).read().strip(),
                             os.path.join(k, "openbox_cache"))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The configuration window's signing account of the real program against the local test service that plays
the signing service (started by the test that runs this script, which gives its port and CA file).

The walk: a database made from the start window, the configuration password set, the "Administracja" page, the
service's address, client id and secret typed, "Zapisz" ("Sprawdź i zapisz") and its message, which must list
the service's devices. The settings file names the test CA ([Siec] PlikCA). Every step leaves a screenshot in
the output folder. Runs under the X server of the test that starts it.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dzien"))
from dzien_gabinetu import Blad, Dzien, Spacer  # noqa: E402


def walk(s, args):
    d = Dzien(s, argparse.Namespace(haslo=None, baza=None))
    d.krok1_nowa_baza()
    # The configuration module, its password set on the first entry (as the office day does it).
    d.modul(124, "^Logowanie do modułu KONFIGURACJA$", None)
    s.komunikat()
    s.klawisz("Return")
    z = s.okno("^Zmiana hasła$")
    s.klawisz("Tab")
    s.pisz("Konfig-2026")
    s.klawisz("Tab")
    s.pisz("Konfig-2026")
    s.klik(z, 201, 167)  # "Zmień hasło"
    s.komunikat()
    s.klawisz("Return")
    k = s.okno("^Konfiguracja programu$", limit=30)
    s.zrzut("konfiguracja")
    s.klik(k, 626, 24)  # the "Administracja" page, which holds the SignOnTab group
    time.sleep(0.5)
    s.wpisz_pole(k, 528, 292, "127.0.0.1:%d" % args.port)  # "Serwer SignOnTab"
    s.wpisz_pole(k, 528, 320, args.client_id)  # "Client ID"
    # The secret's field shows dots and copies nothing: pasted, so that it arrives whole.
    s.klik(k, 528, 348)
    s.klawisz("ctrl+a", "BackSpace")
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=args.sekret, text=True, env=s.env)
    s.klawisz("ctrl+v")
    s.zrzut("konto_podpisu")
    s.klik(k, 531, 460)  # "Zapisz" of the SignOnTab group
    _, tekst = s.komunikat(limit=40)
    s.zrzut("urzadzenia")
    if tekst.replace("\n", " ").strip() != args.oczekiwany:
        raise Blad("the device list reads " + repr(tekst))
    s.klawisz("Return")
    with open(os.path.join(s.wyniki, "program.log"), encoding="utf-8", errors="replace") as f:
        if args.sekret in f.read():
            raise Blad("the client secret is in the program's output")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--program", required=True)
    p.add_argument("--wyniki", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--ca", required=True)
    p.add_argument("--client-id", required=True)
    p.add_argument("--sekret", required=True)
    p.add_argument("--oczekiwany", required=True, help="the message that lists the devices")
    args = p.parse_args()
    shutil.rmtree(args.wyniki, ignore_errors=True)
    os.makedirs(args.wyniki)
    dom = tempfile.mkdtemp(prefix="konto_podpisu_")
    ustawienia = os.path.join(dom, ".config", "vantiro", "mirovel")
    os.makedirs(ustawienia, mode=0o700)
    with open(os.path.join(ustawienia, "mirovel.ini"), "w", encoding="utf-8") as f:
        f.write("[Siec]\nPlikCA=%s\n" % args.ca)
    s = Spacer(os.path.abspath(args.program), args.wyniki, dom)
    ok = False
    try:
        walk(s, args)
        ok = True
    except Blad as e:
        s.log("FAILED: %s" % e)
        s.zrzut("blad")
    finally:
        s.zakoncz_awaryjnie()
        shutil.rmtree(dom, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

"""Local POP3 stand-in for the mailbox tests.

Listens on 127.0.0.1 on a free port, prints the port and serves until killed. The mailbox is the folder
--skrzynka: its files in name order are the messages 1, 2, ...; a message marked with DELE is removed from the
folder only when the session ends with QUIT, as RFC 1939 has it.

--tls: TLS from the first byte (pop3s); otherwise plain with STLS offered, unless --bez-stls.
--zerwij-po-dele: the connection is closed right after the answer to DELE, before any QUIT.
Every command is appended to --dziennik as one JSON line {"polaczenie": n, "tls": bool, "polecenie": text}.
Accounts: --uzytkownik with --haslo (USER/PASS or AUTH PLAIN).
--zajeta TEKST: the right password is answered "-ERR TEKST", as a server answers while another session holds the
mailbox (RFC 2449's "[IN-USE]", or words alone).
"""
import argparse
import base64
import json
import os
import socketserver
import ssl
import threading

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--skrzynka", required=True)
ap.add_argument("--dziennik", required=True)
ap.add_argument("--uzytkownik", required=True)
ap.add_argument("--haslo", required=True)
ap.add_argument("--tls", action="store_true")
ap.add_argument("--bez-stls", action="store_true")
ap.add_argument("--zerwij-po-dele", action="store_true")
ap.add_argument("--zajeta", default="")
a = ap.parse_args()

kontekst = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
kontekst.load_cert_chain(a.cert, a.key)
blokada = threading.Lock()
licznik = [0]


def zapisz(numer, tls, polecenie):
    with blokada, open(a.dziennik, "a", encoding="utf-8") as f:
        f.write(json.dumps({"polaczenie": numer, "tls": tls, "polecenie": polecenie}) + "\n")


class Obsluga(socketserver.BaseRequestHandler):
    def setup(self):
        with blokada:
            licznik[0] += 1
            self.numer = licznik[0]
        self.gniazdo = self.request
        self.tls = False
        if a.tls:
            self.gniazdo = kontekst.wrap_socket(self.gniazdo, server_side=True)
            self.tls = True
        self.we = self.gniazdo.makefile("rb")

    def pisz(self, tekst):
        self.gniazdo.sendall(tekst.encode("utf-8") if isinstance(tekst, str) else tekst)

    def wielolinijkowo(self, naglowek, dane):
        wynik = b"+OK " + naglowek.encode() + b"\r\n"
        for linia in dane.split(b"\r\n"):
            wynik += (b"." + linia if linia.startswith(b".") else linia) + b"\r\n"
        self.pisz(wynik + b".\r\n")

    def wiadomosci(self):
        nazwy = sorted(n for n in os.listdir(a.skrzynka) if not n.startswith("."))
        return [os.path.join(a.skrzynka, n) for n in nazwy]

    def tresc(self, sciezka):
        with open(sciezka, "rb") as f:
            dane = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        return dane[:-2] if dane.endswith(b"\r\n") else dane

    def handle(self):
        self.pisz("+OK stand-in POP3 ready\r\n")
        uzytkownik = None
        zalogowany = False
        usuniete = set()
        lista = []
        while True:
            linia = self.we.readline()
            if not linia:
                return  # dropped: nothing marked is deleted
            linia = linia.decode("utf-8", "replace").rstrip("\r\n")
            zapisz(self.numer, self.tls, linia)
            czesci = linia.split(" ")
            pol = czesci[0].upper()
            arg = czesci[1:]
            if pol == "CAPA":
                capa = ["USER", "UIDL", "TOP"]
                if not self.tls and not a.bez_stls:
                    capa.append("STLS")
                self.pisz("+OK\r\n" + "".join(c + "\r\n" for c in capa) + ".\r\n")
            elif pol == "STLS" and not self.tls and not a.bez_stls:
                self.pisz("+OK Begin TLS\r\n")
                self.we.close()
                self.gniazdo = kontekst.wrap_socket(self.gniazdo, server_side=True)
                self.we = self.gniazdo.makefile("rb")
                self.tls = True
            elif pol == "USER" and not zalogowany:
                uzytkownik = " ".join(arg)
                self.pisz("+OK\r\n")
            elif pol == "PASS" and not zalogowany:
                if uzytkownik == a.uzytkownik and " ".join(arg) == a.haslo and a.zajeta:
                    self.pisz("-ERR %s\r\n" % a.zajeta)
                elif uzytkownik == a.uzytkownik and " ".join(arg) == a.haslo:
                    zalogowany = True
                    lista = self.wiadomosci()
                    self.pisz("+OK logged in\r\n")
                else:
                    self.pisz("-ERR [AUTH] Authentication failed.\r\n")
            elif pol == "QUIT":
                if zalogowany:
                    for i in sorted(usuniete):
                        os.remove(lista[i - 1])
                self.pisz("+OK bye\r\n")
                return
            elif not zalogowany:
                self.pisz("-ERR not logged in\r\n")
            elif pol == "NOOP":
                self.pisz("+OK\r\n")
            elif pol == "RSET":
                usuniete.clear()
                self.pisz("+OK\r\n")
            elif pol in ("STAT", "LIST", "UIDL") and not arg:
                zywe = [i for i in range(1, len(lista) + 1) if i not in usuniete]
                if pol == "STAT":
                    self.pisz("+OK %d %d\r\n" % (len(zywe), sum(os.path.getsize(lista[i - 1]) for i in zywe)))
                else:
                    wiersze = "".join(
                        "%d %s\r\n" % (i, os.path.getsize(lista[i - 1]) if pol == "LIST"
                                       else os.path.basename(lista[i - 1]))
                        for i in zywe)
                    self.pisz("+OK\r\n" + wiersze + ".\r\n")
            elif pol in ("RETR", "TOP", "DELE", "LIST", "UIDL") and arg and arg[0].isdigit():
                i = int(arg[0])
                if i < 1 or i > len(lista) or i in usuniete:
                    self.pisz("-ERR no such message\r\n")
                elif pol == "DELE":
                    usuniete.add(i)
                    self.pisz("+OK marked\r\n")
                    if a.zerwij_po_dele:
                        return
                elif pol == "LIST":
                    self.pisz("+OK %d %d\r\n" % (i, os.path.getsize(lista[i - 1])))
                elif pol == "UIDL":
                    self.pisz("+OK %d %s\r\n" % (i, os.path.basename(lista[i - 1])))
                elif pol == "RETR":
                    self.wielolinijkowo("message follows", self.tresc(lista[i - 1]))
                else:
                    dane = self.tresc(lista[i - 1])
                    koniec = dane.find(b"\r\n\r\n")
                    naglowki = dane if koniec < 0 else dane[:koniec]
                    self.wielolinijkowo("top follows", naglowki + b"\r\n")
            else:
                self.pisz("-ERR unknown command\r\n")


class Serwer(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


with Serwer(("127.0.0.1", 0), Obsluga) as s:
    print(s.server_address[1], flush=True)
    s.serve_forever()

"""Local HTTPS stand-in of the SMS gateway.

Listens on 127.0.0.1 on a free port with --cert/--key, prints the port and serves until killed. Every request is
appended to --dziennik as one JSON line: the path, the raw query, its keys in order and its values decoded by
urllib.parse, and what the server found wrong with it ("uwagi").

Accounts: any user name of --uzytkownik (repeatable) with the password --haslo, sent as its upper-case MD5 hex.
The answer depends on the text of the file --tryb, read at each request (empty or missing: the normal answers):
  pusta      200 with an empty body (every path)
  zerwij     the connection closed without an answer (every path)
  milcz      no answer at all, the connection held open (every path)
  przekieruj 302 to the same address over plain http (every path)
  http400, http403, http503  that HTTP status with a short body (every path, logged)
  dlugi      ERROR:<a code of 1 MB> (every path)
  ok         /sms.do answers a bare "OK"; ok-pusty: "OK:" with an empty id
  html       200 with an HTML maintenance page (every path)
  duza       /sms.do: "OK:<id>:0.165" followed by 6 MB of blanks, with no length, ended by the close
  przekieruj-zerwij  /sms.do: 302 to /sms2.do on this server (same connection kept open); /sms2.do is logged and
             its connection closed without an answer
  103, 999   /sms.do answers ERROR:<code> once the account is right
  przecinek  /user.do gives its points with a decimal comma
  nieczytelne  /user.do gives points that are no number ("12.3.5")
  blad       /sender.do answers ERROR:101, /user.do ERROR:102
--wstrzymaj n: the n-th request to /sms.do is logged and never answered (the file --dziennik + ".wstrzymano" appears
when it arrived), so a test can kill its sender meanwhile.
Otherwise /sms.do answers ERROR:101 without username or password, ERROR:102 for a wrong one, ERROR:13 for a
number that is not 9 or 11 digits, ERROR:14 when eco and from break the rule (eco=1 and no from, or eco=0 and a
from), ERROR:18 for a missing or wrong encoding, normalize or date, else OK:<id>:0.165.
"""
import argparse
import hashlib
import http.server
import json
import ssl
import threading
import time
import urllib.parse

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--dziennik", required=True)
ap.add_argument("--tryb", required=True)
ap.add_argument("--uzytkownik", action="append", default=[])
ap.add_argument("--haslo", required=True)
ap.add_argument("--wstrzymaj", type=int, default=0, help="never answer that request to /sms.do")
a = ap.parse_args()

MD5 = hashlib.md5(a.haslo.encode("utf-8")).hexdigest().upper()
NADAWCY = 'OK:Firma,ACTIVE:Stara,INACTIVE:ECO,ACTIVE:"Gabinet: dr ""Nowak""",ACTIVE'


def tryb():
    try:
        with open(a.tryb, encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return ""


class Obsluga(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    numer = 123455
    wyslane = 0
    blokada = threading.Lock()

    def log_message(self, *args):
        pass

    def odpowiedz(self, tekst):
        tresc = tekst.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(tresc)))
        self.end_headers()
        self.wfile.write(tresc)

    def konto(self, p):
        if not p.get("username") or not p.get("password"):
            return "ERROR:101"
        if p["username"] not in a.uzytkownik or p["password"] != MD5:
            return "ERROR:102"
        return None

    def wyslij(self, p, t, uwagi):
        blad = self.konto(p)
        if blad:
            return blad
        if t in ("103", "999"):
            return "ERROR:" + t
        to = p.get("to", "")
        if not (to.isascii() and to.isdigit() and len(to) in (9, 11)):
            return "ERROR:13"
        eco = p.get("eco")
        if eco not in ("0", "1") or (eco == "1") == bool(p.get("from")):
            uwagi.append("eco/from")
            return "ERROR:14"
        if p.get("encoding") != "utf-8":
            uwagi.append("encoding")
            return "ERROR:18"
        if "normalize" in p and p["normalize"] != "1":
            uwagi.append("normalize")
            return "ERROR:18"
        if "date" in p and not (p["date"].isascii() and p["date"].isdigit()):
            uwagi.append("date")
            return "ERROR:18"
        Obsluga.numer += 1
        return "OK:%d:0.165" % Obsluga.numer

    def do_GET(self):
        adres = urllib.parse.urlsplit(self.path)
        pary = urllib.parse.parse_qsl(adres.query, keep_blank_values=True)
        p = dict(pary)
        uwagi = []
        if len(p) != len(pary):
            uwagi.append("powtorzony klucz")
        t = tryb()
        if t == "milcz":
            time.sleep(3600)
            return
        if t == "przekieruj":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d%s" % (self.server.server_address[1], self.path))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if t == "przekieruj-zerwij" and adres.path == "/sms.do":
            self.send_response(302)
            self.send_header("Location", "/sms2.do?" + adres.query)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if t == "dlugi":
            self.odpowiedz("ERROR:" + "7" * (1 << 20))
            return
        if t in ("http400", "http403", "http503"):
            odp = "HTTP " + t[4:]
        elif t == "zerwij":
            odp = None
        elif t == "pusta":
            odp = ""
        elif t == "przekieruj-zerwij" and adres.path == "/sms2.do":
            odp = None
        elif t in ("ok", "ok-pusty") and adres.path == "/sms.do":
            odp = "OK" if t == "ok" else "OK:"
        elif adres.path == "/sms.do":
            odp = self.wyslij(p, t, uwagi)
        elif adres.path == "/sender.do":
            odp = "ERROR:101" if t == "blad" else (self.konto(p) or NADAWCY)
        elif adres.path == "/user.do":
            punkty = {"przecinek": "12,35", "nieczytelne": "12.3.5"}.get(t, "12.35")
            odp = "ERROR:102" if t == "blad" else (self.konto(p) or "Points: %s;176;0.07" % punkty)
        else:
            odp = "ERROR:18"
        with Obsluga.blokada:
            with open(a.dziennik, "a", encoding="utf-8") as d:
                d.write(json.dumps({"sciezka": adres.path, "zapytanie": adres.query, "klucze": [k for k, _ in pary],
                                    "wartosci": p, "uwagi": uwagi, "odpowiedz": odp}, ensure_ascii=False) + "\n")
            if adres.path == "/sms.do":
                Obsluga.wyslane += 1
                wstrzymany = Obsluga.wyslane == a.wstrzymaj
            else:
                wstrzymany = False
        if wstrzymany:
            open(a.dziennik + ".wstrzymano", "w").close()
            threading.Event().wait()
        if odp is None:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if t in ("http400", "http403", "http503"):
            self.send_error(int(t[4:]))
            return
        if t == "html":
            tresc = b"<html><body><h1>Przerwa techniczna</h1></body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(tresc)))
            self.end_headers()
            self.wfile.write(tresc)
            return
        if t == "duza" and adres.path == "/sms.do":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            try:
                self.wfile.write(b"OK:777:0.165")
                blok = b" " * (1 << 20)
                for _ in range(6):
                    self.wfile.write(blok)
            except OSError:
                pass  # the client stopped reading
            return
        self.odpowiedz(odp)


serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Obsluga)
serwer.daemon_threads = True
kontekst = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
kontekst.load_cert_chain(a.cert, a.key)
serwer.socket = kontekst.wrap_socket(serwer.socket, server_side=True)
print(serwer.server_address[1], flush=True)
serwer.serve_forever()

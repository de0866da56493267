"""Local HTTPS stand-in of the e-health platform P1 for the transport and token tests.

Listens on 127.0.0.1 on a free port, prints the port and serves until killed. TLS with --cert/--key; a client
certificate issued by --ca is required. Every TLS connection and every request is appended to --dziennik as one
JSON line: connections as {"polaczenie": n, "klient": CN} (n counts finished handshakes), refused handshakes as
{"odrzucony": reason}, requests as {"polaczenie": n, "metoda", "sciezka", "naglowki", "pola", "uwagi", ...}.

The file --tryb is read at each new connection and request (empty or missing: normal service):
  zamknij     the connection is closed during the TLS handshake (after the client's first message)
  stoj        the connection is accepted and nothing more happens (no handshake)
  blad400     POST /token answers 400 with error.diagnostics and error.location
  bez_tokenu  POST /token answers 200 without an access token
Paths: POST /token checks the client-credentials form and verifies the JWT assertion (PyJWT, RS256, against
--wss) and answers 200 {"accessToken": ...} when nothing is wrong, else 400 with what was wrong in "uwagi";
/stoj reads the request and never answers; /status/<code> answers that status with an empty body; any other path
answers 200 with a small JSON echo of the request.
"""
import argparse
import base64
import http.server
import json
import re
import socket
import socketserver
import ssl
import threading
import time
import urllib.parse

import jwt
from cryptography import x509

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--ca", required=True)
ap.add_argument("--wss", required=True)
ap.add_argument("--domena", required=True)
ap.add_argument("--dziennik", required=True)
ap.add_argument("--tryb", required=True)
a = ap.parse_args()

KLUCZ_WSS = x509.load_pem_x509_certificate(open(a.wss, "rb").read()).public_key()
POLA = ["client_assertion_type", "grant_type", "client_assertion", "scope"]
ROSZCZENIA = ["iss", "sub", "aud", "jti", "exp", "user_id", "user_role"]
ROLE = {"LEK", "FEL", "LEKD", "PIEL", "POL", "FARM", "FIZJO", "DIAG"}
blokada = threading.Lock()
uzgodnienia = 0
widziane_jti = set()
licznik_tokenow = 0


def zapisz(obiekt):
    with blokada:
        with open(a.dziennik, "a", encoding="utf-8") as f:
            f.write(json.dumps(obiekt, ensure_ascii=False) + "\n")


def tryb():
    try:
        with open(a.tryb, encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return ""


def czesc_jwt(tekst):
    return base64.urlsafe_b64decode(tekst + "=" * (-len(tekst) % 4))


def sprawdz_token(tresc, uwagi, wpis):
    surowe = tresc.decode("ascii", "replace")
    pary = [p.split("=", 1) for p in surowe.split("&")]
    wpis["pola"] = [p[0] for p in pary]
    if wpis["pola"] != POLA:
        uwagi.append("pola: " + ",".join(wpis["pola"]))
    w = {}
    for p in pary:
        w[p[0]] = urllib.parse.unquote_plus(p[1] if len(p) > 1 else "")
    if w.get("client_assertion_type") != "urn:ietf:params:oauth:client-assertion-type:jwt-bearer":
        uwagi.append("client_assertion_type")
    if w.get("grant_type") != "client_credentials":
        uwagi.append("grant_type")
    if w.get("scope") != "https://" + a.domena + "/fhir":
        uwagi.append("scope: " + w.get("scope", ""))
    asercja = w.get("client_assertion", "")
    wpis["asercja"] = asercja
    czesci = asercja.split(".")
    if len(czesci) != 3:
        uwagi.append("asercja nie jest JWT")
        return
    naglowek = json.loads(czesc_jwt(czesci[0]), object_pairs_hook=list)
    if naglowek != [("alg", "RS256"), ("typ", "JWT")]:
        uwagi.append("naglowek: " + json.dumps(naglowek))
    kolejnosc = [k for k, _ in json.loads(czesc_jwt(czesci[1]), object_pairs_hook=list)]
    if kolejnosc != ROSZCZENIA:
        uwagi.append("kolejnosc: " + ",".join(kolejnosc))
    if czesc_jwt(czesci[1]).decode("utf-8") != json.dumps(json.loads(czesc_jwt(czesci[1])), separators=(",", ":"),
                                                         ensure_ascii=False):
        uwagi.append("JSON nie jest zwarty")
    try:
        r = jwt.decode(asercja, KLUCZ_WSS, algorithms=["RS256"], audience="https://" + a.domena + "/token",
                       options={"require": ["exp", "iss", "sub", "aud", "jti"]})
    except jwt.PyJWTError as e:
        uwagi.append("jwt: " + str(e))
        return
    wpis["roszczenia"] = r
    if r["iss"] != r["sub"]:
        uwagi.append("iss != sub")
    if not isinstance(r["exp"], int) or r["exp"] <= time.time():
        uwagi.append("exp")
    if "iat" in r or "nbf" in r:
        uwagi.append("iat/nbf")
    if not re.fullmatch(r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}", r["jti"]):
        uwagi.append("jti: " + r["jti"])
    with blokada:
        if r["jti"] in widziane_jti:
            uwagi.append("jti powtorzony")
        widziane_jti.add(r["jti"])
    if not re.fullmatch(r"2\.16\.840\.1\.113883\.3\.4424\.1\.6\.[1-5]:\S+", r.get("user_id", "")):
        uwagi.append("user_id: " + str(r.get("user_id")))
    if r.get("user_role") not in ROLE:
        uwagi.append("user_role: " + str(r.get("user_role")))


class Obsluga(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def odpowiedz(self, status, tresc=b"", typ="application/json"):
        self.send_response(status)
        if tresc or typ:
            self.send_header("Content-Type", typ)
        self.send_header("Content-Length", str(len(tresc)))
        self.end_headers()
        self.wfile.write(tresc)

    def obsluz(self):
        global licznik_tokenow
        dlugosc = int(self.headers.get("Content-Length") or 0)
        tresc = self.rfile.read(dlugosc) if dlugosc else b""
        wpis = {"polaczenie": self.connection.numer, "klient": self.connection.klient, "metoda": self.command,
                "sciezka": self.path, "naglowki": [[k, v] for k, v in self.headers.items()],
                "tresc": tresc.decode("utf-8", "replace")}
        uwagi = []
        wpis["uwagi"] = uwagi
        t = tryb()
        if self.path == "/stoj":
            zapisz(wpis)
            time.sleep(120)
            return
        if self.path.startswith("/status/"):
            zapisz(wpis)
            self.odpowiedz(int(self.path[8:]), b"", "")
            return
        if self.command == "POST" and self.path == "/token":
            if self.headers.get("Authorization") is not None:
                uwagi.append("Authorization")
            if self.headers.get("Content-Type") != "application/x-www-form-urlencoded":
                uwagi.append("Content-Type: " + str(self.headers.get("Content-Type")))
            sprawdz_token(tresc, uwagi, wpis)
            zapisz(wpis)
            if t == "blad400":
                self.odpowiedz(400, json.dumps({"error": {"diagnostics": "Nieprawidłowy podpis",
                                                          "location": "client_assertion"}}).encode())
            elif t == "bez_tokenu":
                self.odpowiedz(200, b'{"status":"ok","accessToken":null}')
            elif uwagi:
                self.odpowiedz(400, json.dumps({"error": {"diagnostics": "; ".join(uwagi),
                                                          "location": "token"}}).encode())
            else:
                with blokada:
                    licznik_tokenow += 1
                    n = licznik_tokenow
                self.odpowiedz(200, json.dumps({"accessToken": "tajny-token-%d" % n, "expiresIn": 900}).encode())
            return
        zapisz(wpis)
        self.odpowiedz(200, json.dumps({"metoda": self.command, "sciezka": self.path,
                                        "zazolc": "gęślą jaźń"}, ensure_ascii=False).encode("utf-8"))

    do_GET = do_POST = do_PUT = do_DELETE = obsluz


KONTEKST = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
KONTEKST.load_cert_chain(a.cert, a.key)
KONTEKST.load_verify_locations(a.ca)
KONTEKST.verify_mode = ssl.CERT_REQUIRED


class Serwer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        global uzgodnienia
        t = tryb()
        if t == "zamknij":
            request.settimeout(5)
            try:
                request.recv(4096)
            except OSError:
                pass
            zapisz({"zamkniety": True})  # before the close, so the client never reads the log ahead of it
            request.close()
            return
        if t == "stoj":
            time.sleep(120)
            return
        try:
            request.settimeout(30)
            polaczenie = KONTEKST.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as e:
            zapisz({"odrzucony": str(e)})
            return
        with blokada:
            uzgodnienia += 1
            polaczenie.numer = uzgodnienia
        cert = polaczenie.getpeercert() or {}
        polaczenie.klient = dict(x[0] for x in cert.get("subject", ())).get("commonName", "")
        zapisz({"polaczenie": polaczenie.numer, "klient": polaczenie.klient})
        polaczenie.settimeout(None)
        try:
            Obsluga(polaczenie, client_address, self)
        except (OSError, ssl.SSLError):
            pass


serwer = Serwer(("127.0.0.1", 0), Obsluga)
print(serwer.server_address[1], flush=True)
serwer.serve_forever()

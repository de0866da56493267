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
With --fhir the stand-in holds a FHIR store. The JSON file --fhir (read at each /fhir request; missing: normal service) steers the FHIR store:
  "odpowiedz"   an injected answer: "400", "422", "500" (any method: an OperationOutcome of two issues, the
                second naming REG.WER.3776); for writes "201_obcy" (201 of another type), "201_zle_id" (the id
                "../x"), "200_xml" (the stored version), "200_json" (the stored version's ids as JSON),
                "200_xml_bez_id" (the stored version without its id), "200_xml_dtd" (its id from an entity of a
                document type declaration), "204" (a deletion without a body), "202" (a write stored and
                answered 202 without a body)
  "odpowiedz_dla" the injected answer only for this resource type (others are served normally)
  "szukaj"      searches: "brak", "te_same" (the patient's names as asked), "wielkosc" (the same in the other
                letter case), "inna_litera" (one letter of the family name differs), "kilka" (three entries),
                "krotkie" (names of one letter),
                "zle_id" (an entry with the id "../x"), "z_usunietymi" (stored resources, deleted ones too); without it resources are looked up in the store and
                patients are not found
  "pacjent"     with "szukaj" "te_same" or "inna_litera": the found patient is this stored id, latest version
  "limit_konca" an Encounter whose period ends before this date is refused 422 with "REG.WER.3776"
  "blad_odczytu" reads of this resource type answer 500
  "bez_odpowiedzi" a POST of this resource type is stored and its connection closed with no answer
Every /fhir call needs a token this stand-in issued (401 otherwise). POST stores a new resource (201 JSON), PUT a
new version (200 with the stored XML), DELETE marks it gone (200 OperationOutcome; 410 when already gone). Stored
versions are the stand-in's own representation (id, meta/versionId and lastUpdated put in); GET of
/fhir/T/id[/_history/v] answers their exact bytes. POST /fhir/Provenance verifies the signature data with
xmlsec1 --verify against the stored versions its references name, and refuses a bad one with 422.
Paths: POST /token checks the client-credentials form and verifies the JWT assertion (PyJWT, RS256, against
--wss) and answers 200 {"accessToken": ...} when nothing is wrong, else 400 with what was wrong in "uwagi";
/stoj reads the request and never answers; /status/<code> answers that status with an empty body; any other path
answers 200 with a small JSON echo of the request.
"""
import argparse
import base64
import datetime
import os
import subprocess
import tempfile
import xml.etree.ElementTree as ET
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
ap.add_argument("--fhir", default="")
ap.add_argument("--posredni", default="")
a = ap.parse_args()

KLUCZ_WSS = x509.load_pem_x509_certificate(open(a.wss, "rb").read()).public_key()
POLA = ["client_assertion_type", "grant_type", "client_assertion", "scope"]
ROSZCZENIA = ["iss", "sub", "aud", "jti", "exp", "user_id", "user_role"]
ROLE = {"LEK", "FEL", "LEKD", "PIEL", "POL", "FARM", "FIZJO", "DIAG"}
blokada = threading.Lock()
uzgodnienia = 0
widziane_jti = set()
licznik_tokenow = 0
wydane_tokeny = set()
FHIR = "http://hl7.org/fhir"
ET.register_namespace("", FHIR)
magazyn = {}  # (type, id) -> list of stored versions (bytes)
usuniete = set()
licznik_zasobow = 0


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


def ustawienia_fhir():
    if not a.fhir:
        return {}
    try:
        with open(a.fhir, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def wynik_operacji(*problemy):
    return json.dumps({"resourceType": "OperationOutcome",
                       "issue": [{"severity": w, "code": "processing", "diagnostics": d} for w, d in problemy]},
                      ensure_ascii=False).encode("utf-8")


PROBLEMY = [("error", "Zasób nie przeszedł walidacji"),
            ("fatal", "Naruszona reguła REG.WER.3776: zdarzenie zakończone zbyt dawno")]


def zapisana_postac(tresc, typ, id_, wersja):
    """The stand-in's own representation of a resource: its id, meta/versionId and meta/lastUpdated put in."""
    korzen = ET.fromstring(tresc)
    if korzen.tag != "{%s}%s" % (FHIR, typ):
        raise ValueError("korzen: " + korzen.tag)
    for stary in korzen.findall("{%s}id" % FHIR):
        korzen.remove(stary)
    e = ET.Element("{%s}id" % FHIR, value=id_)
    korzen.insert(0, e)
    meta = korzen.find("{%s}meta" % FHIR)
    if meta is None:
        meta = ET.Element("{%s}meta" % FHIR)
        korzen.insert(1, meta)
    for n in ("versionId", "lastUpdated"):
        for stary in meta.findall("{%s}%s" % (FHIR, n)):
            meta.remove(stary)
    meta.insert(0, ET.Element("{%s}versionId" % FHIR, value=wersja))
    meta.insert(1, ET.Element("{%s}lastUpdated" % FHIR,
                              value=datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="milliseconds")))
    return ET.tostring(korzen, encoding="UTF-8", xml_declaration=True)


def koniec_okresu(tresc):
    e = ET.fromstring(tresc).find("{%s}period/{%s}end" % (FHIR, FHIR))
    return (e.get("value") or "")[:10] if e is not None else ""


def sprawdz_podpis(tresc, wpis):
    """xmlsec1 --verify of the Provenance's signature data against the stored versions; None when it holds."""
    e = ET.fromstring(tresc).find("{%s}signature/{%s}data" % (FHIR, FHIR))
    if e is None or not e.get("value"):
        return "brak podpisu"
    with tempfile.TemporaryDirectory() as kat:
        plik = os.path.join(kat, "podpis.xml")
        with open(plik, "wb") as f:
            f.write(base64.b64decode(e.get("value"), validate=True))
        polecenie = ["xmlsec1", "--verify", "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties",
                     "--trusted-pem", a.ca]
        if a.posredni:
            polecenie += ["--untrusted-pem", a.posredni]
        ds = "{http://www.w3.org/2000/09/xmldsig#}"
        for n, r in enumerate(ET.parse(plik).getroot().iter(ds + "Reference")):
            uri = r.get("URI", "")
            if uri.startswith("#"):
                continue
            m = re.fullmatch(r"https://[^/]+/fhir/([A-Za-z]+)/([^/]+)/_history/([^/]+)", uri)
            wersje = magazyn.get((m.group(1), m.group(2)), []) if m else []
            if not m or not m.group(3).isdigit() or not 1 <= int(m.group(3)) <= len(wersje):
                return "nieznana referencja: " + uri
            wersja = os.path.join(kat, "wersja_%d" % n)
            with open(wersja, "wb") as f:
                f.write(wersje[int(m.group(3)) - 1])
            polecenie += ["--url-map:" + uri, wersja]
        wynik = subprocess.run(polecenie + [plik], capture_output=True, text=True)
        wpis["xmlsec1"] = wynik.stderr[-2000:]
        return None if wynik.returncode == 0 else "xmlsec1: " + wynik.stderr.strip().splitlines()[-1:][0]


def wpis_pacjenta(id_, wersja, rodzina, imie):
    return {"resource": {"resourceType": "Patient", "id": id_, "meta": {"versionId": wersja},
                         "name": [{"family": rodzina, "given": [imie]}]}}


def wpis_zasobu(typ, id_, wersja):
    return {"resource": {"resourceType": typ, "id": id_, "meta": {"versionId": wersja}}}


def szukaj(typ, zapytanie, ustawienia):
    tryb_szukania = ustawienia.get("szukaj")
    rodzina = zapytanie.get("plfamily", ["Kowalski"])[0]
    imie = zapytanie.get("plgiven", ["Jan"])[0]
    if tryb_szukania == "brak":
        return []
    if tryb_szukania == "zle_id":
        return [wpis_zasobu(typ, "../x", "1")] if typ != "Patient" else [wpis_pacjenta("../x", "1", rodzina, imie)]
    if typ == "Patient":
        # "pacjent": the found patient is that stored one, in its latest version.
        if ustawienia.get("pacjent"):
            id_ = ustawienia["pacjent"]
            wersja = str(len(magazyn.get(("Patient", id_), [])))
            if tryb_szukania == "te_same":
                return [wpis_pacjenta(id_, wersja, rodzina, imie)]
            if tryb_szukania == "inna_litera":
                return [wpis_pacjenta(id_, wersja, rodzina[:-1] + ("x" if rodzina[-1:] != "x" else "y"), imie)]
        if tryb_szukania == "te_same":
            return [wpis_pacjenta("pac1", "3", rodzina, imie)]
        if tryb_szukania == "wielkosc":
            return [wpis_pacjenta("pac1", "3", rodzina.swapcase(), imie.swapcase())]
        if tryb_szukania == "inna_litera":
            return [wpis_pacjenta("pac1", "3", rodzina[:-1] + ("x" if rodzina[-1:] != "x" else "y"), imie)]
        if tryb_szukania == "kilka":
            return [wpis_pacjenta("pac%d" % i, str(i), rodzina, imie) for i in (1, 2, 3)]
        if tryb_szukania == "krotkie":
            return [wpis_pacjenta("pac1", "3", " A ", "B")]
        return []
    if tryb_szukania == "kilka":
        return [wpis_zasobu(typ, "w%d" % i, str(i)) for i in (1, 2, 3)]
    cel = zapytanie.get("target", [""])[0] if typ == "Provenance" else "Encounter/" + zapytanie.get("encounter", [""])[0]
    return [wpis_zasobu(typ, i, str(len(w))) for (t, i), w in sorted(magazyn.items())
            if t == typ and (tryb_szukania == "z_usunietymi" or i not in usuniete) and cel.encode() in w[-1]]


def obsluz_fhir(h, tresc, wpis):
    """One /fhir request: (status, body, content type)."""
    global licznik_zasobow
    ustawienia = ustawienia_fhir()
    url = urllib.parse.urlsplit(h.path)
    zapytanie = urllib.parse.parse_qs(url.query, keep_blank_values=True)
    wpis["zapytanie"] = zapytanie
    czesci = url.path.split("/")[2:]
    autoryzacja = h.headers.get("Authorization", "")
    if not autoryzacja.startswith("Bearer ") or autoryzacja[7:] not in wydane_tokeny:
        return 401, wynik_operacji(("error", "Brak ważnego tokenu")), "application/json"
    wstrzykniete = ustawienia.get("odpowiedz", "")
    typ = czesci[0] if czesci else ""
    if ustawienia.get("odpowiedz_dla") and ustawienia["odpowiedz_dla"] != typ:
        wstrzykniete = ""
    if wstrzykniete in ("400", "422", "500"):
        return int(wstrzykniete), wynik_operacji(*PROBLEMY), "application/json"
    if h.command == "GET" and len(czesci) == 1:
        wpisy = szukaj(typ, zapytanie, ustawienia)
        bundle = {"resourceType": "Bundle", "type": "searchset", "total": len(wpisy)}
        if wpisy:
            bundle["entry"] = wpisy
        return 200, json.dumps(bundle, ensure_ascii=False).encode("utf-8"), "application/json"
    if h.command == "GET" and len(czesci) in (2, 4):
        if typ == ustawienia.get("blad_odczytu"):
            return 500, wynik_operacji(("error", "Awaria odczytu")), "application/json"
        with blokada:
            wersje = list(magazyn.get((typ, czesci[1]), []))
        if czesci[1] in usuniete and len(czesci) == 2:
            return 410, wynik_operacji(("error", "Zasób usunięty")), "application/json"
        n = int(czesci[3]) if len(czesci) == 4 and czesci[2] == "_history" and czesci[3].isdigit() else len(wersje)
        if not 1 <= n <= len(wersje):
            return 404, wynik_operacji(("error", "Nie znaleziono zasobu")), "application/json"
        return 200, wersje[n - 1], "application/fhir+xml;charset=utf-8"
    if h.command == "DELETE" and len(czesci) == 2:
        with blokada:
            if czesci[1] in usuniete:
                return 410, wynik_operacji(("information", "Zasób był już usunięty")), "application/json"
            if (typ, czesci[1]) not in magazyn:
                return 404, wynik_operacji(("error", "Nie znaleziono zasobu")), "application/json"
            usuniete.add(czesci[1])
        if wstrzykniete == "204":
            return 204, b"", ""
        return 200, wynik_operacji(("information", "Usunięto zasób " + typ + "/" + czesci[1])), "application/json"
    if h.command in ("POST", "PUT") and len(czesci) == (1 if h.command == "POST" else 2):
        if typ == "Encounter" and ustawienia.get("limit_konca") and koniec_okresu(tresc) < ustawienia["limit_konca"]:
            return 422, wynik_operacji(*PROBLEMY), "application/json"
        if typ == "Provenance" and h.command == "POST":
            blad = sprawdz_podpis(tresc, wpis)
            wpis["podpis"] = blad or "OK"
            if blad:
                return 422, wynik_operacji(("error", "Podpis nieprawidłowy: " + blad)), "application/json"
        with blokada:
            if h.command == "POST":
                licznik_zasobow += 1
                id_ = "%s-%d" % (typ.lower(), licznik_zasobow)
            else:
                id_ = czesci[1]
                if (typ, id_) not in magazyn or id_ in usuniete:
                    return 404, wynik_operacji(("error", "Nie znaleziono zasobu")), "application/json"
            wersje = magazyn.setdefault((typ, id_), [])
            try:
                zapisany = zapisana_postac(tresc, typ, id_, str(len(wersje) + 1))
            except (ET.ParseError, ValueError) as e:
                if not wersje:
                    del magazyn[(typ, id_)]
                return 400, wynik_operacji(("error", "Niepoprawny zasób: " + str(e))), "application/json"
            wersje.append(zapisany)
            wersja = str(len(wersje))
        ids = {"resourceType": typ, "id": id_, "meta": {"versionId": wersja}}
        if wstrzykniete == "201_obcy":
            return 201, json.dumps(dict(ids, resourceType="OperationOutcome")).encode(), "application/json"
        if wstrzykniete == "201_zle_id":
            return 201, json.dumps(dict(ids, id="../x")).encode(), "application/json"
        if wstrzykniete == "202":
            return 202, b"", ""
        if wstrzykniete == "200_json":
            return 200, json.dumps(ids).encode(), "application/json"
        if wstrzykniete == "200_xml_bez_id":
            return 200, re.sub(rb"<id value=\"[^\"]*\"\s*/>", b"", zapisany, count=1), "application/fhir+xml"
        if wstrzykniete == "200_xml_dtd":
            return 200, re.sub(rb"<id value=\"[^\"]*\"\s*/>", b"<id value=\"&zle;\"/>",
                               zapisany.replace(b"?>", b"?><!DOCTYPE %s [<!ENTITY zle \"pac-z-encji\">]>" % typ.encode(), 1),
                               count=1), "application/fhir+xml"
        if h.command == "PUT" or wstrzykniete == "200_xml":
            return 200, zapisany, "application/fhir+xml;charset=utf-8"
        return 201, json.dumps(ids).encode(), "application/json"
    return 400, wynik_operacji(("error", "Nieobsługiwane żądanie")), "application/json"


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
            elif t == "token_liczba":
                self.odpowiedz(200, b'{"status":"ok","accessToken":12345}')
            elif t == "token_pusty":
                self.odpowiedz(200, b'{"status":"ok","accessToken":""}')
            elif uwagi:
                self.odpowiedz(400, json.dumps({"error": {"diagnostics": "; ".join(uwagi),
                                                          "location": "token"}}).encode())
            else:
                with blokada:
                    licznik_tokenow += 1
                    n = licznik_tokenow
                    wydane_tokeny.add("tajny-token-%d" % n)
                self.odpowiedz(200, json.dumps({"accessToken": "tajny-token-%d" % n, "expiresIn": 900}).encode())
            return
        if self.path.startswith("/fhir/") and a.fhir:
            status, odpowiedz, typ = obsluz_fhir(self, tresc, wpis)
            zapisz(wpis)
            # A creation kept but never answered: the connection closes as one lost on the way back would.
            if self.command == "POST" and ustawienia_fhir().get("bez_odpowiedzi") == self.path.split("?")[0][6:]:
                self.close_connection = True
                return
            self.odpowiedz(status, odpowiedz, typ)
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
            # An answer's header and body go out in two writes: without this the body would wait for the
            # client's delayed acknowledgement of the header (tens of milliseconds per request).
            request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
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

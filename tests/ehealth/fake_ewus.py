"""Local HTTPS stand-in of the eWUŚ service.

Listens on 127.0.0.1 on a free port with --cert/--key, prints the port and serves until killed. The namespace
host (--ns) and the paths are those the client is configured with; the status-query namespace is
https://127.0.0.1:<port>/ws/broker/ewus/status_cwu/v5.

Every request is appended to --dziennik as one JSON line: the path, the SOAPAction and Content-Type headers,
the raw body, what was read from it (credential items in order, password, PESEL, session, token, the fund's
namespace) and what the server found wrong with it ("uwagi").

Login (…/services/Auth with a login element): the account --login / --haslo, the one-time code of the base32
secret --sekret (RFC 6238, SHA-1, 30 s, one step either side), and the items the domain and type call for:
domains 02 03 07 10 13 14 15 16 carry only login, domain and mfaTotp; any other carries a type item (SWD or
LEK) and, for SWD, an idntSwd item (possibly empty), for LEK an idntLek item only when there is an identifier.
A good login opens a session (32 characters) and a token (22 characters) and answers "[000] ..."; a bad one
answers a SOAP fault with AuthenticationException. Logout ends the session.

Check (…/services/ServiceBroker): needs the open session and its token (SessionException otherwise) and
answers status_cwu_odp by the PESEL (table OSOBY; an unknown one is not in the register).

The file --tryb, read at each request, changes the answers (empty or missing: the normal ones):
  bez_id          the check's answer has no id_operacji
  zerwij          the connection is closed without an answer (every request)
  input           the check answers InputException
  sesja_raz       the first check answers SessionException and ends the session; the mode file is emptied
  token_i_sesja   the check answers a fault naming both AuthTokenException and SessionException
  zla_sesja       the login answers without the session element
  przyciete       the check's answer is over 4 MiB (the person's name lies past that)
  bez_statusu     the check's answer has no status_cwu element
  przedrostek     the check's answer writes its elements with the prefix "ewus:" in place of "ns2:"
  znaczniki       the check answers InputException whose text holds escaped markup and an escaped "&amp;"
  utnij:TEXT      every answer goes without a length and ends by the connection's close right after the first
                  TEXT in it (whole when it has none)

python3 fake_ewus.py --totp SECRET --chwila SECONDS prints the code of that moment and exits.
"""
import argparse
import base64
import hashlib
import hmac
import http.server
import json
import secrets
import socket
import ssl
import string
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET

ap = argparse.ArgumentParser()
ap.add_argument("--cert")
ap.add_argument("--key")
ap.add_argument("--dziennik")
ap.add_argument("--tryb")
ap.add_argument("--ns", default="ns.ewus.test")
ap.add_argument("--login", default="lekarz")
ap.add_argument("--haslo", default="")
ap.add_argument("--sekret", default="")
ap.add_argument("--totp")
ap.add_argument("--chwila", type=int)
a = ap.parse_args()


def kod_totp(sekret, chwila):
    s = sekret.strip().replace(" ", "").upper()
    klucz = base64.b32decode(s + "=" * (-len(s) % 8))
    skrot = hmac.new(klucz, struct.pack(">Q", int(chwila) // 30), hashlib.sha1).digest()
    p = skrot[-1] & 0x0F
    return "%06d" % ((struct.unpack(">I", skrot[p:p + 4])[0] & 0x7FFFFFFF) % 1000000)


if a.totp is not None:
    print(kod_totp(a.totp, a.chwila if a.chwila is not None else time.time()))
    sys.exit(0)

ENV = "http://schemas.xmlsoap.org/soap/envelope/"
NS = "http://" + a.ns
LOGIN_TYPES = NS + "/ws/kaas/login_types"
COMMON = NS + "/ws/common"
BROKER = NS + "/ws/broker"
BEZ_TYPU = {"02", "03", "07", "10", "13", "14", "15", "16"}
ZNAKI = string.ascii_letters + string.digits

# PESEL: (status_cwu, status_ubezp, first name, surname as sent (doubly escaped), DN, additional pairs)
OSOBY = {
    "44051401359": (1, 1, "J&amp;#243;zef", "Gw&amp;#378;d&amp;#380;", False, []),
    "02070803628": (1, 1, "Anna", "Kowalska", True, []),
    "76020512342": (1, 1, "Olena", "Szewczenko", False, [("UKR", "UKR-DOROSLY")]),
    "15211204350": (1, 1, "Petro", "Bondarenko", False, [("UKR", "UKR-DZIECKO")]),
    "90090515836": (1, 1, "Taras", "Melnyk", False, [("UKR", "UKR")]),
    "81010200134": (1, 0, "Jan", "Nowak", False, [("UWAGA", "Pacjent zadeklarowa&amp;#322; ubezpieczenie")]),
    "60010100125": (-1, 1, "Adam", "Zieli&amp;#324;ski", False, []),
    # the patient of the office walks
    "85072312343": (1, 1, "Bo&amp;#380;ena", "Wi&amp;#347;niewska", False, []),
}

sesje = {}  # session id -> token
blokada = threading.Lock()


def tryb():
    try:
        with open(a.tryb, encoding="utf-8") as f:
            return f.read().strip()
    except (OSError, TypeError):
        return ""


def wyczysc_tryb():
    with open(a.tryb, "w", encoding="utf-8"):
        pass


def fault(wyjatek, tekst):
    return ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s"><soapenv:Body>'
            '<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>%s</faultstring><detail>'
            '<ns1:%s xmlns:ns1="%s"><ns1:message>%s</ns1:message></ns1:%s></detail></soapenv:Fault>'
            '</soapenv:Body></soapenv:Envelope>' % (ENV, tekst, wyjatek, COMMON, tekst, wyjatek))


class Obsluga(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        # Headers and body go out in two writes; without this the answer waits for a delayed ACK.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def odpowiedz(self, kod, tekst):
        tresc = tekst.encode("utf-8")
        self.send_response(kod)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(tresc)))
        self.end_headers()
        self.wfile.write(tresc)

    def zaloguj(self, koperta, wpis, uwagi, t):
        login = koperta.find(".//{%s}login" % LOGIN_TYPES)
        if login is None:
            uwagi.append("login bez przestrzeni nazw logowania")
            return 500, fault("AuthenticationException", "Brak danych logowania")
        pozycje = []
        for item in login.findall("{%s}credentials/{%s}item" % (LOGIN_TYPES, LOGIN_TYPES)):
            pozycje.append([item.findtext("{%s}name" % LOGIN_TYPES),
                            item.findtext("{%s}value/{%s}stringValue" % (LOGIN_TYPES, LOGIN_TYPES)) or ""])
        haslo = login.findtext("{%s}password" % LOGIN_TYPES) or ""
        wpis["pozycje"] = pozycje
        wpis["haslo"] = haslo
        d = dict(pozycje)
        nazwy = [n for n, _ in pozycje]
        domena = d.get("domain", "")
        if domena in BEZ_TYPU:
            oczekiwane = ["login", "domain", "mfaTotp"]
        elif d.get("type") == "SWD":
            oczekiwane = ["login", "domain", "mfaTotp", "type", "idntSwd"]
        elif d.get("type") == "LEK":
            oczekiwane = ["login", "domain", "mfaTotp", "type"] + (["idntLek"] if "idntLek" in d else [])
            if "idntLek" in d and not d["idntLek"]:
                uwagi.append("pusty idntLek")
        else:
            oczekiwane = ["login", "domain", "mfaTotp", "type"]
        if nazwy != oczekiwane:
            uwagi.append("pozycje %s zamiast %s" % (nazwy, oczekiwane))
        teraz = time.time()
        kody = [kod_totp(a.sekret, teraz + k * 30) for k in (-1, 0, 1)] if a.sekret else []
        wpis["totp_ok"] = d.get("mfaTotp") in kody
        if d.get("login") != a.login or haslo != a.haslo or not wpis["totp_ok"]:
            return 500, fault("AuthenticationException", "Nieprawid&amp;#322;owy login lub has&amp;#322;o")
        sesja = "".join(secrets.choice(ZNAKI) for _ in range(32))
        token = "".join(secrets.choice(ZNAKI) for _ in range(22))
        with blokada:
            sesje[sesja] = token
        wpis["nowa_sesja"] = sesja
        naglowek = "" if t == "zla_sesja" else (
            '<com:session xmlns:com="%s" id="%s"/><com:authToken xmlns:com="%s" id="%s"/>'
            % (COMMON, sesja, COMMON, token))
        return 200, ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s">'
                     '<soapenv:Header>%s</soapenv:Header><soapenv:Body><ns1:loginReturn xmlns:ns1="%s">'
                     '[000] U&amp;#380;ytkownik zosta&amp;#322; prawid&amp;#322;owo zalogowany.</ns1:loginReturn>'
                     '</soapenv:Body></soapenv:Envelope>' % (ENV, naglowek, LOGIN_TYPES))

    def naglowek_sesji(self, koperta, wpis):
        s = koperta.find("{%s}Header/{%s}session" % (ENV, COMMON))
        tk = koperta.find("{%s}Header/{%s}authToken" % (ENV, COMMON))
        wpis["sesja"] = s.get("id") if s is not None else None
        wpis["token"] = tk.get("id") if tk is not None else None
        with blokada:
            return wpis["sesja"] in sesje and sesje[wpis["sesja"]] == wpis["token"]

    def wyloguj(self, koperta, wpis, uwagi):
        if koperta.find(".//{%s}logout" % LOGIN_TYPES) is None:
            uwagi.append("wylogowanie bez elementu logout")
        if not self.naglowek_sesji(koperta, wpis):
            return 500, fault("SessionException", "Sesja nie istnieje")
        with blokada:
            sesje.pop(wpis["sesja"], None)
        return 200, ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s"><soapenv:Body>'
                     '<ns1:logoutReturn xmlns:ns1="%s">Wylogowany</ns1:logoutReturn></soapenv:Body>'
                     '</soapenv:Envelope>' % (ENV, LOGIN_TYPES))

    def sprawdz(self, koperta, wpis, uwagi, t):
        status_ns = "https://127.0.0.1:%d/ws/broker/ewus/status_cwu/v5" % self.server.server_address[1]
        lok = koperta.find(".//{%s}executeService/{%s}location" % (BROKER, COMMON))
        if lok is None:
            uwagi.append("brak com:location")
        else:
            wpis["namespace"] = lok.findtext("{%s}namespace" % COMMON)
            if (lok.findtext("{%s}localname" % COMMON), lok.findtext("{%s}version" % COMMON)) != ("checkCWU", "5.0"):
                uwagi.append("nie checkCWU 5.0")
        pyt = koperta.find(".//{%s}payload/{%s}textload/{%s}status_cwu_pyt" % (BROKER, BROKER, status_ns))
        if pyt is None:
            uwagi.append("brak status_cwu_pyt w " + status_ns)
            pesel = ""
        else:
            pesel = pyt.findtext("{%s}numer_pesel" % status_ns) or ""
        wpis["pesel"] = pesel
        if not self.naglowek_sesji(koperta, wpis):
            return 500, fault("SessionException", "Sesja wygas&amp;#322;a lub nie istnieje")
        if t == "sesja_raz":
            wyczysc_tryb()
            with blokada:
                sesje.pop(wpis["sesja"], None)
            return 500, fault("SessionException", "Sesja wygas&amp;#322;a")
        if t == "token_i_sesja":
            with blokada:
                sesje.pop(wpis["sesja"], None)
            return 500, fault("AuthTokenException", "Niepoprawny token; SessionException")
        if t == "input":
            return 500, fault("InputException", "B&amp;#322;&amp;#281;dny numer PESEL")
        if t == "znaczniki":
            return 500, fault("InputException", "&lt;b&gt;Z&amp;#322;y&lt;/b&gt; PESEL &amp;amp; data")
        cwu, ubezp, imie, nazwisko, dn, info = OSOBY.get(pesel, (0, 0, "", "", False, []))
        idop = "" if t == "bez_id" else ' id_operacji="%s"' % ("OP-" + secrets.token_hex(6))
        osoba = ""
        if cwu == 1:
            dodatkowe = "".join('<ns2:informacja kod="%s" poziom="I" wartosc="%s"/>' % p for p in info)
            osoba = ('<ns2:osoba>%s<ns2:imie>%s</ns2:imie><ns2:nazwisko>%s</ns2:nazwisko>'
                     '<ns2:status_ubezp%s>%d</ns2:status_ubezp>%s</ns2:osoba>'
                     % ("<!--%s-->" % ("x" * (4 * 1024 * 1024)) if t == "przyciete" else "", imie, nazwisko,
                        ' ozn_rec="DN"' if dn else "", ubezp,
                        "<ns2:informacje_dodatkowe>%s</ns2:informacje_dodatkowe>" % dodatkowe if info else ""))
        status = "" if t == "bez_statusu" else "<ns2:status_cwu>%d</ns2:status_cwu>" % cwu
        odp = ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s"><soapenv:Header>'
                     '<com:session xmlns:com="%s" id="%s"/></soapenv:Header><soapenv:Body>'
                     '<ns3:executeServiceReturn xmlns:ns3="%s"><ns3:payload><ns3:textload>'
                     '<ns2:status_cwu_odp xmlns:ns2="%s" data_czas_operacji="2026-12-14T10:00:00.000+01:00"%s>'
                     '%s<ns2:numer_pesel>%s</ns2:numer_pesel>%s'
                     '<ns2:system_swiad nazwa="eWUS" wersja="5.0"/></ns2:status_cwu_odp>'
                     '</ns3:textload></ns3:payload></ns3:executeServiceReturn></soapenv:Body></soapenv:Envelope>'
                     % (ENV, COMMON, wpis["sesja"], BROKER, status_ns, idop, status, pesel, osoba))
        if t == "przedrostek":
            odp = odp.replace("ns2:", "ewus:")
        return 200, odp

    def do_POST(self):
        t = tryb()
        dlugosc = int(self.headers.get("Content-Length", "0"))
        surowe = self.rfile.read(dlugosc)
        tresc = surowe.decode("utf-8", "replace")
        uwagi = []
        wpis = {"sciezka": self.path, "soapaction": self.headers.get("SOAPAction"),
                "typ": self.headers.get("Content-Type"), "tresc": tresc, "uwagi": uwagi}
        if not tresc.startswith('<?xml version="1.0"?>'):
            uwagi.append("brak deklaracji XML")
        if "\n" in tresc or "\r" in tresc:
            uwagi.append("podział wierszy w zapytaniu")
        kod, odp = 500, fault("ServerException", "Nieznane zapytanie")
        try:
            koperta = ET.fromstring(surowe)
        except ET.ParseError as e:
            uwagi.append("niepoprawny XML: %s" % e)
            koperta = None
        if t == "zerwij":
            odp = None
        elif koperta is not None and self.path.endswith("/services/Auth"):
            if koperta.find(".//{%s}login" % LOGIN_TYPES) is not None or koperta.find(".//login") is not None:
                wpis["rodzaj"] = "login"
                kod, odp = self.zaloguj(koperta, wpis, uwagi, t)
            else:
                wpis["rodzaj"] = "logout"
                kod, odp = self.wyloguj(koperta, wpis, uwagi)
        elif koperta is not None and self.path.endswith("/services/ServiceBroker"):
            wpis["rodzaj"] = "check"
            kod, odp = self.sprawdz(koperta, wpis, uwagi, t)
        utnij = t.startswith("utnij:") and odp is not None
        if utnij:
            znacznik = t[len("utnij:"):]
            p = odp.find(znacznik)
            if p >= 0:
                odp = odp[:p + len(znacznik)]
        wpis["odpowiedz"] = odp
        with open(a.dziennik, "a", encoding="utf-8") as d:
            d.write(json.dumps(wpis, ensure_ascii=False) + "\n")
        if odp is None:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if utnij:
            # No length: the body ends where the connection does, as a cut answer's would.
            self.send_response(kod)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(odp.encode("utf-8"))
            self.wfile.flush()
            self.close_connection = True
            # A clean close (TLS close_notify): the client sees the body's end, not a broken connection.
            try:
                self.connection.unwrap()
            except (OSError, ValueError):
                pass
            return
        self.odpowiedz(kod, odp)


serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Obsluga)
serwer.daemon_threads = True
kontekst = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
kontekst.load_cert_chain(a.cert, a.key)
serwer.socket = kontekst.wrap_socket(serwer.socket, server_side=True)
print(serwer.server_address[1], flush=True)
serwer.serve_forever()

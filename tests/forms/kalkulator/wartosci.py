#!/usr/bin/env python3
"""The calculator's cases computed apart from the program, in exact decimal arithmetic.

One line per case: mode;P1;P2;P3;P4;P5;PISA;PSV;AT;shown result ("" when the mode gives none).
Inputs are decimal texts; the result is rounded half away from zero (RI to four places first) and shown
with two decimals, then without trailing zeros and a trailing comma, with a decimal comma.
"""
from decimal import Decimal as D, ROUND_HALF_UP, getcontext

getcontext().prec = 50
K = D("0.785")


def bsa(wzrost, masa):
    return (wzrost * masa / 3600).sqrt()


def oblicz(tryb, p, pisa, psv, at):
    p1, p2, p3, p4, p5 = p
    if tryb == "CO":
        return p1 * p1 * K * p2 * p3 * D("0.001")
    if tryb == "LVMI":
        return p1 / bsa(p2, p3) if p2 > 0 and p3 > 0 else None
    if tryb == "LVMI_ASE":
        if not (p5 > 0 and p4 > 0):
            return None
        lvm = D("0.832") * ((p1 + p2 + p3) ** 3 - p2 ** 3) / 1000 + D("0.6")
        return lvm / bsa(p5, p4)
    if tryb == "E/A":
        return p1 / p2 if p2 != 0 else None
    if tryb in ("ZMEROA", "ZAEROA", "ZT_EROA"):
        return pisa / p1 if p1 != 0 else None
    if tryb == "AVA":
        return p1 * p1 * K * p2 / p3 if p3 != 0 else None
    if tryb in ("ZMFFZ", "ZAFFZ", "ZT_FFZ"):
        b = p1 * p1 * K * p3
        return (b - p2 * p2 * K * p4) / b * 100 if b != 0 else None
    if tryb.startswith("RI ["):
        return ((psv - p1) / psv).quantize(D("0.0001"), ROUND_HALF_UP) if psv != 0 else None
    if tryb.startswith("PI ["):
        return (psv - p1) / p2 if p2 != 0 else None
    if tryb.startswith("AI ["):
        return (p1 * D("0.01") - p2 * D("0.01")) / (at * D("0.001")) if at != 0 else None
    raise ValueError(tryb)


def pokaz(v):
    if v is None:
        return ""
    t = str(v.quantize(D("0.01"), ROUND_HALF_UP))
    t = t.rstrip("0").rstrip(".") if "." in t else t
    return "0" if t in ("-0", "") else t.replace(".", ",")


PRZYPADKI = [
    # mode, P1..P5, PISA, PSV, AT
    ("CO", "2", "20", "70", "0", "0", "0", "0", "0"),
    ("CO", "2,1", "18,5", "64", "0", "0", "0", "0", "0"),
    ("LVMI", "200", "175", "80", "0", "0", "0", "0", "0"),
    ("LVMI", "200", "180", "80", "0", "0", "0", "0", "0"),
    ("LVMI", "200", "0", "80", "0", "0", "0", "0", "0"),
    ("LVMI", "200", "175", "0", "0", "0", "0", "0", "0"),
    ("LVMI_ASE", "10", "50", "10", "80", "180", "0", "0", "0"),
    ("LVMI_ASE", "11", "48", "9", "72", "168", "0", "0", "0"),
    ("LVMI_ASE", "10", "50", "10", "0", "180", "0", "0", "0"),
    ("E/A", "80", "64", "0", "0", "0", "0", "0", "0"),
    ("E/A", "80", "0", "0", "0", "0", "0", "0", "0"),
    ("ZMEROA", "400", "0", "0", "0", "0", "120", "0", "0"),
    ("ZAEROA", "0", "0", "0", "0", "0", "120", "0", "0"),
    ("ZT_EROA", "275", "0", "0", "0", "0", "33", "0", "0"),
    ("AVA", "2", "100", "400", "0", "0", "0", "0", "0"),
    ("AVA", "2", "100", "0", "0", "0", "0", "0", "0"),
    ("ZMFFZ", "3", "2", "10", "10", "0", "0", "0", "0"),
    ("ZAFFZ", "3", "2", "10", "10", "0", "0", "0", "0"),
    ("ZT_FFZ", "0", "2", "10", "10", "0", "0", "0", "0"),
    # Unequal VTIs: swapping the two (or the diameters) gives another fraction.
    ("ZMFFZ", "3", "2", "12", "20", "0", "0", "0", "0"),
    ("ZAFFZ", "2,2", "1,9", "25", "14,5", "0", "0", "0", "0"),
    ("ZT_FFZ", "3", "2", "20", "12", "0", "0", "0", "0"),
    ("RI [nerka prawa]", "35", "0", "0", "0", "0", "0", "100", "0"),
    ("RI [nerka lewa]", "35", "0", "0", "0", "0", "0", "0", "0"),
    ("RI [nerka lewa]", "41,3", "0", "0", "0", "0", "0", "117", "0"),
    # Four places first, then two: 0,65495 -> 0,655 -> 0,66 (straight to two places it would be 0,65).
    ("RI [nerka prawa]", "69,01", "0", "0", "0", "0", "0", "200", "0"),
    ("PI [nerka prawa]", "30", "50", "0", "0", "0", "0", "100", "0"),
    ("PI [nerka lewa]", "30", "0", "0", "0", "0", "0", "100", "0"),
    ("AI [nerka prawa]", "60", "20", "0", "0", "0", "0", "0", "50"),
    ("AI [nerka lewa]", "60", "20", "0", "0", "0", "0", "0", "0"),
]

for c in PRZYPADKI:
    liczby = [D(x.replace(",", ".")) for x in c[1:]]
    print(";".join(list(c) + [pokaz(oblicz(c[0], liczby[:5], liczby[5], liczby[6], liczby[7]))]))
